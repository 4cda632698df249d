// Ex_F_ArquivoRetorno: the return file register.
#include "cobranca.h"
#include "data/global_library.h"
#include "host/export_guard.h"
#include "host/export_table.h"
#include "host/lifecycle.h"
#include "retorno_ui/telas/abre_telas.h"

// Loads the library if the host skipped that step, then opens the return file register on the main
// connection. Importers are resolved only through findImporter. Any nonzero modal byte opens the
// register modally.
extern "C" void Ex_F_ArquivoRetorno(void*, unsigned char modal) {
    cob::host::exportGuard([modal] {
        if (!cob::data::Global_Library) cob::host::libraryLoad();
        cob::retorno_ui::telas::abreArquivoRetorno(cob::data::Global_Library->DBXConnection, modal != 0,
                                                   [](std::string_view nome) { return cob::host::findImporter(nome); });
    });
}
