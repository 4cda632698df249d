// What one line posts: holds, partial settlements, abatements, borderô
// settlement types and the dates of the receipts.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/session_helpers.h"
#include "processamento_fixture.h"
#include "retorno_ui/baixa_linha.h"

namespace cob::retorno_ui::teste {
namespace {

class ProcessamentoBaixa : public BaseProcessamento, public ::testing::WithParamInterface<testing_support::Engine> {
protected:
    testing_support::Engine engine() const override { return GetParam(); }
    // Sets TIPO_DESCONTO_COBRANCA for company 1 only, through a bound parameter, so the tests
    // below can switch the discount rule between runs.
    void tipoDesconto(const std::string& tipo) {
        db::Query q(c_);
        q.setSql("UPDATE ZELTA_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = :T WHERE CODIGO_EMPRESA = 1");
        q.param("T").setText(tipo);
        q.execSql();
    }
    // Null and empty values both read as "<null>", so an absent column can be checked with a plain
    // string comparison.
    std::string texto(const std::string& sql) {
        Variant v = valor(sql);
        return v.isNullOrEmpty() ? std::string("<null>") : v.toString();
    }
};
COB_ON_BOTH_BACKENDS(ProcessamentoBaixa);

// A line paying 90 on a gross 100 with a 10 discount is held. It gets no receipt, movement or
// instruction. Yet the title still receives bank number NN101, the line ends as "O", and the log
// item records the reason with LIQUIDADO 0.
TEST_P(ProcessamentoBaixa, DiscountTypeNHoldsTheSettlementButConfirmsTheTitle) {
    tipoDesconto("n");  // compared after upper-casing
    auto l = linhaLiquidacao(1, 101, 90.0);
    definir(l, "VALOR_DESCONTO", 10.0);
    definir(l, "VALOR_BRUTO", 100.0);
    linha(l);
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);

    EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 0);
    EXPECT_EQ(contar("ZELTA_FIN.MOVIMENTO_BANCARIO"), 0);
    EXPECT_EQ(contar("ZELTA_FIN.INSTRUCAO_TITULO"), 0);
    EXPECT_EQ(texto("SELECT NUMERO_TITULO_BANCO FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 101"),
              "NN101");
    EXPECT_EQ(texto("SELECT SITUACAO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 1"), "O");
    EXPECT_EQ(texto("SELECT MOTIVO FROM ZELTA_FIN.LOG_RETORNO_ITEM"), "Titulo com desconto");
    EXPECT_EQ(numero("SELECT LIQUIDADO FROM ZELTA_FIN.LOG_RETORNO_ITEM"), 0);
}

// Each case pairs the interest rule with the line's overdue flag and whether the settlement is
// held. N holds only a line that is not overdue, T holds even an overdue one, and X holds neither.
TEST_P(ProcessamentoBaixa, InterestRulesHoldTheSettlement) {
    struct Caso {
        const char* tipoAcrescimo;
        double vencido;
        bool retida;
    };
    const Caso casos[] = {{"N", 0, true}, {"N", 1, false}, {"T", 1, true}, {"X", 0, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tipoAcrescimo) + " vencido " + std::to_string(caso.vencido));
        // The deletes, the cleared DATA_BAIXA and the reset PROCESSADO undo the previous case, so
        // every case starts from an unsettled title and a return that may run.
        executar("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        executar("DELETE FROM ZELTA_FIN.RECEBIMENTO_TITULO");
        executar("DELETE FROM ZELTA_FIN.MOVIMENTO_BANCARIO");
        executar("DELETE FROM ZELTA_FIN.LOG_RETORNO_ITEM");
        executar("UPDATE ZELTA_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL");
        executar("UPDATE ZELTA_FIN.LOG_RETORNO SET PROCESSADO = 0");  // a processed return is not run again
        db::Query q(c_);
        q.setSql("UPDATE ZELTA_FIN.PARAMETROS SET TIPO_ACRESCIMO_COBRANCA = :T");
        q.param("T").setText(caso.tipoAcrescimo);
        q.execSql();
        // The line pays 103, that is the gross 100 plus 3 of interest. When held, no receipt is
        // written and the log item carries "Titulo com acréscimo". Otherwise there is one receipt
        // and no reason.
        auto l = linhaLiquidacao(1, 101, 103.0);
        definir(l, "VALOR_ACRESCIMO", 3.0);
        definir(l, "VALOR_BRUTO", 100.0);
        definir(l, "VENCIDO", caso.vencido);
        linha(l);
        abrirTela();
        EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
        EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), caso.retida ? 0 : 1);
        EXPECT_EQ(texto("SELECT MOTIVO FROM ZELTA_FIN.LOG_RETORNO_ITEM"),
                  caso.retida ? "Titulo com acréscimo" : "<null>");
    }
}

