/*
 * Runs the processing of an imported return on the target's datasets inside one database
 * transaction. The button entry blocks a second start while a run is going. executa reads the
 * return, bank and company from the target, asks for confirmation and picks the file-based or the
 * PlugBoleto walk by the account's remittance type. processaLinhas checks its preconditions, opens
 * the transaction, reserves the return and refuses one already processed, then posts each line
 * through BaixaLinha while counting processed, rejected and ignored lines. It then either commits
 * with the log counts and stores the imported file, or rolls back and marks the rejected lines.
 * passosFinais always hides the progress and reopens the walked dataset, and errors caught on the
 * way are raised only after it.
 */
#include "retorno_ui/processamento.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "core/errors.h"
#include "core/ui.h"
#include "core/win1252.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/baixa_linha.h"
#include "retorno/lookups.h"
#include "retorno/perfil_banco.h"
#include "retorno_ui/log_retorno.h"

namespace cob::retorno_ui {

namespace {

// Line break used inside the message texts below.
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

// Puts the imported file's bytes on the return's row; armazenaArquivo runs it only after a commit.
const char kSqlArmazenaArquivo[] =
    "UPDATE ZELTA_FIN.RETORNO SET ARQUIVO_RETORNO = :ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = "
    ":SEQUENCIAL_RETORNO";
const char kSqlSituacaoPlugBoleto[] =
    "UPDATE ZELTA_FIN.RETORNO SET SITUACAO_PLUGBOLETO = :SITUACAO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL";
// The rejected ids reach this statement through the IN-clause helper table; the literal key 1 here
// must stay equal to kChaveClausulaIn.
const char kSqlMarcaRejeitadas[] =
    "UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET SITUACAO = 'R', REJEITADO = 1 WHERE ID_ARQUIVO_RETORNO in (SELECT "
    "NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1)";

// Key under which the rollback branch clears and then refills the IN-clause table with the
// rejected line ids.
constexpr std::int32_t kChaveClausulaIn = 1;

// True while the dataset holds an unposted edit or insert; callers use it to decide between
// calling Edit before setValue and calling Post or Cancel before a dataset is applied or reopened.
bool emEdicao(const db::ClientDataSet& ds) {
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

// Cuts spaces, tabs, CR and LF at both ends; empty or all-blank input gives "". Example: "  ab \n"
// gives "ab".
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
    // A dataset with nothing pending is left untouched.
    if (ds.ChangeCount() > 0) ds.ApplyUpdates(-1);
}

// Leaves the re-entrancy mark whatever way the run ends.
class MarcaExecucao {
public:
    explicit MarcaExecucao(bool& marca) : marca_(marca) { marca_ = true; }
    ~MarcaExecucao() { marca_ = false; }

private:
    // Refers to the owner's flag, so the owner must outlive the mark.
    bool& marca_;
};

}  // namespace

ProcessamentoRetorno::ProcessamentoRetorno(AlvoProcessamento& alvo) : alvo_(alvo) {}

ProcessamentoRetorno::~ProcessamentoRetorno() = default;

ResultadoProcessamento ProcessamentoRetorno::B_ProcessarRetornoClick() {
    // The run lets window messages through after each line; a second press
    // of the button meanwhile must not start another run.
    if (emExecucao_) return ResultadoProcessamento::EmExecucao;
    // The destructor clears the flag on a return or a thrown error alike, so a failed run frees
    // the button too.
    MarcaExecucao marca(emExecucao_);
    // If executa throws, ultimo_ keeps Desfeito, so ultimoResultado reports an errored run as
    // rolled back.
    ultimo_ = ResultadoProcessamento::Desfeito;  // until the run says otherwise
    ultimo_ = executa();
    return ultimo_;
}

ResultadoProcessamento ProcessamentoRetorno::executa() {
    // Read again at every start because they follow the screen's current row and the selected
    // company.
    sequencialRetorno_ = alvo_.sequencialRetorno();
    codigoBanco_ = alvo_.codigoBanco();
    codigoEmpresa_ = alvo_.codigoEmpresa();

    Ui& ui = alvo_.ui();
    alvo_.marcaProcessou();
    // Happens before the confirmation, so a run the user declines still reopens the log's errors
    // for these banks.
    if (retorno::PerfilDoBanco(codigoBanco_).reabreErrosAoProcessar) alvo_.log().reabrirErros();

    if (ui.messageBox("Deseja realmente processar os títulos importados?", kCaptionConfirmar,
                      MsgIcon::Question, BtnYes | BtnNo) != AnsYes)
        return ResultadoProcessamento::NaoConfirmado;

    // "SM" walks cdsRetorno; "PM" or "PA" walks the panel's lines only when the target has a
    // panel; any other type, or "PM"/"PA" without a panel, gives SemVariante.
    const std::string tipo = alvo_.tipoRemessaConta();
    if (tipo == "SM") return processaLinhas(false);
    if ((tipo == "PM" || tipo == "PA") && alvo_.linhasPlugBoleto()) return processaLinhas(true);
    return ResultadoProcessamento::SemVariante;
}

bool ProcessamentoRetorno::existeLinhaAtiva() const {
    // Only visible rows count. Without an EXCLUIDO column the first visible row is active;
    // otherwise a null, empty or zero EXCLUIDO is active. Example: visible rows with EXCLUIDO 1,
    // 1, 0 give true at the third row.
    const auto& ds = alvo_.linhasRetorno();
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
    // Called only in the confirming branch, before the commit, on the run's connection.
    db::Query q(alvo_.conexao());
    q.setSql(kSqlSituacaoPlugBoleto);
    q.param("SITUACAO").setText("Processado");
    q.param("SEQUENCIAL").setFloat(sequencialRetorno_);
    q.execSql();
}

ResultadoProcessamento ProcessamentoRetorno::processaLinhas(bool plugBoleto) {
    Ui& ui = alvo_.ui();
    db::Connection& c = alvo_.conexao();
    // Dereferencing the panel's lines is valid because executa chooses this variant only when
    // linhasPlugBoleto is non-null.
    db::ClientDataSet& cds = plugBoleto ? *alvo_.linhasPlugBoleto() : alvo_.linhasRetorno();
    LogRetorno& log = alvo_.log();
    db::ClientDataSet* const registro = alvo_.registro();

    // 4.1 No line.
    if (!cds.Active() || cds.IsEmpty()) {
        // Refused before any progress is shown or anything is written, so no closing steps are
        // needed.
        ui.messageBox(std::string("Não existe nenhum título importado para processar o retorno.") + kCR + kCR +
                          "Importe algum \"arquivo retorno\" para poder processá-lo !",
                      kCaptionAdvertencia, MsgIcon::Warning, BtnOk);
        return ResultadoProcessamento::Recusado;
    }

    // 4.2 Progress.
    ui.progressSetMax(cds.RecordCount());
    ui.progressSetPosition(0);
    ui.progressShow("");
    alvo_.mostraProgresso(plugBoleto, true);

    // Id of the line current before the walk, for passosFinais to return to; 0 means none to
    // relocate.
    double linhaLembrada = 0;
    // Ids of rejected lines, marked after the rollback so the marks survive it.
    std::vector<double> rejeitadas;
    // Holds an error from the transactional part, so the end-of-run block and passosFinais still
    // run before it is raised.
    std::exception_ptr erroEscapado;
    // Becomes true only after the reservation and the already-processed check pass; the end-of-run
    // block needs it.
    bool transacaoAberta = false;
    try {
        // 4.3 The register row keeps the file's path; the log is saved; a
        // line being edited is posted.
        if (registro && registro->Active() && !registro->IsEmpty()) {
            auto& reg = *registro;
            // Edit only when not already editing, since the row may hold an edit from the screen.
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
            // Leaves the dataset in edit so that passosFinais, which posts and applies it, still
            // runs; 0 means no line to relocate.
            if (!emEdicao(cds)) cds.Edit();
            passosFinais(0, plugBoleto);
            return ResultadoProcessamento::Recusado;
        }
    } catch (const DatabaseFailure& e) {
        ui.progressHide();
        alvo_.mostraProgresso(plugBoleto, false);
        throw DatabaseFailure(std::string(kProcessamentoNaoIniciado) + kCR + e.what());
    } catch (...) {
        ui.progressHide();
        alvo_.mostraProgresso(plugBoleto, false);
        throw;
    }

    // The items and counts belong to a log row of the return.
    bool percorreuTudo = false;
    // Optional so the transaction can be opened inside the try and rolled back at any exit by
    // reset.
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
            reservaRetorno(c, sequencialRetorno_);
        } catch (const DatabaseFailure& e) {
            // transacaoAberta is still false here, so the end-of-run block is skipped and the
            // error surfaces through erroEscapado.
            throw DatabaseFailure(std::string(kProcessamentoNaoIniciado) + kCR + e.what());
        }
        if (retornoProcessado(c, sequencialRetorno_)) {
            // Drops the reservation before the message, so the wait on the user holds no lock.
            transacao.reset();
            ui.messageBox(kRetornoJaProcessado, kCaptionAdvertencia, MsgIcon::Warning, BtnOk);
            // The screen shows the return as the other run left it.
            log.abrir(sequencialRetorno_);
            for (auto botao : {BotaoProcessamento::Importar, BotaoProcessamento::Processar,
                               BotaoProcessamento::Excluir, BotaoProcessamento::Grava})
                alvo_.desabilita(botao);
            passosFinais(0, plugBoleto);
            return ResultadoProcessamento::Recusado;
        }
        transacaoAberta = true;
        // Remembered before First moves the cursor.
        if (!cds.IsEmpty()) linhaLembrada = cds.value("ID_ARQUIVO_RETORNO").toDouble();
        cds.DisableControls();
        // The flag lets passosFinais call EnableControls exactly once, and only when this call was
        // made.
        controlesDesabilitados_ = true;
        alvo_.desabilita(BotaoProcessamento::Importar);
        // Counts start at zero on every run.
        processados_ = rejeitados_ = ignorados_ = 0;
        cds.First();
        BaixaLinha baixa(c, log, sequencialRetorno_, codigoBanco_, LeParametrosCobranca(c, codigoEmpresa_));
        std::unique_ptr<retorno::ServicosRetorno> servicos;
        if (plugBoleto) {
            const double banco = codigoBanco_;
            // The lambda captures the bank code by value, so the services do not depend on the
            // member.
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
            // Only the file-based variant can ignore lines; an ignored line gets a log item only
            // when it has a title (key > 0).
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
                    // A line whose title is already settled counts as rejected: its item is
                    // dropped and the error names the title's key.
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
                    // Abort skips the per-line handling and ends the walk through the outer catch.
                    throw;
                } catch (const std::exception& e) {
                    // Any other error rejects only this line, and the walk goes on.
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
            // The loop leaves before Next, so the cursor stays on the line that stopped the walk.
            if (interrompido) break;
            cds.Next();
            // Lets the window repaint and react between lines; emExecucao_ is what refuses a
            // second press meanwhile.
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
            // Commits only with no rejection, a complete walk and no held error. Example: 10 lines
            // with 1 rejected roll back, and the message reports 1 line.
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
                alvo_.desabilita(BotaoProcessamento::Processar);
                if (!plugBoleto) alvo_.desabilita(BotaoProcessamento::Excluir);
                // Runs after the commit, so a failure here leaves the postings committed and
                // reaches the user through erroFinal.
                armazenaArquivo();
                if (plugBoleto) {
                    // The register row is saved at the end of the run: it must
                    // not write the old situation back.
                    if (registro && registro->Active() && !registro->IsEmpty()) {
                        if (!emEdicao(*registro)) registro->Edit();
                        registro->setValue("SITUACAO_PLUGBOLETO", "Processado");
                        registro->Post();
                    }
                    alvo_.situacaoPlugBoleto("Processado");
                }
                ui.messageBox(std::string("Processamento concluído!") + kCR + "Foram processadas " +
                                  std::to_string(processados_) + " linhas.",
                              kCaptionConcluido, MsgIcon::Information, BtnOk);
                db::ClientDataSet& linhas = alvo_.linhasRetorno();
                if (linhas.Active() && !linhas.IsEmpty()) {
                    if (emEdicao(linhas)) linhas.Post();
                    aplicar(linhas);
                }
            } else {
                // The message is shown before the rollback, while the transaction is still open.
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
                // After the rollback the table is cleared and refilled. Example: rejected ids 17
                // and 42 are inserted under key 1, and the update marks those two rows with 'R'
                // and REJEITADO = 1.
                data::LimpaClausulaIn(c, kChaveClausulaIn);
                for (double id : rejeitadas)
                    data::InsereClausulaIn(c, kChaveClausulaIn, Variant(static_cast<std::int32_t>(id)));
                db::Query q(c);
                q.setSql(kSqlMarcaRejeitadas);
                q.execSql();
            }
            // 7.3 Both ways: the log row and the register row are saved.
            log.gravarLogPendente();
            if (registro && registro->Active() && emEdicao(*registro)) {
                registro->Post();
                aplicar(*registro);
            }
            // Applies again even when the row was not in edit, so changes posted earlier in the
            // run are sent.
            if (registro && registro->Active()) aplicar(*registro);
            alvo_.desabilita(BotaoProcessamento::Grava);
        } catch (const Abort&) {
            erroFinal = std::current_exception();
        } catch (const std::exception& e) {
            // What the log shows must be what the database holds.
            transacao.reset();
            try {
                log.abrir(sequencialRetorno_);
            } catch (...) {
            }
            erroFinal = std::make_exception_ptr(UserError(std::string(e.what()) + kCR +
                                                          "Problemas ao executar processo." + kCR +
                                                          "Verifique os erros e tente processar novamente!"));
        }
    }
    // Also false when an error followed the commit, so the result reports Desfeito in that case.
    const bool confirmado = transacaoAberta && rejeitados_ == 0 && percorreuTudo && !erroEscapado && !erroFinal;
    transacao.reset();  // rolls back whatever is still open

    // 8. Always, last.
    std::exception_ptr erroPassos;
    try {
        // Runs on every path past the preparation; its error is held so that an earlier one takes
        // precedence.
        passosFinais(linhaLembrada, plugBoleto);
    } catch (...) {
        erroPassos = std::current_exception();
    }
    // Only one error is raised: first the end-of-run error, then the walk's, then the closing
    // steps'.
    if (erroFinal) std::rethrow_exception(erroFinal);
    if (erroEscapado) std::rethrow_exception(erroEscapado);
    if (erroPassos) std::rethrow_exception(erroPassos);
    return confirmado ? ResultadoProcessamento::Confirmado : ResultadoProcessamento::Desfeito;
}

