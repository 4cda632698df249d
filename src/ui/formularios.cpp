/*
 * Builds the screen framework's windows on Qt dialogs: a base form with a white toolbar panel,
 * Enter-to-next-field handling and a close the form can veto, plus register, detail and single
 * screens that add their toolbar buttons and popup menu items. Each button carries one OnClick
 * handler, run through executaProtegido, and menu items forward to their button by clicking it.
 * TkvDataControl chains itself before or after those handlers to insert, edit, delete and post
 * records of a ClientDataSet through a detail screen, and it wraps that screen's close check. The
 * reconcile dialog and the print preview are free functions that the register screen uses.
 */
#include "ui/formularios.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

#include "core/errors.h"
#include "ui/grade.h"
#include "ui/protegido.h"

namespace cob::ui {

namespace {

// True only for a non-null dataset in Edit or Insert state, that is, one holding an unposted
// record; any other state gives false.
bool emEdicao(const db::ClientDataSet* ds) {
    return ds && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert);
}

}  // namespace

// Every toolbar button has a fixed size of 70 by 40 pixels, with a bold 8-point caption under a
// 16-pixel icon; the stylesheet greys the caption while the button is disabled.
BotaoBarra::BotaoBarra(Ui& ui, const QString& nome, const QString& titulo, const QString& dica, QWidget* parent)
    : QToolButton(parent), ui_(ui) {
    setObjectName(nome);
    setText(titulo);
    setToolTip(dica);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    setFixedSize(70, 40);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(8);
    setFont(f);
    setStyleSheet("QToolButton { color: navy; } QToolButton:disabled { color: #8A8A8A; }");
    // Each click reads OnClick at that moment, so handlers installed after construction, such as
    // those of TkvDataControl, take effect.
    connect(this, &QToolButton::clicked, this, [this] {
        // A copy: the handler may re-hook this very button.
        auto handler = OnClick;
        executaProtegido(ui_, handler);
    });
}

// Lays the window out as a white toolbar panel on top (a 5-pixel spacer, the button row and a
// sunken line) above a body with 6-pixel margins that takes all extra height through stretch 1.
FormGlobal7::FormGlobal7(Ui& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setWindowTitle("<Inserir um Título>");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName("Panel_ToolBar");
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette branco = Panel_ToolBar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(branco);
    auto* painel = new QVBoxLayout(Panel_ToolBar);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->setSpacing(0);
    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    painel->addWidget(Panel_TopToolBar);
    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName("ToolBar1");
    barraLayout_ = new QHBoxLayout(ToolBar1);
    barraLayout_->setContentsMargins(4, 0, 4, 2);
    barraLayout_->setSpacing(0);
    // This trailing stretch keeps the buttons packed to the left, because adicionaBotao inserts
    // each new button just before it.
    barraLayout_->addStretch(1);
    painel->addWidget(ToolBar1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    painel->addWidget(Bevel_Panel);
    raiz->addWidget(Panel_ToolBar);
    corpo_ = new QWidget(this);
    corpoLayout_ = new QVBoxLayout(corpo_);
    corpoLayout_->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(corpo_, 1);
    // Keys are previewed by the form (Enter moves through fields).
    qApp->installEventFilter(this);
}

FormGlobal7::~FormGlobal7() = default;

// Buttons appear left to right in the order they are added; `icone` is a QStyle::StandardPixmap
// value passed as an int.
BotaoBarra* FormGlobal7::adicionaBotao(const QString& nome, const QString& titulo, const QString& dica, int icone) {
    auto* b = new BotaoBarra(ui_, nome, titulo, dica, ToolBar1);
    b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icone)));
    // count() - 1 is the index of the trailing stretch. For example, with two buttons already
    // present the count is 3, so the new button goes to index 2, right after them.
    barraLayout_->insertWidget(barraLayout_->count() - 1, b);
    return b;
}

