#pragma once
// Internal to the host stand-in: the groups of SQL functions and the helpers
// they share.
#include <sqlite3.h>

#include <optional>
#include <string>
#include <unordered_map>

namespace cob::hostdb::detail {

// Session routines: company, NLS, role, permission flags, sequences.
void registerSessionRoutines(sqlite3* db);
// The transaction keeper of the sequences (db/sqlite_backend.h): writes again
// the values the connection drew in a transaction that is being rolled back.
void keepSequences(sqlite3* db);
// Collection routines: SO_NUMERO, instruction translation, open value.
void registerCobrancaRoutines(sqlite3* db);
// ZELTA_FIN.PKG_REMESSA: remittance date and printed nosso número per bank.
void registerRemessaRoutines(sqlite3* db);
// ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO (table-valued).
void registerContaCorrenteRetorno(sqlite3* db);

// Registers a function; throws DatabaseError when SQLite refuses.
void createFunction(sqlite3* db, const char* name, int args, void* user,
                    void (*fn)(sqlite3_context*, int, sqlite3_value**),
                    void (*destroy)(void*) = nullptr, bool deterministic = false);

// The statements of a connection's routines, prepared on first use and kept
// (one per text), as a server keeps a package's cursors. A connection cannot
// close while statements are open, and SQLite releases the routines' own data
// only once it has closed: so whoever closes the handle first finalizes them
// (releaseStatements, which the database layer calls before it closes).
class Sentencas {
public:
    Sentencas() = default;
    ~Sentencas();
    Sentencas(const Sentencas&) = delete;
    Sentencas& operator=(const Sentencas&) = delete;

    // A statement of the text ready to bind; reset and unbound when it goes.
    class Uso {
    public:
        Uso(sqlite3_stmt* st, bool propria) : st_(st), propria_(propria) {}
        ~Uso();
        Uso(const Uso&) = delete;
        Uso& operator=(const Uso&) = delete;
        sqlite3_stmt* get() const { return st_; }
        explicit operator bool() const { return st_ != nullptr; }

    private:
        sqlite3_stmt* st_;
        bool propria_;  // prepared for this use only (the kept one was busy)
    };
    // Null (with the handle's error) when the text does not prepare. `sql`
    // must be a text that lives as long as the program: it is the key.
    Uso usa(sqlite3* db, const char* sql);
    void finaliza();

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> guardadas_;
};

// Finalizes every statement the routines keep on the handle.
void releaseStatements(sqlite3* db);

// The value as text; nullopt for SQL NULL.
std::optional<std::string> textArg(sqlite3_value* v);
// The value as a number; nullopt for NULL or a text that is not a number.
std::optional<double> numberArg(sqlite3_value* v);
// Only the digits of a text.
std::string digitsOf(const std::string& text);

}  // namespace cob::hostdb::detail
