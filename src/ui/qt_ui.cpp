/*
 * Implements the Ui interface with Qt widgets: message boxes, open and save dialogs, and one
 * reusable progress dialog, each parented to the active window. Progress maximum and position live
 * in Progresso, so values set before progressShow creates the dialog are applied then.
 * garanteAplicacao creates a QApplication only when none exists and a display is configured, and
 * liberaAplicacao deletes only that instance. uiDasTelas hands every screen the same QtUi.
 */
#include "ui/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <cstdlib>

#include "core/texto.h"

namespace cob::ui {

std::string filtroQt(const std::string& filtro) {
    std::string r;
    std::size_t pos = 0;
    while (pos < filtro.size()) {
        const std::size_t barra = filtro.find('|', pos);
        const std::string nome = filtro.substr(pos, barra == std::string::npos ? std::string::npos : barra - pos);
        std::string padrao;
        if (barra != std::string::npos) {
            const std::size_t fim = filtro.find('|', barra + 1);
            padrao = filtro.substr(barra + 1, fim == std::string::npos ? std::string::npos : fim - barra - 1);
            pos = fim == std::string::npos ? filtro.size() : fim + 1;
        } else {
            pos = filtro.size();
        }
        // Semicolons separate patterns in the input, while Qt separates the patterns of one filter
        // with spaces.
        for (char& c : padrao)
            if (c == ';') c = ' ';
        if (!r.empty()) r += ";;";
        r += nome + " (" + (padrao.empty() ? "*" : padrao) + ")";
    }
    return r;
}

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QWidget* janelaAtiva() {
    // A modal dialog is preferred so that a box opened from it stays above it.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

struct Botao {
    unsigned flag;
    QMessageBox::StandardButton qt;
    int resposta;
};
// Maps each Ui button flag to its Qt button and to the answer messageBox returns; it is searched
// in both directions.
constexpr Botao kBotoes[] = {
    {BtnOk, QMessageBox::Ok, AnsOk},          {BtnCancel, QMessageBox::Cancel, AnsCancel},
    {BtnYes, QMessageBox::Yes, AnsYes},       {BtnNo, QMessageBox::No, AnsNo},
    {BtnAbort, QMessageBox::Abort, AnsAbort}, {BtnRetry, QMessageBox::Retry, AnsRetry},
    {BtnIgnore, QMessageBox::Ignore, AnsIgnore}, {BtnAll, QMessageBox::YesToAll, AnsAll},
};

void preparaDialogo(QFileDialog& d, const FileDialog& dialog) {
    d.setWindowTitle(q(dialog.title));
    if (!dialog.filter.empty()) d.setNameFilter(q(filtroQt(dialog.filter)));
    if (!dialog.defaultExtension.empty()) d.setDefaultSuffix(q(dialog.defaultExtension));
    if (!dialog.initialDir.empty()) d.setDirectory(q(dialog.initialDir));
    if (!dialog.fileName.empty()) d.selectFile(q(dialog.fileName));
}

std::optional<std::string> executa(QFileDialog& d) {
    // Cancelling, or accepting with nothing selected, gives no value; otherwise the first selected
    // path is returned.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front().toStdString();
}

}  // namespace

struct QtUi::Progresso {
    // The QPointer becomes null if Qt deletes the dialog, so the checks below never touch a
    // destroyed widget.
    QPointer<QProgressDialog> dialogo;
    int maximo = 0;
    int posicao = 0;
};

QtUi::QtUi() : progresso_(std::make_unique<Progresso>()) {}

QtUi::~QtUi() {
    // The dialog is deleted only while a QApplication exists.
    if (QApplication::instance()) delete progresso_->dialogo.data();
}

int QtUi::messageBox(const std::string& text, const std::string& caption, MsgIcon icon, unsigned buttons) {
    QMessageBox box(janelaAtiva());
    box.setWindowTitle(q(caption));
    box.setText(q(quebrasDeLinha(text)));
    switch (icon) {
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::None: break;
    }
    QMessageBox::StandardButtons qtButtons;
    for (const Botao& b : kBotoes)
        if (buttons & b.flag) qtButtons |= b.qt;
    // With no recognised flag, the box still gets an Ok button so it can be answered.
    if (!qtButtons) qtButtons = QMessageBox::Ok;
    box.setStandardButtons(qtButtons);
    // Closing the box with Esc or its title bar answers like its cancelling
    // button, as the platform's boxes do.
    for (unsigned cancela : {unsigned(BtnCancel), unsigned(BtnNo), unsigned(BtnOk)})
        if (buttons & cancela) {
            // The first of Cancel, No and Ok that was asked for becomes the escape button; for
            // Yes|No, Esc answers No.
            for (const Botao& b : kBotoes)
                if (b.flag == cancela) box.setEscapeButton(b.qt);
            break;
        }
    box.exec();
    const auto escolhido = box.standardButton(box.clickedButton());
    for (const Botao& b : kBotoes)
        if (b.qt == escolhido) return b.resposta;
    // Reached when the clicked button matches no entry; the answer then prefers Cancel, then No,
    // then Ok, among the flags asked for.
    return (buttons & BtnCancel) ? AnsCancel : (buttons & BtnNo) ? AnsNo : AnsOk;
}

std::optional<std::string> QtUi::openFile(const FileDialog& dialog) {
    QFileDialog d(janelaAtiva());
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    preparaDialogo(d, dialog);
    return executa(d);
}

std::optional<std::string> QtUi::saveFile(const FileDialog& dialog) {
    QFileDialog d(janelaAtiva());
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // The callers ask about an existing file themselves, in their own words.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    preparaDialogo(d, dialog);
    return executa(d);
}

void QtUi::progressShow(const std::string& caption) {
    if (!progresso_->dialogo) {
        progresso_->dialogo = new QProgressDialog(janelaAtiva());
        // With no cancel button and a minimum duration of 0, the dialog shows at once. With
        // autoClose and autoReset off, it neither hides nor resets on reaching the maximum.
        // Application modality blocks the other windows while it is up.
        progresso_->dialogo->setCancelButton(nullptr);
        progresso_->dialogo->setMinimumDuration(0);
        progresso_->dialogo->setAutoClose(false);
        progresso_->dialogo->setAutoReset(false);
        progresso_->dialogo->setWindowModality(Qt::ApplicationModal);
    }
    progresso_->dialogo->setWindowTitle(q(caption));
    progresso_->dialogo->setLabelText(q(caption));
    progresso_->dialogo->setMaximum(progresso_->maximo);
    progresso_->dialogo->setValue(progresso_->posicao);
    progresso_->dialogo->show();
    // Lets the dialog paint before the caller goes on with its own work.
    QCoreApplication::processEvents();
}

void QtUi::progressHide() {
    if (progresso_->dialogo) progresso_->dialogo->hide();
}

void QtUi::progressSetMax(int max) {
    progresso_->maximo = max;
    if (progresso_->dialogo) progresso_->dialogo->setMaximum(max);
}

void QtUi::progressSetPosition(int position) {
    progresso_->posicao = position;
    if (progresso_->dialogo) progresso_->dialogo->setValue(position);
}

// Advances from the stored position, so it works even while no dialog exists.
void QtUi::progressStep() { progressSetPosition(progresso_->posicao + 1); }

void QtUi::processMessages() { QCoreApplication::processEvents(); }

namespace {
QApplication* aplicacaoPropria = nullptr;
}

bool garanteAplicacao() {
    if (QApplication::instance()) return true;
    const auto definida = [](const char* nome) {
        const char* v = std::getenv(nome);
        return v && *v;
    };
    // Without a display Qt would end the host's process; the caller says so instead.
    if (!definida("QT_QPA_PLATFORM") && !definida("DISPLAY") && !definida("WAYLAND_DISPLAY")) return false;
    // QApplication keeps references to argc and argv for its whole lifetime, so they are static.
    static int argc = 1;
    static char nome[] = "cobranca";
    static char* argv[] = {nome, nullptr};
    aplicacaoPropria = new QApplication(argc, argv);
    return true;
}

void liberaAplicacao() {
    // Only the instance garanteAplicacao created is deleted; an application created elsewhere is
    // left alone.
    delete aplicacaoPropria;
    aplicacaoPropria = nullptr;
}

QtUi& uiDasTelas() {
    // Created on the first call and shared by every screen afterwards.
    static QtUi ui;
    return ui;
}

}  // namespace cob::ui
