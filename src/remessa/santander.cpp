// CNAB 400 remittance, Santander (bank 033): the lead layout and its two
// members, the 2.0 manual (the company's whole 20-character transmission code
// on every detail) and the accounts that came from Banespa. The members are
// the lead's tables with the fields their manuals change.
#include <memory>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

bool temMulta(const Contexto& c) { return c.linha.numero("VALOR_MULTA") > 0; }

// A number written whole with at least `largura` digits, like a "000…" mask.
std::string mascara(double valor, int largura) { return CompletaZeros(inteiroEmDigitos(valor), largura); }

// Positions 383–385: the account's complement. Accounts of nine characters or
// more with their digit carry the letter, the last digit of the account (the
// tenth of the account written in ten digits) and the check digit; shorter
// ones leave the field blank.
Fonte complementoConta(std::string letra) {
    // The lambda keeps its own copy of the letter, so the returned source still has it after this
    // call returns. The lead passes "I" and the Banespa member passes "i".
    return funcao([letra](const Contexto& c) {
        const std::string digito = c.linha.texto("DIGITO_CONTA_CORRENTE");
        // Characters are counted on the trimmed account joined to the trimmed digit. For example,
        // "12345678" with digit "9" makes 9 characters and fills the field, while "1234567" with
        // "9" makes 8 and gives three spaces.
        if (charCount(trim(c.linha.texto("CONTA_CORRENTE")) + trim(digito)) < 9) return Espacos(3);
        // The account is written as a whole number of at least ten digits, so 12345678 becomes
        // "0012345678" and its tenth character is "8". With digit "9", the field reads "I89".
        const std::string contaEmDez = mascara(c.linha.numero("CONTA_CORRENTE"), 10);
        // Only the digit's first character is used, in upper case and padded to one character, so
        // the field stays three wide.
        return letra + midChars(contaEmDez, 10, 1) + CompletaEspacos(cob::upper(leftChars(digito, 1)), 1);
    });
}

// Positions 143–147: the collecting agency, only when the company prints the
// boleto.
Fonte agenciaCobradora() {
    return funcao([](const Contexto& c) {
        // Any value other than 1, including a missing one, writes five zeros.
        if (c.linha.numero("IMPRIME_BOLETO") != 1) return std::string("00000");
        // The prefix and its digit are joined before padding, so "1234" and "5" give "12345".
        return CompletaZeros(c.linha.texto("PREFIXO_AGENCIA") + c.linha.texto("DIGITO_AGENCIA"), 5);
    });
}

// ---------------------------------------------------------------------------
// The lead layout's records.

