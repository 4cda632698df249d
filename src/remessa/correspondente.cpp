// CNAB 400 remittance for the banks whose titles are collected through a
// correspondent (AutBank). One generator writes for every such bank; what it
// writes depends on the bank of the remittance's account, the query's
// parameter CODIGO_BANCO: Banco Original (212), Banco Panamericano (623), Itaú
// (341) or any other. The records of the other banks are the lead tables; the
// three named banks have the lead's tables with the fields their manuals
// change. Banco Original also takes an assignment record (type 2) after every
// detail. Records are numbered by a counter that follows the host's first row.
#include <cmath>

#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// The account's bank.

constexpr long long kOriginal = 212;
constexpr long long kPanamericano = 623;
constexpr long long kItau = 341;

// The query's parameter as the host set it, a number or its text; anything
// that is not a bank number counts as another bank.
long long bancoDaConta(TQuery& linhas) {
    const Valor& p = linhas.ParamByName("CODIGO_BANCO");
    if (p.isNumero()) return std::llround(p.numero());
    if (p.isTexto())
        if (auto n = parseNumber(trim(p.texto()))) return std::llround(*n);
    return -1;
}

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

std::string carteira(const Linha& l) { return CompletaEspacos(l.texto("CARTEIRA_IMPRESSAO"), 1); }
bool carteira6(const Linha& l) { return carteira(l) == "6"; }

Fonte nossoNumero(int n, int largura) { return coluna("NOSSO_NUMERO", {primeiros(n), upper, Z(largura)}); }

// The bank's number for the wallet the company prints (6), zeros otherwise.
Fonte nossoNumeroCarteira6(int n) {
    return funcao([n](const Contexto& c) {
        return carteira6(c.linha) ? aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(n), upper, Z(n)})
                                  : std::string(static_cast<std::size_t>(n), '0');
    });
}

// The company's identification at the correspondent: Banco Original takes it
// as text, the others as a number.
Fonte identificacaoEmpresa(Passo passo) { return coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(20), passo}); }

// Banco Original and Panamericano name the account's bank when the
// correspondent has none.
Fonte nomeDoBancoOuDaConta() {
    return funcao([](const Contexto& c) {
        const char* nome = c.linha.nulo("DESC_BANCO_CORRESPONDENTE") ? "DESC_BANCO" : "DESC_BANCO_CORRESPONDENTE";
        return aplica(c.linha.texto(nome), {A(18)});
    });
}

// Fine block: code 2 (percentage), the rate with four decimals in thirteen
// digits, "01"; blank for a title without a fine.
Fonte multa() {
    return funcao([](const Contexto& c) {
        if (c.linha.numero("PORCENTAGEM_MULTA") <= 0) return Espacos(18);
        return "2" + aplica(c.linha.texto("PORCENTAGEM_MULTA_4C"), {primeiros(13), upper, Z(13)}) + "01" + "  ";
    });
}

// ---------------------------------------------------------------------------
// The records of any other bank (the lead tables).

