// CNAB 400 return, Santander and Safra.
#include "retorno/layout_retorno.h"

namespace cob::retorno {

void RegistraFamiliaSantanderSafra(std::vector<LayoutRetorno>&) {}

}  // namespace cob::retorno
