/*
 * Keeps the processing log of a return in three cached datasets on one connection: the log rows of
 * the return, the items of the current log row, and the error rows of every log row of the return.
 * abrir stores the return's sequence and opens the log before the items, because the item query
 * takes the current log row's key. The log's insert and post hooks fill the new row's defaults,
 * hand its counts to aoGravarLog and then write the row, so each Post on the log is a database
 * write. Items wait in their cache until aplicarItens or descartarItens, while each error row is
 * written as soon as it is appended and kept so that regravarErros can insert it again.
 */
#include "retorno_ui/log_retorno.h"

#include "core/errors.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "db/connection.h"

namespace cob::retorno_ui {

namespace {

// Returns every log row of one return; the current log row is whichever row the dataset stands on.
const char* const kSqlLog = "SELECT * FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO";
const char* const kSqlLogItem =
    "SELECT * FROM ZELTA_FIN.LOG_RETORNO_ITEM WHERE ID_LOG_RETORNO = :ID_LOG_RETORNO";
// Reaches the errors through their log row, so the error grid holds the errors of every log row of
// the return, not only those of the current one.
const char* const kSqlErros =
    "SELECT * FROM ZELTA_FIN.LOG_RETORNO_ERRO WHERE EXISTS (SELECT 1 FROM ZELTA_FIN.LOG_RETORNO WHERE "
    "LOG_RETORNO.ID_LOG_RETORNO = LOG_RETORNO_ERRO.ID_LOG_RETORNO AND LOG_RETORNO.SEQUENCIAL_RETORNO = "
    ":SEQUENCIAL_RETORNO)";
// Its one column decides where an item's DATA_LIQUIDACAO comes from (see cadastrarLogItem).
const char* const kSqlContaCorrente =
    "select retorno_data_baixa_titulo from zelta_fin.conta_corrente where sequencial_conta_corrente = "
    ":sequencial_conta_corrente";
// Writes an error row again after a rollback took it away.
const char* const kSqlRegravaErro =
    "INSERT INTO ZELTA_FIN.LOG_RETORNO_ERRO (ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM) "
    "VALUES (:ID_LOG_RETORNO_ERRO, :ID_LOG_RETORNO, :LINHA, :MENSAGEM)";

// Applies the pending changes of a dataset; a row the database refuses is an
// error of the caller (a log that silently stays unwritten would lie).
void aplicar(db::ClientDataSet& ds) {
    // Keeps only the first refused row's message; every refused row is skipped, so the remaining
    // rows are still written.
    std::string mensagem;
    // The dataset's own handler is put back on both the normal and the throwing path, so the
    // handler survives this call.
    auto anterior = ds.onReconcileError;
    ds.onReconcileError = [&mensagem](db::ClientDataSet&, db::UpdateError& e) {
        if (mensagem.empty()) mensagem = e.message;
        return db::ReconcileAction::Skip;
    };
    int falhas = 0;
    try {
        // A positive result is taken as the number of rows the database refused, each of which
        // went through the handler above.
        falhas = ds.ApplyUpdates(-1);
    } catch (...) {
        ds.onReconcileError = anterior;
        throw;
    }
    ds.onReconcileError = anterior;
    // With refusals but no message kept, the text falls back to the dataset's name, e.g. "Falha ao
    // gravar cdsLog".
    if (falhas > 0) throw DatabaseError(mensagem.empty() ? "Falha ao gravar " + ds.name() : mensagem);
}

// True while a row is being inserted or edited, that is, while a Post is still needed before its
// values reach the cache.
bool emEdicao(const db::ClientDataSet& ds) {
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

// Null when either count is null or empty, so TOTAL stays null until both are known; e.g. 3 and 2
// give 5.0.
Variant soma(const Variant& a, const Variant& b) {
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) return Variant::null();
    return Variant(a.toDouble() + b.toDouble());
}

}  // namespace

bool retornoProcessado(db::Connection& connection, double sequencialRetorno) {
    db::Query q(connection);
    // The inner NVL counts a null PROCESSADO as 0 and the outer one turns "no log row" into 0, so
    // the aggregate yields one row; any log row with PROCESSADO above 0 makes the result true.
    q.setSql("SELECT NVL(MAX(NVL(PROCESSADO, 0)), 0) PROCESSADO FROM ZELTA_FIN.LOG_RETORNO WHERE "
             "SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
    q.param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno);
    q.open();
    return !q.eof() && q.field(0).toDouble() > 0;
}

void reservaRetorno(db::Connection& connection, double sequencialRetorno) {
    db::Query q(connection);
    // FOR UPDATE locks the register row until the caller's transaction ends; closing the query
    // right away does not release it, since the lock belongs to the transaction.
    q.setSql("SELECT SEQUENCIAL_RETORNO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO "
             "FOR UPDATE");
    q.param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno);
    q.open();
    q.close();
}

