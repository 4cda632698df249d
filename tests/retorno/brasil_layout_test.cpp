// The Banco do Brasil return and the FIDCS EXODUS variant: registry, record
// tests, the fields each reads, the motive table, the credit date on pledged
// collection, and the two warnings of the frame.
#include <gtest/gtest.h>

#include "base_retorno.h"
#include "core/errors.h"
#include "registro_builder.h"
#include "retorno/brasil.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno {
namespace {

using teste::layout;

// Both routines share bank 1 for file, titles and account, and the same file-name warning. They
// differ in the layout warning, the settlement list and whether the operation date is copied.
TEST(FamiliaBrasil, BothRoutinesAreRegisteredByNameAndExportName) {
    const auto& bb = layout("brasil");
    EXPECT_EQ(&bb, LayoutRetornoPorNome("ex_importa_retorno_cobranca_brasil"));
    const auto& fundo = layout("fidcs_exodus");
    EXPECT_EQ(&fundo, LayoutRetornoPorNome("ex_importa_retorno_cobranca_fidcs_exodus"));
    for (const auto* l : {&bb, &fundo}) {
        EXPECT_EQ(l->bancos.arquivo, 1);
        EXPECT_EQ(l->bancos.titulo, 1);
        EXPECT_EQ(l->bancos.conta, 1);
        EXPECT_FALSE(l->le444);
        EXPECT_TRUE(l->outrasEscolhas.empty());
        EXPECT_EQ(l->fimMensagemArquivo, "o Banco do Brasil.");
    }
    EXPECT_EQ(bb.fimMensagemLayout, "o Banco do Brasil.");
    EXPECT_EQ(fundo.fimMensagemLayout, "a Factoring FIDCS EXODUS.");
    EXPECT_EQ(bb.bancos.liquidacao, 1);
    EXPECT_FALSE(bb.listaLiquidacao.has_value());
    // In the import test below, the fund's list decides which occurrences set
    // EXECUTA_MOV_BANCARIO: 84 and 01 do, while 07 and 17 do not.
    EXPECT_EQ(*fundo.listaLiquidacao,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 32, 33, 67, 68, 69, 77, 79, 80, 82, 83, 84}));
    EXPECT_TRUE(bb.copiaDataOperacao);
    EXPECT_FALSE(fundo.copiaDataOperacao);
}

// Banco do Brasil accepts detail records of type 1 and 7, the fund only type 1. The type is the
// untrimmed first character, so a leading space rejects the record.
TEST(FamiliaBrasil, RecordTests) {
    const auto& bb = layout("brasil");
    const auto& fundo = layout("fidcs_exodus");
    struct Caso {
        const char* registro;
        bool brasil, fidcs;
    } casos[] = {
        {"1", true, true},          {"1xxx", true, true},       {"7xxx", true, false},
        {" 1xxx", false, false},    {" 7xxx", false, false},    {"02RETORNO", false, false},
        {"9201001", false, false},  {"", false, false},         {"8xxx", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EhRegistroDetalhe(bb, c.registro), c.brasil) << "[" << c.registro << "]";
        EXPECT_EQ(EhRegistroDetalhe(fundo, c.registro), c.fidcs) << "[" << c.registro << "]";
    }
}

// The header's credit date is read at 95 from 02 records. A detail leaves it as it is, and a later
// header with blank positions empties it.
TEST(FamiliaBrasil, HeaderCreditDateIsReplacedByEveryHeader) {
    for (const char* nome : {"brasil", "fidcs_exodus"}) {
        const auto& l = layout(nome);
        EstadoImportacao e;
        // The date is not read at position 380, so 999999 never shows.
        l.cabecalho(teste::registro({{1, "02RETORNO"}, {95, "100424"}, {380, "999999"}}), e);
        EXPECT_EQ(e.dataCreditoCabecalho, "100424") << nome;
        l.cabecalho(teste::registro({{1, "1"}, {95, "111111"}}), e);  // a detail: kept
        EXPECT_EQ(e.dataCreditoCabecalho, "100424") << nome;
        l.cabecalho(teste::registro({{1, " 02"}, {95, "222222"}}), e);  // "02" after trimming
        EXPECT_EQ(e.dataCreditoCabecalho, "100424") << nome;
        l.cabecalho(teste::registro({{1, "02"}}), e);
        EXPECT_EQ(e.dataCreditoCabecalho, "") << nome;
    }
}

// A record with a different mark at every position the two layouts read.
const std::string kLinha = teste::registro({{1, "1"},
                                           {18, "00000"},
                                           {23, "00098765"},
                                           {31, "4"},
                                           {38, "9"},
                                           {39, "0000000003000000000000123"},
                                           {64, "12345670000000101"},
                                           {81, "2"},
                                           {82, "7"},
                                           {87, "01"},
                                           {109, "06"},
                                           {111, "101226"},
                                           {176, "111226"},
                                           {182, "0000099"},
                                           {189, "0000000000350"},
                                           {254, "0000000067500"},
                                           {395, "000042"}});

