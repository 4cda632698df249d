#pragma once
// The Ui of the tests: answers scripted in advance, everything recorded.
#include <deque>
#include <string>
#include <vector>

#include "core/ui.h"

namespace cob {

struct RecordedBox {
    std::string text;
    std::string caption;
    MsgIcon icon;
    unsigned buttons;
    int answer;
};

class HeadlessUi : public Ui {
public:
    // Answers given to boxes in order. When the script is empty a box with Yes
    // gets No... unless defaultAnswer says otherwise; a box with only OK gets OK.
    std::deque<int> answers;
    int defaultAnswer = AnsNone;  // AnsNone: No when offered, else OK, else the first button
    std::deque<std::optional<std::string>> openFiles;  // answers of openFile
    std::deque<std::optional<std::string>> saveFiles;  // answers of saveFile

    std::vector<RecordedBox> boxes;
    std::vector<FileDialog> dialogs;
    int progressMax = 0, progressPosition = 0, progressSteps = 0, processMessagesCalls = 0;
    bool progressVisible = false;

    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                   unsigned buttons) override;
    std::optional<std::string> openFile(const FileDialog& dialog) override;
    std::optional<std::string> saveFile(const FileDialog& dialog) override;
    void progressShow(const std::string& caption) override;
    void progressHide() override;
    void progressSetMax(int max) override;
    void progressSetPosition(int position) override;
    void progressStep() override;
    void processMessages() override;

    // Texts of the recorded boxes, in order.
    std::vector<std::string> texts() const;
    int count(MsgIcon icon) const;
};

}  // namespace cob
