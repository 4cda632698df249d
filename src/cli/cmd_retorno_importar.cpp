// cobranca retorno importar: imports a bank's return file into a return of the
// host database, in this process, the way the return detail screen does: a new
// return for the company, bank and account (or an existing one), the importer
// configured for the bank or the account found by name among the library's
// exports, the lines stored, the import's log row written.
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
#include "cli/valor_json.h"
#include "core/console_ui.h"
#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"
#include "data/global_library.h"
#include "data/session_helpers.h"
#include "db/client_dataset.h"
#include "host/export_table.h"
#include "plugboleto/tela_plugboleto.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/processamento.h"

namespace cob::cli {
namespace {

// Imports a bank's return file by driving the return register and its detail screen in this
// process, the way the screen itself does. runImportar checks the database setting and the file,
// opens the library's connection and makes ImportacaoUi the current UI. It then opens the return
// given by --retorno, or creates a new one for the current company and bank with the account from
// --conta or the company's single active account at that bank. Next it shows the detail screen,
// clicks the import button, saves the register and prints the lines through imprime. The exit code
// is 1 when no file was imported, when an Abort is thrown, when processing was requested but not
// confirmed, or when any error box was shown.
struct ImportarOptions {
    std::string arquivo;
    double banco = 0;
    double conta = 0;
    double retorno = 0;
    std::string especie;  // "Espécie de Cobrança" of a CobreBemX account
    bool json = false;
    // Whether to answer Yes to "Deseja processar o retorno?" (the processing
    // command sets it; the import alone answers No).
    bool processar = false;
};

// Must equal the screen's question exactly, because messageBox compares the whole text.
const char* const kPerguntaProcessar = "Deseja processar o retorno?";
// The processing run's own confirmation, answered with the same --processar.
const char* const kConfirmaProcessamento = "Deseja realmente processar os títulos importados?";

// The terminal, except for the file dialog (the file given) and the closing
// question about processing.
class ImportacaoUi : public UiRepassada {
public:
    ImportacaoUi(ConsoleUi& console, std::string arquivo, bool processar)
        : UiRepassada(console), arquivo_(std::move(arquivo)), processar_(processar) {}
    // Both known prompts are answered here without reaching the console. The confirmation is
    // answered only with --processar; otherwise it falls through to the console, where --sim can
    // still answer it. Error boxes are still shown, and they are counted so runImportar can exit
    // with 1.
    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, unsigned buttons) override {
        if (text == kPerguntaProcessar) return processar_ ? AnsYes : AnsNo;
        if (processar_ && text == kConfirmaProcessamento) return AnsYes;
        if (icon == MsgIcon::Error) ++errorBoxes;
        return UiRepassada::messageBox(text, caption, icon, buttons);
    }
    // Every file dialog gets the path given on the command line, whatever its title or filter.
    std::optional<std::string> openFile(const FileDialog&) override { return arquivo_; }
    // A run from the terminal has no window messages to let through.
    void processMessages() override {}
    // Read after the run: any value above zero makes the command exit with 1.
    int errorBoxes = 0;

private:
    std::string arquivo_;
    bool processar_;
};

// Null or empty amounts print as zero with two decimals, so that every line shows all five
// amounts.
std::string dinheiro(const Variant& v) { return formatFixed(v.isNullOrEmpty() ? 0.0 : v.toDouble(), 2, true); }

// The account number of the company's only account at the bank.
std::optional<double> contaUnica(db::Connection& c, double empresa, double banco) {
    // Returns nullopt both when the company has no active account at the bank and when it has more
    // than one. The first row is read, the cursor advances, and any second row makes the answer
    // ambiguous. With two active accounts at bank 237, for example, the caller must be given
    // --conta.
    db::Query q(c);
    q.setSql("SELECT C.NUMERO_CONTA FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A "
             "WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :BANCO "
             "AND C.CODIGO_EMPRESA = :EMPRESA AND C.ATIVA = 'S'");
    q.param("BANCO").setFloat(banco);
    q.param("EMPRESA").setFloat(empresa);
    q.open();
    if (q.eof()) return std::nullopt;
    const double numero = q.field(0).toDouble();
    q.next();
    if (!q.eof()) return std::nullopt;
    return numero;
}

// The order of the keys in each JSON line object.
const char* const kColunas[] = {"LINHA", "NOSSO_NUMERO", "CODIGO_OCORRENCIA", "DESCRICAO_OCORRENCIA",
                                "VALOR_PAGO", "VALOR_DESPESA", "VALOR_DESCONTO", "VALOR_ACRESCIMO",
                                "VALOR_BRUTO", "SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_CONTA_CORRENTE",
                                "MOTIVO_REJEICAO", "OBS_IMPORTACAO"};

// JSON mode writes one object holding the return's key, the imported file name and the lines. Text
// mode prints a count, then two or three lines for each record; the motive and the note appear
// only when they are not empty.
void imprime(retorno_ui::TF_ArquivoRetornoDetalhe& tela, double sequencialRetorno, bool json) {
    auto& ds = tela.cdsRetorno();
    if (json) {
        nlohmann::ordered_json saida;
        saida["retorno"] = numeroJson(sequencialRetorno);
        saida["arquivo"] = tela.ArquivoImportado;
        saida["linhas"] = linhasJson(ds, kColunas);
        std::cout << saida.dump(2) << '\n';
        return;
    }
    std::cout << "Retorno " << formatNumber(sequencialRetorno) << ": " << ds.RecordCount()
              << (ds.RecordCount() == 1 ? " linha importada" : " linhas importadas") << '\n';
    // Walks the dataset from its first record and leaves the cursor at the end.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::cout << "Linha " << valorTexto(ds.value("LINHA")) << "  nosso número " << ds.asString("NOSSO_NUMERO")
                  << "  ocorrência " << valorTexto(ds.value("CODIGO_OCORRENCIA")) << " "
                  << ds.asString("DESCRICAO_OCORRENCIA") << '\n'
                  << "    pago " << dinheiro(ds.value("VALOR_PAGO")) << "  despesa "
                  << dinheiro(ds.value("VALOR_DESPESA")) << "  desconto " << dinheiro(ds.value("VALOR_DESCONTO"))
                  << "  acréscimo " << dinheiro(ds.value("VALOR_ACRESCIMO")) << "  bruto "
                  << dinheiro(ds.value("VALOR_BRUTO")) << '\n'
                  << "    título " << valorTexto(ds.value("SEQUENCIAL_TITULO_RECEBER")) << "  conta "
                  << valorTexto(ds.value("SEQUENCIAL_CONTA_CORRENTE"));
        if (!ds.asString("MOTIVO_REJEICAO").empty()) std::cout << "  motivo " << ds.asString("MOTIVO_REJEICAO");
        if (!ds.asString("OBS_IMPORTACAO").empty()) std::cout << "  obs: " << ds.asString("OBS_IMPORTACAO");
        std::cout << '\n';
    }
}

