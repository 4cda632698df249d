/*
 * Builds and drives the Qt screens around one return file: a title-detail dialog, a processing-log
 * dialog, and the main detail window for importing and processing the file. The widgets hold no
 * business logic. Each screen copies state out of its model in FormShow or atualiza, and passes
 * edits and clicks back through the model's methods and callbacks. In the detail window, every
 * button action runs through acao, which bumps a busy counter via marcaOcupado, disables the
 * controls, calls the model and refreshes with atualiza. UiDaTela sends the model's progress calls
 * to whichever progress bar belongs to the panel in front of the stacked widget.
 */
#include "retorno_ui/telas/tela_arquivo_retorno_detalhe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <exception>

#include "core/errors.h"
#include "core/format_settings.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "plugboleto/tela_plugboleto.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/painel_plugboleto.h"
#include "ui/exporta_grid.h"
#include "ui/protegido.h"

namespace cob::retorno_ui::telas {

namespace {

// Wraps QString::fromStdString, which reads the std::string as UTF-8, so text from the models
// keeps its accents.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Alignment for numeric and key columns: right-aligned and vertically centred.
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
// Format string put into ColunaGrade::formato for the money columns of the line and log grids.
const char kMoeda[] = "R$ ,0.00;R$ - ,0.00";

// Copies the fields one by one at whole-second precision; the QTime it builds has zero
// milliseconds.
QDateTime paraQDateTime(DateTime d) {
    return QDateTime(QDate(d.year(), d.month(), d.day()), QTime(d.hour(), d.minute(), d.second()));
}

// The reverse of paraQDateTime: any milliseconds in the editor's value are dropped before the
// value is written to the DATA field.
DateTime deQDateTime(const QDateTime& d) {
    return DateTime::fromDateTime(d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                                  d.time().minute(), d.time().second());
}

// Builds a text column with width 0. The alignment defaults to left and centred, and the format to
// none.
ui::ColunaGrade coluna(const char* campo, const char* titulo, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter,
                       const char* formato = "") {
    ui::ColunaGrade c(campo, QString::fromUtf8(titulo), 0, alinhamento);
    c.formato = QString::fromUtf8(formato);
    return c;
}

// A centred check-box column, used for the selection fields that the user ticks.
ui::ColunaGrade caixa(const char* campo, const char* titulo) {
    ui::ColunaGrade c(campo, QString::fromUtf8(titulo), 0, Qt::AlignCenter);
    c.caixa = true;
    return c;
}

// The line grid paints its own selection (Algorithms 8 decides the colours of
// a selected line too), so the style's selection is not drawn over it.
class DelegadoSemSelecao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The cell is first filled with the model's BackgroundRole colour, or the palette base when
    // there is none. Selected and HasFocus are then cleared, so the base delegate draws neither
    // highlight nor focus frame, and only the colours from the grid's cores callback show.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The view has painted the row as selected already: cover it.
        const QVariant fundo = index.data(Qt::BackgroundRole);
        painter->fillRect(option.rect, fundo.canConvert<QColor>() ? fundo.value<QColor>() : option.palette.base().color());
        QStyleOptionViewItem o(option);
        o.state &= ~QStyle::State_Selected;
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// Runs `acao` on F3 in the watched widget.
class TeclaF3 : public QObject {
public:
    // Parented to the watched widget, so the filter is deleted with it and the caller can drop the
    // raw pointer from new.
    TeclaF3(QWidget* alvo, std::function<bool()> acao) : QObject(alvo), acao_(std::move(acao)) {
        alvo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // The action's result decides the key's fate: true consumes F3, false lets it reach the
        // widget. Every other event passes through.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) return acao_();
        return false;
    }

private:
    // Returns true when it handled the key.
    std::function<bool()> acao_;
};

// Creates a parented push button; the tooltip is set only when dica is given.
QPushButton* botao(QWidget* pai, const char* nome, const char* titulo, const char* dica = nullptr) {
    auto* b = new QPushButton(QString::fromUtf8(titulo), pai);
    b->setObjectName(nome);
    if (dica) b->setToolTip(QString::fromUtf8(dica));
    return b;
}

// A 12×12 coloured square with a grey border, used in the legend under the line grid.
QLabel* quadrado(QWidget* pai, const QColor& cor) {
    auto* l = new QLabel(pai);
    l->setFixedSize(12, 12);
    l->setStyleSheet(QString("background: %1; border: 1px solid #808080;").arg(cor.name()));
    return l;
}

// Grey used for the text of excluded lines and for the matching legend square.
const QColor kCinza(0x80, 0x80, 0x80);
// Background used when the model's line colour asks for the selection fill.
const QColor kFundoSelecao(10, 36, 106);  // 6956042

}  // namespace

// The screen's Ui: boxes and file dialogs go to the library's Ui; the
// progress of an import or of a processing run is the bar of the panel in
// front; pending window messages run between lines.
class UiDaTela : public UiRepassada {
public:
    // barra is called on every progress call instead of once, so the bar follows the panel
    // currently in front. When it returns null, each progress call does nothing.
    UiDaTela(Ui& base, std::function<QProgressBar*()> barra) : UiRepassada(base), barra_(std::move(barra)) {}
    // Restarts the bar at its minimum before showing it, so a new run does not begin where the
    // last one stopped.
    void progressShow(const std::string&) override {
        if (auto* b = barra_()) {
            b->setValue(b->minimum());
            b->show();
        }
    }
    void progressHide() override {
        if (auto* b = barra_()) b->hide();
    }
    void progressSetMax(int max) override {
        // A non-positive maximum becomes the range 0..1. For example, progressSetMax(0) gives 0..1
        // rather than 0..0, which Qt would draw as a busy indicator.
        if (auto* b = barra_()) b->setRange(0, max > 0 ? max : 1);
    }
    void progressSetPosition(int position) override {
        if (auto* b = barra_()) b->setValue(position);
    }
    void progressStep() override {
        // Stops at the maximum: with range 0..3 and value 3, further steps leave the bar at 3.
        if (auto* b = barra_(); b && b->value() < b->maximum()) b->setValue(b->value() + 1);
    }

private:
    std::function<QProgressBar*()> barra_;
};

// Walks every descendant widget. Line edits are made read-only rather than disabled. Buttons, spin
// and date boxes and group boxes are enabled or disabled. Labels, grids and other widgets are left
// as they are.
void HabilitaControles(QWidget* container, bool habilita) {
    for (QWidget* w : container->findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The editor inside a spin or date box follows its box.
            if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) edit->setReadOnly(!habilita);
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                   qobject_cast<QGroupBox*>(w)) {
            // Disabling a group box also disables everything inside it in Qt, whatever the loop
            // set on those children.
            w->setEnabled(habilita);
        }
    }
}

// --- title detail -------------------------------------------------------------

