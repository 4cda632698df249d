// cobranca retorno processar --retorno <chave> [--sim]: processes an imported
// return in this process, exactly as the detail screen's "&Processar Retorno":
// the confirmation (answered by --sim, else at the terminal), one transaction
// for every line, the log, the stored file. Prints the outcome, the log's
// counts and the error rows; exits 0 after a commit, 1 after a rollback, a
// refusal or an error.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/library_loader.h"
#include "cli/retorno_group.h"
#include "core/console_ui.h"
#include "core/texto.h"
#include "core/errors.h"
#include "core/format_settings.h"
#include "db/client_dataset.h"
#include "host/export_table.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/processamento.h"

namespace cob::cli {
namespace {

// Processes an imported return in this process by opening it, showing its detail screen with
// importers resolved from the host's exports, and clicking the processing button through the
// screen's processing object. ProcessamentoUi passes every box to the console and keeps the text
// of the last one, which is printed afterwards as the run's outcome. After the click the register
// is saved, and the log's counts and error lines are printed. The exit code is 0 only for
// Confirmado.
struct ProcessarOptions {
    double retorno = 0;
};

// The terminal, remembering the last box (the run's outcome message).
class ProcessamentoUi : public UiRepassada {
public:
    explicit ProcessamentoUi(ConsoleUi& console) : UiRepassada(console) {}
    // Every box overwrites ultimaMensagem, so after the run it holds the text of the final box,
    // whatever its icon.
    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, unsigned buttons) override {
        ultimaMensagem = text;
        return UiRepassada::messageBox(text, caption, icon, buttons);
    }
    std::string ultimaMensagem;
};

// Null or empty counts print as "0".
std::string numeroTexto(const Variant& v) { return v.isNullOrEmpty() ? "0" : formatNumber(v.toDouble()); }

void imprimeLog(retorno_ui::LogRetorno& log) {
    auto& ds = log.cdsLog();
    // The counts are printed only when the log dataset is open and has a record; they are read
    // from its current record.
    if (ds.Active() && !ds.IsEmpty()) {
        std::cout << "Importados: " << numeroTexto(ds.value("IMPORTADOS")) << '\n'
                  << "Rejeitados: " << numeroTexto(ds.value("REJEITADOS")) << '\n'
                  << "Ignorados: " << numeroTexto(ds.value("EXCLUIDO")) << '\n'
                  << "Processado: " << numeroTexto(ds.value("PROCESSADO")) << '\n';
    }
    auto& erros = log.cdsErros();
    // Nothing is printed when there are no error rows.
    if (!erros.Active() || erros.IsEmpty()) return;
    std::cout << "Erros do Retorno:\n";
    for (erros.First(); !erros.Eof(); erros.Next())
        std::cout << "  Linha " << numeroTexto(erros.value("LINHA")) << ": "
                  << quebrasDeLinha(erros.asString("MENSAGEM")) << '\n';
}

int runProcessar(const GlobalOptions& options, const ProcessarOptions& o) {
    InProcessLibrary biblioteca(options);
    db::Connection& c = biblioteca.connection();

    ConsoleUi console;
    console.answerYes = console.answerYes || options.sim;
    ProcessamentoUi ui(console);
    ScopedUi atual(ui);

    retorno_ui::TF_ArquivoRetorno registro(c, ui);
    if (!registro.AbreRetorno(o.retorno))
        throw std::runtime_error("retorno " + formatNumber(o.retorno) + " não encontrado");
    retorno_ui::TF_ArquivoRetornoDetalhe tela(c, ui, registro);
    tela.resolverExport = [](std::string_view nome) { return host::findImporter(nome); };
    tela.FormShow();
    // A disabled processing button ends the command with 1 before anything is processed.
    if (!tela.B_ProcessarRetorno.Enabled) {
        std::fprintf(stderr,
                     "cobranca retorno processar: \"&Processar Retorno\" não está disponível para o retorno %s "
                     "(já processado, excluído ou sem linhas)\n",
                     formatNumber(o.retorno).c_str());
        return 1;
    }

    retorno_ui::ResultadoProcessamento resultado;
    try {
        resultado = tela.processamento().B_ProcessarRetornoClick();
    } catch (const Abort&) {
        // A refusal is recorded as Recusado; the register is still saved and the log printed, and
        // the exit code is 1.
        resultado = retorno_ui::ResultadoProcessamento::Recusado;
    } catch (const std::exception& e) {
        std::cout << quebrasDeLinha(e.what()) << '\n';
        imprimeLog(tela.log());
        return 1;
    }
    registro.Grava();
    // A run that was not confirmed prints only this line, without the last message or the log.
    if (resultado == retorno_ui::ResultadoProcessamento::NaoConfirmado) {
        std::cout << "Processamento não confirmado.\n";
        return 1;
    }
    if (!ui.ultimaMensagem.empty()) std::cout << quebrasDeLinha(ui.ultimaMensagem) << '\n';
    imprimeLog(tela.log());
    return resultado == retorno_ui::ResultadoProcessamento::Confirmado ? 0 : 1;
}

void setupProcessar(CLI::App& app, GlobalOptions& options) {
    auto o = std::make_shared<ProcessarOptions>();
    CLI::App* cmd = retornoGroup(app).add_subcommand("processar", "processes an imported return (one transaction)");
    cmd->add_option("--retorno", o->retorno, "the return's key (SEQUENCIAL_RETORNO)")->required();
    // --sim is bound to the shared GlobalOptions, which runProcessar passes on to the console's
    // answerYes.
    cmd->add_flag("--sim", options.sim, "answer Yes to \"Deseja realmente processar os títulos importados?\"");
    cmd->callback([&options, o] {
        runCommand("cobranca retorno processar", options, [&] {
            return runProcessar(options, *o);
        });
    });
}

}  // namespace

COBRANCA_COMMAND(setupProcessar);

}  // namespace cob::cli
