// The remittance generator exports: each hands its argument to its layout's
// generator behind the export guard.
#include "cobranca_remessa.h"
#include "core/ui.h"
#include "host/consulta_host_dados.h"
#include "host/export_guard.h"
#include "remessa/geradores.h"

namespace {

using Tela = cob::remessa::TF_ArquivoRemessaDetalhe;

void gera(const char* layout, Tela** tela) {
    cob::host::registraChamada(layout);
    // Programs that hold the library's code themselves reach the generators
    // here without the load step; an access they installed stays theirs.
    if (!cob::remessa::consultaHostInstalada()) cob::host::instalaConsultaHostDados();
    cob::host::exportGuard([&] { cob::remessa::geraRemessaPorNome(layout, tela, cob::currentUi()); });
}

}  // namespace

extern "C" {
#define COB_REMESSA(layout, ordinal) \
    void ex_gera_remessa_cobranca_##layout(Tela** tela) { gera(#layout, tela); }
#include "cobranca_exports.def"
}
