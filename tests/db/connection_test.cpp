// The connection API: opening, parameters, the type mapping, transactions,
// locks between connections, the statement cache and the statement hook.
#include <sqlite3.h>

#include <future>
#include <optional>
#include <thread>

#include "db/backend.h"
#include "db/sqlite_backend.h"
#include "db_fixture.h"

namespace cob::db::test {
namespace {

// None of these server texts is the accepted "sqlite:" prefix followed by a path, and that
// includes "sqlite:" with nothing after it. For each one, open() must throw a DatabaseError whose
// message quotes the supported form.
TEST(ConnectionOpen, BadServerNameNamesTheSupportedForm) {
    for (std::string server : {"", "ORCL", "oracle:host/ORCL", "sqlite:"}) {
        Connection c;
        c.setParam("Server Name", server);
        try {
            c.open();
            // Reaching this line means open() accepted the text; streaming the server name shows
            // which case got through.
            FAIL() << server;
        } catch (const cob::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("sqlite:/path/to/host.db"), std::string::npos) << e.what();
        }
        // This is checked after the catch, so a failed open is seen to leave the connection not
        // connected rather than half open.
        EXPECT_FALSE(c.connected());
    }
}

// The folder in the path does not exist, so the database file cannot be opened; the message must
// name that path so the failing file can be found.
TEST(ConnectionOpen, UnreachableDatabaseFileIsADatabaseError) {
    Connection c;
    c.setParam("SERVER NAME", "sqlite:/nonexistent-folder/for/sure/host.db");
    try {
        c.open();
        FAIL();
    } catch (const cob::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/for/sure/host.db"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

// beforeConnect runs first and can still set parameters, here the server name itself, which is
// empty until then. afterConnect runs once the connection is live and can already run statements
// through it.
TEST(ConnectionOpen, HooksRunAroundOpeningAndParamNamesIgnoreCase) {
    TempFolder dir;
    Connection c;
    std::vector<std::string> events;
    c.beforeConnect = [&](Connection& cc) {
        events.push_back("before");
        // Parameter names are matched without regard to case, so this lowercase name sets the
        // entry that is later read back as "SERVER NAME".
        cc.setParam("server name", "sqlite:" + dir.file("a.db"));
    };
    c.afterConnect = [&](Connection& cc) {
        // connected() is already true inside afterConnect, and std::to_string turns the bool into
        // 1, giving "after 1".
        events.push_back("after " + std::to_string(cc.connected()));
        cc.execute("CREATE TABLE IF NOT EXISTS T (X NUMBER)");
    };
    c.setParam("DEFAULT COMPANY", "12");
    EXPECT_EQ(c.param("default company"), "12");
    // An unknown parameter name reads as the empty text rather than throwing.
    EXPECT_EQ(c.param("absent"), "");
    c.open();
    // A second open() on a live connection returns without running either hook again, which is why
    // the event list holds two entries and not four.
    c.open();  // already connected: nothing runs
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after 1"}));
    EXPECT_EQ(c.param("SERVER NAME"), "sqlite:" + dir.file("a.db"));
    c.close();
    EXPECT_FALSE(c.connected());
    // With the connection closed there is no backend to hand out, so backend() throws.
    EXPECT_THROW(c.backend(), cob::DatabaseError);
}

// afterConnect calls a procedure that does not exist, so its DatabaseError propagates out of
// open(). The connection must then count as closed, not as open with an unprepared session.
TEST(ConnectionOpen, FailedSessionPreparationLeavesTheConnectionClosed) {
    TempFolder dir;
    Connection c;
    c.setParam("SERVER NAME", "sqlite:" + dir.file("a.db"));
    c.afterConnect = [](Connection& cc) { cc.execute("BEGIN ZELTA.MISSING_PROCEDURE; END;"); };
    EXPECT_THROW(c.open(), cob::DatabaseError);
    EXPECT_FALSE(c.connected());
}

// A TEST_F on this fixture runs only on SQLite, the engine DbTest returns when engine() is not
// overridden.
class ConnectionTest : public DbTest {};
// Each TEST_P on this fixture runs once per engine listed by COB_ON_BOTH_BACKENDS. On PostgreSQL,
// DbTest::SetUp skips the test when the server is not available.
class Connections : public OnBoth<DbTest> {};
COB_ON_BOTH_BACKENDS(Connections);

// Names are matched without regard to case: ":F" in the SQL is reached as "f", and ":i" as "I".
// params() holds one entry per distinct name, five here.
TEST_P(Connections, ParametersBindByNameWithTheirTypes) {
    exec("CREATE TABLE T (I NUMBER(10), F NUMBER(12,2), S VARCHAR2(20), D DATE, B BLOB)");
    Query q(c);
    q.setSql("INSERT INTO T (I, F, S, D, B) VALUES (:i, :F, :s, :d, :b)");
    EXPECT_EQ(q.params().size(), 5u);
    q.param("I").setInteger(7);
    q.param("f").setFloat(2.5);
    q.param("S").setText("it's");
    q.param("D").setDateTime(cob::DateTime::fromDateTime(2024, 3, 5, 13, 4, 5));
    // The length constructor keeps the embedded zero byte, which the C-string constructor would
    // stop at, so LENGTH(B) later reads 3.
    q.param("B").setBlob(std::string("\0\x01\xff", 3));
    EXPECT_EQ(q.execSql(), 1);
    // The same Query runs a second time with all five parameters rebound to null in different
    // ways, so that row reads "null" in every column except I.
    q.param("I").setVariant(Variant(std::int32_t(8)));
    q.param("F").setVariant(Variant::null());
    q.param("S").setText("");  // Oracle: the empty text is null
    q.param("D").setNull();
    q.param("B").setNull();
    q.execSql();
    EXPECT_EQ(rows("SELECT I, F, S, D, LENGTH(B) FROM T ORDER BY I"),
              (std::vector<std::string>{"7|2.5|it's|2024-03-05 13:04:05|3", "8|null|null|null|null"}));
    // Reading an unknown name through param() throws, while hasParam() is the non-throwing test
    // and also ignores case ("d" finds ":d").
    EXPECT_THROW(q.param("nope"), cob::DatabaseError);
    EXPECT_FALSE(q.hasParam("nope"));
    EXPECT_TRUE(q.hasParam("d"));
}

// A null or a text says nothing of its type; the statement around it must, in
// every place the parameter appears, inside a transaction as well as outside.
TEST_P(Connections, NullAndTextParametersTakeTheirTypeFromTheStatement) {
    // Row K = 1 starts with S, N and D all null. Each case below changes it and compares the whole
    // row, so the cases depend on running in the listed order.
    exec("CREATE TABLE T (K NUMBER(10), S VARCHAR2(20), N NUMBER(12,2), D DATE)");
    exec("INSERT INTO T (K) VALUES (1)");
    // sql uses :V, sometimes more than once; valor is the value bound to it; esperado is the
    // "S|N|D" rendering of row 1 after the statement has run twice.
    struct Caso {
        const char* sql;
        Variant valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"UPDATE T SET S = :V WHERE K = 1 AND S IS NULL AND :V IS NOT NULL", Variant::null(), "null|null|null"},
        {"UPDATE T SET S = :V WHERE K = 1 AND S IS NULL AND :V IS NOT NULL", Variant("abc"), "abc|null|null"},
        {"UPDATE T SET N = NVL(:V, N) WHERE K = 1", Variant::null(), "abc|null|null"},
        {"UPDATE T SET N = :V WHERE K = 1 AND :V IS NOT NULL", Variant(2.5), "abc|2.5|null"},
        {"UPDATE T SET D = NVL(:V, D), N = N + NVL(:V, 0) WHERE K = 1", Variant::null(), "abc|2.5|null"},
        {"UPDATE T SET S = CASE WHEN :V IS NULL THEN 'nulo' ELSE :V END WHERE K = 1", Variant::null(),
         "nulo|2.5|null"},
    };
    // The same cases run first in autocommit and then inside an explicit Transaction. The reset at
    // the top of each pass makes both passes start from nulls.
    for (bool emTransacao : {false, true}) {
        exec("UPDATE T SET S = NULL, N = NULL, D = NULL");
        // optional lets the transaction exist only in the second pass. It is committed at the end
        // of that pass, because a Transaction destroyed without commit rolls back.
        std::optional<Transaction> t;
        if (emTransacao) t.emplace(c);
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.sql);
            Query q(c);
            q.setSql(caso.sql);
            // A null case uses setNull() so the parameter carries no type at all; any other value
            // goes through setVariant and carries the Variant's type.
            if (caso.valor.isNull()) {
                q.param("V").setNull();
            } else {
                q.param("V").setVariant(caso.valor);
            }
            q.execSql();
            // The second run must leave the same row. For example, N = N + NVL(:V, 0) with a null
            // :V keeps 2.5 both times.
            q.execSql();  // again, from the statement cache
            EXPECT_EQ(value("SELECT S, N, D FROM T WHERE K = 1"), caso.esperado);
        }
        if (t) t->commit();
    }
}

