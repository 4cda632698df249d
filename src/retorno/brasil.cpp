// CNAB 400 return, Banco do Brasil.
#include "retorno/layout_retorno.h"

namespace cob::retorno {

void RegistraFamiliaBrasil(std::vector<LayoutRetorno>&) {}

}  // namespace cob::retorno
