/*
 * Runs screen actions so that no exception leaves them: Abort ends quietly, and other errors go to
 * an error box or, failing that, to standard error.
 */
#include "ui/protegido.h"

#include <cstdio>
#include <exception>

#include "core/errors.h"

namespace cob::ui {

void mostraErro(Ui& ui, const std::string& texto) noexcept {
    try {
        ui.messageBox(texto, styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
    } catch (...) {
        // If even the message box throws, the text still reaches standard error.
        std::fprintf(stderr, "%s\n", texto.c_str());
    }
}

void executaProtegido(Ui& ui, const std::function<void()>& acao) noexcept {
    try {
        if (acao) acao();
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        mostraErro(ui, e.what());
    } catch (...) {
        mostraErro(ui, "Erro desconhecido.");
    }
}

}  // namespace cob::ui
