// Importing a Bradesco return into the stand-in with every lookup (title,
// account, title data, settlement test, the stored row), at several numbers of
// titles and lines, against its baseline: the same number of lines, each as
// twenty keyed reads and one insert in raw SQLite on the same database, in one
// transaction. The cost per line should not grow with either number.
//
// With COBRANCA_BENCH_POSTGRES the same import runs on a PostgreSQL server too
// (BM_ImportaRetornoPostgres; compare wall times: the server does the work).
//
// Of the lines, eight in ten carry the title key, one in ten is found by the
// digits of its nosso número and one in twenty names a title the database does
// not have (every attempt runs, the printed-number one included).
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench_comum.h"
#include "bench_postgres.h"
#include "core/headless_ui.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"
#include "retorno/registro_retorno.h"

namespace {

using namespace cob;
using bench::zeros;

// Builds a record of 400 spaces and writes each field at its 1-based position: {395, "000001"}
// fills the last six characters.
std::string registro(const std::vector<std::pair<int, std::string>>& campos) {
    std::string r(400, ' ');
    for (const auto& [pos, t] : campos) r.replace(static_cast<std::size_t>(pos - 1), t.size(), t);
    return r;
}

// Import context with fixed answers: layout 1, bank 237, no progress display. The row destination
// and the services both work on the given connection.
class Contexto : public retorno::ContextoImportacao {
public:
    // Members initialise in declaration order, so registro_ exists before servicos_. The services
    // are told that the current return is {1, 237}.
    Contexto(db::Connection& c, HeadlessUi& ui, std::string arquivo)
        : ui_(ui), arquivo_(std::move(arquivo)), registro_(c), servicos_(c, ui, [] {
              return retorno::RetornoAtual{1, 237};
          }) {
        // The return sequence and the company that the destination uses are pinned to 1.
        registro_.sequencialRetorno = [] { return 1.0; };
        registro_.empresaRetorno = [] { return 1.0; };
    }
    Ui& ui() override { return ui_; }
    std::string arquivoImportado() override { return arquivo_; }
    int layoutEscolhido() override { return 1; }
    double codigoBancoRetorno() override { return 237; }
    retorno::DestinoRetorno& registroLinhas() override { return registro_; }
    retorno::ServicosRetorno& servicos() override { return servicos_; }
    void inicioProgresso(int) override {}
    void passoProgresso() override {}
    // Exposes the concrete destination, so importa can open it and count its rows.
    retorno::RegistroRetorno& registro() { return registro_; }

private:
    HeadlessUi& ui_;
    std::string arquivo_;
    retorno::RegistroRetorno registro_;
    retorno::ServicosRetorno servicos_;
};

// Key of the first title. Title i has key 100000 + i, and the keyed return lines carry the same
// keys.
constexpr long kPrimeiraChave = 100000;

// A demo database with `titulos` Bradesco titles of account 1, and the return
// files, one per number of lines.
struct Ambiente {
    // Declared first, so the folder exists before the constructor writes the configuration path
    // into it. It is destroyed last, after pg has dropped the PostgreSQL database.
    bench::Pasta pasta;
    std::string banco;
    // Set only for a PostgreSQL environment; banco then stays empty.
    std::unique_ptr<bench::BancoPostgres> pg;
    std::string servidor;  // the SERVER NAME of its database
    long titulos;

