// Processing a return on the host stand-in: the whole run (confirmation, walk,
// postings, log, commit, the lines read again), at several numbers of titles
// and lines, against its baseline: the same lines as the keyed reads and
// writes a posting cannot avoid, in raw SQLite on the same database.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_comum.h"
#include "core/datetime.h"
#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/processamento.h"

namespace {

using namespace cob;
using bench::Pasta;

void executar(db::Connection& c, const std::string& sql) { c.execute(sql); }

// The prepared database: company, account, `titulos` titles and a return of
// `linhas` lines, line i for title i mod titulos + 1. The last line of each
// title settles it; the lines before it report an entry confirmation (an
// instruction without a receipt), so every line posts.
void preparaBanco(const std::string& arquivo, long titulos, long linhas) {
    hostdb::install();
    hostdb::createHostDatabase(arquivo, false, true, "SENHAPARABENCHMARK0123456789A");
    db::Connection c;
    c.setParam("SERVER NAME", "sqlite:" + arquivo);
    c.open();
    // Fixed rows the run looks up: company 1, bank 237, account 10 of type SM, the parameters,
    // instruction code 6 with LIQUIDA_TITULO 1 and code 2 with 0, and return 1. Execucao's
    // overrides return these same keys.
    executar(c, "INSERT INTO ZELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa')");
    executar(c, "INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Bradesco')");
    executar(c, "INSERT INTO ZELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 237, '1')");
    executar(c, "INSERT INTO ZELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, "
                "NUMERO_CONTA, TIPO_REMESSA) VALUES (10, 1, 1, 5555, 'SM')");
    executar(c, "INSERT INTO ZELTA_FIN.PARAMETROS (ID_PARAMETRO, CODIGO_EMPRESA, TIPO_DESCONTO_COBRANCA, "
                "TIPO_ACRESCIMO_COBRANCA) VALUES (1, 1, 'D', 'A')");
    executar(c, "INSERT INTO ZELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA) "
                "VALUES (6, 'Liquidação', 0)");
    executar(c, "INSERT INTO ZELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA) "
                "VALUES (2, 'Entrada confirmada', 0)");
    executar(c, "INSERT INTO ZELTA_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, "
                "LIQUIDA_TITULO) VALUES (237, 6, 6, 1)");
    executar(c, "INSERT INTO ZELTA_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, "
                "LIQUIDA_TITULO) VALUES (237, 2, 2, 0)");
    executar(c, "INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, "
                "SEQUENCIAL_CONTA_CORRENTE) VALUES (1, 237, 1, 10)");
    // The title and line inserts share one transaction, committed at the end. The fixed rows above
    // were executed before it began.
    db::Transaction t(c);
    db::Query titulo(c);
    titulo.setSql("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
                  "CODIGO_BANCO, VALOR) VALUES (:T, :N, 1, 237, :V)");
    db::Query linha(c);
    linha.setSql(
        "INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, CODIGO_EMPRESA, LINHA, "
        "NOSSO_NUMERO, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_CONTA_ORIGINAL, "
        "CODIGO_OCORRENCIA, DATA_MOVIMENTO, VALOR_PAGO, VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_BRUTO, VALOR_TITULO, "
        "NUMERO_TITULO, ATUALIZA_NOSSO_NUMERO, CODIGO_TIPO_BAIXA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, "
        "EXECUTA_RET_INSTRUCAO, EXECUTA_MOV_BANCARIO, EXCLUIDO, VENCIDO) VALUES (:ID, 1, 1, :L, :NN, :T, 10, 10, :O, "
        ":D, :V, 0, 0, :V, :V, :N, 1, 1, 50, 'CR', 1, :M, 0, 0)");
    const DateTime movimento = DateTime::fromDate(2026, 3, 1);
    // A title's value comes from its number and repeats every 997 titles. Title 2 is 10.0 + 2 ×
    // 0.29 = 10.58, and title 997 is back to 10.0.
    auto valor = [](long t) { return 10.0 + (t % 997) * 0.29; };
    // Title numbers run from 1. NUMERO_TITULO is NF followed by the number, and each line repeats
    // it for its title.
    for (long i = 1; i <= titulos; ++i) {
        titulo.param("T").setFloat(static_cast<double>(i));
        titulo.param("N").setText("NF" + std::to_string(i));
        titulo.param("V").setFloat(valor(i));
        titulo.execSql();
    }
    for (long i = 0; i < linhas; ++i) {
        const long t = i % titulos + 1;
        const bool liquida = i + titulos >= linhas;
        linha.param("ID").setFloat(static_cast<double>(i + 1));
        linha.param("L").setFloat(static_cast<double>(i + 1));
        // NOSSO_NUMERO is 900000 plus the title number, so all lines of one title share one value.
        linha.param("NN").setText(std::to_string(900000 + t));
        linha.param("T").setFloat(static_cast<double>(t));
        // Occurrence 6 is the settling instruction and 2 the entry confirmation. A settling line
        // carries the title's value as paid, gross and title value. It also carries
        // EXECUTA_MOV_BANCARIO 1, which the baseline reads to decide on the movement and receipt
        // inserts.
        linha.param("O").setInteger(liquida ? 6 : 2);
        linha.param("D").setDateTime(movimento);
        linha.param("V").setFloat(liquida ? valor(t) : 0.0);
        linha.param("N").setText("NF" + std::to_string(t));
        linha.param("M").setInteger(liquida ? 1 : 0);
        linha.execSql();
    }
    t.commit();
}

// The objects of one run: the register row, the lines, the log; they are
// what the run works on, with no screen around them.
struct Execucao : retorno_ui::AlvoProcessamento {
    // The connection is declared first so that it is destroyed last, after the processing, log and
    // datasets built on it are gone.
    std::unique_ptr<db::Connection> c = std::make_unique<db::Connection>();
    std::unique_ptr<db::ClientDataSet> registro_, linhas;
    std::unique_ptr<retorno_ui::LogRetorno> log_;
    HeadlessUi ui_;
    std::unique_ptr<retorno_ui::ProcessamentoRetorno> processamento;
    // These are the statement counts of this run, kept by the hook below. BM_ProcessaRetorno
    // reports only the last iteration's counts.
    long leituras = 0, escritas = 0;

