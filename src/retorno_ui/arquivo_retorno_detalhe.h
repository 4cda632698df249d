#pragma once
// The return detail screen ("Importação do Arquivo Retorno") without its
// window: the state, the datasets and the actions of TF_ArquivoRetornoDetalhe.
// It talks to the user only through the Ui port and to the database only
// through the connection it is given, so it runs headless in the tests and in
// the `cobranca` command, and a Qt view can wrap it later.
//
// The same object is the working context of every return importer: the
// library's importer exports receive the address of a variable that holds a
// pointer to it (see include/cobranca_retorno.h).
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ui.h"
#include "retorno/import_frame.h"
#include "retorno/lookups.h"
#include "retorno_ui/cobrebemx.h"

namespace cob::db {
class Connection;
class ClientDataSet;
class Transaction;
}  // namespace cob::db

namespace cob::retorno {
class RegistroRetorno;
}

namespace cob::retorno_ui {

class AlvoProcessamento;
class LogRetorno;
class PainelPlugBoleto;
class ProcessamentoRetorno;
class TF_ArquivoRetorno;

// A control's enabling as the screen computes it (the view mirrors it).
struct EstadoControle {
    bool Enabled = false;
    bool Visible = true;
};

// "Layout do Arquivo": 0 "CNAB240 Febraban", 1 "CNAB 400", 2 "CNAB 444",
// 3 "CNAB240 Autbank"; the index is the account's LAYOUT_RETORNO.
struct TRadioGroup {
    int ItemIndex = -1;
    bool Enabled = false;
};

// Text colour of a line of the grid; a selected line in black is drawn in
// white on the selection's dark blue instead.
enum class CorTextoLinha { Preto, Vermelho, Cinza, Branco };
struct CorLinhaRetorno {
    CorTextoLinha texto = CorTextoLinha::Preto;
    bool fundoSelecao = false;  // background 6956042 (red 10, green 36, blue 106)
};

// The selection buttons: "Selecionar Todos", "Desmarcar Todos", "Inverter Seleção".
enum class SelecaoLinhas { Todos, Nenhum, Inverte };

// What the footer of the line grid adds up.
struct TotaisLinhas {
    int linhas = 0;
    int ignoradas = 0;
    double valorPago = 0;
};

class TF_ArquivoRetornoDetalhe : public retorno::ContextoImportacao {
public:
    // Finds one of the library's own exports by name (nullptr when it is not
    // one); in the library this is the export table's lookup.
    using ExportResolver = std::function<void*(std::string_view)>;

    // `registro` is the return register whose current row is the return shown.
    TF_ArquivoRetornoDetalhe(db::Connection& connection, Ui& ui, TF_ArquivoRetorno& registro);
    ~TF_ArquivoRetornoDetalhe() override;
    TF_ArquivoRetornoDetalhe(const TF_ArquivoRetornoDetalhe&) = delete;
    TF_ArquivoRetornoDetalhe& operator=(const TF_ArquivoRetornoDetalhe&) = delete;

    // --- context ---------------------------------------------------------
    db::Connection& connection() { return connection_; }
    Ui& ui() override { return ui_; }
    TF_ArquivoRetorno& registro() { return registro_; }

    // --- form state --------------------------------------------------------
    double codigo_banco = 0;
    std::string ArquivoImportado;
    int processou = 0;
    int utiliza_cobrebemx = 0;
    bool validandoColunaGrid = false;
    double SeqConta = 0;
    double SequencialContaCorrente() const { return FSequencialContaCorrente; }
    void setSequencialContaCorrente(double v) { FSequencialContaCorrente = v; }
    TRadioGroup rgLayout;
    std::string nomeContaCorrente;  // the account name label

    // Buttons and fields whose enabling the screen decides.
    EstadoControle B_ImportarArquivo;
    EstadoControle B_ProcessarRetorno;
    EstadoControle B_Corrige;
    EstadoControle B_Detalhes;
    EstadoControle B_Excluir;
    EstadoControle B_Grava;
    EstadoControle DBEContaCorrente;  // the account field and its lookup
    bool progressoVisivel = false;     // the import progress bar
    // Fixed when the screen is shown: a processed or ignored return is shown
    // read-only (every control but Sair, "Exportar" and "&Detalhes").
    bool somenteLeitura = false;
    bool gradeEditavel = false;
    // The header's species row, and its bottom part that holds only that row.
    bool especieVisivel = false;
    bool cabecalhoInferiorVisivel = true;
    // "PM"/"PA" accounts: the PlugBoleto panel in front of the line grid, and
    // the selection buttons, "Exportar" and the side buttons hidden.
    bool painelPlugBoletoFrente = false;
    bool botoesSelecaoVisiveis = true;

