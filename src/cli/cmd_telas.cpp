// cobranca telas: opens the return file register the way a host does: loads
// libcobranca.so, connects with DBSyncXE and calls Ex_F_ArquivoRetorno
// (modal); the library creates the application object, since this host has
// none. Needs a display (an X server, Xvfb, or QT_QPA_PLATFORM=offscreen).
#include <memory>

#include "cli/command.h"
#include "cli/library_loader.h"
#include "cobranca.h"

namespace cob::cli {
namespace {

int runTelas(const GlobalOptions& options) {
    LibraryLoader library;
    if (options.bancoDados.empty()) throw std::runtime_error("informe --banco-dados (ou COBRANCA_BANCO_DADOS)");
    if (!library.connect(options)) {
        library.exit();
        return 1;
    }
    const int antes = library.errorBoxes();
    library.function<decltype(&::Ex_F_ArquivoRetorno)>("Ex_F_ArquivoRetorno")(nullptr, 1);
    const int erros = library.errorBoxes() - antes;
    library.exit();
    return erros > 0 ? 1 : 0;
}

void setupTelas(CLI::App& app, GlobalOptions& options) {
    CLI::App* cmd = app.add_subcommand("telas", "opens the return file register (Arquivo de Retorno)");
    cmd->callback([&options] { runCommand("cobranca telas", options, [&] { return runTelas(options); }); });
}

}  // namespace

COBRANCA_COMMAND(setupTelas);

}  // namespace cob::cli
