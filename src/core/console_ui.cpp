/*
 * Answers the library's message boxes and file dialogs on the console and draws a progress bar on
 * standard error. Each box is appended as one line (icon word, tab, caption, tab, text) to the
 * file named by COBRANCA_UI_REGISTRO, then shown with its buttons as a prompt. An answer comes
 * from COBRANCA_SIM, from a fallback when standard input is no terminal, or from a typed key. A
 * box shown while a bar is visible starts a new line and makes the bar draw again.
 */
#include "core/console_ui.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "core/texto.h"
#include "core/utf8.h"

namespace cob {

namespace {

// Ties a button bit to the answer it returns, its prompt label and the lowercase key that picks
// it.
struct Choice {
    unsigned button;
    int answer;
    const char* label;
    char key;
};

// The order of this table sets the prompt's order and which choice the first or last fallback
// gives; element 2 is OK, the default when no button is given.
constexpr Choice kChoices[] = {
    {BtnYes, AnsYes, "[S]im", 's'},          {BtnNo, AnsNo, "[N]ão", 'n'},
    {BtnOk, AnsOk, "[O]K", 'o'},             {BtnCancel, AnsCancel, "[C]ancelar", 'c'},
    {BtnAbort, AnsAbort, "[A]nular", 'a'},   {BtnRetry, AnsRetry, "[R]epetir", 'r'},
    {BtnIgnore, AnsIgnore, "[I]gnorar", 'i'}, {BtnAll, AnsAll, "[T]odos", 't'},
};

const char* iconWord(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Warning: return "warning";
        case MsgIcon::Error: return "error";
        case MsgIcon::Question: return "question";
        case MsgIcon::Information: return "information";
        case MsgIcon::None: break;
    }
    return "none";
}

// The registry keeps one box per line: breaks and tabs inside a text would
// split it, so they become spaces there.
std::string oneLine(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return out;
}

bool stdinIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> readTerminalLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return trim(line);
}

std::optional<std::string> askPath(const FileDialog& dialog, const char* verb) {
    std::cerr << (dialog.title.empty() ? verb : dialog.title);
    if (!dialog.filter.empty()) std::cerr << " (" << dialog.filter << ")";
    if (!dialog.fileName.empty()) std::cerr << " [" << dialog.fileName << "]";
    std::cerr << ": " << std::flush;
    // Without a terminal no path is read and the dialog counts as cancelled, after the prompt line
    // is ended.
    if (!stdinIsTerminal()) {
        std::cerr << "\n";
        return std::nullopt;
    }
    auto typed = readTerminalLine();
    if (!typed) return std::nullopt;
    // An empty entry takes the suggested name, a relative path goes under initialDir, and the
    // extension is added only when the last part has no dot, e.g. "ret" with "/tmp" and "txt"
    // gives "/tmp/ret.txt".
    std::string path = typed->empty() ? dialog.fileName : *typed;
    if (path.empty()) return std::nullopt;
    if (path.front() != '/' && !dialog.initialDir.empty()) {
        std::string dir = dialog.initialDir;
        if (dir.back() != '/') dir += '/';
        path = dir + path;
    }
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos && !dialog.defaultExtension.empty()) {
        path += '.';
        path += dialog.defaultExtension;
    }
    return path;
}

}  // namespace

ConsoleUi::ConsoleUi() {
    // Only the exact value "1" turns on Yes answers.
    if (const char* yes = std::getenv("COBRANCA_SIM")) answerYes = std::string(yes) == "1";
    if (const char* reg = std::getenv("COBRANCA_UI_REGISTRO")) registryPath = reg;
}

