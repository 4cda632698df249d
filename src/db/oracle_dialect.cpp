#include "db/oracle_dialect.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/errors.h"

namespace cob::db::oracle {

namespace {

// ---------------------------------------------------------------- tokens

enum class T { Ident, Quoted, String, Number, Param, Op };

struct Tok {
    T kind = T::Op;
    std::string text;  // as written (Param: the name without the colon)
    std::string up;    // Ident: upper case
    std::size_t pos = 0, end = 0;  // offsets in the original text
    std::string bare;  // a mangled SCHEMA.OBJ keeps OBJ here (the implicit alias)
};

std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool identChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

[[noreturn]] void fail(const std::string& what) { throw cob::DatabaseError(what); }

std::vector<Tok> tokenize(std::string_view s) {
    std::vector<Tok> out;
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) { ++i; continue; }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            auto e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
            continue;
        }
        Tok t;
        t.pos = i;
        if ((c == 'x' || c == 'X') && i + 1 < n && s[i + 1] == '\'') {  // blob literal X'00FF'
            auto e = s.find('\'', i + 2);
            if (e == std::string_view::npos) fail("Unterminated string literal in SQL statement");
            t.kind = T::Number;
            t.text = std::string(s.substr(i, e + 1 - i));
            i = e + 1;
        } else if (c == '\'') {
            std::size_t j = i + 1;
            for (;;) {
                if (j >= n) fail("Unterminated string literal in SQL statement");
                if (s[j] == '\'') {
                    if (j + 1 < n && s[j + 1] == '\'') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            t.kind = T::String;
            t.text = std::string(s.substr(i, j + 1 - i));
            i = j + 1;
        } else if (c == '"') {
            auto e = s.find('"', i + 1);
            if (e == std::string_view::npos) fail("Unterminated quoted identifier in SQL statement");
            t.kind = T::Quoted;
            t.text = std::string(s.substr(i, e + 1 - i));
            t.up = t.text;
            i = e + 1;
        } else if (c == ':' && i + 1 < n && identChar(static_cast<unsigned char>(s[i + 1])) &&
                   s[i + 1] != '$' && s[i + 1] != '#') {
            std::size_t j = i + 1;
            while (j < n && identChar(static_cast<unsigned char>(s[j]))) ++j;
            t.kind = T::Param;
            t.text = std::string(s.substr(i + 1, j - i - 1));
            t.up = upperAscii(t.text);
            i = j;
        } else if (identStart(c)) {
            std::size_t j = i;
            while (j < n && identChar(static_cast<unsigned char>(s[j]))) ++j;
            t.kind = T::Ident;
            t.text = std::string(s.substr(i, j - i));
            t.up = upperAscii(t.text);
            i = j;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t j = i;
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            if (j < n && s[j] == '.' && !(j + 1 < n && s[j + 1] == '.')) {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E') && j + 1 < n &&
                (std::isdigit(static_cast<unsigned char>(s[j + 1])) ||
                 ((s[j + 1] == '+' || s[j + 1] == '-') && j + 2 < n &&
                  std::isdigit(static_cast<unsigned char>(s[j + 2]))))) {
                j += 2;
                while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            t.kind = T::Number;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else {
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "^="};
            t.kind = T::Op;
            bool done = false;
            for (auto op : two) {
                if (s.substr(i, 2) == op) {
                    t.text = op;
                    i += 2;
                    done = true;
                    break;
                }
            }
            if (!done) {
                t.text = std::string(1, static_cast<char>(c));
                ++i;
            }
            if (t.text == "^=") t.text = "<>";
        }
        t.end = i;
        out.push_back(std::move(t));
    }
    return out;
}

// ---------------------------------------------------------------- tree

struct Node {
    Tok t;
    bool group = false;  // "(" kids ")"
    std::vector<Node> kids;
};
using Nodes = std::vector<Node>;

Nodes buildTree(const std::vector<Tok>& toks) {
    std::vector<Nodes> stack(1);
    for (const auto& t : toks) {
        if (t.kind == T::Op && t.text == "(") {
            stack.emplace_back();
        } else if (t.kind == T::Op && t.text == ")") {
            if (stack.size() < 2) fail("Unbalanced parentheses in SQL statement");
            Node g;
            g.group = true;
            g.kids = std::move(stack.back());
            stack.pop_back();
            stack.back().push_back(std::move(g));
        } else {
            Node n;
            n.t = t;
            stack.back().push_back(std::move(n));
        }
    }
    if (stack.size() != 1) fail("Unbalanced parentheses in SQL statement");
    return std::move(stack[0]);
}

Node ident(std::string text) {
    Node n;
    n.t.kind = T::Ident;
    n.t.up = upperAscii(text);
    n.t.text = std::move(text);
    return n;
}
Node op(std::string text) {
    Node n;
    n.t.kind = T::Op;
    n.t.text = std::move(text);
    return n;
}
Node str(std::string_view value) {
    Node n;
    n.t.kind = T::String;
    std::string q = "'";
    for (char c : value) {
        q += c;
        if (c == '\'') q += '\'';
    }
    n.t.text = q + "'";
    return n;
}
Node number(long long v) {
    Node n;
    n.t.kind = T::Number;
    n.t.text = std::to_string(v);
    return n;
}
Node slotParam(int slot) {
    Node n;
    n.t.kind = T::Param;
    n.t.text = "?" + std::to_string(slot);
    return n;
}
Node group(Nodes kids) {
    Node n;
    n.group = true;
    n.kids = std::move(kids);
    return n;
}

bool isOp(const Node& n, std::string_view o) { return !n.group && n.t.kind == T::Op && n.t.text == o; }
bool isKw(const Node& n, std::string_view k) { return !n.group && n.t.kind == T::Ident && n.t.up == k; }
bool isIdent(const Node& n) { return !n.group && (n.t.kind == T::Ident || n.t.kind == T::Quoted); }

void emit(const Nodes& v, std::string& out) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Node& n = v[i];
        bool glue = !out.empty() && (out.back() == '.' || out.back() == '(' || isOp(n, ".") || isOp(n, ",") ||
                                     (n.group && i > 0 && isIdent(v[i - 1])));
        if (!glue && !out.empty()) out += ' ';
        if (n.group) {
            out += '(';
            emit(n.kids, out);
            out += ')';
        } else {
            out += n.t.text;
        }
    }
}

