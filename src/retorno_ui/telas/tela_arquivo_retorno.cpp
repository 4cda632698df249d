/*
 * Builds the return file register window and its attention window on the EntryGrid7 framework. The
 * register copies its filters (company, bank, period) into the model, which queries the returns
 * shown in the grid. The attention group shows while the model reports pending returns. The data
 * control opens the detail screen for new and changed rows. The attention window lists those
 * pending returns for the selected company; a double click copies one into the register's filters,
 * searches again and closes.
 */
#include "retorno_ui/telas/tela_arquivo_retorno.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/format_settings.h"
#include "db/client_dataset.h"
#include "ui/exporta_grid.h"
#include "ui/protegido.h"

namespace cob::retorno_ui::telas {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Only the date part is converted; deQDate builds a DateTime from year, month and day alone.
QDate paraQDate(DateTime d) { return QDate(d.year(), d.month(), d.day()); }
DateTime deQDate(const QDate& d) { return DateTime::fromDate(d.year(), d.month(), d.day()); }

constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

QDateEdit* campoData(QWidget* pai, const char* nome) {
    auto* e = new QDateEdit(pai);
    e->setObjectName(nome);
    e->setCalendarPopup(true);
    // Qt's format letters: MM is the month.
    e->setDisplayFormat("dd/MM/yyyy");
    return e;
}

// Runs `acao` when the widget loses the focus to another control.
class AoSair : public QObject {
public:
    // The widget is the filter's parent, so the filter is deleted with it unless deleted first.
    AoSair(QWidget* alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) {
        alvo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const auto r = static_cast<QFocusEvent*>(e)->reason();
            // A focus lost because the window was deactivated or a popup opened does not count as
            // leaving. Example: opening the combo's own list does not run the action.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) acao_();
        }
        // Returning false lets the focus event reach the widget as usual.
        return false;
    }

private:
    std::function<void()> acao_;
};

}  // namespace

// --- the register ---------------------------------------------------------------

