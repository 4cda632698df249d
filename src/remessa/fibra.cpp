// CNAB 400 remittance, Banco Fibra (bank 224). Version 3 is the lead; the
// older layout and versions 4 and 5 are its tables with the fields their
// manuals change. Versions 4 and 5 add the fine to the detail and write an
// invoice record (type 4) after the detail of a title linked to an
// electronic invoice.
#include <memory>

#include "core/texto.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

bool comMulta(const Contexto& c) { return c.linha.numero("PORCENTAGEM_MULTA") > 0; }

// Positions 63–73 of versions 4 and 5: the bank's number, only for the wallet
// whose boletos carry it there. The manual takes up to twelve characters into
// the eleven positions; the field keeps the first eleven.
Fonte nossoNumeroDaCarteira(const char* carteira) {
    return funcao([carteira](const Contexto& c) {
        if (CompletaEspacos(c.linha.texto("CARTEIRA_IMPRESSAO"), 1) != carteira) return std::string(11, '0');
        return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(12), upper, Z(11)});
    });
}

Fonte nossoNumero13() { return coluna("NOSSO_NUMERO", {primeiros(13), upper, Z(13)}); }

// Positions 63–107 of version 4 (and 5, which changes the number fields): the
// bank's number twice, and the fine (whether there is one, its percentage,
// its kind).
std::vector<Campo> numeroEMulta() {
    return {
        {63, 73, '9', nossoNumeroDaCarteira("6")},
        {74, 86, '9', nossoNumero13()},
        {87, 89, 'X', brancos()},
        {90, 90, '9', funcao([](const Contexto& c) { return std::string(comMulta(c) ? "2" : "0"); })},
        // The column holds thirteen digits, four of them decimals; one the
        // query delivers shorter still fills the thirteen positions.
        {91, 103, '9', coluna("PORCENTAGEM_MULTA_4C", {Z(13)})},
        {104, 105, '9', funcao([](const Contexto& c) { return std::string(comMulta(c) ? "01" : "00"); })},
        {106, 107, 'X', brancos()},
    };
}

// ---------------------------------------------------------------------------
// The lead layout's records (version 3).

