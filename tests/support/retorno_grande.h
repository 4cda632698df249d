#pragma once
// A long Bradesco return made from the fixture's records: the header, the
// detail records over and over (each with its own sequential number) and the
// trailer, with CR LF line ends as the bank writes them. `ciclo` picks the
// fixture's full-length detail records (0 = the first) to repeat, in order;
// empty: all of them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cob::testing_support {

inline void retornoBradescoLongo(const std::filesystem::path& destino, int detalhes,
                                 std::vector<std::size_t> ciclo = {}) {
    std::ifstream fonte(std::filesystem::path(COBRANCA_TEST_DATA) / "retorno" / "bradesco" / "CB151226.RET",
                        std::ios::binary);
    std::string cabecalho, trailer, linha;
    std::vector<std::string> registros;
    while (std::getline(fonte, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.rfind("0", 0) == 0) cabecalho = linha;
        else if (linha.rfind("9", 0) == 0) trailer = linha;
        else if (linha.rfind("1", 0) == 0 && linha.size() == 400) registros.push_back(linha);
    }
    if (ciclo.empty())
        for (std::size_t i = 0; i < registros.size(); ++i) ciclo.push_back(i);
    auto numerado = [](const std::string& r, int n) {
        char seq[8];
        std::snprintf(seq, sizeof seq, "%06d", n);
        return r.substr(0, 394) + seq;
    };
    std::ofstream out(destino, std::ios::binary);
    out << cabecalho << "\r\n";
    for (int i = 0; i < detalhes; ++i)
        out << numerado(registros.at(ciclo[static_cast<std::size_t>(i) % ciclo.size()]), i + 2) << "\r\n";
    out << numerado(trailer, detalhes + 2) << "\r\n";
}

}  // namespace cob::testing_support
