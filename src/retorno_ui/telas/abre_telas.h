#pragma once
// Opening the return screens from the library's export. Free of Qt: the host
// module includes it.
#include <functional>
#include <string_view>

#include "core/datetime.h"

namespace cob::db {
class Connection;
}

namespace cob::retorno_ui::telas {

// The library's own exports by name (the importers the detail screen calls).
using ResolvedorExport = std::function<void*(std::string_view)>;

// Ex_F_ArquivoRetorno: the return file register, modal (after the check of the
// server's clock) or modeless. Creates the application object when the host
// has none; refuses (UserError) when there is no display to show it on.
void abreArquivoRetorno(db::Connection& conexao, bool modal, ResolvedorExport resolvedor);
// LibExit: closes a register still open, gives the library's messages back to
// the previous Ui and frees the application object the library created.
void encerraTelas();
// The local clock of the modal check (tests replace it).
extern std::function<DateTime()> relogioLocal;

}  // namespace cob::retorno_ui::telas
