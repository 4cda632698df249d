#pragma once
// The library's export table: every name and ordinal a host may bind to, with
// the entry point of the ones built so far. The library also finds its own
// exports here by name (the return screen calls importers this way).
#include <span>
#include <string_view>

namespace cob::host {

enum class ExportKind { Sessao, Remessa, Retorno };

struct ExportEntry {
    const char* name;
    int ordinal;
    ExportKind kind;
    void* address;  // nullptr: not built yet
};

// All 131 entries less the three run-time ones (ordinals 1–3), in ordinal order.
std::span<const ExportEntry> exportTable();

// The entry point exported under this name (exact, case-sensitive, as the
// platform's lookup); nullptr when there is none or it is not built.
void* findExport(std::string_view name);

// The entry point of a return importer exported under this name; nullptr for
// any other name, whatever it exports. Names that come from the database
// (the importer configured for a bank or an account) are looked up here, so
// that no configuration can make the library call LibExit or a generator.
void* findImporter(std::string_view name);

const char* exportKindName(ExportKind kind);  // "sessao", "remessa", "retorno"

}  // namespace cob::host
