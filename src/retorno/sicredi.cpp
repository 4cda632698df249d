// CNAB 400 return, Sicredi.
#include "retorno/layout_retorno.h"

namespace cob::retorno {

void RegistraFamiliaSicredi(std::vector<LayoutRetorno>&) {}

}  // namespace cob::retorno
