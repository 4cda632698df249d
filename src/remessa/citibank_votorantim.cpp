// CNAB 400 remittance, Citibank and Votorantim.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresCitibankVotorantim() { return {}; }

}  // namespace cob::remessa
