// The SQL rewriting phase: names, SELECT structure (ROWNUM, outer joins,
// ORDER BY), DML forms and expressions, in that order.
#include <algorithm>
#include <functional>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "db/oracle_translator.h"

namespace cob::db::oracle::detail {

namespace {

// Oracle functions whose SQLite versions are ours.
const std::unordered_map<std::string, std::string>& functionMap() {
    // Maps Oracle names, in the upper case passNames looks them up with, to the embedded
    // database's ora_ functions. A name absent here passes unchanged.
    static const std::unordered_map<std::string, std::string> m = {
        {"NVL", "ora_nvl"},         {"NVL2", "ora_nvl2"},         {"DECODE", "ora_decode"},
        {"TRUNC", "ora_trunc"},     {"TO_DATE", "ora_to_date"},   {"TO_CHAR", "ora_to_char"},
        {"TO_NUMBER", "ora_to_number"}, {"TRANSLATE", "ora_translate"}, {"REPLACE", "ora_replace"},
        {"SUBSTR", "ora_substr"},   {"TRIM", "ora_trim"},         {"LTRIM", "ora_ltrim"},
        {"RTRIM", "ora_rtrim"},     {"UPPER", "ora_upper"},       {"LOWER", "ora_lower"},
        {"ROUND", "ora_round"},     {"MOD", "ora_mod"},           {"ABS", "ora_abs"},
        {"SIGN", "ora_sign"},       {"LPAD", "ora_lpad"},         {"RPAD", "ora_rpad"},
        {"INSTR", "ora_instr"},     {"LENGTH", "ora_length"},     {"GREATEST", "ora_greatest"},
        {"LEAST", "ora_least"},     {"ADD_MONTHS", "ora_add_months"}, {"LAST_DAY", "ora_last_day"},
        {"CONCAT", "ora_concat"},   {"MONTHS_BETWEEN", "ora_months_between"},
        {"FLOOR", "ora_floor"},     {"CEIL", "ora_ceil"},         {"POWER", "ora_power"},
    };
    return m;
}

// The same on PostgreSQL: the server's own where it keeps Oracle's rules, ours
// (schema cob_ora) where it does not. Absent: the server's function serves.
const std::unordered_map<std::string, std::string>& postgresFunctionMap() {
    // NVL becomes the server's COALESCE and CHR its chr. DECODE, ABS, SIGN, FLOOR, CEIL and POWER
    // are absent. DECODE is rewritten by decodeAsCase instead, and the others keep the server's
    // own functions.
    static const std::unordered_map<std::string, std::string> m = {
        {"NVL", "COALESCE"},
        {"NVL2", "cob_ora.ora_nvl2"},
        {"TRUNC", "cob_ora.ora_trunc"},
        {"TO_DATE", "cob_ora.ora_to_date"},
        {"TO_CHAR", "cob_ora.ora_to_char"},
        {"TO_NUMBER", "cob_ora.ora_to_number"},
        {"TRANSLATE", "cob_ora.ora_translate"},
        {"REPLACE", "cob_ora.ora_replace"},
        {"SUBSTR", "cob_ora.ora_substr"},
        {"TRIM", "cob_ora.ora_trim"},
        {"LTRIM", "cob_ora.ora_ltrim"},
        {"RTRIM", "cob_ora.ora_rtrim"},
        {"UPPER", "cob_ora.ora_upper"},
        {"LOWER", "cob_ora.ora_lower"},
        {"ROUND", "cob_ora.ora_round"},
        {"MOD", "cob_ora.ora_mod"},
        {"LPAD", "cob_ora.ora_lpad"},
        {"RPAD", "cob_ora.ora_rpad"},
        {"INSTR", "cob_ora.ora_instr"},
        {"LENGTH", "cob_ora.ora_length"},
        {"GREATEST", "cob_ora.ora_greatest"},
        {"LEAST", "cob_ora.ora_least"},
        {"ADD_MONTHS", "cob_ora.ora_add_months"},
        {"LAST_DAY", "cob_ora.ora_last_day"},
        {"CONCAT", "cob_ora.ora_concat"},
        {"MONTHS_BETWEEN", "cob_ora.ora_months_between"},
        {"CHR", "chr"},
    };
    return m;
}

// A function of the target's (no translation of its own name).
Node call(bool pg, const std::string& sqliteName) { return ident(pg ? "cob_ora." + sqliteName : sqliteName); }

// Splits a group's kids at its top-level commas.
std::vector<Nodes> arguments(Nodes kids) {
    // Splits at top-level commas only: a nested group is a single node, so commas inside it don't
    // split. No kids give no arguments, and "a," gives [a] plus an empty argument.
    std::vector<Nodes> out;
    if (kids.empty()) return out;
    out.emplace_back();
    for (auto& n : kids) {
        if (isOp(n, ",")) out.emplace_back();
        else out.back().push_back(std::move(n));
    }
    return out;
}

}  // namespace

// DECODE(e, s1, r1, ..., default) as a CASE whose comparisons match null with null.
Node Translator::decodeAsCase(Nodes kids) {
    // DECODE(e, s1, r1, d) becomes (CASE WHEN (e) IS NOT DISTINCT FROM (s1) THEN (r1) ELSE (d)
    // END). e is copied into every WHEN, and each argument is parenthesized to keep its
    // precedence. With e plus complete pairs only, there is no ELSE, so no match yields null.
    auto args = arguments(std::move(kids));
    if (args.size() < 3) unsupported("DECODE with fewer than three arguments");
    Nodes c{ident("CASE")};
    std::size_t i = 1;
    for (; i + 1 < args.size(); i += 2) {
        c.push_back(ident("WHEN"));
        c.push_back(group(args[0]));
        c.push_back(ident("IS"));
        c.push_back(ident("NOT"));
        c.push_back(ident("DISTINCT"));
        c.push_back(ident("FROM"));
        c.push_back(group(std::move(args[i])));
        c.push_back(ident("THEN"));
        c.push_back(group(std::move(args[i + 1])));
    }
    if (i < args.size()) {
        c.push_back(ident("ELSE"));
        c.push_back(group(std::move(args[i])));
    }
    c.push_back(ident("END"));
    return group(std::move(c));
}

// The first pass handles binds, literals and names. Bind parameters and PL/SQL variables become
// slot parameters, and '' becomes NULL. Dotted names are resolved as sequences, schema objects or
// loop record fields, and Oracle function and pseudo-column names are replaced. The pass recurses
// into groups, rebuilds v, and moves i past every node of a chain it consumes.
void Translator::passNames(Nodes& v) {
    Nodes out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Node& n = v[i];
        if (n.group) {
            passNames(n.kids);
            out.push_back(std::move(n));
            continue;
        }
        Tok& t = n.t;
        if (t.kind == T::Param) {
            out.push_back(slotParam(index_.at(t.up)));
            continue;
        }
        if (t.kind == T::String) {
            if (t.text == "''") out.push_back(ident("NULL"));  // Oracle's empty string is null
            else out.push_back(std::move(n));
            continue;
        }
        if (t.kind == T::Quoted) {
            // A quoted name is emitted as written; quoted_ records it without its surrounding
            // quotes.
            quoted_.push_back(t.text.substr(1, t.text.size() - 2));
            out.push_back(std::move(n));
            continue;
        }
        // On PostgreSQL a hex literal X'0A1B' becomes '\x0A1B'::bytea. substr(2, size − 3) drops
        // the X' prefix and the closing quote.
        if (t.kind == T::Number && pg() && (t.text[0] == 'x' || t.text[0] == 'X')) {
            t.text = "'\\x" + t.text.substr(2, t.text.size() - 3) + "'::bytea";
            out.push_back(std::move(n));
            continue;
        }
        if (t.kind != T::Ident) {
            out.push_back(std::move(n));
            continue;
        }
        if (!out.empty() && isOp(out.back(), ".")) {  // tail of a chain already written
            out.push_back(std::move(n));
            continue;
        }
        // Gathers a chain a.b.c of plain identifiers into parts, with j ending at its last name.
        // followedByGroup marks the chain as a call.
        std::vector<std::string> parts{t.up};
        std::size_t j = i;
        while (j + 2 < v.size() && isOp(v[j + 1], ".") && !v[j + 2].group && v[j + 2].t.kind == T::Ident) {
            parts.push_back(v[j + 2].t.up);
            j += 2;
        }
        bool followedByGroup = j + 1 < v.size() && v[j + 1].group;
        const std::string& last = parts.back();
        // HR.EMP_SEQ.NEXTVAL, where HR is a schema, becomes nextval('HR__EMP_SEQ') on PostgreSQL
        // and cob_nextval('HR.EMP_SEQ') on the embedded database. The sequence name is passed as a
        // string literal.
        if (parts.size() >= 2 && (last == "NEXTVAL" || last == "CURRVAL")) {
            std::string seq;
            // The server's sequences carry the mangled name.
            const char* dot = pg() && isSchema(parts[0]) ? "__" : ".";
            for (std::size_t k = 0; k + 1 < parts.size(); ++k) seq += (k ? dot : "") + parts[k];
            if (pg()) out.push_back(ident(last == "NEXTVAL" ? "nextval" : "currval"));
            else out.push_back(ident(last == "NEXTVAL" ? "cob_nextval" : "cob_currval"));
            out.push_back(group({str(seq)}));
            i = j;
            continue;
        }
        // A schema-qualified name is mangled into one identifier: HR.EMP becomes HR__EMP with bare
        // EMP. processPart and passDml add that bare name as an alias, so EMP.col still resolves.
        // Three parts name a packaged function, and HR.PKG.F without arguments becomes
        // HR__PKG__F().
        if (parts.size() >= 2 && isSchema(parts[0])) {
            if (parts.size() > 3) unsupported("name with more than three parts: " + excerpt(v, i, j + 1));
            std::string mangled = parts[0];
            for (std::size_t k = 1; k < parts.size(); ++k) mangled += "__" + parts[k];
            Node m = ident(mangled);
            if (parts.size() == 2) m.t.bare = parts[1];
            out.push_back(std::move(m));
            if (parts.size() == 3 && !followedByGroup) out.push_back(group({}));
            i = j;
            continue;
        }
        // Inside FOR loops, r.col is looked up from the innermost loop named r outward. The column
        // gets a fresh slot on first use and keeps that slot afterwards. Slot 0 means not yet
        // seen, so slot numbers must not be 0.
        if (parts.size() == 2 && !loops_.empty()) {
            for (auto it = loops_.rbegin(); it != loops_.rend(); ++it) {
                if (it->name != parts[0]) continue;
                int slot = 0;
                for (auto& [col, s] : it->cols)
                    if (col == parts[1]) slot = s;
                if (!slot) {
                    slot = nextSlot_++;
                    it->cols.emplace_back(parts[1], slot);
                }
                out.push_back(slotParam(slot));
                i = j;
                goto next;
            }
        }
        // A declared PL/SQL variable takes precedence over any other meaning the single name could
        // have.
        if (parts.size() == 1) {
            if (auto it = vars_.find(t.up); it != vars_.end()) {
                out.push_back(slotParam(it->second));
                continue;
            }
            if (!followedByGroup) {
                // Each pseudo-column becomes a call, for example SYSDATE → ora_sysdate(), or
                // cob_ora.ora_sysdate() on PostgreSQL.
                if (t.up == "SYSDATE" || t.up == "USER" || t.up == "UID") {
                    out.push_back(call(pg(), t.up == "SYSDATE" ? "ora_sysdate" : t.up == "USER" ? "ora_user" : "ora_uid"));
                    out.push_back(group({}));
                    continue;
                }
                if (t.up == "MINUS") {
                    out.push_back(ident("EXCEPT"));
                    continue;
                }
                if (t.up == "SYSTIMESTAMP" || t.up == "CONNECT" || t.up == "MERGE" || t.up == "LEVEL")
                    unsupported(t.text);
            } else if (t.up == "CHAR" && pg() && !ddl_) {
                out.push_back(ident("chr"));  // the embedded database's name for CHR
                continue;
            } else if (t.up == "EXTRACT" && pg()) {
                out.push_back(std::move(n));  // the server's EXTRACT is Oracle's
                continue;
            } else if (t.up == "DECODE" && pg()) {
                // Here the DECODE call's group is consumed by ++i, so the main loop never reaches
                // it. Its kids are therefore renamed here by hand first.
                passNames(v[i + 1].kids);
                out.push_back(decodeAsCase(std::move(v[i + 1].kids)));
                ++i;
                continue;
            } else if (t.up == "EXTRACT") {
                // EXTRACT(YEAR FROM d) -> ora_extract('YEAR', d)
                auto& k = v[i + 1].kids;
                // The group is rewritten in place and left for the next iteration, which renames
                // its kids. EXTRACT(YEAR FROM d) becomes ora_extract('YEAR', d). Fewer than three
                // kids, or a field that is not an identifier, is unsupported.
                if (k.size() < 3 || !isIdent(k[0]) || !isKw(k[1], "FROM")) unsupported("EXTRACT(" + emitString(k) + ")");
                std::string field = k[0].t.up;
                k.erase(k.begin(), k.begin() + 2);
                k.insert(k.begin(), op(","));
                k.insert(k.begin(), str(field));
                out.push_back(ident("ora_extract"));
                continue;
            } else {
                auto& fm = pg() ? postgresFunctionMap() : functionMap();
                if (auto f = fm.find(t.up); f != fm.end()) {
                    // TRIM with LEADING, TRAILING, BOTH or FROM is refused; only calls without
                    // those keywords are renamed.
                    if (t.up == "TRIM") {
                        for (auto& k : v[i + 1].kids)
                            if (isKw(k, "LEADING") || isKw(k, "TRAILING") || isKw(k, "BOTH") || isKw(k, "FROM"))
                                unsupported("TRIM(" + emitString(v[i + 1].kids) + ")");
                    }
                    out.push_back(ident(f->second));
                    continue;
                }
            }
        }
        // Anything unresolved is copied as it stood, the whole chain at once.
        for (std::size_t k = i; k <= j; ++k) out.push_back(std::move(v[k]));
        i = j;
    next:;
    }
    v = std::move(out);
}

