// Session state of the host: current company, NLS settings, the enabled role,
// the user's permission flags and the sequences. Everything here belongs to
// one connection, as an Oracle session's package variables do.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "hostdb/host_database.h"
#include "hostdb/routines.h"

namespace cob::hostdb::detail {
namespace {

struct Session {
    int references = 0;
    std::int64_t empresa = 0;
    bool nlsSet = false;
    std::string enabledRole;
    std::string usuario;
    std::map<std::string, std::int64_t> currval;  // last value this session drew
    // Values drawn on the session's connection inside its open transaction,
    // written again by the transaction keeper.
    std::map<std::string, std::int64_t> drawnInTransaction;
    sqlite3* sequenceDb = nullptr;  // the connection of the draws outside a write lock
    Sentencas sentencasSequencia;   // the statements kept on sequenceDb
    ~Session() {
        sentencasSequencia.finaliza();
        sqlite3_close_v2(sequenceDb);
    }
    std::string identity;                         // of the database, read once
    Sentencas sentencas;
};

// The session of each connection, for the transaction keeper.
std::mutex& sessionsMutex() {
    static std::mutex m;
    return m;
}
std::map<sqlite3*, Session*>& sessions() {
    static std::map<sqlite3*, Session*> m;
    return m;
}

void releaseSession(void* p) {
    auto* s = static_cast<Session*>(p);
    if (--s->references != 0) return;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex());
        for (auto it = sessions().begin(); it != sessions().end();) {
            if (it->second == s) it = sessions().erase(it);
            else ++it;
        }
    }
    delete s;
}

Session& session(sqlite3_context* ctx) { return *static_cast<Session*>(sqlite3_user_data(ctx)); }

std::string upperTrimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    std::size_t e = s.find_last_not_of(" \t\r\n");
    std::string out = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// --- ZELTA.SET_NLS_PARAMETERS, ZELTA.PKG_ZELTA.SET_EMPRESA / GET_EMPRESA ----

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) {
    // Dates and numbers already travel in one fixed form between the database
    // layer and this database; the call only marks the session as prepared.
    session(ctx).nlsSet = true;
    sqlite3_result_null(ctx);
}

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto n = numberArg(argv[0]);
    if (!n && sqlite3_value_type(argv[0]) != SQLITE_NULL) {
        sqlite3_result_error(ctx, "ORA-06502: PL/SQL: numeric or value error", -1);
        return;
    }
    session(ctx).empresa = n ? static_cast<std::int64_t>(std::llround(*n)) : 0;
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int64(ctx, session(ctx).empresa);
}

// --- user and permission flags ---------------------------------------------

void setUsuario(sqlite3_context* ctx, int, sqlite3_value** argv) {
    session(ctx).usuario = upperTrimmed(textArg(argv[0]).value_or(""));
    sqlite3_result_null(ctx);
}

// The user set on this session; else the login user the database layer
// answers for USER, when it registered that function.
std::string sessionUser(sqlite3_context* ctx) {
    if (!session(ctx).usuario.empty()) return session(ctx).usuario;
    sqlite3* db = sqlite3_context_db_handle(ctx);
    std::string user;
    auto uso = session(ctx).sentencas.usa(db, "SELECT ora_user()");
    if (uso && sqlite3_step(uso.get()) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(uso.get(), 0);
        if (t) user = upperTrimmed(reinterpret_cast<const char*>(t));
    }
    return user;
}

