// CNAB 400 remittance of the factoring companies Kobold and ZFAC and of Trend
// Bank, in a form of their own: a header with only the company code, name and
// date, and a detail with the payer block at its end and a five-digit sequence
// number. Kobold is the lead and completes the bank number with the check
// digit the host database computes; ZFAC and Trend Bank are its tables with
// the fields their manuals change.
#include <memory>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/consulta_host.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Kobold's bank number: the stored number followed by its check digit.

namespace sql {

const char* const DigitoKobold =
    "SELECT ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_KOBOLD(:P_NUMERO) DIGITO\r\n"
    "FROM DUAL";

}  // namespace sql

// A title the bank has not numbered yet ("." or "0") goes as it is, without a
// trip to the database. Errors of the database reach the host: a number
// without its digit would be refused by the bank.
std::string numeroComDigito(const Linha& l) {
    const std::string numero = l.texto("NOSSO_NUMERO");
    if (numero == "." || numero == "0") return numero;
    const ResultadoConsulta r = consultaHost().consulta(
        sql::DigitoKobold, {{"P_NUMERO", l.texto("PREFIXO_AGENCIA") + CompletaZeros(l.texto("CONTA_CORRENTE"), 5) +
                                             l.texto("CODIGO_CARTEIRA") + numero}});
    return numero + (r.vazio() ? std::string() : r.valor(0, "DIGITO").toString());
}

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Positions 396–400: the row's sequence number without its first digit.
Fonte sequenciaDaLinha() {
    return funcao([](const Contexto& c) { return midChars(c.linha.texto("SEQUENCIAL_LINHA"), 2, 5); }, {Z(5)});
}

// ZFAC, positions 176–185: the payer's phone, its last ten characters.
Fonte telefone() {
    return funcao([](const Contexto& c) {
        const std::string fone = c.linha.texto("FONE_CLIENTE");
        const std::size_t n = charCount(fone);
        return n <= 10 ? fone : midChars(fone, n - 9, 10);
    });
}

// Trend Bank, positions 71–82: twelve zeros while the bank has not numbered
// the title.
Fonte nossoNumeroTrend() {
    return funcao([](const Contexto& c) {
        const std::string nn = cob::trim(cob::upper(c.linha.texto("NOSSO_NUMERO")));
        if (nn.empty() || nn == "." || nn == "0") return std::string(12, '0');
        return FormataCampo(nn, 'A', 12);
    });
}

// ---------------------------------------------------------------------------
// The lead layout's records (Kobold).

