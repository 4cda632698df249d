// Every remittance layout against its golden files: for each folder
// tests/data/remessa/<layout>/ and each case <case>.json there (the rows, in the
// format of `cobranca remessa --linhas`), the export
// ex_gera_remessa_cobranca_<layout> must write exactly <case>.rem. An optional
// <case>.caso.json gives the layout index ("rgLayout", default 1), the
// message boxes expected ("mensagens", default none) and, with "arquivo":
// false, a generation that stops halfway and must present no file. A missing
// .rem is a failure. Every table a record is written from during the run must
// tile its record and be one of the tables the generator lists.
#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/headless_ui.h"
#include "core/ui.h"
#include "core/win1252.h"
#include "host/export_table.h"
#include "remessa/entrada_remessa.h"
#include "remessa/geradores.h"

namespace fs = std::filesystem;

namespace {

struct CasoGolden {
    std::string layout;
    fs::path entrada;  // <case>.json

    fs::path esperado() const { return fs::path(entrada).replace_extension(".rem"); }
    fs::path opcoes() const { return fs::path(entrada).replace_extension(".caso.json"); }
    std::string nome() const { return layout + "_" + entrada.stem().string(); }
};

void PrintTo(const CasoGolden& caso, std::ostream* os) { *os << caso.nome(); }

std::vector<CasoGolden> casos() {
    std::vector<CasoGolden> v;
    const fs::path raiz = fs::path(COBRANCA_TEST_DATA) / "remessa";
    for (const auto& dir : fs::directory_iterator(raiz)) {
        if (!dir.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(dir.path())) {
            const std::string nome = f.path().filename().string();
            if (f.path().extension() != ".json" || nome.ends_with(".caso.json")) continue;
            v.push_back({dir.path().filename().string(), f.path()});
        }
    }
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.nome() < b.nome(); });
    return v;
}

std::string leArquivo(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first differing line, for a readable failure.
std::string diferenca(const std::string& obtido, const std::string& esperado) {
    std::istringstream a(obtido), b(esperado);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "mesmas linhas (diferença no fim do arquivo)";
        if (la != lb || ha != hb) {
            std::size_t col = 0;
            while (col < la.size() && col < lb.size() && la[col] == lb[col]) ++col;
            return "linha " + std::to_string(n) + ", posição " + std::to_string(col + 1) + "\nobtido:   " +
                   cob::win1252ToUtf8(la) + "\nesperado: " + cob::win1252ToUtf8(lb);
        }
    }
}

// A table by what can be compared of it: places, kinds and sources (a source
// in code compares by its kind and steps only).
std::string assinatura(const cob::remessa::Tabela& t) {
    std::string s;
    for (const auto& c : t)
        s += std::to_string(c.inicio) + "-" + std::to_string(c.fim) + c.tipo +
             std::to_string(static_cast<int>(c.fonte.tipo)) + c.fonte.texto + "/" +
             std::to_string(c.fonte.passos.size()) + ";";
    return s;
}

// The tables written during one generation, each with what is wrong with it.
std::map<std::string, std::optional<std::string>>& tabelasEscritas() {
    static std::map<std::string, std::optional<std::string>> t;
    return t;
}

void anotaTabela(const cob::remessa::Tabela& t) {
    auto& escritas = tabelasEscritas();
    std::string chave = assinatura(t);
    if (escritas.count(chave)) return;
    const int largura = t.empty() ? 0 : t.back().fim;
    auto problema = cob::remessa::verificaCobertura(t, largura);
    if (!problema && largura != 240 && largura != 400 && largura != 444)
        problema = "registro de " + std::to_string(largura) + " posições";
    escritas.emplace(std::move(chave), std::move(problema));
}

class Golden : public ::testing::TestWithParam<CasoGolden> {};

TEST_P(Golden, GeraOsBytesEsperados) {
    const CasoGolden& caso = GetParam();
    int indice = 1;
    std::vector<std::string> mensagens;
    bool arquivo = true;  // false: the generation stops halfway and presents no file
    if (fs::exists(caso.opcoes())) {
        const auto j = nlohmann::json::parse(leArquivo(caso.opcoes()));
        indice = j.value("rgLayout", 1);
        mensagens = j.value("mensagens", std::vector<std::string>{});
        arquivo = j.value("arquivo", true);
    }

    auto entrada = cob::remessa::carregaArquivoRemessa(caso.entrada.string());
    const fs::path saida = cob::testing_support::processTempDir() / (caso.nome() + ".rem");
    fs::remove(saida);
    entrada->tela.NomeArquivoRemessa = saida.string();
    entrada->tela.rgLayout.ItemIndex = indice;

    using Export = void (*)(cob::remessa::TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Export>(cob::host::findExport("ex_gera_remessa_cobranca_" + caso.layout));
    ASSERT_NE(gera, nullptr) << "export de " << caso.layout << " não construído";

    cob::HeadlessUi ui;
    tabelasEscritas().clear();
    cob::remessa::observaTabelas(anotaTabela);
    {
        cob::ScopedUi escopo(ui);
        cob::remessa::TF_ArquivoRemessaDetalhe* tela = &entrada->tela;
        gera(&tela);
    }
    cob::remessa::observaTabelas(nullptr);
    EXPECT_EQ(ui.texts(), mensagens);
    std::set<std::string> listadas;
    for (const auto& t : cob::remessa::geradorPorNome(caso.layout)->tabelas) listadas.insert(assinatura(t.tabela));
    for (const auto& [tabela, problema] : tabelasEscritas()) {
        EXPECT_FALSE(problema.has_value()) << "tabela escrita: " << *problema;
        EXPECT_TRUE(listadas.count(tabela)) << "tabela escrita que o gerador não lista: " << tabela;
    }
    for (const auto& box : ui.boxes) EXPECT_EQ(box.caption, ".:: Erro ::.");

    if (!arquivo) {
        EXPECT_FALSE(fs::exists(saida)) << "um arquivo interrompido foi apresentado";
        return;
    }
    ASSERT_TRUE(fs::exists(saida)) << "o arquivo não foi criado";
    const std::string obtido = leArquivo(saida);
    EXPECT_EQ(obtido.empty(), tabelasEscritas().empty()) << "registros escritos sem passar pelas tabelas";
    ASSERT_TRUE(fs::exists(caso.esperado())) << "falta o arquivo esperado " << caso.esperado();
    const std::string esperado = leArquivo(caso.esperado());
    EXPECT_TRUE(obtido == esperado) << diferenca(obtido, esperado);
}

// A generator is registered with its golden cases, or a new layout could land
// with nothing checking its bytes.
TEST(GoldenCobertura, CadaGeradorRegistradoTemSeusCasos) {
    std::set<std::string> comCasos;
    for (const auto& c : casos()) comCasos.insert(c.layout);
    for (const auto& g : cob::remessa::geradores())
        EXPECT_TRUE(comCasos.count(g.nome)) << "sem casos em tests/data/remessa/" << g.nome;
}

INSTANTIATE_TEST_SUITE_P(Remessa, Golden, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoGolden>& info) { return info.param.nome(); });

}  // namespace