// ":1" is a parameter named "1", and a double 1.0 still matches the integer key. A query whose
// parameter was never set fails on open() instead of running.
TEST_P(Connections, NumericParameterNamesAndUnsetParameters) {
    exec("CREATE TABLE T (K NUMBER(10), V VARCHAR2(10))");
    exec("INSERT INTO T VALUES (1, 'um')");
    Query q(c);
    q.setSql("SELECT V FROM T WHERE K = :1");
    q.param("1").setVariant(Variant(1.0));
    EXPECT_EQ(rows(q), std::vector<std::string>{"um"});
    Query u(c);
    u.setSql("SELECT V FROM T WHERE K = :KEY");
    EXPECT_THROW(u.open(), cob::DatabaseError);
}

// setSql parses the names again. "b" keeps the value 2 that "B" held, because the match ignores
// case, and takes the new spelling; "A" is dropped; the new "C" starts unset, with type Unknown.
TEST_P(Connections, SetSqlKeepsTheParametersWhoseNamesRemain) {
    Query q(c);
    q.setSql("SELECT :A X, :B Y FROM DUAL");
    q.param("A").setInteger(1);
    q.param("B").setInteger(2);
    q.setSql("SELECT :b Y, :C Z FROM DUAL");
    ASSERT_EQ(q.params().size(), 2u);
    EXPECT_EQ(q.params()[0].name, "b");
    EXPECT_EQ(q.params()[0].value.toInt64(), 2);
    EXPECT_EQ(q.params()[1].type, cob::db::ParamType::Unknown);
}

