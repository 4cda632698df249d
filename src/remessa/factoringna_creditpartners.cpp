// CNAB 400 remittance, Factoring NA and Credit Partners.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresFactoringNaCreditPartners() { return {}; }

}  // namespace cob::remessa
