/*
 * Provides a search dialog over an SQL query and the helpers that build its SQL. The dialog keeps
 * its statement as lines in linhas_; two SQL comment lines mark where a WHERE line from MontaWhere
 * is spliced in and after which the ORDER BY lines go. abre joins the lines, sets the parameters,
 * opens cds_ and binds the grid again. In kv mode with PacketRecords -1 the statement has no
 * marker lines, and the search filters the loaded rows in memory instead of querying again.
 * TkvPesquisa renames the options' parameters to PESQ_n through SubstituiParametros, runs the
 * dialog, writes the chosen code into its Return edit and fills Description, either from the
 * dialog's rows or by a query when the edit loses the focus.
 */
#include "ui/pesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"
#include "ui/grade.h"
#include "ui/num_edit.h"
#include "ui/protegido.h"

namespace cob::ui {

namespace {

// The markers are SQL comments, so the joined statement runs with them in it; they are also the
// exact strings that std::find looks for in linhas_.
const char* const kMarcaWhere = "/* Clausula WHERE */";
const char* const kMarcaOrder = "/* Clausula ORDER BY */";

QString q(const std::string& s) { return QString::fromStdString(s); }

// Embedded quotes are doubled, so the name ab"c becomes "ab""c".
std::string aspasDuplas(const std::string& nome) {
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Lines are joined with '\n', with no trailing newline.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) {
        if (!r.empty()) r += '\n';
        r += l;
    }
    return r;
}

bool ehNumerico(VarType t) {
    switch (t) {
        case VarType::Int8: case VarType::Int16: case VarType::Int32: case VarType::Int64:
        case VarType::UInt8: case VarType::UInt16: case VarType::UInt32: case VarType::UInt64:
        case VarType::Single: case VarType::Double: case VarType::Currency: return true;
        default: return false;
    }
}

// The same case rule is applied to the search text as to the column in MontaWhere and to the
// values in the in-memory filter.
std::string aplicaCaixa(const std::string& s, CaixaPesquisa caixa) {
    switch (caixa) {
        case CaixaPesquisa::Maiusculas: return upper(s);
        case CaixaPesquisa::Minusculas: return lower(s);
        case CaixaPesquisa::Identico: return s;
    }
    return s;
}

bool ehNomeChar(char c) {
    // Bytes from 0x80 up count as name characters, so a UTF-8 letter stays inside a name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

const std::vector<std::string>& textosOperadores() {
    // The order matters: the first three entries are LIKE forms and the rest are comparisons,
    // which MontaPredicado searches from index 3. The operator combo is filled in this order, and
    // preparaCampos selects DefaultOperator - 1.
    static const std::vector<std::string> t{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    return t;
}

// Each double-quoted text is taken as an alias; new ones are returned in order of first
// appearance, and every quoted occurrence is removed from sql. For SELECT COD "Code", NOME "Name"
// FROM T, the result is {"Code", "Name"} and sql becomes SELECT COD , NOME  FROM T.
std::vector<std::string> ExtraiCampos(std::string& sql) {
    std::vector<std::string> campos;
    std::string juntos;
    std::size_t pos = 0;
    while ((pos = sql.find('"', pos)) != std::string::npos) {
        const std::size_t fim = sql.find('"', pos + 1);
        if (fim == std::string::npos) break;
        const std::string alias = sql.substr(pos + 1, fim - pos - 1);
        // An alias that already appears as text in the joined list is not added a second time.
        if (juntos.find(alias) == std::string::npos) {
            campos.push_back(alias);
            juntos += alias + "\n";
        }
        // Every occurrence of the alias with its quotes goes.
        const std::string comAspas = "\"" + alias + "\"";
        for (std::size_t p = sql.find(comAspas); p != std::string::npos; p = sql.find(comAspas, p))
            sql.erase(p, comAspas.size());
    }
    return campos;
}

// The SQL part uses the named parameter and the value carries any LIKE wildcards. With
// ("Contendo", " ana ", "P") the result is {"LIKE :P ", "%ana%"}. Any text that is not in the list
// becomes "=".
Predicado MontaPredicado(const std::string& operador, const std::string& valor, const std::string& nomeParametro) {
    const std::string v = trim(valor);
    const std::string p = ":" + nomeParametro + " ";
    if (operador == "Contendo") return {"LIKE " + p, "%" + v + "%"};
    if (operador == "Iniciado") return {"LIKE " + p, v + "%"};
    if (operador == "Finalizado") return {"LIKE " + p, "%" + v};
    // Anything else is one of the list's comparison operators.
    const auto& ops = textosOperadores();
    const std::string op = std::find(ops.begin() + 3, ops.end(), operador) != ops.end() ? operador : "=";
    return {op + " " + p, v};
}

// The quoted column is wrapped in Upper or Lower to match the case rule. For field NOME,
// Maiusculas, "Contendo" and "ana", the line is WHERE Upper("NOME") LIKE on the search parameter,
// with the value "%ANA%".
FiltroSql MontaWhere(const std::string& campo, const std::string& operador, const std::string& texto,
                     CaixaPesquisa caixa) {
    std::string coluna = aspasDuplas(campo);
    if (caixa == CaixaPesquisa::Maiusculas) coluna = "Upper(" + coluna + ")";
    if (caixa == CaixaPesquisa::Minusculas) coluna = "Lower(" + coluna + ")";
    const Predicado p = MontaPredicado(operador, aplicaCaixa(texto, caixa), kParametroPesquisa);
    return {"WHERE " + coluna + " " + p.sql, p.valor};
}

// Text inside single or double quotes is skipped. A ':' followed by a name character starts a
// parameter, and each occurrence is listed even when a name repeats. "A = :EMP AND B = ':X'"
// yields only EMP, with an empty value.
std::vector<ParametroPesquisa> ParametrosDoSql(const std::string& sql) {
    std::vector<ParametroPesquisa> r;
    char aspas = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (aspas) {
            if (c == aspas) aspas = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            aspas = c;
            continue;
        }
        if (c == ':' && i + 1 < sql.size() && ehNomeChar(sql[i + 1]) && sql[i + 1] != '=') {
            std::size_t fim = i + 1;
            while (fim < sql.size() && ehNomeChar(sql[fim])) ++fim;
            r.push_back({sql.substr(i + 1, fim - i - 1), Variant()});
            i = fim - 1;
        }
    }
    return r;
}

// Parameters are processed in list order. Each one replaces its next whole-name occurrence
// (matched case-insensitively) at or after the previous replacement with :PESQ_n, where n counts
// only the parameters found. Strings and dates keep their value, null or empty becomes 0.0, and
// any other value is truncated. With EMP = 5.7 and ANO null, :EMP becomes :PESQ_1 with 5.0 and
// :ANO becomes :PESQ_2 with 0.0.
SqlComParametros SubstituiParametros(const std::string& sql, const std::vector<ParametroPesquisa>& params) {
    SqlComParametros r{sql, {}};
    std::size_t inicio = 0;
    for (const auto& p : params) {
        const std::string alvo = upper(":" + p.nome);
        std::size_t pos = upper(r.sql).find(alvo, inicio);
        // Only a whole name matches (":EMPRESA" is not ":EMPRESA_X").
        while (pos != std::string::npos && pos + alvo.size() < r.sql.size() && ehNomeChar(r.sql[pos + alvo.size()]))
            pos = upper(r.sql).find(alvo, pos + 1);
        if (pos == std::string::npos) continue;
        const std::string nome = "PESQ_" + std::to_string(r.valores.size() + 1);
        Variant valor;
        if (p.valor.isString() || p.valor.isDateTime())
            valor = p.valor;
        else if (p.valor.isNullOrEmpty())
            valor = Variant(0.0);
        else
            valor = Variant(std::trunc(p.valor.toDouble()));
        r.valores.emplace_back(nome, valor);
        r.sql.replace(pos, alvo.size(), ":" + nome);
        // The search resumes just after the new ":PESQ_n" name, whose length is nome.size() + 1.
        inicio = pos + nome.size() + 1;
    }
    return r;
}

// Only the parameters the statement actually declares receive a value.
void SqlComParametros::aplica(db::Query& q) const {
    for (const auto& [nome, valor] : valores)
        if (q.hasParam(nome)) q.param(nome).setVariant(valor);
}

void SqlComParametros::aplica(db::ClientDataSet& ds) const {
    for (const auto& [nome, valor] : valores)
        if (ds.hasParam(nome)) ds.param(nome).setVariant(valor);
}

// --- the dialog ---------------------------------------------------------------

TF_PesquisaGlobal::TF_PesquisaGlobal(db::Connection& conexao, Ui& ui, bool kv, QWidget* parent)
    : QDialog(parent), conexao_(conexao), ui_(ui), kv_(kv),
      cds_(std::make_unique<db::ClientDataSet>(conexao, kv ? "cdsPesquisa" : "cdsMain")) {
    // Both the object name and the dataset's name depend on the kv flag.
    setObjectName(kv ? "F_PesquisaGlobal_kv" : "F_PesquisaGlobal7");
    setWindowTitle("Pesquisa");
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    auto botao = [&](const char* nome, const char* titulo, QStyle::StandardPixmap icone) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setText(QString::fromUtf8(titulo));
        b->setIcon(style()->standardIcon(icone));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        barra->addWidget(b);
        return b;
    };
    B_OK = botao("B_OK", "&OK", QStyle::SP_DialogOkButton);
    B_Cancela = botao("B_Cancela", "&Cancela", QStyle::SP_DialogCancelButton);
    B_Localizar = botao("B_Localizar", "&Localizar", QStyle::SP_FileDialogContentsView);
    B_Localizar->setToolTip("Localiza um registro");
    B_Tabela = botao("B_Tabela", "&Tabela", QStyle::SP_FileDialogListView);
    barra->addStretch(1);
    raiz->addLayout(barra);

    painelPesquisa = new QWidget(this);
    auto* painel = new QHBoxLayout(painelPesquisa);
    painel->setContentsMargins(0, 0, 0, 0);
    auto* colPalavra = new QVBoxLayout;
    colPalavra->addWidget(new QLabel("Procurar por", painelPesquisa));
    Word_Search = new QLineEdit(painelPesquisa);
    Word_Search->setObjectName("Word_Search");
    colPalavra->addWidget(Word_Search);
    painel->addLayout(colPalavra, 2);
    auto* colCampo = new QVBoxLayout;
    colCampo->addWidget(new QLabel("Campo", painelPesquisa));
    ComboBox1 = new QComboBox(painelPesquisa);
    ComboBox1->setObjectName("ComboBox1");
    colCampo->addWidget(ComboBox1);
    painel->addLayout(colCampo, 1);
    auto* colOperador = new QVBoxLayout;
    colOperador->addWidget(new QLabel("Operador", painelPesquisa));
    ComboBox2 = new QComboBox(painelPesquisa);
    ComboBox2->setObjectName("ComboBox2");
    // The combo's texts are the operator names that MontaWhere and the in-memory filter compare
    // against.
    for (const auto& op : textosOperadores()) ComboBox2->addItem(q(op));
    colOperador->addWidget(ComboBox2);
    painel->addLayout(colOperador, 1);
    auto* caixa = new QGroupBox(painelPesquisa);
    auto* caixaLayout = new QVBoxLayout(caixa);
    caixaLayout->setContentsMargins(4, 2, 4, 2);
    rbMaiusculas = new QRadioButton("&Maiúsculas", caixa);
    rbMinusculas = new QRadioButton("Mi&núsculas", caixa);
    rbIdentico = new QRadioButton("&Idêntico", caixa);
    rbMaiusculas->setChecked(true);
    for (auto* rb : {rbMaiusculas, rbMinusculas, rbIdentico}) caixaLayout->addWidget(rb);
    painel->addWidget(caixa);
    raiz->addWidget(painelPesquisa);

    grade = new Grade(this);
    grade->setObjectName("grdPesquisa");
    // The grid selects whole rows only in kv mode; otherwise it moves cell by cell as a classic
    // grid.
    grade->classica = !kv;
    grade->setSelecaoPorLinha(kv);
    raiz->addWidget(grade, 1);
    rodape = new QLabel(this);
    rodape->setVisible(kv);
    raiz->addWidget(rodape);
    resize(468, 360);

    connect(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    connect(B_Localizar, &QToolButton::clicked, this, [this] { executaProtegido(ui_, [this] { B_LocalizaClick(); }); });
    connect(Word_Search, &QLineEdit::textChanged, this, [this](const QString& t) {
        B_Localizar->setEnabled(!t.isEmpty());
        // When the whole result is in memory, each keystroke filters the rows again.
        if (kv_ && packetRecords_ == -1) executaProtegido(ui_, [this] { filtraEmMemoria(); });
    });
    connect(Word_Search, &QLineEdit::returnPressed, this, [this] {
        // In in-memory mode Enter does not query, because the typing already filtered.
        if (!kv_ || packetRecords_ != -1) B_Localizar->click();
    });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        // F3 searches only while the word panel is shown and the button is enabled, that is, while
        // there is text.
        if (B_Localizar->isEnabled() && painelPesquisa->isVisible()) B_Localizar->click();
    });
    grade->aoDuploClique = [this] { accept(); };
    grade->installEventFilter(this);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // Header clicks do not sort in in-memory mode. Outside kv mode a click always sorts by
        // that single column.
        if (kv_ && packetRecords_ == -1) return;
        // The paged grid sorts by several columns: Ctrl+click adds one to the sort.
        const bool acrescenta = kv_ && (QApplication::keyboardModifiers() & Qt::ControlModifier);
        executaProtegido(ui_, [this, coluna, acrescenta] { ordena(coluna, acrescenta); });
    });
    // The search button stays disabled until text is typed.
    B_Localizar->setEnabled(false);
}

