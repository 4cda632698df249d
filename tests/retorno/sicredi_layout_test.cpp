// The Sicredi return: its record test, fields and rules read without the
// database, and the account of the file (the trailer, the question) against
// the stand-in.
#include <gtest/gtest.h>

#include "base_retorno.h"
#include "core/errors.h"
#include "retorno/layout_retorno.h"
#include "registro_builder.h"

namespace cob::retorno {
namespace {

// Looks the layout up by its short name on every call and throws if it is not registered, so a
// missing registration fails with a message instead of a null dereference. The reference is the
// registered object itself, whose address the registration test compares.
const LayoutRetorno& sicredi() {
    const auto* l = LayoutRetornoPorNome("sicredi");
    if (!l) throw std::runtime_error("layout ausente: sicredi");
    return *l;
}

// A detail record with the fields the importer reads.
struct DetalheSicredi {
    // Each default goes at the first column of its noted range. Amounts carry two implied
    // decimals, so tarifa 190 reads as 1.90, desconto 550 as 5.50 and recebido 21310 as 213.10.
    std::string nossoNumero = "262000197";  // 48–62
    std::string ocorrencia = "06";          // 109–110
    std::string data = "151226";            // 111–116
    std::string seuNumero = "0000000019";   // 117–126
    std::string tarifa = "0000000000190";   // 176–188
    std::string desconto = "0000000000550"; // 241–253
    std::string recebido = "0000000021310"; // 254–266
    // Empty by default, so a detail carries no motive codes unless a test sets them.
    std::string motivos = "";               // 319–328
    std::string credito = "20261216";       // 329–336
    // The default 000002 matches the line number the field-reading test expects back in linha.
    std::string sequencial = "000002";      // 395–400

