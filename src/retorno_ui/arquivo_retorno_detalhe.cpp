/*
 * Loads a bank return file into the lines of the return that is current in the register, and keeps
 * the detail screen's account, panels and buttons in step with that row. The constructor binds the
 * line register, the shared services and the log to the register's current row through lambdas, so
 * all three always act on whichever row is current. FormShow must run first: it sets codigo_banco,
 * reads the bank's importer settings, reopens the lines and the log, and decides which buttons are
 * enabled. B_ImportarArquivoClick checks the account, picks the import path from the account's
 * TIPO_REMESSA, and then runs the deletion of the old lines and the import inside one
 * ImportacaoAtomica. ArquivoImportado, utiliza_cobrebemx and the register row are shared by all
 * these steps.
 */
#include "retorno_ui/arquivo_retorno_detalhe.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "retorno/layout_retorno.h"
#include "retorno/registro_retorno.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/painel_plugboleto.h"
#include "retorno_ui/processamento.h"

namespace cob::retorno_ui {

namespace {

// The importer configured for the return cannot be called.
class ErroCarregandoDll : public std::runtime_error {
public:
    // The message text is never shown: both places that catch this type show their own box
    // instead.
    ErroCarregandoDll() : std::runtime_error("erro tratado") {}
};

// Returns one row per bank code. UTILIZA_COBREBEMX comes from a single account row of the bank
// (ROWNUM = 1), or 0 when the bank has no accounts. RETORNO_COBRANCA_CONTA is 1 when any account
// of the bank names its own importer. POSSUI_CNAB240 counts the bank's accounts whose
// LAYOUT_REMESSA is 0.
const char* const kQryBanco =
    "SELECT B.CODIGO_BANCO, B.NOME, B.RETORNO_COBRANCA_ELETRONICA RETORNO_COBRANCA_ELETRONICA, B.PREFIXO_RETORNO "
    "PREFIXO_RETORNO, B.EXTENSAO_RETORNO EXTENSAO_RETORNO, TRIM(REPLACE(B.PREFIXO_RETORNO, '.', '')) "
    "PREFIXO_RETORNO_SEM_PONTO, NVL((SELECT MAX(NVL(C.UTILIZA_COBREBEMX, 0)) FROM ZELTA_FIN.CONTA_CORRENTE C, "
    "ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO AND "
    "ROWNUM = 1), 0) UTILIZA_COBREBEMX, NVL((SELECT 1 FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE "
    "C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.RETORNO_COBRANCA_ELETRONICA IS NOT NULL AND A.CODIGO_BANCO = "
    ":CODIGO_BANCO AND ROWNUM = 1), 0) RETORNO_COBRANCA_CONTA, (SELECT COUNT(C.LAYOUT_REMESSA) FROM "
    "ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND "
    "A.CODIGO_BANCO = B.CODIGO_BANCO AND C.LAYOUT_REMESSA = 0 ) POSSUI_CNAB240 FROM ZELTA_FIN.BANCO B WHERE "
    "B.CODIGO_BANCO = :CODIGO_BANCO";

// Matches active accounts of the bank that belong to the company or to one of its branches
// (ZELTA_FIS.FILIAL). Passing 0 for NUMERO_CONTA or SEQUENCIAL_CONTA_CORRENTE turns that filter
// off through DECODE. QTDE repeats the total match count on every row.
const char* const kQryContaCorrente =
    "SELECT C.UTILIZA_COBREBEMX, A.CODIGO_AGENCIA, A.DIGITO DIGITO_AGENCIA, C.NUMERO_CONTA, C.DIGITO DIGITO_CONTA, "
    "C.SEQUENCIAL_CONTA_CORRENTE, C.NOME, C.LAYOUT_REMESSA, C.LAYOUT_RETORNO, COUNT(1) OVER() QTDE FROM "
    "ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND "
    "A.CODIGO_BANCO = :CODIGO_BANCO AND C.NUMERO_CONTA = DECODE(:NUMERO_CONTA, 0, C.NUMERO_CONTA, :NUMERO_CONTA) AND "
    "((C.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR (C.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM ZELTA_FIS.FILIAL E "
    "WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))) AND C.SEQUENCIAL_CONTA_CORRENTE = "
    "DECODE(:SEQUENCIAL_CONTA_CORRENTE, 0, C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE) AND C.ATIVA = 'S'";

// A null or 0 for EMPRESA or BANCO matches any company or bank. Unlike kQryContaCorrente, it
// ignores branches and ATIVA.
const char* const kChaveContaPorNumero =
    "SELECT CC.SEQUENCIAL_CONTA_CORRENTE\n"
    "FROM ZELTA_FIN.CONTA_CORRENTE CC ,ZELTA_FIN.AGENCIA AG\n"
    "WHERE CC.SEQUENCIAL_AGENCIA = AG.SEQUENCIAL_AGENCIA\n"
    "AND CC.NUMERO_CONTA = :NUMERO_CONTA\n"
    "AND CC.CODIGO_EMPRESA = DECODE(NVL(:EMPRESA,0),0,CC.CODIGO_EMPRESA,:EMPRESA)\n"
    "AND AG.CODIGO_BANCO = DECODE(NVL(:BANCO ,0),0,AG.CODIGO_BANCO ,:BANCO )";

// The texts below are placed before the database's own error text, with "\r" between them.
const char* const kImportacaoDesfeita =
    "A importação foi desfeita: nenhuma linha do arquivo foi gravada e o retorno ficou como estava antes dela.";
const char* const kImportacaoNaoIniciada =
    "A importação não foi iniciada: o banco de dados está ocupado por outra sessão ou indisponível. Nada foi "
    "alterado; tente novamente.";
const char* const kRetornoJaProcessado =
    "Este retorno já foi processado: a importação não foi feita e nada foi alterado.";

// Insert counts as editing, so editaSeNecessario leaves a new row in insert state instead of
// calling Edit on it.
bool emEdicao(db::ClientDataSet& ds) {
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

void editaSeNecessario(db::ClientDataSet& ds) {
    if (!emEdicao(ds)) ds.Edit();
}

}  // namespace

// Each lambda reads the register row when it is called, not when it is built. The screen holds
// references to the connection, ui and registro, so it must not outlive them.
TF_ArquivoRetornoDetalhe::TF_ArquivoRetornoDetalhe(db::Connection& connection, Ui& ui, TF_ArquivoRetorno& registro)
    : connection_(connection), ui_(ui), registro_(registro) {
    retorno_ = std::make_unique<retorno::RegistroRetorno>(connection_);
    retorno_->sequencialRetorno = [this] { return registro_.Main_CDS().asFloat("SEQUENCIAL_RETORNO"); };
    retorno_->empresaRetorno = [this] { return registro_.Main_CDS().asFloat("CODIGO_EMPRESA"); };
    servicos_ = std::make_unique<retorno::ServicosRetorno>(connection_, ui_, [this] {
        auto& r = registro_.Main_CDS();
        return retorno::RetornoAtual{r.asFloat("SEQUENCIAL_CONTA_CORRENTE"), r.asFloat("CODIGO_BANCO")};
    });
    log_ = std::make_unique<LogRetorno>(connection_);
    // The counts are written to the register row but not posted. They are saved later by
    // postaRegistroSeEditando or Grava, or thrown away by ImportacaoAtomica::desfaz.
    log_->aoGravarLog = [this](const ContagensLog& c) {
        auto& r = registro_.Main_CDS();
        editaSeNecessario(r);
        r.setValue("REGISTROS_IMPORTADOS", c.importados);
        r.setValue("REGISTROS_REJEITADOS", c.rejeitados);
        r.setValue("TOTAL_REGISTROS", c.total);
        r.setValue("PROCESSADO", c.processado);
    };
    // The last line deleted takes the return's logs with it.
    auto& linhas = retorno_->cdsRetorno();
    // The handler that was already installed is captured and runs first, so the line register's
    // own after-delete work still happens.
    linhas.afterDelete = [this, aplica = linhas.afterDelete](db::ClientDataSet& d) {
        if (aplica) aplica(d);
        // Runs only when the deleted line was the last one. Error rows for an empty return are
        // removed, and the error list is reloaded so it stops showing them.
        if (d.RecordCount() == 0) {
            ExcluiLogsSemLinhas();
            log_->reabrirErros();
        }
    };
    // "&Corrige" follows the current line.
    inscricaoLinhas_ = retorno_->cdsRetorno().subscribe([this](const db::Change& m) {
        if (m.kind == db::ChangeKind::CurrentChanged || m.kind == db::ChangeKind::Reset) atualizaCorrige();
    });
}

TF_ArquivoRetornoDetalhe::~TF_ArquivoRetornoDetalhe() { retorno_->cdsRetorno().unsubscribe(inscricaoLinhas_); }

db::ClientDataSet& TF_ArquivoRetornoDetalhe::cdsRetorno() { return retorno_->cdsRetorno(); }

retorno::DestinoRetorno& TF_ArquivoRetornoDetalhe::registroLinhas() { return *retorno_; }

int TF_ArquivoRetornoDetalhe::quantidadeLinhas() { return retorno_->quantidade(); }

// codigo_banco is 0 until FormShow sets it, so before then the register row's bank is used.
double TF_ArquivoRetornoDetalhe::codigoBancoRetorno() {
    return codigo_banco != 0 ? codigo_banco : registro_.Main_CDS().asFloat("CODIGO_BANCO");
}

// The position is reset before the maximum is set, so a bar left full by a previous run starts
// again from zero.
void TF_ArquivoRetornoDetalhe::inicioProgresso(int maximo) {
    ui_.progressSetPosition(0);
    ui_.progressSetMax(maximo);
}

void TF_ArquivoRetornoDetalhe::passoProgresso() { ui_.progressStep(); }

void TF_ArquivoRetornoDetalhe::registraErro(const Variant& linha, const std::string& mensagem) {
    // The import's log row is written only after the importer returns: on a
    // return's first import there is none yet, and an error row without one
    // could not be stored (nor ever shown). The import's log entry then fills
    // the row created here.
    log_->garantirLog();
    log_->registrarErro(linha, mensagem);
}

int TF_ArquivoRetornoDetalhe::ExibeMensagem(const std::string& Msg, retorno::TtipoMensagem tipoMensagem) {
    return servicos_->ExibeMensagem(Msg, tipoMensagem);
}

bool TF_ArquivoRetornoDetalhe::NomeArquivoPadraoBanco(double CodigoBanco, const std::string& NomeArquivo) {
    return servicos_->NomeArquivoPadraoBanco(CodigoBanco, NomeArquivo);
}

std::string TF_ArquivoRetornoDetalhe::BuscaRetornoCobrancaConta(double banco, double conta, double& seqConta) {
    return servicos_->BuscaRetornoCobrancaConta(banco, conta, seqConta);
}

// An unknown layout name stops with a UserError before any line is written. Otherwise
// ImportaRetorno writes into this screen through its destination and progress methods.
void TF_ArquivoRetornoDetalhe::executaImportador(std::string_view nomeLayout) {
    const auto* layout = retorno::LayoutRetornoPorNome(nomeLayout);
    if (!layout) throw UserError("Layout de retorno desconhecido: " + std::string(nomeLayout));
    retorno::ImportaRetorno(*layout, *this);
}

// Reads codigo_banco, so FormShow sets that first. A bank with no row leaves an empty importer
// name and three zeros. With that empty name, localizaImportador later raises ErroCarregandoDll.
void TF_ArquivoRetornoDetalhe::abreBanco() {
    db::Query q(connection_);
    q.setSql(kQryBanco);
    q.param("CODIGO_BANCO").setFloat(codigo_banco);
    q.open();
    bancoRetornoCobrancaEletronica_ = q.eof() ? std::string() : q.field("RETORNO_COBRANCA_ELETRONICA").toString();
    bancoRetornoCobrancaConta_ = q.eof() ? 0 : q.field("RETORNO_COBRANCA_CONTA").toInt();
    bancoUtilizaCobreBemX_ = q.eof() ? 0 : q.field("UTILIZA_COBREBEMX").toInt();
    bancoPossuiCnab240_ = q.eof() ? 0 : q.field("POSSUI_CNAB240").toInt();
}

// Reloads the lines using the key of the register row that is current when the call is made.
void TF_ArquivoRetornoDetalhe::reabreRetorno() {
    retorno_->abre(registro_.Main_CDS().asFloat("SEQUENCIAL_RETORNO"));
}

// Order matters here. The bank must be read before the visibility decisions, and the lines must be
// reopened before the first line's account is copied into the register row. Example:
// bancoUtilizaCobreBemX_ = 1 shows both especie and the lower header. If only
// RETORNO_COBRANCA_CONTA is 1, especie is hidden and the header is shown. If both are 0, the
// header follows POSSUI_CNAB240.
void TF_ArquivoRetornoDetalhe::FormShow() {
    auto& reg = registro_.Main_CDS();
    codigo_banco = reg.asFloat("CODIGO_BANCO");
    retornoMostrado_ = reg.asFloat("SEQUENCIAL_RETORNO");
    // The row's account is captured here because the next steps overwrite it with the first line's
    // account. AtualizaPainelTipoRemessa still needs the original.
    const Variant contaInicial = reg.value("SEQUENCIAL_CONTA_CORRENTE");
    processou = 0;
    utiliza_cobrebemx = 0;
    ArquivoImportado.clear();
    especieCobranca.clear();
    abreBanco();
    if (bancoUtilizaCobreBemX_ != 0 || bancoRetornoCobrancaConta_ != 0) {
        especieVisivel = bancoUtilizaCobreBemX_ == 1;
        cabecalhoInferiorVisivel = true;
    } else {
        especieVisivel = false;
        cabecalhoInferiorVisivel = bancoPossuiCnab240_ != 0;
    }
    reabreRetorno();
    auto& linhas = cdsRetorno();
    // The register row is put into edit and its account is replaced with the first line's account,
    // or with null when the return has no lines.
    editaSeNecessario(reg);
    linhas.First();
    reg.setValue("SEQUENCIAL_CONTA_CORRENTE",
                 linhas.IsEmpty() ? Variant::null() : linhas.value("SEQUENCIAL_CONTA_CORRENTE"));
    if (!linhas.IsEmpty()) {
        // A line with a null LAYOUT_RETORNO keeps the layout choice the screen already had.
        rgLayout.ItemIndex = linhas.isNull("LAYOUT_RETORNO") ? rgLayout.ItemIndex : linhas.asInteger("LAYOUT_RETORNO");
        nomeContaCorrente = linhas.asString("NOME");
    } else {
        nomeContaCorrente.clear();
    }
    log_->abrir(reg.asFloat("SEQUENCIAL_RETORNO"));
    // The directory is cleared first, so a company with no PARAMETROS row, or a null
    // DIRETORIO_RETORNO, leaves the file dialog with no start folder. The lookup uses the
    // register's selected company, not the row's company.
    registro_.DiretorioRetorno.clear();
    {
        db::Query q(connection_);
        q.setSql("SELECT /*PRG #7885*/ DIRETORIO_RETORNO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
        q.param("EMPRESA").setFloat(registro_.empresaSelecionada);
        q.open();
        if (!q.eof() && !q.field(0).isNull()) registro_.DiretorioRetorno = q.field(0).toString();
    }
    // Example: an open return with lines whose PlugBoleto situation is "Processado" gets Grava and
    // Excluir but neither Importar nor Processar. On a closed return everything is off except
    // B_Detalhes, which follows temLinhaAtual.
    const bool aberto = retornoAberto();
    const bool plugProcessado = reg.asString("SITUACAO_PLUGBOLETO") == "Processado";
    const bool temLinhas = quantidadeLinhas() > 0;
    somenteLeitura = !aberto;
    gradeEditavel = aberto;
    B_ImportarArquivo.Enabled = aberto && !plugProcessado;
    B_Grava.Enabled = aberto;
    B_ProcessarRetorno.Enabled = aberto && temLinhas && !plugProcessado;
    B_Excluir.Enabled = aberto && temLinhas;
    B_Detalhes.Enabled = aberto ? temLinhas : temLinhaAtual();
    atualizaCorrige();
    DBEContaCorrente.Enabled = aberto && !temLinhas;
    // The box appears only for a closed return that has no lines.
    if (!aberto && !temLinhas)
        ExibeMensagem("Esse Retorno não possui Histórico de Importação de Arquivo! ", retorno::TtipoMensagem::informacao);

    painelPlugBoletoFrente = false;
    botoesSelecaoVisiveis = true;
    // With an account number present, DBEContaCorrenteExit revalidates it. An Abort thrown there
    // ends FormShow before the PlugBoleto panel is shown. The panel type is then taken from the
    // captured account, which overrides the one DBEContaCorrenteExit set. A null or empty account
    // becomes 0, finds no row, and sends the panel back.
    if (reg.isNull("NUMERO_CONTA")) {
        DBEContaCorrente.Enabled = aberto;
    } else {
        DBEContaCorrenteExit();
        AtualizaPainelTipoRemessa(contaInicial.isNullOrEmpty() ? 0 : contaInicial.toDouble());
        DBEContaCorrente.Enabled = false;
    }
    mostraPainelPlugBoleto();
}

// Reads at most two rows. No match, or a null key, gives an error box and an Abort. A second row
// gives a warning and an Abort, so only a single match returns its key. A company or bank of 0
// matches any.
double TF_ArquivoRetornoDetalhe::ChaveContaPorNumero(int empresa, int banco, double numeroConta) {
    db::Query q(connection_);
    q.setSql(kChaveContaPorNumero);
    q.param("NUMERO_CONTA").setFloat(numeroConta);
    q.param("EMPRESA").setInteger(empresa);
    q.param("BANCO").setInteger(banco);
    q.open();
    if (q.eof() || q.field(0).isNull()) {
        ui_.messageBox("Não existe uma conta com esse número, por favor, verifique!", "Atenção", MsgIcon::Error, BtnOk);
        throw Abort();
    }
    const double chave = q.field(0).toDouble();
    q.next();
    if (!q.eof()) {
        ui_.messageBox("Existe mais de uma conta com esse número, por favor, use a pesquisa.", "Atenção",
                       MsgIcon::Warning, BtnOk);
        throw Abort();
    }
    return chave;
}

// Only "PM" and "PA" bring the PlugBoleto panel to the front and hide the selection buttons. An
// unknown account gives an empty type, which puts the panel back and shows the buttons.
std::string TF_ArquivoRetornoDetalhe::AtualizaPainelTipoRemessa(double sequencialConta) {
    db::Query q(connection_);
    q.setSql("SELECT TIPO_REMESSA FROM ZELTA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL");
    q.param("SEQUENCIAL").setFloat(sequencialConta);
    q.open();
    std::string tipo = q.eof() ? std::string() : q.field(0).toString();
    painelPlugBoletoFrente = tipo == "PM" || tipo == "PA";
    botoesSelecaoVisiveis = !painelPlugBoletoFrente;
    return tipo;
}

// A null or 0 number does nothing. Otherwise the number must first name exactly one account of the
// selected company and the row's bank, or ChaveContaPorNumero aborts. The second query then also
// requires the account to be active and the company (or branch) to match. An inactive account
// passes the first step but fails here, and its number and account are cleared.
void TF_ArquivoRetornoDetalhe::DBEContaCorrenteExit() {
    auto& reg = registro_.Main_CDS();
    if (reg.isNull("NUMERO_CONTA") || reg.asFloat("NUMERO_CONTA") == 0) return;
    const double numero = reg.asFloat("NUMERO_CONTA");
    const double chave = ChaveContaPorNumero(static_cast<int>(registro_.empresaSelecionada),
                                             static_cast<int>(reg.asFloat("CODIGO_BANCO")), numero);
    db::Query q(connection_);
    q.setSql(kQryContaCorrente);
    q.param("CODIGO_BANCO").setFloat(reg.asFloat("CODIGO_BANCO"));
    q.param("CODIGO_EMPRESA").setFloat(registro_.empresaSelecionada);
    q.param("NUMERO_CONTA").setFloat(numero);
    q.param("SEQUENCIAL_CONTA_CORRENTE").setFloat(chave);
    q.open();
    if (!q.eof()) {
        FSequencialContaCorrente = q.field("SEQUENCIAL_CONTA_CORRENTE").toDouble();
        nomeContaCorrente = q.field("NOME").toString();
        // More than one match clears the typed number and aborts, so the user has to choose an
        // account through the search button.
        if (q.field("QTDE").toDouble() > 1) {
            editaSeNecessario(reg);
            reg.setValue("NUMERO_CONTA", Variant::null());
            nomeContaCorrente.clear();
            painelPlugBoletoFrente = false;
            ui_.messageBox("Existem várias contas correntes com o número informado.\rInforme a conta corrente "
                           "desejada clicando no botão de Pesquisa!",
                           styleOf(MsgKind::alerta).caption, MsgIcon::Warning, BtnOk);
            throw Abort();
        }
        // A null LAYOUT_RETORNO clears the layout choice (-1) instead of keeping the previous one.
        rgLayout.ItemIndex = q.field("LAYOUT_RETORNO").isNull() ? -1 : q.field("LAYOUT_RETORNO").toInt();
        // The account key is written and the register is saved straight away through Grava, so the
        // account stays recorded even if no import follows.
        if (FSequencialContaCorrente != 0) {
            editaSeNecessario(reg);
            reg.setValue("SEQUENCIAL_CONTA_CORRENTE", FSequencialContaCorrente);
            registro_.Grava();
        }
        utiliza_cobrebemx = q.field("UTILIZA_COBREBEMX").toInt() == 1 ? 1 : 0;
    } else {
        ui_.messageBox("Conta Corrente não encontrada! ", styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
        editaSeNecessario(reg);
        reg.setValue("NUMERO_CONTA", Variant::null());
        reg.setValue("SEQUENCIAL_CONTA_CORRENTE", Variant::null());
        nomeContaCorrente.clear();
        utiliza_cobrebemx = 0;
        painelPlugBoletoFrente = false;
    }
    // Runs only when the number was not cleared above, so a rejected account never sets the panel
    // type.
    if (!reg.isNull("NUMERO_CONTA")) AtualizaPainelTipoRemessa(FSequencialContaCorrente);
}

// Uses the row's account key when it is positive. Otherwise the account is looked up by number,
// taking the first match without the duplicate check of ChaveContaPorNumero. No match gives key 0,
// so the result is an empty type.
std::string TF_ArquivoRetornoDetalhe::TipoRemessaConta() {
    auto& reg = registro_.Main_CDS();
    double conta = reg.asFloat("SEQUENCIAL_CONTA_CORRENTE");
    if (!(conta > 0)) {
        db::Query q(connection_);
        q.setSql(kChaveContaPorNumero);
        q.param("NUMERO_CONTA").setFloat(reg.asFloat("NUMERO_CONTA"));
        q.param("EMPRESA").setFloat(registro_.empresaSelecionada);
        q.param("BANCO").setFloat(reg.asFloat("CODIGO_BANCO"));
        q.open();
        conta = q.eof() ? 0 : q.field(0).toDouble();
    }
    db::Query q(connection_);
    q.setSql("SELECT TIPO_REMESSA FROM ZELTA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = "
             ":SEQUENCIAL_CONTA_CORRENTE");
    q.param("SEQUENCIAL_CONTA_CORRENTE").setFloat(conta);
    q.open();
    return q.eof() ? std::string() : q.field(0).toString();
}

// Grava posts and saves the row. Edit then puts it back into edit, so the screen can keep changing
// the same row. A row that is not being edited is left alone.
void TF_ArquivoRetornoDetalhe::postaRegistroSeEditando() {
    auto& reg = registro_.Main_CDS();
    if (emEdicao(reg)) {
        registro_.Grava();
        reg.Edit();
    }
}

// PROCESSADO above 0 counts as processed. The return's open or closed state, which FormShow uses,
// is not consulted here.
void TF_ArquivoRetornoDetalhe::recalculaBotoes() {
    const bool temLinhas = quantidadeLinhas() > 0;
    const bool naoProcessado = !(registro_.Main_CDS().asFloat("PROCESSADO") > 0);
    B_ProcessarRetorno.Enabled = temLinhas && naoProcessado;
    B_Excluir.Enabled = temLinhas && naoProcessado;
    B_Detalhes.Enabled = temLinhas;
    DBEContaCorrente.Enabled = !temLinhas;
    atualizaCorrige();
}

void TF_ArquivoRetornoDetalhe::atualizaBotoesAposImportacao() { recalculaBotoes(); }

// When the bank's accounts name their own importer, the account number is required (otherwise an
// alert and an Abort). The name is then resolved through BuscaRetornoCobrancaConta, which also
// fills SeqConta. Otherwise the bank's name is used. An empty name after trim, no resolverExport,
// or a null address all raise ErroCarregandoDll.
void* TF_ArquivoRetornoDetalhe::localizaImportador() {
    auto& reg = registro_.Main_CDS();
    std::string nome;
    if (bancoRetornoCobrancaConta_ != 0) {
        if (reg.isNull("NUMERO_CONTA")) {
            ExibeMensagem("Por favor Informe uma Conta Corrente! ", retorno::TtipoMensagem::alerta);
            throw Abort();
        }
        nome = BuscaRetornoCobrancaConta(codigo_banco, reg.asFloat("NUMERO_CONTA"), SeqConta);
    } else {
        nome = bancoRetornoCobrancaEletronica_;
    }
    nome = trim(nome);
    if (nome.empty() || !resolverExport) throw ErroCarregandoDll();
    void* endereco = resolverExport(nome);
    if (!endereco) throw ErroCarregandoDll();
    return endereco;
}

// The importer receives the address of a pointer to this screen. Exceptions raised while the
// importer runs are stored in erroImportador_ and rethrown only after it returns. Only
// ErroCarregandoDll is handled here, as a box and a false result; any other error reaches the
// caller, where ImportacaoAtomica undoes the work. On success the buttons are recomputed and the
// log records the file and the line count.
bool TF_ArquivoRetornoDetalhe::importaComRotina() {
    try {
        void* endereco = localizaImportador();
        // Lets the screen handle pending events before the importer takes over.
        ui_.processMessages();
        auto* importador = reinterpret_cast<void (*)(void*)>(endereco);
        TF_ArquivoRetornoDetalhe* tela = this;
        erroImportador_ = nullptr;
        chamandoImportador_ = true;
        importador(&tela);
        chamandoImportador_ = false;
        if (erroImportador_) {
            auto e = erroImportador_;
            erroImportador_ = nullptr;
            std::rethrow_exception(e);
        }
        recalculaBotoes();
        log_->registraImportacao(ArquivoImportado, quantidadeLinhas());
        return true;
    } catch (const ErroCarregandoDll&) {
        chamandoImportador_ = false;
        ExibeMensagem("Não foi possível Importar os títulos do arquivo retorno!", retorno::TtipoMensagem::erro);
        return false;
    }
}

void TF_ArquivoRetornoDetalhe::gravaNomeArquivo() {
    // The register lists the return under the file it holds from the import
    // on, not only once a processing run has started.
    auto& reg = registro_.Main_CDS();
    // Nothing is written when no file was imported, or when the register is closed or empty.
    if (ArquivoImportado.empty() || !reg.Active() || reg.IsEmpty()) return;
    editaSeNecessario(reg);
    reg.setValue("NOME_ARQUIVO", ArquivoImportado);
    postaRegistroSeEditando();
}

void TF_ArquivoRetornoDetalhe::mensagemImportacaoConcluida() {
    ExibeMensagem("Processo de Importação de títulos do Arquivo concluído!", retorno::TtipoMensagem::informacao);
}

void TF_ArquivoRetornoDetalhe::ImportaArquivoRetorno() {
    // Inside the click's import the click's transaction holds everything;
    // called alone, the import is a transaction of its own.
    if (connection_.inTransaction()) {
        if (importaComRotina()) mensagemImportacaoConcluida();
        return;
    }
    // The current file name is passed as the one to restore if the import is undone.
    ImportacaoAtomica importacao(*this, ArquivoImportado);
    importacao.executa([this] { return importaComRotina(); });
    if (importacao.concluida()) mensagemImportacaoConcluida();
}

// --- the import as one unit ----------------------------------------------------

TF_ArquivoRetornoDetalhe::ImportacaoAtomica::ImportacaoAtomica(TF_ArquivoRetornoDetalhe& tela,
                                                                std::string arquivoAnterior)
    : tela_(tela),
      arquivoAnterior_(std::move(arquivoAnterior)),
      registroEmEdicao_(emEdicao(tela.registro_.Main_CDS())) {}

// Outcomes: if the transaction cannot start, the file name is restored and the error is reported
// as "not started". If the body returns false, the work is undone without an error. An Abort is
// undone and rethrown unchanged. A DatabaseFailure is undone and rethrown with the undone text.
// Any other std::exception becomes a UserError with that same text.
void TF_ArquivoRetornoDetalhe::ImportacaoAtomica::executa(const std::function<bool()>& corpo) {
    // Waits for another writer (another import, a processing run) up to the
    // connection's lock wait; nothing has changed when that wait fails.
    std::optional<db::Transaction> transacao;
    try {
        transacao.emplace(tela_.connection_);
    } catch (const DatabaseFailure& e) {
        tela_.ArquivoImportado = arquivoAnterior_;
        throw DatabaseFailure(std::string(kImportacaoNaoIniciada) + "\r" + e.what());
    }
    try {
        concluida_ = corpo();
        if (concluida_) transacao->commit();
        else desfaz(*transacao);
    } catch (const Abort&) {
        desfaz(*transacao);
        throw;
    } catch (const DatabaseFailure& e) {
        desfaz(*transacao);
        throw DatabaseFailure(std::string(kImportacaoDesfeita) + "\r" + e.what());
    } catch (const std::exception& e) {
        desfaz(*transacao);
        throw UserError(std::string(kImportacaoDesfeita) + "\r" + e.what());
    }
}

// Every cleanup step swallows its own errors, so the error that caused the rollback is the one the
// caller sees. The row goes back into edit only if it was in edit when the ImportacaoAtomica was
// built.
void TF_ArquivoRetornoDetalhe::ImportacaoAtomica::desfaz(db::Transaction& transacao) {
    concluida_ = false;
    try {
        transacao.rollback();
    } catch (...) {
        // The connection's own rollback on close still undoes it.
    }
    // The screen shows again what the database holds: the lines, the log and
    // the register row as they were, and the file of the last import that
    // took place (the processing run stores that one).
    tela_.ArquivoImportado = arquivoAnterior_;
    auto& reg = tela_.registro_.Main_CDS();
    try {
        if (emEdicao(reg)) reg.Cancel();
        if (registroEmEdicao_ && !emEdicao(reg)) reg.Edit();
    } catch (...) {
    }
    try {
        // The lines and the log are reloaded after the rollback, so the grid and the error list no
        // longer show rows that were never committed.
        tela_.reabreRetorno();
        tela_.log_->abrir(reg.asFloat("SEQUENCIAL_RETORNO"));
    } catch (...) {
    }
}

// Order: require an account, save pending register edits (the row stays in edit), then choose the
// path by account type. "PM" and "PA" hand off to importaPlugBoleto with no dialog and no
// progress. Any answer other than yes to the overwrite question stops before the dialog opens.
void TF_ArquivoRetornoDetalhe::B_ImportarArquivoClick() {
    auto& reg = registro_.Main_CDS();
    if (reg.isNull("NUMERO_CONTA")) {
        ExibeMensagem("Cota Corrente não informada! Por favor, verifique! ", retorno::TtipoMensagem::erro);
        throw Abort();
    }
    postaRegistroSeEditando();
    processou = 0;

    const std::string tipo = TipoRemessaConta();
    if (tipo == "PM" || tipo == "PA") {
        if (importaPlugBoleto) importaPlugBoleto();
        return;
    }

    auto& linhas = cdsRetorno();
    if (linhas.Active() && !linhas.IsEmpty() &&
        ExibeMensagem("Deseja realmente sobrepor os registros já carregados?\r\rOBS: TODOS OS REGISTROS DESSE "
                      "RETORNO SERÃO APAGADOS!",
                      retorno::TtipoMensagem::confirmacao) != AnsYes)
        return;

    // Every error is held until the end, so the progress bar is hidden and the buttons recomputed
    // on every path. The processing question can still appear before the error is rethrown.
    std::exception_ptr erro;
    try {
        FileDialog dialogo;
        dialogo.initialDir = registro_.DiretorioRetorno;
        progressoVisivel = true;
        ui_.progressShow("Importando");
        const auto arquivo = ui_.openFile(dialogo);
        if (arquivo) {
            // Until the import takes place, the file of the last one that did
            // is the one processing stores.
            const std::string arquivoAnterior = ArquivoImportado;
            ArquivoImportado = *arquivo;
            // The chosen folder is saved as the row's company's return directory before the import
            // starts. It stays saved even when the import is refused or undone.
            registro_.SetarDiretorioRetorno(std::filesystem::path(*arquivo).parent_path().string(),
                                            reg.asFloat("CODIGO_EMPRESA"));
            // Without an account key, utiliza_cobrebemx keeps the value left by FormShow or
            // DBEContaCorrenteExit.
            if (reg.asFloat("SEQUENCIAL_CONTA_CORRENTE") > 0) {
                db::Query q(connection_);
                q.setSql(kQryContaCorrente);
                q.param("CODIGO_BANCO").setFloat(reg.asFloat("CODIGO_BANCO"));
                q.param("CODIGO_EMPRESA").setFloat(registro_.empresaSelecionada);
                q.param("NUMERO_CONTA").setFloat(0);
                q.param("SEQUENCIAL_CONTA_CORRENTE").setFloat(reg.asFloat("SEQUENCIAL_CONTA_CORRENTE"));
                q.open();
                utiliza_cobrebemx = !q.eof() && q.field("UTILIZA_COBREBEMX").toInt() == 1 ? 1 : 0;
            }
            // The earlier lines go only once the import can take place: an
            // importer that is not configured or not exported keeps them.
            bool podeImportar = true;
            if (utiliza_cobrebemx != 1) {
                try {
                    localizaImportador();
                } catch (const ErroCarregandoDll&) {
                    ExibeMensagem("Não foi possível Importar os títulos do arquivo retorno!",
                                  retorno::TtipoMensagem::erro);
                    podeImportar = false;
                    ArquivoImportado = arquivoAnterior;
                }
            }
            if (podeImportar) {
                // All or nothing: the deletion of the earlier lines, every
                // line of the file and the log row go in one transaction.
                ImportacaoAtomica importacao(*this, arquivoAnterior);
                // Order inside the transaction: lock the return, refuse it if another session
                // already processed it, delete its lines, reload the now-empty lines, then import.
                // A false result makes ImportacaoAtomica roll the deletion back, so the earlier
                // lines return.
                importacao.executa([&] {
                    // Another session may have processed the return meanwhile:
                    // its lines and marks are not to be replaced.
                    reservaRetorno(connection_, reg.asFloat("SEQUENCIAL_RETORNO"));
                    if (retornoProcessado(connection_, reg.asFloat("SEQUENCIAL_RETORNO"))) {
                        ExibeMensagem(kRetornoJaProcessado, retorno::TtipoMensagem::alerta);
                        throw Abort();
                    }
                    db::Query del(connection_);
                    del.setSql("delete zelta_fin.arquivo_retorno where sequencial_retorno = :sequencial_retorno");
                    del.param("sequencial_retorno").setFloat(reg.asFloat("SEQUENCIAL_RETORNO"));
                    del.execSql();
                    reabreRetorno();
                    if (utiliza_cobrebemx == 1) {
                        // Through the component; when it imported nothing (it is
                        // not on this platform, or it refused the file) the
                        // earlier lines stay.
                        ImportaArquivoCobreBemX();
                        return quantidadeLinhas() > 0;
                    }
                    return importaComRotina();
                });
                // The file name is written only after a commit. gravaNomeArquivo saves it through
                // Grava, outside the import's transaction.
                if (importacao.concluida()) {
                    gravaNomeArquivo();
                    mensagemImportacaoConcluida();
                }
            }
        }
    } catch (...) {
        erro = std::current_exception();
    }
    progressoVisivel = false;
    ui_.progressHide();
    recalculaBotoes();
    // B_ProcessarRetorno is enabled only when the return has lines and is not processed, so the
    // question is not asked after an import that left nothing to process.
    if (B_ProcessarRetorno.Enabled &&
        ExibeMensagem("Deseja processar o retorno?", retorno::TtipoMensagem::confirmacao) == AnsYes)
        B_ProcessarRetornoClick();
    if (erro) std::rethrow_exception(erro);
}

}  // namespace cob::retorno_ui