// The grid observes the dataset: it goes first.
TF_PesquisaGlobal::~TF_PesquisaGlobal() { delete grade; }

// Maiusculas is the default when neither of the other two buttons is checked.
CaixaPesquisa TF_PesquisaGlobal::caixa() const {
    if (rbMinusculas->isChecked()) return CaixaPesquisa::Minusculas;
    if (rbIdentico->isChecked()) return CaixaPesquisa::Identico;
    return CaixaPesquisa::Maiusculas;
}

// The statement is rebuilt from the lines on every call, so splices and sort changes take effect
// only here.
void TF_PesquisaGlobal::abre() {
    cds_->Close();
    cds_->setSql(juntaLinhas(linhas_));
    // The search parameter is set only after B_LocalizaClick has added a WHERE line.
    if (temFiltroSql_) cds_->param(kParametroPesquisa).setText(valorPesquisa_);
    for (const auto& [nome, valor] : parametros)
        if (cds_->hasParam(nome)) cds_->param(nome).setVariant(valor);
    cds_->Open();
    std::vector<ColunaGrade> colunas;
    for (std::size_t i = 0; i < cds_->fields().size(); ++i) {
        const auto& f = cds_->fields()[i];
        // In kv mode captions come by position from the extracted aliases, falling back to the
        // field name; otherwise the field name is the caption.
        ColunaGrade c{f.name, q(kv_ && i < captions_.size() ? captions_[i] : f.name)};
        if (ehNumerico(f.type)) c.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        colunas.push_back(c);
    }
    grade->liga(*cds_, colunas);
    for (std::size_t i = 0; i < colunas.size(); ++i)
        grade->setColumnHidden(static_cast<int>(i), upper(colunas[i].campo) == "ROWID");
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    rodape->setText(QString::number(cds_->RecordCount()) + " registro(s)");
}

