// Each Oracle construct the library's statements use, run on SQLite and on
// PostgreSQL (where the server is there).
#include <sqlite3.h>

#include <map>
#include <set>

#include "db/oracle_dialect.h"
#include "db/sqlite_backend.h"
#include "db_fixture.h"

namespace cob::db::test {
namespace {

// Three related tables (bank, branch, account) are created under names joining schema and table
// with a double underscore, then filled through their dotted names. Every statement built on them
// therefore passes through the name translation.
class DialectTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // DbTest::SetUp may have skipped the test when PostgreSQL is not available; without this
        // return the statements below would run on a closed connection.
        if (IsSkipped()) return;
        exec("CREATE TABLE ZELTA_FIN__BANCO (CODIGO_BANCO NUMBER(3), NOME VARCHAR2(40), PREFIXO_RETORNO VARCHAR2(10))");
        exec("CREATE TABLE ZELTA_FIN__AGENCIA (SEQUENCIAL_AGENCIA NUMBER(10), CODIGO_BANCO NUMBER(3))");
        exec("CREATE TABLE ZELTA_FIN__CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE NUMBER(10), SEQUENCIAL_AGENCIA NUMBER(10), "
             "NUMERO_CONTA NUMBER(12))");
        // Bank 237 has branches 10 and 11 and a null PREFIXO_RETORNO, bank 341 has branch 20, and
        // bank 1 has none; the later expected counts rest on these rows.
        exec("INSERT INTO ZELTA_FIN.BANCO VALUES (1, 'BRASIL', 'CB'), (237, 'BRADESCO', NULL), (341, 'ITAU', 'IT')");
        exec("INSERT INTO ZELTA_FIN.AGENCIA VALUES (10, 237), (11, 237), (20, 341)");
        exec("INSERT INTO ZELTA_FIN.CONTA_CORRENTE VALUES (100, 10, 5555), (200, 20, 7777)");
    }

    // Registers a SQL function that records its arguments and returns `result`.
    void recorder(const std::string& name, int args, std::string result = "") {
        // recorded_ owns each Recorded for the fixture's lifetime. Its raw pointer becomes the SQL
        // function's user data, which the callback casts back on every call.
        auto* rec = new Recorded{name, result, {}};
        recorded_.emplace_back(rec);
        // This uses the raw SQLite handle, so only tests running on SQLite can register recorders.
        sqlite3_create_function_v2(
            sqliteHandle(c), name.c_str(), args, SQLITE_UTF8, rec,
            [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
                auto* r = static_cast<Recorded*>(sqlite3_user_data(ctx));
                std::string call;
                for (int i = 0; i < argc; ++i) {
                    // Each argument is read as text, and a SQL NULL gives a null pointer recorded
                    // as "null". Arguments 237, 2 and 'RET', for example, record "237,2,RET".
                    auto* t = sqlite3_value_text(argv[i]);
                    call += (i ? "," : "") + (t ? std::string(reinterpret_cast<const char*>(t)) : std::string("null"));
                }
                r->calls.push_back(call);
                char* end = nullptr;
                // The result text decides what the function returns. An empty text gives NULL; a
                // text that strtoll reads completely, such as "41" with end left at the
                // terminator, gives an integer; any other text is returned as text, copied by
                // SQLITE_TRANSIENT.
                long long n = r->result.empty() ? 0 : std::strtoll(r->result.c_str(), &end, 10);
                if (r->result.empty()) sqlite3_result_null(ctx);
                else if (end && !*end) sqlite3_result_int64(ctx, n);
                else sqlite3_result_text(ctx, r->result.c_str(), -1, SQLITE_TRANSIENT);
            },
            nullptr, nullptr, nullptr);
    }
    // Returns the live call list of the first recorder with that name; a name never registered
    // throws.
    std::vector<std::string>& calls(const std::string& name) {
        for (auto& r : recorded_)
            if (r->name == name) return r->calls;
        throw std::runtime_error("no recorder " + name);
    }

private:
    // name is the key calls() looks up, result is the fixed text every call returns, and calls
    // gets one comma-joined argument list per call.
    struct Recorded {
        std::string name, result;
        std::vector<std::string> calls;
    };
    std::vector<std::unique_ptr<Recorded>> recorded_;
};

class Dialect : public OnBoth<DialectTest> {};
COB_ON_BOTH_BACKENDS(Dialect);

// Dotted names are translated whether written in upper or lower case, since both spellings reach
// the same table.
TEST_P(Dialect, SchemaQualifiedNamesAreMangledInAnyCase) {
    EXPECT_EQ(value("SELECT B.NOME FROM ZELTA_FIN.BANCO B WHERE B.CODIGO_BANCO = 237"), "BRADESCO");
    EXPECT_EQ(value("select b.nome from zelta_fin.banco b where b.codigo_banco = 341"), "ITAU");
    // Oracle lets the bare table name qualify the columns.
    EXPECT_EQ(value("SELECT COUNT(1) QTD FROM ZELTA_FIN.AGENCIA WHERE AGENCIA.CODIGO_BANCO = 237"), "2");
}

// This runs on SQLite only. A dotted function name with a schema, and optionally a package,
// becomes one name joined by double underscores, which is the name each recorder is registered
// under. A package function without arguments is written without parentheses.
TEST_F(DialectTest, PackageAndSchemaFunctions) {
    recorder("ZELTA__SO_NUMERO", 1, "123");
    recorder("ZELTA__PKG_ZELTA__GET_EMPRESA", 0, "12");
    recorder("ZELTA_FIN__PKG_INSTRUCAO_COBRANCA__TROCA_INSTRUCAO_COBRANCA", 3, "6");
    EXPECT_EQ(value("SELECT ZELTA.SO_NUMERO('a1b2c3') X FROM DUAL"), "123");
    EXPECT_EQ(value("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual"), "12");
    Query q(c);
    // The two parameters and the literal reach the function in their written order, and the
    // comment inside the statement does not disturb the translation.
    q.setSql("SELECT /*PRG #7885*/ Zelta_fin.pkg_instrucao_cobranca.Troca_Instrucao_Cobranca( :Banco, :Instrucao,'RET' ) "
             "Instrucao_Retorno FROM dual");
    q.param("BANCO").setInteger(237);
    q.param("instrucao").setInteger(2);
    EXPECT_EQ(rows(q), std::vector<std::string>{"6"});
    EXPECT_EQ(calls("ZELTA_FIN__PKG_INSTRUCAO_COBRANCA__TROCA_INSTRUCAO_COBRANCA"), std::vector<std::string>{"237,2,RET"});
    // Flags read through NVL of parameterless package functions.
    recorder("ZELTA__PKG_ZELTA__GET_NO_INSERT", 0);
    recorder("ZELTA__PKG_ZELTA__GET_NO_UPDATE", 0, "1");
    recorder("ZELTA__PKG_ZELTA__GET_NO_DELETE", 0);
    EXPECT_EQ(value("SELECT NVL(zelta.pkg_zelta.get_NO_INSERT,0) NO_INSERT, NVL(zelta.pkg_zelta.get_NO_UPDATE,0) NO_UPDATE, "
                    "NVL(zelta.pkg_zelta.get_NO_DELETE,0) NO_DELETE from DUAL"),
              "0|1|0");
}

