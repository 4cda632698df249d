/*
 * Records every box, file dialog and progress call in public fields, and answers boxes and dialogs
 * from queues a test fills beforehand. messageBox takes the next scripted answer if any, then
 * defaultAnswer, then No if offered, then OK if offered, then the first button in a fixed order.
 * Whichever answer it picks is stored with the box, so a test can check both what was asked and
 * what was answered.
 */
#include "core/headless_ui.h"

#include <utility>

namespace cob {

namespace {

int firstButtonAnswer(unsigned buttons) {
    static constexpr std::pair<unsigned, int> order[] = {
        {BtnOk, AnsOk},         {BtnYes, AnsYes},       {BtnNo, AnsNo},   {BtnCancel, AnsCancel},
        {BtnAbort, AnsAbort},   {BtnRetry, AnsRetry},   {BtnIgnore, AnsIgnore}, {BtnAll, AnsAll},
    };
    for (const auto& [button, answer] : order)
        if (buttons & button) return answer;
    // Also the answer when no button flag is set at all.
    return AnsOk;  // a box always has at least its OK button
}

}  // namespace

int HeadlessUi::messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                           unsigned buttons) {
    int answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else if (defaultAnswer != AnsNone) {
        answer = defaultAnswer;
    } else if (buttons & BtnNo) {
        answer = AnsNo;
    } else if (buttons & BtnOk) {
        answer = AnsOk;
    } else {
        answer = firstButtonAnswer(buttons);
    }
    boxes.push_back({text, caption, icon, buttons, answer});
    return answer;
}

std::optional<std::string> HeadlessUi::openFile(const FileDialog& dialog) {
    dialogs.push_back(dialog);
    // The dialog is recorded even when the queue is empty. An empty queue answers nullopt, as a
    // cancelled dialog would; a scripted nullopt does the same.
    if (openFiles.empty()) return std::nullopt;
    auto answer = openFiles.front();
    openFiles.pop_front();
    return answer;
}

std::optional<std::string> HeadlessUi::saveFile(const FileDialog& dialog) {
    dialogs.push_back(dialog);
    if (saveFiles.empty()) return std::nullopt;
    auto answer = saveFiles.front();
    saveFiles.pop_front();
    return answer;
}

void HeadlessUi::progressShow(const std::string&) { progressVisible = true; }
void HeadlessUi::progressHide() { progressVisible = false; }
void HeadlessUi::progressSetMax(int max) { progressMax = max; }
void HeadlessUi::progressSetPosition(int position) { progressPosition = position; }
void HeadlessUi::progressStep() {
    ++progressSteps;
    // Steps are counted apart from positions set directly, and each step also moves the position
    // by one.
    ++progressPosition;
}
void HeadlessUi::processMessages() { ++processMessagesCalls; }

std::vector<std::string> HeadlessUi::texts() const {
    std::vector<std::string> out;
    out.reserve(boxes.size());
    for (const auto& b : boxes) out.push_back(b.text);
    return out;
}

int HeadlessUi::count(MsgIcon icon) const {
    int n = 0;
    for (const auto& b : boxes)
        if (b.icon == icon) ++n;
    return n;
}

}  // namespace cob
