// Two `cobranca` processes on one database at the same time, as two operators
// run them: every line of an import is stored or none is, and a return is
// processed once.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data_module/stand_in.h"
#include "support/retorno_grande.h"
#include "db/connection.h"

namespace fs = std::filesystem;
using cob::testing_support::StandIn;

namespace {

const fs::path kCobranca = fs::path(COBRANCA_BINARY_DIR) / "cobranca";

std::string le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Execucao {
    int status = -1;
    std::string saida, erro;
};

// Starts every command at once (arguments quoted for the shell) and waits
// for all of them.
std::vector<Execucao> juntos(const std::vector<std::vector<std::string>>& comandos, const fs::path& pasta) {
    std::string script;
    for (std::size_t i = 0; i < comandos.size(); ++i) {
        const std::string n = std::to_string(i);
        std::string cmd = "'" + kCobranca.string() + "'";
        for (const auto& a : comandos[i]) cmd += " '" + a + "'";
        script += "(" + cmd + " >'" + (pasta / ("saida" + n)).string() + "' 2>'" + (pasta / ("erro" + n)).string() +
                  "'; echo $? >'" + (pasta / ("status" + n)).string() + "') & ";
    }
    script += "wait";
    std::system(script.c_str());
    std::vector<Execucao> r(comandos.size());
    for (std::size_t i = 0; i < comandos.size(); ++i) {
        const std::string n = std::to_string(i);
        r[i].status = std::atoi(le(pasta / ("status" + n)).c_str());
        r[i].saida = le(pasta / ("saida" + n));
        r[i].erro = le(pasta / ("erro" + n));
    }
    return r;
}

class CliConcorrencia : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kCobranca)) GTEST_SKIP() << "cobranca não construído";
        unsetenv("COBRANCA_UI_REGISTRO");
        c_.setParam("SERVER NAME", db_.serverName());
        c_.open();
    }
    double numero(const std::string& sql) {
        cob::db::Query q(c_);
        q.setSql(sql);
        q.open();
        return q.field(0).toDouble();
    }
    std::vector<std::string> base() { return {"--banco-dados", db_.serverName(), "--empresa", "1"}; }

    StandIn db_{true};
    cob::db::Connection c_;
};

TEST_F(CliConcorrencia, TwoImportsAtOnceStoreEveryLineOrNothing) {
    constexpr int kDetalhes = 2000;
    const fs::path a = db_.dir() / "a", b = db_.dir() / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    cob::testing_support::retornoBradescoLongo(a / "CB151226.RET", kDetalhes);
    cob::testing_support::retornoBradescoLongo(b / "CB151227.RET", kDetalhes);
    auto importar = [&](const fs::path& arquivo) {
        auto args = std::vector<std::string>{"retorno", "importar", "--arquivo", arquivo.string(), "--banco", "237",
                                             "--json"};
        for (auto& o : base()) args.push_back(o);
        return args;
    };
    const auto r = juntos({importar(a / "CB151226.RET"), importar(b / "CB151227.RET")}, db_.dir());

    int concluidas = 0;
    for (const auto& e : r) {
        SCOPED_TRACE(e.erro);
        if (e.status != 0) {
            // Only waiting longer than the lock wait for the other import may
            // stop one; a duplicate key or a lost line never.
            EXPECT_NE(e.erro.find("database is locked"), std::string::npos);
            continue;
        }
        ++concluidas;
        const auto json = nlohmann::json::parse(e.saida);
        EXPECT_EQ(json["linhas"].size(), static_cast<std::size_t>(kDetalhes));
        const std::string retorno = std::to_string(json["retorno"].get<long long>());
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = " + retorno),
                  kDetalhes);
        EXPECT_EQ(numero("SELECT REGISTROS FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = " + retorno),
                  kDetalhes);
    }
    EXPECT_GE(concluidas, 1);
    // A failed import leaves none of its lines behind.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO"), concluidas * kDetalhes);
    // The sequence never handed out a key twice nor a key below one in use.
    EXPECT_GE(numero("SELECT LAST_VALUE FROM COB_SEQUENCE WHERE NAME = 'ZELTA_FIN.SQ_ARQUIVO_RETORNO'"),
              numero("SELECT MAX(ID_ARQUIVO_RETORNO) FROM ZELTA_FIN.ARQUIVO_RETORNO"));
}

// Two runs of one return at once: the one that comes second waits for the
// first and is refused (or finds the button disabled); the return is posted
// once and stays processed.
TEST_F(CliConcorrencia, TwoRunsOfOneReturnPostItOnce) {
    // One settlement of title 1, then entries confirmed for title 2: a run
    // long enough for the second to start meanwhile.
    std::vector<std::size_t> ciclo(800, 1);
    ciclo[0] = 0;
    const fs::path arquivo = db_.dir() / "CB151226.RET";
    cob::testing_support::retornoBradescoLongo(arquivo, static_cast<int>(ciclo.size()), ciclo);
    auto importar = std::vector<std::string>{"retorno", "importar", "--arquivo", arquivo.string(), "--banco", "237",
                                             "--json"};
    for (auto& o : base()) importar.push_back(o);
    const auto importacao = juntos({importar}, db_.dir());
    ASSERT_EQ(importacao[0].status, 0) << importacao[0].erro;
    const std::string retorno =
        std::to_string(nlohmann::json::parse(importacao[0].saida)["retorno"].get<long long>());
    const double recebimentos = numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO");

    auto processar = std::vector<std::string>{"retorno", "processar", "--retorno", retorno, "--sim"};
    for (auto& o : base()) processar.push_back(o);
    const auto r = juntos({processar, processar}, db_.dir());
    int confirmados = 0;
    for (const auto& e : r) {
        SCOPED_TRACE(e.saida + e.erro);
        if (e.status == 0) {
            ++confirmados;
            continue;
        }
        const bool recusado = e.saida.find("Este retorno já foi processado") != std::string::npos ||
                              e.erro.find("já processado") != std::string::npos ||
                              e.erro.find("database is locked") != std::string::npos;
        EXPECT_TRUE(recusado);
    }
    EXPECT_EQ(confirmados, 1);
    EXPECT_EQ(numero("SELECT MAX(PROCESSADO) FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = " + retorno), 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO"), recebimentos + 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO = 'R' OR REJEITADO = 1"), 0);
}

}  // namespace