int ConsoleUi::messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                          unsigned buttons) {
    // The counter grows even when no registry is set.
    if (icon == MsgIcon::Error) ++errorBoxes;
    if (!registryPath.empty()) {
        // The file is opened and closed for each box, so each line is written out at once for
        // other readers.
        if (std::FILE* f = std::fopen(registryPath.c_str(), "a")) {
            std::fprintf(f, "%s\t%s\t%s\n", iconWord(icon), oneLine(caption).c_str(), oneLine(text).c_str());
            std::fclose(f);
        }
    }
    // The box leaves the progress line, and lastDrawn_ of -1 makes the next draw repaint the bar.
    if (visible_) std::cerr << "\n";
    lastDrawn_ = -1;

    std::vector<const Choice*> offered;
    for (const Choice& c : kChoices)
        if (buttons & c.button) offered.push_back(&c);
    if (offered.empty()) offered.push_back(&kChoices[2]);  // OK

    std::cerr << caption << " " << quebrasDeLinha(text) << "\n";
    // A box with one button returns its answer without asking.
    if (offered.size() == 1) return offered.front()->answer;

    auto offeredAnswer = [&](unsigned button) {
        for (const Choice* c : offered)
            if (c->button == button) return c->answer;
        return int{AnsNone};
    };
    std::string prompt;
    for (const Choice* c : offered) {
        if (!prompt.empty()) prompt += '/';
        prompt += c->label;
    }

    // With Yes answers on, Yes or else OK is chosen; without a terminal, No or else Cancel;
    // failing both, the first offered, e.g. Abort/Retry/Ignore gives Abort.
    int unattended = AnsNone;
    if (answerYes) {
        unattended = offeredAnswer(BtnYes);
        if (unattended == AnsNone) unattended = offeredAnswer(BtnOk);
    } else if (!stdinIsTerminal()) {
        unattended = offeredAnswer(BtnNo);
        if (unattended == AnsNone) unattended = offeredAnswer(BtnCancel);
    }
    if (unattended == AnsNone && (answerYes || !stdinIsTerminal())) unattended = offered.front()->answer;
    if (unattended != AnsNone) {
        // The chosen answer is echoed after the prompt, as if typed.
        std::cerr << prompt << " -> ";
        for (const Choice* c : offered)
            if (c->answer == unattended) std::cerr << c->label;
        std::cerr << "\n";
        return unattended;
    }

    for (;;) {
        std::cerr << prompt << "? " << std::flush;
        const auto line = readTerminalLine();
        // At end of input the answer is No when offered, else the last choice, e.g. OK/Cancel
        // gives Cancel.
        if (!line) return offeredAnswer(BtnNo) != AnsNone ? int{AnsNo} : offered.back()->answer;
        // Blank lines and keys that match no choice ask again.
        if (line->empty()) continue;
        char k = (*line)[0];
        if (k >= 'A' && k <= 'Z') k = static_cast<char>(k + 32);
        if (k == 'y') k = 's';  // "yes" is understood too
        for (const Choice* c : offered)
            if (c->key == k) return c->answer;
    }
}

std::optional<std::string> ConsoleUi::openFile(const FileDialog& dialog) { return askPath(dialog, "Abrir arquivo"); }

std::optional<std::string> ConsoleUi::saveFile(const FileDialog& dialog) { return askPath(dialog, "Salvar arquivo"); }

void ConsoleUi::progressShow(const std::string& caption) {
    // The bar is drawn only when showProgress is set and standard error is a terminal.
    visible_ = showProgress && ::isatty(STDERR_FILENO) == 1;
    max_ = 0;
    pos_ = 0;
    lastDrawn_ = -1;
    if (visible_) std::cerr << caption << "\n";
    draw();
}

void ConsoleUi::progressHide() {
    // A carriage return and the erase-line escape clear the bar's line.
    if (visible_) std::cerr << "\r\033[K" << std::flush;
    visible_ = false;
}

void ConsoleUi::progressSetMax(int max) {
    max_ = max;
    draw();
}

void ConsoleUi::progressSetPosition(int position) {
    pos_ = position;
    draw();
}

void ConsoleUi::progressStep() {
    ++pos_;
    draw();
}

void ConsoleUi::draw() {
    if (!visible_) return;
    constexpr int kWidth = 40;
    // The percentage is held in 0..100 and is 0 while max is unknown; 100LL keeps 100·pos from
    // overflowing int. For example pos 3 of 8 gives 37, and 37·40/100 gives 14 filled cells.
    const int percent = max_ > 0 ? (pos_ >= max_ ? 100 : (pos_ <= 0 ? 0 : static_cast<int>(100LL * pos_ / max_))) : 0;
    if (percent == lastDrawn_) return;  // redraw only when the bar changes
    lastDrawn_ = percent;
    const int filled = percent * kWidth / 100;
    std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << percent
              << "%" << std::flush;
}

}  // namespace cob
