// The Caixa importers: record tests, the detail table, the motive rule and the
// credit date without the database; then what only an import shows (the
// header read before the details, the account key carried from one detail to
// the next, the progress bar, the layout choice).
#include <gtest/gtest.h>

#include "base_retorno.h"
#include "core/errors.h"
#include "registro_builder.h"
#include "retorno/caixa.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno::teste {
namespace {

// A Caixa detail record; `v2` puts the identification at 21 instead of 22.
struct DetalheCaixa {
    // When true, linha writes the identification at column 21. The header that cabecalho builds
    // for the same version takes the account at 31 instead of 6.
    bool v2 = false;
    std::string identificacao = "654321";
    std::string nossoNumero = "00000000000001501";  // 57–73
    std::string motivo = "   ";                     // 80–82
    std::string ocorrencia = "06";                  // 109–110
    // The occurrence date in ddmmyy: 151226 with reference year 2026 reads as 15/12/2026.
    std::string data = "151226";                    // 111–116
    // Read as a number, this gives the title key: 0000000015 becomes chaveTitulo 15.
    std::string documento = "0000000015";           // 117–126
    // Amounts carry two implied decimals, so 0000000000250 is 2.50, desconto 1.00 and pago 870.00.
    std::string despesa = "0000000000250";          // 176–188
    std::string desconto = "0000000000100";         // 241–253
    std::string pago = "0000000087000";             // 254–266
    std::string credito = "161226";                 // 294–299
    std::string sequencial = "000002";              // 395–400