QAction* FormGlobal7::adicionaItem(QMenu* menu, const QString& nome, const QString& titulo,
                                   const QKeySequence& atalho, BotaoBarra* botao) {
    auto* a = new QAction(titulo, this);
    a->setObjectName(nome);
    if (!atalho.isEmpty()) a->setShortcut(atalho);
    // WindowShortcut limits the key to this form's window, so the same keys, such as Insert or
    // Ctrl+F4, in another open form do not collide with it.
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    addAction(a);  // the shortcut works while the menu is closed
    // The item calls click(), so it runs the button's current OnClick, and Qt does nothing while
    // the button is disabled.
    if (botao) connect(a, &QAction::triggered, botao, [botao] { botao->click(); });
    return a;
}

// The lambda reads menu_ when the request arrives and exec blocks until the menu closes.
void FormGlobal7::setMenuPopup(QMenu* menu) {
    menu_ = menu;
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->exec(mapToGlobal(p)); });
}

// These forward to the db layer's functions of the same name, so screens can call them as members.
void FormGlobal7::SetFlagField(db::ClientDataSet& ds, const std::vector<std::string>& campos, db::ProviderFlags flags) {
    db::SetFlagField(ds, campos, flags);
}

void FormGlobal7::SetFlagKey(db::ClientDataSet& ds, const std::vector<std::string>& chaves) {
    db::SetFlagKey(ds, chaves);
}

// Installed on the whole application, so it sees every key press. It consumes only a plain Enter
// or Return that reaches a widget of this window while the focused widget is in this window too. A
// Grade in classic mode then moves to its next column, and any other widget passes the focus to
// the next child.
bool FormGlobal7::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType()) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    // Masking out KeypadModifier lets the keypad's Enter count as plain; Shift, Ctrl or Alt with
    // Enter pass through untouched.
    if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* widget = static_cast<QWidget*>(alvo);
    // Other open windows also reach this filter; checking both the target's window and the focus
    // widget's window leaves their keys alone.
    if (widget->window() != this) return false;
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco->window() != this) return false;
    if (auto* grade = dynamic_cast<Grade*>(foco); grade && grade->classica) {
        grade->proximaColuna();
    } else {
        focusNextChild();
    }
    return true;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; only shows the program asks for run FormShow, through executaProtegido.
void FormGlobal7::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) executaProtegido(ui_, [this] { FormShow(); });
}

// Esc and other rejections go through close(), which runs closeEvent and its OnClose check.
// closeEvent sets fechando_ while QDialog::closeEvent runs, so the reject that call makes reaches
// QDialog::reject instead of looping back into close().
void FormGlobal7::reject() {
    if (fechando_)
        QDialog::reject();
    else
        close();
}

// OnClose may veto by clearing podeFechar. Abort vetoes silently, while any other std::exception
// vetoes after its message is shown. Ignoring the event keeps the window open.
void FormGlobal7::closeEvent(QCloseEvent* evento) {
    bool podeFechar = true;
    if (OnClose) {
        try {
            OnClose(podeFechar);
        } catch (const Abort&) {
            podeFechar = false;
        } catch (const std::exception& e) {
            podeFechar = false;
            mostraErro(ui_, e.what());
        }
    }
    if (!podeFechar) {
        evento->ignore();
        return;
    }
    fechando_ = true;
    QDialog::closeEvent(evento);
    fechando_ = false;
}

