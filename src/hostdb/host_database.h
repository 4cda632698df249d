#pragma once
// The host database stand-in: an embedded SQLite database with the host ERP's
// tables, sequences, role and routines, for machines without the host's server.
//
// Host objects SCHEMA.OBJECT are tables SCHEMA__OBJECT; host routines
// SCHEMA.PKG.FUNC are SQL functions SCHEMA__PKG__FUNC registered on every
// connection by install(); session state (current company, role, the last
// value drawn from each sequence) belongs to the connection.
#include <string>

struct sqlite3;

namespace cob::hostdb {

// Registers the host routines on every SQLite connection the database layer
// opens from now on. Calling it again does nothing.
void install();

// Registers the host routines on one connection (what install() does for each).
void installHostRoutines(sqlite3* db);
// Finalizes the statements the routines keep prepared on the handle: call it
// before closing a handle the routines were installed on.
void releaseHostRoutines(sqlite3* db);
// Creates the indexes that call the database layer's functions when the
// titles table lacks them (a database made before them, or one whose indexes a
// client without those functions dropped to write the titles).
void ensureFunctionIndexes(sqlite3* db);

// Creates a host database at `path`: schema, sequences, role password hash and,
// with `demo`, the demonstration data. An existing file is refused (UserError)
// unless `overwrite`; the new database replaces it only once it is complete.
// The role password comes from the "role_password" setting; when none is
// configured a new one is generated and stored as that setting.
void createHostDatabase(const std::string& path, bool demo, bool overwrite);

// The same with the role password given.
void createHostDatabase(const std::string& path, bool demo, bool overwrite,
                        const std::string& rolePassword);

// The stand-in on a PostgreSQL server ("postgresql://user@host:port/database"):
// the same tables, sequences, routines, triggers and, with `demo`, data, in
// the schema zelta_host of that database (which every later session of the
// database then searches). An existing stand-in there is refused (UserError)
// unless `overwrite`; everything is made in one transaction. Needs the right
// to create schemas and the extension pgcrypto, and to alter the database.
void createPostgresHostDatabase(const std::string& serverName, bool demo, bool overwrite,
                                const std::string& rolePassword);
bool isPostgresServerName(const std::string& serverName);

// The database file named by a server name: "sqlite:/path/host.db" or a plain
// path. Throws UserError for another kind of server.
std::string databasePathFromServerName(const std::string& serverName);

// The role password for a new database: the setting, or a new generated one
// stored as the setting.
std::string rolePasswordForNewDatabase();

// 29 characters, upper-case letters and digits, from the system's secure
// random source.
std::string generateRolePassword();

// Salted, iterated hash of a role password (PBKDF2-HMAC-SHA256), and its check.
std::string hashRolePassword(const std::string& password);
bool verifyRolePassword(const std::string& password, const std::string& storedHash);

// Stores the hash of `password` as the password of role ZELTA_USER.
void setRolePassword(sqlite3* db, const std::string& password);

// The scripts compiled into the library.
const char* schemaScript();
const char* demoDataScript();

// Session state of a connection, for tests and tools.
void setSessionUser(sqlite3* db, const std::string& user);
bool roleEnabled(sqlite3* db);

}  // namespace cob::hostdb
