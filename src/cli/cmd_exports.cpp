// cobranca exports: the library's export table, and which entries the loaded
// libcobranca.so actually exports.
#include <cstdio>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/library_loader.h"
#include "host/export_table.h"

namespace cob::cli {
namespace {

// Checks every entry of the export table against the loaded library by looking its name up as a
// symbol, and counts the ones found. With --json it prints one array at the end; otherwise it
// prints one row per entry and then a summary. It returns 0 however many entries are missing.
int runExports(bool json) {
    LibraryLoader library;
    nlohmann::json list = nlohmann::json::array();
    int built = 0;
    for (const cob::host::ExportEntry& e : cob::host::exportTable()) {
        const bool present = library.symbol(e.name) != nullptr;
        // A bool adds 0 or 1, so built ends as the number of entries found.
        built += present;
        if (json) {
            list.push_back({{"ordinal", e.ordinal}, {"nome", e.name},
                            {"tipo", cob::host::exportKindName(e.kind)}, {"construida", present}});
        } else {
            std::printf("%4d  %-8s %-10s %s\n", e.ordinal, cob::host::exportKindName(e.kind),
                        present ? "construída" : "pendente", e.name);
        }
    }
    if (json)
        std::cout << list.dump(2) << '\n';
    else
        std::printf("%d de %zu entradas construídas (%s)\n", built, cob::host::exportTable().size(),
                    library.path().c_str());
    return 0;
}

void setupExports(CLI::App& app, GlobalOptions& options) {
    // The flag lives in a shared_ptr because CLI11 writes into it while parsing and the callback
    // reads it later, after setupExports has returned.
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand("exports", "lists the library's export table");
    cmd->add_flag("--json", *json, "as a JSON array");
    cmd->callback([&options, json] {
        runCommand("cobranca exports", options, [&] {
            return runExports(*json);
        });
    });
}

}  // namespace

COBRANCA_COMMAND(setupExports);

}  // namespace cob::cli