// Adds the register screen's buttons in toolbar order and mirrors them in the popup menu. Only
// Sair and Imprime get handlers here; Novo, Altera and Exclui are left for the screen or a
// TkvDataControl to hook.
EntryGrid7::EntryGrid7(Ui& ui, db::Connection& conexao, QWidget* parent) : FormGlobal7(ui, parent), conexao_(conexao) {
    B_Novo = adicionaBotao("B_Novo", "&Novo", "Cria um novo registro", QStyle::SP_FileIcon);
    B_Altera = adicionaBotao("B_Altera", "&Altera", "Altera o registro corrente", QStyle::SP_FileDialogDetailedView);
    btnIgnorado = adicionaBotao("btnIgnorado", "&Ignorado", "Exclui o registro corrente", QStyle::SP_TrashIcon);
    // A hidden widget takes no space in the layout, and AtualizaBotoes never touches this button.
    btnIgnorado->hide();
    B_Exclui = adicionaBotao("B_Exclui", "&Exclui", "Exclui o registro corrente", QStyle::SP_TrashIcon);
    B_Localiza = adicionaBotao("B_Localiza", "&Localiza", "Localiza um registro", QStyle::SP_FileDialogContentsView);
    B_Print = adicionaBotao("B_Print", "&Imprime", "Imprime relatório de conferência", QStyle::SP_DialogSaveButton);
    B_Sair = adicionaBotao("B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);
    B_Sair->OnClick = [this] { close(); };
    // Imprime does nothing until setGradeImpressao has named a grid.
    B_Print->OnClick = [this] {
        if (gradeImpressao_) imprimeGrade(*gradeImpressao_, tituloImpressao_);
    };

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName("Main_PopupMenu");
    miNovo = adicionaItem(Main_PopupMenu, "miNovo", "&Novo", QKeySequence(Qt::Key_Insert), B_Novo);
    miAltera = adicionaItem(Main_PopupMenu, "miAltera", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    miExclui = adicionaItem(Main_PopupMenu, "miExclui", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    Main_PopupMenu->addSeparator();
    miLocalizar = adicionaItem(Main_PopupMenu, "miLocalizar", "Localizar", QKeySequence(Qt::Key_F9));
    miLimparFiltro = adicionaItem(Main_PopupMenu, "miLimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
    // The library has no filter component: both stay hidden.
    miLocalizar->setVisible(false);
    miLimparFiltro->setVisible(false);
    Main_PopupMenu->addSeparator();
    miImprime = adicionaItem(Main_PopupMenu, "miImprime", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    Main_PopupMenu->addSeparator();
    miSair = adicionaItem(Main_PopupMenu, "miSair", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4), B_Sair);
    setMenuPopup(Main_PopupMenu);
}

// Drops the Reset subscription and closes the dataset, if one was set and not already released.
EntryGrid7::~EntryGrid7() { liberaMainCds(); }

// A second call returns at once because mainCds_ is cleared at the end.
void EntryGrid7::liberaMainCds() {
    if (!mainCds_) return;
    mainCds_->unsubscribe(inscricao_);
    mainCds_->Close();
    mainCds_ = nullptr;
}

// Each after-event keeps whatever handler the dataset already had and runs it before
// AtualizaBotoes, so handlers the screen set earlier still fire. A handler assigned later replaces
// the whole chain.
void EntryGrid7::setMainCds(db::ClientDataSet& ds) {
    mainCds_ = &ds;
    auto encadeia = [this](std::function<void(db::ClientDataSet&)>& evento) {
        auto anterior = evento;
        evento = [this, anterior](db::ClientDataSet& d) {
            if (anterior) anterior(d);
            AtualizaBotoes();
        };
    };
    encadeia(ds.afterOpen);
    encadeia(ds.afterPost);
    encadeia(ds.afterDelete);
    // Closing and restoring rows (a failed deletion) change what the buttons
    // may do too.
    inscricao_ = ds.subscribe([this](const db::Change& m) {
        if (m.kind == db::ChangeKind::Reset) AtualizaBotoes();
    });
    // A reconcile handler the screen already set is kept; otherwise, failed rows open the
    // reconcile dialog with this form as parent.
    if (!ds.onReconcileError)
        ds.onReconcileError = [this](db::ClientDataSet& d, db::UpdateError& e) { return mostraReconcile(this, d, e); };
}

void EntryGrid7::setGradeImpressao(Grade* grade, QString titulo) {
    gradeImpressao_ = grade;
    tituloImpressao_ = std::move(titulo);
}

// Processes pending events, such as the paint of the window just shown, before the blocking query.
// It then reads the three permission flags, opens Main_CDS if needed and refreshes the buttons.
void EntryGrid7::FormShow() {
    QCoreApplication::processEvents();
    db::Query q(conexao_);
    q.setSql("SELECT NVL(zelta.pkg_zelta.get_NO_INSERT,0) NO_INSERT, NVL(zelta.pkg_zelta.get_NO_UPDATE,0) NO_UPDATE, "
             "NVL(zelta.pkg_zelta.get_NO_DELETE,0) NO_DELETE from DUAL");
    q.open();
    // A flag counts as set only when its column equals exactly 1, so a value of 2 leaves the
    // action allowed; NVL turns a null into 0, which also allows it.
    NO_Insert = q.field("NO_INSERT").toDouble() == 1;
    NO_Update = q.field("NO_UPDATE").toDouble() == 1;
    NO_Delete = q.field("NO_DELETE").toDouble() == 1;
    // Opening fires afterOpen, which already runs AtualizaBotoes through the chain; the call below
    // still covers an already open dataset and the newly read flags.
    if (mainCds_ && !mainCds_->Active()) mainCds_->Open();
    AtualizaBotoes();
}

// Novo follows only NO_Insert. Altera, Imprime and Exclui also need an open, non-empty Main_CDS,
// and Exclui needs NO_Delete clear as well. A button the screen has hidden keeps its enabled
// state, and each menu item copies its button's state, hidden or not.
void EntryGrid7::AtualizaBotoes() {
    B_Novo->setEnabled(!NO_Insert);
    const bool temRegistros = mainCds_ && mainCds_->Active() && !mainCds_->IsEmpty();
    if (!B_Altera->isHidden()) B_Altera->setEnabled(temRegistros);
    if (!B_Print->isHidden()) B_Print->setEnabled(temRegistros);
    if (!B_Exclui->isHidden()) B_Exclui->setEnabled(temRegistros && !NO_Delete);
    miNovo->setEnabled(B_Novo->isEnabled());
    miAltera->setEnabled(B_Altera->isEnabled());
    miExclui->setEnabled(B_Exclui->isEnabled());
    miImprime->setEnabled(B_Print->isEnabled());
}

// The detail screen replaces the base flags with a fixed title-bar set that includes a minimise
// button. Novo reruns FormShow, and Grava gets no handler here.
DetailGrid7::DetailGrid7(Ui& ui, QWidget* parent) : FormGlobal7(ui, parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    B_Novo = adicionaBotao("B_Novo", "&Novo", "Gravar e inserir um registro", QStyle::SP_FileIcon);
    B_Grava = adicionaBotao("B_Grava", "&Grava", "Gravar e fechar a tela", QStyle::SP_DialogSaveButton);
    B_Sair = adicionaBotao("B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);
    B_Novo->OnClick = [this] { FormShow(); };
    B_Sair->OnClick = [this] { close(); };
    Detail_PopupMenu = new QMenu(this);
    adicionaItem(Detail_PopupMenu, "miNovo", "&Novo", QKeySequence(Qt::Key_Insert), B_Novo);
    adicionaItem(Detail_PopupMenu, "miGrava", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    Detail_PopupMenu->addSeparator();
    adicionaItem(Detail_PopupMenu, "miSair", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4));
    Child_PopupMenu = new QMenu(this);
    adicionaItem(Child_PopupMenu, "miAdiciona", "&Adiciona", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    adicionaItem(Child_PopupMenu, "miModifica", "&Modifica", QKeySequence(Qt::CTRL | Qt::Key_Return));
    adicionaItem(Child_PopupMenu, "miExcluiFilho", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    setMenuPopup(Detail_PopupMenu);
}

// Single screens get only Sair; Localizar and Limpar Filtro exist but stay hidden, as on the
// register screen.
SingleForm7::SingleForm7(Ui& ui, QWidget* parent) : FormGlobal7(ui, parent) {
    setWindowTitle("<coloque um título aqui>");
    B_Sair = adicionaBotao("B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);
    B_Sair->OnClick = [this] { close(); };
    Main_PopupMenu = new QMenu(this);
    miLocalizar = adicionaItem(Main_PopupMenu, "miLocalizar", "Localizar", QKeySequence(Qt::Key_F9));
    miLimparFiltro = adicionaItem(Main_PopupMenu, "miLimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
    miLocalizar->setVisible(false);
    miLimparFiltro->setVisible(false);
    Main_PopupMenu->addSeparator();
    adicionaItem(Main_PopupMenu, "miSair", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4), B_Sair);
    setMenuPopup(Main_PopupMenu);
}

// --- TkvDataControl --------------------------------------------------------

TkvDataControl::TkvDataControl(Ui& ui, QWidget* dono) : ui_(ui), dono_(dono) {}

// Gives each hooked button back the handler it had before hooking; QPointer skips buttons already
// destroyed.
TkvDataControl::~TkvDataControl() {
    for (Gancho* g : {&insert_, &edit_, &delete_, &post_, &postInsert_})
        if (g->botao) g->botao->OnClick = g->salvo;
}

bool TkvDataControl::editando() const { return emEdicao(MainTable); }

// Hooking the same button again does nothing, and a different button first gets its saved handler
// back. The new button's previous OnClick is saved, and the wrapper passes it to `acao`, which
// decides whether it runs before or after the data action. The wrapper captures `g` by reference,
// so this object has to outlive the hook; the destructor undoes it.
void TkvDataControl::engancha(Gancho& g, BotaoBarra* b, std::function<void(const std::function<void()>&)> acao) {
    if (g.botao == b) return;
    if (g.botao) g.botao->OnClick = g.salvo;
    g.botao = b;
    g.salvo = b ? b->OnClick : nullptr;
    if (b) b->OnClick = [&g, acao] { acao(g.salvo); };
}

// Insert runs the button's own handler first, then inserts a record and shows the detail screen.
void TkvDataControl::setButtonInsert(BotaoBarra* b) {
    engancha(insert_, b, [this](const std::function<void()>& salvo) {
        if (salvo) salvo();
        Insert(true);
    });
}

// Edit shows the detail screen modally, so the saved handler runs only after that screen closes.
void TkvDataControl::setButtonEdit(BotaoBarra* b) {
    engancha(edit_, b, [this](const std::function<void()>& salvo) {
        Edit();
        if (salvo) salvo();
    });
}

// The saved handler runs after Delete returns, even when the user declined; an exception from
// Delete skips it.
void TkvDataControl::setButtonDelete(BotaoBarra* b) {
    engancha(delete_, b, [this](const std::function<void()>& salvo) {
        Delete();
        if (salvo) salvo();
    });
}

// Remembers the name until the detail screen exists; once it does, the button is hooked at once.
void TkvDataControl::setButtonPost(const QString& nome) {
    nomePost_ = nome;
    if (detalhe_) enganchaDetalhe();
}

void TkvDataControl::setButtonPostInsert(const QString& nome) {
    nomePostInsert_ = nome;
    if (detalhe_) enganchaDetalhe();
}

// findChild searches all descendants of the detail screen. A name that matches nothing gives a
// null button, which unhooks any previous button and hooks nothing.
void TkvDataControl::enganchaDetalhe() {
    if (!nomePost_.isEmpty())
        engancha(post_, detalhe_->findChild<BotaoBarra*>(nomePost_), [this](const std::function<void()>& salvo) {
            if (salvo) salvo();
            Post();
            // detalhe_ is a QPointer, so a screen destroyed while Post ran is not touched.
            if (detalhe_) detalhe_->close();
        });
    if (!nomePostInsert_.isEmpty())
        engancha(postInsert_, detalhe_->findChild<BotaoBarra*>(nomePostInsert_),
                 [this](const std::function<void()>& salvo) {
                     // Saves the record being edited, if any, then starts a new one without
                     // showing the screen again, and only then runs the button's own handler.
                     if (editando()) Post();
                     Insert(false);
                     if (salvo) salvo();
                 });
}

// With no MainTable set, or with one already open, this does nothing.
void TkvDataControl::OpenDataSet() {
    if (MainTable && !MainTable->Active()) MainTable->Open();
}

// MainTable has to be set, because it is dereferenced without a check; ShowFormDetail is false
// while the detail screen is already open.
void TkvDataControl::Insert(bool ShowFormDetail) {
    OpenDataSet();
    try {
        MainTable->Insert();
    } catch (...) {
        // A new record whose defaults failed is not left half made.
        if (editando()) MainTable->Cancel();
        throw;
    }
    if (ShowFormDetail) CreateFormDetail();
    // FirstFucus returns at once when no detail screen exists yet.
    FirstFucus();
}

// Edit does not put the dataset into Edit state itself; it only shows the detail screen, and only
// when there is a current record.
void TkvDataControl::Edit() {
    if (MainTable && MainTable->Active() && !MainTable->IsEmpty()) CreateFormDetail();
}

// Deletes the current record after a Yes, applying the deletion inside a transaction on the
// dataset's connection. Any failure rolls the transaction back if it is still open, undoes the
// pending deletion with CancelUpdates and rethrows.
void TkvDataControl::Delete() {
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    if (ui_.messageBox("Deseja excluir registro?", styleOf(MsgKind::confirmacao).caption, MsgIcon::Question,
                       BtnYes | BtnNo) != AnsYes)
        return;
    db::Connection& c = MainTable->connection();
    c.startTransaction();
    try {
        MainTable->Delete();
        // The error goes to the caller as it is, not to the reconcile dialog.
        auto reconcile = std::exchange(MainTable->onReconcileError, nullptr);
        int falhas = 0;
        try {
            falhas = MainTable->ApplyUpdates(-1);
        } catch (...) {
            MainTable->onReconcileError = std::move(reconcile);
            throw;
        }
        // onReconcileError is restored on both the normal and the throwing path, so the dialog
        // stays installed for later updates.
        MainTable->onReconcileError = std::move(reconcile);
        // ApplyUpdates returns a count of failed rows; any count above 0 becomes a DatabaseError
        // carrying the last message, which sends control to the rollback below.
        if (falhas > 0) throw DatabaseError(MainTable->lastApplyError());
        c.commit();
    } catch (...) {
        if (c.inTransaction()) c.rollback();
        MainTable->CancelUpdates();
        throw;
    }
}

// Returns at once unless MainTable is in Edit or Insert; otherwise it posts and then applies the
// changes, in that order.
void TkvDataControl::Post() {
    if (!editando()) return;
    MainTable->Post();
    MainTable->ApplyUpdates(-1);
}

// The detail screen is built once per control and reused. Its OnClose is wrapped by closeCheck,
// which keeps the screen's own handler and runs it afterwards. Without FormDetail, nothing is
// shown.
void TkvDataControl::CreateFormDetail() {
    if (!detalhe_) {
        if (!FormDetail) return;
        detalhe_ = FormDetail(dono_);
        fechamentoSalvo_ = detalhe_->OnClose;
        detalhe_->OnClose = [this](bool& podeFechar) { closeCheck(podeFechar); };
        enganchaDetalhe();
    }
    FirstFucus();
    // exec blocks until the screen closes; detalhe_ is checked again because the screen may have
    // been destroyed while it ran.
    detalhe_->exec();
    if (detalhe_) detalhe_->close();
}

// With an unposted record the user chooses: Yes posts, No cancels, and Cancel or any other answer
// keeps the screen open. The screen's own OnClose runs last, even after a veto, and may veto too.
void TkvDataControl::closeCheck(bool& podeFechar) {
    if (editando()) {
        const int r = ui_.messageBox("Deseja gravar os dados alterados ?", styleOf(MsgKind::confirmacao).caption,
                                     MsgIcon::Question, BtnYes | BtnNo | BtnCancel);
        if (r == AnsYes)
            Post();
        else if (r == AnsNo)
            MainTable->Cancel();
        else
            podeFechar = false;
    }
    if (fechamentoSalvo_) fechamentoSalvo_(podeFechar);
}

// Does nothing without a field name or before the detail screen exists; a name that matches no
// descendant is ignored.
void TkvDataControl::FirstFucus() {
    if (FirstTabField.isEmpty() || !detalhe_) return;
    if (auto* w = detalhe_->findChild<QWidget*>(FirstTabField)) w->setFocus();
}

// --- TReconcileErrorForm -----------------------------------------------------

db::ReconcileAction mostraReconcile(QWidget* pai, db::ClientDataSet& ds, db::UpdateError& erro) {
    // Builds a modal dialog for one failed row, showing the kind of update, the error text, a
    // table of fields with their values and a choice of Skip, Cancel or Correct. Closing it any
    // way other than OK gives Abort.
    QDialog d(pai);
    d.setObjectName("TReconcileErrorForm");
    d.setWindowTitle(QString::fromStdString("Erro na Atualização - " + ds.name()));
    auto* layout = new QVBoxLayout(&d);
    // Any kind other than Modify or Insert is shown as a deletion.
    const char* tipo = erro.kind == db::UpdateKind::Modify   ? "Alteração"
                       : erro.kind == db::UpdateKind::Insert ? "Inclusão"
                                                             : "Exclusão";
    layout->addWidget(new QLabel("Tipo de Atualização:", &d));
    layout->addWidget(new QLabel(QString::fromUtf8(tipo), &d));
    layout->addWidget(new QLabel("Mensagem de Erro:", &d));
    auto* mensagem = new QLabel(QString::fromStdString(erro.message), &d);
    mensagem->setWordWrap(true);
    layout->addWidget(mensagem);

    const bool exclusao = erro.kind == db::UpdateKind::Delete;
    // Columns follow the kind: a deletion shows the name and old value, an insertion the name and
    // new value, and a modification the name, new value and old value.
    QStringList titulos{"Nome do Campo"};
    if (exclusao) {
        titulos << "Valor Original";
    } else {
        titulos << QString::fromUtf8(tipo) + " do Valor";
        if (erro.kind == db::UpdateKind::Modify) titulos << "Valor Original";
    }
    auto* grade = new QTableWidget(&d);
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 7);
    // A missing or empty value shows as <Inalterado>; Correct later treats that same text as
    // unchanged.
    auto texto = [](const std::vector<Variant>& valores, std::size_t i) {
        if (i >= valores.size() || valores[i].isEmpty()) return QString("<Inalterado>");
        return QString::fromStdString(valores[i].toString());
    };
    grade->setRowCount(static_cast<int>(erro.fields.size()));
    for (std::size_t i = 0; i < erro.fields.size(); ++i) {
        const int r = static_cast<int>(i);
        auto* nome = new QTableWidgetItem(QString::fromStdString(erro.fields[i]));
        // Only the field-name cells lose the editable flag; value cells become editable while
        // Correct is selected.
        nome->setFlags(Qt::ItemIsEnabled);
        grade->setItem(r, 0, nome);
        if (exclusao) {
            grade->setItem(r, 1, new QTableWidgetItem(texto(erro.oldValues, i)));
        } else {
            grade->setItem(r, 1, new QTableWidgetItem(texto(erro.newValues, i)));
            if (erro.kind == db::UpdateKind::Modify) grade->setItem(r, 2, new QTableWidgetItem(texto(erro.oldValues, i)));
        }
    }
    // With no fields, the table still shows one placeholder row.
    if (erro.fields.empty()) {
        grade->setRowCount(1);
        grade->setItem(0, 0, new QTableWidgetItem("<Sem Registros>"));
    }
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grade);

    auto* acao = new QGroupBox("Ação", &d);
    auto* acoes = new QHBoxLayout(acao);
    auto* grupo = new QButtonGroup(&d);
    const std::pair<const char*, db::ReconcileAction> opcoes[] = {
        {"Pular", db::ReconcileAction::Skip},
        {"Cancelar", db::ReconcileAction::Cancel},
        {"Corrigir", db::ReconcileAction::Correct},
    };
    int id = 0;
    for (const auto& [titulo, valor] : opcoes) {
        auto* rb = new QRadioButton(titulo, acao);
        // The first option, Pular, starts checked; ids 0 to 2 match positions in opcoes, and the
        // lookup of the result relies on that.
        rb->setChecked(id == 0);
        grupo->addButton(rb, id++);
        acoes->addWidget(rb);
    }
    layout->addWidget(acao);
    // The dataset reports no current database values, so there is nothing
    // conflicting to show, refresh or merge.
    auto* conflitantes = new QCheckBox("Mostrar somente campos conflitantes", &d);
    conflitantes->setEnabled(false);
    auto* alterados = new QCheckBox("Mostrar todos campos alterados", &d);
    // For deletions the filter stays disabled. The box is checked right away, so every row is
    // visible at first.
    alterados->setEnabled(!exclusao);
    // When unchecked, rows whose new value is missing or empty are hidden; for example, with new
    // values {"A", empty} only the first row stays. The lambda keeps a reference to `erro`, which
    // holds because the dialog lives only inside this call.
    QObject::connect(alterados, &QCheckBox::toggled, grade, [grade, &erro](bool marcado) {
        for (std::size_t i = 0; i < erro.fields.size(); ++i)
            grade->setRowHidden(static_cast<int>(i),
                                !marcado && (i >= erro.newValues.size() || erro.newValues[i].isEmpty()));
    });
    alterados->setChecked(true);
    layout->addWidget(conflitantes);
    layout->addWidget(alterados);
    // Value cells become editable only while Correct (id 2) is selected, and never for a deletion.
    QObject::connect(grupo, &QButtonGroup::idClicked, grade, [grade, exclusao](int escolhido) {
        grade->setEditTriggers(escolhido == 2 && !exclusao ? QAbstractItemView::AllEditTriggers
                                                           : QAbstractItemView::NoEditTriggers);
    });
    auto* botoes = new QDialogButtonBox(&d);
    botoes->addButton("OK", QDialogButtonBox::AcceptRole);
    botoes->addButton("Cancelar", QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(botoes);
    d.resize(520, 420);
    if (d.exec() != QDialog::Accepted) return db::ReconcileAction::Abort;
    // A negative id, meaning nothing is checked, falls back to Pular.
    const auto escolhida = opcoes[grupo->checkedId() < 0 ? 0 : grupo->checkedId()].second;
    // Correct copies each new-value cell back into erro.newValues as text, skipping cells that
    // still read <Inalterado>. For example, editing a Modify row's column 1 from 10 to 12 stores
    // the string "12". Rows beyond the size of newValues are not copied.
    if (escolhida == db::ReconcileAction::Correct && !exclusao) {
        for (std::size_t i = 0; i < erro.fields.size() && i < erro.newValues.size(); ++i) {
            const QString t = grade->item(static_cast<int>(i), 1)->text();
            if (t != "<Inalterado>") erro.newValues[i] = Variant(t.toStdString());
        }
    }
    return escolhida;
}

// --- printing -----------------------------------------------------------------

void imprimeGrade(Grade& grade, const QString& titulo) {
    // The preview has the grid's window as parent, deletes itself on close and is not modal, so
    // the function returns at once.
    auto* previa = new QPrintPreviewDialog(grade.window());
    previa->setAttribute(Qt::WA_DeleteOnClose);
    previa->setWindowTitle(titulo);
    // The QPointer lets each repaint notice a grid destroyed while the preview is open, and then
    // print nothing.
    QPointer<Grade> alvo(&grade);
    // paintRequested fires for the preview and for each print, so the HTML is rebuilt from the
    // current model each time. It has a header row and one row per model row, and both skip the
    // columns hidden in the grid.
    QObject::connect(previa, &QPrintPreviewDialog::paintRequested, previa, [alvo, titulo](QPrinter* impressora) {
        if (!alvo || !alvo->modelo()) return;
        ModeloDataSet& m = *alvo->modelo();
        // Titles and cell texts are HTML-escaped, so a value such as "A<B" prints literally.
        QString html = "<h3>" + titulo.toHtmlEscaped() + "</h3><table border='1' cellspacing='0' cellpadding='2'"
                       " width='100%' style='font-size:8pt'><tr>";
        for (int c = 0; c < m.columnCount(); ++c)
            if (!alvo->isColumnHidden(c))
                html += "<th bgcolor='#DEDEBC'>" + m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped() + "</th>";
        html += "</tr>";
        for (int r = 0; r < m.rowCount(); ++r) {
            html += "<tr>";
            for (int c = 0; c < m.columnCount(); ++c)
                if (!alvo->isColumnHidden(c)) html += "<td>" + m.texto(r, c).toHtmlEscaped() + "</td>";
            html += "</tr>";
        }
        html += "</table>";
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(impressora);
    });
    previa->setWindowModality(Qt::NonModal);
    previa->showMaximized();
}

}  // namespace cob::ui
