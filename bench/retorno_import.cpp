// Importing a 20 000-line Bradesco return into the stand-in with every lookup
// (title, account, title data, settlement test, the stored row). Reports lines
// per second and the share of the time spent outside the database (reading
// and parsing the file), the rest being the database work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/headless_ui.h"
#include "core/win1252.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"
#include "retorno/registro_retorno.h"

namespace {

using namespace cob;

constexpr int kLinhas = 20000;

std::string registro(const std::vector<std::pair<int, std::string>>& campos) {
    std::string r(400, ' ');
    for (const auto& [pos, t] : campos) r.replace(static_cast<std::size_t>(pos - 1), t.size(), t);
    return r;
}

std::string zeros(long long v, std::size_t n) {
    std::string s = std::to_string(v);
    return std::string(n > s.size() ? n - s.size() : 0, '0') + s;
}

class Contexto : public retorno::ContextoImportacao {
public:
    Contexto(db::Connection& c, HeadlessUi& ui, std::string arquivo)
        : ui_(ui), arquivo_(std::move(arquivo)), registro_(c), servicos_(c, ui, [] {
              return retorno::RetornoAtual{1, 237};
          }) {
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
    retorno::RegistroRetorno& registro() { return registro_; }

private:
    HeadlessUi& ui_;
    std::string arquivo_;
    retorno::RegistroRetorno registro_;
    retorno::ServicosRetorno servicos_;
};

struct Ambiente {
    std::filesystem::path pasta;
    std::string arquivo;
    db::Connection c;

    Ambiente() {
        std::string modelo = (std::filesystem::temp_directory_path() / "cobranca-bench-XXXXXX").string();
        if (!::mkdtemp(modelo.data())) std::abort();
        pasta = modelo;
        ::setenv("COBRANCA_CONFIG", (pasta / "cobranca.conf").c_str(), 1);
        hostdb::install();
        const auto banco = (pasta / "host.db").string();
        hostdb::createHostDatabase(banco, true, true, "SENHADOBENCHMARKDERETORNO0123");
        c.setParam("SERVER NAME", "sqlite:" + banco);
        c.open();
        c.execute("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0");
        {
            db::Transaction t(c);
            db::Query q(c);
            q.setSql("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, "
                     "NUMERO_TITULO_BANCO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_BANCO, "
                     "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, VALOR, DATA_VENCIMENTO) VALUES "
                     "(:K, :N, :NN, 1, 1, 237, 1, 1, 100, SYSDATE)");
            for (int i = 0; i < kLinhas; ++i) {
                q.param("K").setInteger(100000 + i);
                q.param("N").setText("B-" + std::to_string(i));
                q.param("NN").setText(zeros(500000 + i, 11));
                q.execSql();
            }
            t.commit();
        }
        arquivo = (pasta / "CB010101.RET").string();
        std::ofstream f(arquivo, std::ios::binary);
        f << registro({{1, "02RETORNO01COBRANCA"}, {395, "000001"}}) << "\r\n";
        for (int i = 0; i < kLinhas; ++i) {
            // Nine in ten lines carry the title key; the others are found by the nosso número.
            const std::string seu = i % 10 ? "0000000001" + zeros(100000 + i, 15) : std::string(25, ' ');
            f << registro({{1, "1"},
                           {21, "00090339100123456"},
                           {38, seu},
                           {71, zeros(500000 + i, 11)},
                           {109, i % 3 ? "06" : "02"},
                           {111, "101226"},
                           {176, "0000000000150"},
                           {254, "0000000010000"},
                           {296, "111226"},
                           {319, "00"},
                           {395, zeros(i + 2, 6)}})
              << "\r\n";
        }
        f << registro({{1, "9201237"}, {395, zeros(kLinhas + 2, 6)}}) << "\r\n";
    }
    ~Ambiente() {
        c.close();
        std::error_code ec;
        std::filesystem::remove_all(pasta, ec);
    }
};

void BM_ImportaRetornoBradesco(benchmark::State& state) {
    static Ambiente amb;
    const auto* layout = retorno::LayoutRetornoPorNome("bradesco");
    HeadlessUi ui;
    double segundosTotal = 0, segundosLeitura = 0;
    for (auto _ : state) {
        state.PauseTiming();
        amb.c.execute("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        Contexto ctx(amb.c, ui, amb.arquivo);
        ctx.registro().abre(1);
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        retorno::ImportaRetorno(*layout, ctx);
        const auto t1 = std::chrono::steady_clock::now();
        segundosTotal += std::chrono::duration<double>(t1 - t0).count();

        // The same file read twice and parsed, without any database work.
        const auto t2 = std::chrono::steady_clock::now();
        for (int leitura = 0; leitura < 2; ++leitura) {
            Win1252Reader leitor(amb.arquivo);
            while (auto l = leitor.readLine())
                if (leitura == 1 && retorno::EhRegistroDetalhe(*layout, *l))
                    benchmark::DoNotOptimize(retorno::LeDetalhe(layout->detalhe, *l));
        }
        segundosLeitura += std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count();
        if (ctx.registro().quantidade() != kLinhas) state.SkipWithError("rows missing");
    }
    state.counters["linhas_por_segundo"] =
        benchmark::Counter(static_cast<double>(kLinhas) * static_cast<double>(state.iterations()) / segundosTotal);
    state.counters["fracao_banco"] = 1.0 - segundosLeitura / segundosTotal;
}
BENCHMARK(BM_ImportaRetornoBradesco)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
