#include "db/sqlite_backend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "core/errors.h"
#include "db/block_interpreter.h"
#include "db/sqlite_internal.h"

namespace cob::db {

namespace {

// One mutex guards all three registries; the function-local statics exist whenever first called,
// whatever the order of static initialization.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void(sqlite3*)>>& registry() {
    static std::vector<std::function<void(sqlite3*)>> r;
    return r;
}
std::vector<std::function<void(sqlite3*)>>& finalizers() {
    static std::vector<std::function<void(sqlite3*)>> f;
    return f;
}

std::vector<std::function<void(sqlite3*)>>& keepers() {
    static std::vector<std::function<void(sqlite3*)>> k;
    return k;
}

// The list is copied under the lock and called unlocked, so a keeper may itself register callbacks
// without deadlocking; a throwing keeper neither stops the others nor the commit or rollback that
// follows.
void runKeepers(sqlite3* db) {
    std::vector<std::function<void(sqlite3*)>> all;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        all = keepers();
    }
    for (auto& k : all) {
        try {
            k(db);
        } catch (...) {
            // Best effort: the rollback or commit itself must still happen.
        }
    }
}

// The savepoint every transaction of the library opens right after BEGIN: a
// rollback goes back to it and commits only what the keepers write.
constexpr const char* kTransactionSavepoint = "cob_transaction";

// SQLite's codes for a database that cannot do the work at all, as opposed
// to a statement whose data or text is wrong.
bool isFailure(int code) {
    // Masking with 0xff reduces an extended result code to its primary code, so SQLITE_IOERR_READ
    // counts as SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

// DatabaseFailure is for a database that cannot work (locks, I/O, memory, corruption); everything
// else, such as syntax or constraint errors, becomes DatabaseError.
[[noreturn]] void throwFor(int code, const std::string& message) {
    if (isFailure(code)) throw cob::DatabaseFailure(message);
    throw cob::DatabaseError(message);
}

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// SQLite's wording where the library's statements expect Oracle's.
std::string oracleMessage(const std::string& m) {
    // rfind(prefix, 0) == 0 is a starts-with test and after() cuts the prefix off, so "UNIQUE
    // constraint failed: T.A" becomes "ORA-00001: unique constraint (T.A) violated". The two "no
    // such" cases keep SQLite's whole message in the parentheses; other messages pass through
    // unchanged.
    auto after = [&](const char* prefix) { return m.substr(std::string(prefix).size()); };
    if (m.rfind("UNIQUE constraint failed: ", 0) == 0)
        return "ORA-00001: unique constraint (" + after("UNIQUE constraint failed: ") + ") violated";
    if (m.rfind("NOT NULL constraint failed: ", 0) == 0)
        return "ORA-01400: cannot insert NULL into (" + after("NOT NULL constraint failed: ") + ")";
    if (m.rfind("no such table: ", 0) == 0) return "ORA-00942: table or view does not exist (" + m + ")";
    if (m.rfind("no such column: ", 0) == 0) return "ORA-00904: invalid identifier (" + m + ")";
    return m;
}

}  // namespace

// The constructor copies this list only when it opens a handle, so an initializer added later
// never runs on handles already open, unlike keepers and finalizers, which are copied at each use.
void addSqliteInitializer(std::function<void(sqlite3*)> init) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().push_back(std::move(init));
}

void addSqliteTransactionKeeper(std::function<void(sqlite3*)> keeper) {
    std::lock_guard<std::mutex> lock(registryMutex());
    keepers().push_back(std::move(keeper));
}

void addSqliteFinalizer(std::function<void(sqlite3*)> fini) {
    std::lock_guard<std::mutex> lock(registryMutex());
    finalizers().push_back(std::move(fini));
}

sqlite3* sqliteHandle(Connection& c) {
    // A backend of another type gives nullptr here, reported as DatabaseError rather than a bad
    // cast.
    auto* b = dynamic_cast<SqliteBackend*>(&c.backend());
    if (!b) throw cob::DatabaseError("The connection is not to an SQLite database");
    return b->handle();
}

