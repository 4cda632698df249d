#pragma once
// Records as tables. Each record type of a layout is a table of fields in
// position order, written like the bank's manual (first and last position,
// kind, source and the steps applied to it); one writer builds every record
// from its table. Code per layout is only what a table cannot say.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/campo_registro.h"
#include "remessa/linha.h"

namespace cob::remessa {

// Values a generator computes once or per record (the company identification,
// the bank number field just written...), by name. A value once set stays for
// the generation: it may change, never go away, so a record's plan can keep
// where it lives instead of looking it up for every record.
class ValoresCalculados {
public:
    ValoresCalculados() = default;
    ValoresCalculados(const ValoresCalculados&) = delete;
    ValoresCalculados& operator=(const ValoresCalculados&) = delete;

    // The value of that name, created empty when there is none.
    std::string& operator[](std::string_view nome) {
        if (auto it = mapa_.find(nome); it != mapa_.end()) return it->second;
        return mapa_.emplace(std::string(nome), std::string()).first->second;
    }
    // nullptr when there is none.
    const std::string* acha(std::string_view nome) const {
        const auto it = mapa_.find(nome);
        return it == mapa_.end() ? nullptr : &it->second;
    }
    bool count(std::string_view nome) const { return acha(nome) != nullptr; }
    // Throws std::out_of_range when there is none.
    const std::string& at(std::string_view nome) const {
        if (const std::string* v = acha(nome)) return *v;
        throw std::out_of_range("valor de remessa não calculado: " + std::string(nome));
    }

private:
    // Looked up by name without building a string for the name.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> mapa_;
};

struct Contexto {
    const Linha& linha;
    const ValoresCalculados& valores;
    long sequencia = 0;

    // A computed value; an unknown name is a fault of the layout's code.
    const std::string& valor(std::string_view nome) const;
};

// A step applied to a value, in the order the layout states them.
struct Passo {
    enum class Tipo {
        Maiusculas,  // upper: every letter whose upper case is one Windows-1252 character
        Dobra,       // fold: RemoveAcentos
        Apara,       // trim
        Formata,     // FormataCampo(kind, width, cut): "N w" / "A w"
        Primeiros,   // first n characters
        Espacos,     // CompletaEspacos to width (no cut): "S w"
        Zeros,       // CompletaZeros to width (no cut): "Z w"
    };
    Tipo tipo;
    int largura = 0;
    char especie = 0;
};

inline const Passo upper{Passo::Tipo::Maiusculas};
inline const Passo fold{Passo::Tipo::Dobra};
inline const Passo apara{Passo::Tipo::Apara};
inline Passo N(int w) { return {Passo::Tipo::Formata, w, 'N'}; }
inline Passo A(int w) { return {Passo::Tipo::Formata, w, 'A'}; }
inline Passo primeiros(int n) { return {Passo::Tipo::Primeiros, n}; }
inline Passo S(int w) { return {Passo::Tipo::Espacos, w}; }
inline Passo Z(int w) { return {Passo::Tipo::Zeros, w}; }

std::string aplica(std::string texto, const std::vector<Passo>& passos);

using Funcao = std::function<std::string(const Contexto&)>;

// A test of the current row that chooses between two sources of a field,
// read the way layout code reads a column (Linha::numero, Linha::texto).
struct Condicao {
    enum class Teste {
        NumeroIgual,   // the column as a number equals `numero`
        NumeroMaior,   // ... is greater than `numero`
        TextoIgual,    // the column as text is one of `textos`
        AparadoIgual,  // ... is one of them once trimmed
    };
    std::string coluna;
    Teste teste;
    double numero = 0;
    std::vector<std::string> textos;

