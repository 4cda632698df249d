// CNAB 400 remittance, Paulista and Rural.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresPaulistaRural() { return {}; }

}  // namespace cob::remessa
