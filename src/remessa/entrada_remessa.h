#pragma once
// A remittance screen filled from a file, the way a host fills its own: the
// `cobranca remessa` command and the golden tests build the screen from rows
// in JSON (or a semicolon-separated file with a header line) and hand it to an
// export. Header-only: it needs nothing from the library but its public header.
//
// JSON: either an array of row objects (the rows of qryRemessaCNAB400, column
// name → string, number or null), or an object with the member
// "qryRemessaCNAB400" holding that array and the optional members
// "CODIGO_BANCO", "SEQUENCIAL_REMESSA" (its parameters), "Q_Parametros" and
// "Q_Banco" (one row each), "Q_ArquivoReal" and "Q_ArquivoItau" (arrays of
// rows) and "Q_BradescoRegistro7" (CNPJ → row).
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cobranca_remessa.h"

namespace cob::remessa {

class EntradaRemessa {
public:
    TMemQuery qryRemessaCNAB400, Q_Parametros, Q_Banco, Q_ArquivoReal, Q_ArquivoItau, Q_BradescoRegistro7;
    TF_ArquivoRemessaDetalhe tela;

    EntradaRemessa() {
        qryRemessaCNAB400.addParam("CODIGO_BANCO");
        qryRemessaCNAB400.addParam("SEQUENCIAL_REMESSA");
        Q_BradescoRegistro7.setResultadoPorParametro("CNPJ", {});
        tela.qryRemessaCNAB400 = &qryRemessaCNAB400;
        tela.Q_Parametros = &Q_Parametros;
        tela.Q_Banco = &Q_Banco;
        tela.Q_ArquivoReal = &Q_ArquivoReal;
        tela.Q_ArquivoItau = &Q_ArquivoItau;
        tela.Q_BradescoRegistro7 = &Q_BradescoRegistro7;
    }
    EntradaRemessa(const EntradaRemessa&) = delete;
    EntradaRemessa& operator=(const EntradaRemessa&) = delete;
};

namespace entrada_detalhe {

inline Valor valorJson(const nlohmann::json& v, const std::string& coluna) {
    if (v.is_null()) return Valor();
    if (v.is_string()) return Valor(v.get<std::string>());
    if (v.is_boolean()) return Valor(v.get<bool>() ? 1 : 0);
    if (v.is_number()) return Valor(v.get<double>());
    throw std::runtime_error("coluna '" + coluna + "': o valor deve ser texto, número ou null");
}

inline LinhaDados linhaJson(const nlohmann::json& j, const std::string& onde) {
    if (!j.is_object()) throw std::runtime_error(onde + ": cada linha deve ser um objeto JSON");
    LinhaDados l;
    for (auto it = j.begin(); it != j.end(); ++it) l[it.key()] = valorJson(it.value(), it.key());
    return l;
}

inline std::vector<LinhaDados> linhasJson(const nlohmann::json& j, const std::string& onde) {
    if (!j.is_array()) throw std::runtime_error(onde + ": esperava uma lista de linhas");
    std::vector<LinhaDados> v;
    v.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) v.push_back(linhaJson(j[i], onde + "[" + std::to_string(i) + "]"));
    return v;
}

struct CampoCsv {
    std::string texto;
    bool entreAspas = false;
};

// The fields of a semicolon-separated line; quotes as in the usual CSV ("" is a quote).
inline std::vector<CampoCsv> camposCsv(const std::string& linha, std::size_t numeroLinha) {
    std::vector<CampoCsv> campos(1);
    bool aspas = false;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        const char c = linha[i];
        if (aspas) {
            if (c == '"' && i + 1 < linha.size() && linha[i + 1] == '"') {
                campos.back().texto += '"';
                ++i;
            } else if (c == '"') {
                aspas = false;
            } else {
                campos.back().texto += c;
            }
        } else if (c == '"') {
            aspas = true;
            campos.back().entreAspas = true;
        } else if (c == ';') {
            campos.emplace_back();
        } else {
            campos.back().texto += c;
        }
    }
    if (aspas) throw std::runtime_error("linha " + std::to_string(numeroLinha) + ": aspas sem fechamento");
    return campos;
}

}  // namespace entrada_detalhe