    bool operator==(const Condicao&) const = default;
};

inline Condicao numeroIgual(std::string coluna, double n) {
    return {std::move(coluna), Condicao::Teste::NumeroIgual, n, {}};
}
inline Condicao numeroMaiorQue(std::string coluna, double n) {
    return {std::move(coluna), Condicao::Teste::NumeroMaior, n, {}};
}
inline Condicao textoIgual(std::string coluna, std::string t) {
    return {std::move(coluna), Condicao::Teste::TextoIgual, 0, {std::move(t)}};
}
inline Condicao aparadoIgual(std::string coluna, std::vector<std::string> algum) {
    return {std::move(coluna), Condicao::Teste::AparadoIgual, 0, std::move(algum)};
}

// Whether every test holds for the current row, read in order until one
// fails: for layout code that decides by the same tests as a table.
bool valem(const std::vector<Condicao>& condicoes, const Linha& linha);

// Where a field's text comes from.
struct Fonte {
    enum class Tipo { Literal, Brancos, Zeros, Coluna, Valor, Sequencia, Funcao, Quando };
    Tipo tipo;
    std::string texto;  // the literal, the column or the computed value's name
    std::vector<Passo> passos;
    Funcao funcao;
    std::vector<Condicao> condicoes;  // Quando: the tests, every one must hold...
    std::vector<Fonte> ramos;         // ...for the first source; the second otherwise
};

inline Fonte literal(std::string texto) { return {Fonte::Tipo::Literal, std::move(texto), {}, {}, {}, {}}; }
// A constant formatted like a value ("COBRANCA", A 15).
inline Fonte literal(std::string texto, const std::vector<Passo>& passos) {
    return literal(aplica(std::move(texto), passos));
}
inline Fonte brancos() { return {Fonte::Tipo::Brancos, {}, {}, {}, {}, {}}; }
inline Fonte zeros() { return {Fonte::Tipo::Zeros, {}, {}, {}, {}, {}}; }
inline Fonte coluna(std::string nome, std::vector<Passo> passos = {}) {
    return {Fonte::Tipo::Coluna, std::move(nome), std::move(passos), {}, {}, {}};
}
inline Fonte valor(std::string nome, std::vector<Passo> passos = {}) {
    return {Fonte::Tipo::Valor, std::move(nome), std::move(passos), {}, {}, {}};
}
// Code for what a table cannot say; the steps apply to its result.
inline Fonte funcao(Funcao f, std::vector<Passo> passos = {}) {
    return {Fonte::Tipo::Funcao, {}, std::move(passos), std::move(f), {}, {}};
}
// `entao` when every test holds for the current row, `senao` otherwise; the
// tests are read in order, and the first that fails ends the reading. Each
// source is written as the field's own, with its own steps.
inline Fonte quando(std::vector<Condicao> condicoes, Fonte entao, Fonte senao) {
    std::vector<Fonte> ramos;
    ramos.push_back(std::move(entao));
    ramos.push_back(std::move(senao));
    return {Fonte::Tipo::Quando, {}, {}, {}, std::move(condicoes), std::move(ramos)};
}
// A column the layout reads "from its second character" of a fixed-width
// form: the value padded with zeros to `largura`, without its first
// character. The host delivers such amounts as plain digits of any length, so
// the padding comes first (150 centavos must stay 150, not become 50).
Fonte aPartirDoSegundo(std::string coluna, int largura);
// The record's sequence number (Contexto::sequencia).
inline Fonte sequencia(std::vector<Passo> passos) {
    return {Fonte::Tipo::Sequencia, {}, std::move(passos), {}, {}, {}};
}

struct Campo {
    int inicio;  // first position (1-based)
    int fim;     // last position
    char tipo;   // '9' numeric, 'X' alphanumeric, as the manual classifies it
    Fonte fonte;