TelaDetalheTitulo::TelaDetalheTitulo(db::Connection& conexao, Ui& ui, QWidget* parent)
    : SingleForm7(ui, parent), modelo_(conexao) {
    // The object name is the form name that the surrounding UI code and tests can look the window
    // up by.
    setObjectName("F_ArquivoRetornoDetalheTitulo");
    setWindowTitle(QString::fromUtf8("Detalhes do Título"));
    auto* titulo = new QFormLayout;
    // Every value label is selectable with the mouse and at least 160 pixels wide, so values can
    // be copied from the dialog.
    auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(corpo());
        l->setObjectName(nome);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(160);
        return l;
    };
    lblNumeroTitulo = rotulo("lblNumeroTitulo");
    lblVencimentoOriginal = rotulo("lblVencimentoOriginal");
    lblVencimento = rotulo("lblVencimento");
    lblValor = rotulo("lblValor");
    titulo->addRow(QString::fromUtf8("N° Titulo"), lblNumeroTitulo);
    titulo->addRow("Vencimento Original", lblVencimentoOriginal);
    titulo->addRow("Vencimento", lblVencimento);
    titulo->addRow("Valor", lblValor);
    corpoLayout()->addLayout(titulo);
    auto* cliente = new QGroupBox("Cliente", corpo());
    auto* formCliente = new QFormLayout(cliente);
    lblRazaoSocial = rotulo("lblRazaoSocial");
    lblNomeFantasia = rotulo("lblNomeFantasia");
    formCliente->addRow(QString::fromUtf8("Razão Social"), lblRazaoSocial);
    formCliente->addRow("Nome Fantasia", lblNomeFantasia);
    corpoLayout()->addWidget(cliente);
    corpoLayout()->addStretch(1);
    resize(420, 260);
}

// The model loads first, reading the title chosen through modelo().chave_titulo; the labels then
// copy its formatted strings.
void TelaDetalheTitulo::FormShow() {
    modelo_.FormShow();
    lblNumeroTitulo->setText(q(modelo_.numeroTitulo()));
    lblVencimentoOriginal->setText(q(modelo_.vencimentoOriginal()));
    lblVencimento->setText(q(modelo_.vencimento()));
    lblValor->setText(q(modelo_.valor()));
    lblRazaoSocial->setText(q(modelo_.razaoSocial()));
    lblNomeFantasia->setText(q(modelo_.nomeFantasia()));
}

// --- the processing log ---------------------------------------------------------------

