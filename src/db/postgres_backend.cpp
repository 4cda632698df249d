/*
 * Implements the PostgreSQL backend on libpq. The connection gets session settings and the cob_ora
 * function schema. Each Oracle statement is translated with oracle::translate and prepared on the
 * server, and both steps are cached with least-recently-used eviction driven by one shared clock.
 * Cursors run statements through PgBackend::run, which wraps each in a savepoint inside a
 * transaction, and turn the server's text results into Variants by column kind. PL/SQL blocks run
 * in BlockInterpreter over BlockRun's slots. Server errors become Oracle ORA- messages, split into
 * DatabaseFailure and DatabaseError, and builds without libpq throw from every entry point.
 */
#include "db/postgres_backend.h"

#include <strings.h>

#include "core/errors.h"
#include "db/block_interpreter.h"
#include "db/backend.h"

#ifdef COBRANCA_HAVE_LIBPQ

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "db/oracle_dialect.h"
#include "db/oracle_functions.h"

namespace cob::db::postgres {

namespace embedded {
// Script text that ensureFunctions runs when the installed cob_ora schema reports a version other
// than kLibraryVersion.
extern const char* const oracleFunctions;
}  // namespace embedded

namespace {

// Raised by the function library's script when its text changes.
constexpr int kLibraryVersion = 1;

// Type identifiers of the server's built-in types.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700, kUnknown = 0;

// The client-side shape of a result column: the three integer widths are chosen only from a
// numeric's declared precision.
enum class Kind { Int8, Int16, Int32, Double, DateTime, String, Blob };

// An unconstrained numeric has a typmod below 4 and maps to Double, as do any scale, and
// precisions above 8 or below 1.
Kind kindOf(Oid type, int mod) {
    switch (type) {
    case kNumeric: {
        if (mod < 4) return Kind::Double;
        // The typmod stores (precision << 16 | scale) + 4, so NUMERIC(5,0) arrives as 327684,
        // giving p 5 and s 0, and maps to Int32. NUMERIC(2,0) maps to Int8 and NUMERIC(10,2) to
        // Double.
        int p = ((mod - 4) >> 16) & 0xffff, s = (mod - 4) & 0xffff;
        if (s > 0 || p > 8 || p < 1) return Kind::Double;
        return p <= 2 ? Kind::Int8 : p <= 4 ? Kind::Int16 : Kind::Int32;
    }
    // Native integer, float and boolean columns all read as Double; readValue turns a boolean's t
    // or f into 1 or 0.
    case kInt2:
    case kInt4:
    case kInt8:
    case kFloat4:
    case kFloat8:
    case kBool:
        return Kind::Double;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return Kind::DateTime;
    case kBytea:
        return Kind::Blob;
    default:
        return Kind::String;
    }
}

// Blob has no case of its own and reports String.
VarType varTypeOf(Kind k) {
    switch (k) {
    case Kind::Int8: return VarType::Int8;
    case Kind::Int16: return VarType::Int16;
    case Kind::Int32: return VarType::Int32;
    case Kind::Double: return VarType::Double;
    case Kind::DateTime: return VarType::DateTime;
    default: return VarType::String;
    }
}

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Falls back to the double whenever the value is not whole or does not fit the width. With Int8,
// 3.0 gives an int8 3, while 3.5 and 300 stay doubles.
Variant integerVariant(double d, Kind k) {
    auto n = std::llround(d);
    if (static_cast<double>(n) != d) return Variant(d);
    switch (k) {
    case Kind::Int8:
        if (n >= -128 && n <= 127) return Variant(static_cast<std::int8_t>(n));
        break;
    case Kind::Int16:
        if (n >= -32768 && n <= 32767) return Variant(static_cast<std::int16_t>(n));
        break;
    default:
        if (n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<std::int32_t>(n));
    }
    return Variant(d);
}

std::string unescapeBytea(const char* text) {
    std::size_t n = 0;
    // A null return means the decode could not allocate. The bytes are copied into a string so the
    // libpq buffer can be freed at once.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
    if (!raw) throw cob::DatabaseError("out of memory");
    std::string out(reinterpret_cast<const char*>(raw), n);
    PQfreemem(raw);
    return out;
}

// A value of a result in the server's text form, under the mapping.
Variant readValue(const char* text, int length, Kind kind) {
    std::string s(text, static_cast<std::size_t>(length));
    switch (kind) {
    case Kind::Int8:
    case Kind::Int16:
    case Kind::Int32:
        return integerVariant(std::strtod(s.c_str(), nullptr), kind);
    case Kind::Double:
        if (s == "t") return Variant(1.0);
        if (s == "f") return Variant(0.0);
        return Variant(std::strtod(s.c_str(), nullptr));
    case Kind::DateTime: {
        // Keeps the first 19 characters (date and time of day) when there are that many, otherwise
        // the first 10, dropping fractions and zone offsets. Text the date parser rejects is
        // returned as a string.
        std::string head = s.substr(0, std::min<std::size_t>(s.size(), s.size() >= 19 ? 19 : 10));
        if (auto d = oracle::parseDateText(head)) return Variant(cob::DateTime(oracle::toDays(*d)));
        return Variant(s);
    }
    case Kind::Blob: {
        std::string b = unescapeBytea(s.c_str());
        // An empty blob reads as null, as an empty text does in the default branch.
        return b.empty() ? Variant::null() : Variant(std::move(b));
    }
    default:
        return s.empty() ? Variant::null() : Variant(std::move(s));
    }
}

// Numbers as the server reads them back to the same double.
std::string numberText(double d) {
    // Whole values below 9e15 in magnitude print as exact integers. Otherwise 15 significant
    // digits are tried and, if they do not read back to the same double, 17 are used: 0.1 keeps
    // "0.1", while 1.0/3 needs the longer form.
    if (!std::isfinite(d)) throw cob::DatabaseError("ORA-01426: numeric overflow");
    if (d == std::floor(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<long long>(d));
    char b[40];
    std::snprintf(b, sizeof b, "%.15g", d);
    if (std::strtod(b, nullptr) != d) std::snprintf(b, sizeof b, "%.17g", d);
    return b;
}

// One bound value: text form (bytes for a blob), or null.
struct Value {
    bool null = true;
    std::string data;
    Oid type = kUnknown;  // unknown: the server infers it from the statement
    // Marks data sent in binary format (format code 1), used only for blobs so their bytes need no
    // escaping.
    bool binary = false;
};

// Maps a caller's parameter to its bound form: numbers and dates get a server type, and text stays
// untyped so the statement decides its type.
Value valueOf(const Param& p) {
    Value v;
    const Variant& x = p.value;
    ParamType type = p.type;
    // An Unknown-typed parameter is bound as an untyped null, but it must still hold some value,
    // or its name is reported as having none.
    if (type == ParamType::Unknown) {
        if (x.isEmpty()) throw cob::DatabaseError("No value for parameter '" + p.name + "'");
        type = ParamType::Null;
    }
    // A null or empty variant binds as null whatever type was declared.
    if (x.isNullOrEmpty()) type = ParamType::Null;
    switch (type) {
    case ParamType::Integer:
        v.null = false;
        v.data = std::to_string(x.toInt64());
        v.type = kNumeric;
        break;
    case ParamType::Float:
        v.null = false;
        v.data = numberText(x.toDouble());
        v.type = kNumeric;
        break;
    case ParamType::Text:
        v.data = x.toString();
        v.null = v.data.empty();  // Oracle: '' is null
        break;
    case ParamType::DateTime:
        v.null = false;
        // Sent as text in the date format the oracle helpers write, typed as timestamp without
        // zone.
        v.data = oracle::formatDateText(oracle::fromDays(x.toDateTime().days()));
        v.type = kTimestamp;
        break;
    case ParamType::Blob:
        v.data = x.toString();
        v.null = v.data.empty();
        v.type = kBytea;
        v.binary = true;
        break;
    default:
        break;
    }
    return v;
}

// An absent diagnostic field comes back as an empty string, so the comparisons below need no null
// checks.
std::string field(const PGresult* r, int code) {
    const char* f = PQresultErrorField(r, code);
    return f ? f : "";
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The server's error as the library's statements expect it: Oracle's codes
// where the library or its PL/SQL handlers look for them.
std::string oracleMessage(const PGresult* r, PGconn* conn) {
    // No result at all: the connection's own message, or out of memory when there is no connection
    // either.
    if (!r) return conn ? PQerrorMessage(conn) : "out of memory";
    const std::string state = field(r, PG_DIAG_SQLSTATE);
    std::string primary = field(r, PG_DIAG_MESSAGE_PRIMARY);
    if (primary.empty()) {
        primary = PQresultErrorMessage(r);
        while (!primary.empty() && (primary.back() == '\n' || primary.back() == ' ')) primary.pop_back();
    }
    // Messages already in Oracle form, such as those raised by the cob_ora functions, pass through
    // untouched.
    if (primary.rfind("ORA-", 0) == 0 || primary.rfind("PLS-", 0) == 0) return primary;
    // Oracle names objects in upper case.
    for (std::size_t q = primary.find('"'); q != std::string::npos; q = primary.find('"', q + 1)) {
        // Each pair of double quotes is upper-cased inside, and q jumps to the closing quote so
        // the next search starts after it. For example, relation "orders" becomes relation
        // "ORDERS".
        std::size_t e = primary.find('"', q + 1);
        if (e == std::string::npos) break;
        for (std::size_t k = q + 1; k < e; ++k)
            primary[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(primary[k])));
        q = e;
    }
    const std::string constraint = upper(field(r, PG_DIAG_CONSTRAINT_NAME));
    const std::string table = upper(field(r, PG_DIAG_TABLE_NAME));
    const std::string column = upper(field(r, PG_DIAG_COLUMN_NAME));
    // SQLSTATE codes map to the Oracle errors of the same meaning, with the object names taken
    // from the diagnostic fields.
    if (state == "23505") return "ORA-00001: unique constraint (" + constraint + ") violated";
    if (state == "23502") return "ORA-01400: cannot insert NULL into (" + table + "." + column + ")";
    if (state == "23503") return "ORA-02291: integrity constraint (" + constraint + ") violated - parent key not found";
    if (state == "42P01") return "ORA-00942: table or view does not exist (" + primary + ")";
    if (state == "42703" || state == "42883") return "ORA-00904: invalid identifier (" + primary + ")";
    // Invalid text input counts as ORA-01722 only when a numeric type is named; other bad input
    // keeps the server's message.
    if (state == "22P02" && (contains(primary, "numeric") || contains(primary, "integer") ||
                             contains(primary, "double precision") || contains(primary, "bigint")))
        return "ORA-01722: invalid number";
    if (state == "22007") return "ORA-01861: literal does not match format string (" + primary + ")";
    if (state == "22008") return "ORA-01839: date not valid for month specified (" + primary + ")";
    if (state == "22012") return "ORA-01476: divisor is equal to zero";
    if (state == "22003") return "ORA-01438: value larger than specified precision allowed for this column (" + primary + ")";
    if (state == "22001") return "ORA-12899: value too large for column (" + primary + ")";
    if (state == "55P03") return "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    if (state == "40P01") return "ORA-00060: deadlock detected while waiting for resource";
    // An object-state error that mentions currval is reported as Oracle's undefined-CURRVAL error.
    if (state == "55000" && contains(primary, "currval"))
        return "ORA-08002: sequence CURRVAL is not yet defined in this session (" + primary + ")";
    return primary;
}

// The server's classes of errors where the database itself could not do the
// work (a lost connection, no resources, a lock waited for too long, a
// deadlock, the server stopping, a disk or internal fault), as opposed to a
// statement whose data or text is wrong.
bool isFailure(const PGresult* r, PGconn* conn) {
    // A missing result or a connection that is no longer OK is always a failure of the database,
    // not of the statement.
    if (!r || (conn && PQstatus(conn) != CONNECTION_OK)) return true;
    const std::string state = field(r, PG_DIAG_SQLSTATE);
    // Without a SQLSTATE, only a fatal result with no connection to check counts as a failure.
    if (state.empty()) return PQresultStatus(r) == PGRES_FATAL_ERROR && !conn;
    const std::string cls = state.substr(0, 2);
    // The classes are connection exception (08), insufficient resources (53), operator
    // intervention (57), system error (58) and internal error (XX). The single codes are lock not
    // available, deadlock and serialization failure.
    return cls == "08" || cls == "53" || cls == "57" || cls == "58" || cls == "XX" || state == "55P03" ||
           state == "40P01" || state == "40001";
}

// Everything raised from a server result goes through here, so callers can catch DatabaseFailure
// apart from DatabaseError.
[[noreturn]] void raise(const PGresult* r, PGconn* conn) {
    if (isFailure(r, conn)) throw cob::DatabaseFailure(oracleMessage(r, conn));
    throw cob::DatabaseError(oracleMessage(r, conn));
}

// Owns a result.
struct Result {
    PGresult* r = nullptr;
    Result() = default;
    explicit Result(PGresult* p) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& o) noexcept : r(o.r) { o.r = nullptr; }
    // Swapping hands the old result to the moved-from object, which clears it when it is
    // destroyed.
    Result& operator=(Result&& o) noexcept {
        std::swap(r, o.r);
        return *this;
    }
};

// The time zone of this process, for the session: SYSDATE and the dates the
// library compares are the local ones, as on the embedded database.
std::string localZone() {
    // Checked in order: TZ (unless empty or starting with a colon), the first line of
    // /etc/timezone, then the /etc/localtime link target. An empty string means no zone was found
    // and the server's is kept.
    if (const char* tz = std::getenv("TZ"); tz && *tz && *tz != ':') return tz;
    std::ifstream f("/etc/timezone");
    std::string zone;
    if (f && std::getline(f, zone) && !zone.empty()) return zone;
    char buf[512];
    // readlink does not terminate the buffer; the string is built from the returned length. A
    // target of /usr/share/zoneinfo/Area/City gives Area/City.
    ssize_t n = ::readlink("/etc/localtime", buf, sizeof buf - 1);
    if (n > 0) {
        std::string link(buf, static_cast<std::size_t>(n));
        auto at = link.find("zoneinfo/");
        if (at != std::string::npos) return link.substr(at + 9);
    }
    return "";
}

// A prepared statement of the server.
struct Prepared {
    // Server-side name cob_N from the backend's counter, unique for the connection's life.
    std::string name;
    int params = 0;
    unsigned long long lastUse = 0;
};

// A statement's translation and what the server told about its results.
struct Translated {
    oracle::Translation tr;
    unsigned long long lastUse = 0;
};

class PgBackend;

class PgCursor : public Cursor {
public:
    explicit PgCursor(PgBackend& b) : backend_(&b) {}
    void open(const std::string& sql, std::vector<Param>& params) override;
    long execute(const std::string& sql, std::vector<Param>& params) override;
    void next() override;
    void close() override {
        result_ = Result();
        open_ = false;
        eof_ = true;
    }
    void forget() override {}

private:
    PgBackend* backend_;
    Result result_;
    int row_index_ = 0;
    // The kind of each column, fixed at open and used by readRow to convert every row.
    std::vector<Kind> kinds_;
    std::vector<FieldInfo> fieldInfo_;

