// Creation of the host stand-in database and registration of its routines.
#include "hostdb/host_database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "db/oracle_functions.h"
#include "db/sqlite_backend.h"
#include "hostdb/routines.h"

namespace cob::hostdb {

namespace scripts {
extern const char* const schema;
extern const char* const demoData;
}  // namespace scripts

const char* schemaScript() { return scripts::schema; }

namespace {

// The return import finds a title by the digits of its nosso número read as a
// number, in two spellings of the same rule. These indexes hold exactly the
// expressions those statements become here, so the search is a lookup and not
// a pass over every title. They call the database layer's Oracle functions, so
// a client without them reads the titles but cannot write them.
struct IndiceDeFuncao {
    const char* nome;
    const char* criacao;
};
const IndiceDeFuncao kIndicesDeFuncao[] = {
    {"ZELTA_FIN__TITULO_RECEBER_DIGITOS_CONTA",
     "CREATE INDEX IF NOT EXISTS ZELTA_FIN__TITULO_RECEBER_DIGITOS_CONTA ON ZELTA_FIN__TITULO_RECEBER "
     "(ora_to_number(ora_replace(ora_translate(NUMERO_TITULO_BANCO, ora_translate(NUMERO_TITULO_BANCO, "
     "'1234567890', ' '), ' '), ' ', NULL)))"},
    {"ZELTA_FIN__TITULO_RECEBER_DIGITOS_BANCO",
     "CREATE INDEX IF NOT EXISTS ZELTA_FIN__TITULO_RECEBER_DIGITOS_BANCO ON ZELTA_FIN__TITULO_RECEBER "
     "(ora_to_number(ora_replace(ora_translate(NUMERO_TITULO_BANCO, ora_translate(NUMERO_TITULO_BANCO, "
     "'0123456789', ' '), ' '), ' ', NULL)))"},
};

bool existe(sqlite3* db, const char* tipo, const char* nome) {
    sqlite3_stmt* st = nullptr;
    bool sim = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, tipo, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, nome, -1, SQLITE_STATIC);
        sim = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return sim;
}

}  // namespace

void ensureFunctionIndexes(sqlite3* db) {
    if (!existe(db, "table", "ZELTA_FIN__TITULO_RECEBER")) return;
    for (const auto& indice : kIndicesDeFuncao) {
        if (existe(db, "index", indice.nome)) continue;
        // Without it the searches are slower, not wrong: a database this
        // connection cannot write (read only, locked) keeps working.
        sqlite3_exec(db, indice.criacao, nullptr, nullptr, nullptr);
    }
}
const char* demoDataScript() { return scripts::demoData; }

void installHostRoutines(sqlite3* db) {
    // The schema's expression indexes call these: a handle that writes the
    // titles needs them, whether or not a Connection opened it.
    cob::db::oracle::registerIndexFunctions(db);
    detail::registerSessionRoutines(db);
    detail::registerCobrancaRoutines(db);
    detail::registerRemessaRoutines(db);
    detail::registerContaCorrenteRetorno(db);
}

void releaseHostRoutines(sqlite3* db) { detail::releaseStatements(db); }

void install() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    cob::db::addSqliteInitializer(installHostRoutines);
    cob::db::addSqliteTransactionKeeper(detail::keepSequences);
    cob::db::addSqliteInitializer(ensureFunctionIndexes);
    cob::db::addSqliteFinalizer(releaseHostRoutines);
}

namespace {

// Owns a connection opened for creation.
class Handle {
public:
    explicit Handle(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError("Não foi possível criar o banco de dados \"" + path + "\": " + msg);
        }
    }
    ~Handle() {
        releaseHostRoutines(db_);
        sqlite3_close(db_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return db_; }

    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw DatabaseError(msg);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A sibling of `path` that does not exist yet.
std::string temporarySibling(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        std::string candidate = path + ".novo-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        if (!fileExists(candidate)) return candidate;
    }
    throw IoError("Não foi possível criar um arquivo temporário ao lado de \"" + path + "\"");
}

void removeQuietly(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

}  // namespace

std::string databasePathFromServerName(const std::string& serverName) {
    const std::string prefix = "sqlite:";
    std::string path = serverName.rfind(prefix, 0) == 0 ? serverName.substr(prefix.size()) : serverName;
    if (path.empty()) throw UserError("Informe o banco de dados (sqlite:/caminho/host.db).");
    // Other schemes (oracle://...) name a server this stand-in cannot create.
    std::size_t colon = path.find("://");
    if (colon != std::string::npos) throw UserError("Servidor de banco de dados não suportado: \"" + serverName + "\"");
    return path;
}

void createHostDatabase(const std::string& path, bool demo, bool overwrite) {
    if (fileExists(path) && !overwrite)
        throw UserError("O banco de dados \"" + path + "\" já existe.");
    createHostDatabase(path, demo, overwrite, rolePasswordForNewDatabase());
}

void createHostDatabase(const std::string& path, bool demo, bool overwrite, const std::string& rolePassword) {
    if (path.empty()) throw UserError("Informe o caminho do banco de dados.");
    if (fileExists(path) && !overwrite) throw UserError("O banco de dados \"" + path + "\" já existe.");
    if (rolePassword.empty()) throw UserError("A senha do papel ZELTA_USER não pode ser vazia.");

    // Built beside the target and renamed over it only when complete, so a
    // failure never leaves a half-made database (nor loses the old one).
    const std::string temp = temporarySibling(path);
    try {
        {
            Handle h(temp);
            installHostRoutines(h.get());
            h.exec("BEGIN");
            h.exec(schemaScript());
            ensureFunctionIndexes(h.get());
            if (demo) h.exec(demoDataScript());
            setRolePassword(h.get(), rolePassword);
            h.exec("COMMIT");
        }
        if (std::rename(temp.c_str(), path.c_str()) != 0) {
            int err = errno;
            throw IoError("Não foi possível gravar o banco de dados \"" + path + "\": " + std::strerror(err));
        }
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
}

void setSessionUser(sqlite3* db, const std::string& user) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ZELTA__PKG_ZELTA__SET_USUARIO(?1)", -1, &st, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
    sqlite3_bind_text(st, 1, user.c_str(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) throw DatabaseError(sqlite3_errmsg(db));
}

bool roleEnabled(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT cob_role_enabled('ZELTA_USER')", -1, &st, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
    bool enabled = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
    sqlite3_finalize(st);
    return enabled;
}

}  // namespace cob::hostdb
