// CNAB 400 remittance, Kobold, ZFAC and Trend Bank.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresKoboldZfacTrend() { return {}; }

}  // namespace cob::remessa
