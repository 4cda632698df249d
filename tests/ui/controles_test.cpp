// The numeric edit box, the search statements, the lookup button, the Qt Ui
// and the grid export, driven through their widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "core/texto.h"
#include "support/banco_teste.h"
#include "support/qt_app.h"
#include "ui/exporta_grid.h"
#include "ui/formularios.h"
#include "ui/grade.h"
#include "ui/num_edit.h"
#include "ui/pesquisa.h"
#include "ui/qt_ui.h"

namespace cob::ui {
namespace {

using testes::aplicacao;
using testes::quandoAbrir;

// --- TNumEdit -------------------------------------------------------------------

struct Janela {
    // A shown, active window with the TNumEdit and a second line edit that exists only to take
    // focus, since leaving the edit is what triggers its formatting and range check. Both children
    // have w as parent, so they are destroyed with it.
    QWidget w;
    TNumEdit* edit;
    QLineEdit* outro;
    Janela() {
        auto* l = new QVBoxLayout(&w);
        edit = new TNumEdit(&w);
        outro = new QLineEdit(&w);
        l->addWidget(edit);
        l->addWidget(outro);
        // setFocus only makes hasFocus() true inside an active window, so the window is shown and
        // made active before any test moves focus.
        w.show();
        QApplication::setActiveWindow(&w);
    }
};

TEST(NumEdit, KeyFilter) {
    // The QApplication has to exist before any widget is built.
    aplicacao();
    struct Caso {
        int decimais;
        const char* texto;  // focused text, caret at the end
        const char* teclas;
        const char* esperado;
        // How many times the edit's bipes counter should go up, once for each rejected key.
        int bipes;
    };
    const Caso casos[] = {
        {0, "12", ",", "12", 1},        // no decimals: the separator beeps
        {2, "12,00", "-", "-12,00", 0},  // the sign toggles
        {2, "-12,00", "-", "12,00", 0},
        {2, "1,23", "4", "1,23", 1},     // decimals full at the end
        {2, "12", ".5", "12,5", 0},      // "." is the decimal separator
        {2, "7", "x", "7", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " + " + c.teclas);
        // A fresh window for each case, so the beep count and the focus start from zero.
        Janela j;
        j.edit->setDecimals(c.decimais);
        j.edit->setFocus();
        j.edit->setText(c.texto);
        // Focusing the edit selects its whole text (ValueFormattingAndRange checks this), and a
        // typed key would replace that selection. Clearing it and putting the caret at the end
        // makes each key act as if typed after the text.
        j.edit->deselect();
        j.edit->setCursorPosition(static_cast<int>(std::string(c.texto).size()));
        // Sends the characters one by one through the key filter. For example, "12" followed by
        // ".5" gets "," in place of "." and then "5", giving "12,5"; with two decimals already
        // present after the separator, "4" is refused with a beep.
        QTest::keyClicks(j.edit, c.teclas);
        EXPECT_EQ(j.edit->text().toStdString(), c.esperado);
        EXPECT_EQ(j.edit->bipes, c.bipes);
    }
}

TEST(NumEdit, ValueFormattingAndRange) {
    aplicacao();
    // Characters other than digits, the sign and the given separator are skipped: "1a2,5b" reads
    // as "12,5", which is 12.5.
    EXPECT_DOUBLE_EQ(TNumEdit::valorDoTexto("1a2,5b", ','), 12.5);
    EXPECT_DOUBLE_EQ(TNumEdit::valorDoTexto("-3,25", ','), -3.25);
    Janela j;
    j.outro->setFocus();
    // The value is set while the other edit has focus, so it is shown in the unfocused form, with
    // thousands separators and all the decimals.
    j.edit->setValue(1234.5);
    EXPECT_EQ(j.edit->text().toStdString(), "1.234,50");  // unfocused, with separators
    // Taking focus drops the separators and selects everything, so typing replaces the value.
    j.edit->setFocus();
    EXPECT_EQ(j.edit->text().toStdString(), "1234,50");
    EXPECT_EQ(j.edit->selectedText(), j.edit->text());

    j.edit->MinValue = 1;
    j.edit->MaxValue = 999;
    // 0 is below MinValue, so leaving the edit is refused: focus comes back to it and it beeps
    // once.
    j.edit->setValue(0);
    j.outro->setFocus();
    // Pending events are processed first, so any focus change the edit posted has taken effect
    // before focus is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(j.edit->hasFocus());
    EXPECT_EQ(j.edit->bipes, 1);
    // 5 lies in [1, 999], so focus can leave, and the text is shown with the two decimals ("5,00";
    // there is no thousands separator below 1000).
    j.edit->setValue(5);
    j.outro->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(j.outro->hasFocus());
    EXPECT_EQ(j.edit->text().toStdString(), "5,00");
}

// --- the statements ---------------------------------------------------------------

TEST(Pesquisa, Statements) {
    std::string sql = "SELECT C.NUMERO \"Conta\", C.NOME \"Nome\", C.ID \"ID\" FROM T C ORDER BY \"Nome\"";
    // ExtraiCampos returns the quoted aliases in order and removes every quoted token from the
    // string it is given, including the one after ORDER BY. The spaces around them stay, which
    // gives "C.NUMERO ," and "ORDER BY ".
    EXPECT_EQ(ExtraiCampos(sql), (std::vector<std::string>{"Conta", "Nome", "ID"}));
    EXPECT_EQ(sql, "SELECT C.NUMERO , C.NOME , C.ID  FROM T C ORDER BY ");

    // The field is quoted and the value goes into the :VALOR_PESQUISA parameter, not into the
    // text. With Maiusculas the column is wrapped in Upper and the value is uppercased, and
    // "Contendo" wraps it in %, so "abc" becomes "%ABC%".
    const FiltroSql f = MontaWhere("NOME", "Contendo", "abc", CaixaPesquisa::Maiusculas);
    EXPECT_EQ(f.linha, "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA ");
    EXPECT_EQ(f.valor, "%ABC%");
    // With Identico the column is compared as it is, with the operator taken from the list.
    EXPECT_EQ(MontaWhere("N", ">=", " 5 ", CaixaPesquisa::Identico).linha, "WHERE \"N\" >= :VALOR_PESQUISA ");
    // The third argument names the parameter; "Iniciado" puts % after the value and "Finalizado"
    // puts it before.
    EXPECT_EQ(MontaPredicado("Iniciado", "x", "P").valor, "x%");
    EXPECT_EQ(MontaPredicado("Finalizado", "x", "P").valor, "%x");
    // Anything but the list's operators cannot reach the statement.
    EXPECT_EQ(MontaPredicado("; DROP", "x", "P").sql, "= :P ");

    TVelmoria v;
    // Each :name occurrence is a parameter of its own, so the two spellings of the company code
    // count as two of the three.
    v.setSQL("SELECT * FROM T WHERE E = :CODIGO_EMPRESA OR F = :codigo_empresa AND N = :NOME");
    ASSERT_EQ(v.Params.size(), 3u);
    v.setParam("CODIGO_EMPRESA", Variant(12.0), false);  // the first only
    v.setParam("NOME", Variant("D'Ávila"));
    // The occurrences are renamed :PESQ_1, :PESQ_2, … in the order they appear, each paired with
    // its value.
    const SqlComParametros s = SubstituiParametros(v.SQL(), v.Params);
    EXPECT_EQ(s.sql, "SELECT * FROM T WHERE E = :PESQ_1 OR F = :PESQ_2 AND N = :PESQ_3");
    ASSERT_EQ(s.valores.size(), 3u);
    EXPECT_EQ(s.valores[0].second, Variant(12.0));
    EXPECT_EQ(s.valores[1].second, Variant(0.0));  // the second occurrence was never set
    EXPECT_EQ(s.valores[2].second, Variant("D'Ávila"));
}

// Each test gets its own test database and a HeadlessUi. The HeadlessUi records every message box
// in boxes and answers from the queued answers and saveFiles instead of opening windows.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override { aplicacao(); }
    testes::BancoTeste banco;
    HeadlessUi ui;
};

TEST_F(Lookup, SearchWithAnApostropheFindsTheRowAndOneMatchClosesTheDialog) {
    // The doubled quote stores a name containing an apostrophe, so that the search has to find
    // text that would break a statement built by pasting the value in.
    banco.conexao.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (990, 'Banco D''Oeste')");
    // The last argument false selects the classic dialog; the paged grid test passes true.
    TF_PesquisaGlobal d(banco.conexao, ui, false);
    Variant escolhido;
    // executa runs in place of the modal loop, and what it returns is taken as the dialog's
    // result.
    d.executa = [&](TF_PesquisaGlobal& dlg) {
        dlg.ComboBox1->setCurrentText("NOME");
        dlg.Word_Search->setText("d'oeste");
        // Return runs the search. A single matching row accepts the dialog at once, so result()
        // already reports the choice.
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        return dlg.result();
    };
    ASSERT_TRUE(d.Open("SELECT CODIGO_BANCO, NOME FROM ZELTA_FIN.BANCO", 1, escolhido, "NOME",
                       EstiloPesquisa::pgWordSearch, 3, 1));
    // The chosen row's CODIGO_BANCO, 990, is what ends up in escolhido.
    EXPECT_DOUBLE_EQ(escolhido.toDouble(), 990);
    const auto& linhas = d.linhas();
    // linhas() keeps the statement's lines. The apostrophe reached the database only as the bound
    // value of this WHERE line.
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA "), linhas.end());
}

TEST_F(Lookup, F3PicksACodeAndATypedCodeThatDoesNotExistIsReported) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* edit = new QLineEdit(&w);
    auto* outro = new QLineEdit(&w);
    auto* rotulo = new QLabel(&w);
    auto* botao = new TkvPesquisa(ui, &w);
    l->addWidget(edit);
    l->addWidget(outro);
    l->addWidget(rotulo);
    l->addWidget(botao);
    auto& o = botao->VelmoriaOptions;
    o.setSQL("SELECT B.NOME \"Nome\", B.CODIGO_BANCO \"Código\" FROM ZELTA_FIN.BANCO B WHERE B.CODIGO_BANCO < :LIMITE");
    o.Connection = &banco.conexao;
    // Result and ResultDesc count columns from 1: the second column ("Código") goes to the edit
    // and the first ("Nome") goes to the label.
    o.Result = 2;
    o.ResultDesc = 1;
    o.Description = rotulo;
    o.MsgNotFound = "Banco Não Encontrado";
    // OnParam fills :LIMITE before each run of the statement. With 500, a typed 777 can never
    // match.
    botao->OnParam = [](TkvPesquisa& b) { b.VelmoriaOptions.setParam("LIMITE", Variant(500.0)); };
    // Binds the button to the edit: F3 in the edit opens the dialog, and leaving the edit looks
    // the typed code up.
    botao->setReturn(edit);
    w.show();
    QApplication::setActiveWindow(&w);

