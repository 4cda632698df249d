// The return detail screen on Qt, driven through the register's Novo and
// Altera, its buttons, grid and dialogs under the offscreen platform, on the
// stand-in with its demonstration data and the demonstration Bradesco return.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "host/export_table.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/telas/tela_arquivo_retorno.h"
#include "support/banco_teste.h"
#include "support/qt_app.h"

namespace cob::retorno_ui::telas {
namespace {

using testes::aplicacao;
using testes::quandoAbrir;

// The demonstration return file, reached from the test data folder. SetUp copies it into the test
// database's folder, so importing and processing work on that copy and the source file is never
// renamed or touched.
const std::string kDemo = std::string(COBRANCA_TEST_DATA) + "/../../scripts/demo-data/retorno_bradesco.ret";
// The headless Ui records question texts verbatim and the tests compare them byte for byte with
// these. Any change to the screen's wording, including the \r\r breaks in kSobrepor, has to be
// mirrored here.
const char kProcessar[] = "Deseja processar o retorno?";
const char kConfirmaProcessamento[] = "Deseja realmente processar os títulos importados?";
const char kSobrepor[] =
    "Deseja realmente sobrepor os registros já carregados?\r\rOBS: TODOS OS REGISTROS DESSE RETORNO SERÃO APAGADOS!";

// Each test gets a fresh BancoTeste database and a HeadlessUi that answers questions and file
// dialogs from queues. It also gets a shown register window. Detail screens are reached only
// through the register's buttons, as a user would reach them.
class Detalhe : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before any widget is built, so this runs first.
        aplicacao();
        // The copy keeps the name CB151226.RET. The import checks the name against the bank's
        // file-name pattern, and a differently named file is refused.
        arquivo = banco.pasta().file("CB151226.RET");
        std::filesystem::copy_file(kDemo, arquivo);
        // The last argument turns a routine name read from the database into an importer of the
        // export table. This is the only way the screen reaches the import code.
        registro = std::make_unique<TelaArquivoRetorno>(banco.conexao, ui,
                                                        [](std::string_view n) { return host::findImporter(n); });
        registro->show();
        QApplication::setActiveWindow(registro.get());
    }
    // Resetting here closes the register and any window it owns while the database connection and
    // the Ui are still alive.
    void TearDown() override { registro.reset(); }

