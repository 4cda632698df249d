#pragma once
// A value of a return line as JSON: null for null or empty, dates as
// DD/MM/YYYY, whole numbers without a fraction.
#include <nlohmann/json.hpp>

#include "core/variant.h"

namespace cob::cli {

nlohmann::ordered_json numeroJson(double d);
nlohmann::ordered_json valorJson(const Variant& v);

}  // namespace cob::cli