// For NUMBER with a precision and no scale, the precisions 2, 4 and 8 map to Int8, Int16 and
// Int32. Precision 9, a scale, a bare NUMBER, computed numbers and COUNT all map to Double. DATE
// maps to DateTime, and text and BLOB to String.
TEST_P(Connections, ResultTypesFollowTheMapping) {
    exec("CREATE TABLE M (N2 NUMBER(2), N4 NUMBER(4,0), N8 NUMBER(8), N9 NUMBER(9), NS NUMBER(12,2), NN NUMBER, "
         "D DATE, S VARCHAR2(10), C CHAR(1), B BLOB)");
    // The date goes in as text; the column's declared DATE type still makes it read back as a
    // DateTime.
    exec("INSERT INTO M VALUES (12, 1234, 12345678, 123456789, 10.25, 7, '2024-03-05 10:11:12', 'txt', 'S', X'00FF')");
    Query q(c);
    // M.* supplies the ten table columns first. The three computed columns after them take their
    // type from the expression, since no declared column is behind them.
    q.setSql("SELECT M.*, N2 + 1 E, 'x' || S T, COUNT(*) OVER () W FROM M");
    q.open();
    struct Expect {
        const char* name;
        VarType type;
        std::string value;
    } cases[] = {
        {"N2", VarType::Int8, "12"},       {"N4", VarType::Int16, "1234"},      {"N8", VarType::Int32, "12345678"},
        {"N9", VarType::Double, "123456789"}, {"NS", VarType::Double, "10.25"}, {"NN", VarType::Double, "7"},
        {"D", VarType::DateTime, "2024-03-05 10:11:12"}, {"S", VarType::String, "txt"}, {"C", VarType::String, "S"},
        {"B", VarType::String, std::string("\0\xff", 2)}, {"E", VarType::Double, "13"}, {"T", VarType::String, "xtxt"},
        {"W", VarType::Double, "1"},
    };
    for (const auto& k : cases) {
        // fieldIndex, the fields() list and field(name) are each checked, so all three must agree
        // on every column.
        int i = q.fieldIndex(k.name);
        ASSERT_GE(i, 0) << k.name;
        EXPECT_EQ(q.fields()[static_cast<std::size_t>(i)].type, k.type) << k.name;
        EXPECT_EQ(q.field(k.name).type(), k.type) << k.name;
        EXPECT_EQ(render(q.field(k.name)), k.value) << k.name;
    }
    // Lookup ignores case, and a missing name gives -1 here, while field() with that name throws.
    EXPECT_EQ(q.fieldIndex("n2"), 0);
    EXPECT_EQ(q.fieldIndex("absent"), -1);
    EXPECT_THROW(q.field("absent"), cob::DatabaseError);
    // The table has one row, so one next() reaches the end; a field read there is null instead of
    // throwing.
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.field("S").isNull());
    q.next();  // past the end it stays at the end
    EXPECT_TRUE(q.eof());
}

