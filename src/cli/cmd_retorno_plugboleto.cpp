// cobranca retorno enviar --retorno <chave> --arquivo <arquivo> [--json] and
// cobranca retorno consultar --retorno <chave> [--sim] [--json]: the PlugBoleto
// road of a return whose account's remittance type is "PM" or "PA", in this
// process, as the detail screen does it: the upload of the bank's file (the
// service's protocol token kept on the return), then the consult that brings
// the titles the service reports in as lines of the return. `cobranca retorno
// processar` processes them afterwards. The service's settings are
// plugboleto_url, plugboleto_cnpj_sh and plugboleto_token_sh.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/command.h"
#include "cli/library_loader.h"
#include "cli/retorno_group.h"
#include "core/console_ui.h"
#include "core/errors.h"
#include "core/format_settings.h"
#include "cli/valor_json.h"
#include "db/client_dataset.h"
#include "plugboleto/tela_plugboleto.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/painel_plugboleto.h"

namespace cob::cli {
namespace {

// Sends a PlugBoleto return's file to the service, or consults the service for the return's
// titles, by driving the return's detail screen in this process. runPlugBoleto opens the return by
// key, installs the PlugBoleto handling, shows the screen and refuses any account whose remittance
// type is neither "PM" nor "PA". Sending clicks the import button and requires that a protocol
// token was saved; consulting clicks the panel's consult button. Both save the register and print
// through imprime. PlugBoletoUi supplies the file to dialogs, refuses the overwrite question
// unless --sim is given, and counts error boxes, which lead to exit code 1. This text must equal
// the question exactly, including the \r characters, because messageBox compares the whole text.
const char* const kPerguntaSobrepor =
    "Deseja realmente sobrepor os registros já carregados?\r\rOBS: TODOS OS REGISTROS DESSE RETORNO SERÃO APAGADOS!";

struct PlugBoletoOptions {
    double retorno = 0;
    std::string arquivo;
    bool json = false;
};

// The terminal, except for the file dialog (the file given) and the overwrite
// question (--sim); it counts the error boxes.
class PlugBoletoUi : public UiRepassada {
public:
    PlugBoletoUi(ConsoleUi& console, std::string arquivo, bool sim)
        : UiRepassada(console), arquivo_(std::move(arquivo)), sim_(sim) {}
    // Without --sim, the overwrite question is answered No and the refusal is recorded so the
    // consult can explain its exit code. With --sim, the question falls through to the console,
    // whose answerYes is then also on.
    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, unsigned buttons) override {
        if (text == kPerguntaSobrepor && !sim_) {
            recusouSobrepor = true;
            return AnsNo;
        }
        if (icon == MsgIcon::Error) ++errorBoxes;
        return UiRepassada::messageBox(text, caption, icon, buttons);
    }
    // The consult passes an empty path, so any file dialog it opens is cancelled.
    std::optional<std::string> openFile(const FileDialog&) override {
        if (arquivo_.empty()) return std::nullopt;
        return arquivo_;
    }
    // A run from the terminal has no window messages to let through.
    void processMessages() override {}
    int errorBoxes = 0;
    // Set only when the overwrite question was refused; runPlugBoleto reads it after the consult.
    bool recusouSobrepor = false;

private:
    std::string arquivo_;
    bool sim_;
};

// The order of the keys in each JSON line object.
const char* const kColunas[] = {"ID_ARQUIVO_RETORNO", "SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "DESC_CONCILIADO",
                                "NUMERO_CONTA_CORRENTE", "NUMERO_AGENCIA", "NOSSO_NUMERO", "CODIGO_CLIENTE",
                                "RAZAO_SOCIAL", "CODIGO_OCORRENCIA", "DESCRICAO_OCORRENCIA", "CARTEIRA_TITULO",
                                "VALOR_PAGO", "VALOR_DESPESA", "DATA_MOVIMENTO", "DATA_CREDITO", "COMPLEMENTO"};

// The return, the panel's lines and its situation.
void imprime(retorno_ui::TF_ArquivoRetornoDetalhe& tela, bool json) {
    // The return's key and token come from the register's main dataset; the lines come from the
    // PlugBoleto panel's own dataset.
    auto& reg = tela.registro().Main_CDS();
    auto& painel = tela.painelPlugBoleto();
    auto& ds = painel.CDS_RetornoPlugBoleto();
    const double retorno = reg.asFloat("SEQUENCIAL_RETORNO");
    if (json) {
        nlohmann::ordered_json saida;
        saida["retorno"] = valorJson(Variant(retorno));
        saida["protocolo"] = valorJson(reg.value("TOKEN_RETORNO_PLUGBOLETO"));
        saida["situacao"] = painel.situacao;
        saida["linhas"] = linhasJson(ds, kColunas);
        std::cout << saida.dump(2) << '\n';
        return;
    }
    std::cout << "Retorno " << formatNumber(retorno) << " (" << painel.situacao << ")";
    // The protocol is printed only when a token is stored; before the upload it is null.
    if (!reg.isNull("TOKEN_RETORNO_PLUGBOLETO"))
        std::cout << ", protocolo " << reg.asString("TOKEN_RETORNO_PLUGBOLETO");
    std::cout << ": " << ds.RecordCount() << (ds.RecordCount() == 1 ? " linha" : " linhas") << '\n';
    // Walks the panel's lines from the first record; a null VALOR_PAGO prints as zero.
    for (ds.First(); !ds.Eof(); ds.Next())
        std::cout << "  título " << valorTexto(ds.value("SEQUENCIAL_TITULO_RECEBER")) << "  nosso número "
                  << ds.asString("NOSSO_NUMERO") << "  conciliado " << ds.asString("DESC_CONCILIADO")
                  << "  ocorrência " << valorTexto(ds.value("CODIGO_OCORRENCIA")) << " "
                  << ds.asString("DESCRICAO_OCORRENCIA") << "  pago "
                  << formatFixed(ds.isNull("VALOR_PAGO") ? 0.0 : ds.asFloat("VALOR_PAGO"), 2, true) << '\n';
}

enum class Acao { Enviar, Consultar };

int runPlugBoleto(const GlobalOptions& options, const PlugBoletoOptions& o, Acao acao) {
    // The file is checked only for sending; the consult never reads a file.
    if (acao == Acao::Enviar && !std::filesystem::is_regular_file(o.arquivo))
        throw std::runtime_error("arquivo de retorno não encontrado: " + o.arquivo);
    InProcessLibrary biblioteca(options);
    db::Connection& c = biblioteca.connection();

    ConsoleUi console;
    console.answerYes = console.answerYes || options.sim;
    PlugBoletoUi ui(console, acao == Acao::Enviar ? std::filesystem::absolute(o.arquivo).string() : std::string(),
                    options.sim);
    ScopedUi atual(ui);

    retorno_ui::TF_ArquivoRetorno registro(c, ui);
    // The key must name an existing return, for both actions.
    if (!registro.AbreRetorno(o.retorno))
        throw std::runtime_error("retorno " + formatNumber(o.retorno) + " não encontrado");
    retorno_ui::TF_ArquivoRetornoDetalhe tela(c, ui, registro);
    plugboleto::instalaPlugBoleto(tela);
    try {
        tela.FormShow();
        // The remittance type is read only after FormShow has loaded the return's account.
        const std::string tipo = tela.TipoRemessaConta();
        if (tipo != "PM" && tipo != "PA")
            throw std::runtime_error("a conta do retorno " + formatNumber(o.retorno) +
                                     " não é PlugBoleto (tipo de remessa \"" + tipo + "\")");
        auto& painel = tela.painelPlugBoleto();
        if (acao == Acao::Enviar) {
            // A disabled import button makes sending fail with an error instead of clicking
            // nothing.
            if (!tela.B_ImportarArquivo.Enabled)
                throw std::runtime_error("\"&Importar Arquivo\" não está disponível para o retorno " +
                                         formatNumber(o.retorno) + " (processado ou excluído)");
            tela.B_ImportarArquivoClick();
            registro.Grava();
            imprime(tela, o.json);
            // Sending exits with 1 when an error box was shown or when no protocol token was
            // saved.
            return ui.errorBoxes > 0 || registro.Main_CDS().isNull("TOKEN_RETORNO_PLUGBOLETO") ? 1 : 0;
        }
        // The consult refuses a return whose PlugBoleto situation is already "Processado".
        if (registro.Main_CDS().asString("SITUACAO_PLUGBOLETO") == "Processado")
            throw std::runtime_error("o retorno " + formatNumber(o.retorno) + " já foi processado");
        painel.B_ConsultaRetornoPlugBoletoClick();
        // The register is saved and the lines printed before the refusal check, so on a refused
        // overwrite the existing lines are still shown.
        registro.Grava();
        imprime(tela, o.json);
        if (ui.recusouSobrepor) {
            std::fprintf(stderr, "cobranca retorno consultar: o retorno já tem linhas; use --sim para sobrepô-las\n");
            return 1;
        }
        return ui.errorBoxes > 0 ? 1 : 0;
    } catch (const Abort&) {
        // Unlike the import command, an Abort here exits with 1 without printing anything.
        return 1;
    }
}

void setupPlugBoleto(CLI::App& app, GlobalOptions& options) {
    // Each subcommand has its own options object, kept alive by its callback.
    auto enviar = std::make_shared<PlugBoletoOptions>();
    CLI::App* cmdEnviar =
        retornoGroup(app).add_subcommand("enviar", "sends a PlugBoleto return's file to the service (upload)");
    cmdEnviar->add_option("--retorno", enviar->retorno, "the return's key (SEQUENCIAL_RETORNO)")->required();
    cmdEnviar->add_option("--arquivo", enviar->arquivo, "the bank's return file")->required();
    cmdEnviar->add_flag("--json", enviar->json, "the outcome as JSON");
    cmdEnviar->callback([&options, enviar] {
        runCommand("cobranca retorno enviar", options, [&] { return runPlugBoleto(options, *enviar, Acao::Enviar); });
    });

    auto consultar = std::make_shared<PlugBoletoOptions>();
    CLI::App* cmdConsultar = retornoGroup(app).add_subcommand(
        "consultar", "brings the titles the PlugBoleto service reports in as lines of the return");
    cmdConsultar->add_option("--retorno", consultar->retorno, "the return's key (SEQUENCIAL_RETORNO)")->required();
    // --sim is declared only on consultar, but it is bound to the shared GlobalOptions.
    cmdConsultar->add_flag("--sim", options.sim,
                           "answer Yes to \"Deseja realmente sobrepor os registros já carregados?\"");
    cmdConsultar->add_flag("--json", consultar->json, "the lines as JSON");
    cmdConsultar->callback([&options, consultar] {
        runCommand("cobranca retorno consultar", options,
                   [&] { return runPlugBoleto(options, *consultar, Acao::Consultar); });
    });
}

}  // namespace

COBRANCA_COMMAND(setupPlugBoleto);

}  // namespace cob::cli