TelaLogRetorno::TelaLogRetorno(Ui& ui, TF_ArquivoRetornoDetalhe& detalhe, QWidget* parent)
    : SingleForm7(ui, parent), detalhe_(detalhe) {
    setObjectName("F_LogRetorno");
    setWindowTitle("Log do Retorno");
    lblResumo = new QLabel(corpo());
    lblResumo->setObjectName("lblResumo");
    lblResumo->setWordWrap(true);
    lblResumo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    corpoLayout()->addWidget(lblResumo);
    corpoLayout()->addWidget(new QLabel(QString::fromUtf8("<b>Títulos do processamento</b>"), corpo()));
    grdItens = new ui::Grade(corpo());
    grdItens->setObjectName("grdItens");
    corpoLayout()->addWidget(grdItens, 3);
    corpoLayout()->addWidget(new QLabel("<b>Erros do Retorno</b>", corpo()));
    grdErros = new ui::Grade(corpo());
    grdErros->setObjectName("grdErros");
    corpoLayout()->addWidget(grdErros, 2);

    // Both grids are bound to datasets held by the detail model's log, which the model fills; this
    // window only displays them.
    auto& log = detalhe_.log();
    std::vector<ui::ColunaGrade> itens = {{"SEQUENCIAL_TITULO_RECEBER", QString::fromUtf8("Chave Título"), -1, kDireita},
                    {"CODIGO_OCORRENCIA", QString::fromUtf8("Ocorrência"), -1, kDireita},
                    {"DESCRICAO_OCORRENCIA", QString::fromUtf8("Descrição da Ocorrência")},
                    {"DATA_VENCIMENTO", "Vencimento"},
                    {"DATA_LIQUIDACAO", QString::fromUtf8("Liquidação")},
                    {"VALOR_TITULO", QString::fromUtf8("Valor Título"), -1, kDireita},
                    {"VALOR_PAGO", "Valor Pago", -1, kDireita},
                    {"ACRESCIMO", QString::fromUtf8("Acréscimo"), -1, kDireita},
                    {"DESCONTO", "Desconto", -1, kDireita},
                    {"LIQUIDADO", "Liquidado", -1, Qt::AlignCenter},
                    {"MOTIVO", "Motivo"},
                    {"CARTEIRA_BANCO", "Carteira Banco"}};
    // Indices 5 to 8 are VALOR_TITULO, VALOR_PAGO, ACRESCIMO and DESCONTO in the list above, so
    // reordering the list moves the money format onto other columns.
    for (std::size_t c : {5u, 6u, 7u, 8u}) itens[c].formato = kMoeda;
    grdItens->liga(log.cdsLogItem(), itens);
    grdErros->liga(log.cdsErros(), {{"LINHA", "Linha", -1, kDireita}, {"MENSAGEM", "Mensagem de Erro"}});
    for (auto* g : {grdItens, grdErros}) {
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    resize(900, 520);
}

// The two grids are deleted explicitly here, before the base class destroys the remaining child
// widgets.
TelaLogRetorno::~TelaLogRetorno() {
    delete grdItens;
    delete grdErros;
}

void TelaLogRetorno::FormShow() {
    auto& ds = detalhe_.log().cdsLog();
    // An inactive or empty log dataset means the return has no import log. The summary then shows
    // only that message, and the grids stay as bound.
    if (!ds.Active() || ds.IsEmpty()) {
        lblResumo->setText(QString::fromUtf8("Este retorno não tem log de importação."));
        return;
    }
    // Each count field is read as a float and formatted with formatNumber before it goes into the
    // summary.
    auto numero = [&](const char* campo) { return q(formatNumber(ds.asFloat(campo))); };
    // Any PROCESSADO value above zero reads as processed; zero or below shows "Pendente".
    const bool processado = ds.asFloat("PROCESSADO") > 0;
    // The label renders rich text, so the file name is HTML-escaped. A null DATA becomes an empty
    // string, and the "Ignorados" slot shows the EXCLUIDO field.
    lblResumo->setText(QString::fromUtf8("<b>Arquivo:</b> %1<br><b>Data:</b> %2 &nbsp; <b>Registros:</b> %3 &nbsp; "
                                         "<b>Importados:</b> %4 &nbsp; <b>Rejeitados:</b> %5 &nbsp; "
                                         "<b>Ignorados:</b> %6 &nbsp; <b>Situação:</b> %7")
                           .arg(q(ds.asString("ARQUIVO")).toHtmlEscaped(),
                                ds.isNull("DATA") ? QString() : q(ds.asDateTime("DATA").format("dd/mm/yyyy hh:nn:ss")),
                                numero("REGISTROS"), numero("IMPORTADOS"), numero("REJEITADOS"), numero("EXCLUIDO"),
                                processado ? "Processada" : "Pendente"));
}

// --- the detail screen ---------------------------------------------------------------

// The run started from the import's question is an action of the screen as
// much as the button's.
class TelaArquivoRetornoDetalhe::Modelo final : public TF_ArquivoRetornoDetalhe {
public:
    // The screen is held by reference; the screen owns this model through modelo_.
    Modelo(TelaArquivoRetornoDetalhe& tela, db::Connection& conexao, Ui& ui, TF_ArquivoRetorno& registro)
        : TF_ArquivoRetornoDetalhe(conexao, ui, registro), tela_(tela) {}

    // Processing can start from inside the model (the import's question) as well as from the
    // button. Marking the screen busy here blocks it in both cases. Via acao the counter goes
    // 1→2→1→0, because marcaOcupado counts nesting.
    void B_ProcessarRetornoClick() override {
        tela_.marcaOcupado(true);
        try {
            TF_ArquivoRetornoDetalhe::B_ProcessarRetornoClick();
        } catch (...) {
            tela_.marcaOcupado(false);
            throw;
        }
        tela_.marcaOcupado(false);
    }

private:
    TelaArquivoRetornoDetalhe& tela_;
};

// The model needs a Ui at construction, so uiTela_ is created first and modelo_ second; swapping
// these two lines would pass a dangling reference.
TelaArquivoRetornoDetalhe::TelaArquivoRetornoDetalhe(db::Connection& conexao, Ui& ui, TF_ArquivoRetorno& registro,
                                                     ResolvedorExport resolvedor, QWidget* parent)
    : DetailGrid7(ui, parent), conexao_(conexao) {
    setObjectName("F_ArquivoRetornoDetalhe");
    setWindowTitle(QString::fromUtf8("Importação do Arquivo Retorno"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Returns null until pbImportacao exists (montaPainelLinhas runs later) and checks modelo_
    // before use. Progress calls made while the model or the panels are still being built
    // therefore do nothing.
    uiTela_ = std::make_unique<UiDaTela>(ui, [this]() -> QProgressBar* {
        if (!pbImportacao) return nullptr;
        return modelo_ && modelo_->painelPlugBoletoFrente ? pbPlugBoleto : pbImportacao;
    });
    modelo_ = std::make_unique<Modelo>(*this, conexao, *uiTela_, registro);
    modelo_->resolverExport = std::move(resolvedor);
    // Hooks the PlugBoleto side into the model before the grids bind to the model's PlugBoleto
    // panel in ligaGrades.
    plugboleto::instalaPlugBoleto(*modelo_);
    // The model asks the screen for a title lookup with an SQL text, and gets back the chosen
    // value or nothing.
    modelo_->pesquisaTitulo = [this](const std::string& sql) { return pesquisaTitulo(sql); };
    // Focus goes to the line grid only while it is shown; otherwise the request is ignored.
    modelo_->focaGrade = [this] {
        if (DtvRetorno->isVisible()) DtvRetorno->setFocus();
    };

    B_ImportarArquivo = adicionaBotao("B_ImportarArquivo", "&Importar\nArquivo", "Importar o arquivo de retorno",
                                      QStyle::SP_DialogOpenButton);
    B_ProcessarRetorno = adicionaBotao("B_ProcessarRetorno", "&Processar\nRetorno", "Processar o retorno",
                                       QStyle::SP_DialogApplyButton);
    B_Log = adicionaBotao("B_Log", "&Log", "Log do processamento do retorno", QStyle::SP_FileDialogInfoView);
    // Sair stays the last button of the bar.
    if (auto* barra = qobject_cast<QHBoxLayout*>(ToolBar1->layout())) {
        // Sair is removed, then inserted ahead of the bar's last layout item, after the three
        // buttons just added.
        barra->removeWidget(B_Sair);
        barra->insertWidget(barra->count() - 1, B_Sair);
    }
    for (auto* b : {B_ImportarArquivo, B_ProcessarRetorno}) b->setFixedSize(80, 48);
    B_Log->setFixedSize(70, 48);
    // Starts disabled; atualiza enables it when the model's B_ProcessarRetorno allows it and the
    // screen is not busy.
    B_ProcessarRetorno->setEnabled(false);

    // Build order matters. atualiza takes stack page 0 as the line panel and the PlugBoleto panel
    // as the other page. ligaGrades and ligaAcoes need every grid and button to exist already.
    montaCabecalho();
    pilha = new QStackedWidget(corpo());
    pilha->setObjectName("pilha");
    montaPainelLinhas();
    montaPainelPlugBoleto();
    corpoLayout()->addWidget(pilha, 1);
    auto* tituloErros = new QLabel("<b>Erros do Retorno</b>", corpo());
    corpoLayout()->addWidget(tituloErros);
    grdErros = new ui::Grade(corpo());
    grdErros->setObjectName("grdErros");
    grdErros->setMaximumHeight(120);
    corpoLayout()->addWidget(grdErros);
    ligaGrades();
    ligaAcoes();
    resize(1000, 680);
}

TelaArquivoRetornoDetalhe::~TelaArquivoRetornoDetalhe() {
    // The grids observe the model's datasets: they go first.
    kvPesquisa1->setReturn(nullptr);
    kvPesquisa2->setReturn(nullptr);
    delete DtvRetorno;
    delete CXG_RetornoPlugBoleto;
    delete grdErros;
    // Cleared so that a state change raised while the model is destroyed no longer reaches
    // atualiza and its half-destroyed widgets.
    modelo_->aoMudarEstado = nullptr;
}

void TelaArquivoRetornoDetalhe::montaCabecalho() {
    auto* cabecalho = new QWidget(corpo());
    cabecalho->setObjectName("pnlCabecalho");
    auto* linha = new QHBoxLayout(cabecalho);
    linha->setContentsMargins(0, 0, 0, 0);
    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    grade->addWidget(new QLabel("Data", cabecalho), 0, 0, Qt::AlignRight);
    auto* data = new QHBoxLayout;
    // Editing this field writes DATA back through the dateTimeChanged handler in ligaAcoes.
    edtData = new QDateTimeEdit(cabecalho);
    edtData->setObjectName("edtData");
    edtData->setDisplayFormat("dd/MM/yyyy HH:mm:ss");
    edtData->setCalendarPopup(true);
    btnAgora = botao(cabecalho, "btnAgora", "Agora", "Data e hora do servidor");
    data->addWidget(edtData);
    data->addWidget(btnAgora);
    data->addStretch(1);
    grade->addLayout(data, 0, 1);
    grade->addWidget(new QLabel("Banco", cabecalho), 0, 2, Qt::AlignRight);
    lblBanco = new QLabel(cabecalho);
    lblBanco->setObjectName("lblBanco");
    grade->addWidget(lblBanco, 0, 3);
    grade->addWidget(new QLabel("Conta Corrente", cabecalho), 1, 0, Qt::AlignRight);
    auto* conta = new QHBoxLayout;
    DBEContaCorrente = new QLineEdit(cabecalho);
    DBEContaCorrente->setObjectName("DBEContaCorrente");
    DBEContaCorrente->setFixedWidth(110);
    kvPesquisa1 = new ui::TkvPesquisa(ui(), cabecalho);
    kvPesquisa1->setObjectName("kvPesquisa1");
    lblConta = new QLabel(cabecalho);
    lblConta->setObjectName("lblConta");
    conta->addWidget(DBEContaCorrente);
    conta->addWidget(kvPesquisa1);
    conta->addWidget(lblConta, 1);
    grade->addLayout(conta, 1, 1, 1, 3);
    grade->addWidget(new QLabel("Arquivo", cabecalho), 2, 0, Qt::AlignRight);
    lblArquivo = new QLabel(cabecalho);
    lblArquivo->setObjectName("lblArquivo");
    lblArquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grade->addWidget(lblArquivo, 2, 1, 1, 3);
    pnlEspecie = new QWidget(cabecalho);
    pnlEspecie->setObjectName("pnlEspecie");
    auto* especie = new QHBoxLayout(pnlEspecie);
    especie->setContentsMargins(0, 0, 0, 0);
    Edit2 = new QLineEdit(pnlEspecie);
    Edit2->setObjectName("Edit2");
    Edit2->setFixedWidth(110);
    kvPesquisa2 = new ui::TkvPesquisa(ui(), pnlEspecie);
    kvPesquisa2->setObjectName("kvPesquisa2");
    lblEspecie = new QLabel(pnlEspecie);
    especie->addWidget(new QLabel(QString::fromUtf8("Espécie de Cobrança"), pnlEspecie));
    especie->addWidget(Edit2);
    especie->addWidget(kvPesquisa2);
    especie->addWidget(lblEspecie, 1);
    grade->addWidget(pnlEspecie, 3, 0, 1, 4);
    grade->setColumnStretch(3, 1);
    linha->addLayout(grade, 1);

    rgLayout = new QGroupBox("Layout do Arquivo", cabecalho);
    rgLayout->setObjectName("rgLayout");
    auto* layouts = new QVBoxLayout(rgLayout);
    layouts->setSpacing(0);
    // Button ids 0 to 3 follow the order of the names below. atualiza checks the button whose id
    // equals the model's rgLayout.ItemIndex, so the list order must match the model's index.
    rgLayoutBotoes = new QButtonGroup(rgLayout);
    int i = 0;
    for (const char* nome : {"CNAB240 Febraban", "CNAB 400", "CNAB 444", "CNAB240 Autbank"}) {
        auto* rb = new QRadioButton(nome, rgLayout);
        rgLayoutBotoes->addButton(rb, i++);
        layouts->addWidget(rb);
    }
    // Display only: the layout is shown and cannot be picked here. FormShow disables it again
    // after HabilitaControles.
    rgLayout->setEnabled(false);
    linha->addWidget(rgLayout);
    cabecalho->setFixedHeight(109);
    corpoLayout()->addWidget(cabecalho);

    // The account lookup.
    auto& o = kvPesquisa1->VelmoriaOptions;
    // Lists the active accounts of the register's bank that belong to the company, or to a company
    // whose filial row points to it.
    o.setSQL("SELECT C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\" FROM "
             "ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND "
             "A.CODIGO_BANCO = :CODIGO_BANCO AND ((C.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR (C.CODIGO_EMPRESA IN "
             "(SELECT E.CODIGO_EMPRESA FROM ZELTA_FIS.FILIAL E WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))) AND "
             "C.ATIVA = 'S'");
    o.Connection = &conexao_;
    o.Result = 1;
    o.ResultDesc = 2;
    o.MsgNotFound = "Conta Não Encontrada";
    o.Description = lblConta;
    kvPesquisa1->setReturn(DBEContaCorrente);
    // Parameters are taken from the register's current row each time the lookup runs. A hidden
    // lookup gets none.
    kvPesquisa1->OnParam = [this](ui::TkvPesquisa& p) {
        if (!p.isVisible()) return;
        auto& reg = modelo_->registro().Main_CDS();
        p.VelmoriaOptions.setParam("CODIGO_BANCO", reg.value("CODIGO_BANCO"));
        p.VelmoriaOptions.setParam("CODIGO_EMPRESA", reg.value("CODIGO_EMPRESA"));
    };
    // The species lookup (banks with a CobreBemX account).
    auto& e = kvPesquisa2->VelmoriaOptions;
    // Lists the collection species of the register's bank.
    e.setSQL("SELECT id_especie_cobranca \"Código\", descricao \"Descrição\" FROM zelta_fin.especie_cobranca WHERE "
             "codigo_banco = :codigo_banco");
    e.Connection = &conexao_;
    e.Result = 1;
    e.ResultDesc = 2;
    e.Default = 2;
    e.MsgNotFound = "Espécie de Cobrança Não Encontrada";
    e.Description = lblEspecie;
    kvPesquisa2->setReturn(Edit2);
    // Only the bank code is bound, from the register's current row, and only while the lookup is
    // visible.
    kvPesquisa2->OnParam = [this](ui::TkvPesquisa& p) {
        if (!p.isVisible()) return;
        p.VelmoriaOptions.setParam("codigo_banco", modelo_->registro().Main_CDS().value("CODIGO_BANCO"));
    };
}

void TelaArquivoRetornoDetalhe::montaPainelLinhas() {
    auto* painel = new QWidget(pilha);
    painel->setObjectName("pnlLinhas");
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    // The classic look and the delegate let the cores callback in ligaGrades decide every row
    // colour, selection included.
    DtvRetorno = new ui::Grade(painel);
    DtvRetorno->setObjectName("DtvRetorno");
    DtvRetorno->classica = true;
    DtvRetorno->setItemDelegate(new DelegadoSemSelecao(DtvRetorno));
    // Alternating colours are off so that row backgrounds come only from the model's colours.
    DtvRetorno->setAlternatingRowColors(false);
    h->addWidget(DtvRetorno, 1);
    pnlBotoesLaterais = new QWidget(painel);
    pnlBotoesLaterais->setObjectName("pnlBotoesLaterais");
    auto* lateral = new QVBoxLayout(pnlBotoesLaterais);
    lateral->setContentsMargins(0, 0, 0, 0);
    B_Corrige = botao(pnlBotoesLaterais, "B_Corrige", "&Corrige", "Corrige Retorno");
    B_Detalhes = botao(pnlBotoesLaterais, "B_Detalhes", "&Detalhes");
    B_Excluir = botao(pnlBotoesLaterais, "B_Excluir", "&Excluir");
    for (auto* b : {B_Corrige, B_Detalhes, B_Excluir}) lateral->addWidget(b);
    lateral->addStretch(1);
    h->addWidget(pnlBotoesLaterais);
    v->addLayout(h, 1);

    auto* rodape = new QHBoxLayout;
    // The legend's red and grey match the Vermelho and Cinza text colours that ligaGrades maps
    // from the model.
    rodape->addWidget(quadrado(painel, Qt::red));
    rodape->addWidget(new QLabel(QString::fromUtf8("Título já liquidado"), painel));
    rodape->addSpacing(12);
    rodape->addWidget(quadrado(painel, kCinza));
    rodape->addWidget(new QLabel(QString::fromUtf8("Linha excluída"), painel));
    rodape->addSpacing(12);
    lblTotais = new QLabel(painel);
    lblTotais->setObjectName("lblTotais");
    rodape->addWidget(lblTotais);
    rodape->addStretch(1);
    // Hidden until the model's progressoVisivel shows it in atualiza, or UiDaTela's progressShow
    // shows it directly.
    pbImportacao = new QProgressBar(painel);
    pbImportacao->setObjectName("pbImportacao");
    pbImportacao->setMaximumWidth(220);
    pbImportacao->hide();
    rodape->addWidget(pbImportacao);
    v->addLayout(rodape);

    auto* selecao = new QHBoxLayout;
    B_SelecionarTodos = botao(painel, "B_SelecionarTodos", "Selecionar Todos");
    B_DesmarcarTodos = botao(painel, "B_DesmarcarTodos", "Desmarcar Todos");
    B_InverterSelecao = botao(painel, "B_InverterSelecao", QString::fromUtf8("Inverter Seleção").toUtf8().constData());
    B_Exportar = botao(painel, "B_Exportar", "Exportar");
    for (auto* b : {B_SelecionarTodos, B_DesmarcarTodos, B_InverterSelecao}) selecao->addWidget(b);
    selecao->addStretch(1);
    selecao->addWidget(B_Exportar);
    v->addLayout(selecao);
    pilha->addWidget(painel);
}

void TelaArquivoRetornoDetalhe::montaPainelPlugBoleto() {
    pnlPlugBoleto = new QWidget(pilha);
    pnlPlugBoleto->setObjectName("pnlPlugBoleto");
    auto* v = new QVBoxLayout(pnlPlugBoleto);
    v->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QString::fromUtf8("<b>PlugBoleto</b> — situação:"), pnlPlugBoleto));
    lblSituacaoPlugBoleto = new QLabel(pnlPlugBoleto);
    lblSituacaoPlugBoleto->setObjectName("lblSituacaoPlugBoleto");
    topo->addWidget(lblSituacaoPlugBoleto);
    topo->addStretch(1);
    // Hidden until the PlugBoleto panel's LBL_SituacaoProcessamentoVisivel turns it on in
    // atualiza.
    LBL_SituacaoProcessamento = new QLabel(pnlPlugBoleto);
    LBL_SituacaoProcessamento->setObjectName("LBL_SituacaoProcessamento");
    LBL_SituacaoProcessamento->setStyleSheet("color: navy; font-weight: bold;");
    LBL_SituacaoProcessamento->hide();
    topo->addWidget(LBL_SituacaoProcessamento);
    v->addLayout(topo);
    CXG_RetornoPlugBoleto = new ui::Grade(pnlPlugBoleto);
    CXG_RetornoPlugBoleto->setObjectName("CXG_RetornoPlugBoleto");
    v->addWidget(CXG_RetornoPlugBoleto, 1);
    auto* botoes = new QHBoxLayout;
    B_ConsultaRetornoPlugBoleto = botao(pnlPlugBoleto, "B_ConsultaRetornoPlugBoleto", "Consultar");
    B_ExcluiTituloPlugBoleto = botao(pnlPlugBoleto, "B_ExcluiTituloPlugBoleto", "Excluir", "Excluir Registro");
    B_MarcarTodosPlugBoleto =
        botao(pnlPlugBoleto, "B_MarcarTodosPlugBoleto", "Selecionar Todos", "Selecionar Todos Plug Boleto");
    B_DesmarcarTodosPlugBoleto =
        botao(pnlPlugBoleto, "B_DesmarcarTodosPlugBoleto", "Desmarcar Todos", "Desmarcar Todos Boletos");
    B_InverterSelecaoPlugBoleto =
        botao(pnlPlugBoleto, "B_InverterSelecaoPlugBoleto", "Inverter Seleção", "Inverter Seleção");
    for (auto* b : {B_ConsultaRetornoPlugBoleto, B_ExcluiTituloPlugBoleto, B_MarcarTodosPlugBoleto,
                    B_DesmarcarTodosPlugBoleto, B_InverterSelecaoPlugBoleto})
        botoes->addWidget(b);
    botoes->addStretch(1);
    // The bar UiDaTela uses while the PlugBoleto panel is in front.
    pbPlugBoleto = new QProgressBar(pnlPlugBoleto);
    pbPlugBoleto->setObjectName("pbPlugBoleto");
    pbPlugBoleto->setMaximumWidth(220);
    pbPlugBoleto->hide();
    botoes->addWidget(pbPlugBoleto);
    v->addLayout(botoes);
    pilha->addWidget(pnlPlugBoleto);
}

void TelaArquivoRetornoDetalhe::ligaGrades() {
    const char* const kBanda = "Pressione <F3> para pesquisar nas colunas Destacadas";
    // The line grid is bound straight to the model's cdsRetorno dataset.
    auto& linhas = modelo_->cdsRetorno();
    std::vector<ui::ColunaGrade> colunas = {
        caixa("SELECIONA", "Excluir"),
        coluna("LINHA", "Linha", kDireita),
        coluna("SEQUENCIAL_TITULO_RECEBER", "Chave Título", kDireita),
        coluna("NUMERO_CONTA_CORRENTE", "Nº C/C", kDireita),
        coluna("DIGITO_CONTA_CORRENTE", "Dig. C/C"),
        coluna("NUMERO_AGENCIA", "Nº Agência", kDireita),
        coluna("DIGITO_AGENCIA", "Dig. Agência"),
        coluna("NUMERO_TITULO", "Nº Título"),
        coluna("NOSSO_NUMERO", "Nosso Nº"),
        coluna("NOSSO_NUMERO_CORRESPONDENTE", "Nosso Nº Corresp."),
        coluna("CODIGO_OCORRENCIA", "Ocorrência", kDireita),
        coluna("DESCRICAO_OCORRENCIA", "Descrição da Ocorrência"),
        coluna("CARTEIRA_TITULO", "Carteira Título"),
        coluna("CARTEIRA_BANCO", "Carteira Banco"),
        coluna("VALOR_PAGO", "Valor Pago", kDireita, kMoeda),
        coluna("VALOR_DESPESA", "Valor Despesas", kDireita, kMoeda),
        coluna("VALOR_ACRESCIMO", "Valor Acréscimo", kDireita, kMoeda),
        coluna("VALOR_DESCONTO", "Valor Desconto", kDireita, kMoeda),
        coluna("VALOR_BRUTO", "Valor Bruto", kDireita, kMoeda),
        coluna("MOTIVO_PROTESTO", "Motivo Protesto"),
        coluna("VALOR_ENCARGOS", "Valor Encargos", kDireita, kMoeda),
        coluna("CODIGO_EMPRESA_BANCO", "Cód. da Empresa no Banco", kDireita, "0"),
        coluna("IDENTIFICACAO_EMPRESA", "Id. da Empresa Cobradora"),
        coluna("DATA_CREDITO", "Data Crédito"),
        coluna("DATA_MOVIMENTO", "Data Movimento"),
        coluna("DATA_BAIXA", "Data Baixa"),
        coluna("SEU_NUMERO", "Seu Nº"),
        coluna("OBS_IMPORTACAO", "Observação da Importação"),
        coluna("MOTIVO_REJEICAO", "Motivo Rejeição"),
        coluna("DESC_SITUACAO", "Situação"),
        coluna("IDENTIFICADOR_TITULO_BANCO", "Identificador Título Factoring", kDireita),
    };
    // The columns F3 acts on stand out.
    for (int c : {2, 3}) colunas[static_cast<std::size_t>(c)].fundo = QColor(0xFF, 0xF4, 0xC0);
    // The band text is the hint for F3, which TeclaF3 below handles on the key column.
    DtvRetorno->liga(linhas, colunas, {QString::fromUtf8(kBanda)});
    auto* m = DtvRetorno->modelo();
    // Rows whose dataset position cannot be found keep the default colours. For the rest, the
    // model picks text colour and selection fill from the row and from whether it is the current
    // index. The fill is only set when asked for.
    m->cores = [this](int linha) {
        ui::CoresLinha cores;
        const auto* mod = DtvRetorno->modelo();
        const auto ds = mod->linhaDataSet(linha);
        if (!ds) return cores;
        const bool selecionada = DtvRetorno->currentIndex().isValid() && DtvRetorno->currentIndex().row() == linha;
        const CorLinhaRetorno c = modelo_->corLinha(*ds, selecionada);
        switch (c.texto) {
            case CorTextoLinha::Preto: cores.texto = QColor(Qt::black); break;
            case CorTextoLinha::Vermelho: cores.texto = QColor(Qt::red); break;
            case CorTextoLinha::Cinza: cores.texto = kCinza; break;
            case CorTextoLinha::Branco: cores.texto = QColor(Qt::white); break;
        }
        if (c.fundoSelecao) cores.fundo = kFundoSelecao;
        return cores;
    };
    // Only cells of the dataset's current row are editable. Whether a column is editable is left
    // to the model, by field name.
    m->editavel = [this](int linha, int col) {
        const auto* mod = DtvRetorno->modelo();
        const auto ds = mod->linhaDataSet(linha);
        auto& dados = modelo_->cdsRetorno();
        if (!ds || dados.currentRow() != ds) return false;
        return modelo_->podeEditarColuna(mod->colunas()[static_cast<std::size_t>(col)].campo);
    };
    // The dataset is moved onto the edited row before EditaLinha writes the field. atualiza runs
    // after the protected block, so it runs whether or not the edit threw.
    m->aoEditar = [this](int linha, int col, const Variant& valor) {
        ui::executaProtegido(ui(), [&] {
            const auto* mod = DtvRetorno->modelo();
            const auto ds = mod->linhaDataSet(linha);
            if (!ds) return;
            auto& dados = modelo_->cdsRetorno();
            if (dados.currentRow() != ds) dados.gotoRow(*ds);
            modelo_->EditaLinha(mod->colunas()[static_cast<std::size_t>(col)].campo, valor);
        });
        atualiza();
    };
    // Typing or pressing the edit key on a selected cell starts an edit, subject to the editavel
    // callback.
    DtvRetorno->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                QAbstractItemView::SelectedClicked);
    auto* cab = DtvRetorno->horizontalHeader();
    cab->setSectionResizeMode(QHeaderView::Interactive);
    cab->setMinimumSectionSize(40);
    DtvRetorno->resizeColumnsToContents();
    // A double click opens the detail only when B_Detalhes is enabled, the same rule as the
    // button.
    DtvRetorno->aoDuploClique = [this] {
        if (B_Detalhes->isEnabled()) B_Detalhes->click();
    };
    // F3 acts only in column 2 (Chave Título). It returns false elsewhere, so the key reaches the
    // grid as usual.
    new TeclaF3(DtvRetorno, [this] {
        if (DtvRetorno->currentIndex().column() != 2) return false;
        acao([this] { modelo_->B_ChaveTituloClick(); });
        return true;
    });

    auto& painel = modelo_->painelPlugBoleto();
    ui::ColunaGrade exclui("SELECIONA_EXCLUI", "Excluir", -1, Qt::AlignCenter);
    exclui.caixa = true;
    CXG_RetornoPlugBoleto->liga(painel.CDS_RetornoPlugBoleto(),
                                {exclui,
                                 {"SEQUENCIAL_TITULO_RECEBER", QString::fromUtf8("Chave Título"), -1, kDireita},
                                 {"NUMERO_TITULO", QString::fromUtf8("Número Título")},
                                 {"DESC_CONCILIADO", "Conciliado"},
                                 {"NUMERO_CONTA_CORRENTE", "Conta", -1, kDireita},
                                 {"NUMERO_AGENCIA", QString::fromUtf8("Agência"), -1, kDireita},
                                 {"NOSSO_NUMERO", QString::fromUtf8("Nosso Número")},
                                 {"CODIGO_CLIENTE", "Cliente", -1, kDireita},
                                 {"RAZAO_SOCIAL", QString::fromUtf8("Razão Social")},
                                 {"CODIGO_OCORRENCIA", "Ocorrencia", -1, kDireita},
                                 {"DESCRICAO_OCORRENCIA", QString::fromUtf8("Descrição")},
                                 {"CARTEIRA_TITULO", "Carteira"}});
    auto* mp = CXG_RetornoPlugBoleto->modelo();
    // Only the check-box column can be edited, and only when the model is not read-only.
    mp->editavel = [this](int, int col) { return col == 0 && !modelo_->somenteLeitura; };
    // The tick is written to the dataset with an Edit, setValue and Post cycle on the row behind
    // the grid line. Any error goes through ui::executaProtegido.
    mp->aoEditar = [this](int linha, int, const Variant& valor) {
        ui::executaProtegido(ui(), [&] {
            auto& ds = modelo_->painelPlugBoleto().CDS_RetornoPlugBoleto();
            const auto r = CXG_RetornoPlugBoleto->modelo()->linhaDataSet(linha);
            if (!r) return;
            if (ds.currentRow() != r) ds.gotoRow(*r);
            ds.Edit();
            ds.setValue("SELECIONA_EXCLUI", valor);
            ds.Post();
        });
    };
    CXG_RetornoPlugBoleto->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // The error grid is bound to the same log dataset as the log window's error grid.
    grdErros->liga(modelo_->log().cdsErros(), {{"LINHA", "Linha", -1, kDireita}, {"MENSAGEM", "Mensagem de Erro"}});
    grdErros->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdErros->horizontalHeader()->setStretchLastSection(true);
}

