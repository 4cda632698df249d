// Kobold's bank number with the check digit the host database computes. Each
// case of tests/data/remessa/kobold/banco/ is the rows (<case>.json) and the
// file expected (<case>.rem), derived by deriva_kobold_zfac_trend.py; it runs
// on a fresh stand-in database, or with no database at all when its
// <case>.caso.json says {"conectado": false}: then the error reaches the host
// in one error box and the records written before it stay in the file. The
// cases of the folder above need no database (titles without number).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/headless_ui.h"
#include "core/ui.h"
#include "core/win1252.h"
#include "data/global_library.h"
#include "data_module/stand_in.h"
#include "host/export_table.h"
#include "remessa/entrada_remessa.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCasos = fs::path(COBRANCA_TEST_DATA) / "remessa" / "kobold" / "banco";

std::string le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> casos() {
    std::vector<std::string> v;
    for (const auto& f : fs::directory_iterator(kCasos)) {
        const std::string nome = f.path().filename().string();
        if (f.path().extension() == ".json" && !nome.ends_with(".caso.json")) v.push_back(f.path().stem().string());
    }
    std::sort(v.begin(), v.end());
    return v;
}

class KoboldComBanco : public ::testing::TestWithParam<std::string> {};

TEST_P(KoboldComBanco, NumeroDoBancoComDigito) {
    const fs::path base = kCasos / GetParam();
    bool conectado = true;
    if (fs::exists(base.string() + ".caso.json"))
        conectado = nlohmann::json::parse(le(base.string() + ".caso.json")).value("conectado", true);

    std::unique_ptr<cob::testing_support::StandIn> banco;
    std::unique_ptr<cob::data::GlobalLibraryScope> escopo;
    if (conectado) {
        banco = std::make_unique<cob::testing_support::StandIn>();
        escopo = std::make_unique<cob::data::GlobalLibraryScope>();
        ASSERT_TRUE(escopo->createdHere()) << "outro teste deixou uma instância da biblioteca";
        escopo->library().Conecta("SERVER NAME=" + banco->serverName() +
                                  "\r\nUSER NAME=zelta\r\nPASSWORD=x\r\nDEFAULT COMPANY=1");
    }

    auto entrada = cob::remessa::carregaArquivoRemessa(base.string() + ".json");
    const fs::path saida = cob::testing_support::processTempDir() / ("kobold_banco_" + GetParam() + ".rem");
    fs::remove(saida);
    entrada->tela.NomeArquivoRemessa = saida.string();
    entrada->tela.rgLayout.ItemIndex = 1;

    using Export = void (*)(cob::remessa::TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Export>(cob::host::findExport("ex_gera_remessa_cobranca_kobold"));
    ASSERT_NE(gera, nullptr);
    cob::HeadlessUi ui;
    {
        cob::ScopedUi escopoUi(ui);
        cob::remessa::TF_ArquivoRemessaDetalhe* tela = &entrada->tela;
        gera(&tela);
    }
    if (conectado) {
        EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
    } else {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, ".:: Erro ::.");
        EXPECT_FALSE(fs::exists(saida)) << "um arquivo interrompido foi apresentado";
        return;
    }

    const std::string obtido = le(saida), esperado = le(base.string() + ".rem");
    EXPECT_TRUE(obtido == esperado) << "obtido:\n" << cob::win1252ToUtf8(obtido) << "esperado:\n"
                                    << cob::win1252ToUtf8(esperado);
}

INSTANTIATE_TEST_SUITE_P(Remessa, KoboldComBanco, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
