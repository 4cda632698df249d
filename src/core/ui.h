#pragma once
// Everything the library says to the user or asks of the user goes through this
// port: the host's windows on the target systems, the terminal for the
// `cobranca` command, a script in the tests.
#include <optional>
#include <string>
#include <vector>

namespace cob {

enum class MsgIcon { None, Warning, Error, Question, Information };

// Buttons of a box, combinable.
enum MsgButtons : unsigned {
    BtnOk = 1u << 0, BtnCancel = 1u << 1, BtnYes = 1u << 2, BtnNo = 1u << 3,
    BtnAbort = 1u << 4, BtnRetry = 1u << 5, BtnIgnore = 1u << 6, BtnAll = 1u << 7,
};

// Answers, with the platform's numbers (IDOK 1 … IDNO 7); 0 is "nothing shown".
enum MsgAnswer : int {
    AnsNone = 0, AnsOk = 1, AnsCancel = 2, AnsAbort = 3, AnsRetry = 4, AnsIgnore = 5, AnsYes = 6,
    AnsNo = 7, AnsAll = 8,
};

// The four kinds of box the library's routines show.
enum class MsgKind : int { alerta = 0, erro = 1, confirmacao = 2, informacao = 3 };

struct FileDialog {
    std::string title;
    std::string filter;            // "Excel|*.xls" (description|pattern pairs)
    std::string defaultExtension;  // added when the typed name has none
    std::string initialDir;
    std::string fileName;          // proposed name
};

class Ui {
public:
    virtual ~Ui() = default;

    // A modal box; returns the button chosen.
    virtual int messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                           unsigned buttons) = 0;
    // nullopt when the user cancels.
    virtual std::optional<std::string> openFile(const FileDialog& dialog) = 0;
    virtual std::optional<std::string> saveFile(const FileDialog& dialog) = 0;

    // Progress indicator.
    virtual void progressShow(const std::string& caption) = 0;
    virtual void progressHide() = 0;
    virtual void progressSetMax(int max) = 0;
    virtual void progressSetPosition(int position) = 0;
    virtual void progressStep() = 0;

    // Let pending window messages run (long loops call it between items).
    virtual void processMessages() = 0;
};

// A Ui that hands every call to another: a caller that answers some calls
// itself (a question, the file dialog, the progress bar) overrides only those.
class UiRepassada : public Ui {
public:
    explicit UiRepassada(Ui& destino) : destino_(destino) {}
    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, unsigned buttons) override {
        return destino_.messageBox(text, caption, icon, buttons);
    }
    std::optional<std::string> openFile(const FileDialog& d) override { return destino_.openFile(d); }
    std::optional<std::string> saveFile(const FileDialog& d) override { return destino_.saveFile(d); }
    void progressShow(const std::string& caption) override { destino_.progressShow(caption); }
    void progressHide() override { destino_.progressHide(); }
    void progressSetMax(int max) override { destino_.progressSetMax(max); }
    void progressSetPosition(int position) override { destino_.progressSetPosition(position); }
    void progressStep() override { destino_.progressStep(); }
    void processMessages() override { destino_.processMessages(); }

private:
    Ui& destino_;
};

// Caption, icon and buttons of a kind: ".:: Advertência ::." etc.
struct KindStyle {
    std::string caption;
    MsgIcon icon;
    unsigned buttons;
};
KindStyle styleOf(MsgKind kind);
// Shows a box of one of the four kinds; a kind outside 0–3 shows nothing and gives 0.
int showKind(Ui& ui, const std::string& text, int kind);

// The user interface the library's exports talk to. Until a host installs one it
// is the console implementation.
Ui& currentUi();
void setCurrentUi(Ui* ui);  // nullptr restores the default

// Installs a Ui for a scope and restores the previous one afterwards.
class ScopedUi {
public:
    explicit ScopedUi(Ui& ui);
    ~ScopedUi();
    ScopedUi(const ScopedUi&) = delete;
    ScopedUi& operator=(const ScopedUi&) = delete;

private:
    Ui* previous_;
};

}  // namespace cob