// Banco do Brasil reads the account at 23–30 and the 25-character own number at 39. It splits that
// number into account key 3 and title key 123 and uses the same text as the company's
// identification.
TEST(FamiliaBrasil, DetailRecordFields) {
    const auto d = LeDetalhe(layout("brasil").detalhe, kLinha, 2026);
    EXPECT_EQ(d.numeroConta, 98765);
    EXPECT_EQ(d.seuNumero, "0000000003000000000000123");
    EXPECT_EQ(d.identificacaoEmpresa, "0000000003000000000000123");
    EXPECT_EQ(d.chaveConta, 3);
    EXPECT_EQ(d.chaveTitulo, 123);
    EXPECT_EQ(d.nossoNumero, "12345670000000101");
    // Positions 81 and 82 go out as two extra columns, TIPO_COBRANCA1 and TIPO_COBRANCA2, read as
    // numbers.
    ASSERT_EQ(d.colunas.size(), 2u);
    EXPECT_EQ(d.colunas[0].first, "TIPO_COBRANCA1");
    EXPECT_EQ(d.colunas[0].second.toDouble(), 2);
    EXPECT_EQ(d.colunas[1].first, "TIPO_COBRANCA2");
    EXPECT_EQ(d.colunas[1].second.toDouble(), 7);
    EXPECT_EQ(d.motivos, "01");
    EXPECT_EQ(d.ocorrencia, 6);
    ASSERT_TRUE(d.dataMovimento.has_value());
    // The occurrence code comes from 109–110 and its date from 111–116, where 101226 reads as
    // 10/12/2026.
    EXPECT_EQ(d.dataMovimento->toShortDate(), "10/12/2026");
    EXPECT_EQ(d.dataCreditoTexto, "111226");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 3.50);  // 189–201 only
    // Amounts have two implied decimals, so 0000000067500 at 254 is 675.00; the line number 42
    // comes from 395.
    EXPECT_DOUBLE_EQ(d.valorPago, 675.00);
    EXPECT_EQ(d.linha, 42);
}

// Starting one position left at 38, the own number becomes 9 followed by the first 24 characters
// written at 39. Its first 10 digits give account key 9000000000 and its last 15 give title key
// 300000000000012.
TEST(FamiliaBrasil, TheFundReadsTheOwnNumberOnePositionToTheLeft) {
    const auto d = LeDetalhe(layout("fidcs_exodus").detalhe, kLinha, 2026);
    EXPECT_EQ(d.numeroConta, 987);  // 18–28 of "00000" + "00098765"
    EXPECT_EQ(d.seuNumero, "9000000000300000000000012");
    EXPECT_EQ(d.identificacaoEmpresa, "9000000000300000000000012");
    EXPECT_EQ(d.chaveConta, 9000000000);
    EXPECT_EQ(d.chaveTitulo, 300000000000012);
    EXPECT_EQ(d.nossoNumero, "312345670000000");  // 63–77
    EXPECT_TRUE(d.colunas.empty());
    EXPECT_EQ(d.ocorrencia, 6);
    EXPECT_EQ(d.dataMovimento->toShortDate(), "10/12/2026");
    EXPECT_EQ(d.dataCreditoTexto, "111226");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 3.50);
    EXPECT_DOUBLE_EQ(d.valorPago, 675.00);
    EXPECT_EQ(d.linha, 42);
    EXPECT_EQ(layout("fidcs_exodus").motivoRejeicao(d), "");  // no motive table
}

