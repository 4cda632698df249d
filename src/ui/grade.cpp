/*
 * Shows a dataset's rows in a table view and keeps the view's current row and the dataset's cursor
 * in step. ModeloDataSet maps grid columns to dataset fields and grid rows to the dataset's
 * visible rows, and turns values into display text. It subscribes to the dataset: a change to one
 * shown row repaints that row, and any other change resets the whole model. CabecalhoBandas can
 * paint a row of band captions above the column captions. Grade installs that header and owns the
 * model that liga creates. It moves the dataset's cursor only in Browse state, and its
 * sincronizando_ flag keeps selection changes driven by the dataset from being sent back to it.
 */
#include "ui/grade.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>

#include "core/format_settings.h"

namespace cob::ui {

namespace {

// "R$ ,0.00;R$ - ,0.00": the money of the line grids; "0": a whole number.
QString textoFormatado(const cob::Variant& v, const QString& formato) {
    // Only the format's kind is read, not its pattern. "0" gives no decimals and no separator. Any
    // "R$" format puts the sign after the prefix and formats the absolute value with two decimals
    // and the separator flag set, so -1234.5 becomes "R$ - " followed by the text for 1234.5. Any
    // other format uses the default number text.
    const double d = v.toDouble();
    if (formato == "0") return QString::fromStdString(formatFixed(d, 0, false));
    if (formato.startsWith("R$"))
        return QString::fromStdString((d < 0 ? "R$ - " : "R$ ") + formatFixed(d < 0 ? -d : d, 2, true));
    return QString::fromStdString(formatNumber(d));
}

QString textoDoValor(const cob::Variant& v) {
    // Null and empty values show as empty cells.
    if (v.isNullOrEmpty()) return {};
    if (v.isDateTime()) {
        const DateTime d = v.toDateTime();
        // A value at midnight has the same days as its date part, so it shows as a date alone; any
        // other time of day adds hh:nn:ss.
        const bool semHora = d.days() == d.dateOnly().days();
        return QString::fromStdString(d.format(semHora ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss"));
    }
    if (v.isNumeric()) return QString::fromStdString(formatNumber(v.toDouble()));
    return QString::fromStdString(v.toString());
}

}  // namespace

ModeloDataSet::ModeloDataSet(db::ClientDataSet& ds, std::vector<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), colunas_(std::move(colunas)) {
    // Rows and field indices are loaded before subscribing, so the model is complete before the
    // first notification arrives.
    recarrega();
    inscricao_ = ds_.subscribe([this](const db::Change& mudanca) {
        // A cursor move changes no data; only the grid's selection needs to follow it.
        if (mudanca.kind == db::ChangeKind::CurrentChanged) {
            if (aoMudarCorrente) aoMudarCorrente();
            return;
        }
        if (mudanca.kind == db::ChangeKind::RowChanged) {
            // A RowChanged for a row the grid does not show (linhaGrade gives -1) falls through to
            // the full reset, as does every other kind of change, because the set of visible rows
            // may have changed.
            const int linha = linhaGrade(mudanca.row);
            if (linha >= 0) {
                emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
                return;
            }
        }
        beginResetModel();
        recarrega();
        endResetModel();
        // A reset drops the view's selection, so it is restored from the dataset's cursor.
        if (aoMudarCorrente) aoMudarCorrente();
    });
}

// Unsubscribing with the stored token stops the dataset from calling a lambda that captured this
// destroyed model.
ModeloDataSet::~ModeloDataSet() { ds_.unsubscribe(inscricao_); }

void ModeloDataSet::recarrega() {
    indices_.clear();
    // indices_ holds one entry per column, taken from fieldIndex. It is -1 for every column while
    // the dataset is inactive, so valor returns nullptr for every cell.
    for (const auto& c : colunas_) indices_.push_back(ds_.Active() ? ds_.fieldIndex(c.campo) : -1);
    visiveis_.clear();
    if (!ds_.Active()) return;
    // visiveis_ lists dataset row numbers in order. With rows 0 to 4 and rows 1 and 3 hidden, it
    // becomes {0, 2, 4}, so grid row 1 is dataset row 2.
    for (std::size_t i = 0; i < ds_.rowCount(); ++i)
        if (ds_.rowVisible(i)) visiveis_.push_back(i);
}

int ModeloDataSet::rowCount(const QModelIndex& parent) const {
    // In a flat table only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(visiveis_.size());
}

int ModeloDataSet::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

const cob::Variant* ModeloDataSet::valor(int linha, int coluna) const {
    // valor returns nullptr for any row or column out of range and for a column with no field;
    // otherwise it returns the address of the dataset's own value.
    if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= columnCount()) return nullptr;
    const int campo = indices_[static_cast<std::size_t>(coluna)];
    if (campo < 0) return nullptr;
    return &ds_.rowValue(visiveis_[static_cast<std::size_t>(linha)], campo);
}

QString ModeloDataSet::texto(int linha, int coluna) const {
    const cob::Variant* v = valor(linha, coluna);
    if (!v) return {};
    const auto& c = colunas_[static_cast<std::size_t>(coluna)];
    // A check box column's text is "0" for a null, empty or zero value and "1" for anything else;
    // data turns that text into the check state.
    if (c.caixa) return v->isNullOrEmpty() || v->toDouble() == 0 ? "0" : "1";
    // A format applies only to numeric values; other values keep the default text.
    if (!c.formato.isEmpty() && v->isNumeric()) return textoFormatado(*v, c.formato);
    return textoDoValor(*v);
}

QVariant ModeloDataSet::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool caixa = colunas_[static_cast<std::size_t>(index.column())].caixa;
    switch (role) {
        case Qt::DisplayRole:
            // Check box cells show no text. Their state comes through CheckStateRole, while
            // EditRole still gives "0" or "1".
            if (caixa) return {};
            return texto(index.row(), index.column());
        case Qt::EditRole: return texto(index.row(), index.column());
        case Qt::CheckStateRole:
            if (!caixa) return {};
            return texto(index.row(), index.column()) == "1" ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(colunas_[static_cast<std::size_t>(index.column())].alinhamento);
        case Qt::ForegroundRole:
            // The screen's colours for the row take priority over the column's colours.
            if (cores)
                if (auto c = cores(index.row()).texto) return *c;
            return {};
        case Qt::BackgroundRole:
            if (cores)
                if (auto c = cores(index.row()).fundo) return *c;
            // The column's fundo applies only where the row callback gave no background.
            if (const auto& f = colunas_[static_cast<std::size_t>(index.column())].fundo) return *f;
            return {};
        default: return {};
    }
}

QVariant ModeloDataSet::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return colunas_[static_cast<std::size_t>(section)].titulo;
    return {};
}