    std::vector<QString> captions;
    botao->executaDialogo = [&](TF_PesquisaGlobal& dlg) {
        for (int c = 0; c < dlg.grade->model()->columnCount(); ++c)
            captions.push_back(dlg.grade->model()->headerData(c, Qt::Horizontal).toString());
        // Index 1 of the field list is the second column, "Código", compared with "=".
        dlg.ComboBox1->setCurrentIndex(1);
        dlg.ComboBox2->setCurrentText("=");
        dlg.Word_Search->setText("341");  // filtered in memory as it is typed
        EXPECT_EQ(dlg.cdsMain().RecordCount(), 1);
        return int(QDialog::Accepted);
    };
    edit->setFocus();
    // F3 opens the dialog, and its accepted row fills the edit and the label.
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(captions, (std::vector<QString>{"Nome", "Código"}));
    EXPECT_EQ(edit->text(), "341");
    EXPECT_EQ(rotulo->text(), QString::fromUtf8("Itaú Unibanco S.A."));

    edit->setText("104");
    outro->setFocus();  // leaving the edit looks the code up
    // A code that exists only updates the label; no message box is shown.
    EXPECT_EQ(rotulo->text(), QString::fromUtf8("Caixa Econômica Federal"));
    EXPECT_TRUE(ui.boxes.empty());

