#include "host/export_guard.h"

#include <cstdio>

#include "core/ui.h"

namespace cob::host {

namespace {
thread_local const char* ultimoLayout = "";
}

void registraChamada(const char* layout) noexcept { ultimoLayout = layout; }
const char* ultimoLayoutChamado() noexcept { return ultimoLayout; }

void showExportError(const std::string& text) noexcept {
    try {
        cob::currentUi().messageBox(text, ".:: Erro ::.", cob::MsgIcon::Error, cob::BtnOk);
    } catch (...) {
        // Last resort: the Ui itself failed; the host must still get control back.
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace cob::host
