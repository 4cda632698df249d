/*
 * Runs the panel that lists a return's lines as reported by the web service, read through one
 * cached dataset keyed on the register's current return. The panel's and the screen's buttons
 * follow the register's situation, the number of lines and a token check against the database.
 * Import and consult call the network functions installed in enviaArquivo and consultaServico,
 * then refresh the register, the lines and the buttons, and the consult also records its file and
 * line count in the screen's log. Deletion gathers the marked keys into an IN-clause table inside
 * a transaction and removes the lines with one statement; marking only edits the local column
 * SELECIONA_EXCLUI.
 */
#include "retorno_ui/painel_plugboleto.h"

#include <filesystem>

#include "core/errors.h"
#include "core/win1252.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/log_retorno.h"

namespace cob::retorno_ui {

namespace {

// Must equal the CHAVE literal in kSqlExcluiMarcados; the cleaning, the inserts and the delete all
// use this key inside one transaction.
constexpr std::int32_t kChaveExclusao = 22;

// Finds a row only when the register still holds exactly this token for this return.
const char kSqlTokenDoRetorno[] =
    "SELECT 1 FROM ZELTA_FIN.RETORNO \n WHERE TOKEN_RETORNO_PLUGBOLETO = :TOKEN_RETORNO\n AND SEQUENCIAL_RETORNO = "
    ":SEQUENCIAL_RETORNO ";
const char kSqlExcluiMarcados[] =
    "DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO \n WHERE ID_ARQUIVO_RETORNO IN \n  (SELECT NUMERO FROM ZELTA.CLAUSULA_IN "
    "WHERE CHAVE = 22) ";

bool emEdicao(const db::ClientDataSet& ds) {
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

}  // namespace

// SELECIONA_EXCLUI starts at 0 on each row and changes only in the cache; the outer join keeps
// lines without a known account, with null account columns.
const char* const PainelPlugBoleto::Q_RetornoPlugBoleto =
    "SELECT A.*, C.NOME, DECODE(A.SITUACAO, 'O', 'OK', 'R', 'REJEITADO', '') DESC_SITUACAO, "
    "DECODE(A.CONCILIADO, 'S', 'Sim', 'N', 'Não') DESC_CONCILIADO, C.LAYOUT_REMESSA, C.LAYOUT_RETORNO, "
    "(SELECT CL.RAZAO_SOCIAL FROM ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.CLIENTE CL WHERE T.CODIGO_CLIENTE = "
    "CL.CODIGO_CLIENTE AND T.SEQUENCIAL_TITULO_RECEBER = A.SEQUENCIAL_TITULO_RECEBER) RAZAO_SOCIAL, "
    "(SELECT T.CODIGO_CLIENTE FROM ZELTA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = "
    "A.SEQUENCIAL_TITULO_RECEBER) CODIGO_CLIENTE, 0 SELECIONA_EXCLUI "
    "FROM ZELTA_FIN.ARQUIVO_RETORNO A, ZELTA_FIN.CONTA_CORRENTE C "
    "WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO AND A.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE (+) "
    "ORDER BY A.ID_ARQUIVO_RETORNO";

// The screen's accessor lives here, beside the panel it makes.
PainelPlugBoleto& TF_ArquivoRetornoDetalhe::painelPlugBoleto() {
    // Made on first use and then kept by the screen.
    if (!painelPlugBoleto_) painelPlugBoleto_ = std::make_unique<PainelPlugBoleto>(*this);
    return *painelPlugBoleto_;
}

void TF_ArquivoRetornoDetalhe::mostraPainelPlugBoleto() { painelPlugBoleto().FormShow(); }

PainelPlugBoleto::PainelPlugBoleto(TF_ArquivoRetornoDetalhe& tela)
    : tela_(tela), cds_(std::make_unique<db::ClientDataSet>(tela.connection(), "CDS_RetornoPlugBoleto")) {
    cds_->setSql(Q_RetornoPlugBoleto);
    // Nothing is written through this dataset: the lines are written by the
    // consult and the processing, and the mark is the screen's own.
    cds_->afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"ID_ARQUIVO_RETORNO"}); };
}

PainelPlugBoleto::~PainelPlugBoleto() = default;

db::ClientDataSet& PainelPlugBoleto::CDS_RetornoPlugBoleto() { return *cds_; }

void PainelPlugBoleto::reabre() {
    auto& reg = tela_.registro().Main_CDS();
    cds_->Close();
    // Q_RetornoPlugBoletoBeforeOpen.
    cds_->param("SEQUENCIAL_RETORNO")
        .setFloat(reg.Active() && !reg.IsEmpty() ? reg.asFloat("SEQUENCIAL_RETORNO") : 0.0);
    cds_->Open();
}

int PainelPlugBoleto::quantidade() { return cds_->Active() ? cds_->RecordCount() : 0; }

