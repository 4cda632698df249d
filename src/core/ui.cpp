/*
 * Maps the four message kinds to a caption, icon and buttons, and keeps the process-wide Ui that
 * the library's routines talk to. The installed Ui lives in an atomic pointer; while it is null, a
 * console Ui created on first use answers instead.
 */
#include "core/ui.h"

#include <atomic>

#include "core/console_ui.h"

namespace cob {

KindStyle styleOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::alerta: return {".:: Advertência ::.", MsgIcon::Warning, BtnOk};
        case MsgKind::erro: return {".:: Erro ::.", MsgIcon::Error, BtnOk};
        case MsgKind::confirmacao: return {".:: Confirmação ::.", MsgIcon::Question, BtnYes | BtnNo};
        case MsgKind::informacao: return {".:: Informação ::.", MsgIcon::Information, BtnOk};
    }
    // Reached only by a value cast from outside the enumerators; showKind filters those out
    // beforehand.
    return {"", MsgIcon::None, BtnOk};
}

int showKind(Ui& ui, const std::string& text, int kind) {
    if (kind < 0 || kind > 3) return AnsNone;
    const KindStyle style = styleOf(static_cast<MsgKind>(kind));
    return ui.messageBox(text, style.caption, style.icon, style.buttons);
}

namespace {

std::atomic<Ui*> installedUi{nullptr};

Ui& defaultUi() {
    static ConsoleUi console;
    return console;
}

}  // namespace

Ui& currentUi() {
    Ui* ui = installedUi.load();
    return ui ? *ui : defaultUi();
}

void setCurrentUi(Ui* ui) { installedUi.store(ui); }

// exchange installs the new Ui and returns the old one in one step. Nested ScopedUi objects must
// end in reverse order for each to restore the right one.
ScopedUi::ScopedUi(Ui& ui) : previous_(installedUi.exchange(&ui)) {}

ScopedUi::~ScopedUi() { installedUi.store(previous_); }

}  // namespace cob
