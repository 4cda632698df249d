// cobranca host criar: creates the host database stand-in.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/command.h"
#include "core/errors.h"
#include "core/settings.h"
#include "db/postgres_backend.h"
#include "hostdb/host_database.h"

namespace cob::cli {
namespace {

// Both flags stay false unless --demo or --substituir is given.
struct HostCriarOptions {
    bool demo = false;
    bool substituir = false;
};

// Any successful stat counts, a directory included. A stat that fails for any reason, permission
// as well as absence, reads as "does not exist".
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Sets exitCode to 2 when no database is named and to 1 when the SQLite file exists without
// --substituir. Otherwise it leaves exitCode untouched. PostgreSQL server names skip the existence
// check and hand --substituir to the creation call instead.
void hostCriar(const GlobalOptions& global, const HostCriarOptions& opts, int& exitCode) {
    if (global.bancoDados.empty()) {
        std::fprintf(stderr, "cobranca: informe o banco de dados com --banco-dados sqlite:/caminho/host.db\n");
        exitCode = 2;
        return;
    }
    if (hostdb::isPostgresServerName(global.bancoDados)) {
        // The setting is read before the database is created, so the message about a generated
        // ZELTA_USER password appears only when none was configured beforehand (absent or empty).
        const auto configured = cob::setting("role_password");
        const bool generated = !configured || configured->empty();
        hostdb::createPostgresHostDatabase(global.bancoDados, opts.demo, opts.substituir,
                                           hostdb::rolePasswordForNewDatabase());
        // withoutPassword keeps any password in the server name out of the printed text.
        std::printf("Banco de dados do host criado em \"%s\"%s.\n", db::postgres::withoutPassword(global.bancoDados).c_str(),
                    opts.demo ? " com os dados de demonstração" : "");
        if (generated)
            std::printf("Senha do papel ZELTA_USER gerada e gravada nas configurações (%s).\n",
                        cob::settingsFilePath().c_str());
        return;
    }
    // Only the SQLite branch reaches this point; the file path comes from the --banco-dados server
    // name.
    const std::string path = hostdb::databasePathFromServerName(global.bancoDados);
    if (exists(path) && !opts.substituir) {
        std::fprintf(stderr, "cobranca: o banco de dados \"%s\" já existe. Use --substituir para recriá-lo.\n",
                     path.c_str());
        exitCode = 1;
        return;
    }
    const auto configured = cob::setting("role_password");
    const bool generated = !configured || configured->empty();
    hostdb::createHostDatabase(path, opts.demo, opts.substituir);
    std::printf("Banco de dados do host criado em \"%s\"%s.\n", path.c_str(),
                opts.demo ? " com os dados de demonstração" : "");
    if (generated)
        std::printf("Senha do papel ZELTA_USER gerada e gravada nas configurações (%s).\n",
                    cob::settingsFilePath().c_str());
}

void setup(CLI::App& app, GlobalOptions& options) {
    auto* host = app.add_subcommand("host", "host database stand-in");
    host->require_subcommand(1);
    // The options live in a shared_ptr so they outlive setup. The flags are written during parsing
    // and read by the callback afterwards.
    auto opts = std::make_shared<HostCriarOptions>();
    auto* criar = host->add_subcommand("criar", "create the host database (sqlite or postgresql) named by --banco-dados");
    criar->add_flag("--demo", opts->demo, "load the demonstration data");
    criar->add_flag("--substituir", opts->substituir, "replace an existing database");
    // options.exitCode is passed by reference, so the failures set in hostCriar become the
    // command's exit code.
    criar->callback([&options, opts] { hostCriar(options, *opts, options.exitCode); });
}

}  // namespace

COBRANCA_COMMAND(setup);

}  // namespace cob::cli
