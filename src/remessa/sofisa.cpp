// CNAB 400 remittance, Sofisa (bank 637).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresSofisa() { return {}; }

}  // namespace cob::remessa