const Tabela& cabecalhoFibra() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 38, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(12)})},
        {39, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 94, 'X', literal("224BANCO FIBRA S/A", {S(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheFibra() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        {18, 29, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(12)})},
        {30, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, '9', literal("00000000")},
        {71, 83, '9', nossoNumero13()},
        {84, 107, 'X', brancos()},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', coluna("CODIGO_BANCO", {primeiros(3), upper, Z(3)})},
        {143, 147, '9', literal("00000")},
        {148, 149, 'X', coluna("ESPECIE_BOLETO", {S(2)})},
        {150, 150, 'X', funcao([](const Contexto& c) {
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {primeiros(2), Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {primeiros(2), Z(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(30), upper, S(30), fold})},
        {265, 274, 'X', brancos()},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 381, 'X', funcao([](const Contexto& c) {
             if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(30);
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(30), upper, S(30), fold});
         })},
        {382, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', literal("0")},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

const Tabela& trailerFibra() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// Electronic invoices (type 4) of versions 4 and 5: room for three, only the
// first filled.
const Tabela& notaFiscalFibra() {
    static const Tabela t = {
        {1, 1, '9', literal("4")},
        {2, 16, 'X', coluna("NOTA_SAIDA", {primeiros(15), S(15)})},
        {17, 29, '9', coluna("VALOR_TOTAL_NOTA_FORMATADO", {Z(13)})},
        {30, 37, 'X', coluna("DATA_EMISSAO_NOTA", {primeiros(8), S(8)})},
        {38, 81, 'X', coluna("CHAVE_ACESSO_NFE", {S(44)})},
        {82, 96, 'X', brancos()},
        {97, 109, '9', zeros()},
        {110, 117, 'X', brancos()},
        {118, 161, 'X', brancos()},
        {162, 176, 'X', brancos()},
        {177, 189, '9', zeros()},
        {190, 197, 'X', brancos()},
        {198, 241, 'X', brancos()},
        {242, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The versions.

struct Versao {
    std::string nome;
    Tabela cabecalho = cabecalhoFibra();
    Tabela detalhe = detalheFibra();
    Tabela trailer = trailerFibra();
    // Invoice records after the details, every record numbered by the count.
    bool notaFiscal = false;
};

Campo sequenciaContada() { return {395, 400, '9', sequencia({Z(6)})}; }

// The rows' numbers leave the invoice records out: numbered by the rows, an
// invoice record would repeat the next detail's number and the trailer would
// not follow the last record. Versions 4 and 5 count their records from the
// first row's number instead, which gives the rows' numbers to a remittance
// without invoices.
Versao comNotaFiscal(Versao v) {
    v.notaFiscal = true;
    v.detalhe = deriva(v.detalhe, {sequenciaContada()});
    v.trailer = deriva(v.trailer, {sequenciaContada()});
    return v;
}

std::vector<Versao> versoes() {
    const Tabela& det = detalheFibra();
    std::vector<Versao> v;

    v.push_back({.nome = "fibra_v3"});

    v.push_back({
        .nome = "fibra",
        .detalhe = deriva(det, {
            {63, 74, '9', coluna("NOSSO_NUMERO", {primeiros(12), upper, Z(12)})},
            {75, 83, '9', zeros()},
            {140, 142, '9', literal("224")},
        }),
    });

    const Tabela v4 = deriva(det, numeroEMulta());
    v.push_back(comNotaFiscal({.nome = "fibra_v4", .detalhe = v4}));

    v.push_back(comNotaFiscal({
        .nome = "fibra_v5",
        .cabecalho = deriva(cabecalhoFibra(), {{27, 46, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {S(20)})}}),
        .detalhe = deriva(v4, {
            {2, 3, '9', coluna("TIPO_INSCRICAO_SACADOR2", {Z(2)})},
            {4, 17, 'X', coluna("INSCRICAO_EMPRESA_SACADOR", {S(14)})},
            {18, 37, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {S(20)})},
            {63, 73, '9', nossoNumeroDaCarteira("D")},
            // Fibra's own titles carry no number here.
            {74, 86, '9', funcao([](const Contexto& c) {
                 if (c.linha.numero("CODIGO_BANCO") == 224) return std::string(13, '0');
                 return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(13), upper, Z(13)});
             })},
        }),
    }));
    return v;
}

LayoutRemessa layoutDe(std::shared_ptr<const Versao> v) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Fibra";
    layout.cabecalho = [v](Remessa& r) {
        r.escreve(v->cabecalho);
        if (v->notaFiscal) r.contador = static_cast<long>(r.linha.inteiro("SEQUENCIAL_LINHA"));
    };
    layout.detalhe = [v](Remessa& r) {
        if (!v->notaFiscal) {
            r.escreve(v->detalhe);
            return;
        }
        r.escreve(v->detalhe, r.contador++);
        if (!r.linha.nulo("NOTA_SAIDA")) r.escreve(notaFiscalFibra(), r.contador++);
    };
    layout.trailer = [v](Remessa& r) {
        r.primeiraLinha();
        r.escreve(v->trailer, r.contador);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresFibra() {
    std::vector<Gerador> lista;
    for (Versao& versao : versoes()) {
        auto v = std::make_shared<const Versao>(std::move(versao));
        Gerador g = geradorDoLayout(v->nome, layoutDe(v));
        g.tabelas = {{"cabeçalho", v->cabecalho, 400}, {"detalhe", v->detalhe, 400}, {"trailer", v->trailer, 400}};
        if (v->notaFiscal) g.tabelas.push_back({"registro 4", notaFiscalFibra(), 400});
        lista.push_back(std::move(g));
    }
    return lista;
}

}  // namespace cob::remessa
