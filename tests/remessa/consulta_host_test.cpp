// The generators' access to the host database: statements go as written with
// their parameters bound, rows come back whole, the temporary-instance rule
// holds, and a generator with no access installed stops with a message.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "data/global_library.h"
#include "data_module/stand_in.h"
#include "host/consulta_host_dados.h"
#include "remessa/consulta_host.h"
#include "remessa/entrada_remessa.h"
#include "remessa/geradores.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace cob::remessa;

namespace {

class ConsultaHostDadosTest : public ::testing::Test {
protected:
    cob::testing_support::StandIn db;
    cob::data::TGlobal_Library lib;
    cob::host::ConsultaHostDados consulta;

    void SetUp() override {
        lib.Conecta("SERVER NAME=" + db.serverName() + "\r\nDEFAULT COMPANY=1");
        lib.DBXConnection.execute(
            "INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME, OBSERVACAO_BOLETO) VALUES (237, 'D''ÁVILA', 'obs')");
        lib.DBXConnection.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')");
        lib.DBXConnection.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (748, 'SICREDI')");
        cob::data::Global_Library = &lib;
    }
    void TearDown() override { cob::data::Global_Library = nullptr; }
};

TEST_F(ConsultaHostDadosTest, ParametrosVinculadosPorNomeELinhasInteiras) {
    const std::string sql =
        "SELECT CODIGO_BANCO, NOME, OBSERVACAO_BOLETO FROM ZELTA_FIN.BANCO "
        "WHERE NOME = :NOME OR CODIGO_BANCO = :CODIGO ORDER BY CODIGO_BANCO";
    std::vector<std::string> enviadas;
    lib.DBXConnection.statementHook = [&](const std::string& s) { enviadas.push_back(s); };
    const ResultadoConsulta r = consulta.consulta(sql, {{"NOME", "D'ÁVILA"}, {"CODIGO", std::int64_t{341}}});
    lib.DBXConnection.statementHook = nullptr;

    EXPECT_EQ(enviadas, std::vector<std::string>{sql});  // the value never enters the text
    EXPECT_EQ(r.colunas, (std::vector<std::string>{"CODIGO_BANCO", "NOME", "OBSERVACAO_BOLETO"}));
    ASSERT_EQ(r.linhas.size(), 2u);
    EXPECT_EQ(r.valor(0, "nome").toString(), "D'ÁVILA");
    EXPECT_EQ(r.valor(0, 2).toString(), "obs");
    EXPECT_EQ(r.valor(1, 0).toString(), "341");
    EXPECT_TRUE(r.valor(1, "OBSERVACAO_BOLETO").isNull());
    EXPECT_EQ(cob::data::Global_Library, &lib);  // an instance it did not create stays

    try {
        r.valor(0, "DIGITO");
        ADD_FAILURE() << "coluna inexistente aceita";
    } catch (const cob::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'DIGITO' not found");
    }
    EXPECT_TRUE(consulta.consulta(sql, {{"NOME", "X"}, {"CODIGO", 1.5}}).vazio());
}

TEST_F(ConsultaHostDadosTest, ErroDoBancoChegaAoChamadorEInstanciaTemporariaEhLiberada) {
    EXPECT_THROW(consulta.consulta("SELECT X FROM ZELTA_FIN.NAO_EXISTE", {}), cob::DatabaseError);
    EXPECT_THROW(consulta.consulta("SELECT NOME FROM ZELTA_FIN.BANCO", {{"NADA", 1}}), cob::DatabaseError);

    cob::data::Global_Library = nullptr;
    // Without the library a temporary instance is made for the statement: it
    // is not connected, so the database's error reaches the caller.
    EXPECT_THROW(consulta.consulta("SELECT NOME FROM ZELTA_FIN.BANCO", {}), cob::DatabaseError);
    EXPECT_EQ(cob::data::Global_Library, nullptr);
}

// Removes the installed access for one test and puts it back.
class SemConsultaHost {
public:
    SemConsultaHost() : anterior_(consultaHostInstalada()) { instalaConsultaHost(nullptr); }
    ~SemConsultaHost() { instalaConsultaHost(anterior_); }

private:
    ConsultaHost* anterior_;
};

TEST(ConsultaHostAusente, GeradorQuePrecisaDoBancoParaComMensagem) {
    // Kobold lets a database error through; Banco Paulista drops the message
    // when the database cannot be read: neither may go on without an access.
    const std::pair<const char*, const char*> casos[] = {{"kobold", "digito"}, {"paulista", "mensagens"}};
    SemConsultaHost sem;
    for (const auto& [layout, caso] : casos) {
        SCOPED_TRACE(layout);
        auto entrada = carregaArquivoRemessa(
            (fs::path(COBRANCA_TEST_DATA) / "remessa" / layout / "banco" / (std::string(caso) + ".json")).string());
        const fs::path saida = cob::testing_support::processTempDir() / (std::string(layout) + "_sem_consulta.rem");
        fs::remove(saida);
        entrada->tela.NomeArquivoRemessa = saida.string();
        entrada->tela.rgLayout.ItemIndex = 1;
        cob::HeadlessUi ui;
        try {
            geradorPorNome(layout)->gera(entrada->tela, ui);
            ADD_FAILURE() << "gerou sem acesso ao banco";
        } catch (const cob::UserError& e) {
            EXPECT_STREQ(e.what(),
                         "O gerador de remessa precisa do banco de dados, mas a biblioteca não foi carregada.");
        }
        EXPECT_FALSE(fs::exists(saida));
    }
}

}  // namespace
