// The demonstration road through the cobranca command — an example return
// imported, a run refused for a line, the line ignored, the run committed — on
// the embedded database and on a PostgreSQL server: both end the same.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data_module/stand_in.h"

namespace fs = std::filesystem;
using cob::testing_support::Engine;
using cob::testing_support::StandIn;

namespace {

std::string cobranca(const std::string& args, int& status) {
    std::string cmd = std::string(COBRANCA_BINARY_DIR) + "/cobranca " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// What the road leaves, step by step, with no key drawn from a sequence in it
// (the order a server walks lines it has rewritten in is its own, and so
// is which line draws which key).
std::vector<std::string> percurso(StandIn& db) {
    std::vector<std::string> passos;
    const std::string banco = " --banco-dados '" + db.serverName() + "' --empresa 1 ";
    const fs::path arquivo = db.dir() / "CB151226.RET";
    fs::copy_file(fs::path(COBRANCA_TEST_DATA) / "retorno" / "bradesco" / "CB151226.RET", arquivo);
    auto passo = [&](const std::string& args) {
        int status = -1;
        std::string out = cobranca(args, status);
        // The file's folder is the test's own.
        for (std::size_t at; (at = out.find(db.dir().string())) != std::string::npos;)
            out.replace(at, db.dir().string().size(), "<pasta>");
        passos.push_back(std::to_string(status) + "\n" + out);
    };
    auto consulta = [&](const std::string& sql) { passo("sql" + banco + "\"" + sql + "\""); };
    passo("retorno importar --arquivo " + arquivo.string() + " --banco 237 --sim --json" + banco);
    passo("retorno processar --retorno 1 --sim" + banco);
    consulta("UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET EXCLUIDO = 1 WHERE LINHA = 4");
    passo("retorno processar --retorno 1 --sim" + banco);
    consulta("SELECT LINHA, SITUACAO, REJEITADO, EXCLUIDO, SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.ARQUIVO_RETORNO "
             "ORDER BY LINHA");
    consulta("SELECT SEQUENCIAL_TITULO_RECEBER, DATA_BAIXA, NUMERO_TITULO_BANCO, IDENTIFICADOR_TITULO_BANCO, "
             "ZELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER) ABERTO "
             "FROM ZELTA_FIN.TITULO_RECEBER ORDER BY 1");
    consulta("SELECT SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, DESCONTO1, "
             "CODIGO_TIPO_BAIXA FROM ZELTA_FIN.RECEBIMENTO_TITULO ORDER BY 1, 2, 3");
    consulta("SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO, OBSERVACAO "
             "FROM ZELTA_FIN.INSTRUCAO_TITULO ORDER BY 1, 2");
    consulta("SELECT ORIGEM, CODIGO_HISTORICO, VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO "
             "FROM ZELTA_FIN.MOVIMENTO_BANCARIO ORDER BY DOCUMENTO, VALOR");
    consulta("SELECT IMPORTADOS, REJEITADOS, PROCESSADO, EXCLUIDO, REGISTROS FROM ZELTA_FIN.LOG_RETORNO");
    return passos;
}

}  // namespace

TEST(CobrancaNosDoisBancos, TheDemonstrationRoadEndsTheSameOnBoth) {
    StandIn sqlite(true, Engine::Sqlite);
    StandIn postgres(true, Engine::Postgres);
    if (!postgres.available()) GTEST_SKIP() << StandIn::skipReason();
    const auto esperado = percurso(sqlite);
    const auto obtido = percurso(postgres);
    ASSERT_EQ(esperado.size(), obtido.size());
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_EQ(obtido[i], esperado[i]) << "step " << i;
        // Only the refused run ends with a failure status.
        EXPECT_EQ(esperado[i].rfind(i == 1 ? "1\n" : "0\n", 0), 0u) << esperado[i];
    }
    // The road went where it was meant to: a rejected run, then a committed
    // one that settled titles.
    EXPECT_NE(esperado[1].find("Rejeitados: 1"), std::string::npos) << esperado[1];
    EXPECT_NE(esperado[3].find("Processado: 1"), std::string::npos) << esperado[3];
    EXPECT_EQ(esperado[6].find("(0 linhas)"), std::string::npos) << esperado[6];
}
