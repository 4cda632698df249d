// The session exports and the library's load and unload.
#include "host/lifecycle.h"

#include <memory>
#include <string>

#include "cobranca.h"
#include "core/format_settings.h"
#include "core/win1252.h"
#include "data/global_library.h"
#include "host/export_guard.h"
#include "hostdb/host_database.h"
#include "plugboleto/mapeamento.h"
#include "retorno_ui/telas/abre_telas.h"

namespace cob::host {

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

void libraryLoad() {
    // Connections to the embedded stand-in need the host's routines.
    cob::hostdb::install();
    cob::formatSettings().shortDateFormat = "dd/mm/yyyy";
    if (!cob::data::Global_Library) cob::data::Global_Library = new cob::data::TGlobal_Library();
    if (!F_PesquisaGlobal7) F_PesquisaGlobal7 = new TF_PesquisaGlobal7();
    cob::plugboleto::CriaMapeamentoPlugBoleto();
}

void libraryUnload() {
    // Screens first: they hold queries on the connection.
    cob::retorno_ui::telas::encerraTelas();
    // Each reference is emptied before its object goes, so nothing reached from
    // a destructor finds a half-destroyed object. The search dialog goes first.
    std::unique_ptr<TF_PesquisaGlobal7> pesquisa(F_PesquisaGlobal7);
    F_PesquisaGlobal7 = nullptr;
    pesquisa.reset();
    std::unique_ptr<cob::data::TGlobal_Library> library(cob::data::Global_Library);
    cob::data::Global_Library = nullptr;
    library.reset();
    cob::plugboleto::LiberaMapeamentoPlugBoleto();
}

namespace {

cob::data::TGlobal_Library& loadedLibrary() {
    // A host that skipped the load step (or called LibExit early) still gets a
    // working module instead of a null dereference.
    if (!cob::data::Global_Library) libraryLoad();
    return *cob::data::Global_Library;
}

}  // namespace

}  // namespace cob::host

#ifdef COBRANCA_SHARED_LIBRARY
// Runs when the host loads libcobranca.so.
__attribute__((constructor)) static void cobrancaLoad() {
    cob::host::exportGuard([] { cob::host::libraryLoad(); });
}
// A host that unloads without LibExit must not leave the connections open.
__attribute__((destructor)) static void cobrancaUnload() {
    cob::host::exportGuard([] { cob::host::libraryUnload(); });
}
#endif

extern "C" void DBSyncXE(void*, void*, const char* params) {
    cob::host::exportGuard([params] {
        std::string text = params ? cob::win1252ToUtf8(params) : std::string();
        cob::host::loadedLibrary().Conecta(text);
    });
}

extern "C" void SetEmpresa(double codigo_empresa) {
    cob::host::exportGuard(
        [codigo_empresa] { cob::host::loadedLibrary().SetEmpresa(codigo_empresa); });
}

extern "C" void LibExit(void) {
    cob::host::exportGuard([] { cob::host::libraryUnload(); });
}
