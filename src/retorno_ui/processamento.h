#pragma once
// "&Processar Retorno": the processing run of a return. One database
// transaction for the whole run: every active line is posted (BaixaLinha), or,
// when any line fails, nothing of the lines' postings stays; the rejected lines
// are then marked after the rollback and the log keeps the counts.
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

// The buttons of the screen the run turns off.
enum class BotaoProcessamento {
    Importar,   // "&Importar Arquivo"
    Processar,  // "&Processar Retorno"
    Excluir,    // "&Excluir"
    Grava,
};

// What the run works on: the detail screen (its model stands for it), or,
// in the tests and the benchmark, bare datasets. The run reads and writes
// the screen's state only through these.
class AlvoProcessamento {
public:
    virtual ~AlvoProcessamento() = default;

    // --- what the run reads -------------------------------------------------
    virtual db::Connection& conexao() = 0;
    virtual Ui& ui() = 0;
    // The return's lines (cdsRetorno).
    virtual db::ClientDataSet& linhasRetorno() = 0;
    // cdsLog, cdsLogItem, cdsErros.
    virtual LogRetorno& log() = 0;
    // The register's dataset; its current row is the return (SEQUENCIAL_RETORNO,
    // NOME_ARQUIVO). The run edits, posts and applies it. nullptr: none.
    virtual db::ClientDataSet* registro() = 0;
    // The return, its company and its bank: read once at every start, since
    // they follow the screen (the register's current row, the selected company).
    virtual double sequencialRetorno() = 0;
    virtual double codigoEmpresa() = 0;
    virtual double codigoBanco() = 0;
    // Remittance type of the return's account ("SM", "PM", "PA", ...).
    virtual std::string tipoRemessaConta() = 0;
    // Full path of the file imported since the screen was shown ("" when none).
    virtual std::string arquivoImportado() = 0;
    // The PlugBoleto variant ("PM"/"PA"): the panel's lines; nullptr without a panel.
    virtual db::ClientDataSet* linhasPlugBoleto() { return nullptr; }

    // --- what the run changes on the screen (nothing without one) ------------
    virtual void marcaProcessou() {}
    // The progress bar of the lines (the panel's, for the PlugBoleto variant).
    virtual void mostraProgresso(bool /*plugBoleto*/, bool /*visivel*/) {}
    virtual void desabilita(BotaoProcessamento /*botao*/) {}
    // The PlugBoleto panel's situation label.
    virtual void situacaoPlugBoleto(const std::string& /*situacao*/) {}
};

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
    // `alvo` outlives the run.
    explicit ProcessamentoRetorno(AlvoProcessamento& alvo);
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

    AlvoProcessamento& alvo_;
    // Read from the target at the start of every run.
    double sequencialRetorno_ = 0;
    double codigoEmpresa_ = 0;
    double codigoBanco_ = 0;
    bool emExecucao_ = false;
    int processados_ = 0;
    int rejeitados_ = 0;
    int ignorados_ = 0;
    bool controlesDesabilitados_ = false;
    ResultadoProcessamento ultimo_ = ResultadoProcessamento::NaoConfirmado;
};

}  // namespace cob::retorno_ui
