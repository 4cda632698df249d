// The Bradesco family read without the database: record tests, the detail
// table, the credit-date and motive rules, and the registry.
#include <gtest/gtest.h>

#include "retorno/bradesco.h"
#include "retorno/layout_retorno.h"
#include "retorno/layout_retorno.h"
#include "registro_builder.h"

namespace cob::retorno {
namespace {

using teste::DetalheBradesco;
using teste::layout;

// Each routine is one registry entry, reached both by its short name and by its export name. The
// four bank codes differ per member: bocombbm, for example, has 107 for the file and settlement
// but 33 for titles and account.
TEST(FamiliaBradesco, TheTenRoutinesAreRegisteredByNameAndExportName) {
    struct Caso {
        const char* nome;
        const char* exportacao;
        bool le444;
        double arquivo, titulo, conta, liquidacao;
        const char* fimArquivo;
        const char* fimLayout;
    } casos[] = {
        {"bradesco", "ex_importa_retorno_cobranca_bradesco", true, 237, 237, 237, 237, "o Banco Bradesco.", "o Bradesco."},
        {"athena", "ex_importa_retorno_cobranca_athena", true, 237, 237, 237, 237, "o Banco Athena.", "o Athena."},
        {"bocombbm", "ex_importa_retorno_cobranca_bocombbm", true, 107, 33, 33, 107, "o Banco Bocom BBM.", "o Bocom BBM."},
        {"qi_quata", "ex_importa_retorno_cobranca_qi_quata", true, 329, 237, 329, 329, "o Banco QI SCD.", "o Bradesco."},
        {"uy3", "ex_importa_retorno_cobranca_uy3", true, 457, 457, 457, 457, "o Banco UY3.", "o UY3."},
        {"sulinvest", "ex_importa_retorno_cobranca_sulinvest", false, 237, 237, 237, 237, "o Banco Bradesco.", "o Bradesco."},
        {"vale_cred", "ex_importa_retorno_cobranca_vale_cred", false, 237, 237, 237, 237, "o Factoring ValeCred.", "a ValeCred."},
        {"RedFactoring", "ex_importa_retorno_RedFactoring", false, 237, 237, 237, 237, "o Banco Bradesco.", "o Bradesco."},
        {"sifra_opiniao", "ex_importa_retorno_cobranca_sifra_opiniao", false, 348, 348, 348, 348, "o Banco Sifra/Opinião.", "o Bradesco."},
        {"factoring_na", "ex_importa_retorno_cobranca_factoring_na", false, 237, 237, 237, 237, "o Banco Bradesco.", "o Factoring NA."},
    };
    for (const auto& c : casos) {
        const auto& l = layout(c.nome);
        // Comparing addresses shows the export name finds the very same entry, not an equal copy.
        EXPECT_EQ(&l, LayoutRetornoPorNome(c.exportacao)) << c.nome;
        EXPECT_EQ(l.nomeExport, c.exportacao);
        EXPECT_EQ(l.le444, c.le444) << c.nome;
        EXPECT_EQ(l.bancos.arquivo, c.arquivo) << c.nome;
        EXPECT_EQ(l.bancos.titulo, c.titulo) << c.nome;
        EXPECT_EQ(l.bancos.conta, c.conta) << c.nome;
        EXPECT_EQ(l.bancos.liquidacao, c.liquidacao) << c.nome;
        EXPECT_EQ(l.fimMensagemArquivo, c.fimArquivo) << c.nome;
        EXPECT_EQ(l.fimMensagemLayout, c.fimLayout) << c.nome;
    }
    // An unknown name gives a null pointer rather than some default layout.
    EXPECT_EQ(LayoutRetornoPorNome("inexistente"), nullptr);
}

// Bradesco and sifra_opiniao carry no list at all, which is not the same as an empty one; the
// others list fixed occurrence codes.
TEST(FamiliaBradesco, FixedSettlementLists) {
    EXPECT_FALSE(layout("bradesco").listaLiquidacao.has_value());
    EXPECT_EQ(*layout("athena").listaLiquidacao, (std::vector<int>{6, 15, 17}));
    EXPECT_EQ(*layout("sulinvest").listaLiquidacao, (std::vector<int>{6, 15, 17, 90, 92}));
    EXPECT_EQ(*layout("vale_cred").listaLiquidacao, (std::vector<int>{6, 15, 17}));
    EXPECT_EQ(*layout("RedFactoring").listaLiquidacao, (std::vector<int>{6, 15, 17}));
    EXPECT_EQ(*layout("factoring_na").listaLiquidacao, (std::vector<int>{5, 36, 37, 53}));
    EXPECT_FALSE(layout("sifra_opiniao").listaLiquidacao.has_value());
}

TEST(FamiliaBradesco, DetailRecordReadsTheManualsFields) {
    DetalheBradesco r;
    // The 25-character own number splits into the account key, its first 10 digits 0000000007, and
    // the title key, its last 15 digits 000000000001234.
    r.seuNumero = "0000000007000000000001234";
    r.motivos = "0008";
    // The reference year 2026 is passed in, yet the movement date keeps the year 2024 from the
    // record's six-digit date.
    const auto d = LeDetalhe(layout("bradesco").detalhe, r.linha(), 2026);
    EXPECT_EQ(d.identificacaoEmpresa, "00090012300123456");
    EXPECT_EQ(d.numeroConta, 12345);  // 31–36 of "00090012300123456"
    EXPECT_EQ(d.seuNumero, "0000000007000000000001234");
    EXPECT_EQ(d.chaveConta, 7);
    EXPECT_EQ(d.chaveTitulo, 1234);
    EXPECT_EQ(d.nossoNumero, "00000000019");
    EXPECT_EQ(d.ocorrencia, 6);
    ASSERT_TRUE(d.dataMovimento.has_value());
    EXPECT_EQ(d.dataMovimento->toShortDate(), "15/03/2024");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 4.00);  // 1,50 + 2,50
    // Amounts carry two implied decimals, so 123.45 stands in the record as 12345.
    EXPECT_DOUBLE_EQ(d.valorPago, 123.45);
    EXPECT_EQ(d.dataCreditoTexto, "160324");
    EXPECT_EQ(d.motivos, "0008");
    EXPECT_EQ(d.linha, 2);
}

TEST(FamiliaBradesco, MembersReadTheirOwnFields) {
    // The fields overlap on purpose: a later field overwrites an earlier one, so each layout's
    // result shows exactly which positions it reads.
    const std::string linha = teste::registro({{1, "1"},
                                               {18, "12345678901"},
                                               {21, "IDENT"},
                                               {63, "NN17CARACTERES..."},
                                               {71, "ABCDEFGHIJKL"},
                                               {127, "NOSSO15CARACTER"},
                                               {176, "0000000000150"},
                                               {189, "0000000000250"}});
    // Bocom BBM reads 12 characters at 71, one more than Bradesco's 11.
    const auto bocom = LeDetalhe(layout("bocombbm").detalhe, linha);
    EXPECT_EQ(bocom.nossoNumero, "ABCDEFGHIJKL");
    EXPECT_EQ(LeDetalhe(layout("bradesco").detalhe, linha).nossoNumero, "ABCDEFGHIJK");

    // Sifra reads the own number at 127 and the identification at 18–28, where IDENT at 21
    // overwrote positions 21–25 of 12345678901; it reads no expense.
    const auto sifra = LeDetalhe(layout("sifra_opiniao").detalhe, linha);
    EXPECT_EQ(sifra.nossoNumero, "NOSSO15CARACTER");
    EXPECT_EQ(sifra.identificacaoEmpresa, "123IDENT901");  // 18–28
    EXPECT_EQ(sifra.valorDespesa, 0);

    // Factoring NA takes positions 63–79: NN17CARA from the first field, then ABCDEFGHI, which
    // overwrote it from 71. It has no identification, and its expense is 176 alone, 1.50, without
    // the 2.50 at 189.
    const auto na = LeDetalhe(layout("factoring_na").detalhe, linha);
    EXPECT_EQ(na.nossoNumero, "NN17CARAABCDEFGHI");  // 63–79
    EXPECT_EQ(na.identificacaoEmpresa, "");
    EXPECT_DOUBLE_EQ(na.valorDespesa, 1.50);
}

TEST(FamiliaBradesco, RecordTestsAndHeaderCreditDate) {
    const auto& l = layout("bradesco");
    // A detail is any record whose first character is 1; a leading space or an empty record does
    // not count.
    EXPECT_TRUE(EhRegistroDetalhe(l, "1"));
    EXPECT_TRUE(EhRegistroDetalhe(l, "1xxx"));
    EXPECT_FALSE(EhRegistroDetalhe(l, " 1xxx"));  // the first character alone, trimmed
    EXPECT_FALSE(EhRegistroDetalhe(l, "02RETORNO"));
    EXPECT_FALSE(EhRegistroDetalhe(l, "9"));
    EXPECT_FALSE(EhRegistroDetalhe(l, ""));

    EstadoImportacao e;
    // Only an 02 header touches the saved credit date, and every header replaces it, even with
    // blanks.
    l.cabecalho(teste::cabecalhoBradesco("150324"), e);
    EXPECT_EQ(e.dataCreditoCabecalho, "150324");
    l.cabecalho(DetalheBradesco().linha(), e);  // not a header: kept
    EXPECT_EQ(e.dataCreditoCabecalho, "150324");
    l.cabecalho(teste::cabecalhoBradesco(""), e);  // another header replaces it
    EXPECT_EQ(e.dataCreditoCabecalho, "");

    EstadoImportacao s;
    // Sifra reads the header's credit date at 126, and factoring_na reads it at 296.
    layout("sifra_opiniao").cabecalho(teste::registro({{1, "02"}, {126, "010224"}}), s);
    EXPECT_EQ(s.dataCreditoCabecalho, "010224");
    EstadoImportacao n;
    layout("factoring_na").cabecalho(teste::registro({{1, "02"}, {296, "020224"}}), n);
    EXPECT_EQ(n.dataCreditoCabecalho, "020224");
}

// Runs one detail through a layout's credit-date rule with reference year 2026, the pledged flag
// and the header's date; "null" means no date.
std::string credito(const char* nome, const DetalheBradesco& r, double caucionada, const std::string& cabecalho) {
    const auto& l = layout(nome);
    EstadoImportacao e;
    e.anoReferencia = 2026;
    e.cobrancaCaucionada = caucionada;
    e.dataCreditoCabecalho = cabecalho;
    const auto d = l.dataCredito(LeDetalhe(l.detalhe, r.linha(), 2026), e);
    return d ? d->toShortDate() : "null";
}

TEST(FamiliaBradesco, CreditDateRules) {
    DetalheBradesco r;  // occurrence 15/03/24, credit 16/03/24
    struct Caso {
        const char* nome;
        const char* credito;  // 296–301
        double caucionada;
        const char* cabecalho;
        const char* esperado;
    } casos[] = {
        {"bradesco", "160324", 0, "", "16/03/2024"},
        {"bradesco", "160324", 1, "", "15/03/2024"},       // pledged: the occurrence date
        {"bradesco", "", 0, "170324", "17/03/2024"},       // blank: the header's date
        {"bradesco", "000000", 0, "170324", "null"},       // "000000" is not blank
        {"bradesco", "310224", 0, "170324", "null"},       // impossible: null, line kept
        {"RedFactoring", "160324", 0, "", "15/03/2024"},   // always the occurrence date
        {"sifra_opiniao", "160324", 0, "", "15/03/2024"},
        {"factoring_na", "160324", 0, "", "16/03/2024"},
        {"factoring_na", "000000", 0, "", "15/03/2024"},  // "000000": the occurrence date
        {"factoring_na", "160324", 1, "", "15/03/2024"},
        {"athena", "", 1, "", "15/03/2024"},
    };
    for (const auto& c : casos) {
        // r is reused across the cases, so only the credit date changes between them and the
        // occurrence date stays 15/03/24.
        r.dataCredito = c.credito;
        EXPECT_EQ(credito(c.nome, r, c.caucionada, c.cabecalho), c.esperado) << c.nome << " " << c.credito;
    }
    // The occurrence date blank on pledged collection: the header's date.
    r.dataOcorrencia = "";
    EXPECT_EQ(credito("bradesco", r, 1, "170324"), "17/03/2024");
}

// The five that copy the operation date are the same five that read the 444 layout in the registry
// test.
TEST(FamiliaBradesco, OperationDateIsCopiedOnlyByTheFirstFive) {
    for (const char* n : {"bradesco", "athena", "bocombbm", "qi_quata", "uy3"})
        EXPECT_TRUE(layout(n).copiaDataOperacao) << n;
    for (const char* n : {"sulinvest", "vale_cred", "RedFactoring", "sifra_opiniao", "factoring_na"})
        EXPECT_FALSE(layout(n).copiaDataOperacao) << n;
}

// Motives are two-digit codes read in pairs and looked up under the occurrence, and the known
// texts are joined with ", ". An unknown code adds no text but still adds a separator after
// earlier text, so 0899 ends in ", " while 9908 does not.
TEST(MotivosBradesco, JoiningRuleAndTable) {
    struct Caso {
        const char* ocorrencia;
        const char* motivos;
        const char* esperado;
    } casos[] = {
        {"02", "00", "Ocorrência aceita"},
        {"02", "0000000000",
         "Ocorrência aceita, Ocorrência aceita, Ocorrência aceita, Ocorrência aceita, Ocorrência aceita"},
        {"03", "0899", "Nosso número inválido, "},
        {"03", "9908", "Nosso número inválido"},
        {"06", "0008", ""},
        {"35", "8182", "Tentativas esgotadas, baixado, Tentativas esgotadas, pendente"},
        {"28", "030408", "Tarifa de sustação, Tarifa de protesto, Custas de protesto"},
        {"02", "53", "Nº de inscrição do Sacador/avalista inválidos  (CPF/CGC)"},
    };
    for (const auto& c : casos) {
        DetalheBradesco r;
        // The occurrence goes into the record as text and is read back as a number, so 02 looks up
        // occurrence 2.
        r.ocorrencia = c.ocorrencia;
        r.motivos = c.motivos;
        const auto& l = layout("bradesco");
        EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r.linha())), c.esperado) << c.ocorrencia << "/" << c.motivos;
    }
    // The accumulator shows the same rule directly: 99 on empty text leaves it empty, while 99
    // after a known text appends ", ".
    std::string acumulado;
    DescricaoMotivoBradesco(acumulado, 3, "99");
    EXPECT_EQ(acumulado, "");
    DescricaoMotivoBradesco(acumulado, 3, "08");
    DescricaoMotivoBradesco(acumulado, 3, "99");
    EXPECT_EQ(acumulado, "Nosso número inválido, ");
}

// Factoring NA answers from its own table, with 06 and 12 listed under 39 and 32 and 33 under 03;
// Bradesco's table has no text for 39/06.
TEST(MotivosBradesco, FactoringNaHasItsOwnTable) {
    const auto& l = layout("factoring_na");
    DetalheBradesco r;
    r.ocorrencia = "39";
    r.motivos = "0612";
    EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r.linha())),
              "Nosso Número Inválido, Código da Instrução/Ocorrência Inválido");
    r.ocorrencia = "03";
    r.motivos = "06";  // listed under 39 only
    EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r.linha())), "");
    r.motivos = "3233";
    EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r.linha())),
              "DANFE Inválido, Homologação de Pré-Impresso não Realizada");
    EXPECT_EQ(TextoMotivoBradesco(39, "06"), "");
}

}  // namespace
}  // namespace cob::retorno
