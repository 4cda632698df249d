#pragma once
// The PlugBoleto calls of the return detail screen: the import of a "PM"/"PA"
// account's file (the upload) and the panel's "Consultar". The settings are
// read when a call is made, so a screen that never talks to the service never
// needs them.
#include <functional>

#include "plugboleto/cliente_http.h"

namespace cob::retorno_ui {
class TF_ArquivoRetornoDetalhe;
}

namespace cob::plugboleto {

void instalaPlugBoleto(retorno_ui::TF_ArquivoRetornoDetalhe& tela,
                       std::function<ConfiguracaoPlugBoleto()> configuracao = LeConfiguracao);

}  // namespace cob::plugboleto
