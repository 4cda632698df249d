#pragma once
// The library's access to the host database. Statements are written in the
// host's (Oracle) dialect with named parameters (:name); a backend chosen by the
// server name runs them. Results arrive typed by the connection's mapping:
// NUMBER with a scale (or without precision) as double, NUMBER(1..2,0) as 8-bit,
// (3..4,0) as 16-bit, (5..8,0) as 32-bit integers, dates as date-times.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/variant.h"

namespace cob::db {

// Parameter names of a connection are case-insensitive ("SERVER NAME", "DEFAULT COMPANY").
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using ParamList = std::map<std::string, std::string, CaseInsensitiveLess>;

class Backend;
class Cursor;
class Query;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "SERVER NAME" selects the backend: "sqlite:/path/to/host.db" (the embedded
    // stand-in; see db/sqlite_backend.h). "USER NAME" and "PASSWORD" are the login.
    ParamList& params() { return params_; }
    const ParamList& params() const { return params_; }
    std::string param(const std::string& name) const;  // "" when absent
    void setParam(const std::string& name, const std::string& value) { params_[name] = value; }

    // Run just before opening (may rewrite the parameters) and just after.
    std::function<void(Connection&)> beforeConnect;
    std::function<void(Connection&)> afterConnect;

    void open();   // no-op when connected; runs the hooks; throws DatabaseError
    void close();  // rolls back an open transaction
    bool connected() const;

    // Read committed. Only one transaction at a time.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs a statement without parameters or results (convenience).
    long execute(const std::string& sql);

    Backend& backend();  // throws DatabaseError when not connected

    // Fault injection for tests: when set, it is called with every statement
    // text before it runs; throwing from it fails that statement.
    std::function<void(const std::string& sql)> statementHook;

private:
    ParamList params_;
    std::unique_ptr<Backend> backend_;
};

// Commits only when told to; rolls back when it goes out of scope otherwise.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& c_;
    bool done_ = false;
};

enum class ParamType { Unknown, Integer, Float, Text, DateTime, Blob, Null };

struct Param {
    std::string name;  // as written in the statement, without the colon
    ParamType type = ParamType::Unknown;
    Variant value;

    void setInteger(std::int64_t v);
    void setFloat(double v);
    void setText(const std::string& v);
    void setDateTime(cob::DateTime v);
    void setBlob(const std::string& bytes);
    void setNull();
    // Binds with the variant's own type (Null → null, integers → Integer, ...).
    void setVariant(const Variant& v);
};

struct FieldInfo {
    std::string name;  // upper case as the database reports it
    VarType type;      // the mapped type
};

// A statement on a connection: set the text, bind parameters, then open
// (results, forward only) or execSql (no results).
class Query {
public:
    explicit Query(Connection& c);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() { return c_; }
    void setSql(std::string sql);  // closes, keeps the parameters whose names remain
    const std::string& sql() const { return sql_; }

    Param& param(const std::string& name);  // case-insensitive; throws if the text has no such parameter
    bool hasParam(const std::string& name) const;
    std::vector<Param>& params() { return params_; }

    void open();
    long execSql();  // rows affected
    void close();
    bool active() const;

    bool eof() const;
    void next();
    const std::vector<FieldInfo>& fields() const;
    int fieldIndex(const std::string& name) const;  // -1 when absent (case-insensitive)
    const Variant& field(const std::string& name) const;  // throws DatabaseError naming the field
    const Variant& field(int index) const;
    bool isEmpty() const { return eof(); }  // right after open: no rows

private:
    Connection& c_;
    std::string sql_;
    std::vector<Param> params_;
    std::unique_ptr<Cursor> cursor_;
    unsigned long long cursorBackend_ = 0;  // the serial of the backend that made the cursor
    Cursor& cursorOn(Backend& b);
};

// A statement's parameters by name, each bound by its value's type (a double
// as a float, an integer as an integer, a text as a text, Null as null).
using Parametros = std::vector<std::pair<std::string, Variant>>;

// The one-shot reads and writes the library repeats everywhere: a statement
// with its parameters bound, run once.
// The first column of the first row; Null when the query returns no row.
Variant firstValue(Connection& c, const std::string& sql, const Parametros& params = {});
// Whether the query returns any row.
bool anyRow(Connection& c, const std::string& sql, const Parametros& params = {});
// A statement without results; the rows it changed.
long execute(Connection& c, const std::string& sql, const Parametros& params);

}  // namespace cob::db
