// The Sicredi boleto message (record type 2) filled in from the database: the
// template of the bank's row with the title's invoice, order, client, agent and
// abatement. The golden files run without a database and show it blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/headless_ui.h"
#include "core/texto.h"
#include "core/win1252.h"
#include "data/global_library.h"
#include "data_module/stand_in.h"
#include "db/connection.h"
#include "host/consulta_host_dados.h"
#include "remessa/entrada_remessa.h"
#include "remessa/geradores.h"

namespace {

using cob::testing_support::StandIn;

class MensagemSicredi : public ::testing::Test {
protected:
    StandIn db;
    // Global_Library points at this member while a test runs; TearDown resets the pointer so
    // nothing refers to the fixture after it is destroyed.
    cob::data::TGlobal_Library lib;

    void SetUp() override {
        // The settings are one text of name=value lines separated by CR LF; company 1 is the
        // default.
        lib.Conecta("SERVER NAME=" + db.serverName() + "\r\nDEFAULT COMPANY=1");
        cob::data::Global_Library = &lib;
        // The generator runs here without an export, which would install it.
        cob::host::instalaConsultaHostDados();
        // Title 102 is the key that the input line's CHAVE carries by default, so its client and
        // agent fill the placeholders.
        executa("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, CODIGO_CLIENTE, "
                "CODIGO_REPRESENTANTE) VALUES (102, 100, 5501, 77)");
        executa("INSERT INTO ZELTA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA) VALUES (20, 4712)");
        executa("INSERT INTO ZELTA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA) VALUES (10, 4711)");
        executa("INSERT INTO ZELTA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO) VALUES (30, 888)");
        // Title 102 is linked to invoice 20 with no order and to invoice 10 with order 30. The
        // expected text reads NF 4711 and order 888, so the message takes both numbers from the
        // second link, not from the row inserted first.
        executa("INSERT INTO ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (102, 20, NULL)");
        executa("INSERT INTO ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (102, 10, 30)");
    }
    void TearDown() override { cob::data::Global_Library = nullptr; }

    void executa(const std::string& sql) { lib.DBXConnection.execute(sql); }

    // Stores a template in the bank's OBSERVACAO_BOLETO through bound parameters, so quotes,
    // accents and CR LF reach the column as written.
    void modelo(int banco, const std::string& texto) {
        cob::db::Query q(lib.DBXConnection);
        q.setSql("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME, OBSERVACAO_BOLETO) VALUES (:B, 'BANCO', :T)");
        q.param("B").setInteger(banco);
        q.param("T").setText(texto);
        q.execSql();
    }