// Lookups go by occurrence and two-character code. A code the occurrence does not list, an
// occurrence with no table such as 1 or 4, or a fractional occurrence such as 6.5 gives an empty
// text.
TEST(MotivosBrasil, TextsByOccurrenceAndCode) {
    struct Caso {
        double ocorrencia;
        const char* codigo;
        const char* texto;
    } casos[] = {
        {2, "00", "Por meio Magnético/Teletransmissao"},
        {2, "18", "Por Alteração da Carteira"},
        {2, "01", ""},
        {3, "01", "Identificacao invalida"},
        {3, "10", "Fora do prazo /Só admissivel na carteira 11/"},
        {3, "14", "Sacado interligado com o sacador/Só admissível em cobranca simples - cart. 11 e 17"},
        {3, "38", "Data do vencimento anterior aa data da emissão do titulo"},
        {3, "63", "DV do nosso número inválido"},
        {3, "66", ""},
        {3, "72", "Pedido de Protesto Recusado - Cidade do Sacado Não Protesta Títulos. do sacado"},
        {3, "81", "Data para concessão do desconto inválida. Erro na data ou data anterior a de emissão"},
        {3, "99", "Outros motivos"},
        {5, "01", "Liquidação Normal"},
        {6, "01", "Liquidação Normal"},
        {6, "00", ""},
        {7, "04", "Liquidação com Cheque a Compensar"},
        {8, "07", "Liquidação na Apresentação"},
        {15, "09", "Liquidação em Cartório"},
        {6, "05", ""},
        {9, "00", "Solicitada pelo Cliente"},
        {10, "19", "Por débito automática"},
        {20, "90", "Automática"},
        {10, "01", ""},
        {72, "00", "Transferencia de titulo de Cobrança Simples para Descontada"},
        {72, "52", "Reembolso de titulo Vendor ou Descontado"},
        {1, "00", ""},
        {4, "01", ""},
        {6.5, "01", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoMotivoBrasil(c.ocorrencia, c.codigo), c.texto) << c.ocorrencia << "/" << c.codigo;
}

// The record's motive is the two characters at 87–88, looked up under the occurrence at 109–110;
// blanks and 00 under 06 give no text.
TEST(MotivosBrasil, TheRecordsMotiveField) {
    const auto& l = layout("brasil");
    struct Caso {
        const char* ocorrencia;
        const char* motivo;  // 87–88
        const char* esperado;
    } casos[] = {
        {"06", "01", "Liquidação Normal"},
        {"06", "00", ""},
        {"06", "  ", ""},
        {"02", "00", "Por meio Magnético/Teletransmissao"},
        {"03", "66", ""},
        {"03", "1 ", ""},  // a one-character code is no code of the table
    };
    for (const auto& c : casos) {
        // Only the type, the motive and the occurrence are written, so the rest of the record is
        // blank.
        const auto r = teste::registro({{1, "1"}, {87, c.motivo}, {109, c.ocorrencia}});
        EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r)), c.esperado) << c.ocorrencia << "/" << c.motivo;
    }
}

// Builds a detail with the occurrence date at 111 and the credit date at 176. It returns the
// chosen credit date as dd/mm/yyyy, or "null" when there is none.
std::string credito(const char* nome, double caucionada, const char* ocorrencia, const char* creditoArquivo,
                    const char* cabecalho) {
    const auto& l = layout(nome);
    EstadoImportacao e;
    e.anoReferencia = 2026;
    e.cobrancaCaucionada = caucionada;
    e.dataCreditoCabecalho = cabecalho;
    const auto r = teste::registro({{1, "1"}, {111, ocorrencia}, {176, creditoArquivo}});
    const auto d = l.dataCredito(LeDetalhe(l.detalhe, r, 2026), e);
    return d ? d->toShortDate() : "null";
}

// Without pledge, only the record's credit date at 176 counts, and a blank, 000000 or impossible
// date gives none. With pledge, which only the value 1 means, the occurrence date wins, then a
// valid header date, and the record's own credit date only if both fail.
TEST(FamiliaBrasil, CreditDate) {
    struct Caso {
        double caucionada;
        const char* ocorrencia;  // 111–116
        const char* credito;     // 176–181
        const char* cabecalho;
        const char* esperado;
    } casos[] = {
        {0, "101226", "111226", "100424", "11/12/2026"},
        {0, "101226", "", "100424", "null"},        // the header's date is for pledged collection only
        {0, "101226", "000000", "", "null"},
        {0, "101226", "310299", "", "null"},        // impossible
        {1, "101226", "111226", "100424", "10/12/2026"},  // pledged: the occurrence date
        {1, "000000", "111226", "100424", "10/04/2024"},  // no occurrence date: the header's
        {1, "", "", "100424", "10/04/2024"},
        {1, "310226", "111226", "100424", "10/04/2024"},  // impossible occurrence date
        // Neither date: the record's own credit date stays.
        {1, "000000", "111226", "000000", "11/12/2026"},
        {1, "000000", "111226", "", "11/12/2026"},
        {1, "000000", "111226", "311324", "11/12/2026"},
        {1, "000000", "000000", "", "null"},
        {2, "000000", "111226", "100424", "11/12/2026"},  // only 1 is pledged
    };
    // Each case runs on both layouts, which must agree on every one.
    for (const auto& c : casos)
        for (const char* nome : {"brasil", "fidcs_exodus"})
            EXPECT_EQ(credito(nome, c.caucionada, c.ocorrencia, c.credito, c.cabecalho), c.esperado)
                << nome << " " << c.caucionada << " " << c.ocorrencia << " " << c.credito << " " << c.cabecalho;
}

