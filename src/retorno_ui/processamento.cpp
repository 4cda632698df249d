#include "retorno_ui/processamento.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/errors.h"
#include "core/ui.h"
#include "core/win1252.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/baixa_linha.h"
#include "retorno/lookups.h"
#include "retorno/perfil_banco.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/painel_plugboleto.h"

namespace cob::retorno_ui {

namespace {

const char kCR[] = "\r";

const char kCaptionConfirmar[] = ".:: Confirmar Processamento do Retorno ::.";
const char kCaptionAdvertencia[] = ".:: Advertência ::.";
const char kCaptionErro[] = ".:: Erro ::.";
const char kCaptionConcluido[] = ".:: Confirma Processamento Retorno ::.";
const char kCaptionInconsistencias[] = ".:: Inconsistências no Processamento de Retorno ::.";
const char kRetornoJaProcessado[] = "Este retorno já foi processado: o processamento não foi feito e nada foi alterado.";
const char kProcessamentoNaoIniciado[] =
    "O processamento não foi iniciado: o banco de dados está ocupado por outra sessão ou indisponível. Nada foi "
    "alterado; tente novamente.";

const char kSqlArmazenaArquivo[] =
    "UPDATE ZELTA_FIN.RETORNO SET ARQUIVO_RETORNO = :ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = "
    ":SEQUENCIAL_RETORNO";
const char kSqlSituacaoPlugBoleto[] =
    "UPDATE ZELTA_FIN.RETORNO SET SITUACAO_PLUGBOLETO = :SITUACAO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL";
const char kSqlMarcaRejeitadas[] =
    "UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET SITUACAO = 'R', REJEITADO = 1 WHERE ID_ARQUIVO_RETORNO in (SELECT "
    "NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1)";

constexpr std::int32_t kChaveClausulaIn = 1;

bool emEdicao(const db::ClientDataSet& ds) {
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

std::string aparado(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string textoNumero(double v) { return Variant(v).toString(); }

// The current line of cdsRetorno, every column by name.
LinhaProcessamento linhaAtual(const db::ClientDataSet& ds) {
    LinhaProcessamento linha;
    for (const auto& f : ds.fields()) linha.set(f.name, ds.value(f.name));
    return linha;
}

// The detail screen applies every post at once; a dataset without that
// handler is applied here so that nothing stays only in memory.
void aplicar(db::ClientDataSet& ds) {
    if (ds.ChangeCount() > 0) ds.ApplyUpdates(-1);
}

// Leaves the re-entrancy mark whatever way the run ends.
class MarcaExecucao {
public:
    explicit MarcaExecucao(bool& marca) : marca_(marca) { marca_ = true; }
    ~MarcaExecucao() { marca_ = false; }

private:
    bool& marca_;
};

}  // namespace

ContextoProcessamento contextoDaTela(TF_ArquivoRetornoDetalhe& tela) {
    ContextoProcessamento ctx;
    ctx.connection = &tela.connection();
    ctx.ui = &tela.ui();
    ctx.cdsRetorno = &tela.cdsRetorno();
    ctx.log = &tela.log();
    ctx.registro = &tela.registro().Main_CDS();
    ctx.tipoRemessaConta = [&tela] { return tela.TipoRemessaConta(); };
    ctx.arquivoImportado = [&tela] { return tela.ArquivoImportado; };
    ctx.processou = &tela.processou;
    ctx.progressoVisivel = &tela.progressoVisivel;
    ctx.importarHabilitado = &tela.B_ImportarArquivo.Enabled;
    ctx.processarHabilitado = &tela.B_ProcessarRetorno.Enabled;
    ctx.excluirHabilitado = &tela.B_Excluir.Enabled;
    ctx.gravaHabilitado = &tela.B_Grava.Enabled;
    auto& painel = tela.painelPlugBoleto();
    ctx.cdsPlugBoleto = &painel.CDS_RetornoPlugBoleto();
    ctx.situacaoPlugBoleto = &painel.situacao;
    ctx.progressoPlugBoletoVisivel = &painel.progressoVisivel;
    ctx.atualizar = [&tela](ContextoProcessamento& c) {
        auto& reg = tela.registro().Main_CDS();
        c.sequencialRetorno = reg.Active() && !reg.IsEmpty() ? reg.asFloat("SEQUENCIAL_RETORNO") : 0;
        c.codigoBanco = tela.codigo_banco != 0 ? tela.codigo_banco
                                               : (reg.Active() && !reg.IsEmpty() ? reg.asFloat("CODIGO_BANCO") : 0);
        c.codigoEmpresa = tela.registro().empresaSelecionada;
    };
    return ctx;
}

std::shared_ptr<ProcessamentoRetorno> instalaProcessamento(TF_ArquivoRetornoDetalhe& tela) {
    auto processamento = std::make_shared<ProcessamentoRetorno>(contextoDaTela(tela));
    tela.B_ProcessarRetornoClick = [processamento] { processamento->B_ProcessarRetornoClick(); };
    return processamento;
}

ProcessamentoRetorno::ProcessamentoRetorno(ContextoProcessamento contexto) : ctx_(std::move(contexto)) {}

ProcessamentoRetorno::~ProcessamentoRetorno() = default;

ResultadoProcessamento ProcessamentoRetorno::B_ProcessarRetornoClick() {
    // The run lets window messages through after each line; a second press
    // of the button meanwhile must not start another run.
    if (emExecucao_) return ResultadoProcessamento::EmExecucao;
    MarcaExecucao marca(emExecucao_);
    ultimo_ = ResultadoProcessamento::Desfeito;  // until the run says otherwise
    ultimo_ = executa();
    return ultimo_;
}

ResultadoProcessamento ProcessamentoRetorno::executa() {
    if (ctx_.atualizar) ctx_.atualizar(ctx_);

    Ui& ui = *ctx_.ui;
    if (ctx_.processou) *ctx_.processou = 1;
    if (retorno::PerfilDoBanco(ctx_.codigoBanco).reabreErrosAoProcessar && ctx_.log) ctx_.log->reabrirErros();

    if (ui.messageBox("Deseja realmente processar os títulos importados?", kCaptionConfirmar,
                      MsgIcon::Question, BtnYes | BtnNo) != AnsYes)
        return ResultadoProcessamento::NaoConfirmado;

    const std::string tipo = ctx_.tipoRemessaConta ? ctx_.tipoRemessaConta() : std::string("SM");
    if (tipo == "SM") return processaLinhas(false);
    if ((tipo == "PM" || tipo == "PA") && ctx_.cdsPlugBoleto) return processaLinhas(true);
    return ResultadoProcessamento::SemVariante;
}

bool ProcessamentoRetorno::existeLinhaAtiva() const {
    const auto& ds = *ctx_.cdsRetorno;
    const int excluido = ds.fieldIndex("EXCLUIDO");
    for (std::size_t r = 0; r < ds.rowCount(); ++r) {
        if (!ds.rowVisible(r)) continue;
        if (excluido < 0) return true;
        const Variant& v = ds.rowValue(r, excluido);
        if (v.isNullOrEmpty() || v.toDouble() == 0) return true;
    }
    return false;
}

void ProcessamentoRetorno::marcaPlugBoletoProcessado() {
    db::Query q(*ctx_.connection);
    q.setSql(kSqlSituacaoPlugBoleto);
    q.param("SITUACAO").setText("Processado");
    q.param("SEQUENCIAL").setFloat(ctx_.sequencialRetorno);
    q.execSql();
}

ResultadoProcessamento ProcessamentoRetorno::processaLinhas(bool plugBoleto) {
    Ui& ui = *ctx_.ui;
    db::Connection& c = *ctx_.connection;
    db::ClientDataSet& cds = plugBoleto ? *ctx_.cdsPlugBoleto : *ctx_.cdsRetorno;
    LogRetorno& log = *ctx_.log;
    bool* progresso = plugBoleto ? ctx_.progressoPlugBoletoVisivel : ctx_.progressoVisivel;

    // 4.1 No line.
    if (!cds.Active() || cds.IsEmpty()) {
        ui.messageBox(std::string("Não existe nenhum título importado para processar o retorno.") + kCR + kCR +
                          "Importe algum \"arquivo retorno\" para poder processá-lo !",
                      kCaptionAdvertencia, MsgIcon::Warning, BtnOk);
        return ResultadoProcessamento::Recusado;
    }

    // 4.2 Progress.
    ui.progressSetMax(cds.RecordCount());
    ui.progressSetPosition(0);
    ui.progressShow("");
    if (progresso) *progresso = true;

    double linhaLembrada = 0;
    std::vector<double> rejeitadas;
    std::exception_ptr erroEscapado;
    bool transacaoAberta = false;
    try {
        // 4.3 The register row keeps the file's path; the log is saved; a
        // line being edited is posted.
        if (ctx_.registro && ctx_.registro->Active() && !ctx_.registro->IsEmpty()) {
            auto& reg = *ctx_.registro;
            if (!emEdicao(reg)) reg.Edit();
            reg.setValue("NOME_ARQUIVO", log.arquivo());
            reg.Post();
            aplicar(reg);
        }
        log.gravarLogPendente();
        if (emEdicao(cds)) cds.Post();

        // 4.4 Every visible line ignored (the PlugBoleto lines know no ignoring).
        if (!plugBoleto && !existeLinhaAtiva()) {
            ui.messageBox(std::string("Não existe item Ativo para ser processado.") + kCR + kCR +
                              "Verifique se não foram todos Ignorados/Excluído!",
                          kCaptionAdvertencia, MsgIcon::Warning, BtnOk);
            if (!emEdicao(cds)) cds.Edit();
            passosFinais(0, plugBoleto);
            return ResultadoProcessamento::Recusado;
        }
    } catch (const DatabaseFailure& e) {
        ui.progressHide();
        if (ctx_.progressoVisivel) *ctx_.progressoVisivel = false;
        throw DatabaseFailure(std::string(kProcessamentoNaoIniciado) + kCR + e.what());
    } catch (...) {
        ui.progressHide();
        if (progresso) *progresso = false;
        throw;
    }

    // The items and counts belong to a log row of the return.
    bool percorreuTudo = false;
    std::optional<db::Transaction> transacao;
    try {
        log.garantirLog();
        log.descartarItens();
        log.limparErrosRegistrados();

        // 5. Start. The transaction waits for any other writer (on a server,
        // for a run of this same return); once it holds the lock,
        // what the database says is final: a return processed meanwhile is
        // refused before anything of that run is touched.
        try {
            transacao.emplace(c);
            reservaRetorno(c, ctx_.sequencialRetorno);
        } catch (const DatabaseFailure& e) {
            throw DatabaseFailure(std::string(kProcessamentoNaoIniciado) + kCR + e.what());
        }
        if (retornoProcessado(c, ctx_.sequencialRetorno)) {
            transacao.reset();
            ui.messageBox(kRetornoJaProcessado, kCaptionAdvertencia, MsgIcon::Warning, BtnOk);
            // The screen shows the return as the other run left it.
            log.abrir(ctx_.sequencialRetorno);
            for (bool* botao : {ctx_.importarHabilitado, ctx_.processarHabilitado, ctx_.excluirHabilitado,
                                ctx_.gravaHabilitado})
                if (botao) *botao = false;
            passosFinais(0, plugBoleto);
            return ResultadoProcessamento::Recusado;
        }
        transacaoAberta = true;
        if (!cds.IsEmpty()) linhaLembrada = cds.value("ID_ARQUIVO_RETORNO").toDouble();
        cds.DisableControls();
        controlesDesabilitados_ = true;
        if (ctx_.importarHabilitado) *ctx_.importarHabilitado = false;
        processados_ = rejeitados_ = ignorados_ = 0;
        cds.First();
        BaixaLinha baixa(c, log, ctx_.sequencialRetorno, ctx_.codigoBanco,
                         LeParametrosCobranca(c, ctx_.codigoEmpresa));
        std::unique_ptr<retorno::ServicosRetorno> servicos;
        if (plugBoleto) {
            const double banco = ctx_.codigoBanco;
            servicos = std::make_unique<retorno::ServicosRetorno>(c, ui, [banco] {
                return retorno::RetornoAtual{0, banco};
            });
            baixa.modoPlugBoleto(servicos.get());
        }

        // 6. The walk.
        bool interrompido = false;
        while (!cds.Eof()) {
            ui.progressStep();
            LinhaProcessamento linha = linhaAtual(cds);
            const double titulo = linha.numero("SEQUENCIAL_TITULO_RECEBER");
            if (!plugBoleto && linha.numero("EXCLUIDO") != 0) {
                ++ignorados_;
                if (titulo > 0) {
                    log.cadastrarLogItem(itemDeLog(linha));
                    log.setMotivo("Linha Ignorada");
                    log.setLiquidado(0);
                    log.setCarteiraBanco(linha["CARTEIRA_BANCO"]);
                    log.gravarItem();
                }
            } else {
                try {
                    if (baixa.processa(linha) == ResultadoBaixa::TituloBaixado) {
                        ++rejeitados_;
                        rejeitadas.push_back(linha.numero("ID_ARQUIVO_RETORNO"));
                        log.descartarItem();
                        log.registrarErro(linha["LINHA"],
                                          aparado("Chave Título " + textoNumero(titulo) +
                                                  " - Não é possível alterar um título já liquidado! Efetue o "
                                                  "cancelamento da baixa antes de processar o arquivo!"));
                    } else {
                        log.gravarItem();
                        ++processados_;
                    }
                } catch (const ErroComplemento& e) {
                    log.descartarItem();
                    ui.messageBox(e.what(), kCaptionErro, MsgIcon::Error, BtnOk);
                    ++rejeitados_;
                    interrompido = true;
                } catch (const Abort&) {
                    throw;
                } catch (const std::exception& e) {
                    ++rejeitados_;
                    rejeitadas.push_back(linha.numero("ID_ARQUIVO_RETORNO"));
                    log.descartarItem();
                    // The rejection shows on the line until the dataset is
                    // read again (these columns are never written through it).
                    if (!emEdicao(cds)) cds.Edit();
                    cds.setValue("REJEITADO", 1);
                    cds.setValue("SITUACAO", "R");
                    cds.Post();
                    log.registrarErro(linha["LINHA"], aparado(linha.texto("OBS_IMPORTACAO")) + " Chave Tit(" +
                                                          textoNumero(titulo) + ")" + e.what());
                }
            }
            if (interrompido) break;
            cds.Next();
            ui.processMessages();
        }
        percorreuTudo = !interrompido;
    } catch (...) {
        erroEscapado = std::current_exception();
    }

    // 7. End of run, while the transaction is still open.
    std::exception_ptr erroFinal;
    if (transacaoAberta && transacao) {
        try {
            const bool confirma = rejeitados_ == 0 && percorreuTudo && !erroEscapado;
            if (confirma) {
                // The counts and the items go in with the postings: a return
                // whose titles were settled is never left looking unprocessed.
                // So does the PlugBoleto situation, which closes the return.
                log.definirContagens(processados_, 0, 1,
                                     plugBoleto ? std::optional<int>() : std::optional<int>(ignorados_));
                log.aplicarItens();
                if (plugBoleto) marcaPlugBoletoProcessado();
                transacao->commit();
                if (ctx_.processarHabilitado) *ctx_.processarHabilitado = false;
                if (ctx_.excluirHabilitado && !plugBoleto) *ctx_.excluirHabilitado = false;
                armazenaArquivo();
                if (plugBoleto) {
                    // The register row is saved at the end of the run: it must
                    // not write the old situation back.
                    if (ctx_.registro && ctx_.registro->Active() && !ctx_.registro->IsEmpty()) {
                        if (!emEdicao(*ctx_.registro)) ctx_.registro->Edit();
                        ctx_.registro->setValue("SITUACAO_PLUGBOLETO", "Processado");
                        ctx_.registro->Post();
                    }
                    if (ctx_.situacaoPlugBoleto) *ctx_.situacaoPlugBoleto = "Processado";
                }
                ui.messageBox(std::string("Processamento concluído!") + kCR + "Foram processadas " +
                                  std::to_string(processados_) + " linhas.",
                              kCaptionConcluido, MsgIcon::Information, BtnOk);
                db::ClientDataSet& linhas = *ctx_.cdsRetorno;
                if (linhas.Active() && !linhas.IsEmpty()) {
                    if (emEdicao(linhas)) linhas.Post();
                    aplicar(linhas);
                }
            } else {
                ui.messageBox("Existe " + std::to_string(rejeitados_) + " linha(s) com inconsistência no Retorno." +
                                  kCR + "Acerte essas inconsistências e tente processar novamente.",
                              kCaptionInconsistencias, MsgIcon::Warning, BtnOk);
                if (emEdicao(cds)) cds.Cancel();
                transacao->rollback();
                // The error rows went with the rolled-back work; the error
                // grid keeps showing them until it is read again.
                log.descartarItens();
                log.definirContagens(0, rejeitados_, 0,
                                     plugBoleto ? std::optional<int>() : std::optional<int>(ignorados_));
                data::LimpaClausulaIn(c, kChaveClausulaIn);
                for (double id : rejeitadas)
                    data::InsereClausulaIn(c, kChaveClausulaIn, Variant(static_cast<std::int32_t>(id)));
                db::Query q(c);
                q.setSql(kSqlMarcaRejeitadas);
                q.execSql();
            }
            // 7.3 Both ways: the log row and the register row are saved.
            log.gravarLogPendente();
            if (ctx_.registro && ctx_.registro->Active() && emEdicao(*ctx_.registro)) {
                ctx_.registro->Post();
                aplicar(*ctx_.registro);
            }
            if (ctx_.registro && ctx_.registro->Active()) aplicar(*ctx_.registro);
            if (ctx_.gravaHabilitado) *ctx_.gravaHabilitado = false;
        } catch (const Abort&) {
            erroFinal = std::current_exception();
        } catch (const std::exception& e) {
            // What the log shows must be what the database holds.
            transacao.reset();
            try {
                log.abrir(ctx_.sequencialRetorno);
            } catch (...) {
            }
            erroFinal = std::make_exception_ptr(UserError(std::string(e.what()) + kCR +
                                                          "Problemas ao executar processo." + kCR +
                                                          "Verifique os erros e tente processar novamente!"));
        }
    }
    const bool confirmado = transacaoAberta && rejeitados_ == 0 && percorreuTudo && !erroEscapado && !erroFinal;
    transacao.reset();  // rolls back whatever is still open

    // 8. Always, last.
    std::exception_ptr erroPassos;
    try {
        passosFinais(linhaLembrada, plugBoleto);
    } catch (...) {
        erroPassos = std::current_exception();
    }
    if (erroFinal) std::rethrow_exception(erroFinal);
    if (erroEscapado) std::rethrow_exception(erroEscapado);
    if (erroPassos) std::rethrow_exception(erroPassos);
    return confirmado ? ResultadoProcessamento::Confirmado : ResultadoProcessamento::Desfeito;
}

void ProcessamentoRetorno::armazenaArquivo() {
    const std::string arquivo = ctx_.arquivoImportado ? ctx_.arquivoImportado() : std::string();
    if (arquivo.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) return;
    {
        db::Query q(*ctx_.connection);
        q.setSql(kSqlArmazenaArquivo);
        q.param("ARQUIVO_RETORNO").setBlob(readFileBytes(arquivo));
        q.param("SEQUENCIAL_RETORNO").setFloat(ctx_.sequencialRetorno);
        q.execSql();
    }
    // A failed rename is no error; an existing ".BAK" is left as it is.
    std::filesystem::path bak(arquivo);
    bak.replace_extension(".BAK");
    if (!std::filesystem::exists(bak, ec)) std::filesystem::rename(arquivo, bak, ec);
}

void ProcessamentoRetorno::passosFinais(double linhaLembrada, bool plugBoleto) {
    db::ClientDataSet& cds = plugBoleto ? *ctx_.cdsPlugBoleto : *ctx_.cdsRetorno;
    std::exception_ptr erro;
    try {
        // The PlugBoleto lines are written by the consult only.
        if (!plugBoleto && cds.Active() && !cds.IsEmpty()) {
            if (!emEdicao(cds)) cds.Edit();
            cds.Post();
            aplicar(cds);
        }
    } catch (...) {
        erro = std::current_exception();
    }
    ctx_.ui->progressHide();
    bool* progresso = plugBoleto ? ctx_.progressoPlugBoletoVisivel : ctx_.progressoVisivel;
    if (progresso) *progresso = false;
    try {
        if (emEdicao(cds)) cds.Cancel();
        cds.Close();
        cds.Open();
    } catch (...) {
        if (!erro) erro = std::current_exception();
    }
    if (controlesDesabilitados_) {
        controlesDesabilitados_ = false;
        cds.EnableControls();
    }
    if (cds.Active() && linhaLembrada != 0) {
        try {
            cds.Locate("ID_ARQUIVO_RETORNO", Variant(linhaLembrada));
        } catch (...) {
        }
    }
    if (erro) std::rethrow_exception(erro);
}

}  // namespace cob::retorno_ui
