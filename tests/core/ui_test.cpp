/*
 * Checks the Ui ports. HeadlessUi replays scripted answers and records each box, dialog and
 * progress call. currentUi, ScopedUi and setCurrentUi switch the process-wide Ui and fall back to
 * a ConsoleUi. ConsoleUi logs boxes to a registry file and answers on its own when options or the
 * lack of a terminal say so.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "core/console_ui.h"
#include "core/headless_ui.h"
#include "test_files.h"

namespace cob {
namespace {

// Scripted answers are used in order. After they run out, a question gets No, an Ok box gets Ok
// and an Abort/Retry box gets Abort. Setting defaultAnswer changes what later questions get.
TEST(HeadlessUi, ScriptedAnswersThenDefaults) {
    HeadlessUi ui;
    ui.answers = {AnsYes, AnsCancel};
    EXPECT_EQ(ui.messageBox("q1", "c", MsgIcon::Question, BtnYes | BtnNo), AnsYes);
    EXPECT_EQ(ui.messageBox("q2", "c", MsgIcon::Question, BtnOk | BtnCancel), AnsCancel);
    EXPECT_EQ(ui.messageBox("q3", "c", MsgIcon::Question, BtnYes | BtnNo), AnsNo);
    EXPECT_EQ(ui.messageBox("i", "c", MsgIcon::Information, BtnOk), AnsOk);
    EXPECT_EQ(ui.messageBox("r", "c", MsgIcon::Error, BtnAbort | BtnRetry), AnsAbort);
    ui.defaultAnswer = AnsYes;
    EXPECT_EQ(ui.messageBox("q4", "c", MsgIcon::Question, BtnYes | BtnNo), AnsYes);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"q1", "q2", "q3", "i", "r", "q4"}));
    EXPECT_EQ(ui.count(MsgIcon::Question), 4);
    EXPECT_EQ(ui.boxes[2].answer, AnsNo);
}

// openFiles is a script where nullopt means the user cancelled, and an empty script also cancels.
// Every dialog call is recorded, the save included, which makes three. progressPosition counts the
// steps since progressShow.
TEST(HeadlessUi, FileDialogsAndProgress) {
    HeadlessUi ui;
    ui.openFiles = {std::string("/tmp/a.ret"), std::nullopt};
    FileDialog d;
    d.title = "Abrir";
    EXPECT_EQ(ui.openFile(d), "/tmp/a.ret");
    EXPECT_EQ(ui.openFile(d), std::nullopt);
    EXPECT_EQ(ui.saveFile(d), std::nullopt);  // an empty script cancels
    EXPECT_EQ(ui.dialogs.size(), 3u);
    ui.progressShow("x");
    ui.progressSetMax(3);
    ui.progressStep();
    ui.progressStep();
    EXPECT_TRUE(ui.progressVisible);
    EXPECT_EQ(ui.progressPosition, 2);
    ui.progressHide();
    EXPECT_FALSE(ui.progressVisible);
}

// Nested scopes restore in reverse order. setCurrentUi(nullptr) goes back to the console default
// rather than leaving no Ui.
TEST(Ui, DefaultIsTheConsoleAndScopesRestore) {
    Ui& original = currentUi();
    EXPECT_NE(dynamic_cast<ConsoleUi*>(&original), nullptr);
    HeadlessUi a, b;
    {
        ScopedUi sa(a);
        {
            ScopedUi sb(b);
            EXPECT_EQ(&currentUi(), &b);
        }
        EXPECT_EQ(&currentUi(), &a);
    }
    EXPECT_EQ(&currentUi(), &original);
    setCurrentUi(&a);
    EXPECT_EQ(&currentUi(), &a);
    setCurrentUi(nullptr);
    EXPECT_EQ(&currentUi(), &original);
}

// Line breaks in the text become spaces, so each box is one tab-separated line of kind, caption
// and text. answerYes makes the question return Yes, and errorBoxes counts error boxes.
TEST(ConsoleUi, RegistryRecordsEveryBoxOnOneLine) {
    testing_support::TempDir dir;
    ConsoleUi ui;
    ui.registryPath = dir.file("ui.log");
    ui.answerYes = true;
    EXPECT_EQ(showKind(ui, "Falha\nna linha 3", 1), AnsOk);
    EXPECT_EQ(showKind(ui, "Continuar?", 2), AnsYes);
    EXPECT_EQ(ui.errorBoxes, 1);
    EXPECT_EQ(testing_support::slurp(ui.registryPath),
              "error\t.:: Erro ::.\tFalha na linha 3\n"
              "question\t.:: Confirmação ::.\tContinuar?\n");
}

// Skipped on a terminal, where the console would wait for typed answers instead of returning No or
// cancelling.
TEST(ConsoleUi, WithoutTerminalQuestionsGetNoAndDialogsCancel) {
    if (::isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
    ConsoleUi ui;
    ui.answerYes = false;
    EXPECT_EQ(showKind(ui, "Substituir?", 2), AnsNo);
    EXPECT_EQ(ui.messageBox("Repetir?", "x", MsgIcon::Warning, BtnRetry | BtnCancel), AnsCancel);
    FileDialog d;
    d.title = "Abrir arquivo de retorno";
    EXPECT_EQ(ui.openFile(d), std::nullopt);
    EXPECT_EQ(ui.saveFile(d), std::nullopt);
}

// The options are read when ConsoleUi is constructed, so unsetting the variables afterwards does
// not change them.
TEST(ConsoleUi, ReadsItsOptionsFromTheEnvironment) {
    setenv("COBRANCA_SIM", "1", 1);
    setenv("COBRANCA_UI_REGISTRO", "/tmp/x.log", 1);
    ConsoleUi ui;
    unsetenv("COBRANCA_SIM");
    unsetenv("COBRANCA_UI_REGISTRO");
    EXPECT_TRUE(ui.answerYes);
    EXPECT_EQ(ui.registryPath, "/tmp/x.log");
}

}  // namespace
}  // namespace cob
