// CNAB 400 remittance, Banco do Nordeste (bank 004) and Banestes (bank 021).
// The two manuals share nothing beyond the CNAB 400 frame, so each bank has
// tables of its own. Banco do Nordeste writes one detail per row, numbered by
// the row's SEQUENCIAL_LINHA, and a trailer with TOTAL_LINHAS of the first row;
// Banestes numbers its records itself, because a title with a guarantor sent
// with instruction 24 takes a second type 1 record.
#include <cmath>
#include <cstdio>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// A null reads 0 and counts as "does not print". A text that is not a number throws. Both banks
// use this test.
bool imprimeSacadorAvalista(const Linha& l) { return l.numero("IMPRIME_SACADOR_AVALISTA") == 1; }


// ---------------------------------------------------------------------------
// Banco do Nordeste.

// The fine in whole percent: the bank has two digits for it and drops the
// fraction (2.75 % goes as 02).
std::string percentualInteiro(double percentual) {
    // Infinity or NaN would print as letters under %.0f; this gives "0" instead.
    if (!std::isfinite(percentual)) return "0";
    // trunc drops the fraction toward zero: 2.75 gives 2, and -0.5 gives -0.0.
    double inteiro = std::trunc(percentual);
    // -0.0 compares equal to 0, and assigning 0 turns it into positive zero.
    if (inteiro == 0) inteiro = 0;  // no "-0" for a fraction below zero
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.0f", inteiro);
    return texto;
}

const Tabela& cabecalhoNordeste() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA       ")},
        {27, 46, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(14), S(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {upper, primeiros(30), S(30), fold})},
        {77, 94, 'X', literal("004B.DO NORDESTE", {S(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheNordeste() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 17, 'X', brancos()},
        {18, 31, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(14), S(14)})},
        {32, 33, '9', funcao([](const Contexto& c) {
             // The text is cut to two characters, then zero-padded: 2.75 gives "2" and then "02",
             // and 150 gives "150" and then "15".
             return percentualInteiro(c.linha.numero("PORCENTAGEM_MULTA"));
         }, {primeiros(2), Z(2)})},
        {34, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, '9', coluna("NOSSO_NUMERO", {primeiros(8), Z(8)})},
        {71, 80, '9', zeros()},
        {81, 86, '9', literal("000000")},
        {87, 99, '9', zeros()},
        {100, 107, 'X', brancos()},
        {108, 108, '9', coluna("CARTEIRA_REMESSA", {primeiros(1), Z(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("000")},
        {143, 146, '9', literal("0000")},
        {147, 147, 'X', brancos()},
        {148, 149, '9', coluna("ESPECIE_BOLETO", {primeiros(2), Z(2)})},
        // The bank's code for a bill without acceptance is B.
        {150, 150, 'X', funcao([](const Contexto& c) {
             // Only an exact "S" gives A. "s", a null (read as "") or any other value gives B.
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "B");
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
        {352, 391, 'X', funcao([](const Contexto& c) {
             // The forty positions stay blank unless the account prints a guarantor. Otherwise the
             // name is shaped like the payer's text fields.
             if (!imprimeSacadorAvalista(c.linha)) return Espacos(40);
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(40), upper, S(40), fold});
         })},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', coluna("MOEDA", {Z(1)})},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

const Tabela& trailerNordeste() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

LayoutRemessa layoutNordeste() {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco do Nordeste";
    layout.cabecalho = [](Remessa& r) { r.escreve(cabecalhoNordeste()); };
    // The detail has no counter of its own: positions 395–400 come from the row's
    // SEQUENCIAL_LINHA, so the query's numbering must already count the header as 1.
    layout.detalhe = [](Remessa& r) { r.escreve(detalheNordeste()); };
    layout.trailer = [](Remessa& r) {
        // After the last detail the dataset may be past its end, where Linha reads every column as
        // null. This comes before the write so the trailer reads its total from a row.
        r.primeiraLinha();
        r.escreve(trailerNordeste());
    };
    return layout;
}

// ---------------------------------------------------------------------------
// Banestes.

// TIPO_CNPJ_REMESSA "E" sends the company's own registration; any other value
// sends the branch's, and the correspondent bank's name in the header.
bool cnpjDaEmpresa(const Linha& l) { return l.texto("TIPO_CNPJ_REMESSA") == "E"; }

// The column is chosen row by row when the field is written, so one file can mix both kinds. The
// two names are kept as raw pointers, and every caller passes string literals.
Fonte daEmpresaOuDaAgencia(const char* daEmpresa, const char* daAgencia, std::vector<Passo> passos) {
    return funcao([daEmpresa, daAgencia](const Contexto& c) {
        return c.linha.texto(cnpjDaEmpresa(c.linha) ? daEmpresa : daAgencia);
    }, std::move(passos));
}

// A null percentage reads 0, so a null, zero or negative fine all count as none.
bool semMulta(const Linha& l) { return l.numero("PORCENTAGEM_MULTA") <= 0; }

// A guarantor sent with instruction 24 goes in a second type 1 record.
bool registraSacadorAvalista(const Linha& l) {
    // Both conditions are needed. A guarantor printed under another instruction stays only in
    // positions 93–107 of the detail.
    return imprimeSacadorAvalista(l) && l.texto("CODIGO_INSTRUCAO_COBRANCA") == "24";
}

// Positions 1–37 and 83–139 are the same in both type 1 records but for the
// registration (2–17), the fine (73–82) and the guarantor block (93–107).
Campo empresaNoBanco() { return {18, 28, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(11), Z(11)})}; }
// Each helper builds a fresh Campo, so the detail and the guarantor record cannot drift apart in
// these three fields.
Campo seuNumero() { return {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})}; }
Campo nossoNumero() { return {63, 72, '9', coluna("NOSSO_NUMERO", {primeiros(10), upper, Z(10)})}; }

