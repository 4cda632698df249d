// CNAB 400 remittance, Fibra (bank 224).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresFibra() { return {}; }

}  // namespace cob::remessa