    // Lays each field out at its starting column through registro. The "1" in column 1 is the mark
    // that EhRegistroDetalhe tests for a detail.
    std::string linha() const {
        return registro({{1, "1"},
                         {v2 ? 21 : 22, identificacao},
                         {57, nossoNumero},
                         {80, motivo},
                         {109, ocorrencia},
                         {111, data},
                         {117, documento},
                         {176, despesa},
                         {241, desconto},
                         {254, pago},
                         {294, credito},
                         {395, sequencial}});
    }
};

// A header record: "0" in column 1 and the account at column 6 (first version) or 31 (second).
// Both "01234" and "0001234" are read as 1234.
std::string cabecalho(bool v2, const std::string& conta) { return registro({{1, "0"}, {v2 ? 31 : 6, conta}}); }

// Both names resolve to one registered layout, shared with the full routine name. Of the flags
// checked, only copiaDataOperacao differs, and it is true for the second version.
TEST(FamiliaCaixa, BothRoutinesAreRegisteredWithBank104) {
    for (const char* nome : {"caixa", "caixav2"}) {
        const auto& l = layout(nome);
        // layout(nome) and the lookup by routine name must return the same object, so addresses
        // are compared rather than contents.
        EXPECT_EQ(&l, LayoutRetornoPorNome(std::string("ex_importa_retorno_cobranca_") + nome));
        EXPECT_EQ(l.fimMensagemArquivo, "o Banco Caixa.");
        EXPECT_EQ(l.fimMensagemLayout, "o banco Caixa.");
        EXPECT_FALSE(l.le444);
        EXPECT_TRUE(l.outrasEscolhas.empty());
        EXPECT_EQ(l.bancos.arquivo, 104);
        EXPECT_EQ(l.bancos.titulo, 104);
        EXPECT_EQ(l.bancos.conta, 104);
        EXPECT_EQ(l.bancos.liquidacao, 104);
        EXPECT_FALSE(l.listaLiquidacao.has_value());
    }
    EXPECT_FALSE(layout("caixa").copiaDataOperacao);
    EXPECT_TRUE(layout("caixav2").copiaDataOperacao);
}

// Reads one detail with each version. LeDetalhe receives 2026 as reference year, which places the
// two-digit year 26 in 2026.
TEST(FamiliaCaixa, DetailRecordFields) {
    DetalheCaixa r;
    r.identificacao = "7654321";  // 22–28 in the first version: only 22–27 is read
    for (bool v2 : {false, true}) {
        r.v2 = v2;
        const auto d = LeDetalhe(layout(v2 ? "caixav2" : "caixa").detalhe, r.linha(), 2026);
        EXPECT_EQ(d.identificacaoEmpresa, v2 ? "7654321" : "765432");
        EXPECT_EQ(d.nossoNumero, "00000000000001501");
        EXPECT_EQ(d.ocorrencia, 6);
        ASSERT_TRUE(d.dataMovimento.has_value());
        EXPECT_EQ(d.dataMovimento->toShortDate(), "15/12/2026");
        EXPECT_EQ(d.seuNumero, "0000000015");
        // chaveTitulo is the numeric value of the document field at 117–126.
        EXPECT_EQ(d.chaveTitulo, 15);
        EXPECT_DOUBLE_EQ(d.valorDespesa, 2.50);
        EXPECT_DOUBLE_EQ(d.valorPago, 870.00);
        // The discount is not a fixed member of the detail: it arrives as the single extra column
        // VALOR_DESCONTO.
        ASSERT_EQ(d.colunas.size(), 1u);
        EXPECT_EQ(d.colunas[0].first, "VALOR_DESCONTO");
        EXPECT_DOUBLE_EQ(d.colunas[0].second.toDouble(), 1.00);
        // The credit date stays raw text at this stage; the layout's dataCredito converts it later
        // with the import state.
        EXPECT_EQ(d.dataCreditoTexto, "161226");
        EXPECT_EQ(d.linha, 2);
        // The account comes from the header and the detail before, never from the line.
        EXPECT_EQ(d.numeroConta, 0);
        EXPECT_EQ(d.chaveConta, 0);
    }
}

// Covers the record tests, then the header hook. The hook writes numeroContaArquivo into the
// EstadoImportacao shared by the whole import, and completaDetalhe copies it into every detail
// that follows.
TEST(FamiliaCaixa, RecordTestsAndHeaderAccount) {
    for (bool v2 : {false, true}) {
        const auto& l = layout(v2 ? "caixav2" : "caixa");
        EXPECT_TRUE(EhRegistroDetalhe(l, "1"));
        EXPECT_TRUE(EhRegistroDetalhe(l, DetalheCaixa{v2}.linha()));
        EXPECT_FALSE(EhRegistroDetalhe(l, " 1"));  // the first character alone, trimmed
        EXPECT_FALSE(EhRegistroDetalhe(l, cabecalho(v2, "01234")));
        EXPECT_FALSE(EhRegistroDetalhe(l, "9"));
        EXPECT_FALSE(EhRegistroDetalhe(l, ""));
        EXPECT_TRUE(l.cabecalhoAntes);

        // Starts the key at 5 so the header's reset to 0 can be observed.
        EstadoImportacao e;
        e.chaveContaAnterior = 5;
        l.cabecalho(cabecalho(v2, v2 ? "0001234" : "01234"), e);
        EXPECT_EQ(e.numeroContaArquivo, 1234);
        EXPECT_EQ(e.chaveContaAnterior, 0);  // a header starts the account search afresh
        l.cabecalho(DetalheCaixa{v2}.linha(), e);  // not a header: kept
        EXPECT_EQ(e.numeroContaArquivo, 1234);
        l.cabecalho(cabecalho(v2, "ABCDE"), e);  // a header without a number: 0
        EXPECT_EQ(e.numeroContaArquivo, 0);

        // Each version reads its own positions only.
        l.cabecalho(registro({{1, "0"}, {6, "11111"}, {31, "2222222"}}), e);
        EXPECT_EQ(e.numeroContaArquivo, v2 ? 2222222 : 11111);

        // completaDetalhe takes the number from the state's last header and the key from
        // chaveContaAnterior. It receives an empty text here, and the 9 shows the key is copied,
        // not looked up.
        e.chaveContaAnterior = 9;
        DetalheRetorno d = LeDetalhe(l.detalhe, DetalheCaixa{v2}.linha());
        l.completaDetalhe(d, "", e);
        EXPECT_EQ(d.numeroConta, v2 ? 2222222 : 11111);
        EXPECT_EQ(d.chaveConta, 9);
    }
}

// The text depends on the code alone. TextoMotivoCaixa maps two-character codes, and
// motivoRejeicao returns the same text for occurrences 02, 03, 06 and 99.
TEST(FamiliaCaixa, MotiveCodesHaveOneTextWhateverTheOccurrence) {
    const std::pair<const char*, const char*> codigos[] = {
        {"01", "Movimento sem Beneficiário Correspondente"},
        {"02", "Movimento sem Título Correspondente"},
        {"08", "Movimento para título já com movimentação no dia"},
        {"09", "Nosso Número não pertence ao Beneficiário"},
        {"10", "Inclusão de título já existente na base"},
        {"12", "Movimento duplicado"},
        {"13", "Entrada Inválida para Cobrança Caucionada (Beneficiário não possui conta Caução)"},
        {"20", "CEP do Pagador não encontrado (não foi possível a determinação da Agência Cobradora para o título)"},
        {"21", "Agência cobradora não encontrada (agência designada para cobradora não cadastrada no sistema)"},
        {"22", "Agência Beneficiário não encontrada (Agência do Beneficiário não cadastrada no sistema)"},
        {"45", "Data de Vencimento com prazo superior ao limite"},
        {"49", "Movimento inválido para título Baixado/Liquidado"},
        {"50", "Movimento inválido para título enviado a Cartório"},
        {"54", "Faixa de CEP da Agência Cobradora não abrange CEP do Pagador"},
        {"55", "Título já com opção de Devolução"},
        {"56", "Processo de Protesto em andamento"},
        {"57", "Título já com opção de Protesto"},
        {"58", "Processo de devolução em andamento"},
        {"59", "Novo prazo p/ Protesto/Devolução inválido"},
        {"76", "Alteração do prazo de protesto inválida"},
        {"77", "Alteração do prazo de devolução inválida"},
        {"81", "CEP do Pagador inválido"},
        {"82", "CNPJ/CPF do Pagador inválido (dígito não confere)"},
        {"83", "Número do Documento (seu número) inválido"},
        {"84", "Protesto inválido para título sem Número do documento (seu número)"},
    };
    for (const auto& [codigo, texto] : codigos) {
        EXPECT_EQ(TextoMotivoCaixa(codigo), texto) << codigo;
        // The field is three characters: the code is the last two.
        EXPECT_EQ(MotivosCaixa(std::string("0") + codigo), texto) << codigo;
    }
    // Unlisted codes, a one-character code and an empty code all give an empty text.
    for (const char* semTexto : {"00", "03", "99", "1", ""}) EXPECT_EQ(TextoMotivoCaixa(semTexto), "") << semTexto;

    const auto& l = layout("caixa");
    DetalheCaixa r;
    for (const char* ocorrencia : {"02", "03", "06", "99"}) {
        r.ocorrencia = ocorrencia;
        // In the three-character field "001" the first character is skipped, leaving code 01.
        r.motivo = "001";
        EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r.linha())), "Movimento sem Beneficiário Correspondente");
    }
}

