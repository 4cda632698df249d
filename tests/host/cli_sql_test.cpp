// The cobranca command's sql and exports commands, run as a user runs them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "data_module/stand_in.h"
#include "host/export_table.h"

using cob::testing_support::StandIn;

namespace {

// status is the command's exit code, or -1 when popen fails or the process ends without a normal
// exit; out holds stdout only.
struct CommandResult {
    int status;
    std::string out;
};

// Arguments are pasted unquoted into a shell command line, so callers quote values containing
// spaces or quotes themselves; stderr goes to /dev/null so out can be parsed as JSON.
CommandResult cobranca(const std::string& args) {
    std::string cmd = std::string(COBRANCA_BINARY_DIR) + "/cobranca " + args + " 2>/dev/null";
    CommandResult r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    // WEXITSTATUS is only meaningful after a normal exit; a process killed by a signal reports -1,
    // which never matches the expected 0 or 1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(CobrancaSql, PreparesTheSessionWithTheGivenCompany) {
    StandIn db(true);
    // The query reads the company the command prepared for the session, so --empresa 12 must take
    // effect before it runs; the output is a header, a dash rule of the same width, the value, and
    // a row count.
    CommandResult r = cobranca("sql --empresa 12 --banco-dados " + db.serverName() +
                     " \"select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual\"");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "EMPRESA\n-------\n12\n(1 linha)\n");

    // The double quotes keep the apostrophe in O'Hara inside one shell word; 1234,56 written with
    // a decimal comma must come back as the number 1234.56.
    r = cobranca("sql --banco-dados " + db.serverName() +
                 " \"select :NOME NOME, :VALOR VALOR from dual\" --param \"NOME=O'Hara\" --param VALOR=1234,56 --json");
    ASSERT_EQ(r.status, 0) << r.out;
    auto rows = nlohmann::json::parse(r.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["NOME"], "O'Hara");
    EXPECT_DOUBLE_EQ(rows[0]["VALOR"].get<double>(), 1234.56);
}

TEST(CobrancaSql, ErrorsEndWithAFailureStatus) {
    StandIn db;
    // An unknown column and a database file in a missing folder must each end with status 1
    // exactly, not just any non-zero status.
    EXPECT_EQ(cobranca("sql --banco-dados " + db.serverName() + " \"select NADA from dual\"").status, 1);
    EXPECT_EQ(cobranca("sql --banco-dados sqlite:" + db.file("nada/nada.db") + " \"select 1 from dual\"").status, 1);
}

TEST(CobrancaExports, ListsEveryEntryAndWhichAreBuilt) {
    CommandResult r = cobranca("exports --json");
    ASSERT_EQ(r.status, 0) << r.out;
    auto list = nlohmann::json::parse(r.out);
    auto table = cob::host::exportTable();
    ASSERT_EQ(list.size(), table.size());
    // The JSON list must follow the table entry by entry; construida is true exactly when the
    // entry has an address.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(list[i]["ordinal"], table[i].ordinal);
        EXPECT_EQ(list[i]["nome"], table[i].name);
        EXPECT_EQ(list[i]["construida"].get<bool>(), table[i].address != nullptr) << table[i].name;
    }
}

// Options that name a company, bank, account or return take numbers only: a
// company "abc" once ran silently as company 0.
TEST(CobrancaOpcoes, NumbersOnlyWhereANumberIsMeant) {
    StandIn db(true);
    const std::string banco = " --banco-dados " + db.serverName();
    // Each case puts a non-numeric value where a number is meant; only a non-zero status is
    // required, not a particular code.
    for (const std::string& args : {"sql --empresa abc" + banco + " \"select 1 from dual\"",
                                    "retorno processar --retorno 12x" + banco,
                                    "retorno importar --arquivo /dev/null --banco x1" + banco,
                                    "retorno importar --arquivo /dev/null --banco 237 --conta um" + banco}) {
        SCOPED_TRACE(args);
        EXPECT_NE(cobranca(args).status, 0);
    }
}

