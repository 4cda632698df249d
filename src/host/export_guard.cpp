#include "host/export_guard.h"

#include <cstdio>

#include "core/ui.h"

namespace cob::host {

void showExportError(const std::string& text) noexcept {
    try {
        cob::currentUi().messageBox(text, ".:: Erro ::.", cob::MsgIcon::Error, cob::BtnOk);
    } catch (...) {
        // Last resort: the Ui itself failed; the host must still get control back.
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace cob::host
