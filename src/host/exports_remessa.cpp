// The remittance generator exports: each hands its argument to its layout's
// generator behind the export guard.
#include "cobranca_remessa.h"
#include "core/ui.h"
#include "host/export_guard.h"
#include "remessa/geradores.h"

namespace {

using Tela = cob::remessa::TF_ArquivoRemessaDetalhe;

void gera(const char* layout, Tela** tela) {
    cob::host::exportGuard([&] { cob::remessa::geraRemessaPorNome(layout, tela, cob::currentUi()); });
}

}  // namespace

extern "C" {
void ex_gera_remessa_cobranca_bradesco(Tela** tela) { gera("bradesco", tela); }
void ex_gera_remessa_cobranca_athena(Tela** tela) { gera("athena", tela); }
void ex_gera_remessa_cobranca_sifra_bradesco(Tela** tela) { gera("sifra_bradesco", tela); }
void ex_gera_remessa_cobranca_bradesco_sacador(Tela** tela) { gera("bradesco_sacador", tela); }
void ex_gera_remessa_cobranca_bradesco_sacador_registro7(Tela** tela) { gera("bradesco_sacador_registro7", tela); }
void ex_gera_remessa_cobranca_qi_quata(Tela** tela) { gera("qi_quata", tela); }
void ex_gera_remessa_cobranca_uy3(Tela** tela) { gera("uy3", tela); }
void ex_gera_remessa_cobranca_bocombbm(Tela** tela) { gera("bocombbm", tela); }
void ex_gera_remessa_cobranca_bradesco_factoring(Tela** tela) { gera("bradesco_factoring", tela); }
void ex_gera_remessa_cobranca_sulinvest(Tela** tela) { gera("sulinvest", tela); }
void ex_gera_remessa_cobranca_vale_cred(Tela** tela) { gera("vale_cred", tela); }
void ex_gera_remessa_cobranca_sifra_opiniao(Tela** tela) { gera("sifra_opiniao", tela); }
void ex_gera_remessa_cobranca_cnab240(Tela** tela) { gera("cnab240", tela); }
}
