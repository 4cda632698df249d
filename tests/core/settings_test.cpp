/*
 * Checks settings lookup. Settings come from a key = value file whose path is named by
 * COBRANCA_CONFIG, and a COBRANCA_ variable per key overrides the file. storeSetting rewrites the
 * file. The fixture sets and clears these variables, so each test starts from a fresh temporary
 * folder and no override.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "core/settings.h"
#include "test_files.h"

namespace cob {
namespace {

// SetUp points COBRANCA_CONFIG into the test's own folder. TearDown unsets both variables so later
// tests fall back to the default path and see no leftover override.
class Settings : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::string file = dir.file("conf/cobranca.conf");
    void SetUp() override { setenv("COBRANCA_CONFIG", file.c_str(), 1); }
    void TearDown() override {
        unsetenv("COBRANCA_CONFIG");
        unsetenv("COBRANCA_ROLE_PASSWORD");
    }
};

TEST_F(Settings, EnvironmentBeforeFile) {
    EXPECT_EQ(settingsFilePath(), file);
    std::filesystem::create_directories(dir.file("conf"));
    // The file shows three rules: lines starting with # are comments, spaces around keys and
    // values are trimmed, and a # inside a value is kept.
    testing_support::spit(file, "# comentário\n  role_password = DO#ARQUIVO  \nplug_url=http://x\n");
    EXPECT_EQ(setting("role_password"), "DO#ARQUIVO");
    EXPECT_EQ(setting("plug_url"), "http://x");
    EXPECT_EQ(setting("ausente"), std::nullopt);
    // The variable is COBRANCA_ followed by the key in capitals, and it takes precedence over the
    // file's value.
    setenv("COBRANCA_ROLE_PASSWORD", "DO_AMBIENTE", 1);
    EXPECT_EQ(setting("role_password"), "DO_AMBIENTE");
}

// Storing an existing key replaces its value in place, so the file keeps its first order: token
// first, then outro. The file is left readable and writable by its owner only (0600).
TEST_F(Settings, StoreReplacesAndKeepsTheFilePrivate) {
    storeSetting("token", "abc");
    storeSetting("outro", "1");
    storeSetting("token", "def");
    EXPECT_EQ(setting("token"), "def");
    EXPECT_EQ(setting("outro"), "1");
    EXPECT_EQ(testing_support::slurp(file), "token = def\noutro = 1\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Settings, NoFileMeansNoSetting) { EXPECT_EQ(setting("token"), std::nullopt); }

}  // namespace
}  // namespace cob
