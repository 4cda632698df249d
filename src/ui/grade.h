#pragma once
// The data-aware grid of the screens: a table view over a ClientDataSet
// through an item model that observes it. The current row of the grid and
// the dataset's cursor follow each other. Included by screen sources only.
#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QTableView>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/client_dataset.h"

namespace cob::ui {

struct ColunaGrade {
    ColunaGrade(std::string campo_, QString titulo_, int banda_ = -1,
                Qt::Alignment alinhamento_ = Qt::AlignLeft | Qt::AlignVCenter)
        : campo(std::move(campo_)), titulo(std::move(titulo_)), banda(banda_), alinhamento(alinhamento_) {}
    std::string campo;   // field of the dataset
    QString titulo;      // caption
    int banda = -1;      // index into the grid's bands, -1 without one
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool caixa = false;  // a check box: checked = 1, unchecked = 0
    // Display format of numbers: "R$ ,0.00;R$ - ,0.00" (money), "0" (a whole
    // number), or empty for the default.
    QString formato;
    // Background of the column's cells where the row has none of its own.
    std::optional<QColor> fundo;
};

// Colours of one row, decided by the screen.
struct CoresLinha {
    std::optional<QColor> texto;
    std::optional<QColor> fundo;
};

class ModeloDataSet : public QAbstractTableModel {
public:
    ModeloDataSet(db::ClientDataSet& ds, std::vector<ColunaGrade> colunas, QObject* parent = nullptr);
    ~ModeloDataSet() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    db::ClientDataSet& dataSet() { return ds_; }
    const std::vector<ColunaGrade>& colunas() const { return colunas_; }
    // The text a cell shows (also what printing and the export write).
    QString texto(int linha, int coluna) const;
    const cob::Variant* valor(int linha, int coluna) const;
    // Grid row ↔ dataset row (index among all rows).
    std::optional<std::size_t> linhaDataSet(int linha) const;
    int linhaGrade(std::size_t linhaDs) const;

    std::function<CoresLinha(int linha)> cores;
    // Cells the user may change (the screen decides; unset: none), and the
    // new value of one, which the screen writes into its dataset.
    std::function<bool(int linha, int coluna)> editavel;
    std::function<void(int linha, int coluna, const cob::Variant& valor)> aoEditar;
    // Called after the dataset moved its cursor (and after a reset).
    std::function<void()> aoMudarCorrente;

private:
    void recarrega();
    db::ClientDataSet& ds_;
    std::vector<ColunaGrade> colunas_;
    std::vector<int> indices_;          // field index per column (-1: absent)
    std::vector<std::size_t> visiveis_;  // dataset rows shown
    int inscricao_ = 0;
};

// A header with a row of band captions above the column captions.
class CabecalhoBandas : public QHeaderView {
public:
    explicit CabecalhoBandas(QWidget* parent = nullptr);
    void setBandas(std::vector<QString> bandas, std::vector<int> bandaDaColuna);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::vector<QString> bandas_;
    std::vector<int> bandaDaColuna_;
};

class Grade : public QTableView {
public:
    explicit Grade(QWidget* parent = nullptr);
    ~Grade() override;

    // Binds the grid to a dataset (the grid owns the model).
    void liga(db::ClientDataSet& ds, std::vector<ColunaGrade> colunas, std::vector<QString> bandas = {});
    ModeloDataSet* modelo() const { return modelo_; }

    // A classic grid moves its selected column with Enter (the framework's
    // form handles the key); a row grid selects whole rows.
    bool classica = false;
    void setSelecaoPorLinha(bool porLinha);
    // Enter in a classic grid: next column, from the last back to the first.
    void proximaColuna();

    // Double click on a row.
    std::function<void()> aoDuploClique;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void sincronizaSelecao();
    ModeloDataSet* modelo_ = nullptr;
    bool sincronizando_ = false;
};

}  // namespace cob::ui
