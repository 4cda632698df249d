// Every return fixture read by its layout alone, with no database: the
// records each file gives and the fields that come straight from the file, as
// the fixture's expected rows state them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "retorno/destino_memoria.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno::teste {
namespace {

const std::string kDados = std::string(COBRANCA_TEST_DATA) + "/retorno";

// The columns the lookups rewrite after the record is read: the reading alone
// cannot know them.
const std::set<std::string, std::less<>> kDasBuscas = {
    "DATA_VENCIMENTO", "VALOR_DESCONTO", "VALOR_ACRESCIMO",  // from the title found
    "DATA_CREDITO",  // a pledged collection account takes the occurrence date instead
};

void confere(const ColunasLinha& linha, const std::string& coluna, const nlohmann::json& esperado) {
    const auto it = linha.find(coluna);
    ASSERT_NE(it, linha.end()) << coluna << " não lido";
    const Variant& v = it->second;
    SCOPED_TRACE(coluna);
    if (esperado.is_null()) {
        EXPECT_TRUE(v.isNull()) << v.toString();
    } else if (esperado.is_number()) {
        EXPECT_NEAR(v.toDouble(), esperado.get<double>(), 0.001);
    } else if (v.isDateTime()) {
        EXPECT_EQ(v.toDateTime().toShortDate(), esperado.get<std::string>());
    } else {
        EXPECT_EQ(v.toString(), esperado.get<std::string>());
    }
}

TEST(LeituraRetorno, EveryFixtureParsesIntoItsRecordsWithoutADatabase) {
    int fixtures = 0, conferidos = 0;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(kDados)) {
        const auto json = entrada.path();
        if (json.extension() != ".json") continue;
        const std::string nome = json.parent_path().filename().string() + "/" + json.stem().stem().string();
        SCOPED_TRACE(nome);
        std::ifstream f(json);
        const auto esperado = nlohmann::json::parse(f);
        std::filesystem::path arquivo;
        for (const auto& a : std::filesystem::directory_iterator(json.parent_path()))
            if (a.path().stem() == json.stem().stem() && a.path().extension() != ".json") arquivo = a.path();
        ASSERT_FALSE(arquivo.empty()) << nome << ": sem arquivo de retorno";
        const LayoutRetorno* layout = LayoutRetornoPorNome(esperado["layout"].get<std::string>());
        ASSERT_NE(layout, nullptr) << nome;

        DestinoMemoria lidas;
        try {
            ASSERT_TRUE(LeRegistrosRetorno(*layout, esperado.value("banco", 237.0), esperado.value("escolha", 1),
                                           arquivo.string(), lidas, 2026))
                << nome << ": a escolha não lê o arquivo";
        } catch (const std::exception& e) {
            FAIL() << nome << " não foi lido: " << e.what();
        }
        ++fixtures;
        ASSERT_EQ(lidas.gravadas.size(), esperado["linhas"].size()) << nome;

        for (std::size_t n = 0; n < lidas.gravadas.size(); ++n) {
            SCOPED_TRACE("linha " + std::to_string(n));
            const auto& lida = lidas.gravadas[n];
            // What the row says, over what every row of the fixture says.
            nlohmann::json linha = esperado.value("comum", nlohmann::json::object());
            linha.update(esperado["linhas"][n]);
            for (const auto& [coluna, valor] : linha.items()) {
                if (!lida.count(coluna) || kDasBuscas.count(coluna)) continue;
                // A layout's own title search keeps the number that found the title.
                if (coluna == "NOSSO_NUMERO" && layout->localizaTitulo) continue;
                confere(lida, coluna, valor);
                ++conferidos;
            }
            // The facts every record writes are read for every row.
            for (const char* coluna : {"CODIGO_OCORRENCIA", "VALOR_PAGO", "LINHA", "SEU_NUMERO"})
                EXPECT_TRUE(lida.count(coluna)) << coluna;
        }
    }
    EXPECT_GT(fixtures, 50);
    EXPECT_GT(conferidos, 10 * fixtures);  // the rows were compared, not skipped
}

}  // namespace
}  // namespace cob::retorno::teste
