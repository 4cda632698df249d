// The host routines as the library reaches them: its own Oracle statements,
// run through the database layer against a fresh stand-in database.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "db/connection.h"
#include "db/sqlite_backend.h"
#include "hostdb/host_database.h"
#include "sqlite_fixture.h"

namespace cob::hostdb::test {
namespace {

// Fixture whose tests reach the database only through db::Connection and db::Query, after
// install() has run on top of the base SetUp's database at path_.
class HostConnectionTest : public HostDbTest {
protected:
    void SetUp() override {
        HostDbTest::SetUp();
        install();
    }

    // Each call opens a separate session on the same file. The tests rely on this to show that the
    // company and CURRVAL are per session while sequence values are shared.
    std::unique_ptr<db::Connection> connect() {
        auto c = std::make_unique<db::Connection>();
        c->setParam("SERVER NAME", "sqlite:" + path_);
        c->open();
        return c;
    }

    // First column of the first row of a statement without parameters.
    static Variant first(db::Connection& c, const std::string& sql) {
        db::Query q(c);
        q.setSql(sql);
        q.open();
        EXPECT_FALSE(q.eof()) << sql;
        // After a failed expectation it returns null rather than reading a row that does not
        // exist, so the caller's comparison fails cleanly.
        return q.eof() ? Variant::null() : q.field(0);
    }