// Whitespace is dropped and letters uppercased first, so "number ( 3 )" is read as "NUMBER(3)". A
// null decltype (an expression column) gives Auto, whose type open() later takes from the first
// row.
ColumnKind columnKindOf(const char* declared) {
    if (!declared) return ColumnKind::Auto;
    std::string t;
    for (const char* p = declared; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) t += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // Precision p and scale s decide: NUMBER(2) gives Int8, NUMBER(3) Int16, NUMBER(8) Int32,
    // while NUMBER(10), NUMBER(5,2), NUMBER(*) and plain NUMBER give Double. p < 1 also catches a
    // precision atoi cannot read.
    if (t.rfind("NUMBER", 0) == 0 || t.rfind("NUMERIC", 0) == 0 || t.rfind("DECIMAL", 0) == 0) {
        auto open = t.find('(');
        if (open == std::string::npos) return ColumnKind::Double;
        if (t[open + 1] == '*') return ColumnKind::Double;
        int p = std::atoi(t.c_str() + open + 1);
        auto comma = t.find(',', open);
        int s = comma == std::string::npos ? 0 : std::atoi(t.c_str() + comma + 1);
        if (s > 0 || p > 8 || p < 1) return ColumnKind::Double;
        return p <= 2 ? ColumnKind::Int8 : p <= 4 ? ColumnKind::Int16 : ColumnKind::Int32;
    }
    // Order matters: date names are tested before character types, and "INT" is searched only
    // after CHAR, CLOB, TEXT and RAW, so a declared INTEGER lands on Double, not Int32. Anything
    // unrecognised is Auto.
    if (t == "DATE" || t.rfind("TIMESTAMP", 0) == 0 || t == "DATETIME") return ColumnKind::DateTime;
    if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos || t.find("TEXT") != std::string::npos)
        return ColumnKind::String;
    if (t == "BLOB" || t.find("RAW") != std::string::npos) return ColumnKind::Blob;
    if (t.find("INT") != std::string::npos || t.find("FLOAT") != std::string::npos || t.find("REAL") != std::string::npos ||
        t.find("DOUBLE") != std::string::npos)
        return ColumnKind::Double;
    return ColumnKind::Auto;
}

// Dates are bound and stored as text in the oracle module's date format, so readColumn can parse
// them back.
std::string dateTimeText(cob::DateTime dt) { return oracle::formatDateText(oracle::fromDays(dt.days())); }

