// cobranca_telas_png <server name> <folder>: renders the return screens to
// PNG files (arquivo_retorno.png, arquivo_retorno_atencao.png,
// arquivo_retorno_detalhe.png, arquivo_retorno_titulo.png,
// arquivo_retorno_log.png) on whatever Qt platform is set, offscreen in
// scripts/telas-png.sh. For the README and for reviewing the layout.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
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

    // The detail window is modal: taken once its loop runs, then closed. The
    // pending return (the first row) shows its lines and a title's detail;
    // the processed one its log.
    using cob::retorno_ui::telas::TelaArquivoRetornoDetalhe;
    auto naDetalhe = [&](std::function<void(TelaArquivoRetornoDetalhe&)> passos) {
        QTimer::singleShot(50, [&, passos] {
            if (auto* d = dynamic_cast<TelaArquivoRetornoDetalhe*>(QApplication::activeModalWidget())) {
                passos(*d);
                d->close();
            }
        });
        if (tela.B_Altera->isEnabled()) tela.B_Altera->click();
    };
    naDetalhe([&](TelaArquivoRetornoDetalhe& d) {
        const QModelIndex linha = d.DtvRetorno->model()->index(2, 1);
        d.DtvRetorno->setCurrentIndex(linha);
        d.DtvRetorno->setFocus();
        ok = salva(d, pasta / "arquivo_retorno_detalhe.png") && ok;
        d.executaDetalheTitulo = [&](cob::retorno_ui::telas::TelaDetalheTitulo& t) {
            t.show();
            ok = salva(t, pasta / "arquivo_retorno_titulo.png") && ok;
            t.close();
            return 0;
        };
        if (d.B_Detalhes->isEnabled()) d.B_Detalhes->click();
    });
    auto& registro = tela.modelo().Main_CDS();
    if (registro.Active() && registro.Locate("SITUACAO", cob::Variant(std::string("Processada"))))
        naDetalhe([&](TelaArquivoRetornoDetalhe& d) {
            d.executaLog = [&](cob::retorno_ui::telas::TelaLogRetorno& log) {
                log.show();
                ok = salva(log, pasta / "arquivo_retorno_log.png") && ok;
                log.close();
                return 0;
            };
            d.B_Log->click();
        });
    for (const auto& t : ui.texts()) std::printf("mensagem: %s\n", t.c_str());
    return ok ? 0 : 1;
}