std::string emitString(const Nodes& v) {
    std::string s;
    emit(v, s);
    return s;
}

// ZELTA, ZELTA_FIN, ZELTA_FIS and the host's other ZELTA_xxx schemas.
bool isSchema(const std::string& up) {
    if (up == "ZELTA") return true;
    if (up.size() < 7 || up.compare(0, 6, "ZELTA_") != 0) return false;
    return std::all_of(up.begin() + 6, up.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Oracle functions whose SQLite versions are ours.
const std::unordered_map<std::string, std::string>& functionMap() {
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

// Words after which a + or - is a sign, not an operator, and that never end an operand.
const std::unordered_set<std::string>& keywords() {
    static const std::unordered_set<std::string> k = {
        "SELECT", "FROM",  "WHERE",  "AND",   "OR",     "NOT",    "ON",     "SET",   "VALUES",
        "THEN",   "ELSE",  "WHEN",   "CASE",  "IN",     "LIKE",   "IS",     "BETWEEN", "AS",
        "BY",     "HAVING", "UNION", "ALL",   "DISTINCT", "INTO", "EXISTS", "GROUP", "ORDER",
        "ESCAPE", "RETURN", "EXCEPT", "INTERSECT", "LIMIT", "JOIN", "LEFT", "INNER", "OUTER",
        "RIGHT",  "FULL",  "CROSS",  "ASC",   "DESC",   "NULLS",  "FIRST",  "LAST",  "OVER",
        "PARTITION", "WITH", "INSERT", "UPDATE", "DELETE", "USING", "PRIOR", "ANY", "SOME"};
    return k;
}

bool isKeyword(const Node& n) { return !n.group && n.t.kind == T::Ident && keywords().count(n.t.up) > 0; }

bool operandEnd(const Node& n) {
    if (n.group) return true;
    switch (n.t.kind) {
    case T::Ident:
        return !isKeyword(n) || n.t.up == "END";
    case T::Quoted:
    case T::String:
    case T::Number:
    case T::Param:
        return true;
    default:
        return false;
    }
}

std::string excerpt(const Nodes& v, std::size_t from, std::size_t to) {
    Nodes part(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(std::min(to, v.size())));
    return emitString(part);
}

// The first words of a SET ROLE statement (upper case) and where the password starts.
bool isSetRole(std::string_view s, std::vector<std::string>& words, std::size_t& afterBy) {
    std::size_t i = 0;
    while (words.size() < 5) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t b = i;
        while (i < s.size() && identChar(static_cast<unsigned char>(s[i]))) ++i;
        if (i == b) break;
        words.push_back(upperAscii(s.substr(b, i - b)));
        if (words.size() == 2 && !(words[0] == "SET" && words[1] == "ROLE")) return false;
    }
    afterBy = i;
    return words.size() >= 2 && words[0] == "SET" && words[1] == "ROLE";
}

// ---------------------------------------------------------------- translator

class Translator {
public:
    explicit Translator(std::string_view sql) : sql_(sql) {
        names_ = parameterNames(sql);
        for (std::size_t i = 0; i < names_.size(); ++i) index_[upperAscii(names_[i])] = static_cast<int>(i) + 1;
        nextSlot_ = static_cast<int>(names_.size()) + 1;
    }

    Translation run();

private:
    std::string_view sql_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> index_;
    int nextSlot_ = 1;
    std::vector<std::string> quoted_;
    // PL/SQL context
    std::unordered_map<std::string, int> vars_;
    struct Loop {
        std::string name;
        std::vector<std::pair<std::string, int>> cols;
    };
    std::vector<Loop> loops_;

    [[noreturn]] void unsupported(const std::string& construct) const {
        fail("Cannot translate to SQLite: " + construct);
    }

    std::string translateNodes(Nodes v);
    void passNames(Nodes& v);
    void passStructure(Nodes& v);
    void passDml(Nodes& v);
    void passExpressions(Nodes& v);
    void finalCheck(const Nodes& v);
    void processSelect(Nodes& v, std::size_t start);
    Nodes processPart(Nodes part, std::optional<long long>& limit);

    // PL/SQL
    Steps parseBlock(const Nodes& v, std::size_t& i, std::vector<ExceptionHandler>& handlers);
    Steps parseStatements(const Nodes& v, std::size_t& i, std::initializer_list<std::string_view> stops);
    Step parseStatement(const Nodes& v, std::size_t& i);
    Nodes until(const Nodes& v, std::size_t& i, std::string_view stop);
    int slotOf(const Node& target);
};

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
            quoted_.push_back(t.text.substr(1, t.text.size() - 2));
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
        std::vector<std::string> parts{t.up};
        std::size_t j = i;
        while (j + 2 < v.size() && isOp(v[j + 1], ".") && !v[j + 2].group && v[j + 2].t.kind == T::Ident) {
            parts.push_back(v[j + 2].t.up);
            j += 2;
        }
        bool followedByGroup = j + 1 < v.size() && v[j + 1].group;
        const std::string& last = parts.back();
        if (parts.size() >= 2 && (last == "NEXTVAL" || last == "CURRVAL")) {
            std::string seq;
            for (std::size_t k = 0; k + 1 < parts.size(); ++k) seq += (k ? "." : "") + parts[k];
            out.push_back(ident(last == "NEXTVAL" ? "cob_nextval" : "cob_currval"));
            out.push_back(group({str(seq)}));
            i = j;
            continue;
        }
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
        if (parts.size() == 1) {
            if (auto it = vars_.find(t.up); it != vars_.end()) {
                out.push_back(slotParam(it->second));
                continue;
            }
            if (!followedByGroup) {
                if (t.up == "SYSDATE" || t.up == "USER" || t.up == "UID") {
                    out.push_back(ident(t.up == "SYSDATE" ? "ora_sysdate" : t.up == "USER" ? "ora_user" : "ora_uid"));
                    out.push_back(group({}));
                    continue;
                }
                if (t.up == "MINUS") {
                    out.push_back(ident("EXCEPT"));
                    continue;
                }
                if (t.up == "SYSTIMESTAMP" || t.up == "CONNECT" || t.up == "MERGE" || t.up == "LEVEL")
                    unsupported(t.text);
            } else if (t.up == "EXTRACT") {
                // EXTRACT(YEAR FROM d) -> ora_extract('YEAR', d)
                auto& k = v[i + 1].kids;
                if (k.size() < 3 || !isIdent(k[0]) || !isKw(k[1], "FROM")) unsupported("EXTRACT(" + emitString(k) + ")");
                std::string field = k[0].t.up;
                k.erase(k.begin(), k.begin() + 2);
                k.insert(k.begin(), op(","));
                k.insert(k.begin(), str(field));
                out.push_back(ident("ora_extract"));
                continue;
            } else {
                auto& fm = functionMap();
                if (auto f = fm.find(t.up); f != fm.end()) {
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
        for (std::size_t k = i; k <= j; ++k) out.push_back(std::move(v[k]));
        i = j;
    next:;
    }
    v = std::move(out);
}

// Splits a WHERE clause into its top-level conjuncts (a BETWEEN keeps its AND).
std::vector<Nodes> conjuncts(Nodes& where) {
    std::vector<Nodes> out(1);
    bool hasOr = false;
    for (auto& n : where)
        if (isKw(n, "OR")) hasOr = true;
    if (hasOr) {
        out[0] = std::move(where);
        return out;
    }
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

bool containsKw(const Nodes& v, std::string_view k) {
    for (auto& n : v)
        if (isKw(n, k)) return true;
    return false;
}

// Whether a query's rows are made from the rows its WHERE clause keeps
// (aggregates, analytic functions, grouping, DISTINCT): Oracle numbers the
// rows the WHERE clause keeps, so a ROWNUM limit applies before them.
bool rownumAntesDoResultado(const Nodes& select, const Nodes& tail) {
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

bool isPlusMarker(const Node& n) { return n.group && n.kids.size() == 1 && isOp(n.kids[0], "+"); }

// Qualifiers (alias.column) used anywhere in the nodes.
void qualifiers(const Nodes& v, std::set<std::string>& out) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].group) qualifiers(v[i].kids, out);
        else if (isIdent(v[i]) && i + 1 < v.size() && isOp(v[i + 1], ".") && (i == 0 || !isOp(v[i - 1], ".")))
            out.insert(v[i].t.up);
    }
}

Nodes Translator::processPart(Nodes part, std::optional<long long>& limit) {
    // Clause positions at this level.
    auto find = [&](std::string_view kw, std::size_t from) {
        for (std::size_t i = from; i < part.size(); ++i)
            if (isKw(part[i], kw)) return i;
        return part.size();
    };
    std::size_t fromAt = find("FROM", 1);
    std::size_t whereAt = find("WHERE", fromAt);
    std::size_t tailAt = part.size();
    for (auto kw : {"GROUP", "HAVING", "ORDER"}) tailAt = std::min(tailAt, find(kw, fromAt));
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
        if (nd.size() >= 2 && isKw(nd[0], "TABLE") && nd[1].group) {
            Nodes inner = std::move(nd[1].kids);
            nd.erase(nd.begin(), nd.begin() + 2);
            nd.insert(nd.begin(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
        }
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
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const Item& it) { return it.nodes.size() == 1 && isKw(it.nodes[0], "DUAL"); }),
                items.end());
    if (ansiJoin && !outers.empty()) unsupported("outer join marker (+) mixed with JOIN");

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
                if (!first) out.push_back(op(","));
                first = false;
                for (auto& n : it.nodes) out.push_back(std::move(n));
                placed.insert(it.key);
            }
            std::vector<bool> done(outers.size(), false);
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
            ids.push_back(ident("ROWID"));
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

    Nodes out = std::move(select);
    {
        Nodes fw = fromWhere(std::move(items), std::move(outers), std::move(keep));
        out.insert(out.end(), std::make_move_iterator(fw.begin()), std::make_move_iterator(fw.end()));
    }
    for (auto& n : tail) out.push_back(std::move(n));
    return out;
}