// This runs on SQLite only. seq.NEXTVAL and seq.CURRVAL become calls to cob_nextval and
// cob_currval, passing the sequence's dotted name in upper case even when it is written in lower
// case. The integer answer still reads as a Double.
TEST_F(DialectTest, SequencesCallTheStandInFunctions) {
    recorder("cob_nextval", 1, "41");
    recorder("cob_currval", 1, "41");
    Query q(c);
    q.setSql("SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL");
    q.open();
    EXPECT_EQ(q.field("SEQUENCIAL").type(), VarType::Double);
    EXPECT_EQ(q.field("SEQUENCIAL").toDouble(), 41.0);
    q.close();
    EXPECT_EQ(value("select zelta_fin.sq_receb_titulo.currval from dual"), "41");
    EXPECT_EQ(calls("cob_nextval"), std::vector<std::string>{"ZELTA_FIN.SQ_RETORNO"});
    EXPECT_EQ(calls("cob_currval"), std::vector<std::string>{"ZELTA_FIN.SQ_RECEB_TITULO"});
}

// This runs on SQLite only. SET ROLE becomes a call to cob_set_role with the role and the
// password; the role is upper-cased, but the password keeps its case and arrives with its
// apostrophe intact.
TEST_F(DialectTest, SetRoleCallsTheStandInWithThePasswordQuoted) {
    recorder("cob_set_role", 2, "1");
    c.execute("SET ROLE ZELTA_USER IDENTIFIED BY ABC123XYZ");
    c.execute("SET ROLE zelta_user IDENTIFIED BY it's");
    EXPECT_EQ(calls("cob_set_role"), (std::vector<std::string>{"ZELTA_USER,ABC123XYZ", "ZELTA_USER,it's"}));
}

// This runs on SQLite only. A block holding just a procedure call runs that function once, and a
// call with no parentheses is run as well; the recorded argument for the float 12 is "12".
TEST_F(DialectTest, ProcedureCallBlocks) {
    recorder("ZELTA__PKG_ZELTA__SET_EMPRESA", 1);
    recorder("ZELTA__SET_NLS_PARAMETERS", 0);
    Query q(c);
    q.setSql("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
    q.param("empresa").setFloat(12);
    q.execSql();
    c.execute("BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(calls("ZELTA__PKG_ZELTA__SET_EMPRESA"), std::vector<std::string>{"12"});
    EXPECT_EQ(calls("ZELTA__SET_NLS_PARAMETERS").size(), 1u);
}

// USER gives the fixture's USER NAME in upper case, SYSDATE gives a DateTime, and substr cuts the
// 60-character text down to 50.
TEST_P(Dialect, InsertBlockWithUserSysdateAndSubstr) {
    exec("CREATE TABLE ZELTA__LOG_ZELTA (USUARIO VARCHAR2(30), DATA DATE, FORM VARCHAR2(50), ACTION VARCHAR2(50), "
         "OBSERVACAO VARCHAR2(50))");
    Query q(c);
    q.setSql("BEGIN INSERT /*PRG #7885*/INTO zelta.log_zelta (usuario, data, form, action, observacao) VALUES (USER, SYSDATE, "
             "substr(:form,1,50), substr(:action,1,50), substr(:observacao,1,50) );END;");
    q.param("form").setText("F_ArquivoRetornoDetalhe");
    q.param("action").setText("update");
    q.param("observacao").setText(std::string(60, 'x'));
    q.execSql();
    Query r(c);
    r.setSql("SELECT USUARIO, DATA, LENGTH(OBSERVACAO) L FROM ZELTA.LOG_ZELTA");
    r.open();
    EXPECT_EQ(r.field("USUARIO").toString(), "ZELTA$ADMIN");
    EXPECT_EQ(r.field("DATA").type(), VarType::DateTime);
    EXPECT_EQ(r.field("L").toDouble(), 50.0);
}

// Adds a header table, an item table and an error table keyed by ID_LOG_RETORNO. Headers 1 and 2
// share SEQUENCIAL_RETORNO 7 and header 3 has 8; error rows exist only for ids 1 and 3, and their
// NOT NULL column lets a block fail on purpose.
class LogBlockTest : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        if (IsSkipped()) return;
        exec("CREATE TABLE ZELTA_FIN__LOG_RETORNO (ID_LOG_RETORNO NUMBER(10), SEQUENCIAL_RETORNO NUMBER(10))");
        exec("CREATE TABLE ZELTA_FIN__LOG_RETORNO_ITEM (ID_LOG_RETORNO NUMBER(10), X NUMBER(10))");
        exec("CREATE TABLE ZELTA_FIN__LOG_RETORNO_ERRO (ID_LOG_RETORNO NUMBER(10), X NUMBER(10) NOT NULL)");
        exec("INSERT INTO ZELTA_FIN.LOG_RETORNO VALUES (1, 7), (2, 7), (3, 8)");
        exec("INSERT INTO ZELTA_FIN.LOG_RETORNO_ITEM VALUES (1, 1), (2, 1), (3, 1)");
        exec("INSERT INTO ZELTA_FIN.LOG_RETORNO_ERRO VALUES (1, 1), (3, 1)");
    }
    // Renders the three table counts as "headers|items|errors", which is "3|3|2" after SetUp.
    std::string counts() {
        return value("SELECT (SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO) A, (SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ITEM) B, "
                     "(SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ERRO) C FROM DUAL");
    }
};

class LogBlock : public OnBoth<LogBlockTest> {};
COB_ON_BOTH_BACKENDS(LogBlock);