    edit->setFocus();
    edit->setText("777");
    outro->setFocus();
    // The missing code gives one box and puts MsgNotFound in the label. Focus is sent back to the
    // edit so the code can be corrected.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Banco Não Encontrado");
    EXPECT_EQ(rotulo->text(), "Banco Não Encontrado");
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(Lookup, PagedGridSortsByTheColumnsInTheOrderTheyWereClicked) {
    // Two names alike: only the second sorted column tells them apart.
    banco.conexao.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (992, '0 Mesmo Nome')");
    // Inserted after 992, so 990 comes first only because of the sort and not because of the
    // insertion order.
    banco.conexao.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (990, '0 Mesmo Nome')");
    // true selects the paged grid, where sorting rebuilds the statement.
    TF_PesquisaGlobal d(banco.conexao, ui, true);
    Variant escolhido;
    std::vector<std::string> ordens;
    std::string primeiro;
    d.executa = [&](TF_PesquisaGlobal& dlg) {
        dlg.show();
        auto* cabecalho = dlg.grade->horizontalHeader();
        // Clicks the middle of a header section, with or without Ctrl, and records the ORDER BY
        // line the click produced.
        const auto clica = [&](int coluna, Qt::KeyboardModifiers teclas) {
            const QPoint centro(cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2,
                                cabecalho->height() / 2);
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, teclas, centro);
            ordens.push_back(dlg.linhas().back());
        };
        clica(1, Qt::NoModifier);
        clica(0, Qt::ControlModifier);
        // Sorted by Nome and then Banco, the two "0 Mesmo Nome" rows come before names starting
        // with letters, and 990 comes before 992.
        dlg.cdsMain().First();
        primeiro = dlg.cdsMain().value("Banco").toString();
        clica(0, Qt::ControlModifier);  // already sorted: stays where it is
        clica(0, Qt::NoModifier);       // a plain click starts the sort again
        return int(QDialog::Rejected);
    };
    d.OpenKv("SELECT B.CODIGO_BANCO \"Banco\", B.NOME \"Nome\" FROM ZELTA_FIN.BANCO B", 1, escolhido, "Banco", 10,
             EstiloPesquisa::pgWordSearch, 3, 1);
    EXPECT_EQ(ordens, (std::vector<std::string>{"ORDER BY \"Nome\" ASC", "ORDER BY \"Nome\" ASC, \"Banco\" ASC",
                                                "ORDER BY \"Nome\" ASC, \"Banco\" ASC", "ORDER BY \"Banco\" ASC"}));
    EXPECT_EQ(primeiro, "990");

