// The export table, made from the export list: every entry with its ordinal,
// and the entry point of the ones built.
#include "host/export_table.h"

#include <vector>

#include "cobranca.h"
#include "cobranca_remessa.h"
#include "cobranca_retorno.h"

namespace cob::host {
namespace {

// Turns a function pointer of any signature into the untyped address an entry stores.
template <class F>
void* entry(F* function) {
    return reinterpret_cast<void*>(function);
}

std::vector<ExportEntry> montaTabela() {
    // Each macro of the export list expands to one initializer in list order. Built exports get
    // their function's address; pending entries and second ordinals get nullptr.
    std::vector<ExportEntry> v = {
#define COB_SESSAO(name, ordinal) {#name, ordinal, ExportKind::Sessao, entry(&::name)},
#define COB_SESSAO_PENDENTE(name, ordinal) {#name, ordinal, ExportKind::Sessao, nullptr},
#define COB_REMESSA(layout, ordinal) \
    {"ex_gera_remessa_cobranca_" #layout, ordinal, ExportKind::Remessa, entry(&::ex_gera_remessa_cobranca_##layout)},
#define COB_REMESSA_PENDENTE(layout, ordinal) \
    {"ex_gera_remessa_cobranca_" #layout, ordinal, ExportKind::Remessa, nullptr},
#define COB_RETORNO(layout, ordinal) \
    {"ex_importa_retorno_cobranca_" #layout, ordinal, ExportKind::Retorno, entry(&::ex_importa_retorno_cobranca_##layout)},
#define COB_RETORNO_CURTO(layout, ordinal) \
    {"ex_importa_retorno_" #layout, ordinal, ExportKind::Retorno, entry(&::ex_importa_retorno_##layout)},
#define COB_RETORNO_OUTRO_ORDINAL(layout, ordinal) \
    {"ex_importa_retorno_cobranca_" #layout, ordinal, ExportKind::Retorno, nullptr},
#define COB_RETORNO_PENDENTE(layout, ordinal) \
    {"ex_importa_retorno_cobranca_" #layout, ordinal, ExportKind::Retorno, nullptr},
#include "cobranca_exports.def"
    };
    // A second ordinal of a procedure (fibrav4 at 10 and 47) reaches the same
    // entry point as its first.
    for (ExportEntry& e : v) {
        // Only null addresses are filled, taken from another entry with the same name and an
        // address. A pending name with no built twin stays null.
        if (e.address != nullptr) continue;
        for (const ExportEntry& outra : v)
            if (&outra != &e && outra.address != nullptr && std::string_view(outra.name) == e.name) e.address = outra.address;
    }
    return v;
}

const std::vector<ExportEntry>& tabela() {
    // The table is built once, on first use; static local initialization makes that first build
    // thread-safe. The returned vector lives until program exit, so spans and name pointers handed
    // out stay valid.
    static const std::vector<ExportEntry> t = montaTabela();
    return t;
}

}  // namespace

std::span<const ExportEntry> exportTable() { return tabela(); }

// Linear search in table order; the first entry with that name decides. A name with two ordinals
// returns the address they share.
void* findExport(std::string_view name) {
    for (const ExportEntry& e : tabela())
        if (name == e.name) return e.address;
    return nullptr;
}

// Same search, but only Retorno entries match, so a session or generator name gives nullptr even
// though it is exported.
void* findImporter(std::string_view name) {
    for (const ExportEntry& e : tabela())
        if (e.kind == ExportKind::Retorno && name == e.name) return e.address;
    return nullptr;
}

const char* exportKindName(ExportKind kind) {
    switch (kind) {
        case ExportKind::Sessao: return "sessao";
        case ExportKind::Remessa: return "remessa";
        case ExportKind::Retorno: return "retorno";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

}  // namespace cob::host