void TF_PesquisaGlobal::preparaCampos(const std::vector<std::string>& nomes, EstiloPesquisa estilo, int operador,
                                      int campo) {
    // Only pgWordSearch shows the search controls. campo and operador are 1-based, and the field
    // is selected before any ROWID entry is removed.
    const bool palavra = estilo == EstiloPesquisa::pgWordSearch;
    painelPesquisa->setVisible(palavra);
    B_Localizar->setVisible(palavra);
    if (!palavra) return;
    ComboBox1->clear();
    for (const auto& n : nomes) ComboBox1->addItem(q(n));
    ComboBox1->setCurrentIndex(campo - 1);
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (upper(ComboBox1->itemText(i).toStdString()) == "ROWID") ComboBox1->removeItem(i);
    ComboBox2->setCurrentIndex(operador - 1);
}

int TF_PesquisaGlobal::executaModal() {
    // Before exec the dialog is not yet shown, so isVisibleTo is what reports whether the panel
    // will be visible.
    if (painelPesquisa->isVisible() || painelPesquisa->isVisibleTo(this)) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grade->setFocus();
    }
    // When executa is set, it runs the dialog in place of exec, and its result is compared with
    // Accepted.
    return executa ? executa(*this) : exec();
}

bool TF_PesquisaGlobal::Open(const std::string& sql, int ResultField, Variant& result, const std::string& OrderField,
                             EstiloPesquisa Style, int DefaultOperator, int DefaultField) {
    cds_->Close();
    temFiltroSql_ = false;
    colunasOrdenadas_.clear();
    // With sql "SELECT * FROM T" and OrderField "NOME", the lines are: SELECT * FROM (, the query,
    // ), the WHERE marker, the ORDER marker, and ORDER BY "NOME".
    linhas_ = {"SELECT * FROM (", sql, ")", kMarcaWhere, kMarcaOrder};
    if (!trim(OrderField).empty()) linhas_.push_back("ORDER BY " + aspasDuplas(trim(OrderField)));
    abre();
    std::vector<std::string> nomes;
    for (const auto& f : cds_->fields()) nomes.push_back(f.name);
    preparaCampos(nomes, Style, DefaultOperator, DefaultField);
    // The result stays null unless the dialog is accepted. ResultField is a 1-based field of the
    // current row, and a null value also counts as no choice.
    result = Variant::null();
    const bool ok = executaModal() == QDialog::Accepted;
    if (ok && cds_->Active() && !cds_->IsEmpty() && ResultField >= 1 &&
        ResultField <= static_cast<int>(cds_->fields().size()))
        result = cds_->value(cds_->fields()[static_cast<std::size_t>(ResultField - 1)].name);
    cds_->Close();
    return ok && !result.isNull();
}