// Rows of a semicolon-separated text with a header line. An empty cell is a
// null; "" (quoted) is an empty text.
inline std::vector<LinhaDados> linhasCsv(const std::string& texto) {
    std::vector<LinhaDados> linhas;
    std::istringstream in(texto);
    std::string linha;
    std::vector<std::string> colunas;
    std::size_t numero = 0;
    while (std::getline(in, linha)) {
        ++numero;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (numero == 1 && linha.rfind("\xEF\xBB\xBF", 0) == 0) linha.erase(0, 3);
        if (linha.empty()) continue;
        auto campos = entrada_detalhe::camposCsv(linha, numero);
        if (colunas.empty()) {
            for (auto& c : campos) colunas.push_back(std::move(c.texto));
            continue;
        }
        if (campos.size() != colunas.size())
            throw std::runtime_error("linha " + std::to_string(numero) + ": " + std::to_string(campos.size()) +
                                     " campos, o cabeçalho tem " + std::to_string(colunas.size()));
        LinhaDados l;
        for (std::size_t i = 0; i < colunas.size(); ++i)
            l[colunas[i]] = campos[i].texto.empty() && !campos[i].entreAspas ? Valor() : Valor(std::move(campos[i].texto));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// Fills a screen from the text of a JSON or CSV file. Throws std::runtime_error
// (or nlohmann::json::exception) with what is wrong.
inline std::unique_ptr<EntradaRemessa> carregaEntradaRemessa(const std::string& texto) {
    using entrada_detalhe::linhaJson;
    using entrada_detalhe::linhasJson;
    auto e = std::make_unique<EntradaRemessa>();
    const auto inicio = texto.find_first_not_of(" \t\r\n");
    const bool json = inicio != std::string::npos && (texto[inicio] == '[' || texto[inicio] == '{');
    if (!json) {
        e->qryRemessaCNAB400.setLinhas(linhasCsv(texto));
        return e;
    }
    const nlohmann::json j = nlohmann::json::parse(texto);
    if (j.is_array()) {
        e->qryRemessaCNAB400.setLinhas(linhasJson(j, "linhas"));
        return e;
    }
    if (!j.is_object()) throw std::runtime_error("esperava uma lista de linhas ou um objeto");
    if (!j.contains("qryRemessaCNAB400")) throw std::runtime_error("falta o membro qryRemessaCNAB400");
    e->qryRemessaCNAB400.setLinhas(linhasJson(j["qryRemessaCNAB400"], "qryRemessaCNAB400"));
    for (const char* p : {"CODIGO_BANCO", "SEQUENCIAL_REMESSA"})
        if (j.contains(p)) e->qryRemessaCNAB400.ParamByName(p) = entrada_detalhe::valorJson(j[p], p);
    if (j.contains("Q_Parametros")) e->Q_Parametros.setLinhas({linhaJson(j["Q_Parametros"], "Q_Parametros")});
    if (j.contains("Q_Banco")) e->Q_Banco.setLinhas({linhaJson(j["Q_Banco"], "Q_Banco")});
    if (j.contains("Q_ArquivoReal")) e->Q_ArquivoReal.setLinhas(linhasJson(j["Q_ArquivoReal"], "Q_ArquivoReal"));
    if (j.contains("Q_ArquivoItau")) e->Q_ArquivoItau.setLinhas(linhasJson(j["Q_ArquivoItau"], "Q_ArquivoItau"));
    if (j.contains("Q_BradescoRegistro7")) {
        const auto& r7 = j["Q_BradescoRegistro7"];
        if (!r7.is_object()) throw std::runtime_error("Q_BradescoRegistro7: esperava um objeto CNPJ → linha");
        std::map<std::string, std::vector<LinhaDados>> porCnpj;
        for (auto it = r7.begin(); it != r7.end(); ++it)
            porCnpj[it.key()] = {linhaJson(it.value(), "Q_BradescoRegistro7." + it.key())};
        e->Q_BradescoRegistro7.setResultadoPorParametro("CNPJ", std::move(porCnpj));
    }
    return e;
}

inline std::unique_ptr<EntradaRemessa> carregaArquivoRemessa(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    if (!in) throw std::runtime_error("não foi possível abrir " + caminho);
    std::ostringstream s;
    s << in.rdbuf();
    return carregaEntradaRemessa(s.str());
}

}  // namespace cob::remessa