Qt::ItemFlags ModeloDataSet::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without an editavel callback no cell is editable. An allowed check box cell becomes
    // user-checkable; any other allowed cell becomes editable.
    if (!index.isValid() || !editavel || !editavel(index.row(), index.column())) return f;
    return colunas_[static_cast<std::size_t>(index.column())].caixa ? f | Qt::ItemIsUserCheckable : f | Qt::ItemIsEditable;
}

bool ModeloDataSet::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags are checked again here, so a value goes nowhere unless editavel allows the cell
    // and aoEditar is set. The model never writes to the dataset itself; the screen does that
    // through aoEditar.
    if (!index.isValid() || !aoEditar || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const bool caixa = colunas_[static_cast<std::size_t>(index.column())].caixa;
    if (caixa && role == Qt::CheckStateRole) {
        // A checked box is sent as Int32 1 and an unchecked one as 0.
        const bool marcado = value.toInt() == Qt::Checked;
        aoEditar(index.row(), index.column(), cob::Variant(std::int32_t(marcado ? 1 : 0)));
        return true;
    }
    if (!caixa && role == Qt::EditRole) {
        const QString texto = value.toString();
        aoEditar(index.row(), index.column(),
                 texto.trimmed().isEmpty() ? cob::Variant::null() : cob::Variant(texto.toStdString()));
        return true;
    }
    return false;
}

