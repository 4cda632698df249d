#pragma once
// A value of a return line as JSON (null for null or empty, dates as
// DD/MM/YYYY, whole numbers without a fraction) or as text for the console.
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "core/variant.h"

namespace cob::db {
class ClientDataSet;
}

namespace cob::cli {

nlohmann::ordered_json numeroJson(double d);
nlohmann::ordered_json valorJson(const Variant& v);
// Every row of the dataset, from the first, as an object of the columns named.
nlohmann::ordered_json linhasJson(db::ClientDataSet& ds, std::span<const char* const> colunas);
// "" for null or empty, dates as DD/MM/YYYY, numbers in the library's format.
std::string valorTexto(const Variant& v);

}  // namespace cob::cli