const Tabela& cabecalhoKobold() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 20, 'X', literal("COBRANCA", {S(9)})},
        {21, 32, 'X', brancos()},
        {33, 40, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(8), Z(8)})},
        {41, 47, 'X', brancos()},
        {48, 77, 'X', coluna("NOME_EMPRESA", {primeiros(30), S(30)})},
        {78, 95, 'X', brancos()},
        {96, 101, '9', coluna("DATA_REMESSA", {Z(6)})},
        {102, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheKobold() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 22, 'X', brancos()},
        {23, 30, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(8), Z(8)})},
        {31, 62, 'X', coluna("SEU_NUMERO", {S(32)})},
        {63, 72, '9', valor("NUMERO_BANCO", {primeiros(10), Z(10)})},
        {73, 76, '9', literal("0000")},
        {77, 108, 'X', brancos()},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR_ABERTO", {N(13)})},
        {140, 148, 'X', brancos()},
        {149, 149, '9', coluna("ESPECIE_BOLETO", {primeiros(1), Z(1)})},
        {150, 150, 'X', literal("F")},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 169, '9', zeros()},
        {170, 175, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {176, 185, '9', coluna("NOTA_FISCAL", {Z(10)})},
        {186, 249, 'X', brancos()},
        {250, 262, '9', zeros()},
        {263, 264, 'X', brancos()},
        {265, 278, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {279, 318, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {319, 355, 'X', coluna("ENDERECO_CLIENTE", {primeiros(37), upper, S(37), fold})},
        {356, 370, 'X', coluna("BAIRRO_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {371, 378, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {379, 393, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {394, 395, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {396, 400, '9', sequenciaDaLinha()},
    };
    return t;
}

const Tabela& trailerKobold() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// A member: its tables and its numbering.

struct Membro {
    std::string nome{};
    std::string fraseBanco{};
    Tabela cabecalho = cabecalhoKobold();
    Tabela detalhe = detalheKobold();
    Tabela trailer = trailerKobold();
    bool digitoDoBanco = false;  // the bank number completed by the database
    bool contado = false;        // details numbered by a counter of their own
};

std::vector<Membro> membros() {
    std::vector<Membro> v;

    v.push_back({.nome = "kobold", .fraseBanco = "a Factoring Kobold", .digitoDoBanco = true});

    v.push_back({
        .nome = "zfac",
        .fraseBanco = "a Factoring ZFAC",
        .cabecalho = deriva(cabecalhoKobold(), {
            {48, 77, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        }),
        .detalhe = deriva(detalheKobold(), {
            {31, 62, 'X', coluna("SEU_NUMERO", {primeiros(32), upper, S(32)})},
            {63, 72, '9', literal("0000000000")},
            {73, 108, 'X', brancos()},
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {149, 149, 'X', literal("D")},
            {157, 169, '9', coluna("VALOR_DESCONTO", {Z(13)})},
            // A shorter phone is completed with spaces, so that the fields
            // after it stay in place.
            {176, 185, 'X', telefone()},
            {250, 262, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        }),
    });

    v.push_back({
        .nome = "trend_bank",
        .fraseBanco = "o Banco TrendBank",
        .cabecalho = deriva(cabecalhoKobold(), {
            {12, 20, 'X', literal("COBRANCA", {A(9)})},
            {33, 40, '9', coluna("CODIGO_EMPRESA_BANCO", {N(8)})},
            {48, 77, 'X', coluna("NOME_EMPRESA", {upper, fold, A(30)})},
            {96, 101, '9', coluna("DATA_REMESSA", {N(6)})},
        }),
        .detalhe = deriva(detalheKobold(), {
            {2, 22, '9', zeros()},
            {23, 30, '9', coluna("CODIGO_EMPRESA_BANCO", {N(8)})},
            {31, 62, 'X', coluna("SEU_NUMERO", {upper, A(32)})},
            {63, 70, '9', literal("00000000")},
            {71, 82, 'X', nossoNumeroTrend()},
            {83, 108, 'X', brancos()},
            {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {N(2)})},
            {111, 120, 'X', coluna("NUMERO_TITULO", {upper, A(10)})},
            {121, 126, '9', coluna("DATA_VENCIMENTO", {N(6)})},
            {127, 139, '9', coluna("VALOR", {N(13)})},
            {149, 150, 'X', literal("DF")},
            {151, 156, '9', coluna("DATA_EMISSAO", {N(6)})},
            {157, 169, '9', coluna("VALOR_DESCONTO", {N(13)})},
            {170, 175, '9', coluna("DATA_DESCONTO", {N(6)})},
            {176, 185, 'X', coluna("FONE_CLIENTE", {A(10)})},
            {250, 262, '9', coluna("VALOR_ABATIMENTO", {N(13)})},
            {265, 278, '9', coluna("CPF_CNPJ_CLIENTE", {N(14)})},
            {279, 318, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, A(40), fold})},
            {319, 355, 'X', coluna("ENDERECO_CLIENTE", {primeiros(37), upper, A(37), fold})},
            {356, 370, 'X', coluna("BAIRRO_CLIENTE", {primeiros(15), upper, A(15), fold})},
            {371, 378, '9', coluna("CEP_CLIENTE", {N(8)})},
            {379, 393, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, A(15), fold})},
            {394, 395, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, A(2), fold})},
            {396, 400, '9', sequencia({N(5)})},
        }),
        .trailer = deriva(trailerKobold(), {{395, 400, '9', coluna("TOTAL_LINHAS", {N(6)})}}),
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
    layout.cabecalho = [m](Remessa& r) {
        r.escreve(m->cabecalho);
        r.contador = 2;
    };
    layout.detalhe = [m](Remessa& r) {
        if (m->digitoDoBanco) r.valores["NUMERO_BANCO"] = numeroComDigito(r.linha);
        r.escreve(m->detalhe, m->contado ? r.contador++ : 0);
    };
    layout.trailer = [m](Remessa& r) {
        r.primeiraLinha();
        r.escreve(m->trailer);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresKoboldZfacTrend() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