// The name in positions 47–76 comes from NOME_EMPRESA or NOME_BANCO, depending on
// TIPO_CNPJ_REMESSA.
const Tabela& cabecalhoBanestes() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 37, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(11), Z(11)})},
        {38, 46, 'X', brancos()},
        {47, 76, 'X', daEmpresaOuDaAgencia("NOME_EMPRESA", "NOME_BANCO", {primeiros(30), upper, S(30), fold})},
        {77, 79, '9', literal("021")},
        {80, 94, 'X', literal("BANESTES", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheBanestes() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', daEmpresaOuDaAgencia("TIPO_INSCRICAO_SACADOR", "TIPO_INSCRICAO_AGENCIA", {primeiros(2), Z(2)})},
        {4, 17, '9', daEmpresaOuDaAgencia("INSCRICAO_EMPRESA", "INSCRICAO_AGENCIA", {primeiros(14), Z(14)})},
        empresaNoBanco(),
        {29, 37, 'X', brancos()},
        seuNumero(),
        nossoNumero(),
        {73, 82, '9', funcao([](const Contexto& c) {
             // Without a fine the whole ten positions are zeros.
             if (semMulta(c.linha)) return std::string(10, '0');
             // With a fine, a "1" flag is followed by nine characters of the formatted percentage,
             // zero-padded, which fills positions 73–82 exactly.
             return "1" + aplica(c.linha.texto("PORCENTAGEM_MULTA_CHAR"), {primeiros(9), Z(9)});
         })},
        {83, 88, 'X', brancos()},
        {89, 92, '9', literal("0000")},
        {93, 107, 'X', funcao([](const Contexto& c) {
             // Fifteen blanks when no guarantor is printed; otherwise a one-digit registration
             // type plus fourteen digits of registration fill the fifteen positions.
             if (!imprimeSacadorAvalista(c.linha)) return Espacos(15);
             return aplica(c.linha.texto("TIPO_INSCRICAO_EMPRESA"), {primeiros(1), Z(1)}) +
                    aplica(c.linha.texto("INSCRICAO_EMPRESA"), {primeiros(14), Z(14)});
         })},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {primeiros(2), Z(2)})},
        {111, 120, '9', coluna("NUMERO_TITULO", {Z(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', coluna("CODIGO_BANCO", {Z(3)})},
        {143, 147, '9', funcao([](const Contexto& c) {
             // Only exactly 1 gives "00501". A null reads 0 and gives zeros.
             return std::string(c.linha.numero("IMPRIME_BOLETO") == 1 ? "00501" : "00000");
         })},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', funcao([](const Contexto& c) {
             // Only the first character is compared, after upper-casing, so "s" and "Sim" both
             // give A. Nordeste, by contrast, needs an exact "S".
             return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "A" : "N");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {Z(2)})},
        {161, 161, '9', literal("0")},
        {162, 173, '9', aPartirDoSegundo("VALOR_MORA_DIARIA", 13)},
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
        {352, 391, 'X', brancos()},
        {392, 393, '9', literal("00")},
        {394, 394, '9', literal("0")},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// The guarantor's record: a second type 1 record, after the title's detail.
const Tabela& sacadorAvalistaBanestes() {
    // The title's identification fields (1–139) are repeated so the bank can pair this record with
    // the detail before it. Positions 73–82 split into a fine flag and VALOR_MULTA_FORMATADO.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {primeiros(2), Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {primeiros(14), Z(14)})},
        empresaNoBanco(),
        {29, 37, 'X', brancos()},
        seuNumero(),
        nossoNumero(),
        {73, 73, '9', funcao([](const Contexto& c) { return std::string(semMulta(c.linha) ? "0" : "1"); })},
        {74, 82, '9', aPartirDoSegundo("VALOR_MULTA_FORMATADO", 10)},
        {83, 88, 'X', brancos()},
        {89, 92, '9', literal("0000")},
        {93, 107, 'X', brancos()},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {primeiros(2), Z(2)})},
        {111, 120, '9', coluna("NUMERO_TITULO", {Z(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 179, 'X', coluna("SACADOR_AVALISTA", {primeiros(40), upper, S(40), fold})},
        {180, 219, 'X', coluna("LOGRADOURO_SACADOR", {primeiros(40), upper, S(40), fold})},
        {220, 231, 'X', coluna("BAIRRO_SACADOR", {primeiros(12), upper, S(12), fold})},
        {232, 239, '9', coluna("CEP_SACADOR", {primeiros(8), fold, Z(8)})},
        {240, 254, 'X', coluna("CIDADE_SACADOR", {primeiros(15), upper, S(15), fold})},
        {255, 256, 'X', coluna("ESTADO_SACADOR", {primeiros(2), upper, S(2), fold})},
        {257, 258, '9', coluna("TIPO_INSCRICAO_EMPRESA", {primeiros(2), Z(2)})},
        {259, 272, '9', coluna("INSCRICAO_EMPRESA", {primeiros(14), Z(14)})},
        {273, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& trailerBanestes() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    // The trailer reads no row column, only its literal and the counter, so no rewind of the
    // dataset is needed before it.
    return t;
}

LayoutRemessa layoutBanestes() {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Banestes";
    layout.cabecalho = [](Remessa& r) {
        r.escreve(cabecalhoBanestes());
        // The header is record 1 by its literal, so the first detail takes 2.
        r.contador = 2;
    };
    layout.detalhe = [](Remessa& r) {
        // Post-increment gives this record the current number and the next record the one after
        // it. Trace: header 1, title A's detail 2, A's guarantor 3, title B's detail 4, trailer 5.
        r.escreve(detalheBanestes(), r.contador++);
        if (registraSacadorAvalista(r.linha)) r.escreve(sacadorAvalistaBanestes(), r.contador++);
    };
    // The counter is passed without incrementing: it already holds the number after the last
    // record written.
    layout.trailer = [](Remessa& r) { r.escreve(trailerBanestes(), r.contador); };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresNordesteBanestes() {
    Gerador nordeste = geradorDoLayout("banconordeste", layoutNordeste());
    // The tabelas list exposes the same static tables the layout writes, each 400 positions wide.
    nordeste.tabelas = {{"cabeçalho", cabecalhoNordeste(), 400},
                        {"detalhe", detalheNordeste(), 400},
                        {"trailer", trailerNordeste(), 400}};

    Gerador banestes = geradorDoLayout("banestes", layoutBanestes());
    // The guarantor record is listed too, although only some titles write it.
    banestes.tabelas = {{"cabeçalho", cabecalhoBanestes(), 400},
                        {"detalhe", detalheBanestes(), 400},
                        {"sacador avalista", sacadorAvalistaBanestes(), 400},
                        {"trailer", trailerBanestes(), 400}};

    std::vector<Gerador> lista;
    lista.push_back(std::move(nordeste));
    lista.push_back(std::move(banestes));
    return lista;
}

}  // namespace cob::remessa