// Whole imports through the real frame into the copied database, with the current return changed
// from the base's {1, 237} to {3, 1} so its bank code is 1.
class ImportadorBrasil : public teste::BaseRetorno {
protected:
    void SetUp() override {
        BaseRetorno::SetUp();
        ctx_->retornoAtual = {3, 1};
    }
    // A one-record file body: title 9 of account 3 in the own number at 39, then the occurrence
    // and its date 10/12/2026.
    std::string detalhe(const char* tipo, const char* ocorrencia) {
        return teste::registro({{1, tipo}, {39, "0000000003000000000000009"}, {109, ocorrencia}, {111, "101226"}});
    }
};

// The file-name check comes before the layout check. A name without bank 1's prefix aborts with
// one box holding the file message, the same for both routines. With a good name, choice 0 warns
// about CNAB240 in the routine's own words, and choices 2 and 3 store nothing without a box.
TEST_F(ImportadorBrasil, WarningsCloseWithTheRoutinesWords) {
    const std::string segunda = "\rVerifique os prefixos e extensões de retorno, cadastrados no Banco.";
    struct Caso {
        const char* layout;
        const char* arquivo;
        const char* cnab240;
    } casos[] = {
        {"brasil", "Nome do arquivo fora do padrão para o Banco do Brasil.",
         "Layout \"CNAB240\" não disponível para o Banco do Brasil."},
        {"fidcs_exodus", "Nome do arquivo fora do padrão para o Banco do Brasil.",
         "Layout \"CNAB240\" não disponível para a Factoring FIDCS EXODUS."},
    };
    // Bank 237's prefix "CB" is not bank 1's "CBR".
    const auto fora = arquivo("CB101226.RET", {detalhe("1", "06")});
    const auto dentro = arquivo("CBR101226.RET", {detalhe("1", "06")});
    for (const auto& c : casos) {
        ui_.boxes.clear();
        ctx_->arquivo = fora;
        ctx_->layout = 1;
        // The box is shown before Abort is thrown, so it is still counted afterwards.
        EXPECT_THROW(ImportaRetorno(layout(c.layout), *ctx_), Abort);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(ui_.boxes[0].text, std::string(c.arquivo) + segunda);

        // The import runs once for each layout choice; none of these three stores a row, and only
        // choice 0 shows a box.
        for (int escolha : {0, 2, 3}) {
            ui_.boxes.clear();
            ctx_->layout = escolha;
            importa(c.layout, dentro);
            EXPECT_EQ(linhas().RecordCount(), 0) << c.layout << " " << escolha;
            if (escolha == 0) {
                ASSERT_EQ(ui_.boxes.size(), 1u);
                EXPECT_EQ(ui_.boxes[0].text, c.cnab240);
            } else {
                EXPECT_TRUE(ui_.boxes.empty()) << c.layout << " " << escolha;
            }
        }
    }
}

// Banco do Brasil stores type 7 records and the fund drops them. For the fund,
// EXECUTA_MOV_BANCARIO follows its list, while Banco do Brasil, with no list, sets it for 06 and
// 17 but not for 02.
TEST_F(ImportadorBrasil, TypeSevenAndTheFundsSettlementList) {
    struct Caso {
        const char* layout;
        const char* tipo;
        const char* ocorrencia;
        int linhas;
        int movimento;
    } casos[] = {
        {"brasil", "1", "06", 1, 1},       {"brasil", "7", "06", 1, 1},       {"brasil", "7", "02", 1, 0},
        {"brasil", "1", "17", 1, 1},       {"fidcs_exodus", "7", "06", 0, 0}, {"fidcs_exodus", "1", "06", 1, 1},
        {"fidcs_exodus", "1", "07", 1, 0}, {"fidcs_exodus", "1", "17", 1, 0}, {"fidcs_exodus", "1", "84", 1, 1},
        {"fidcs_exodus", "1", "01", 1, 1},
    };
    // The fund reads the own number one position left, so its key is written at 38 to give title 9
    // on both routines.
    const auto caminho = [&](const Caso& c) {
        const bool fundo = std::string(c.layout) == "fidcs_exodus";
        return arquivo("CBR000001.RET",
                       {teste::registro({{1, c.tipo},
                                         {fundo ? 38 : 39, "0000000003000000000000009"},
                                         {109, c.ocorrencia},
                                         {111, "101226"}})});
    };
    for (const auto& c : casos) {
        // linhas() reads every row of return 1, so each case starts from an empty table.
        exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        ctx_->layout = 1;
        importa(c.layout, caminho(c));
        auto& ds = linhas();
        ASSERT_EQ(ds.RecordCount(), c.linhas) << c.layout << " " << c.tipo << " " << c.ocorrencia;
        if (!c.linhas) continue;
        // Title 9 is the last 15 digits of the own number.
        EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 9);
        EXPECT_EQ(ds.asInteger("EXECUTA_MOV_BANCARIO"), c.movimento) << c.layout << " " << c.ocorrencia;
    }
}

}  // namespace
}  // namespace cob::retorno