// Oracle puts nulls last in ascending order and first in descending order.
void fixOrderBy(Nodes& v, std::size_t start) {
    std::size_t at = v.size();
    for (std::size_t i = start; i + 1 < v.size(); ++i)
        if (isKw(v[i], "ORDER") && isKw(v[i + 1], "BY")) at = i + 2;
    if (at >= v.size()) return;
    Nodes out(std::make_move_iterator(v.begin()), std::make_move_iterator(v.begin() + static_cast<long>(at)));
    Nodes item;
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

void Translator::processSelect(Nodes& v, std::size_t start) {
    // Split the compound select into its parts.
    std::vector<Nodes> parts(1);
    std::vector<Nodes> ops;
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
        Nodes part = parts[p].empty() || !isKw(parts[p][0], "SELECT") ? std::move(parts[p]) : processPart(std::move(parts[p]), limit);
        if (parts.size() == 1) fixOrderBy(part, 0);
        if (limit) {
            if (parts.size() == 1) {
                part.push_back(ident("LIMIT"));
                part.push_back(number(*limit));
            } else {
                part.push_back(ident("LIMIT"));
                part.push_back(number(*limit));
                Nodes wrapped{ident("SELECT"), op("*"), ident("FROM"), group(std::move(part))};
                part = std::move(wrapped);
            }
        }
        for (auto& n : part) v.push_back(std::move(n));
    }
    if (!orderTail.empty()) {
        fixOrderBy(orderTail, 0);
        for (auto& n : orderTail) v.push_back(std::move(n));
    }
}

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
        if (!isKw(v[1], "FROM")) v.insert(v.begin() + 1, ident("FROM"));
        aliasAfterTable(2, "WHERE");
    } else if (isKw(v[0], "UPDATE")) {
        aliasAfterTable(1, "SET");
        std::size_t i = 0;
        while (i < v.size() && !isKw(v[i], "SET")) ++i;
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

// --- + - || as function calls (Oracle's date arithmetic and null rules)

std::size_t primaryFwd(const Nodes& v, std::size_t j) {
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
    std::size_t e = primaryFwd(v, j);
    while (e != std::string::npos && e < v.size() && (isOp(v[e], "*") || isOp(v[e], "/") || isOp(v[e], "%")))
        e = primaryFwd(v, e + 1);
    return e;
}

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
    if (s != std::string::npos && s >= 1 && (isOp(v[s - 1], "+") || isOp(v[s - 1], "-")) &&
        (s == 1 || !operandEnd(v[s - 2])))
        s -= 1;
    return s;
}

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
        std::string fn = o.t.text == "+" ? "ora_add" : o.t.text == "-" ? "ora_sub" : "ora_concat";
        Nodes args(std::make_move_iterator(v.begin() + static_cast<long>(s)), std::make_move_iterator(v.begin() + static_cast<long>(k)));
        args.push_back(op(","));
        for (std::size_t m = k + 1; m < e; ++m) args.push_back(std::move(v[m]));
        v.erase(v.begin() + static_cast<long>(s), v.begin() + static_cast<long>(e));
        v.insert(v.begin() + static_cast<long>(s), ident(fn));
        v.insert(v.begin() + static_cast<long>(s) + 1, group(std::move(args)));
        k = s + 2;
    }
}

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

