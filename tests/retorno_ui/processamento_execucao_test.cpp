// The processing run of a return against the host stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/win1252.h"
#include "data/session_helpers.h"
#include "processamento_fixture.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"

namespace cob::retorno_ui::teste {
namespace {

class ProcessamentoExecucao : public BaseProcessamento, public ::testing::WithParamInterface<testing_support::Engine> {
protected:
    testing_support::Engine engine() const override { return GetParam(); }
};
COB_ON_BOTH_BACKENDS(ProcessamentoExecucao);

// Tail of the settled-title message; the test below prefixes "Chave Título 105" to it.
const char kMsgTituloLiquidado[] =
    " - Não é possível alterar um título já liquidado! Efetue o cancelamento da baixa antes de processar o "
    "arquivo!";

// There are four lines: a plain 100, a 105 made of 100 gross plus 5 interest, an entry
// confirmation (occurrence 2) without a bank movement, and an ignored line. Only the three active
// lines count as processed.
TEST_P(ProcessamentoExecucao, CommittedRunPostsEveryLineAndStoresTheFile) {
    linha(linhaLiquidacao(1, 101, 100.0));
    auto comJuros = linhaLiquidacao(2, 102, 105.0);
    definir(comJuros, "VALOR_ACRESCIMO", 5.0);
    definir(comJuros, "VALOR_BRUTO", 100.0);
    linha(comJuros);
    auto entrada = linhaLiquidacao(3, 103, 0.0);
    definir(entrada, "CODIGO_OCORRENCIA", 2.0);
    definir(entrada, "DESCRICAO_OCORRENCIA", "Entrada Confirmada");
    definir(entrada, "EXECUTA_MOV_BANCARIO", 0.0);
    linha(entrada);
    auto ignorada = linhaLiquidacao(4, 104, 100.0);
    definir(ignorada, "EXCLUIDO", 1.0);
    linha(ignorada);

    // The return file is written first, so the test can check that its content is stored in
    // RETORNO and that it is renamed to .BAK.
    const std::string arquivo = pasta_.arquivo("CB020301.RET");
    std::ofstream(arquivo, std::ios::binary) << "conteudo do retorno\r\n";
    abrirTela(arquivo);
    registrarImportacao(arquivo);

    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);

    EXPECT_EQ(ui_.boxes.front().text, "Deseja realmente processar os títulos importados?");
    EXPECT_EQ(ui_.boxes.front().caption, ".:: Confirmar Processamento do Retorno ::.");
    EXPECT_EQ(ui_.boxes.back().text, "Processamento concluído!\rForam processadas 3 linhas.");
    EXPECT_EQ(ui_.boxes.back().caption, ".:: Confirma Processamento Retorno ::.");

    // Two settlements through a bank movement, one instruction per active line.
    EXPECT_EQ(contar("ZELTA_FIN.MOVIMENTO_BANCARIO"), 2);
    EXPECT_DOUBLE_EQ(numero("SELECT SUM(VALOR) FROM ZELTA_FIN.MOVIMENTO_BANCARIO"), 205.0);
    EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_DOUBLE_EQ(numero("SELECT ACRESCIMO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 102"),
                     5.0);
    EXPECT_DOUBLE_EQ(
        numero("SELECT CONTA_ACRESCIMO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 102"), 700.0);
    EXPECT_TRUE(
        valor("SELECT CONTA_ACRESCIMO1 FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 101").isNull());
    // Three instructions, one per active line, but only two titles are settled. Title 103, the
    // entry confirmation, gets bank number NN103 without a DATA_BAIXA.
    EXPECT_EQ(contar("ZELTA_FIN.INSTRUCAO_TITULO"), 3);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL"), 2);
    EXPECT_EQ(valor("SELECT NUMERO_TITULO_BANCO FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 103")
                  .toString(),
              "NN103");
    // The movement is dated by the line's movement date (no "C" rule).
    EXPECT_EQ(valor("SELECT DATA FROM ZELTA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO = 'NF101'").toDateTime(),
              dia(2026, 3, 1));

    // Lines: the three active ones are "O", the ignored one untouched.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO = 'O'"), 3);
    EXPECT_TRUE(valor("SELECT SITUACAO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 4").isNullOrEmpty());