    void readRow();
};

class PgBackend : public Backend {
public:
    PgBackend(const std::string& server, const ParamList& params);
    ~PgBackend() override { PQfinish(conn_); }

    void begin() override {
        if (inTransaction()) throw cob::DatabaseError("A transaction is already active");
        exec("BEGIN ISOLATION LEVEL READ COMMITTED");
    }
    void commit() override {
        if (!inTransaction()) throw cob::DatabaseError("No transaction is active");
        exec("COMMIT");
    }
    void rollback() override {
        if (!inTransaction()) return;
        exec("ROLLBACK");
    }
    // A transaction in an error state still counts, so rollback runs after a failed statement.
    bool inTransaction() const override {
        auto s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }

    std::unique_ptr<Cursor> cursor() override { return std::make_unique<PgCursor>(*this); }
    // Counts translations only; prepared statements have their own larger limit.
    std::size_t cacheSize() const override { return translations_.size(); }
    std::shared_ptr<const void> entry(const std::string& sql) override { return translation(sql); }

    std::shared_ptr<Translated> translation(const std::string& sql);

    // Runs one translated statement; in a transaction it undoes only itself
    // when it fails, as Oracle's statements do.
    Result run(const std::string& text, const std::vector<Value>& values);

    // A simple command of the backend's own (no parameters); throws on error.
    void exec(const char* sql) {
        Result r(PQexec(conn_, sql));
        auto st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) raise(r.r, conn_);
    }