void TelaArquivoRetornoDetalhe::ligaAcoes() {
    auto& m = *modelo_;
    // The toolbar buttons run through acao, which rethrows. They are not wrapped in
    // executaProtegido here, unlike the buttons bound through clique below.
    B_ImportarArquivo->OnClick = [this] { acao([this] { modelo_->B_ImportarArquivoClick(); }); };
    B_ProcessarRetorno->OnClick = [this] { acao([this] { modelo_->B_ProcessarRetornoClick(); }); };
    B_Log->OnClick = [this] { abreLog(); };
    // Binds a button's clicked signal to acao inside ui::executaProtegido, so the busy guard
    // applies and the exception acao rethrows goes to ui::executaProtegido.
    auto clique = [this](QPushButton* b, std::function<void()> corpo) {
        connect(b, &QPushButton::clicked, this, [this, corpo = std::move(corpo)] {
            ui::executaProtegido(ui(), [&] { acao(corpo); });
        });
    };
    // m and p are references into *modelo_, which lives as long as the window.
    clique(B_Excluir, [&m] { m.B_ExcluirClick(); });
    clique(B_Corrige, [&m] { m.B_CorrigeClick(); });
    clique(B_Detalhes, [this] { abreDetalheTitulo(); });
    clique(B_SelecionarTodos, [&m] { m.SelecionaLinhas(SelecaoLinhas::Todos); });
    clique(B_DesmarcarTodos, [&m] { m.SelecionaLinhas(SelecaoLinhas::Nenhum); });
    clique(B_InverterSelecao, [&m] { m.SelecionaLinhas(SelecaoLinhas::Inverte); });
    clique(B_Exportar, [this] {
        if (modelo_->temLinhaAtual()) ui::ExportaGridExcel(ui(), *DtvRetorno);
    });
    auto& p = m.painelPlugBoleto();
    clique(B_ConsultaRetornoPlugBoleto, [&p] { p.B_ConsultaRetornoPlugBoletoClick(); });
    clique(B_ExcluiTituloPlugBoleto, [&p] { p.B_ExcluiTituloPlugBoletoClick(); });
    clique(B_MarcarTodosPlugBoleto, [&p] { p.B_MarcarTodosPlugBoletoClick(); });
    clique(B_DesmarcarTodosPlugBoleto, [&p] { p.B_DesmarcarTodosPlugBoletoClick(); });
    clique(B_InverterSelecaoPlugBoleto, [&p] { p.B_InverterSelecaoPlugBoletoClick(); });
    // The register is switched into Edit when it is browsing, so the server time can be written to
    // DATA.
    clique(btnAgora, [this] {
        auto& reg = modelo_->registro().Main_CDS();
        if (reg.State() == db::DataSetState::Browse) reg.Edit();
        reg.setValue("DATA", data::DataHoraServidor(conexao_));
    });
    connect(edtData, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& d) {
        // atualiza sets the editor's value, which also fires this signal; the flag stops that from
        // being written back as a user edit.
        if (atualizando_) return;
        ui::executaProtegido(ui(), [&] {
            auto& reg = modelo_->registro().Main_CDS();
            if (reg.State() == db::DataSetState::Browse) reg.Edit();
            reg.setValue("DATA", deQDateTime(d));
        });
    });
    // The account field: its exit handling, and the lookup's click.
    auto saiConta = [this] {
        ui::executaProtegido(ui(), [this] {
            auto& reg = modelo_->registro().Main_CDS();
            // Returns at once when the field is disabled, read-only, or being filled by atualiza.
            if (!DBEContaCorrente->isEnabled() || DBEContaCorrente->isReadOnly() || atualizando_) return;
            // Text that does not parse as a number, including an empty field, stores NUMERO_CONTA
            // as null.
            const auto numero = parseNumber(DBEContaCorrente->text().trimmed().toStdString());
            const Variant novo = numero ? Variant(*numero) : Variant::null();
            if (reg.State() == db::DataSetState::Browse) reg.Edit();
            reg.setValue("NUMERO_CONTA", novo);
            modelo_->DBEContaCorrenteExit();
        });
        // Refreshes even when the protected block failed, so the header shows the model's current
        // state.
        atualiza();
    };
    connect(DBEContaCorrente, &QLineEdit::editingFinished, this, saiConta);
    // A click on the lookup runs the same exit handling as leaving the field.
    kvPesquisa1->OnClick = saiConta;
    // The species code is taken trimmed from the field when editing ends or the lookup is clicked.
    connect(Edit2, &QLineEdit::editingFinished, this,
            [this] { modelo_->especieCobranca = Edit2->text().trimmed().toStdString(); });
    kvPesquisa2->OnClick = [this] { modelo_->especieCobranca = Edit2->text().trimmed().toStdString(); };
    // Any state change the model reports refreshes the whole screen.
    m.aoMudarEstado = [this] { atualiza(); };
    // "&Corrige" and "&Detalhes" follow the current line.
    DtvRetorno->modelo()->aoMudarCorrente = [this, anterior = DtvRetorno->modelo()->aoMudarCorrente] {
        if (anterior) anterior();
        B_Corrige->setEnabled(modelo_->B_Corrige.Enabled && !ocupado());
        DtvRetorno->viewport()->update();
    };
    // A close already refused elsewhere is left alone; otherwise the model's close handling runs
    // under protection.
    OnClose = [this](bool& podeFechar) {
        if (!podeFechar) return;
        ui::executaProtegido(ui(), [this] { modelo_->FormClose(); });
    };
}