// The loop body runs once per selected row, with REG.column reading that row. With
// SEQUENCIAL_RETORNO 7, ids 1 and 2 are deleted from all three tables, leaving "1|1|1" and only id
// 3; DELETE without FROM and a COMMIT inside the loop are accepted.
TEST_P(LogBlock, ForLoopBlockRunsTheBodyPerRow) {
    Query q(c);
    q.setSql("BEGIN FOR REG IN (SELECT ID_LOG_RETORNO FROM ZELTA_FIN.LOG_RETORNO WHERE LOG_RETORNO.SEQUENCIAL_RETORNO = "
             ":SEQUENCIAL_RETORNO ) LOOP BEGIN DELETE ZELTA_FIN.LOG_RETORNO_ERRO WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; "
             "DELETE ZELTA_FIN.LOG_RETORNO_ITEM WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; DELETE ZELTA_FIN.LOG_RETORNO WHERE "
             "ID_LOG_RETORNO = REG.ID_LOG_RETORNO; COMMIT; END; END LOOP; END;");
    // Bound as a float against a NUMBER(10) column, 7 still matches.
    q.param("SEQUENCIAL_RETORNO").setFloat(7);
    q.execSql();
    EXPECT_EQ(counts(), "1|1|1");
    EXPECT_EQ(value("SELECT ID_LOG_RETORNO FROM ZELTA_FIN.LOG_RETORNO"), "3");
}

// Outside a transaction a failing block undoes its own earlier statements. Inside a transaction it
// undoes only its own work and leaves the transaction open.
TEST_P(LogBlock, FailingBlockLeavesNothing) {
    // The second insert violates NOT NULL: the first must be undone too.
    EXPECT_NE(errorOf("BEGIN DELETE ZELTA_FIN.LOG_RETORNO_ITEM; INSERT INTO ZELTA_FIN.LOG_RETORNO_ERRO VALUES (9, NULL); END;"), "");
    EXPECT_EQ(counts(), "3|3|2");
    // Inside a transaction, only the block is undone.
    c.startTransaction();
    exec("DELETE ZELTA_FIN.LOG_RETORNO WHERE ID_LOG_RETORNO = 3");
    // The same failing block now follows an uncommitted delete of header 3; that delete survives
    // the failure, giving "2|3|2".
    EXPECT_NE(errorOf("BEGIN DELETE ZELTA_FIN.LOG_RETORNO_ITEM; INSERT INTO ZELTA_FIN.LOG_RETORNO_ERRO VALUES (9, NULL); END;"), "");
    EXPECT_TRUE(c.inTransaction());
    EXPECT_EQ(counts(), "2|3|2");
    // The rollback then restores the deleted header, back to the SetUp counts.
    c.rollback();
    EXPECT_EQ(counts(), "3|3|2");
}

// Code 1 makes the block convert the text to a date, code 2 to a number, and code 3, with a null
// type, do nothing. Code 99 selects no row, which the NO_DATA_FOUND handler absorbs. An empty text
// binds as null, NVL turns it into '-', and converting '-' fails.
TEST_P(LogBlock, DeclareSelectIntoIfAndExceptions) {
    exec("CREATE TABLE ZELTA_FIN__INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA NUMBER(5), TIPO_COMPLEMENTO VARCHAR2(1))");
    exec("INSERT INTO ZELTA_FIN.INSTRUCAO_COBRANCA VALUES (1, 'D'), (2, 'N'), (3, NULL)");
    const std::string block =
        "DECLARE V_TIPO VARCHAR2(1); V_DATA DATE; V_NUM NUMBER; "
        "BEGIN SELECT TIPO_COMPLEMENTO INTO V_TIPO FROM zelta_fin.instrucao_cobranca WHERE codigo_instrucao_cobranca = "
        ":codigo_instrucao_cobranca; "
        "IF V_TIPO = 'D' THEN V_DATA := TO_DATE(NVL(:complemento,'-')); ELSIF V_TIPO = 'N' THEN V_NUM := "
        "TO_NUMBER(NVL(:complemento,'-')); ELSE NULL; END IF; "
        "EXCEPTION WHEN NO_DATA_FOUND THEN NULL; END;";
    // fails tells whether execSql must throw for that code and text; each case builds its own
    // Query.
    struct Case {
        int code;
        std::string complemento;
        bool fails;
    } cases[] = {{1, "05/03/2024", false}, {1, "", true},   {1, "abc", true}, {2, "12", false},
                 {2, "", true},            {2, "1x", true}, {3, "", false},   {99, "", false}};
    for (const auto& k : cases) {
        Query q(c);
        q.setSql(block);
        q.param("codigo_instrucao_cobranca").setInteger(k.code);
        q.param("complemento").setText(k.complemento);
        bool failed = false;
        try {
            q.execSql();
        } catch (const cob::DatabaseError&) {
            failed = true;
        }
        EXPECT_EQ(failed, k.fails) << k.code << " '" << k.complemento << "'";
    }
}

// Parameters assigned with := inside the block are written back to the Query by execSql. Both
// inputs are null, so DATA_CREDITO receives the date, and QTD becomes 5 in place of its bound 0.
TEST_P(LogBlock, OutputParametersAreWrittenBack) {
    Query q(c);
    q.setSql("BEGIN IF :DATA_OPERACAO IS NULL AND :DATA_CREDITO IS NULL THEN :DATA_CREDITO := TO_DATE('05/03/2024','DD/MM/YYYY'); "
             "END IF; :QTD := 2 + 3; END;");
    q.param("DATA_OPERACAO").setNull();
    q.param("DATA_CREDITO").setNull();
    q.param("QTD").setFloat(0);
    q.execSql();
    EXPECT_EQ(render(q.param("DATA_CREDITO").value), "2024-03-05 00:00:00");
    EXPECT_EQ(q.param("QTD").value.toDouble(), 5.0);
}