// Binds one parameter at 1-based index i. A parameter of Unknown type throws if it has no value
// and otherwise binds NULL; a null or empty value binds NULL whatever its declared type.
void bindParam(SqliteBackend& b, sqlite3_stmt* stmt, int i, const Param& p) {
    const Variant& v = p.value;
    int rc = SQLITE_OK;
    ParamType type = p.type;
    if (type == ParamType::Unknown) {
        if (v.isEmpty()) throw cob::DatabaseError("No value for parameter '" + p.name + "'");
        type = ParamType::Null;
    }
    if (v.isNullOrEmpty()) type = ParamType::Null;
    switch (type) {
    case ParamType::Integer:
        rc = sqlite3_bind_int64(stmt, i, v.toInt64());
        break;
    case ParamType::Float: {
        double d = v.toDouble();
        // A whole number below 9e15 in magnitude, a range where doubles hold every integer
        // exactly, binds as an integer: 3.0 binds as 3, while 2.5 or 1e16 stay doubles.
        if (d == std::floor(d) && std::fabs(d) < 9e15) rc = sqlite3_bind_int64(stmt, i, static_cast<long long>(d));
        else rc = sqlite3_bind_double(stmt, i, d);
        break;
    }
    case ParamType::Text: {
        std::string s = v.toString();
        // Empty text binds as NULL, as in Oracle, where the empty string is NULL.
        if (s.empty()) rc = sqlite3_bind_null(stmt, i);
        else rc = sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case ParamType::DateTime: {
        std::string s = dateTimeText(v.toDateTime());
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because s dies at the end of this
        // case.
        rc = sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case ParamType::Blob: {
        std::string s = v.toString();
        if (s.empty()) rc = sqlite3_bind_null(stmt, i);
        else rc = sqlite3_bind_blob(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        rc = sqlite3_bind_null(stmt, i);
    }
    // raise() reads the handle's message and throws the mapped exception.
    if (rc != SQLITE_OK) b.raise(rc);
}

namespace {

// Accepts text only if strtod consumes all of it but trailing spaces: "12 " gives 12, while "12a"
// or "" give nullopt. strtod itself skips leading whitespace.
std::optional<double> numberFromText(std::string_view s) {
    std::string t(s);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str()) return std::nullopt;
    while (*end == ' ') ++end;
    if (*end) return std::nullopt;
    return d;
}

// Returns the narrowest integer Variant the kind allows. Fractions stay double (2.5), as do values
// out of range: 300 in an Int8 column gives Variant(300.0). Int32 and any other kind share the
// default branch.
Variant integerVariant(double d, ColumnKind k) {
    auto n = std::llround(d);
    if (static_cast<double>(n) != d) return Variant(d);
    switch (k) {
    case ColumnKind::Int8:
        if (n >= -128 && n <= 127) return Variant(static_cast<std::int8_t>(n));
        break;
    case ColumnKind::Int16:
        if (n >= -32768 && n <= 32767) return Variant(static_cast<std::int16_t>(n));
        break;
    default:
        if (n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<std::int32_t>(n));
    }
    return Variant(d);
}

}  // namespace

// The declared kind, not the stored type, decides the result, since SQLite types each value
// separately. text() takes its length from sqlite3_column_bytes, so embedded NUL bytes are kept.
Variant readColumn(sqlite3_stmt* stmt, int col, ColumnKind kind) {
    int t = sqlite3_column_type(stmt, col);
    if (t == SQLITE_NULL) return Variant::null();
    auto text = [&] {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
    };
    switch (kind) {
    case ColumnKind::Int8:
    case ColumnKind::Int16:
    case ColumnKind::Int32:
        // Numbers are read as double and then narrowed; numeric text such as "42" is narrowed too,
        // and other text comes back as a string.
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return integerVariant(sqlite3_column_double(stmt, col), kind);
        if (auto n = numberFromText(text())) return integerVariant(*n, kind);
        return Variant(text());
    case ColumnKind::Double:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Variant(sqlite3_column_double(stmt, col));
        if (auto n = numberFromText(text())) return Variant(*n);
        return Variant(text());
    case ColumnKind::DateTime:
        // Empty date text reads as NULL and text that does not parse is returned as it is; numeric
        // values go straight to the DateTime constructor.
        if (t == SQLITE_TEXT) {
            std::string s = text();
            if (s.empty()) return Variant::null();
            if (auto d = oracle::parseDateText(s)) return Variant(cob::DateTime(oracle::toDays(*d)));
            return Variant(s);
        }
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Variant(cob::DateTime(sqlite3_column_double(stmt, col)));
        return Variant(text());
    case ColumnKind::String:
    case ColumnKind::Blob: {
        if (t == SQLITE_BLOB) {
            auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            return Variant(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))));
        }
        // A float in a text column is written with oracle::numberText; integers fall through to
        // SQLite's own decimal text. Empty text reads as NULL.
        if (t == SQLITE_FLOAT) return Variant(oracle::numberText(sqlite3_column_double(stmt, col)));
        std::string s = text();
        return s.empty() ? Variant::null() : Variant(std::move(s));
    }
    case ColumnKind::Auto:
    default:
        // For an Auto column any number reads as double, and only a 19-character text with '-' at
        // index 4 is tried as date text; other text stays a string.
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Variant(sqlite3_column_double(stmt, col));
        if (t == SQLITE_BLOB) {
            auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            return Variant(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))));
        }
        {
            std::string s = text();
            if (s.empty()) return Variant::null();
            if (s.size() == 19 && s[4] == '-')
                if (auto d = oracle::parseDateText(s)) return Variant(cob::DateTime(oracle::toDays(*d)));
            return Variant(std::move(s));
        }
    }
}

// ------------------------------------------------------------ SqliteBackend