    // The four 80-character lines of the type 2 record written for one title.
    std::vector<std::string> mensagem(const std::string& gerador, const nlohmann::json& linha) {
        // A complete input line for one title; update replaces these with the case's fields, so
        // each case names only what it changes.
        nlohmann::json l = {
            {"CODIGO_CEDENTE_FORMATADO", "12345"}, {"CODIGO_CEDENTE", "12345"}, {"INSCRICAO_EMPRESA", "1"},
            {"DATA_REMESSA", "20261215"}, {"NUMERO_REMESSA", "1"}, {"IMPRIME_BOLETO", "0"},
            {"COBRANCA_REGISTRADA", "1"}, {"NOSSO_NUMERO", "0"}, {"DATA_INSTRUCAO", "15122026"},
            {"PORCENTAGEM_MULTA", "0"}, {"CODIGO_INSTRUCAO_COBRANCA", "01"}, {"NUMERO_TITULO", "NF102"},
            {"DATA_VENCIMENTO", "100127"}, {"VALOR", "10000"}, {"ESPECIE_BOLETO", "A"}, {"ACEITE_COBRANCA", "N"},
            {"DATA_EMISSAO", "151226"}, {"PROTESTAR", "0"}, {"DIAS_PROTESTO", "0"}, {"VALOR_MORA_DIARIA", "0"},
            {"DATA_DESCONTO", "000000"}, {"VALOR_DESCONTO", "0"}, {"VALOR_ABATIMENTO", "0"},
            {"TIPO_INSCRICAO_CLIENTE", "01"}, {"CPF_CNPJ_CLIENTE", "1"}, {"RAZAO_SOCIAL_CLIENTE", "Cliente"},
            {"ENDERECO_CLIENTE", "Rua"}, {"CEP_CLIENTE", "1"}, {"CODIGO_CLIENTE", "1"}, {"CIDADE_CLIENTE", "Cidade"},
            {"UF_CLIENTE", "RS"}, {"IMPRIME_SACADOR_AVALISTA", "0"}, {"SACADOR_AVALISTA", ""},
            {"INSCRICAO_EMPRESA_SACADOR", ""}, {"CHAVE", 102},
        };
        l.update(linha);
        auto entrada = cob::remessa::carregaEntradaRemessa(nlohmann::json::array({l}).dump());
        entrada->tela.NomeArquivoRemessa = db.file("saida.rem");
        entrada->tela.rgLayout.ItemIndex = 1;
        cob::HeadlessUi ui;
        // The generator writes saida.rem; any message it raised would land in the headless Ui,
        // which must stay empty.
        cob::remessa::geradorPorNome(gerador)->gera(entrada->tela, ui);
        EXPECT_TRUE(ui.texts().empty());

        // The file is Windows-1252 and is converted so the slices compare with the UTF-8 literals.
        const std::string arquivo = cob::win1252ToUtf8(cob::readFileBytes(db.file("saida.rem")));
        std::vector<std::string> linhas;
        for (std::size_t i = 0; i < arquivo.size();) {
            const std::size_t fim = arquivo.find("\r\n", i);
            const std::string registro = arquivo.substr(i, fim - i);
            // Only type 2 records are kept. The message starts at offset 21 and fills four
            // 80-character slices, 320 characters in all; the third slice, for example, starts at
            // offset 181.
            if (registro[0] == '2')
                for (std::size_t k = 0; k < 4; ++k) linhas.push_back(registro.substr(21 + 80 * k, 80));
            i = fim + 2;
        }
        return linhas;
    }
};

// Pads each expected line with spaces to the 80 characters a slice holds; an empty vector stays
// empty, as when no type 2 record is written.
std::vector<std::string> linhas80(std::vector<std::string> v) {
    for (auto& s : v) s = cob::CompletaEspacos(s, 80);
    return v;
}

// Bank 738's template is the one the sicredi generator fills; bank 748's text never appears in its
// output.
TEST_F(MensagemSicredi, ModeloDoBanco738PreenchidoCortadoEmQuatroLinhas) {
    modelo(738, "Ref. NF <numero nota>, pedido <numero pedido>, cliente <codigo cliente>, agente <codigo agente>."
                "<VALOR ABATIMENTO> Não receber após 30 dias.");
    modelo(748, "modelo de outra versao");
    struct Caso {
        const char* nome;
        nlohmann::json linha;
        std::vector<std::string> esperado;
    };
    // The placeholder part is 50 characters long, so in the abatement case the 30 characters "
    // Conceder Abatimento de 2.500," end the first line exactly at 80 and split 2.500,75 across
    // two lines. The inserted phrase brings its own leading space, and the template's accents come
    // out stripped.
    const std::string inicio = "Ref. NF 4711, pedido 888, cliente 5501, agente 77.";
    const Caso casos[] = {
        // The abatement is in centavos and the message reads reais; the text
        // runs on across the lines, cut at 80 characters.
        {"com abatimento", {{"VALOR_ABATIMENTO", "250075"}},
         linhas80({inicio + " Conceder Abatimento de 2.500,",
                   "75 sobre o Valor do Titulo Nao receber apos 30 dias.", "", ""})},
        {"sem abatimento", {{"VALOR_ABATIMENTO", "0"}},
         linhas80({inicio + " Nao receber apos 30 dias.", "", "", ""})},
        {"título que não existe", {{"CHAVE", 999}},
         linhas80({"Ref. NF , pedido , cliente , agente . Nao receber apos 30 dias.", "", "", ""})},
        // The company prints its own boleto: no message record.
        {"boleto da empresa", {{"IMPRIME_BOLETO", "1"}}, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(mensagem("sicredi", c.linha), c.esperado) << c.nome;
}

// CR LF in the template becomes two spaces. Of the 421 characters, only the first 320 fit the four
// slices; the rest is dropped.
TEST_F(MensagemSicredi, TextoAlemDe320CaracteresEQuebrasDeLinhaNaoSaemDoRegistro) {
    modelo(738, "linha um\r\nlinha dois " + std::string(400, 'x'));
    const std::string texto = "linha um  linha dois " + std::string(400, 'x');
    EXPECT_EQ(mensagem("sicredi", nlohmann::json::object()),
              (std::vector<std::string>{texto.substr(0, 80), texto.substr(80, 80), texto.substr(160, 80),
                                        texto.substr(240, 80)}));
}

// Version 1 fills bank 748's template instead of 738's and writes the record even when the company
// prints the boleto. The 85 y's split into 80 and 5, so "sexta" would be the fifth line; a lone LF
// also ends a line.
TEST_F(MensagemSicredi, Versao1QuebraPalavrasInteirasComOModeloDo748) {
    modelo(738, "modelo da versao principal");
    const std::string palavras =
        "Apos o vencimento cobrar juros de mora e multa conforme contrato firmado entre as partes <numero nota>.";
    modelo(748, "\r\n" + palavras + "\r\n\r\n   \r\n" + std::string(85, 'y') + "\nsexta\nsétima");
    // Blank lines dropped; a word that does not fit moves whole; a word longer
    // than a line is broken; a fifth line is left out.
    EXPECT_EQ(mensagem("sicrediv1", {{"IMPRIME_BOLETO", "1"}}),
              linhas80({"Apos o vencimento cobrar juros de mora e multa conforme contrato firmado entre",
                        "as partes 4711.", std::string(80, 'y'), "yyyyy"}));
}

// With no bank 748 row the record is still written, holding four blank lines.
TEST_F(MensagemSicredi, Versao1SemModeloEscreveLinhasEmBranco) {
    EXPECT_EQ(mensagem("sicrediv1", {{"IMPRIME_BOLETO", "1"}}), linhas80({"", "", "", ""}));
}

}  // namespace
