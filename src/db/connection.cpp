/*
 * Implements the connection: open chooses a backend from the "SERVER NAME" parameter, either a
 * PostgreSQL server name or a "sqlite:" prefix followed by a path. The connect hooks run before
 * and after opening. Later calls reach the backend through backend(), which throws while closed.
 * Transaction starts a transaction on construction and rolls it back in its destructor unless
 * commit or rollback already ran.
 */
#include "db/connection.h"

#include <strings.h>

#include <atomic>

#include "core/errors.h"
#include "db/backend.h"
#include "db/postgres_backend.h"
#include "db/sqlite_internal.h"

namespace cob::db {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace {
std::atomic<unsigned long long> backendSerials{0};
}  // namespace

// The counter is incremented before use, so the first serial is 1 and 0 never equals any backend's
// serial.
Backend::Backend() : serial_(++backendSerials) {}

Connection::Connection() = default;
// Errors from close are swallowed because an exception leaving a destructor would terminate the
// program.
Connection::~Connection() {
    try {
        close();
    } catch (...) {
    }
}

std::string Connection::param(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? std::string() : it->second;
}

void Connection::open() {
    // When already open, it returns without running either hook.
    if (backend_) return;
    if (beforeConnect) beforeConnect(*this);
    std::string server = param("SERVER NAME");
    const std::string prefix = "sqlite:";
    if (postgres::isServerName(server)) {
        backend_ = postgres::open(server, params_);
    } else if (server.size() > prefix.size() && strncasecmp(server.c_str(), prefix.c_str(), prefix.size()) == 0) {
        backend_ = std::make_unique<SqliteBackend>(server.substr(prefix.size()), params_);
    } else {
        throw cob::DatabaseError("Unsupported server name '" + postgres::withoutPassword(server) +
                                 "': the supported forms are sqlite:/path/to/host.db (the embedded SQLite database) "
                                 "and postgresql://user@host:port/database (a PostgreSQL server)");
    }
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // A session that was not prepared is not used: the next open prepares it again.
            backend_.reset();
            throw;
        }
    }
}

void Connection::close() { backend_.reset(); }

bool Connection::connected() const { return backend_ != nullptr; }

void Connection::startTransaction() { backend().begin(); }
void Connection::commit() { backend().commit(); }
// Unlike commit, rollback on a closed connection does nothing instead of throwing.
void Connection::rollback() {
    if (backend_) backend_->rollback();
}
bool Connection::inTransaction() const { return backend_ && backend_->inTransaction(); }

long Connection::execute(const std::string& sql) {
    Query q(*this);
    q.setSql(sql);
    return q.execSql();
}

Backend& Connection::backend() {
    if (!backend_) throw cob::DatabaseError("Connection is not open");
    return *backend_;
}

Transaction::Transaction(Connection& c) : c_(c) { c_.startTransaction(); }
Transaction::~Transaction() {
    if (!done_) {
        try {
            c_.rollback();
        } catch (...) {
        }
    }
}
void Transaction::commit() {
    c_.commit();
    done_ = true;
}
void Transaction::rollback() {
    // done_ is set first, so a rollback that throws is not tried again by the destructor.
    done_ = true;
    c_.rollback();
}

}  // namespace cob::db
