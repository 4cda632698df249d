// Two `cobranca` processes on one database at the same time, as two operators
// run them, on the embedded database and on a PostgreSQL server: every line of
// an import is stored or none is, a return is processed once, and on the
// server an import and a run of different returns go on side by side.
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
using cob::testing_support::Engine;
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

class CliConcorrencia : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (!fs::exists(kCobranca)) GTEST_SKIP() << "cobranca não construído";
        if (!db_.available()) GTEST_SKIP() << StandIn::skipReason();
        unsetenv("COBRANCA_UI_REGISTRO");
        c_.setParam("SERVER NAME", db_.serverName());
        c_.open();
    }
    bool servidor() const { return db_.onPostgres(); }
    std::vector<std::string> importar(const fs::path& arquivo) {
        auto args = std::vector<std::string>{"retorno", "importar", "--arquivo", arquivo.string(), "--banco", "237",
                                             "--json"};
        for (auto& o : base()) args.push_back(o);
        return args;
    }
    std::vector<std::string> processar(const std::string& retorno) {
        auto args = std::vector<std::string>{"retorno", "processar", "--retorno", retorno, "--sim"};
        for (auto& o : base()) args.push_back(o);
        return args;
    }
    // Imports a return of `detalhes` lines (see retornoBradescoLongo); its key.
    std::string importado(const std::string& nome, int detalhes, const std::vector<std::size_t>& ciclo) {
        const fs::path pasta = db_.dir() / nome;
        fs::create_directories(pasta);
        const fs::path arquivo = pasta / "CB151226.RET";
        cob::testing_support::retornoBradescoLongo(arquivo, detalhes, ciclo);
        const auto r = juntos({importar(arquivo)}, pasta);
        if (r[0].status != 0) throw std::runtime_error(r[0].erro);
        return std::to_string(nlohmann::json::parse(r[0].saida)["retorno"].get<long long>());
    }
    double numero(const std::string& sql) {
        cob::db::Query q(c_);
        q.setSql(sql);
        q.open();
        return q.field(0).toDouble();
    }
    std::vector<std::string> base() { return {"--banco-dados", db_.serverName(), "--empresa", "1"}; }

    StandIn db_{true, GetParam()};
    cob::db::Connection c_;
};
COB_ON_BOTH_BACKENDS(CliConcorrencia);

TEST_P(CliConcorrencia, TwoImportsAtOnceStoreEveryLineOrNothing) {
    constexpr int kDetalhes = 2000;
    const fs::path a = db_.dir() / "a", b = db_.dir() / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    cob::testing_support::retornoBradescoLongo(a / "CB151226.RET", kDetalhes);
    cob::testing_support::retornoBradescoLongo(b / "CB151227.RET", kDetalhes);
    const auto r = juntos({importar(a / "CB151226.RET"), importar(b / "CB151227.RET")}, db_.dir());

    int concluidas = 0;
    for (const auto& e : r) {
        SCOPED_TRACE(e.erro);
        if (e.status != 0) {
            // Only waiting longer than the lock wait for the other import may
            // stop one (the embedded database has one writer at a time; a
            // server none between different returns); a duplicate key or a
            // lost line never.
            EXPECT_FALSE(servidor());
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
    EXPECT_GE(numero(servidor() ? "SELECT last_value FROM zelta_fin__sq_arquivo_retorno"
                                : "SELECT LAST_VALUE FROM COB_SEQUENCE WHERE NAME = 'ZELTA_FIN.SQ_ARQUIVO_RETORNO'"),
              numero("SELECT MAX(ID_ARQUIVO_RETORNO) FROM ZELTA_FIN.ARQUIVO_RETORNO"));
}

// Two runs of one return at once: the one that comes second waits for the
// first and is refused (or finds the button disabled); the return is posted
// once and stays processed.
TEST_P(CliConcorrencia, TwoRunsOfOneReturnPostItOnce) {
    // One settlement of title 1, then entries confirmed for title 2: a run
    // long enough for the second to start meanwhile. (On the server the
    // second waits for the first's hold on the return whenever it starts;
    // and each line marks every line of its title, which a server keeping
    // row versions pays for line after line: fewer lines there.)
    std::vector<std::size_t> ciclo(servidor() ? 200 : 800, 1);
    ciclo[0] = 0;
    const std::string retorno = importado("um", static_cast<int>(ciclo.size()), ciclo);
    const double recebimentos = numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO");

    const auto r = juntos({processar(retorno), processar(retorno)}, db_.dir());
    int confirmados = 0;
    for (const auto& e : r) {
        SCOPED_TRACE(e.saida + e.erro);
        if (e.status == 0) {
            ++confirmados;
            continue;
        }
        // Refused after waiting for the other run, or before (the return
        // already processed), or the wait for the lock ran out.
        const bool recusado = e.saida.find("Este retorno já foi processado") != std::string::npos ||
                              e.erro.find("já processado") != std::string::npos ||
                              e.erro.find("database is locked") != std::string::npos ||
                              e.saida.find("O processamento não foi iniciado") != std::string::npos;
        EXPECT_TRUE(recusado);
    }
    EXPECT_EQ(confirmados, 1);
    EXPECT_EQ(numero("SELECT MAX(PROCESSADO) FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = " + retorno), 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO"), recebimentos + 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO = 'R' OR REJEITADO = 1"), 0);
}

// On a server, one return's run does not hold up another return's import:
// both finish, each with all its lines.
TEST_P(CliConcorrencia, AnImportAndARunOfDifferentReturnsGoSideBySide) {
    if (!servidor()) GTEST_SKIP() << "the embedded database has one writer at a time";
    std::vector<std::size_t> ciclo(200, 1);
    ciclo[0] = 0;
    const std::string primeiro = importado("um", static_cast<int>(ciclo.size()), ciclo);
    const fs::path outro = db_.dir() / "dois" / "CB151227.RET";
    fs::create_directories(outro.parent_path());
    cob::testing_support::retornoBradescoLongo(outro, 200);

    {
        // While a session holds the first return as its run does, the
        // other return imports all the same.
        cob::db::Transaction t(c_);
        c_.execute("SELECT SEQUENCIAL_RETORNO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " + primeiro +
                   " FOR UPDATE");
        const auto r = juntos({importar(outro)}, db_.dir());
        ASSERT_EQ(r[0].status, 0) << r[0].erro;
    }
    const auto r = juntos({processar(primeiro), importar(outro)}, db_.dir());
    ASSERT_EQ(r[0].status, 0) << r[0].saida << r[0].erro;
    ASSERT_EQ(r[1].status, 0) << r[1].erro;
    const std::string segundo = std::to_string(nlohmann::json::parse(r[1].saida)["retorno"].get<long long>());
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(numero("SELECT MAX(PROCESSADO) FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = " + primeiro), 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = " + segundo), 200);
}

}  // namespace
