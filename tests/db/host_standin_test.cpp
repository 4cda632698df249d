// The library's session statements and a few lookups, run through the layer on
// a fresh host stand-in database with its demonstration data.
#include "db_fixture.h"
#include "hostdb/host_database.h"

namespace cob::db::test {
namespace {

// The same password text is given to createHostDatabase and to SET ROLE in the connect hook, so
// both must keep using this one constant.
constexpr const char* kPassword = "ROLEPASSWORDFORTESTS000000001";

// Each test gets its own temporary folder and a newly created database file, so no rows or
// sequence values carry over from one test to the next.
class HostStandInTest : public ::testing::Test {
protected:
    TempFolder dir;
    Connection c;

    // Every parameter and the afterConnect hook are set before open(), so the connection is fully
    // configured at the moment it is opened.
    void SetUp() override {
        cob::hostdb::install();
        try {
            cob::hostdb::createHostDatabase(dir.file("host.db"), true, false, kPassword);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "host stand-in not available: " << e.what();
        }
        // The server name is the "sqlite:" prefix plus the same file path that createHostDatabase
        // just wrote.
        c.setParam("SERVER NAME", "sqlite:" + dir.file("host.db"));
        c.setParam("USER NAME", "zelta$admin");
        c.setParam("DEFAULT COMPANY", "1");
        // The hook uses the connection it is handed rather than capturing c, and runs its three
        // statements in order: role, NLS parameters, then the company.
        c.afterConnect = [](Connection& cc) {
            Query q(cc);
            q.setSql(std::string("SET ROLE ZELTA_USER IDENTIFIED BY ") + kPassword);
            q.execSql();
            q.setSql("BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
            q.execSql();
            q.setSql("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
            // DEFAULT COMPANY is stored as text, so "1" is read back and std::stod turns it into
            // 1.0 for the float parameter; the first test expects Get_Empresa to return this 1.
            q.param("empresa").setFloat(std::stod(cc.param("DEFAULT COMPANY")));
            q.execSql();
        };
        c.open();
    }
};

TEST_F(HostStandInTest, SessionPreparationAndHelpers) {
    Query q(c);
    // Reading the company back checks that the hook really ran on this connection.
    q.setSql("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual");
    q.open();
    EXPECT_EQ(q.field("EMPRESA").toInt(), 1);
    q.close();

    // The same statement is opened twice and each open draws NEXTVAL once, so the second value
    // must be exactly one more, e.g. 5 then 6.
    q.setSql("SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL");
    q.open();
    double first = q.field("SEQUENCIAL").toDouble();
    q.close();
    q.open();
    EXPECT_EQ(q.field("SEQUENCIAL").toDouble(), first + 1);
    q.close();

    // The quoted alias keeps its mixed case, so the field is looked up as "Data"; only its
    // reported type is checked.
    q.setSql("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    EXPECT_EQ(q.field("Data").type(), VarType::DateTime);
    q.close();

    // NVL with 0 replaces null results, and the test only checks that a row comes back.
    q.setSql("SELECT NVL(zelta.pkg_zelta.get_NO_INSERT,0) NO_INSERT, NVL(zelta.pkg_zelta.get_NO_UPDATE,0) NO_UPDATE, "
             "NVL(zelta.pkg_zelta.get_NO_DELETE,0) NO_DELETE from DUAL");
    q.open();
    EXPECT_FALSE(q.eof());
    q.close();

    // Deleting key 1 first means the insert below never meets an existing row with that key.
    q.setSql("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.param("Chave").setInteger(1);
    q.execSql();
    q.setSql("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )");
    q.param("CHAVE").setInteger(1);
    q.param("DADOS").setDateTime(cob::DateTime::fromDate(2024, 3, 5));
    q.execSql();
    q.setSql("SELECT DATA FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1");
    q.open();
    EXPECT_EQ(q.field("DATA").toDateTime(), cob::DateTime::fromDate(2024, 3, 5));
}

TEST_F(HostStandInTest, AccountLookupsOfTheReturnScreen) {
    Query q(c);
    // :CODIGO_BANCO and :NUMERO_CONTA each appear twice in the text but are set once by name.
    // DECODE with NUMERO_CONTA 0 compares the column with itself, so 0 matches every account of
    // the bank, and ROWNUM = 1 keeps a single row.
    q.setSql("SELECT B.CODIGO_BANCO, B.NOME, NVL(TRIM(CC.RETORNO_COBRANCA_ELETRONICA), B.RETORNO_COBRANCA_ELETRONICA) "
             "RETORNO_COBRANCA_ELETRONICA, NVL(TRIM(CC.PREFIXO_RETORNO), B.PREFIXO_RETORNO) PREFIXO_RETORNO, "
             "NVL(TRIM(CC.EXTENSAO_RETORNO), B.EXTENSAO_RETORNO) EXTENSAO_RETORNO, NVL(TRIM(CC.PREFIXO_RETORNO_SEM_PONTO), "
             "TRIM(REPLACE(B.PREFIXO_RETORNO, '.', ''))) PREFIXO_RETORNO_SEM_PONTO, NVL(CC.UTILIZA_COBREBEMX, 0) UTILIZA_COBREBEMX, "
             "CC.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.BANCO B, (SELECT C.RETORNO_COBRANCA_ELETRONICA, C.PREFIXO_RETORNO, "
             "C.EXTENSAO_RETORNO, TRIM(REPLACE(C.PREFIXO_RETORNO, '.', '')) PREFIXO_RETORNO_SEM_PONTO, C.UTILIZA_COBREBEMX, "
             "C.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = "
             "A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO AND C.NUMERO_CONTA = "
             "DECODE(:NUMERO_CONTA,0,C.NUMERO_CONTA,:NUMERO_CONTA)) CC WHERE B.CODIGO_BANCO = :CODIGO_BANCO AND ROWNUM = 1");
    q.param("CODIGO_BANCO").setInteger(237);
    q.param("NUMERO_CONTA").setFloat(0);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("CODIGO_BANCO").toInt(), 237);
    // Besides the value, the bank code must be reported with the 16-bit integer type.
    EXPECT_EQ(q.field("CODIGO_BANCO").type(), VarType::Int16);
    q.close();

    // Only opening the table function is checked; no row or value is read from it.
    q.setSql("SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO("
             ":P_SEQUENCIAL_CONTA_CORRENTE, :P_SEQUENCIAL_TITULO_RECEBER, :P_CARTEIRA_BANCO)) T");
    q.param("P_SEQUENCIAL_CONTA_CORRENTE").setFloat(1);
    q.param("P_SEQUENCIAL_TITULO_RECEBER").setFloat(1);
    // The portfolio is bound as text, so the leading zero of "09" is kept.
    q.param("P_CARTEIRA_BANCO").setText("09");
    EXPECT_NO_THROW(q.open());
}

}  // namespace
}  // namespace cob::db::test