    // The log and what its post carried to the register row.
    EXPECT_EQ(numero("SELECT IMPORTADOS FROM ZELTA_FIN.LOG_RETORNO"), 3);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(numero("SELECT PROCESSADO FROM ZELTA_FIN.LOG_RETORNO"), 1);
    EXPECT_EQ(numero("SELECT EXCLUIDO FROM ZELTA_FIN.LOG_RETORNO"), 1);
    ASSERT_FALSE(contagensRegistro_.empty());
    EXPECT_EQ(contagensRegistro_.back().importados.toDouble(), 3);
    EXPECT_EQ(contagensRegistro_.back().total.toDouble(), 3);
    EXPECT_EQ(contagensRegistro_.back().processado.toDouble(), 1);
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ITEM"), 4);
    EXPECT_EQ(valor("SELECT MOTIVO FROM ZELTA_FIN.LOG_RETORNO_ITEM WHERE SEQUENCIAL_TITULO_RECEBER = 104").toString(),
              "Linha Ignorada");
    EXPECT_EQ(numero("SELECT LIQUIDADO FROM ZELTA_FIN.LOG_RETORNO_ITEM WHERE SEQUENCIAL_TITULO_RECEBER = 101"), 1);
    EXPECT_EQ(numero("SELECT LIQUIDADO FROM ZELTA_FIN.LOG_RETORNO_ITEM WHERE SEQUENCIAL_TITULO_RECEBER = 103"), 0);
    EXPECT_EQ(valor("SELECT NOME_ARQUIVO FROM ZELTA_FIN.RETORNO").toString(), arquivo);

    // The file is stored, then renamed to ".BAK" in its folder.
    EXPECT_EQ(valor("SELECT ARQUIVO_RETORNO FROM ZELTA_FIN.RETORNO").toString(), "conteudo do retorno\r\n");
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_TRUE(std::filesystem::exists(pasta_.arquivo("CB020301.BAK")));

    // After a commit, the processing, delete, save and import flags are all off, progress is
    // hidden, processou is 1 and no transaction remains open.
    EXPECT_FALSE(processar_);
    EXPECT_FALSE(excluir_);
    EXPECT_FALSE(grava_);
    EXPECT_FALSE(importar_);
    EXPECT_FALSE(progressoVisivel_);
    EXPECT_EQ(processou_, 1);
    EXPECT_FALSE(c_.inTransaction());
    EXPECT_FALSE(processamento_->emExecucao());
}

// processar(false) answers no to the question, so only that one box appears and the postings stay
// as they were.
TEST_P(ProcessamentoExecucao, NoAnswerYesChangesNothing) {
    linha(linhaLiquidacao(1, 101, 100.0));
    abrirTela();
    const std::string antes = lancamentos();
    EXPECT_EQ(processar(false), ResultadoProcessamento::NaoConfirmado);
    EXPECT_EQ(lancamentos(), antes);
    EXPECT_EQ(ui_.boxes.size(), 1u);
}

// With no lines, the run is refused with a warning. With every line ignored, it is refused too,
// before any LOG_RETORNO row or transaction exists.
TEST_P(ProcessamentoExecucao, RefusalsOfTheFileVariant) {
    // No line at all.
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Recusado);
    EXPECT_EQ(ui_.boxes.back().text,
              "Não existe nenhum título importado para processar o retorno.\r\rImporte algum \"arquivo retorno\" "
              "para poder processá-lo !");
    EXPECT_EQ(ui_.boxes.back().caption, ".:: Advertência ::.");

    // Every line ignored.
    for (int n = 1; n <= 2; ++n) {
        auto l = linhaLiquidacao(n, 100 + n, 100.0);
        definir(l, "EXCLUIDO", 1.0);
        linha(l);
    }
    abrirTela();
    const std::string antes = lancamentos();
    EXPECT_EQ(processar(), ResultadoProcessamento::Recusado);
    EXPECT_EQ(ui_.boxes.back().text,
              "Não existe item Ativo para ser processado.\r\rVerifique se não foram todos Ignorados/Excluído!");
    EXPECT_EQ(lancamentos(), antes);
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_FALSE(c_.inTransaction());
}