    // Places "1" in column 1, the mark EhRegistroDetalhe looks for, and each member at its 1-based
    // start column. Changing a member and calling linha() again gives a fresh record, which the
    // table-driven tests rely on.
    std::string linha() const {
        return teste::registro({{1, "1"},
                                {48, nossoNumero},
                                {109, ocorrencia},
                                {111, data},
                                {117, seuNumero},
                                {176, tarifa},
                                {241, desconto},
                                {254, recebido},
                                {319, motivos},
                                {329, credito},
                                {395, sequencial}});
    }
};

// A closing record with the beneficiary code at column 6. The importer matches this code against
// account numbers and assignor codes, and when a file has several trailers the last one decides
// the account.
std::string trailer(const std::string& beneficiario) {
    return teste::registro({{1, "92748"}, {6, beneficiario}, {395, "000009"}});
}

TEST(FamiliaSicredi, RegisteredWithItsBankAndTexts) {
    const auto& l = sicredi();
    // The long export name resolves to the very same layout object, not a copy.
    EXPECT_EQ(LayoutRetornoPorNome("ex_importa_retorno_cobranca_sicredi"), &l);
    EXPECT_EQ(l.fimMensagemArquivo, "o Banco Sicredi.");
    EXPECT_EQ(l.fimMensagemLayout, "o Sicredi.");
    // All four bank roles (file, title, account and settlement) carry the same code, 748.
    EXPECT_EQ(l.bancos.arquivo, 748);
    EXPECT_EQ(l.bancos.titulo, 748);
    EXPECT_EQ(l.bancos.conta, 748);
    EXPECT_EQ(l.bancos.liquidacao, 748);
    EXPECT_FALSE(l.le444);
    // Only choice 1 is read by this layout; the importer tests below show choice 0 answered with a
    // CNAB240 message.
    EXPECT_TRUE(LeEscolha(l, 1));
    EXPECT_FALSE(LeEscolha(l, 0));
    EXPECT_FALSE(LeEscolha(l, 2));
    EXPECT_FALSE(l.listaLiquidacao.has_value());
    EXPECT_FALSE(l.copiaDataOperacao);
}

TEST(FamiliaSicredi, TariffDebitsAreNoDetailRecords) {
    const auto& l = sicredi();
    DetalheSicredi d;
    EXPECT_TRUE(EhRegistroDetalhe(l, d.linha()));
    // Occurrence 28 is what turns the default detail into a non-detail. The occurrence is trimmed
    // before the comparison, so "2 " is not taken for 28.
    d.ocorrencia = "28";
    EXPECT_FALSE(EhRegistroDetalhe(l, d.linha()));
    d.ocorrencia = "2 ";  // not 28 once trimmed
    EXPECT_TRUE(EhRegistroDetalhe(l, d.linha()));
    // A line of just "1" still counts, so the check needs column 1 but not the occurrence columns.
    // A leading blank moves the 1 out of column 1 and fails, as do the trailer, the header and an
    // empty line.
    EXPECT_TRUE(EhRegistroDetalhe(l, "1"));
    EXPECT_FALSE(EhRegistroDetalhe(l, " 1"));
    EXPECT_FALSE(EhRegistroDetalhe(l, trailer("12345")));
    EXPECT_FALSE(EhRegistroDetalhe(l, "02RETORNO01COBRANCA"));
    EXPECT_FALSE(EhRegistroDetalhe(l, ""));
}

TEST(FamiliaSicredi, DetailRecordReadsTheManualsFields) {
    // LeDetalhe reads through the layout's detail table alone. With 2026 passed as the year, the
    // six-digit date 151226 comes back as 15/12/2026.
    const auto d = LeDetalhe(sicredi().detalhe, DetalheSicredi().linha(), 2026);
    EXPECT_EQ(d.nossoNumero, "262000197");
    EXPECT_EQ(d.ocorrencia, 6);
    ASSERT_TRUE(d.dataMovimento.has_value());
    EXPECT_EQ(d.dataMovimento->toShortDate(), "15/12/2026");
    EXPECT_EQ(d.seuNumero, "0000000019");
    // The title key is seuNumero's numeric value (0000000019 gives 19), while the account key
    // stays 0 from the detail alone.
    EXPECT_EQ(d.chaveTitulo, 19);
    EXPECT_EQ(d.chaveConta, 0);
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.90);
    // Before completaDetalhe, valorPago holds the received amount alone; the tariff is added only
    // in that later step.
    EXPECT_DOUBLE_EQ(d.valorPago, 213.10);
    ASSERT_EQ(d.colunas.size(), 1u);
    // The discount lands in a named extra column rather than a struct field, and it is the only
    // such column.
    EXPECT_EQ(d.colunas[0].first, "VALOR_DESCONTO");
    EXPECT_DOUBLE_EQ(d.colunas[0].second.toDouble(), 5.50);
    // The credit date is kept as raw text here; dataCredito parses it later.
    EXPECT_EQ(d.dataCreditoTexto, "20261216");
    EXPECT_EQ(d.linha, 2);
}

// Each case runs tariff and received through LeDetalhe and then completaDetalhe, which adds the
// tariff to valorPago. 1.90 + 213.10 = 215.00, a zero tariff leaves 213.10, a tariff with nothing
// received still gives 1.90, and blank fields give 0.
TEST(FamiliaSicredi, AmountReceivedIncludesTheTariffAndRecordsTakeTheFilesAccount) {
    struct Caso {
        const char* tarifa;
        const char* recebido;
        double pago;
    } casos[] = {
        {"0000000000190", "0000000021310", 215.00},
        {"0000000000000", "0000000021310", 213.10},
        {"0000000000190", "0000000000000", 1.90},  // a tariff alone is "received" too
        {"", "", 0},
    };
    EstadoImportacao e;
    // completaDetalhe copies this account number onto the detail and sets its company
    // identification to "0" in every case.
    e.numeroContaArquivo = 12345;
    for (const auto& c : casos) {
        DetalheSicredi r;
        r.tarifa = c.tarifa;
        r.recebido = c.recebido;
        auto d = LeDetalhe(sicredi().detalhe, r.linha(), 2026);
        // Works on the detail LeDetalhe produced, adding the tariff to the received amount already
        // read there, so it must come after it.
        sicredi().completaDetalhe(d, r.linha(), e);
        EXPECT_NEAR(d.valorPago, c.pago, 0.001) << c.tarifa << " " << c.recebido;
        EXPECT_EQ(d.numeroConta, 12345);
        EXPECT_EQ(d.identificacaoEmpresa, "0");
    }
}

// The credit field reads as year, month, day, so 20240315 is 15/03/2024. Zeros, blanks, an empty
// field, an impossible 31 February, a day-first date padded with blanks and non-digits all give no
// date.
TEST(FamiliaSicredi, CreditDateIsYearMonthDay) {
    struct Caso {
        const char* campo;
        const char* data;
    } casos[] = {
        {"20240315", "15/03/2024"}, {"00000000", nullptr}, {"", nullptr},       {"        ", nullptr},
        {"20240231", nullptr},      {"150324  ", nullptr}, {"2024AB15", nullptr}, {"20261231", "31/12/2026"},
    };
    EstadoImportacao e;
    for (const auto& c : casos) {
        DetalheSicredi r;
        r.credito = c.campo;
        // dataCredito works from the parsed detail and the import state, not from the raw line.
        const auto d = sicredi().dataCredito(LeDetalhe(sicredi().detalhe, r.linha(), 2026), e);
        if (c.data) {
            ASSERT_TRUE(d.has_value()) << c.campo;
            EXPECT_EQ(d->toShortDate(), c.data);
        } else {
            EXPECT_FALSE(d.has_value()) << c.campo;
        }
    }
}

// Motive codes are read in pairs and their texts joined with ", ". Blanks at either end and blank
// pairs inside are skipped, and a field that trims to the single letter A or D gives Aceito or
// Desprezado.
TEST(FamiliaSicredi, MotiveTextsWhateverTheOccurrence) {
    // An unknown code gives an empty text. At the start it adds nothing ("ZZA1"); after a known
    // code the separator still follows ("A1ZZ"). Expected texts keep the exact punctuation and
    // trailing blanks.
    struct Caso {
        const char* campo;
        const char* texto;
    } casos[] = {
        {"A ", "Aceito"},
        {"A", "Aceito"},
        {"D", "Desprezado"},
        {"A1B4", "Praça do pagador não cadastrada., Tipo de moeda inválido"},
        {"  A1B4", "Praça do pagador não cadastrada., Tipo de moeda inválido"},
        {"0108", "Código do banco inválido, Nosso número inválido"},
        {"ZZ", ""},
        {"ZZA1", "Praça do pagador não cadastrada."},
        {"A1ZZ", "Praça do pagador não cadastrada., "},
        {"A1  B4", "Praça do pagador não cadastrada., Tipo de moeda inválido"},
        {"0102030405", "Código do banco inválido, Código do registro detalhe inválido, Código da ocorrência "
                       "inválido, Código de ocorrência não permitida para a carteira, Código de ocorrência não "
                       "numérico"},
        {"C3", "Campo alterado na instrução “31 – alteração de outros dados” inválido"},
        {"J5J7", "Data da emissão rasurada , Nome do apresentante não informado/incompleto/incorreto "},
        {"X0XB", "Pago com cheque, Pago com cheque – bloqueado 144 horas"},
        {"", ""},
    };
    // Repeating every case for occurrences 02, 03, 06 and 28 shows the text depends on the motive
    // field alone. That holds even for 28, which EhRegistroDetalhe does not count as a detail.
    for (const char* ocorrencia : {"02", "03", "06", "28"}) {
        for (const auto& c : casos) {
            DetalheSicredi r;
            r.ocorrencia = ocorrencia;
            r.motivos = c.campo;
            const auto d = LeDetalhe(sicredi().detalhe, r.linha(), 2026);
            EXPECT_EQ(sicredi().motivoRejeicao(d), c.texto) << ocorrencia << " [" << c.campo << "]";
        }
    }
}

// Against the stand-in: account 7 (number 12345) and account 12 (67890) are
// Sicredi's; titles 19 and 20 belong to account 7.
class ImportadorSicredi : public teste::BaseRetorno {
protected:
    // The screen's current return is account 12 on bank 748 and its selected account is 12, number
    // 67890. A trailer naming 67890 therefore matches the screen, and one naming 12345 (account 7)
    // does not.
    void SetUp() override {
        BaseRetorno::SetUp();
        ctx_->retornoAtual = {12, 748};
        ctx_->seqContaTela = 12;
    }
    // Builds a header with sequential 000001, the default detail (seuNumero 19, which finds title
    // 19), then one trailer per code given, in order. The .CRT name passes the file-name check,
    // unlike the same name ending in .RET.
    std::string arquivoDe(const std::vector<std::string>& trailers) {
        std::vector<std::string> l = {teste::registro({{1, "02RETORNO01COBRANCA"}, {395, "000001"}}),
                                      DetalheSicredi().linha()};
        for (const auto& t : trailers) l.push_back(trailer(t));
        return arquivo("67890F15.CRT", l);
    }
};

// The question names the number from the file's last trailer, not the screen's account.
constexpr const char* kPergunta12345 =
    "Conta Corrente Selecionada na Tela diferente de Conta Corrente do Arquivo que esta: 12345! Deseja Continuar?";

TEST_F(ImportadorSicredi, FileOfTheScreensAccountImportsWithoutAQuestion) {
    importa("sicredi", arquivoDe({"67890"}));
    // The file's account equals the screen's, so it imports with no box, onto account 12 and title
    // 19.
    EXPECT_TRUE(ui_.boxes.empty());
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 12);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 19);
    // The file was read once more before the import, without the progress bar.
    EXPECT_EQ(ui_.progressMax, 3);
    // Maximum and steps both equal the file's three records: header, detail and trailer.
    EXPECT_EQ(ui_.progressSteps, 3);
}

