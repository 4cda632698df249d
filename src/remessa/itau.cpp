// CNAB 400 remittance, Itaú (bank 341).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresItau() { return {}; }

}  // namespace cob::remessa
