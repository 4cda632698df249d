// CNAB 400 remittance, Daycoval (bank 707).
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresDaycoval() { return {}; }

}  // namespace cob::remessa