TelaArquivoRetorno::TelaArquivoRetorno(db::Connection& conexao, Ui& ui, ResolvedorExport resolvedor, QWidget* parent)
    : EntryGrid7(ui, conexao, parent), kvDataControl(ui, this), modelo_(conexao, ui) {
    setObjectName("F_ArquivoRetorno");
    setWindowTitle("Arquivo de Retorno");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // The register's "&Exclui" is the framework's ignore button; the
    // framework's delete button and menu entry stay hidden (the data control
    // still uses the button).
    btnIgnorado->setText("&Exclui");
    btnIgnorado->show();
    B_Exclui->hide();
    miExclui->setVisible(false);
    miExclui->setShortcut(QKeySequence());
    miLocalizarRegistro = adicionaItem(Main_PopupMenu, "miLocalizarRegistro", "&Localizar",
                                       QKeySequence(Qt::CTRL | Qt::Key_L));
    // insertAction places the new entry before the given one, so the menu reads Exclui, Localizar,
    // then the framework's miLocalizar.
    Main_PopupMenu->insertAction(miLocalizar, miLocalizarRegistro);
    miExcluiRetorno = adicionaItem(Main_PopupMenu, "miExcluiRetorno", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Main_PopupMenu->insertAction(miLocalizarRegistro, miExcluiRetorno);

    // Filters.
    auto* filtros = new QWidget(corpo());
    auto* linha = new QHBoxLayout(filtros);
    linha->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbEmpresa = new QComboBox(filtros);
    cbEmpresa->setObjectName("cbEmpresa");
    cbEmpresa->setMinimumWidth(320);
    form->addRow("Empresa", cbEmpresa);
    auto* banco = new QHBoxLayout;
    nedtCodBanco = new ui::TNumEdit(filtros);
    nedtCodBanco->setObjectName("nedtCodBanco");
    // Whole bank codes, shown without thousands separators.
    nedtCodBanco->setDecimals(0);
    nedtCodBanco->ShowSeparator = false;
    nedtCodBanco->Alignment = kDireita;
    nedtCodBanco->setValue(0);
    nedtCodBanco->setFixedWidth(70);
    // Tied to nedtCodBanco by setReturn and to lblBanco by Description below.
    kvPesquisa1 = new ui::TkvPesquisa(ui, filtros);
    kvPesquisa1->setObjectName("kvPesquisa1");
    lblBanco = new QLabel(filtros);
    lblBanco->setObjectName("lblBanco");
    lblBanco->setMinimumWidth(220);
    banco->addWidget(nedtCodBanco);
    banco->addWidget(kvPesquisa1);
    banco->addWidget(lblBanco, 1);
    form->addRow("Banco", banco);
    auto* periodo = new QHBoxLayout;
    edtDataInicial = campoData(filtros, "edtDataInicial");
    edtDataFinal = campoData(filtros, "edtDataFinal");
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(new QLabel("a", filtros));
    periodo->addWidget(edtDataFinal);
    periodo->addStretch(1);
    form->addRow("Período", periodo);
    linha->addLayout(form);
    linha->addStretch(1);

    // Hidden until MostraGrupoAtencao is told that returns are pending.
    grpAtencao = new QGroupBox(" Atenção ", filtros);
    grpAtencao->setObjectName("grpAtencao");
    auto* atencao = new QVBoxLayout(grpAtencao);
    lblAtencao = new QLabel("Exitem arquivos de retornos pendentes de processamento.", grpAtencao);
    lblAtencao->setStyleSheet("color: red; font-weight: bold;");
    lblAtencao->setWordWrap(true);
    btnVerificarCasos = new QPushButton("Verificar Casos", grpAtencao);
    btnVerificarCasos->setObjectName("btnVerificarCasos");
    atencao->addWidget(lblAtencao);
    atencao->addWidget(btnVerificarCasos, 0, Qt::AlignRight);
    grpAtencao->setMaximumWidth(300);
    linha->addWidget(grpAtencao);
    corpoLayout()->addWidget(filtros);

    grdRetornoPrincipal = new ui::Grade(corpo());
    grdRetornoPrincipal->setObjectName("grdRetornoPrincipal");
    corpoLayout()->addWidget(grdRetornoPrincipal, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnExportar = new QPushButton("Exportar", corpo());
    btnExportar->setObjectName("btnExportar");
    rodape->addWidget(btnExportar);
    corpoLayout()->addLayout(rodape);

    // The register's dataset and grid.
    auto& ds = modelo_.Main_CDS();
    setMainCds(ds);
    grdRetornoPrincipal->liga(ds,
                              {{"SEQUENCIAL_RETORNO", "Nº Retorno", 0, kDireita},
                               {"DATA", "Data", 0},
                               {"NOME_ARQUIVO", "Nome do Arquivo", 0},
                               {"SITUACAO", "Situação", 0},
                               {"REGISTROS_IMPORTADOS", "Importados", 1, kDireita},
                               {"REGISTROS_REJEITADOS", "Rejeitados", 1, kDireita},
                               {"REGISTROS_EXCLUIDOS", "Ignorado", 1, kDireita},
                               {"TOTAL_REGISTROS", "Total", 1, kDireita}},
                              {"", "Registros"});
    // Columns sized to the grid: the file name takes what the others leave.
    auto* cabecalho = grdRetornoPrincipal->horizontalHeader();
    cabecalho->setStretchLastSection(false);
    cabecalho->setMinimumSectionSize(60);
    // Number, date and situation fit their contents; the four count columns stay at 82 pixels
    // each.
    for (int c : {0, 1, 3}) cabecalho->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int c = 4; c < 8; ++c) {
        cabecalho->setSectionResizeMode(c, QHeaderView::Fixed);
        cabecalho->resizeSection(c, 82);
    }
    grdRetornoPrincipal->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdRetornoPrincipal, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Main_PopupMenu->exec(grdRetornoPrincipal->viewport()->mapToGlobal(p)); });
    // Each row's text colour comes from its situation text through corSituacao; a missing value
    // counts as an empty text.
    grdRetornoPrincipal->modelo()->cores = [this](int linha) {
        ui::CoresLinha cores;
        const auto* m = grdRetornoPrincipal->modelo();
        const int coluna = 3;  // Situação
        const Variant* v = m->valor(linha, coluna);
        switch (TF_ArquivoRetorno::corSituacao(v ? v->toString() : std::string())) {
            case CorSituacao::Cinza: cores.texto = QColor(0x80, 0x80, 0x80); break;
            case CorSituacao::Vermelho: cores.texto = QColor(Qt::red); break;
            case CorSituacao::Normal: cores.texto = QColor(Qt::black); break;
        }
        return cores;
    };
    // A double click does what the Altera button does.
    grdRetornoPrincipal->aoDuploClique = [this] { B_Altera->click(); };
    setGradeImpressao(grdRetornoPrincipal, "Arquivo de Retorno");

    // The bank lookup.
    auto& o = kvPesquisa1->VelmoriaOptions;
    o.setSQL("SELECT B.NOME \"Nome\", B.CODIGO_BANCO \"Código\" FROM ZELTA_FIN.BANCO B WHERE "
             "B.RETORNO_COBRANCA_ELETRONICA IS NOT NULL UNION SELECT DISTINCT B.NOME \"Nome\", B.CODIGO_BANCO "
             "\"Código\" FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A, ZELTA_FIN.CONTA_CORRENTE C WHERE "
             "B.CODIGO_BANCO = A.CODIGO_BANCO AND A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA AND "
             "C.UTILIZA_COBREBEMX = 1");
    o.Connection = &conexao;
    // The lookup writes the chosen code into nedtCodBanco through setReturn and its name into
    // lblBanco.
    o.Result = 2;
    o.ResultDesc = 1;
    o.MsgNotFound = "Banco Não Encontrado ou sem Rotina de Retorno cadastrada";
    o.Description = lblBanco;
    kvPesquisa1->setReturn(nedtCodBanco);

    // Handlers.
    aoSairEmpresa_ = new AoSair(cbEmpresa, [this] {
        ui::executaProtegido(this->ui(), [this] {
            leFiltros();
            MostraGrupoAtencao(modelo_.VisualizaAtencao());
        });
    });
    B_Localiza->OnClick = [this] { localiza(); };
    connect(miLocalizarRegistro, &QAction::triggered, this, [this] {
        B_Localiza->click();
        ui::executaProtegido(this->ui(), [this] { MostraGrupoAtencao(modelo_.VisualizaAtencao()); });
    });
    // Abort stops the insertion when the model rejects the bank; a closed main dataset gets its
    // query parameters first.
    B_Novo->OnClick = [this] {
        leFiltros();
        if (!modelo_.ValidaBancoNovoRetorno()) throw Abort();
        modelo_.lblBanco = lblBanco->text().toStdString();
        if (!modelo_.Main_CDS().Active()) modelo_.SetarParametroMainQuery();
    };
    // Does nothing without rows; once the model's validation passes, it clicks the hidden delete
    // button, which the data control handles.
    btnIgnorado->OnClick = [this] {
        if (!modelo_.Main_CDS().Active() || modelo_.Main_CDS().IsEmpty()) return;
        if (modelo_.ValidacaoRetornoExcluir()) B_Exclui->click();
    };
    connect(miExcluiRetorno, &QAction::triggered, this, [this] {
        // The menu entry acts only while the button is enabled, so both follow the same rule.
        if (btnIgnorado->isEnabled()) btnIgnorado->click();
    });
    connect(btnExportar, &QPushButton::clicked, this, [this] {
        ui::executaProtegido(this->ui(), [this] {
            auto& d = modelo_.Main_CDS();
            // Exports only with an open dataset and a current row.
            if (d.Active() && d.currentRow()) ui::ExportaGridExcel(this->ui(), *grdRetornoPrincipal);
        });
    });
    connect(btnVerificarCasos, &QPushButton::clicked, this,
            [this] { ui::executaProtegido(this->ui(), [this] { verificarCasos(); }); });

    // The data control: Novo, Altera and the hidden delete button; Grava and
    // Novo of the detail screen once it exists.
    kvDataControl.MainTable = &ds;
    // conexao is captured by reference and must outlive the window; resolvedor is copied into the
    // factory.
    kvDataControl.FormDetail = [this, &conexao, resolvedor](QWidget* dono) -> ui::DetailGrid7* {
        return new TelaArquivoRetornoDetalhe(conexao, this->ui(), modelo_, resolvedor, dono);
    };
    kvDataControl.setButtonInsert(B_Novo);
    kvDataControl.setButtonEdit(B_Altera);
    kvDataControl.setButtonDelete(B_Exclui);
    // The detail screen's buttons are given by name, since that screen is created later.
    kvDataControl.setButtonPost("B_Grava");
    kvDataControl.setButtonPostInsert("B_Novo");
    kvDataControl.FirstTabField = "DBEContaCorrente";

    MostraGrupoAtencao(false);
    resize(860, 560);
}

