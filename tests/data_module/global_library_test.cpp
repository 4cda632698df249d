/*
 * Tests the global library: the parameter-text parsers ValorParametro and CodigoEmpresaPadrao, how
 * Conecta opens the main connection and prepares the session, how the thread connection takes over
 * the main parameters, daily log writing by SaveLog, and the rule GlobalLibraryScope follows for
 * the process-wide Global_Library pointer. Each connecting test builds a StandIn first. Its
 * constructor puts the role password and config path in the environment and creates the host
 * database that the connection text names. Tests that change Global_Library set it back to null
 * before they end, because the scope test expects it null on entry.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/errors.h"
#include "data/global_library.h"
#include "data/session_helpers.h"
#include "data_module/stand_in.h"

using cob::data::GlobalLibraryScope;
using cob::data::TGlobal_Library;
using cob::testing_support::StandIn;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string params(const StandIn& db, const std::string& company) {
    return "SERVER NAME=" + db.serverName() + "\r\nUSER NAME=zelta\r\nPASSWORD=x\r\nDEFAULT COMPANY=" + company;
}

}  // namespace

// Each case gives parameter text, a name to look up and the expected value. Names match regardless
// of case, and lines may end in CR, LF or both. Only the first '=' splits name from value, so
// 'PASSWORD=x=y' gives 'x=y'. A missing name or an empty text gives an empty string.
TEST(ValorParametro, NamesAreCaseInsensitiveAndValuesFollowTheFirstEquals) {
    struct Case {
        std::string text, name, expected;
    } cases[] = {
        {"SERVER NAME=a\r\nUSER NAME=b", "USER NAME", "b"},
        {"server name=a\r\nuser name=b", "SERVER NAME", "a"},
        {"A=1\rB=2\nC=3", "B", "2"},
        {"A=1\rB=2\nC=3", "C", "3"},
        {"PASSWORD=x=y", "PASSWORD", "x=y"},
        {"A=1\r\n\r\nB=", "B", ""},
        {"A=1", "DEFAULT COMPANY", ""},
        {"", "A", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cob::data::ValorParametro(c.text, c.name), c.expected) << c.text << " / " << c.name;
}

// Surrounding spaces are ignored, and empty or non-numeric text maps to zero instead of throwing.
TEST(CodigoEmpresaPadrao, NumbersInTheLibrarySettingsAndZeroOtherwise) {
    EXPECT_EQ(cob::data::CodigoEmpresaPadrao("12"), 12.0);
    EXPECT_EQ(cob::data::CodigoEmpresaPadrao(" 7 "), 7.0);
    EXPECT_EQ(cob::data::CodigoEmpresaPadrao(""), 0.0);
    EXPECT_EQ(cob::data::CodigoEmpresaPadrao("doze"), 0.0);
}

// For each parameter shape, the company the session reports must be the DEFAULT COMPANY number, or
// 0 when it is absent or not a number. The main connection must be open and the thread connection
// must stay closed.
TEST(GlobalLibrary, SessionCompanyComesFromDefaultCompany) {
    StandIn db;
    struct Case {
        std::string text;
        int company;
    } cases[] = {
        {params(db, "12"), 12},
        {params(db, ""), 0},
        {params(db, "abc"), 0},
        {"SERVER NAME=" + db.serverName(), 0},  // no DEFAULT COMPANY line at all
        {"server name=" + db.serverName() + "\ndefault company=5", 5},  // lower-case names, LF
    };
    // A fresh library for each case, so no connection state carries over between cases.
    for (const Case& c : cases) {
        TGlobal_Library lib;
        lib.Conecta(c.text);
        EXPECT_TRUE(lib.DBXConnection.connected());
        EXPECT_EQ(cob::data::EmpresaAtual(lib.DBXConnection).toInt(), c.company) << c.text;
        EXPECT_FALSE(lib.SQLconectionThreads.connected());
    }
}

TEST(GlobalLibrary, SessionPreparationStatementsInOrder) {
    StandIn db;
    TGlobal_Library lib;
    std::vector<std::string> sent;
    // The hook sees each statement's text before it runs, so the order of session preparation can
    // be recorded.
    lib.DBXConnection.statementHook = [&](const std::string& sql) { sent.push_back(sql); };
    lib.Conecta(params(db, "3"));
    // Exactly three statements are expected: enabling the role with its password, setting the NLS
    // parameters, then setting the company through a bound parameter rather than inside the text.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].rfind("SET ROLE ZELTA_USER IDENTIFIED BY ", 0), 0u);
    EXPECT_EQ(sent[1], "BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(sent[2], "BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
}

// With the variable removed, Conecta must throw a UserError whose message names the variable, and
// it must leave the main connection closed.
TEST(GlobalLibrary, MissingRolePasswordSaysHowToConfigureIt) {
    StandIn db;
    ::unsetenv("COBRANCA_ROLE_PASSWORD");
    TGlobal_Library lib;
    try {
        lib.Conecta(params(db, "1"));
        FAIL() << "connected without a role password";
    } catch (const cob::UserError& e) {
        EXPECT_NE(std::string(e.what()).find("COBRANCA_ROLE_PASSWORD"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(lib.DBXConnection.connected());
}

// A password that the role rejects must fail the connection. Whatever exception comes out, its
// message must not contain the password text.
TEST(GlobalLibrary, WrongRolePasswordNeverAppearsInTheError) {
    StandIn db;
    const std::string wrong = "ERRADA0000000000000000000000Z";
    ::setenv("COBRANCA_ROLE_PASSWORD", wrong.c_str(), 1);
    TGlobal_Library lib;
    try {
        lib.Conecta(params(db, "1"));
        FAIL() << "connected with a wrong role password";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << e.what();
    }
    EXPECT_FALSE(lib.DBXConnection.connected());
}

// A value with spaces and a semicolon must be refused as a UserError before any statement reaches
// the hook, so it never enters the SET ROLE text.
TEST(GlobalLibrary, RolePasswordThatIsNotAPlainWordIsRefusedBeforeSending) {
    StandIn db;
    ::setenv("COBRANCA_ROLE_PASSWORD", "X; DROP ROLE ZELTA_USER", 1);
    TGlobal_Library lib;
    bool sent = false;
    lib.DBXConnection.statementHook = [&](const std::string&) { sent = true; };
    EXPECT_THROW(lib.Conecta(params(db, "1")), cob::UserError);
    EXPECT_FALSE(sent);
}

// Calls the before-connect handler directly, with no database. The thread connection's earlier
// parameters are replaced by the main ones, so RowsetSize is gone. EnableBCD is forced to False,
// and the connection is not opened.
TEST(GlobalLibrary, SecondConnectionCopiesTheMainParametersWithoutBcd) {
    TGlobal_Library lib;
    lib.DBXConnection.setParam("SERVER NAME", "sqlite:/nada.db");
    lib.DBXConnection.setParam("DEFAULT COMPANY", "9");
    lib.SQLconectionThreads.setParam("RowsetSize", "20");
    lib.SQLconectionThreadsBeforeConnect(lib.SQLconectionThreads);
    EXPECT_EQ(lib.SQLconectionThreads.param("SERVER NAME"), "sqlite:/nada.db");
    EXPECT_EQ(lib.SQLconectionThreads.param("DEFAULT COMPANY"), "9");
    EXPECT_EQ(lib.SQLconectionThreads.param("EnableBCD"), "False");
    EXPECT_EQ(lib.SQLconectionThreads.param("RowsetSize"), "");
    EXPECT_FALSE(lib.SQLconectionThreads.connected());
}

// SetEmpresa changes the company the session reports but leaves the DEFAULT COMPANY parameter
// unchanged.
TEST(GlobalLibrary, SetEmpresaSwitchesTheSessionCompanyOnly) {
    StandIn db;
    TGlobal_Library lib;
    lib.Conecta(params(db, "12"));
    lib.SetEmpresa(7);
    EXPECT_EQ(cob::data::EmpresaAtual(lib.DBXConnection).toInt(), 7);
    EXPECT_EQ(lib.DBXConnection.param("DEFAULT COMPANY"), "12");
}

class SaveLogTest : public ::testing::Test {
protected:
    StandIn dir;  // only its temporary folder is used
    TGlobal_Library lib;
    void SetUp() override {
        lib.logFolderOverride = dir.file("LogPDV");
        lib.clock = [] { return cob::DateTime::fromDateTime(2024, 3, 5, 10, 11, 12); };
    }
};

// With an empty second argument, the file name is a fixed prefix plus the clock's two-digit year,
// month and day. The INICIO and FIM lines are written bare, and FIM is followed by an extra blank
// line. Other lines get a day/month/year time stamp.
TEST_F(SaveLogTest, DailyFileAndLineForms) {
    lib.SaveLog("INICIO do caixa", "");
    lib.SaveLog("venda 1", "");
    lib.SaveLog("FIM do caixa", "");
    EXPECT_EQ(slurp(dir.file("LogPDV/Notificacoes_240305.txt")),
              "INICIO do caixa\r\n05/03/2024 10:11:12 - venda 1\r\nFIM do caixa\r\n\r\n");
    // A named log puts that name directly before the same date part. The expected content holds
    // the accented letters as single escaped bytes.
    lib.SaveLog("ação", "Caixa");
    EXPECT_EQ(slurp(dir.file("LogPDV/Caixa240305.txt")), "05/03/2024 10:11:12 - a\xE7\xE3o\r\n");
}

// A regular file sits where the folder's parent should be, so creating the folder fails. SaveLog
// must swallow that failure and create nothing.
TEST_F(SaveLogTest, FolderThatCannotBeCreatedWritesNothingQuietly) {
    std::ofstream(dir.file("arquivo")) << "x";
    lib.logFolderOverride = dir.file("arquivo/LogPDV");
    EXPECT_NO_THROW(lib.SaveLog("msg", ""));
    EXPECT_FALSE(std::filesystem::exists(dir.file("arquivo/LogPDV")));
}

// Without an override, the folder is LogPDV beside the running executable, located through
// /proc/self/exe, with a trailing slash.
TEST(GlobalLibrary, DefaultLogFolderIsBesideTheExecutable) {
    TGlobal_Library lib;
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(lib.logFolder(), (exe.parent_path() / "LogPDV").string() + "/");
}

// The scope creates and installs a temporary library only when Global_Library is null, and it
// uninstalls that library on exit. When a library is already installed, the scope borrows it and
// leaves the pointer as it was.
TEST(GlobalLibraryScope, TemporaryInstanceOnlyWhenEmpty) {
    ASSERT_EQ(cob::data::Global_Library, nullptr);
    {
        GlobalLibraryScope scope;
        EXPECT_TRUE(scope.createdHere());
        EXPECT_EQ(cob::data::Global_Library, &scope.library());
    }
    EXPECT_EQ(cob::data::Global_Library, nullptr);

    TGlobal_Library mine;
    cob::data::Global_Library = &mine;
    {
        GlobalLibraryScope scope;
        EXPECT_FALSE(scope.createdHere());
        EXPECT_EQ(&scope.library(), &mine);
    }
    EXPECT_EQ(cob::data::Global_Library, &mine);  // not freed: not ours
    cob::data::Global_Library = nullptr;
}
