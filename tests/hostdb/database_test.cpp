// Creating the stand-in database: schema, demo data, role password, refusal
// to overwrite, and the host's triggers on receivables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/errors.h"
#include "core/settings.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "sqlite_fixture.h"

namespace cob::hostdb::test {
namespace {

// Reads the whole file in binary mode, so the password search covers the raw database bytes and
// not just text.
std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the schema only (no demo, no replace). DUAL holds its single 'X' row and 12 sequences
// are registered while every listed table is empty. Dotted host names become double underscores,
// so ZELTA_FIN.TITULO_RECEBER is the table ZELTA_FIN__TITULO_RECEBER.
TEST(HostDatabase, SchemaAloneHasTablesSequencesAndNoData) {
    TempDir dir;
    const std::string path = dir.file("vazio.db");
    createHostDatabase(path, false, false, kRolePassword);
    Db db(path);
    EXPECT_EQ(db.value("SELECT DUMMY FROM DUAL"), "X");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIN__TITULO_RECEBER"), "0");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM COB_SEQUENCE"), "12");
    for (const char* table : {"ZELTA_FIN__RETORNO", "ZELTA_FIN__ARQUIVO_RETORNO", "ZELTA_FIN__LOG_RETORNO",
                              "ZELTA_FIN__LOG_RETORNO_ITEM", "ZELTA_FIN__LOG_RETORNO_ERRO", "ZELTA__CLAUSULA_IN",
                              "ZELTA__CONFIG_ZELTA", "ZELTA_FIS__EMPRESA", "ZELTA_FIS__FILIAL",
                              "ZELTA__EMPRESAS_PERMITIDAS", "ZELTA_FIN__BORDERO", "ZELTA_FIN__FACTORING"})
        EXPECT_EQ(db.value(std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
}

TEST(HostDatabase, DemoDataDescribesARealisticHost) {
    TempDir dir;
    const std::string path = dir.file("demo.db");
    createHostDatabase(path, true, false, kRolePassword);
    Db db(path);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIS__EMPRESA"), "3");
    EXPECT_EQ(db.value("SELECT CODIGO_EMPRESA_FILIAL FROM ZELTA_FIS__FILIAL WHERE CODIGO_EMPRESA = 3"), "1");
    // Ordering in the inner query makes GROUP_CONCAT list the bank codes in ascending order, which
    // lets the whole set be compared as one string.
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CODIGO_BANCO) FROM (SELECT CODIGO_BANCO FROM ZELTA_FIN__BANCO "
                       "ORDER BY CODIGO_BANCO)"),
              "1,4,21,33,104,107,208,224,229,237,246,320,329,341,348,399,409,422,453,457,604,611,633,637,638,643,653,"
              "655,707,745,748,756");
    // Serra Azul has one active account at every bank but Sicredi (PlugBoleto and
    // the bank's own files), so that naming the bank is enough to import a return.
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CODIGO_BANCO) FROM ZELTA_FIN__BANCO B WHERE (SELECT COUNT(*) FROM "
                       "ZELTA_FIN__CONTA_CORRENTE C, ZELTA_FIN__AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = "
                       "A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = B.CODIGO_BANCO AND C.CODIGO_EMPRESA = 1 AND "
                       "C.ATIVA = 'S') <> 1"),
              "748");
    // Every bank has an active account with an importer configured on it or on the bank.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIN__BANCO B WHERE NOT EXISTS (SELECT 1 FROM "
                       "ZELTA_FIN__CONTA_CORRENTE C, ZELTA_FIN__AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = "
                       "A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = B.CODIGO_BANCO AND C.ATIVA = 'S' AND "
                       "COALESCE(C.RETORNO_COBRANCA_ELETRONICA, B.RETORNO_COBRANCA_ELETRONICA) LIKE "
                       "'ex_importa_retorno_cobranca_%')"),
              "0");
    // The three remittance types used by the accounts are PA, PM and SM.
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(DISTINCT TIPO_REMESSA) FROM (SELECT TIPO_REMESSA FROM "
                       "ZELTA_FIN__CONTA_CORRENTE ORDER BY TIPO_REMESSA)"),
              "PA,PM,SM");
    // Besides the settled title, at least 20 titles are open, and at least 5 of them are on
    // account 1.
    EXPECT_GE(std::stoi(db.value("SELECT COUNT(*) FROM ZELTA_FIN__TITULO_RECEBER WHERE DATA_BAIXA IS NULL")), 20);
    EXPECT_GE(std::stoi(db.value("SELECT COUNT(*) FROM ZELTA_FIN__TITULO_RECEBER WHERE DATA_BAIXA IS NULL AND "
                                 "SEQUENCIAL_CONTA_CORRENTE = 1")),
              5);
    // Every title has its customer, account, species and company parameters.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIN__TITULO_RECEBER T WHERE NOT EXISTS (SELECT 1 FROM "
                       "ZELTA_FIN__CLIENTE C WHERE C.CODIGO_CLIENTE = T.CODIGO_CLIENTE) OR NOT EXISTS (SELECT 1 FROM "
                       "ZELTA_FIN__CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE) "
                       "OR NOT EXISTS (SELECT 1 FROM ZELTA_FIN__ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = "
                       "T.ID_ESPECIE_COBRANCA) OR NOT EXISTS (SELECT 1 FROM ZELTA_FIN__PARAMETROS P, "
                       "ZELTA_FIN__HISTORICO_BANCARIO H WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL AND "
                       "P.CODIGO_HISTORICO = H.CODIGO_HISTORICO_BANCARIO)"),
              "0");
    // The received title was settled by its receipt.
    EXPECT_EQ(db.value("SELECT DATA_BAIXA FROM ZELTA_FIN__TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 23"),
              "2026-11-20 00:00:00");
    // The demo configuration selects METODO_C as the late-interest method.
    EXPECT_EQ(db.value("SELECT CALCULO_MORA FROM ZELTA__CONFIG_ZELTA"), "METODO_C");
    // A new key never collides with a demo key.
    EXPECT_EQ(db.value("SELECT cob_nextval('ZELTA_FIN.SQ_RECEB_TITULO')"), "2");
}

