#include "retorno_ui/arquivo_retorno.h"

#include "core/errors.h"
#include "core/format_settings.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"

namespace cob::retorno_ui {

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
    ds.afterOpen = [](db::ClientDataSet& d) {
        db::SetFlagKey(d, {"SEQUENCIAL_RETORNO"});
        // REGISTROS_EXCLUIDOS and SITUACAO are computed too: ZELTA_FIN.RETORNO
        // has no such columns, so they are never written either.
        db::SetFlagField(d,
                         {"NOME_BANCO", "REGISTROS_IMPORTADOS", "REGISTROS_REJEITADOS", "TOTAL_REGISTROS",
                          "PROCESSADO", "NUMERO_CONTA", "REGISTROS_EXCLUIDOS", "SITUACAO"},
                         0);
    };
    ds.beforePost = [](db::ClientDataSet& d) {
        std::string nome = d.asString("NOME_ARQUIVO");
        if (nome.find_first_not_of(" \t\r\n") == std::string::npos) d.setValue("NOME_ARQUIVO", ".");
    };
}

TF_ArquivoRetorno::~TF_ArquivoRetorno() = default;

std::string TF_ArquivoRetorno::PegarDiretorioRetorno(double empresa) {
    db::Query q(connection_);
    q.setSql("SELECT /*PRG #7884*/ DIRETORIO_RETORNO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    q.param("EMPRESA").setFloat(empresa);
    q.open();
    return q.eof() ? std::string() : q.field(0).toString();
}

void TF_ArquivoRetorno::SetarDiretorioRetorno(const std::string& diretorio, double empresa) {
    db::Query q(connection_);
    q.setSql("UPDATE ZELTA_FIN.PARAMETROS SET DIRETORIO_RETORNO = :DIRETORIO WHERE CODIGO_EMPRESA = :EMPRESA");
    q.param("DIRETORIO").setText(diretorio);
    q.param("EMPRESA").setFloat(empresa);
    q.execSql();
    DiretorioRetorno = diretorio;
}

void TF_ArquivoRetorno::SetarParametroMainQuery() {
    auto& ds = *mainCds_;
    ds.param("EMPRESA").setFloat(empresaSelecionada);
    ds.param("BANCO").setFloat(nedtCodBanco);
    ds.param("DATA_INICIAL").setDateTime(DataInicial);
    ds.param("DATA_FINAL").setDateTime(DataFinal);
}

void TF_ArquivoRetorno::Localiza() {
    if (DataFinal < DataInicial) {
        ui_.messageBox("A Data Inicial não poderá ser maior que a Data Final! Por favor, verifique! ",
                       styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
        throw Abort();
    }
    mainCds_->Close();
    SetarParametroMainQuery();
    mainCds_->Open();
}

bool TF_ArquivoRetorno::NovoRetorno() {
    const Variant banco = data::BuscaCampo(connection_, "ZELTA_FIN.BANCO", "CODIGO_BANCO", "CODIGO_BANCO",
                                           Variant(nedtCodBanco));
    if (banco.isNull()) {
        ui_.messageBox("O Banco informado (" + formatNumber(nedtCodBanco) + ") não foi localizado !\r\r" +
                           "Informe um Banco válido para processar um novo retorno.",
                       styleOf(MsgKind::alerta).caption, MsgIcon::Warning, BtnOk);
        return false;
    }
    if (lblBanco.empty()) lblBanco = data::BuscaCampo(connection_, "ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO",
                                                       Variant(nedtCodBanco)).toString();
    DiretorioRetorno = PegarDiretorioRetorno(empresaSelecionada);
    auto& ds = *mainCds_;
    if (!ds.Active()) {
        SetarParametroMainQuery();
        ds.Open();
    }
    ds.Append();
    ds.setValue("SEQUENCIAL_RETORNO", data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_RETORNO"));
    ds.setValue("CODIGO_EMPRESA", empresaSelecionada);
    ds.setValue("CODIGO_BANCO", nedtCodBanco);
    ds.setValue("NOME_BANCO", lblBanco);
    ds.setValue("DATA", data::DataHoraServidor(connection_));
    ds.setValue("EXCLUIDO", std::int32_t(0));
    return true;
}

bool TF_ArquivoRetorno::AbreRetorno(double sequencialRetorno) {
    db::Query q(connection_);
    q.setSql("SELECT R.CODIGO_EMPRESA, R.CODIGO_BANCO, R.DATA FROM ZELTA_FIN.RETORNO R "
             "WHERE R.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
    q.param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno);
    q.open();
    if (q.eof()) return false;
    empresaSelecionada = q.field("CODIGO_EMPRESA").toDouble();
    nedtCodBanco = q.field("CODIGO_BANCO").toDouble();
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
    if (ds.ChangeCount() > 0 && ds.ApplyUpdates(-1) > 0) throw DatabaseError(ds.lastApplyError());
}

}  // namespace cob::retorno_ui