    // --- datasets ------------------------------------------------------------
    // The return record (ZELTA_FIN.ARQUIVO_RETORNO lines of the return).
    db::ClientDataSet& cdsRetorno();
    retorno::RegistroRetorno& registroRetorno() { return *retorno_; }
    // The processing log (cdsLog, cdsLogItem, cdsErros).
    LogRetorno& log() { return *log_; }
    // Number of lines of the return.
    int quantidadeLinhas();

    // --- lookup services used by the importers ------------------------------
    retorno::ServicosRetorno& servicos() override { return *servicos_; }
    int ExibeMensagem(const std::string& Msg, retorno::TtipoMensagem tipoMensagem);
    bool NomeArquivoPadraoBanco(double CodigoBanco, const std::string& NomeArquivo);
    std::string BuscaRetornoCobrancaConta(double codigo_banco_, double conta, double& seqConta);

    // --- importer context (the frame reads the screen through these) ---------
    std::string arquivoImportado() override { return ArquivoImportado; }
    int layoutEscolhido() override { return rgLayout.ItemIndex; }
    double codigoBancoRetorno() override;
    retorno::DestinoRetorno& registroLinhas() override;
    void passoProgresso() override;
    void inicioProgresso(int maximo) override;
    int anoReferencia() override { return anoReferenciaDatas; }
    double seqConta() override { return SeqConta; }
    // An importer's error-list row goes to cdsErros under the current log row.
    void registraErro(const Variant& linha, const std::string& mensagem) override;
    // Two-digit years of the file are windowed on this year (0: the current year).
    int anoReferenciaDatas = 0;

    // --- actions ---------------------------------------------------------------
    // Showing the screen for the register's current row.
    void FormShow();
    // The account field's exit handling (also the lookup's click).
    void DBEContaCorrenteExit();
    // "&Importar Arquivo".
    void B_ImportarArquivoClick();
    // Chooses the importer for the bank or the account and calls it.
    void ImportaArquivoRetorno();
    // Through the CobreBemX component (importa_cobrebemx.cpp).
    void ImportaArquivoCobreBemX();
    void CarregaOcorrenciasCobreBemX(cobrebemx::TContaCorrente& conta);
    // Creates the component's automation object; unset: this system's, which
    // reports that the component is not available.
    cobrebemx::CriaObjetoAutomacao criaObjetoAutomacao;
    // "Espécie de Cobrança" (Edit2): the species of a CobreBemX import.
    std::string especieCobranca;
    // Remittance type of the return's account ("SM", "PM", "PA", ...).
    std::string TipoRemessaConta();
    // The account key of a number in the company and bank; refuses unknown
    // and ambiguous numbers (box, then silent abort).
    double ChaveContaPorNumero(int empresa, int banco, double numeroConta);
    std::string AtualizaPainelTipoRemessa(double sequencialConta);
    // The PlugBoleto import ("PM"/"PA" accounts) installs itself here.
    std::function<void()> importaPlugBoleto;
    // The PlugBoleto panel: its lines, buttons and actions.
    PainelPlugBoleto& painelPlugBoleto();
    // Recomputes the enabling of the buttons after an import.
    void atualizaBotoesAposImportacao();

    // --- the line grid's actions (arquivo_retorno_detalhe_linhas.cpp) ---------
    // The return is open: neither processed nor ignored (the register row now).
    bool retornoAberto();
    // Algorithms 8, for a row of cdsRetorno (index among all rows).
    CorLinhaRetorno corLinha(std::size_t linha, bool selecionada);
    TotaisLinhas totais();
    void SelecionaLinhas(SelecaoLinhas modo);
    // The grid's editable cells of the current line ("Excluir", "Chave Título",
    // "Nº C/C", the portfolios, "Motivo Protesto", the factoring identifier).
    bool podeEditarColuna(const std::string& campo);
    // A cell of the current line changed in the grid: "Chave Título" re-links,
    // the others are written and saved at once.
    void EditaLinha(const std::string& campo, const Variant& valor);
    // "&Excluir": the marked lines are ignored (never deleted).
    void B_ExcluirClick();
    // Gives the focus to the line grid (the view installs it).
    std::function<void()> focaGrade;
    // Re-linking the current line to a title ("Chave Título" button or F3).
    bool podeReligarTitulo();
    std::string sqlPesquisaTitulo();
    // The global search over that statement: the chosen key, nothing when the
    // user gave up (the view installs the dialog).
    std::function<std::optional<Variant>(const std::string& sql)> pesquisaTitulo;
    void B_ChaveTituloClick();
    // Links the current line to `titulo` (chosen or typed): a key that names
    // no title of the return's bank is refused and the line keeps its own.
    void ReligaTitulo(const Variant& titulo);
    bool GravaLogAuditoria(const std::string& form, const std::string& action, const std::string& observacao);
    // "&Corrige" (Itaú): re-evaluated on every move in cdsRetorno.
    bool regraCorrige();
    void atualizaCorrige();
    void B_CorrigeClick();
    // The title of the current line ("&Detalhes"); 0 without one.
    double chaveTituloAtual();
    bool temLinhaAtual();
    // Closing the screen: a return left without lines loses its logs.
    void FormClose();
    void ExcluiLogsSemLinhas();
    // Called after each action that changes what the view shows.
    std::function<void()> aoMudarEstado;

