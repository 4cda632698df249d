// A Bradesco remittance of 100 000 rows from an in-memory dataset, against
// writing the very same records with the same writer and no formatting at all.
// The ratio printed at the end is what the record tables cost over plain I/O.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cobranca_remessa.h"
#include "core/headless_ui.h"
#include "core/win1252.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"
#include "remessa/linha.h"

namespace fs = std::filesystem;
using namespace cob::remessa;

namespace {

constexpr int kLinhas = 100000;

std::string seis(long n) {
    char b[16];
    std::snprintf(b, sizeof b, "%06ld", n);
    return b;
}

LinhaDados linha(int i) {
    return {
        {"CODIGO_EMPRESA_BANCO", "4567890"}, {"NOME_EMPRESA", "Indústria Cedro & Filhos Ltda"},
        {"DATA_REMESSA", "151226"}, {"NUMERO_REMESSA", "123"}, {"CARTEIRA_IMPRESSAO", "9"},
        {"PREFIXO_AGENCIA", "1234"}, {"CONTA_CORRENTE", "56789"}, {"DIGITO_CONTA_CORRENTE", "0"},
        {"SEU_NUMERO", "T-" + std::to_string(i)}, {"PORCENTAGEM_MULTA_CHAR", i % 2 ? "0200" : "0000"},
        {"NOSSO_NUMERO", std::to_string(10000000000LL + i)}, {"IMPRIME_BOLETO", "1"},
        {"CODIGO_INSTRUCAO_COBRANCA", "01"}, {"NUMERO_TITULO", "NF" + std::to_string(i)},
        {"DATA_VENCIMENTO", "100127"}, {"VALOR", "0000000012345"}, {"ESPECIE_BOLETO", "DM"},
        {"ACEITE_COBRANCA", "S"}, {"DATA_EMISSAO", "151226"}, {"INSTRUCAO_1", "06"}, {"INSTRUCAO_2", "00"},
        {"VALOR_MORA_DIARIA", "41"}, {"DATA_DESCONTO", "000000"}, {"VALOR_DESCONTO", "0"},
        {"VALOR_ABATIMENTO", "0"}, {"POSSUE_APENAS_INST_ABATIMENTO", "1"}, {"TIPO_COBRANCA", "1"},
        {"TIPO_INSCRICAO_CLIENTE", "02"}, {"CPF_CNPJ_CLIENTE", "12345678000195"},
        {"RAZAO_SOCIAL_CLIENTE", i % 3 ? "José da Conceição Comércio de Peças Ltda" : "PADARIA CENTRAL LTDA"},
        {"ENDERECO_CLIENTE", "Rua São João, 1234 - Sala 5"}, {"CIDADE_CLIENTE", "São Paulo"},
        {"UF_CLIENTE", "SP"}, {"CEP_CLIENTE", "01234567"}, {"IMPRIME_SACADOR_AVALISTA", "0"},
        {"SACADOR_AVALISTA", ""}, {"SEQUENCIAL_LINHA", seis(i + 2)}, {"TOTAL_LINHAS", seis(kLinhas + 2)},
        {"LAYOUT_REMESSA", "1"}, {"CHAVE_ACESSO_NFE", ""},
    };
}

std::vector<LinhaDados> linhas() {
    std::vector<LinhaDados> v;
    v.reserve(kLinhas);
    for (int i = 0; i < kLinhas; ++i) v.push_back(linha(i));
    return v;
}

TMemQuery& consulta() {
    static TMemQuery q(linhas());
    return q;
}

const fs::path kArquivo = fs::temp_directory_path() / "bench_remessa_bradesco.rem";
const fs::path kArquivoSimples = fs::temp_directory_path() / "bench_remessa_simples.rem";

void geraBradesco() {
    TF_ArquivoRemessaDetalhe tela;
    tela.NomeArquivoRemessa = kArquivo.string();
    tela.qryRemessaCNAB400 = &consulta();
    cob::HeadlessUi ui;
    geradorPorNome("bradesco")->gera(tela, ui);
    if (!ui.boxes.empty()) throw std::runtime_error(ui.boxes[0].text);
}

void BM_GeraRemessaBradesco(benchmark::State& state) {
    consulta();
    geraBradesco();  // once untimed: the set-up's heap settles before the timing starts
    for (auto _ : state) geraBradesco();
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_GeraRemessaBradesco)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same records, already built, through the same writer.
void BM_EscritaSemFormatacao(benchmark::State& state) {
    geraBradesco();
    std::vector<std::string> registros;
    {
        cob::Win1252Reader r(kArquivo.string());
        while (auto l = r.readLine()) registros.push_back(std::move(*l));
    }
    {
        cob::Win1252Writer w(kArquivoSimples.string());  // once untimed, as above
        for (const auto& r : registros) w.writeLine(r);
        w.close();
    }
    for (auto _ : state) {
        cob::Win1252Writer w(kArquivoSimples.string());
        for (const auto& r : registros) w.writeLine(r);
        w.close();
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_EscritaSemFormatacao)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every column of every row read once, the way the generator reads them
// (each column looked up once, then by position): what any generation pays
// before it formats a byte, to set beside the two figures above.
void BM_LeituraDoConjunto(benchmark::State& state) {
    TMemQuery& q = consulta();
    const Linha l(q, "qryRemessaCNAB400");
    std::vector<Linha::Coluna> colunas;
    for (const auto& [nome, valor] : linha(0)) colunas.push_back(l.coluna(nome));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (q.First(); !q.Eof(); q.Next())
            for (const Linha::Coluna& c : colunas) bytes += l.visto(c).texto.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_LeituraDoConjunto)->Unit(benchmark::kMillisecond)->Iterations(5);

// The frame alone: the same number of 400-byte records of constant bytes,
// one per row, through the same safe file (written aside, synced, renamed
// over the old one), reading no column. What any generation pays besides
// reading and formatting its fields.
void BM_MolduraComRegistrosConstantes(benchmark::State& state) {
    static const Tabela constante = {{1, 1, '9', literal("1")}, {2, 400, 'X', brancos()}};
    LayoutRemessa layout;
    layout.indices = {1};
    layout.detalhe = [](Remessa& r) { r.escreve(constante); };
    auto gera = [&] {
        TF_ArquivoRemessaDetalhe tela;
        tela.NomeArquivoRemessa = kArquivoSimples.string();
        tela.qryRemessaCNAB400 = &consulta();
        cob::HeadlessUi ui;
        geraRemessa(tela, layout, ui);
    };
    gera();  // once untimed, as above
    for (auto _ : state) gera();
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_MolduraComRegistrosConstantes)->Unit(benchmark::kMillisecond)->Iterations(5);

// The Bradesco detail records alone, built into memory from the same rows:
// reading and formatting, with no frame and no file around them.
void BM_DetalhesSemArquivo(benchmark::State& state) {
    const Tabela* detalhe = nullptr;
    for (const TabelaDeRegistro& t : geradorPorNome("bradesco")->tabelas)
        if (t.nome == "detalhe") detalhe = &t.tabela;
    TMemQuery& q = consulta();
    const Linha l(q, "qryRemessaCNAB400");
    ValoresCalculados valores;
    valores["IDENTIFICACAO_EMPRESA"] = "00090123456789010";
    const PlanoRegistro plano(*detalhe, l);
    std::string registros(plano.tamanho() * 64, ' ');
    auto monta = [&] {
        std::size_t i = 0;
        for (q.First(); !q.Eof(); q.Next(), i = (i + 1) % 64)
            plano.monta(Contexto{l, valores, 0}, registros.data() + i * plano.tamanho());
        benchmark::DoNotOptimize(registros.data());
    };
    monta();  // once untimed, as above
    for (auto _ : state) monta();
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_DetalhesSemArquivo)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps the mean time per iteration of each benchmark for the ratio.
class Relatorio : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::pair<double, double>> tempos;  // CPU, wall
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                tempos[r.run_name.function_name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()};
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    const auto g = relatorio.tempos.find("BM_GeraRemessaBradesco");
    const auto s = relatorio.tempos.find("BM_EscritaSemFormatacao");
    if (g != relatorio.tempos.end() && s != relatorio.tempos.end() && s->second.first > 0) {
        const auto [gc, gr] = g->second;
        const auto [sc, sr] = s->second;
        std::printf("\nlinhas por segundo (CPU): %.0f geração, %.0f escrita simples; razão %.2f×\n",
                    kLinhas / (gc / 1e3), kLinhas / (sc / 1e3), gc / sc);
        std::printf("linhas por segundo (relógio): %.0f geração, %.0f escrita simples; razão %.2f×\n",
                    kLinhas / (gr / 1e3), kLinhas / (sr / 1e3), gr / sr);
    }
    if (const auto l = relatorio.tempos.find("BM_LeituraDoConjunto"); l != relatorio.tempos.end())
        std::printf("só ler cada coluna de cada linha, sem formatar nem escrever: %.0f ms (CPU)\n", l->second.first);
    if (const auto m = relatorio.tempos.find("BM_MolduraComRegistrosConstantes"); m != relatorio.tempos.end())
        std::printf("só a moldura, com registros constantes e o arquivo seguro: %.0f ms (CPU)\n", m->second.first);
    if (const auto d = relatorio.tempos.find("BM_DetalhesSemArquivo"); d != relatorio.tempos.end())
        std::printf("só os detalhes, montados na memória, sem moldura nem arquivo: %.0f ms (CPU)\n", d->second.first);
    fs::remove(kArquivo);
    fs::remove(kArquivoSimples);
    benchmark::Shutdown();
    return 0;
}
