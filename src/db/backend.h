#pragma once
// The backend behind a Connection, chosen by the server name: the embedded
// SQLite stand-in (sqlite_backend.h) or a PostgreSQL server
// (postgres_backend.h). Both run the statements the dialect translates for
// them and deliver rows under the same type mapping.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/variant.h"
#include "db/connection.h"

namespace cob::db {

// A Query's statement on one backend: results forward only.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Runs a statement with results and stands on its first row.
    virtual void open(const std::string& sql, std::vector<Param>& params) = 0;
    // Runs a statement or a PL/SQL block; rows affected. Output parameters of
    // a block are written back.
    virtual long execute(const std::string& sql, std::vector<Param>& params) = 0;
    virtual void next() = 0;
    virtual void close() = 0;
    // The statement's text changed: what was kept for the old one goes.
    virtual void forget() = 0;

    bool isOpen() const { return open_; }
    bool atEnd() const { return eof_; }
    const std::vector<FieldInfo>* fields() const { return fields_; }
    const std::vector<Variant>& row() const { return row_; }

protected:
    bool open_ = false;
    bool eof_ = true;
    const std::vector<FieldInfo>* fields_ = nullptr;
    std::vector<Variant> row_;
};

class Backend {
public:
    Backend();
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Tells backends apart even when one is made where another was freed.
    unsigned long long serial() const { return serial_; }

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual std::unique_ptr<Cursor> cursor() = 0;

    // The statement cache, keyed by the statement's original text.
    static constexpr std::size_t kCacheLimit = 256;
    virtual std::size_t cacheSize() const = 0;
    // The cached translation of a text (the same object while it stays cached).
    virtual std::shared_ptr<const void> entry(const std::string& sql) = 0;

private:
    unsigned long long serial_;
};

}  // namespace cob::db