    // Creates the host database on SQLite or PostgreSQL, then inserts n titles in one transaction:
    // bank 237, account 1, value 100, due at SYSDATE.
    Ambiente(long n, bool postgres) : titulos(n) {
        ::setenv("COBRANCA_CONFIG", (pasta.path / "cobranca.conf").c_str(), 1);
        hostdb::install();
        const char* senha = "SENHADOBENCHMARKDERETORNO0123";
        if (postgres) {
            pg = std::make_unique<bench::BancoPostgres>("cob_bench_retorno_" + std::to_string(n));
            servidor = pg->servidor();
            hostdb::createPostgresHostDatabase(servidor, true, true, senha);
        } else {
            banco = (pasta.path / "host.db").string();
            hostdb::createHostDatabase(banco, true, true, senha);
            servidor = "sqlite:" + banco;
        }
        db::Connection c;
        c.setParam("SERVER NAME", servidor);
        c.open();
        c.execute("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0");
        db::Transaction t(c);
        db::Query q(c);
        q.setSql("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, "
                 "NUMERO_TITULO_BANCO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_BANCO, "
                 "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, VALOR, DATA_VENCIMENTO) VALUES "
                 "(:K, :N, :NN, 1, 1, 237, 1, 1, 100, SYSDATE)");
        for (long i = 0; i < titulos; ++i) {
            q.param("K").setInteger(kPrimeiraChave + i);
            q.param("N").setText("B-" + std::to_string(i));
            // The 11-digit nosso número is 500000 + i, zero-padded: title 7 gets 00000500007.
            // Lines found by number carry that same value at position 71.
            q.param("NN").setText(zeros(500000 + i, 11));
            q.execSql();
        }
        t.commit();
    }

