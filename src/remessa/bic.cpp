// CNAB 400 remittance, Banco BIC (bank 320): a header, for every row a
// detail (type 1) and its complement (type 2), and a trailer. The records
// are numbered by a counter, the header being 1.
#include "core/texto.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Positions 161–173. A title with a fine amount spreads it over thirty days;
// the bank takes it, like the interest, in centavos.
Fonte moraDiaria() {
    // With a fine amount, the fine replaces the daily interest. For example, VALOR_MULTA 100.00
    // gives 100 / 30 = 3.333…, which Arredonda(2, …) brings to 3.33, times 100 = 333 centavos.
    // With no fine, the VALOR_MORA_DIARIA text goes through unchanged. Either result then takes
    // the field's transforms.
    return funcao([](const Contexto& c) {
        const double multa = c.linha.numero("VALOR_MULTA");
        // The test here reads VALOR_MULTA, while the fine fields at 353–372 test
        // PORCENTAGEM_MULTA, so a row can have one without the other.
        if (multa <= 0) return c.linha.texto("VALOR_MORA_DIARIA");
        return inteiroEmDigitos(Arredonda(2, multa / 30) * 100);
    }, {Z(13)});
}

// A zero or negative percentage counts as no fine. All three fine fields decide by this one test,
// so they are either all filled or all neutral together.
bool semMulta(const Contexto& c) { return c.linha.numero("PORCENTAGEM_MULTA") <= 0; }

// Positions 353–372: the fine from the due date, or code 3 for none.
Fonte codigoMulta() {
    // "2" when a percentage is set, "3" when not.
    return funcao([](const Contexto& c) { return std::string(semMulta(c) ? "3" : "2"); });
}
Fonte dataMulta() {
    return funcao([](const Contexto& c) {
        // With a fine, its date is the due date padded to six; without one, six zeros.
        return semMulta(c) ? std::string(6, '0') : CompletaZeros(c.linha.texto("DATA_VENCIMENTO"), 6);
    });
}
Fonte percentualMulta() {
    return funcao([](const Contexto& c) {
        // The value comes from the text column PORCENTAGEM_MULTA_CHAR, although the test reads the
        // numeric PORCENTAGEM_MULTA.
        return semMulta(c) ? std::string(13, '0') : CompletaZeros(c.linha.texto("PORCENTAGEM_MULTA_CHAR"), 13);
    });
}

// ---------------------------------------------------------------------------
// The records.

const Tabela& cabecalhoBic() {
    // Header: everything is fixed except the company identification, agency prefix, name, date and
    // remittance number. Its sequence at 395–400 is the literal "000001", and the layout sets the
    // counter to 1 right after writing it to match.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("02")},
        {12, 26, 'X', literal("COBRANCA       ")},
        {27, 36, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(10)})},
        {37, 43, 'X', brancos()},
        {44, 46, '9', coluna("PREFIXO_AGENCIA", {primeiros(3), Z(3)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 79, '9', literal("320")},
        {80, 94, 'X', literal("BICBANCO", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 105, '9', literal("01600")},
        {106, 108, 'X', literal("BPI")},
        {109, 115, '9', coluna("NUMERO_REMESSA", {Z(7)})},
        {116, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    // Built once on first call; the layout and geradoresBic share the same table.
    return t;
}

const Tabela& detalheBic() {
    // Detail (type 1), one per row. Its sequence field at 395–400 is written with the counter
    // value the layout passes to escreve.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 18, '9', coluna("INSCRICAO_EMPRESA", {Z(15)})},
        {19, 28, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(10)})},
        {29, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, '9', coluna("NOSSO_NUMERO", {primeiros(8), upper, Z(8)})},
        {71, 107, 'X', brancos()},
        {108, 108, 'X', coluna("TIPO_COBRANCA", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, '9', coluna("NUMERO_TITULO", {primeiros(10), upper, Z(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("320")},
        // Wallet 09 with the boleto printed by the company.
        {143, 147, '9', funcao([](const Contexto& c) {
             // "00900" only when IMPRIME_BOLETO is 1 and CARTEIRA_IMPRESSAO is exactly "09"; every
             // other combination gives five zeros.
             const bool carteira9 =
                 c.linha.numero("IMPRIME_BOLETO") == 1 && c.linha.texto("CARTEIRA_IMPRESSAO") == "09";
             return std::string(carteira9 ? "00900" : "00000");
         })},
        {148, 149, '9', funcao([](const Contexto& c) {
             // A null ESPECIE_BOLETO defaults to "01"; a present one is formatted by FormataCampo
             // as 'A' to width 2.
             if (c.linha.nulo("ESPECIE_BOLETO")) return std::string("01");
             return FormataCampo(c.linha.texto("ESPECIE_BOLETO"), 'A', 2);
         })},
        {150, 150, 'X', funcao([](const Contexto& c) {
             // Only the exact text "S" gives "A"; anything else, lower-case "s" included, gives
             // "N".
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {N(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {N(2)})},
        {161, 173, '9', moraDiaria()},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 235, '9', coluna("CPF_CNPJ_CLIENTE", {Z(15)})},
        {236, 275, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {276, 315, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {316, 327, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {328, 335, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {336, 350, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {351, 352, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {353, 353, '9', codigoMulta()},
        {354, 359, '9', dataMulta()},
        {360, 372, '9', percentualMulta()},
        {373, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', coluna("MOEDA", {Z(1)})},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Complement (type 2), right after every detail.
const Tabela& complementoBic() {
    // It repeats the detail's company identification, seu número and nosso número with the same
    // widths. Everything else is blanks, "00" and zeros, apart from its own sequence number.
    static const Tabela t = {
        {1, 1, '9', literal("2")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_CLIENTE", {N(2)})},
        {4, 18, '9', coluna("INSCRICAO_EMPRESA", {Z(15)})},
        {19, 28, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(10)})},
        {29, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, '9', coluna("NOSSO_NUMERO", {primeiros(8), upper, Z(8)})},
        {71, 147, 'X', brancos()},
        {148, 149, '9', literal("00")},
        {150, 164, '9', zeros()},
        {165, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& trailerBic() {
    // No totals: only the type, blanks and a sequence number, which is the counter after the last
    // complement.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

LayoutRemessa layoutBic() {
    // Only index 1 is listed. In the Bradesco members, listing index 2 is what enables the
    // 444-column detail, so this bank writes the 400 layout only.
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco BIC";
    // Numbering: the header is 1, and each row's detail and complement take the next two values.
    // With two rows: header 1, detail 2, complement 3, detail 4, complement 5, trailer 6.
    layout.cabecalho = [](Remessa& r) {
        r.escreve(cabecalhoBic());
        r.contador = 1;
    };
    layout.detalhe = [](Remessa& r) {
        // The pre-increment gives the detail the value after the previous record, and the
        // complement the one after that.
        r.escreve(detalheBic(), ++r.contador);
        r.escreve(complementoBic(), ++r.contador);
    };
    layout.trailer = [](Remessa& r) { r.escreve(trailerBic(), ++r.contador); };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresBic() {
    // One generator for this bank. Its four tables are also listed with record width 400, the
    // complement under the name "registro 2".
    Gerador g = geradorDoLayout("bic", layoutBic());
    g.tabelas = {{"cabeçalho", cabecalhoBic(), 400},
                 {"detalhe", detalheBic(), 400},
                 {"registro 2", complementoBic(), 400},
                 {"trailer", trailerBic(), 400}};
    return {std::move(g)};
}

}  // namespace cob::remessa
