#pragma once
// The Caixa Econômica Federal CNAB 400 return (bank 104), in its two versions
// (caixa, caixav2).
#include <string>
#include <string_view>

namespace cob::retorno {

// The text of a Caixa motive code ("" when the bank's list has none); the same
// for every occurrence.
std::string TextoMotivoCaixa(const std::string& codigo);

// The motive field as a text: the trimmed field in groups of three
// characters, the code of a group being its last two, trimmed; ", " before
// every code that is not empty when the text so far is not empty.
std::string MotivosCaixa(std::string_view campo);

}  // namespace cob::retorno
