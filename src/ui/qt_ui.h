#pragma once
// The Ui port on Qt widgets: message boxes, file dialogs and a progress window
// for the screens and for every message the library shows while a display is
// there. The header stays free of Qt so that non-screen code may name it.
#include <memory>
#include <string>

#include "core/ui.h"

namespace cob::ui {

class QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;

    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, unsigned buttons) override;
    std::optional<std::string> openFile(const FileDialog& dialog) override;
    std::optional<std::string> saveFile(const FileDialog& dialog) override;
    void progressShow(const std::string& caption) override;
    void progressHide() override;
    void progressSetMax(int max) override;
    void progressSetPosition(int position) override;
    void progressStep() override;
    void processMessages() override;

private:
    struct Progresso;
    std::unique_ptr<Progresso> progresso_;
};

// "Excel|*.xls|Todos|*.*" → "Excel (*.xls);;Todos (*.*)"; patterns separated by
// ";" inside one pair become a list.
std::string filtroQt(const std::string& filtro);

// The application object the screens need. A host that runs Qt already has
// one; otherwise it is created here when a display is available (a real one,
// or the platform named by QT_QPA_PLATFORM). False when there is none.
bool garanteAplicacao();
// Frees the application object when it was created by garanteAplicacao.
void liberaAplicacao();
// The Ui the screens of the library use: one QtUi for the process.
QtUi& uiDasTelas();

}  // namespace cob::ui