// A call while busy is dropped. This matters because window messages run during long work and
// could start a second action.
void TelaArquivoRetornoDetalhe::acao(const std::function<void()>& corpo) {
    if (ocupado()) return;
    marcaOcupado(true);
    std::exception_ptr erro;
    try {
        corpo();
    } catch (...) {
        // The exception is held until the busy mark is removed and the screen refreshed, then
        // rethrown to the caller.
        erro = std::current_exception();
    }
    marcaOcupado(false);
    atualiza();
    if (erro) std::rethrow_exception(erro);
}

void TelaArquivoRetornoDetalhe::marcaOcupado(bool sim) {
    // A nesting counter clamped at zero. For example, true, true, false leaves 1 and the screen
    // stays locked; a second false frees it.
    ocupado_ += sim ? 1 : -1;
    if (ocupado_ < 0) ocupado_ = 0;
    // Window messages run between lines: nothing else may start meanwhile.
    const bool livre = ocupado_ == 0;
    ToolBar1->setEnabled(livre);
    for (QWidget* w : {static_cast<QWidget*>(pnlBotoesLaterais), static_cast<QWidget*>(B_SelecionarTodos),
                       static_cast<QWidget*>(B_DesmarcarTodos), static_cast<QWidget*>(B_InverterSelecao),
                       static_cast<QWidget*>(B_Exportar), static_cast<QWidget*>(DtvRetorno)})
        w->setEnabled(livre);
    // When the screen becomes free, these two are not turned back on here; atualiza sets them
    // again from the model.
    if (!livre) {
        B_ImportarArquivo->setEnabled(false);
        B_ProcessarRetorno->setEnabled(false);
    }
}

