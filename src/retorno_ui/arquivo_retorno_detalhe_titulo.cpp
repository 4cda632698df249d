/*
 * Loads one receivable title joined to its customer and formats its fields as display text. The
 * constructor creates the dataset with a fixed statement. FormShow binds chave_titulo and reopens
 * the dataset, so the key must be set before it is called. Each accessor reads the current row and
 * returns "" when the dataset is closed or empty, or the field is null.
 */
#include "retorno_ui/arquivo_retorno_detalhe_titulo.h"

#include "core/format_settings.h"
#include "db/client_dataset.h"

namespace cob::retorno_ui {

// DECODE(:CHAVE_TIT,0,...) compares the key column with itself when the key is 0, so every title
// matches. Any other key selects that one title.
const char* const TF_ArquivoRetornoDetalheTitulo::qryTitulo =
    "SELECT /*PRG #7922*/ T.*, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA NOME_FANTAZIA_CLIENTE FROM "
    "ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.CLIENTE C WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND "
    "T.SEQUENCIAL_TITULO_RECEBER = DECODE(:CHAVE_TIT,0,T.SEQUENCIAL_TITULO_RECEBER,:CHAVE_TIT)";

TF_ArquivoRetornoDetalheTitulo::TF_ArquivoRetornoDetalheTitulo(db::Connection& connection)
    : qry_(std::make_unique<db::ClientDataSet>(connection, "qryTitulo")) {
    qry_->setSql(qryTitulo);
}

TF_ArquivoRetornoDetalheTitulo::~TF_ArquivoRetornoDetalheTitulo() = default;

// Closing first makes the newly bound key take effect on every call. First() puts the window on
// the first returned row, which matters when the key is 0.
void TF_ArquivoRetornoDetalheTitulo::FormShow() {
    qry_->Close();
    qry_->param("CHAVE_TIT").setFloat(chave_titulo);
    qry_->Open();
    qry_->First();
}

// The three guards let the labels ask for fields before FormShow or when no title matched, without
// touching a missing row.
std::string TF_ArquivoRetornoDetalheTitulo::texto(const char* campo) const {
    if (!qry_->Active() || qry_->IsEmpty() || qry_->isNull(campo)) return {};
    return qry_->asString(campo);
}

// Same guards as texto, then the date is written in the short date form of the format settings.
std::string TF_ArquivoRetornoDetalheTitulo::data(const char* campo) const {
    if (!qry_->Active() || qry_->IsEmpty() || qry_->isNull(campo)) return {};
    return qry_->asDateTime(campo).toShortDate();
}

std::string TF_ArquivoRetornoDetalheTitulo::numeroTitulo() const { return texto("NUMERO_TITULO"); }
std::string TF_ArquivoRetornoDetalheTitulo::vencimentoOriginal() const { return data("DATA_VENCIMENTO_ORIGINAL"); }
std::string TF_ArquivoRetornoDetalheTitulo::vencimento() const { return data("DATA_VENCIMENTO"); }
std::string TF_ArquivoRetornoDetalheTitulo::razaoSocial() const { return texto("RAZAO_SOCIAL_CLIENTE"); }
std::string TF_ArquivoRetornoDetalheTitulo::nomeFantasia() const { return texto("NOME_FANTAZIA_CLIENTE"); }

// Formats the amount with two decimals, using the same guards as the other fields.
std::string TF_ArquivoRetornoDetalheTitulo::valor() const {
    if (!qry_->Active() || qry_->IsEmpty() || qry_->isNull("VALOR")) return {};
    return formatFixed(qry_->asFloat("VALOR"), 2, true);
}

}  // namespace cob::retorno_ui
