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
    static QApplication app(argc, argv);
    return app;
}

// Runs `acao` as soon as the event loop of a modal window is running.
inline void quandoAbrir(std::function<void()> acao) { QTimer::singleShot(0, std::move(acao)); }

}  // namespace cob::testes
