#pragma once
// A field's place in a fixed-width record, as the banks' manuals give it:
// first and last position, 1-based. Writing a record and reading one use the
// same place, the same way of deriving a family member's table from its
// lead's, and the same checks of a table.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace cob {

struct PosicaoCampo {
    int inicio;  // first position (1-based)
    int fim;     // last position

    constexpr int tamanho() const { return fim - inicio + 1; }
    constexpr bool contem(const PosicaoCampo& o) const { return inicio <= o.inicio && o.fim <= fim; }
    constexpr bool cruza(const PosicaoCampo& o) const { return inicio <= o.fim && o.inicio <= fim; }
    constexpr bool operator==(const PosicaoCampo&) const = default;
};

// "21-37", as the checks and the derivation name a field.
std::string DescrevePosicao(const PosicaoCampo& p);

// A member's table: the lead's, where each replacement takes the place of the
// lead's fields it stands for (`representa(doLider, substituto)`). The
// replacements of one lead field go where that field was, in position order,
// so the table keeps its order (a record is read in table order, and a
// reading may add to what an earlier one gave); a replacement that stands for
// no field of the lead is added at the end. `Campo` has the members `inicio` and `fim`.
template <class Campo, class Representa>
std::vector<Campo> DerivaCampos(const std::vector<Campo>& lider, const std::vector<Campo>& substitutos,
                                Representa representa) {
    std::vector<Campo> tabela;
    std::vector<bool> posto(substitutos.size(), false);
    for (const Campo& campo : lider) {
        std::vector<std::size_t> seus;
        for (std::size_t i = 0; i < substitutos.size(); ++i)
            if (representa(campo, substitutos[i])) seus.push_back(i);
        if (seus.empty()) {
            tabela.push_back(campo);
            continue;
        }
        std::stable_sort(seus.begin(), seus.end(),
                         [&](std::size_t a, std::size_t b) { return substitutos[a].inicio < substitutos[b].inicio; });
        for (std::size_t i : seus)
            if (!posto[i]) tabela.push_back(substitutos[i]), posto[i] = true;
    }
    for (std::size_t i = 0; i < substitutos.size(); ++i)
        if (!posto[i]) tabela.push_back(substitutos[i]);
    return tabela;
}

// The places of a table's fields, in table order.
template <class Campo>
std::vector<PosicaoCampo> PosicoesDe(const std::vector<Campo>& tabela) {
    std::vector<PosicaoCampo> p;
    p.reserve(tabela.size());
    for (const Campo& c : tabela) p.push_back(PosicaoCampo{c.inicio, c.fim});
    return p;
}

// A record written from a table: nothing when the fields cover positions
// 1..largura exactly once, in order; otherwise what is wrong.
std::optional<std::string> VerificaLadrilho(const std::vector<PosicaoCampo>& campos, int largura);

// A record read through a table: nothing when every field lies inside
// 1..largura and no two fields cross (a field may hold another, as a company
// number holds the keys written into it, or share its place, but not straddle
// its edge); otherwise what is wrong.
std::optional<std::string> VerificaLeituras(const std::vector<PosicaoCampo>& campos, int largura);

}  // namespace cob
