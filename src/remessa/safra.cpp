// CNAB 400 remittance, Safra (bank 422).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresSafra() { return {}; }

}  // namespace cob::remessa
