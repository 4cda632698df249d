// CNAB 400 remittance, Itaú (bank 341): the bank's layout of January 2000 with
// its 444-position variant (rgLayout index 2), and the fund that collects
// through Itaú under the pledged-receivables service code, whose records are
// the lead's with the fields its agreement changes.
#include <memory>
#include <optional>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

const std::string fraseItau = "o Banco Itaú";

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Positions 111–120: the title number's last ten characters, where the
// installment suffix is ("NF123456789-01" gives "3456789-01").
Fonte numeroTituloFinal() {
    return funcao(
        [](const Contexto& c) {
            const std::string numero = c.linha.texto("NUMERO_TITULO");
            const std::size_t n = charCount(numero);
            return n > 10 ? midChars(numero, n - 10 + 1, 10) : numero;
        },
        {S(10)});
}

// Positions 161–173: daily interest in centavos, read as a number and written
// as a whole number of at least thirteen digits.
Fonte moraDiaria() {
    return funcao([](const Contexto& c) {
        return CompletaZeros(inteiroEmDigitos(c.linha.numero("VALOR_MORA_DIARIA")), 13);
    });
}

Fonte aceite() {
    return funcao([](const Contexto& c) { return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N"); });
}

// Positions 353–381: the guarantor, only for accounts that print one.
Fonte sacadorAvalista() {
    return funcao([](const Contexto& c) {
        if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(29);
        return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(29), upper, S(29), fold});
    });
}

// The 444 header names the parent company when the account has one.
Fonte empresaOuMae() {
    return funcao(
        [](const Contexto& c) {
            const Linha& l = c.linha;
            return l.nulo("NOME_EMPRESA_MAE") ? l.texto("NOME_EMPRESA") : l.texto("NOME_EMPRESA_MAE");
        },
        {primeiros(30), S(30)});
}

// ---------------------------------------------------------------------------
// The lead's records (index 1).

const Tabela& cabecalhoItau() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {A(15)})},
        {27, 38, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(12), Z(12)})},
        {39, 46, 'X', brancos()},
        // The company name goes as the account has it: no upper case, no folding.
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), S(30)})},
        {77, 79, '9', literal("341")},
        {80, 94, 'X', literal("BANCO ITAU SA", {A(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheItau() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', literal("04")},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 29, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(12), Z(12)})},
        {30, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {S(25)})},
        {63, 70, '9', coluna("NOSSO_NUMERO", {primeiros(8), Z(8)})},
        {71, 83, '9', zeros()},
        {84, 86, '9', coluna("CARTEIRA_IMPRESSAO", {Z(3)})},
        {87, 107, 'X', brancos()},
        {108, 108, 'X', coluna("TIPO_CARTEIRA", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', numeroTituloFinal()},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR")},  // already 13 digits from the query
        {140, 142, '9', literal("341")},
        {143, 147, '9', zeros()},
        {148, 149, 'X', coluna("ESPECIE_BOLETO", {primeiros(2), Z(2)})},
        {150, 150, 'X', aceite()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, 'X', coluna("INSTRUCAO_1", {primeiros(2), Z(2)})},
        {159, 160, 'X', coluna("INSTRUCAO_2", {primeiros(2), Z(2)})},
        {161, 173, '9', moraDiaria()},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {N(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(30), upper, S(30), fold})},
        {265, 274, 'X', brancos()},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 352, 'X', brancos()},
        {353, 381, 'X', sacadorAvalista()},
        {382, 385, 'X', brancos()},
        {386, 391, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

const Tabela& trailerItau() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The 444-position variant (index 2): the same records, the header with the
// remittance number, the detail with the electronic invoice key before the
// sequence number.

const Tabela& cabecalhoItau444() {
    static const Tabela t = deriva(cabecalhoItau(), {
        {47, 76, 'X', empresaOuMae()},
        {101, 108, 'X', brancos()},
        {109, 110, 'X', literal("MX")},
        {111, 117, '9', coluna("NUMERO_REMESSA", {N(7)})},
        {118, 438, 'X', brancos()},
        {439, 444, '9', literal("000001")},
    });
    return t;
}

const Tabela& detalheItau444() {
    static const Tabela t = deriva(detalheItau(), {
        {395, 438, 'X', coluna("CHAVE_ACESSO_NFE", {S(44)})},
        {439, 444, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    });
    return t;
}

const Tabela& trailerItau444() {
    static const Tabela t = deriva(trailerItau(), {
        {2, 438, 'X', brancos()},
        {439, 444, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    });
    return t;
}

// ---------------------------------------------------------------------------
// A member: its tables, and the 444 ones when it writes index 2.

struct Registros {
    Tabela cabecalho, detalhe, trailer;
};

struct Membro {
    std::string nome;
    std::vector<int> indices;
    Registros r400;
    std::optional<Registros> r444;
};

std::vector<Membro> membros() {
    std::vector<Membro> v;
    v.push_back({"itau_jan00", {1, 2}, {cabecalhoItau(), detalheItau(), trailerItau()},
                 Registros{cabecalhoItau444(), detalheItau444(), trailerItau444()}});

    v.push_back({
        "ubspactual",
        {1},
        {deriva(cabecalhoItau(), {
             {10, 11, '9', literal("18")},
             {12, 26, 'X', literal("CAUCAO RECEBIV ")},
         }),
         deriva(detalheItau(), {
             {63, 70, '9', zeros()},
             // Written from its start and cut at ten: a longer number would
             // push every later field out of the bank's positions.
             {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
             {206, 218, '9', zeros()},
         }),
         trailerItau()},
        std::nullopt,
    });
    return v;
}

LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = m->indices;
    layout.fraseBanco = fraseItau;
    // The whole file is of one width: the index chosen decides it.
    auto registros = [m](const Remessa& r) -> const Registros& {
        return r.indiceLayout() == 2 && m->r444 ? *m->r444 : m->r400;
    };
    layout.cabecalho = [registros](Remessa& r) { r.escreve(registros(r).cabecalho); };
    layout.detalhe = [registros](Remessa& r) { r.escreve(registros(r).detalhe); };
    layout.trailer = [registros](Remessa& r) {
        r.primeiraLinha();
        r.escreve(registros(r).trailer);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresItau() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->r400.cabecalho, 400},
                     {"detalhe", m->r400.detalhe, 400},
                     {"trailer", m->r400.trailer, 400}};
        if (m->r444) {
            g.tabelas.push_back({"cabeçalho 444", m->r444->cabecalho, 444});
            g.tabelas.push_back({"detalhe 444", m->r444->detalhe, 444});
            g.tabelas.push_back({"trailer 444", m->r444->trailer, 444});
        }
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
