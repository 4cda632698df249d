/*
 * Reads fixed-position return records into DetalheRetorno through a layout's field table, builds a
 * member's table from its lead's, and keeps the registry of layouts. LeDetalhe walks the table in
 * order and sends each field to the le overload for its destination's type; order matters, because
 * a later reading into the same destination either overwrites or adds to an earlier one.
 * TiposRegistro and TipoDoRegistro pick the record type of a line, and LayoutEfetivo adjusts a
 * copy of a layout to one import's bank and choice. The registry is built once, on the first use,
 * from the family functions in a fixed order.
 */
#include "retorno/layout_retorno.h"

#include <algorithm>

#include "retorno/conversoes.h"

namespace cob::retorno {

namespace {

Variant valorDaColuna(const CampoRetorno& c, std::string_view registro, int anoReferencia) {
    // All three amount conversions yield the plain field amount here; adding it to a column
    // already present is left to defineColuna.
    switch (c.conversao) {
    case Conversao::Texto: return Variant(CampoTexto(registro, c.posicao()));
    case Conversao::Numero: return Variant(CampoNumero(registro, c.posicao()));
    case Conversao::Valor:
    case Conversao::SomaValor:
    case Conversao::SomaValorPositivo: return Variant(CampoValor(registro, c.posicao()));
    case Conversao::Data6:
    case Conversao::Data8: {
        const auto bruto = CampoBruto(registro, c.posicao());
        const auto data = c.conversao == Conversao::Data8 ? DataDDMMYYYY(bruto) : DataDDMMYY(bruto, anoReferencia);
        // A date that does not convert becomes a null Variant, not a default date.
        return data ? Variant(*data) : Variant::null();
    }
    }
    return Variant::null();
}

void defineColuna(DetalheRetorno& d, const CampoRetorno& c, Variant valor) {
    // Updates the first column with this name. With SomaValorPositivo, an existing 5.0 plus 3.0
    // gives 8.0, and plus -2.0 leaves 5.0. Plain conversions overwrite the value.
    for (auto& [nome, v] : d.colunas) {
        if (nome != std::get<Coluna>(c.destino).nome) continue;
        const bool soma = c.conversao == Conversao::SomaValor ||
                          (c.conversao == Conversao::SomaValorPositivo && valor.toDouble() > 0);
        if (soma)
            v = Variant(v.toDouble() + valor.toDouble());
        else if (c.conversao != Conversao::SomaValorPositivo)
            v = std::move(valor);
        return;
    }
    // A first SomaValorPositivo reading of zero or less still creates the column, as 0.0, so the
    // column exists in table order for later readings.
    if (c.conversao == Conversao::SomaValorPositivo && valor.toDouble() <= 0) valor = Variant(0.0);
    d.colunas.emplace_back(std::get<Coluna>(c.destino).nome, std::move(valor));
}

}  // namespace

namespace {

void le(DetalheRetorno& d, std::string DetalheRetorno::*membro, const CampoRetorno& c, std::string_view registro, int) {
    d.*membro = CampoTexto(registro, c.posicao());
}

void le(DetalheRetorno& d, double DetalheRetorno::*membro, const CampoRetorno& c, std::string_view registro, int) {
    // Data6 and Data8 into a double member fall to the last branch and are read as numbers.
    // Example: Itaú's valorPago is set by Valor and then raised by the tariff through
    // SomaValorPositivo; a negative tariff is clamped to 0 and adds nothing.
    if (c.conversao == Conversao::Valor)
        d.*membro = CampoValor(registro, c.posicao());
    else if (c.conversao == Conversao::SomaValor)
        d.*membro += CampoValor(registro, c.posicao());
    else if (c.conversao == Conversao::SomaValorPositivo)
        d.*membro += std::max(CampoValor(registro, c.posicao()), 0.0);
    else
        d.*membro = CampoNumero(registro, c.posicao());
}

void le(DetalheRetorno& d, std::optional<DateTime> DetalheRetorno::*membro, const CampoRetorno& c,
        std::string_view registro, int anoReferencia) {
    const auto bruto = CampoBruto(registro, c.posicao());
    // Every conversion other than Data8 is read as DDMMYY with the year window.
    d.*membro = c.conversao == Conversao::Data8 ? DataDDMMYYYY(bruto) : DataDDMMYY(bruto, anoReferencia);
}

void le(DetalheRetorno& d, Coluna, const CampoRetorno& c, std::string_view registro, int anoReferencia) {
    defineColuna(d, c, valorDaColuna(c, registro, anoReferencia));
}

}  // namespace

std::vector<CampoRetorno> DerivaLeituras(const std::vector<CampoRetorno>& lider,
                                         const std::vector<CampoRetorno>& leituras,
                                         const std::vector<LeituraOmitida>& omitidas) {
    std::vector<CampoRetorno> mantidas = lider;
    // Omits each lead reading whose destination equals an omitted one. Coluna destinations compare
    // by name text and member pointers by member. The conversion must also match only when the
    // omission names one.
    std::erase_if(mantidas, [&](const CampoRetorno& c) {
        return std::any_of(omitidas.begin(), omitidas.end(), [&](const LeituraOmitida& o) {
            return c.destino == o.destino && (!o.conversao || c.conversao == *o.conversao);
        });
    });
    // The member's readings are merged by DerivaCampos, matching a lead reading only when both
    // destination and conversion are the same.
    return DerivaCampos(mantidas, leituras, [](const CampoRetorno& doLider, const CampoRetorno& leitura) {
        return doLider.destino == leitura.destino && doLider.conversao == leitura.conversao;
    });
}

DetalheRetorno LeDetalhe(const std::vector<CampoRetorno>& tabela, std::string_view registro, int anoReferencia,
                         DetalheRetorno d) {
    // The base is taken by value, so a complement record's readings land on a copy of what its
    // title record gave.
    for (const auto& c : tabela)
        std::visit([&](auto destino) { le(d, destino, c, registro, anoReferencia); }, c.destino);
    return d;
}

bool EhRegistroDetalhe(const LayoutRetorno& layout, std::string_view registro) {
    return TipoDoRegistro(TiposRegistro(layout), registro) != nullptr;
}

std::vector<TipoRegistro> TiposRegistro(const LayoutRetorno& layout) {
    // Explicit record types take precedence over the single detail record; a layout with neither
    // reads no line.
    if (!layout.registros.empty()) return layout.registros;
    if (!layout.ehDetalhe) return {};
    return {TipoRegistro{"detalhe", layout.ehDetalhe, layout.detalhe, PapelRegistro::Titulo, std::nullopt}};
}

const TipoRegistro* TipoDoRegistro(const std::vector<TipoRegistro>& tipos, std::string_view registro) {
    // The first type whose test passes wins, so order decides overlaps; a type without a test
    // never matches. The pointer points into the vector the caller passes.
    for (const auto& t : tipos)
        if (t.teste && t.teste(registro)) return &t;
    return nullptr;
}

LayoutRetorno LayoutEfetivo(const LayoutRetorno& layout, double bancoRetorno, int escolha) {
    LayoutRetorno l = layout;
    // The return's bank replaces all four codes before especializa runs, so the hook sees the
    // final codes.
    if (l.bancoDoRetorno) l.bancos = {bancoRetorno, bancoRetorno, bancoRetorno, bancoRetorno};
    if (l.especializa) l.especializa(l, bancoRetorno, escolha);
    return l;
}

bool LeEscolha(const LayoutRetorno& layout, int escolha) {
    // Choice 1 is always read; choice 2 is read only by layouts with le444; any other choice is
    // read only if listed in outrasEscolhas.
    if (escolha == 1 || (escolha == 2 && layout.le444)) return true;
    for (int e : layout.outrasEscolhas)
        if (e == escolha) return true;
    return false;
}

const std::vector<LayoutRetorno>& LayoutsRetorno() {
    // The lambda runs once, on the first call; the families' order here is the registry's order
    // and the order of every name search.
    static const std::vector<LayoutRetorno> todos = [] {
        std::vector<LayoutRetorno> v;
        for (auto* familia : {&RegistraFamiliaBradesco, &RegistraFamiliaCnab240, &RegistraFamiliaBrasil,
                              &RegistraFamiliaItau, &RegistraFamiliaCaixa, &RegistraFamiliaSicredi,
                              &RegistraFamiliaSantanderSafra, &RegistraFamiliaOutros})
            familia(v);
        return v;
    }();
    return todos;
}

const LayoutRetorno* LayoutRetornoPorNome(std::string_view nome) {
    // Returns the first layout whose registry name or export name matches; the pointer stays valid
    // because the registry is a static that is never changed.
    for (const auto& l : LayoutsRetorno())
        if (l.nome == nome || l.nomeExport == nome) return &l;
    return nullptr;
}

}  // namespace cob::retorno
