// Processing a return of 5 000 settling lines on the host stand-in: the whole
// run (confirmation, walk, postings, log, commit), reported as lines per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/datetime.h"
#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/processamento.h"

namespace {

using namespace cob;
constexpr int kLinhas = 5000;

struct Pasta {
    std::filesystem::path path;
    Pasta() {
        std::string modelo = (std::filesystem::temp_directory_path() / "cobranca-bench-XXXXXX").string();
        if (!::mkdtemp(modelo.data())) std::abort();
        path = modelo;
    }
    ~Pasta() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void executar(db::Connection& c, const std::string& sql) { c.execute(sql); }

// The prepared database: company, account, 5 000 titles and a return with one
// settling line per title.
void preparaBanco(const std::string& arquivo) {
    hostdb::install();
    hostdb::createHostDatabase(arquivo, false, true, "SENHAPARABENCHMARK0123456789A");
    db::Connection c;
    c.setParam("SERVER NAME", "sqlite:" + arquivo);
    c.open();
    executar(c, "INSERT INTO ZELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa')");
    executar(c, "INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Bradesco')");
    executar(c, "INSERT INTO ZELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 237, '1')");
    executar(c, "INSERT INTO ZELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, "
                "NUMERO_CONTA, TIPO_REMESSA) VALUES (10, 1, 1, 5555, 'SM')");
    executar(c, "INSERT INTO ZELTA_FIN.PARAMETROS (ID_PARAMETRO, CODIGO_EMPRESA, TIPO_DESCONTO_COBRANCA, "
                "TIPO_ACRESCIMO_COBRANCA) VALUES (1, 1, 'D', 'A')");
    executar(c, "INSERT INTO ZELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA) "
                "VALUES (6, 'Liquidação', 0)");
    executar(c, "INSERT INTO ZELTA_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, "
                "LIQUIDA_TITULO) VALUES (237, 6, 6, 1)");
    executar(c, "INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, "
                "SEQUENCIAL_CONTA_CORRENTE) VALUES (1, 237, 1, 10)");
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
        "EXECUTA_RET_INSTRUCAO, EXECUTA_MOV_BANCARIO, EXCLUIDO, VENCIDO) VALUES (:ID, 1, 1, :L, :NN, :T, 10, 10, 6, "
        ":D, :V, 0, 0, :V, :V, :N, 1, 1, 50, 'CR', 1, 1, 0, 0)");
    const DateTime movimento = DateTime::fromDate(2026, 3, 1);
    for (int i = 1; i <= kLinhas; ++i) {
        const double valor = 10.0 + (i % 997) * 0.29;
        titulo.param("T").setFloat(i);
        titulo.param("N").setText("NF" + std::to_string(i));
        titulo.param("V").setFloat(valor);
        titulo.execSql();
        linha.param("ID").setFloat(i);
        linha.param("L").setFloat(i);
        linha.param("NN").setText(std::to_string(900000 + i));
        linha.param("T").setFloat(i);
        linha.param("D").setDateTime(movimento);
        linha.param("V").setFloat(valor);
        linha.param("N").setText("NF" + std::to_string(i));
        linha.execSql();
    }
    t.commit();
}

void BM_ProcessaRetorno(benchmark::State& state) {
    Pasta pasta;
    const std::string modelo = (pasta.path / "modelo.db").string();
    const std::string banco = (pasta.path / "host.db").string();
    preparaBanco(modelo);
    bool confirmado = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(modelo, banco, std::filesystem::copy_options::overwrite_existing);
        auto c = std::make_unique<db::Connection>();
        c->setParam("SERVER NAME", "sqlite:" + banco);
        c->open();
        db::ClientDataSet registro(*c, "Main_CDS");
        registro.setSql("SELECT * FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
        registro.afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"SEQUENCIAL_RETORNO"}); };
        registro.param("SEQUENCIAL_RETORNO").setFloat(1);
        registro.Open();
        db::ClientDataSet linhas(*c, "cdsRetorno");
        linhas.setSql("select a.* from zelta_fin.arquivo_retorno a where a.sequencial_retorno = :sequencial_retorno");
        linhas.setUpdateTableName("ZELTA_FIN.ARQUIVO_RETORNO");
        linhas.afterOpen = [](db::ClientDataSet& ds) {
            db::SetFlagKey(ds, {"ID_ARQUIVO_RETORNO"});
            db::SetFlagField(ds, {"SITUACAO", "REJEITADO"}, 0);
        };
        linhas.afterPost = [](db::ClientDataSet& ds) { ds.ApplyUpdates(-1); };
        linhas.param("sequencial_retorno").setFloat(1);
        linhas.Open();
        retorno_ui::LogRetorno log(*c);
        log.abrir(1);
        log.registraImportacao("bench.ret", kLinhas);
        HeadlessUi ui;
        ui.answers = {AnsYes};
        retorno_ui::ContextoProcessamento ctx;
        ctx.connection = c.get();
        ctx.ui = &ui;
        ctx.cdsRetorno = &linhas;
        ctx.log = &log;
        ctx.registro = &registro;
        ctx.sequencialRetorno = 1;
        ctx.codigoEmpresa = 1;
        ctx.codigoBanco = 237;
        retorno_ui::ProcessamentoRetorno processamento(ctx);
        state.ResumeTiming();

        confirmado = confirmado &&
                     processamento.B_ProcessarRetornoClick() == retorno_ui::ResultadoProcessamento::Confirmado &&
                     processamento.processados() == kLinhas;
    }
    if (!confirmado) state.SkipWithError("the run did not commit every line");
    state.counters["linhas/s"] =
        benchmark::Counter(static_cast<double>(kLinhas) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessaRetorno)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
