/*
 * Cuts fields out of fixed-width records by 1-based character positions and turns them into text,
 * numbers, centavo amounts and dates, and joins a motive field's codes into texts. CampoBruto is
 * the cut that every other field reader builds on; the date readers try a strict parse first and
 * then a rebuilt DD/MM/YY(YY) short date.
 */
#include "retorno/conversoes.h"

#include <cmath>

#include "core/format_settings.h"
#include "core/utf8.h"

namespace cob::retorno {

namespace {

bool ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// The codes of a motive field, trimmed, empty ones skipped.
template <typename F>
void cadaCodigo(std::string_view campo, int tamanhoCodigo, F&& f) {
    std::string resto = trim(campo);
    // A size of zero or less would cut empty codes and never shorten `resto`, so it falls back to
    // two.
    if (tamanhoCodigo <= 0) tamanhoCodigo = 2;
    while (!resto.empty()) {
        std::string codigo = leftChars(resto, static_cast<std::size_t>(tamanhoCodigo));
        // The untrimmed piece is removed, so blanks inside a code do not shift the next one: "01
        // 2" gives "01" and then "2".
        resto.erase(0, codigo.size());
        codigo = trim(codigo);
        if (!codigo.empty()) f(codigo);
    }
}

}  // namespace

std::string CampoBruto(std::string_view registro, PosicaoCampo campo) {
    // A start before position 1, or an end before the start, gives an empty field.
    if (campo.inicio < 1 || campo.tamanho() <= 0) return {};
    const auto inicio = static_cast<std::size_t>(campo.inicio - 1);
    const auto tamanho = static_cast<std::size_t>(campo.tamanho());
    // With pure ASCII, bytes and characters coincide and substr is used directly; otherwise
    // midChars counts characters and takes the 1-based start.
    if (ascii(registro)) {
        if (inicio >= registro.size()) return {};
        return std::string(registro.substr(inicio, tamanho));
    }
    return midChars(registro, static_cast<std::size_t>(campo.inicio), tamanho);
}

std::string CampoTexto(std::string_view registro, PosicaoCampo campo) { return trim(CampoBruto(registro, campo)); }

double TextoNumero(std::string_view texto) {
    // A text that does not parse, or parses to infinity or NaN, gives 0.
    const double v = parseNumber(trim(texto)).value_or(0.0);
    return std::isfinite(v) ? v : 0.0;
}

double CampoNumero(std::string_view registro, PosicaoCampo campo) { return TextoNumero(CampoBruto(registro, campo)); }

// "000000012345" reads 12345 and gives 123.45.
double CampoValor(std::string_view registro, PosicaoCampo campo) { return CampoNumero(registro, campo) / 100.0; }

std::optional<DateTime> DataDDMMYY(std::string_view texto, int anoReferencia) {
    const std::string t = trim(texto);
    if (t == "000000") return std::nullopt;
    if (auto d = DateTime::parseDDMMYY(t, anoReferencia)) return d;
    // Anything else is rebuilt as DD/MM/YY and read as a short date; what
    // does not convert is no date.
    const std::string refeito = leftChars(t, 2) + "/" + midChars(t, 3, 2) + "/" + midChars(t, 5, 2);
    auto d = DateTime::parseShortDate(refeito);
    if (d && anoReferencia > 0) {
        // parseShortDate windows two-digit years on the current year.
        const int ano = DateTime::expandYear(d->year() % 100, anoReferencia);
        // The year is re-windowed on `anoReferencia`, keeping the parsed day and month.
        d = DateTime::tryFromDate(ano, d->month(), d->day());
    }
    return d;
}

std::optional<DateTime> DataDDMMYYYY(std::string_view texto) {
    const std::string t = trim(texto);
    if (t == "00000000") return std::nullopt;
    if (auto d = DateTime::parseDDMMYYYY(t)) return d;
    // As in DataDDMMYY, but with a four-digit year and no windowing.
    return DateTime::parseShortDate(leftChars(t, 2) + "/" + midChars(t, 3, 2) + "/" + midChars(t, 5, 4));
}

std::optional<DateTime> CampoData6(std::string_view registro, int inicio, int anoReferencia) {
    // Six positions, inclusive: a start of 111 cuts 111 to 116.
    return DataDDMMYY(CampoBruto(registro, {inicio, inicio + 5}), anoReferencia);
}

std::optional<DateTime> CampoData8(std::string_view registro, int inicio) {
    return DataDDMMYYYY(CampoBruto(registro, {inicio, inicio + 7}));
}

void AdicionaMotivo(std::string& lista, const std::string& texto) {
    if (!lista.empty()) lista += ", ";
    lista += texto;
}

std::string MotivosAdiciona(std::string_view campo, const TextoMotivo& texto, int tamanhoCodigo, std::string lista) {
    cadaCodigo(campo, tamanhoCodigo, [&](const std::string& codigo) {
        const std::string t = texto(codigo);
        // A code without a text adds neither a text nor a separator.
        if (!t.empty()) AdicionaMotivo(lista, t);
    });
    return lista;
}

std::string MotivosSeparaAntes(std::string_view campo, const TextoMotivo& texto, int tamanhoCodigo, std::string lista) {
    cadaCodigo(campo, tamanhoCodigo, [&](const std::string& codigo) {
        // The separator goes in even when the code's text turns out empty.
        if (!lista.empty()) lista += ", ";
        lista += texto(codigo);
    });
    return lista;
}

}  // namespace cob::retorno
