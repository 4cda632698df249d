#pragma once
// Internal to the host stand-in: the groups of SQL functions and the helpers
// they share.
#include <sqlite3.h>

#include <optional>
#include <string>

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

// The value as text; nullopt for SQL NULL.
std::optional<std::string> textArg(sqlite3_value* v);
// The value as a number; nullopt for NULL or a text that is not a number.
std::optional<double> numberArg(sqlite3_value* v);
// Only the digits of a text.
std::string digitsOf(const std::string& text);

}  // namespace cob::hostdb::detail
