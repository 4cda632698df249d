#pragma once
// A fresh host database stand-in — in a temporary folder, or in a database of
// its own on the tests' PostgreSQL server — with the role password known to
// the test through the environment (never the user's own settings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hostdb/host_database.h"
#include "support/postgres_server.h"

namespace cob::testing_support {

inline constexpr const char* kTestRolePassword = "TESTEROLE0123456789ABCDEFGHIJ";

class StandIn {
public:
    explicit StandIn(bool demo = false, Engine engine = Engine::Sqlite) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cobranca-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        ::setenv("COBRANCA_CONFIG", (dir_ / "cobranca.conf").c_str(), 1);
        ::setenv("COBRANCA_ROLE_PASSWORD", kTestRolePassword, 1);
        cob::hostdb::install();
        if (engine == Engine::Postgres) {
            pg_ = std::make_unique<PostgresDatabase>();
            if (pg_->available())
                cob::hostdb::createPostgresHostDatabase(pg_->serverName(), demo, true, kTestRolePassword);
            return;
        }
        cob::hostdb::createHostDatabase(database(), demo, true, kTestRolePassword);
    }
    // False (the test to be skipped, skipReason() saying why) when the
    // PostgreSQL server asked for is not there.
    bool available() const { return !pg_ || pg_->available(); }
    static std::string skipReason() {
        return "PostgreSQL is not available: " + PostgresServer::unavailableReason();
    }
    bool onPostgres() const { return pg_ != nullptr; }
    ~StandIn() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string database() const { return (dir_ / "host.db").string(); }
    std::string serverName() const { return pg_ ? pg_->serverName() : "sqlite:" + database(); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<PostgresDatabase> pg_;
};

}  // namespace cob::testing_support
