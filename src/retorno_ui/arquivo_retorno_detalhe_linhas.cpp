// The line grid's actions of the return detail screen: colouring, the
// selection buttons, ignoring lines, re-linking a line to another title, the
// Itaú correction, the details of a line's title and what closing the screen
// does to a return left without lines.
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "retorno/perfil_banco.h"
#include "retorno/registro_retorno.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/log_retorno.h"

namespace cob::retorno_ui {

namespace {

// Caption of the warning box that B_ExcluirClick shows when the return has no lines at all.
const char kCaptionAdvertencia[] = ".:: Advertência ::.";
const char kNenhumSelecionado[] = "Nenhum registro selecionado para ser excluído!";

// For each log row of the return, it deletes that log's error rows, then its item rows, then the
// log row itself, so no child row is left pointing at a removed log.
const char kSqlExcluiLogs[] =
    "BEGIN FOR REG IN (SELECT ID_LOG_RETORNO FROM ZELTA_FIN.LOG_RETORNO WHERE LOG_RETORNO.SEQUENCIAL_RETORNO = "
    ":SEQUENCIAL_RETORNO ) LOOP BEGIN DELETE ZELTA_FIN.LOG_RETORNO_ERRO WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; "
    "DELETE ZELTA_FIN.LOG_RETORNO_ITEM WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; DELETE ZELTA_FIN.LOG_RETORNO WHERE "
    "ID_LOG_RETORNO = REG.ID_LOG_RETORNO; COMMIT; END; END LOOP; END;";

// Each of the three texts is cut to its first 50 characters by substr, so a long re-link
// observation is stored truncated.
const char kSqlLogAuditoria[] =
    "BEGIN INSERT /*PRG #7885*/INTO zelta.log_zelta (usuario, data, form, action, observacao) VALUES (USER, SYSDATE, "
    "substr(:form,1,50), substr(:action,1,50), substr(:observacao,1,50) );END;";

// "TÍTULO NÃO REGISTRADO NO SISTEMA": the first 32 characters of the bank's
// rejection that "&Corrige" turns into a registration.
const char kTituloNaoRegistrado[] = "TÍTULO NÃO REGISTRADO NO SISTEMA";

// True while a row has unposted changes; callers Post or Cancel on this before Locate or Edit so
// that a pending change is neither lost nor left open.
bool emEdicao(const db::ClientDataSet& ds) {
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

// The text a grid cell shows for a value: numbers without decimals as whole
// numbers ("16"), texts as they are.
std::string textoCelula(const Variant& v) {
    // Null or empty gives "", so comparisons with "1" or "16" are false for blank cells.
    if (v.isNullOrEmpty()) return {};
    if (v.isNumeric()) return formatNumber(v.toDouble());
    return v.toString();
}

// A column absent from the dataset reads as the static empty Variant, so callers see a blank value
// instead of failing; being static, the returned reference stays valid after the call.
const Variant& valorLinha(const db::ClientDataSet& ds, std::size_t linha, const char* campo) {
    static const Variant vazio;
    const int i = ds.fieldIndex(campo);
    return i < 0 ? vazio : ds.rowValue(linha, i);
}

}  // namespace

// Reads the register's current row each time; a PROCESSADO or EXCLUIDO that is null or not above
// zero counts as not set.
bool TF_ArquivoRetornoDetalhe::retornoAberto() {
    auto& reg = registro_.Main_CDS();
    return !(reg.asFloat("PROCESSADO") > 0) && !(reg.asFloat("EXCLUIDO") > 0);
}

// False when the dataset is closed or has no current row; every grid action checks it before
// reading fields of the current line.
bool TF_ArquivoRetornoDetalhe::temLinhaAtual() {
    auto& ds = cdsRetorno();
    return ds.Active() && ds.currentRow().has_value();
}

// Does nothing when no view has installed the callback, as in headless runs.
void TF_ArquivoRetornoDetalhe::notificaMudanca() {
    if (aoMudarEstado) aoMudarEstado();
}

// Rules apply in order and later ones win: an unprocessed line with occurrence "16" starts red,
// then an ignored line turns grey, a settled line whose situation is not "OK" turns red, and
// otherwise a selected line turns white on the selection background, so a selected "16" line that
// is neither ignored nor settled is drawn white, not red.
CorLinhaRetorno TF_ArquivoRetornoDetalhe::corLinha(std::size_t linha, bool selecionada) {
    const auto& ds = cdsRetorno();
    CorLinhaRetorno cor;
    if (processou == 0 && retorno::PerfilDoBanco(codigoBancoRetorno()).corrigeTituloNaoRegistrado &&
        textoCelula(valorLinha(ds, linha, "CODIGO_OCORRENCIA")) == "16")
        cor.texto = CorTextoLinha::Vermelho;
    if (textoCelula(valorLinha(ds, linha, "EXCLUIDO")) == "1") {
        cor.texto = CorTextoLinha::Cinza;
    } else if (!trim(textoCelula(valorLinha(ds, linha, "DATA_BAIXA"))).empty() &&
               textoCelula(valorLinha(ds, linha, "DESC_SITUACAO")) != "OK") {
        cor.texto = CorTextoLinha::Vermelho;
    } else if (selecionada) {
        cor.texto = CorTextoLinha::Branco;
        cor.fundoSelecao = true;
    }
    return cor;
}

// Only rows the grid shows are counted; ignored lines still add their VALOR_PAGO, so two visible
// lines paying 10 and 5 with one ignored give 2 lines, 1 ignored, 15 paid.
TotaisLinhas TF_ArquivoRetornoDetalhe::totais() {
    TotaisLinhas t;
    const auto& ds = cdsRetorno();
    if (!ds.Active()) return t;
    for (std::size_t r = 0; r < ds.rowCount(); ++r) {
        if (!ds.rowVisible(r)) continue;
        ++t.linhas;
        if (valorLinha(ds, r, "EXCLUIDO").toDouble() != 0) ++t.ignoradas;
        t.valorPago += valorLinha(ds, r, "VALOR_PAGO").toDouble();
    }
    return t;
}

void TF_ArquivoRetornoDetalhe::SelecionaLinhas(SelecaoLinhas modo) {
    auto& ds = cdsRetorno();
    if (!ds.Active()) return;
    // A pending edit is saved first, since Locate and Edit below would otherwise discard or clash
    // with it.
    if (emEdicao(ds)) ds.Post();
    // The rows the grid shows, in its order, found again by their line number.
    std::vector<Variant> linhas;
    // Line numbers are collected before any edit because Locate moves the current row; each row is
    // then found again by LINHA.
    for (std::size_t r = 0; r < ds.rowCount(); ++r)
        if (ds.rowVisible(r)) linhas.push_back(valorLinha(ds, r, "LINHA"));
    for (const Variant& linha : linhas) {
        if (!ds.Locate("LINHA", linha)) continue;
        const int atual = ds.asInteger("SELECIONA");
        const int novo = modo == SelecaoLinhas::Todos ? 1 : modo == SelecaoLinhas::Nenhum ? 0 : 1 - atual;
        ds.Edit();
        ds.setValue("SELECIONA", std::int32_t(novo));
        ds.Post();
    }
    notificaMudanca();
}

bool TF_ArquivoRetornoDetalhe::podeEditarColuna(const std::string& campo) {
    static const char* const editaveis[] = {"SELECIONA",      "NUMERO_CONTA_CORRENTE", "CARTEIRA_TITULO",
                                            "CARTEIRA_BANCO", "MOTIVO_PROTESTO",       "IDENTIFICADOR_TITULO_BANCO"};
    // Nothing is editable while the grid is not editable or has no current line; the title key
    // column follows the re-link rule instead of the fixed list.
    if (!gradeEditavel || !temLinhaAtual()) return false;
    if (campo == "SEQUENCIAL_TITULO_RECEBER") return podeReligarTitulo();
    for (const char* c : editaveis)
        if (campo == c) return true;
    return false;
}

// The title key goes through ReligaTitulo with its bank check; any other column is written and
// posted at once, and a refused column raises a silent Abort.
void TF_ArquivoRetornoDetalhe::EditaLinha(const std::string& campo, const Variant& valor) {
    if (!podeEditarColuna(campo)) throw Abort();
    if (campo == "SEQUENCIAL_TITULO_RECEBER") {
        ReligaTitulo(valor);
        return;
    }
    auto& ds = cdsRetorno();
    Variant novo = valor;
    // Numeric columns take the number typed; text that is none is refused.
    const Variant& atual = ds.value(campo);
    const auto* f = ds.findField(campo);
    // A column counts as numeric when its current value is a number or its declared type is none
    // of the text, date, boolean or empty kinds.
    const bool numerica =
        atual.isNumeric() || (f && f->type != VarType::Empty && f->type != VarType::Null &&
                              f->type != VarType::String && f->type != VarType::DateTime && f->type != VarType::Boolean);
    // Typed text for a numeric column is trimmed and parsed, so " 42 " is stored as the number 42;
    // text that does not parse shows an error box and aborts without touching the row.
    if (numerica && !valor.isNullOrEmpty() && !valor.isNumeric()) {
        const auto n = parseNumber(trim(valor.toString()));
        if (!n) {
            ui_.messageBox("\"" + valor.toString() + "\" não é um número válido.", styleOf(MsgKind::erro).caption,
                           MsgIcon::Error, BtnOk);
            throw Abort();
        }
        novo = *n;
    }
    if (!emEdicao(ds)) ds.Edit();
    ds.setValue(campo, novo);
    ds.Post();
    notificaMudanca();
}

void TF_ArquivoRetornoDetalhe::B_ExcluirClick() {
    auto& ds = cdsRetorno();
    // With no open lines at all the warning box is shown; with lines but none marked, the message
    // further down goes through ExibeMensagem and the grid gets the focus back.
    if (!ds.Active() || ds.IsEmpty()) {
        ui_.messageBox(kNenhumSelecionado, kCaptionAdvertencia, MsgIcon::Warning, BtnOk);
        throw Abort();
    }
    if (ui_.messageBox("Deseja realmente excluir o registro selecionado?", ".:: Confirmação de Exclusão ::.",
                       MsgIcon::Warning, BtnYes | BtnNo) != AnsYes)
        return;
    if (emEdicao(ds)) ds.Post();
    std::vector<Variant> marcadas;
    // Only visible rows whose SELECIONA reads "1" are taken; their line numbers are kept because
    // the edits below move the current row.
    for (std::size_t r = 0; r < ds.rowCount(); ++r)
        if (ds.rowVisible(r) && textoCelula(valorLinha(ds, r, "SELECIONA")) == "1")
            marcadas.push_back(valorLinha(ds, r, "LINHA"));
    if (marcadas.empty()) {
        ExibeMensagem(kNenhumSelecionado, retorno::TtipoMensagem::alerta);
        if (focaGrade) focaGrade();
        throw Abort();
    }
    // Each marked line is unmarked and flagged EXCLUIDO = 1; the row stays in the dataset and
    // shows grey in the grid.
    for (const Variant& linha : marcadas) {
        if (!ds.Locate("LINHA", linha)) continue;
        ds.Edit();
        ds.setValue("SELECIONA", std::int32_t(0));
        ds.setValue("EXCLUIDO", std::int32_t(1));
        ds.Post();
    }
    recalculaBotoesAposExcluir();
    notificaMudanca();
}

// With lines on an open return, importing and the account field are disabled while processing,
// ignoring and details are enabled; with no lines only importing and the account field are
// enabled.
void TF_ArquivoRetornoDetalhe::recalculaBotoesAposExcluir() {
    const bool temLinhas = quantidadeLinhas() > 0;
    const bool aberto = retornoAberto();
    B_ImportarArquivo.Enabled = !temLinhas;
    B_ProcessarRetorno.Enabled = temLinhas && aberto;
    B_Excluir.Enabled = temLinhas && aberto;
    B_Detalhes.Enabled = temLinhas;
    DBEContaCorrente.Enabled = !temLinhas;
}

// --- re-linking -------------------------------------------------------------------

bool TF_ArquivoRetornoDetalhe::podeReligarTitulo() {
    // Re-linking needs a writable screen, a current line, an unprocessed return and a line whose
    // NUMERO_TITULO is blank.
    if (somenteLeitura || !temLinhaAtual()) return false;
    if (registro_.Main_CDS().asFloat("PROCESSADO") > 0) return false;
    return trim(cdsRetorno().asString("NUMERO_TITULO")).empty();
}

// Lists the titles of the return's bank only, ordered by key, for the search dialog installed in
// pesquisaTitulo.
std::string TF_ArquivoRetornoDetalhe::sqlPesquisaTitulo() {
    return "SELECT /*PRG #7885*/ t.sequencial_titulo_receber \"Chave Título\", t.numero_titulo \"N° Titulo\", "
           "trim( to_char(t.valor,'L999999999999G999G999G999G999D99', 'NLS_NUMERIC_CHARACTERS = ,. NLS_CURRENCY = "
           "R$') ) \"Valor\", c.razao_social \"Razão Social Cliente\", c.razao_social \"Nome Fantasia Cliente\" "
           "FROM zelta_fin.titulo_receber t, zelta_fin.cliente c WHERE t.codigo_cliente = c.codigo_cliente AND "
           "t.codigo_banco = " +
           formatNumber(codigoBancoRetorno()) + " ORDER BY t.sequencial_titulo_receber";
}

void TF_ArquivoRetornoDetalhe::B_ChaveTituloClick() {
    // Without a dialog installed, or when the user gives up or picks a blank key, the line is left
    // unchanged.
    if (!podeReligarTitulo() || !pesquisaTitulo) return;
    const auto escolhido = pesquisaTitulo(sqlPesquisaTitulo());
    if (!escolhido || escolhido->isNullOrEmpty()) return;
    ReligaTitulo(*escolhido);
}

void TF_ArquivoRetornoDetalhe::ReligaTitulo(const Variant& titulo) {
    auto& ds = cdsRetorno();
    if (!podeReligarTitulo()) throw Abort();
    // A numeric value is used as is and text is parsed; a key that does not parse, or is zero or
    // negative, skips the query and is refused below.
    const auto chave = titulo.isNumeric() ? std::optional<double>(titulo.toDouble()) : parseNumber(titulo.toString());
    // The line is processed against this title: a key outside the bank's
    // titles (typed in the cell) would only fail there, after the import.
    bool existe = false;
    if (chave && *chave > 0) {
        db::Query q(connection_);
        q.setSql("SELECT 1 FROM ZELTA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO AND "
                 "T.CODIGO_BANCO = :BANCO");
        q.param("TITULO").setFloat(*chave);
        q.param("BANCO").setFloat(codigoBancoRetorno());
        q.open();
        existe = !q.eof();
    }
    if (!existe) {
        // On refusal any pending change of the line is cancelled, so the cell returns to its
        // stored key.
        if (emEdicao(ds)) ds.Cancel();
        ui_.messageBox("Não existe um título com a chave " + trim(titulo.toString()) +
                           " neste banco, por favor, verifique!",
                       styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
        throw Abort();
    }
    const Variant antigo = ds.value("SEQUENCIAL_TITULO_RECEBER");
    // An inserted row stays in Insert; otherwise the row is put in edit before the key is written.
    if (ds.State() != db::DataSetState::Insert && !emEdicao(ds)) ds.Edit();
    ds.setValue("SEQUENCIAL_TITULO_RECEBER", *chave);
    // The audit row is written only when the key really changes, for example from empty or 100 to
    // 250, not when the same key is entered again.
    if (antigo.isNullOrEmpty() || antigo.toDouble() != *chave) {
        const std::string obs = "Alterou registro de retorno do arquivo \"" + log_->arquivo() + "\":" + " Linha(" +
                                textoCelula(ds.value("LINHA")) + ")," + " chave Tit. Antiga(" + textoCelula(antigo) +
                                ")," + " chave Tit. Nova(" + formatNumber(*chave) + ")";
        GravaLogAuditoria("F_ArquivoRetornoDetalhe", "update", obs);
    }
    // Saved at once: the grid moves between lines only while none is edited.
    ds.Post();
    notificaMudanca();
}

bool TF_ArquivoRetornoDetalhe::GravaLogAuditoria(const std::string& form, const std::string& action,
                                                 const std::string& observacao) {
    try {
        // Writes the audit row only when the configuration parameter is present and reads as zero.
        const Variant ativa = data::BuscaParametroConfig(connection_, "ativa_log_auditoria");
        if (ativa.isNullOrEmpty() || ativa.toDouble() != 0) return false;
        db::Query q(connection_);
        q.setSql(kSqlLogAuditoria);
        q.param("form").setText(form);
        q.param("action").setText(action);
        q.param("observacao").setText(observacao);
        q.execSql();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// --- the correction of an unregistered title (Itaú) -----------------------------------------------------------

bool TF_ArquivoRetornoDetalhe::regraCorrige() {
    // Only banks whose profile asks for this correction, with a current line on an unprocessed
    // return, can qualify.
    if (!retorno::PerfilDoBanco(codigoBancoRetorno()).corrigeTituloNaoRegistrado || !temLinhaAtual()) return false;
    if (registro_.Main_CDS().asFloat("PROCESSADO") > 0) return false;
    auto& ds = cdsRetorno();
    // rfind from position 0 is a prefix test: the rejection reason must start with that text.
    return textoCelula(ds.value("CODIGO_OCORRENCIA")) == "16" &&
           ds.asString("MOTIVO_REJEICAO").rfind(kTituloNaoRegistrado, 0) == 0;
}

void TF_ArquivoRetornoDetalhe::atualizaCorrige() {
    auto& reg = registro_.Main_CDS();
    // The register must be open and have a row, and the screen writable, besides the line rule.
    B_Corrige.Enabled = !somenteLeitura && reg.Active() && !reg.IsEmpty() && regraCorrige();
}

void TF_ArquivoRetornoDetalhe::B_CorrigeClick() {
    if (!regraCorrige()) return;
    auto& ds = cdsRetorno();
    // The description comes from the bank's instruction for occurrence 12; a missing description
    // is stored as an empty text.
    const int instrucao = servicos_->BuscaInstrucaoBanco(12, static_cast<int>(codigoBancoRetorno()));
    const Variant descricao = data::BuscaCampo(connection_, "ZELTA_FIN.INSTRUCAO_COBRANCA", "DESCRICAO",
                                               "CODIGO_INSTRUCAO_COBRANCA", Variant(std::int32_t(instrucao)));
    if (!emEdicao(ds)) ds.Edit();
    ds.setValue("CODIGO_OCORRENCIA", std::int32_t(12));
    ds.setValue("DESCRICAO_OCORRENCIA", descricao.isNullOrEmpty() ? std::string() : descricao.toString());
    ds.Post();
    // After the line is rewritten with occurrence 12 the rule no longer holds for it, so this
    // disables the button again.
    atualizaCorrige();
    notificaMudanca();
}

double TF_ArquivoRetornoDetalhe::chaveTituloAtual() {
    return temLinhaAtual() ? cdsRetorno().asFloat("SEQUENCIAL_TITULO_RECEBER") : 0;
}

// --- closing -------------------------------------------------------------------------

void TF_ArquivoRetornoDetalhe::ExcluiLogsSemLinhas() {
    // Nothing is deleted when no saved return was shown.
    if (!(retornoMostrado_ > 0)) return;
    db::Query q(connection_);
    q.setSql(kSqlExcluiLogs);
    q.param("SEQUENCIAL_RETORNO").setFloat(retornoMostrado_);
    q.execSql();
}

void TF_ArquivoRetornoDetalhe::FormClose() {
    // The return the screen was shown for: a new row given up on the close
    // question leaves another row current in the register.
    if (!(retornoMostrado_ > 0)) return;
    db::Query q(connection_);
    q.setSql("SELECT COUNT(1) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
    q.param("SEQUENCIAL_RETORNO").setFloat(retornoMostrado_);
    q.open();
    // Any line of the return still stored keeps its logs; the logs are deleted only when the count
    // is zero.
    if (!q.eof() && q.field(0).toDouble() > 0) return;
    q.close();
    ExcluiLogsSemLinhas();
    // The log datasets are reopened for that return so they no longer show the deleted rows.
    log_->abrir(retornoMostrado_);
}

}  // namespace cob::retorno_ui
