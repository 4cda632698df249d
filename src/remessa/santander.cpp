// CNAB 400 remittance, Santander (bank 033).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresSantander() { return {}; }

}  // namespace cob::remessa