namespace {

// Splits a WHERE clause into its top-level conjuncts (a BETWEEN keeps its AND).
std::vector<Nodes> conjuncts(Nodes& where) {
    // A clause with an OR at its top level stays a single conjunct, so nothing is split out of it.
    std::vector<Nodes> out(1);
    bool hasOr = false;
    for (auto& n : where)
        if (isKw(n, "OR")) hasOr = true;
    if (hasOr) {
        out[0] = std::move(where);
        return out;
    }
    // Each BETWEEN claims the next AND. "a BETWEEN 1 AND 5 AND ROWNUM <= 10" splits into [a
    // BETWEEN 1 AND 5] and [ROWNUM <= 10].
    int pendingBetween = 0;
    for (auto& n : where) {
        if (isKw(n, "BETWEEN")) ++pendingBetween;
        if (isKw(n, "AND")) {
            if (pendingBetween) {
                --pendingBetween;
            } else {
                out.emplace_back();
                continue;
            }
        }
        out.back().push_back(std::move(n));
    }
    return out;
}

// Whether a query's rows are made from the rows its WHERE clause keeps
// (aggregates, analytic functions, grouping, DISTINCT): Oracle numbers the
// rows the WHERE clause keeps, so a ROWNUM limit applies before them.
bool rownumAntesDoResultado(const Nodes& select, const Nodes& tail) {
    // Any one of these counts: GROUP in the tail; DISTINCT or UNIQUE right after SELECT; OVER; or
    // COUNT, SUM, MIN, MAX or AVG followed by a group at the select list's top level.
    if (containsKw(tail, "GROUP")) return true;
    if (select.size() > 1 && (isKw(select[1], "DISTINCT") || isKw(select[1], "UNIQUE"))) return true;
    for (std::size_t i = 0; i < select.size(); ++i) {
        if (isKw(select[i], "OVER")) return true;
        if (i + 1 < select.size() && select[i + 1].group)
            for (auto f : {"COUNT", "SUM", "MIN", "MAX", "AVG"})
                if (isKw(select[i], f)) return true;
    }
    return false;
}

// A (+) marker is a group holding only the "+" operator.
bool isPlusMarker(const Node& n) { return n.group && n.kids.size() == 1 && isOp(n.kids[0], "+"); }

// Qualifiers (alias.column) used anywhere in the nodes.
void qualifiers(const Nodes& v, std::set<std::string>& out) {
    // For "a.b.c" only A is collected, since a name right after a dot is never a qualifier. Groups
    // are searched too, so a subquery's aliases count.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].group) qualifiers(v[i].kids, out);
        else if (isIdent(v[i]) && i + 1 < v.size() && isOp(v[i + 1], ".") && (i == 0 || !isOp(v[i - 1], ".")))
            out.insert(v[i].t.up);
    }
}

}  // namespace

