#pragma once
// The screen framework: the four form classes with their toolbars, popup menus
// and keyboard behaviour, the register pipeline over a ClientDataSet, the
// data-control component that drives a register's detail screen, and the
// reconcile dialog. Included by screen sources only.
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "core/ui.h"
#include "db/client_dataset.h"

class QFrame;
class QVBoxLayout;
class QHBoxLayout;
class QAction;

namespace cob::ui {

class Grade;

// A toolbar button with one click handler, as the screens hook and chain them.
class BotaoBarra : public QToolButton {
public:
    BotaoBarra(Ui& ui, const QString& nome, const QString& titulo, const QString& dica, QWidget* parent);
    std::function<void()> OnClick;

private:
    Ui& ui_;
};

// TCF_Global_Form7: a window with the white toolbar panel and Enter handling.
class FormGlobal7 : public QDialog {
public:
    FormGlobal7(Ui& ui, QWidget* parent = nullptr);
    ~FormGlobal7() override;

    Ui& ui() { return ui_; }
    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    // Where descendants put their controls.
    QWidget* corpo() { return corpo_; }
    QVBoxLayout* corpoLayout() { return corpoLayout_; }

    BotaoBarra* adicionaBotao(const QString& nome, const QString& titulo, const QString& dica, int icone);
    // A popup menu item; `botao` set: the item clicks that button.
    QAction* adicionaItem(QMenu* menu, const QString& nome, const QString& titulo, const QKeySequence& atalho,
                          BotaoBarra* botao = nullptr);

    // Runs each time the window is shown (OnShow).
    virtual void FormShow() {}
    // OnClose: `podeFechar` false keeps the window open.
    std::function<void(bool& podeFechar)> OnClose;

    // SetFlagField / SetFlagKey of the framework.
    static void SetFlagField(db::ClientDataSet& ds, const std::vector<std::string>& campos, db::ProviderFlags flags);
    static void SetFlagKey(db::ClientDataSet& ds, const std::vector<std::string>& chaves);

    // The form's popup menu, shown on the right button.
    QMenu* menuPopup() const { return menu_; }
    void setMenuPopup(QMenu* menu);

    void reject() override;  // Esc closes through the close check

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    Ui& ui_;
    QWidget* corpo_ = nullptr;
    QVBoxLayout* corpoLayout_ = nullptr;
    QHBoxLayout* barraLayout_ = nullptr;
    QMenu* menu_ = nullptr;
    bool fechando_ = false;
};

// TCF_EntryGrid7: register screen.
class EntryGrid7 : public FormGlobal7 {
public:
    EntryGrid7(Ui& ui, db::Connection& conexao, QWidget* parent = nullptr);
    ~EntryGrid7() override;

    BotaoBarra* B_Novo;
    BotaoBarra* B_Altera;
    BotaoBarra* btnIgnorado;
    BotaoBarra* B_Exclui;
    BotaoBarra* B_Localiza;
    BotaoBarra* B_Print;
    BotaoBarra* B_Sair;
    QMenu* Main_PopupMenu;
    QAction* miNovo;
    QAction* miAltera;
    QAction* miExclui;
    QAction* miLocalizar;
    QAction* miLimparFiltro;
    QAction* miImprime;
    QAction* miSair;

    bool NO_Insert = false, NO_Update = false, NO_Delete = false;

    // Main_CDS of the descendant; its after-open, after-post and after-delete
    // update the buttons (chained with the descendant's own handlers).
    void setMainCds(db::ClientDataSet& ds);
    db::ClientDataSet* Main_CDS() const { return mainCds_; }
    // Closes Main_CDS and forgets it: a descendant whose dataset dies before
    // this base class calls it in its destructor.
    void liberaMainCds();
    // The grid printed by Imprime.
    void setGradeImpressao(Grade* grade, QString titulo);

    virtual void AtualizaBotoes();
    void FormShow() override;
    db::Connection& conexao() { return conexao_; }

private:
    db::Connection& conexao_;
    db::ClientDataSet* mainCds_ = nullptr;
    int inscricao_ = 0;
    Grade* gradeImpressao_ = nullptr;
    QString tituloImpressao_;
};

// TCF_DetailGrid7: detail screen.
class DetailGrid7 : public FormGlobal7 {
public:
    explicit DetailGrid7(Ui& ui, QWidget* parent = nullptr);
    BotaoBarra* B_Novo;
    BotaoBarra* B_Grava;
    BotaoBarra* B_Sair;
    QMenu* Detail_PopupMenu;
    QMenu* Child_PopupMenu;
};

// TCF_Single_Form7: single screen.
class SingleForm7 : public FormGlobal7 {
public:
    explicit SingleForm7(Ui& ui, QWidget* parent = nullptr);
    BotaoBarra* B_Sair;
    QMenu* Main_PopupMenu;
    QAction* miLocalizar;
    QAction* miLimparFiltro;
};

// TkvDataControl: opens the detail screen to insert or edit the register's
// current record and writes the changes.
class TkvDataControl {
public:
    TkvDataControl(Ui& ui, QWidget* dono);
    ~TkvDataControl();
    TkvDataControl(const TkvDataControl&) = delete;
    TkvDataControl& operator=(const TkvDataControl&) = delete;

    db::ClientDataSet* MainTable = nullptr;
    // The detail screen's class: makes one owned by `dono`.
    std::function<DetailGrid7*(QWidget* dono)> FormDetail;
    void setButtonInsert(BotaoBarra* b);
    void setButtonEdit(BotaoBarra* b);
    void setButtonDelete(BotaoBarra* b);
    // Buttons of the detail screen, by name: hooked when it is created.
    void setButtonPost(const QString& nome);
    void setButtonPostInsert(const QString& nome);
    // The detail screen's control that receives the focus, by name.
    QString FirstTabField;

    void OpenDataSet();
    void Insert(bool ShowFormDetail);
    void Edit();
    void Delete();
    void Post();
    void CreateFormDetail();
    void FirstFucus();
    DetailGrid7* vFormDetail() const { return detalhe_; }

private:
    struct Gancho {
        QPointer<BotaoBarra> botao;
        std::function<void()> salvo;
    };
    void engancha(Gancho& g, BotaoBarra* b, std::function<void(const std::function<void()>&)> acao);
    void enganchaDetalhe();
    void closeCheck(bool& podeFechar);
    bool editando() const;

    Ui& ui_;
    QWidget* dono_;
    QPointer<DetailGrid7> detalhe_;
    Gancho insert_, edit_, delete_, post_, postInsert_;
    QString nomePost_, nomePostInsert_;
    std::function<void(bool&)> fechamentoSalvo_;
};

// TReconcileErrorForm: what to do with a row whose update failed.
db::ReconcileAction mostraReconcile(QWidget* pai, db::ClientDataSet& ds, db::UpdateError& erro);

// Print preview of a grid (not modal).
void imprimeGrade(Grade& grade, const QString& titulo);

}  // namespace cob::ui
