/*
 * Turns Variant values into JSON or console text, and a dataset's rows into a JSON array of
 * objects, one per row.
 */
#include "cli/valor_json.h"

#include <cmath>
#include <cstdint>

#include "core/format_settings.h"
#include "db/client_dataset.h"

namespace cob::cli {

nlohmann::ordered_json numeroJson(double d) {
    // Whole values below 1e15 in magnitude become integers, e.g. 150.0 gives 150 while 150.5 stays
    // a double; the bound keeps the value well inside the integers a double holds exactly.
    if (std::floor(d) == d && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    return d;
}

nlohmann::ordered_json valorJson(const Variant& v) {
    if (v.isNullOrEmpty()) return nullptr;
    if (v.isDateTime()) return v.toDateTime().toShortDate();
    if (v.isString()) return v.toString();
    return numeroJson(v.toDouble());
}

nlohmann::ordered_json linhasJson(db::ClientDataSet& ds, std::span<const char* const> colunas) {
    nlohmann::ordered_json linhas = nlohmann::ordered_json::array();
    // The loop moves the dataset's own cursor and leaves it at the end.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        nlohmann::ordered_json l;
        for (const char* c : colunas) l[c] = valorJson(ds.value(c));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::string valorTexto(const Variant& v) {
    if (v.isNullOrEmpty()) return "";
    if (v.isDateTime()) return v.toDateTime().toShortDate();
    if (v.isString()) return v.toString();
    return formatNumber(v.toDouble());
}

}  // namespace cob::cli