void TelaArquivoRetornoDetalhe::closeEvent(QCloseEvent* evento) {
    // Closing is refused while an action is running.
    if (ocupado()) {
        evento->ignore();
        return;
    }
    DetailGrid7::closeEvent(evento);
}

void TelaArquivoRetornoDetalhe::FormShow() {
    // The model's FormShow runs protected; if it fails, the widgets are still set from whatever
    // state the model has.
    ui::executaProtegido(ui(), [this] { modelo_->FormShow(); });
    auto& m = *modelo_;
    // HabilitaControles of the screen's state, then what that state enables.
    HabilitaControles(this, !m.somenteLeitura);
    for (QAction* a : Detail_PopupMenu->actions())
        if (a->objectName() == "miNovo" || a->objectName() == "miGrava") a->setEnabled(!m.somenteLeitura);
    B_Novo->setEnabled(!m.somenteLeitura);
    B_Sair->setEnabled(true);
    B_Log->setEnabled(true);
    rgLayout->setEnabled(false);
    DtvRetorno->resizeColumnsToContents();
    atualiza();
}

void TelaArquivoRetornoDetalhe::atualiza() {
    // Setting widget values fires their signals, and those handlers check this flag so they do not
    // write back into the model.
    if (atualizando_) return;
    atualizando_ = true;
    auto& m = *modelo_;
    auto& reg = m.registro().Main_CDS();
    // Without an active register row, date, bank and account keep the values they showed before.
    const bool temRegistro = reg.Active() && reg.currentRow().has_value();
    if (temRegistro) {
        edtData->setDateTime(reg.isNull("DATA") ? QDateTime() : paraQDateTime(reg.asDateTime("DATA")));
        lblBanco->setText(q(reg.asString("NOME_BANCO")));
        // The account number is read as a float and shown through formatNumber; null shows an
        // empty field.
        DBEContaCorrente->setText(reg.isNull("NUMERO_CONTA") ? QString() : q(formatNumber(reg.asFloat("NUMERO_CONTA"))));
    }
    lblArquivo->setText(q(m.log().arquivo()));
    lblConta->setText(q(m.nomeContaCorrente));
    if (auto* b = rgLayoutBotoes->button(m.rgLayout.ItemIndex)) b->setChecked(true);
    // The species row shows only when the model wants both the species and the lower header
    // visible.
    pnlEspecie->setVisible(m.especieVisivel && m.cabecalhoInferiorVisivel);
    const bool livre = !ocupado();
    const bool edita = !m.somenteLeitura;
    edtData->setEnabled(edita);
    btnAgora->setEnabled(edita);
    DBEContaCorrente->setEnabled(m.DBEContaCorrente.Enabled);
    // A disabled account field is also read-only, so HabilitaControles and saiConta see the same
    // state.
    DBEContaCorrente->setReadOnly(!m.DBEContaCorrente.Enabled);
    kvPesquisa1->setEnabled(m.DBEContaCorrente.Enabled);
    Edit2->setReadOnly(!edita);
    kvPesquisa2->setEnabled(edita);

    // Import and processing need both a free screen and the model's permission.
    B_ImportarArquivo->setEnabled(livre && m.B_ImportarArquivo.Enabled);
    B_ProcessarRetorno->setEnabled(livre && m.B_ProcessarRetorno.Enabled);
    B_Grava->setEnabled(m.B_Grava.Enabled);
    B_Novo->setEnabled(edita);
    B_Excluir->setEnabled(m.B_Excluir.Enabled);
    B_Detalhes->setEnabled(m.B_Detalhes.Enabled);
    B_Corrige->setEnabled(m.B_Corrige.Enabled);
    for (auto* b : {B_SelecionarTodos, B_DesmarcarTodos, B_InverterSelecao}) {
        b->setEnabled(edita);
        b->setVisible(m.botoesSelecaoVisiveis);
    }
    B_Exportar->setEnabled(true);
    B_Exportar->setVisible(m.botoesSelecaoVisiveis);
    pnlBotoesLaterais->setVisible(m.botoesSelecaoVisiveis);
    // Page 0 is the line panel built by montaPainelLinhas.
    pilha->setCurrentWidget(m.painelPlugBoletoFrente ? pnlPlugBoleto : pilha->widget(0));
    pbImportacao->setVisible(m.progressoVisivel);

    auto& p = m.painelPlugBoleto();
    // The PlugBoleto buttons need both edit rights and the panel model's permission.
    B_ConsultaRetornoPlugBoleto->setEnabled(edita && p.B_ConsultaRetornoPlugBoleto.Enabled);
    B_ExcluiTituloPlugBoleto->setEnabled(edita && p.B_ExcluiTituloPlugBoleto.Enabled);
    B_MarcarTodosPlugBoleto->setEnabled(edita && p.B_MarcarTodosPlugBoleto.Enabled);
    B_DesmarcarTodosPlugBoleto->setEnabled(edita && p.B_DesmarcarTodosPlugBoleto.Enabled);
    B_InverterSelecaoPlugBoleto->setEnabled(edita && p.B_InverterSelecaoPlugBoleto.Enabled);
    lblSituacaoPlugBoleto->setText(q(p.situacao));
    LBL_SituacaoProcessamento->setText(q(p.LBL_SituacaoProcessamento));
    LBL_SituacaoProcessamento->setVisible(p.LBL_SituacaoProcessamentoVisivel);
    pbPlugBoleto->setVisible(p.progressoVisivel);

    const TotaisLinhas t = m.totais();
    // The totals come from the model. For example, 12 lines with 2 ignored show "12 linha(s), 2
    // ignorada(s)" followed by the paid value, formatted with formatFixed to two decimals.
    lblTotais->setText(QString::fromUtf8("%1 linha(s), %2 ignorada(s) — Valor Pago: %3")
                           .arg(t.linhas)
                           .arg(t.ignoradas)
                           .arg(q("R$ " + formatFixed(t.valorPago, 2, true))));
    DtvRetorno->viewport()->update();
    atualizando_ = false;
}

