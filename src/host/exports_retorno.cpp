// The return importers' exports. Each forwards the screen variable's address
// to the import frame with its layout, found by name in the layout registry.
#include "cobranca_retorno.h"

#include <stdexcept>
#include <string_view>

#include "host/export_guard.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"

namespace {

using cob::retorno_ui::TF_ArquivoRetornoDetalhe;

void importa(std::string_view layout, void* form_variable) {
    cob::host::exportGuard([&] {
        auto* const* variavel = static_cast<TF_ArquivoRetornoDetalhe* const*>(form_variable);
        if (variavel == nullptr || *variavel == nullptr)
            throw std::invalid_argument("Tela de retorno não informada.");
        TF_ArquivoRetornoDetalhe& tela = **variavel;
        if (!tela.chamandoImportador()) {
            tela.executaImportador(layout);
            return;
        }
        // The screen that called us shows the outcome itself.
        try {
            tela.executaImportador(layout);
        } catch (...) {
            tela.guardaErroImportador(std::current_exception());
        }
    });
}

}  // namespace

extern "C" {

void ex_importa_retorno_cobranca_bradesco(void* f) { importa("bradesco", f); }
void ex_importa_retorno_cobranca_athena(void* f) { importa("athena", f); }
void ex_importa_retorno_cobranca_bocombbm(void* f) { importa("bocombbm", f); }
void ex_importa_retorno_cobranca_qi_quata(void* f) { importa("qi_quata", f); }
void ex_importa_retorno_cobranca_uy3(void* f) { importa("uy3", f); }
void ex_importa_retorno_cobranca_sulinvest(void* f) { importa("sulinvest", f); }
void ex_importa_retorno_cobranca_vale_cred(void* f) { importa("vale_cred", f); }
void ex_importa_retorno_RedFactoring(void* f) { importa("RedFactoring", f); }
void ex_importa_retorno_cobranca_factoring_na(void* f) { importa("factoring_na", f); }
void ex_importa_retorno_cobranca_sifra_opiniao(void* f) { importa("sifra_opiniao", f); }

}  // extern "C"
