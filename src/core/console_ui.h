#pragma once
// The Ui of the `cobranca` command: boxes on standard error, questions answered
// at the terminal, or Yes by option, or No when there is no terminal.
#include <cstdio>
#include <string>

#include "core/ui.h"

namespace cob {

class ConsoleUi : public Ui {
public:
    // From the environment: COBRANCA_SIM=1 answers Yes to every question;
    // COBRANCA_UI_REGISTRO=<file> appends "icon<TAB>caption<TAB>text" per box (the
    // command reads it back to learn whether an error box was shown).
    ConsoleUi();

    bool answerYes = false;
    bool showProgress = true;  // bar on the terminal when standard error is one
    std::string registryPath;

    int errorBoxes = 0;  // boxes with the error icon shown so far

    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                   unsigned buttons) override;
    std::optional<std::string> openFile(const FileDialog& dialog) override;
    std::optional<std::string> saveFile(const FileDialog& dialog) override;
    void progressShow(const std::string& caption) override;
    void progressHide() override;
    void progressSetMax(int max) override;
    void progressSetPosition(int position) override;
    void progressStep() override;
    void processMessages() override {}

private:
    int max_ = 0, pos_ = 0, lastDrawn_ = -1;
    bool visible_ = false;
    void draw();
};

}  // namespace cob
