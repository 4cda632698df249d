#pragma once
// "&Processar Retorno": the processing run of a return. One database
// transaction for the whole run: every active line is posted (BaixaLinha), or,
// when any line fails, nothing of the lines' postings stays; the rejected lines
// are then marked after the rollback and the log keeps the counts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cob {
class Ui;
}
namespace cob::db {
class Connection;
class ClientDataSet;
}  // namespace cob::db

namespace cob::retorno_ui {

class LogRetorno;
class TF_ArquivoRetornoDetalhe;

// What the run works on: the detail screen's datasets and state.
struct ContextoProcessamento {
    db::Connection* connection = nullptr;
    Ui* ui = nullptr;
    db::ClientDataSet* cdsRetorno = nullptr;  // the return's lines
    LogRetorno* log = nullptr;                // cdsLog, cdsLogItem, cdsErros
    // The register's dataset; its current row is the return (SEQUENCIAL_RETORNO,
    // NOME_ARQUIVO). The run edits, posts and applies it.
    db::ClientDataSet* registro = nullptr;
    double sequencialRetorno = 0;
    double codigoEmpresa = 0;  // the register's selected company
    double codigoBanco = 0;    // the return's bank
    // Remittance type of the return's account ("SM", "PM", "PA", ...).
    std::function<std::string()> tipoRemessaConta;
    // Full path of the file imported since the screen was shown ("" when none).
    std::function<std::string()> arquivoImportado;

    // Screen state the run updates, when there is a screen.
    int* processou = nullptr;
    bool* progressoVisivel = nullptr;
    bool* importarHabilitado = nullptr;   // "&Importar Arquivo"
    bool* processarHabilitado = nullptr;  // "&Processar Retorno"
    bool* excluirHabilitado = nullptr;    // "&Excluir"
    bool* gravaHabilitado = nullptr;      // Grava

    // The PlugBoleto variant ("PM"/"PA"): the panel's lines, its situation
    // label and its progress bar.
    db::ClientDataSet* cdsPlugBoleto = nullptr;
    std::string* situacaoPlugBoleto = nullptr;
    bool* progressoPlugBoletoVisivel = nullptr;

    // Called at every start to refresh the values above that follow the
    // screen (the register's current row, the bank, the selected company).
    std::function<void(ContextoProcessamento&)> atualizar;
};

// The detail screen's context for the run.
ContextoProcessamento contextoDaTela(TF_ArquivoRetornoDetalhe& tela);

enum class ResultadoProcessamento {
    EmExecucao,      // a run is already going on: this start was refused
    NaoConfirmado,   // the user did not answer Yes
    SemVariante,     // the account's remittance type has no processing
    Recusado,        // a precondition refused the run (message shown)
    Confirmado,      // committed
    Desfeito,        // rolled back (rejected lines, or an error)
};

class ProcessamentoRetorno {
public:
    explicit ProcessamentoRetorno(ContextoProcessamento contexto);
    ~ProcessamentoRetorno();
    ProcessamentoRetorno(const ProcessamentoRetorno&) = delete;
    ProcessamentoRetorno& operator=(const ProcessamentoRetorno&) = delete;

    // The button. Errors at the end of the run are raised again (UserError)
    // after the closing steps; refusals return Recusado.
    ResultadoProcessamento B_ProcessarRetornoClick();

    bool emExecucao() const { return emExecucao_; }
    // The outcome of the last start (EmExecucao refusals aside); NaoConfirmado before any.
    ResultadoProcessamento ultimoResultado() const { return ultimo_; }
    int processados() const { return processados_; }
    int rejeitados() const { return rejeitados_; }
    int ignorados() const { return ignorados_; }

private:
    ResultadoProcessamento executa();
    // The file-based variant ("SM") walks cdsRetorno; the PlugBoleto variant
    // ("PM"/"PA") the panel's lines, with the differences of that variant.
    ResultadoProcessamento processaLinhas(bool plugBoleto);
    bool existeLinhaAtiva() const;
    void marcaPlugBoletoProcessado();
    void fimDoProcessamento(bool percorreuTudo, std::vector<double>& rejeitadas);
    void armazenaArquivo();
    void passosFinais(double linhaAtual, bool plugBoleto);

    ContextoProcessamento ctx_;
    bool emExecucao_ = false;
    int processados_ = 0;
    int rejeitados_ = 0;
    int ignorados_ = 0;
    bool controlesDesabilitados_ = false;
    ResultadoProcessamento ultimo_ = ResultadoProcessamento::NaoConfirmado;
};

// Creates the run for the screen and installs it as the screen's
// "&Processar Retorno" (the screen keeps it alive).
std::shared_ptr<ProcessamentoRetorno> instalaProcessamento(TF_ArquivoRetornoDetalhe& tela);

}  // namespace cob::retorno_ui