LogRetorno::LogRetorno(db::Connection& connection)
    : connection_(connection),
      cdsLog_(std::make_unique<db::ClientDataSet>(connection, "cdsLog")),
      cdsLogItem_(std::make_unique<db::ClientDataSet>(connection, "cdsLogItem")),
      cdsErros_(std::make_unique<db::ClientDataSet>(connection, "cdsErros")) {
    cdsLog_->setSql(kSqlLog);
    cdsLog_->setUpdateTableName("ZELTA_FIN.LOG_RETORNO");
    cdsLog_->afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"ID_LOG_RETORNO"}); };
    // The insert hook keys and defaults every appended log row; the post hook passes on the counts
    // and writes the row at once.
    cdsLog_->afterInsert = [this](db::ClientDataSet&) { criarLog(); };
    cdsLog_->afterPost = [this](db::ClientDataSet&) { aposGravarLog(); };

    cdsLogItem_->setSql(kSqlLogItem);
    cdsLogItem_->setUpdateTableName("ZELTA_FIN.LOG_RETORNO_ITEM");
    cdsLogItem_->afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"ID_LOG_RETORNO_ITEM"}); };

    cdsErros_->setSql(kSqlErros);
    cdsErros_->setUpdateTableName("ZELTA_FIN.LOG_RETORNO_ERRO");
    cdsErros_->afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"ID_LOG_RETORNO_ERRO"}); };
}

LogRetorno::~LogRetorno() = default;

db::ClientDataSet& LogRetorno::cdsLog() { return *cdsLog_; }
db::ClientDataSet& LogRetorno::cdsLogItem() { return *cdsLogItem_; }
db::ClientDataSet& LogRetorno::cdsErros() { return *cdsErros_; }

void LogRetorno::abrir(double sequencialRetorno) {
    // Set first because reabrirErros reads the stored sequence; the log is opened before the items
    // because reabrirItens needs the current log row's key.
    sequencialRetorno_ = sequencialRetorno;
    cdsLog_->Close();
    cdsLog_->param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno);
    cdsLog_->Open();
    reabrirItens();
    reabrirErros();
}

void LogRetorno::fechar() {
    cdsLogItem_->Close();
    cdsErros_->Close();
    cdsLog_->Close();
}

void LogRetorno::reabrirErros() {
    cdsErros_->Close();
    cdsErros_->param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno_);
    cdsErros_->Open();
}

void LogRetorno::reabrirItens() {
    cdsLogItem_->Close();
    // With no log row this is 0, so the item grid opens on the key 0.
    cdsLogItem_->param("ID_LOG_RETORNO").setFloat(idLogAtual());
    cdsLogItem_->Open();
}

bool LogRetorno::temLog() const { return cdsLog_->Active() && !cdsLog_->IsEmpty(); }

double LogRetorno::idLogAtual() const {
    // Also 0 while the log is closed, since temLog checks Active first.
    if (!temLog()) return 0;
    return cdsLog_->value("ID_LOG_RETORNO").toDouble();
}

std::string LogRetorno::arquivo() const {
    if (!temLog()) return "";
    return cdsLog_->value("ARQUIVO").toString();
}

void LogRetorno::garantirLog() {
    // Opens the log for the stored sequence, which is 0 before any abrir call.
    if (!cdsLog_->Active()) abrir(sequencialRetorno_);
    if (!cdsLog_->IsEmpty()) return;
    // Append runs criarLog and Post runs aposGravarLog, so the new row is keyed, counted and
    // written before the items are reopened on its key; an existing row returns earlier without
    // reopening them.
    cdsLog_->Append();
    cdsLog_->Post();
    reabrirItens();
}