SqliteBackend::SqliteBackend(const std::string& path, const ParamList& params) {
    // A missing parameter reads as an empty string.
    auto get = [&](const char* name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    // NOMUTEX makes SQLite do no locking of its own on this handle, so one backend must not be
    // used by two threads at once.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a handle holding the message, so it is closed in either
        // case.
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throwFor(rc, "Cannot open the database '" + path + "': " + msg);
    }
    // Extended codes are off, so errors carry primary codes, which isFailure also masks to.
    sqlite3_extended_result_codes(db_, 0);
    std::string timeout = get("LOCK TIMEOUT");
    // A value atoi cannot read gives 0, which turns waiting off altogether.
    sqlite3_busy_timeout(db_, timeout.empty() ? 30000 : std::atoi(timeout.c_str()));
    info_.user = upper(get("USER NAME"));
    // The user name is hashed byte by byte into uid, which always falls in 1 to 100000 and is the
    // same for the same name on every connection.
    unsigned long long h = 1469598103934665603ULL;
    for (char c : info_.user) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    info_.uid = static_cast<long long>(h % 100000) + 1;
    // Errors here close the handle and rethrow, because a constructor that throws gets no
    // destructor call.
    try {
        // Readers never wait for a writer; writers wait for each other (busy timeout).
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // With WAL a commit need not wait for the disk: the database can never be
        // corrupted, only the last commits can be lost to a power failure. The
        // import stores every line at once, so a sync per line would dominate it.
        exec("PRAGMA synchronous = NORMAL");
        exec("PRAGMA case_sensitive_like = ON");  // Oracle's LIKE is case-sensitive
        // The functions receive &info_, which lives as long as this backend and its handle.
        oracle::registerFunctions(db_, &info_);
        // Initializers are copied under the lock and run unlocked, as in runKeepers.
        std::vector<std::function<void(sqlite3*)>> inits;
        {
            std::lock_guard<std::mutex> lock(registryMutex());
            inits = registry();
        }
        for (auto& init : inits) init(db_);
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

// Cached statements are finalized first and their entries marked dead, so a cursor still holding
// one never resets a finalized statement. Then rollback() runs (which may commit keepers' writes),
// a raw ROLLBACK ends anything still open, finalizers run, and only then the handle closes.
SqliteBackend::~SqliteBackend() {
    for (auto& [text, e] : cache_) {
        if (e->stmt) sqlite3_finalize(e->stmt);
        e->stmt = nullptr;
        e->dead = true;
    }
    for (auto& [text, s] : subs_) sqlite3_finalize(s.stmt);
    try {
        rollback();
    } catch (...) {
    }
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    std::vector<std::function<void(sqlite3*)>> finis;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        finis = finalizers();
    }
    if (db_)
        for (auto& fini : finis) fini(db_);
    sqlite3_close_v2(db_);
}

void SqliteBackend::raise(int rc) {
    // An rc of 0 means the handle's last error code is used; out of memory gets fixed text, since
    // no useful message can be expected then.
    const int code = rc != 0 ? rc : db_ ? sqlite3_errcode(db_) : SQLITE_ERROR;
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (rc == SQLITE_NOMEM) msg = "out of memory";
    throwFor(code, oracleMessage(msg));
}

// The message from sqlite3_exec is preferred over the handle's and must be freed with sqlite3_free
// before the throw.
void SqliteBackend::exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throwFor(rc, oracleMessage(msg));
    }
}

