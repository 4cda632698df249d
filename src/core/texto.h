#pragma once
// The fixed-width field routines every layout is built from. Text is UTF-8;
// widths count characters.
#include <string>
#include <string_view>
#include <vector>

namespace cob {

class Ui;

// Trim (codes ≤ 32 at both ends); kind 'A' pads spaces on the right, 'N' zeros
// on the left, other kinds add nothing; cut keeps the leftmost `width` characters.
std::string FormataCampo(std::string_view text, char kind, int width, bool cut = true);
std::string CompletaEspacos(std::string_view text, int width);  // no trim, no cut
std::string CompletaZeros(std::string_view text, int width);    // no trim, no cut
std::string Espacos(int count);
std::string ApenasDigitos(std::string_view text);
// One character for one: the length never changes.
std::string RemoveAcentos(std::string_view text);
// The same, appended to `out`.
void appendRemoveAcentos(std::string_view text, std::string& out);
// A box of kind 0–3 (alerta, erro, confirmacao, informacao) on the current Ui;
// another kind shows nothing and gives 0.
int MostraMensagem(const std::string& text, int kind);
int MostraMensagem(Ui& ui, const std::string& text, int kind);
// Amount text in the library's settings ("1.234,56"); `def` when it does not convert.
double TextoParaNumero(std::string_view text, double def);
// Rounds to `decimals` places, ties to the even neighbour.
double Arredonda(int decimals, double value);
// Deletes `count` characters from the 1-based `start` (nothing when out of range).
std::string RemoveTrecho(std::string_view text, int start, int count);
void SeparaTexto(char separator, std::string_view text, std::vector<std::string>& list);
// The library's messages break lines with CR or CR LF (the host platform's
// habit); terminals and widgets want LF.
std::string quebrasDeLinha(const std::string& texto);

// Replaces every occurrence of the pattern (case-sensitive, left to right,
// never rescanning inserted text); an empty pattern changes nothing.
std::string SubstituiTexto(const std::string& texto, const std::string& padrao, const std::string& substituto);

}  // namespace cob