void PainelPlugBoleto::FormShow() {
    reabre();
    const auto& reg = tela_.registro().Main_CDS();
    // Any other situation, empty included, shows "Em Processamento".
    situacao = reg.asString("SITUACAO_PLUGBOLETO") == "Processado" ? "Processado" : "Em Processamento";
    LBL_SituacaoProcessamentoVisivel = false;
    // With the token check: a return uploaded in an earlier session must be
    // consultable when the screen is shown again before any line arrived.
    AtualizaBotoesPlugBoleto(!reg.isNull("TOKEN_RETORNO_PLUGBOLETO"));
}

void PainelPlugBoleto::AtualizaBotoesPlugBoleto(bool verificaToken) {
    auto& reg = tela_.registro().Main_CDS();
    // A processed return disables all four actions, and the token check is never reached.
    if (reg.asString("SITUACAO_PLUGBOLETO") == "Processado") {
        tela_.B_ProcessarRetorno.Enabled = false;
        tela_.B_ImportarArquivo.Enabled = false;
        B_ConsultaRetornoPlugBoleto.Enabled = false;
        B_ExcluiTituloPlugBoleto.Enabled = false;
        return;
    }
    // With no lines, delete, process and consult are disabled; the token check below can enable
    // them again.
    if (quantidade() == 0) {
        B_ExcluiTituloPlugBoleto.Enabled = false;
        tela_.B_ProcessarRetorno.Enabled = false;
        B_ConsultaRetornoPlugBoleto.Enabled = false;
    }
    if (!verificaToken) return;
    db::Query q(tela_.connection());
    q.setSql(kSqlTokenDoRetorno);
    // A null parameter never matches under "=", so a return without a token leaves the consult
    // disabled.
    if (reg.isNull("TOKEN_RETORNO_PLUGBOLETO"))
        q.param("TOKEN_RETORNO").setNull();
    else
        q.param("TOKEN_RETORNO").setText(reg.asString("TOKEN_RETORNO_PLUGBOLETO"));
    q.param("SEQUENCIAL_RETORNO").setFloat(reg.asFloat("SEQUENCIAL_RETORNO"));
    q.open();
    // A matching token enables consult, process and delete even when the panel has no lines.
    if (!q.eof()) {
        B_ConsultaRetornoPlugBoleto.Enabled = true;
        tela_.B_ProcessarRetorno.Enabled = true;
        B_ExcluiTituloPlugBoleto.Enabled = true;
    } else {
        B_ConsultaRetornoPlugBoleto.Enabled = false;
    }
}

void PainelPlugBoleto::ImportaArquivoPlugBoleto() {
    auto& registro = tela_.registro();
    auto& reg = registro.Main_CDS();
    FileDialog dialogo;
    dialogo.initialDir = registro.DiretorioRetorno;
    const auto arquivo = tela_.ui().openFile(dialogo);
    if (!arquivo) return;
    // Remembered so that a consult later in this session logs this file's path.
    tela_.ArquivoImportado = *arquivo;
    registro.SetarDiretorioRetorno(std::filesystem::path(*arquivo).parent_path().string(),
                                   reg.asFloat("CODIGO_EMPRESA"));
    const std::string conteudo = readFileBytes(*arquivo);
    // Checked only after a file was chosen and read.
    if (!enviaArquivo) throw UserError("O envio ao PlugBoleto não está disponível.");
    // The return's earlier lines go with the token, once the service took the
    // file: a refused or failed upload leaves the return as it was.
    if (!enviaArquivo(conteudo)) return;

    // The register shows what the upload wrote.
    const double retorno = reg.asFloat("SEQUENCIAL_RETORNO");
    if (emEdicao(reg)) registro.Grava();
    registro.Localiza();
    // When the located set no longer holds the return, it is opened by itself.
    if (!reg.Locate("SEQUENCIAL_RETORNO", Variant(retorno))) registro.AbreRetorno(retorno);
    tela_.cdsRetorno().Refresh();
    reabre();
    AtualizaBotoesPlugBoleto(true);
}

