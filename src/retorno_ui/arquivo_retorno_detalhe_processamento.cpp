// The detail screen's side of "&Processar Retorno": what the run sees of the
// screen, and the screen's own run.
#include <memory>

#include "db/client_dataset.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/painel_plugboleto.h"
#include "retorno_ui/processamento.h"

namespace cob::retorno_ui {

namespace {

// Adapter that hands ProcessamentoRetorno the screen's connection, datasets, log and controls. It
// keeps only a reference to the screen, so it must not outlive it.
class AlvoDaTela final : public AlvoProcessamento {
public:
    explicit AlvoDaTela(TF_ArquivoRetornoDetalhe& tela) : tela_(tela) {}

    db::Connection& conexao() override { return tela_.connection(); }
    Ui& ui() override { return tela_.ui(); }
    db::ClientDataSet& linhasRetorno() override { return tela_.cdsRetorno(); }
    LogRetorno& log() override { return tela_.log(); }
    // The pointer always points at the register's main dataset, so the run never gets null from
    // this adapter.
    db::ClientDataSet* registro() override { return &tela_.registro().Main_CDS(); }
    // Reads the register row's return sequence. A closed or empty dataset gives 0 instead of
    // reading a field with no current row.
    double sequencialRetorno() override {
        auto& reg = tela_.registro().Main_CDS();
        return reg.Active() && !reg.IsEmpty() ? reg.asFloat("SEQUENCIAL_RETORNO") : 0;
    }
    // The company comes from the register's selection, not from its current row.
    double codigoEmpresa() override { return tela_.registro().empresaSelecionada; }
    // The bank the screen was shown with; before that, the register row's.
    double codigoBanco() override {
        if (tela_.codigo_banco != 0) return tela_.codigo_banco;
        auto& reg = tela_.registro().Main_CDS();
        return reg.Active() && !reg.IsEmpty() ? reg.asFloat("CODIGO_BANCO") : 0;
    }
    std::string tipoRemessaConta() override { return tela_.TipoRemessaConta(); }
    std::string arquivoImportado() override { return tela_.ArquivoImportado; }
    db::ClientDataSet* linhasPlugBoleto() override { return &tela_.painelPlugBoleto().CDS_RetornoPlugBoleto(); }

    // Only raises the screen's flag. Nothing in this adapter clears it.
    void marcaProcessou() override { tela_.processou = 1; }
    // One call serves both progress indicators: the PlugBoleto panel's or the screen's own, chosen
    // by the first argument.
    void mostraProgresso(bool plugBoleto, bool visivel) override {
        (plugBoleto ? tela_.painelPlugBoleto().progressoVisivel : tela_.progressoVisivel) = visivel;
    }
    void desabilita(BotaoProcessamento botao) override { controle(botao).Enabled = false; }
    void situacaoPlugBoleto(const std::string& situacao) override { tela_.painelPlugBoleto().situacao = situacao; }

private:
    // Maps the run's button enum onto the screen's controls. Grava, and any value the switch does
    // not name, falls through to B_Grava.
    EstadoControle& controle(BotaoProcessamento botao) {
        switch (botao) {
            case BotaoProcessamento::Importar:
                return tela_.B_ImportarArquivo;
            case BotaoProcessamento::Processar:
                return tela_.B_ProcessarRetorno;
            case BotaoProcessamento::Excluir:
                return tela_.B_Excluir;
            case BotaoProcessamento::Grava:
                break;
        }
        return tela_.B_Grava;
    }

    TF_ArquivoRetornoDetalhe& tela_;
};

}  // namespace

// Built lazily on first use. The adapter is created first because ProcessamentoRetorno is given a
// reference to it. The screen owns both objects, so later calls reuse the same run and adapter.
ProcessamentoRetorno& TF_ArquivoRetornoDetalhe::processamento() {
    if (!processamento_) {
        alvoProcessamento_ = std::make_unique<AlvoDaTela>(*this);
        processamento_ = std::make_unique<ProcessamentoRetorno>(*alvoProcessamento_);
    }
    return *processamento_;
}

// The button handler only forwards, so the first click is what creates the run.
void TF_ArquivoRetornoDetalhe::B_ProcessarRetornoClick() { processamento().B_ProcessarRetornoClick(); }

}  // namespace cob::retorno_ui