    Execucao(const std::string& banco, long quantidade) {
        c->setParam("SERVER NAME", "sqlite:" + banco);
        c->open();
        // The register row is keyed on SEQUENCIAL_RETORNO and opened for return 1, the row
        // preparaBanco inserted.
        registro_ = std::make_unique<db::ClientDataSet>(*c, "Main_CDS");
        registro_->setSql("SELECT * FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
        registro_->afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"SEQUENCIAL_RETORNO"}); };
        registro_->param("SEQUENCIAL_RETORNO").setFloat(1);
        registro_->Open();
        linhas = std::make_unique<db::ClientDataSet>(*c, "cdsRetorno");
        // These are the lines of return 1, keyed on ID_ARQUIVO_RETORNO. Edits to them are written
        // to the update table set next.
        linhas->setSql("select a.* from zelta_fin.arquivo_retorno a where a.sequencial_retorno = :sequencial_retorno");
        linhas->setUpdateTableName("ZELTA_FIN.ARQUIVO_RETORNO");
        linhas->afterOpen = [](db::ClientDataSet& ds) {
            db::SetFlagKey(ds, {"ID_ARQUIVO_RETORNO"});
            db::SetFlagField(ds, {"SITUACAO", "REJEITADO"}, 0);
        };
        // Each post on a line is applied straight away, so the run's line updates reach the
        // database post by post rather than in one batch.
        linhas->afterPost = [](db::ClientDataSet& ds) { ds.ApplyUpdates(-1); };
        linhas->param("sequencial_retorno").setFloat(1);
        linhas->Open();
        log_ = std::make_unique<retorno_ui::LogRetorno>(*c);
        log_->abrir(1);
        log_->registraImportacao("bench.ret", static_cast<int>(quantidade));
        // One queued yes answers the run's confirmation, so the run goes on without a screen.
        ui_.answers = {AnsYes};
        // Everything above, including the opens and the log's import entry, happens before the
        // statement hook is attached, so none of those statements are counted.
        processamento = std::make_unique<retorno_ui::ProcessamentoRetorno>(*this);
        // What the library sends, by kind (the host routines' own work is not seen here).
        c->statementHook = [this](const std::string& sql) {
            // A statement counts as a read when its first character past blanks and opening
            // parentheses is S or s; anything else counts as a write, so BEGIN and COMMIT are
            // writes.
            const auto p = sql.find_first_not_of(" \t\r\n(");
            if (p != std::string::npos && (sql[p] == 'S' || sql[p] == 's'))
                ++leituras;
            else
                ++escritas;
        };
    }

    // The overrides hand the processing the objects built above and the keys preparaBanco wrote:
    // return 1, company 1, bank 237 and account type SM.
    db::Connection& conexao() override { return *c; }
    Ui& ui() override { return ui_; }
    db::ClientDataSet& linhasRetorno() override { return *linhas; }
    retorno_ui::LogRetorno& log() override { return *log_; }
    db::ClientDataSet* registro() override { return registro_.get(); }
    double sequencialRetorno() override { return 1; }
    double codigoEmpresa() override { return 1; }
    double codigoBanco() override { return 237; }
    std::string tipoRemessaConta() override { return "SM"; }
    std::string arquivoImportado() override { return ""; }
};

