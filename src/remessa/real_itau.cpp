// CNAB 400 remittance, Banco Real and the first Itaú generator.
#include "remessa/geradores.h"

namespace cob::remessa {

std::vector<Gerador> geradoresRealItau() { return {}; }

}  // namespace cob::remessa
