// CNAB 400 remittance, Banco do Nordeste and Banestes.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresNordesteBanestes() { return {}; }

}  // namespace cob::remessa