int runImportar(const GlobalOptions& options, const ImportarOptions& o) {
    // Both checks run before the library is loaded, so a missing setting or file fails without
    // opening a connection.
    if (options.bancoDados.empty()) throw std::runtime_error("informe --banco-dados (ou COBRANCA_BANCO_DADOS)");
    if (!std::filesystem::is_regular_file(o.arquivo))
        throw std::runtime_error("arquivo de retorno não encontrado: " + o.arquivo);
    InProcessLibrary biblioteca(options);
    db::Connection& c = biblioteca.connection();

    ConsoleUi console;
    // --sim can only turn answerYes on, never off.
    console.answerYes = console.answerYes || options.sim;
    ImportacaoUi ui(console, std::filesystem::absolute(o.arquivo).string(), o.processar);
    ScopedUi atual(ui);

    retorno_ui::TF_ArquivoRetorno registro(c, ui);
    // The register's date range is narrowed to the server's current date.
    registro.DataInicial = registro.DataFinal = data::DataHoraServidor(c).dateOnly();
    if (o.retorno > 0) {
        if (!registro.AbreRetorno(o.retorno))
            throw std::runtime_error("retorno " + formatNumber(o.retorno) + " não encontrado");
    } else {
        registro.empresaSelecionada = data::EmpresaAtual(c).toDouble();
        registro.nedtCodBanco = o.banco;
        // A refused new return ends the command with 1; any message about it comes from
        // NovoRetorno.
        if (!registro.NovoRetorno()) return 1;
        double conta = o.conta;
        // A --conta of 0 means no account was given, so the company's only active account at the
        // bank is looked up; none or several is an error.
        if (conta == 0) {
            const auto unica = contaUnica(c, registro.empresaSelecionada, o.banco);
            if (!unica) throw std::runtime_error("informe --conta: a empresa não tem uma única conta nesse banco");
            conta = *unica;
        }
        // The account is written after NovoRetorno, so it lands on the newly created record.
        registro.Main_CDS().setValue("NUMERO_CONTA", conta);
    }

    retorno_ui::TF_ArquivoRetornoDetalhe tela(c, ui, registro);
    // The screen finds each importer by name through the host's export table.
    tela.resolverExport = [](std::string_view nome) { return host::findImporter(nome); };
    // A "PM"/"PA" account's file goes to the PlugBoleto service instead.
    plugboleto::instalaPlugBoleto(tela);
    try {
        tela.FormShow();
        tela.especieCobranca = o.especie;
        // For an existing return, a --conta that differs from the stored account is written in
        // edit mode. DBEContaCorrenteExit then runs, as when the account field is left on the
        // screen. With no --conta, or a matching one, the stored account is kept.
        if (o.retorno > 0 && o.conta != 0 && registro.Main_CDS().asFloat("NUMERO_CONTA") != o.conta) {
            registro.Main_CDS().Edit();
            registro.Main_CDS().setValue("NUMERO_CONTA", o.conta);
            tela.DBEContaCorrenteExit();
        }
        tela.B_ImportarArquivoClick();
        // Grava runs before the ArquivoImportado check, so the register is saved whether or not a
        // file was imported.
        registro.Grava();
        // An empty ArquivoImportado means the import did not happen. Whatever lines the screen
        // holds are still printed.
        if (tela.ArquivoImportado.empty()) {
            std::fprintf(stderr, "cobranca retorno importar: importação não realizada\n");
            imprime(tela, registro.Main_CDS().asFloat("SEQUENCIAL_RETORNO"), o.json);
            return 1;
        }
    } catch (const Abort&) {
        // refused: the user has been told
        imprime(tela, registro.Main_CDS().asFloat("SEQUENCIAL_RETORNO"), o.json);
        return 1;
    }
    imprime(tela, registro.Main_CDS().asFloat("SEQUENCIAL_RETORNO"), o.json);
    // With --processar, the exit code is 1 unless the processing run ended as Confirmado.
    if (o.processar && tela.processamento().ultimoResultado() != retorno_ui::ResultadoProcessamento::Confirmado) return 1;
    return ui.errorBoxes > 0 ? 1 : 0;
}