    long runBlock(const oracle::Translation& tr, std::vector<Param>& params);

    PGconn* conn() const { return conn_; }

private:
    PGconn* conn_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<Translated>> translations_;
    std::unordered_map<std::string, Prepared> prepared_;
    // One clock orders the last use of both caches; names_ only ever grows, so a name is never
    // reused after a DEALLOCATE.
    unsigned long long clock_ = 0;
    unsigned long long names_ = 0;

    const Prepared& prepare(const std::string& text, const std::vector<Value>& values);
    void ensureFunctions();
};

PgBackend::PgBackend(const std::string& server, const ParamList& params) {
    auto get = [&](const char* name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    // Only these two entries come from the parameter list; everything else about the server comes
    // from its name.
    const std::string user = get("USER NAME"), password = get("PASSWORD");
    // Entries before dbname are defaults that the server name overrides.
    std::vector<const char*> keys, values;
    if (!user.empty()) {
        keys.push_back("user");
        values.push_back(user.c_str());
    }
    if (!password.empty()) {
        keys.push_back("password");
        values.push_back(password.c_str());
    }
    keys.push_back("connect_timeout");
    values.push_back("10");
    keys.push_back("fallback_application_name");
    values.push_back("cobranca");
    keys.push_back("dbname");
    values.push_back(server.c_str());
    // libpq reads both arrays up to this null pair. The c_str pointers stay valid because the
    // strings live until the call returns.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets dbname be a full connection string or URI, whose settings override the
    // entries before it.
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw cob::DatabaseFailure("Cannot connect to the database '" + withoutPassword(server) + "': " + msg);
    }
    try {
        // The server's notices ("... does not exist, skipping") are not the user's business.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        PQsetClientEncoding(conn_, "UTF8");
        std::string timeout = get("LOCK TIMEOUT");
        long ms = 30000;
        // An empty value keeps 30000 ms. "1500" sets 1500, while "abc", "15s" or a negative number
        // throws because strtol stops before the end or the sign is wrong.
        if (!timeout.empty()) {
            char* end = nullptr;
            ms = std::strtol(timeout.c_str(), &end, 10);
            if (*end || ms < 0) throw cob::DatabaseError("Invalid LOCK TIMEOUT '" + timeout + "': milliseconds expected");
        }
        // ISO, YMD dates give the text form readValue and parseDateText read back.
        // Standard-conforming strings keep backslashes in literals as plain characters.
        std::string setup = "SET datestyle TO 'ISO, YMD'; SET intervalstyle TO 'postgres'; "
                            "SET default_transaction_isolation TO 'read committed'; SET lock_timeout TO " +
                            std::to_string(ms) +
                            "; SET standard_conforming_strings TO on"
                            // The statements are short: compiling one to machine code costs
                            // far more than running it (half a second against a millisecond).
                            "; SET jit TO off";
        if (std::string zone = localZone(); !zone.empty()) {
            // The zone is escaped as a literal and set on its own, with its result ignored, so a
            // bad zone cannot fail the other settings.
            char* quoted = PQescapeLiteral(conn_, zone.c_str(), zone.size());
            if (quoted) {
                // An unknown zone name leaves the server's own.
                Result r(PQexec(conn_, ("SET TimeZone TO " + std::string(quoted)).c_str()));
                PQfreemem(quoted);
            }
        }
        exec(setup.c_str());
        ensureFunctions();
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

// Creates or updates the schema cob_ora, one installer at a time.
void PgBackend::ensureFunctions() {
    // The probe may fail (no schema yet): inside the transaction it undoes only itself.
    auto version = [&]() -> int {
        // A failed statement aborts an open transaction, so the probe runs under a savepoint and
        // is rolled back to it when it fails; -1 means no usable version.
        const bool inside = inTransaction();
        if (inside) exec("SAVEPOINT cob_probe");
        Result r(PQexec(conn_, "SELECT cob_ora.ora_library_version()"));
        int v = -1;
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK && PQntuples(r.r) == 1) v = std::atoi(PQgetvalue(r.r, 0, 0));
        if (inside) exec(v < 0 ? "ROLLBACK TO SAVEPOINT cob_probe" : "RELEASE SAVEPOINT cob_probe");
        return v;
    };
    // The usual path: the right version is present and no lock or transaction is taken.
    if (version() == kLibraryVersion) return;
    exec("BEGIN");
    try {
        // The transaction-scoped advisory lock is released by the COMMIT or ROLLBACK below.
        // Re-probing after taking it keeps a second installer from running the script again once
        // the first has committed.
        exec("SELECT pg_advisory_xact_lock(7242019)");
        if (version() != kLibraryVersion) exec(embedded::oracleFunctions);
        exec("COMMIT");
    } catch (const cob::DatabaseError& e) {
        Result r(PQexec(conn_, "ROLLBACK"));
        throw cob::DatabaseError(std::string("Cannot create the Oracle functions (schema cob_ora) in the database: ") +
                                 e.what());
    }
    // The schema exists after installing but reports another version.
    if (version() != kLibraryVersion) throw cob::DatabaseError("The schema cob_ora of the database is not this library's");
}

// The translation cache is keyed by the exact SQL text. Eviction scans every entry for the oldest
// lastUse once kCacheLimit entries exist. A translation that throws is never stored.
std::shared_ptr<Translated> PgBackend::translation(const std::string& sql) {
    auto it = translations_.find(sql);
    if (it != translations_.end()) {
        it->second->lastUse = ++clock_;
        return it->second;
    }
    auto t = std::make_shared<Translated>();
    t->tr = oracle::translate(sql, oracle::Target::Postgres);
    t->lastUse = ++clock_;
    if (translations_.size() >= kCacheLimit) {
        auto victim = std::min_element(translations_.begin(), translations_.end(),
                                       [](auto& a, auto& b) { return a.second->lastUse < b.second->lastUse; });
        translations_.erase(victim);
    }
    translations_.emplace(sql, t);
    return t;
}

// The text with every marker $n of the given parameters written NULL, the
// markers inside literals, quoted names and comments left alone.
std::string withNullFor(const std::string& text, const std::vector<bool>& nulls) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        std::size_t end = i + 1;
        if (c == '\'' || c == '"') {
            while (end < n && !(text[end] == c && (end + 1 >= n || text[end + 1] != c))) end += text[end] == c ? 2 : 1;
            end = std::min(n, end + 1);
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            end = text.find('\n', i);
            end = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            end = text.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
        } else if (c == '$' && (i == 0 || !identChar(text[i - 1]))) {
            std::size_t j = i + 1;
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // Up to five digits, not followed by a name character, form a marker; markers not set
            // to null are copied unchanged.
            if (j > i + 1 && j - i <= 6 && (j >= n || !identChar(text[j]))) {
                const std::size_t k = std::stoul(text.substr(i + 1, j - i - 1));
                if (k >= 1 && k <= nulls.size() && nulls[k - 1]) {
                    out += "NULL";
                    i = j;
                    continue;
                }
                end = j;
            } else if (j == i + 1) {
                // A dollar-quoted body: $tag$ ... $tag$.
                std::size_t t = i + 1;
                while (t < n && identChar(text[t]) && text[t] != '$') ++t;
                if (t < n && text[t] == '$') {
                    const std::string tag = text.substr(i, t + 1 - i);
                    const std::size_t close = text.find(tag, t + 1);
                    end = close == std::string::npos ? n : close + tag.size();
                }
            }
        } else if (identChar(c)) {
            while (end < n && identChar(text[end])) ++end;
        }
        out.append(text, i, end - i);
        i = end;
    }
    return out;
}

