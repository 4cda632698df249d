#pragma once
// Event handlers of the screens run through executaProtegido: an error must
// not cross Qt's event loop. A silent abort ends the action quietly; any other
// error is shown in an error box with its own text.
#include <functional>
#include <string>

#include "core/ui.h"

namespace cob::ui {

void executaProtegido(Ui& ui, const std::function<void()>& acao) noexcept;
// The error box of the screens (caption ".:: Erro ::.").
void mostraErro(Ui& ui, const std::string& texto) noexcept;

}  // namespace cob::ui
