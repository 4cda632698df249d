#pragma once
// The statements a dataset's pending rows are written with: for one row, the
// text that inserts, updates or deletes it in the update table and the values
// bound to it, in the order its parameters appear. Nothing here touches a
// connection: what is written is decided here, and ClientDataSet::ApplyUpdates
// only runs it.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"
#include "db/client_dataset.h"

namespace cob::db {

// Column and table names compare ignoring ASCII case, as the database does.
inline std::string upperAscii(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

// Characters of a name written into a statement as it is (no quoting): a
// field or table whose name needs quotes is never written.
// Inline: the table's name is checked on every apply.
inline bool isIdentifierChar(char ch) {
    const unsigned char u = static_cast<unsigned char>(ch);
    return std::isalnum(u) || ch == '_' || ch == '$' || ch == '#' || ch == '.' || u >= 0x80;
}
inline bool isPlainName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isIdentifierChar);
}

// Values compare as the provider compares them: numbers by value whatever
// their width, dates by instant, Null only with Null.
bool sameValue(const Variant& a, const Variant& b, bool caseInsensitive = false, bool prefix = false);
// Whether an update writes a field that went from `before` to `now`.
inline bool valueChanged(const Variant& now, const Variant& before) {
    return !sameValue(now, before) || now.isNullOrEmpty() != before.isNullOrEmpty();
}

// Which fields (positions in the dataset) a statement writes, and which
// locate the row: the key fields when any field of the table is one, else
// every field marked in-where. Only fields that are columns of the table
// (`tableColumns`, upper case) and have plain names take part.
struct UpdatePlan {
    std::vector<std::size_t> written;
    std::vector<std::size_t> located;
};
UpdatePlan planUpdate(const std::vector<Field>& fields, const std::set<std::string>& tableColumns);

struct UpdateStatement {
    std::string sql;  // empty: the row changed nothing the table holds
    std::vector<const Variant*> values;  // into the row's values given, one per parameter
};

// The statement for one row. `values` are the row's values (Empty: never
// assigned, left to the database's default on an insertion); `originals` the
// ones it had when read (unused for an insertion), which locate it. Throws
// UserError when the row cannot be written: an insertion with nothing
// assigned, an update or deletion with no field to locate the row by.
UpdateStatement buildUpdateStatement(UpdateKind kind, const std::string& table, const std::vector<Field>& fields,
                                     const UpdatePlan& plan, std::span<const Variant> values,
                                     std::span<const Variant> originals);

}  // namespace cob::db
