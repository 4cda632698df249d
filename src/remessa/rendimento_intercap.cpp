// CNAB 400 remittance, Banco Rendimento (bank 633): the lead layout, its later
// version with a fine block, a guarantor record and an invoice record, and the
// same structure written for Intercap (code 630). Every field of this manual
// is trimmed, padded and cut to its width (FormataCampo). The members are the
// lead's tables with the fields their manuals change.
#include <memory>

#include "remessa/frame.h"
#include "remessa/geradores.h"
#include "remessa/industrial_pine_abc.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

Fonte especie() {
    // Matches ESPECIE_BOLETO exactly, with no trim or case change: "DM" gives "01", "NP" gives
    // "02", and anything else gives "99", including empty, " DM" or "dm". The field has no steps,
    // so the two characters fill positions 148–149 as returned.
    return funcao([](const Contexto& c) -> std::string {
        const std::string e = c.linha.texto("ESPECIE_BOLETO");
        if (e == "DM") return "01";
        if (e == "NP") return "02";
        return "99";
    });
}

// Only the exact text "S" gives "A". Lower-case "s", blanks or an empty column all give "N".
Fonte aceite() {
    return funcao([](const Contexto& c) { return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N"); });
}

// Only the number 1 counts. The same test blanks or fills positions 352–381 and decides whether
// layoutDe writes the guarantor record, so the field and the record always agree.
bool imprimeAvalista(const Linha& l) { return l.numero("IMPRIME_SACADOR_AVALISTA") == 1; }

// When the guarantor is not printed, returns 30 blanks with no steps. Otherwise the name is
// upper-cased, formatted as 'A' to 30, and folded last, after the cut.
Fonte sacadorAvalista() {
    return funcao([](const Contexto& c) {
        if (!imprimeAvalista(c.linha)) return std::string(30, ' ');
        return aplica(c.linha.texto("SACADOR_AVALISTA"), {upper, A(30), fold});
    });
}

// Position 394: the currency, real (MOEDA 9) or another.
Fonte moeda() {
    // Only MOEDA equal to 9 gives "1"; 0, a missing value or any other number gives "2". Intercap
    // replaces position 394 with the literal "0", so this rule never reaches its records.
    return funcao([](const Contexto& c) { return std::string(c.linha.numero("MOEDA") == 9 ? "1" : "2"); });
}

// Zero or a negative percentage counts as no fine. Positions 90 and 104–105 both use this test, so
// they always agree: 0 gives "0" and "00", while 2.5 gives "2" and "01".
bool semMulta(const Contexto& c) { return c.linha.numero("PORCENTAGEM_MULTA") <= 0; }

// Later version, positions 74–86: titles collected through Bradesco carry
// Bradesco's number.
Fonte nossoNumeroV2() {
    // CODIGO_BANCO is compared as exact text with "237" to pick which column to read. The chosen
    // value is then upper-cased and formatted numeric to 13.
    return funcao([](const Contexto& c) {
        return c.linha.texto(c.linha.texto("CODIGO_BANCO") == "237" ? "NOSSO_NUMERO_BRADESCO" : "NOSSO_NUMERO");
    }, {upper, N(13)});
}

// ---------------------------------------------------------------------------
// The lead layout's records.

const Tabela& cabecalhoRendimento() {
    // The static table is built once, on the first call. Membro copies it by value, so deriva
    // works on copies and never touches this one.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {A(15)})},
        {27, 46, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {A(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {upper, fold, A(30)})},
        {77, 94, 'X', literal("633BCO RENDIMENTO", {A(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {N(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

// Positions 395–400 read SEQUENCIAL_LINHA from the row. That holds for the lead and Intercap;
// rendimento_v2 replaces it with the counter's sequence.
const Tabela& detalheRendimento() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {N(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {N(14)})},
        {18, 37, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {A(20)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {upper, A(25)})},
        {63, 70, 'X', brancos()},
        {71, 83, '9', coluna("NOSSO_NUMERO", {upper, N(13)})},
        {84, 107, 'X', brancos()},
        {108, 108, '9', literal("4")},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {N(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {upper, A(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {N(6)})},
        {127, 139, '9', coluna("VALOR", {N(13)})},
        {140, 142, '9', literal("237")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', especie()},
        {150, 150, 'X', aceite()},
        {151, 156, '9', coluna("DATA_EMISSAO", {N(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {N(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {N(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {N(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {N(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {N(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {N(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {N(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {N(14)})},
        {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {upper, A(30), fold})},
        {265, 274, 'X', brancos()},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {upper, A(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {upper, A(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {N(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {A(15)})},
        {350, 351, 'X', coluna("UF_CLIENTE", {A(2)})},
        {352, 381, 'X', sacadorAvalista()},
        {382, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {N(2)})},
        {394, 394, '9', moeda()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {N(6)})},
    };
    return t;
}

// Only positions 395–400 vary: TOTAL_LINHAS comes from the current row.
const Tabela& trailerRendimento() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {N(6)})},
    };
    return t;
}

// The later version writes, after its details and numbered by its record
// counter, Banco Industrial do Brasil's guarantor (type 5) and second-version
// invoice (type 4) records.
using industrial::registroAvalista;
// The invoice record is the Industrial table itself, not a copy. The generator's table list and
// the detail both name this same table.
const Tabela& registroNotaFiscal() { return industrial::registroNotaV2(); }

// ---------------------------------------------------------------------------
// A member: its tables and its numbering.

struct Membro {
    std::string nome{};
    std::string fraseBanco = "o Banco Rendimento";
    // These defaults copy the lead's tables, so a member names only the tables its manual changes.
    Tabela cabecalho = cabecalhoRendimento();
    Tabela detalhe = detalheRendimento();
    Tabela trailer = trailerRendimento();
    // Records numbered by a counter, with the guarantor and invoice records
    // after the detail; otherwise one detail per row numbered by the rows.
    bool contado = false;
};

std::vector<Membro> membros() {
    std::vector<Membro> v;

    v.push_back({.nome = "rendimento"});

    // The header splits the lead's 77–94 into 77–79 and 80–94. Together they cover it exactly,
    // which deriva requires of every lead field a replacement touches.
    v.push_back({
        .nome = "intercap",
        .fraseBanco = "o Banco INTERCAP",
        .cabecalho = deriva(cabecalhoRendimento(), {
            {27, 46, '9', coluna("CODIGO_EMPRESA_BANCO", {N(20)})},
            {77, 79, '9', literal("630", {N(3)})},
            {80, 94, 'X', literal("INTERCAP", {A(15)})},
        }),
        .detalhe = deriva(detalheRendimento(), {
            {18, 37, 'X', coluna("CODIGO_EMPRESA_BANCO", {A(20)})},
            {38, 62, 'X', brancos()},
            {63, 70, '9', literal("00000000")},
            {71, 83, 'X', brancos()},
            {108, 108, '9', literal("1")},
            {111, 120, 'X', coluna("SEU_NUMERO", {upper, A(10)})},
            {140, 142, '9', literal("630")},
            {143, 147, '9', literal("00000")},
            {327, 334, '9', coluna("CEP_CLIENTE", {upper, N(8), fold})},
            {335, 349, 'X', coluna("CIDADE_CLIENTE", {upper, A(15), fold})},
            {350, 351, 'X', coluna("UF_CLIENTE", {upper, A(2), fold})},
            {392, 393, '9', coluna("DIAS_PROTESTO", {upper, N(2), fold})},
            {394, 394, '9', literal("0")},
        }),
    });

    // The replacements from 63–73 to 106–107 together cover 63–107. So the lead's 63–70, 71–83 and
    // 84–107 are each wholly replaced, even though 71–83 overlaps two new fields. At position 91,
    // a PORCENTAGEM_MULTA_CHAR of "2" becomes "200" before N(13) pads it.
    v.push_back({
        .nome = "rendimento_v2",
        .detalhe = deriva(detalheRendimento(), {
            {2, 3, '9', coluna("TIPO_INSCRICAO_SACADOR2", {N(2)})},
            {4, 17, '9', coluna("INSCRICAO_EMPRESA_SACADOR", {N(14)})},
            {63, 73, '9', zeros()},
            {74, 86, '9', nossoNumeroV2()},
            {87, 89, 'X', brancos()},
            {90, 90, '9', funcao([](const Contexto& c) { return std::string(semMulta(c) ? "0" : "2"); })},
            {91, 103, '9', funcao([](const Contexto& c) { return c.linha.texto("PORCENTAGEM_MULTA_CHAR") + "00"; },
                                  {upper, N(13)})},
            {104, 105, '9', funcao([](const Contexto& c) { return std::string(semMulta(c) ? "00" : "01"); })},
            {106, 107, 'X', brancos()},
            {108, 108, '9', coluna("CARTEIRA_IMPRESSAO", {N(1)})},
            {140, 142, '9', coluna("CODIGO_BANCO", {N(3)})},
            {395, 400, '9', sequencia({Z(6)})},
        }),
        .trailer = deriva(trailerRendimento(), {{395, 400, '9', sequencia({Z(6)})}}),
        .contado = true,
    });
    return v;
}

// ---------------------------------------------------------------------------
// The generator of a member.

LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = m->fraseBanco;
    // The header is record 1, so the counter starts the first detail at 2.
    layout.cabecalho = [m](Remessa& r) {
        r.escreve(m->cabecalho);
        r.contador = 2;
    };
    layout.detalhe = [m](Remessa& r) {
        // An uncounted member writes one detail per row, with no number passed in. Its position
        // 395–400 then comes from the row's SEQUENCIAL_LINHA.
        if (!m->contado) {
            r.escreve(m->detalhe);
            return;
        }
        // The guarantor record goes whatever the wallet; each record takes the
        // next number, so the trailer follows the last of them.
        r.escreve(m->detalhe, r.contador++);
        // Example: a row with both extras writes the detail as 2, the guarantor as 3 and the
        // invoice as 4, leaving the counter at 5 for the next row's detail.
        if (imprimeAvalista(r.linha)) r.escreve(registroAvalista(), r.contador++);
        // The invoice record depends only on NOTA_SAIDA not being null, whatever the guarantor
        // test gave.
        if (!r.linha.nulo("NOTA_SAIDA")) r.escreve(registroNotaFiscal(), r.contador++);
    };
    layout.trailer = [m](Remessa& r) {
        if (m->contado) {
            // The counter already holds the number after the last record written, so the trailer
            // takes it as is, without incrementing.
            r.escreve(m->trailer, r.contador);
            return;
        }
        // Only the uncounted trailer calls primeiraLinha before writing. The counted branch
        // returns before it and never repositions.
        r.primeiraLinha();
        r.escreve(m->trailer);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresRendimentoIntercap() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        // Each member moves into one shared_ptr, which the three lambdas and the generator's
        // tables all reach. The table references in g therefore stay valid as long as any of them
        // lives.
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        // Every table is declared 400 wide. Counted members add the type 5 and type 4 records, the
        // only ones their detail writes besides the detail itself.
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        if (m->contado) {
            g.tabelas.push_back({"registro 5", registroAvalista(), 400});
            g.tabelas.push_back({"registro 4", registroNotaFiscal(), 400});
        }
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