void BM_ProcessaRetorno(benchmark::State& state) {
    // range(0) is the number of titles and range(1) the number of lines, in the order tamanhos
    // passes them.
    const long titulos = state.range(0), quantidade = state.range(1);
    Pasta pasta;
    const std::string modelo = (pasta.path / "modelo.db").string();
    const std::string banco = (pasta.path / "host.db").string();
    // The model is built once per size, outside the iteration loop.
    preparaBanco(modelo, titulos, quantidade);
    bool confirmado = true;
    long leituras = 0, escritas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Copying the model and building Execucao are untimed. Each timed call therefore starts on
        // a fresh copy whose lines have not been processed, so every iteration does the same work.
        std::filesystem::copy_file(modelo, banco, std::filesystem::copy_options::overwrite_existing);
        auto e = std::make_unique<Execucao>(banco, quantidade);
        state.ResumeTiming();

        // Once false, confirmado stays false. One iteration that does not end Confirmado with
        // every line processed fails the whole benchmark.
        confirmado = confirmado &&
                     e->processamento->B_ProcessarRetornoClick() == retorno_ui::ResultadoProcessamento::Confirmado &&
                     e->processamento->processados() == quantidade;

        state.PauseTiming();
        // The counts are read before the reset, and the teardown stays untimed.
        leituras = e->leituras;
        escritas = e->escritas;
        e.reset();
        state.ResumeTiming();
    }
    if (!confirmado) state.SkipWithError("the run did not commit every line");
    state.counters["linhas"] = static_cast<double>(quantidade);
    // kIsRate divides lines × iterations by the elapsed time. For example, 1000 lines over 5
    // iterations in 2 s gives 2500 lines/s.
    state.counters["linhas/s"] =
        benchmark::Counter(static_cast<double>(quantidade * state.iterations()), benchmark::Counter::kIsRate);
    // These are per-line averages from the last iteration: 5000 reads over 1000 lines gives 5.
    state.counters["leituras/linha"] = static_cast<double>(leituras) / static_cast<double>(quantidade);
    state.counters["escritas/linha"] = static_cast<double>(escritas) / static_cast<double>(quantidade);
}