// No answer is queued, so the box records No. The question comes before the import pass, which is
// why no progress step was taken and no line was stored.
TEST_F(ImportadorSicredi, FileOfAnotherAccountAsksOnceAndNoImportsNothing) {
    importa("sicredi", arquivoDe({"12345"}));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, kPergunta12345);
    EXPECT_EQ(ui_.boxes[0].caption, ".:: Confirmação ::.");
    EXPECT_EQ(ui_.boxes[0].answer, AnsNo);
    EXPECT_EQ(linhas().RecordCount(), 0);
    EXPECT_EQ(ui_.progressSteps, 0);
}

TEST_F(ImportadorSicredi, YesImportsWithTheFilesAccount) {
    ui_.answers = {AnsYes};
    importa("sicredi", arquivoDe({"12345"}));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 1);
    // Yes keeps the file's account: account 7 is stored as both the current and the original
    // account, not the screen's 12.
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 7);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_ORIGINAL"), 7);
}

TEST_F(ImportadorSicredi, TheLastTrailerNamesTheAccount) {
    // Only the last trailer counts: 12345 then 67890 imports quietly, and the reverse order asks
    // about 12345.
    importa("sicredi", arquivoDe({"12345", "67890"}));
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(linhas().RecordCount(), 1);

    // Clears the first run's stored line, so the second run's count starts from zero.
    exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
    importa("sicredi", arquivoDe({"67890", "12345"}));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, kPergunta12345);
    EXPECT_EQ(linhas().RecordCount(), 0);
}

