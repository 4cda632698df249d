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
    std::string identity;                         // of the database, read once
    Sentencas sentencas;
};

void releaseSession(void* p) {
    auto* s = static_cast<Session*>(p);
    if (--s->references == 0) delete s;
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

// Oracle sequences ignore rollbacks: a value once drawn is never handed out
// again. A rolled-back transaction here would restore LAST_VALUE, so the
// process also remembers the highest value it handed out per database file.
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

// One value per call, as a sequence without a cache: a block of values kept
// in memory would outlive a rollback of the transaction that reserved it
// (SQLite undoes the reservation, and not only on paths it reports), and
// another process would then draw the same numbers.
void nextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const std::string name = upperTrimmed(textArg(argv[0]).value_or(""));
    std::int64_t last = 0, increment = 0;
    {
        auto uso = session(ctx).sentencas.usa(db, "SELECT LAST_VALUE, INCREMENT_BY FROM COB_SEQUENCE WHERE NAME = ?1");
        if (!uso) {
            sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
            return;
        }
        sqlite3_stmt* st = uso.get();
        sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) {
            std::string msg = rc == SQLITE_DONE ? "ORA-02289: sequence does not exist" : sqlite3_errmsg(db);
            sqlite3_result_error(ctx, msg.c_str(), -1);
            return;
        }
        last = sqlite3_column_int64(st, 0);
        increment = sqlite3_column_int64(st, 1);
    }
    if (increment == 0) increment = 1;

    std::int64_t next;
    {
        auto key = std::make_pair(databaseIdentity(ctx), name);
        std::lock_guard<std::mutex> lock(highWaterMutex());
        auto it = highWater().find(key);
        if (it != highWater().end() && increment > 0 && it->second > last) last = it->second;
        next = last + increment;
        highWater()[key] = next;
    }
    auto uso = session(ctx).sentencas.usa(db, "UPDATE COB_SEQUENCE SET LAST_VALUE = ?1 WHERE NAME = ?2");
    if (!uso) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_int64(uso.get(), 1, next);
    sqlite3_bind_text(uso.get(), 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (sqlite3_step(uso.get()) != SQLITE_DONE) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    session(ctx).currval[name] = next;
    sqlite3_result_int64(ctx, next);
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

void registerSessionRoutines(sqlite3* db) {
    auto* s = new Session;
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