    // Returns the DatabaseError message, or an empty string when the statement succeeds;
    // exceptions of any other type propagate to the test.
    static std::string errorOf(db::Connection& c, const std::string& sql) {
        try {
            db::Query q(c);
            q.setSql(sql);
            q.execSql();
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "";
    }
};

// Replays the session setup in order: enable the role with the password, set NLS, then bind
// company 12 as a float. Get_Empresa then reads it back as the integer 12.
TEST_F(HostConnectionTest, SessionPreparationEnablesRoleSetsNlsAndCompany) {
    auto c = connect();
    c->execute(std::string("SET ROLE ZELTA_USER IDENTIFIED BY ") + kRolePassword);
    EXPECT_TRUE(roleEnabled(db::sqliteHandle(*c)));
    c->execute("BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
    db::Query q(*c);
    q.setSql("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
    q.param("empresa").setFloat(12);
    q.execSql();
    EXPECT_EQ(first(*c, "select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual").toInt(), 12);

    // Another session keeps its own company.
    auto other = connect();
    // A session that never set a company reads the default 0.
    EXPECT_EQ(first(*other, "select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual").toInt(), 0);
}

TEST_F(HostConnectionTest, WrongRolePasswordIsRefused) {
    auto c = connect();
    // A wrong password gives ORA-01979 and leaves the role disabled.
    std::string e = errorOf(*c, "SET ROLE ZELTA_USER IDENTIFIED BY WRONGPASSWORD000000000000000");
    EXPECT_NE(e.find("ORA-01979: missing or invalid password for role 'ZELTA_USER'"), std::string::npos) << e;
    EXPECT_FALSE(roleEnabled(db::sqliteHandle(*c)));
    // The error never repeats the password it was given.
    EXPECT_EQ(e.find("WRONGPASSWORD"), std::string::npos) << e;
}

// The same prepared query is closed and reopened after setSessionUser, so the flags are evaluated
// on each open. They go from 0 for the default user to 1 for CONSULTA.
TEST_F(HostConnectionTest, PermissionFlagsOfTheScreenFramework) {
    auto c = connect();
    db::Query q(*c);
    q.setSql("SELECT NVL(zelta.pkg_zelta.get_NO_INSERT,0) NO_INSERT, NVL(zelta.pkg_zelta.get_NO_UPDATE,0) NO_UPDATE, "
             "NVL(zelta.pkg_zelta.get_NO_DELETE,0) NO_DELETE from DUAL");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("NO_INSERT").toInt(), 0);
    EXPECT_EQ(q.field("NO_DELETE").toInt(), 0);
    q.close();
    setSessionUser(db::sqliteHandle(*c), "CONSULTA");
    q.open();
    EXPECT_EQ(q.field("NO_INSERT").toInt(), 1);
    EXPECT_EQ(q.field("NO_UPDATE").toInt(), 1);
    EXPECT_EQ(q.field("NO_DELETE").toInt(), 1);
}

// The "USER NAME" parameter given before open sets the session user; the lowercase spelling here
// gives the same flag as CONSULTA does through setSessionUser.
TEST_F(HostConnectionTest, PermissionFlagsOfTheLoginUser) {
    db::Connection c;
    c.setParam("SERVER NAME", "sqlite:" + path_);
    c.setParam("USER NAME", "consulta");
    c.open();
    EXPECT_EQ(first(c, "SELECT NVL(zelta.pkg_zelta.get_NO_INSERT,0) NO_INSERT from DUAL").toInt(), 1);
}

// Values are drawn from one counter shared by all connections: a gets 1 and 2, then b gets 3.
// CURRVAL still answers per session, so a keeps 2 after b's draw.
TEST_F(HostConnectionTest, SequencesIncreaseAndCurrvalBelongsToTheSession) {
    auto a = connect();
    auto b = connect();
    const std::string next = "SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL";
    EXPECT_EQ(first(*a, next).toDouble(), 1);
    EXPECT_EQ(first(*a, next).toDouble(), 2);
    EXPECT_EQ(first(*b, next).toDouble(), 3);
    EXPECT_EQ(first(*a, "SELECT ZELTA_FIN.SQ_RETORNO.CURRVAL V FROM DUAL").toDouble(), 2);
    EXPECT_EQ(first(*b, "SELECT ZELTA_FIN.SQ_RETORNO.CURRVAL V FROM DUAL").toDouble(), 3);

    // CURRVAL of a sequence this session never drew from gives ORA-08002, which is distinct from
    // ORA-02289 for a sequence that does not exist.
    std::string e = errorOf(*a, "SELECT ZELTA_FIN.SQ_RECEB_TITULO.CURRVAL V FROM DUAL");
    EXPECT_NE(e.find("ORA-08002"), std::string::npos) << e;
    e = errorOf(*a, "SELECT ZELTA_FIN.SQ_NAO_EXISTE.NEXTVAL SEQUENCIAL FROM DUAL");
    EXPECT_NE(e.find("ORA-02289: sequence does not exist"), std::string::npos) << e;
}

// The database itself keeps the values drawn in a rolled-back transaction or
// block (another process, which shares nothing else with this one, reads
// them there); the rest of the work is undone.
TEST_F(HostConnectionTest, RolledBackValuesAreNotHandedOutAgain) {
    // Trace: inside the transaction, two draws (1, 2) and an insert. After the rollback,
    // COB_SEQUENCE still records 2 but the row is gone, and the next draw is 3. In the second
    // block the insert statement fails and the transaction commits, yet the draw it made is kept:
    // LAST_VALUE becomes 4.
    auto c = connect();
    const std::string next = "SELECT ZELTA_FIN.SQ_LOG_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL";
    const std::string stored = "SELECT LAST_VALUE FROM COB_SEQUENCE WHERE NAME = 'ZELTA_FIN.SQ_LOG_RETORNO'";
    {
        db::Transaction t(*c);
        EXPECT_EQ(first(*c, next).toDouble(), 1);
        EXPECT_EQ(first(*c, next).toDouble(), 2);
        c->execute("INSERT INTO ZELTA_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO) VALUES (99, 1)");
    }  // rolled back
    EXPECT_EQ(first(*c, stored).toDouble(), 2);
    EXPECT_EQ(first(*c, "SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO").toDouble(), 0);
    EXPECT_EQ(first(*c, next).toDouble(), 3);

    {
        db::Transaction t(*c);
        EXPECT_NE(errorOf(*c, "BEGIN INSERT INTO ZELTA_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO) VALUES "
                              "(ZELTA_FIN.SQ_LOG_RETORNO.NEXTVAL, NULL); END;"),
                  "");
        t.commit();
    }
    EXPECT_EQ(first(*c, stored).toDouble(), 4);
}

// A draw waits for another connection's transaction like any write, and a
// database that stays locked is reported as such, not as a missing sequence.
TEST_F(HostConnectionTest, ALockedDatabaseIsNoMissingSequence) {
    // While `dono` holds its transaction after drawing 1, `c`, with LOCK TIMEOUT set to 50, must
    // fail with DatabaseFailure rather than a sequence error. Once `dono` commits, the same
    // connection draws 2.
    auto dono = connect();
    auto c = std::make_unique<db::Connection>();
    c->setParam("SERVER NAME", "sqlite:" + path_);
    c->setParam("LOCK TIMEOUT", "50");
    c->open();
    const std::string next = "SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL";
    {
        db::Transaction t(*dono);
        EXPECT_EQ(first(*dono, next).toDouble(), 1);
        db::Query q(*c);
        q.setSql(next);
        EXPECT_THROW(q.open(), DatabaseFailure);
        t.commit();
    }
    EXPECT_EQ(first(*c, next).toDouble(), 2);
}

// Draws 1 and 2, then recreates the file with replace set and no demo data. A new connection
// starts the sequence again at 1.
TEST_F(HostConnectionTest, ARecreatedDatabaseStartsItsSequencesAfresh) {
    const std::string next = "SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL";
    {
        auto c = connect();
        EXPECT_EQ(first(*c, next).toDouble(), 1);
        EXPECT_EQ(first(*c, next).toDouble(), 2);
    }
    createHostDatabase(path_, false, true, kRolePassword);
    auto c = connect();
    EXPECT_EQ(first(*c, next).toDouble(), 1);
}

// The second insert takes the value the first just drew through CURRVAL, so the receipt points at
// the new movement. Because the demo data used key 1, both new keys are 2.
TEST_F(HostConnectionTest, InsertWithNextvalAndCurrvalLinksRows) {
    auto c = connect();
    c->execute("INSERT INTO ZELTA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, VALOR) "
               "VALUES (ZELTA_FIN.SQ_MOVIMENTO_BANCARIO.NEXTVAL, 'R', 10)");
    c->execute("INSERT INTO ZELTA_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
               "SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR_BRUTO) VALUES (ZELTA_FIN.SQ_RECEB_TITULO.NEXTVAL, 2, "
               "ZELTA_FIN.SQ_MOVIMENTO_BANCARIO.CURRVAL, 10)");
    // The demo data used key 1 of both sequences already.
    EXPECT_EQ(first(*c, "SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM ZELTA_FIN.RECEBIMENTO_TITULO "
                        "WHERE ID_RECEBIMENTO_TITULO = 2").toDouble(), 2);
}

// Bank 237's return code 6 maps to host instruction 22. Rebinding only the instruction to 77,
// which has no mapping, gives NULL on the reopened query.
TEST_F(HostConnectionTest, InstructionTranslationOfTheReturnScreen) {
    auto c = connect();
    db::Query q(*c);
    q.setSql("SELECT /*PRG #7885*/ Zelta_fin.pkg_instrucao_cobranca.Troca_Instrucao_Cobranca( :Banco, :Instrucao,'RET' ) "
             "Instrucao_Retorno FROM dual");
    q.param("Banco").setInteger(237);
    q.param("Instrucao").setInteger(6);
    q.open();
    EXPECT_EQ(q.field("Instrucao_Retorno").toInt(), 22);
    q.close();
    q.param("Instrucao").setInteger(77);
    q.open();
    EXPECT_TRUE(q.field("Instrucao_Retorno").isNull());
}

// The same table function is called in uppercase and in lowercase, with parameter names bound in
// matching case. Account 2, title 7 and portfolio 0 give settlement account 2; account 1, title 1
// and portfolio 2 give settlement type 2.
TEST_F(HostConnectionTest, AccountRoutingAndSettlementTypeStatements) {
    auto c = connect();
    db::Query q(*c);
    q.setSql("SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO("
             ":P_SEQUENCIAL_CONTA_CORRENTE, :P_SEQUENCIAL_TITULO_RECEBER, :P_CARTEIRA_BANCO)) T");
    q.param("P_SEQUENCIAL_CONTA_CORRENTE").setFloat(2);
    q.param("P_SEQUENCIAL_TITULO_RECEBER").setFloat(7);
    q.param("P_CARTEIRA_BANCO").setFloat(0);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).toDouble(), 2);

