// The Santander and Safra layouts read without the database: registry,
// record test, the positions of each detail record, the operation date, the
// credit date and Safra's motive table.
#include <gtest/gtest.h>

#include "retorno/layout_retorno.h"
#include "registro_builder.h"

namespace cob::retorno {
namespace {

using teste::layout;
using teste::registro;

// A detail record with every field the two layouts read.
std::string detalhe(const std::string& motivo = "016", const std::string& dataOcorrencia = "151226",
                    const std::string& dataCredito = "161226") {
    // With two implied decimals, the expenses at 176 (100) and 189 (50) must add up to 1.50, and
    // 254 reads as 560.00. The 25 digits at 38 must yield account key 6 and title key 17.
    return registro({{1, "1"},
                     {18, "3456130012345678901X"},  // 18–37; 22–29 "13001234"; 18–31 "34561300123456"
                     {38, "0000000006000000000000017"},
                     {63, "00001701"},
                     {105, motivo},
                     {109, "06"},
                     {111, dataOcorrencia},
                     {176, "0000000000100"},
                     {189, "0000000000050"},
                     {254, "0000000056000"},
                     {296, dataCredito},
                     {395, "000002"}});
}

// Searches the record's colunas by name and returns "<ausente>" when no column has that name, so a
// test can assert that a layout stores no such column.
std::string coluna(const DetalheRetorno& d, const char* nome) {
    for (const auto& [c, v] : d.colunas)
        if (c == nome) return v.toString();
    return "<ausente>";
}

// Each layout must be reachable by its short name and by its export name. All four bank roles must
// carry the layout's single bank code.
TEST(FamiliaSantanderSafra, TheFourRoutinesAreRegisteredByNameAndExportName) {
    struct Caso {
        const char* nome;
        const char* exportacao;
        double banco;
        const char* fimArquivo;
        const char* fimLayout;
    } casos[] = {
        {"santander", "ex_importa_retorno_cobranca_santander", 33, "o Banco Santander.", "o Santander."},
        {"banespa", "ex_importa_retorno_cobranca_banespa", 33, "o Banco Santander Banespa.", "o Santander Banespa."},
        {"safra", "ex_importa_retorno_cobranca_safra", 422, "o Banco Safra.", "o Safra."},
        {"safrav1", "ex_importa_retorno_cobranca_safrav1", 422, "o Banco Safra.", "o Safra."},
    };
    for (const auto& c : casos) {
        const auto& l = layout(c.nome);
        // Comparing addresses proves that both names lead to one registry entry, not to two equal
        // ones.
        EXPECT_EQ(&l, LayoutRetornoPorNome(c.exportacao)) << c.nome;
        EXPECT_EQ(l.nomeExport, c.exportacao);
        EXPECT_EQ(l.bancos.arquivo, c.banco) << c.nome;
        EXPECT_EQ(l.bancos.titulo, c.banco) << c.nome;
        EXPECT_EQ(l.bancos.conta, c.banco) << c.nome;
        EXPECT_EQ(l.bancos.liquidacao, c.banco) << c.nome;
        EXPECT_EQ(l.fimMensagemArquivo, c.fimArquivo) << c.nome;
        EXPECT_EQ(l.fimMensagemLayout, c.fimLayout) << c.nome;
        // "CNAB 400" alone reads the file; "CNAB240" warns.
        EXPECT_TRUE(LeEscolha(l, 1)) << c.nome;
        // Choices 0, 2 and 3 must all be refused, leaving 1 as the only choice that reads the
        // file.
        for (int escolha : {0, 2, 3}) EXPECT_FALSE(LeEscolha(l, escolha)) << c.nome << " " << escolha;
        EXPECT_TRUE(l.avisaCnab240) << c.nome;
        EXPECT_TRUE(l.limpaCodigoEmpresaBanco) << c.nome;
        EXPECT_FALSE(l.cabecalho) << c.nome;  // nothing carried from a header
    }
}

// listaLiquidacao is optional: banespa fills it with these four occurrence codes, and the other
// three layouts leave it empty.
TEST(FamiliaSantanderSafra, OnlyBanespaSettlesByAFixedList) {
    EXPECT_EQ(*layout("banespa").listaLiquidacao, (std::vector<int>{6, 7, 8, 15}));
    for (const char* n : {"santander", "safra", "safrav1"}) EXPECT_FALSE(layout(n).listaLiquidacao) << n;
}

// A detail record is one whose first character is "1", so a bare "1" counts. A leading blank, a
// header starting with "0", a trailer "9" and an empty line do not.
TEST(FamiliaSantanderSafra, RecordTest) {
    for (const char* n : {"santander", "banespa", "safra", "safrav1"}) {
        const auto& l = layout(n);
        EXPECT_TRUE(EhRegistroDetalhe(l, detalhe())) << n;
        EXPECT_TRUE(EhRegistroDetalhe(l, "1")) << n;
        EXPECT_FALSE(EhRegistroDetalhe(l, " 1xxx")) << n;
        EXPECT_FALSE(EhRegistroDetalhe(l, "02RETORNO")) << n;
        EXPECT_FALSE(EhRegistroDetalhe(l, "9")) << n;
        EXPECT_FALSE(EhRegistroDetalhe(l, "")) << n;
    }
}

TEST(FamiliaSantanderSafra, SantanderDetailRecord) {
    // The year argument 2026 goes with the two-digit date "151226", which must come out as
    // 15/12/2026.
    const auto d = LeDetalhe(layout("santander").detalhe, detalhe(), 2026);
    EXPECT_EQ(d.identificacaoEmpresa, "3456130012345678901X");
    EXPECT_EQ(coluna(d, "IDENTIFICACAO_EMPRESA"), "3456130012345678901X");
    EXPECT_EQ(d.numeroConta, 13001234);
    EXPECT_EQ(d.seuNumero, "0000000006000000000000017");
    EXPECT_EQ(d.chaveConta, 6);
    EXPECT_EQ(d.chaveTitulo, 17);
    EXPECT_EQ(d.nossoNumero, "00001701");
    EXPECT_EQ(d.ocorrencia, 6);
    ASSERT_TRUE(d.dataMovimento.has_value());
    EXPECT_EQ(d.dataMovimento->toShortDate(), "15/12/2026");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50);  // 1,00 + 0,50
    EXPECT_DOUBLE_EQ(d.valorPago, 560.00);
    EXPECT_EQ(d.motivos, "");  // Santander reads no motive
    // No line number is passed to LeDetalhe, yet linha must be 2, matching the sequential "000002"
    // written at 395.
    EXPECT_EQ(d.linha, 2);

