#pragma once
// The Banco do Brasil CNAB 400 return and the FIDCS EXODUS variant of it.
#include <optional>
#include <string>

#include "core/datetime.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno {

// The text of a motive code under an occurrence ("" when the table has none).
std::string TextoMotivoBrasil(double ocorrencia, const std::string& codigo);

// The credit date: positions 176–181; on pledged collection the occurrence
// date, or the header's credit date when the record has no occurrence date.
std::optional<DateTime> DataCreditoBrasil(const DetalheRetorno& d, const EstadoImportacao& e);

}  // namespace cob::retorno