std::optional<std::size_t> ModeloDataSet::linhaDataSet(int linha) const {
    if (linha < 0 || linha >= rowCount()) return std::nullopt;
    return visiveis_[static_cast<std::size_t>(linha)];
}

int ModeloDataSet::linhaGrade(std::size_t linhaDs) const {
    // linhaGrade is a linear search over the shown rows; it returns -1 for a row that is hidden or
    // out of range.
    for (std::size_t i = 0; i < visiveis_.size(); ++i)
        if (visiveis_[i] == linhaDs) return static_cast<int>(i);
    return -1;
}

CabecalhoBandas::CabecalhoBandas(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CabecalhoBandas::setBandas(std::vector<QString> bandas, std::vector<int> bandaDaColuna) {
    bandas_ = std::move(bandas);
    bandaDaColuna_ = std::move(bandaDaColuna);
    // The size hint depends on whether bands exist, so the layout is asked to recompute it.
    updateGeometry();
    viewport()->update();
}

QSize CabecalhoBandas::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // The height is doubled to make room for the band strip, so a 20-pixel header becomes 40.
    if (!bandas_.empty()) s.setHeight(s.height() * 2);
    return s;
}

void CabecalhoBandas::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (bandas_.empty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The top part holds the band and the bottom part the column caption. For a height of 41, meio
    // is 20: the top gets 20 pixels and the bottom 21.
    const int meio = rect.height() / 2;
    const QRect baixo(rect.left(), rect.top() + meio, rect.width(), rect.height() - meio);
    const QRect cima(rect.left(), rect.top(), rect.width(), meio);
    const int banda = logicalIndex < static_cast<int>(bandaDaColuna_.size())
                          ? bandaDaColuna_[static_cast<std::size_t>(logicalIndex)]
                          : -1;
    // The band's caption is centred over all its columns; each section paints
    // its own slice of it.
    int primeiro = logicalIndex, ultimo = logicalIndex;
    // The scan widens to the run of adjacent columns that share the band. With bandaDaColuna {-1,
    // 0, 0, 0, 1} and logicalIndex 2, the run is columns 1 to 3. A column without a band keeps a
    // run of itself.
    if (banda >= 0) {
        while (primeiro > 0 && bandaDaColuna_[static_cast<std::size_t>(primeiro - 1)] == banda) --primeiro;
        while (ultimo + 1 < static_cast<int>(bandaDaColuna_.size()) &&
               bandaDaColuna_[static_cast<std::size_t>(ultimo + 1)] == banda)
            ++ultimo;
    }
    const int esquerda = sectionViewportPosition(primeiro);
    const int direita = sectionViewportPosition(ultimo) + sectionSize(ultimo);
    // A band wider than the grid keeps its caption where it can be read.
    const QRect faixa =
        QRect(esquerda, rect.top(), direita - esquerda, meio).intersected(QRect(0, rect.top(), viewport()->width(), meio));
    painter->save();
    // Every section in the band draws the same centred text across the whole band. The clip limits
    // each section to its own slice, so the slices join into one caption.
    painter->setClipRect(cima);
    painter->fillRect(cima, QColor(0xD4, 0xD0, 0xC8));
    painter->setPen(QColor(0x80, 0x80, 0x80));
    painter->drawLine(cima.bottomLeft(), cima.bottomRight());
    // Only the band's last column draws a right edge, so the whole band looks like one cell.
    if (logicalIndex == ultimo) painter->drawLine(cima.topRight(), cima.bottomRight());
    painter->setPen(Qt::black);
    if (banda >= 0 && banda < static_cast<int>(bandas_.size()))
        painter->drawText(faixa, Qt::AlignCenter, bandas_[static_cast<std::size_t>(banda)]);
    painter->restore();
    // The base class paints the ordinary column caption in the bottom part.
    QHeaderView::paintSection(painter, baixo, logicalIndex);
}