// If the savepoint cannot be made, the raw ROLLBACK undoes the BEGIN, so the failure leaves no
// transaction open.
void SqliteBackend::begin() {
    if (inTransaction()) throw cob::DatabaseError("A transaction is already active");
    // IMMEDIATE: the write lock is taken (waiting for another writer) before
    // anything is read, so no statement of the transaction can meet a lock.
    exec("BEGIN IMMEDIATE");
    try {
        exec((std::string("SAVEPOINT ") + kTransactionSavepoint).c_str());
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
// Keepers run inside the transaction so their writes commit with it; a failing COMMIT throws and
// leaves the transaction for rollback().
void SqliteBackend::commit() {
    if (!inTransaction()) throw cob::DatabaseError("No transaction is active");
    runKeepers(db_);
    exec("COMMIT");
}
// Does nothing without a transaction. Otherwise it goes back to the savepoint (keeping the write
// lock), runs the keepers and commits only their writes. A transaction begun without that
// savepoint fails the first step and gets a plain ROLLBACK.
void SqliteBackend::rollback() {
    if (!inTransaction()) return;
    // Back to the start while keeping the lock, the keepers' writes, then the
    // end; anything failing on that road falls back to a plain rollback.
    const std::string back = std::string("ROLLBACK TO ") + kTransactionSavepoint;
    if (sqlite3_exec(db_, back.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        runKeepers(db_);
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    }
    if (inTransaction()) exec("ROLLBACK");
}
// Autocommit off means a transaction is open, whether begun here or by the caller's SQL.
bool SqliteBackend::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

// Only the first statement of the text is prepared, since the tail is ignored. Text with nothing
// to run prepares to a null statement with SQLITE_OK, which is rejected.
sqlite3_stmt* SqliteBackend::prepare(const std::string& text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = oracleMessage(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        throwFor(rc, msg);
    }
    if (!st) throw cob::DatabaseError("Empty SQL statement");
    return st;
}

// Entries are keyed by the untranslated SQL text. A miss translates, preparing only plain
// statements (blocks keep a null stmt); a failing prepare caches nothing. At the limit the least
// recently used entry not busy is evicted, finalized and marked dead; if every entry is busy the
// cache grows past kCacheLimit. The new entry goes in after the eviction, so it is never the
// victim.
std::shared_ptr<StatementEntry> SqliteBackend::statement(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        it->second->lastUse = ++clock_;
        return it->second;
    }
    auto e = std::make_shared<StatementEntry>();
    e->tr = oracle::translate(sql);
    if (e->tr.kind == oracle::Translation::Kind::Statement) e->stmt = prepare(e->tr.sql);
    e->lastUse = ++clock_;
    if (cache_.size() >= kCacheLimit) {
        auto victim = cache_.end();
        for (auto i = cache_.begin(); i != cache_.end(); ++i)
            if (!i->second->busy && (victim == cache_.end() || i->second->lastUse < victim->second->lastUse)) victim = i;
        if (victim != cache_.end()) {
            if (victim->second->stmt) sqlite3_finalize(victim->second->stmt);
            victim->second->stmt = nullptr;
            victim->second->dead = true;
            cache_.erase(victim);
        }
    }
    cache_.emplace(sql, e);
    return e;
}

// Runs once per entry. Names are uppercased unless the translation lists them as quoted, since
// Oracle folds unquoted identifiers to upper case. Auto columns are listed here as String; open()
// refines them per run.
void SqliteBackend::describe(StatementEntry& e, sqlite3_stmt* stmt) {
    if (e.columnsKnown) return;
    int n = sqlite3_column_count(stmt);
    e.names.resize(static_cast<std::size_t>(n));
    e.kinds.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string name = sqlite3_column_name(stmt, i);
        bool quoted = std::find(e.tr.quotedNames.begin(), e.tr.quotedNames.end(), name) != e.tr.quotedNames.end();
        e.names[static_cast<std::size_t>(i)] = quoted ? name : upper(name);
        ColumnKind k = columnKindOf(sqlite3_column_decltype(stmt, i));
        e.kinds[static_cast<std::size_t>(i)] = k;
        VarType vt = k == ColumnKind::Int8    ? VarType::Int8
                     : k == ColumnKind::Int16 ? VarType::Int16
                     : k == ColumnKind::Int32 ? VarType::Int32
                     : k == ColumnKind::Double ? VarType::Double
                     : k == ColumnKind::DateTime ? VarType::DateTime
                                                 : VarType::String;
        if (k == ColumnKind::Auto) e.hasAuto = true;
        e.fields.push_back({e.names[static_cast<std::size_t>(i)], vt});
    }
    e.columnsKnown = true;
}

// ------------------------------------------------------------ PL/SQL blocks

struct SqliteBackend::BlockRun {
    // The host the block interpreter calls into. slots hold the block's values by 1-based number
    // (index 0 unused), and assigned marks those the block wrote, the only ones copied back to
    // parameters.
    SqliteBackend& b;
    struct Value {
        int type = SQLITE_NULL;
        long long i = 0;
        double d = 0;
        std::string s;
    };
    std::vector<Value> slots;
    std::vector<bool> assigned;

    // The first use of a SQL text takes the shared statement in subs_; a nested use of the same
    // text while it is busy prepares a private one, finalized when the lease ends.
    struct Lease {  // a block statement, reused across runs unless already in use
        SqliteBackend& b;
        std::string key;
        sqlite3_stmt* stmt = nullptr;
        bool own = false;
        Lease(SqliteBackend& be, const std::string& sql) : b(be), key(sql) {
            auto& sub = b.subs_[sql];
            if (!sub.stmt) sub.stmt = b.prepare(sql);
            if (sub.busy) {
                stmt = b.prepare(sql);
                own = true;
            } else {
                sub.busy = true;
                stmt = sub.stmt;
            }
        }
        ~Lease() {
            if (own) {
                sqlite3_finalize(stmt);
            } else {
                sqlite3_reset(stmt);
                // The entry is looked up by key again rather than held as a reference.
                b.subs_[key].busy = false;
            }
        }
    };

    // Only named parameters are bound, and the parameter number is the slot index, so the block's
    // statements must number parameters by slot; a number past slotCount makes at() throw.
    void bindSlots(sqlite3_stmt* st) {
        int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            if (!sqlite3_bind_parameter_name(st, i)) continue;
            const Value& v = slots.at(static_cast<std::size_t>(i));
            int rc;
            switch (v.type) {
            case SQLITE_INTEGER: rc = sqlite3_bind_int64(st, i, v.i); break;
            case SQLITE_FLOAT: rc = sqlite3_bind_double(st, i, v.d); break;
            case SQLITE_TEXT: rc = sqlite3_bind_text(st, i, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
            case SQLITE_BLOB: rc = sqlite3_bind_blob(st, i, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
            default: rc = sqlite3_bind_null(st, i);
            }
            if (rc != SQLITE_OK) b.raise(rc);
        }
    }

    // Empty text or blob becomes NULL, the same rule as bindParam.
    static Value columnValue(sqlite3_stmt* st, int c) {
        Value v;
        v.type = sqlite3_column_type(st, c);
        switch (v.type) {
        case SQLITE_INTEGER: v.i = sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: v.d = sqlite3_column_double(st, c); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char* p = v.type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(st, c))
                                                  : static_cast<const char*>(sqlite3_column_blob(st, c));
            v.s.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
            if (v.s.empty()) v.type = SQLITE_NULL;
            break;
        }
        default: break;
        }
        return v;
    }

    // A statement of the block, run with the block's values bound.
    struct Rows {
        BlockRun& run;
        Lease lease;
        // The block's values are bound at construction, so the statement is ready to step; the
        // lease resets it afterwards.
        Rows(BlockRun& r, const std::string& sql) : run(r), lease(r.b, sql) { run.bindSlots(lease.stmt); }
        Rows(const Rows&) = delete;
        Rows& operator=(const Rows&) = delete;

        bool next() {
            const int rc = sqlite3_step(lease.stmt);
            // The statement is reset before the throw, so a shared statement is not left mid-step.
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                sqlite3_reset(lease.stmt);
                run.b.raise(rc);
            }
            return rc == SQLITE_ROW;
        }
        int columnCount() { return sqlite3_column_count(lease.stmt); }
        std::string columnName(int i) { return sqlite3_column_name(lease.stmt, i); }
        Value value(int i) { return columnValue(lease.stmt, i); }
        bool firstColumnIsOne() { return sqlite3_column_int(lease.stmt, 0) == 1; }
        // Only a statement without result columns reports changes; a query gives 0.
        long changes() { return sqlite3_column_count(lease.stmt) == 0 ? sqlite3_changes(run.b.db_) : 0; }
    };

    // SQLite binds the block's slots by their numbers: the positions are not needed.
    Rows open(const std::string& sql, const std::vector<int>&) { return Rows(*this, sql); }

    // Marks the slot written, so runBlock copies it back to its parameter.
    void set(int slot, Value v) {
        slots.at(static_cast<std::size_t>(slot)) = std::move(v);
        assigned.at(static_cast<std::size_t>(slot)) = true;
    }
};

