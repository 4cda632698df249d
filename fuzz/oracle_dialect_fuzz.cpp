// The Oracle-dialect translator on any text, for either backend: it translates
// or refuses with a DatabaseError, and never reads outside the text or loops.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "db/oracle_dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    std::optional<std::vector<std::string>> nomes;
    try {
        nomes = cob::db::oracle::parameterNames(sql);
    } catch (const cob::DatabaseError&) {
    }
    for (auto alvo : {cob::db::oracle::Target::Sqlite, cob::db::oracle::Target::Postgres}) {
        try {
            const auto tr = cob::db::oracle::translate(sql, alvo);
            // The names a query binds by are the ones its translation numbered.
            if (nomes && *nomes != tr.paramNames) __builtin_trap();
        } catch (const cob::DatabaseError&) {
        }
    }
    return 0;
}