// The server could not give a parameter a type from the statement.
bool untypedParameter(const std::string& state) {
    return state == "42P18" || state == "42P08" || state == "42725" || state == "42804" || state == "42883";
}

// Returns the server statement for a text and the shape of its values, preparing it on a miss. It
// must run after run's savepoint, since a failed prepare is rolled back to cob_statement.
const Prepared& PgBackend::prepare(const std::string& text, const std::vector<Value>& values) {
    // A null and a text are both sent untyped, but a statement prepared for a
    // null may have it written in: the key tells them apart.
    std::string key = text;
    // The key is the text, a 0x1f separator, then each value's type, with an untyped null marked
    // n. Two calls share a statement only if these match.
    key += '\x1f';
    std::vector<Oid> types;
    types.reserve(values.size());
    for (const Value& v : values) {
        types.push_back(v.type);
        key += std::to_string(v.type);
        key += v.type == kUnknown && v.null ? "n," : ",";
    }
    auto it = prepared_.find(key);
    if (it != prepared_.end()) {
        it->second.lastUse = ++clock_;
        return it->second;
    }
    // Prepared statements get twice the translation limit, since one text can be prepared once per
    // shape of its values. The evicted one is deallocated on the server and that result is
    // ignored.
    if (prepared_.size() >= 2 * kCacheLimit) {
        auto victim = std::min_element(prepared_.begin(), prepared_.end(),
                                       [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
        Result r(PQexec(conn_, ("DEALLOCATE " + victim->second.name).c_str()));
        prepared_.erase(victim);
    }
    Prepared p;
    p.name = "cob_" + std::to_string(++names_);
    p.params = static_cast<int>(types.size());
    std::string sql = text;
    Result r(PQprepare(conn_, p.name.c_str(), sql.c_str(), p.params, types.data()));
    // A parameter the statement gives no type where it stands (a null tested
    // with IS NULL, a value used in two places the server reads apart): first
    // each null of that kind is written NULL in the statement, where the
    // server types it as it types the word NULL (its value is null whatever
    // its type); then what is still untyped is read as text.
    for (bool nullsOnly : {true, false}) {
        if (PQresultStatus(r.r) == PGRES_COMMAND_OK) break;
        if (!untypedParameter(field(r.r, PG_DIAG_SQLSTATE))) break;
        std::vector<bool> untyped(types.size(), false);
        bool any = false;
        for (std::size_t i = 0; i < types.size(); ++i) {
            // The first pass retypes only untyped nulls and writes them NULL in the text. The
            // second retypes every untyped value as text and keeps the first pass's text.
            untyped[i] = types[i] == kUnknown && (!nullsOnly || values[i].null);
            any = any || untyped[i];
        }
        // Nothing of this pass's kind is untyped, so the next pass (or the final check) handles
        // the error.
        if (!any) continue;
        if (inTransaction()) exec("ROLLBACK TO SAVEPOINT cob_statement");
        for (std::size_t i = 0; i < types.size(); ++i)
            if (untyped[i]) types[i] = kText;
        if (nullsOnly) sql = withNullFor(text, untyped);
        // Reuses the same name: a failed prepare leaves nothing on the server under it.
        r = Result(PQprepare(conn_, p.name.c_str(), sql.c_str(), p.params, types.data()));
    }
    if (PQresultStatus(r.r) != PGRES_COMMAND_OK) raise(r.r, conn_);
    p.lastUse = ++clock_;
    // Stored under the key built from the original types, so the next call with the same shape
    // finds the retried statement directly.
    return prepared_.emplace(key, p).first->second;
}

Result PgBackend::run(const std::string& text, const std::vector<Value>& values) {
    std::vector<const char*> data;
    std::vector<int> lengths, formats;
    for (const Value& v : values) {
        // A null is sent as a null pointer; lengths and formats only matter for binary values.
        data.push_back(v.null ? nullptr : v.data.c_str());
        lengths.push_back(static_cast<int>(v.data.size()));
        formats.push_back(v.binary ? 1 : 0);
    }
    // Outside a transaction each statement commits on its own; inside, the savepoint lets a
    // failure undo just this statement.
    const bool guarded = inTransaction();
    if (guarded) exec("SAVEPOINT cob_statement");
    try {
        const Prepared& p = prepare(text, values);
        Result r(PQexecPrepared(conn_, p.name.c_str(), p.params, data.data(), lengths.data(), formats.data(), 0));
        auto st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) raise(r.r, conn_);
        if (guarded) exec("RELEASE SAVEPOINT cob_statement");
        return r;
    } catch (...) {
        if (guarded) {
            // Results are ignored here so that the original exception is the one that propagates;
            // the release leaves the transaction as it was before the statement.
            Result back(PQexec(conn_, "ROLLBACK TO SAVEPOINT cob_statement"));
            Result release(PQexec(conn_, "RELEASE SAVEPOINT cob_statement"));
        }
        throw;
    }
}

// ------------------------------------------------------------ PL/SQL blocks

struct BlockRun {
    // Storage the block interpreter reads and writes. Slot 0 is unused, the caller's parameters
    // occupy slots 1 to n, and later slots hold the block's own variables.
    PgBackend& b;
    struct Slot {
        Value v;
        bool assigned = false;
    };
    std::vector<Slot> slots;

    std::vector<Value> bound(const std::vector<int>& used) {
        std::vector<Value> out;
        // slots.at throws for a slot number beyond slotCount.
        for (int s : used) out.push_back(slots.at(static_cast<std::size_t>(s)).v);
        return out;
    }

    static Value columnValue(const PGresult* r, int row, int col) {
        Value v;
        if (PQgetisnull(r, row, col)) return v;
        Oid t = PQftype(r, col);
        const char* text = PQgetvalue(r, row, col);
        switch (kindOf(t, PQfmod(r, col))) {
        case Kind::Blob:
            v.data = unescapeBytea(text);
            v.type = kBytea;
            v.binary = true;
            break;
        case Kind::DateTime:
            // Keeps date and time of day, dropping fractions and zone, the length readValue
            // parses.
            v.data = std::string(text).substr(0, 19);
            v.type = kTimestamp;
            break;
        case Kind::String:
            v.data = text;
            v.type = kUnknown;  // a text takes the type its next use gives it, as in Oracle
            break;
        default:
            v.data = text;
            // Booleans become 1 and 0 so they bind as numeric values in later statements.
            if (v.data == "t" || v.data == "f") v.data = v.data == "t" ? "1" : "0";
            v.type = kNumeric;
        }
        // An empty text reads as null, as in Oracle.
        v.null = v.data.empty();
        return v;
    }

    // A statement of the block, run whole with its slots bound, read row by row.
    struct Rows {
        Result result;
        // Starts before the first row, so the first next() moves to row 0.
        int row = -1;
        explicit Rows(Result r) : result(std::move(r)) {}
        Rows(const Rows&) = delete;
        Rows& operator=(const Rows&) = delete;

        bool next() { return ++row < PQntuples(result.r); }
        int columnCount() { return PQnfields(result.r); }
        std::string columnName(int i) { return PQfname(result.r, i); }
        Value value(int i) { return columnValue(result.r, row, i); }
        bool firstColumnIsOne() { return std::atoi(PQgetvalue(result.r, row, 0)) == 1; }
        // Only commands report a changed-row count; a query gives 0.
        long changes() { return PQresultStatus(result.r) == PGRES_COMMAND_OK ? std::atol(PQcmdTuples(result.r)) : 0; }
    };

    Rows open(const std::string& sql, const std::vector<int>& used) { return Rows(b.run(sql, bound(used))); }

    void set(int slot, Value v) {
        auto& s = slots.at(static_cast<std::size_t>(slot));
        s.v = std::move(v);
        // Only assigned slots are copied back to the caller's parameters after the block.
        s.assigned = true;
    }
};

long PgBackend::runBlock(const oracle::Translation& tr, std::vector<Param>& params) {
    BlockRun r{*this, {}};
    oracle::BlockInterpreter<BlockRun> interpreter(r);
    // One slot per translated slot number plus the unused slot 0.
    r.slots.resize(static_cast<std::size_t>(tr.slotCount) + 1);
    for (std::size_t i = 0; i < tr.paramNames.size(); ++i) {
        const Param& p = params.at(i);
        if (p.type == ParamType::Unknown && p.value.isEmpty()) continue;  // an output-only parameter
        r.slots[i + 1].v = valueOf(p);
    }
    // A block is one unit: it leaves nothing behind when it fails.
    const bool own = !inTransaction();
    // A block started outside a transaction gets its own and commits it; inside one, it nests in a
    // savepoint.
    exec(own ? "BEGIN ISOLATION LEVEL READ COMMITTED" : "SAVEPOINT cob_block");
    try {
        interpreter.run(tr.steps);
    } catch (...) {
        if (own) {
            Result back(PQexec(conn_, "ROLLBACK"));
        } else {
            Result back(PQexec(conn_, "ROLLBACK TO SAVEPOINT cob_block"));
            Result release(PQexec(conn_, "RELEASE SAVEPOINT cob_block"));
        }
        throw;
    }
    exec(own ? "COMMIT" : "RELEASE SAVEPOINT cob_block");
    // Output is copied back only after a successful commit or release, so a failed block leaves
    // the parameters as given.
    for (std::size_t i = 0; i < tr.paramNames.size(); ++i) {
        const auto& slot = r.slots[i + 1];
        if (!slot.assigned) continue;
        Param& p = params[i];
        const Value& v = slot.v;
        if (v.null) {
            p.value = Variant::null();
        } else if (v.type == kNumeric) {
            double d = std::strtod(v.data.c_str(), nullptr);
            // An Integer parameter receiving "42" gets int64 42; "42.5", or any value for another
            // type, becomes a double.
            p.value = p.type == ParamType::Integer && d == std::floor(d) ? Variant(static_cast<std::int64_t>(d)) : Variant(d);
        } else if (v.type == kTimestamp) {
            auto d = oracle::parseDateText(v.data);
            // A timestamp the parser rejects is returned as its text.
            p.value = d ? Variant(cob::DateTime(oracle::toDays(*d))) : Variant(v.data);
        } else {
            p.value = Variant(v.data);
        }
    }
    return interpreter.changes();
}

// ------------------------------------------------------------ cursor

std::vector<Value> boundParams(const oracle::Translation& tr, std::vector<Param>& params) {
    std::vector<Value> values;
    values.reserve(params.size() + tr.fixedValues.size());
    for (const Param& p : params) values.push_back(valueOf(p));
    for (const std::string& fixed : tr.fixedValues) {
        Value v;
        v.null = fixed.empty();
        v.data = fixed;
        v.type = kText;
        values.push_back(std::move(v));
    }
    return values;
}

// Whether a statement gives rows, told before it runs (nothing is written by
// an open of a statement that does not).
bool returnsRows(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word == "SELECT" || word == "WITH" || word == "VALUES";
}

void PgCursor::open(const std::string& sql, std::vector<Param>& params) {
    auto t = backend_->translation(sql);
    // PL/SQL blocks and statements that do not start with SELECT, WITH or VALUES are rejected
    // before anything runs.
    if (t->tr.kind != oracle::Translation::Kind::Statement || !returnsRows(t->tr.sql))
        throw cob::DatabaseError("Cursor not returned from Query");
    Result r = backend_->run(t->tr.sql, boundParams(t->tr, params));
    if (PQresultStatus(r.r) != PGRES_TUPLES_OK) throw cob::DatabaseError("Cursor not returned from Query");
    const int n = PQnfields(r.r);
    kinds_.clear();
    fieldInfo_.clear();
    for (int i = 0; i < n; ++i) {
        Kind k = kindOf(PQftype(r.r, i), PQfmod(r.r, i));
        std::string name = PQfname(r.r, i);
        // Names the translation quoted keep their case; every other name is reported in upper
        // case, as Oracle names them.
        bool quoted = std::find(t->tr.quotedNames.begin(), t->tr.quotedNames.end(), name) != t->tr.quotedNames.end();
        kinds_.push_back(k);
        fieldInfo_.push_back({quoted ? name : upper(name), varTypeOf(k)});
    }
    result_ = std::move(r);
    // The base cursor's field list points at this member, which stays put while the cursor lives.
    fields_ = &fieldInfo_;
    row_.assign(static_cast<std::size_t>(n), Variant::null());
    row_index_ = 0;
    open_ = true;
    // Reading row 0 now makes the cursor stand on its first row, or at end of file when there are
    // none.
    readRow();
}

void PgCursor::readRow() {
    // Past the last row every value is null and eof is set.
    if (row_index_ >= PQntuples(result_.r)) {
        eof_ = true;
        for (auto& v : row_) v = Variant::null();
        return;
    }
    eof_ = false;
    for (std::size_t c = 0; c < kinds_.size(); ++c) {
        int col = static_cast<int>(c);
        row_[c] = PQgetisnull(result_.r, row_index_, col)
                      ? Variant::null()
                      : readValue(PQgetvalue(result_.r, row_index_, col), PQgetlength(result_.r, row_index_, col), kinds_[c]);
    }
}

void PgCursor::next() {
    // A closed cursor or one already at the end stays where it is.
    if (!open_ || eof_) return;
    ++row_index_;
    readRow();
}

long PgCursor::execute(const std::string& sql, std::vector<Param>& params) {
    auto t = backend_->translation(sql);
    // Blocks go to the interpreter and return the rows its statements changed.
    if (t->tr.kind == oracle::Translation::Kind::Block) return backend_->runBlock(t->tr, params);
    Result r = backend_->run(t->tr.sql, boundParams(t->tr, params));
    // A query run through execute reports 0 changed rows.
    if (PQresultStatus(r.r) != PGRES_COMMAND_OK) return 0;
    return std::atol(PQcmdTuples(r.r));
}

PgBackend& pgBackend(Connection& c) {
    auto* b = dynamic_cast<PgBackend*>(&c.backend());
    if (!b) throw cob::DatabaseError("The connection is not to a PostgreSQL server");
    return *b;
}

}  // namespace

