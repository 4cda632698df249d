#pragma once
// TNumEdit: the numeric edit box. It keeps a number behind its text, filters
// the keys typed into it, shows the number formatted while it does not have
// the focus, and can keep the focus while the number is out of its range.
#include <QLineEdit>

#include <functional>
#include <string>

namespace cob::ui {

class TNumEdit : public QLineEdit {
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void setValue(double v);
    int Decimals() const { return decimals_; }
    void setDecimals(int d);
    Qt::Alignment Alignment = Qt::AlignRight;
    bool ShowSeparator = true;
    double MinValue = 0, MaxValue = 0;
    std::function<void(TNumEdit&)> OnOutOfRange;

    // Beeps given so far (a refused key, a value out of range without handler).
    int bipes = 0;

    // The text a value shows unfocused / focused.
    std::string textoFormatado(double v) const;
    std::string textoFixo(double v) const;
    // The number a text stands for: digits and the first decimal separator
    // count, a leading "-" negates, everything else is ignored.
    static double valorDoTexto(const std::string& texto, char separador);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void bipe();
    void mostraFormatado();
    int decimals_ = 2;
    bool selecionarNoClique_ = false;
};

}  // namespace cob::ui
