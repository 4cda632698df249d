#include "cli/valor_json.h"

#include <cmath>
#include <cstdint>

namespace cob::cli {

nlohmann::ordered_json numeroJson(double d) {
    if (std::floor(d) == d && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    return d;
}

nlohmann::ordered_json valorJson(const Variant& v) {
    if (v.isNullOrEmpty()) return nullptr;
    if (v.isDateTime()) return v.toDateTime().toShortDate();
    if (v.isString()) return v.toString();
    return numeroJson(v.toDouble());
}

}  // namespace cob::cli