// MotivosCaixa trims the field, reads it in groups of three, drops the first character of each
// group and looks up the remaining two. Groups whose code is blank are skipped.
TEST(FamiliaCaixa, MotiveFieldInGroupsOfThree) {
    struct Caso {
        const char* campo;
        const char* texto;
    } casos[] = {
        {"001", "Movimento sem Beneficiário Correspondente"},
        {"099", ""},   // 99 has no text
        {" 01", ""},   // trimmed to "01": its code is "1"
        {"01 ", ""},   // the same
        {"   ", ""},
        {"", ""},
        {"0", ""},     // a group without a code
        {"X84", "Protesto inválido para título sem Número do documento (seu número)"},  // the first character is not read
        {"0 1", ""},   // code " 1", trimmed "1"
        // Longer fields (not in this layout's record) follow the same rule: a
        // separator before every code once the text is not empty.
        {"001002", "Movimento sem Beneficiário Correspondente, Movimento sem Título Correspondente"},
        {"001099", "Movimento sem Beneficiário Correspondente, "},
        {"099001", "Movimento sem Beneficiário Correspondente"},
        {"0010  002", "Movimento sem Beneficiário Correspondente, Movimento sem Título Correspondente"},
    };
    // Worked case: in "001099" the first group adds its text. The separator is then written before
    // 99 even though 99 has no text, which leaves the trailing ", ".
    for (const auto& c : casos) EXPECT_EQ(MotivosCaixa(c.campo), c.texto) << "[" << c.campo << "]";
}

