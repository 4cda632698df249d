// CNAB 400 remittance, Cruzeiro do Sul and Prosper.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresCruzeiroProsper() { return {}; }

}  // namespace cob::remessa
