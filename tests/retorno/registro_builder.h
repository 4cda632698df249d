#pragma once
// Builds fixed-width records for the tests: a line of blanks with fields
// written at 1-based positions.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "retorno/layout_retorno.h"

namespace cob::retorno::teste {

// A registered layout by name; a test of a layout that is not registered fails.
inline const LayoutRetorno& layout(const char* nome) {
    const auto* l = LayoutRetornoPorNome(nome);
    if (!l) throw std::runtime_error(std::string("layout ausente: ") + nome);
    return *l;
}

inline std::string registro(const std::vector<std::pair<int, std::string>>& campos, std::size_t tamanho = 400) {
    std::string r(tamanho, ' ');
    for (const auto& [pos, texto] : campos) {
        const std::size_t inicio = static_cast<std::size_t>(pos - 1);
        if (r.size() < inicio + texto.size()) r.resize(inicio + texto.size(), ' ');
        r.replace(inicio, texto.size(), texto);
    }
    return r;
}

// A Bradesco detail record (type 1) with the fields the importer reads.
struct DetalheBradesco {
    std::string identificacao = "00090012300123456";  // 21–37
    std::string seuNumero = "0000000001000000000000001";  // 38–62: account key 1, title key 1
    std::string nossoNumero = "00000000019";  // 71–81
    std::string ocorrencia = "06";             // 109–110
    std::string dataOcorrencia = "150324";     // 111–116
    std::string despesa1 = "0000000000150";    // 176–188
    std::string despesa2 = "0000000000250";    // 189–201
    std::string valorPago = "0000000012345";   // 254–266
    std::string dataCredito = "160324";        // 296–301
    std::string motivos = "";                  // 319–338
    std::string sequencial = "000002";         // 395–400

    std::string linha() const {
        return registro({{1, "1"},
                         {21, identificacao},
                         {38, seuNumero},
                         {71, nossoNumero},
                         {109, ocorrencia},
                         {111, dataOcorrencia},
                         {176, despesa1},
                         {189, despesa2},
                         {254, valorPago},
                         {296, dataCredito},
                         {319, motivos},
                         {395, sequencial}});
    }
};

// Header record (type "02") with a credit date at 380–385.
inline std::string cabecalhoBradesco(const std::string& dataCredito = "") {
    return registro({{1, "02RETORNO01COBRANCA"}, {77, "237BRADESCO"}, {380, dataCredito}, {395, "000001"}});
}

inline std::string trailerBradesco(const std::string& sequencial) {
    return registro({{1, "9201237"}, {395, sequencial}});
}

}  // namespace cob::retorno::teste