bool available() { return true; }

std::unique_ptr<Backend> open(const std::string& serverName, const ParamList& params) {
    return std::make_unique<PgBackend>(serverName, params);
}

// Sent as written, without translation, so the script may hold several statements separated by
// semicolons.
void runScript(Connection& c, const std::string& script) { pgBackend(c).exec(script.c_str()); }

std::string serverValue(Connection& c, const std::string& sql, const std::vector<std::string>& params) {
    PgBackend& b = pgBackend(c);
    std::vector<const char*> values;
    for (auto& p : params) values.push_back(p.c_str());
    // Parameters are sent as text with no types, so the server infers them from the query.
    Result r(PQexecParams(b.conn(), sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(), nullptr,
                          nullptr, 0));
    auto st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) raise(r.r, b.conn());
    // No row, no column or a null first value all give an empty string.
    if (st != PGRES_TUPLES_OK || PQntuples(r.r) < 1 || PQnfields(r.r) < 1 || PQgetisnull(r.r, 0, 0)) return "";
    return PQgetvalue(r.r, 0, 0);
}

// A disconnected connection is never reported as PostgreSQL.
bool isPostgres(Connection& c) { return c.connected() && dynamic_cast<PgBackend*>(&c.backend()) != nullptr; }

}  // namespace cob::db::postgres

