#pragma once
// The PostgreSQL backend: server name "postgresql://user@host:port/database"
// (or "postgres://..."), in libpq's URI form; "USER NAME" and "PASSWORD" log in
// when the name carries none. The library's statements stay in Oracle's
// dialect: each is translated for the server (oracle_dialect.h) and runs on
// Oracle's rules — the empty string is null, read committed transactions, a
// failing statement undoes only itself, a PL/SQL block is one unit.
//
// The Oracle functions the translation calls live in the schema cob_ora of the
// database (db/postgres_oracle.sql); a connection creates or updates them when
// they are missing or older than this library, which needs the right to create
// a schema in the database the first time.
//
// Optional connection parameter "LOCK TIMEOUT": milliseconds a statement waits
// for a row or table another session holds (default 30000); past it the
// statement fails with ORA-00054.
#include <memory>
#include <string>

#include "db/connection.h"

namespace cob::db {

class Backend;

namespace postgres {

// Whether the library was built with the PostgreSQL client.
bool available();

// "postgresql://..." or "postgres://..." (any case).
bool isServerName(const std::string& serverName);

// The server name with any password in it replaced by "***" (for messages).
std::string withoutPassword(const std::string& serverName);

// Connects; throws DatabaseError naming the server (never its password).
std::unique_ptr<Backend> open(const std::string& serverName, const ParamList& params);

// Runs a script of the server's own SQL (several statements, function bodies)
// on an open PostgreSQL connection, untranslated. Throws DatabaseError.
void runScript(Connection& c, const std::string& script);

// Runs one statement of the server's own SQL with text parameters $1, $2, ...
// (empty vector: none); the first column of the first row, "" when none or null.
std::string serverValue(Connection& c, const std::string& sql, const std::vector<std::string>& params = {});

// Whether the open connection is to a PostgreSQL server.
bool isPostgres(Connection& c);

}  // namespace postgres
}  // namespace cob::db
