// cobranca: the library's command-line host.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/command.h"

namespace cob::cli {

static std::vector<CommandSetup>& commands() {
    static std::vector<CommandSetup> list;
    return list;
}

int registerCommand(CommandSetup setup) {
    commands().push_back(std::move(setup));
    return static_cast<int>(commands().size());
}

// The library's messages break lines with CR (as its boxes do); on a
// terminal a bare CR would write the next line over the first.
static std::string terminalLines(const std::string& text) {
    std::string r;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            r += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            r += '\n';
        }
    }
    return r;
}

void runCommand(const char* name, GlobalOptions& options, const std::function<int()>& work) {
    try {
        options.exitCode = work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, terminalLines(e.what()).c_str());
        options.exitCode = 1;
    }
}

}  // namespace cob::cli

int main(int argc, char** argv) {
    using namespace cob::cli;
    CLI::App app{"cobranca: remittance and return files of boleto collection"};
    app.require_subcommand(1);
    app.fallthrough(true);  // global options may follow the subcommand
    app.set_version_flag("--version", "cobranca " COBRANCA_VERSION);
    GlobalOptions options;
    app.add_option("--banco-dados", options.bancoDados, "server name of the host database (sqlite:/path/host.db)")
        ->envname("COBRANCA_BANCO_DADOS");
    // A company that is no number would silently become company 0.
    app.add_option("--empresa", options.empresa, "company code")
        ->envname("COBRANCA_EMPRESA")
        ->check(CLI::Number);
    app.add_flag("--sim", options.sim, "answer Yes to the library's questions");
    for (auto& setup : commands()) setup(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cobranca: %s\n", e.what());
        return 1;
    }
    return options.exitCode;
}