    // Banespa reads the same record without the account number.
    const auto b = LeDetalhe(layout("banespa").detalhe, detalhe(), 2026);
    // Banespa keeps the identification and the key from seuNumero, but it reads no account number,
    // which stays 0.
    EXPECT_EQ(b.numeroConta, 0);
    EXPECT_EQ(b.identificacaoEmpresa, "3456130012345678901X");
    EXPECT_EQ(coluna(b, "IDENTIFICACAO_EMPRESA"), "3456130012345678901X");
    EXPECT_EQ(b.chaveConta, 6);
    EXPECT_DOUBLE_EQ(b.valorDespesa, 1.50);
}

// Both safra layouts read the identification from 18–31 and store no IDENTIFICACAO_EMPRESA column,
// so coluna returns "<ausente>". Unlike santander, they also read the three-digit motive at 105.
TEST(FamiliaSantanderSafra, SafraDetailRecord) {
    for (const char* n : {"safra", "safrav1"}) {
        const auto d = LeDetalhe(layout(n).detalhe, detalhe(), 2026);
        EXPECT_EQ(d.identificacaoEmpresa, "34561300123456") << n;  // 18–31
        EXPECT_EQ(coluna(d, "IDENTIFICACAO_EMPRESA"), "<ausente>") << n;
        EXPECT_EQ(d.numeroConta, 0) << n;
        EXPECT_EQ(d.seuNumero, "0000000006000000000000017");
        EXPECT_EQ(d.chaveConta, 6);
        EXPECT_EQ(d.chaveTitulo, 17);
        EXPECT_EQ(d.nossoNumero, "00001701");
        EXPECT_EQ(d.motivos, "016");
        EXPECT_EQ(d.ocorrencia, 6);
        EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50) << n;
        EXPECT_DOUBLE_EQ(d.valorPago, 560.00);
        EXPECT_EQ(d.linha, 2);
    }
}