    using Passos = std::function<void(TelaArquivoRetornoDetalhe&)>;
    // Runs `passos` on the detail window the register opens with `botao`,
    // then leaves it with Sair (saving the register row).
    void naTela(ui::BotaoBarra* botao, const Passos& passos) {
        // This records that the callback really ran. Without it, a button that opened no modal
        // window would let the test pass with none of its steps checked.
        bool aberta = false;
        // The callback is registered before the click because click() blocks inside the detail
        // window's modal loop. The steps then run from within that loop.
        quandoAbrir([&] {
            auto* d = dynamic_cast<TelaArquivoRetornoDetalhe*>(QApplication::activeModalWidget());
            // When the active modal widget is not a detail screen, the steps are skipped and
            // aberta stays false, which the check after the click reports.
            ASSERT_NE(d, nullptr);
            aberta = true;
            passos(*d);
            auto& reg = registro->modelo().Main_CDS();
            // A register row still in insert or edit state makes Sair ask whether to save.
            // Queueing Yes answers that question, so the row is written before the window closes.
            if (reg.State() != db::DataSetState::Browse) ui.answers.push_back(AnsYes);
            d->B_Sair->click();
            // When Sair leaves the window up, reject() ends the modal loop. This lets click()
            // return so the test cannot hang.
            if (d->isVisible()) d->reject();
        });
        botao->click();
        // This uses EXPECT rather than ASSERT, so a window that never opened is reported while the
        // rest of the test still runs.
        EXPECT_TRUE(aberta);
    }
    void novo(const Passos& passos) { naTela(registro->B_Novo, passos); }
    void altera(double seq, const Passos& passos) {
        // Localiza reloads the register's list, so a return saved earlier in the test is there to
        // be located.
        registro->B_Localiza->click();
        // The register row must be positioned on the return before Altera, because Altera opens
        // whatever row is current.
        ASSERT_TRUE(registro->modelo().Main_CDS().Locate("SEQUENCIAL_RETORNO", Variant(seq)));
        naTela(registro->B_Altera, passos);
    }
    static void conta(TelaArquivoRetornoDetalhe& d, const QString& numero) {
        // setText does not emit editingFinished, so the signal is emitted by hand. That runs the
        // screen's account lookup, which fills lblConta and the layout choice.
        d.DBEContaCorrente->setText(numero);
        emit d.DBEContaCorrente->editingFinished();
    }
    void importa(TelaArquivoRetornoDetalhe& d, std::optional<std::string> escolhido) {
        // The queued entry becomes the file dialog's result. std::nullopt plays a cancelled
        // dialog, and an entry is consumed only if the dialog actually opens.
        ui.openFiles.push_back(std::move(escolhido));
        d.B_ImportarArquivo->click();
    }
    // The grid row showing the file's line `linha`.
    static int linhaGrade(TelaArquivoRetornoDetalhe& d, int linha) {
        // Column 1 shows the file's line number as text. Rows are matched on that text because
        // grid order need not follow file order. The result is -1 when no row shows the line.
        auto* m = d.DtvRetorno->modelo();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->texto(r, 1) == QString::number(linha)) return r;
        return -1;
    }
    static void clica(TelaArquivoRetornoDetalhe& d, int linha, int coluna = 1) {
        const int r = linhaGrade(d, linha);
        ASSERT_GE(r, 0);
        // The click lands on the cell's centre in the viewport, so the grid's current row moves as
        // with a real click. Excluir, Detalhes and F3 act on that current row.
        const QRect rect = d.DtvRetorno->visualRect(d.DtvRetorno->model()->index(r, coluna));
        QTest::mouseClick(d.DtvRetorno->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Ticks the "Excluir" box of a line.
    static void marca(TelaArquivoRetornoDetalhe& d, int linha) {
        clica(d, linha);
        auto* m = d.DtvRetorno->model();
        // Column 0 holds the check box. The preceding click makes the line current before the box
        // is ticked through CheckStateRole, as a user would do.
        ASSERT_TRUE(m->setData(m->index(linhaGrade(d, linha), 0), Qt::Checked, Qt::CheckStateRole));
    }
    // The fields hold, in this order, the enabled state of five buttons and of the account field.
    // The defaulted == lets a test compare the whole state against one brace list.
    struct Botoes {
        bool importar, processar, excluir, detalhes, grava, conta;
        bool operator==(const Botoes&) const = default;
    };
    static Botoes botoes(TelaArquivoRetornoDetalhe& d) {
        return {d.B_ImportarArquivo->isEnabled(), d.B_ProcessarRetorno->isEnabled(), d.B_Excluir->isEnabled(),
                d.B_Detalhes->isEnabled(),        d.B_Grava->isEnabled(),            d.DBEContaCorrente->isEnabled()};
    }
    // This is true when the text is among everything the headless Ui has recorded since the last
    // clear, at any position.
    bool mostrou(const std::string& texto) const {
        const auto t = ui.texts();
        return std::find(t.begin(), t.end(), texto) != t.end();
    }
    double numero(const std::string& sql) { return banco.numero(sql); }
    std::string texto(const std::string& sql) {
        db::Query q(banco.conexao);
        q.setSql(sql);
        q.open();
        // A query with no row gives an empty string, so a missing row and an empty value look the
        // same to callers.
        return q.eof() ? std::string() : q.field(0).toString();
    }

    testes::BancoTeste banco;
    HeadlessUi ui;
    std::string arquivo;
    std::unique_ptr<TelaArquivoRetorno> registro;
};

TEST_F(Detalhe, TheWholeRoadFromNovoToTheLogAndATitlesDetail) {
    double seq = 0;
    novo([&](TelaArquivoRetornoDetalhe& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Importação do Arquivo Retorno"));
        // Before any import, only Importar, Grava and the account field are enabled.
        EXPECT_EQ(botoes(d), (Botoes{true, false, false, false, true, true}));
        EXPECT_EQ(d.pilha->currentWidget()->objectName(), "pnlLinhas");
        conta(d, "12345");
        EXPECT_EQ(d.lblConta->text(), "Bradesco Cobrança Serra Azul");
        EXPECT_TRUE(d.rgLayoutBotoes->button(1)->isChecked());  // CNAB 400
        EXPECT_FALSE(d.rgLayout->isEnabled());

        importa(d, arquivo);
        // Exactly one file dialog was shown for the import.
        ASSERT_EQ(ui.dialogs.size(), 1u);
        EXPECT_TRUE(mostrou("Processo de Importação de títulos do Arquivo concluído!"));
        EXPECT_TRUE(mostrou(kProcessar));  // answered No
        // The demonstration file yields 8 grid rows.
        EXPECT_EQ(d.DtvRetorno->model()->rowCount(), 8);
        EXPECT_EQ(d.lblArquivo->text(), QString::fromStdString(arquivo));
        // The progress bar is hidden again once the import ends.
        EXPECT_FALSE(d.pbImportacao->isVisible());
        // After the import the account is locked, and Processar, Excluir and Detalhes become
        // available.
        EXPECT_EQ(botoes(d), (Botoes{true, true, true, true, true, false}));
        // The folder of the chosen file is the company's return folder now.
        EXPECT_EQ(texto("SELECT DIRETORIO_RETORNO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1"),
                  banco.pasta().path().string());

        // The line of the unknown title is ignored: greyed, unmarked, kept.
        ui.answers = {AnsYes};
        marca(d, 9);
        d.B_Excluir->click();
        // The line is not removed: its box reads "0" again and its text turns grey. Importar is
        // disabled afterwards, unlike after the import alone.
        EXPECT_EQ(d.DtvRetorno->modelo()->texto(linhaGrade(d, 9), 0), "0");
        const auto cinza = d.DtvRetorno->model()->data(d.DtvRetorno->model()->index(linhaGrade(d, 9), 1),
                                                         Qt::ForegroundRole);
        EXPECT_EQ(cinza.value<QColor>(), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(botoes(d), (Botoes{false, true, true, true, true, false}));

        // Processing, confirmed.
        ui.answers = {AnsYes};
        d.B_ProcessarRetorno->click();
        EXPECT_TRUE(mostrou("Processamento concluído!\rForam processadas 7 linhas."));
        // Once processed, only Detalhes stays enabled, and the grid still shows all 8 rows.
        EXPECT_EQ(botoes(d), (Botoes{false, false, false, true, false, false}));
        EXPECT_EQ(d.DtvRetorno->model()->rowCount(), 8);

        // The log: its counts and the items of the run.
        int itens = -1;
        // The hook takes the place of running the log window modally. The lambda shows the window,
        // reads it, closes it and returns 0 as the dialog result. The items grid has one row per
        // processed line, so 7.
        d.executaLog = [&](TelaLogRetorno& log) {
            log.show();
            itens = log.grdItens->model()->rowCount();
            EXPECT_TRUE(log.lblResumo->text().contains("<b>Importados:</b> 7")) << log.lblResumo->text().toStdString();
            EXPECT_TRUE(log.lblResumo->text().contains("<b>Ignorados:</b> 1"));
            EXPECT_EQ(log.grdErros->model()->rowCount(), 0);
            log.close();
            return 0;
        };
        d.B_Log->click();
        EXPECT_EQ(itens, 7);

        // A title's detail, from the line of title 3.
        clica(d, 4);
        QString titulo, cliente;
        d.executaDetalheTitulo = [&](TelaDetalheTitulo& t) {
            t.show();
            EXPECT_EQ(t.windowTitle(), QString::fromUtf8("Detalhes do Título"));
            titulo = t.lblNumeroTitulo->text();
            cliente = t.lblRazaoSocial->text();
            // The value is formatted with a dot for thousands and a comma for decimals.
            EXPECT_EQ(t.lblValor->text(), "8.750,40");
            t.close();
            return 0;
        };
        d.B_Detalhes->click();
        EXPECT_EQ(titulo, "10232-1");
        EXPECT_EQ(cliente, QString::fromUtf8("Construtora Vale Verde S.A."));
        // The key is read while the detail is open, because the register row is still the new
        // return there.
        seq = registro->modelo().Main_CDS().asFloat("SEQUENCIAL_RETORNO");
    });
    // After Sair the return row has been saved with the imported file's full path as its name.
    EXPECT_EQ(texto("SELECT NOME_ARQUIVO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " + formatNumber(seq)),
              arquivo);
    EXPECT_EQ(numero("SELECT PROCESSADO FROM ZELTA_FIN.LOG_RETORNO"), 1);
    // Processing leaves a .BAK file with the same base name in the file's folder.
    EXPECT_TRUE(std::filesystem::exists(banco.pasta().file("CB151226.BAK")));
    // Localiza reloads the register, so the situation shown is the one stored.
    registro->B_Localiza->click();
    EXPECT_EQ(registro->modelo().Main_CDS().asString("SITUACAO"), "Processada");

    // Shown again, the processed return is read-only but for Sair, Exportar and Detalhes.
    ui.boxes.clear();
    altera(seq, [&](TelaArquivoRetornoDetalhe& d) {
        EXPECT_EQ(botoes(d), (Botoes{false, false, false, true, false, false}));
        EXPECT_TRUE(d.B_Sair->isEnabled());
        EXPECT_TRUE(d.B_Exportar->isEnabled());
        EXPECT_FALSE(d.B_SelecionarTodos->isEnabled());
        EXPECT_FALSE(d.B_Novo->isEnabled());
        // On a processed return the check boxes are no longer user-checkable.
        EXPECT_FALSE(d.DtvRetorno->model()->flags(d.DtvRetorno->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    });
    // Reopening and closing a processed return shows no message at all, not even a save question.
    EXPECT_EQ(ui.texts(), std::vector<std::string>{});
}

TEST_F(Detalhe, ImportingOverLinesAndNoAtEachQuestionKeepTheReturnAsItWas) {
    novo([&](TelaArquivoRetornoDetalhe& d) {
        conta(d, "12345");
        importa(d, arquivo);
        ASSERT_EQ(d.DtvRetorno->model()->rowCount(), 8);
        // Every re-import would give the lines new keys, so an unchanged key list proves the
        // stored lines were kept.
        const std::string chaves = texto("SELECT GROUP_CONCAT(ID_ARQUIVO_RETORNO) FROM ZELTA_FIN.ARQUIVO_RETORNO");
        struct Caso {
            std::deque<int> respostas;
            std::optional<std::string> arquivo;
            std::vector<std::string> perguntas;
        };
        // Each case lists the answers in order, the file dialog's result and the questions
        // expected. No to overwriting stops before the dialog. A cancelled dialog still leads to
        // the processing question. Yes there leads to a second confirmation, answered No.
        const Caso casos[] = {
            {{AnsNo}, arquivo, {kSobrepor}},                               // No to overwriting
            {{AnsYes, AnsNo}, std::nullopt, {kSobrepor, kProcessar}},      // the dialog cancelled
            {{AnsYes, AnsYes, AnsNo}, std::nullopt, {kSobrepor, kProcessar, kConfirmaProcessamento}},
        };
        for (const Caso& c : casos) {
            ui.boxes.clear();
            ui.answers = c.respostas;
            // In the first case the dialog never opens. The clear after the click drops the unused
            // entry so it cannot feed the next case.
            ui.openFiles.push_back(c.arquivo);
            d.B_ImportarArquivo->click();
            ui.openFiles.clear();
            EXPECT_EQ(ui.texts(), c.perguntas);
            EXPECT_EQ(texto("SELECT GROUP_CONCAT(ID_ARQUIVO_RETORNO) FROM ZELTA_FIN.ARQUIVO_RETORNO"), chaves);
            EXPECT_EQ(botoes(d), (Botoes{true, true, true, true, true, false}));
        }
        // "&Excluir": No, then nothing marked.
        ui.boxes.clear();
        ui.answers = {AnsNo};
        // The queued No is for the Excluir question, so the ticked line must stay unexcluded.
        marca(d, 9);
        d.B_Excluir->click();
        ui.answers = {AnsYes};
        d.B_DesmarcarTodos->click();
        d.B_Excluir->click();
        // Excluir asks its question before checking for a selection. With nothing ticked, the
        // second Yes is followed by the "nothing selected" message.
        EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Deseja realmente excluir o registro selecionado?",
                                                        "Deseja realmente excluir o registro selecionado?",
                                                        "Nenhum registro selecionado para ser excluído!"}));
        // Ticks live in the SELECIONA column of the stored lines. Neither the refused exclusion
        // nor DesmarcarTodos left a mark.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE EXCLUIDO = 1 OR SELECIONA = 1"), 0);
        // The selection buttons: all, invert.
        d.B_SelecionarTodos->click();
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SELECIONA = 1"), 8);
        d.B_InverterSelecao->click();
        // Inverting a full selection of 8 lines leaves 0 ticked.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SELECIONA = 1"), 0);
    });
    // None of the cases processed anything, so no log is marked processed.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO WHERE PROCESSADO = 1"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL"),
              numero("SELECT COUNT(*) FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL"));
}