// Rewrites one member of a compound select at its own level; groups are single nodes, so subquery
// clauses are not seen. It splits out the select list, FROM list, WHERE clause and
// GROUP/HAVING/ORDER tail. ROWNUM conditions become `limit` and (+) conditions become LEFT JOINs,
// then the parts are reassembled. A limit it does not place inside stays in `limit` for
// processSelect to append.
Nodes Translator::processPart(Nodes part, std::optional<long long>& limit) {
    // Clause positions at this level.
    auto find = [&](std::string_view kw, std::size_t from) {
        for (std::size_t i = from; i < part.size(); ++i)
            if (isKw(part[i], kw)) return i;
        return part.size();
    };
    // Without FROM, fromAt, whereAt and tailAt all equal size(), so the FROM list, WHERE clause
    // and tail are empty.
    std::size_t fromAt = find("FROM", 1);
    std::size_t whereAt = find("WHERE", fromAt);
    std::size_t tailAt = part.size();
    for (auto kw : {"GROUP", "HAVING", "ORDER"}) tailAt = std::min(tailAt, find(kw, fromAt));
    // A WHERE found past the start of the tail belongs to the tail, which leaves the WHERE clause
    // empty.
    if (whereAt > tailAt) whereAt = tailAt;

    Nodes select(std::make_move_iterator(part.begin()), std::make_move_iterator(part.begin() + static_cast<long>(fromAt)));
    Nodes fromList, where, tail;
    if (fromAt < part.size())
        fromList.assign(std::make_move_iterator(part.begin() + static_cast<long>(fromAt) + 1),
                        std::make_move_iterator(part.begin() + static_cast<long>(whereAt)));
    if (whereAt < tailAt)
        where.assign(std::make_move_iterator(part.begin() + static_cast<long>(whereAt) + 1),
                     std::make_move_iterator(part.begin() + static_cast<long>(tailAt)));
    tail.assign(std::make_move_iterator(part.begin() + static_cast<long>(tailAt)), std::make_move_iterator(part.end()));

    // WHERE: ROWNUM limits and (+) outer-join conditions.
    std::vector<Nodes> conds;
    if (whereAt < tailAt) conds = conjuncts(where);
    struct Outer {
        std::string alias;
        std::vector<Nodes> conds;
        std::set<std::string> deps;
    };
    std::vector<Outer> outers;
    std::vector<Nodes> keep;
    for (auto& c : conds) {
        // Only "ROWNUM op number", with ROWNUM on the left, is a limit. ROWNUM = 1 gives 1, ROWNUM
        // = 3 gives 0 (in Oracle it keeps no row), ROWNUM <= 10 gives 10, ROWNUM < 10 gives 9, and
        // ROWNUM < 0 gives 0 after the clamp. Several limits keep the smallest.
        if (c.size() == 3 && isKw(c[0], "ROWNUM") && !c[2].group && c[2].t.kind == T::Number) {
            long long n = std::atoll(c[2].t.text.c_str());
            const std::string& o = c[1].t.text;
            long long lim;
            if (o == "=") lim = n == 1 ? 1 : 0;
            else if (o == "<=") lim = n;
            else if (o == "<") lim = n - 1;
            else unsupported("ROWNUM condition: " + emitString(c));
            lim = std::max(0LL, lim);
            limit = limit ? std::min(*limit, lim) : lim;
            continue;
        }
        if (containsKw(c, "ROWNUM")) unsupported("ROWNUM condition: " + emitString(c));
        std::string optional;
        bool marker = false;
        // Each (+) must follow alias.column, with the alias three nodes back. All markers in one
        // condition must name the same alias, which is the optional table.
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!isPlusMarker(c[i])) continue;
            marker = true;
            if (i < 3 || !isOp(c[i - 2], ".") || !isIdent(c[i - 3]))
                unsupported("outer join marker without a table alias: " + emitString(c));
            const std::string& a = c[i - 3].t.up;
            if (!optional.empty() && optional != a) unsupported("outer join on two tables in one condition: " + emitString(c));
            optional = a;
        }
        Nodes cleaned;
        for (auto& n : c)
            if (!isPlusMarker(n)) cleaned.push_back(std::move(n));
        if (!marker) {
            keep.push_back(std::move(cleaned));
            continue;
        }
        // deps are the other aliases the condition names, and the optional table's LEFT JOIN must
        // come after them. Conditions on the same alias are gathered into one Outer. For example,
        // e.dept = d.id(+) gives alias D with deps {E}.
        std::set<std::string> deps;
        qualifiers(cleaned, deps);
        deps.erase(optional);
        auto it = std::find_if(outers.begin(), outers.end(), [&](const Outer& o) { return o.alias == optional; });
        if (it == outers.end()) {
            outers.push_back({optional, {}, {}});
            it = outers.end() - 1;
        }
        it->conds.push_back(std::move(cleaned));
        it->deps.insert(deps.begin(), deps.end());
    }

    // FROM items.
    struct Item {
        Nodes nodes;
        std::string key;
    };
    std::vector<Item> items;
    if (!fromList.empty()) {
        items.emplace_back();
        for (auto& n : fromList) {
            if (isOp(n, ",")) items.emplace_back();
            else items.back().nodes.push_back(std::move(n));
        }
    }
    bool ansiJoin = false;
    for (auto& it : items) {
        auto& nd = it.nodes;
        if (nd.empty()) unsupported("empty FROM item");
        if (containsKw(nd, "JOIN")) ansiJoin = true;
        // TABLE(x) is unwrapped to x.
        if (nd.size() >= 2 && isKw(nd[0], "TABLE") && nd[1].group) {
            Nodes inner = std::move(nd[1].kids);
            nd.erase(nd.begin(), nd.begin() + 2);
            nd.insert(nd.begin(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
        }
        if (pg() && nd.size() == 1 && nd[0].group) nd.push_back(ident(nextAlias()));  // the server wants a name
        // key is the name columns are qualified with. It is a trailing alias if there is one,
        // otherwise the table name. For a schema-mangled table it is the bare name, which is also
        // appended as an alias. A subquery without alias has no key.
        if (nd.size() > 1 && isIdent(nd.back()) && !isKeyword(nd.back())) {
            it.key = nd.back().t.up;
        } else if (nd.size() == 1 && isIdent(nd[0])) {
            it.key = nd[0].t.up;
            if (!nd[0].t.bare.empty()) {
                it.key = nd[0].t.bare;
                nd.push_back(ident(nd[0].t.bare));  // Oracle lets the bare table name qualify columns
            }
        }
    }
    // DUAL items are dropped, so SELECT 1 FROM DUAL becomes SELECT 1.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const Item& it) { return it.nodes.size() == 1 && isKw(it.nodes[0], "DUAL"); }),
                items.end());
    if (ansiJoin && !outers.empty()) unsupported("outer join marker (+) mixed with JOIN");

    // With one table whose rows are combined by aggregates, grouping or DISTINCT, ROWNUM must cut
    // the table's rows before they are combined. SELECT COUNT(*) FROM t WHERE x = 1 AND ROWNUM <=
    // 10 becomes SELECT COUNT(*) FROM (SELECT * FROM t WHERE x = 1 LIMIT 10) T. The WHERE moves
    // inside, and limit is reset so processSelect adds none.
    if (limit && rownumAntesDoResultado(select, tail) && items.size() == 1) {
        if (!outers.empty() || items[0].key.empty())
            unsupported("ROWNUM with aggregates, analytic functions or DISTINCT: " + emitString(select));
        // The limit goes on the rows of the one table, read under their own
        // name so that the select list still finds them.
        Nodes inner{ident("SELECT"), op("*"), ident("FROM")};
        Item& item = items[0];
        const std::string nome = item.key;
        for (auto& n : item.nodes) inner.push_back(std::move(n));
        if (!keep.empty()) {
            inner.push_back(ident("WHERE"));
            for (std::size_t c = 0; c < keep.size(); ++c) {
                if (c) inner.push_back(ident("AND"));
                for (auto& n : keep[c]) inner.push_back(std::move(n));
            }
            keep.clear();
        }
        inner.push_back(ident("LIMIT"));
        inner.push_back(number(*limit));
        limit.reset();
        item.nodes.clear();
        item.nodes.push_back(group(std::move(inner)));
        item.nodes.push_back(ident(nome));
    }

    // FROM and WHERE as SQLite reads them: (+) conditions become LEFT JOINs.
    auto fromWhere = [&](std::vector<Item> items, std::vector<Outer> outers, std::vector<Nodes> keep) {
        Nodes out;
        if (!items.empty()) {
            out.push_back(ident("FROM"));
            std::set<std::string> placed;
            bool first = true;
            for (auto& it : items) {
                bool isOptional = std::any_of(outers.begin(), outers.end(), [&](const Outer& o) { return o.alias == it.key; });
                if (isOptional) continue;
                // PostgreSQL reads "A, B LEFT JOIN C ON ..." as A, (B LEFT JOIN C):
                // the condition could not name A. Joined, every table is in reach.
                if (!first && pg() && !outers.empty()) {
                    out.push_back(ident("CROSS"));
                    out.push_back(ident("JOIN"));
                } else if (!first) {
                    out.push_back(op(","));
                }
                first = false;
                for (auto& n : it.nodes) out.push_back(std::move(n));
                placed.insert(it.key);
            }
            std::vector<bool> done(outers.size(), false);
            // There is at most one round per optional table. A round that places none stops the
            // loop, and any table still undone has deps that wait on each other.
            for (std::size_t round = 0; round < outers.size(); ++round) {
                bool progress = false;
                for (std::size_t k = 0; k < outers.size(); ++k) {
                    if (done[k]) continue;
                    auto& o = outers[k];
                    bool ready = std::all_of(o.deps.begin(), o.deps.end(), [&](const std::string& d) {
                        return placed.count(d) || std::none_of(items.begin(), items.end(), [&](const Item& it) { return it.key == d; });
                    });
                    if (!ready) continue;
                    auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.key == o.alias; });
                    if (it == items.end()) unsupported("outer join on " + o.alias + ", which is not in the FROM list");
                    // If first is still true, no preserved table was placed to join to.
                    if (first) unsupported("outer join without a preserved table");
                    out.push_back(ident("LEFT"));
                    out.push_back(ident("JOIN"));
                    for (auto& n : it->nodes) out.push_back(std::move(n));
                    out.push_back(ident("ON"));
                    for (std::size_t c = 0; c < o.conds.size(); ++c) {
                        if (c) out.push_back(ident("AND"));
                        out.push_back(group(std::move(o.conds[c])));
                    }
                    placed.insert(o.alias);
                    done[k] = progress = true;
                }
                if (!progress) break;
            }
            if (std::find(done.begin(), done.end(), false) != done.end()) unsupported("circular outer joins");
        } else if (!outers.empty()) {
            unsupported("outer join without a FROM list");
        }
        if (!keep.empty()) {
            out.push_back(ident("WHERE"));
            for (std::size_t c = 0; c < keep.size(); ++c) {
                if (c) out.push_back(ident("AND"));
                for (auto& n : keep[c]) out.push_back(std::move(n));
            }
        }
        return out;
    };

    // Over several tables, the limit picks joined rows by the row ids of the preserved tables. The
    // WHERE gains (E.ROWID, D.ROWID) IN (SELECT E.ROWID, D.ROWID FROM ... LIMIT n), using ctid on
    // PostgreSQL. Optional tables are skipped because their rows may be absent. Each preserved
    // item must be a named table.
    if (limit && rownumAntesDoResultado(select, tail) && items.size() > 1) {
        // Over a join the rows are the joined rows: the limit picks them by
        // the rowids of the tables every row has.
        Nodes ids;
        for (const Item& it : items) {
            const bool opcional =
                std::any_of(outers.begin(), outers.end(), [&](const Outer& o) { return o.alias == it.key; });
            if (opcional) continue;
            if (it.key.empty() || it.nodes.empty() || it.nodes[0].group)
                unsupported("ROWNUM with aggregates or analytic functions over a join with a sub-select: " +
                            emitString(select));
            if (!ids.empty()) ids.push_back(op(","));
            ids.push_back(ident(it.key));
            ids.push_back(op("."));
            ids.push_back(ident(pg() ? "ctid" : "ROWID"));
        }
        Nodes sub{ident("SELECT")};
        sub.insert(sub.end(), ids.begin(), ids.end());
        Nodes fw = fromWhere(items, outers, keep);
        sub.insert(sub.end(), std::make_move_iterator(fw.begin()), std::make_move_iterator(fw.end()));
        sub.push_back(ident("LIMIT"));
        sub.push_back(number(*limit));
        limit.reset();
        keep.push_back(Nodes{group(std::move(ids)), ident("IN"), group(std::move(sub))});
    }

    // The result is the select list, the rebuilt FROM and WHERE, then the tail.
    Nodes out = std::move(select);
    {
        Nodes fw = fromWhere(std::move(items), std::move(outers), std::move(keep));
        out.insert(out.end(), std::make_move_iterator(fw.begin()), std::make_move_iterator(fw.end()));
    }
    for (auto& n : tail) out.push_back(std::move(n));
    return out;
}