// LeDetalhe gives the occurrence date and the layout's dataCredito gives the credit date. Zeros,
// an impossible day such as 31/02, blanks and letters all give no date.
TEST(FamiliaCaixa, OccurrenceAndCreditDates) {
    struct Caso {
        const char* data;
        const char* credito;
        const char* movimento;  // "null" for none
        const char* dataCredito;
    } casos[] = {
        {"151226", "161226", "15/12/2026", "16/12/2026"},
        {"000000", "000000", "null", "null"},
        {"310226", "310226", "null", "null"},  // no such date
        {"      ", "      ", "null", "null"},
        {"ABCDEF", "", "null", "null"},
        {"010180", "311275", "01/01/1980", "31/12/2075"},
    };
    const auto& l = layout("caixa");
    for (const auto& c : casos) {
        DetalheCaixa r;
        r.data = c.data;
        r.credito = c.credito;
        EstadoImportacao e;
        // Both years are 2026, so the window puts 75 in 2075 and 80 in 1980.
        e.anoReferencia = 2026;
        const auto d = LeDetalhe(l.detalhe, r.linha(), 2026);
        EXPECT_EQ(d.dataMovimento ? d.dataMovimento->toShortDate() : "null", c.movimento) << c.data;
        const auto credito = l.dataCredito(d, e);
        EXPECT_EQ(credito ? credito->toShortDate() : "null", c.dataCredito) << c.credito;
    }
}

// Imports against the demonstration data (account 5 at bank 104: number 1234,
// company code at the bank 654321; titles 15 and 16).
class ImportacaoCaixa : public BaseRetorno {
protected:
    void SetUp() override {
        BaseRetorno::SetUp();
        // Every import of this fixture is a return of account 5 at bank 104.
        ctx_->retornoAtual = {5, 104};
    }
};

// The header is read ahead of the details, yet the bar's maximum and its steps each count all four
// lines exactly once. Only the two details become rows.
TEST_F(ImportacaoCaixa, ProgressCountsTheLinesOnceThoughTheHeaderIsReadFirst) {
    const auto caminho = arquivo("CX010101.RET", {cabecalho(false, "01234"), DetalheCaixa().linha(),
                                                  DetalheCaixa().linha(), registro({{1, "9"}})});
    importa("caixa", caminho);
    EXPECT_EQ(ui_.progressMax, 4);
    EXPECT_EQ(ui_.progressSteps, 4);
    EXPECT_EQ(linhas().RecordCount(), 2);
}

TEST_F(ImportacaoCaixa, TheSecondDetailIsFoundByTheKeyOfTheFirstWhateverItsIdentification) {
    // A second Caixa account, of another company code at the bank.
    exec("INSERT INTO ZELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, "
         "NUMERO_CONTA, DIGITO, NOME, ATIVA, CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, "
         "VALIDA_PREFIXO_EXT_RETORNO) VALUES (511, 5, 3, 4321, '0', 'Caixa outra', 'S', 777777, '777777', 0)");
    DetalheCaixa primeiro;  // 654321: account 5
    DetalheCaixa segundo;
    // 777777 is the identification of account 511, inserted above.
    segundo.identificacao = "777777";
    DetalheCaixa terceiro;
    terceiro.identificacao = "777777";
    // Without a header the account number is 0: the first detail is found by
    // its identification, the second by the key carried from it.
    importa("caixa", arquivo("CX020202.RET", {primeiro.linha(), segundo.linha(), registro({{1, "9"}})}));
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 5);
    ds.Next();
    // The second row's identification, 777777, is account 511's, yet its original account is 5:
    // the key carried from the first detail decides.
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_ORIGINAL"), 5);

    // The other way round: the first detail finds account 511 and the second,
    // of account 5's identification, stays with it.
    exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
    // No trailer here; both details are still stored.
    importa("caixa", arquivo("CX030303.RET", {terceiro.linha(), primeiro.linha()}));
    auto& outro = linhas();
    ASSERT_EQ(outro.RecordCount(), 2);
    outro.First();
    EXPECT_EQ(outro.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 511);
    outro.Next();
    EXPECT_EQ(outro.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 511);
}

