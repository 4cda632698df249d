/*
 * Turns an Oracle statement into a Translation for the SQLite or PostgreSQL target, and lists its
 * named parameters. Translator::run checks for SET ROLE first and cuts the password out of the raw
 * text, so the password never reaches the tokenizer. Any other statement is tokenized into a tree.
 * A tree that starts with BEGIN or DECLARE becomes one top Block step; any other tree becomes one
 * rewritten statement. translate wraps run and adds the statement to error messages.
 * handlerCatches matches an error to a PL/SQL handler by the ORA code at the start of the message.
 */
#include "db/oracle_dialect.h"

#include <algorithm>
#include <string>

#include "core/errors.h"
#include "db/oracle_translator.h"

namespace cob::db::oracle {

namespace detail {

Translation Translator::run() {
    Translation tr;
    tr.paramNames = names_;
    // SET ROLE role IDENTIFIED BY password (the password is not SQL: never tokenized)
    std::vector<std::string> words;
    std::size_t afterBy = 0;
    if (isSetRole(sql_, words, afterBy)) {
        tr.hasPassword = true;
        if (words.size() < 5 || words[3] != "IDENTIFIED" || words[4] != "BY")
            unsupported("SET ROLE without IDENTIFIED BY");
        // The password is all the text after BY, trimmed of whitespace and trailing semicolons,
        // then unquoted. For a tail of a space, "s3cr" and a semicolon, trimming leaves "s3cr"
        // with its quotes, and unquoting leaves s3cr.
        std::string pwd(sql_.substr(afterBy));
        auto b = pwd.find_first_not_of(" \t\r\n");
        auto e = pwd.find_last_not_of(" \t\r\n;");
        pwd = b == std::string::npos ? "" : pwd.substr(b, e - b + 1);
        if (pwd.size() >= 2 && pwd.front() == '"' && pwd.back() == '"') pwd = pwd.substr(1, pwd.size() - 2);
        // PostgreSQL receives the role (the third word, as written) and the password as bound
        // values, never inside the SQL text.
        if (pg()) {
            tr.sql = "SELECT cob_set_role($1, $2)";
            tr.fixedValues = {words[2], pwd};
            return tr;
        }
        tr.sql = emitString({ident("SELECT"), ident("cob_set_role"), group({str(words[2]), op(","), str(pwd)})});
        return tr;
    }
    auto toks = tokenize(sql_);
    Nodes tree = buildTree(toks);
    if (tree.empty()) fail("Empty SQL statement");
    if (isKw(tree[0], "BEGIN") || isKw(tree[0], "DECLARE")) {
        tr.kind = Translation::Kind::Block;
        inBlock_ = true;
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

}  // namespace detail

using namespace detail;

std::vector<std::string> parameterNames(std::string_view sql) {
    std::vector<std::string> names;
    std::vector<std::string> ups;
    std::vector<std::string> words;
    std::size_t afterBy = 0;
    if (isSetRole(sql, words, afterBy)) return names;  // the password is not SQL
    auto toks = tokenize(sql);
    for (auto& t : toks) {
        if (t.kind != T::Param) continue;
        // Names are deduplicated by the token's up field, and the spelling seen first is kept.
        if (std::find(ups.begin(), ups.end(), t.up) == ups.end()) {
            ups.push_back(t.up);
            names.push_back(t.text);
        }
    }
    return names;
}

Translation translate(std::string_view sql, Target target) {
    try {
        return Translator(sql, target).run();
    } catch (const cob::DatabaseError& e) {
        std::string msg = e.what();
        std::vector<std::string> words;
        std::size_t afterBy = 0;
        // The statement is added only when it is not SET ROLE, so a password never appears in an
        // error message.
        if (!isSetRole(sql, words, afterBy)) msg += "\nStatement: " + std::string(sql);
        throw cob::DatabaseError(msg);
    }
}

bool handlerCatches(const ExceptionHandler& h, const std::string& message) {
    static const std::pair<const char*, const char*> codes[] = {
        {"NO_DATA_FOUND", "ORA-01403"}, {"TOO_MANY_ROWS", "ORA-01422"}, {"INVALID_NUMBER", "ORA-01722"},
        {"VALUE_ERROR", "ORA-06502"},   {"ZERO_DIVIDE", "ORA-01476"},   {"DUP_VAL_ON_INDEX", "ORA-00001"}};
    for (auto& n : h.names) {
        if (n == "OTHERS") return true;
        // The message must start with the code. For example, 'ORA-01403: no data found' is caught
        // by a NO_DATA_FOUND handler.
        for (auto& [name, code] : codes)
            if (n == name && message.rfind(code, 0) == 0) return true;
    }
    return false;
}

}  // namespace cob::db::oracle
