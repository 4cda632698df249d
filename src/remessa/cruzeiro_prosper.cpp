// CNAB 400 remittance, Banco Cruzeiro do Sul and Banco Prosper. Cruzeiro do
// Sul is the lead; Prosper's tables are the lead's with the fields its manual
// changes. The header names no bank; the detail carries the collecting bank's
// code (237 for Cruzeiro do Sul, zeros for Prosper). One detail per row,
// numbered by the row's SEQUENCIAL_LINHA; the trailer takes TOTAL_LINHAS of
// the first row.
#include <memory>

#include "core/texto.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Cruzeiro do Sul reads interest, discount and abatement as amounts in reais
// (the form of accounts that print through the outside boleto component) and
// writes them in centavos, thirteen digits.
Fonte centavos13(std::string coluna) {
    return funcao([coluna](const Contexto& c) { return inteiroEmDigitos(c.linha.numero(coluna) * 100); }, {Z(13)});
}

Fonte aceite() {
    return funcao([](const Contexto& c) {
        return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N");
    });
}

// The guarantor is printed only when the account asks for it.
Fonte sacadorAvalista() {
    return funcao([](const Contexto& c) {
        if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(30);
        return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(30), upper, S(30), fold});
    });
}

// ---------------------------------------------------------------------------
// The lead layout's records (Cruzeiro do Sul).

const Tabela& cabecalhoCruzeiro() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 26, 'X', brancos()},
        {27, 38, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(12)})},
        {39, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {upper, primeiros(30), S(30), fold})},
        {77, 94, 'X', brancos()},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 108, 'X', brancos()},
        {109, 120, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(12), Z(12)})},
        {121, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheCruzeiro() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, 'X', brancos()},
        {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        {18, 29, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(12)})},
        {30, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {upper, A(25)})},
        {63, 74, '9', coluna("NOSSO_NUMERO", {Z(12)})},
        {75, 82, 'X', brancos()},
        {83, 85, '9', literal("237")},
        {86, 106, 'X', brancos()},
        {107, 108, '9', coluna("CARTEIRA_IMPRESSAO", {primeiros(2), Z(2)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("SEQUENCIAL_TITULO_RECEBER", {primeiros(10), S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {N(13)})},
        {140, 147, 'X', brancos()},
        {148, 149, '9', coluna("ESPECIE_BOLETO", {primeiros(2), Z(2)})},
        {150, 150, 'X', aceite()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {primeiros(2), Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {primeiros(2), Z(2)})},
        {161, 173, '9', centavos13("VALOR_MORA_DIARIA")},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', centavos13("VALOR_DESCONTO")},
        {193, 205, 'X', brancos()},
        {206, 218, '9', centavos13("VALOR_ABATIMENTO")},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(30), upper, S(30), fold})},
        {265, 274, 'X', brancos()},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 381, 'X', sacadorAvalista()},
        {382, 385, 'X', brancos()},
        {386, 391, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

const Tabela& trailer() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The members.

struct Membro {
    std::string nome;
    std::string fraseBanco;
    Tabela cabecalho = cabecalhoCruzeiro();
    Tabela detalhe = detalheCruzeiro();
};

std::vector<Membro> membros() {
    std::vector<Membro> v;
    v.push_back({.nome = "cruzeirodosul", .fraseBanco = "o Banco Cruzeiro do Sul"});

    // Prosper writes the company name as it comes (upper case, no folding),
    // sends the amounts as the query delivers them and never a guarantor.
    v.push_back({
        .nome = "prosper",
        .fraseBanco = "o Banco Prosper",
        .cabecalho = deriva(cabecalhoCruzeiro(), {
            {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper})},
            {109, 110, '9', coluna("USO_BANCO_COBRANCA", {Z(2)})},
            {111, 122, '9', literal("000000000000")},
            {123, 394, 'X', brancos()},
        }),
        .detalhe = deriva(detalheCruzeiro(), {
            {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
            {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
            {63, 74, 'X', coluna("NOSSO_NUMERO", {primeiros(12), upper, S(12)})},
            {83, 85, '9', literal("000")},
            {107, 108, '9', coluna("CARTEIRA_IMPRESSAO", {Z(2)})},
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {148, 149, '9', literal("01")},
            {150, 150, 'X', coluna("ACEITE_COBRANCA", {primeiros(1), upper, S(1)})},
            {157, 158, '9', literal("00")},
            {159, 160, '9', literal("00")},
            {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
            {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
            {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
            {352, 381, 'X', brancos()},
        }),
    });
    return v;
}

LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = m->fraseBanco;
    layout.cabecalho = [m](Remessa& r) { r.escreve(m->cabecalho); };
    layout.detalhe = [m](Remessa& r) { r.escreve(m->detalhe); };
    layout.trailer = [](Remessa& r) {
        r.primeiraLinha();
        r.escreve(trailer());
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresCruzeiroProsper() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", trailer(), 400}};
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
