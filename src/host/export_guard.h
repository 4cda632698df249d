#pragma once
// No C++ exception may cross the C export boundary: a C host cannot catch it.
// Every exported entry point runs its body through exportGuard, which ends a
// silent abort quietly and shows any other error's own text in an error box
// (caption ".:: Erro ::.") on the current Ui, then returns to the host.
#include <exception>
#include <string>
#include <utility>

#include "core/errors.h"

namespace cob::host {

// Shows the error box; never throws.
void showExportError(const std::string& text) noexcept;

// The layout that the last generator or importer export of this thread was
// called for: the one trace that a name of the export list reaches its own
// layout, whatever the layout then does with its argument.
void registraChamada(const char* layout) noexcept;
const char* ultimoLayoutChamado() noexcept;

template <class Body>
void exportGuard(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const cob::Abort&) {
        // the user has been told already (or chose to stop)
    } catch (const std::exception& e) {
        showExportError(e.what());
    } catch (...) {
        showExportError("Erro desconhecido.");
    }
}

}  // namespace cob::host