TEST_P(ProcessamentoExecucao, OtherRemittanceTypesDoNothingAfterTheQuestion) {
    linha(linhaLiquidacao(1, 101, 100.0));
    abrirTela();
    // With an empty remittance type, the run still asks the question but then returns SemVariante
    // and changes nothing.
    tipoRemessa_ = "";
    const std::string antes = lancamentos();
    EXPECT_EQ(processar(), ResultadoProcessamento::SemVariante);
    EXPECT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(lancamentos(), antes);
}

TEST_P(ProcessamentoExecucao, SettledTitleAmongValidLinesRollsBackAndMarksOnlyIt) {
    executar("UPDATE ZELTA_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('10/02/2026','DD/MM/YYYY') "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 105");
    linha(linhaLiquidacao(1, 101, 100.0));
    linha(linhaLiquidacao(2, 105, 100.0));
    linha(linhaLiquidacao(3, 102, 100.0));
    abrirTela();
    registrarImportacao("retorno.ret");
    const std::string antes = lancamentos();

    EXPECT_EQ(processar(), ResultadoProcessamento::Desfeito);

    EXPECT_EQ(lancamentos(), antes);
    EXPECT_EQ(ui_.boxes.back().text,
              "Existe 1 linha(s) com inconsistência no Retorno.\rAcerte essas inconsistências e tente processar "
              "novamente.");
    EXPECT_EQ(ui_.boxes.back().caption, ".:: Inconsistências no Processamento de Retorno ::.");
    EXPECT_EQ(valor("SELECT SITUACAO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 2").toString(), "R");
    EXPECT_EQ(numero("SELECT REJEITADO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 2"), 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO IS NOT NULL"), 1);
    EXPECT_EQ(numero("SELECT IMPORTADOS FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 1);
    EXPECT_EQ(numero("SELECT PROCESSADO FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ITEM"), 0);
    EXPECT_EQ(errosNaTela(), std::vector<std::string>{"Chave Título 105" + std::string(kMsgTituloLiquidado)});
    // erros() is empty while errosNaTela() shows the message, because the stored error was written
    // inside the work that rolled back.
    EXPECT_TRUE(erros().empty());  // written inside the rolled-back work
    EXPECT_TRUE(processar_);  // the run may be started again after corrections
}

// The trigger comes in two dialects, a SQLite RAISE(ABORT) and a PostgreSQL plpgsql function, and
// both refuse the receipt of title 102 with the same text.
TEST_P(ProcessamentoExecucao, DatabaseErrorOfOneLineRejectsItAfterVisitingEveryLine) {
    // A host rule that refuses the receipt of one title.
    executarNativo("CREATE TRIGGER TESTE_RECUSA_RECEBIMENTO BEFORE INSERT ON ZELTA_FIN__RECEBIMENTO_TITULO "
                   "WHEN NEW.SEQUENCIAL_TITULO_RECEBER = 102 BEGIN "
                   "SELECT RAISE(ABORT, 'ORA-20999: recebimento recusado pelo host'); END",
                   "CREATE FUNCTION teste_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                   "RAISE EXCEPTION 'ORA-20999: recebimento recusado pelo host'; END $$; "
                   "CREATE TRIGGER TESTE_RECUSA_RECEBIMENTO BEFORE INSERT ON ZELTA_FIN__RECEBIMENTO_TITULO "
                   "FOR EACH ROW WHEN (NEW.SEQUENCIAL_TITULO_RECEBER = 102) EXECUTE FUNCTION teste_recusa()");
    linha(linhaLiquidacao(1, 101, 100.0));
    auto recusada = linhaLiquidacao(2, 102, 100.0);
    definir(recusada, "OBS_IMPORTACAO", "  Observacao da importacao  ");
    linha(recusada);
    linha(linhaLiquidacao(3, 103, 100.0));
    abrirTela();
    registrarImportacao("retorno.ret");
    const std::string antes = lancamentos();

    EXPECT_EQ(processar(), ResultadoProcessamento::Desfeito);

    // Three progress steps show the walk went on past the failing line. The one message starts
    // with the trimmed import note, followed by "Chave Tit(102)", and contains the host's error
    // text.
    EXPECT_EQ(ui_.progressSteps, 3);  // every line was visited
    EXPECT_EQ(lancamentos(), antes);
    const auto mensagens = errosNaTela();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].rfind("Observacao da importacao Chave Tit(102)", 0), 0u) << mensagens[0];
    EXPECT_NE(mensagens[0].find("recebimento recusado pelo host"), std::string::npos) << mensagens[0];
    EXPECT_EQ(valor("SELECT SITUACAO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 2").toString(), "R");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO IS NOT NULL"), 1);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 1);
}

TEST_P(ProcessamentoExecucao, ComplementThatDoesNotConvertStopsTheWalk) {
    linha(linhaLiquidacao(1, 101, 100.0));
    auto vencimento = linhaLiquidacao(2, 102, 0.0);
    definir(vencimento, "CODIGO_OCORRENCIA", 30.0);
    definir(vencimento, "EXECUTA_MOV_BANCARIO", 0.0);
    definir(vencimento, "COMPLEMENTO", "31/02/2026");
    linha(vencimento);
    linha(linhaLiquidacao(3, 103, 100.0));
    abrirTela();
    registrarImportacao("retorno.ret");
    const std::string antes = lancamentos();

    EXPECT_EQ(processar(), ResultadoProcessamento::Desfeito);

    EXPECT_EQ(ui_.progressSteps, 2);  // the third line is not visited
    const auto textos = ui_.texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(),
                        "Erro na Formatação do Tipo do Complemento da Instrução de Código 30! Por favor, verifique o "
                        "Cadastro! "),
              textos.end());
    EXPECT_EQ(ui_.boxes.back().text,
              "Existe 1 linha(s) com inconsistência no Retorno.\rAcerte essas inconsistências e tente processar "
              "novamente.");
    EXPECT_EQ(lancamentos(), antes);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO IS NOT NULL"), 0);
    EXPECT_TRUE(errosNaTela().empty());
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 1);
}