namespace {

// Oracle puts nulls last in ascending order and first in descending order.
void fixOrderBy(Nodes& v, std::size_t start) {
    // Only the last ORDER BY at or after start is changed; without one, v is left untouched.
    std::size_t at = v.size();
    for (std::size_t i = start; i + 1 < v.size(); ++i)
        if (isKw(v[i], "ORDER") && isKw(v[i + 1], "BY")) at = i + 2;
    if (at >= v.size()) return;
    Nodes out(std::make_move_iterator(v.begin()), std::make_move_iterator(v.begin() + static_cast<long>(at)));
    Nodes item;
    // Adds Oracle's null order to each item that has no NULLS: ORDER BY a, b DESC becomes ORDER BY
    // a NULLS LAST, b DESC NULLS FIRST. Items are split at top-level commas. A LIMIT ends the list
    // and is copied unchanged.
    auto flush = [&] {
        bool desc = !item.empty() && isKw(item.back(), "DESC");
        bool has = containsKw(item, "NULLS");
        for (auto& n : item) out.push_back(std::move(n));
        if (!has && !item.empty()) {
            out.push_back(ident("NULLS"));
            out.push_back(ident(desc ? "FIRST" : "LAST"));
        }
        item.clear();
    };
    for (std::size_t i = at; i < v.size(); ++i) {
        if (isOp(v[i], ",")) {
            flush();
            out.push_back(op(","));
        } else if (isKw(v[i], "LIMIT")) {
            flush();
            for (; i < v.size(); ++i) out.push_back(std::move(v[i]));
            break;
        } else {
            item.push_back(std::move(v[i]));
        }
    }
    flush();
    v = std::move(out);
}

}  // namespace