TelaArquivoRetorno::~TelaArquivoRetorno() {
    // The widgets observe the model's datasets: they go first, and nothing
    // that reaches the model runs while they are destroyed.
    delete aoSairEmpresa_;
    // Detached first, so the lookup stops writing into the code field while the window is
    // destroyed.
    kvPesquisa1->setReturn(nullptr);
    liberaMainCds();
    delete kvDataControl.vFormDetail();
    delete grdRetornoPrincipal;
}

void TelaArquivoRetorno::leFiltros() {
    const int i = cbEmpresa->currentIndex();
    // An index outside the company list, such as -1 for an empty combo, selects company 0.
    modelo_.empresaSelecionada =
        i >= 0 && i < static_cast<int>(modelo_.empresas.size()) ? modelo_.empresas[static_cast<std::size_t>(i)].CODIGO_EMPRESA : 0;
    modelo_.nedtCodBanco = nedtCodBanco->Value();
    modelo_.lblBanco = lblBanco->text().toStdString();
    modelo_.DataInicial = deQDate(edtDataInicial->date());
    modelo_.DataFinal = deQDate(edtDataFinal->date());
}

void TelaArquivoRetorno::mostraFiltros() {
    // The combo is refilled only when its size differs from the company list. The current company
    // is then selected by code; without a match the selection stays.
    if (cbEmpresa->count() != static_cast<int>(modelo_.empresas.size())) {
        cbEmpresa->clear();
        for (const auto& e : modelo_.empresas) cbEmpresa->addItem(q(e.RAZAO_SOCIAL));
    }
    for (std::size_t i = 0; i < modelo_.empresas.size(); ++i)
        if (modelo_.empresas[i].CODIGO_EMPRESA == modelo_.empresaSelecionada) cbEmpresa->setCurrentIndex(static_cast<int>(i));
    nedtCodBanco->setValue(modelo_.nedtCodBanco);
    edtDataInicial->setDate(paraQDate(modelo_.DataInicial));
    edtDataFinal->setDate(paraQDate(modelo_.DataFinal));
}

