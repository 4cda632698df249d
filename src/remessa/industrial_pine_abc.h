#pragma once
// The Banco Industrial do Brasil records that other banks' layouts took over
// as they are (Rendimento's later version writes the same guarantor and
// invoice records after its details).
#include "remessa/record_engine.h"

namespace cob::remessa::industrial {

// Guarantor (type 5): the company's own registration and address.
const Tabela& registroAvalista();
// Invoice (type 4) with zeros in the two empty invoice slots (version 3).
const Tabela& registroNota();
// Invoice (type 4) with spaces in the empty slots' date and key (version 2).
const Tabela& registroNotaV2();

}  // namespace cob::remessa::industrial
