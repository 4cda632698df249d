#pragma once
// The processing log of a return: one log row per return (LOG_RETORNO) with the
// import and processing counts, one item per processed or ignored line
// (LOG_RETORNO_ITEM) and one error row per failed line (LOG_RETORNO_ERRO).
//
// The detail screen's model owns one LogRetorno. The import writes the log row
// (registraImportacao); the processing run creates the items, appends the
// error rows and sets the final counts (definirContagens).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"

namespace cob::db {
class Connection;
class ClientDataSet;
}  // namespace cob::db

namespace cob::retorno_ui {

// What the log row's post handling carries to the register row
// (RETORNO: REGISTROS_IMPORTADOS, REGISTROS_REJEITADOS, TOTAL_REGISTROS, PROCESSADO).
struct ContagensLog {
    Variant importados;   // REGISTROS_IMPORTADOS
    Variant rejeitados;   // REGISTROS_REJEITADOS
    Variant total;        // TOTAL_REGISTROS = IMPORTADOS + REJEITADOS
    Variant processado;   // PROCESSADO
};

// The columns of the current return line a log item is filled from.
struct LinhaLogItem {
    Variant sequencialTituloReceber;
    Variant codigoOcorrencia;
    Variant descricaoOcorrencia;
    Variant dataVencimento;
    Variant dataCredito;
    Variant dataMovimento;
    Variant valorAcrescimo;
    Variant valorDesconto;
    Variant valorTitulo;
    Variant valorPago;
    Variant sequencialContaCorrente;  // the line's account (Q_ContaCorrente)
};

// One error row as it was appended (kept so that a rolled-back run can write
// its errors again after the rollback).
struct ErroLog {
    double idLogRetornoErro = 0;
    double idLogRetorno = 0;
    Variant linha;
    std::string mensagem;
};

// Whether a processing run of the return has committed (a log row of it
// with PROCESSADO set), as the database holds it now.
bool retornoProcessado(db::Connection& connection, double sequencialRetorno);

// Inside a transaction: holds the return's register row until it ends, so a
// run or an import of the same return in another session waits here (up to
// the connection's lock wait, then a DatabaseFailure) and then reads what
// this one committed.
void reservaRetorno(db::Connection& connection, double sequencialRetorno);

class LogRetorno {
public:
    explicit LogRetorno(db::Connection& connection);
    ~LogRetorno();
    LogRetorno(const LogRetorno&) = delete;
    LogRetorno& operator=(const LogRetorno&) = delete;

    // The three datasets (for the grids and for callers that need a column).
    db::ClientDataSet& cdsLog();
    db::ClientDataSet& cdsLogItem();
    db::ClientDataSet& cdsErros();

    // Called by the log row's post handling with the counts to copy into the
    // register row (which the caller puts in edit and saves later). Unset: the
    // counts go nowhere.
    std::function<void(const ContagensLog&)> aoGravarLog;

    // Opens the log of a return: the log rows, the items of the current log
    // row and the error rows of every log row of the return.
    void abrir(double sequencialRetorno);
    void fechar();
    double sequencialRetorno() const { return sequencialRetorno_; }
    // Reopens only the error rows (the error grid).
    void reabrirErros();
    // Reopens the items of the current log row.
    void reabrirItens();

    // Key of the current log row; 0 when the return has none.
    double idLogAtual() const;
    bool temLog() const;
    // Appends a log row when the return has none (creation rules) and posts it.
    void garantirLog();

    // ARQUIVO of the current log row ("" when none).
    std::string arquivo() const;

    // The import's log entry: append a log row when there is none, else edit
    // the current one; ARQUIVO, ESTRUTURA "OK", REGISTROS, IMPORTADOS 0,
    // REJEITADOS 0; post (which carries the counts and saves the log).
    void registraImportacao(const std::string& arquivo, int registros);

    // Posts the log row when it is being edited and applies pending changes.
    void gravarLogPendente();

    // End of a processing run: IMPORTADOS, REJEITADOS, PROCESSADO and, when
    // given, EXCLUIDO; posted (post handling) and applied.
    void definirContagens(int importados, int rejeitados, int processado,
                          std::optional<int> excluido);

    // --- items ---------------------------------------------------------
    // Company parameter read by the item's discount rule ("P": no discount).
    void setTipoDescontoCobranca(const std::string& tipo) { tipoDescontoCobranca_ = tipo; }
    // CadastrarLogItem: inserts an item filled from the line (left in insert
    // state until gravarItem / descartarItem). Reads the line account's
    // RETORNO_DATA_BAIXA_TITULO through Q_ContaCorrente.
    void cadastrarLogItem(const LinhaLogItem& linha);
    // RETORNO_DATA_BAIXA_TITULO of the account read by the last item ("" when none).
    const std::string& retornoDataBaixaTitulo() const { return retornoDataBaixaTitulo_; }
    void setMotivo(const std::string& motivo);
    void setLiquidado(int liquidado);
    void setCarteiraBanco(const Variant& carteira);
    bool itemPendente() const;  // an item is being inserted or edited
    void gravarItem();          // post into the dataset's cache (not applied)
    void descartarItem();       // cancel the item being inserted
    void aplicarItens();        // write the cached items
    void descartarItens();      // drop the cached, unwritten items
    int itensPendentes() const; // cached items not yet written

    // --- errors ----------------------------------------------------------
    // Appends an error row to the current log and saves it at once.
    void registrarErro(const Variant& linha, const std::string& mensagem);
    // Error rows appended since the last limparErrosRegistrados().
    const std::vector<ErroLog>& errosRegistrados() const { return errosRegistrados_; }
    void limparErrosRegistrados() { errosRegistrados_.clear(); }
    // Writes the given error rows again (after a rollback undid them).
    void regravarErros(const std::vector<ErroLog>& erros);

private:
    void criarLog();     // after insert of cdsLog
    void aposGravarLog(); // after post of cdsLog

    db::Connection& connection_;
    std::unique_ptr<db::ClientDataSet> cdsLog_;
    std::unique_ptr<db::ClientDataSet> cdsLogItem_;
    std::unique_ptr<db::ClientDataSet> cdsErros_;
    double sequencialRetorno_ = 0;
    std::string tipoDescontoCobranca_;
    std::string retornoDataBaixaTitulo_;
    std::vector<ErroLog> errosRegistrados_;
};

}  // namespace cob::retorno_ui
