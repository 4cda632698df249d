/*
 * Builds the SQL text and bind list that write one pending dataset row. planUpdate reads the
 * fields' provider flags and decides which field positions are written and which locate the row.
 * buildUpdateStatement then takes that plan with the row's current and original values and
 * produces an INSERT, UPDATE or DELETE. Its :P and :W parameters appear in the same order as the
 * value pointers it returns. sameValue supplies the comparison that valueChanged uses to leave
 * unchanged fields out of an UPDATE.
 */
#include "db/update_sql.h"

#include <algorithm>
#include <cctype>

#include "core/errors.h"

namespace cob::db {

// Numbers compare as doubles, so an Int32 3 equals a Double 3.0. Two date-times compare by instant
// and two Booleans compare directly. Anything else falls back to text.
bool sameValue(const Variant& a, const Variant& b, bool caseInsensitive, bool prefix) {
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) return a.isNullOrEmpty() && b.isNullOrEmpty();
    if (a.isNumeric() && b.isNumeric()) return a.toDouble() == b.toDouble();
    if (a.isDateTime() && b.isDateTime()) return a.toDateTime() == b.toDateTime();
    if ((a.isNumeric() || a.type() == VarType::Boolean) && b.type() == a.type()) return a == b;
    std::string x = a.toString(), y = b.toString();
    // With prefix set, x is cut to y's length only when y is no longer: x "ABCDEF" and y "ABC"
    // match, but x "AB" and y "ABC" stay different.
    if (prefix && y.size() <= x.size()) x.resize(y.size());
    return caseInsensitive ? equalsIgnoreCase(x, y) : x == y;
}

UpdatePlan planUpdate(const std::vector<Field>& fields, const std::set<std::string>& tableColumns) {
    UpdatePlan plan;
    std::vector<bool> inTable(fields.size());
    // A key field of the table decides how rows are located even when its
    // name cannot be written: such a row then has no field to be located by.
    bool anyKey = false;
    // A field takes part only when its upper-cased name is in tableColumns and its name needs no
    // quoting. Any key field that is a column sets anyKey, whether or not its name is plain.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool column = tableColumns.count(upperAscii(fields[i].name)) > 0;
        inTable[i] = column && isPlainName(fields[i].name);
        if (column && (fields[i].providerFlags & pfInKey)) anyKey = true;
    }
    // The fields are walked in dataset order, so written and located keep that order, and the
    // parameter order follows from it. A field may appear in both lists.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!inTable[i]) continue;
        const ProviderFlags flags = fields[i].providerFlags;
        if (flags & pfInUpdate) plan.written.push_back(i);
        if (anyKey ? (flags & pfInKey) : (flags & pfInWhere)) plan.located.push_back(i);
    }
    return plan;
}

// Plan positions index both spans, so each span must cover every position the plan names. The
// returned pointers point into these spans.
UpdateStatement buildUpdateStatement(UpdateKind kind, const std::string& table, const std::vector<Field>& fields,
                                     const UpdatePlan& plan, std::span<const Variant> values,
                                     std::span<const Variant> originals) {
    UpdateStatement st;
    std::string& sql = st.sql;
    auto& binds = st.values;
    if (kind == UpdateKind::Insert) {
        std::string cols, vals;
        for (std::size_t i : plan.written) {
            if (values[i].isEmpty()) continue;  // never assigned: the database's default
            if (!cols.empty()) {
                cols += ", ";
                vals += ", ";
            }
            cols += fields[i].name;
            // Parameters are numbered by the count of binds so far. With fields A, B and C where B
            // is Empty, the text is (A, C) VALUES (:P0, :P1).
            vals += ":P" + std::to_string(binds.size());
            binds.push_back(&values[i]);
        }
        if (cols.empty()) throw UserError("No fields to insert");
        sql = "INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")";
        return st;
    }
    // The check comes before any change test, so a Modify with no locating field throws even when
    // nothing changed.
    if (plan.located.empty()) throw UserError("Unable to find record. No key specified.");
    if (kind == UpdateKind::Modify) {
        std::string set;
        for (std::size_t i : plan.written) {
            // Only changed fields are set, and :P numbering continues from the bind count. If
            // fields 0 and 2 changed, they become :P0 and :P1.
            if (!valueChanged(values[i], originals[i])) continue;
            set += set.empty() ? "" : ", ";
            set += fields[i].name + " = :P" + std::to_string(binds.size());
            binds.push_back(&values[i]);
        }
        if (set.empty()) return st;  // nothing of the table changed
        sql = "UPDATE " + table + " SET " + set;
    } else {
        sql = "DELETE FROM " + table;
    }
    // Located by the values the row had when it was read; a Null one by IS
    // NULL, since "= NULL" matches nothing.
    for (std::size_t k = 0; k < plan.located.size(); ++k) {
        const std::size_t i = plan.located[k];
        // The :W suffix is k, the position among locating fields, not the bind count. With k=0
        // null and k=1 set, the text reads WHERE A IS NULL AND B = :W1, and that value is the only
        // :W bind.
        sql += k ? " AND " : " WHERE ";
        sql += fields[i].name;
        if (originals[i].isNullOrEmpty()) {
            sql += " IS NULL";
        } else {
            sql += " = :W" + std::to_string(k);
            binds.push_back(&originals[i]);
        }
    }
    return st;
}

}  // namespace cob::db