void ProcessamentoRetorno::armazenaArquivo() {
    const std::string arquivo = alvo_.arquivoImportado();
    // Without an imported file, or when the path is not a regular file, nothing is stored or
    // renamed.
    if (arquivo.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) return;
    {
        db::Query q(alvo_.conexao());
        q.setSql(kSqlArmazenaArquivo);
        // The whole file goes into the blob parameter.
        q.param("ARQUIVO_RETORNO").setBlob(readFileBytes(arquivo));
        q.param("SEQUENCIAL_RETORNO").setFloat(sequencialRetorno_);
        q.execSql();
    }
    // A failed rename is no error; an existing ".BAK" is left as it is.
    std::filesystem::path bak(arquivo);
    // Example: "/ret/r01.txt" becomes "/ret/r01.BAK".
    bak.replace_extension(".BAK");
    if (!std::filesystem::exists(bak, ec)) std::filesystem::rename(arquivo, bak, ec);
}

// Each step runs even if an earlier one fails; the first error is kept and raised at the end.
void ProcessamentoRetorno::passosFinais(double linhaLembrada, bool plugBoleto) {
    db::ClientDataSet& cds = plugBoleto ? *alvo_.linhasPlugBoleto() : alvo_.linhasRetorno();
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
    alvo_.ui().progressHide();
    alvo_.mostraProgresso(plugBoleto, false);
    try {
        // Cancel drops an unposted edit, such as one left by a rejection, before the reopen. Close
        // and Open then reread the lines, so marks written by SQL show.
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
    // Relocation happens only with a remembered id; a missing line or a failed Locate is ignored.
    if (cds.Active() && linhaLembrada != 0) {
        try {
            cds.Locate("ID_ARQUIVO_RETORNO", Variant(linhaLembrada));
        } catch (...) {
        }
    }
    if (erro) std::rethrow_exception(erro);
}

}  // namespace cob::retorno_ui