// FOR UPDATE [OF a.x, ...] [NOWAIT | WAIT n | SKIP LOCKED] at the end of a
// select, cut from it; what the server keeps of it in `lock`. PostgreSQL locks
// the rows as Oracle does (a wait past the session's lock wait fails, so WAIT n
// adds nothing), naming in OF the tables of the columns Oracle names. The
// embedded database needs nothing: a transaction there holds the write lock
// of the whole database from its start.
Nodes cutForUpdate(Nodes& v, std::size_t start, bool pg) {
    // Cuts everything from the first FOR UPDATE after start, so the rest of the select is
    // processed without it. On PostgreSQL, FOR UPDATE OF e.sal, e.comm NOWAIT gives FOR UPDATE OF
    // e NOWAIT. On the embedded database the returned clause is empty.
    Nodes lock;
    std::size_t at = start;
    while (at + 1 < v.size() && !(isKw(v[at], "FOR") && isKw(v[at + 1], "UPDATE"))) ++at;
    if (at + 1 >= v.size()) return lock;
    Nodes tail(std::make_move_iterator(v.begin() + static_cast<long>(at)), std::make_move_iterator(v.end()));
    v.resize(at);
    if (!pg) return lock;
    lock.push_back(ident("FOR"));
    lock.push_back(ident("UPDATE"));
    std::size_t i = 2;
    if (i < tail.size() && isKw(tail[i], "OF")) {
        Nodes tables;
        // Tables are kept once each, matched by upper-case name. An unqualified column in OF
        // leaves its table unknown, so OF is dropped and the server locks rows of every table.
        bool allQualified = true;
        for (++i; i < tail.size(); ++i) {
            if (isOp(tail[i], ",")) continue;
            if (i + 2 < tail.size() && isIdent(tail[i]) && isOp(tail[i + 1], ".") && isIdent(tail[i + 2])) {
                bool seen = false;
                for (const auto& t : tables) seen = seen || (t.t.up == tail[i].t.up && !t.t.up.empty());
                if (!seen) tables.push_back(tail[i]);
                i += 2;
            } else if (isIdent(tail[i]) && !isKw(tail[i], "NOWAIT") && !isKw(tail[i], "WAIT") && !isKw(tail[i], "SKIP")) {
                allQualified = false;
            } else {
                break;
            }
        }
        if (allQualified && !tables.empty()) {
            lock.push_back(ident("OF"));
            for (std::size_t k = 0; k < tables.size(); ++k) {
                if (k) lock.push_back(op(","));
                lock.push_back(std::move(tables[k]));
            }
        }
    }
    if (i < tail.size() && isKw(tail[i], "NOWAIT")) {
        lock.push_back(ident("NOWAIT"));
    } else if (i + 1 < tail.size() && isKw(tail[i], "SKIP") && isKw(tail[i + 1], "LOCKED")) {
        lock.push_back(ident("SKIP"));
        lock.push_back(ident("LOCKED"));
    }
    return lock;
}

