// Tokens of an Oracle statement and the parenthesis tree built from them.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/errors.h"
#include "db/oracle_syntax.h"

namespace cob::db::oracle::detail {

// Converts byte by byte with std::toupper; tokenize stores the result in up so names and keywords
// compare without regard to case, while quoted names skip it.
std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Bytes from 0x80 up count as letters, so a multi-byte UTF-8 name stays one identifier instead of
// splitting into operator tokens.
bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// Digits, $ and # may continue a name but not start one; tokenize also refuses $ or # right after
// a colon, so ":$x" is not a parameter.
bool identChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

[[noreturn]] void fail(const std::string& what) { throw cob::DatabaseError(what); }
// Each branch consumes one token and leaves i on the first byte after it, with pos and end marking
// its span in s. Whitespace and both comment styles yield no token.
std::vector<Tok> tokenize(std::string_view s) {
    std::vector<Tok> out;
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) { ++i; continue; }
        // The comment runs up to the newline, which is then skipped as whitespace.
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            auto e = s.find("*/", i + 2);
            // An unclosed block comment silently takes the rest of the text, unlike an unclosed
            // literal.
            i = e == std::string_view::npos ? n : e + 2;
            continue;
        }
        Tok t;
        t.pos = i;
        // Checked before identifiers, so X'00FF' is a single Number token with quotes kept, while
        // X or Xyz alone falls through to the identifier branch.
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
                    // Two quotes in a row are an escaped quote inside the literal, so 'it''s' is
                    // one String token of seven characters.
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
            // up keeps the quotes and the case, so a quoted name never equals a keyword or an
            // unquoted name.
            t.up = t.text;
            i = e + 1;
        } else if (c == ':' && i + 1 < n && identChar(static_cast<unsigned char>(s[i + 1])) &&
                   s[i + 1] != '$' && s[i + 1] != '#') {
            std::size_t j = i + 1;
            while (j < n && identChar(static_cast<unsigned char>(s[j]))) ++j;
            // The text drops the colon and up ignores case, so :Id and :ID name the same
            // parameter.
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
            // A second dot is left for the operator branch: 1..10 gives Number 1, two dot
            // operators, then Number 10.
            if (j < n && s[j] == '.' && !(j + 1 < n && s[j + 1] == '.')) {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            // The exponent is taken only when digits follow, with an optional sign: 1.5e-3 is one
            // token, while in 1e the e becomes an identifier.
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
            // Two-character operators are matched first, so <= is one token and "< =" stays two.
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
            // Later phases see this not-equal spelling only as <>; != keeps its own text.
            if (t.text == "^=") t.text = "<>";
        }
        t.end = i;
        out.push_back(std::move(t));
    }
    return out;
}

// Each open parenthesis pushes a fresh sibling list, and each close wraps the top list into a
// group node appended to the list below. f(a,(b)) gives Ident f and then a group holding a, a
// comma and a nested group with b.
Nodes buildTree(const std::vector<Tok>& toks) {
    std::vector<Nodes> stack(1);
    for (const auto& t : toks) {
        if (t.kind == T::Op && t.text == "(") {
            stack.emplace_back();
        } else if (t.kind == T::Op && t.text == ")") {
            // A close with no matching open.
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
    // An open left unclosed at the end.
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
// Quotes are doubled, so the value it's gives 'it''s', which tokenize reads back as one String.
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
// Written as ?N, which emit copies out unchanged.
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
// Keywords count too: only the token kind is checked.
bool isIdent(const Node& n) { return !n.group && (n.t.kind == T::Ident || n.t.kind == T::Quoted); }

// Joins with single spaces except after a dot or an open parenthesis, before a dot or a comma, and
// between a name and the group after it. So a.b and f(x, y) stay compact, and IN (1,2) comes out
// as IN(1, 2).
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

bool containsKw(const Nodes& v, std::string_view k) {
    for (auto& n : v)
        if (isKw(n, k)) return true;
    return false;
}

// ZELTA, ZELTA_FIN, ZELTA_FIS and the host's other ZELTA_xxx schemas.
bool isSchema(const std::string& up) {
    // True for ZELTA alone or ZELTA_ followed by one or more letters A to Z; ZELTA_, ZELTA_F1 and
    // lower-case input give false.
    if (up == "ZELTA") return true;
    if (up.size() < 7 || up.compare(0, 6, "ZELTA_") != 0) return false;
    return std::all_of(up.begin() + 6, up.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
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

// An operator never ends an operand, so a + after a comma or an open parenthesis is a sign. After
// a literal, a parameter, a group or an ordinary name it is an operator, and END, which closes a
// CASE, counts as a name.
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
    // from must not exceed the end used; a to past the list is cut to v.size().
    Nodes part(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(std::min(to, v.size())));
    return emitString(part);
}

// The first words of a SET ROLE statement (upper case) and where the password starts.
bool isSetRole(std::string_view s, std::vector<std::string>& words, std::size_t& afterBy) {
    // Reads at most five words and stops at the first character that cannot belong to a name. For
    // "set role admin identified by pw" the words are SET, ROLE, ADMIN, IDENTIFIED and BY, and
    // afterBy lands just after BY.
    std::size_t i = 0;
    while (words.size() < 5) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t b = i;
        while (i < s.size() && identChar(static_cast<unsigned char>(s[i]))) ++i;
        if (i == b) break;
        words.push_back(upperAscii(s.substr(b, i - b)));
        // Gives up as soon as the first two words are known not to be SET ROLE.
        if (words.size() == 2 && !(words[0] == "SET" && words[1] == "ROLE")) return false;
    }
    afterBy = i;
    // Fewer than two words give false; afterBy is the offset after the last word read, whether or
    // not that word was BY.
    return words.size() >= 2 && words[0] == "SET" && words[1] == "ROLE";
}

}  // namespace cob::db::oracle::detail
