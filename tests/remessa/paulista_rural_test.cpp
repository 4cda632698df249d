// Banco Paulista's message records with a host database behind the library:
// the newest boleto message kept for each title. Each case of
// tests/data/remessa/paulista/banco/ is the rows (<case>.json), the tables to
// load into a fresh stand-in database (<case>.banco.json, table → rows) and
// the file expected (<case>.rem), derived by deriva_paulista_rural.py. The
// cases of the folder above run without a database: no title gets a message
// record and the remittance is still written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/headless_ui.h"
#include "core/ui.h"
#include "core/win1252.h"
#include "data/global_library.h"
#include "data_module/stand_in.h"
#include "db/connection.h"
#include "host/export_table.h"
#include "remessa/entrada_remessa.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCasos = fs::path(COBRANCA_TEST_DATA) / "remessa" / "paulista" / "banco";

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
        if (f.path().extension() == ".json" && !nome.ends_with(".banco.json") && !nome.ends_with(".caso.json"))
            v.push_back(f.path().stem().string());
    }
    std::sort(v.begin(), v.end());
    return v;
}

void insere(cob::db::Connection& c, const nlohmann::json& tabelas) {
    for (auto t = tabelas.begin(); t != tabelas.end(); ++t) {
        for (const auto& linha : t.value()) {
            std::string nomes, marcas;
            for (auto it = linha.begin(); it != linha.end(); ++it) {
                nomes += (nomes.empty() ? "" : ", ") + it.key();
                marcas += (marcas.empty() ? ":" : ", :") + it.key();
            }
            cob::db::Query q(c);
            q.setSql("INSERT INTO " + t.key() + " (" + nomes + ") VALUES (" + marcas + ")");
            for (auto it = linha.begin(); it != linha.end(); ++it) {
                cob::db::Param& p = q.param(it.key());
                const auto& v = it.value();
                if (v.is_null()) p.setNull();
                else if (v.is_number_integer()) p.setInteger(v.get<std::int64_t>());
                else if (v.is_number()) p.setFloat(v.get<double>());
                else p.setText(v.get<std::string>());
            }
            q.execSql();
        }
    }
}

class PaulistaComBanco : public ::testing::TestWithParam<std::string> {};

TEST_P(PaulistaComBanco, MensagemDoBoletoPorTitulo) {
    const fs::path base = kCasos / GetParam();
    cob::testing_support::StandIn banco;
    cob::data::GlobalLibraryScope escopo;
    ASSERT_TRUE(escopo.createdHere()) << "outro teste deixou uma instância da biblioteca";
    escopo.library().Conecta("SERVER NAME=" + banco.serverName() +
                             "\r\nUSER NAME=zelta\r\nPASSWORD=x\r\nDEFAULT COMPANY=1");
    insere(escopo.connection(), nlohmann::json::parse(le(base.string() + ".banco.json")));

    auto entrada = cob::remessa::carregaArquivoRemessa(base.string() + ".json");
    const fs::path saida = cob::testing_support::processTempDir() / ("paulista_banco_" + GetParam() + ".rem");
    fs::remove(saida);
    entrada->tela.NomeArquivoRemessa = saida.string();
    entrada->tela.rgLayout.ItemIndex = 1;

    using Export = void (*)(cob::remessa::TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Export>(cob::host::findExport("ex_gera_remessa_cobranca_paulista"));
    ASSERT_NE(gera, nullptr);
    cob::HeadlessUi ui;
    {
        cob::ScopedUi escopoUi(ui);
        cob::remessa::TF_ArquivoRemessaDetalhe* tela = &entrada->tela;
        gera(&tela);
    }
    EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();

    const std::string obtido = le(saida), esperado = le(base.string() + ".rem");
    EXPECT_TRUE(obtido == esperado) << "obtido:\n" << cob::win1252ToUtf8(obtido) << "esperado:\n"
                                    << cob::win1252ToUtf8(esperado);
}

INSTANTIATE_TEST_SUITE_P(Remessa, PaulistaComBanco, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
