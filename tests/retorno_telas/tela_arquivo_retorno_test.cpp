// The return file register on Qt, driven through its buttons, menu entries
// and grid under the offscreen platform, on the stand-in with its
// demonstration data.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "host/export_table.h"
#include "retorno_ui/telas/abre_telas.h"
#include "retorno_ui/telas/tela_arquivo_retorno.h"
#include "support/banco_teste.h"
#include "support/qt_app.h"

namespace cob::retorno_ui::telas {
namespace {

using testes::aplicacao;
using testes::quandoAbrir;

// Each test gets a new test database, a headless UI that records message boxes and plays back
// queued answers, and a new register screen built on both.
class Registro : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application must exist before any widget is made; the resolver hands importer
        // names to host::findImporter.
        aplicacao();
        tela = std::make_unique<TelaArquivoRetorno>(banco.conexao, ui,
                                                    [](std::string_view n) { return host::findImporter(n); });
    }
    // Destroys the screen while the database and UI it was built on still exist.
    void TearDown() override { tela.reset(); }

    // A return of company 1 and account 1 dated `dias` days from today, with
    // its log (processed or not) and lines.
    void retorno(int seq, int excluido, int processado, int linhasAtivas, int linhasIgnoradas, int banco_ = 237,
                 int dias = 0) {
        db::Query q(banco.conexao);
        q.setSql("INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, NOME_ARQUIVO, "
                 "SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) VALUES (:R, :B, 1, SYSDATE + :D, 'CB0101.RET', 1, :E)");
        q.param("R").setInteger(seq);
        q.param("B").setInteger(banco_);
        q.param("D").setInteger(dias);
        q.param("E").setInteger(excluido);
        q.execSql();
        if (processado >= 0) {
            // The log's id and its return both take seq. IMPORTADOS counts active and ignored
            // lines together, and nothing is rejected.
            q.setSql("INSERT INTO ZELTA_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, IMPORTADOS, REJEITADOS, "
                     "PROCESSADO, EXCLUIDO) VALUES (:R, :R, :I, 0, :P, 0)");
            q.param("R").setInteger(seq);
            q.param("I").setInteger(linhasAtivas + linhasIgnoradas);
            q.param("P").setInteger(processado);
            q.execSql();
        }
        for (int i = 0; i < linhasAtivas + linhasIgnoradas; ++i) {
            q.setSql("INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, LINHA, EXCLUIDO) "
                     "VALUES (:ID, :R, :L, :E)");
            q.param("ID").setInteger(seq * 100 + i);
            q.param("R").setInteger(seq);
            q.param("L").setInteger(i + 2);
            q.param("E").setInteger(i < linhasAtivas ? 0 : 1);
            q.execSql();
        }
    }

    void mostra() {
        // Showing the screen and making it the active window lets the shortcut keys the tests send
        // reach its actions.
        tela->show();
        QApplication::setActiveWindow(tela.get());
    }
    int linhasNaGrade() { return tela->grdRetornoPrincipal->model()->rowCount(); }
    // Clicks the grid row of a return.
    void seleciona(int seq) {
        auto* m = tela->grdRetornoPrincipal->modelo();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->texto(r, 0) == QString::number(seq)) {
                // Clicks the centre of the row's second column, then checks that the main dataset
                // moved to that return. The ASSERT leaves only this helper, and a return missing
                // from the grid fails the test.
                const QRect rect = tela->grdRetornoPrincipal->visualRect(m->index(r, 1));
                QTest::mouseClick(tela->grdRetornoPrincipal->viewport(), Qt::LeftButton, {}, rect.center());
                ASSERT_DOUBLE_EQ(tela->modelo().Main_CDS().asFloat("SEQUENCIAL_RETORNO"), seq);
                return;
            }
        FAIL() << "retorno " << seq << " não está na grade";
    }
    double conta(const std::string& sql) { return banco.numero(sql); }

    testes::BancoTeste banco;
    HeadlessUi ui;
    std::unique_ptr<TelaArquivoRetorno> tela;
};

