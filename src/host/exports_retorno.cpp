// The return importers' exports. Each forwards the screen variable's address
// to the import frame with its layout, found by name in the layout registry.
#include "cobranca_retorno.h"

#include <stdexcept>
#include <string_view>

#include "host/export_guard.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"

namespace {

using cob::retorno_ui::TF_ArquivoRetornoDetalhe;

void importa(const char* layout, void* form_variable) {
    cob::host::registraChamada(layout);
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
#define COB_RETORNO(layout, ordinal) \
    void ex_importa_retorno_cobranca_##layout(void* f) { importa(#layout, f); }
#define COB_RETORNO_CURTO(layout, ordinal) \
    void ex_importa_retorno_##layout(void* f) { importa(#layout, f); }
#include "cobranca_exports.def"
}