// A double-quoted alias keeps its case ("Data"), yet field lookup still ignores case. On DUAL,
// TRUNC(SYSDATE) has hour 0, USER is the upper-cased user name, UID is numeric, and COUNT(*) is
// the Double 1.
TEST_P(Dialect, DualSysdateUserUid) {
    Query q(c);
    q.setSql("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    ASSERT_EQ(q.fields().size(), 1u);
    EXPECT_EQ(q.fields()[0].name, "Data");
    EXPECT_EQ(q.fields()[0].type, VarType::DateTime);
    EXPECT_EQ(q.field("data").type(), VarType::DateTime);
    q.close();
    q.setSql("SELECT TRUNC(SYSDATE) D, USER U, UID N, COUNT(*) C FROM DUAL");
    q.open();
    EXPECT_EQ(q.field("D").toDateTime().hour(), 0);
    EXPECT_EQ(q.field("U").toString(), "ZELTA$ADMIN");
    EXPECT_TRUE(q.field("N").isNumeric());
    EXPECT_EQ(q.field("C").type(), VarType::Double);
    EXPECT_EQ(q.field("C").toDouble(), 1.0);
}

// ROWNUM in WHERE limits how many rows are kept: = 0 keeps none, = 1 keeps one and <= 2 keeps two,
// also when it sits next to other conditions.
TEST_P(Dialect, Rownum) {
    EXPECT_EQ(rows("SELECT * FROM (SELECT NOME FROM ZELTA_FIN.BANCO) WHERE ROWNUM = 0").size(), 0u);
    EXPECT_EQ(rows("SELECT NOME FROM ZELTA_FIN.BANCO WHERE ROWNUM = 1").size(), 1u);
    EXPECT_EQ(rows("SELECT NOME FROM ZELTA_FIN.BANCO WHERE ROWNUM <= 2").size(), 2u);
    EXPECT_EQ(rows("SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO > 1 AND ROWNUM = 1 AND NOME IS NOT NULL").size(), 1u);
    // Inside a sub-select, and in one branch of a UNION.
    EXPECT_EQ(value("SELECT NVL((SELECT A.SEQUENCIAL_AGENCIA FROM ZELTA_FIN.AGENCIA A WHERE A.CODIGO_BANCO = 237 AND ROWNUM = 1), 0) "
                    "X FROM DUAL"),
              "10");
    // ROWNUM = 1 limits only its own branch: 1 row plus all 3 from the other branch gives 4.
    EXPECT_EQ(rows("SELECT NOME FROM ZELTA_FIN.BANCO WHERE ROWNUM = 1 UNION ALL SELECT NOME FROM ZELTA_FIN.BANCO").size(), 4u);
    // Oracle numbers the rows the WHERE clause keeps, before aggregates,
    // analytic functions, grouping and DISTINCT see them.
    EXPECT_EQ(value("SELECT COUNT(1) OVER() Q FROM ZELTA_FIN.BANCO WHERE ROWNUM = 1"), "1");
    // All three banks pass CODIGO_BANCO > 0, but ROWNUM <= 2 keeps only two before COUNT sees
    // them, so the count is 2 and not 3.
    EXPECT_EQ(value("SELECT COUNT(*) Q FROM ZELTA_FIN.BANCO B WHERE B.CODIGO_BANCO > 0 AND ROWNUM <= 2"), "2");
    // With no rows kept, MAX has nothing to work on and is null.
    EXPECT_EQ(value("SELECT MAX(B.CODIGO_BANCO) Q FROM ZELTA_FIN.BANCO B WHERE ROWNUM = 0"), "null");
    // The two kept rows both give 1, and DISTINCT folds them into one row.
    EXPECT_EQ(rows("SELECT DISTINCT 1 FROM ZELTA_FIN.BANCO WHERE ROWNUM <= 2").size(), 1u);
    // Over a join the rows are the joined rows.
    EXPECT_EQ(value("SELECT COUNT(A.SEQUENCIAL_AGENCIA) Q FROM ZELTA_FIN.AGENCIA A, ZELTA_FIN.BANCO B "
                    "WHERE A.CODIGO_BANCO = B.CODIGO_BANCO AND ROWNUM = 1"),
              "1");
    // ROWNUM inside the joined sub-select keeps a single joined row for bank 237, and the test
    // expects that row to be branch 10.
    EXPECT_EQ(value("SELECT NVL((SELECT MAX(A.SEQUENCIAL_AGENCIA) FROM ZELTA_FIN.AGENCIA A, ZELTA_FIN.BANCO B "
                    "WHERE A.CODIGO_BANCO = B.CODIGO_BANCO AND B.CODIGO_BANCO = 237 AND ROWNUM = 1), 0) X FROM DUAL"),
              "10");
}

// The rows a transaction means to change: another session cannot take them
// until it ends (the embedded database's transactions hold the whole database).
TEST_P(Dialect, SelectForUpdateLocksTheRowsItReads) {
    // Three FOR UPDATE forms: a plain one; OF a column with NOWAIT, over an old-style outer join
    // with ROWNUM and ORDER BY; and OF a column with WAIT n. Each must return the row and block
    // another connection's update of it until the commit.
    const char* sqls[] = {
        "SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 237 FOR UPDATE",
        "SELECT B.NOME FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A WHERE A.CODIGO_BANCO (+) = B.CODIGO_BANCO AND "
        "B.CODIGO_BANCO = 237 AND ROWNUM = 1 ORDER BY B.NOME FOR UPDATE OF B.NOME NOWAIT",
        "SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 237 FOR UPDATE OF NOME WAIT 5",
    };
    for (const char* sql : sqls) {
        SCOPED_TRACE(sql);
        Transaction t(c);
        EXPECT_EQ(rows(sql), std::vector<std::string>{"BRADESCO"});
        Connection other;
        // With a lock wait of 50, the blocked update fails quickly with DatabaseFailure instead of
        // waiting for the commit.
        openAnother(other, "50");
        EXPECT_THROW(other.execute("UPDATE ZELTA_FIN.BANCO SET NOME = 'X' WHERE CODIGO_BANCO = 237"),
                     cob::DatabaseFailure);
        t.commit();
        // After the commit the other connection can update the same row; setting NOME to itself
        // leaves the next pass reading the same name.
        other.execute("UPDATE ZELTA_FIN.BANCO SET NOME = NOME WHERE CODIGO_BANCO = 237");
    }
}

// A (+) on a column makes its table the optional side of an outer join. Chained from bank to
// branch to account, banks without branches keep one row with a null account, and branch 11 of
// bank 237, which has no account, appears with null.
TEST_P(Dialect, OuterJoinsChained) {
    // Bank 33 has no branch, so it is a second bank that must survive the outer join.
    exec("INSERT INTO ZELTA_FIN.BANCO VALUES (33, 'SANTANDER', NULL)");
    EXPECT_EQ(rows("SELECT B.NOME, C.NUMERO_CONTA FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A, ZELTA_FIN.CONTA_CORRENTE C WHERE "
                   "A.CODIGO_BANCO (+) = B.CODIGO_BANCO AND C.SEQUENCIAL_AGENCIA (+) = A.SEQUENCIAL_AGENCIA ORDER BY B.CODIGO_BANCO, "
                   "A.SEQUENCIAL_AGENCIA"),
              (std::vector<std::string>{"BRASIL|null", "SANTANDER|null", "BRADESCO|5555", "BRADESCO|null", "ITAU|7777"}));
    // ROWNUM applies to the joined rows of the outer join, leaving one.
    EXPECT_EQ(rows("SELECT B.NOME, C.NUMERO_CONTA FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A, ZELTA_FIN.CONTA_CORRENTE C WHERE "
                   "A.CODIGO_BANCO (+) = B.CODIGO_BANCO AND C.SEQUENCIAL_AGENCIA (+) = A.SEQUENCIAL_AGENCIA AND ROWNUM = 1")
                  .size(),
              1u);
    // The marker on the right side, and a preserved table listed last.
    EXPECT_EQ(rows("select a.sequencial_agencia, bc.nome from zelta_fin.banco bc, zelta_fin.agencia a where "
                   "a.codigo_banco = bc.codigo_banco(+) and a.sequencial_agencia >= 11 order by 1"),
              (std::vector<std::string>{"11|BRADESCO", "20|ITAU"}));
    // A (+) on a filter, A.SEQUENCIAL_AGENCIA(+) > 10, filters the optional side before the join.
    // Bank 237 therefore keeps only branch 11, and banks left with no branch still appear with
    // null.
    EXPECT_EQ(rows("SELECT B.NOME, A.SEQUENCIAL_AGENCIA FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A WHERE "
                   "B.CODIGO_BANCO = A.CODIGO_BANCO(+) AND A.SEQUENCIAL_AGENCIA(+) > 10 ORDER BY B.CODIGO_BANCO"),
              (std::vector<std::string>{"BRASIL|null", "SANTANDER|null", "BRADESCO|11", "ITAU|20"}));
}

// TABLE(schema.package.function(...)) becomes a direct call of the joined function name in FROM,
// and the named parameters become ?1, ?2 and ?3 in order of appearance.
TEST_F(DialectTest, TableFunctionBecomesATableValuedFunction) {
    auto tr = oracle::translate(
        "SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO("
        ":P_SEQUENCIAL_CONTA_CORRENTE, :P_SEQUENCIAL_TITULO_RECEBER, :P_CARTEIRA_BANCO)) T");
    EXPECT_EQ(tr.sql,
              "SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO(?1, ?2, ?3) T");
    // Run it against a view standing in for the function's result (json_each is a
    // built-in table-valued function with the same calling form).
    EXPECT_EQ(value("SELECT T.value FROM TABLE(json_each('[5]')) T"), "5");
}

// DELETE without FROM, a table alias in UPDATE with both qualified and unqualified SET columns,
// and an alias in DELETE ... FROM all translate. The parameterized delete reports the 2 rows with
// key 1.
TEST_P(Dialect, DeleteWithoutFromAndAliasesInUpdateAndDelete) {
    exec("CREATE TABLE ZELTA__CLAUSULA_IN (CHAVE NUMBER(5), NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(100))");
    exec("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10), (1, 11), (22, 12)");
    Query q(c);
    q.setSql("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.param("Chave").setInteger(1);
    EXPECT_EQ(q.execSql(), 2);
    exec("UPDATE ZELTA_FIN.BANCO B SET B.NOME = B.NOME || '!' , PREFIXO_RETORNO = 'X' WHERE B.CODIGO_BANCO = 237");
    EXPECT_EQ(value("SELECT NOME || PREFIXO_RETORNO FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 237"), "BRADESCO!X");
    exec("DELETE /*PRG #7884*/ FROM ZELTA_FIN.AGENCIA AG WHERE AG.CODIGO_BANCO = 237");
    // Branches 10 and 11 belong to bank 237 and are deleted, leaving branch 20.
    EXPECT_EQ(value("SELECT COUNT(1) FROM ZELTA_FIN.AGENCIA"), "1");
}

// Each expression is selected from DUAL and its rendering compared, following Oracle's rules. The
// empty text is null, which covers NVL('', 'e'), LENGTH('') and a REPLACE that leaves nothing.
// SUBSTR position 0 counts as 1, and a '09' mask leaves a sign column, a space for positive
// numbers. "0.1 + 0.2" reads 0.3 because render prints at most 15 significant digits.
TEST_P(Dialect, Functions) {
    // Keyed by the expression text, the cases run in the map's sorted order rather than the listed
    // one; with a duplicate key only the first entry would be kept.
    const std::map<std::string, std::string> cases = {
        {"NVL(NULL, 3)", "3"},
        {"NVL(TRIM('   '), 'y')", "y"},
        {"NVL('', 'e')", "e"},
        {"DECODE(NULL, NULL, 'n', 'x')", "n"},
        {"DECODE(2, 1, 'a', 2, 'b', 'c')", "b"},
        {"DECODE(3, 1, 'a', 2, 'b')", "null"},
        {"DECODE('R', 'O', 'OK', 'R', 'Rejeitado', '')", "Rejeitado"},
        {"TRUNC(TO_DATE('05/03/2024 13:45:10','DD/MM/YYYY HH24:MI:SS'))", "2024-03-05 00:00:00"},
        {"TRUNC(12.789)", "12"},
        {"TRUNC(-12.789)", "-12"},
        {"TRUNC(12.789, 2)", "12.78"},
        {"TO_DATE('2024-03-05', 'YYYY-MM-DD')", "2024-03-05 00:00:00"},
        {"TRUNC('2024-03-05 10:00:00') + 1", "2024-03-06 00:00:00"},  // SQLite: dates are text
        {"'2024-03-05' + 1", "2024-03-06 00:00:00"},                  // SQLite: dates are text
        {"'2024-03-05' || 'x'", "2024-03-05x"},
        {"TO_DATE('05/03/24 08:09', 'DD/MM/RR HH24:MI')", "2024-03-05 08:09:00"},
        {"TO_CHAR(TO_DATE('05/03/2024 13:04:05','DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')", "05/03/2024 13:04:05"},
        {"TO_CHAR(TO_DATE('05/03/2024','DD/MM/YYYY'), 'YYMMDD')", "240305"},
        {"TO_CHAR(TO_DATE('05/03/2024','DD/MM/YYYY'))", "05/03/2024"},
        {"TO_CHAR(7, '09')", " 07"},
        {"TO_CHAR(-7, '09')", "-07"},
        {"TO_CHAR(123, '09')", "###"},
        {"TO_CHAR(1234.5, 'FM999G990D00')", "1,234.50"},
        {"TRIM(TO_CHAR(1234.5,'L999999999999G999G999G999G999D99', 'NLS_NUMERIC_CHARACTERS = ,. NLS_CURRENCY = R$'))", "R$1.234,50"},
        {"TO_CHAR(0.5)", ".5"},
        {"TO_CHAR(12)", "12"},
        {"TO_CHAR(ROUND(10.456, 2))", "10.46"},
        {"TO_NUMBER(' 0012 ')", "12"},
        {"TO_NUMBER('1.5')", "1.5"},
        {"TO_NUMBER('')", "null"},
        {"TRANSLATE('A1-B2', '12', 'xy')", "Ax-By"},
        {"TRANSLATE('abc', 'abc', ' ')", " "},
        {"TO_NUMBER(REPLACE(TRANSLATE('ABC',TRANSLATE('ABC','1234567890',' '),' '),' ',''))", "null"},
        {"REPLACE(TRANSLATE('12.345-X', TRANSLATE('12.345-X','1234567890',' '), ' '), ' ', '')", "12345"},
        {"REPLACE('aXbX', 'X')", "ab"},
        {"REPLACE('X', 'X', '')", "null"},
        {"SUBSTR('abcdef', 0, 2)", "ab"},
        {"SUBSTR('abcdef', 3)", "cdef"},
        {"SUBSTR('abcdef', -2)", "ef"},
        {"SUBSTR('abcdef', -3, 2)", "de"},
        {"SUBSTR('abc', 5)", "null"},
        {"SUBSTR('ação', 2, 2)", "çã"},
        {"TRIM('  a b  ')", "a b"},
        {"UPPER('ação')", "AÇÃO"},
        {"LOWER('AÇÃO')", "ação"},
        {"ROUND(2.5)", "3"},
        {"ROUND(-2.5)", "-3"},
        {"ROUND(1.005, 2)", "1.01"},
        {"ROUND(1234.5678, -2)", "1200"},
        {"'(' || TO_CHAR(7,'09') || ') ' || 'EMPRESA'", "( 07) EMPRESA"},
        {"'a' || NULL || 'b'", "ab"},
        {"NULL || NULL", "null"},
        {"'x' || 12.50", "x12.5"},
        {"MOD(10, 3)", "1"},
        {"MOD(-10, 3)", "-1"},
        {"MOD(5, 0)", "5"},
        {"ABS(-4.5)", "4.5"},
        {"SIGN(-3)", "-1"},
        {"SIGN(0)", "0"},
        {"LPAD('7', 3, '0')", "007"},
        {"LPAD('abcd', 2)", "ab"},
        {"RPAD('ab', 4, '*')", "ab**"},
        {"INSTR('banana', 'an')", "2"},
        {"INSTR('banana', 'an', 1, 2)", "4"},
        {"INSTR('banana', 'an', -1)", "4"},
        {"INSTR('banana', 'x')", "0"},
        {"LENGTH('ação')", "4"},
        {"LENGTH('')", "null"},
        {"GREATEST(1, 5, 3)", "5"},
        {"LEAST('b', 'a', 'c')", "a"},
        {"GREATEST(1, NULL)", "null"},
        {"ADD_MONTHS(TO_DATE('31/01/2024','DD/MM/YYYY'), 1)", "2024-02-29 00:00:00"},
        {"ADD_MONTHS(TO_DATE('15/11/2024','DD/MM/YYYY'), -12)", "2023-11-15 00:00:00"},
        {"LAST_DAY(TO_DATE('10/02/2023','DD/MM/YYYY'))", "2023-02-28 00:00:00"},
        {"TO_DATE('28/02/2024','DD/MM/YYYY') + 2", "2024-03-01 00:00:00"},
        {"TO_DATE('01/03/2024','DD/MM/YYYY') - 1", "2024-02-29 00:00:00"},
        {"TO_DATE('01/03/2024 12:00','DD/MM/YYYY HH24:MI') + 0.5", "2024-03-02 00:00:00"},
        {"TO_DATE('10/03/2024','DD/MM/YYYY') - TO_DATE('01/03/2024','DD/MM/YYYY')", "9"},
        {"EXTRACT(YEAR FROM TO_DATE('05/03/2024','DD/MM/YYYY'))", "2024"},
        {"2 + 3 * 4 - 1", "13"},
        {"-2 + 3", "1"},
        {"(1 + 2) * 3", "9"},
        {"0.1 + 0.2", "0.3"},
        {"10 - 2 - 3", "5"},
        {"1 + NULL", "null"},
        {"CASE WHEN 1 = 1 THEN 2 ELSE 3 END + 1", "3"},
        {"TO_DATE(TO_DATE('05/03/2024 10:11:12','DD/MM/YYYY HH24:MI:SS'),'DD/MM/YYYY')", "2024-03-05 00:00:00"},
    };
    // The embedded database keeps dates as text, and reads a text that looks
    // like a date as one; Oracle, and PostgreSQL, read it as a number.
    const std::set<std::string> textDates = {"TRUNC('2024-03-05 10:00:00') + 1", "'2024-03-05' + 1"};
    // Oracle divides numbers; the embedded database divides integers as
    // integers (7 / 2 is 3 there), which the PostgreSQL target does not copy.
    if (onPostgres()) {
        // 7 / 2 gives 3.5, and 10 / (1 + 3) * 2 is 2.5 * 2, which gives 5.
        EXPECT_EQ(value("SELECT 7 / 2 X FROM DUAL"), "3.5");
        EXPECT_EQ(value("SELECT 10 / (1 + 3) * 2 X FROM DUAL"), "5");
    }
    for (const auto& [expr, expected] : cases) {
        // The two cases that add a number to a date-shaped text hold only for SQLite and are
        // skipped on PostgreSQL.
        if (onPostgres() && textDates.count(expr)) continue;
        std::string got;
        try {
            // Any exception becomes a text starting "error: ", so a failing case shows as a
            // mismatch naming its expression instead of ending the loop.
            got = value("SELECT " + expr + " X FROM DUAL");
        } catch (const std::exception& e) {
            got = std::string("error: ") + e.what();
        }
        EXPECT_EQ(got, expected) << expr;
    }
}

// TO_NUMBER of a non-numeric text gives the exact message ORA-01722, also for the '-' that NVL
// makes from an empty text. A day that does not exist in its month gives ORA-01839, and the last
// TO_DATE is only required to give some ORA-0 code.
TEST_P(Dialect, ConversionErrorsAreOracles) {
    EXPECT_EQ(errorOf("SELECT TO_NUMBER('12a') X FROM DUAL"), "ORA-01722: invalid number");
    EXPECT_EQ(errorOf("SELECT TO_NUMBER(NVL('', '-')) X FROM DUAL"), "ORA-01722: invalid number");
    EXPECT_NE(errorOf("SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') X FROM DUAL").find("ORA-01839"), std::string::npos);
    EXPECT_NE(errorOf("SELECT TO_DATE(NVL('', '-')) X FROM DUAL").find("ORA-0"), std::string::npos);
}

// COUNT(1) OVER() puts the number of rows the WHERE keeps, 2 for bank 237, on every row.
TEST_P(Dialect, CountOverWindow) {
    EXPECT_EQ(rows("SELECT A.SEQUENCIAL_AGENCIA, COUNT(1) OVER() QTDE FROM ZELTA_FIN.AGENCIA A WHERE A.CODIGO_BANCO = 237 ORDER BY 1"),
              (std::vector<std::string>{"10|2", "11|2"}));
}

// An empty text binds as null, so NVL falls back and IS NULL is true. A text of spaces is not null
// but TRIM makes it null, which gives "fallback|0".
TEST_P(Dialect, EmptyTextIsNull) {
    Query q(c);
    q.setSql("SELECT NVL(TRIM(:X), 'fallback') R, CASE WHEN :X IS NULL THEN 1 ELSE 0 END N FROM DUAL");
    q.param("X").setText("");
    EXPECT_EQ(rows(q), std::vector<std::string>{"fallback|1"});
    q.param("X").setText("   ");
    EXPECT_EQ(rows(q), std::vector<std::string>{"fallback|0"});
    // LIKE with a null prefix: Oracle's '' || '%' is '%', which matches everything.
    q.setSql("SELECT COUNT(1) FROM ZELTA_FIN.BANCO B WHERE :ARQUIVO LIKE UPPER(B.PREFIXO_RETORNO) || '%'");
    // Bank 1's prefix CB matches the file name, and bank 237's null prefix becomes the pattern
    // '%', which matches anything; bank 341's IT does not match, giving 2.
    q.param("ARQUIVO").setText("CB0503.RET");
    EXPECT_EQ(rows(q), std::vector<std::string>{"2"});
    // LIKE is case-sensitive, as Oracle's.
    q.param("ARQUIVO").setText("cb0503.ret");
    // In lower case only the '%' from the null prefix still matches, giving 1.
    EXPECT_EQ(rows(q), std::vector<std::string>{"1"});
}

// TRUNC of the column drops the time, so a row at the last second of the end day still falls
// inside the DateTime range. Of the rows in range, the SEQ filter keeps row 2.
TEST_P(Dialect, NumbersCompareAsNumbersAndDatesAsDates) {
    exec("CREATE TABLE ZELTA_FIN__RETORNO (SEQUENCIAL_RETORNO NUMBER(10), DATA DATE)");
    exec("INSERT INTO ZELTA_FIN.RETORNO VALUES (1, '2024-03-05 10:00:00'), (2, '2024-03-06 23:59:59'), (3, '2024-03-10 00:00:00')");
    Query q(c);
    q.setSql("SELECT R.SEQUENCIAL_RETORNO FROM ZELTA_FIN.RETORNO R WHERE TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL "
             "AND R.SEQUENCIAL_RETORNO = :SEQ ORDER BY R.DATA DESC");
    q.param("DATA_INICIAL").setDateTime(cob::DateTime::fromDate(2024, 3, 5));
    q.param("DATA_FINAL").setDateTime(cob::DateTime::fromDate(2024, 3, 6));
    q.param("SEQ").setText("2");  // a number given as text still matches the number column
    EXPECT_EQ(rows(q), std::vector<std::string>{"2"});
    // The title lookup by the digits of the nosso número compares numbers.
    exec("CREATE TABLE ZELTA_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER(10), NUMERO_TITULO_BANCO VARCHAR2(30))");
    exec("INSERT INTO ZELTA_FIN.TITULO_RECEBER VALUES (50, '0001234-5'), (51, NULL)");
    // The inner TRANSLATE gathers the non-digit characters, the outer one removes them, REPLACE
    // drops the spaces left behind, and TO_NUMBER drops the leading zeros: '0001234-5' becomes
    // 12345. The row with a null number never matches.
    q.setSql("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE "
             "TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'1234567890',' '),' '),' ','')) = "
             "TO_NUMBER(REPLACE(TRANSLATE(:NOSSO_NUMERO,TRANSLATE(:NOSSO_NUMERO,'1234567890',' '),' '),' ',''))");
    q.param("NOSSO_NUMERO").setText("12345");
    EXPECT_EQ(rows(q), std::vector<std::string>{"50"});
}

// Nulls sort last in ascending order and first in descending order, as in Oracle.
TEST_P(Dialect, NullsSortAsInOracle) {
    EXPECT_EQ(rows("SELECT PREFIXO_RETORNO FROM ZELTA_FIN.BANCO ORDER BY PREFIXO_RETORNO"),
              (std::vector<std::string>{"CB", "IT", "null"}));
    EXPECT_EQ(rows("SELECT PREFIXO_RETORNO FROM ZELTA_FIN.BANCO ORDER BY PREFIXO_RETORNO DESC"),
              (std::vector<std::string>{"null", "IT", "CB"}));
}

// NOME is compared as text, and '(' sorts before '<', so bank 1's row comes first. MINUS keeps the
// bank codes that have no branch, only 1.
TEST_P(Dialect, UnionWithOrderByAndMinus) {
    EXPECT_EQ(rows("SELECT * FROM( SELECT 0 CODIGO_BANCO, '< Todas >' NOME FROM DUAL UNION ALL SELECT CODIGO_BANCO, "
                   "('('||TO_CHAR(CODIGO_BANCO,'09')||') '||NOME) NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO < 100 )ORDER BY NOME"),
              (std::vector<std::string>{"1|( 01) BRASIL", "0|< Todas >"}));
    EXPECT_EQ(rows("SELECT CODIGO_BANCO FROM ZELTA_FIN.BANCO MINUS SELECT CODIGO_BANCO FROM ZELTA_FIN.AGENCIA"),
              std::vector<std::string>{"1"});
}

// Each of these statements must fail with "Cannot translate" and the quoted construct: ROWNUM in
// the select list, ROWNUM > 1, ROWNUM under OR, MERGE, TRIM(LEADING, a WHILE loop, and two
// statements in one text.
TEST_P(Dialect, UntranslatableStatementsFailQuotingTheConstruct) {
    struct Case {
        std::string sql, quoted;
    } cases[] = {
        {"SELECT ROWNUM, NOME FROM ZELTA_FIN.BANCO", "ROWNUM"},
        {"SELECT NOME FROM ZELTA_FIN.BANCO WHERE ROWNUM > 1", "ROWNUM > 1"},
        {"SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 1 OR ROWNUM = 1", "ROWNUM"},
        {"MERGE INTO ZELTA_FIN.BANCO B USING DUAL ON (1 = 1)", "MERGE"},
        {"SELECT TRIM(LEADING '0' FROM '001') FROM DUAL", "TRIM(LEADING"},
        {"BEGIN WHILE 1 = 1 LOOP NULL; END LOOP; END;", "WHILE"},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "more than one statement"},
    };
    for (const auto& k : cases) {
        std::string err = errorOf(k.sql);
        EXPECT_NE(err.find("Cannot translate"), std::string::npos) << k.sql << " -> " << err;
        EXPECT_NE(err.find(k.quoted), std::string::npos) << k.sql << " -> " << err;
    }
}

// What the PostgreSQL target makes of the constructs the server has its own
// form for.
TEST(DialectPostgres, TranslationsForTheServer) {
    using oracle::Target;
    // Target::Postgres produces $n placeholders, nextval on the joined sequence name with FROM
    // DUAL dropped, COALESCE in place of NVL, and the server's column types in place of Oracle's.
    auto pg = [](const std::string& sql) { return oracle::translate(sql, Target::Postgres).sql; };
    EXPECT_EQ(pg("SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO("
                 ":P_SEQUENCIAL_CONTA_CORRENTE, :P_SEQUENCIAL_TITULO_RECEBER, :P_CARTEIRA_BANCO)) T"),
              "SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO($1, $2, $3) T");
    EXPECT_EQ(pg("SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL"),
              "SELECT nextval('ZELTA_FIN__SQ_RETORNO') SEQUENCIAL");
    EXPECT_EQ(pg("SELECT NVL(A, 0) X FROM T WHERE B = :b"), "SELECT COALESCE(A, 0) X FROM T WHERE B = $1");
    EXPECT_EQ(pg("CREATE TABLE T (A NUMBER(3), B VARCHAR2(10), C DATE, D BLOB)"),
              "CREATE TABLE T(A NUMERIC(3), B VARCHAR(10), C TIMESTAMP(0), D BYTEA)");
    // The role's password is bound, never written into the statement.
    auto role = oracle::translate("SET ROLE ZELTA_USER IDENTIFIED BY SEGREDO123", Target::Postgres);
    // The role and the password travel in fixedValues, bound to $1 and $2, so the password never
    // appears in the SQL text.
    EXPECT_EQ(role.sql, "SELECT cob_set_role($1, $2)");
    EXPECT_EQ(role.fixedValues, (std::vector<std::string>{"ZELTA_USER", "SEGREDO123"}));
    // A block's pieces number their own parameters.
    auto block = oracle::translate("BEGIN UPDATE T SET A = :a WHERE B = :b; DELETE T WHERE B = :b; END;", Target::Postgres);
    ASSERT_EQ(block.steps.size(), 1u);
    ASSERT_EQ(block.steps[0].body.size(), 2u);
    EXPECT_EQ(block.steps[0].body[1].sql, "DELETE FROM T WHERE B = $1");
    EXPECT_EQ(block.steps[0].body[1].slots, std::vector<int>{2});
}

// Makes TEST_F tests on this fixture run on PostgreSQL; DbTest::SetUp skips them when the server
// is not available.
class DialectOnPostgres : public DialectTest {
protected:
    Engine engine() const override { return Engine::Postgres; }
};

// The server's sequences: a value once drawn is never drawn again, also after
// a rollback; CURRVAL is the session's last.
TEST_F(DialectOnPostgres, SequencesAreTheServers) {
    // NEXTVAL draws 1, then 2 inside the transaction. The rollback does not give 2 back, so the
    // next draw is 3, and CURRVAL returns this session's last draw, 3. An unknown sequence gives
    // an error.
    exec("CREATE SEQUENCE ZELTA_FIN__SQ_RETORNO");
    EXPECT_EQ(value("SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL FROM DUAL"), "1");
    c.startTransaction();
    EXPECT_EQ(value("SELECT zelta_fin.sq_retorno.nextval FROM DUAL"), "2");
    c.rollback();
    EXPECT_EQ(value("SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL FROM DUAL"), "3");
    EXPECT_EQ(value("SELECT ZELTA_FIN.SQ_RETORNO.CURRVAL FROM DUAL"), "3");
    EXPECT_NE(errorOf("SELECT ZELTA_FIN.SQ_NAO_EXISTE.NEXTVAL FROM DUAL"), "");
}

// parameterNames lists each name once, in order of first appearance, treating names that differ
// only in case as one (:um repeats :Um). It skips names inside quotes and inside both comment
// styles, and finds none in SET ROLE's password. translate gives each distinct name one ?n and
// reuses it for repeats, so :x and :X are both ?1.
TEST(DialectParams, NamesIgnoreLiteralsAndComments) {
    EXPECT_EQ(oracle::parameterNames("SELECT ':no' X, :Um, :um, :1 /* :nao */ -- :nada\n FROM T WHERE A = :Dois"),
              (std::vector<std::string>{"Um", "1", "Dois"}));
    EXPECT_EQ(oracle::parameterNames("SET ROLE R IDENTIFIED BY :notaparam"), std::vector<std::string>{});
    auto tr = oracle::translate("SELECT A FROM T WHERE A = :x AND B = :X OR C = :y");
    EXPECT_EQ(tr.sql, "SELECT A FROM T WHERE A = ?1 AND B = ?1 OR C = ?2");
}

}  // namespace
}  // namespace cob::db::test
