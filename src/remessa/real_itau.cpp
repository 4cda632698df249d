// CNAB 400 remittance, Banco Real (bank 356) and the first Itaú generator
// (bank 341). Both write from a query of their own that the host builds with
// the values already in the bank's format (Q_ArquivoReal, Q_ArquivoItau), so
// most fields are the column as delivered; neither looks at the layout choice:
// the bank has no other layout for these accounts.
#include <memory>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Characters `inicio` to `inicio + n - 1` of a column, padded with zeros: the
// company's CNPJ goes in three pieces (root, branch, check digits).
Fonte trecho(std::string nomeColuna, std::size_t inicio, int n) {
    return funcao([nomeColuna = std::move(nomeColuna), inicio, n](const Contexto& c) {
        return midChars(c.linha.texto(nomeColuna), inicio, static_cast<std::size_t>(n));
    }, {Z(n)});
}

// ---------------------------------------------------------------------------
// Banco Real.

const Tabela& cabecalhoReal() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 26, 'X', literal("1REMESSA01COBRANCA", {S(25)})},
        {27, 27, '9', literal("0")},
        {28, 31, '9', coluna("AGENCIA")},
        {32, 32, '9', literal("0")},
        {33, 39, 'X', coluna("CONTA", {S(7)})},
        {40, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 79, '9', literal("356")},
        {80, 94, 'X', literal("BANCO REAL", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 108, 'X', literal("01600BPI")},
        {109, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheReal() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', literal("02")},
        {4, 11, '9', trecho("CNPJ_EMPRESA", 1, 8)},
        {12, 15, '9', trecho("CNPJ_EMPRESA", 9, 4)},
        {16, 17, '9', trecho("CNPJ_EMPRESA", 13, 2)},
        {18, 18, '9', literal("0")},
        {19, 22, '9', coluna("AGENCIA")},
        {23, 23, '9', literal("0")},
        {24, 30, 'X', coluna("CONTA", {S(7)})},
        {31, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEQUENCIAL_TITULO_RECEBER", {S(25)})},
        {63, 64, '9', literal("00")},
        // The bank's number comes blank-padded on the left; a shorter one is
        // still read by the bank as the same number when zeros fill it.
        {65, 71, '9', coluna("NUMERO_TITULO_BANCO")},
        {72, 72, '9', literal("1")},
        {73, 74, '9', literal("00")},
        {75, 75, '9', literal("0")},
        {76, 88, '9', zeros()},
        {89, 95, 'X', brancos()},
        {96, 104, '9', zeros()},
        {105, 107, 'X', brancos()},
        {108, 108, '9', coluna("CARTEIRA")},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA")},
        {111, 120, 'X', coluna("NUMERO_TITULO", {S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO")},
        {127, 139, '9', coluna("VALOR")},
        {140, 142, '9', literal("356")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("07")},
        {150, 150, 'X', literal("A")},
        {151, 156, '9', coluna("DATA_EMISSAO")},
        {157, 158, '9', literal("00")},
        {159, 160, 'X', brancos()},
        {161, 161, '9', literal("0")},
        {162, 173, '9', coluna("MORA_DIARIA")},
        {174, 179, '9', coluna("DATA_DESCONTO")},
        {180, 192, '9', coluna("DESCONTO")},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("ABATIMENTO")},
        {219, 220, '9', coluna("TIPO_INSCRICAO")},
        {221, 234, '9', coluna("CNPJ", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL", {S(40)})},
        {275, 314, 'X', coluna("ENDERECO", {S(40)})},
        {315, 326, 'X', coluna("BAIRRO", {S(12)})},
        {327, 334, 'X', coluna("CEP", {S(8)})},
        {335, 349, 'X', coluna("CIDADE", {S(15)})},
        {350, 351, 'X', coluna("UF", {S(2)})},
        {352, 391, 'X', brancos()},
        {392, 392, '9', literal("0")},
        {393, 394, '9', literal("07")},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA")},
    };
    return t;
}

// The messages of the title (type 8), right after its detail.
const Tabela& mensagemReal() {
    static const Tabela t = {
        {1, 1, '9', literal("8")},
        {2, 3, '9', literal("10")},
        {4, 7, '9', coluna("AGENCIA")},
        {8, 8, '9', literal("0")},
        {9, 15, 'X', coluna("CONTA", {S(7)})},
        {16, 25, 'X', coluna("NUMERO_TITULO", {S(10)})},
        {26, 94, 'X', coluna("MENSAGEM1", {S(69)})},  // daily interest; a space when there is none
        {95, 95, '9', literal("3")},
        {96, 164, 'X', coluna("MENSAGEM2", {S(69)})},  // protest
        {165, 165, '9', literal("3")},
        {166, 375, 'X', brancos()},
        {376, 391, 'X', brancos()},
        {392, 394, '9', literal("000")},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA2")},
    };
    return t;
}

const Tabela& trailerReal() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 7, '9', coluna("QUANTIDADE_TITULOS")},
        {8, 20, '9', coluna("VALOR_TOTAL")},
        {21, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS")},
    };
    return t;
}

LayoutRemessa layoutReal() {
    LayoutRemessa layout;
    layout.verificaLayout = false;
    layout.conjunto = &TF_ArquivoRemessaDetalhe::Q_ArquivoReal;
    layout.nomeConjunto = "Q_ArquivoReal";
    layout.cabecalho = [](Remessa& r) { r.escreve(cabecalhoReal()); };
    // The query also delivers the break between the two records as a column
    // (QUEBRA: CR, LF and the message record's type "8"). The records are
    // written one by one instead, each ended by the file's CR LF: the bytes
    // are the same, and a break delivered otherwise (LF alone, empty) cannot
    // leave the bank a record of the wrong width.
    layout.detalhe = [](Remessa& r) {
        r.escreve(detalheReal());
        r.escreve(mensagemReal());
    };
    layout.trailer = [](Remessa& r) {
        r.primeiraLinha();
        r.escreve(trailerReal());
    };
    return layout;
}

// ---------------------------------------------------------------------------
// Itaú, first layout.

const Tabela& cabecalhoItau() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 30, '9', literal("0504")},
        {31, 32, '9', literal("00")},
        {33, 37, 'X', coluna("CONTA", {S(5)})},
        {38, 38, '9', coluna("DIGITO_CONTA_CORRENTE", {Z(1)})},
        {39, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {S(30)})},
        {77, 79, '9', literal("341")},
        {80, 94, 'X', literal("BANCO ITAU SA", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheItau() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', literal("02")},
        {4, 17, '9', coluna("INSCRICAO", {Z(14)})},
        {18, 21, '9', coluna("PREFIXO_AGENCIA")},
        {22, 23, '9', literal("00")},
        {24, 28, 'X', coluna("CONTA", {S(5)})},
        {29, 29, '9', coluna("DIGITO_CONTA_CORRENTE", {Z(1)})},
        {30, 33, 'X', brancos()},
        {34, 37, '9', literal("0000")},
        {38, 62, 'X', coluna("SEQUENCIAL_TITULO_RECEBER", {S(25)})},
        {63, 70, 'X', coluna("NUMERO_TITULO_BANCO", {S(8)})},
        {71, 83, '9', zeros()},
        {84, 86, '9', coluna("CARTEIRA")},
        {87, 107, 'X', brancos()},
        {108, 108, '9', coluna("TIPO_CARTEIRA")},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA")},
        {111, 120, 'X', coluna("NUMERO_TITULO")},
        {121, 126, '9', coluna("DATA_VENCIMENTO")},
        {127, 139, '9', coluna("VALOR")},
        {140, 142, '9', literal("341")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', literal("N")},
        {151, 156, '9', coluna("DATA_EMISSAO")},
        {157, 158, '9', literal("81")},
        {159, 160, '9', literal("05")},
        {161, 173, 'X', brancos()},
        {174, 179, '9', coluna("DATA_DESCONTO")},
        {180, 192, '9', coluna("DESCONTO")},
        {193, 205, '9', zeros()},
        {206, 218, '9', zeros()},
        {219, 220, '9', coluna("TIPO_INSCRICAO")},
        {221, 234, '9', coluna("CNPJ", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL", {S(40)})},
        {275, 314, 'X', coluna("ENDERECO", {S(40)})},
        {315, 326, 'X', coluna("BAIRRO", {S(12)})},
        {327, 334, 'X', coluna("CEP", {S(8)})},
        {335, 349, 'X', coluna("CIDADE", {S(15)})},
        {350, 351, 'X', coluna("UF", {S(2)})},
        {352, 391, 'X', brancos()},
        {392, 393, '9', literal("05")},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA")},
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

LayoutRemessa layoutItau() {
    LayoutRemessa layout;
    layout.verificaLayout = false;
    layout.conjunto = &TF_ArquivoRemessaDetalhe::Q_ArquivoItau;
    layout.nomeConjunto = "Q_ArquivoItau";
    layout.cabecalho = [](Remessa& r) { r.escreve(cabecalhoItau()); };
    layout.detalhe = [](Remessa& r) { r.escreve(detalheItau()); };
    layout.trailer = [](Remessa& r) {
        r.primeiraLinha();
        r.escreve(trailerItau());
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresRealItau() {
    std::vector<Gerador> v;

    Gerador real = geradorDoLayout("real", layoutReal());
    real.tabelas = {{"cabeçalho", cabecalhoReal(), 400},
                    {"detalhe", detalheReal(), 400},
                    {"mensagem", mensagemReal(), 400},
                    {"trailer", trailerReal(), 400}};
    v.push_back(std::move(real));

    Gerador itau = geradorDoLayout("itau", layoutItau());
    itau.tabelas = {{"cabeçalho", cabecalhoItau(), 400}, {"detalhe", detalheItau(), 400}, {"trailer", trailerItau(), 400}};
    v.push_back(std::move(itau));
    return v;
}

}  // namespace cob::remessa
