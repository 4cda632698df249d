/*
 * Checks the field tables of fixed-width records. VerificaLadrilho requires the fields to cover
 * positions 1..largura exactly once and in order. VerificaLeituras requires only that each field
 * lies inside the record and that no field straddles another. Each returns the first problem it
 * finds as text, or nothing when the table passes.
 */
#include "core/campo_registro.h"

namespace cob {

std::string DescrevePosicao(const PosicaoCampo& p) { return std::to_string(p.inicio) + "-" + std::to_string(p.fim); }

std::optional<std::string> VerificaLadrilho(const std::vector<PosicaoCampo>& campos, int largura) {
    int proxima = 1;
    for (const PosicaoCampo& c : campos) {
        const std::string onde = DescrevePosicao(c);
        if (c.fim < c.inicio) return "campo " + onde + " vazio";
        if (c.inicio < proxima) return "campo " + onde + " sobrepõe a posição " + std::to_string(c.inicio);
        // For example fields 1-10 followed by 12-20 report a gap from 11 to 11.
        if (c.inicio > proxima) return "lacuna de " + std::to_string(proxima) + " a " + std::to_string(c.inicio - 1);
        proxima = c.fim + 1;
    }
    // An empty table leaves proxima at 1 and reports an end at position 0 unless largura is 0.
    if (proxima != largura + 1)
        return "o registro termina na posição " + std::to_string(proxima - 1) + ", não em " + std::to_string(largura);
    return std::nullopt;
}

std::optional<std::string> VerificaLeituras(const std::vector<PosicaoCampo>& campos, int largura) {
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const PosicaoCampo& c = campos[i];
        if (c.fim < c.inicio) return "campo " + DescrevePosicao(c) + " vazio";
        if (c.inicio < 1 || c.fim > largura)
            return "campo " + DescrevePosicao(c) + " fora do registro de " + std::to_string(largura) + " posições";
        for (std::size_t j = 0; j < i; ++j) {
            const PosicaoCampo& o = campos[j];
            // Each field is compared with every earlier one: 1-10 and 5-15 cross and fail, while
            // 1-10 and 3-4 pass because one holds the other.
            if (c.cruza(o) && !c.contem(o) && !o.contem(c))
                return "campo " + DescrevePosicao(c) + " cruza o campo " + DescrevePosicao(o);
        }
    }
    return std::nullopt;
}

}  // namespace cob