#else  // built without libpq

namespace cob::db::postgres {

bool available() { return false; }

std::unique_ptr<Backend> open(const std::string& serverName, const ParamList&) {
    throw cob::DatabaseError("Cannot connect to '" + withoutPassword(serverName) +
                             "': this build of the library has no PostgreSQL client (libpq)");
}

void runScript(Connection&, const std::string&) {
    throw cob::DatabaseError("This build of the library has no PostgreSQL client (libpq)");
}

std::string serverValue(Connection&, const std::string&, const std::vector<std::string>&) {
    throw cob::DatabaseError("This build of the library has no PostgreSQL client (libpq)");
}

bool isPostgres(Connection&) { return false; }

}  // namespace cob::db::postgres

#endif

namespace cob::db::postgres {

// Only the two URI prefixes are recognised, in any letter case.
bool isServerName(const std::string& s) {
    return strncasecmp(s.c_str(), "postgresql://", 13) == 0 || strncasecmp(s.c_str(), "postgres://", 11) == 0;
}

std::string withoutPassword(const std::string& s) {
    std::string out = s;
    auto scheme = out.find("://");
    if (scheme != std::string::npos) {
        auto hostStart = scheme + 3;
        auto at = out.find('@', hostStart);
        auto slash = out.find('/', hostStart);
        if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
            auto colon = out.find(':', hostStart);
            if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // A password given as a query parameter.
    for (std::size_t p = 0; (p = out.find("password=", p)) != std::string::npos;) {
        p += 9;
        auto e = out.find('&', p);
        out.replace(p, (e == std::string::npos ? out.size() : e) - p, "***");
    }
    return out;
}

}  // namespace cob::db::postgres