void LogRetorno::criarLog() {
    auto& ds = *cdsLog_;
    // Each appended log row gets a fresh key from the sequence, the current return, the server's
    // date and EXCLUIDO 0.
    ds.setValue("ID_LOG_RETORNO", data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_LOG_RETORNO"));
    ds.setValue("SEQUENCIAL_RETORNO", sequencialRetorno_);
    ds.setValue("DATA", data::DataHoraServidor(connection_));
    ds.setValue("EXCLUIDO", 0.0);
}

void LogRetorno::aposGravarLog() {
    auto& ds = *cdsLog_;
    // The counts are read from the posted row before aplicar, so the handler sees the values about
    // to be written; if aplicar then throws, the handler has already run.
    if (aoGravarLog) {
        ContagensLog c;
        c.importados = ds.value("IMPORTADOS");
        c.rejeitados = ds.value("REJEITADOS");
        c.total = soma(c.importados, c.rejeitados);
        c.processado = ds.value("PROCESSADO");
        aoGravarLog(c);
    }
    aplicar(ds);
}

void LogRetorno::registraImportacao(const std::string& arquivo, int registros) {
    if (!cdsLog_->Active()) abrir(sequencialRetorno_);
    auto& ds = *cdsLog_;
    // A return without a log row gets one through Append, which runs criarLog.
    if (ds.IsEmpty())
        ds.Append();
    else
        ds.Edit();
    ds.setValue("ARQUIVO", arquivo);
    ds.setValue("ESTRUTURA", "OK");
    ds.setValue("REGISTROS", static_cast<double>(registros));
    // The counts restart at 0 on each import; definirContagens sets them at the end of a run.
    ds.setValue("IMPORTADOS", 0.0);
    ds.setValue("REJEITADOS", 0.0);
    ds.Post();
    // Reopened because an appended log row brings a new key for the items.
    reabrirItens();
}

void LogRetorno::gravarLogPendente() {
    // A closed log has nothing to write; with no cached change no write is made.
    if (!cdsLog_->Active()) return;
    if (emEdicao(*cdsLog_)) cdsLog_->Post();
    if (cdsLog_->ChangeCount() > 0) aplicar(*cdsLog_);
}

void LogRetorno::definirContagens(int importados, int rejeitados, int processado,
                                  std::optional<int> excluido) {
    // Guarantees a log row for the counts; a row already in edit or insert is reused rather than
    // put in edit again.
    garantirLog();
    auto& ds = *cdsLog_;
    if (!emEdicao(ds)) ds.Edit();
    ds.setValue("IMPORTADOS", static_cast<double>(importados));
    ds.setValue("REJEITADOS", static_cast<double>(rejeitados));
    ds.setValue("PROCESSADO", static_cast<double>(processado));
    // With no value given, EXCLUIDO keeps what the row already holds.
    if (excluido) ds.setValue("EXCLUIDO", static_cast<double>(*excluido));
    ds.Post();
}

// --- items -------------------------------------------------------------

void LogRetorno::cadastrarLogItem(const LinhaLogItem& linha) {
    auto& ds = *cdsLogItem_;
    if (!ds.Active()) reabrirItens();
    // An earlier item still in insert or edit is posted into the cache before the next one is
    // appended.
    if (emEdicao(ds)) ds.Post();

    // The account's rule for the settlement date of its titles.
    retornoDataBaixaTitulo_.clear();
    {
        db::Query q(connection_);
        q.setSql(kSqlContaCorrente);
        // A line without an account queries key 0; when that finds nothing the rule stays empty
        // and DATA_LIQUIDACAO takes the movement date.
        q.param("sequencial_conta_corrente").setVariant(linha.sequencialContaCorrente.isNullOrEmpty()
                                                            ? Variant(0.0)
                                                            : linha.sequencialContaCorrente);
        q.open();
        if (!q.eof()) retornoDataBaixaTitulo_ = q.field(0).toString();
    }

    // On any failure while filling the values, Cancel drops the half-filled row so no partial item
    // reaches the cache.
    ds.Append();
    try {
        ds.setValue("ID_LOG_RETORNO_ITEM",
                    data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_LOG_RETORNO_ITEM"));
        ds.setValue("ID_LOG_RETORNO", idLogAtual());
        ds.setValue("SEQUENCIAL_TITULO_RECEBER", linha.sequencialTituloReceber);
        ds.setValue("CODIGO_OCORRENCIA", linha.codigoOcorrencia);
        ds.setValue("DESCRICAO_OCORRENCIA", linha.descricaoOcorrencia);
        ds.setValue("DATA_VENCIMENTO", linha.dataVencimento);
        ds.setValue("DATA_LIQUIDACAO",
                    retornoDataBaixaTitulo_ == "C" ? linha.dataCredito : linha.dataMovimento);
        ds.setValue("ACRESCIMO", linha.valorAcrescimo);
        // Type "P" always gives 0; otherwise a negative discount is raised to 0, so -5.0 is stored
        // as 0.0.
        double desconto = tipoDescontoCobranca_ == "P" ? 0.0 : linha.valorDesconto.toDouble();
        ds.setValue("DESCONTO", desconto < 0 ? 0.0 : desconto);
        ds.setValue("VALOR_TITULO", linha.valorTitulo);
        ds.setValue("VALOR_PAGO", linha.valorPago);
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

// These setters write into the row cdsLogItem_ stands on, the item left in insert by
// cadastrarLogItem.
void LogRetorno::setMotivo(const std::string& motivo) { cdsLogItem_->setValue("MOTIVO", motivo); }
void LogRetorno::setLiquidado(int liquidado) {
    cdsLogItem_->setValue("LIQUIDADO", static_cast<double>(liquidado));
}
void LogRetorno::setCarteiraBanco(const Variant& carteira) {
    cdsLogItem_->setValue("CARTEIRA_BANCO", carteira);
}

bool LogRetorno::itemPendente() const { return cdsLogItem_->Active() && emEdicao(*cdsLogItem_); }

void LogRetorno::gravarItem() {
    if (itemPendente()) cdsLogItem_->Post();
}

void LogRetorno::descartarItem() {
    if (itemPendente()) cdsLogItem_->Cancel();
}

void LogRetorno::aplicarItens() {
    if (!cdsLogItem_->Active()) return;
    // The open item is posted first so it is written together with the cached ones.
    gravarItem();
    if (cdsLogItem_->ChangeCount() > 0) aplicar(*cdsLogItem_);
}

void LogRetorno::descartarItens() {
    if (!cdsLogItem_->Active()) return;
    // Cancels the item being inserted, then drops every cached change.
    descartarItem();
    cdsLogItem_->CancelUpdates();
}

int LogRetorno::itensPendentes() const {
    return cdsLogItem_->Active() ? cdsLogItem_->ChangeCount() : 0;
}

// --- errors ------------------------------------------------------------

void LogRetorno::registrarErro(const Variant& linha, const std::string& mensagem) {
    auto& ds = *cdsErros_;
    if (!ds.Active()) reabrirErros();
    ErroLog erro;
    // The key is drawn before Append; with no log row the error gets ID_LOG_RETORNO 0.
    erro.idLogRetornoErro = data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_LOG_RETORNO_ERRO");
    erro.idLogRetorno = idLogAtual();
    erro.linha = linha;
    erro.mensagem = mensagem;
    ds.Append();
    try {
        ds.setValue("ID_LOG_RETORNO_ERRO", erro.idLogRetornoErro);
        ds.setValue("ID_LOG_RETORNO", erro.idLogRetorno);
        ds.setValue("LINHA", linha);
        ds.setValue("MENSAGEM", mensagem);
        // Posted inside the try so that a failing Post also cancels the row.
        ds.Post();
    } catch (...) {
        if (emEdicao(ds)) ds.Cancel();
        throw;
    }
    // Stored after the Post and before the write, so an error whose write fails still stays in
    // errosRegistrados_.
    errosRegistrados_.push_back(erro);
    aplicar(ds);
}

void LogRetorno::regravarErros(const std::vector<ErroLog>& erros) {
    // Writes through direct SQL, bypassing cdsErros_, and reopens the error grid once at the end
    // to show the rows.
    for (const auto& erro : erros) {
        db::Query q(connection_);
        q.setSql(kSqlRegravaErro);
        // A fresh key: the rollback may have handed the old one back to the sequence.
        q.param("ID_LOG_RETORNO_ERRO")
            .setFloat(data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_LOG_RETORNO_ERRO"));
        q.param("ID_LOG_RETORNO").setFloat(erro.idLogRetorno);
        // An empty line value goes in as null.
        q.param("LINHA").setVariant(erro.linha.isEmpty() ? Variant::null() : erro.linha);
        q.param("MENSAGEM").setText(erro.mensagem);
        q.execSql();
    }
    reabrirErros();
}

}  // namespace cob::retorno_ui
