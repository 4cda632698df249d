#pragma once
// The PlugBoleto panel of the return detail screen ("PM"/"PA" accounts): the
// lines the service reported for the return, the buttons that act on them and
// the steps of the screen's import and "Consultar" that stay on this side of
// the network. The web-service calls themselves are installed from the
// plugboleto module (enviaArquivo, consultaServico).
#include <functional>
#include <memory>
#include <string>

#include "retorno_ui/arquivo_retorno_detalhe.h"

namespace cob::db {
class ClientDataSet;
}

namespace cob::retorno_ui {

class PainelPlugBoleto {
public:
    explicit PainelPlugBoleto(TF_ArquivoRetornoDetalhe& tela);
    ~PainelPlugBoleto();
    PainelPlugBoleto(const PainelPlugBoleto&) = delete;
    PainelPlugBoleto& operator=(const PainelPlugBoleto&) = delete;

    static const char* const Q_RetornoPlugBoleto;

    // The lines of the current return (with the grid's joined columns and the
    // deletion mark SELECIONA_EXCLUI, which lives only here).
    db::ClientDataSet& CDS_RetornoPlugBoleto();
    // Closes and opens it for the register's current return.
    void reabre();
    int quantidade();

    EstadoControle B_ConsultaRetornoPlugBoleto{true, true};
    EstadoControle B_ExcluiTituloPlugBoleto{true, true};
    EstadoControle B_MarcarTodosPlugBoleto{true, true};
    EstadoControle B_DesmarcarTodosPlugBoleto{true, true};
    EstadoControle B_InverterSelecaoPlugBoleto{true, true};
    // The situation label of the panel: "Processado" or "Em Processamento".
    std::string situacao;
    // LBL_SituacaoProcessamento (hidden by default).
    std::string LBL_SituacaoProcessamento;
    bool LBL_SituacaoProcessamentoVisivel = false;
    bool progressoVisivel = false;  // the panel's progress bar (processing run)

    // --- the network calls (installed by the plugboleto module) ---------------
    // Sends the file's content for the register's current return; false when
    // the service refused it (its message shown, nothing changed).
    std::function<bool(const std::string& conteudo)> enviaArquivo;
    // Reads the service's titles into lines of the return (`substituiLinhas`:
    // the return's earlier lines go); the number of lines written.
    std::function<int(bool substituiLinhas)> consultaServico;

    // --- actions -------------------------------------------------------------------
    // The screen's import for a "PM"/"PA" account: the file dialog, the upload,
    // the register refreshed, the buttons with the token check.
    void ImportaArquivoPlugBoleto();
    // "Consultar".
    void B_ConsultaRetornoPlugBoletoClick();
    // "Excluir Registro": deletes the lines marked in SELECIONA_EXCLUI.
    void B_ExcluiTituloPlugBoletoClick();
    void B_MarcarTodosPlugBoletoClick();
    void B_DesmarcarTodosPlugBoletoClick();
    void B_InverterSelecaoPlugBoletoClick();
    void MarcaSelecaoPlugBoleto(int de, int para);
    void AtualizaBotoesPlugBoleto(bool verificaToken);
    void GravaLogConsultaPlugBoleto();
    // The PlugBoleto steps of showing the screen.
    void FormShow();

private:
    TF_ArquivoRetornoDetalhe& tela_;
    std::unique_ptr<db::ClientDataSet> cds_;
};

}  // namespace cob::retorno_ui
