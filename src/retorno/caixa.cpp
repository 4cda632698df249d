// CNAB 400 return, Caixa.
#include "retorno/layout_retorno.h"

namespace cob::retorno {

void RegistraFamiliaCaixa(std::vector<LayoutRetorno>&) {}

}  // namespace cob::retorno
