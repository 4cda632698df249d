#pragma once
// The return file register ("Arquivo de Retorno") without its window: the
// returns of a company, bank and period in Main_CDS, and the creation of a new
// return. The detail screen reads its current row, its selected company and
// its return directory.
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/ui.h"

namespace cob::db {
class Connection;
class ClientDataSet;
}  // namespace cob::db

namespace cob::retorno_ui {

// One entry of the company combo (qryEmpresa).
struct EmpresaPermitida {
    double CODIGO_EMPRESA = 0;
    std::string RAZAO_SOCIAL;
};

// Text colour of a register row, from its situation.
enum class CorSituacao { Normal, Cinza, Vermelho };

class TF_ArquivoRetorno {
public:
    TF_ArquivoRetorno(db::Connection& connection, Ui& ui);
    ~TF_ArquivoRetorno();
    TF_ArquivoRetorno(const TF_ArquivoRetorno&) = delete;
    TF_ArquivoRetorno& operator=(const TF_ArquivoRetorno&) = delete;

    db::Connection& connection() { return connection_; }
    Ui& ui() { return ui_; }

    // The register: one row per return (ZELTA_FIN.RETORNO), located by
    // SEQUENCIAL_RETORNO; joined and computed columns are not written.
    db::ClientDataSet& Main_CDS() { return *mainCds_; }
    static const char* const Main_QRY;

    // Filters of the register.
    double empresaSelecionada = 0;  // the company combo
    double nedtCodBanco = 0;        // the bank field
    std::string lblBanco;           // the bank's name
    DateTime DataInicial;
    DateTime DataFinal;
    // Return directory of the selected company (the file dialog's folder).
    std::string DiretorioRetorno;

    std::string PegarDiretorioRetorno(double empresa);
    void SetarDiretorioRetorno(const std::string& diretorio, double empresa);
    void SetarParametroMainQuery();
    // Localiza: reopens the register with the filters.
    void Localiza();

    // New return for the bank field and the selected company: refuses an
    // unknown bank (box, no row); the new row is left in insert state for the
    // detail screen, which fills the account and saves it.
    bool NovoRetorno();
    // Opens the register on an existing return and makes it the current row.
    bool AbreRetorno(double sequencialRetorno);
    // Posts the current row when it is being edited and saves the register.
    void Grava();

    // --- the screen's decisions (the Qt view calls these) --------------------
    static const char* const qryEmpresa;
    // The company combo: "< Todas >" (0) and the companies the user may see.
    std::vector<EmpresaPermitida> empresas;
    void AbreEmpresas();
    // Showing the register: companies, the session's company selected, both
    // dates on the server's day, the register closed, the company's default
    // bank when the bank field is still 0. True when the default bank was put
    // into the bank field (the view then runs the field's exit handling).
    bool FormShow();
    // Novo before the insert: refuses a bank field naming no bank (box and
    // false); otherwise reads the company's return directory.
    bool ValidaBancoNovoRetorno();
    // Main_CDS's after-insert: key, company, bank, date and EXCLUIDO of a new row.
    void PreencheNovoRetorno();
    // At least one pending return (with an account) in the selected company.
    bool VisualizaAtencao();
    static const char* const qryAtencao;
    // "&Exclui": the checks, the question and the ignore-marking; true when the
    // row is to be deleted (by the data control, in its transaction).
    bool ValidacaoRetornoExcluir();
    // Main_CDS's before-delete: refuses a processed return or one with lines,
    // then deletes the return's log rows.
    void VerificaExclusao();

    static CorSituacao corSituacao(const std::string& situacao);
    // The modal register opens only when the server's clock is within three
    // hours (0.125 day) of the local one.
    static bool relogioConfere(DateTime servidor, DateTime local);

private:
    double contaLinhas(const char* sql);

    db::Connection& connection_;
    Ui& ui_;
    std::unique_ptr<db::ClientDataSet> mainCds_;
};

// The attention window's list: the pending returns of a company.
class TF_ArquivoRetornoAtencao {
public:
    explicit TF_ArquivoRetornoAtencao(db::Connection& connection);
    ~TF_ArquivoRetornoAtencao();
    TF_ArquivoRetornoAtencao(const TF_ArquivoRetornoAtencao&) = delete;
    TF_ArquivoRetornoAtencao& operator=(const TF_ArquivoRetornoAtencao&) = delete;

    static const char* const Main_QRY;
    db::ClientDataSet& Main_CDS() { return *mainCds_; }
    // Closes and reopens the list for the company.
    void Abre(double empresa);
    // Double-click: the register switches to the current row's bank and day
    // (the view then runs the bank lookup and Localiza). False without a row.
    bool AplicaNoRegistro(TF_ArquivoRetorno& registro);

private:
    std::unique_ptr<db::ClientDataSet> mainCds_;
};

}  // namespace cob::retorno_ui