void TelaArquivoRetorno::FormShow() {
    EntryGrid7::FormShow();
    // The bank code is read before the model's FormShow, which returns whether a default bank
    // applies; when one does, its name is looked up.
    modelo_.nedtCodBanco = nedtCodBanco->Value();
    const bool bancoPadrao = modelo_.FormShow();
    // Filling the combo is not the user choosing a company.
    cbEmpresa->clear();
    mostraFiltros();
    if (bancoPadrao) nedtCodBancoExit();
    MostraGrupoAtencao(modelo_.VisualizaAtencao());
}

void TelaArquivoRetorno::nedtCodBancoExit() {
    // A blank code is not looked up.
    if (!nedtCodBanco->text().trimmed().isEmpty()) kvPesquisa1->DescreveCodigo();
}

void TelaArquivoRetorno::AtualizaBotoes() {
    EntryGrid7::AtualizaBotoes();
    const auto* ds = Main_CDS();
    // The register's "&Exclui" ignores or deletes: it follows the delete
    // permission and needs a row, as the framework's delete button does.
    const bool temRegistros = ds && ds->Active() && !ds->IsEmpty();
    // Needs an open, non-empty dataset and the delete permission.
    btnIgnorado->setEnabled(temRegistros && !NO_Delete);
    if (miExcluiRetorno) miExcluiRetorno->setEnabled(btnIgnorado->isEnabled());
}

