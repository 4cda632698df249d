// CNAB 400 remittance of the receivables companies that take the
// "FATURIZACAO" file: Factoring NA (version V.1.5) as the lead and Credit
// Partners (version V.2.6), whose tables are the lead's with the fields its
// manual changes. Credit Partners numbers its records itself and writes an
// invoice record (type 4) and a fine record (type 3) after the detail of a
// title that has them.
#include <memory>

#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

using Teste = bool (*)(const Linha&);

Fonte seEntao(Teste teste, const char* sim, const char* nao) {
    return funcao([teste, sim, nao](const Contexto& c) { return std::string(teste(c.linha) ? sim : nao); });
}

bool imprimeAvalista(const Linha& l) { return l.numero("IMPRIME_SACADOR_AVALISTA") == 1; }

// A guarantor's field when the boleto shows one, a fixed filling otherwise.
Fonte doAvalista(std::string nome, std::vector<Passo> passos, std::string semAvalista) {
    return funcao([nome = std::move(nome), passos = std::move(passos), semAvalista = std::move(semAvalista)](
                      const Contexto& c) {
        return imprimeAvalista(c.linha) ? aplica(c.linha.texto(nome), passos) : semAvalista;
    });
}

// A title of collection type 2 without an abatement-only instruction carries
// its abatement in the discount.
bool abatimentoNoDesconto(const Linha& l) {
    return l.numero("POSSUE_APENAS_INST_ABATIMENTO") == 0 && l.numero("TIPO_COBRANCA") == 2;
}

// The lead writes both amounts from the number the query delivers, in its
// shortest text: the centavos themselves, as the host query gives them.
Fonte descontoNa() {
    return funcao([](const Contexto& c) {
        double desconto = c.linha.numero("VALOR_DESCONTO");
        if (abatimentoNoDesconto(c.linha)) desconto += c.linha.numero("VALOR_ABATIMENTO");
        return formatNumber(desconto);
    }, {N(13)});
}

Fonte abatimentoNa() {
    return funcao([](const Contexto& c) {
        return formatNumber(abatimentoNoDesconto(c.linha) ? 0.0 : c.linha.numero("VALOR_ABATIMENTO"));
    }, {N(13)});
}

// Positions 63–79 of the lead: the bank's number in twelve positions, zeros
// while the title has none.
Fonte nossoNumeroNa() {
    return funcao([](const Contexto& c) {
        const std::string numero = aplica(c.linha.texto("NOSSO_NUMERO"), {upper, apara});
        if (numero.empty() || numero == "." || numero == "0") return std::string(12, '0');
        return FormataCampo(numero, 'A', 12);
    }, {S(17)});
}

bool imprimeBoleto(const Linha& l) { return l.numero("IMPRIME_BOLETO") != 0; }

// Credit Partners, positions 63–79: the title's number followed by the check
// digit (the last character of its Credit Partners number). For a title the
// company does not print the manual gives only "00"; the rest of the field is
// blank, as after a number, so the fields after it stay in place.
Fonte nossoNumeroCreditPartners() {
    return funcao([](const Contexto& c) {
        const Linha& l = c.linha;
        if (!imprimeBoleto(l)) return std::string("00");
        const std::string cp = l.texto("NOSSO_NUMERO_CREDIT_PARTNERS");
        const std::size_t n = charCount(cp);
        const std::string digito = n == 0 ? std::string() : midChars(cp, n, 1);
        return aplica(l.texto("NOSSO_NUMERO") + digito, {primeiros(9), upper, Z(9)});
    }, {S(17)});
}

bool empresa(const std::string& tipo) { return tipo == "02"; }
bool cedenteEmpresa(const Linha& l) { return empresa(l.texto("TIPO_INSCRICAO_EMPRESA")); }
bool sacadoEmpresa(const Linha& l) { return empresa(l.texto("TIPO_INSCRICAO_CLIENTE")); }

// ---------------------------------------------------------------------------
// The lead layout's records (Factoring NA).

const Tabela& cabecalhoNa() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("FATURIZACAO", {S(15)})},
        {27, 30, '9', literal("0001")},
        {31, 32, '9', literal("00")},
        {33, 38, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(6), Z(6)})},
        {39, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), S(30)})},
        {77, 79, '9', literal("999")},
        {80, 94, 'X', literal("NAFM", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 380, 'X', brancos()},
        {381, 385, 'X', literal("V.1.5")},
        {386, 394, '9', literal("000000000")},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheNa() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_CLIENTE_NA", {N(2)})},  // 01 company, 02 person
        {4, 17, '9', coluna("CPF_CNPJ_CLIENTE", {N(14)})},
        {18, 21, '9', literal("0001")},
        {22, 23, '9', literal("00")},
        {24, 29, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(6), Z(6)})},
        {30, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {S(25)})},
        {63, 79, 'X', nossoNumeroNa()},
        {80, 82, 'X', brancos()},
        {83, 83, '9', seEntao([](const Linha& l) { return l.numero("IMPRIME_BOLETO") == 1; }, "2", "1")},
        {84, 86, '9', literal("001")},
        {87, 94, '9', literal("00000000")},
        {95, 108, 'X', brancos()},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {N(13)})},
        {140, 147, '9', literal("00000000")},
        {148, 150, 'X', brancos()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 160, '9', literal("0000")},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {N(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', descontoNa()},
        {193, 205, 'X', brancos()},
        {206, 218, '9', abatimentoNa()},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE_NA", {N(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {N(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {upper, A(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {upper, A(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 369, 'X', doAvalista("SACADOR_AVALISTA", {upper, A(18), fold}, Espacos(18))},
        {370, 371, '9', doAvalista("TIPO_INSCRICAO_SAC_AVALISTA", {N(2)}, "00")},
        {372, 385, '9', doAvalista("CPF_CNPJ_AVALISTA", {N(14)}, std::string(14, '0'))},
        {386, 393, '9', literal("00000000")},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {N(6)})},
    };
    return t;
}

