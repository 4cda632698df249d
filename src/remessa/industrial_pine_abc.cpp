// CNAB 400 remittance, Industrial do Brasil, Pine and ABC Brasil.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresIndustrialPineAbc() { return {}; }

}  // namespace cob::remessa
