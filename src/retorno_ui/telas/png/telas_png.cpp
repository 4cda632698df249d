// cobranca_telas_png <server name> <folder>: renders the return screens to
// PNG files (arquivo_retorno.png, arquivo_retorno_atencao.png,
// arquivo_retorno_detalhe.png) on whatever Qt platform is set, offscreen in
// scripts/telas-png.sh. For the README and for reviewing the layout.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/format_settings.h"
#include "core/headless_ui.h"
#include "data/global_library.h"
#include "hostdb/host_database.h"
#include "retorno_ui/telas/tela_arquivo_retorno.h"

namespace {

bool salva(QWidget& w, const std::filesystem::path& arquivo) {
    QApplication::processEvents();
    const bool ok = w.grab().save(QString::fromStdString(arquivo.string()));
    std::printf("%s %s\n", ok ? "gravado" : "FALHOU", arquivo.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s <sqlite:/caminho/host.db> <pasta>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    cob::formatSettings().shortDateFormat = "dd/mm/yyyy";
    cob::hostdb::install();
    cob::data::GlobalLibraryScope biblioteca;
    biblioteca.library().Conecta(std::string("SERVER NAME=") + argv[1] + "\r\nDEFAULT COMPANY=1");
    const std::filesystem::path pasta = argv[2];
    std::filesystem::create_directories(pasta);

    // Boxes go to the terminal's script, not to windows nobody can answer.
    cob::HeadlessUi ui;
    ui.defaultAnswer = cob::AnsNo;
    cob::retorno_ui::telas::TelaArquivoRetorno tela(biblioteca.connection(), ui, nullptr);
    tela.resize(900, 560);
    tela.show();
    // A month back, so that the demonstration's returns are all listed.
    tela.edtDataInicial->setDate(tela.edtDataInicial->date().addDays(-30));
    tela.B_Localiza->click();
    tela.grdRetornoPrincipal->setFocus();
    bool ok = salva(tela, pasta / "arquivo_retorno.png");

    tela.executaAtencao = [&](cob::retorno_ui::telas::TelaArquivoRetornoAtencao& atencao) {
        atencao.show();
        ok = salva(atencao, pasta / "arquivo_retorno_atencao.png") && ok;
        atencao.close();
        return 0;
    };
    if (tela.btnVerificarCasos->isEnabled()) tela.btnVerificarCasos->click();

    // The detail window is modal: taken once its loop runs, then closed.
    QTimer::singleShot(50, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ok = salva(*w, pasta / "arquivo_retorno_detalhe.png") && ok;
            w->close();
        }
    });
    if (tela.B_Altera->isEnabled()) tela.B_Altera->click();
    for (const auto& t : ui.texts()) std::printf("mensagem: %s\n", t.c_str());
    return ok ? 0 : 1;
}
