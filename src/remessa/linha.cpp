/*
 * Reads columns of a dataset's current row as raw values, text, numbers or integers for the
 * remittance layouts. The constructor checks once whether the dataset can be read by column
 * position and whether it is exactly a TMemQuery. Every typed read goes through vistoEm: by
 * position when the column has one, otherwise by name through valor. A missing column throws
 * UserError naming the column and the dataset. Text that does not parse throws too, and a null
 * reads as "" or 0.
 */
#include "remessa/linha.h"

#include <cmath>
#include <cctype>
#include <cstdlib>
#include <typeinfo>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"

namespace cob::remessa {

namespace {
// A single shared null, returned by reference for reads past the last row, so it has to outlive
// every call.
const Valor& valorNulo() {
    static const Valor nulo;
    return nulo;
}
}  // namespace

// typeid matches only TMemQuery itself, so a class derived from it gets memoria_ null and is read
// by position or by name. conjunto_ is a reference: the Linha must not outlive the dataset.
Linha::Linha(const TDataSet& conjunto, std::string nomeConjunto)
    : conjunto_(conjunto),
      posicoes_(dynamic_cast<const TColunasPorPosicao*>(&conjunto)),
      memoria_(typeid(conjunto) == typeid(TMemQuery) ? static_cast<const TMemQuery*>(&conjunto) : nullptr),
      nome_(std::move(nomeConjunto)) {}

void Linha::semColuna(std::string_view coluna) const {
    throw UserError("Campo '" + std::string(coluna) + "' não encontrado em " + nome_ + ".");
}

const Valor& Linha::valor(std::string_view coluna) const {
    // Eof is tested before the lookup, so a finished dataset reads null even for a column it does
    // not have.
    if (conjunto_.Eof()) return valorNulo();
    const Valor* v = conjunto_.FindField(coluna);
    if (!v) semColuna(coluna);
    return *v;
}

Linha::Coluna Linha::coluna(std::string_view nome) const {
    Coluna c;
    c.nome_ = std::string(nome);
    // indice_ stays -1 without positions, which sends every later read of this column down the
    // name path.
    if (posicoes_) c.indice_ = posicoes_->IndiceColuna(nome);
    return c;
}

ValorVisto Linha::vistoPorNome(std::string_view coluna) const {
    return vistoEm(posicoes_ ? posicoes_->IndiceColuna(coluna) : -1, coluna);
}

ValorVisto Linha::vistoEm(int indice, std::string_view coluna) const {
    ValorVisto visto;
    if (indice >= 0) {
        // A dataset past its last row has no value to give either: ask first,
        // and tell the two apart only then.
        if (veColuna(indice, visto) || conjunto_.Eof()) return visto;
        semColuna(coluna);
    }
    // The name path copies type, text and number into the ValorVisto, so all readers below see one
    // shape.
    const Valor& v = valor(coluna);
    visto.tipo = v.tipo();
    visto.texto = v.texto();
    visto.numero = v.numero();
    return visto;
}

bool Linha::nulo(std::string_view coluna) const { return vistoPorNome(coluna).tipo == Valor::Tipo::Nulo; }

std::string Linha::texto(std::string_view coluna) const {
    const ValorVisto v = vistoPorNome(coluna);
    if (v.tipo == Valor::Tipo::Texto) return std::string(v.texto);
    if (v.tipo == Valor::Tipo::Numero) return formatNumber(v.numero);
    return {};
}

double Linha::numero(std::string_view coluna) const { return numeroDe(vistoPorNome(coluna), coluna); }

double Linha::numero(const Coluna& coluna) const { return numeroDe(visto(coluna), coluna.nome()); }

double Linha::numeroDe(const ValorVisto& v, std::string_view coluna) const {
    if (v.tipo == Valor::Tipo::Numero) return v.numero;
    if (v.tipo == Valor::Tipo::Nulo) return 0.0;
    if (auto n = parseNumber(v.texto)) return *n;
    throw UserError("Campo '" + std::string(coluna) + "' de " + nome_ + ": '" + std::string(v.texto) +
                    "' não é um número válido.");
}

long long Linha::inteiro(std::string_view coluna) const {
    const ValorVisto v = vistoPorNome(coluna);
    if (v.tipo == Valor::Tipo::Numero) return std::llround(v.numero);
    if (v.tipo == Valor::Tipo::Nulo) return 0;
    // Plain digits are tried first. Then the trimmed text must be consumed whole by strtoll and
    // end in a digit: " -12 " gives -12, while "12.0" and "-" throw.
    if (const auto n = parsePlainDigits(v.texto)) return static_cast<long long>(*n);
    const std::string t = trim(v.texto);
    if (!t.empty()) {
        char* fim = nullptr;
        const long long n = std::strtoll(t.c_str(), &fim, 10);
        if (fim && *fim == '\0' && (std::isdigit(static_cast<unsigned char>(t.back())))) return n;
    }
    throw UserError("Campo '" + std::string(coluna) + "' de " + nome_ + ": '" + std::string(v.texto) +
                    "' não é um número inteiro válido.");
}

std::string inteiroEmDigitos(double valor) {
    // The value is rounded before conversion, so to_string works on an integer and never sees a
    // fraction.
    return ApenasDigitos(std::to_string(std::llround(valor)));
}

}  // namespace cob::remessa
