// CNAB 400 remittance, BIC (bank 320).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresBic() { return {}; }

}  // namespace cob::remessa
