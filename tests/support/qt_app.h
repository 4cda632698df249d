#pragma once
// The screens' tests: one QApplication for the program, on the offscreen
// platform unless the environment names another. Created on first use, so
// that listing the tests needs no display.
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace cob::testes {

inline QApplication& aplicacao() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char nome[] = "teste";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: Qt's own statics may go first at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs `acao` as soon as the event loop of a modal window is running.
inline void quandoAbrir(std::function<void()> acao) { QTimer::singleShot(0, std::move(acao)); }

// Runs `acao` on the modal window as soon as one is open (polling the event
// loop a bounded number of times; nullptr when none ever opened).
inline void quandoModal(std::function<void(QWidget*)> acao, int tentativas = 200) {
    QTimer::singleShot(5, [acao = std::move(acao), tentativas]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            acao(w);
        } else if (tentativas > 0) {
            quandoModal(std::move(acao), tentativas - 1);
        } else {
            acao(nullptr);
        }
    });
}

}  // namespace cob::testes