TEST_P(ProcessamentoExecucao, ComplementOfTheRightTypeIsRegisteredWithTheInstruction) {
    struct Caso {
        double ocorrencia;
        const char* complemento;
    };
    // Occurrence 30 gets a date and 31 gets a decimal with a comma. Each complement converts, so
    // it is stored on its instruction exactly as written.
    const Caso casos[] = {{30, "15/03/2026"}, {31, "12,5"}};
    int n = 0;
    for (const auto& caso : casos) {
        ++n;
        auto l = linhaLiquidacao(n, 100 + n, 0.0);
        definir(l, "CODIGO_OCORRENCIA", caso.ocorrencia);
        definir(l, "EXECUTA_MOV_BANCARIO", 0.0);
        definir(l, "COMPLEMENTO", caso.complemento);
        linha(l);
    }
    abrirTela();
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    EXPECT_EQ(valor("SELECT COMPLEMENTO FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = 30")
                  .toString(),
              "15/03/2026");
    EXPECT_EQ(valor("SELECT COMPLEMENTO FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = 31")
                  .toString(),
              "12,5");
}

TEST_P(ProcessamentoExecucao, FileMovedAwayAfterTheImportIsNeitherStoredNorRenamed) {
    linha(linhaLiquidacao(1, 101, 100.0));
    // The screen points at a file that does not exist. The run still commits, but RETORNO stores
    // no content and no .BAK appears.
    abrirTela(pasta_.arquivo("sumiu.ret"));
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    EXPECT_TRUE(valor("SELECT ARQUIVO_RETORNO FROM ZELTA_FIN.RETORNO").isNullOrEmpty());
    EXPECT_FALSE(std::filesystem::exists(pasta_.arquivo("sumiu.BAK")));
}

// processMessages runs after each line, and this UI clicks the button again from there. With two
// lines there are two nested clicks, each answered EmExecucao, while the outer click confirms and
// posts both receipts once.
TEST_P(ProcessamentoExecucao, SecondStartWhileRunningIsRefused) {
    linha(linhaLiquidacao(1, 101, 100.0));
    linha(linhaLiquidacao(2, 102, 100.0));
    abrirTela();
    std::vector<ResultadoProcessamento> internos;
    // Pending window messages run after each line: a second click arrives there.
    struct UiReentrante : HeadlessUi {
        std::function<void()> aoProcessar;
        void processMessages() override {
            HeadlessUi::processMessages();
            if (aoProcessar) aoProcessar();
        }
    };
    UiReentrante ui;
    ui.answers = {AnsYes, AnsYes};
    ui.aoProcessar = [&] { internos.push_back(processamento_->B_ProcessarRetornoClick()); };
    novoProcessamento(ui);

    EXPECT_EQ(processamento_->B_ProcessarRetornoClick(), ResultadoProcessamento::Confirmado);
    ASSERT_EQ(internos.size(), 2u);
    for (auto r : internos) EXPECT_EQ(r, ResultadoProcessamento::EmExecucao);
    EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_FALSE(processamento_->emExecucao());
}