    PosicaoCampo posicao() const { return {inicio, fim}; }
    int tamanho() const { return posicao().tamanho(); }
};

using Tabela = std::vector<Campo>;

// The steps of a field that upper-case or fold, trim or format once at most,
// and upper-case or fold again: worked in one pass over the value's bytes,
// each byte through one table. Most fields' steps are of this shape.
struct Forma {
    std::array<char, 256> final{};   // a byte as the steps and the width leave it
    std::array<bool, 256> branco{};  // a byte the trim takes, as the maps before it leave it
    // How printable ASCII comes out, bar at most two bytes (`excecoes`, 0
    // when unused; the fold's quotes): as it is, in upper case, or otherwise.
    enum class Ascii : std::uint8_t { Outro, Mesmo, Maiusculo } ascii = Ascii::Outro;
    std::array<unsigned char, 2> excecoes{};
    // Every printable ASCII byte stays itself.
    bool identidade() const { return ascii == Ascii::Mesmo && excecoes[0] == 0; }
    bool apara = false;              // a trim (alone or formatting)
    std::size_t largura = SIZE_MAX;  // the formatting's width (cut, and padded for 'A' and 'N')
    char especie = 0;
};

// A table made ready for one dataset: the record's constant bytes laid out
// once, every column looked up once. The table and the dataset's reader
// must outlive it.
class PlanoRegistro {
public:
    PlanoRegistro(const Tabela& tabela, const Linha& linha);

    // Whether it was made from this very table.
    bool de(const Tabela& tabela) const;
    // The record's size in bytes.
    std::size_t tamanho() const { return modelo_.size(); }
    // Writes the record of the current row at `destino` (tamanho() bytes), in
    // Windows-1252, as the file takes it (a character without a byte of its
    // own is written '?').
    void monta(const Contexto& contexto, char* destino) const;

private:
    struct Parte {
        Fonte::Tipo tipo;          // the source's; a branch whose bytes never change: Literal
        bool quantidade = false;   // a column that must hold no letters
        bool direta = false;       // a column formatted to the field's own width
        std::uint32_t deslocamento = 0;  // where the field starts in the record
        std::uint32_t largura = 0;       // its width
        std::unique_ptr<const Forma> forma;  // the steps in one pass, when they allow it
        const Campo* campo = nullptr;    // for a choice's branch: the field with the branch as its source
        std::optional<Linha::Coluna> coluna;  // of a column field
        std::string constante;                // a constant branch's bytes
        std::vector<std::size_t> testes;      // a choice: its tests, by their place in testes_...
        std::vector<Parte> ramos;             // ...and its two branches
        mutable const ValoresCalculados* valores = nullptr;  // a computed value: the values it was found in...
        mutable const std::string* valor = nullptr;          // ...and where it is
    };
    // A test of the row, however many choices ask it: read once a record.
    struct Teste {
        const Condicao* condicao;
        Linha::Coluna coluna;
    };
    Parte parte(const Campo& campo, std::size_t deslocamento);
    std::size_t teste(const Condicao& condicao);
    void escreve(const Parte& parte, const Contexto& contexto, const Linha::Atual& atual, char* destino) const;

    const Tabela* tabela_;
    const Campo* campos_ = tabela_->data();
    std::size_t quantos_ = tabela_->size();
    const Linha* linha_;
    std::string modelo_;        // the record's constant bytes, blanks where the others go
    std::vector<Parte> partes_;  // the fields that are not constant
    std::vector<std::unique_ptr<Campo>> ramos_;  // the branches' fields, where their parts point
    std::vector<Teste> testes_;
    // Their results for the record being written (-1: not read yet), apart
    // and packed: cleared in one go for each row, and faster so than kept
    // in each test.
    mutable std::vector<std::int8_t> resultados_;
};

// The record of a table for the current row, as the file has it, read back
// as UTF-8 (each byte one character).
std::string montaRegistro(const Tabela& tabela, const Contexto& contexto);

// A member's table: the lead's table with the fields the replacements cover
// removed and the replacements put in their place (a replacement stands for
// the lead's fields it overlaps). A lead field the replacements cover only in
// part is a fault of the derivation (std::logic_error).
Tabela deriva(Tabela base, std::initializer_list<Campo> substitutos);
Tabela deriva(Tabela base, const std::vector<Campo>& substitutos);

// Nothing when the fields cover positions 1..largura exactly once, in order,
// and every literal is as long as its field; otherwise what is wrong.
std::optional<std::string> verificaCobertura(const Tabela& tabela, int largura);

}  // namespace cob::remessa
