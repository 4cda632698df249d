#pragma once
// The PostgreSQL server of the tests. Under CTest a fixture starts one for the
// whole run (COBRANCA_TEST_POSTGRES_DIR names its folder); a test program run
// by hand starts its own on first use and stops it when it exits. Each test
// works in a database of its own. Where PostgreSQL is not installed the tests
// that need it skip, saying why.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "db/connection.h"
#include "db/postgres_backend.h"

namespace cob::testing_support {

class PostgresServer {
public:
    // The server, or nullptr with the reason in unavailableReason().
    static PostgresServer* instance() {
        static std::unique_ptr<PostgresServer> server = start();
        return server.get();
    }
    static std::string& unavailableReason() {
        static std::string reason;
        return reason;
    }

    // The login of the tests' connections: the host's user name, owner of
    // the databases the tests make.
    static constexpr const char* kUser = "zelta$admin";

    // Server name of the maintenance database.
    const std::string& url() const { return url_; }

    // A new empty database; its server name.
    std::string createDatabase(std::string& name) {
        static std::atomic<int> counter{0};
        name = "cob_t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        maintenance("CREATE DATABASE " + name + " TEMPLATE template0 OWNER \"zelta$admin\"");
        // postgresql://postgres@host:port/postgres -> postgresql://zelta%24admin@host:port/name
        std::string hostPart = url_.substr(url_.find('@') + 1);
        hostPart = hostPart.substr(0, hostPart.rfind('/') + 1);
        return "postgresql://zelta%24admin@" + hostPart + name;
    }
    void dropDatabase(const std::string& name) {
        try {
            maintenance("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        } catch (...) {
        }
    }

    // Runs a statement of the server's own SQL on the maintenance database.
    std::string maintenance(const std::string& sql) {
        if (!admin_.connected()) {
            admin_.setParam("SERVER NAME", url_);
            admin_.open();
        }
        return cob::db::postgres::serverValue(admin_, sql);
    }

    ~PostgresServer() {
        admin_.close();
        if (own_) std::system((script() + " stop '" + dir_ + "' >/dev/null 2>&1").c_str());
    }

private:
    std::string dir_, url_;
    bool own_ = false;
    cob::db::Connection admin_;

    static std::string script() { return std::string(COBRANCA_SOURCE_DIR) + "/tests/support/postgres-test-server.sh"; }

    static std::string read(const std::string& file) {
        std::ifstream f(file);
        std::string line;
        std::getline(f, line);
        return line;
    }

    static std::unique_ptr<PostgresServer> start() {
        auto s = launch();
        if (!s) return s;
        try {
            s->maintenance(
                "DO $$ BEGIN CREATE ROLE \"zelta$admin\" LOGIN; "
                "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
        } catch (const std::exception& e) {
            unavailableReason() = std::string("the test server refused its role: ") + e.what();
            return nullptr;
        }
        return s;
    }

    static std::unique_ptr<PostgresServer> launch() {
        if (!cob::db::postgres::available()) {
            unavailableReason() = "the library was built without the PostgreSQL client (libpq-dev)";
            return nullptr;
        }
        auto s = std::make_unique<PostgresServer>();
        if (const char* shared = std::getenv("COBRANCA_TEST_POSTGRES_DIR"); shared && *shared) {
            s->dir_ = shared;
            s->url_ = read(s->dir_ + "/url");
            if (s->url_.empty()) {
                unavailableReason() = read(s->dir_ + "/unavailable");
                if (unavailableReason().empty()) unavailableReason() = "the test server of this run did not start";
                return nullptr;
            }
            return s;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "cobranca-pg-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            unavailableReason() = "mkdtemp failed";
            return nullptr;
        }
        s->dir_ = pattern;
        s->own_ = true;
        std::system((script() + " start '" + s->dir_ + "' >/dev/null 2>&1").c_str());
        s->url_ = read(s->dir_ + "/url");
        if (s->url_.empty()) {
            unavailableReason() = read(s->dir_ + "/unavailable");
            if (unavailableReason().empty()) unavailableReason() = "the test server did not start";
            return nullptr;
        }
        return s;
    }

public:
    PostgresServer() = default;
};

// The backend a test runs on, where a fixture takes it as a parameter.
enum class Engine { Sqlite, Postgres };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "sqlite" : "postgresql";
}

#define COB_ON_BOTH_BACKENDS(Fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture,                                                                 \
                             ::testing::Values(::cob::testing_support::Engine::Sqlite,                          \
                                               ::cob::testing_support::Engine::Postgres),                       \
                             ::cob::testing_support::engineName)

// A database of its own for one test; dropped at the end.
class PostgresDatabase {
public:
    PostgresDatabase() {
        server_ = PostgresServer::instance();
        if (server_) url_ = server_->createDatabase(name_);
    }
    ~PostgresDatabase() {
        if (server_ && !name_.empty()) server_->dropDatabase(name_);
    }
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool available() const { return server_ != nullptr; }
    const std::string& serverName() const { return url_; }
    const std::string& name() const { return name_; }

private:
    PostgresServer* server_ = nullptr;
    std::string name_, url_;
};

}  // namespace cob::testing_support