const Tabela& cabecalhoCorrespondente() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA       ")},
        {27, 46, '9', identificacaoEmpresa(Z(20))},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 94, 'X', coluna("DESC_BANCO_CORRESPONDENTE", {A(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheCorrespondente() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 37, '9', identificacaoEmpresa(Z(20))},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        // The bank-number block: the correspondent's number of a printed
        // title, and Bradesco's number of a title it collects.
        {63, 70, '9', nossoNumeroCarteira6(8)},
        {71, 83, 'X', funcao([](const Contexto& c) {
             if (c.linha.inteiro("CODIGO_BANCO") != 237) return Espacos(13);
             return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(13), upper, Z(13)});
         })},
        {84, 107, 'X', brancos()},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', coluna("CODIGO_BANCO")},  // the title's bank, as delivered
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', funcao([](const Contexto& c) {
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {Z(2)})},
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
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {upper, A(30), fold});
         })},
        {382, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', coluna("MOEDA", {Z(1)})},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& trailerCorrespondente() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Banco Original: the title was assigned to the bank (type 2).
const Tabela& registroCessao() {
    static const Tabela t = {
        {1, 1, '9', literal("2")},
        {2, 2, '9', literal("0")},
        {3, 38, 'X', literal("Credito cedido ao Banco Original S/A")},
        {39, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The named banks.

struct Variante {
    Tabela cabecalho;
    Tabela detalhe;
    bool cessao = false;  // the assignment record after every detail
};

// Banco Original and Panamericano share the bank-number block with the fine.
const std::vector<Campo>& blocoComMulta() {
    static const std::vector<Campo> v = {
        {63, 73, '9', nossoNumeroCarteira6(11)},
        {74, 89, 'X', brancos()},
        {90, 107, 'X', multa()},
    };
    return v;
}

const Variante& outrosBancos() {
    static const Variante v{cabecalhoCorrespondente(), detalheCorrespondente()};
    return v;
}

const Variante& itau() {
    static const Variante v{
        cabecalhoCorrespondente(),
        deriva(detalheCorrespondente(), {
            {63, 70, '9', literal("00000000")},
            {71, 83, 'X', nossoNumero(8, 13)},
            {108, 108, 'X', literal("A")},
            {394, 394, '9', literal("1")},
        }),
    };
    return v;
}

const Variante& panamericano() {
    static const Variante v{
        deriva(cabecalhoCorrespondente(), {{77, 94, 'X', nomeDoBancoOuDaConta()}}),
        deriva(detalheCorrespondente(), blocoComMulta()),
    };
    return v;
}

const Variante& original() {
    static const Variante v{
        deriva(panamericano().cabecalho, {{27, 46, 'X', identificacaoEmpresa(S(20))}}),
        deriva(panamericano().detalhe, {
            {18, 37, 'X', identificacaoEmpresa(S(20))},
            {394, 394, '9', literal("1")},
        }),
        true,
    };
    return v;
}

const Variante& varianteDo(long long banco) {
    switch (banco) {
    case kOriginal: return original();
    case kPanamericano: return panamericano();
    case kItau: return itau();
    default: return outrosBancos();
    }
}

const Variante& varianteDa(const Remessa& r) { return varianteDo(std::stoll(r.valores.at("BANCO_DA_CONTA"))); }

LayoutRemessa layoutCorrespondente() {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco informado";
    layout.cabecalho = [](Remessa& r) {
        r.valores["BANCO_DA_CONTA"] = std::to_string(bancoDaConta(r.linhas));
        r.escreve(varianteDa(r).cabecalho);
        // The first detail takes the first row's own sequence number.
        r.contador = static_cast<long>(r.linha.inteiro("SEQUENCIAL_LINHA"));
    };
    layout.detalhe = [](Remessa& r) {
        const Variante& v = varianteDa(r);
        r.escreve(v.detalhe, r.contador++);
        if (v.cessao) r.escreve(registroCessao(), r.contador++);
    };
    layout.trailer = [](Remessa& r) { r.escreve(trailerCorrespondente(), r.contador); };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresCorrespondente() {
    Gerador g = geradorDoLayout("correspondente_autbank", layoutCorrespondente());
    g.tabelas = {
        {"cabeçalho", outrosBancos().cabecalho, 400},
        {"cabeçalho 623", panamericano().cabecalho, 400},
        {"cabeçalho 212", original().cabecalho, 400},
        {"detalhe", outrosBancos().detalhe, 400},
        {"detalhe 341", itau().detalhe, 400},
        {"detalhe 623", panamericano().detalhe, 400},
        {"detalhe 212", original().detalhe, 400},
        {"registro 2", registroCessao(), 400},
        {"trailer", trailerCorrespondente(), 400},
    };
    std::vector<Gerador> v;
    v.push_back(std::move(g));
    return v;
}

}  // namespace cob::remessa
