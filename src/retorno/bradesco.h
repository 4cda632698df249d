#pragma once
// The Bradesco CNAB 400 return layout and the nine routines that read it with
// a few changes (athena, bocombbm, qi_quata, uy3, sulinvest, vale_cred,
// RedFactoring, sifra_opiniao, factoring_na).
#include <string>

namespace cob::retorno {

// The text of a motive code under an occurrence ("" when the table has none).
std::string TextoMotivoBradesco(double ocorrencia, const std::string& codigo);
std::string TextoMotivoFactoringNa(double ocorrencia, const std::string& codigo);

// Adds one code to the line's accumulated motive text: ", " first when the
// text is not empty (even when the code has no text), then the code's text.
void DescricaoMotivoBradesco(std::string& acumulado, double ocorrencia, const std::string& codigo);

}  // namespace cob::retorno