// Rewrites the select from start to v's end, leaving the nodes before start as they are. FOR
// UPDATE is cut first and appended last, after the compound's ORDER BY.
void Translator::processSelect(Nodes& v, std::size_t start) {
    Nodes lock = cutForUpdate(v, start, pg());
    // Split the compound select into its parts.
    std::vector<Nodes> parts(1);
    std::vector<Nodes> ops;
    // Splits at top-level UNION, INTERSECT and EXCEPT, keeping each operator with its ALL in ops.
    // MINUS is already EXCEPT, since passNames ran earlier.
    for (std::size_t i = start; i < v.size(); ++i) {
        if (isKw(v[i], "UNION") || isKw(v[i], "INTERSECT") || isKw(v[i], "EXCEPT")) {
            Nodes o;
            o.push_back(std::move(v[i]));
            if (i + 1 < v.size() && isKw(v[i + 1], "ALL")) o.push_back(std::move(v[++i]));
            ops.push_back(std::move(o));
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(std::move(v[i]));
    }
    v.resize(start);
    Nodes orderTail;
    if (parts.size() > 1) {  // a trailing ORDER BY belongs to the compound
        auto& last = parts.back();
        for (std::size_t i = 0; i + 1 < last.size(); ++i) {
            if (isKw(last[i], "ORDER") && isKw(last[i + 1], "BY")) {
                orderTail.assign(std::make_move_iterator(last.begin() + static_cast<long>(i)), std::make_move_iterator(last.end()));
                last.resize(i);
                break;
            }
        }
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p) for (auto& n : ops[p - 1]) v.push_back(std::move(n));
        std::optional<long long> limit;
        // A part that does not start with SELECT, such as a parenthesized one, passes unchanged.
        Nodes part = parts[p].empty() || !isKw(parts[p][0], "SELECT") ? std::move(parts[p]) : processPart(std::move(parts[p]), limit);
        if (parts.size() == 1) fixOrderBy(part, 0);
        // A compound member gets its LIMIT inside SELECT * FROM (member), so the limit applies to
        // that member alone. PostgreSQL requires an alias on that subquery.
        if (limit) {
            if (parts.size() == 1) {
                part.push_back(ident("LIMIT"));
                part.push_back(number(*limit));
            } else {
                part.push_back(ident("LIMIT"));
                part.push_back(number(*limit));
                Nodes wrapped{ident("SELECT"), op("*"), ident("FROM"), group(std::move(part))};
                if (pg()) wrapped.push_back(ident(nextAlias()));
                part = std::move(wrapped);
            }
        }
        for (auto& n : part) v.push_back(std::move(n));
    }
    if (!orderTail.empty()) {
        fixOrderBy(orderTail, 0);
        for (auto& n : orderTail) v.push_back(std::move(n));
    }
    for (auto& n : lock) v.push_back(std::move(n));
}

// Subqueries are handled first, innermost outward. At this level the first SELECT starts the
// rewrite, which covers everything after it, as in INSERT INTO t SELECT ....
void Translator::passStructure(Nodes& v) {
    for (auto& n : v)
        if (n.group) passStructure(n.kids);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (isKw(v[i], "SELECT")) {
            processSelect(v, i);
            return;
        }
    }
}