void PainelPlugBoleto::B_ConsultaRetornoPlugBoletoClick() {
    auto& reg = tela_.registro().Main_CDS();
    // Set only when lines exist and the user confirmed replacing them; with no lines the consult
    // runs without replacing.
    bool substitui = false;
    if (cds_->Active() && !cds_->IsEmpty()) {
        if (tela_.ExibeMensagem("Deseja realmente sobrepor os registros já carregados?\r\rOBS: TODOS OS REGISTROS "
                                "DESSE RETORNO SERÃO APAGADOS!",
                                retorno::TtipoMensagem::confirmacao) != AnsYes)
            return;
        substitui = true;
    }
    // The token is checked after the confirmation, so a declined confirmation shows no alert.
    if (reg.isNull("TOKEN_RETORNO_PLUGBOLETO")) {
        tela_.ExibeMensagem("Arquivo de Retorno não foi Importado, Verifique!", retorno::TtipoMensagem::alerta);
        return;
    }
    if (!consultaServico) throw UserError("A consulta ao PlugBoleto não está disponível.");
    LBL_SituacaoProcessamento = "Processo de Consulta de Títulos Iniciado... Aguarde!!";
    LBL_SituacaoProcessamentoVisivel = true;
    B_ConsultaRetornoPlugBoleto.Enabled = false;
    try {
        consultaServico(substitui);
    } catch (...) {
        // Nothing was written; the panel goes back to what it showed.
        LBL_SituacaoProcessamentoVisivel = false;
        AtualizaBotoesPlugBoleto(true);
        throw;
    }
    // Lines are reopened before the log is written, so quantidade counts the new lines.
    reabre();
    tela_.cdsRetorno().Refresh();
    GravaLogConsultaPlugBoleto();
    LBL_SituacaoProcessamento = "Processo de Consulta de Títulos Concluido!";
    tela_.ui().processMessages();
    LBL_SituacaoProcessamentoVisivel = false;
    tela_.ui().messageBox("Processo de Consulta de títulos no Plug Boleto concluído!",
                          styleOf(MsgKind::informacao).caption, MsgIcon::Information, BtnOk);
    AtualizaBotoesPlugBoleto(true);
    // Enabled after the button refresh, so processing is allowed even when the token check found
    // nothing.
    tela_.B_ProcessarRetorno.Enabled = true;
    if (emEdicao(reg)) tela_.registro().Grava();
}

void PainelPlugBoleto::GravaLogConsultaPlugBoleto() {
    auto& log = tela_.log();
    if (!log.cdsLog().Active()) log.abrir(tela_.registro().Main_CDS().asFloat("SEQUENCIAL_RETORNO"));
    // A consult made in a later session than the upload keeps the file the log
    // already names.
    const std::string arquivo = tela_.ArquivoImportado.empty() ? log.arquivo() : tela_.ArquivoImportado;
    log.registraImportacao(arquivo, quantidade());
}

void PainelPlugBoleto::B_ExcluiTituloPlugBoletoClick() {
    if (tela_.ui().messageBox("Deseja remover o(s) registro(s) selecionado(s) ?", styleOf(MsgKind::confirmacao).caption,
                              MsgIcon::Question, BtnYes | BtnNo) != AnsYes)
        return;
    auto& c = tela_.connection();
    // The commit runs only after every step succeeded; an exception leaves the cleaning, the marks
    // and the delete uncommitted.
    db::Transaction t(c);
    data::LimpaClausulaIn(c, kChaveExclusao);
    cds_->DisableControls();
    try {
        // Walks the whole cache; only rows marked 1 add their ID_ARQUIVO_RETORNO, narrowed to 32
        // bits, to the IN-clause table.
        for (cds_->First(); !cds_->Eof(); cds_->Next())
            if (cds_->asInteger("SELECIONA_EXCLUI") == 1)
                data::InsereClausulaIn(c, kChaveExclusao,
                                       Variant(static_cast<std::int32_t>(cds_->asFloat("ID_ARQUIVO_RETORNO"))));
    } catch (...) {
        // Controls are re-enabled on both paths so the grid is not left frozen.
        cds_->EnableControls();
        throw;
    }
    cds_->EnableControls();
    c.execute(kSqlExcluiMarcados);
    t.commit();
    // Reopened so the deleted lines leave the grid.
    reabre();
    tela_.cdsRetorno().Refresh();
}

void PainelPlugBoleto::MarcaSelecaoPlugBoleto(int de, int para) {
    cds_->DisableControls();
    for (cds_->First(); !cds_->Eof(); cds_->Next()) {
        // Only rows holding de change, so (0, 1) marks all and (1, 0) clears all; Edit and Post
        // touch the cache alone.
        if (cds_->asInteger("SELECIONA_EXCLUI") != de) continue;
        cds_->Edit();
        cds_->setValue("SELECIONA_EXCLUI", std::int32_t(para));
        cds_->Post();
    }
    // The cursor returns to the first row after the walk.
    cds_->First();
    cds_->EnableControls();
}

void PainelPlugBoleto::B_MarcarTodosPlugBoletoClick() { MarcaSelecaoPlugBoleto(0, 1); }

void PainelPlugBoleto::B_DesmarcarTodosPlugBoletoClick() { MarcaSelecaoPlugBoleto(1, 0); }

void PainelPlugBoleto::B_InverterSelecaoPlugBoletoClick() {
    cds_->DisableControls();
    for (cds_->First(); !cds_->Eof(); cds_->Next()) {
        cds_->Edit();
        // 1 - x flips 0 and 1; e.g. a marked row (1) becomes 0.
        cds_->setValue("SELECIONA_EXCLUI", std::int32_t(1 - cds_->asInteger("SELECIONA_EXCLUI")));
        cds_->Post();
    }
    cds_->First();
    cds_->EnableControls();
}

}  // namespace cob::retorno_ui
