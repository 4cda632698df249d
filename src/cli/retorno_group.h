#pragma once
// The `cobranca retorno` group: each of its subcommands lives in its own
// source and adds itself to the one group.
#include <CLI/CLI.hpp>

namespace cob::cli {

// The `retorno` subcommand of the application, created on first use.
CLI::App& retornoGroup(CLI::App& app);

}  // namespace cob::cli