    db::Query t(*c);
    t.setSql("SELECT t.codigo_tipo_baixa from table(zelta_fin.pkg_conta_corrente.ppl_conta_corrente_retorno("
             ":p_sequencial_conta_corrente, :p_sequencial_titulo_receber, :p_carteira_banco) ) T");
    t.param("p_sequencial_conta_corrente").setFloat(1);
    t.param("p_sequencial_titulo_receber").setFloat(1);
    t.param("p_carteira_banco").setFloat(2);
    t.open();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.field(0).toDouble(), 2);
}

// EXPECT_DOUBLE_EQ allows for binary rounding of 8750.40. The second query finds account 2 by bank
// 237 and either the company code or the digits-only identification. The 14-digit key is bound as
// a float, which holds it exactly because it is below 2^53.
TEST_F(HostConnectionTest, OpenValueAndDigitsOnly) {
    auto c = connect();
    db::Query q(*c);
    q.setSql("SELECT ZELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:T) VALOR FROM DUAL");
    q.param("T").setFloat(3);
    q.open();
    EXPECT_DOUBLE_EQ(q.field("VALOR").toDouble(), 8750.40);

    db::Query a(*c);
    a.setSql("SELECT C.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A "
             "WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.ATIVA = 'S' AND A.CODIGO_BANCO = :BANCO "
             "AND (C.CODIGO_EMPRESA_BANCO = :CODIGOEMPRESABANCO OR "
             "TO_NUMBER(ZELTA.SO_NUMERO(C.IDENTIFICACAO_EMPRESA_COBRANCA)) = :IDENTIFICACAOEMPRESABANCO)");
    a.param("BANCO").setFloat(237);
    a.param("CODIGOEMPRESABANCO").setFloat(90051200543210.0);
    a.param("IDENTIFICACAOEMPRESABANCO").setFloat(90051200543210.0);
    a.open();
    ASSERT_FALSE(a.eof());
    EXPECT_EQ(a.field(0).toDouble(), 2);
}

TEST_F(HostConnectionTest, RemittancePackageFunctions) {
    auto c = connect();
    db::Query q(*c);
    // The statement has a line break before FROM, so translation must cope with multi-line SQL.
    q.setSql("SELECT ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_KOBOLD(:P_NUMERO) DIGITO\nFROM DUAL");
    q.param("P_NUMERO").setText("0501234560912345");
    q.open();
    EXPECT_EQ(q.field("DIGITO").toString(), "6");

    db::Query d(*c);
    d.setSql("SELECT ZELTA_FIN.PKG_REMESSA.FORMATA_DATA_REMESSA(:DATA, :BANCO) DATA_REMESSA FROM DUAL");
    // For bank 237 the result is six digits: day, month and the two-digit year; the time of day is
    // dropped.
    d.param("DATA").setDateTime(DateTime::fromDateTime(2026, 12, 5, 14, 30, 0));
    d.param("BANCO").setFloat(237);
    d.open();
    EXPECT_EQ(d.field("DATA_REMESSA").toString(), "051226");

    db::Query b(*c);
    // Uses the remittance portfolio when it is non-blank after TRIM, otherwise the printing
    // portfolio. For title 1 this gives the 12-character number that the routine tests also
    // expect.
    b.setSql("SELECT ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(NVL(TRIM(CA.CARTEIRA_REMESSA),CA.CARTEIRA_IMPRESSAO), "
             "T.NUMERO_TITULO_BANCO) NOSSO_NUMERO FROM ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.ESPECIE_COBRANCA E, "
             "ZELTA_FIN.CARTEIRA CA WHERE T.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA "
             "AND E.CODIGO_CARTEIRA = CA.CODIGO_CARTEIRA AND T.SEQUENCIAL_TITULO_RECEBER = :T");
    b.param("T").setFloat(1);
    b.open();
    EXPECT_EQ(b.field("NOSSO_NUMERO").toString(), "000000010017");
}

// Title 23 is settled, so its trigger rejects the update with ORA-20001. The same prepared
// statement rebound to open title 1 succeeds, and execSql reports one affected row.
TEST_F(HostConnectionTest, SettledTitleRefusesChanges) {
    auto c = connect();
    db::Query q(*c);
    q.setSql("UPDATE ZELTA_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = :RETORNA_TIT_CARTEIRA_COBRANCA, "
             "USUARIO_RETORNO_CARTEIRA = 'ZELTA', DATA_RETORNO_CARTEIRA = SYSDATE "
             "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER");
    q.param("RETORNA_TIT_CARTEIRA_COBRANCA").setInteger(1);
    q.param("SEQUENCIAL_TITULO_RECEBER").setFloat(23);  // received in the demo data
    try {
        q.execSql();
        FAIL() << "a settled title was changed";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-20001"), std::string::npos) << e.what();
    }
    // An open title takes the same change.
    q.param("SEQUENCIAL_TITULO_RECEBER").setFloat(1);
    EXPECT_EQ(q.execSql(), 1);
}

}  // namespace
}  // namespace cob::hostdb::test