// Unquoted names and aliases come back in upper case whatever case the SQL used, while a
// double-quoted alias keeps its own spelling. isEmpty() is true because T has no rows.
TEST_P(Connections, ColumnNamesAreUpperCase) {
    exec("CREATE TABLE T (valor NUMBER)");
    Query q(c);
    q.setSql("select t.valor, t.valor as outro, t.valor \"Quoted\" from t");
    q.open();
    ASSERT_EQ(q.fields().size(), 3u);
    EXPECT_EQ(q.fields()[0].name, "VALOR");
    EXPECT_EQ(q.fields()[1].name, "OUTRO");
    EXPECT_EQ(q.fields()[2].name, "Quoted");
    EXPECT_TRUE(q.isEmpty());
}

// open() is only for statements that return rows. The INSERT given to it throws and, as the count
// shows, adds nothing; execSql() and Connection::execute return the number of rows changed.
TEST_P(Connections, OpenNeedsARowSourceAndExecSqlCountsRows) {
    exec("CREATE TABLE T (X NUMBER)");
    Query q(c);
    q.setSql("INSERT INTO T VALUES (1)");
    EXPECT_THROW(q.open(), cob::DatabaseError);
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "0");
    EXPECT_EQ(q.execSql(), 1);
    EXPECT_EQ(c.execute("UPDATE T SET X = 2"), 1);
}

