// CNAB 400 remittance, Indusval and Voiter.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresIndusvalVoiter() { return {}; }

}  // namespace cob::remessa