void Translator::passDml(Nodes& v) {
    if (v.empty()) return;
    // A bare alias after the table gets AS in front of it. A schema-mangled table without an alias
    // gets AS and its bare name, so EMP.col still resolves in the rest. The stop keyword and any
    // other keyword are never taken as an alias.
    auto aliasAfterTable = [&](std::size_t tableAt, std::string_view stopKw) {
        if (tableAt >= v.size() || !isIdent(v[tableAt])) return;
        std::size_t a = tableAt + 1;
        if (a < v.size() && isKw(v[a], "AS")) return;
        if (a < v.size() && isIdent(v[a]) && !isKw(v[a], stopKw) && !isKeyword(v[a])) {
            v.insert(v.begin() + static_cast<long>(a), ident("AS"));
        } else if (!v[tableAt].t.bare.empty()) {
            std::string bare = v[tableAt].t.bare;
            v.insert(v.begin() + static_cast<long>(a), ident("AS"));
            v.insert(v.begin() + static_cast<long>(a) + 1, ident(bare));
        }
    };
    if (isKw(v[0], "DELETE")) {
        if (v.size() < 2) unsupported("DELETE without a table");
        // DELETE t gains the FROM that the target databases require.
        if (!isKw(v[1], "FROM")) v.insert(v.begin() + 1, ident("FROM"));
        aliasAfterTable(2, "WHERE");
    } else if (isKw(v[0], "UPDATE")) {
        aliasAfterTable(1, "SET");
        std::size_t i = 0;
        while (i < v.size() && !isKw(v[i], "SET")) ++i;
        // Only the first name of each comma-separated SET item, up to WHERE, is an assignment
        // target.
        bool itemStart = true;
        for (++i; i < v.size() && !isKw(v[i], "WHERE"); ++i) {
            if (isOp(v[i], ",")) {
                itemStart = true;
                continue;
            }
            if (itemStart && i + 3 < v.size() && isIdent(v[i]) && isOp(v[i + 1], ".") && isIdent(v[i + 2]) &&
                isOp(v[i + 3], "=")) {
                v.erase(v.begin() + static_cast<long>(i), v.begin() + static_cast<long>(i) + 2);  // SET R.X = → SET X =
            }
            itemStart = false;
        }
    } else if (isKw(v[0], "MERGE")) {
        unsupported("MERGE");
    }
}

namespace {

// --- + - || as function calls (Oracle's date arithmetic and null rules)

std::size_t primaryFwd(const Nodes& v, std::size_t j) {
    // Returns the index just past the operand that starts at j, or npos if none starts there.
    // Unary signs are skipped, a CASE runs to its matching END, and a name takes its dotted parts
    // and one call group. In "a.b(1) * 2", starting from a, it returns the index of "*".
    const std::size_t n = v.size(), bad = std::string::npos;
    if (j >= n) return bad;
    const Node& x = v[j];
    if (isOp(x, "+") || isOp(x, "-")) return primaryFwd(v, j + 1);
    if (x.group) return j + 1;
    if (isKw(x, "CASE")) {
        int depth = 0;
        for (std::size_t k = j; k < n; ++k) {
            if (isKw(v[k], "CASE")) ++depth;
            if (isKw(v[k], "END") && --depth == 0) return k + 1;
        }
        return bad;
    }
    if (isKw(x, "NULL")) return j + 1;
    if (isKeyword(x)) return bad;
    if (isIdent(x)) {
        std::size_t k = j + 1;
        while (k + 1 < n && isOp(v[k], ".") && (isIdent(v[k + 1]) || isOp(v[k + 1], "*"))) k += 2;
        if (k < n && v[k].group) ++k;
        return k;
    }
    if (x.t.kind == T::Number || x.t.kind == T::String || x.t.kind == T::Param) return j + 1;
    return bad;
}

std::size_t termFwd(const Nodes& v, std::size_t j) {
    // Extends over *, / and %, which bind tighter than + and -: in a + b * c the right operand is
    // b * c.
    std::size_t e = primaryFwd(v, j);
    while (e != std::string::npos && e < v.size() && (isOp(v[e], "*") || isOp(v[e], "/") || isOp(v[e], "%")))
        e = primaryFwd(v, e + 1);
    return e;
}

// The mirror of primaryFwd: returns the index where the operand ending at j starts. A group after
// a non-keyword name is a call, so it starts at the name and then at the head of its dotted chain.
// CASE ... END is matched backwards through nesting.
std::size_t primaryBwd(const Nodes& v, std::size_t j) {
    const std::size_t bad = std::string::npos;
    const Node& x = v[j];
    std::size_t s = j;
    if (x.group) {
        if (j > 0 && isIdent(v[j - 1]) && !isKeyword(v[j - 1])) s = j - 1;
        else return j;
    } else if (isKw(x, "END")) {
        int depth = 0;
        for (std::size_t k = j + 1; k-- > 0;) {
            if (isKw(v[k], "END")) ++depth;
            if (isKw(v[k], "CASE") && --depth == 0) return k;
        }
        return bad;
    } else if (isKw(x, "NULL")) {
        return j;
    } else if (isIdent(x)) {
        if (isKeyword(x)) return bad;
    } else if (x.t.kind == T::Number || x.t.kind == T::String || x.t.kind == T::Param) {
        return j;
    } else {
        return bad;
    }
    while (s >= 2 && isOp(v[s - 1], ".") && isIdent(v[s - 2])) s -= 2;
    return s;
}

std::size_t termBwd(const Nodes& v, std::size_t j) {
    std::size_t s = primaryBwd(v, j);
    while (s != std::string::npos && s >= 2 && (isOp(v[s - 1], "*") || isOp(v[s - 1], "/") || isOp(v[s - 1], "%")))
        s = primaryBwd(v, s - 2);
    // A sign before the term is included when the node before it does not end an operand. In
    // "SELECT -a + b" the left operand is therefore -a.
    if (s != std::string::npos && s >= 1 && (isOp(v[s - 1], "+") || isOp(v[s - 1], "-")) &&
        (s == 1 || !operandEnd(v[s - 2])))
        s -= 1;
    return s;
}

}  // namespace

// Turns +, - and || into ora_add, ora_sub and ora_concat calls, so Oracle's date arithmetic and
// null rules apply. Groups are done first. An operator counts only after a node that ends an
// operand, so a unary minus stays as it is.
void Translator::passExpressions(Nodes& v) {
    for (auto& n : v)
        if (n.group) passExpressions(n.kids);
    std::size_t k = 1;
    while (k < v.size()) {
        const Node& o = v[k];
        bool arith = isOp(o, "+") || isOp(o, "-") || isOp(o, "||");
        if (!arith || !operandEnd(v[k - 1])) {
            ++k;
            continue;
        }
        std::size_t s = termBwd(v, k - 1);
        std::size_t e = termFwd(v, k + 1);
        if (s == std::string::npos || e == std::string::npos)
            unsupported("expression around '" + o.t.text + "': " + excerpt(v, k > 3 ? k - 3 : 0, k + 4));
        // After passNames, SYSDATE + 1 reads ora_sysdate() + 1 and becomes ora_add(ora_sysdate(),
        // 1).
        std::string fn = o.t.text == "+" ? "ora_add" : o.t.text == "-" ? "ora_sub" : "ora_concat";
        if (pg()) fn = "cob_ora." + fn;
        Nodes args(std::make_move_iterator(v.begin() + static_cast<long>(s)), std::make_move_iterator(v.begin() + static_cast<long>(k)));
        args.push_back(op(","));
        for (std::size_t m = k + 1; m < e; ++m) args.push_back(std::move(v[m]));
        v.erase(v.begin() + static_cast<long>(s), v.begin() + static_cast<long>(e));
        v.insert(v.begin() + static_cast<long>(s), ident(fn));
        v.insert(v.begin() + static_cast<long>(s) + 1, group(std::move(args)));
        // The call replaces the left operand, and scanning resumes right after it. The next
        // operator then finds the call as its left operand, so a + b - c becomes
        // ora_sub(ora_add(a, b), c).
        k = s + 2;
    }
}

