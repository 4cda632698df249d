// CNAB 400 remittance, Rendimento and Intercap.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresRendimentoIntercap() { return {}; }

}  // namespace cob::remessa