void TelaArquivoRetornoDetalhe::abreDetalheTitulo() {
    // Does nothing without the model's permission or a current line, so the double click and the
    // button share one rule.
    if (!modelo_->B_Detalhes.Enabled || !modelo_->temLinhaAtual()) return;
    auto tela = std::make_unique<TelaDetalheTitulo>(conexao_, ui(), this);
    tela->modelo().chave_titulo = modelo_->chaveTituloAtual();
    // A test can replace running the modal dialog. Either way the dialog is destroyed when this
    // returns.
    if (executaDetalheTitulo)
        executaDetalheTitulo(*tela);
    else
        tela->exec();
}

void TelaArquivoRetornoDetalhe::abreLog() {
    // The log window reads the model's log datasets through its reference to the model.
    auto tela = std::make_unique<TelaLogRetorno>(ui(), *modelo_, this);
    if (executaLog)
        executaLog(*tela);
    else
        tela->exec();
}

std::optional<Variant> TelaArquivoRetornoDetalhe::pesquisaTitulo(const std::string& sql) {
    ui::TF_PesquisaGlobal dialogo(conexao_, ui(), false, this);
    // A test can replace how the search dialog is run.
    if (executaPesquisa) dialogo.executa = executaPesquisa;
    Variant resultado;
    // A cancelled search or a null or empty choice gives nothing, so the model's caller can tell
    // "no title chosen" apart from a value.
    if (!dialogo.Open(sql, 1, resultado, "", ui::EstiloPesquisa::pgWordSearch, 3, 2) || resultado.isNullOrEmpty())
        return std::nullopt;
    return resultado;
}

}  // namespace cob::retorno_ui::telas
