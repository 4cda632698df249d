// CNAB 400 return, Itaú.
#include "retorno/layout_retorno.h"

namespace cob::retorno {

void RegistraFamiliaItau(std::vector<LayoutRetorno>&) {}

}  // namespace cob::retorno