const Tabela& cabecalhoSantander() {
    // The table is built once on the first call and returned by reference. Each Membro copies it,
    // so changes made by a member never reach the lead.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 46, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(20), Z(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {upper, primeiros(30), S(30), fold})},
        {77, 94, 'X', literal("033SANTANDER", {S(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 116, '9', zeros()},
        {117, 391, 'X', brancos()},
        {392, 394, '9', literal("000")},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheSantander() {
    // The same function-local static holds for the detail table. The columns are read from the row
    // that is current when Remessa::escreve runs.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 29, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(12), Z(12)})},
        {30, 37, '9', coluna("CONTA_CORRENTE", {primeiros(9), Z(9), primeiros(8)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, '9', funcao([](const Contexto& c) { return std::to_string(c.linha.inteiro("NOSSO_NUMERO")); },
                             {primeiros(8), Z(8)})},
        {71, 76, '9', literal("000000")},
        {77, 77, 'X', brancos()},
        {78, 78, '9', funcao([](const Contexto& c) { return std::string(temMulta(c) ? "4" : "0"); })},
        {79, 82, '9', funcao([](const Contexto& c) {
             // The fine code at 78 and this percentage depend on the same test, VALOR_MULTA > 0. A
             // 2% fine becomes 200 and is written "0200".
             return temMulta(c) ? mascara(c.linha.numero("PORCENTAGEM_MULTA") * 100, 4) : std::string("0000");
         })},
        {83, 84, '9', literal("00")},
        {85, 97, '9', zeros()},
        {98, 101, 'X', brancos()},
        {102, 107, '9', literal("000000")},
        {108, 108, '9', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), Z(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("033")},
        {143, 147, '9', agenciaCobradora()},
        {148, 149, '9', coluna("ESPECIE_BOLETO", {primeiros(2), Z(2)})},
        {150, 150, 'X', funcao([](const Contexto& c) {
             // Only the exact text "S" gives "A". Lower case or longer values such as "Sim" give
             // "N".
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
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 381, 'X', funcao([](const Contexto& c) {
             // Thirty spaces keep the record at its width when the guarantor is not printed.
             if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(30);
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(30), upper, S(30), fold});
         })},
        {382, 382, 'X', brancos()},
        {383, 385, 'X', complementoConta("I")},
        {386, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    // This returns the static detail table, shared by every caller.
    return t;
}

// Read from the first row: the frame moves the query back to it.
const Tabela& trailerSantander() {
    // Both count fields take TOTAL_LINHAS. The total value is turned into centavos, so 1234.56
    // becomes 123456 and is written "0000000123456".
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 7, '9', coluna("TOTAL_LINHAS", {Z(6)})},
        {8, 20, '9', funcao([](const Contexto& c) { return mascara(c.linha.numero("VALOR_TOTAL_TITULOS") * 100, 13); })},
        {21, 394, '9', zeros()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The members.

struct Membro {
    // The member's name is the generator name passed to geradorDoLayout.
    std::string nome{};
    // By default every member starts from copies of the lead's tables. A member changes a record
    // only by giving it a deriva with the fields its manual changes.
    Tabela cabecalho = cabecalhoSantander();
    Tabela detalhe = detalheSantander();
    Tabela trailer = trailerSantander();
};

std::vector<Membro> membros() {
    std::vector<Membro> v;

    // The lead keeps all three default tables.
    v.push_back({.nome = "santander"});

    // Version 2.0 replaces the 12-character identification and the 8-digit account at 18–37 with
    // one 20-digit field. The account is then not written anywhere in the detail.
    v.push_back({
        .nome = "santanderV2_0",
        .detalhe = deriva(detalheSantander(),
                          {{18, 37, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(20), Z(20)})}}),
    });

    // The Banespa manual: the transmission code is written whole, the agency
    // is never sent and the totals close on the number of titles.
    v.push_back({
        .nome = "banespa",
        .cabecalho = deriva(cabecalhoSantander(), {
            {27, 46, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(20)})},
            {101, 105, '9', literal("01600")},
            {106, 108, 'X', literal("BPI")},
            {109, 394, 'X', brancos()},
        }),
        .detalhe = deriva(detalheSantander(), {
            {4, 17, '9', coluna("INSCRICAO_EMPRESA", {S(14)})},
            {18, 37, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(20)})},
            {63, 70, '9', coluna("NOSSO_NUMERO", {Z(8)})},
            {143, 147, '9', literal("00000")},
            {383, 385, 'X', complementoConta("i")},
        }),
        .trailer = deriva(trailerSantander(), {
            {2, 7, '9', funcao([](const Contexto& c) { return mascara(c.linha.numero("QTD_TITULOS"), 6); })},
            {21, 394, 'X', brancos()},
        }),
    });
    // The vector is returned by value, so geradoresSantander can move each member out of it.
    return v;
}

// Every lambda holds the shared_ptr. The member's tables therefore live as long as any layout
// callback that writes them.
LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    // This layout has only index 1, the 400-character one.
    layout.indices = {1};
    layout.fraseBanco = "o Banco Santander Banespa";
    layout.cabecalho = [m](Remessa& r) { r.escreve(m->cabecalho); };
    layout.detalhe = [m](Remessa& r) { r.escreve(m->detalhe); };
    layout.trailer = [m](Remessa& r) {
        // The trailer's columns are read from the first row, so the query is moved back there
        // before writing.
        r.primeiraLinha();
        r.escreve(m->trailer);
    };
    // The layout is returned with all three callbacks bound to the same member.
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresSantander() {
    std::vector<Gerador> v;
    // Each member is moved into a shared const object, so its tables are built once and shared by
    // the layout and by g.tabelas.
    for (Membro& membro : membros()) {
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        // The published tables are the member's own copies, each declared 400 characters wide.
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        v.push_back(std::move(g));
    }
    // There is one generator per member, in the order membros() builds them.
    return v;
}

}  // namespace cob::remessa