    // The classic dialog sorts by the one column clicked, Ctrl or not.
    TF_PesquisaGlobal d7(banco.conexao, ui, false);
    std::string ordem7;
    d7.executa = [&](TF_PesquisaGlobal& dlg) {
        dlg.show();
        auto* cabecalho = dlg.grade->horizontalHeader();
        // In the classic dialog the Ctrl click still sorts by that column alone, and the real
        // column name is used without ASC.
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(cabecalho->sectionViewportPosition(1) + 5, cabecalho->height() / 2));
        ordem7 = dlg.linhas().back();
        return int(QDialog::Rejected);
    };
    d7.Open("SELECT CODIGO_BANCO, NOME FROM ZELTA_FIN.BANCO", 1, escolhido, "CODIGO_BANCO", EstiloPesquisa::pgSingle,
            3, 1);
    EXPECT_EQ(ordem7, "ORDER BY \"NOME\"");
}

TEST_F(Lookup, SettingActiveRunsTheStatementOnceAndFallsBack) {
    TVelmoria v;
    v.Connection = &banco.conexao;
    v.setSQL("SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = :CODIGO");
    // Activating runs the statement once, reports success in a box and leaves the data set closed.
    v.setActive(true, ui);
    EXPECT_FALSE(v.Active());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "SQL Executado com Sucesso !");

    v.setSQL("SELECT NOME FROM ZELTA_FIN.TABELA_QUE_NAO_EXISTE");
    // A failing statement throws, and no second box is added.
    EXPECT_THROW(v.setActive(true, ui), DatabaseError);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// --- the Qt Ui ------------------------------------------------------------------------

