// CNAB 400 remittance, correspondent banks.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresCorrespondente() { return {}; }

}  // namespace cob::remessa
