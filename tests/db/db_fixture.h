#pragma once
// A fresh database behind a Connection — SQLite in a temporary folder, or a
// database of its own on the tests' PostgreSQL server — and a compact
// rendering of result rows for the tests to compare.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "db/connection.h"

#include "support/postgres_server.h"
#include "support/temp_dir.h"

namespace cob::db::test {

using TempFolder = cob::testing_support::TempDir;

// "null", numbers as %.15g, date-times as yyyy-mm-dd hh:nn:ss, text as is.
inline std::string render(const Variant& v) {
    if (v.isNullOrEmpty()) return "null";
    if (v.isDateTime()) return v.toDateTime().format("yyyy-mm-dd hh:nn:ss");
    if (v.isNumeric()) {
        char b[64];
        std::snprintf(b, sizeof b, "%.15g", v.toDouble());
        return b;
    }
    return v.toString();
}

using cob::testing_support::Engine;

class DbTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::unique_ptr<cob::testing_support::PostgresDatabase> pg;
    Connection c;

    virtual Engine engine() const { return Engine::Sqlite; }
    bool onPostgres() const { return engine() == Engine::Postgres; }

    // The server name of a fresh database of the test's engine; "" (and the
    // test skipped) when PostgreSQL is not there.
    std::string freshServerName() {
        if (!onPostgres()) return "sqlite:" + dir.file("host.db");
        pg = std::make_unique<cob::testing_support::PostgresDatabase>();
        if (!pg->available()) return "";
        return pg->serverName();
    }

    void SetUp() override {
        std::string server = freshServerName();
        if (server.empty())
            GTEST_SKIP() << "PostgreSQL is not available: " << cob::testing_support::PostgresServer::unavailableReason();
        c.setParam("SERVER NAME", server);
        c.setParam("USER NAME", "zelta$admin");
        c.open();
    }
    void TearDown() override { c.close(); }

    void exec(const std::string& sql) { c.execute(sql); }

    // Another connection to the test's database, opened (with a lock wait of
    // its own when one is given).
    void openAnother(Connection& other, const char* lockTimeout = nullptr) {
        other.setParam("SERVER NAME", c.param("SERVER NAME"));
        if (lockTimeout) other.setParam("LOCK TIMEOUT", lockTimeout);
        other.open();
    }

    // Rows as "a|b|c" lines.
    std::vector<std::string> rows(Query& q) {
        std::vector<std::string> out;
        q.open();
        for (; !q.eof(); q.next()) {
            std::string line;
            for (std::size_t i = 0; i < q.fields().size(); ++i) line += (i ? "|" : "") + render(q.field(static_cast<int>(i)));
            out.push_back(line);
        }
        q.close();
        return out;
    }
    std::vector<std::string> rows(const std::string& sql) {
        Query q(c);
        q.setSql(sql);
        return rows(q);
    }
    // The single value of a one-row, one-column select.
    std::string value(const std::string& sql) {
        auto r = rows(sql);
        if (r.size() != 1) return "<" + std::to_string(r.size()) + " rows>";
        return r[0];
    }
    // The database error a statement raises ("" when none).
    std::string errorOf(const std::string& sql) {
        try {
            Query q(c);
            q.setSql(sql);
            if (q.sql().find("SELECT") == 0 || q.sql().find("select") == 0) q.open();
            else q.execSql();
        } catch (const cob::DatabaseError& e) {
            return e.what();
        }
        return "";
    }
};

// The same tests on both backends: TEST_P on a fixture derived from this.
template <class Base>
class OnBoth : public Base, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return this->GetParam(); }
};

}  // namespace cob::db::test
