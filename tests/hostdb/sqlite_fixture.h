#pragma once
// A fresh host database in a temporary folder, reached through plain SQLite
// handles with the host routines installed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostdb/host_database.h"

#include "support/temp_dir.h"

namespace cob::hostdb::test {

inline const char* kRolePassword = "ROLEPASSWORDFORTESTS000000001";

using TempDir = cob::testing_support::TempDir;

// An open connection with the routines registered.
class Db {
public:
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        installHostRoutines(db_);
    }
    ~Db() {
        releaseHostRoutines(db_);
        sqlite3_close(db_);
    }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* get() const { return db_; }

    // The first column of the first row as text ("NULL" for null); throws on error.
    std::string value(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        int rc = sqlite3_step(st);
        std::string out;
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        } else if (rc == SQLITE_DONE) {
            out = "<no row>";
        } else {
            std::string msg = sqlite3_errmsg(db_);
            sqlite3_finalize(st);
            throw std::runtime_error(msg);
        }
        sqlite3_finalize(st);
        return out;
    }

    // The error text of a statement that must fail; "" when it succeeded.
    std::string error(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        return rc == SQLITE_OK ? std::string() : msg;
    }

    void exec(const std::string& sql) {
        std::string e = error(sql);
        if (!e.empty()) throw std::runtime_error(e);
    }

private:
    sqlite3* db_ = nullptr;
};

class HostDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file("host.db");
        createHostDatabase(path_, true, false, kRolePassword);
    }
    TempDir dir_;
    std::string path_;
};

}  // namespace cob::hostdb::test