// Under rule P, a line paying 90 of a gross 100 with a 10 discount becomes a partial settlement.
// The receipt's gross is the 90 paid, with no discount and no discount account. The title's
// DATA_BAIXA stays null, and the log item reads "Liquidação Parcial" with LIQUIDADO 0 and discount
// 0.
TEST_P(ProcessamentoBaixa, DiscountTypePIsAPartialSettlementWithoutDiscount) {
    tipoDesconto("P");
    auto l = linhaLiquidacao(1, 101, 90.0);
    definir(l, "VALOR_DESCONTO", 10.0);
    definir(l, "VALOR_BRUTO", 100.0);
    linha(l);
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);

    EXPECT_DOUBLE_EQ(numero("SELECT VALOR_BRUTO FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 90.0);
    EXPECT_DOUBLE_EQ(numero("SELECT DESCONTO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 0.0);
    EXPECT_EQ(texto("SELECT CONTA_DESCONTO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO"), "<null>");
    EXPECT_EQ(texto("SELECT DATA_BAIXA FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 101"),
              "<null>");  // the discount stays open
    EXPECT_EQ(texto("SELECT MOTIVO FROM ZELTA_FIN.LOG_RETORNO_ITEM"), "Liquidação Parcial");
    EXPECT_EQ(numero("SELECT LIQUIDADO FROM ZELTA_FIN.LOG_RETORNO_ITEM"), 0);
    EXPECT_DOUBLE_EQ(numero("SELECT DESCONTO FROM ZELTA_FIN.LOG_RETORNO_ITEM"), 0.0);
}

// Under rule I, the discount stays off the receipt. Instead an instruction of code 9 is booked,
// whose complement is the discount: 87.655 paid plus 12.345 discount makes the gross 100, and
// 12.345 rounds to 12,35. A row in RELAC_ABATIMENTO_COBRANCA links that instruction to the receipt
// of title 101.
TEST_P(ProcessamentoBaixa, DiscountTypeIBooksAnAbatementLinkedToTheReceipt) {
    tipoDesconto("I");
    auto l = linhaLiquidacao(1, 101, 87.655);
    definir(l, "VALOR_DESCONTO", 12.345);
    definir(l, "VALOR_BRUTO", 100.0);
    linha(l);
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);

    EXPECT_DOUBLE_EQ(numero("SELECT DESCONTO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 0.0);
    EXPECT_EQ(texto("SELECT CONTA_DESCONTO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO"), "<null>");
    // The discount rounded to two places, in the session's number format.
    std::string complemento =
        texto("SELECT COMPLEMENTO FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = 9");
    // Turning every '.' into ',' makes the check hold whichever decimal separator the session
    // formats the complement with.
    std::replace(complemento.begin(), complemento.end(), '.', ',');
    EXPECT_EQ(complemento, "12,35");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.RELAC_ABATIMENTO_COBRANCA R, ZELTA_FIN.INSTRUCAO_TITULO I, "
                     "ZELTA_FIN.RECEBIMENTO_TITULO T WHERE R.SEQUENCIAL_INSTRUCAO_RECEBER = "
                     "I.SEQUENCIAL_INSTRUCAO_RECEBER AND I.CODIGO_INSTRUCAO_COBRANCA = 9 AND "
                     "R.ID_RECEBIMENTO_TITULO = T.ID_RECEBIMENTO_TITULO AND T.SEQUENCIAL_TITULO_RECEBER = 101"),
              1);
}

// With no discount rule set here, the 5 discount is booked on the receipt itself. The gross is
// 100, DESCONTO1 is 5 against account 800, and the bank movement carries the 95 actually paid.
TEST_P(ProcessamentoBaixa, OtherDiscountTypesBookTheDiscountOnTheReceipt) {
    auto l = linhaLiquidacao(1, 101, 95.0);
    definir(l, "VALOR_DESCONTO", 5.0);
    definir(l, "VALOR_BRUTO", 100.0);
    linha(l);
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    EXPECT_DOUBLE_EQ(numero("SELECT VALOR_BRUTO FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 100.0);
    EXPECT_DOUBLE_EQ(numero("SELECT DESCONTO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 5.0);
    EXPECT_DOUBLE_EQ(numero("SELECT CONTA_DESCONTO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 800.0);
    EXPECT_DOUBLE_EQ(numero("SELECT VALOR FROM ZELTA_FIN.MOVIMENTO_BANCARIO"), 95.0);
}

// Title 101 sits on borderô 77 of factoring 5, and no settlement type exists for that factoring.
// The run is undone with postings unchanged and a single screen message. The empty import note is
// why the expected message starts with a space.
TEST_P(ProcessamentoBaixa, FactoringBorderoWithoutSettlementTypeFailsTheLine) {
    inserir("ZELTA_FIN.FACTORING", {{"CODIGO_FACTORING", 5.0}, {"RAZAO_SOCIAL", "Fomento Teste SA"}});
    inserir("ZELTA_FIN.BORDERO", {{"SEQUENCIAL_BORDERO", 77.0}, {"CODIGO_FACTORING", 5.0}, {"CODIGO_EMPRESA", 1.0}});
    executar("UPDATE ZELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 77 WHERE SEQUENCIAL_TITULO_RECEBER = 101");
    auto l = linhaLiquidacao(1, 101, 100.0);
    definir(l, "OBS_IMPORTACAO", "");
    linha(l);
    abrirTela();
    registrarImportacao("retorno.ret");
    const std::string antes = lancamentos();
    EXPECT_EQ(processar(), ResultadoProcessamento::Desfeito);
    EXPECT_EQ(lancamentos(), antes);
    const auto mensagens = errosNaTela();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0],
              " Chave Tit(101) Da empresa 1 está vinculado a um Borderô  negociado com a Factoring 5 - Fomento Teste "
              "SA , e não foi encontrado Tipo de Baixa configurada nos Parametros Financeiro, aba \"Negociação "
              "Desconto Títulos\"! Por favor, verifique!");
}

// With settlement type 2 configured for factoring 5, title 101 settles through one
// RECEBIMENTO_FATURA of type 2. Title 102 is flagged as returned to the portfolio, so it gets a
// RECEBIMENTO_TITULO of type 2 and the run's only bank movement.
TEST_P(ProcessamentoBaixa, FactoringSettlementTypeOfKindNSettlesThroughAnInvoiceReceipt) {
    inserir("ZELTA_FIN.FACTORING", {{"CODIGO_FACTORING", 5.0}, {"RAZAO_SOCIAL", "Fomento Teste SA"}});
    inserir("ZELTA_FIN.DESCONTO_DUPLICATA_FACTORING",
            {{"ID_PARAMETRO", 1.0}, {"CODIGO_FACTORING", 5.0}, {"TIPO_BAIXA", 2.0}});
    inserir("ZELTA_FIN.BORDERO", {{"SEQUENCIAL_BORDERO", 77.0}, {"CODIGO_FACTORING", 5.0}, {"CODIGO_EMPRESA", 1.0}});
    executar("UPDATE ZELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 77 WHERE SEQUENCIAL_TITULO_RECEBER IN (101, 102)");
    // A title returned to the collection portfolio goes through a bank movement.
    executar("UPDATE ZELTA_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = 1 WHERE SEQUENCIAL_TITULO_RECEBER = 102");
    linha(linhaLiquidacao(1, 101, 100.0));
    linha(linhaLiquidacao(2, 102, 100.0));
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = 101"), 1);
    EXPECT_EQ(numero("SELECT CODIGO_TIPO_BAIXA FROM ZELTA_FIN.RECEBIMENTO_FATURA"), 2);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 102"), 1);
    EXPECT_EQ(numero("SELECT CODIGO_TIPO_BAIXA FROM ZELTA_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_EQ(contar("ZELTA_FIN.MOVIMENTO_BANCARIO"), 1);
}

// A bank borderô (bank 341) with the line's portfolio 9 and no settlement type in the collection
// parameters undoes the run. The single message names the bank, its name and the portfolio.
TEST_P(ProcessamentoBaixa, BankBorderoWithoutSettlementTypeFailsTheLine) {
    inserir("ZELTA_FIN.BORDERO", {{"SEQUENCIAL_BORDERO", 78.0}, {"CODIGO_BANCO", 341.0}, {"CODIGO_EMPRESA", 1.0}});
    executar("UPDATE ZELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 78 WHERE SEQUENCIAL_TITULO_RECEBER = 101");
    auto l = linhaLiquidacao(1, 101, 100.0);
    definir(l, "CARTEIRA_TITULO", 9.0);
    linha(l);
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Desfeito);
    const auto mensagens = errosNaTela();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0],
              " Chave Tit(101) Da empresa 1  está vinculado a um Borderô negociado com o Banco 341 - Itau, Carteira "
              "9,  e não foi encontrado Tipo de Baixa configurada nos Parametros de Cobrança para a conta do Título! "
              "Por favor, verifique!");
}

TEST_P(ProcessamentoBaixa, CreditDateRuleDatesMovementAndReceipt) {
    executar("UPDATE ZELTA_FIN.CONTA_CORRENTE SET RETORNO_DATA_BAIXA_TITULO = 'C'");
    auto comDatas = linhaLiquidacao(1, 101, 100.0);
    definir(comDatas, "DATA_CREDITO", dia(2026, 3, 4));
    definir(comDatas, "DATA_OPERACAO", dia(2026, 3, 3));
    linha(comDatas);
    auto semDatas = linhaLiquidacao(2, 102, 100.0);
    definir(semDatas, "DATA_CREDITO", Variant::null());
    linha(semDatas);
    abrirTela();
    // The server date is read before and after the run, so the check still passes if the run
    // crosses midnight.
    const DateTime antes = data::DataHoraServidor(c_).dateOnly();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    const DateTime depois = data::DataHoraServidor(c_).dateOnly();

    EXPECT_EQ(valor("SELECT DATA FROM ZELTA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO = 'NF101'").toDateTime(),
              dia(2026, 3, 4));
    EXPECT_EQ(valor("SELECT DATA FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 101").toDateTime(),
              dia(2026, 3, 3));
    EXPECT_EQ(valor("SELECT DATA_LIQUIDACAO FROM ZELTA_FIN.LOG_RETORNO_ITEM WHERE SEQUENCIAL_TITULO_RECEBER = 101")
                  .toDateTime(),
              dia(2026, 3, 4));
    // No date on the line: today, for both.
    const DateTime movimento =
        valor("SELECT DATA FROM ZELTA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO = 'NF102'").toDateTime();
    const DateTime recebimento =
        valor("SELECT DATA FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 102").toDateTime();
    EXPECT_TRUE(movimento == antes || movimento == depois);
    EXPECT_EQ(recebimento, movimento);
}

// Movement dates of 31/12/1900 and 30/12/1899 count as missing and give the server's date, while
// 01/01/1901 is kept as given.
TEST_P(ProcessamentoBaixa, DatesOf1900OrEarlierAreMissing) {
    struct Caso {
        DateTime movimento;
        bool hoje;
    };
    const Caso casos[] = {{dia(1900, 12, 31), true}, {dia(1899, 12, 30), true}, {dia(1901, 1, 1), false}};
    int n = 0;
    for (const auto& caso : casos) {
        ++n;
        // Line n settles title 100+n, whose movement document is "NF" followed by that number. The
        // second loop uses this to find each line's movement.
        auto l = linhaLiquidacao(n, 100 + n, 100.0);
        definir(l, "DATA_MOVIMENTO", caso.movimento);
        linha(l);
    }
    abrirTela();
    const DateTime antes = data::DataHoraServidor(c_).dateOnly();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    const DateTime depois = data::DataHoraServidor(c_).dateOnly();
    n = 0;
    for (const auto& caso : casos) {
        ++n;
        SCOPED_TRACE(n);
        const DateTime d = valor("SELECT DATA FROM ZELTA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO = 'NF" +
                                 std::to_string(100 + n) + "'")
                               .toDateTime();
        if (caso.hoje)
            EXPECT_TRUE(d == antes || d == depois) << d.toShortDate();
        else
            EXPECT_EQ(d, caso.movimento);
    }
}

// BaixaLinha's helpers are called directly, outside a run. Instruction 2 is flagged to return the
// title to the portfolio with collection type 4. Only the call with type 4 and instruction 2
// yields 1; type 5 or instruction 6 yield 0.
TEST_P(ProcessamentoBaixa, ReturnToPortfolioFlagFollowsTheInstructionsCollectionTypes) {
    inserir("ZELTA_FIN.BORDERO", {{"SEQUENCIAL_BORDERO", 79.0}, {"CODIGO_BANCO", 237.0}});
    executar("UPDATE ZELTA_FIN.INSTRUCAO_BANCO SET RETORNA_TIT_CARTEIRA_COBRANCA = 1, TIPO_COBRANCA1 = 4 "
             "WHERE CODIGO_INSTRUCAO_COBRANCA = 2");
    LogRetorno log(c_);
    log.abrir(kRetorno);
    log.garantirLog();
    BaixaLinha baixa(c_, log, kRetorno, kBanco, LeParametrosCobranca(c_, kEmpresa));
    EXPECT_EQ(baixa.RetornaTitCartCobranca(0, 4, 2), 1);
    EXPECT_EQ(baixa.RetornaTitCartCobranca(0, 5, 2), 0);
    EXPECT_EQ(baixa.RetornaTitCartCobranca(0, 4, 6), 0);
    // Title 101 is not linked to borderô 79 here, so BorderoTitulo gives 0. Settlement type 2
    // generates an invoice while type 1 does not. Codes 30 and 31 reject an empty or null
    // complement, while code 2 accepts an empty one.
    EXPECT_EQ(baixa.BuscaInstrucaoBanco(6, 237), 6);
    EXPECT_EQ(baixa.BorderoTitulo(101), 0);
    EXPECT_EQ(baixa.TipoBaixaGeraFatura(2), 1);
    EXPECT_EQ(baixa.TipoBaixaGeraFatura(1), 0);
    EXPECT_THROW(baixa.VerificaComplemento(30, Variant("")), ErroComplemento);
    EXPECT_THROW(baixa.VerificaComplemento(31, Variant::null()), ErroComplemento);
    EXPECT_NO_THROW(baixa.VerificaComplemento(2, Variant("")));
}

}  // namespace
}  // namespace cob::retorno_ui::teste
