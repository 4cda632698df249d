#pragma once
// The embedded SQLite backend: server name "sqlite:/path/to/host.db" (the file is
// created when missing; "sqlite::memory:" gives a private in-memory database).
// Optional connection parameter "LOCK TIMEOUT": milliseconds to wait for another
// process's lock (default 30000).
#include <functional>

struct sqlite3;

namespace cob::db {

class Connection;

// Runs on every SQLite handle just opened, after the Oracle functions are
// registered and before the after-connect hook. The host stand-in installs its
// routines (sequences, role, packages) through this.
void addSqliteInitializer(std::function<void(sqlite3*)> init);
// Runs on every SQLite handle just before it closes, once the connection's own
// statements are finalized: the host stand-in finalizes the ones its routines
// keep prepared (a handle with statements open cannot close).
void addSqliteFinalizer(std::function<void(sqlite3*)> fini);

// Runs while a transaction of the library's own still holds the write lock:
// just before it commits, and right after its work was rolled back (the whole
// transaction, or a PL/SQL block to its savepoint). What it writes then
// outlives the rollback. The stand-in keeps its sequences this way: a value
// drawn inside a transaction that is rolled back is never drawn again.
void addSqliteTransactionKeeper(std::function<void(sqlite3*)> keeper);

// The open connection's SQLite handle; throws DatabaseError when not connected.
sqlite3* sqliteHandle(Connection& c);

}  // namespace cob::db