// The screen opens on company 1, bank 237 and today, but the grid stays empty until Localiza runs,
// even with return 10 on file. The attention panel still shows, and btnIgnorado is visible but
// disabled while B_Exclui is hidden.
TEST_F(Registro, OpensOnTheSessionCompanyTheDefaultBankAndTodayWithTheRegisterEmpty) {
    retorno(10, 0, 0, 0, 0);
    mostra();
    EXPECT_EQ(tela->windowTitle(), "Arquivo de Retorno");
    EXPECT_NE(tela->cbEmpresa->findText("< Todas >"), -1);
    EXPECT_TRUE(tela->cbEmpresa->currentText().startsWith("( 01)")) << tela->cbEmpresa->currentText().toStdString();
    EXPECT_DOUBLE_EQ(tela->nedtCodBanco->Value(), 237);
    EXPECT_EQ(tela->lblBanco->text(), "Banco Bradesco S.A.");
    EXPECT_EQ(tela->edtDataInicial->date(), QDate::currentDate());
    EXPECT_EQ(tela->edtDataFinal->date(), QDate::currentDate());
    EXPECT_EQ(linhasNaGrade(), 0);
    EXPECT_FALSE(tela->B_Altera->isEnabled());
    EXPECT_FALSE(tela->btnIgnorado->isEnabled());
    EXPECT_TRUE(tela->btnIgnorado->isVisible());
    EXPECT_FALSE(tela->B_Exclui->isVisible());
    EXPECT_TRUE(tela->grpAtencao->isVisible());  // return 10 is pending
    EXPECT_EQ(ui.texts(), std::vector<std::string>{});
}

TEST_F(Registro, LocalizaListsColoursByTheSituationAndChecksThePeriod) {
    retorno(11, 0, -1, 0, 0);  // pending, no log
    retorno(12, 0, 1, 2, 0);   // processed
    retorno(13, 1, 0, 0, 2);   // ignored
    // Return 14 is on bank 341, so the search on the default bank 237 lists only the other three.
    retorno(14, 0, 0, 0, 0, 341);
    mostra();
    tela->B_Localiza->click();
    ASSERT_EQ(linhasNaGrade(), 3);
    auto* m = tela->grdRetornoPrincipal->modelo();
    std::map<QString, QColor> cores;
    // Maps each situation text in column 3 to its row's colour. Return 11, pending with no log, is
    // red; 12 is black; 13 is gray because it is excluded, even though its log is unprocessed.
    for (int r = 0; r < m->rowCount(); ++r)
        cores[m->texto(r, 3)] = m->data(m->index(r, 0), Qt::ForegroundRole).value<QColor>();
    EXPECT_EQ(cores["Pendente"], QColor(Qt::red));
    EXPECT_EQ(cores["Processada"], QColor(Qt::black));
    EXPECT_EQ(cores[QString::fromUtf8("Excluída")], QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Importados");

    // A later initial date is refused and the register keeps its rows.
    tela->edtDataInicial->setDate(QDate::currentDate().addDays(1));
    // The refused search shows one error box and leaves the three rows in place.
    tela->B_Localiza->click();
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{
                              "A Data Inicial não poderá ser maior que a Data Final! Por favor, verifique! "}));
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(linhasNaGrade(), 3);

    // "< Todas >" lists nothing; the pop-up "&Localizar" (Ctrl+L) searches too.
    tela->edtDataInicial->setDate(QDate::currentDate());
    tela->cbEmpresa->setCurrentIndex(tela->cbEmpresa->findText("< Todas >"));
    QTest::keyClick(tela.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(linhasNaGrade(), 0);
    EXPECT_FALSE(tela->grpAtencao->isVisible());
}

TEST_F(Registro, NovoRefusesAnUnknownBankAndStoresADotForAMissingFileName) {
    mostra();
    // An unknown bank 999 is refused before anything is written.
    tela->nedtCodBanco->setValue(999);
    tela->B_Novo->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "O Banco informado (999) não foi localizado !\r\rInforme um Banco válido para processar um novo retorno.");
    EXPECT_EQ(ui.boxes[0].caption, ".:: Advertência ::.");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.RETORNO"), 0);

    ui.boxes.clear();
    tela->nedtCodBanco->setValue(237);
    bool detalheAberto = false;
    // Registered before the click because the detail opens modally: the callback runs while it is
    // open and saves with no file name, and B_Novo's click returns only after that.
    quandoAbrir([&] {
        auto* detalhe = dynamic_cast<TelaArquivoRetornoDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(detalhe, nullptr);
        detalheAberto = detalhe->isVisible();
        detalhe->B_Grava->click();
    });
    tela->B_Novo->click();
    EXPECT_TRUE(detalheAberto);
    // The saved return takes the screen's bank and the session company, with '.' as its file name,
    // and the new row enables btnIgnorado.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.RETORNO WHERE NOME_ARQUIVO = '.' AND CODIGO_BANCO = 237 AND "
                    "CODIGO_EMPRESA = 1 AND EXCLUIDO = 0"),
              1);
    EXPECT_EQ(linhasNaGrade(), 1);
    EXPECT_TRUE(tela->btnIgnorado->isEnabled());
}

