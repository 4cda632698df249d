/*
 * Opens the return file register from the library's export, and closes it when the library exits.
 * The first open makes the screens' Ui the library's current one. A guarded pointer tracks the
 * last register opened, so encerraTelas deletes it only while it still exists, then sets the
 * current Ui to none and releases the application.
 */
#include "retorno_ui/telas/abre_telas.h"

#include <QApplication>
#include <QPointer>

#include "core/errors.h"
#include "core/ui.h"
#include "data/session_helpers.h"
#include "retorno_ui/telas/tela_arquivo_retorno.h"
#include "ui/qt_ui.h"

namespace cob::retorno_ui::telas {

// Defaults to the local current time; the modal check compares the server time with it.
std::function<DateTime()> relogioLocal = [] { return DateTime::now(); };

namespace {
// F_ArquivoRetorno: the register the last call opened, while it lives.
QPointer<TelaArquivoRetorno> F_ArquivoRetorno;
// Records whether this code installed the Ui, so it is installed once and removed only if
// installed here.
bool uiInstalada = false;
}  // namespace

void abreArquivoRetorno(db::Connection& conexao, bool modal, ResolvedorExport resolvedor) {
    if (!ui::garanteAplicacao())
        throw UserError("Não há tela disponível para abrir o Arquivo de Retorno (defina DISPLAY, ou "
                        "QT_QPA_PLATFORM=offscreen).");
    // From now on the library's messages are windows too.
    if (!uiInstalada) {
        setCurrentUi(&ui::uiDasTelas());
        uiInstalada = true;
    }
    Ui& ui = ui::uiDasTelas();
    auto* tela = new TelaArquivoRetorno(conexao, ui, std::move(resolvedor));
    // The pointer becomes null when the window is destroyed, so encerraTelas never deletes a
    // closed register twice.
    F_ArquivoRetorno = tela;
    if (!modal) {
        // Modeless: the window deletes itself when closed, and the call returns while it is shown.
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->show();
        return;
    }
    // Modal: owned here and deleted on return, also when the clock check refuses to show it.
    std::unique_ptr<TelaArquivoRetorno> dono(tela);
    if (!TF_ArquivoRetorno::relogioConfere(data::DataHoraServidor(conexao), relogioLocal())) {
        ui.messageBox("Data/hora do servidor é muito diferente do computador local.",
                      styleOf(MsgKind::alerta).caption, MsgIcon::Warning, BtnOk);
        return;
    }
    tela->exec();
}

void encerraTelas() {
    // Without an application object there is nothing to close or release.
    if (!QApplication::instance()) return;
    delete F_ArquivoRetorno.data();
    if (uiInstalada) {
        setCurrentUi(nullptr);
        uiInstalada = false;
    }
    ui::liberaAplicacao();
}

}  // namespace cob::retorno_ui::telas