void TelaArquivoRetorno::MostraGrupoAtencao(bool mostra) {
    grpAtencao->setVisible(mostra);
    // Disabled as well as hidden, so its button cannot be reached by key while out of view.
    grpAtencao->setEnabled(mostra);
    btnVerificarCasos->setEnabled(mostra);
}

void TelaArquivoRetorno::localiza() {
    // Moving the focus can run the company combo's leave handler before the search.
    nedtCodBanco->setFocus();
    leFiltros();
    modelo_.Localiza();
    MostraGrupoAtencao(modelo_.VisualizaAtencao());
}

void TelaArquivoRetorno::verificarCasos() {
    leFiltros();
    // The window's parent is this register, and the unique_ptr deletes it on return. When
    // executaAtencao is set, it runs in place of exec.
    auto atencao = std::make_unique<TelaArquivoRetornoAtencao>(conexao(), ui(), *this, this);
    if (executaAtencao)
        executaAtencao(*atencao);
    else
        atencao->exec();
}

// --- the attention window ----------------------------------------------------------

TelaArquivoRetornoAtencao::TelaArquivoRetornoAtencao(db::Connection& conexao, Ui& ui, TelaArquivoRetorno& registro,
                                                     QWidget* parent)
    : EntryGrid7(ui, conexao, parent), modelo_(conexao), registro_(registro) {
    setObjectName("F_ArquivoRetornoAtencao");
    setWindowTitle("Arquivo de Retorno Atenção");
    // The window only lists pending returns: insertion, editing, deletion, search and print stay
    // hidden.
    for (auto* b : {B_Novo, B_Altera, btnIgnorado, B_Exclui, B_Localiza, B_Print}) b->hide();
    for (auto* a : {miNovo, miAltera, miExclui, miImprime}) a->setVisible(false);
    grdAtencao = new ui::Grade(corpo());
    grdAtencao->setObjectName("grdAtencao");
    corpoLayout()->addWidget(grdAtencao, 1);
    lblTotal = new QLabel(corpo());
    lblTotal->setObjectName("lblTotal");
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    corpoLayout()->addWidget(lblTotal);
    auto& ds = modelo_.Main_CDS();
    // The company is taken from the register's model when the window is built; FormShow passes it
    // again to Abre.
    ds.param("EMPRESA").setFloat(registro_.modelo().empresaSelecionada);
    setMainCds(ds);
    grdAtencao->liga(ds, {{"CODIGO_BANCO", "Banco", -1, kDireita},
                          {"DESCRICAO_BANCO", "Nome Banco"},
                          {"NUMERO_CONTA", "Número Conta", -1, kDireita},
                          {"SEQUENCIAL_RETORNO", "Número Retorno", -1, kDireita},
                          {"DATA_RETORNO", "Data"}});
    grdAtencao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdAtencao->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The register's filters are read first, so fields the pending return does not set keep their
    // values. When AplicaNoRegistro refuses, the window stays open.
    grdAtencao->aoDuploClique = [this] {
        ui::executaProtegido(this->ui(), [this] {
            auto& reg = registro_;
            reg.leFiltros();
            if (!modelo_.AplicaNoRegistro(reg.modelo())) return;
            reg.mostraFiltros();
            reg.nedtCodBancoExit();
            reg.B_Localiza->click();
            close();
        });
    };
    resize(640, 400);
}

TelaArquivoRetornoAtencao::~TelaArquivoRetornoAtencao() {
    liberaMainCds();
    delete grdAtencao;
}

void TelaArquivoRetornoAtencao::FormShow() {
    EntryGrid7::FormShow();
    modelo_.Abre(registro_.modelo().empresaSelecionada);
    AtualizaBotoes();
}

void TelaArquivoRetornoAtencao::AtualizaBotoes() {
    EntryGrid7::AtualizaBotoes();
    const auto* ds = Main_CDS();
    // Shows a total of 0 while the dataset is closed or absent.
    if (lblTotal) lblTotal->setText("Total: " + QString::number(ds && ds->Active() ? ds->RecordCount() : 0));
}

}  // namespace cob::retorno_ui::telas
