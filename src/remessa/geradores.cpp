/*
 * Gathers the generators of every layout family into one list built once, and finds one by name
 * for the exports. geradores() appends each family's list in the fixed order shown on its first
 * call, and geradorPorNome searches that list from the front, so a name present in two families
 * resolves to the earlier family. geradorDoLayout turns a LayoutRemessa into a Gerador whose gera
 * runs geraRemessa with its own copy of the layout. geraRemessaPorNome joins the lookup, the
 * screen check and the run.
 */
#include "remessa/geradores.h"

#include <stdexcept>

#include "remessa/frame.h"

namespace cob::remessa {

const std::vector<Gerador>& geradores() {
    // A function-local static is built once, even with concurrent first calls, and lives to
    // program exit; geradorPorNome relies on that when it hands out pointers into it.
    static const std::vector<Gerador> todos = [] {
        std::vector<Gerador> v;
        // Each familia() returns a fresh vector, so moving its elements out leaves nothing else
        // without them.
        for (auto* familia : {&geradoresBradesco,
                              &geradoresCnab240,
                              &geradoresBrasil,
                              &geradoresItau,
                              &geradoresCaixa,
                              &geradoresSicoobSicredi,
                              &geradoresSantander,
                              &geradoresSafra,
                              &geradoresDaycoval,
                              &geradoresFibra,
                              &geradoresSofisa,
                              &geradoresIndustrialPineAbc,
                              &geradoresHsbcUnibanco,
                              &geradoresCitibankVotorantim,
                              &geradoresCruzeiroProsper,
                              &geradoresRendimentoIntercap,
                              &geradoresKoboldZfacTrend,
                              &geradoresNordesteBanestes,
                              &geradoresPaulistaRural,
                              &geradoresIndusvalVoiter,
                              &geradoresBic,
                              &geradoresFactoringNaCreditPartners,
                              &geradoresCorrespondente,
                              &geradoresRealItau})
            for (auto& g : familia()) v.push_back(std::move(g));
        return v;
    }();
    return todos;
}

Gerador geradorDoLayout(std::string nome, LayoutRemessa layout) {
    Gerador g;
    g.nome = std::move(nome);
    g.indices = layout.indices;
    // A layout without the index check writes a file for any rgLayout index, so the flag is the
    // negation of verificaLayout.
    g.qualquerIndice = !layout.verificaLayout;
    // The layout is moved into the closure, so the Gerador carries its hooks and tables with it
    // after the caller's LayoutRemessa is gone.
    g.gera = [layout = std::move(layout)](TF_ArquivoRemessaDetalhe& tela, Ui& ui) { geraRemessa(tela, layout, ui); };
    return g;
}

const Gerador* geradorPorNome(std::string_view nome) {
    for (const auto& g : geradores())
        if (g.nome == nome) return &g;
    return nullptr;
}

void geraRemessaPorNome(std::string_view nome, TF_ArquivoRemessaDetalhe** argumento, Ui& ui) {
    const Gerador* g = geradorPorNome(nome);
    // The name is looked up before the screen is checked, so an unknown name throws
    // std::logic_error even when the argument is null.
    if (!g) throw std::logic_error("gerador de remessa desconhecido: " + std::string(nome));
    g->gera(telaDoArgumento(argumento), ui);
}

}  // namespace cob::remessa
