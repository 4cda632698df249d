#pragma once
// A fresh host database stand-in in a temporary folder, with the role password
// known to the test through the environment (never the user's own settings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hostdb/host_database.h"

namespace cob::testing_support {

inline constexpr const char* kTestRolePassword = "TESTEROLE0123456789ABCDEFGHIJ";

class StandIn {
public:
    explicit StandIn(bool demo = false) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cobranca-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        ::setenv("COBRANCA_CONFIG", (dir_ / "cobranca.conf").c_str(), 1);
        ::setenv("COBRANCA_ROLE_PASSWORD", kTestRolePassword, 1);
        cob::hostdb::install();
        cob::hostdb::createHostDatabase(database(), demo, true, kTestRolePassword);
    }
    ~StandIn() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string database() const { return (dir_ / "host.db").string(); }
    std::string serverName() const { return "sqlite:" + database(); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace cob::testing_support
