#pragma once
// The Itaú CNAB 400 return layout (itau_jan00) and the two routines of banks
// that return in it (ubspactual, voiter).
#include <string>

#include "core/variant.h"

namespace cob::retorno {

// The text of a motive code under an occurrence ("" when the table has none).
std::string TextoMotivoItau(double ocorrencia, const std::string& codigo);
std::string TextoMotivoVoiter(double ocorrencia, const std::string& codigo);

// Whether a stored Itaú line is an instruction rejected for a title the bank
// does not know (occurrence "16", motives starting with code 21's text): such
// a line goes to the return's error list with this message.
bool InstrucaoRejeitadaTituloDesconhecido(const Variant& ocorrencia, const Variant& motivos);
extern const char* const kMensagemInstrucaoRejeitada;

}  // namespace cob::retorno