// execute, firstValue and anyRow take name/value pairs that are bound, not spliced into the text.
// That is why the apostrophe in the stored name needs no escaping and the quoted OR text matches
// no row.
TEST_P(Connections, OneShotStatementsBindTheirParametersAndReadTheFirstValue) {
    exec("CREATE TABLE T (N NUMBER, S VARCHAR2(20))");
    EXPECT_EQ(execute(c, "INSERT INTO T VALUES (:N, :S)", {{"N", Variant(std::int32_t{7})}, {"S", Variant("D'Ávila")}}),
              1);
    EXPECT_EQ(execute(c, "INSERT INTO T VALUES (:N, :S)", {{"N", Variant(2.5)}, {"S", Variant::null()}}), 1);
    EXPECT_EQ(render(firstValue(c, "SELECT S FROM T WHERE N = :N", {{"N", Variant(7.0)}})), "D'Ávila");
    EXPECT_EQ(render(firstValue(c, "SELECT N FROM T WHERE S IS NULL")), "2.5");
    // No row: Null, not an error.
    EXPECT_TRUE(firstValue(c, "SELECT S FROM T WHERE N = :N", {{"N", Variant(99.0)}}).isNull());
    EXPECT_TRUE(anyRow(c, "SELECT 1 FROM T WHERE S = :S", {{"S", Variant("D'Ávila")}}));
    EXPECT_FALSE(anyRow(c, "SELECT 1 FROM T WHERE S = :S", {{"S", Variant("x' OR '1'='1")}}));
    // Binding a name the statement does not have throws; only std::exception is asserted, not a
    // narrower type.
    EXPECT_THROW(firstValue(c, "SELECT S FROM T WHERE N = :N", {{"OUTRO", Variant(1.0)}}), std::exception);
}

// startTransaction refuses to nest, so a second call while one is open throws, and rollback ends
// the transaction.
TEST_P(Connections, RollbackLeavesNothingAndCommitKeeps) {
    exec("CREATE TABLE T (X NUMBER)");
    c.startTransaction();
    EXPECT_TRUE(c.inTransaction());
    EXPECT_THROW(c.startTransaction(), cob::DatabaseError);
    exec("INSERT INTO T VALUES (1)");
    c.rollback();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "0");
    {
        Transaction t(c);
        exec("INSERT INTO T VALUES (2)");
    }  // not committed: rolled back
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "0");
    {
        Transaction t(c);
        exec("INSERT INTO T VALUES (3)");
        t.commit();
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "1");
    // Closing rolls an open transaction back.
    c.startTransaction();
    exec("INSERT INTO T VALUES (4)");
    // Closing with the transaction open discards row 4; after reopening only row 3 remains, so the
    // count stays 1.
    c.close();
    c.open();
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "1");
}

// This runs on SQLite only. The first connection's open transaction holds the write lock, so the
// second connection's insert waits instead of failing. It runs on its own thread because it blocks
// until the commit.
TEST_F(ConnectionTest, SecondConnectionWaitsForTheLock) {
    exec("CREATE TABLE T (X NUMBER)");
    c.startTransaction();
    exec("INSERT INTO T VALUES (1)");
    std::promise<void> started;
    auto writer = std::async(std::launch::async, [&] {
        Connection other;
        openAnother(other);
        // This is signalled before the blocking insert, so the main thread knows the writer has
        // opened its connection; the 200 ms sleep then gives it time to reach the wait.
        started.set_value();
        other.execute("INSERT INTO T VALUES (2)");  // waits for the first transaction
        Query q(other);
        q.setSql("SELECT COUNT(*) N FROM T");
        q.open();
        return q.field("N").toDouble();
    });
    started.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Readers are not blocked meanwhile and see only committed rows.
    Connection reader;
    openAnother(reader);
    Query r(reader);
    r.setSql("SELECT COUNT(*) N FROM T");
    r.open();
    // Another connection cannot see the uncommitted row 1, so the count is 0 even though c
    // inserted it.
    EXPECT_EQ(r.field("N").toDouble(), 0.0);
    r.close();
    c.commit();
    // After the commit, the writer's insert goes through and it counts both rows, 2.0; get() also
    // rethrows any exception the writer raised.
    EXPECT_EQ(writer.get(), 2.0);
}