std::string Translator::translateNodes(Nodes v) {
    while (!v.empty() && isOp(v.back(), ";")) v.pop_back();
    passNames(v);
    passStructure(v);
    passDml(v);
    passExpressions(v);
    finalCheck(v);
    return emitString(v);
}

// ---------------------------------------------------------------- PL/SQL

Nodes Translator::until(const Nodes& v, std::size_t& i, std::string_view stop) {
    Nodes out;
    while (i < v.size() && !(stop == ";" ? isOp(v[i], ";") : isKw(v[i], stop))) out.push_back(v[i++]);
    if (i >= v.size()) unsupported("PL/SQL block: missing " + std::string(stop));
    ++i;  // the stop itself
    return out;
}

int Translator::slotOf(const Node& target) {
    if (target.t.kind == T::Param) return index_.at(target.t.up);
    if (auto it = vars_.find(target.t.up); it != vars_.end()) return it->second;
    unsupported("PL/SQL assignment to an undeclared name: " + target.t.text);
}

Steps Translator::parseStatements(const Nodes& v, std::size_t& i, std::initializer_list<std::string_view> stops) {
    Steps out;
    for (;;) {
        if (i >= v.size()) unsupported("PL/SQL block: missing END");
        for (auto s : stops)
            if (isKw(v[i], s)) return out;
        Step st = parseStatement(v, i);
        if (st.kind != Step::Kind::Exec || !st.sql.empty()) out.push_back(std::move(st));
    }
}

