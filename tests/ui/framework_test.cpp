// The screen framework driven through its widgets: Enter through fields, the
// buttons from the permission flags, the data control's close check and
// deletion.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "support/banco_teste.h"
#include "support/qt_app.h"
#include "ui/formularios.h"
#include "ui/grade.h"

namespace cob::ui {
namespace {

using testes::aplicacao;
using testes::quandoAbrir;


// Each test gets its own test database and a HeadlessUi that records boxes and plays back the
// queued answers.
class Framework : public ::testing::Test {
protected:
    void SetUp() override { aplicacao(); }
    testes::BancoTeste banco;
    HeadlessUi ui;
};

TEST_F(Framework, EnterMovesThroughTheColumnsOfAClassicGridAndToTheNextControlElsewhere) {
    db::ClientDataSet ds(banco.conexao, "cds");
    // A data set held only in memory, with three columns and one row, so the grid has cells to
    // move through.
    ds.CreateDataSet({{"A", VarType::Int32}, {"B", VarType::String}, {"C", VarType::String}});
    ds.Append();
    ds.setValue("A", std::int32_t(1));
    ds.Post();
    FormGlobal7 form(ui);
    auto* edit1 = new QLineEdit(form.corpo());
    auto* edit2 = new QLineEdit(form.corpo());
    auto* grade = new Grade(form.corpo());
    // The classic mode is the one where Enter moves between the columns of the grid.
    grade->classica = true;
    grade->setSelecaoPorLinha(false);
    grade->liga(ds, {{"A", "A"}, {"B", "B"}, {"C", "C"}});
    form.corpoLayout()->addWidget(edit1);
    form.corpoLayout()->addWidget(edit2);
    form.corpoLayout()->addWidget(grade);
    form.show();
    QApplication::setActiveWindow(&form);

    edit1->setFocus();
    // Outside the grid, Enter moves to the next control the way Tab does.
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_TRUE(edit2->hasFocus());

    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 1));
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(grade->currentIndex().column(), 2);
    // From the last column Enter goes back to column 0 and focus stays in the grid.
    QTest::keyClick(grade, Qt::Key_Enter, Qt::KeypadModifier);  // last column: back to the first
    EXPECT_EQ(grade->currentIndex().column(), 0);
    EXPECT_TRUE(grade->hasFocus());
}

// A register over ZELTA_FIN.BANCO (a table the demonstration fills).
class Registro : public EntryGrid7 {
public:
    Registro(Ui& ui, db::Connection& c, const std::string& filtro)
        : EntryGrid7(ui, c), ds(c, "Main_CDS"), controle(ui, this) {
        // filtro is pasted into the WHERE clause, so each case picks the rows the register shows.
        ds.setSql("SELECT CODIGO_BANCO, NOME FROM ZELTA_FIN.BANCO WHERE " + filtro + " ORDER BY CODIGO_BANCO");
        // Sets CODIGO_BANCO as the key each time the data set opens.
        ds.afterOpen = [](db::ClientDataSet& d) { SetFlagKey(d, {"CODIGO_BANCO"}); };
        // Makes ds the screen's main data set. The destructor releases it first, because members
        // are destroyed before the base class, and the base class would otherwise still point at a
        // destroyed ds.
        setMainCds(ds);
        grade = new Grade(corpo());
        corpoLayout()->addWidget(grade);
        grade->liga(ds, {{"CODIGO_BANCO", "Código"}, {"NOME", "Nome"}});
        // The data control enables and disables the three buttons according to the permission
        // flags and to whether the register has rows.
        controle.MainTable = &ds;
        controle.setButtonInsert(B_Novo);
        controle.setButtonEdit(B_Altera);
        controle.setButtonDelete(B_Exclui);
    }
    // The grid is bound to ds, so it is deleted here while ds still exists, instead of being left
    // to its Qt parent.
    ~Registro() override {
        liberaMainCds();
        delete grade;
    }
    db::ClientDataSet ds;
    TkvDataControl controle;
    Grade* grade;
};