bool TF_PesquisaGlobal::OpenKv(const std::string& sql, int ResultField, Variant& result, const std::string& OrderField,
                               int PacketRecords, EstiloPesquisa Style, int DefaultOperator, int DefaultField) {
    // A filter left from the last search is cleared before closing.
    if (cds_->Active() && cds_->filtered()) cds_->clearFilter();
    cds_->Close();
    temFiltroSql_ = false;
    colunasOrdenadas_.clear();
    packetRecords_ = PacketRecords;
    std::string semAliases = sql;
    // semAliases is used only for the in-memory statement; the paged statement keeps the original
    // sql, aliases included.
    captions_ = ExtraiCampos(semAliases);
    if (PacketRecords == -1) {
        std::string texto = "SELECT * FROM (" + semAliases + ")";
        // The in-memory statement has no markers, so B_LocalizaClick filters instead of querying
        // and ordena finds no ORDER marker to work with.
        if (!trim(OrderField).empty()) texto += "ORDER BY " + aspasDuplas(trim(OrderField));
        linhas_ = {texto};
    } else {
        linhas_ = {"SELECT * FROM (", sql, ")", kMarcaWhere, kMarcaOrder};
        if (!trim(OrderField).empty()) linhas_.push_back("ORDER BY " + aspasDuplas(trim(OrderField)));
    }
    abre();
    preparaCampos(captions_, Style, DefaultOperator, DefaultField);
    result = Variant::null();
    const bool ok = executaModal() == QDialog::Accepted;
    if (ok && cds_->Active() && !cds_->IsEmpty() && ResultField >= 1 &&
        ResultField <= static_cast<int>(cds_->fields().size()))
        result = cds_->value(cds_->fields()[static_cast<std::size_t>(ResultField - 1)].name);
    // The dataset is left open so that the caller can read its rows, as TkvPesquisa::Click does.
    if (ok && cds_->Active()) cds_->clearFilter();
    return ok && !result.isNull();
}

