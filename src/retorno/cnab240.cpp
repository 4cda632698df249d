// CNAB 240 return: the generic reading for any bank and Sicoob's.
#include "retorno/layout_retorno.h"

namespace cob::retorno {

void RegistraFamiliaCnab240(std::vector<LayoutRetorno>&) {}

}  // namespace cob::retorno
