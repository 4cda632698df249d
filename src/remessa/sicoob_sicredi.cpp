// CNAB 400 remittance, Sicoob and Sicredi.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresSicoobSicredi() { return {}; }

}  // namespace cob::remessa