    // The library's own exports, looked up by importer name.
    ExportResolver resolverExport;
    // "&Processar Retorno", also clicked when the user answers Yes to "Deseja
    // processar o retorno?": starts the screen's run. A view that marks
    // itself busy meanwhile, or a test that stands in for the run, overrides it.
    virtual void B_ProcessarRetornoClick();
    // The screen's processing run (made on first use): its outcome and counts.
    ProcessamentoRetorno& processamento();

    // While the screen calls an importer itself, the importer's error is kept
    // here instead of being shown at the export boundary, and rethrown by the
    // screen (a silent abort stays silent).
    bool chamandoImportador() const { return chamandoImportador_; }
    void guardaErroImportador(std::exception_ptr e) { erroImportador_ = std::move(e); }

    // Runs the registered layout `nomeLayout` on this screen (what the
    // importer exports do).
    void executaImportador(std::string_view nomeLayout);

private:
    // One import as one transaction: on any way out but success the
    // transaction is rolled back and the screen rereads what the database
    // holds. Errors come out with the reason and the word that nothing of
    // the file was stored (a silent abort stays silent).
    class ImportacaoAtomica {
    public:
        // `arquivoAnterior`: ArquivoImportado as it was before this import.
        ImportacaoAtomica(TF_ArquivoRetornoDetalhe& tela, std::string arquivoAnterior);
        // `corpo` answers whether the import took place; false rolls back.
        void executa(const std::function<bool()>& corpo);
        bool concluida() const { return concluida_; }

    private:
        void desfaz(db::Transaction& transacao);
        TF_ArquivoRetornoDetalhe& tela_;
        std::string arquivoAnterior_;
        bool registroEmEdicao_;
        bool concluida_ = false;
    };

    // Calls the configured importer and writes the import's log row; false
    // when the importer cannot be called (its message shown).
    bool importaComRotina();
    void mensagemImportacaoConcluida();
    void gravaNomeArquivo();
    void postaRegistroSeEditando();
    void reabreRetorno();
    void abreBanco();
    void recalculaBotoes();
    void recalculaBotoesAposExcluir();
    void notificaMudanca();
    // The importer for the return's bank or account: its export's address.
    void* localizaImportador();
    // The PlugBoleto panel's part of showing the screen.
    void mostraPainelPlugBoleto();

    // The bank of the return (qryBanco).
    std::string bancoRetornoCobrancaEletronica_;
    int bancoRetornoCobrancaConta_ = 0;
    int bancoUtilizaCobreBemX_ = 0;
    int bancoPossuiCnab240_ = 0;
    int inscricaoLinhas_ = 0;
    double retornoMostrado_ = 0;  // SEQUENCIAL_RETORNO when the screen was shown

    db::Connection& connection_;
    Ui& ui_;
    TF_ArquivoRetorno& registro_;
    double FSequencialContaCorrente = 0;
    std::unique_ptr<retorno::RegistroRetorno> retorno_;
    std::unique_ptr<retorno::ServicosRetorno> servicos_;
    std::unique_ptr<LogRetorno> log_;
    std::unique_ptr<PainelPlugBoleto> painelPlugBoleto_;
    // The run talks to the screen through the target; the run goes first.
    std::unique_ptr<AlvoProcessamento> alvoProcessamento_;
    std::unique_ptr<ProcessamentoRetorno> processamento_;
    bool chamandoImportador_ = false;
    std::exception_ptr erroImportador_;
};

}  // namespace cob::retorno_ui
