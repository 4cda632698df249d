// cobranca retorno ler <importador> <arquivo>: the records a return file gives
// to its importer, read by the layout alone (no database, no lookups), as JSON:
// what each row would hold from the file before the title and account are
// looked up.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "cli/command.h"
#include "cli/retorno_group.h"
#include "cli/valor_json.h"
#include "retorno/destino_memoria.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"

namespace cob::cli {
namespace {

struct LerOptions {
    std::string importador;
    std::string arquivo;
    double banco = 0;
    int escolha = 1;
};

int ler(const LerOptions& o) {
    const retorno::LayoutRetorno* layout = retorno::LayoutRetornoPorNome(o.importador);
    if (!layout) throw std::runtime_error("importador desconhecido: " + o.importador);
    // The return's bank only matters to the layouts that read it; the file-name
    // bank stands in for it otherwise.
    const double banco = o.banco != 0 ? o.banco : layout->bancos.arquivo;
    retorno::DestinoMemoria lidas;
    if (!retorno::LeRegistrosRetorno(*layout, banco, o.escolha, o.arquivo, lidas))
        throw std::runtime_error("o importador " + layout->nome + " não lê a escolha " + std::to_string(o.escolha));
    nlohmann::ordered_json registros = nlohmann::ordered_json::array();
    for (const auto& linha : lidas.gravadas) {
        nlohmann::ordered_json r = nlohmann::ordered_json::object();
        for (const auto& [coluna, valor] : linha)
            r[coluna] = valorJson(valor);
        registros.push_back(std::move(r));
    }
    nlohmann::ordered_json saida = {{"layout", layout->nome}, {"registros", std::move(registros)}};
    std::printf("%s\n", saida.dump(1).c_str());
    return 0;
}

void setupLer(CLI::App& app, GlobalOptions& options) {
    auto o = std::make_shared<LerOptions>();
    CLI::App* cmd = retornoGroup(app).add_subcommand(
        "ler", "reads a return file's records with an importer's layout alone (no database) and prints them as JSON");
    cmd->add_option("importador", o->importador, "the importer (as `cobranca retorno importadores` lists it)")
        ->required();
    cmd->add_option("arquivo", o->arquivo, "the return file")->required();
    cmd->add_option("--banco", o->banco, "the return's bank, for the layouts that depend on it");
    cmd->add_option("--escolha", o->escolha, "the \"Layout do Arquivo\" choice (0 CNAB240, 1 CNAB 400, 2 CNAB 444)");
    cmd->callback([&options, o] { runCommand("cobranca retorno ler", options, [&] { return ler(*o); }); });
}

}  // namespace

COBRANCA_COMMAND(setupLer);

}  // namespace cob::cli