    // Writes the return file for a given line count once; later runs with the same count reuse it.
    std::string arquivo(long linhas) {
        const auto caminho = (pasta.path / ("CB" + std::to_string(linhas) + ".RET")).string();
        if (std::filesystem::exists(caminho)) return caminho;
        std::ofstream f(caminho, std::ios::binary);
        // Header record, with sequence 1.
        f << registro({{1, "02RETORNO01COBRANCA"}, {395, "000001"}}) << "\r\n";
        for (long i = 0; i < linhas; ++i) {
            // Lines cycle through the titles, so with fewer titles than lines each title appears
            // several times.
            const long t = i % titulos;
            const bool desconhecido = i % 20 == 19;
            const bool porNumero = !desconhecido && i % 10 == 0;
            // Keyed lines put "0000000001" and the 15-digit key at position 38: title 5 gives
            // 0000000001000000000100005. The other lines leave it blank.
            const std::string seu = desconhecido || porNumero ? std::string(25, ' ')
                                                              : "0000000001" + zeros(kPrimeiraChave + t, 15);
            // Unknown lines get 900000000 + i as their number, above every 500000 + title, so no
            // title matches. Code 02 goes on every third line, 06 on the rest.
            f << registro({{1, "1"},
                           {21, "00090339100123456"},
                           {38, seu},
                           {71, desconhecido ? zeros(900000000 + i, 11) : zeros(500000 + t, 11)},
                           {109, i % 3 ? "06" : "02"},
                           {111, "101226"},
                           {176, "0000000000150"},
                           {254, "0000000010000"},
                           {296, "111226"},
                           {319, "00"},
                           {395, zeros(i + 2, 6)}})
              << "\r\n";
        }
        // Trailer, with sequence linhas + 2 after the header (1) and the details (2 to linhas +
        // 1): 20 000 lines end at 20002.
        f << registro({{1, "9201237"}, {395, zeros(linhas + 2, 6)}}) << "\r\n";
        return caminho;
    }
};

// One environment per title count and backend, built on first use and kept until exit.
// BM_SqliteBruto and BM_ImportaRetorno at the same title count therefore share one SQLite
// database. unique_ptr keeps references valid as the map grows.
Ambiente& ambiente(long titulos, bool postgres = false) {
    static std::map<std::pair<long, bool>, std::unique_ptr<Ambiente>> ambientes;
    auto& a = ambientes[{titulos, postgres}];
    if (!a) a = std::make_unique<Ambiente>(titulos, postgres);
    return *a;
}

void importa(benchmark::State& state, bool postgres) {
    // range(0) is the title count and range(1) the line count, as named in tamanhos.
    const long titulos = state.range(0), linhas = state.range(1);
    Ambiente& amb = ambiente(titulos, postgres);
    const std::string arquivo = amb.arquivo(linhas);
    const auto* layout = retorno::LayoutRetornoPorNome("bradesco");
    db::Connection c;
    c.setParam("SERVER NAME", amb.servidor);
    c.open();
    HeadlessUi ui;
    double pico = 0;
    for (auto _ : state) {
        // Untimed preparation: clear the stored rows of the previous iteration, make a fresh
        // context, open the destination and reset the peak memory.
        state.PauseTiming();
        c.execute("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        auto ctx = std::make_unique<Contexto>(c, ui, arquivo);
        ctx->registro().abre(1);
        bench::zeraPicoMemoria();
        state.ResumeTiming();

        {
            // As every caller of the library imports: one transaction for the whole file.
            db::Transaction t(c);
            retorno::ImportaRetorno(*layout, *ctx);
            t.commit();
        }

        state.PauseTiming();
        // Peak resident memory of the import alone, kept as the largest over the iterations.
        pico = std::max(pico, bench::picoMemoriaMB());
        // Every line, the unknown ones included, must leave one stored row; any other count marks
        // the case failed.
        if (ctx->registro().quantidade() != linhas) state.SkipWithError("rows missing");
        // The context is freed while timing is paused, so its teardown is not timed.
        ctx.reset();
        state.ResumeTiming();
    }
    // Relatorio reads linhas to turn CPU time into lines per second, and pico_MB for its memory
    // column.
    state.counters["linhas"] = static_cast<double>(linhas);
    state.counters["linhas/s"] =
        benchmark::Counter(static_cast<double>(linhas * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}

void BM_ImportaRetorno(benchmark::State& state) { importa(state, false); }
void BM_ImportaRetornoPostgres(benchmark::State& state) { importa(state, true); }

// The same lines as keyed reads and one insert each, prepared once, in one
// transaction, on the same database.
void BM_SqliteBruto(benchmark::State& state) {
    // SQLite only: opens the file of the same non-PostgreSQL environment that importa uses.
    const long titulos = state.range(0), linhas = state.range(1);
    Ambiente& amb = ambiente(titulos);
    sqlite3* db = nullptr;
    sqlite3_open_v2(amb.banco.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    auto prepara = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
        return st;
    };
    // Four keyed reads, each bound with one number. The last three fold that number into small key
    // ranges with %.
    sqlite3_stmt* leituras[] = {
        prepara("SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_VENCIMENTO, NUMERO_TITULO_BANCO FROM "
                "ZELTA_FIN__TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = ?1"),
        prepara("SELECT SEQUENCIAL_CONTA_CORRENTE, NUMERO_CONTA, DIGITO FROM ZELTA_FIN__CONTA_CORRENTE WHERE "
                "SEQUENCIAL_CONTA_CORRENTE = ?1 % 3 + 1"),
        prepara("SELECT CODIGO_AGENCIA, DIGITO FROM ZELTA_FIN__AGENCIA WHERE SEQUENCIAL_AGENCIA = ?1 % 2 + 1"),
        prepara("SELECT LIQUIDA_TITULO FROM ZELTA_FIN__INSTRUCAO_BANCO WHERE CODIGO_BANCO = 237 AND "
                "CODIGO_INSTRUCAO = ?1 % 10"),
    };
    std::string colunas, valores;
    std::vector<std::pair<std::string, std::string>> tipos;  // name, declared type
    {
        // The insert takes its column list from the table itself, so it fills every column of
        // ARQUIVO_RETORNO in order.
        sqlite3_stmt* st = prepara("SELECT name, type FROM pragma_table_info('ZELTA_FIN__ARQUIVO_RETORNO')");
        while (sqlite3_step(st) == SQLITE_ROW) {
            tipos.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            colunas += (colunas.empty() ? "" : ", ") + tipos.back().first;
            valores += (valores.empty() ? "?" : ", ?");
        }
        sqlite3_finalize(st);
    }
    sqlite3_stmt* insercao =
        prepara(("INSERT INTO ZELTA_FIN__ARQUIVO_RETORNO (" + colunas + ") VALUES (" + valores + ")").c_str());
    long id = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the previous iteration's rows is untimed. BEGIN and COMMIT are timed, as the
        // import's transaction is.
        sqlite3_exec(db, "DELETE FROM ZELTA_FIN__ARQUIVO_RETORNO", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at the start, so the inserts never need to upgrade a read
        // lock.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        double soma = 0;
        for (long i = 0; i < linhas; ++i) {
            for (int k = 0; k < 20; ++k) {
                sqlite3_stmt* st = leituras[k % 4];
                sqlite3_bind_int64(st, 1, k % 4 == 0 ? kPrimeiraChave + (i + k) % titulos : i + k);
                // Every column of the result is read as a double, so the values are fetched and
                // not only located.
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int col = 0; col < sqlite3_column_count(st); ++col) soma += sqlite3_column_double(st, col);
                sqlite3_reset(st);
            }
            for (std::size_t col = 0; col < tipos.size(); ++col) {
                const int n = static_cast<int>(col) + 1;
                const std::string& tipo = tipos[col].second;
                // The first column gets a fresh id that keeps growing across iterations, and the
                // second gets 1. Text, date and other columns get constants or i % 7.
                if (col == 0)
                    sqlite3_bind_int64(insercao, n, ++id);
                else if (col == 1)
                    sqlite3_bind_int64(insercao, n, 1);
                else if (tipo.rfind("VARCHAR", 0) == 0)
                    sqlite3_bind_text(insercao, n, "0000500001", -1, SQLITE_STATIC);
                else if (tipo == "DATE")
                    sqlite3_bind_text(insercao, n, "2026-12-10 00:00:00", -1, SQLITE_STATIC);
                else
                    sqlite3_bind_int64(insercao, n, i % 7);
            }
            // A failed insert marks the case failed with SQLite's message, but the loop goes on.
            if (sqlite3_step(insercao) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insercao);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(soma);
    }
    for (auto* st : leituras) sqlite3_finalize(st);
    sqlite3_finalize(insercao);
    // Leaves the table empty for BM_ImportaRetorno, which shares this database.
    sqlite3_exec(db, "DELETE FROM ZELTA_FIN__ARQUIVO_RETORNO", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    state.counters["linhas"] = static_cast<double>(linhas);
    state.counters["linhas/s"] =
        benchmark::Counter(static_cast<double>(linhas * state.iterations()), benchmark::Counter::kIsRate);
}

// Names the two arguments, so run names end in /titulos:N/linhas:M. Relatorio uses that suffix to
// pair a measured case with its baseline.
void tamanhos(benchmark::internal::Benchmark* b) {
    b->ArgNames({"titulos", "linhas"});
    for (const auto& [titulos, linhas] : bench::tamanhos()) b->Args({titulos, linhas});
}

// Both cases get the same sizes and iteration count, so their run names differ only in the prefix.
BENCHMARK(BM_SqliteBruto)->Apply(tamanhos)->Iterations(bench::iteracoes())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportaRetorno)->Apply(tamanhos)->Iterations(bench::iteracoes())->Unit(benchmark::kMillisecond);

}  // namespace

// Registers the optional cases before principal runs every case and prints the ratios.
int main(int argc, char** argv) {
    // PostgreSQL cases run at the two smaller sizes only, timed by wall clock. Their names start
    // with BM_ImportaRetornoPostgres/, which never matches the BM_ImportaRetorno/ prefix, so they
    // get no ratio row.
    if (!cob::bench::servidorPostgres().empty())
        benchmark::RegisterBenchmark("BM_ImportaRetornoPostgres", BM_ImportaRetornoPostgres)
            ->ArgNames({"titulos", "linhas"})
            ->Args({1000, 20000})
            ->Args({20000, 20000})
            ->Iterations(cob::bench::iteracoes())
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    // The memory of a month of returns of a large company in one file.
    if (cob::bench::grande())
        benchmark::RegisterBenchmark("BM_ImportaRetornoMemoria", BM_ImportaRetorno)
            ->ArgNames({"titulos", "linhas"})
            ->Args({20000, 130000})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    // The memory case is paired with an empty baseline, which no run name matches, so its row
    // shows dashes beside its rate and peak.
    return cob::bench::principal(argc, argv,
                                 {{"BM_ImportaRetorno", "BM_SqliteBruto"}, {"BM_ImportaRetornoMemoria", ""}});
}