// Headers are read before the details, so the last header's number serves the whole file. Both
// details therefore go to account 5, whose number is 1234, though no account has their
// identification.
TEST_F(ImportacaoCaixa, TheLastHeaderGivesTheAccountNumberOfEveryDetail) {
    DetalheCaixa d;
    d.v2 = true;
    d.identificacao = "9999999";  // no account has it
    importa("caixav2", arquivo("CX040404.RET", {cabecalho(true, "0009999"), d.linha(), cabecalho(true, "0001234"),
                                                d.linha()}));
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 5);
    ds.Next();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 5);

    // With the unknown number last, nothing finds the account.
    exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
    importa("caixav2", arquivo("CX050505.RET", {cabecalho(true, "0001234"), d.linha(), cabecalho(true, "0009999")}));
    auto& sem = linhas();
    ASSERT_EQ(sem.RecordCount(), 1);
    // Neither number 9999 nor the identification 9999999 finds an account, so the row keeps 0.
    EXPECT_EQ(sem.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 0);
}

TEST_F(ImportacaoCaixa, TheKeyIsCarriedFromADetailWhoseLineWasDropped) {
    // Company 3 asks for an abatement instruction it does not name: the line of
    // title 15 warns and is dropped, but its account was found before that.
    exec("UPDATE ZELTA_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = 'I', INSTRUCAO_ABATIMENTO_COBRANCA = NULL "
         "WHERE CODIGO_EMPRESA = 3");
    DetalheCaixa titulo;
    DetalheCaixa desconhecido;
    desconhecido.identificacao = "000001";
    desconhecido.nossoNumero = "00000000000099999";
    desconhecido.documento = "0000000099";
    importa("caixa", arquivo("CX060606.RET", {titulo.linha(), desconhecido.linha()}));
    // The single warning belongs to title 15's line.
    EXPECT_EQ(ui_.boxes.size(), 1u);
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 1);
    // The surviving row is the unknown title's. It has no title, and its account 5 comes from the
    // key of the dropped line rather than from its identification 000001.
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 0);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 5);
}

// Only choice 1 stores the detail. Choice 0 warns that CNAB240 is not available for Caixa, and
// choices 2 and 3 store nothing without a message.
TEST_F(ImportacaoCaixa, OnlyCnab400IsRead) {
    const auto caminho = arquivo("CX070707.RET", {cabecalho(false, "01234"), DetalheCaixa().linha()});
    for (const char* nome : {"caixa", "caixav2"}) {
        for (int escolha : {0, 1, 2, 3}) {
            exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
            ui_.boxes.clear();
            ctx_->layout = escolha;
            importa(nome, caminho);
            EXPECT_EQ(linhas().RecordCount(), escolha == 1 ? 1 : 0) << nome << " " << escolha;
            if (escolha == 0) {
                ASSERT_EQ(ui_.boxes.size(), 1u) << nome;
                EXPECT_EQ(ui_.boxes[0].text, "Layout \"CNAB240\" não disponível para o banco Caixa.");
            } else {
                EXPECT_TRUE(ui_.boxes.empty()) << nome << " " << escolha;
            }
        }
    }
}

TEST_F(ImportacaoCaixa, FileNameOutsideTheBanksPattern) {
    // Turns on the name-pattern check for account 5, so the file's name must fit the bank's
    // prefixes and extensions.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 5");
    for (const char* nome : {"caixa", "caixav2"}) {
        ui_.boxes.clear();
        ctx_->arquivo = arquivo("CB151226.RET", {cabecalho(false, "01234"), DetalheCaixa().linha()});
        // ImportaRetorno is called directly so the thrown Abort can be observed; the return
        // register is opened first.
        ctx_->registro.abre(ctx_->sequencialRetorno);
        EXPECT_THROW(ImportaRetorno(layout(nome), *ctx_), Abort);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(ui_.boxes[0].text,
                  "Nome do arquivo fora do padrão para o Banco Caixa.\rVerifique os prefixos e extensões de retorno, "
                  "cadastrados no Banco.");
    }
    EXPECT_EQ(linhas().RecordCount(), 0);
    // A name with the cx prefix and the .ret extension passes the same check, and its detail is
    // stored.
    importa("caixa", arquivo("cx151226.ret", {cabecalho(false, "01234"), DetalheCaixa().linha()}));
    EXPECT_EQ(linhas().RecordCount(), 1);
}

}  // namespace
}  // namespace cob::retorno::teste
