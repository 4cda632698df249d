// A keyed lookup through the database layer against the same lookup through
// SQLite directly: the layer's cost is translation once, then binding and the
// typed row. With COBRANCA_BENCH_POSTGRES, the same lookup through the layer on
// a PostgreSQL server (wall time: the server does the work).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_postgres.h"
#include "db/connection.h"

namespace {

// Number of rows in the table. The lookups cycle through keys 1 to kRows, so every lookup finds a
// row.
constexpr int kRows = 10000;

// Creates the title table and fills it with kRows rows through the layer, inside one transaction.
// Both the SQLite case and the PostgreSQL case call it on a freshly made, empty database.
void preenche(const std::string& servidor) {
    cob::db::Connection c;
    c.setParam("SERVER NAME", servidor);
    c.open();
    c.execute("CREATE TABLE ZELTA_FIN__TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER(10) PRIMARY KEY, "
              "NUMERO_TITULO_BANCO VARCHAR2(30), VALOR NUMBER(15,2), DATA_VENCIMENTO DATE)");
    c.startTransaction();
    cob::db::Query q(c);
    // The insert names ZELTA_FIN.TITULO_RECEBER, but the table was created as
    // ZELTA_FIN__TITULO_RECEBER, and BM_DirectLookup reads it under that name. So on SQLite the
    // layer's dotted name reaches the double-underscore table.
    q.setSql("INSERT INTO ZELTA_FIN.TITULO_RECEBER VALUES (:K, :N, :V, :D)");
    for (int i = 1; i <= kRows; ++i) {
        q.param("K").setInteger(i);
        // The bank number is "000" followed by seven times the key: key 3 gives "00021".
        q.param("N").setText("000" + std::to_string(i * 7));
        q.param("V").setFloat(i * 1.25);
        // Month 1 + i % 12 and day 1 + i % 28 always form a valid date: key 13 gives 14 February
        // 2024.
        q.param("D").setDateTime(cob::DateTime::fromDate(2024, 1 + i % 12, 1 + i % 28));
        q.execSql();
    }
    c.commit();
}

// Scratch folder holding the SQLite file that preenche fills. The folder is removed when the
// static instance is destroyed at exit.
struct Fixture {
    std::string dir;
    std::string path;
    Fixture() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cob-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        path = dir + "/host.db";
        preenche("sqlite:" + path);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture() {
    // Built on the first call only, so both SQLite cases share one filled file and the fill is
    // paid once.
    static Fixture f;
    return f;
}

void lookups(benchmark::State& state, const std::string& servidor) {
    cob::db::Connection c;
    c.setParam("SERVER NAME", servidor);
    c.open();
    cob::db::Query q(c);
    q.setSql("SELECT T.NUMERO_TITULO_BANCO, T.VALOR, T.DATA_VENCIMENTO FROM ZELTA_FIN.TITULO_RECEBER T "
             "WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE");
    int key = 0;
    double sum = 0;
    for (auto _ : state) {
        // Keys run 1, 2, …, kRows, then wrap: from 0 the first key is 1, and after kRows the next
        // is 1 again.
        key = key % kRows + 1;
        q.param("CHAVE").setInteger(key);
        q.open();
        // Every field is read so that the layer builds the whole typed row, which the direct case
        // matches by copying its columns.
        sum += q.field("VALOR").toDouble();
        benchmark::DoNotOptimize(q.field("NUMERO_TITULO_BANCO"));
        benchmark::DoNotOptimize(q.field("DATA_VENCIMENTO"));
        // Closing before the next open lets the same prepared query run again with a new key.
        q.close();
    }
    benchmark::DoNotOptimize(sum);
}

void BM_LayerLookup(benchmark::State& state) { lookups(state, "sqlite:" + fixture().path); }
BENCHMARK(BM_LayerLookup);

void BM_LayerLookupPostgres(benchmark::State& state) {
    // Static, so the server database is created on the first run of this case and dropped when the
    // process exits.
    static cob::bench::BancoPostgres banco("cob_bench_lookup");
    // The comma operator runs preenche once, on first use, and leaves true to initialise the
    // static.
    static const bool cheio = (preenche(banco.servidor()), true);
    benchmark::DoNotOptimize(cheio);
    lookups(state, banco.servidor());
}
// The && short-circuits, so without COBRANCA_BENCH_POSTGRES nothing is registered. Real time is
// used because the work happens in the server process.
const bool registrado = !cob::bench::servidorPostgres().empty() &&
                        benchmark::RegisterBenchmark("BM_LayerLookupPostgres", BM_LayerLookupPostgres)->UseRealTime();

void BM_DirectLookup(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fixture().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT T.NUMERO_TITULO_BANCO, T.VALOR, T.DATA_VENCIMENTO FROM ZELTA_FIN__TITULO_RECEBER T "
                       "WHERE T.SEQUENCIAL_TITULO_RECEBER = ?1",
                       -1, &st, nullptr);
    int key = 0;
    double sum = 0;
    for (auto _ : state) {
        key = key % kRows + 1;
        sqlite3_bind_int64(st, 1, key);
        if (sqlite3_step(st) == SQLITE_ROW) {
            // The text columns are copied into strings, so the baseline also pays for
            // materialising each value and not only for the step.
            std::string numero(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sum += sqlite3_column_double(st, 1);
            std::string data(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            benchmark::DoNotOptimize(numero);
            benchmark::DoNotOptimize(data);
        }
        // The key is the primary key, so one step reads the only row. Reset rewinds the statement
        // so the next bind and step can run.
        sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_DirectLookup);

}  // namespace