void TF_PesquisaGlobal::B_LocalizaClick() {
    if (kv_ && packetRecords_ == -1) {
        filtraEmMemoria();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is restored on every exit, including early returns and exceptions.
    struct Restaura {
        ~Restaura() { QApplication::restoreOverrideCursor(); }
    } restaura;
    const auto where = std::find(linhas_.begin(), linhas_.end(), kMarcaWhere);
    const auto order = std::find(linhas_.begin(), linhas_.end(), kMarcaOrder);
    if (where == linhas_.end() || order == linhas_.end()) return;
    // The range from the WHERE marker up to the ORDER marker is erased and replaced by the marker
    // plus the new line, so a repeated search replaces the previous WHERE line instead of adding
    // another.
    const auto pos = linhas_.erase(where, order);
    const FiltroSql filtro = MontaWhere(ComboBox1->currentText().toStdString(), ComboBox2->currentText().toStdString(),
                                        Word_Search->text().toStdString(), caixa());
    linhas_.insert(pos, {kMarcaWhere, filtro.linha});
    valorPesquisa_ = filtro.valor;
    temFiltroSql_ = true;
    abre();
    // Outside kv mode, a single match accepts the dialog at once, and several matches put the
    // cursor on the first row.
    if (!kv_) {
        if (cds_->RecordCount() == 1) {
            B_OK->click();
        } else if (cds_->RecordCount() > 1) {
            cds_->First();
        }
    }
}

void TF_PesquisaGlobal::filtraEmMemoria() {
    if (!cds_->Active()) return;
    if (cds_->filtered()) cds_->clearFilter();
    const std::string texto = Word_Search->text().toStdString();
    // The combo's index is used directly as a field index.
    const int campo = ComboBox1->currentIndex();
    // Empty text leaves all rows shown, because the filter was already cleared.
    if (texto.empty() || campo < 0 || campo >= static_cast<int>(cds_->fields().size())) {
        rodape->setText(QString::number(cds_->RecordCount()) + " registro(s)");
        return;
    }
    const CaixaPesquisa cx = caixa();
    const std::string operador = ComboBox2->currentText().toStdString();
    const std::string nomeCampo = cds_->fields()[static_cast<std::size_t>(campo)].name;
    const bool numerico = ehNumerico(cds_->fields()[static_cast<std::size_t>(campo)].type);
    const std::string procurado = aplicaCaixa(trim(texto), cx);
    const auto numeroProcurado = parseNumber(procurado);
    cds_->setFilter([=](const db::RecordView& r) {
        const Variant& v = r.value(nomeCampo);
        const bool comparacao = operador != "Contendo" && operador != "Iniciado" && operador != "Finalizado";
        int cmp = 0;
        // A numeric field with a comparison operator is compared as a number, so 10 > 9 holds even
        // though "10" sorts before "9" as text. Text that does not parse as a number, and rows
        // whose value is null, are excluded.
        if (numerico && comparacao) {
            if (!numeroProcurado || v.isNullOrEmpty()) return false;
            const double a = v.toDouble();
            cmp = a < *numeroProcurado ? -1 : a > *numeroProcurado ? 1 : 0;
        } else {
            // Every other case compares text after applying the case rule, with null read as an
            // empty string.
            const std::string valor = v.isNullOrEmpty() ? std::string() : aplicaCaixa(v.toString(), cx);
            if (operador == "Contendo") return valor.find(procurado) != std::string::npos;
            if (operador == "Iniciado") return valor.rfind(procurado, 0) == 0;
            if (operador == "Finalizado")
                return valor.size() >= procurado.size() &&
                       valor.compare(valor.size() - procurado.size(), procurado.size(), procurado) == 0;
            cmp = valor.compare(procurado);
        }
        if (operador == "=") return cmp == 0;
        if (operador == "<") return cmp < 0;
        if (operador == "<=") return cmp <= 0;
        if (operador == ">") return cmp > 0;
        if (operador == ">=") return cmp >= 0;
        // The only operator left at this point is "<>".
        return cmp != 0;
    });
    rodape->setText(QString::number(cds_->RecordCount()) + " registro(s)");
}

// Outside kv mode the ORDER BY is replaced by the clicked column alone. In kv mode a Ctrl+click
// adds the column to the list, while a plain click restarts the list with it. Clicking A and then
// Ctrl+clicking B gives ORDER BY "A" ASC, "B" ASC.
void TF_PesquisaGlobal::ordena(int coluna, bool acrescenta) {
    if (coluna < 0 || coluna >= static_cast<int>(cds_->fields().size())) return;
    const std::string nome = cds_->fields()[static_cast<std::size_t>(coluna)].name;
    if (!acrescenta) colunasOrdenadas_.clear();
    if (std::find(colunasOrdenadas_.begin(), colunasOrdenadas_.end(), nome) == colunasOrdenadas_.end())
        colunasOrdenadas_.push_back(nome);
    const auto order = std::find(linhas_.begin(), linhas_.end(), kMarcaOrder);
    if (order == linhas_.end()) return;
    // Everything after the ORDER marker is removed, including the ORDER BY built from OrderField.
    linhas_.erase(order, linhas_.end());
    linhas_.push_back(kMarcaOrder);
    if (!kv_) {
        linhas_.push_back("ORDER BY " + aspasDuplas(nome));
    } else {
        std::string ordem;
        for (const auto& c : colunasOrdenadas_) ordem += (ordem.empty() ? "" : ", ") + aspasDuplas(c) + " ASC";
        linhas_.push_back("ORDER BY " + ordem);
    }
    // The paged grid reopens with its controls held, so it does not redraw each fetched page.
    grade->setUpdatesEnabled(false);
    // Solta turns updates back on even if abre throws.
    struct Solta {
        Grade* g;
        ~Solta() { g->setUpdatesEnabled(true); }
    } solta{grade};
    abre();
}

// --- TVelmoria / TkvPesquisa ----------------------------------------------------

void TVelmoria::setSQL(const std::string& sql) {
    sql_ = sql;
    // Setting the SQL lists its parameters again, so any values set earlier are lost.
    Params = ParametrosDoSql(sql);
}

// Activating runs the statement once, opening and closing it, with the parameters renamed as the
// search renames them. Deactivating does nothing.
void TVelmoria::setActive(bool ativo, Ui& ui) {
    if (!ativo) return;
    if (!Connection) throw UserError("A pesquisa não tem conexão");
    const SqlComParametros s = SubstituiParametros(sql_, Params);
    db::Query q(*Connection);
    q.setSql(s.sql);
    s.aplica(q);
    q.open();
    q.close();
    // A plain message box, as a property editor shows it: no caption, no icon.
    ui.messageBox("SQL Executado com Sucesso !", "", MsgIcon::None, BtnOk);
}

void TVelmoria::setParam(const std::string& nome, const Variant& valor, bool todos) {
    for (auto& p : Params)
        if (upper(p.nome) == upper(nome)) {
            p.valor = valor;
            if (!todos) return;
        }
}

TkvPesquisa::TkvPesquisa(Ui& ui, QWidget* parent) : QToolButton(parent), ui_(ui) {
    setObjectName("kvPesquisa");
    setAutoRaise(true);
    setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setToolTip("Pesquisar (F3)");
    connect(this, &QToolButton::clicked, this, [this] { executaProtegido(ui_, [this] { Click(); }); });
}

TkvPesquisa::~TkvPesquisa() = default;

// The event filter moves from the previous Return edit to the new one.
void TkvPesquisa::setReturn(QLineEdit* edit) {
    if (VelmoriaOptions.Return) VelmoriaOptions.Return->removeEventFilter(this);
    VelmoriaOptions.Return = edit;
    if (edit) edit->installEventFilter(this);
}

bool TkvPesquisa::eventFilter(QObject* alvo, QEvent* evento) {
    // An edit being destroyed is no longer a QLineEdit: it is left alone.
    auto* edit = qobject_cast<QLineEdit*>(alvo);
    // Only events of the current Return edit are handled. F3 is consumed to open the search; a
    // focus-out is watched but not consumed.
    if (!edit || edit != VelmoriaOptions.Return) return false;
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F3) {
        click();
        return true;
    }
    if (evento->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // A box or a menu over the window is not the user leaving the field.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason &&
            !edit->text().trimmed().isEmpty())
            executaProtegido(ui_, [this] { DescreveCodigo(); });
    }
    return false;
}