// Runs a translated block: parameters fill slots 1 to N in order, the interpreter runs the steps,
// and assigned slots are written back to the parameters. Returns the interpreter's change count.
long SqliteBackend::runBlock(const oracle::Translation& tr, std::vector<Param>& params) {
    BlockRun r{*this, {}, {}};
    oracle::BlockInterpreter<BlockRun> interpreter(r);
    r.slots.resize(static_cast<std::size_t>(tr.slotCount) + 1);
    r.assigned.resize(r.slots.size());
    // The block's parameters, by the translation's numbering.
    for (std::size_t i = 0; i < tr.paramNames.size(); ++i) {
        // The i-th Param must match the i-th name in paramNames; at() throws when there are fewer
        // parameters.
        const Param& p = params.at(i);
        auto& v = r.slots[i + 1];
        ParamType t = p.type;
        // Skipped values stay NULL in their slot.
        if (t == ParamType::Unknown && p.value.isEmpty()) continue;  // an output-only parameter
        if (p.value.isNullOrEmpty()) continue;
        switch (t) {
        case ParamType::Integer: v.type = SQLITE_INTEGER; v.i = p.value.toInt64(); break;
        case ParamType::Float:
            v.d = p.value.toDouble();
            v.type = SQLITE_FLOAT;
            // The same whole-number rule as bindParam: 4.0 becomes the integer 4.
            if (v.d == std::floor(v.d) && std::fabs(v.d) < 9e15) {
                v.type = SQLITE_INTEGER;
                v.i = static_cast<long long>(v.d);
            }
            break;
        case ParamType::DateTime: v.type = SQLITE_TEXT; v.s = dateTimeText(p.value.toDateTime()); break;
        case ParamType::Blob: v.type = SQLITE_BLOB; v.s = p.value.toString(); break;
        default: v.type = SQLITE_TEXT; v.s = p.value.toString(); break;
        }
        if ((v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) && v.s.empty()) v.type = SQLITE_NULL;
    }
    // A block is one unit: it leaves nothing behind when it fails.
    bool own = !inTransaction();
    if (own) begin();
    else exec("SAVEPOINT cob_block");
    try {
        interpreter.run(tr.steps);
    } catch (...) {
        // Errors during cleanup are swallowed, so the block's own exception is the one that
        // propagates; keepers run after the rollback to the savepoint, as rollback() does for a
        // whole transaction.
        try {
            if (own) {
                rollback();
            } else if (sqlite3_exec(db_, "ROLLBACK TO cob_block", nullptr, nullptr, nullptr) == SQLITE_OK) {
                runKeepers(db_);
                sqlite3_exec(db_, "RELEASE cob_block", nullptr, nullptr, nullptr);
            }
        } catch (...) {
        }
        throw;
    }
    if (own) {
        try {
            // A failing commit is rolled back before rethrowing, so no transaction is left open.
            commit();
        } catch (...) {
            try {
                rollback();
            } catch (...) {
            }
            throw;
        }
    } else {
        exec("RELEASE cob_block");
    }
    // Output parameters.
    for (std::size_t i = 0; i < tr.paramNames.size(); ++i) {
        if (!r.assigned[i + 1]) continue;
        Param& p = params[i];
        const auto& v = r.slots[i + 1];
        switch (v.type) {
        case SQLITE_NULL: p.value = Variant::null(); break;
        case SQLITE_INTEGER: p.value = p.type == ParamType::Float ? Variant(static_cast<double>(v.i)) : Variant(static_cast<std::int64_t>(v.i)); break;
        case SQLITE_FLOAT: p.value = Variant(v.d); break;
        default:
            if (auto d = oracle::parseDateText(v.s); d && (p.type == ParamType::DateTime || p.type == ParamType::Unknown))
                p.value = Variant(cob::DateTime(oracle::toDays(*d)));
            else
                p.value = Variant(v.s);
        }
    }
    return interpreter.changes();
}