// A row another transaction changed waits for it; past the lock wait the
// statement fails and the transaction goes on.
TEST_P(Connections, ChangedRowsWaitForTheirTransaction) {
    // Connection c locks row K = 1 by updating it. A waiting writer and a third connection with a
    // short lock wait then both try to change the same row.
    exec("CREATE TABLE T (K NUMBER(5) PRIMARY KEY, X NUMBER)");
    exec("INSERT INTO T VALUES (1, 0)");
    c.startTransaction();
    exec("UPDATE T SET X = 1 WHERE K = 1");
    std::promise<void> started;
    auto writer = std::async(std::launch::async, [&] {
        Connection other;
        openAnother(other);
        started.set_value();
        other.execute("UPDATE T SET X = X + 10 WHERE K = 1");  // waits for the first transaction
        Query q(other);
        q.setSql("SELECT X FROM T WHERE K = 1");
        q.open();
        return q.field("X").toDouble();
    });
    started.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        Connection impatient;
        // The "50" sets this connection's own lock wait, so its update gives up instead of waiting
        // for c to commit.
        openAnother(impatient, "50");
        try {
            impatient.startTransaction();
            impatient.execute("UPDATE T SET X = 99 WHERE K = 1");
            ADD_FAILURE() << "the row was not locked";
        } catch (const cob::DatabaseFailure& e) {  // the database's failure, no fault of the statement
            // The Oracle lock code in the message, and the transaction surviving the failed
            // statement, are checked only on PostgreSQL.
            if (onPostgres()) {
                EXPECT_NE(std::string(e.what()).find("ORA-00054"), std::string::npos) << e.what();
            }
        }
        if (onPostgres()) {
            EXPECT_TRUE(impatient.inTransaction());
        }
        // The rollback happens before c commits, so the impatient connection holds nothing that
        // could hold up the writer.
        impatient.rollback();
    }
    c.commit();
    // The writer's update applies on top of c's committed value: 1 + 10 = 11.
    EXPECT_EQ(writer.get(), 11.0);
}

// As in Oracle, a failing statement undoes itself only: the transaction goes on.
TEST_P(Connections, AFailingStatementLeavesTheTransactionUsable) {
    // After row 1 goes in, a duplicate insert and a select of a missing column both fail inside
    // the transaction. The later insert and the commit still work, so row 1 was kept and the count
    // is 2.
    exec("CREATE TABLE T (K NUMBER(5) PRIMARY KEY)");
    Transaction t(c);
    exec("INSERT INTO T VALUES (1)");
    EXPECT_NE(errorOf("INSERT INTO T VALUES (1)").find("ORA-00001"), std::string::npos);
    EXPECT_NE(errorOf("SELECT NO_SUCH_COLUMN FROM T"), "");
    exec("INSERT INTO T VALUES (2)");
    t.commit();
    EXPECT_EQ(value("SELECT COUNT(*) FROM T"), "2");
}

// This runs on SQLite only. With a lock wait of 50, the second connection's insert gives up
// against c's open transaction and throws; the rollback then releases c's lock before teardown.
TEST_F(ConnectionTest, LockTimeoutGivesADatabaseError) {
    exec("CREATE TABLE T (X NUMBER)");
    c.startTransaction();
    exec("INSERT INTO T VALUES (1)");
    Connection other;
    openAnother(other, "50");
    EXPECT_THROW(other.execute("INSERT INTO T VALUES (2)"), cob::DatabaseError);
    c.rollback();
}