TEST_P(ProcessamentoExecucao, TheDetailScreensButtonRunsTheProcessing) {
    linha(linhaLiquidacao(1, 101, 100.0));
    linha(linhaLiquidacao(2, 102, 100.0));
    // The register opens the return, and the detail screen shows it with an import of 2 lines
    // logged. Its own button then runs the processing, disables the process and delete buttons,
    // and sets processou to 1.
    TF_ArquivoRetorno registro(c_, ui_);
    ASSERT_TRUE(registro.AbreRetorno(kRetorno));
    TF_ArquivoRetornoDetalhe tela(c_, ui_, registro);
    tela.FormShow();
    tela.log().registraImportacao("retorno.ret", 2);
    ASSERT_TRUE(tela.B_ProcessarRetorno.Enabled);
    ui_.answers.push_back(AnsYes);
    tela.B_ProcessarRetornoClick();

    EXPECT_EQ(tela.processamento().ultimoResultado(), ResultadoProcessamento::Confirmado);
    EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_FALSE(tela.B_ProcessarRetorno.Enabled);
    EXPECT_FALSE(tela.B_Excluir.Enabled);
    EXPECT_EQ(tela.processou, 1);
    // The register, searched again, shows the return processed.
    registro.Localiza();
    ASSERT_TRUE(registro.Main_CDS().Locate("SEQUENCIAL_RETORNO", Variant(kRetorno)));
    EXPECT_EQ(registro.Main_CDS().asString("SITUACAO"), "Processada");
    EXPECT_EQ(registro.Main_CDS().asFloat("REGISTROS_IMPORTADOS"), 2);
}

// Two screens of one return, as two sessions show it: the run of the second,
// started after the first committed, is refused before it touches anything,
// and the return stays posted once and processed.
TEST_P(ProcessamentoExecucao, ASecondRunOfAProcessedReturnIsRefused) {
    linha(linhaLiquidacao(1, 101, 100.0));
    linha(linhaLiquidacao(2, 102, 100.0));
    TF_ArquivoRetorno registroA(c_, ui_), registroB(c_, ui_);
    ASSERT_TRUE(registroA.AbreRetorno(kRetorno));
    ASSERT_TRUE(registroB.AbreRetorno(kRetorno));
    TF_ArquivoRetornoDetalhe telaA(c_, ui_, registroA), telaB(c_, ui_, registroB);
    telaA.FormShow();
    telaA.log().registraImportacao("retorno.ret", 2);
    telaB.FormShow();
    ASSERT_TRUE(telaB.B_ProcessarRetorno.Enabled);

    // The answers are Yes to A's question, Ok to A's completion box, and Yes to B's question.
    // Clearing the boxes between the runs makes back() B's refusal.
    ui_.answers = {AnsYes, AnsOk, AnsYes};
    EXPECT_EQ(telaA.processamento().B_ProcessarRetornoClick(), ResultadoProcessamento::Confirmado);
    ui_.boxes.clear();
    EXPECT_EQ(telaB.processamento().B_ProcessarRetornoClick(), ResultadoProcessamento::Recusado);

    EXPECT_EQ(ui_.boxes.back().text,
              "Este retorno já foi processado: o processamento não foi feito e nada foi alterado.");
    EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_EQ(numero("SELECT PROCESSADO FROM ZELTA_FIN.LOG_RETORNO"), 1);
    EXPECT_EQ(numero("SELECT IMPORTADOS FROM ZELTA_FIN.LOG_RETORNO"), 2);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO = 'R' OR REJEITADO = 1"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ERRO"), 0);
    // Screen B refreshes its log from the database on refusal. Its button goes off and PROCESSADO
    // reads 1, while nothing is posted twice or marked rejected.
    EXPECT_FALSE(telaB.B_ProcessarRetorno.Enabled);
    EXPECT_EQ(telaB.log().cdsLog().asFloat("PROCESSADO"), 1);  // the screen shows what the database holds
}

}  // namespace
}  // namespace cob::retorno_ui::teste
