// CNAB 400 remittance, HSBC and Unibanco.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresHsbcUnibanco() { return {}; }

}  // namespace cob::remessa