// Checks the per-connection statement cache. The same text open twice at once adds no entry,
// running it again returns the same entry, and pushing past kCacheLimit keeps the cache within the
// limit.
TEST_P(Connections, StatementsAreTranslatedAndPreparedOnce) {
    exec("CREATE TABLE T (K NUMBER(10), V VARCHAR2(10))");
    exec("INSERT INTO T VALUES (1, 'um'), (2, 'dois')");
    const std::string sql = "SELECT V FROM T WHERE K = :K";
    Query a(c);
    a.setSql(sql);
    a.param("K").setInteger(1);
    a.open();
    // The size is taken after the first open, so the second Query with identical text is seen to
    // add no entry.
    std::size_t size = c.backend().cacheSize();
    // The same text while the first is still open: both read their own rows.
    Query b(c);
    b.setSql(sql);
    b.param("K").setInteger(2);
    b.open();
    EXPECT_EQ(a.field("V").toString(), "um");
    EXPECT_EQ(b.field("V").toString(), "dois");
    EXPECT_EQ(c.backend().cacheSize(), size);
    b.close();
    a.close();
    auto first = c.backend().entry(sql);
    for (int i = 0; i < 3; ++i) {
        // 2 - i % 2 gives K = 2, 1, 2; every one of these runs must keep the entry taken above.
        a.param("K").setInteger(2 - i % 2);
        a.open();
        a.close();
    }
    EXPECT_EQ(c.backend().entry(sql), first);
    // Many other statements push it out of the cache; it still runs.
    for (std::size_t i = 0; i < Backend::kCacheLimit + 10; ++i) value("SELECT " + std::to_string(i) + " X FROM DUAL");
    EXPECT_LE(c.backend().cacheSize(), Backend::kCacheLimit);
    a.param("K").setInteger(2);
    // After all those statements Query a still opens and returns its row, even though its entry
    // may have left the cache.
    EXPECT_EQ(rows(a), std::vector<std::string>{"dois"});
}

// statementHook receives the SQL exactly as written, with the dotted name, not the translated one.
// An exception thrown from the hook reaches the caller as a DatabaseError with the same message.
TEST_P(Connections, StatementHookSeesTheOriginalTextAndCanFailIt) {
    exec("CREATE TABLE ZELTA__T (X NUMBER)");
    std::vector<std::string> seen;
    c.statementHook = [&](const std::string& sql) {
        seen.push_back(sql);
        if (sql.find("/*FAIL*/") != std::string::npos) throw std::runtime_error("injected fault");
    };
    c.execute("INSERT INTO ZELTA.T VALUES (1)");
    try {
        c.execute("INSERT /*FAIL*/ INTO ZELTA.T VALUES (2)");
        FAIL();
    } catch (const cob::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "injected fault");
    }
    // Only the first insert reached the table, so the hook's throw stopped the second one before
    // it ran.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ZELTA.T"), "1");
    EXPECT_EQ(seen[0], "INSERT INTO ZELTA.T VALUES (1)");
    EXPECT_EQ(seen[1], "INSERT /*FAIL*/ INTO ZELTA.T VALUES (2)");
}

// A duplicate key is reported with the Oracle code ORA-00001. A missing table's message names it
// in its translated, double-underscore form.
TEST_P(Connections, DatabaseErrorsCarryTheMessage) {
    exec("CREATE TABLE T (X NUMBER PRIMARY KEY)");
    exec("INSERT INTO T VALUES (1)");
    EXPECT_NE(errorOf("INSERT INTO T VALUES (1)").find("ORA-00001"), std::string::npos);
    EXPECT_NE(errorOf("SELECT * FROM ZELTA.NAO_EXISTE").find("ZELTA__NAO_EXISTE"), std::string::npos);
}

// This runs on SQLite only. A function passed to addSqliteInitializer runs for each sqlite3 handle
// opened afterwards; closing and reopening makes one new handle, so the counter rises by exactly 1
// and the registered SQL function answers 42.
TEST_F(ConnectionTest, InitializersRunOnEveryNewHandle) {
    // The counter is static so the captureless lambda can reach it without capturing anything.
    static int runs = 0;
    addSqliteInitializer([](sqlite3* db) {
        ++runs;
        sqlite3_create_function_v2(
            db, "cob_test_init_marker", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 42); }, nullptr, nullptr, nullptr);
    });
    // The count before reopening; only the reopen below is measured.
    int before = runs;
    c.close();
    c.open();
    EXPECT_EQ(runs, before + 1);
    EXPECT_EQ(value("SELECT cob_test_init_marker() X FROM DUAL"), "42");
    EXPECT_NE(sqliteHandle(c), nullptr);
}

}  // namespace
}  // namespace cob::db::test
