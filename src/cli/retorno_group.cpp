/*
 * Returns the one retorno subcommand, creating it on the first call, so every source that adds
 * under it shares it.
 */
#include "cli/retorno_group.h"

namespace cob::cli {

CLI::App& retornoGroup(CLI::App& app) {
    for (CLI::App* sub : app.get_subcommands([](CLI::App* s) { return s->get_name() == "retorno"; }))
        return *sub;
    CLI::App* grupo = app.add_subcommand("retorno", "return files: import and process");
    grupo->require_subcommand(1);
    return *grupo;
}

}  // namespace cob::cli

