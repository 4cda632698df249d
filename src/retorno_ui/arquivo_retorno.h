#pragma once
// The return file register ("Arquivo de Retorno") without its window: the
// returns of a company, bank and period in Main_CDS, and the creation of a new
// return. The detail screen reads its current row, its selected company and
// its return directory.
#include <memory>
#include <string>

#include "core/datetime.h"
#include "core/ui.h"

namespace cob::db {
class Connection;
class ClientDataSet;
}  // namespace cob::db

namespace cob::retorno_ui {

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

private:
    db::Connection& connection_;
    Ui& ui_;
    std::unique_ptr<db::ClientDataSet> mainCds_;
};

}  // namespace cob::retorno_ui