void TkvPesquisa::Click() {
    auto& o = VelmoriaOptions;
    if (!o.Connection) return;
    // OnParam runs before the SQL is built, so its handler can still set parameter values.
    if (OnParam) OnParam(*this);
    TF_PesquisaGlobal dialogo(*o.Connection, ui_, true, this);
    dialogo.resize(o.Width, dialogo.height());
    dialogo.executa = executaDialogo;
    Variant escolhido;
    const SqlComParametros sql = SubstituiParametros(o.SQL(), o.Params);
    dialogo.parametros = sql.valores;
    if (dialogo.OpenKv(sql.sql, o.Result, escolhido, "", o.PacketRecords, EstiloPesquisa::pgWordSearch,
                       static_cast<int>(o.Operator) + 1, o.Default)) {
        if (o.Return) o.Return->setText(q(escolhido.toString()));
        o.Codigo = escolhido;
        // PesquisaBanco false makes the next DescreveCodigo take the description from the dialog's
        // rows instead of querying.
        o.PesquisaBanco = false;
        o.ultimaEscolha.clear();
        auto& ds = dialogo.cdsMain();
        const auto& campos = ds.fields();
        // For each row of the dialog's dataset, the pair of the Result and ResultDesc values is
        // kept, provided both field numbers are valid.
        if (o.Result >= 1 && o.ResultDesc >= 1 && o.Result <= static_cast<int>(campos.size()) &&
            o.ResultDesc <= static_cast<int>(campos.size()))
            for (ds.First(); !ds.Eof(); ds.Next())
                o.ultimaEscolha.emplace_back(ds.value(campos[static_cast<std::size_t>(o.Result - 1)].name),
                                             ds.value(campos[static_cast<std::size_t>(o.ResultDesc - 1)].name));
        ds.Close();
        DescreveCodigo();
        if (o.Return) o.Return->setFocus();
    }
    // OnClick runs whether or not a choice was made.
    if (OnClick) OnClick();
}

