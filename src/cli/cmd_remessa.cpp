// cobranca remessa <layout> --linhas <arquivo> --saida <arquivo> [--layout-arquivo <0-3>]
//
// Writes a remittance file the way a host does: fills a remittance screen with
// the rows of a JSON (or semicolon-separated) file, loads libcobranca.so and
// calls its export ex_gera_remessa_cobranca_<layout> with the address of the
// variable that holds the screen. The library shows its messages on standard
// error; the command exits 1 when one of them was an error, 0 otherwise.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/library_loader.h"
#include "cobranca_remessa.h"
#include "remessa/entrada_remessa.h"
#include "remessa/geradores.h"

namespace cob::cli {
namespace {

struct RemessaOptions {
    std::string layout;
    std::string linhas;
    std::string saida;
    int layoutArquivo = 1;
    bool listar = false;
    bool json = false;
};

const char* const kNomesIndice[] = {"CNAB240 Febraban", "CNAB 400", "CNAB 444", "CNAB240 Autbank"};

// Every generator of the registry with the rgLayout indexes that write a file.
int listaGeradores(bool json) {
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const auto& g : remessa::geradores()) {
        std::vector<int> indices = g.indices;
        if (g.qualquerIndice) indices = {0, 1, 2, 3};
        std::sort(indices.begin(), indices.end());
        if (json) {
            nlohmann::ordered_json nomes = nlohmann::ordered_json::array();
            for (int i : indices) nomes.push_back(i >= 0 && i <= 3 ? kNomesIndice[i] : "");
            lista.push_back({{"layout", g.nome},
                             {"export", "ex_gera_remessa_cobranca_" + g.nome},
                             {"indices", indices},
                             {"nomes_indices", nomes},
                             {"qualquer_indice", g.qualquerIndice}});
            continue;
        }
        std::string texto;
        for (int i : indices) texto += (texto.empty() ? "" : ", ") + std::to_string(i) + " " + kNomesIndice[i];
        std::printf("%-28s %s\n", g.nome.c_str(), texto.c_str());
    }
    if (json) std::printf("%s\n", lista.dump(1).c_str());
    return 0;
}

bool nomeDeLayoutValido(const std::string& nome) {
    if (nome.empty()) return false;
    for (char c : nome)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

int remessa(const RemessaOptions& o, const GlobalOptions& options) {
    if (o.listar) return listaGeradores(o.json);
    if (o.layout.empty()) {
        std::fprintf(stderr, "cobranca remessa: informe o layout (ou --listar)\n");
        return 2;
    }
    if (o.linhas.empty() || o.saida.empty()) {
        std::fprintf(stderr, "cobranca remessa: informe --linhas e --saida (ou --listar)\n");
        return 2;
    }
    if (!nomeDeLayoutValido(o.layout)) {  // also: no layout named
        std::fprintf(stderr, "cobranca remessa: nome de layout inválido: \"%s\"\n", o.layout.c_str());
        return 2;
    }
    std::unique_ptr<remessa::EntradaRemessa> entrada;
    try {
        entrada = remessa::carregaArquivoRemessa(o.linhas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cobranca remessa: %s: %s\n", o.linhas.c_str(), e.what());
        return 1;
    }
    entrada->tela.NomeArquivoRemessa = o.saida;
    entrada->tela.rgLayout.ItemIndex = o.layoutArquivo;

    LibraryLoader biblioteca;
    // Some generators read the host database (short queries of their own); the
    // others need no connection, so one is made only when a database is named.
    if (!options.bancoDados.empty() && !biblioteca.connect(options)) {
        biblioteca.exit();
        return 1;
    }
    using Gerador = void (*)(remessa::TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Gerador>(biblioteca.symbol("ex_gera_remessa_cobranca_" + o.layout));
    if (!gera) {
        std::fprintf(stderr, "cobranca remessa: a biblioteca não tem o gerador ex_gera_remessa_cobranca_%s\n",
                     o.layout.c_str());
        biblioteca.exit();
        return 2;
    }
    const int errosAntes = biblioteca.errorBoxes();
    remessa::TF_ArquivoRemessaDetalhe* tela = &entrada->tela;
    gera(&tela);
    const bool ok = biblioteca.errorBoxes() == errosAntes;
    biblioteca.exit();
    if (ok) std::printf("Arquivo de remessa gravado em \"%s\".\n", o.saida.c_str());
    return ok ? 0 : 1;
}

void setup(CLI::App& app, GlobalOptions& options) {
    auto o = std::make_shared<RemessaOptions>();
    auto* cmd = app.add_subcommand("remessa", "writes a remittance file through the library's generator export");
    auto* layout = cmd->add_option("layout", o->layout,
                                   "layout name: the suffix of ex_gera_remessa_cobranca_<layout> (bradesco, cnab240, ...)");
    auto* listar = cmd->add_flag("--listar", o->listar, "lists every generator with the layout indexes it writes");
    cmd->add_flag("--json", o->json, "with --listar: the list as JSON");
    layout->excludes(listar);
    cmd->add_option("--linhas", o->linhas, "rows of qryRemessaCNAB400: JSON (array, or object with its members) or CSV with ';'")
        ->check(CLI::ExistingFile);
    cmd->add_option("--saida", o->saida, "the remittance file to write");
    cmd->add_option("--layout-arquivo", o->layoutArquivo,
                    "rgLayout index: 0 CNAB240 Febraban, 1 CNAB 400, 2 CNAB 444, 3 CNAB240 Autbank")
        ->check(CLI::Range(0, 3))
        ->capture_default_str();
    cmd->callback([&options, o] {
        runCommand("cobranca remessa", options, [&] {
            return remessa(*o, options);
        });
    });
}

}  // namespace

COBRANCA_COMMAND(setup);

}  // namespace cob::cli