TEST(QtUiTest, BoxesAnswerWithTheButtonChosen) {
    aplicacao();
    // Each "name|patterns" pair becomes "name (patterns)", with ";" turned into spaces, and the
    // pairs are joined with ";;".
    EXPECT_EQ(filtroQt("Excel|*.xlsx;*.xls|Todos|*.*"), "Excel (*.xlsx *.xls);;Todos (*.*)");
    // Each CR LF, and each CR on its own, becomes one LF.
    EXPECT_EQ(quebrasDeLinha("a\r\rb\r\nc"), "a\n\nb\nc");
    QtUi ui;
    struct Caso {
        unsigned botoes;
        QMessageBox::StandardButton clique;  // NoButton: Esc
        int resposta;
    };
    const Caso casos[] = {
        {BtnYes | BtnNo, QMessageBox::Yes, AnsYes},
        {BtnYes | BtnNo | BtnCancel, QMessageBox::NoButton, AnsCancel},
        {BtnOk, QMessageBox::Ok, AnsOk},
    };
    for (const Caso& c : casos) {
        QString titulo, texto;
        // messageBox blocks in its own event loop, so the click is scheduled first and runs inside
        // that loop.
        quandoAbrir([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titulo = box->windowTitle();
            texto = box->text();
            // Esc answers Cancel when the buttons include Cancel.
            if (c.clique == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.clique)->click();
        });
        EXPECT_EQ(ui.messageBox("Linha 1\rLinha 2", ".:: Confirmação ::.", MsgIcon::Question, c.botoes), c.resposta);
        EXPECT_EQ(titulo, QString::fromUtf8(".:: Confirmação ::."));
        EXPECT_EQ(texto, "Linha 1\nLinha 2");
    }
}

// --- the grid export ------------------------------------------------------------------

TEST_F(Lookup, GridExportWritesASpreadsheetAndRefusesOtherExtensions) {
    db::ClientDataSet ds(banco.conexao, "cds");
    ds.setSql("SELECT CODIGO_BANCO, NOME FROM ZELTA_FIN.BANCO ORDER BY CODIGO_BANCO");
    ds.Open();
    Grade grade;
    grade.liga(ds, {{"CODIGO_BANCO", "Código"}, {"NOME", "Nome"}});
    const std::string xlsx = banco.pasta().file("bancos.xlsx");

    // Each entry of saveFiles answers one save dialog; nullopt stands for a cancelled dialog.
    ui.saveFiles = {std::nullopt};  // cancelled: nothing happens
    ExportaGridExcel(ui, grade);
    EXPECT_TRUE(ui.boxes.empty());

    ui.saveFiles = {xlsx};
    ExportaGridExcel(ui, grade);
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{"Exportação do grid concluída."}));
    EXPECT_EQ(ui.dialogs.back().title, "Exportar dados do grid");
    std::ifstream in(xlsx, std::ios::binary);
    char assinatura[2] = {};
    in.read(assinatura, 2);
    // The file starts with "PK", the start of a zip archive, which is the container an .xlsx file
    // uses.
    EXPECT_EQ(std::string(assinatura, 2), "PK");

    // An existing file is replaced only on Yes.
    ui.boxes.clear();
    ui.saveFiles = {xlsx};
    // The file now exists, so the overwrite question comes first, and No gives back an empty name.
    ui.answers = {AnsNo};
    EXPECT_EQ(EscolheArquivoExcel(ui), "");
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Arquivo já existe. Deseja substituí-lo?"}));

    ui.saveFiles = {banco.pasta().file("bancos.Null")};
    EXPECT_THROW(
        {
            try {
                ExportaGridExcel(ui, grade);
            } catch (const UserError& e) {
                EXPECT_STREQ(e.what(), "Extensão de arquivo não suportada!");
                throw;
            }
        },
        UserError);
    // The unsupported extension is refused before any file is written.
    EXPECT_FALSE(std::filesystem::exists(banco.pasta().file("bancos.Null")));
}

}  // namespace
}  // namespace cob::ui
