// `cobranca host criar` end to end, when the command has been built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sqlite_fixture.h"

namespace cob::hostdb::test {
namespace {

// Outcome of one shell command: `status` is the exit code, or -1 when the command could not be
// started or did not exit normally; `output` holds stdout and stderr interleaved.
struct CommandResult {
    int status;
    std::string output;
};

// Appends " 2>&1" so error messages are captured too, then reads the pipe in 512-byte chunks until
// EOF. The status stays -1 if popen fails or the child ended without a normal exit (for example,
// killed by a signal); otherwise it is the exit code decoded from pclose's wait status.
CommandResult run(const std::string& command) {
    CommandResult r{-1, {}};
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Four runs against one database file, each seeing what the previous one left: create with demo
// data, refuse a second create, replace with an empty schema, then fail when no database is named.
TEST(HostCriarCommand, CreatesRefusesAndReplaces) {
    const std::string binary = std::string(COBRANCA_BINARY_DIR) + "/cobranca";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "the cobranca command is not built";
    TempDir dir;
    const std::string db = dir.file("host.db");
    // Clears the password and database variables the test process might carry and points the
    // config at the temp directory. That way the generated password is written there, and the
    // final run gets no database from the environment.
    const std::string env = "env -u COBRANCA_ROLE_PASSWORD -u COBRANCA_BANCO_DADOS COBRANCA_CONFIG='" +
                            dir.file("cobranca.conf") + "' ";
    const std::string criar = env + "'" + binary + "' host criar --banco-dados 'sqlite:" + db + "'";

    CommandResult first = run(criar + " --demo");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Db(db).value("SELECT COUNT(*) FROM ZELTA_FIS__EMPRESA"), "3");
    // The generated password is stored, never printed.
    std::ifstream conf(dir.file("cobranca.conf"));
    // Takes the text after the first '=' of the role_password line and strips leading spaces, so
    // "role_password = X" yields "X". If no such line exists, the password stays empty and the
    // size check fails.
    std::string line, password;
    while (std::getline(conf, line))
        if (line.rfind("role_password", 0) == 0) password = line.substr(line.find('=') + 1);
    password.erase(0, password.find_first_not_of(' '));
    ASSERT_EQ(password.size(), 29u);
    EXPECT_EQ(first.output.find(password), std::string::npos) << first.output;

    // Without --substituir, creating over an existing database must fail, name that option in its
    // message and keep the three demo companies.
    CommandResult again = run(criar);
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.output.find("--substituir"), std::string::npos) << again.output;
    EXPECT_EQ(Db(db).value("SELECT COUNT(*) FROM ZELTA_FIS__EMPRESA"), "3");

    // --substituir without --demo rebuilds the bare schema, so the company count drops to 0.
    CommandResult replaced = run(criar + " --substituir");
    ASSERT_EQ(replaced.status, 0) << replaced.output;
    EXPECT_EQ(Db(db).value("SELECT COUNT(*) FROM ZELTA_FIS__EMPRESA"), "0");

    CommandResult missing = run(env + "'" + binary + "' host criar");
    EXPECT_NE(missing.status, 0);
}

}  // namespace
}  // namespace cob::hostdb::test
