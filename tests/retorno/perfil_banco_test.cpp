// The bank profiles the shared return code reads instead of bank numbers.
#include <gtest/gtest.h>

#include "retorno/perfil_banco.h"

namespace cob::retorno::teste {
namespace {

// Each row pairs a bank code with the profile it should get. The last three rows are an unlisted
// code, a fractional code and a negative code, and all three expect the same values, so
// PerfilDoBanco must give one default profile for any code it does not list.
TEST(PerfilBanco, BanksSetApartByTheirProfileAndTheDefaultsForAnyOther) {
    struct Caso {
        // Banco is a double so that a non-integer code can be passed: 341.5 must not pick up 341's
        // profile.
        double banco;
        bool cedente, plugBoletoGuardado, corrige, reabreErros, soTitulo, impresso;
        const char* cobreBemX240;
        // contaCnab240 is the expected start of the account field in the CNAB 240 positions;
        // liquidacoesSegmentoT is the expected number of entries in the segment T settlement list.
        int contaCnab240, liquidacoesSegmentoT;
    } casos[] = {
        {341, false, false, true, true, false, false, "FEBRABAN240", 31, 7},
        {748, true, true, false, false, false, true, "FEBRABAN240", 24, 0},
        {104, false, false, false, false, true, true, "SIGCB240", 24, 0},
        {237, false, false, false, false, false, true, "FEBRABAN240", 24, 0},
        {999, false, false, false, false, false, false, "FEBRABAN240", 24, 0},    // no entry
        {341.5, false, false, false, false, false, false, "FEBRABAN240", 24, 0},  // no bank's code
        {-341, false, false, false, false, false, false, "FEBRABAN240", 24, 0},
    };
    for (const auto& c : casos) {
        // SCOPED_TRACE tags every failure with the bank code, because the expectations in the loop
        // carry no message of their own.
        SCOPED_TRACE(c.banco);
        const PerfilBanco& p = PerfilDoBanco(c.banco);
        EXPECT_EQ(p.contaPorCodigoCedente, c.cedente);
        EXPECT_EQ(p.plugBoletoNumeroGuardado, c.plugBoletoGuardado);
        EXPECT_EQ(p.corrigeTituloNaoRegistrado, c.corrige);
        EXPECT_EQ(p.reabreErrosAoProcessar, c.reabreErros);
        EXPECT_EQ(p.cobreBemXControleSoTitulo, c.soTitulo);
        // Only whether the printed-number string is empty is compared, not its text.
        EXPECT_EQ(!p.nossoNumeroImpresso.empty(), c.impresso);
        EXPECT_EQ(p.layoutCobreBemX240, c.cobreBemX240);
        EXPECT_EQ(p.cnab240.conta.inicio, c.contaCnab240);
        EXPECT_EQ(p.cnab240.liquidacaoSegmentoT.size(), static_cast<std::size_t>(c.liquidacoesSegmentoT));
    }
}

}  // namespace
}  // namespace cob::retorno::teste