const Tabela& trailerNa() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// Credit Partners' own records.

// Invoice (type 4), after the detail of a title linked to an invoice.
const Tabela& notaCreditPartners() {
    static const Tabela t = {
        {1, 1, '9', literal("4")},
        {2, 11, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
        {12, 20, 'X', coluna("NOTA_SAIDA", {primeiros(9), S(9)})},
        {21, 23, 'X', coluna("SERIE", {primeiros(3), S(3)})},
        {24, 73, 'X', brancos()},
        {74, 117, 'X', coluna("CHAVE_ACESSO_NFE", {primeiros(44), S(44)})},
        {118, 161, 'X', brancos()},
        {162, 167, '9', coluna("DATA_EMISSAO_NS", {N(6)})},  // DDMMYY
        {168, 207, 'X', coluna("NOME_EMPRESA", {primeiros(40), upper, S(40), fold})},
        {208, 221, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {222, 229, '9', coluna("CEP_SACADOR", {Z(8)})},
        {230, 242, '9', coluna("VALOR_TOTAL_NOTA_FORMATADO", {Z(13)})},
        {243, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Fine (type 3), after the detail (and invoice) of a title with a fine.
const Tabela& multaCreditPartners() {
    static const Tabela t = {
        {1, 1, '9', literal("3")},
        {2, 11, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
        {12, 15, '9', coluna("PORCENTAGEM_MULTA_CHAR", {N(4)})},  // 2 % is 0200
        {16, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The members.

struct Membro {
    std::string nome;
    std::string fraseBanco;
    Tabela cabecalho = cabecalhoNa();
    Tabela detalhe = detalheNa();
    Tabela trailer = trailerNa();
    // Records numbered by a counter, with the invoice and fine records;
    // otherwise one detail per row numbered by the rows.
    bool contado = false;
};

std::vector<Membro> membros() {
    std::vector<Membro> v;

    v.push_back({.nome = "factoring_na", .fraseBanco = "a Factoring NA"});

    v.push_back({
        .nome = "creditpartners",
        .fraseBanco = "o Banco Industrial do Brasil",
        .cabecalho = deriva(cabecalhoNa(), {
            {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
            {80, 94, 'X', coluna("NOME_BANCO", {primeiros(15), upper, S(15), fold})},
            {381, 385, 'X', literal("V.2.6")},
            {386, 394, '9', coluna("NUMERO_REMESSA", {Z(9)})},
        }),
        .detalhe = deriva(detalheNa(), {
            {2, 3, '9', seEntao(cedenteEmpresa, "01", "02")},
            {4, 17, '9', coluna("INSCRICAO_EMPRESA", {primeiros(14), Z(14)})},
            {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
            {63, 79, 'X', nossoNumeroCreditPartners()},
            {83, 83, '9', seEntao(imprimeBoleto, "2", "1")},
            {87, 94, '9', coluna("IDENTIFICADOR_TITULO_BANCO", {primeiros(8), Z(8)})},
            {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {primeiros(2), Z(2)})},
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {148, 149, '9', coluna("ESPECIE_BOLETO", {primeiros(2), Z(2)})},
            {150, 150, 'X', brancos()},
            {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
            {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
            {193, 205, '9', zeros()},
            {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
            {219, 220, '9', seEntao(sacadoEmpresa, "01", "02")},
            {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
            {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
            {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
            {352, 369, 'X', doAvalista("SACADOR_AVALISTA", {primeiros(18), upper, S(18), fold}, Espacos(18))},
            {370, 371, '9', doAvalista("TIPO_INSCRICAO_SAC_AVALISTA", {Z(2)}, Espacos(2))},
            {372, 385, '9', doAvalista("CPF_CNPJ_AVALISTA", {primeiros(14), Z(14)}, Espacos(14))},
            {395, 400, '9', sequencia({Z(6)})},
        }),
        .trailer = deriva(trailerNa(), {{395, 400, '9', sequencia({Z(6)})}}),
        .contado = true,
    });
    return v;
}

LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = m->fraseBanco;
    layout.cabecalho = [m](Remessa& r) {
        r.escreve(m->cabecalho);
        r.contador = 2;
    };
    layout.detalhe = [m](Remessa& r) {
        if (!m->contado) {
            r.escreve(m->detalhe);
            return;
        }
        // Within a row: the detail, then the invoice, then the fine.
        r.escreve(m->detalhe, r.contador++);
        if (!r.linha.nulo("NOTA_SAIDA")) r.escreve(notaCreditPartners(), r.contador++);
        if (r.linha.numero("PORCENTAGEM_MULTA") > 0) r.escreve(multaCreditPartners(), r.contador++);
    };
    layout.trailer = [m](Remessa& r) {
        if (m->contado) {
            r.escreve(m->trailer, r.contador);
            return;
        }
        r.primeiraLinha();
        r.escreve(m->trailer);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresFactoringNaCreditPartners() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        if (m->contado) {
            g.tabelas.push_back({"registro 4", notaCreditPartners(), 400});
            g.tabelas.push_back({"registro 3", multaCreditPartners(), 400});
        }
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