// Rejects what the earlier passes leave in place: (+) markers outside a SELECT's WHERE, ROWNUM
// outside the limits processPart reads, a second statement, and PL/SQL's := or =>.
void Translator::finalCheck(const Nodes& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Node& n = v[i];
        if (n.group) {
            if (isPlusMarker(n)) unsupported("outer join marker (+) outside a WHERE condition of a SELECT: " + excerpt(v, i > 3 ? i - 3 : 0, i + 1));
            finalCheck(n.kids);
        } else if (isKw(n, "ROWNUM")) {
            unsupported("ROWNUM outside a WHERE condition (ROWNUM = n, ROWNUM <= n): " + excerpt(v, i > 2 ? i - 2 : 0, i + 3));
        } else if (isOp(n, ";")) {
            unsupported("more than one statement: " + excerpt(v, i > 3 ? i - 3 : 0, i + 3));
        } else if (isOp(n, ":=") || isOp(n, "=>")) {
            unsupported("'" + n.t.text + "' outside a PL/SQL block");
        }
    }
}

// Oracle divides numbers: on PostgreSQL 7 / 2 would be 3, so the divisor is
// made a number.
void Translator::passDivision(Nodes& v) {
    for (auto& n : v)
        if (n.group) passDivision(n.kids);
    // Only the next primary is cast. a / b * c becomes a / CAST(b AS NUMERIC) * c, and 7 / 2
    // becomes 7 / CAST(2 AS NUMERIC).
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        if (!isOp(v[k], "/") || !operandEnd(v[k - 1])) continue;
        std::size_t e = primaryFwd(v, k + 1);
        if (e == std::string::npos) unsupported("expression around '/': " + excerpt(v, k > 3 ? k - 3 : 0, k + 4));
        Nodes divisor(std::make_move_iterator(v.begin() + static_cast<long>(k) + 1),
                      std::make_move_iterator(v.begin() + static_cast<long>(e)));
        v.erase(v.begin() + static_cast<long>(k) + 1, v.begin() + static_cast<long>(e));
        divisor.push_back(ident("AS"));
        divisor.push_back(ident("NUMERIC"));
        v.insert(v.begin() + static_cast<long>(k) + 1, ident("CAST"));
        v.insert(v.begin() + static_cast<long>(k) + 2, group(std::move(divisor)));
    }
}

// Oracle's column types as the server names them (CREATE TABLE, ALTER TABLE).
void Translator::passTypes(Nodes& v) {
    // Renames types anywhere in CREATE or ALTER TABLE, except after a dot. NUMBER becomes NUMERIC
    // and VARCHAR2 becomes VARCHAR. DATE becomes TIMESTAMP(0), whole seconds like Oracle's DATE.
    // BLOB and RAW become BYTEA, and CLOB becomes TEXT.
    if (v.size() < 2 || !(isKw(v[0], "CREATE") || isKw(v[0], "ALTER")) || !isKw(v[1], "TABLE")) return;
    std::function<void(Nodes&)> walk = [&](Nodes& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Node& n = nodes[i];
            if (n.group) {
                walk(n.kids);
                continue;
            }
            if (n.t.kind != T::Ident || (i > 0 && isOp(nodes[i - 1], "."))) continue;
            const std::string& u = n.t.up;
            if (u == "NUMBER") n = ident("NUMERIC");
            else if (u == "VARCHAR2" || u == "NVARCHAR2") n = ident("VARCHAR");
            else if (u == "DATE") {
                n = ident("TIMESTAMP");
                nodes.insert(nodes.begin() + static_cast<long>(i) + 1, group({number(0)}));
            } else if (u == "BLOB" || u == "RAW") n = ident("BYTEA");
            else if (u == "CLOB") n = ident("TEXT");
        }
    };
    walk(v);
}

// Parameters as the server numbers them: a statement's are its names' ($N is
// the N-th name); a block's pieces number their own from $1 in order of use.
void Translator::numberParameters(Nodes& v) {
    // Rewrites each "?N" parameter as "$N". Inside a block, numbers follow order of first use, and
    // lastSlots_ records which slot each position reads. Slots 7, 3, 7 give $1, $2, $1 with
    // lastSlots_ {7, 3}. Outside a block, ?4 stays $4.
    lastSlots_.clear();
    std::function<void(Nodes&)> walk = [&](Nodes& nodes) {
        for (auto& n : nodes) {
            if (n.group) {
                walk(n.kids);
                continue;
            }
            if (n.t.kind != T::Param || n.t.text.empty() || n.t.text[0] != '?') continue;
            int slot = std::atoi(n.t.text.c_str() + 1);
            int k = slot;
            if (inBlock_) {
                auto at = std::find(lastSlots_.begin(), lastSlots_.end(), slot);
                if (at == lastSlots_.end()) {
                    lastSlots_.push_back(slot);
                    k = static_cast<int>(lastSlots_.size());
                } else {
                    k = static_cast<int>(at - lastSlots_.begin()) + 1;
                }
            }
            n.t.text = "$" + std::to_string(k);
        }
    };
    walk(v);
}

// Runs the passes in order on one statement. passNames comes first, so later passes see resolved
// names and ora_ calls. passStructure rebuilds selects before passDml and the operator passes work
// on the result, and finalCheck sees the finished nodes. Types, division and numbering run only on
// PostgreSQL; the embedded database keeps its ?N parameters.
std::string Translator::translateNodes(Nodes v) {
    while (!v.empty() && isOp(v.back(), ";")) v.pop_back();
    // ddl_ tells passNames to leave CHAR(n) as a type.
    ddl_ = !v.empty() && (isKw(v[0], "CREATE") || isKw(v[0], "ALTER"));
    passNames(v);
    if (pg()) passTypes(v);
    passStructure(v);
    passDml(v);
    if (pg()) passDivision(v);
    passExpressions(v);
    finalCheck(v);
    if (pg()) numberParameters(v);
    return emitString(v);
}

}  // namespace cob::db::oracle::detail