// btnIgnorado checks in this order: already ignored, processed, any active imported line, then a
// question for a return whose lines are all ignored. Each refusal, and a No, leaves all five
// returns in the grid and in the table.
TEST_F(Registro, ExcluiChecksInOrderIgnoresOrDeletes) {
    retorno(21, 1, 0, 0, 1);   // already ignored
    retorno(22, 0, 1, 1, 0);   // processed
    retorno(23, 0, 0, 1, 1);   // an imported line not ignored
    retorno(24, 0, 0, 0, 3);   // every line ignored
    retorno(25, 0, 0, 0, 0);   // nothing imported
    mostra();
    tela->B_Localiza->click();
    ASSERT_EQ(linhasNaGrade(), 5);
    struct Caso {
        int seq;
        std::deque<int> respostas;
        std::vector<std::string> textos;
    };
    const std::string importado =
        "ATENÇÃO: Este retorno não poderá ser excluido enquanto possuir arquivo importado!\r"
        "Excluir os itens importados antes de prosseguir com a exclusão desta retorno.";
    const Caso casos[] = {
        {21, {}, {"ATENÇÃO: Esse Retoro já esta Excluído/Ignorado!"}},
        {22, {}, {"ATENÇÃO: Não é possível excluir um retorno já processado!"}},
        {23, {}, {importado}},
        {24, {AnsNo}, {"Deseja realmente Ignorar/Excluir esse Retorno?\r\rOBS: ESSE RETORNO SERÁ IGNORADO POR COMPLETO!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seq);
        ui.boxes.clear();
        // Answers are taken one per question box; an empty queue suits the cases that only show a
        // notice.
        ui.answers = c.respostas;
        seleciona(c.seq);
        tela->btnIgnorado->click();
        EXPECT_EQ(ui.texts(), c.textos);
        EXPECT_EQ(linhasNaGrade(), 5);
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.RETORNO"), 5);

    // Every line ignored: Yes marks the return ignored instead of deleting it.
    ui.boxes.clear();
    ui.answers = {AnsYes};
    seleciona(24);
    tela->btnIgnorado->click();
    EXPECT_EQ(ui.boxes.size(), 1u);
    // Yes on return 24 keeps both rows, marking the return excluded (1) and setting its log's
    // EXCLUIDO to 3. The cursor stays on 24, now shown as Excluída.
    EXPECT_EQ(conta("SELECT EXCLUIDO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = 24"), 1);
    EXPECT_EQ(conta("SELECT EXCLUIDO FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = 24"), 3);
    EXPECT_EQ(tela->modelo().Main_CDS().asFloat("SEQUENCIAL_RETORNO"), 24);
    EXPECT_EQ(tela->modelo().Main_CDS().asString("SITUACAO"), "Excluída");
    EXPECT_EQ(linhasNaGrade(), 5);

    // Nothing imported: the data control asks and deletes, the log rows first.
    ui.boxes.clear();
    ui.answers = {AnsYes};
    seleciona(25);
    // Ctrl+Delete on the grid asks the data control's own question instead of the ignore question,
    // then deletes the return with its log, leaving four rows.
    QTest::keyClick(tela->grdRetornoPrincipal, Qt::Key_Delete, Qt::ControlModifier);  // the pop-up "&Exclui"
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Deseja excluir registro?"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = 25"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = 25"), 0);
    EXPECT_EQ(linhasNaGrade(), 4);
}

TEST_F(Registro, AFailingDeletionKeepsTheReturnAndItsLog) {
    retorno(31, 0, 0, 0, 0);
    mostra();
    tela->B_Localiza->click();
    seleciona(31);
    // Fails only the return's own DELETE. The log's delete statement does not contain that text,
    // so it runs first and succeeds.
    banco.conexao.statementHook = [](const std::string& sql) {
        if (sql.find("DELETE FROM ZELTA_FIN.RETORNO") != std::string::npos) throw DatabaseError("ORA-00054: ocupado");
    };
    ui.answers = {AnsYes};
    tela->btnIgnorado->click();
    // Cleared right after the click, so no later statement meets it.
    banco.conexao.statementHook = nullptr;
    // The confirmation, then an error box carrying the server message. The log row is still there
    // although its delete ran first, so both deletions are kept or lost together.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].text.find("ORA-00054"), std::string::npos);
    EXPECT_EQ(linhasNaGrade(), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = 31"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = 31"), 1);
}

TEST_F(Registro, TheAttentionWindowTakesTheRegisterToAPendingReturn) {
    // Return 41 is on bank 341 and two days old, outside the screen's default bank and date, yet
    // it still brings up the attention panel.
    retorno(41, 0, 0, 0, 0, 341, -2);
    mostra();
    ASSERT_TRUE(tela->grpAtencao->isVisible());
    int linhas = -1;
    // Replaces running the attention window: it shows the window, checks that it lists the one
    // pending return, and double-clicks that row, which closes it. The 0 returned is handed back
    // as the window's result.
    tela->executaAtencao = [&](TelaArquivoRetornoAtencao& atencao) {
        atencao.show();
        EXPECT_EQ(atencao.windowTitle(), QString::fromUtf8("Arquivo de Retorno Atenção"));
        EXPECT_FALSE(atencao.B_Novo->isVisible());
        EXPECT_TRUE(atencao.B_Sair->isVisible());
        linhas = atencao.grdAtencao->model()->rowCount();
        EXPECT_EQ(atencao.lblTotal->text(), "Total: 1");
        const QRect r = atencao.grdAtencao->visualRect(atencao.grdAtencao->model()->index(0, 0));
        QTest::mouseDClick(atencao.grdAtencao->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(atencao.isVisible());
        return 0;
    };
    tela->btnVerificarCasos->click();
    EXPECT_EQ(linhas, 1);
    // After the double-click the register has switched to the return's bank, 341, uses the
    // return's date for both ends of the period, and lists it.
    EXPECT_DOUBLE_EQ(tela->nedtCodBanco->Value(), 341);
    EXPECT_EQ(tela->lblBanco->text(), QString::fromUtf8("Itaú Unibanco S.A."));
    EXPECT_EQ(tela->edtDataInicial->date(), QDate::currentDate().addDays(-2));
    EXPECT_EQ(tela->edtDataFinal->date(), QDate::currentDate().addDays(-2));
    EXPECT_EQ(linhasNaGrade(), 1);
}

TEST_F(Registro, ImprimePreviewsAndExportarWritesTheRegister) {
    retorno(51, 0, 0, 0, 0);
    mostra();
    tela->B_Localiza->click();
    ASSERT_TRUE(tela->B_Print->isEnabled());
    // Print opens a preview that is not modal, so the click returns at once and the dialog is
    // looked up among the top-level widgets, then closed.
    tela->B_Print->click();
    QPrintPreviewDialog* previa = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) previa = d;
    ASSERT_NE(previa, nullptr);
    EXPECT_FALSE(previa->isModal());
    previa->close();

    const std::string arquivo = banco.pasta().file("retornos.xls");  // the name the users have always typed
    // The queued name answers the save dialog, so the export writes there with no prompt.
    ui.saveFiles = {arquivo};
    tela->btnExportar->click();
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Exportação do grid concluída."}));
    EXPECT_GT(std::filesystem::file_size(arquivo), 0u);
}

// Ex_F_ArquivoRetorno, as the export calls it (with the Qt message boxes).
TEST(ExFArquivoRetorno, TheModalRegisterChecksTheServerClock) {
    aplicacao();
    testes::BancoTeste banco;
    const DateTime servidor = data::DataHoraServidor(banco.conexao);
    const auto resolvedor = [](std::string_view n) { return host::findImporter(n); };
    struct Caso {
        double horas;
        bool abre;
    };
    for (const Caso c : {Caso{4, false}, Caso{-4, false}, Caso{2, true}, Caso{3, true}}) {
        SCOPED_TRACE(c.horas);
        // Sets the local clock to the server's time plus the case's hours as a fraction of a day.
        // Four hours either way refuses with the warning box and never opens the register, while 2
        // and 3 hours open it.
        relogioLocal = [&] { return DateTime(servidor.days() + c.horas / 24.0); };
        QString aberto, aviso;
        // Handles whichever modal appears: a message box has its text recorded and is dismissed
        // with Ok, and any other window has its object name recorded and is closed, so
        // abreArquivoRetorno can return.
        testes::quandoModal([&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                aviso = box->text();
                box->button(QMessageBox::Ok)->click();
            } else {
                aberto = w->objectName();
                w->close();
            }
        });
        abreArquivoRetorno(banco.conexao, true, resolvedor);
        if (c.abre) {
            EXPECT_EQ(aberto, "F_ArquivoRetorno");
            EXPECT_TRUE(aviso.isEmpty());
        } else {
            EXPECT_EQ(aviso, QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_TRUE(aberto.isEmpty());
        }
    }
    // Modeless: shown at once, never checked.
    relogioLocal = [&] { return DateTime(servidor.days() + 1); };
    // A modeless opening skips the clock check, here a full day off, and returns at once with the
    // register shown.
    abreArquivoRetorno(banco.conexao, false, resolvedor);
    QWidget* registro = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_ArquivoRetorno" && w->isVisible()) registro = w;
    ASSERT_NE(registro, nullptr);
    registro->close();
    // Runs the pending deferred deletions so the closed register is gone before encerraTelas.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Restores the real clock for the tests that follow.
    relogioLocal = [] { return DateTime::now(); };
    encerraTelas();
}

}  // namespace
}  // namespace cob::retorno_ui::telas
