/*
 * Keeps a number as the text of a line edit. Without the focus it shows formatted text with the
 * configured alignment; on entry it switches to fixed text aligned left and selects it all.
 * keyPressEvent filters each typed character, allowing one decimal separator and at most decimals_
 * digits after it, and toggling the sign with '-'. Value always parses the current text again
 * through valorDoTexto, so the text is the only place the number is stored. On leaving, a value
 * outside MinValue to MaxValue calls OnOutOfRange (or beeps) and takes the focus back once control
 * returns to the event loop.
 */
#include "ui/num_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cmath>

#include "core/format_settings.h"

namespace cob::ui {

namespace {
// The separator is read from the shared format settings at each call.
char separadorDecimal() { return formatSettings().decimalSeparator; }
}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setText(QString::fromStdString(textoFormatado(0)));
    setAlignment(Alignment);
}

double TNumEdit::valorDoTexto(const std::string& texto, char separador) {
    // The text starts as "0", so text with no digits parses to 0. Digits and the first separator
    // (written as '.') are kept; everything else is dropped. With ',' as separator, "-1.234,5"
    // gives "01234.5", then 1234.5, then -1234.5 because of the leading '-'.
    std::string numero = "0";
    bool temSeparador = false;
    for (char c : texto) {
        if (c >= '0' && c <= '9') {
            numero += c;
        } else if (c == separador && !temSeparador) {
            numero += '.';
            temSeparador = true;
        }
    }
    double v = std::strtod(numero.c_str(), nullptr);
    // The sign is applied only to a nonzero value, so "-0" gives 0.
    if (v != 0 && !texto.empty() && texto[0] == '-') v = -v;
    return v;
}

double TNumEdit::Value() const { return valorDoTexto(text().toStdString(), separadorDecimal()); }

std::string TNumEdit::textoFixo(double v) const { return formatFixed(v, decimals_, false); }

std::string TNumEdit::textoFormatado(double v) const { return formatFixed(v, decimals_, ShowSeparator); }

void TNumEdit::setValue(double v) {
    setText(QString::fromStdString(hasFocus() ? textoFixo(v) : textoFormatado(v)));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int d) {
    const double v = Value();
    // The number is read under the old decimal count and written again under the new one, which is
    // clamped to 0 to 255.
    decimals_ = d < 0 ? 0 : d > 255 ? 255 : d;
    setValue(v);
}

void TNumEdit::bipe() {
    ++bipes;
    QApplication::beep();
}

void TNumEdit::mostraFormatado() {
    setText(QString::fromStdString(textoFormatado(Value())));
    setAlignment(Alignment);
}

void TNumEdit::focusInEvent(QFocusEvent* evento) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // While focused the text is fixed, without the separators that the formatted text may add.
    setText(QString::fromStdString(textoFixo(Value())));
    QLineEdit::focusInEvent(evento);
    selectAll();
    // A mouse focus is remembered: the press that follows would otherwise place the cursor and
    // drop the selection.
    selecionarNoClique_ = evento->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* evento) {
    QLineEdit::mousePressEvent(evento);
    // The click that gave the focus selects everything, as entering does.
    if (selecionarNoClique_) {
        selecionarNoClique_ = false;
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* evento) {
    const double v = Value();
    // A range of 0 to 0 means no range. Focus lost to another window or to a popup is not checked.
    const bool semFaixa = MinValue == 0 && MaxValue == 0;
    if (!semFaixa && (v < MinValue || v > MaxValue) && evento->reason() != Qt::ActiveWindowFocusReason &&
        evento->reason() != Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(evento);
        if (OnOutOfRange)
            OnOutOfRange(*this);
        else
            bipe();
        // The focus stays: taken back as soon as the move is over.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;
    }
    QLineEdit::focusOutEvent(evento);
    // An accepted value goes back to its formatted, aligned form.
    mostraFormatado();
}

void TNumEdit::keyPressEvent(QKeyEvent* evento) {
    const QString digitado = evento->text();
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    // Navigation, deletion and the clipboard keys are the edit's own.
    if (ctrl || digitado.isEmpty() || evento->key() == Qt::Key_Backspace || evento->key() == Qt::Key_Delete ||
        digitado.at(0).unicode() < 32) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    // Text of more than one character for a single key press is refused.
    if (digitado.size() != 1) {
        bipe();
        return;
    }
    const char sep = separadorDecimal();
    char c = digitado.at(0).toLatin1();
    // Both ',' and '.' stand for the configured decimal separator.
    if (c == ',' || c == '.') c = sep;
    const bool digito = c >= '0' && c <= '9';
    std::string texto = text().toStdString();
    const bool nadaSelecionado = !hasSelectedText();
    const bool tudoSelecionado = hasSelectedText() && selectedText() == text();
    int cursor = cursorPosition();
    if (!digito && c != '-' && c != sep) {
        bipe();
        return;
    }
    // With a negative value and the cursor at position 0 with nothing selected, only '-' is
    // accepted, so nothing is typed in front of the sign.
    if (c != '-' && cursor == 0 && nadaSelecionado && Value() < 0) {
        bipe();
        return;
    }
    if (c == sep && decimals_ == 0) {
        bipe();
        return;
    }
    // Without a full selection, '-' toggles the sign: a positive value gains a leading '-' and the
    // cursor moves right, a negative value loses its first character, and zero is left unchanged.
    // With everything selected, the '-' falls through and replaces the text.
    if (c == '-' && !tudoSelecionado) {
        const double v = Value();
        if (v > 0) {
            texto.insert(texto.begin(), '-');
            ++cursor;
        } else if (v < 0) {
            texto.erase(texto.begin());
            if (cursor > 0) --cursor;
        }
        setText(QString::fromStdString(texto));
        setCursorPosition(cursor);
        return;
    }
    const std::size_t posSep = texto.find(sep);
    if (c == sep) {
        // A second separator only moves the cursor to just after the existing one.
        if (posSep != std::string::npos && !tudoSelecionado) {
            deselect();
            setCursorPosition(static_cast<int>(posSep) + 1);
            return;
        }
        // A separator typed among the digits first cuts the text so that at most decimals_ digits
        // follow it. With "12345", 2 decimals and the cursor at 2, the text becomes "1234" and the
        // insert gives "12,34".
        if (static_cast<int>(texto.size()) - cursor >= decimals_ && !tudoSelecionado && nadaSelecionado) {
            texto = texto.substr(0, static_cast<std::size_t>(cursor + decimals_));
            setText(QString::fromStdString(texto));
            setCursorPosition(cursor);
        }
        insert(QString(QChar(c)));
        return;
    }
    // When the decimals are full, a digit typed inside them drops the last digit to make room,
    // while one typed at the end is refused. With "1,23", 2 decimals and the cursor at 2, typing 9
    // gives "1,92".
    if (posSep != std::string::npos && cursor > static_cast<int>(posSep) && nadaSelecionado &&
        static_cast<int>(texto.size() - posSep - 1) >= decimals_) {
        if (cursor < static_cast<int>(texto.size())) {
            texto.pop_back();
            setText(QString::fromStdString(texto));
            setCursorPosition(cursor);
        } else {
            bipe();
            return;
        }
    }
    // insert replaces any selected text.
    insert(QString(QChar(c)));
}

}  // namespace cob::ui
