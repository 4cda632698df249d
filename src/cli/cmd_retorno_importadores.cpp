// cobranca retorno importadores [--json]: every return importer of the
// registry, with the bank it checks file names against, its record width and
// the rgLayout choices that read a file.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/retorno_group.h"
#include "core/format_settings.h"
#include "retorno/layout_retorno.h"

namespace cob::cli {
namespace {

// Indexed by rgLayout choice 0–3, in the same order as the screen's radio group.
const char* const kNomesEscolha[] = {"CNAB240 Febraban", "CNAB 400", "CNAB 444", "CNAB240 Autbank"};

// Asks LeEscolha about each of the four choices in ascending order. The result is sorted and may
// be empty when no choice reads a file.
std::vector<int> escolhasLidas(const retorno::LayoutRetorno& l) {
    std::vector<int> v;
    for (int e = 0; e <= 3; ++e)
        if (retorno::LeEscolha(l, e)) v.push_back(e);
    return v;
}

int importadores(bool json) {
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const auto& l : retorno::LayoutsRetorno()) {
        const std::vector<int> escolhas = escolhasLidas(l);
        // A layout that takes its bank from the return file shows "do retorno". Otherwise the bank
        // it checks file names against is shown through formatNumber, with the library's number
        // format.
        const std::string banco = l.bancoDoRetorno ? "do retorno" : formatNumber(l.bancos.arquivo);
        if (json) {
            nlohmann::ordered_json nomes = nlohmann::ordered_json::array();
            for (int e : escolhas) nomes.push_back(kNomesEscolha[e]);
            nlohmann::ordered_json item = {{"layout", l.nome}, {"export", l.nomeExport}};
            // In JSON that case becomes null rather than text, so a consumer can tell it apart
            // from a bank number.
            if (l.bancoDoRetorno)
                item["banco"] = nullptr;
            else
                item["banco"] = l.bancos.arquivo;
            item["largura_registro"] = l.larguraRegistro;
            item["escolhas"] = escolhas;
            item["nomes_escolhas"] = nomes;
            lista.push_back(item);
            continue;
        }
        std::string texto;
        // For choices {1, 2} this builds "1 CNAB 400, 2 CNAB 444": the separator is added only
        // after the first item.
        for (int e : escolhas) texto += (texto.empty() ? "" : ", ") + std::to_string(e) + " " + kNomesEscolha[e];
        std::printf("%-24s banco %-10s registro %3d  %s\n", l.nome.c_str(), banco.c_str(), l.larguraRegistro,
                    texto.c_str());
    }
    // The JSON array is printed once, after the loop, with an indent of 1.
    if (json) std::printf("%s\n", lista.dump(1).c_str());
    return 0;
}

void setupImportadores(CLI::App& app, GlobalOptions& options) {
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = retornoGroup(app).add_subcommand("importadores", "lists every return importer of the library");
    cmd->add_flag("--json", *json, "the list as JSON");
    cmd->callback([&options, json] { runCommand("cobranca retorno importadores", options, [&] { return importadores(*json); }); });
}

}  // namespace

COBRANCA_COMMAND(setupImportadores);

}  // namespace cob::cli