Steps Translator::parseBlock(const Nodes& v, std::size_t& i, std::vector<ExceptionHandler>& handlers) {
    Steps steps;
    if (isKw(v[i], "DECLARE")) {
        ++i;
        while (i < v.size() && !isKw(v[i], "BEGIN")) {
            if (!isIdent(v[i])) unsupported("PL/SQL declaration: " + excerpt(v, i, i + 4));
            std::string name = v[i].t.up;
            int slot = nextSlot_++;
            std::size_t j = i + 1;
            Nodes decl = until(v, j, ";");
            for (std::size_t k = 0; k < decl.size(); ++k) {
                if (isOp(decl[k], ":=") || isKw(decl[k], "DEFAULT")) {
                    Nodes expr{ident("SELECT")};
                    expr.insert(expr.end(), decl.begin() + static_cast<long>(k) + 1, decl.end());
                    Step s;
                    s.kind = Step::Kind::Assign;
                    s.sql = translateNodes(std::move(expr));
                    s.targets = {slot};
                    steps.push_back(std::move(s));
                    break;
                }
                if (isKw(decl[k], "CURSOR") || isKw(decl[k], "EXCEPTION")) unsupported("PL/SQL declaration: " + emitString(decl));
            }
            vars_[name] = slot;
            i = j;
        }
    }
    if (i >= v.size() || !isKw(v[i], "BEGIN")) unsupported("PL/SQL block without BEGIN");
    ++i;
    Steps body = parseStatements(v, i, {"EXCEPTION", "END"});
    steps.insert(steps.end(), std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
    if (isKw(v[i], "EXCEPTION")) {
        ++i;
        while (i < v.size() && isKw(v[i], "WHEN")) {
            ++i;
            ExceptionHandler h;
            while (i < v.size() && !isKw(v[i], "THEN")) {
                if (isIdent(v[i])) h.names.push_back(v[i].t.up);
                ++i;
            }
            ++i;
            h.steps = parseStatements(v, i, {"WHEN", "END"});
            handlers.push_back(std::move(h));
        }
    }
    if (i >= v.size() || !isKw(v[i], "END")) unsupported("PL/SQL block: missing END");
    ++i;
    if (i < v.size() && isIdent(v[i]) && !isOp(v[i], ";")) ++i;  // END label
    if (i < v.size() && isOp(v[i], ";")) ++i;
    return steps;
}

Step Translator::parseStatement(const Nodes& v, std::size_t& i) {
    Step st;
    const Node& first = v[i];
    if (isKw(first, "BEGIN") || isKw(first, "DECLARE")) {
        st.kind = Step::Kind::Block;
        st.body = parseBlock(v, i, st.handlers);
        return st;
    }
    if (isKw(first, "NULL") || isKw(first, "COMMIT")) {
        // COMMIT inside a block: the block is one unit here (committed when it ends).
        ++i;
        until(v, i, ";");
        return st;
    }
    if (isKw(first, "ROLLBACK") || isKw(first, "RAISE") || isKw(first, "WHILE") || isKw(first, "GOTO") ||
        isKw(first, "OPEN") || isKw(first, "FETCH") || isKw(first, "EXECUTE") || isKw(first, "RETURN"))
        unsupported("PL/SQL statement " + first.t.up);
    if (isKw(first, "IF")) {
        st.kind = Step::Kind::If;
        ++i;
        for (;;) {
            Nodes cond = until(v, i, "THEN");
            Nodes sel{ident("SELECT"), ident("CASE"), ident("WHEN")};
            sel.insert(sel.end(), cond.begin(), cond.end());
            for (auto& n : {ident("THEN"), number(1), ident("ELSE"), number(0), ident("END")}) sel.push_back(n);
            std::string condSql = translateNodes(std::move(sel));
            Steps body = parseStatements(v, i, {"ELSIF", "ELSE", "END"});
            st.branches.emplace_back(condSql, std::move(body));
            if (isKw(v[i], "ELSIF")) {
                ++i;
                continue;
            }
            if (isKw(v[i], "ELSE")) {
                ++i;
                st.branches.emplace_back("", parseStatements(v, i, {"END"}));
            }
            ++i;  // END
            if (i < v.size() && isKw(v[i], "IF")) ++i;
            if (i < v.size() && isOp(v[i], ";")) ++i;
            return st;
        }
    }
    if (isKw(first, "FOR")) {
        if (i + 4 >= v.size() || !isIdent(v[i + 1]) || !isKw(v[i + 2], "IN") || !v[i + 3].group || !isKw(v[i + 4], "LOOP"))
            unsupported("PL/SQL FOR loop other than FOR r IN (SELECT ...) LOOP: " + excerpt(v, i, i + 5));
        st.kind = Step::Kind::ForLoop;
        st.sql = translateNodes(v[i + 3].kids);
        loops_.push_back({v[i + 1].t.up, {}});
        i += 5;
        st.body = parseStatements(v, i, {"END"});
        st.loopColumns = std::move(loops_.back().cols);
        loops_.pop_back();
        ++i;  // END
        if (i < v.size() && isKw(v[i], "LOOP")) ++i;
        if (i < v.size() && isOp(v[i], ";")) ++i;
        return st;
    }
    Nodes stmt = until(v, i, ";");
    if (stmt.empty()) return st;
    if (stmt.size() >= 2 && isOp(stmt[1], ":=")) {
        st.kind = Step::Kind::Assign;
        st.targets = {slotOf(stmt[0])};
        Nodes sel{ident("SELECT")};
        sel.insert(sel.end(), stmt.begin() + 2, stmt.end());
        st.sql = translateNodes(std::move(sel));
        return st;
    }
    if (isKw(stmt[0], "SELECT")) {
        std::size_t into = 0;
        while (into < stmt.size() && !isKw(stmt[into], "INTO")) ++into;
        if (into == stmt.size()) unsupported("SELECT without INTO in a PL/SQL block");
        std::size_t from = into + 1;
        while (from < stmt.size() && !isKw(stmt[from], "FROM")) {
            if (!isOp(stmt[from], ",")) st.targets.push_back(slotOf(stmt[from]));
            ++from;
        }
        Nodes sel(stmt.begin(), stmt.begin() + static_cast<long>(into));
        sel.insert(sel.end(), stmt.begin() + static_cast<long>(from), stmt.end());
        st.kind = Step::Kind::SelectInto;
        st.sql = translateNodes(std::move(sel));
        return st;
    }
    if (isKw(stmt[0], "INSERT") || isKw(stmt[0], "UPDATE") || isKw(stmt[0], "DELETE")) {
        st.sql = translateNodes(std::move(stmt));
        return st;
    }
    // A procedure call: name[.name[.name]] [(args)].
    std::size_t k = 0;
    if (!isIdent(stmt[0]) || isKeyword(stmt[0])) unsupported("PL/SQL statement: " + emitString(stmt));
    ++k;
    while (k + 1 < stmt.size() && isOp(stmt[k], ".") && isIdent(stmt[k + 1])) k += 2;
    if (!(k == stmt.size() || (k + 1 == stmt.size() && stmt[k].group)))
        unsupported("PL/SQL statement: " + emitString(stmt));
    Nodes call{ident("SELECT")};
    call.insert(call.end(), stmt.begin(), stmt.end());
    if (k == stmt.size()) call.push_back(group({}));
    st.sql = translateNodes(std::move(call));
    return st;
}

Translation Translator::run() {
    Translation tr;
    tr.paramNames = names_;
    // SET ROLE role IDENTIFIED BY password (the password is not SQL: never tokenized)
    std::vector<std::string> words;
    std::size_t afterBy = 0;
    if (isSetRole(sql_, words, afterBy)) {
        tr.hasPassword = true;
        if (words.size() < 5 || words[3] != "IDENTIFIED" || words[4] != "BY")
            fail("Cannot translate to SQLite: SET ROLE without IDENTIFIED BY");
        std::string pwd(sql_.substr(afterBy));
        auto b = pwd.find_first_not_of(" \t\r\n");
        auto e = pwd.find_last_not_of(" \t\r\n;");
        pwd = b == std::string::npos ? "" : pwd.substr(b, e - b + 1);
        if (pwd.size() >= 2 && pwd.front() == '"' && pwd.back() == '"') pwd = pwd.substr(1, pwd.size() - 2);
        tr.sql = emitString({ident("SELECT"), ident("cob_set_role"), group({str(words[2]), op(","), str(pwd)})});
        return tr;
    }
    auto toks = tokenize(sql_);
    Nodes tree = buildTree(toks);
    if (tree.empty()) fail("Empty SQL statement");
    if (isKw(tree[0], "BEGIN") || isKw(tree[0], "DECLARE")) {
        tr.kind = Translation::Kind::Block;
        std::size_t i = 0;
        Step top;
        top.kind = Step::Kind::Block;
        top.body = parseBlock(tree, i, top.handlers);
        if (i < tree.size()) unsupported("text after the end of the PL/SQL block: " + excerpt(tree, i, i + 4));
        tr.steps.push_back(std::move(top));
        tr.slotCount = nextSlot_ - 1;
    } else {
        tr.sql = translateNodes(std::move(tree));
    }
    tr.quotedNames = std::move(quoted_);
    return tr;
}

}  // namespace

std::vector<std::string> parameterNames(std::string_view sql) {
    std::vector<std::string> names;
    std::vector<std::string> ups;
    std::vector<std::string> words;
    std::size_t afterBy = 0;
    if (isSetRole(sql, words, afterBy)) return names;  // the password is not SQL
    auto toks = tokenize(sql);
    for (auto& t : toks) {
        if (t.kind != T::Param) continue;
        if (std::find(ups.begin(), ups.end(), t.up) == ups.end()) {
            ups.push_back(t.up);
            names.push_back(t.text);
        }
    }
    return names;
}

Translation translate(std::string_view sql) {
    try {
        return Translator(sql).run();
    } catch (const cob::DatabaseError& e) {
        std::string msg = e.what();
        std::vector<std::string> words;
        std::size_t afterBy = 0;
        if (!isSetRole(sql, words, afterBy)) msg += "\nStatement: " + std::string(sql);
        throw cob::DatabaseError(msg);
    }
}

}  // namespace cob::db::oracle
