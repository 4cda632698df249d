#pragma once
// Internal to the Oracle dialect: the translator of one statement. Its SQL
// rewriting passes live in oracle_rewrite.cpp, its PL/SQL block parser in
// oracle_plsql.cpp.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/oracle_dialect.h"
#include "db/oracle_syntax.h"

namespace cob::db::oracle::detail {

class Translator {
public:
    Translator(std::string_view sql, Target target) : sql_(sql), target_(target) {
        names_ = parameterNames(sql);
        for (std::size_t i = 0; i < names_.size(); ++i) index_[upperAscii(names_[i])] = static_cast<int>(i) + 1;
        nextSlot_ = static_cast<int>(names_.size()) + 1;
    }

    Translation run();

private:
    std::string_view sql_;
    Target target_;
    bool pg() const { return target_ == Target::Postgres; }
    bool inBlock_ = false;           // pieces of a block number their own parameters
    std::vector<int> lastSlots_;     // Postgres: the slots of the last piece translated
    int aliases_ = 0;                // Postgres: names given to sub-selects in FROM
    bool ddl_ = false;               // the statement is CREATE or ALTER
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
        fail(std::string(pg() ? "Cannot translate to PostgreSQL: " : "Cannot translate to SQLite: ") + construct);
    }

    std::string translateNodes(Nodes v);
    void passNames(Nodes& v);
    void passStructure(Nodes& v);
    void passDml(Nodes& v);
    void passExpressions(Nodes& v);
    void passDivision(Nodes& v);
    void passTypes(Nodes& v);
    void numberParameters(Nodes& v);
    Node decodeAsCase(Nodes args);
    std::string nextAlias() { return "COB_Q" + std::to_string(++aliases_); }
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

}  // namespace cob::db::oracle::detail
