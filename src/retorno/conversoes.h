#pragma once
// The conversions every return layout reads its fields with. Positions are
// 1-based and count characters; a field is cut from its first to its last
// position, shorter or empty when the record ends earlier.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/campo_registro.h"
#include "core/datetime.h"

namespace cob::retorno {

// The field exactly as in the record (no trimming).
std::string CampoBruto(std::string_view registro, PosicaoCampo campo);
// Text: leading and trailing blanks removed.
std::string CampoTexto(std::string_view registro, PosicaoCampo campo);
// Number in the session's number format; a field that is no number gives 0.
double TextoNumero(std::string_view texto);
double CampoNumero(std::string_view registro, PosicaoCampo campo);
// Amount: whole centavos in the file, reais in memory.
double CampoValor(std::string_view registro, PosicaoCampo campo);

// DDMMYY (already cut): "000000" is no date; any other value is read as
// DD/MM/YY with the two-digit year in the window that starts 50 years before
// `anoReferencia` (0: the current year). A value that does not convert is no
// date either.
std::optional<DateTime> DataDDMMYY(std::string_view texto, int anoReferencia = 0);
// DDMMYYYY: "00000000" is no date.
std::optional<DateTime> DataDDMMYYYY(std::string_view texto);
std::optional<DateTime> CampoData6(std::string_view registro, int inicio, int anoReferencia = 0);
std::optional<DateTime> CampoData8(std::string_view registro, int inicio);

// Texts of a motive field. The trimmed field is cut into two-character codes
// from the left (`tamanhoCodigo` characters each); each code is trimmed and an
// empty code is skipped; `texto` gives the code's text ("" when it has none).
// `lista` is the text an earlier pass already built: the rules go on from it.
using TextoMotivo = std::function<std::string(const std::string& codigo)>;
// AdicionaMotivo: only codes with a text count; ", " between texts.
std::string MotivosAdiciona(std::string_view campo, const TextoMotivo& texto, int tamanhoCodigo = 2,
                            std::string lista = {});
// The second joining rule: before every non-empty code ", " when the text so
// far is not empty, then the code's text if it has one (an unlisted code after
// a listed one leaves a trailing ", ").
std::string MotivosSeparaAntes(std::string_view campo, const TextoMotivo& texto, int tamanhoCodigo = 2,
                               std::string lista = {});

// AdicionaMotivo on an accumulated list.
void AdicionaMotivo(std::string& lista, const std::string& texto);

}  // namespace cob::retorno