// The examples of tests/data/retorno imported into a fresh demo database as the
// README shows: the bank alone, another company, an account number.
TEST(CobrancaRetorno, ImportsTheExamplesIntoTheDemoDatabaseAsTheReadmeShows) {
    StandIn db(true);
    const std::string dados = std::string(COBRANCA_TEST_DATA) + "/retorno/";
    struct Caso {
        const char* arquivo;
        const char* opcoes;
        // conta is compared with the JSON dump of a number, so it is written as bare digits such
        // as 1320.
        const char* conta;  // the account the return is for
    } casos[] = {
        {"bic/BIC151226.RET", "--banco 320 --empresa 1", "1320"},
        {"fibrav4/FIB131226.RET", "--banco 224 --empresa 3", "2017"},
        {"athena/CB171226.RET", "--banco 237 --conta 51004 --empresa 2", "2004"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        CommandResult r = cobranca("retorno importar --banco-dados " + db.serverName() + " --arquivo " +
                                   dados + c.arquivo + " " + c.opcoes + " --sim --json");
        ASSERT_EQ(r.status, 0) << r.out;
        const auto saida = nlohmann::json::parse(r.out);
        EXPECT_FALSE(saida["linhas"].empty());
        r = cobranca("sql --banco-dados " + db.serverName() +
                     " \"SELECT SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " +
                     saida["retorno"].dump() + "\" --json");
        ASSERT_EQ(r.status, 0) << r.out;
        // dump() of a numeric value has no quotes, so "1320" matches the number 1320, while a text
        // column would dump with quotes and not match.
        EXPECT_EQ(nlohmann::json::parse(r.out)[0]["SEQUENCIAL_CONTA_CORRENTE"].dump(), c.conta);
    }
}

// The registries, as a user lists them.
TEST(CobrancaListas, GeneratorsAndImportersFromTheirRegistries) {
    CommandResult r = cobranca("remessa --listar --json");
    ASSERT_EQ(r.status, 0) << r.out;
    auto geradores = nlohmann::json::parse(r.out);
    ASSERT_FALSE(geradores.empty());
    EXPECT_EQ(geradores[0]["layout"], "bradesco");
    EXPECT_EQ(geradores[0]["indices"], nlohmann::json::array({1, 2}));
    r = cobranca("retorno importadores --json");
    ASSERT_EQ(r.status, 0) << r.out;
    auto importadores = nlohmann::json::parse(r.out);
    ASSERT_FALSE(importadores.empty());
    bool cnab240 = false;
    // cnab240 is looked up by layout rather than by position; it has no fixed bank (null), records
    // 240 wide, and choices 0 and 1.
    for (const auto& i : importadores)
        if (i["layout"] == "cnab240") {
            cnab240 = true;
            EXPECT_TRUE(i["banco"].is_null());
            EXPECT_EQ(i["largura_registro"], 240);
            EXPECT_EQ(i["escolhas"], nlohmann::json::array({0, 1}));
        }
    EXPECT_TRUE(cnab240);
}

// A return file's records as its importer reads them, with no database.
TEST(CobrancaRetornoLer, PrintsTheRecordsOfAFileAsJson) {
    const std::string dados = std::string(COBRANCA_TEST_DATA) + "/retorno/";
    CommandResult r = cobranca("retorno ler bradesco " + dados + "bradesco/CB151226.RET");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto saida = nlohmann::json::parse(r.out);
    EXPECT_EQ(saida["layout"], "bradesco");
    ASSERT_EQ(saida["registros"].size(), 6u);
    EXPECT_EQ(saida["registros"][0]["LINHA"], 2);
    EXPECT_EQ(saida["registros"][0]["NOSSO_NUMERO"], "00000001001");
    EXPECT_EQ(saida["registros"][0]["VALOR_PAGO"], 1520);
    EXPECT_FALSE(saida["registros"][0].contains("SEQUENCIAL_TITULO_RECEBER"));  // no lookup
    // An unknown layout, a missing file, and the out-of-range choice --escolha 3 must each exit
    // with status 1.
    for (const std::string& errado : {std::string("retorno ler nenhum x.RET"),
                                      std::string("retorno ler bradesco /nao/existe.RET"),
                                      "retorno ler bradesco " + dados + "bradesco/CB151226.RET --escolha 3"})
        EXPECT_EQ(cobranca(errado).status, 1) << errado;
}

TEST(CobrancaTelas, WithoutADisplaySaysSoAndFails) {
    StandIn db(true);
    // env -u removes every display variable so that no screen can open; stderr is merged into the
    // output because the message is searched for there.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(COBRANCA_BINARY_DIR) +
                            "/cobranca telas --banco-dados " + db.serverName() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << out;
    EXPECT_NE(out.find("Não há tela disponível para abrir o Arquivo de Retorno"), std::string::npos) << out;
}
