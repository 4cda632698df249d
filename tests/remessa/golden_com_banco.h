#pragma once
// Golden cases of the generators that read the host database: each case of
// tests/data/remessa/<layout>/banco/ is the rows (<case>.json), the tables to
// load into a fresh stand-in database (<case>.banco.json, table → rows) and
// the file expected (<case>.rem).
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

namespace cob::testing_support {

// The folder of a layout's database cases: tests/data/remessa/<layout>/banco.
inline fs::path pastaCasosComBanco(const std::string& layout) {
    return fs::path(COBRANCA_TEST_DATA) / "remessa" / layout / "banco";
}

// Binary read, so Windows-1252 bytes and CR/LF pass unchanged; an unopenable file gives an empty
// string.
inline std::string le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> casosComBanco(const std::string& layout) {
    std::vector<std::string> v;
    for (const auto& f : fs::directory_iterator(pastaCasosComBanco(layout))) {
        const std::string nome = f.path().filename().string();
        // Keeps only the rows files: "a.json", "a.banco.json" and "a.caso.json" yield the case "a"
        // once.
        if (f.path().extension() == ".json" && !nome.ends_with(".banco.json") && !nome.ends_with(".caso.json"))
            v.push_back(f.path().stem().string());
    }
    // Sorted because directory_iterator order is unspecified and the test instances need a stable
    // order.
    std::sort(v.begin(), v.end());
    return v;
}

// Each key is a table and each element a row, inserted with one statement per row. Example:
// {"x":[{"a":1,"b":"t"}]} runs "INSERT INTO x (a, b) VALUES (:a, :b)".
inline void carregaTabelas(cob::db::Connection& c, const nlohmann::json& tabelas) {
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
                // Anything other than null or a number must be a string, because get<std::string>
                // throws on booleans, arrays or objects.
                if (v.is_null()) p.setNull();
                else if (v.is_number_integer()) p.setInteger(v.get<std::int64_t>());
                else if (v.is_number()) p.setFloat(v.get<double>());
                else p.setText(v.get<std::string>());
            }
            q.execSql();
        }
    }
}

// Runs the layout's export on case `caso` with a fresh stand-in database
// holding the case's tables, and checks the bytes against the expected file.
inline void geraComBanco(const std::string& layout, const std::string& caso) {
    const fs::path base = pastaCasosComBanco(layout) / caso;
    StandIn banco;
    cob::data::GlobalLibraryScope escopo;
    ASSERT_TRUE(escopo.createdHere()) << "outro teste deixou uma instância da biblioteca";
    escopo.library().Conecta("SERVER NAME=" + banco.serverName() +
                             "\r\nUSER NAME=zelta\r\nPASSWORD=x\r\nDEFAULT COMPANY=1");
    carregaTabelas(escopo.connection(), nlohmann::json::parse(le(base.string() + ".banco.json")));

    auto entrada = cob::remessa::carregaArquivoRemessa(base.string() + ".json");
    const fs::path saida = processTempDir() / (layout + "_banco_" + caso + ".rem");
    // Removing earlier output keeps a stale file from passing when the export writes nothing.
    fs::remove(saida);
    entrada->tela.NomeArquivoRemessa = saida.string();
    entrada->tela.rgLayout.ItemIndex = 1;

    using Export = void (*)(cob::remessa::TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Export>(cob::host::findExport("ex_gera_remessa_cobranca_" + layout));
    ASSERT_NE(gera, nullptr);
    cob::HeadlessUi ui;
    {
        cob::ScopedUi escopoUi(ui);
        cob::remessa::TF_ArquivoRemessaDetalhe* tela = &entrada->tela;
        gera(&tela);
    }
    // Any message box fails the case; front() is read only when the expectation fails, so texts is
    // not empty then.
    EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();

    const std::string obtido = le(saida), esperado = le(base.string() + ".rem");
    // The UTF-8 conversion is only for display; the check compares raw bytes.
    EXPECT_TRUE(obtido == esperado) << "obtido:\n" << cob::win1252ToUtf8(obtido) << "esperado:\n"
                                    << cob::win1252ToUtf8(esperado);
}

}  // namespace cob::testing_support