TEST_F(ImportadorSicredi, AnAccountFoundOnlyByItsAssignorCodeIsTheScreens) {
    // The file names the account by its assignor code, which is not its number.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '55555', IDENTIFICACAO_EMPRESA_COBRANCA = NULL "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 12");
    // Account 12 now has assignor code 55555 and no company identification, so the trailer's 55555
    // can resolve only through the assignor code.
    importa("sicredi", arquivoDe({"55555"}));
    EXPECT_TRUE(ui_.boxes.empty());
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 12);
}

TEST_F(ImportadorSicredi, ScreenThatChoseByTheBankAsksEvenForItsOwnAccount) {
    // Without an account of its own the screen's SeqConta is 0: every file
    // whose account is known differs from it.
    ctx_->seqContaTela = 0;
    importa("sicredi", arquivoDe({"67890"}));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text,
              "Conta Corrente Selecionada na Tela diferente de Conta Corrente do Arquivo que esta: 67890! Deseja "
              "Continuar?");
    EXPECT_EQ(linhas().RecordCount(), 0);
}

// The layout choice and the file name are both checked before the account question, though every
// file here names 12345 and would otherwise ask. Choice 0 gets a CNAB240 message, choices 2 and 3
// stop without any box, and none of them imports.
TEST_F(ImportadorSicredi, LayoutChoicesAndFileNameComeBeforeTheQuestion) {
    const auto outra = arquivoDe({"12345"});
    ctx_->layout = 0;
    importa("sicredi", outra);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, "Layout \"CNAB240\" não disponível para o Sicredi.");
    for (int escolha : {2, 3}) {
        ui_.boxes.clear();
        ctx_->layout = escolha;
        importa("sicredi", outra);
        EXPECT_TRUE(ui_.boxes.empty()) << escolha;
    }
    EXPECT_EQ(linhas().RecordCount(), 0);

    ui_.boxes.clear();
    ctx_->layout = 1;
    // This file also lacks a header, yet the .RET name is the only complaint. Called directly, the
    // refusal surfaces as Abort after its box.
    ctx_->arquivo = arquivo("67890F15.RET", {DetalheSicredi().linha(), trailer("12345")});
    EXPECT_THROW(ImportaRetorno(sicredi(), *ctx_), Abort);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text,
              "Nome do arquivo fora do padrão para o Banco Sicredi.\rVerifique os prefixos e extensões de retorno, "
              "cadastrados no Banco.");
}

}  // namespace
}  // namespace cob::retorno