// A raw sqlite3 handle has no host functions. Its title insert fails until both digit indexes,
// which call those functions, are dropped; after that it succeeds. Opening the file through the
// library, with install() run before open, brings the index count back from 0 to 2.
TEST(HostDatabase, DigitIndexesComeBackAfterAClientWithoutTheFunctionsDroppedThem) {
    TempDir dir;
    const std::string path = dir.file("host.db");
    createHostDatabase(path, true, false, kRolePassword);
    const std::string indices =
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'ZELTA_FIN__TITULO_RECEBER_DIGITOS%'";
    const std::string titulo =
        "INSERT INTO ZELTA_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, VALOR) "
        "VALUES (900, '12-34', 1)";
    {
        // A plain SQLite client: it reads the titles, but writes them only
        // once it has dropped the indexes that call functions it lacks.
        sqlite3* cru = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &cru, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_NE(sqlite3_exec(cru, titulo.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(cru,
                               "DROP INDEX ZELTA_FIN__TITULO_RECEBER_DIGITOS_CONTA; "
                               "DROP INDEX ZELTA_FIN__TITULO_RECEBER_DIGITOS_BANCO",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(cru, titulo.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(cru);
    }
    {
        Db db(path);
        EXPECT_EQ(db.value(indices), "0");
    }
    cob::db::Connection c;
    install();
    c.setParam("SERVER NAME", "sqlite:" + path);
    c.open();
    cob::db::Query q(c);
    q.setSql(indices);
    q.open();
    EXPECT_EQ(q.field(0).toInt(), 2);
}

// A second create without replace throws UserError and keeps the extra return row. A replace
// without demo data empties both the return table and the bank table.
TEST(HostDatabase, RefusesToOverwriteUnlessAsked) {
    TempDir dir;
    const std::string path = dir.file("host.db");
    createHostDatabase(path, true, false, kRolePassword);
    {
        Db db(path);
        db.exec("INSERT INTO ZELTA_FIN__RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA) VALUES (1, 237, 1)");
    }
    EXPECT_THROW(createHostDatabase(path, true, false, kRolePassword), UserError);
    EXPECT_EQ(Db(path).value("SELECT COUNT(*) FROM ZELTA_FIN__RETORNO"), "1");  // untouched

    createHostDatabase(path, false, true, kRolePassword);
    EXPECT_EQ(Db(path).value("SELECT COUNT(*) FROM ZELTA_FIN__RETORNO"), "0");
    EXPECT_EQ(Db(path).value("SELECT COUNT(*) FROM ZELTA_FIN__BANCO"), "0");
}

// The parent directories do not exist, so creation throws. The file is absent afterwards and the
// temp directory stays empty, so no directories were made either.
TEST(HostDatabase, FailedCreationLeavesNothingBehind) {
    TempDir dir;
    const std::string path = dir.file("nao/existe/host.db");
    EXPECT_ANY_THROW(createHostDatabase(path, true, false, kRolePassword));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Two databases created with the same password store different hashes. Only the right password
// verifies, and a malformed hash fails too. cob_set_role matches the role name regardless of case
// and returns NULL on success. A NULL password gives ORA-01979 and also disables the role enabled
// just before; an unknown role gives ORA-01919.
TEST(HostDatabase, StoresOnlyASaltedHashOfTheRolePassword) {
    TempDir dir;
    const std::string a = dir.file("a.db"), b = dir.file("b.db");
    createHostDatabase(a, true, false, kRolePassword);
    createHostDatabase(b, true, false, kRolePassword);
    EXPECT_EQ(fileContent(a).find(kRolePassword), std::string::npos);
    std::string hashA = Db(a).value("SELECT PASSWORD_HASH FROM COB_ROLE WHERE ROLE_NAME = 'ZELTA_USER'");
    std::string hashB = Db(b).value("SELECT PASSWORD_HASH FROM COB_ROLE WHERE ROLE_NAME = 'ZELTA_USER'");
    EXPECT_NE(hashA, hashB);  // salted
    EXPECT_TRUE(verifyRolePassword(kRolePassword, hashA));
    EXPECT_FALSE(verifyRolePassword("ROLEPASSWORDFORTESTS000000002", hashA));
    EXPECT_FALSE(verifyRolePassword(kRolePassword, "garbage"));

    Db db(a);
    EXPECT_EQ(db.value(std::string("SELECT cob_set_role('zelta_user', '") + kRolePassword + "')"), "NULL");
    EXPECT_TRUE(roleEnabled(db.get()));
    EXPECT_NE(db.error("SELECT cob_set_role('ZELTA_USER', NULL)").find("ORA-01979"), std::string::npos);
    EXPECT_FALSE(roleEnabled(db.get()));
    EXPECT_NE(db.error("SELECT cob_set_role('OUTRO', 'x')").find("ORA-01919"), std::string::npos);
}

// Each password is 29 characters drawn from uppercase letters and digits, and two calls give
// different values.
TEST(HostDatabase, GeneratedRolePasswords) {
    std::string p = generateRolePassword(), q = generateRolePassword();
    EXPECT_EQ(p.size(), 29u);
    EXPECT_EQ(p.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos) << p;
    EXPECT_NE(p, q);
}

// Points the settings at a private file for one test.
class PrivateSettings {
public:
    // Saves both variables before changing them. std::optional tells an unset variable apart from
    // one set to an empty string, so the destructor can restore either state exactly.
    explicit PrivateSettings(const std::string& file) {
        if (const char* old = std::getenv("COBRANCA_CONFIG")) oldConfig_ = old;
        if (const char* old = std::getenv("COBRANCA_ROLE_PASSWORD")) oldPassword_ = old;
        ::setenv("COBRANCA_CONFIG", file.c_str(), 1);
        ::unsetenv("COBRANCA_ROLE_PASSWORD");
    }
    ~PrivateSettings() {
        restore("COBRANCA_CONFIG", oldConfig_);
        restore("COBRANCA_ROLE_PASSWORD", oldPassword_);
    }

private:
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> oldConfig_, oldPassword_;
};

// With no password variable set, creation generates a 29-character password, stores it in the
// private config and stores its hash in the database. With the variable set, that value is hashed
// instead and the stored setting keeps its earlier value.
TEST(HostDatabase, RolePasswordComesFromTheSettingOrIsGeneratedAndStored) {
    TempDir dir;
    PrivateSettings settings(dir.file("cobranca.conf"));

    createHostDatabase(dir.file("a.db"), false, false);
    auto stored = cob::setting("role_password");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 29u);
    std::string hash = Db(dir.file("a.db")).value("SELECT PASSWORD_HASH FROM COB_ROLE");
    EXPECT_TRUE(verifyRolePassword(*stored, hash));

    // A configured password is used as it is, and not replaced.
    ::setenv("COBRANCA_ROLE_PASSWORD", kRolePassword, 1);
    createHostDatabase(dir.file("b.db"), false, false);
    EXPECT_TRUE(verifyRolePassword(kRolePassword, Db(dir.file("b.db")).value("SELECT PASSWORD_HASH FROM COB_ROLE")));
    ::unsetenv("COBRANCA_ROLE_PASSWORD");
    EXPECT_EQ(cob::setting("role_password"), stored);
}

// The "sqlite:" prefix is stripped and a bare path is accepted. An empty path after the prefix or
// any other scheme throws UserError.
TEST(HostDatabase, ServerNames) {
    EXPECT_EQ(databasePathFromServerName("sqlite:/tmp/host.db"), "/tmp/host.db");
    EXPECT_EQ(databasePathFromServerName("/tmp/host.db"), "/tmp/host.db");
    EXPECT_THROW(databasePathFromServerName("sqlite:"), UserError);
    EXPECT_THROW(databasePathFromServerName("oracle://zelta"), UserError);
}

using TriggerTest = HostDbTest;

// Title 23's update is rejected and DESPESAS stays NULL. Deleting its receipt makes the trigger
// clear DATA_BAIXA, after which the same update succeeds.
TEST_F(TriggerTest, SettledTitleRefusesUpdatesUntilSettlementIsCancelled) {
    Db db(path_);
    std::string e = db.error("UPDATE ZELTA_FIN__TITULO_RECEBER SET DESPESAS = 5 WHERE SEQUENCIAL_TITULO_RECEBER = 23");
    EXPECT_NE(e.find("ORA-20001: Título já liquidado"), std::string::npos) << e;
    EXPECT_EQ(db.value("SELECT IFNULL(DESPESAS, 'NULL') FROM ZELTA_FIN__TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 23"),
              "NULL");
    // Removing the receipt cancels the settlement; then the title may change.
    db.exec("DELETE FROM ZELTA_FIN__RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 23");
    EXPECT_EQ(db.value("SELECT DATA_BAIXA FROM ZELTA_FIN__TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 23"), "NULL");
    EXPECT_EQ(db.error("UPDATE ZELTA_FIN__TITULO_RECEBER SET DESPESAS = 5 WHERE SEQUENCIAL_TITULO_RECEBER = 23"), "");
}

TEST_F(TriggerTest, InstructionsAndReceiptsNeedAnExistingTitle) {
    Db db(path_);
    // Titles 0 and 9999 do not exist, so each insert into the instruction, title-receipt and
    // invoice-receipt tables must fail with the parent-key error ORA-02291. Title 1 exists, and
    // its instruction is accepted.
    for (const char* sql : {
             "INSERT INTO ZELTA_FIN__INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
             "CODIGO_INSTRUCAO_COBRANCA) VALUES (90, 0, 22)",
             "INSERT INTO ZELTA_FIN__RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO) "
             "VALUES (90, 0, 50)",
             "INSERT INTO ZELTA_FIN__RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, "
             "VALOR_BRUTO) VALUES (90, 9999, 50)"}) {
        std::string e = db.error(sql);
        EXPECT_NE(e.find("ORA-02291"), std::string::npos) << sql << ": " << e;
    }
    EXPECT_EQ(db.error("INSERT INTO ZELTA_FIN__INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
                       "CODIGO_INSTRUCAO_COBRANCA) VALUES (90, 1, 22)"),
              "");
}

TEST_F(TriggerTest, ReceiptsSettleOnlyWhenNothingIsLeftOpen) {
    Db db(path_);
    const std::string baixa = "SELECT DATA_BAIXA FROM ZELTA_FIN__TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 4";
    db.exec("INSERT INTO ZELTA_FIN__RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, "
            "VALOR_BRUTO) VALUES (10, 4, '2026-12-12 00:00:00', 200)");
    EXPECT_EQ(db.value(baixa), "NULL");  // partial
    db.exec("INSERT INTO ZELTA_FIN__RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, DATA, "
            "VALOR_BRUTO) VALUES (10, 4, '2026-12-13 00:00:00', 189.90)");
    EXPECT_EQ(db.value(baixa), "2026-12-13 00:00:00");
}

}  // namespace
}  // namespace cob::hostdb::test
