#pragma once
// Internal to the Oracle dialect: tokens, the parenthesis tree the rewriting
// works on, and the small predicates every phase shares.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cob::db::oracle::detail {

enum class T { Ident, Quoted, String, Number, Param, Op };

struct Tok {
    T kind = T::Op;
    std::string text;  // as written (Param: the name without the colon)
    std::string up;    // Ident: upper case
    std::size_t pos = 0, end = 0;  // offsets in the original text
    std::string bare;  // a mangled SCHEMA.OBJ keeps OBJ here (the implicit alias)
};

std::string upperAscii(std::string_view s);
bool identStart(unsigned char c);
bool identChar(unsigned char c);
[[noreturn]] void fail(const std::string& what);

// Comments dropped; throws DatabaseError on an unterminated literal.
std::vector<Tok> tokenize(std::string_view s);

struct Node {
    Tok t;
    bool group = false;  // "(" kids ")"
    std::vector<Node> kids;
};
using Nodes = std::vector<Node>;

Nodes buildTree(const std::vector<Tok>& toks);

Node ident(std::string text);
Node op(std::string text);
Node str(std::string_view value);
Node number(long long v);
Node slotParam(int slot);
Node group(Nodes kids);

bool isOp(const Node& n, std::string_view o);
bool isKw(const Node& n, std::string_view k);
bool isIdent(const Node& n);
bool containsKw(const Nodes& v, std::string_view k);

void emit(const Nodes& v, std::string& out);
std::string emitString(const Nodes& v);

// ZELTA, ZELTA_FIN, ZELTA_FIS and the host's other ZELTA_xxx schemas.
bool isSchema(const std::string& up);

// Words after which a + or - is a sign, not an operator, and that never end an operand.
const std::unordered_set<std::string>& keywords();
bool isKeyword(const Node& n);
bool operandEnd(const Node& n);

std::string excerpt(const Nodes& v, std::size_t from, std::size_t to);

// The first words of a SET ROLE statement (upper case) and where the password starts.
bool isSetRole(std::string_view s, std::vector<std::string>& words, std::size_t& afterBy);

}  // namespace cob::db::oracle::detail
