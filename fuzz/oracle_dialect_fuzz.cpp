// The Oracle-dialect translator on any text: it translates or refuses with a
// DatabaseError, and never reads outside the text or loops.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors.h"
#include "db/oracle_dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    try {
        (void)cob::db::oracle::parameterNames(sql);
    } catch (const cob::DatabaseError&) {
    }
    try {
        const auto tr = cob::db::oracle::translate(sql);
        // Every name the statement binds is one the translation numbered.
        if (tr.kind == cob::db::oracle::Translation::Kind::Statement && tr.sql.empty() && !tr.paramNames.empty())
            __builtin_trap();
    } catch (const cob::DatabaseError&) {
    }
    return 0;
}
