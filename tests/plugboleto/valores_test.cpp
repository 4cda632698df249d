// The PlugBoleto variant of a line's posting: the amounts come from the
// title's open value, not from the service.
#include "plugboleto/caminho_fixture.h"
#include "retorno_ui/baixa_linha.h"
#include "retorno_ui/log_retorno.h"

namespace cob::plugboleto::teste {
namespace {

TEST_F(CaminhoPlugBoleto, AmountsOfALineAreRecomputedFromTheTitle) {
    // Title 17 of the demonstration: open value 560,00; a 5% discount until 10/12/2026.
    c_.execute("UPDATE ZELTA_FIN.TITULO_RECEBER SET VALOR = 100, DESCONTO = 5, DATA_DESCONTO = "
               "TO_DATE('10/12/2026','DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER = 17");
    struct Caso {
        double pago;
        int diaMovimento;  // of December 2026
        double bruto, desconto, juros;
    } casos[] = {
        {110, 5, 100, 0, 10},  // paid above the open value: interest
        {90, 5, 95, 5, 0},     // the percentage discount is still valid
        {90, 20, 100, 10, 0},  // too late for it: the difference is the discount
        {0, 20, 0, 0, 0},      // nothing paid, no valid discount
        {0, 5, 5, 5, 0},       // nothing paid, a valid discount: the gross is that discount
    };
    retorno_ui::LogRetorno log(c_);
    retorno_ui::BaixaLinha baixa(c_, log, 1, 33, retorno_ui::LeParametrosCobranca(c_, 2));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pago);
        retorno_ui::LinhaProcessamento linha;
        linha.set("SEQUENCIAL_TITULO_RECEBER", 17.0);
        linha.set("SEQUENCIAL_CONTA_CORRENTE", 6.0);
        linha.set("CARTEIRA_TITULO", 101.0);
        linha.set("VALOR_PAGO", caso.pago);
        linha.set("DATA_MOVIMENTO", DateTime::fromDate(2026, 12, caso.diaMovimento));
        baixa.recalculaValoresPlugBoleto(linha);
        EXPECT_DOUBLE_EQ(linha.valor("VALOR_TITULO"), 100);
        EXPECT_DOUBLE_EQ(linha.valor("VALOR_BRUTO"), caso.bruto);
        EXPECT_DOUBLE_EQ(linha.valor("VALOR_DESCONTO"), caso.desconto);
        EXPECT_DOUBLE_EQ(linha.valor("VALOR_ACRESCIMO"), caso.juros);
        EXPECT_DOUBLE_EQ(linha.valor("VALOR_PAGO"), caso.pago);
        EXPECT_FALSE(linha["CODIGO_TIPO_BAIXA"].isNullOrEmpty());
    }
}

}  // namespace
}  // namespace cob::plugboleto::teste
