// The PlugBoleto field mapping: built with the library's load, released with
// its unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/lifecycle.h"
#include "plugboleto/mapeamento.h"

namespace cob::plugboleto {
namespace {

// Loads the library, then checks each of the five tables it builds against the names and JSON
// kinds the service uses, and unloads at the end.
TEST(MapeamentoPlugBoleto, TablesAsTheServiceNamesThem) {
    host::libraryLoad();
    // ASSERT stops the test here if the load left the table null, before anything below
    // dereferences it.
    ASSERT_NE(MapaTitulo, nullptr);
    EXPECT_EQ(MapaTitulo->Count(), 58u);
    int semColuna = 0;
    // Each entry is keyed by its dataset column name, so the key and NomeColunaDataSet must agree;
    // an entry with no dataset column has an empty key.
    for (const auto& [chave, e] : MapaTitulo->Itens()) {
        EXPECT_EQ(chave, e->NomeColunaDataSet());
        if (chave.empty()) ++semColuna;
        // Only VALOR is money; every other title field is a string, and the API name streamed
        // after it shows which entry failed.
        EXPECT_EQ(e->TipoDoCampoJSON(), chave == "VALOR" ? TJSONTipoCampo::tpMoney : TJSONTipoCampo::tpString)
            << e->NomeColunaAPI();
    }
    // 26 of the 58 title entries have no dataset column, which leaves 32 with one.
    EXPECT_EQ(semColuna, 26);
    const auto* valor = MapaTitulo->Localiza("VALOR");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->NomeColunaAPI(), "TituloValor");
    // Itens iterates in a fixed order, whose first and last entries are checked here.
    EXPECT_EQ(MapaTitulo->Itens().front().second->NomeColunaAPI(), "TituloLocalPagamento");
    EXPECT_EQ(MapaTitulo->Itens().back().second->NomeColunaAPI(), "TituloTipoCobranca");

    ASSERT_EQ(MapaImpressao->Count(), 1u);
    EXPECT_EQ(MapaImpressao->Localiza("TIPO_IMPRESSAO_PLUGBOLETO")->NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(MapaImpressao->Localiza("TIPO_IMPRESSAO_PLUGBOLETO")->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
    EXPECT_EQ(MapaCedente->Count(), 11u);
    EXPECT_EQ(MapaConta->Count(), 10u);
    EXPECT_EQ(MapaConta->Localiza("ContaValidacaoAtiva")->TipoDoCampoJSON(), TJSONTipoCampo::tpBoolean);

    std::vector<std::string> convenio;
    // Convenio entries are keyed by their API-style names and carry no API column name; the vector
    // comparison checks their order as well as their content.
    for (const auto& [chave, e] : MapaConvenio->Itens()) {
        convenio.push_back(chave);
        EXPECT_TRUE(e->NomeColunaAPI().empty());
    }
    EXPECT_EQ(convenio, (std::vector<std::string>{
                            "ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira", "ConvenioEspecie",
                            "ConvenioPadraoCNAB", "ConvenioReiniciarDiariamente", "ConvenioNumeroRemessa",
                            "ConvenioUtilizaVan", "Conta", "ConvenioDensidaDeRemessa", "ConvenioApiId",
                            "ConvenioApiKey", "ConvenioApiSecret", "ConvenioEstacao", "ConvenioNossoNumeroBanco"}));
    EXPECT_EQ(MapaConvenio->Localiza("Conta")->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
    host::libraryUnload();
}

TEST(MapeamentoPlugBoleto, UnloadingFreesEveryEntry) {
    host::libraryLoad();
    host::libraryLoad();  // a second load builds nothing twice
    // 58 + 1 + 11 + 10 + 15 = 95, one live instance per entry of the five tables, so the second
    // load added none.
    EXPECT_EQ(TDeDadosParaJSON::Instancias(), 58 + 1 + 11 + 10 + 15);
    host::libraryUnload();
    EXPECT_EQ(TDeDadosParaJSON::Instancias(), 0);
    // Unload frees every entry and also sets each table pointer back to null.
    for (auto* t : {MapaTitulo, MapaImpressao, MapaCedente, MapaConta, MapaConvenio}) EXPECT_EQ(t, nullptr);
}

}  // namespace
}  // namespace cob::plugboleto