// The baseline: per line, the keyed reads and writes a posting cannot avoid
// (the title, its borderô, the instruction and its complement type; the log
// item, the line's state, the title's three flags, the instruction, and for a
// settling line the bank movement and the receipt), prepared once, in one
// transaction, on the same database.
void BM_SqliteBruto(benchmark::State& state) {
    const long titulos = state.range(0), quantidade = state.range(1);
    Pasta pasta;
    const std::string modelo = (pasta.path / "modelo.db").string();
    const std::string banco = (pasta.path / "host.db").string();
    // The baseline uses the same model as the processing benchmark, so both work on identical
    // rows.
    preparaBanco(modelo, titulos, quantidade);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(modelo, banco, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        // The copied file is opened read-write without the create flag.
        sqlite3_open_v2(banco.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        auto prepara = [&](const char* sql) {
            sqlite3_stmt* st = nullptr;
            // Any statement that fails to prepare aborts the whole benchmark process, not just
            // this run.
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
            return st;
        };
        // All nine statements are prepared before timing resumes. Only binding, stepping and the
        // transaction are timed.
        sqlite3_stmt* linha = prepara(
            "SELECT ID_ARQUIVO_RETORNO, SEQUENCIAL_TITULO_RECEBER, CODIGO_OCORRENCIA, VALOR_PAGO, "
            "EXECUTA_MOV_BANCARIO FROM ZELTA_FIN__ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = 1 ORDER BY "
            "ID_ARQUIVO_RETORNO");
        sqlite3_stmt* titulo = prepara(
            "SELECT DATA_BAIXA, SEQUENCIAL_BORDERO, VALOR FROM ZELTA_FIN__TITULO_RECEBER WHERE "
            "SEQUENCIAL_TITULO_RECEBER = ?1");
        sqlite3_stmt* instrucao = prepara(
            "SELECT IB.CODIGO_INSTRUCAO_COBRANCA, IC.TIPO_COMPLEMENTO FROM ZELTA_FIN__INSTRUCAO_BANCO IB, "
            "ZELTA_FIN__INSTRUCAO_COBRANCA IC WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA "
            "AND IB.CODIGO_BANCO = 237 AND IB.CODIGO_INSTRUCAO = ?1");
        sqlite3_stmt* item = prepara(
            "INSERT INTO ZELTA_FIN__LOG_RETORNO_ITEM (ID_LOG_RETORNO_ITEM, ID_LOG_RETORNO, SEQUENCIAL_TITULO_RECEBER, "
            "CODIGO_OCORRENCIA, VALOR_PAGO, LIQUIDADO) VALUES (?1, 1, ?2, ?3, ?4, ?5)");
        sqlite3_stmt* situacao = prepara(
            "UPDATE ZELTA_FIN__ARQUIVO_RETORNO SET SITUACAO = 'O' WHERE ID_ARQUIVO_RETORNO = ?1");
        sqlite3_stmt* flags = prepara(
            "UPDATE ZELTA_FIN__TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = NULL, IDENTIFICADOR_TITULO_BANCO = "
            "IFNULL(IDENTIFICADOR_TITULO_BANCO, NULL) WHERE SEQUENCIAL_TITULO_RECEBER = ?1");
        sqlite3_stmt* instrucaoTitulo = prepara(
            "INSERT INTO ZELTA_FIN__INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
            "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_RETORNO, COMPLEMENTO) VALUES (?1, ?2, ?3, 1, '-')");
        sqlite3_stmt* movimento = prepara(
            "INSERT INTO ZELTA_FIN__MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, CODIGO_HISTORICO, "
            "VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_EMPRESA) VALUES (?1, 'R', 50, ?2, 10, "
            "'2026-03-01 00:00:00', 1)");
        sqlite3_stmt* recebimento = prepara(
            "INSERT INTO ZELTA_FIN__RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
            "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES "
            "(?1, ?2, ?1, 1, '2026-03-01 00:00:00', ?3, ?3)");
        state.ResumeTiming();

        // This steps a statement to its end, discarding any rows, then resets it so it can be
        // bound and stepped again for the next line.
        auto passo = [&](sqlite3_stmt* st) {
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_reset(st);
        };
        // BEGIN IMMEDIATE takes the write lock up front. Every line posts inside this one
        // transaction.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        long n = 0;
        while (sqlite3_step(linha) == SQLITE_ROW) {
            ++n;
            const auto id = sqlite3_column_int64(linha, 0);
            const auto t = sqlite3_column_int64(linha, 1);
            const auto ocorrencia = sqlite3_column_int64(linha, 2);
            const double valor = sqlite3_column_double(linha, 3);
            const bool liquida = sqlite3_column_int(linha, 4) == 1;
            // The title and instruction reads run twice each. They stand for the two keyed reads
            // of each kind that the baseline counts for a posting.
            for (int k = 0; k < 2; ++k) {  // settled? borderô?
                sqlite3_bind_int64(titulo, 1, t);
                passo(titulo);
            }
            for (int k = 0; k < 2; ++k) {  // translation, complement type
                sqlite3_bind_int64(instrucao, 1, ocorrencia);
                passo(instrucao);
            }
            sqlite3_bind_int64(item, 1, id);
            sqlite3_bind_int64(item, 2, t);
            sqlite3_bind_int64(item, 3, ocorrencia);
            sqlite3_bind_double(item, 4, valor);
            sqlite3_bind_int(item, 5, liquida);
            passo(item);
            sqlite3_bind_int64(situacao, 1, id);
            passo(situacao);
            sqlite3_bind_int64(flags, 1, t);
            passo(flags);
            // The line's id keys the instruction row, and below it also keys both the bank
            // movement and the receipt. Since ids are distinct per line, each line's new keys are
            // distinct within a run.
            sqlite3_bind_int64(instrucaoTitulo, 1, id);
            sqlite3_bind_int64(instrucaoTitulo, 2, t);
            sqlite3_bind_int64(instrucaoTitulo, 3, ocorrencia);
            passo(instrucaoTitulo);
            // Only settling lines, those with EXECUTA_MOV_BANCARIO 1, add the bank movement and
            // the receipt, both at the paid value.
            if (liquida) {
                sqlite3_bind_int64(movimento, 1, id);
                sqlite3_bind_double(movimento, 2, valor);
                passo(movimento);
                sqlite3_bind_int64(recebimento, 1, id);
                sqlite3_bind_int64(recebimento, 2, t);
                sqlite3_bind_double(recebimento, 3, valor);
                passo(recebimento);
            }
        }
        sqlite3_reset(linha);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // n counts the lines the driving query returned. Any count other than quantidade marks the
        // benchmark as failed.
        if (n != quantidade) state.SkipWithError("lines missing");

        state.PauseTiming();
        // Finalizing and closing are untimed. Each iteration prepares its statements again on its
        // new copy.
        for (auto* st : {linha, titulo, instrucao, item, situacao, flags, instrucaoTitulo, movimento, recebimento})
            sqlite3_finalize(st);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["linhas"] = static_cast<double>(quantidade);
    state.counters["linhas/s"] =
        benchmark::Counter(static_cast<double>(quantidade * state.iterations()), benchmark::Counter::kIsRate);
}

void tamanhos(benchmark::internal::Benchmark* b) {
    // Each pair from bench::tamanhos becomes one run of each benchmark, labelled titulos and
    // linhas.
    b->ArgNames({"titulos", "linhas"});
    // A title settles once: the lines of a return need as many titles as the
    // last occurrence of each can settle, which every size here has.
    for (const auto& [titulos, linhas] : bench::tamanhos()) b->Args({titulos, linhas});
}

// Both benchmarks take the same sizes and a fixed iteration count, reported in milliseconds, so
// their lines/s figures compare directly.
BENCHMARK(BM_SqliteBruto)->Apply(tamanhos)->Iterations(bench::iteracoes())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessaRetorno)->Apply(tamanhos)->Iterations(bench::iteracoes())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return cob::bench::principal(argc, argv, {{"BM_ProcessaRetorno", "BM_SqliteBruto"}});
}
