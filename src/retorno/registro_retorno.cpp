/*
 * Keeps the lines of one return file in a client dataset over ARQUIVO_RETORNO, filtered by the
 * return's sequential number. abre must come before acrescenta, grava or linhaAtual. New rows get
 * their key and zeroed defaults on insert, and the company is filled on post if it is missing.
 * Every post and delete is written to the database at once, so a refusal surfaces as an exception
 * from grava or from the delete. Callers reach row values only through the single Linha adapter.
 */
#include "retorno/registro_retorno.h"

#include "core/errors.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"

namespace cob::retorno {

// The (+) outer joins keep a line even when its account or title cannot be found. In that case the
// joined columns come back null.
const char* const RegistroRetorno::qryRetorno =
    "select a.*, c.nome, decode(a.situacao, 'O', 'OK', 'R', 'Rejeitado', '') desc_situacao, c.LAYOUT_REMESSA, "
    "c.LAYOUT_RETORNO, t.data_baixa from zelta_fin.arquivo_retorno a, zelta_fin.conta_corrente c, "
    "zelta_fin.titulo_receber t where a.sequencial_retorno = :sequencial_retorno and a.sequencial_conta_corrente = "
    "c.sequencial_conta_corrente (+) and a.sequencial_titulo_receber = t.sequencial_titulo_receber (+)";

// Linha always works on the dataset's current record. Every reference handed out by acrescenta and
// linhaAtual is this same object, so it follows the cursor.
class RegistroRetorno::Linha : public LinhaRetorno {
public:
    explicit Linha(db::ClientDataSet& ds) : ds_(ds) {}
    Variant valor(std::string_view coluna) const override { return ds_.value(std::string(coluna)); }
    void define(std::string_view coluna, const Variant& valor) override { ds_.setValue(std::string(coluna), valor); }
    void editaSeNecessario() override {
        if (ds_.State() != db::DataSetState::Edit && ds_.State() != db::DataSetState::Insert) ds_.Edit();
    }

private:
    db::ClientDataSet& ds_;
};

namespace {

// Every change is stored as soon as it is made; a row the database refuses
// is an error of the action that made it. The one unique key of a line is
// ID_ARQUIVO_RETORNO, drawn from a sequence: a clash there is the key's
// fault, never the line's data, and ends the import rather than the line.
void aplica(db::ClientDataSet& ds) {
    if (ds.ApplyUpdates(-1) == 0) return;
    const std::string& erro = ds.lastApplyError();
    // rfind with position 0 checks only whether the error text starts with that code.
    if (erro.rfind("ORA-00001", 0) == 0) throw DatabaseFailure(erro);
    throw DatabaseError(erro);
}

}  // namespace

RegistroRetorno::RegistroRetorno(db::Connection& connection)
    : connection_(connection), cds_(std::make_unique<db::ClientDataSet>(connection, "cdsRetorno")) {
    // linha_ binds to *cds_, so it must be built after cds_ exists.
    linha_ = std::make_unique<Linha>(*cds_);
    auto& ds = *cds_;
    ds.setSql(qryRetorno);
    ds.setUpdateTableName("ZELTA_FIN.ARQUIVO_RETORNO");
    ds.afterOpen = [](db::ClientDataSet& d) {
        db::SetFlagKey(d, {"ID_ARQUIVO_RETORNO"});
        db::SetFlagField(d, {"NOME", "DESC_SITUACAO", "SITUACAO", "REJEITADO", "LAYOUT_REMESSA", "LAYOUT_RETORNO",
                             "DATA_BAIXA"},
                         0);
    };
    ds.afterInsert = [this](db::ClientDataSet& d) {
        // The sequence value is drawn when the row is appended, not when it is posted. A cancelled
        // row still uses up a number.
        d.setValue("ID_ARQUIVO_RETORNO", data::ProximoSequencial(connection_, "ZELTA_FIN.SQ_ARQUIVO_RETORNO"));
        // If no callback is set, the line's return number stays null.
        d.setValue("SEQUENCIAL_RETORNO", sequencialRetorno ? sequencialRetorno() : Variant::null());
        for (const char* flag : {"EXECUTA_MOV_BANCARIO", "EXECUTA_RET_INSTRUCAO", "ATUALIZA_NOSSO_NUMERO", "REJEITADO",
                                 "PROCESSADO", "SELECIONA", "EXCLUIDO"})
            d.setValue(flag, std::int32_t(0));
        d.setValue("CONCILIADO", "S");
        for (const char* valor :
             {"VALOR_PAGO", "VALOR_DESPESA", "VALOR_ENCARGOS", "VALOR_ACRESCIMO", "VALOR_DESCONTO", "VALOR_BRUTO"})
            d.setValue(valor, 0.0);
        d.setValue("COMPLEMENTO", std::string());
        d.setValue("DATA_OPERACAO", Variant::null());
    };
    ds.beforePost = [this](db::ClientDataSet& d) {
        const Variant empresa = d.value("CODIGO_EMPRESA");
        // Null, empty and zero all count as no company. They are replaced only when an
        // empresaRetorno callback is set.
        if ((empresa.isNullOrEmpty() || empresa.toDouble() == 0) && empresaRetorno)
            d.setValue("CODIGO_EMPRESA", empresaRetorno());
    };
    ds.afterPost = aplica;
    ds.afterDelete = aplica;
}

RegistroRetorno::~RegistroRetorno() = default;

void RegistroRetorno::abre(double sequencial) {
    // Closing first makes the new parameter take effect on reopen, even for the same number.
    cds_->Close();
    cds_->param("sequencial_retorno").setFloat(sequencial);
    cds_->Open();
}

void RegistroRetorno::fecha() { cds_->Close(); }

int RegistroRetorno::quantidade() const { return cds_->Active() ? cds_->RecordCount() : 0; }

LinhaRetorno& RegistroRetorno::acrescenta() {
    cds_->Append();
    return *linha_;
}

// afterPost applies the row right away, so a database refusal is thrown from here.
void RegistroRetorno::grava() { cds_->Post(); }

void RegistroRetorno::cancela() {
    if (!cds_->Active()) return;
    if (cds_->State() == db::DataSetState::Edit || cds_->State() == db::DataSetState::Insert) cds_->Cancel();
    // A posted row the database refused is still pending: it goes too.
    if (cds_->ChangeCount() > 0) cds_->CancelUpdates();
}

LinhaRetorno& RegistroRetorno::linhaAtual() { return *linha_; }

}  // namespace cob::retorno
