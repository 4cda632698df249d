// CNAB 400 remittance, Banco do Brasil (bank 001).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresBrasil() { return {}; }

}  // namespace cob::remessa