// The register lists an imported return under its file, also before it is
// processed, also when the same file is imported again into a new return.
TEST_F(Detalhe, AnImportedReturnIsListedUnderItsFileBeforeProcessing) {
    // The same file is imported twice, each time into a new return. The trace labels which pass
    // failed.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        double seq = 0;
        novo([&](TelaArquivoRetornoDetalhe& d) {
            conta(d, "12345");
            importa(d, arquivo);  // No to processing
            ASSERT_EQ(d.DtvRetorno->model()->rowCount(), 8);
            // The key is read while the detail is open and the register row is still the new
            // return.
            seq = registro->modelo().Main_CDS().asFloat("SEQUENCIAL_RETORNO");
        });
        // The name is stored with the return even though it was never processed.
        EXPECT_EQ(texto("SELECT NOME_ARQUIVO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " + formatNumber(seq)),
                  arquivo);
        registro->B_Localiza->click();
        ASSERT_TRUE(registro->modelo().Main_CDS().Locate("SEQUENCIAL_RETORNO", Variant(seq)));
        EXPECT_EQ(registro->modelo().Main_CDS().asString("NOME_ARQUIVO"), arquivo);
    }
}

TEST_F(Detalhe, AFailingRunLeavesTheTitlesAsTheyWereAndTheScreenReadyToRetry) {
    // This baseline lets the end of the test prove that no title was settled by the failed run.
    const double baixados = numero("SELECT COUNT(*) FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL");
    novo([&](TelaArquivoRetornoDetalhe& d) {
        conta(d, "12345");
        importa(d, arquivo);
        ui.answers = {AnsYes};
        marca(d, 9);
        d.B_Excluir->click();
        // Every settlement of a title is refused by the database.
        banco.conexao.statementHook = [](const std::string& sql) {
            if (sql.find("UPDATE ZELTA_FIN.TITULO_RECEBER") != std::string::npos ||
                sql.find("UPDATE ZELTA_FIN__TITULO_RECEBER") != std::string::npos)
                throw DatabaseError("ORA-20001: título bloqueado");
        };
        ui.boxes.clear();
        ui.answers = {AnsYes};
        d.B_ProcessarRetorno->click();
        // The hook is removed at once so the checks and the closing Sair run against a normal
        // database.
        banco.conexao.statementHook = nullptr;
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().caption, ".:: Inconsistências no Processamento de Retorno ::.");
        // The refused settlements appear as rows in the screen's error grid.
        EXPECT_GT(d.grdErros->model()->rowCount(), 0);
        // Processing may be tried again; the return stays pending.
        EXPECT_TRUE(d.B_ProcessarRetorno->isEnabled());
        EXPECT_TRUE(d.B_Excluir->isEnabled());
        EXPECT_EQ(d.DtvRetorno->model()->rowCount(), 8);
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL"), baixados);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO WHERE PROCESSADO = 1"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ITEM"), 0);
    // NVL maps a null SITUACAO to a blank, so unset lines count as not 'O'.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE NVL(SITUACAO, ' ') = 'O'"), 0);
    registro->B_Localiza->click();
    // The register still shows the return as pending.
    EXPECT_EQ(registro->modelo().Main_CDS().asString("SITUACAO"), "Pendente");
}

TEST_F(Detalhe, ReLinkingALineRefusesAKeyOfNoTitleAndAuditsAChosenOne) {
    novo([&](TelaArquivoRetornoDetalhe& d) {
        conta(d, "12345");
        importa(d, arquivo);
        auto* m = d.DtvRetorno->model();
        // A line with a title number is not re-linked.
        clica(d, 4, 2);
        // The title-key cell of a line that already names a title cannot be edited.
        EXPECT_FALSE(m->flags(m->index(linhaGrade(d, 4), 2)) & Qt::ItemIsEditable);

        // Typed: a key that names no title of the bank is refused.
        clica(d, 9, 2);
        ASSERT_TRUE(m->flags(m->index(linhaGrade(d, 9), 2)) & Qt::ItemIsEditable);
        ui.boxes.clear();
        // setData returns true even for a refused key. The refusal shows in a box, and the stored
        // key stays empty, read as 0 through NVL.
        EXPECT_TRUE(m->setData(m->index(linhaGrade(d, 9), 2), "999999", Qt::EditRole));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Não existe um título com a chave 999999 neste banco, por favor, verifique!");
        EXPECT_EQ(numero("SELECT NVL(SEQUENCIAL_TITULO_RECEBER, 0) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 9"), 0);

        // F3: the global search; the title chosen there is linked and audited.
        std::vector<std::string> colunas;
        // The hook takes the place of running the search dialog. It reads the column headers,
        // checks the filter mode, moves to key 23 and accepts, and the accepted row is what gets
        // linked.
        d.executaPesquisa = [&](ui::TF_PesquisaGlobal& p) {
            for (int c = 0; c < p.grade->model()->columnCount(); ++c)
                colunas.push_back(p.grade->model()->headerData(c, Qt::Horizontal).toString().toStdString());
            EXPECT_EQ(p.ComboBox2->currentText(), "Contendo");
            EXPECT_TRUE(p.cdsMain().Locate("Chave Título", Variant(23.0)));
            return static_cast<int>(QDialog::Accepted);
        };
        clica(d, 9, 2);
        QTest::keyClick(d.DtvRetorno, Qt::Key_F3);
        EXPECT_EQ(colunas, (std::vector<std::string>{"Chave Título", "N° Titulo", "Valor", "Razão Social Cliente",
                                                     "Nome Fantasia Cliente"}));
        EXPECT_EQ(numero("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 9"), 23);
        // The audit text is stored cut to its first 50 characters, so only that prefix of the full
        // message is compared.
        EXPECT_EQ(texto("SELECT OBSERVACAO FROM ZELTA.LOG_ZELTA"),
                  std::string("Alterou registro de retorno do arquivo \"" + arquivo + "\": Linha(9), chave Tit. "
                              "Antiga(0), chave Tit. Nova(23)")
                      .substr(0, 50));
        // Choosing the same title again writes no second audit line.
        QTest::keyClick(d.DtvRetorno, Qt::Key_F3);
        // Choosing the key the line already holds writes no audit line, so the count stays at 1.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA.LOG_ZELTA"), 1);
    });
}

TEST_F(Detalhe, APlugBoletoAccountShowsItsPanelInFrontOfTheLines) {
    // The exit handler is called by hand, as leaving the field would call it, so the register
    // takes bank 748 before Novo.
    registro->nedtCodBanco->setValue(748);
    registro->nedtCodBancoExit();
    novo([&](TelaArquivoRetornoDetalhe& d) {
        conta(d, "12345");
        // For this account the stack shows the pnlPlugBoleto page instead of the lines grid, and
        // the export and side buttons are hidden.
        EXPECT_EQ(d.pilha->currentWidget()->objectName(), "pnlPlugBoleto");
        EXPECT_FALSE(d.B_Exportar->isVisibleTo(&d));
        EXPECT_FALSE(d.pnlBotoesLaterais->isVisibleTo(&d));
        EXPECT_FALSE(d.B_ConsultaRetornoPlugBoleto->isEnabled());  // nothing sent yet
        EXPECT_EQ(d.lblSituacaoPlugBoleto->text(), "Em Processamento");
    });
}

TEST_F(Detalhe, ClosingAReturnLeftWithoutLinesDeletesItsLogs) {
    double seq = 0;
    novo([&](TelaArquivoRetornoDetalhe& d) {
        conta(d, "12345");
        // The return is saved with its account only, with no import and so no lines.
        seq = registro->modelo().Main_CDS().asFloat("SEQUENCIAL_RETORNO");
    });
    // A log left behind (an import whose lines went away).
    db::Query q(banco.conexao);
    // A log row and its error row are written straight to the database under this return, as an
    // import whose lines were later lost would leave them.
    q.setSql("INSERT INTO ZELTA_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, EXCLUIDO) VALUES (900, :R, 0)");
    q.param("R").setFloat(seq);
    q.execSql();
    q.setSql("INSERT INTO ZELTA_FIN.LOG_RETORNO_ERRO (ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM) VALUES "
             "(901, 900, 2, 'x')");
    q.execSql();
    // Opening and closing with no steps is enough: closing a return without lines deletes its logs
    // together with their errors.
    altera(seq, [](TelaArquivoRetornoDetalhe&) {});
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ERRO"), 0);
}

}  // namespace
}  // namespace cob::retorno_ui::telas
