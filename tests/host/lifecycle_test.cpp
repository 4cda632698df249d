/*
 * Tests the library's host-facing lifecycle, both in process and through dlopen. libraryLoad
 * creates the global module and sets the date format. DBSyncXE parses a CRLF-separated key=value
 * text and connects. SetEmpresa switches the session company, and LibExit empties the global
 * references. Connection and other errors reach the user as message boxes, recorded by a headless
 * UI, instead of escaping as exceptions. The InProcess fixture installs that UI and loads the
 * library before each test and unloads it after, so every test starts from a freshly loaded
 * module.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cobranca.h"
#include "core/errors.h"
#include "core/format_settings.h"
#include "core/headless_ui.h"
#include "data/global_library.h"
#include "data/session_helpers.h"
#include "data_module/stand_in.h"
#include "host/export_guard.h"
#include "host/lifecycle.h"

using cob::testing_support::StandIn;

namespace {

class InProcess : public ::testing::Test {
protected:
    StandIn db;
    cob::HeadlessUi ui;
    std::unique_ptr<cob::ScopedUi> scopedUi;
    void SetUp() override {
        scopedUi = std::make_unique<cob::ScopedUi>(ui);
        // Setting a different format before loading makes the later check for dd/mm/yyyy prove
        // that libraryLoad itself sets it.
        cob::formatSettings().shortDateFormat = "yyyy-mm-dd";
        cob::host::libraryLoad();
    }
    void TearDown() override { cob::host::libraryUnload(); }
    // Reads the session's current company through the global module's connection, so
    // Global_Library must still be non-null when this is called.
    int company() { return cob::data::EmpresaAtual(cob::data::Global_Library->DBXConnection).toInt(); }
};

}  // namespace

TEST_F(InProcess, LoadCreatesTheModuleAndSetsTheDateFormat) {
    ASSERT_NE(cob::data::Global_Library, nullptr);
    EXPECT_EQ(cob::formatSettings().shortDateFormat, "dd/mm/yyyy");
    EXPECT_FALSE(cob::data::Global_Library->DBXConnection.connected());
    EXPECT_FALSE(cob::data::Global_Library->SQLconectionThreads.connected());
}

TEST_F(InProcess, DBSyncXEWithLowerCaseNamesAndNoCompany) {
    // Keys are lower case and separated by CRLF, and no DEFAULT COMPANY is given, so the company
    // reads 0 until SetEmpresa(12.0) makes it 12.
    const std::string text = "server name=sqlite:" + db.database() + "\r\nuser name=u\r\npassword=p";
    DBSyncXE(nullptr, nullptr, text.c_str());
    // The streamed box text is only evaluated when the expectation fails, that is, when boxes is
    // not empty, so front() is never taken on an empty list.
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    ASSERT_TRUE(cob::data::Global_Library->DBXConnection.connected());
    EXPECT_EQ(cob::data::Global_Library->DBXConnection.param("USER NAME"), "u");
    EXPECT_EQ(company(), 0);
    SetEmpresa(12.0);
    EXPECT_EQ(company(), 12);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(InProcess, DBSyncXETextIsWindows1252) {
    // "ç" is one byte in the host's code page; the path must arrive as UTF-8.
    const std::string text = "SERVER NAME=sqlite:" + db.file("nada/ma\xE7\xE3.db");
    // The folder nada does not exist, so the connection fails with exactly one box; the stored
    // SERVER NAME must still equal the UTF-8 path.
    DBSyncXE(nullptr, nullptr, text.c_str());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(cob::data::Global_Library->DBXConnection.param("SERVER NAME"), "sqlite:" + db.file("nada/maçã.db"));
}

TEST_F(InProcess, ConnectionErrorsBecomeAnErrorBoxNotAnException) {
    // An unreachable server gives one box with the error caption and icon and non-empty text, and
    // the connection stays closed.
    DBSyncXE(nullptr, nullptr, "SERVER NAME=oracle:inexistente\r\nDEFAULT COMPANY=1");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, ".:: Erro ::.");
    EXPECT_EQ(ui.boxes[0].icon, cob::MsgIcon::Error);
    EXPECT_FALSE(ui.boxes[0].text.empty());
    EXPECT_FALSE(cob::data::Global_Library->DBXConnection.connected());
    // A null text is taken as an empty server name: it fails like any bad connection and adds a
    // second box instead of crashing.
    DBSyncXE(nullptr, nullptr, nullptr);  // no text at all: an empty server name
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(InProcess, LibExitEmptiesTheReference) {
    // Load sets F_PesquisaGlobal7; LibExit must null it and Global_Library without showing any
    // box.
    EXPECT_NE(cob::host::F_PesquisaGlobal7, nullptr);
    LibExit();
    EXPECT_EQ(cob::data::Global_Library, nullptr);
    EXPECT_EQ(cob::host::F_PesquisaGlobal7, nullptr);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(ExportGuard, AbortIsSilentOtherErrorsShowTheirOwnText) {
    cob::HeadlessUi ui;
    cob::ScopedUi scoped(ui);
    // Each exportGuard call returns normally: Abort shows nothing, UserError shows its own
    // message, and a thrown non-exception value such as 42 shows the generic text.
    cob::host::exportGuard([] { throw cob::Abort(); });
    EXPECT_TRUE(ui.boxes.empty());
    cob::host::exportGuard([] { throw cob::UserError("Tipo de dado inválido!"); });
    cob::host::exportGuard([] { throw 42; });
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Tipo de dado inválido!");
    EXPECT_EQ(ui.boxes[0].caption, ".:: Erro ::.");
    EXPECT_EQ(ui.boxes[1].text, "Erro desconhecido.");
}

// The real library, loaded like a host loads it. Its boxes are recorded in
// the file named by COBRANCA_UI_REGISTRO.
TEST(LoadedLibrary, SessionExportsThroughDlopen) {
    StandIn db;
    const std::string registry = db.file("ui.txt");
    ::setenv("COBRANCA_UI_REGISTRO", registry.c_str(), 1);
    void* h = dlopen((std::string(COBRANCA_BINARY_DIR) + "/libcobranca.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto dbsync = reinterpret_cast<decltype(&DBSyncXE)>(dlsym(h, "DBSyncXE"));
    auto setEmpresa = reinterpret_cast<decltype(&SetEmpresa)>(dlsym(h, "SetEmpresa"));
    auto libExit = reinterpret_cast<decltype(&LibExit)>(dlsym(h, "LibExit"));
    ASSERT_TRUE(dbsync && setEmpresa && libExit);

    const std::string text = "SERVER NAME=sqlite:" + db.database() + "\r\nDEFAULT COMPANY=3";
    dbsync(nullptr, nullptr, text.c_str());
    setEmpresa(5);
    std::ifstream in(registry);
    // A successful connect followed by a company switch must leave the registry file empty.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");

    dbsync(nullptr, nullptr, "SERVER NAME=oracle:inexistente");
    std::ifstream again(registry);
    std::string line;
    ASSERT_TRUE(std::getline(again, line));
    // The failed connect writes a line that starts with the kind error, then the caption, each
    // field ending in a tab.
    EXPECT_EQ(line.rfind("error\t.:: Erro ::.\t", 0), 0u) << line;

    // libExit is called before dlclose because the function pointer points into the mapped
    // library.
    libExit();
    dlclose(h);
    ::unsetenv("COBRANCA_UI_REGISTRO");
}