TEST_F(Framework, ButtonsFollowThePermissionFlagsAndTheRegisterContents) {
    struct Caso {
        const char* filtro;
        int noInsert, noDelete;
        bool novo, altera, exclui, imprime;
    };
    const Caso casos[] = {
        {"CODIGO_BANCO = 237", 0, 0, true, true, true, true},
        {"CODIGO_BANCO = 237", 0, 1, true, true, false, true},  // NO_DELETE on a non-empty register
        {"1 = 0", 1, 0, false, false, false, false},             // NO_INSERT on an empty register
        {"1 = 0", 0, 0, true, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.filtro) + " insert " + std::to_string(c.noInsert) + " delete " +
                     std::to_string(c.noDelete));
        // The permission row for user '*' is rewritten before each register is built, so each case
        // reads its own flags.
        banco.conexao.execute("UPDATE ZELTA.PERMISSAO_USUARIO SET NO_INSERT = " + std::to_string(c.noInsert) +
                              ", NO_DELETE = " + std::to_string(c.noDelete) + " WHERE USUARIO = '*'");
        // A new register for each case, because the buttons are set from the flags and the rows
        // present when the register opens.
        Registro r(ui, banco.conexao, c.filtro);
        r.show();
        EXPECT_EQ(r.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(r.miNovo->isEnabled(), c.novo);
        EXPECT_EQ(r.B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(r.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(r.miExclui->isEnabled(), c.exclui);
        EXPECT_EQ(r.B_Print->isEnabled(), c.imprime);
        // The library has no filter component.
        EXPECT_FALSE(r.miLocalizar->isVisible());
        EXPECT_FALSE(r.miLimparFiltro->isVisible());
    }
}

TEST_F(Framework, HookedInsertRunsTheSavedHandlerFirstAndTheCloseCheckAsksBeforeClosing) {
    Registro r(ui, banco.conexao, "CODIGO_BANCO = 237");
    std::vector<std::string> ordem;
    // Unhooking and hooking the button again shows that the control keeps the handler the button
    // had and runs it before its own insert, which gives the order "salvo", "insert".
    r.controle.setButtonInsert(nullptr);
    r.B_Novo->OnClick = [&] { ordem.push_back("salvo"); };
    r.controle.setButtonInsert(r.B_Novo);  // hooks again, keeping the button's own handler
    DetailGrid7* detalhe = nullptr;
    // Builds the detail screen that the insert opens, and keeps it so the scheduled clicks can
    // reach it.
    r.controle.FormDetail = [&](QWidget* dono) {
        detalhe = new DetailGrid7(ui, dono);
        return detalhe;
    };
    // The detail screen's post button is named here; it saves the record and then closes the
    // screen.
    r.controle.setButtonPost("B_Grava");
    r.ds.afterInsert = [&](db::ClientDataSet& d) {
        ordem.push_back("insert");
        d.setValue("CODIGO_BANCO", 999.0);
        d.setValue("NOME", "Banco Novo");
    };
    r.show();
    // Cancel keeps the detail screen open; No then discards the new record.
    ui.answers = {AnsCancel, AnsNo};
    bool abertoDepoisDoCancel = false;
    // The detail screen is modal, so its buttons are clicked from inside its loop.
    quandoAbrir([&] {
        detalhe->B_Sair->click();
        abertoDepoisDoCancel = detalhe->isVisible();
        detalhe->B_Sair->click();
    });
    r.B_Novo->click();
    EXPECT_EQ(ordem, (std::vector<std::string>{"salvo", "insert"}));
    EXPECT_TRUE(abertoDepoisDoCancel);
    EXPECT_FALSE(detalhe->isVisible());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Deseja gravar os dados alterados ?");
    EXPECT_EQ(ui.boxes[0].buttons, unsigned(BtnYes | BtnNo | BtnCancel));
    // No discarded the new record, so only the 237 row is left in the data set, and 999 never
    // reached the table.
    EXPECT_EQ(r.ds.RecordCount(), 1);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 999"), 0);

    // Grava posts and closes; the row is written.
    ui.boxes.clear();
    quandoAbrir([&] { detalhe->B_Grava->click(); });
    r.B_Novo->click();
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 999"), 1);
}

TEST_F(Framework, AFailingDeletionRollsBackAndShowsTheRecordAgain) {
    banco.conexao.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (998, 'Banco Apagavel')");
    Registro r(ui, banco.conexao, "CODIGO_BANCO = 998");
    // Something else the deletion does inside the same transaction.
    r.ds.beforeDelete = [&](db::ClientDataSet&) {
        banco.conexao.execute("UPDATE ZELTA_FIN.BANCO SET NOME = 'tocado' WHERE CODIGO_BANCO = 237");
    };
    // Called with each statement before it runs; throwing on the DELETE makes the deletion fail
    // the way a database error would.
    banco.conexao.statementHook = [](const std::string& sql) {
        if (sql.find("DELETE FROM ZELTA_FIN.BANCO") != std::string::npos) throw DatabaseError("ORA-02292: filho");
    };
    r.show();
    ui.answers = {AnsYes};
    r.B_Exclui->click();
    // The hook is removed before the checks, because the checks run statements of their own.
    banco.conexao.statementHook = nullptr;
    ASSERT_GE(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Deseja excluir registro?");
    EXPECT_EQ(ui.boxes[1].icon, MsgIcon::Error);
    EXPECT_NE(ui.boxes[1].text.find("ORA-02292"), std::string::npos);
    // After the rollback the record is back in the data set and in the grid, with no change
    // pending, and the update to row 237 is gone too.
    EXPECT_EQ(r.ds.RecordCount(), 1);
    EXPECT_EQ(r.grade->model()->rowCount(), 1);
    EXPECT_EQ(r.ds.ChangeCount(), 0);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 998"), 1);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ZELTA_FIN.BANCO WHERE NOME = 'tocado'"), 0);
    EXPECT_TRUE(r.B_Exclui->isEnabled());

    // Answering No deletes nothing; Yes without a fault deletes.
    ui.answers = {AnsNo};
    r.B_Exclui->click();
    EXPECT_EQ(r.ds.RecordCount(), 1);
    ui.answers = {AnsYes};
    r.B_Exclui->click();
    EXPECT_EQ(r.ds.RecordCount(), 0);
    EXPECT_EQ(banco.numero("SELECT COUNT(*) FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 998"), 0);
    // With the register now empty, Exclui and Altera are disabled.
    EXPECT_FALSE(r.B_Exclui->isEnabled());
    EXPECT_FALSE(r.B_Altera->isEnabled());
}

TEST_F(Framework, APostThatFailsOpensTheReconcileDialog) {
    Registro r(ui, banco.conexao, "CODIGO_BANCO = 237");
    r.show();
    r.ds.Edit();
    r.ds.setValue("NOME", "Outro Nome");
    banco.conexao.statementHook = [](const std::string& sql) {
        if (sql.find("UPDATE ZELTA_FIN.BANCO") != std::string::npos) throw DatabaseError("ORA-00001: único");
    };
    QString titulo;
    QStringList colunas;
    // The reconcile dialog opens inside Post, so a polling timer waits for it to be shown.
    testes::quandoModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        titulo = w->windowTitle();
        auto* grade = w->findChild<QTableWidget*>();
        for (int c = 0; grade && c < grade->columnCount(); ++c) colunas << grade->horizontalHeaderItem(c)->text();
        // "Cancelar" as the action reverts the row.
        for (auto* rb : w->findChildren<QRadioButton*>())
            if (rb->text() == "Cancelar") rb->click();
        static_cast<QDialog*>(w)->accept();
    });
    r.controle.Post();
    banco.conexao.statementHook = nullptr;
    EXPECT_EQ(titulo, QString::fromUtf8("Erro na Atualização - Main_CDS"));
    EXPECT_EQ(colunas, (QStringList{"Nome do Campo", QString::fromUtf8("Alteração do Valor"), "Valor Original"}));
    // No change is pending and the name is the original one, which shows that the edit was
    // reverted rather than kept.
    EXPECT_EQ(r.ds.ChangeCount(), 0);
    EXPECT_EQ(r.ds.asString("NOME"), "Banco Bradesco S.A.");
}

}  // namespace
}  // namespace cob::ui
