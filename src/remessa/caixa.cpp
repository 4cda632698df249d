// CNAB 400 remittance, Caixa (bank 104).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresCaixa() { return {}; }

}  // namespace cob::remessa