void getUsuario(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::string u = sessionUser(ctx);
    sqlite3_result_text(ctx, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// The flag of the session's user, else of the default row '*', else 0.
#define COB_PERMISSION_FLAG(column)                                               \
    "SELECT " column " FROM ZELTA__PERMISSAO_USUARIO WHERE USUARIO IN (?1, '*')" \
    " ORDER BY CASE USUARIO WHEN '*' THEN 1 ELSE 0 END LIMIT 1"
void permissionFlag(sqlite3_context* ctx, const char* sql) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const std::string u = sessionUser(ctx);
    auto uso = session(ctx).sentencas.usa(db, sql);
    if (!uso) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_stmt* st = uso.get();
    sqlite3_bind_text(st, 1, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        sqlite3_result_int(ctx, sqlite3_column_int(st, 0));
    else if (rc == SQLITE_DONE)
        sqlite3_result_int(ctx, 0);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

void getNoInsert(sqlite3_context* ctx, int, sqlite3_value**) { permissionFlag(ctx, COB_PERMISSION_FLAG("NO_INSERT")); }
void getNoUpdate(sqlite3_context* ctx, int, sqlite3_value**) { permissionFlag(ctx, COB_PERMISSION_FLAG("NO_UPDATE")); }
void getNoDelete(sqlite3_context* ctx, int, sqlite3_value**) { permissionFlag(ctx, COB_PERMISSION_FLAG("NO_DELETE")); }
#undef COB_PERMISSION_FLAG

// --- role --------------------------------------------------------------------

void setRole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    std::string role = upperTrimmed(textArg(argv[0]).value_or(""));
    std::optional<std::string> password = textArg(argv[1]);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT PASSWORD_HASH FROM COB_ROLE WHERE ROLE_NAME = ?1", -1, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_text(st, 1, role.c_str(), static_cast<int>(role.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        std::string msg = rc == SQLITE_DONE ? "ORA-01919: role '" + role + "' does not exist"
                                            : std::string(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        sqlite3_result_error(ctx, msg.c_str(), -1);
        return;
    }
    const unsigned char* h = sqlite3_column_text(st, 0);
    std::string stored = h ? reinterpret_cast<const char*>(h) : "";
    sqlite3_finalize(st);
    // A role without a password hash cannot be enabled: nobody knows its password.
    if (!password || stored.empty() || !verifyRolePassword(*password, stored)) {
        session(ctx).enabledRole.clear();
        std::string msg = "ORA-01979: missing or invalid password for role '" + role + "'";
        sqlite3_result_error(ctx, msg.c_str(), -1);
        return;
    }
    session(ctx).enabledRole = role;
    sqlite3_result_null(ctx);
}

void roleIsEnabled(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string role = upperTrimmed(textArg(argv[0]).value_or(""));
    sqlite3_result_int(ctx, !role.empty() && session(ctx).enabledRole == role ? 1 : 0);
}

// --- sequences -----------------------------------------------------------------

// Oracle sequences stand outside transactions: a value once drawn is never
// handed out again, by this session or any other, whatever is rolled back.
// Here a value is drawn under the database's write lock and stays written:
//  - when this connection holds the write lock (inside a transaction of the
//    library, or a statement that writes), it draws on this connection, and
//    the transaction keeper writes the value again should the transaction
//    (or a block's savepoint) be rolled back;
//  - otherwise it draws on a connection of its own to the same file, in a
//    short transaction of its own that waits for other writers, so a draw
//    from a statement that only reads never meets a lock it cannot wait for.
// The process also remembers the highest value it handed out per database
// file, should a write of the keeper fail.
std::mutex& highWaterMutex() {
    static std::mutex m;
    return m;
}
std::map<std::pair<std::string, std::string>, std::int64_t>& highWater() {
    static std::map<std::pair<std::string, std::string>, std::int64_t> m;
    return m;
}

// The file and the identity drawn at creation: a database created again at
// the same path starts its sequences afresh.
// A connection keeps to one file: its identity is read once per session.
const std::string& databaseIdentity(sqlite3_context* ctx) {
    std::string& id = session(ctx).identity;
    if (!id.empty()) return id;
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const char* f = sqlite3_db_filename(db, "main");
    std::string nova = f && *f ? f : "memory:" + std::to_string(reinterpret_cast<std::uintptr_t>(db));
    auto uso = session(ctx).sentencas.usa(db, "SELECT ID FROM COB_DATABASE");
    if (uso && sqlite3_step(uso.get()) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(uso.get(), 0);
        if (t) nova += "#" + std::string(reinterpret_cast<const char*>(t));
    }
    id = std::move(nova);
    return id;
}

struct Draw {
    int code = SQLITE_OK;
    std::string message;
    std::int64_t value = 0;
};

Draw drawFailure(sqlite3* db, int code, std::string message = {}) {
    Draw d;
    d.code = code == SQLITE_OK ? SQLITE_ERROR : code;
    d.message = message.empty() ? std::string(sqlite3_errmsg(db)) : std::move(message);
    return d;
}

// Reads and advances the sequence on `db`, which holds the write lock; the
// statements stay prepared in `sentencas` (those of `db`).
Draw drawOn(sqlite3* db, Sentencas& sentencas, const std::string& identity, const std::string& name) {
    std::int64_t last = 0, increment = 0;
    {
        auto uso = sentencas.usa(db, "SELECT LAST_VALUE, INCREMENT_BY FROM COB_SEQUENCE WHERE NAME = ?1");
        if (!uso) return drawFailure(db, sqlite3_errcode(db));
        sqlite3_bind_text(uso.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(uso.get());
        if (rc != SQLITE_ROW)
            return rc == SQLITE_DONE ? drawFailure(db, SQLITE_ERROR, "ORA-02289: sequence does not exist")
                                     : drawFailure(db, rc);
        last = sqlite3_column_int64(uso.get(), 0);
        increment = sqlite3_column_int64(uso.get(), 1);
    }
    if (increment == 0) increment = 1;

    const auto key = std::make_pair(identity, name);
    {
        std::lock_guard<std::mutex> lock(highWaterMutex());
        auto it = highWater().find(key);
        if (it != highWater().end() && (increment > 0 ? it->second > last : it->second < last)) last = it->second;
    }
    const std::int64_t next = last + increment;
    {
        auto uso = sentencas.usa(db, "UPDATE COB_SEQUENCE SET LAST_VALUE = ?1 WHERE NAME = ?2");
        if (!uso) return drawFailure(db, sqlite3_errcode(db));
        sqlite3_bind_int64(uso.get(), 1, next);
        sqlite3_bind_text(uso.get(), 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(uso.get());
        if (rc != SQLITE_DONE) return drawFailure(db, rc);
    }
    {
        std::lock_guard<std::mutex> lock(highWaterMutex());
        highWater()[key] = next;
    }
    Draw d;
    d.value = next;
    return d;
}

// The session's own connection for draws, opened on first use with the same
// file and lock wait as the session's.
sqlite3* sequenceConnection(Session& s, sqlite3* db, const char* file, Draw& failure) {
    if (s.sequenceDb) return s.sequenceDb;
    int timeout = 30000;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA busy_timeout", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        timeout = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3* side = nullptr;
    const int rc = sqlite3_open_v2(file, &side, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failure = drawFailure(side ? side : db, rc, side ? sqlite3_errmsg(side) : sqlite3_errstr(rc));
        sqlite3_close_v2(side);
        return nullptr;
    }
    sqlite3_busy_timeout(side, timeout);
    s.sequenceDb = side;
    return side;
}

Draw drawAlone(Session& s, sqlite3* db, const char* file, const std::string& identity, const std::string& name) {
    Draw failure;
    sqlite3* side = sequenceConnection(s, db, file, failure);
    if (!side) return failure;
    int rc = sqlite3_exec(side, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return drawFailure(side, rc);
    Draw d = drawOn(side, s.sentencasSequencia, identity, name);
    if (d.code == SQLITE_OK) {
        rc = sqlite3_exec(side, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) d = drawFailure(side, rc);
    }
    if (!sqlite3_get_autocommit(side)) sqlite3_exec(side, "ROLLBACK", nullptr, nullptr, nullptr);
    return d;
}

void nextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    Session& s = session(ctx);
    std::string name = upperTrimmed(textArg(argv[0]).value_or(""));
    const char* file = sqlite3_db_filename(db, "main");
    const bool holdsLock = sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE;
    Draw d;
    if (holdsLock || !file || !*file) {
        // Holding the lock (or a private in-memory database): nobody else can draw now.
        d = drawOn(db, s.sentencas, databaseIdentity(ctx), name);
        if (d.code == SQLITE_OK && !sqlite3_get_autocommit(db)) s.drawnInTransaction[name] = d.value;
    } else {
        d = drawAlone(s, db, file, databaseIdentity(ctx), name);
    }
    if (d.code != SQLITE_OK) {
        sqlite3_result_error(ctx, d.message.c_str(), -1);
        sqlite3_result_error_code(ctx, d.code);
        return;
    }
    s.currval[name] = d.value;
    sqlite3_result_int64(ctx, d.value);
}

void currval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string name = upperTrimmed(textArg(argv[0]).value_or(""));
    auto& values = session(ctx).currval;
    auto it = values.find(name);
    if (it != values.end()) {
        sqlite3_result_int64(ctx, it->second);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    bool exists = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM COB_SEQUENCE WHERE NAME = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        exists = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    std::string msg = exists ? "ORA-08002: sequence " + name + ".CURRVAL is not yet defined in this session"
                             : std::string("ORA-02289: sequence does not exist");
    sqlite3_result_error(ctx, msg.c_str(), -1);
}

}  // namespace

void keepSequences(sqlite3* db) {
    Session* s = nullptr;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex());
        auto it = sessions().find(db);
        if (it != sessions().end()) s = it->second;
    }
    if (!s || s->drawnInTransaction.empty()) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "UPDATE COB_SEQUENCE SET LAST_VALUE = ?1 WHERE NAME = ?2 AND ((INCREMENT_BY >= 0 AND "
                           "LAST_VALUE < ?1) OR (INCREMENT_BY < 0 AND LAST_VALUE > ?1))",
                           -1, &st, nullptr) != SQLITE_OK)
        return;
    for (const auto& [name, value] : s->drawnInTransaction) {
        sqlite3_bind_int64(st, 1, value);
        sqlite3_bind_text(st, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    s->drawnInTransaction.clear();
}

void registerSessionRoutines(sqlite3* db) {
    auto* s = new Session;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex());
        sessions()[db] = s;
    }
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Entry entries[] = {
        {"ZELTA__SET_NLS_PARAMETERS", 0, setNlsParameters},
        {"ZELTA__PKG_ZELTA__SET_EMPRESA", 1, setEmpresa},
        {"ZELTA__PKG_ZELTA__GET_EMPRESA", 0, getEmpresa},
        {"ZELTA__PKG_ZELTA__SET_USUARIO", 1, setUsuario},
        {"ZELTA__PKG_ZELTA__GET_USUARIO", 0, getUsuario},
        {"ZELTA__PKG_ZELTA__GET_NO_INSERT", 0, getNoInsert},
        {"ZELTA__PKG_ZELTA__GET_NO_UPDATE", 0, getNoUpdate},
        {"ZELTA__PKG_ZELTA__GET_NO_DELETE", 0, getNoDelete},
        {"cob_set_role", 2, setRole},
        {"cob_role_enabled", 1, roleIsEnabled},
        {"cob_nextval", 1, nextval},
        {"cob_currval", 1, currval},
    };
    // Every function holds a reference; the session goes with the last one,
    // when the connection closes (or the functions are registered again).
    for (const Entry& e : entries) {
        ++s->references;
        // On failure SQLite has already released this reference.
        createFunction(db, e.name, e.args, s, e.fn, releaseSession);
    }
}

}  // namespace cob::hostdb::detail