// ------------------------------------------------------------ cursor

namespace {

// A cursor reads all result rows at open and serves them one by one; statements without rows run
// through execute().
class SqliteCursor : public Cursor {
public:
    explicit SqliteCursor(SqliteBackend& b) : backend_(&b) {}
    ~SqliteCursor() override { release(); }

    void open(const std::string& sql, std::vector<Param>& params) override;
    long execute(const std::string& sql, std::vector<Param>& params) override;
    void next() override;
    void close() override { release(); }
    // Drops the entry, so the next open or execute looks it up again.
    void forget() override { entry_.reset(); }

private:
    SqliteBackend* backend_;
    std::shared_ptr<StatementEntry> entry_;
    sqlite3_stmt* stmt_ = nullptr;
    bool own_ = false;  // a private statement: the cached one was in use
    std::vector<FieldInfo> ownFields_;
    // Every row is read at open and the statement released at once: a cursor
    // left open would keep the connection in a read transaction, and a write
    // that followed could then neither wait for another process's lock nor
    // take it once that process had committed.
    std::vector<std::vector<Variant>> rows_;
    std::size_t pos_ = 0;

    // A private statement is finalized; a cached one is reset and handed back, unless its entry is
    // dead, in which case the backend has already finalized it and it is left alone.
    void releaseStatement() {
        if (stmt_) {
            if (own_) {
                sqlite3_finalize(stmt_);
            } else if (entry_ && !entry_->dead) {
                sqlite3_reset(stmt_);
                entry_->busy = false;
            }
        }
        stmt_ = nullptr;
        own_ = false;
    }

    // Leaves the cursor closed and at end, with no statement held.
    void release() {
        releaseStatement();
        rows_.clear();
        pos_ = 0;
        open_ = false;
        eof_ = true;
    }