Grade::Grade(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new CabecalhoBandas(this));
    // A header of our own starts unclickable, unlike the view's: the dialogs sort on its clicks.
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setVisible(false);
    // The row height is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // No user action opens an editor by itself.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setSelecaoPorLinha(true);
    // The shared look of the library's grids: even rows F1F0ED, headers DEDEBC,
    // the selection in dark blue with white text.
    setStyleSheet(
        "QTableView { background: white; alternate-background-color: #F1F0ED; gridline-color: #D4D0C8;"
        " selection-background-color: #0A246A; selection-color: white; }"
        "QHeaderView::section { background: #DEDEBC; border: 0; border-right: 1px solid #B0AE9A;"
        " border-bottom: 1px solid #B0AE9A; padding: 2px 4px; }");
}

Grade::~Grade() = default;

void Grade::setSelecaoPorLinha(bool porLinha) {
    setSelectionBehavior(porLinha ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Selection is always single; only the unit switches between whole rows and single cells.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void Grade::liga(db::ClientDataSet& ds, std::vector<ColunaGrade> colunas, std::vector<QString> bandas) {
    std::vector<int> bandaDaColuna;
    // The band of each column is copied before the columns are moved into the model.
    for (const auto& c : colunas) bandaDaColuna.push_back(c.banda);
    // The new model is set before the old one is deleted, so the view never points at a deleted
    // model. Deleting the old model also ends its subscription to its dataset.
    auto* antigo = modelo_;
    modelo_ = new ModeloDataSet(ds, std::move(colunas), this);
    setModel(modelo_);
    delete antigo;
    static_cast<CabecalhoBandas*>(horizontalHeader())->setBandas(std::move(bandas), std::move(bandaDaColuna));
    // The hook is set after setModel; the constructor's first load does not call it, which is why
    // liga synchronises explicitly at the end.
    modelo_->aoMudarCorrente = [this] { sincronizaSelecao(); };
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) {
                // Changes made by sincronizaSelecao itself are ignored, so they are not echoed
                // back to the dataset.
                if (sincronizando_ || !atual.isValid()) return;
                auto& dsRef = modelo_->dataSet();
                const auto linha = modelo_->linhaDataSet(atual.row());
                // The cursor moves only in Browse state, so a grid click does not move a dataset
                // away from a record being edited or inserted.
                if (!linha || dsRef.State() != db::DataSetState::Browse) return;
                if (dsRef.currentRow() != linha) dsRef.gotoRow(*linha);
            });
    sincronizaSelecao();
}

void Grade::sincronizaSelecao() {
    if (!modelo_) return;
    auto& ds = modelo_->dataSet();
    // An inactive dataset or one with no current row clears the selection.
    const auto atual = ds.Active() ? ds.currentRow() : std::nullopt;
    const int linha = atual ? modelo_->linhaGrade(*atual) : -1;
    // The flag is held while the view's current index changes, so the currentChanged handler does
    // not call gotoRow back.
    sincronizando_ = true;
    if (linha < 0) {
        selectionModel()->clearSelection();
    } else {
        // The column already current is kept; when there is none, column 0 is used.
        const int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(modelo_->index(linha, coluna));
        if (selectionBehavior() == QAbstractItemView::SelectRows) selectRow(linha);
    }
    sincronizando_ = false;
}

void Grade::proximaColuna() {
    if (!modelo_ || modelo_->columnCount() == 0) return;
    QModelIndex atual = currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    // The search starts one past the current column and wraps around. With 4 columns and column 1
    // hidden, moving from column 0 lands on column 2, and moving from column 3 wraps to column 0.
    int coluna = atual.isValid() ? atual.column() + 1 : 0;
    // Hidden columns are skipped; after the last field comes the first.
    for (int n = 0; n < modelo_->columnCount(); ++n, ++coluna) {
        if (coluna >= modelo_->columnCount()) coluna = 0;
        if (!isColumnHidden(coluna)) break;
    }
    // Without rows there is no index to move to.
    if (modelo_->rowCount() == 0) return;
    setCurrentIndex(modelo_->index(linha, coluna));
}

void Grade::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // The base handler runs first. aoDuploClique fires only when the double click lands on a cell,
    // not on the empty area below the rows.
    if (indexAt(event->position().toPoint()).isValid() && aoDuploClique) aoDuploClique();
}

}  // namespace cob::ui
