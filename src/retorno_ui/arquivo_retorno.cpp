/*
 * Keeps the register of returns (ZELTA_FIN.RETORNO) for one company, bank and day range, with
 * per-return totals summed from ZELTA_FIN.LOG_RETORNO. TF_ArquivoRetorno owns Main_CDS: FormShow
 * sets the company, today's dates and the default bank, then Localiza reopens the register with
 * those fields as parameters. The dataset's hooks fill a new row, block deletions and supply a
 * file name before a post. Grava posts the pending edit and applies it. TF_ArquivoRetornoAtencao
 * lists the company's pending returns, and AplicaNoRegistro copies the current row's bank and day
 * into a register before it is searched.
 */
#include "retorno_ui/arquivo_retorno.h"

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"

namespace cob::retorno_ui {

// The (+) outer joins keep returns that have no account or no log rows. SITUACAO is 'Excluída'
// when EXCLUIDO is 1, otherwise 'Processada' when any log row is processed, otherwise 'Pendente'.
// TRUNC ignores the time of day, and both dates in BETWEEN are inclusive.
const char* const TF_ArquivoRetorno::Main_QRY =
    "SELECT R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.DATA, R.NOME_ARQUIVO, "
    "R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO_PLUGBOLETO, R.TOKEN_RETORNO_PLUGBOLETO, R.EXCLUIDO, B.NOME NOME_BANCO, "
    "MAX(NVL(LOG.PROCESSADO,0)) PROCESSADO, SUM(LOG.IMPORTADOS) REGISTROS_IMPORTADOS, SUM(LOG.REJEITADOS) "
    "REGISTROS_REJEITADOS, NVL(SUM(NVL(LOG.EXCLUIDO,0)),0) REGISTROS_EXCLUIDOS, SUM(LOG.REJEITADOS + LOG.IMPORTADOS + "
    "NVL(LOG.EXCLUIDO,0)) TOTAL_REGISTROS, CC.NUMERO_CONTA, "
    "DECODE(NVL(R.EXCLUIDO,0),1,'Excluída',DECODE(NVL(MAX(NVL(LOG.PROCESSADO,0)),0),0,'Pendente','Processada'))SITUACAO "
    "FROM ZELTA_FIN.RETORNO R, ZELTA_FIN.LOG_RETORNO LOG, ZELTA_FIN.BANCO B, ZELTA_FIN.CONTA_CORRENTE CC WHERE "
    "R.CODIGO_BANCO = B.CODIGO_BANCO AND R.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE(+) AND "
    "R.SEQUENCIAL_RETORNO = LOG.SEQUENCIAL_RETORNO (+) AND R.CODIGO_EMPRESA = :EMPRESA AND R.CODIGO_BANCO = :BANCO AND "
    "TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL GROUP BY R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, "
    "R.CODIGO_EMPRESA, R.DATA, R.NOME_ARQUIVO, R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO_PLUGBOLETO, "
    "R.TOKEN_RETORNO_PLUGBOLETO, B.NOME, CC.NUMERO_CONTA, R.EXCLUIDO ORDER BY R.DATA DESC, R.SEQUENCIAL_RETORNO DESC";

TF_ArquivoRetorno::TF_ArquivoRetorno(db::Connection& connection, Ui& ui)
    : connection_(connection), ui_(ui), mainCds_(std::make_unique<db::ClientDataSet>(connection, "Main_CDS")) {
    auto& ds = *mainCds_;
    ds.setSql(Main_QRY);
    ds.setUpdateTableName("ZELTA_FIN.RETORNO");
    // Until the first search the register is opened with no company and no
    // period: it is empty.
    ds.param("EMPRESA").setFloat(0);
    ds.param("BANCO").setFloat(0);
    ds.param("DATA_INICIAL").setNull();
    ds.param("DATA_FINAL").setNull();
    // Marks the key and flags the joined and aggregated fields with 0, so that they are not
    // written back to ZELTA_FIN.RETORNO.
    ds.afterOpen = [](db::ClientDataSet& d) {
        db::SetFlagKey(d, {"SEQUENCIAL_RETORNO"});
        // REGISTROS_EXCLUIDOS and SITUACAO are computed too: ZELTA_FIN.RETORNO
        // has no such columns, so they are never written either.
        db::SetFlagField(d,
                         {"NOME_BANCO", "REGISTROS_IMPORTADOS", "REGISTROS_REJEITADOS", "TOTAL_REGISTROS",
                          "PROCESSADO", "NUMERO_CONTA", "REGISTROS_EXCLUIDOS", "SITUACAO"},
                         0);
    };
    // Each Append therefore gets its key, company, bank and date before the user edits the row.
    ds.afterInsert = [this](db::ClientDataSet&) { PreencheNovoRetorno(); };
    // VerificaExclusao throws Abort to cancel the deletion before the row leaves the dataset.
    ds.beforeDelete = [this](db::ClientDataSet&) { VerificaExclusao(); };
    ds.beforePost = [](db::ClientDataSet& d) {
        std::string nome = d.asString("NOME_ARQUIVO");
        // find_first_not_of returns npos both for an empty name and for one made only of spaces,
        // tabs or line breaks. In both cases "." is stored instead.
        if (nome.find_first_not_of(" \t\r\n") == std::string::npos) d.setValue("NOME_ARQUIVO", ".");
    };
}

TF_ArquivoRetorno::~TF_ArquivoRetorno() = default;

std::string TF_ArquivoRetorno::PegarDiretorioRetorno(double empresa) {
    const Variant d = db::firstValue(
        connection_, "SELECT /*PRG #7884*/ DIRETORIO_RETORNO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
        {{"EMPRESA", Variant(empresa)}});
    return d.isNull() ? std::string() : d.toString();
}

// If PARAMETROS has no row for the company, the UPDATE changes nothing, yet DiretorioRetorno is
// still set in memory.
void TF_ArquivoRetorno::SetarDiretorioRetorno(const std::string& diretorio, double empresa) {
    db::execute(connection_,
                "UPDATE ZELTA_FIN.PARAMETROS SET DIRETORIO_RETORNO = :DIRETORIO WHERE CODIGO_EMPRESA = :EMPRESA",
                {{"DIRETORIO", Variant(diretorio)}, {"EMPRESA", Variant(empresa)}});
    DiretorioRetorno = diretorio;
}

void TF_ArquivoRetorno::SetarParametroMainQuery() {
    auto& ds = *mainCds_;
    ds.param("EMPRESA").setFloat(empresaSelecionada);
    ds.param("BANCO").setFloat(nedtCodBanco);
    // Reads the screen's fields, so they must hold the search values before Open.
    ds.param("DATA_INICIAL").setDateTime(DataInicial);
    ds.param("DATA_FINAL").setDateTime(DataFinal);
}

void TF_ArquivoRetorno::Localiza() {
    // Equal dates are allowed. The error is shown and Abort is thrown, so the register stays as it
    // was.
    if (DataFinal < DataInicial) {
        ui_.messageBox("A Data Inicial não poderá ser maior que a Data Final! Por favor, verifique! ",
                       styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
        throw Abort();
    }
    // The dataset is closed before its parameters change and reopened with them.
    mainCds_->Close();
    SetarParametroMainQuery();
    mainCds_->Open();
}

bool TF_ArquivoRetorno::ValidaBancoNovoRetorno() {
    const Variant banco = data::BuscaCampo(connection_, "ZELTA_FIN.BANCO", "CODIGO_BANCO", "CODIGO_BANCO",
                                           Variant(nedtCodBanco));
    // A bank code missing from ZELTA_FIN.BANCO stops the new return before the dataset is touched.
    if (banco.isNull()) {
        ui_.messageBox("O Banco informado (" + formatNumber(nedtCodBanco) + ") não foi localizado !\r\r" +
                           "Informe um Banco válido para processar um novo retorno.",
                       styleOf(MsgKind::alerta).caption, MsgIcon::Warning, BtnOk);
        return false;
    }
    // Reloads the directory for the selected company on every new return.
    DiretorioRetorno = PegarDiretorioRetorno(empresaSelecionada);
    return true;
}

void TF_ArquivoRetorno::PreencheNovoRetorno() {
    auto& ds = *mainCds_;
    // The bank's name comes from the lookup's label; without a screen (the
    // command line) nobody filled it.
    if (lblBanco.empty())
        lblBanco = data::BuscaCampo(connection_, "ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(nedtCodBanco))
                       .toString();
    // Each insert draws a new value from ZELTA_FIN.SQ_RETORNO, even if the row is later cancelled.
    ds.setValue("SEQUENCIAL_RETORNO", data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_RETORNO"));
    ds.setValue("CODIGO_EMPRESA", empresaSelecionada);
    ds.setValue("CODIGO_BANCO", nedtCodBanco);
    ds.setValue("NOME_BANCO", lblBanco);
    // Uses the server's clock, not the local one.
    ds.setValue("DATA", data::DataHoraServidor(connection_));
    ds.setValue("EXCLUIDO", std::int32_t(0));
}

bool TF_ArquivoRetorno::NovoRetorno() {
    if (!ValidaBancoNovoRetorno()) return false;
    auto& ds = *mainCds_;
    // Opened with the current filters if it is not already open, so that Append has an active
    // dataset.
    if (!ds.Active()) {
        SetarParametroMainQuery();
        ds.Open();
    }
    ds.Append();
    return true;
}

bool TF_ArquivoRetorno::AbreRetorno(double sequencialRetorno) {
    db::Query q(connection_);
    q.setSql("SELECT R.CODIGO_EMPRESA, R.CODIGO_BANCO, R.DATA FROM ZELTA_FIN.RETORNO R "
             "WHERE R.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
    q.param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno);
    q.open();
    // An unknown return gives false before any screen field changes.
    if (q.eof()) return false;
    empresaSelecionada = q.field("CODIGO_EMPRESA").toDouble();
    nedtCodBanco = q.field("CODIGO_BANCO").toDouble();
    // Both bounds are set to the return's own day, so the search below lists that day's returns,
    // among them this one.
    DataInicial = q.field("DATA").toDateTime().dateOnly();
    DataFinal = DataInicial;
    lblBanco = data::BuscaCampo(connection_, "ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(nedtCodBanco))
                   .toString();
    Localiza();
    return mainCds_->Locate("SEQUENCIAL_RETORNO", Variant(sequencialRetorno));
}

void TF_ArquivoRetorno::Grava() {
    auto& ds = *mainCds_;
    if (ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert) ds.Post();
    // ApplyUpdates(-1) puts no limit on the errors and returns how many it met. Any error becomes
    // a DatabaseError carrying the last one.
    if (ds.ChangeCount() > 0 && ds.ApplyUpdates(-1) > 0) throw DatabaseError(ds.lastApplyError());
}

// Row 0, '< Todas >', is listed together with the permitted companies, whose codes are shown with
// two digits.
const char* const TF_ArquivoRetorno::qryEmpresa =
    "SELECT * FROM( SELECT 0 CODIGO_EMPRESA, '< Todas >' RAZAO_SOCIAL FROM DUAL UNION ALL SELECT CODIGO_EMPRESA, "
    "('('||TO_CHAR(CODIGO_EMPRESA,'09')||') '||RAZAO_SOCIAL) RAZAO_SOCIAL FROM ZELTA_FIS.EMPRESA WHERE "
    "CODIGO_EMPRESA IN (SELECT * FROM ZELTA.EMPRESAS_PERMITIDAS) )ORDER BY RAZAO_SOCIAL";

// Counts a company's pending returns with the same SITUACAO rule as Main_QRY. The join on
// CONTA_CORRENTE has no (+) here, so only returns with an account are counted.
const char* const TF_ArquivoRetorno::qryAtencao =
    "SELECT COUNT(1) QTD FROM (SELECT DECODE(NVL(R.EXCLUIDO, 0), 1, 'Excluída', DECODE(NVL(MAX(NVL(LOG.PROCESSADO, "
    "0)), 0), 0, 'Pendente', 'Processada')) SITUACAO FROM ZELTA_FIN.RETORNO R, ZELTA_FIN.LOG_RETORNO LOG, "
    "ZELTA_FIN.BANCO B, ZELTA_FIN.CONTA_CORRENTE CC WHERE R.CODIGO_BANCO = B.CODIGO_BANCO AND "
    "R.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE AND R.SEQUENCIAL_RETORNO = LOG.SEQUENCIAL_RETORNO(+) "
    "AND R.CODIGO_EMPRESA = :EMPRESA GROUP BY R.SEQUENCIAL_RETORNO, R.EXCLUIDO) RR WHERE RR.SITUACAO = 'Pendente'";

void TF_ArquivoRetorno::AbreEmpresas() {
    db::Query q(connection_);
    q.setSql(qryEmpresa);
    q.open();
    empresas.clear();
    for (; !q.eof(); q.next())
        empresas.push_back({q.field("CODIGO_EMPRESA").toDouble(), q.field("RAZAO_SOCIAL").toString()});
}

// Returns true only when it filled in the default bank. A bank already chosen, nedtCodBanco not 0,
// is kept and the result is false.
bool TF_ArquivoRetorno::FormShow() {
    AbreEmpresas();
    empresaSelecionada = data::EmpresaAtual(connection_).toDouble();
    const DateTime hoje = data::DataHoraServidor(connection_).dateOnly();
    DataInicial = DataFinal = hoje;
    // Closed so that the register shows nothing until the next search.
    mainCds_->Close();
    db::Query q(connection_);
    q.setSql("SELECT BANCO_PADRAO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    q.param("EMPRESA").setFloat(empresaSelecionada);
    q.open();
    if (!q.eof() && !q.field("BANCO_PADRAO").isNull() && nedtCodBanco == 0) {
        nedtCodBanco = q.field("BANCO_PADRAO").toDouble();
        return true;
    }
    return false;
}

bool TF_ArquivoRetorno::VisualizaAtencao() {
    db::Query q(connection_);
    q.setSql(qryAtencao);
    q.param("EMPRESA").setFloat(empresaSelecionada);
    q.open();
    // True when the company has at least one pending return.
    return !q.eof() && q.field("QTD").toDouble() > 0;
}

// Queries with the current row's SEQUENCIAL_RETORNO, so a row must be current.
double TF_ArquivoRetorno::contaLinhas(const char* sql) {
    db::Query q(connection_);
    q.setSql(sql);
    q.param("SEQUENCIAL_RETORNO").setFloat(mainCds_->asFloat("SEQUENCIAL_RETORNO"));
    q.open();
    if (q.eof()) return 0;
    // "SELECT 1 ..." answers with a row or none; COUNT with its number.
    return q.fields().front().name == "QTD" ? q.field(0).toDouble() : 1;
}

// Returns true only when the return has no lines at all. When every line is ignored, the row is
// marked ignored in place and false is returned, so the row stays.
bool TF_ArquivoRetorno::ValidacaoRetornoExcluir() {
    auto& ds = *mainCds_;
    const std::string advertencia = styleOf(MsgKind::alerta).caption;
    // A return already marked ignored is refused.
    if (ds.asFloat("EXCLUIDO") > 0) {
        ui_.messageBox("ATENÇÃO: Esse Retoro já esta Excluído/Ignorado!", advertencia, MsgIcon::Warning, BtnOk);
        return false;
    }
    if (ds.asFloat("PROCESSADO") > 0) {
        ui_.messageBox("ATENÇÃO: Não é possível excluir um retorno já processado!", advertencia, MsgIcon::Warning,
                       BtnOk);
        return false;
    }
    // Any line not yet ignored blocks this, whatever state the others are in.
    if (contaLinhas("SELECT 1 FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO "
                    "AND NVL(A.EXCLUIDO,0) = 0") > 0) {
        ui_.messageBox("ATENÇÃO: Este retorno não poderá ser excluido enquanto possuir arquivo importado!\r"
                       "Excluir os itens importados antes de prosseguir com a exclusão desta retorno.",
                       advertencia, MsgIcon::Warning, BtnOk);
        return false;
    }
    const double ignorados = contaLinhas(
        "SELECT COUNT(1) QTD FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO AND "
        "NVL(A.EXCLUIDO,0) = 1");
    // The question is asked only when some lines are ignored; a No leaves everything unchanged.
    if (ignorados > 0 &&
        ui_.messageBox("Deseja realmente Ignorar/Excluir esse Retorno?\r\rOBS: ESSE RETORNO SERÁ IGNORADO POR "
                       "COMPLETO!",
                       styleOf(MsgKind::confirmacao).caption, MsgIcon::Question, BtnYes | BtnNo) != AnsYes)
        return false;
    const double sequencial = ds.asFloat("SEQUENCIAL_RETORNO");
    {
        // Stores the count in every log row of the return; for example, 3 ignored lines store 3.
        // The register sums this value into REGISTROS_EXCLUIDOS and TOTAL_REGISTROS.
        db::execute(connection_,
                    "UPDATE /*PRG #7884*/ ZELTA_FIN.LOG_RETORNO LOG SET LOG.EXCLUIDO = NVL(:EXCLUIDO,0) WHERE "
                    "LOG.SEQUENCIAL_RETORNO = :RETORNO",
                    {{"EXCLUIDO", Variant(ignorados)}, {"RETORNO", Variant(sequencial)}});
    }
    const double linhas = contaLinhas(
        "SELECT COUNT(1) QTD FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
    // The check above left only ignored lines, so this count equals ignorados. Zero lines means
    // nothing is kept and the caller may delete the row.
    if (linhas == 0) return true;
    // Every line is ignored: the return is kept, marked ignored.
    ds.Edit();
    ds.setValue("EXCLUIDO", std::int32_t(ignorados > 0 ? 1 : 0));
    ds.Post();
    // Reopening refreshes the computed SITUACAO and the totals, and Locate brings the cursor back
    // to the same return.
    ds.ApplyUpdates(-1);
    ds.Close();
    ds.Open();
    ds.Locate("SEQUENCIAL_RETORNO", Variant(sequencial));
    return false;
}

// Refuses a return with any line at all, ignored or not, which is stricter than
// ValidacaoRetornoExcluir. The log rows are deleted at once through the connection, before the
// row's own deletion is applied.
void TF_ArquivoRetorno::VerificaExclusao() {
    auto& ds = *mainCds_;
    const std::string advertencia = styleOf(MsgKind::alerta).caption;
    if (ds.asFloat("PROCESSADO") > 0) {
        ui_.messageBox("ATENÇÃO: Este retorno já foi processado e não poderá ser excluido!", advertencia,
                       MsgIcon::Warning, BtnOk);
        throw Abort();
    }
    if (contaLinhas("SELECT 1 FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO") >
        0) {
        ui_.messageBox("ATENÇÃO: Este retorno não poderá ser excluido enquanto possuir arquivo importado!",
                       advertencia, MsgIcon::Warning, BtnOk);
        throw Abort();
    }
    db::execute(connection_, "DELETE /*PRG #7884*/ FROM ZELTA_FIN.LOG_RETORNO LOG WHERE LOG.SEQUENCIAL_RETORNO = :RETORNO",
                {{"RETORNO", Variant(ds.asFloat("SEQUENCIAL_RETORNO"))}});
}

CorSituacao TF_ArquivoRetorno::corSituacao(const std::string& situacao) {
    // Only the first three letters, upper-cased, are compared. "Processada" and any other text
    // fall through to Normal.
    const std::string inicio = leftChars(upper(situacao), 3);
    if (inicio == "EXC") return CorSituacao::Cinza;
    if (inicio == "PEN") return CorSituacao::Vermelho;
    return CorSituacao::Normal;
}

bool TF_ArquivoRetorno::relogioConfere(DateTime servidor, DateTime local) {
    // 0.125 of a day is three hours. The result is true when the local time lies within three
    // hours of the server's, both ends included.
    return !(servidor.days() - 0.125 > local.days() || servidor.days() + 0.125 < local.days());
}

// The same SITUACAO rule as the register, keeping only pending returns, ordered by day.
const char* const TF_ArquivoRetornoAtencao::Main_QRY =
    "SELECT RR.* FROM (SELECT R.CODIGO_BANCO, B.NOME DESCRICAO_BANCO, CC.NUMERO_CONTA, R.SEQUENCIAL_CONTA_CORRENTE, "
    "R.SEQUENCIAL_RETORNO, R.DATA, TRUNC(R.DATA) DATA_RETORNO, DECODE(NVL(R.EXCLUIDO, 0), 1, 'Excluída', "
    "DECODE(NVL(MAX(NVL(LOG.PROCESSADO, 0)), 0), 0, 'Pendente', 'Processada')) SITUACAO FROM ZELTA_FIN.RETORNO R, "
    "ZELTA_FIN.LOG_RETORNO LOG, ZELTA_FIN.BANCO B, ZELTA_FIN.CONTA_CORRENTE CC WHERE R.CODIGO_BANCO = B.CODIGO_BANCO "
    "AND R.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE AND R.SEQUENCIAL_RETORNO = "
    "LOG.SEQUENCIAL_RETORNO(+) AND R.CODIGO_EMPRESA = :EMPRESA GROUP BY R.CODIGO_BANCO, B.NOME, CC.NUMERO_CONTA, "
    "R.SEQUENCIAL_CONTA_CORRENTE, R.SEQUENCIAL_RETORNO, R.DATA, R.EXCLUIDO ) RR WHERE RR.SITUACAO = 'Pendente' "
    "ORDER BY RR.DATA_RETORNO";

TF_ArquivoRetornoAtencao::TF_ArquivoRetornoAtencao(db::Connection& connection)
    : mainCds_(std::make_unique<db::ClientDataSet>(connection, "Main_CDS")) {
    mainCds_->setSql(Main_QRY);
}

TF_ArquivoRetornoAtencao::~TF_ArquivoRetornoAtencao() = default;

void TF_ArquivoRetornoAtencao::Abre(double empresa) {
    mainCds_->Close();
    // The dataset is closed before its parameter changes and reopened with it.
    mainCds_->param("EMPRESA").setFloat(empresa);
    mainCds_->Open();
}

bool TF_ArquivoRetornoAtencao::AplicaNoRegistro(TF_ArquivoRetorno& registro) {
    auto& ds = *mainCds_;
    // Returns false when the list is closed or empty, and nothing is copied then.
    if (!ds.Active() || ds.IsEmpty()) return false;
    registro.nedtCodBanco = ds.asFloat("CODIGO_BANCO");
    // The company is not copied, and nothing is searched here; the register still needs Localiza
    // afterwards.
    registro.DataInicial = registro.DataFinal = ds.asDateTime("DATA_RETORNO");
    return true;
}

}  // namespace cob::retorno_ui