    // Takes the cached statement when free; when another cursor holds it, or it was finalized, a
    // private statement is prepared.
    void take() {
        if (!entry_->busy && entry_->stmt) {
            stmt_ = entry_->stmt;
            entry_->busy = true;
            own_ = false;
        } else {
            stmt_ = backend_->prepare(entry_->tr.sql);
            own_ = true;
        }
    }

    void lookUp(const std::string& sql) {
        // An entry is fetched only when none is held or the held one was evicted.
        if (!entry_ || entry_->dead) {
            entry_.reset();
            entry_ = backend_->statement(sql);
        }
    }

    // Rows are swapped into row_, not copied, so a stored row is consumed and cannot be visited
    // twice; past the end every field reads NULL.
    void standOn(std::size_t pos) {
        pos_ = pos;
        eof_ = pos_ >= rows_.size();
        if (eof_) {
            for (auto& v : row_) v = Variant::null();
        } else {
            row_.swap(rows_[pos_]);
        }
    }
};

// Looks up, takes a statement, binds, reads every row and hands the statement back before the
// first row is shown. Parameters past the statement's count are ignored, and missing ones stay
// unbound.
void SqliteCursor::open(const std::string& sql, std::vector<Param>& params) {
    lookUp(sql);
    StatementEntry& e = *entry_;
    if (e.tr.kind != oracle::Translation::Kind::Statement) throw cob::DatabaseError("Cursor not returned from Query");
    take();
    try {
        // No result columns means the statement returns no rows, such as an INSERT.
        if (sqlite3_column_count(stmt_) == 0) throw cob::DatabaseError("Cursor not returned from Query");
        int n = sqlite3_bind_parameter_count(stmt_);
        for (std::size_t i = 0; i < params.size() && static_cast<int>(i) < n; ++i)
            bindParam(*backend_, stmt_, static_cast<int>(i) + 1, params[i]);
        backend_->describe(e, stmt_);
        fields_ = nullptr;
        rows_.clear();
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            std::vector<Variant> row(e.kinds.size());
            for (std::size_t i = 0; i < e.kinds.size(); ++i) row[i] = readColumn(stmt_, static_cast<int>(i), e.kinds[i]);
            rows_.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) backend_->raise(rc);
        releaseStatement();
        open_ = true;
        row_.assign(e.kinds.size(), Variant::null());
        standOn(0);
        // An Auto column takes the type of its value in the first row; NULL or no rows give
        // String. The copy in ownFields_ keeps the cached field list unchanged for other cursors.
        if (e.hasAuto) {
            ownFields_ = e.fields;
            for (std::size_t i = 0; i < e.kinds.size(); ++i) {
                if (e.kinds[i] != ColumnKind::Auto) continue;
                VarType t = eof_ ? VarType::String : row_[i].type();
                ownFields_[i].type = t == VarType::Null ? VarType::String : t;
            }
            fields_ = &ownFields_;
        } else {
            fields_ = &e.fields;
        }
    } catch (...) {
        release();
        throw;
    }
}

void SqliteCursor::next() {
    // Does nothing when closed or already past the last row.
    if (!open_ || eof_) return;
    standOn(pos_ + 1);
}

// Blocks go to runBlock; other statements are stepped to the end with their rows discarded.
// Changes are reported only for statements without result columns, and the statement is released
// on every path.
long SqliteCursor::execute(const std::string& sql, std::vector<Param>& params) {
    lookUp(sql);
    if (entry_->tr.kind == oracle::Translation::Kind::Block) {
        auto keep = entry_;  // the block's translation outlives any eviction while it runs
        return backend_->runBlock(keep->tr, params);
    }
    take();
    long changes = 0;
    try {
        int n = sqlite3_bind_parameter_count(stmt_);
        for (std::size_t i = 0; i < params.size() && static_cast<int>(i) < n; ++i)
            bindParam(*backend_, stmt_, static_cast<int>(i) + 1, params[i]);
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) backend_->raise(rc);
        if (sqlite3_column_count(stmt_) == 0) changes = sqlite3_changes(backend_->handle());
    } catch (...) {
        release();
        throw;
    }
    release();
    return changes;
}

}  // namespace

// Each cursor keeps a plain pointer to this backend.
std::unique_ptr<Cursor> SqliteBackend::cursor() { return std::make_unique<SqliteCursor>(*this); }

}  // namespace cob::db