// Gives the operation date a layout would write for a record. A layout's own dataOperacao function
// takes precedence and may yield null. Without one, copiaDataOperacao decides whether the movement
// date is copied, and "não escreve" marks a layout that writes none. The motive "000" keeps
// motives out of the record.
std::string operacao(const char* nome, const std::string& dataOcorrencia) {
    const auto& l = layout(nome);
    const auto d = LeDetalhe(l.detalhe, detalhe("000", dataOcorrencia), 2026);
    if (l.dataOperacao) {
        const Variant v = l.dataOperacao(d);
        return v.isNull() ? "null" : v.toDateTime().toShortDate();
    }
    if (!l.copiaDataOperacao) return "não escreve";
    return d.dataMovimento ? d.dataMovimento->toShortDate() : "null";
}

// Santander turns zeros, the impossible 31/02 and a blank into the zero date 30/12/1899, while
// safrav1 yields null for zeros. Banespa and safra have neither a function nor the copy flag.
TEST(FamiliaSantanderSafra, OperationDate) {
    struct Caso {
        const char* nome;
        const char* ocorrencia;
        const char* esperado;
    } casos[] = {
        {"santander", "151226", "15/12/2026"},
        {"santander", "000000", "30/12/1899"},  // the zero date, not null
        {"santander", "310226", "30/12/1899"},
        {"santander", "", "30/12/1899"},
        {"safrav1", "151226", "15/12/2026"},
        {"safrav1", "000000", "null"},
        {"banespa", "151226", "não escreve"},
        {"safra", "151226", "não escreve"},
    };
    for (const auto& c : casos) EXPECT_EQ(operacao(c.nome, c.ocorrencia), c.esperado) << c.nome << " " << c.ocorrencia;
}

// Every layout takes the credit date from the detail record at 296 alone. A valid date is
// returned, while zeros, an impossible day or a blank give null, even though the state holds a
// header credit date.
TEST(FamiliaSantanderSafra, CreditDateIsTheRecordsOwn) {
    for (const char* n : {"santander", "banespa", "safra", "safrav1"}) {
        const auto& l = layout(n);
        EstadoImportacao e;
        e.anoReferencia = 2026;
        e.cobrancaCaucionada = 1;               // no pledged-collection rule
        e.dataCreditoCabecalho = "171226";      // no header fallback
        // Rebuilds the record with only the credit date varied; the operation date stays fixed at
        // 151226.
        auto credito = [&](const char* texto) {
            const auto d = l.dataCredito(LeDetalhe(l.detalhe, detalhe("000", "151226", texto), 2026), e);
            return d ? d->toShortDate() : "null";
        };
        EXPECT_EQ(credito("161226"), "16/12/2026") << n;
        EXPECT_EQ(credito("000000"), "null") << n;
        EXPECT_EQ(credito("310226"), "null") << n;
        EXPECT_EQ(credito(""), "null") << n;
    }
}

// The motive is looked up as one whole code after trimming. A zero, blank, unlisted or non-numeric
// code gives an empty text. The expected strings keep the table's double spaces exactly.
TEST(MotivosSafra, OneCodeOfThreeDigits) {
    struct Caso {
        const char* motivo;
        const char* esperado;
    } casos[] = {
        {"000", ""},
        {"   ", ""},
        {"016", "NÃO CONSTA NA TABELA SAFRA"},
        {"100", ""},  // not listed
        {"001", "MOEDA INVÁLIDA"},
        {"099", "DE TERCEIRA  MOEDA INVÁLIDA"},
        {"024", "VERIFICADOR  C1 INVÁLIDO"},
        {"050", "COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)"},
        {"085", "OPERAÇÃO COM PCB INVÁLIDO  ( OPERAÇÃO INVÁLIDA P/ CARTEIRA )"},
        {" 16", ""},  // trimmed to "16": not a listed code
        {"16 ", ""},
        {"00A", ""},
    };
    // Safra and safrav1 must give the same text for every case, so both use one table.
    for (const char* n : {"safra", "safrav1"}) {
        const auto& l = layout(n);
        for (const auto& c : casos) {
            const auto d = LeDetalhe(l.detalhe, detalhe(c.motivo), 2026);
            EXPECT_EQ(l.motivoRejeicao(d), c.esperado) << n << " '" << c.motivo << "'";
        }
        // A record that ends before the motive has none.
        EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, "1", 2026)), "") << n;
    }
    // Santander's rows carry no motive.
    EXPECT_FALSE(layout("santander").motivoRejeicao);
    // Neither layout without motives sets motivoRejeicao, so a caller must test it before calling
    // it.
    EXPECT_FALSE(layout("banespa").motivoRejeicao);
}

}  // namespace
}  // namespace cob::retorno
