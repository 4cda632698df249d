// The tables the import reads records with: every field inside its record and
// none straddling another's edge, for every layout as an import specialises
// it; and a member's table derived from its lead's.
#include <gtest/gtest.h>

#include "retorno/layout_retorno.h"

namespace cob::retorno::teste {
namespace {

using D = DetalheRetorno;

// Rendimento's record number is read to the end of the line, nine characters
// from 395, whatever the record's width: the one field allowed past the end.
bool lidoAteOFimDaLinha(const LayoutRetorno& layout, const CampoRetorno& c) {
    return layout.nome == "rendimento" && c.posicao() == PosicaoCampo{395, 403};
}

TEST(TabelasDeLeitura, EveryFieldInsideItsRecordAndNoneCrossesAnother) {
    int tabelas = 0;
    for (const LayoutRetorno& layout : LayoutsRetorno())
        for (int escolha : {0, 1, 2}) {
            if (!LeEscolha(layout, escolha)) continue;
            // A layout shaped by the return's bank is checked for every bank.
            const int ultimoBanco = layout.especializa || layout.bancoDoRetorno ? 999 : 0;
            for (int banco = 0; banco <= ultimoBanco; ++banco) {
                const LayoutRetorno efetivo = LayoutEfetivo(layout, banco, escolha);
                for (TipoRegistro tipo : TiposRegistro(efetivo)) {
                    ++tabelas;
                    std::erase_if(tipo.campos, [&](const CampoRetorno& c) { return lidoAteOFimDaLinha(layout, c); });
                    const auto problema = VerificaLeituras(PosicoesDe(tipo.campos), efetivo.larguraRegistro);
                    ASSERT_FALSE(problema.has_value()) << layout.nome << " (escolha " << escolha << ", banco "
                                                       << banco << "), " << tipo.nome << ": " << *problema;
                }
            }
        }
    EXPECT_GE(tabelas, static_cast<int>(LayoutsRetorno().size()));
}

TEST(TabelasDeLeitura, CheckNamesAFieldOutsideTheRecordOrAcrossAnother) {
    struct Caso {
        std::vector<PosicaoCampo> campos;
        const char* problema;
    };
    const Caso casos[] = {
        {{{1, 10}, {1, 10}, {3, 4}, {11, 20}}, "ok"},  // the same place twice, and a field within another
        {{{1, 10}, {8, 12}}, "campo 8-12 cruza o campo 1-10"},
        {{{15, 21}}, "campo 15-21 fora do registro de 20 posições"},
        {{{0, 2}}, "campo 0-2 fora do registro de 20 posições"},
        {{{5, 4}}, "campo 5-4 vazio"},
    };
    for (const auto& c : casos) EXPECT_EQ(VerificaLeituras(c.campos, 20).value_or("ok"), c.problema);
}

// Readings replace the lead's reading of the same destination and conversion
// where it stood (order matters: a later reading may add to an earlier one),
// new readings come last, and omissions take every conversion or just one.
TEST(TabelasDeLeitura, MemberTableReplacesInPlaceAddsAtTheEndAndOmits) {
    const std::vector<CampoRetorno> lider = {
        {1, 5, Conversao::Texto, &D::nossoNumero},
        {6, 10, Conversao::Valor, &D::valorPago},
        {11, 15, Conversao::SomaValor, &D::valorPago},
        {16, 20, Conversao::Valor, &D::valorDespesa},
        {21, 22, Conversao::Numero, &D::ocorrencia},
    };
    const auto t = DerivaLeituras(lider,
                                  {{30, 40, Conversao::Texto, &D::nossoNumero},
                                   {11, 15, Conversao::Texto, Coluna{"EXTRA"}},
                                   {2, 3, Conversao::SomaValor, &D::valorPago}},
                                  {{&D::valorDespesa}, {&D::ocorrencia, Conversao::Texto}});
    const std::vector<PosicaoCampo> esperado = {{30, 40}, {6, 10}, {2, 3}, {21, 22}, {11, 15}};
    EXPECT_EQ(PosicoesDe(t), esperado);
    EXPECT_EQ(t.back().destino, DestinoCampo(Coluna{"EXTRA"}));
}

}  // namespace
}  // namespace cob::retorno::teste