void setupImportar(CLI::App& app, GlobalOptions& options) {
    // The options live in a shared_ptr because the callback reads them after setupImportar has
    // returned.
    auto o = std::make_shared<ImportarOptions>();
    CLI::App* cmd = retornoGroup(app).add_subcommand("importar", "imports a bank's return file into a return");
    cmd->add_option("--arquivo", o->arquivo, "the return file")->required();
    cmd->add_option("--banco", o->banco, "bank code (237 Bradesco, ...)");
    cmd->add_option("--conta", o->conta, "account number (default: the company's only account at the bank)");
    cmd->add_option("--retorno", o->retorno, "import into this existing return instead of a new one");
    cmd->add_option("--especie", o->especie, "collection species (an account that imports through CobreBemX)");
    cmd->add_flag("--json", o->json, "the imported lines as JSON");
    cmd->add_flag("--processar", o->processar, "answer Yes to \"Deseja processar o retorno?\" and process the return");
    // --sim is bound to the shared GlobalOptions, not to ImportarOptions.
    cmd->add_flag("--sim", options.sim, "answer Yes to the import's questions");
    cmd->callback([&options, o] {
        runCommand("cobranca retorno importar", options, [&] {
            // At least one of --banco or --retorno is required. The check runs inside runCommand,
            // so its error is reported like any other failure.
            if (o->retorno <= 0 && o->banco <= 0) throw std::runtime_error("informe --banco ou --retorno");
            return runImportar(options, *o);
        });
    });
}

}  // namespace

// Registers setupImportar among the CLI's commands.
COBRANCA_COMMAND(setupImportar);

}  // namespace cob::cli
