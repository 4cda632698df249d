#pragma once
// The return detail screen ("Importação do Arquivo Retorno") on Qt, with the
// processing log window and the title detail window it opens. The decisions
// are the models' (retorno_ui/arquivo_retorno_detalhe.h, log_retorno.h,
// arquivo_retorno_detalhe_titulo.h); these classes bind widgets to them.
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/arquivo_retorno_detalhe_titulo.h"
#include "retorno_ui/telas/abre_telas.h"
#include "ui/formularios.h"
#include "ui/grade.h"
#include "ui/pesquisa.h"

namespace cob::retorno_ui::telas {

class UiDaTela;

// HabilitaControles: edits become read-only (False) or writable (True); every
// other control of the container is disabled or enabled.
void HabilitaControles(QWidget* container, bool habilita);

// "Detalhes do Título".
class TelaDetalheTitulo : public ui::SingleForm7 {
public:
    TelaDetalheTitulo(db::Connection& conexao, Ui& ui, QWidget* parent);
    TF_ArquivoRetornoDetalheTitulo& modelo() { return modelo_; }
    void FormShow() override;

    QLabel* lblNumeroTitulo;
    QLabel* lblVencimentoOriginal;
    QLabel* lblVencimento;
    QLabel* lblValor;
    QLabel* lblRazaoSocial;
    QLabel* lblNomeFantasia;

private:
    TF_ArquivoRetornoDetalheTitulo modelo_;
};

// "Log do Retorno": the return's log row with its counts, the items of the
// last run and the error rows, as the detail screen holds them.
class TelaLogRetorno : public ui::SingleForm7 {
public:
    TelaLogRetorno(Ui& ui, TF_ArquivoRetornoDetalhe& detalhe, QWidget* parent);
    ~TelaLogRetorno() override;
    void FormShow() override;

    QLabel* lblResumo;
    ui::Grade* grdItens;
    ui::Grade* grdErros;

private:
    TF_ArquivoRetornoDetalhe& detalhe_;
};

class TelaArquivoRetornoDetalhe : public ui::DetailGrid7 {
public:
    TelaArquivoRetornoDetalhe(db::Connection& conexao, Ui& ui, TF_ArquivoRetorno& registro,
                              ResolvedorExport resolvedor, QWidget* parent);
    ~TelaArquivoRetornoDetalhe() override;

    TF_ArquivoRetornoDetalhe& modelo() { return *modelo_; }
    void FormShow() override;

    // Header.
    QDateTimeEdit* edtData;
    QPushButton* btnAgora;
    QLabel* lblBanco;
    QLabel* lblArquivo;
    QLineEdit* DBEContaCorrente;
    ui::TkvPesquisa* kvPesquisa1;
    QLabel* lblConta;
    QGroupBox* rgLayout;
    QButtonGroup* rgLayoutBotoes;
    QWidget* pnlEspecie;
    QLineEdit* Edit2;
    ui::TkvPesquisa* kvPesquisa2;
    QLabel* lblEspecie;
    // Toolbar.
    ui::BotaoBarra* B_ImportarArquivo;
    ui::BotaoBarra* B_ProcessarRetorno;
    ui::BotaoBarra* B_Log;
    // The line grid panel and the PlugBoleto panel, one in front.
    QStackedWidget* pilha;
    ui::Grade* DtvRetorno;
    QLabel* lblTotais;
    QProgressBar* pbImportacao = nullptr;
    QPushButton* B_Corrige;
    QPushButton* B_Detalhes;
    QPushButton* B_Excluir;
    QWidget* pnlBotoesLaterais;
    QPushButton* B_SelecionarTodos;
    QPushButton* B_DesmarcarTodos;
    QPushButton* B_InverterSelecao;
    QPushButton* B_Exportar;
    QWidget* pnlPlugBoleto;
    ui::Grade* CXG_RetornoPlugBoleto;
    QPushButton* B_ConsultaRetornoPlugBoleto;
    QPushButton* B_ExcluiTituloPlugBoleto;
    QPushButton* B_MarcarTodosPlugBoleto;
    QPushButton* B_DesmarcarTodosPlugBoleto;
    QPushButton* B_InverterSelecaoPlugBoleto;
    QLabel* lblSituacaoPlugBoleto;
    QLabel* LBL_SituacaoProcessamento;
    QProgressBar* pbPlugBoleto = nullptr;
    // "Erros do Retorno".
    ui::Grade* grdErros;

    // How the modal windows it opens are run (tests act on them instead).
    std::function<int(TelaDetalheTitulo&)> executaDetalheTitulo;
    std::function<int(TelaLogRetorno&)> executaLog;
    std::function<int(ui::TF_PesquisaGlobal&)> executaPesquisa;

    // Whether an import or a processing run is going on (the window then
    // takes no other action and does not close).
    bool ocupado() const { return ocupado_ > 0; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // The screen's model, its run wrapped in the busy marking.
    class Modelo;

    void montaCabecalho();
    void montaPainelLinhas();
    void montaPainelPlugBoleto();
    void ligaGrades();
    void ligaAcoes();
    // Runs an action of the screen: nothing else meanwhile, the view
    // refreshed afterwards whatever the outcome.
    void acao(const std::function<void()>& corpo);
    void marcaOcupado(bool sim);
    void atualiza();
    void abreDetalheTitulo();
    void abreLog();
    std::optional<Variant> pesquisaTitulo(const std::string& sql);

    std::unique_ptr<UiDaTela> uiTela_;
    std::unique_ptr<TF_ArquivoRetornoDetalhe> modelo_;
    db::Connection& conexao_;
    int ocupado_ = 0;
    bool atualizando_ = false;
};

}  // namespace cob::retorno_ui::telas
