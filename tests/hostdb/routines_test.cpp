// Host routines called straight through SQLite, as the database layer calls
// them after translating the library's statements.
#include <gtest/gtest.h>

#include "hostdb/host_database.h"
#include "sqlite_fixture.h"

namespace cob::hostdb::test {
namespace {

using RoutinesTest = HostDbTest;

// Get_Empresa starts at 0, and setting 12.0 on `a` reads back as "12" on `a` only. A non-numeric
// company raises an error, and SET_NLS_PARAMETERS returns NULL.
TEST_F(RoutinesTest, CompanyIsStateOfTheConnection) {
    Db a(path_), b(path_);
    EXPECT_EQ(a.value("SELECT ZELTA__PKG_ZELTA__GET_EMPRESA()"), "0");
    a.value("SELECT ZELTA__PKG_ZELTA__SET_EMPRESA(12.0)");
    EXPECT_EQ(a.value("SELECT ZELTA__PKG_ZELTA__GET_EMPRESA()"), "12");
    EXPECT_EQ(b.value("SELECT ZELTA__PKG_ZELTA__GET_EMPRESA()"), "0");
    EXPECT_NE(a.error("SELECT ZELTA__PKG_ZELTA__SET_EMPRESA('abc')"), "");
    EXPECT_EQ(a.value("SELECT ZELTA__SET_NLS_PARAMETERS()"), "NULL");
}

// Installing again on the same connection starts a new session, so the company is back at 0.
// Sequence draws and the table function keep working.
TEST_F(RoutinesTest, InstallingTwiceOnAConnectionIsHarmless) {
    Db db(path_);
    db.value("SELECT ZELTA__PKG_ZELTA__SET_EMPRESA(7)");
    installHostRoutines(db.get());
    EXPECT_EQ(db.value("SELECT ZELTA__PKG_ZELTA__GET_EMPRESA()"), "0");  // a new session
    EXPECT_EQ(db.value("SELECT cob_nextval('ZELTA_FIN.SQ_RETORNO')"), "1");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO(1, 1, 9)"), "1");
}

// The three flags are concatenated: "000" for the default user and "111" for consulta. After all
// rows of ZELTA__PERMISSAO_USUARIO are deleted, NO_DELETE is 0 again, so the flags come from those
// rows and not from the user name alone.
TEST_F(RoutinesTest, PermissionFlagsFollowTheSessionUser) {
    Db db(path_);
    EXPECT_EQ(db.value("SELECT ZELTA__PKG_ZELTA__GET_NO_INSERT() || ZELTA__PKG_ZELTA__GET_NO_UPDATE() || "
                       "ZELTA__PKG_ZELTA__GET_NO_DELETE()"),
              "000");
    setSessionUser(db.get(), "consulta");
    EXPECT_EQ(db.value("SELECT ZELTA__PKG_ZELTA__GET_NO_INSERT() || ZELTA__PKG_ZELTA__GET_NO_UPDATE() || "
                       "ZELTA__PKG_ZELTA__GET_NO_DELETE()"),
              "111");
    db.exec("DELETE FROM ZELTA__PERMISSAO_USUARIO");
    EXPECT_EQ(db.value("SELECT ZELTA__PKG_ZELTA__GET_NO_DELETE()"), "0");
}

// The result is text, so leading zeros survive ("00012345-6" gives "000123456"). Input with no
// digits, an empty string and NULL all give NULL.
TEST_F(RoutinesTest, SoNumeroKeepsDigitsOnly) {
    Db db(path_);
    struct Case {
        const char* arg;
        const char* expected;
    } cases[] = {
        {"'00012345-6'", "000123456"}, {"'AB-12.3/4'", "1234"}, {"'abc'", "NULL"}, {"''", "NULL"}, {"NULL", "NULL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.value(std::string("SELECT ZELTA__SO_NUMERO(") + c.arg + ")"), c.expected) << c.arg;
}

// 'RET' maps a bank's return code to a host instruction; 'REM' maps a host instruction to the
// bank's code. An unknown code, an unknown bank or a NULL bank gives NULL, and any other direction
// raises an error.
TEST_F(RoutinesTest, TrocaInstrucaoCobrancaBothDirections) {
    Db db(path_);
    auto troca = [&](const std::string& args) {
        return db.value("SELECT ZELTA_FIN__PKG_INSTRUCAO_COBRANCA__TROCA_INSTRUCAO_COBRANCA(" + args + ")");
    };
    // Return occurrences: the bank's code gives the host instruction.
    EXPECT_EQ(troca("237, 2, 'RET'"), "20");   // entrada confirmada
    EXPECT_EQ(troca("237, 6, 'RET'"), "22");   // liquidação
    EXPECT_EQ(troca("341, 16, 'RET'"), "33");  // Itaú: instrução rejeitada
    EXPECT_EQ(troca("341, 8, 'RET'"), "23");   // Itaú: liquidação em cartório
    EXPECT_EQ(troca("237, 99, 'RET'"), "NULL");
    EXPECT_EQ(troca("999, 2, 'RET'"), "NULL");
    // Remittance instructions: the host instruction gives the bank's code.
    EXPECT_EQ(troca("237, 1, 'REM'"), "1");
    EXPECT_EQ(troca("237, 10, 'REM'"), "18");
    // Return 2 maps to host instruction 20, but 20 has no remittance mapping.
    EXPECT_EQ(troca("237, 20, 'REM'"), "NULL");  // an occurrence is never sent
    EXPECT_EQ(troca("NULL, 2, 'RET'"), "NULL");
    EXPECT_NE(db.error("SELECT ZELTA_FIN__PKG_INSTRUCAO_COBRANCA__TROCA_INSTRUCAO_COBRANCA(237, 2, 'XYZ')"), "");
}

// Title 1 is open for 1520.0 and unknown title 9999 gives NULL. A receipt of 500.10 plus an
// invoice receipt of 19.90, 520.00 in all, bring the open value to 1000.0, so both receipt tables
// are subtracted.
TEST_F(RoutinesTest, ValorAbertoSubtractsReceipts) {
    Db db(path_);
    const std::string f = "SELECT ZELTA_FIN__PKG_TITULO_RECEBER__VALOR_ABERTO(";
    EXPECT_EQ(db.value(f + "1)"), "1520.0");
    EXPECT_EQ(db.value(f + "23)"), "0.0");  // received in full
    EXPECT_EQ(db.value(f + "9999)"), "NULL");
    db.exec("INSERT INTO ZELTA_FIN__RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, "
            "VALOR_BRUTO) VALUES (50, 1, '2026-12-10 00:00:00', 500.10)");
    db.exec("INSERT INTO ZELTA_FIN__RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER, DATA, "
            "VALOR_BRUTO) VALUES (50, 1, '2026-12-10 00:00:00', 19.90)");
    EXPECT_EQ(db.value(f + "1)"), "1000.0");
}

// With no bank, or with bank 237, the result is six digits with a two-digit year. Bank 756 with a
// third argument of 0 gives eight digits with a four-digit year, and a NULL date gives six zeros.
TEST_F(RoutinesTest, FormataDataRemessa) {
    Db db(path_);
    const std::string f = "SELECT ZELTA_FIN__PKG_REMESSA__FORMATA_DATA_REMESSA(";
    EXPECT_EQ(db.value(f + "'2026-12-05 14:30:00')"), "051226");
    EXPECT_EQ(db.value(f + "'2026-12-05 14:30:00', 237)"), "051226");
    EXPECT_EQ(db.value(f + "'2026-12-05 14:30:00', 756, 0)"), "05122026");
    EXPECT_EQ(db.value(f + "NULL, 237)"), "000000");
}

TEST_F(RoutinesTest, NossoNumeroAsPrinted) {
    Db db(path_);
    const std::string p = "SELECT ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_";
    // Bradesco: eleven digits and the check digit over portfolio + number.
    EXPECT_EQ(db.value(p + "BRADESCO('09', '00000001001')"), "000000010017");
    // The check digit is computed over the portfolio and number together, so the same number under
    // portfolios 19 and 09 ends in 8 and P.
    EXPECT_EQ(db.value(p + "BRADESCO('19', '00000000002')"), "000000000028");  // the bank manual's example
    EXPECT_EQ(db.value(p + "BRADESCO('09', '00000000002')"), "00000000002P");  // remainder 1
    EXPECT_EQ(db.value(p + "BRADESCO('09', NULL)"), "NULL");
    // A number with no digits at all gives NULL, as NULL does.
    EXPECT_EQ(db.value(p + "BRADESCO('09', '.')"), "NULL");
    // Banco do Brasil: a seven-digit agreement prints the number without a digit.
    EXPECT_EQ(db.value(p + "BRASIL('12345670000000101', 7)"), "0000000101");
    // Traced: "123" is padded to "00123" and one check digit, 6, is appended. With a seven-digit
    // agreement, the 17-character input instead comes back as its last ten characters with no
    // digit.
    EXPECT_EQ(db.value(p + "BRASIL('123', 6)"), "001236");
    // "1501" is padded to 15 digits after the "14" prefix, giving 17 digits in all.
    EXPECT_EQ(db.value(p + "BANCO_CEF('14', '1501', 0)"), "14000000000001501");
    EXPECT_EQ(db.value(p + "SICREDI('0710', '05', '12345', '26200019')"), "262000190");
    EXPECT_EQ(db.value(p + "KOBOLD('0501234560912345')"), "6");
    for (const char* f : {"HSBC('1')", "UNIBANCO('1')", "SAFRA('1')", "CITIBANK('1')", "SANTANDER('1')",
                          "BICBANCO('0400', '1')", "RURAL('123', '1')"})
        EXPECT_NE(db.value(p + f), "NULL") << f;
}

TEST_F(RoutinesTest, ContaCorrenteRetornoRouting) {
    Db db(path_);
    // Joins the four routing columns with '|' and shows each NULL as '-', so one string compares a
    // whole row.
    auto row = [&](const std::string& args) {
        return db.value(
            "SELECT IFNULL(T.SEQUENCIAL_CONTA_LIQUIDACAO, '-') || '|' || IFNULL(T.CODIGO_HISTORICO_BANCARIO, '-') || "
            "'|' || IFNULL(T.CODIGO_TIPO_BAIXA, '-') || '|' || IFNULL(T.CODIGO_CARTEIRA, '-') "
            "FROM ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO(" + args + ") T");
    };
    EXPECT_EQ(row("1, 1, 9"), "1|101|1|9");    // the portfolio's own routing
    EXPECT_EQ(row("1, 1, 2"), "1|103|2|2");    // the discounted portfolio
    EXPECT_EQ(row("1, 1, 0"), "1|101|1|9");    // no portfolio: the title species'
    EXPECT_EQ(row("3, 9, 17"), "3|101|1|17");  // routing for any portfolio
    // With account 0 the routing columns are NULL, but the portfolio column still shows 9. With
    // unknown title 9999 every column is NULL, and the function still returns one row.
    EXPECT_EQ(row("0, 1, 0"), "-|-|-|9");      // no account: one row of nulls
    EXPECT_EQ(row("1, 9999, 0"), "-|-|-|-");   // neither title portfolio nor a routing for none
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO(1, 1, 9)"), "1");
    // Joined to other tables, as the title lookup does.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM ZELTA_FIN__TITULO_RECEBER T, "
                       "ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO(T.SEQUENCIAL_CONTA_CORRENTE, "
                       "T.SEQUENCIAL_TITULO_RECEBER, 0) CCR WHERE T.CODIGO_BANCO = 237"),
              "10");
}

}  // namespace
}  // namespace cob::hostdb::test
