#pragma once
// Each subcommand of `cobranca` lives in its own source and registers itself.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace cob::cli {

// Options every command may read. --banco-dados and --empresa also come from
// COBRANCA_BANCO_DADOS and COBRANCA_EMPRESA.
struct GlobalOptions {
    std::string bancoDados;  // server name, e.g. sqlite:/path/host.db
    std::string empresa;     // company code
    bool sim = false;        // answer Yes to the library's questions
    int exitCode = 0;        // what the command wants the process to return
};

using CommandSetup = std::function<void(CLI::App& app, GlobalOptions& options)>;

// Called from a static initialiser in each command's source.
int registerCommand(CommandSetup setup);

// Runs a command's work and keeps its exit code; an error it raises is printed
// on standard error, prefixed by the command's name, and gives exit code 1.
void runCommand(const char* name, GlobalOptions& options, const std::function<int()>& work);

}  // namespace cob::cli

#define COBRANCA_CLI_CONCAT2(a, b) a##b
#define COBRANCA_CLI_CONCAT(a, b) COBRANCA_CLI_CONCAT2(a, b)
#define COBRANCA_COMMAND(setupFunction) \
    static const int COBRANCA_CLI_CONCAT(cobrancaCommand_, __LINE__) = ::cob::cli::registerCommand(setupFunction)