// Right after a choice, the description is taken from the row whose code is closest to Codigo:
// numbers by absolute difference, anything else by equal text (0) or not (1). On a tie the first
// row wins.
void TkvPesquisa::DescreveCodigo() {
    auto& o = VelmoriaOptions;
    if (!o.PesquisaBanco) {
        // Just picked: the description comes from the dialog's rows.
        const std::pair<Variant, Variant>* melhor = nullptr;
        double distancia = 0;
        for (const auto& linha : o.ultimaEscolha) {
            double d = 0;
            if (linha.first.isNumeric() && o.Codigo.isNumeric())
                d = std::fabs(linha.first.toDouble() - o.Codigo.toDouble());
            else
                d = linha.first.toString() == o.Codigo.toString() ? 0 : 1;
            if (!melhor || d < distancia) {
                melhor = &linha;
                distancia = d;
            }
        }
        if (melhor && o.Description) o.Description->setText(q(melhor->second.toString()));
        // Later calls go back to querying the database.
        o.PesquisaBanco = true;
        o.ultimaEscolha.clear();
        return;
    }
    if (!o.Connection || !o.Return) return;
    if (OnParam) OnParam(*this);
    const SqlComParametros sql = SubstituiParametros(o.SQL(), o.Params);
    db::Query estrutura(*o.Connection);
    // This query only serves to learn the name and type of the Result column.
    estrutura.setSql("SELECT * FROM (" + sql.sql + ")" + " WHERE ROWNUM = 0");
    sql.aplica(estrutura);
    estrutura.open();
    if (o.Result < 1 || o.Result > static_cast<int>(estrutura.fields().size())) return;
    const db::FieldInfo coluna = estrutura.fields()[static_cast<std::size_t>(o.Result - 1)];
    estrutura.close();
    db::Query busca(*o.Connection);
    busca.setSql("SELECT * FROM (" + sql.sql + ")" + "WHERE " + aspasDuplas(coluna.name) + " = :campo ");
    sql.aplica(busca);
    const std::string texto = o.Return->text().toStdString();
    // The parameter's type follows the column: numeric columns parse the edit's text like
    // TNumEdit, string columns take the text as it is, and any other type gets null.
    if (ehNumerico(coluna.type))
        busca.param("campo").setFloat(TNumEdit::valorDoTexto(texto, formatSettings().decimalSeparator));
    else if (coluna.type == VarType::String)
        busca.param("campo").setText(texto);
    else
        busca.param("campo").setNull();
    busca.open();
    // When no row is found or ResultDesc is out of range, the error message is shown, it is also
    // written as the description, and the focus returns to the edit.
    if (!busca.eof() && o.ResultDesc >= 1 && o.ResultDesc <= static_cast<int>(busca.fields().size())) {
        if (o.Description) o.Description->setText(q(busca.field(o.ResultDesc - 1).toString()));
        return;
    }
    ui_.messageBox(o.MsgNotFound, styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
    if (o.Description) o.Description->setText(q(o.MsgNotFound));
    o.Return->setFocus();
}

}  // namespace cob::ui
