#pragma once
// The embedded SQLite backend. It keeps the translated and prepared
// statements of the connection, keyed by the statement's original text.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/variant.h"
#include "db/backend.h"
#include "db/connection.h"
#include "db/oracle_dialect.h"
#include "db/oracle_functions.h"

namespace cob::db {

// How a result column is delivered (the connection's type mapping).
enum class ColumnKind { Auto, Int8, Int16, Int32, Double, DateTime, String, Blob };
ColumnKind columnKindOf(const char* declaredType);

struct StatementEntry {
    oracle::Translation tr;
    sqlite3_stmt* stmt = nullptr;  // Statement kind only
    bool busy = false;
    bool dead = false;  // finalized (evicted or the connection closed)
    unsigned long long lastUse = 0;
    bool columnsKnown = false;
    std::vector<std::string> names;
    std::vector<ColumnKind> kinds;
    std::vector<FieldInfo> fields;  // Auto columns typed String until a row tells
    bool hasAuto = false;
};

class SqliteBackend : public Backend {
public:
    SqliteBackend(const std::string& path, const ParamList& params);
    ~SqliteBackend() override;

    sqlite3* handle() const { return db_; }

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    std::unique_ptr<Cursor> cursor() override;
    std::shared_ptr<const void> entry(const std::string& sql) override { return statement(sql); }

    // The translated (and, for a plain statement, prepared) statement.
    std::shared_ptr<StatementEntry> statement(const std::string& sql);
    void describe(StatementEntry& e, sqlite3_stmt* stmt);
    sqlite3_stmt* prepare(const std::string& sqliteText);  // an uncached statement
    void exec(const char* sql);  // throws DatabaseError

    // Runs a PL/SQL block; output parameters are written back.
    long runBlock(const oracle::Translation& tr, std::vector<Param>& params);

    [[noreturn]] void raise(int rc = 0);  // DatabaseError from the handle's message
    std::size_t cacheSize() const override { return cache_.size(); }

private:
    struct BlockRun;
    sqlite3* db_ = nullptr;
    oracle::SessionInfo info_;
    std::unordered_map<std::string, std::shared_ptr<StatementEntry>> cache_;
    unsigned long long clock_ = 0;
    struct Sub {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    std::unordered_map<std::string, Sub> subs_;  // statements of blocks
    friend struct BlockRun;
};

// Binds one parameter value (the empty text binds null, as in Oracle).
void bindParam(SqliteBackend& b, sqlite3_stmt* stmt, int index, const Param& p);
// The column's value under the mapping.
Variant readColumn(sqlite3_stmt* stmt, int col, ColumnKind kind);
std::string dateTimeText(cob::DateTime dt);

}  // namespace cob::db
