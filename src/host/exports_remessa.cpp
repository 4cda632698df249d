// The remittance generator exports: each hands its argument to its layout's
// generator behind the export guard.
#include "cobranca_remessa.h"
#include "core/ui.h"
#include "host/export_guard.h"
#include "remessa/geradores.h"

namespace {

using Tela = cob::remessa::TF_ArquivoRemessaDetalhe;

void gera(const char* layout, Tela** tela) {
    cob::host::registraChamada(layout);
    cob::host::exportGuard([&] { cob::remessa::geraRemessaPorNome(layout, tela, cob::currentUi()); });
}

}  // namespace

extern "C" {
#define COB_REMESSA(layout, ordinal) \
    void ex_gera_remessa_cobranca_##layout(Tela** tela) { gera(#layout, tela); }
#include "cobranca_exports.def"
}
