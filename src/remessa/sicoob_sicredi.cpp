// Remittance of the credit-union banks: Sicoob (756), CNAB 400 on index 1 and
// the Febraban CNAB 240 records on index 0, and Sicredi (748), CNAB 400 with
// its message, guarantor and discount records, in two versions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "core/variant.h"
#include "remessa/cnab240.h"
#include "remessa/consulta_host.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Rules both banks share.

bool imprimeAvalista(const Linha& l) { return l.numero("IMPRIME_SACADOR_AVALISTA") == 1; }

// A number written through a mask of zeros ("000000"): rounded to a whole
// number, at least `largura` digits, never cut.
std::string mascaraZeros(double valor, int largura) {
    // llround rounds half away from zero, so 249.5 becomes 250 and -2.5 becomes -3.
    const long long n = std::llround(valor);
    // The sign is removed before padding and put back in front, so -5 with width 3 becomes "-005"
    // and not "0-5".
    const std::string digitos = CompletaZeros(std::to_string(n < 0 ? -n : n), largura);
    return n < 0 ? "-" + digitos : digitos;
}

std::string ultimosCaracteres(const std::string& texto, std::size_t n) {
    // The length is counted in characters, not bytes, so accented letters count once.
    const std::size_t total = charCount(texto);
    // For example, "1234567" with n = 5 takes five characters from the third and gives "34567".
    // Text of n characters or fewer comes back unchanged.
    return total <= n ? texto : midChars(texto, total - n + 1, n);
}

// ---------------------------------------------------------------------------
// Sicoob. An account may remit in its guarantor's name (TIPO_CNPJ_REMESSA
// "S"): the company identification then carries the guarantor's.

bool remeteComoAvalista(const Linha& l) { return l.texto("TIPO_CNPJ_REMESSA") == "S"; }

// The column is chosen per row at write time, not when the table is built. The captured pointers
// refer to the string literals passed by the three helpers below.
Fonte doRemetente(const char* daEmpresa, const char* doAvalista, std::vector<Passo> passos) {
    return funcao([daEmpresa, doAvalista](const Contexto& c) {
        // Only the exact value "S" in TIPO_CNPJ_REMESSA switches to the guarantor's column.
        return c.linha.texto(remeteComoAvalista(c.linha) ? doAvalista : daEmpresa);
    }, std::move(passos));
}

Fonte tipoInscricaoRemetente(std::vector<Passo> passos) {
    // This is the inscription type of whichever party is remitting.
    return doRemetente("TIPO_INSCRICAO_EMPRESA", "TIPO_INSCRICAO_SACADOR3", std::move(passos));
}
Fonte inscricaoRemetente(std::vector<Passo> passos) {
    // This is the inscription number of whichever party is remitting. Each caller gives its own
    // padding width.
    return doRemetente("INSCRICAO_EMPRESA", "INSCRICAO_EMPRESA_SACADOR", std::move(passos));
}
// The remitting party's name is cut, upper-cased and padded to 30 characters.
Fonte nomeRemetente() { return doRemetente("NOME_EMPRESA", "SACADOR_AVALISTA", {primeiros(30), upper, S(30), fold}); }

Fonte seMaiorQueZero(const char* coluna, const char* sim, const char* nao) {
    // Zero, negative and missing values all give the "nao" text.
    return funcao([coluna, sim, nao](const Contexto& c) { return std::string(c.linha.numero(coluna) > 0 ? sim : nao); });
}

const Tabela& cabecalhoSicoob() {
    // Sicoob's 400-character header is built once.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 19, 'X', literal("COBRANÇA")},
        {20, 26, 'X', brancos()},
        {27, 30, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {31, 31, 'X', coluna("DIGITO_AGENCIA", {primeiros(1), upper, S(1)})},
        {32, 39, '9', coluna("CODIGO_CEDENTE", {primeiros(8), Z(8)})},
        {40, 40, 'X', coluna("DIGITO_CEDENTE", {primeiros(1), S(1)})},
        {41, 46, 'X', brancos()},
        {47, 76, 'X', nomeRemetente()},
        {77, 89, 'X', literal("756BANCOOBCED")},
        {90, 94, 'X', brancos()},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 107, '9', coluna("NUMERO_REMESSA", {Z(7)})},
        {108, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    // The header table is returned by reference to the shared static.
    return t;
}

const Tabela& detalheSicoob() {
    // The detail's company inscription follows the same guarantor switch as the header's name.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', tipoInscricaoRemetente({primeiros(2), Z(2)})},
        {4, 17, '9', inscricaoRemetente({Z(14)})},
        {18, 21, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {22, 22, 'X', coluna("DIGITO_AGENCIA", {primeiros(1), upper, S(1)})},
        {23, 30, '9', coluna("CONTA_CORRENTE", {primeiros(8), Z(8)})},
        {31, 31, 'X', coluna("DIGITO_CONTA_CORRENTE", {primeiros(1), S(1)})},
        {32, 37, '9', literal("000000")},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 74, '9', coluna("NOSSO_NUMERO", {primeiros(12), upper, Z(12)})},
        {75, 76, '9', literal("01")},
        {77, 78, '9', literal("00")},
        {79, 81, 'X', brancos()},
        {82, 82, 'X', funcao([](const Contexto& c) { return std::string(imprimeAvalista(c.linha) ? "A" : " "); })},
        {83, 85, 'X', brancos()},
        {86, 88, '9', coluna("VARIACAO_CARTEIRA", {primeiros(3), Z(3)})},
        {89, 89, '9', literal("0")},
        {90, 94, '9', literal("00000")},
        {95, 95, '9', literal("0")},
        {96, 101, '9', literal("000000")},
        {102, 105, 'X', brancos()},
        {106, 106, '9', literal("2")},
        {107, 108, '9', coluna("CARTEIRA_IMPRESSAO", {apara, Z(2)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("756")},
        {143, 146, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {147, 147, 'X', coluna("DIGITO_AGENCIA", {primeiros(1), upper, S(1)})},
        {148, 149, '9', literal("01")},
        {150, 150, '9', funcao([](const Contexto& c) {
             // Only the first character is tested, in upper case, so "s" and "Sim" both give "1".
             return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "1" : "0");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {Z(2)})},
        // The daily rate goes to the bank as a monthly rate with four decimals.
        {161, 166, '9', funcao([](const Contexto& c) {
             // The daily percentage times 30 is the monthly rate, and times 10000 keeps four
             // decimals. For example, 0.033% a day is 0.99% a month, which becomes 9900 and is
             // written "009900".
             return mascaraZeros(c.linha.numero("PORCENTAGEM_MORA_DIARIA") * 30 * 10000, 6);
         })},
        {167, 172, '9', funcao([](const Contexto& c) {
             // The fine keeps four decimals the same way, so 2% becomes 20000 and is written
             // "020000".
             return mascaraZeros(c.linha.numero("PORCENTAGEM_MULTA") * 10000, 6);
         })},
        {173, 173, 'X', brancos()},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 193, '9', coluna("MOEDA", {Z(1)})},
        {194, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 311, 'X', coluna("ENDERECO_CLIENTE", {primeiros(37), upper, S(37), fold})},
        {312, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 391, 'X', funcao([](const Contexto& c) {
             // When the guarantor is not printed, 40 spaces keep positions 352–391 filled.
             if (!imprimeAvalista(c.linha)) return Espacos(40);
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {upper, A(40), fold});
         })},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    // The detail table is returned by reference to the shared static.
    return t;
}

const Tabela& trailerSicoob() {
    // Sicoob's trailer carries only the notice and the line count.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 194, 'X', brancos()},
        // Instructions 01/01 on the first row print the fine and interest notice.
        {195, 394, 'X', funcao([](const Contexto& c) {
             // Both instructions must be exactly "01". Any other pair, including "1", gives 200
             // spaces.
             if (c.linha.texto("INSTRUCAO_1") != "01" || c.linha.texto("INSTRUCAO_2") != "01") return Espacos(200);
             // The notice is two fixed pieces followed by 120 spaces, filling 195–394.
             return std::string("Após vencimento cobrar multa de 2% e    ") +
                    "Juros de mora de 0,3% ao dia            " + Espacos(120);
         })},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    // The trailer table is returned by reference to the shared static.
    return t;
}

// Index 0: the Febraban records, always in Sicoob's form (the rows may name
// another bank), with the remitter in the company identification.
const Campo banco756{1, 3, '9', literal("756")};

const Tabela& cabecalhoArquivoSicoob() {
    // The CNAB 240 header is the generic one from cnab240, with Sicoob's fields laid over it.
    static const Tabela t = deriva(cnab240::cabecalhoArquivo(), {
        banco756,
        {18, 18, '9', funcao([](const Contexto& c) {
             // This takes the second character of the two-character inscription type, so "02"
             // gives "2". The field is padded to one digit.
             return CompletaZeros(midChars(c.linha.texto(remeteComoAvalista(c.linha) ? "TIPO_INSCRICAO_SACADOR3"
                                                                                    : "TIPO_INSCRICAO_EMPRESA"), 2, 1), 1);
         })},
        {19, 32, '9', inscricaoRemetente({Z(14)})},
        {33, 52, 'X', brancos()},
        {53, 72, 'X', cnab240::blocoContaAgencia("0")},
        {73, 102, 'X', nomeRemetente()},
        {103, 132, 'X', literal("SICOOB", {S(30)})},
        {164, 166, '9', literal("081")},
        {167, 171, '9', literal("00000")},
        {172, 240, 'X', brancos()},
    });
    // The derived file header is built once.
    return t;
}

const Tabela& cabecalhoLoteSicoob() {
    // The batch header is built the same way over the generic one. Its inscription is 15 digits
    // wide, one more than the file header's.
    static const Tabela t = deriva(cnab240::cabecalhoLote(), {
        banco756,
        {12, 13, 'X', brancos()},
        {14, 16, '9', literal("040")},
        {18, 18, '9', funcao([](const Contexto& c) {
             // This is the same one-digit inscription type as the file header's position 18.
             return CompletaZeros(midChars(c.linha.texto(remeteComoAvalista(c.linha) ? "TIPO_INSCRICAO_SACADOR3"
                                                                                    : "TIPO_INSCRICAO_EMPRESA"), 2, 1), 1);
         })},
        {19, 33, '9', inscricaoRemetente({Z(15)})},
        {34, 53, 'X', brancos()},
        {54, 73, 'X', cnab240::blocoContaAgencia(" ")},
        {74, 103, 'X', nomeRemetente()},
    });
    // The batch header table is returned by reference to the shared static.
    return t;
}

const Tabela& segmentoPSicoob() {
    // Segment P takes Sicoob's own bank number format from cnab240::nossoNumeroSicoob.
    static const Tabela t = deriva(cnab240::segmentoP(), {
        banco756,
        {18, 37, 'X', cnab240::blocoContaAgencia(" ")},
        {38, 57, 'X', funcao([](const Contexto& c) { return cnab240::nossoNumeroSicoob(c.linha); })},
        {118, 118, '9', seMaiorQueZero("PORCENTAGEM_MORA_DIARIA", "2", "0")},
        {119, 126, '9', funcao([](const Contexto& c) {
             // The date is written only when a monthly rate is present. Otherwise it is eight
             // zeros, to match a rate of zero.
             if (c.linha.numero("PORCENTAGEM_MORA_MES") <= 0) return std::string("00000000");
             return CompletaZeros(c.linha.texto("DATA_MULTA_240"), 8);
         })},
        {127, 141, '9', coluna("PORCENTAGEM_MORA_MES", {Z(15)})},
    });
    // The segment P table is returned by reference to the shared static.
    return t;
}

const Tabela& segmentoQSicoob() {
    // Segment Q changes only the bank code and the correspondent bank's number.
    static const Tabela t = deriva(cnab240::segmentoQ(), {
        banco756,
        {213, 232, 'X', funcao([](const Contexto& c) {
             // When the correspondent's number is blank after trimming, the field is 20 spaces,
             // not zeros.
             const std::string nn = c.linha.texto("NOSSO_NUMERO_BCOCORRESPONDENTE");
             if (trim(nn).empty()) return Espacos(20);
             // The number is cut to 20 characters, upper-cased and zero-padded.
             return CompletaZeros(cob::upper(leftChars(nn, 20)), 20);
         })},
    });
    // The segment Q table is returned by reference to the shared static.
    return t;
}

const Tabela& segmentoRSicoob() {
    // Segment R changes only the bank code and the fine block at 66–74.
    static const Tabela t = deriva(cnab240::segmentoR(), {
        banco756,
        {66, 74, '9', funcao([](const Contexto& c) {
             // With no positive fine percentage the block is nine zeros. Otherwise it is code "2"
             // followed by the eight-digit date.
             if (c.linha.numero("PORCENTAGEM_MULTA") <= 0) return std::string("000000000");
             return "2" + CompletaZeros(c.linha.texto("DATA_MULTA_240"), 8);
         })},
    });
    // The segment R table is returned by reference to the shared static.
    return t;
}

const Tabela& trailerLoteSicoob() {
    // The batch trailer's block from 24 to the end comes whole from cnab240::totaisDoLote, called
    // with true.
    static const Tabela t = deriva(cnab240::trailerLote(), {
        banco756,
        {24, 240, 'X', funcao([](const Contexto& c) { return cnab240::totaisDoLote(c.linha, true); })},
    });
    return t;
}

const Tabela& trailerArquivoSicoob() {
    // The file trailer differs from the generic one only in the bank code.
    static const Tabela t = deriva(cnab240::trailerArquivo(), {banco756});
    return t;
}

LayoutRemessa layoutSicoob() {
    LayoutRemessa layout;
    // Index 0 writes CNAB 240 and index 1 writes CNAB 400. Every callback branches on
    // Remessa::indiceLayout.
    layout.indices = {0, 1};
    layout.fraseBanco = "o Banco informado";
    layout.cabecalho = [](Remessa& r) {
        // For CNAB 400, one header record is enough.
        if (r.indiceLayout() == 1) {
            r.escreve(cabecalhoSicoob());
            return;
        }
        // The file header must come before the batch header.
        r.escreve(cabecalhoArquivoSicoob());
        r.escreve(cabecalhoLoteSicoob());
        // The counter is reset after both headers, so the first segment P of the batch gets 1.
        r.contador = 0;  // segment number within the batch
    };
    layout.detalhe = [](Remessa& r) {
        if (r.indiceLayout() == 1) {
            r.escreve(detalheSicoob());
            return;
        }
        // Each title takes three consecutive segment numbers in the order P, Q, R. Two titles give
        // 1 to 6.
        r.escreve(segmentoPSicoob(), ++r.contador);
        r.escreve(segmentoQSicoob(), ++r.contador);
        r.escreve(segmentoRSicoob(), ++r.contador);
    };
    layout.trailer = [](Remessa& r) {
        // Both trailers read their columns from the first row.
        r.primeiraLinha();
        if (r.indiceLayout() == 1) {
            // The CNAB 400 trailer is written with no counter.
            r.escreve(trailerSicoob());
            return;
        }
        // The batch counts its header and trailer besides the segments, as the
        // file counts its own two records besides the batch.
        const long segmentos = r.contador;
        // With two titles, 6 segments give a batch count of 8.
        r.escreve(trailerLoteSicoob(), segmentos + 2);
        // The same 6 segments give a file count of 10.
        r.escreve(trailerArquivoSicoob(), segmentos + 4);
    };
    return layout;
}

// ---------------------------------------------------------------------------
// Sicredi.

// Characters 2 to 11: the title number without its leading character.
Fonte numeroTituloSemPrimeiro() {
    // Characters 2 to 11 of the title number, so "A123456789X" gives "123456789X". Shorter numbers
    // are zero-padded to ten.
    return funcao([](const Contexto& c) { return midChars(c.linha.texto("NUMERO_TITULO"), 2, 10); }, {Z(10)});
}

// The bank's own number, nine digits; a title the bank numbers later still
// fills its field.
const Fonte nossoNumero9 = coluna("NOSSO_NUMERO", {primeiros(9), Z(9)});

Fonte codigoCliente(bool ultimos5) {
    // The lead writes the client code zero-padded to five.
    if (!ultimos5) return coluna("CODIGO_CLIENTE", {Z(5)});
    // Version 1 first keeps the last five characters, so "1234567" gives "34567".
    return funcao([](const Contexto& c) { return ultimosCaracteres(c.linha.texto("CODIGO_CLIENTE"), 5); }, {Z(5)});
}

const Tabela& cabecalhoSicredi() {
    // Sicredi's header carries an eight-digit remittance date and a fixed "2.00" at 391–394.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 31, '9', coluna("CODIGO_CEDENTE_FORMATADO", {primeiros(5), Z(5)})},
        {32, 45, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {46, 76, 'X', brancos()},
        {77, 94, 'X', literal("748SICREDI", {S(18)})},
        {95, 102, '9', coluna("DATA_REMESSA", {Z(8)})},
        {103, 110, 'X', brancos()},
        {111, 117, '9', coluna("NUMERO_REMESSA", {Z(7)})},
        {118, 390, 'X', brancos()},
        {391, 394, 'X', literal("2.00")},
        {395, 400, '9', literal("000001")},
    };
    // The header table is returned by reference to the shared static.
    return t;
}

// A title the company prints, under registered collection.
const Tabela& detalheSicredi() {
    // This is the base that the other three detail variants are derived from, field by field.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, 'X', literal("AA")},
        {4, 4, 'X', literal("A")},
        {5, 16, 'X', brancos()},
        {17, 19, 'X', literal("AAA")},
        {20, 47, 'X', brancos()},
        {48, 56, '9', nossoNumero9},
        {57, 62, 'X', brancos()},
        {63, 70, '9', coluna("DATA_INSTRUCAO", {Z(8)})},
        {71, 71, 'X', brancos()},
        {72, 72, 'X', literal("N")},
        {73, 73, 'X', brancos()},
        {74, 74, 'X', literal("B")},
        {75, 78, '9', literal("0000")},
        {79, 82, 'X', brancos()},
        {83, 92, '9', zeros()},
        {93, 96, '9', funcao([](const Contexto& c) { return mascaraZeros(c.linha.numero("PORCENTAGEM_MULTA") * 100, 4); })},
        {97, 108, 'X', brancos()},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, '9', numeroTituloSemPrimeiro()},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 148, 'X', brancos()},
        {149, 149, '9', coluna("ESPECIE_BOLETO", {Z(1)})},
        {150, 150, 'X', coluna("ACEITE_COBRANCA", {S(1)})},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', funcao([](const Contexto& c) { return std::string(c.linha.numero("PROTESTAR") == 1 ? "06" : "00"); })},
        {159, 160, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 219, '9', funcao([](const Contexto& c) { return formatNumber(c.linha.numero("TIPO_INSCRICAO_CLIENTE")); }, {Z(1)})},
        {220, 220, '9', literal("0")},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 319, '9', literal("00000")},
        {320, 325, '9', literal("000000")},
        {326, 326, 'X', brancos()},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 339, '9', codigoCliente(false)},
        {340, 353, '9', funcao([](const Contexto& c) {
             // When the guarantor is printed, the company's own inscription is written here.
             // Otherwise the field is 14 zeros.
             return imprimeAvalista(c.linha) ? CompletaZeros(c.linha.texto("INSCRICAO_EMPRESA"), 14) : std::string(14, '0');
         })},
        {354, 394, 'X', funcao([](const Contexto& c) {
             // Forty-one spaces keep 354–394 filled when no guarantor is printed.
             if (!imprimeAvalista(c.linha)) return Espacos(41);
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(41), upper, S(41), fold});
         })},
        {395, 400, '9', sequencia({Z(6)})},
    };
    // The detail table is returned by reference to the shared static.
    return t;
}

// What changes when the bank prints the boleto: no bank number yet, the bank
// mails it ("S") and prints it ("A"), and the payer's city takes the guarantor's place.
std::vector<Campo> impressoPeloBanco(const Fonte& codigo) {
    // The client-code source is given by the caller, because version 1 writes the last five
    // characters at 362–366. The guarantor block at 340–394 is replaced, so the guarantor's
    // inscription and name are not in this record.
    return {
        {48, 56, 'X', brancos()},
        {72, 72, 'X', literal("S")},
        {74, 74, 'X', literal("A")},
        {335, 359, 'X', coluna("CIDADE_CLIENTE", {primeiros(25), upper, S(25), fold})},
        {360, 361, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {362, 366, '9', codigo},
        {367, 394, 'X', brancos()},
    };
}

// Without registration a title cannot be protested: no protest instruction,
// the days kept where the bank reads them.
const std::vector<Campo>& semRegistro() {
    // Only the type at 2–3 and the protest instruction at 157–158 change. The days at 159–160 stay
    // as they are.
    static const std::vector<Campo> v = {
        {2, 3, 'X', literal("C ")},
        {157, 158, 'X', brancos()},
    };
    // The list is built once and applied to both kinds of detail.
    return v;
}

// Message record (type 2): the boleto's message in four lines of 80.
const Tabela& registro2() {
    // The four MENSAGEM values are the keys that escreveMensagem fills just before writing this
    // record.
    static const Tabela t = {
        {1, 1, '9', literal("2")},
        {2, 12, 'X', brancos()},
        {13, 21, '9', nossoNumero9},
        {22, 101, 'X', valor("MENSAGEM_1", {primeiros(80), S(80), fold})},
        {102, 181, 'X', valor("MENSAGEM_2", {primeiros(80), S(80), fold})},
        {182, 261, 'X', valor("MENSAGEM_3", {primeiros(80), S(80), fold})},
        {262, 341, 'X', valor("MENSAGEM_4", {primeiros(80), S(80), fold})},
        {342, 351, '9', coluna("NUMERO_TITULO", {primeiros(10), Z(10)})},
        {352, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    // The message record table is returned by reference to the shared static.
    return t;
}

const std::vector<Campo>& chaveDoTitulo() {
    // The bank's number takes nine digits and is then padded with spaces to 15. The title number
    // follows at 17–26.
    static const std::vector<Campo> v = {
        {2, 16, 'X', coluna("NOSSO_NUMERO", {primeiros(9), Z(9), S(15)})},
        {17, 26, '9', numeroTituloSemPrimeiro()},
    };
    return v;
}

Tabela comChave(std::initializer_list<Campo> campos) {
    // The shared key fields come first, then the record's own fields.
    Tabela t = chaveDoTitulo();
    t.insert(t.end(), campos);
    // Sorting by start position puts the key fields between position 1 and the rest. The sort is
    // stable, so fields with the same start keep their order.
    std::stable_sort(t.begin(), t.end(), [](const Campo& a, const Campo& b) { return a.inicio < b.inicio; });
    return t;
}

// Guarantor record (type 6).
const Tabela& registro6() {
    // The guarantor record is the key plus its own fields, built once.
    static const Tabela t = comChave({
        {1, 1, '9', literal("6")},
        {27, 31, '9', codigoCliente(false)},
        {32, 45, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {46, 86, 'X', coluna("SACADOR_AVALISTA", {primeiros(41), upper, S(41), fold})},
        {87, 131, 'X', coluna("LOGRADOURO_SACADOR", {primeiros(45), upper, S(45), fold})},
        {132, 151, 'X', coluna("CIDADE_SACADOR", {primeiros(20), upper, S(20), fold})},
        {152, 159, 'X', coluna("CEP_SACADOR", {primeiros(8), S(8)})},
        {160, 161, 'X', coluna("ESTADO_SACADOR", {primeiros(2), upper, S(2), fold})},
        {162, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    });
    // The guarantor table is returned by reference to the shared static.
    return t;
}

// Discount record (type 7): the first discount date and value, the other two
// discounts zero; the blank filler ends where the sequence number begins.
const Tabela& registro7() {
    // The discount record is the key plus its own fields, built once.
    static const Tabela t = comChave({
        {1, 1, '9', literal("7")},
        {27, 40, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {41, 46, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {47, 59, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {60, 65, '9', zeros()},
        {66, 78, '9', zeros()},
        {79, 84, '9', zeros()},
        {85, 97, '9', zeros()},
        {98, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    });
    // The discount table is returned by reference to the shared static.
    return t;
}

const Tabela& trailerSicredi() {
    // Sicredi's trailer has its own sequence number, so it is counted too.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 2, '9', literal("1")},
        {3, 5, '9', literal("748")},
        {6, 10, '9', coluna("CODIGO_CEDENTE", {Z(5)})},
        {11, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    // The trailer table is returned by reference to the shared static.
    return t;
}

// ---------------------------------------------------------------------------
// The boleto message of the titles: a template of the bank's row, filled in
// per title from the invoice, order and title it came from.

const char* const sqlModeloMensagem =
    "SELECT OBSERVACAO_BOLETO FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = :CODIGO_BANCO";
// The rows are ordered by sequence, so doTitulo's first row is the lowest invoice sequence linked
// to the title.
const char* const sqlNotaDoTitulo =
    "SELECT N.NOTA_SAIDA FROM ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZELTA_MAT.NOTA_SAIDA N "
    "WHERE R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
    "AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER ORDER BY N.SEQUENCIAL_NOTA_SAIDA";
// The rows are ordered so the first one is the lowest order sequence linked to the title.
const char* const sqlPedidoDoTitulo =
    "SELECT P.NUMERO_PEDIDO FROM ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZELTA_VEN.PEDIDO P "
    "WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
    "AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER ORDER BY P.SEQUENCIAL_PEDIDO";
// Both columns come from the title's own row, and one query serves both marks.
const char* const sqlClienteDoTitulo =
    "SELECT CODIGO_CLIENTE, CODIGO_REPRESENTANTE FROM ZELTA_FIN.TITULO_RECEBER "
    "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER";

// Without a database (or without the bank's row) the message is blank.
std::string modeloMensagem(long banco) {
    // Any std::exception from the query gives a blank template, and so does an empty result.
    // Remittance goes on without a message.
    ConsultaHost& host = consultaHost();
    try {
        const ResultadoConsulta r = host.consulta(sqlModeloMensagem, {{"CODIGO_BANCO", std::int64_t{banco}}});
        // Only the first row's first column is used.
        return r.vazio() ? std::string() : r.valor(0, 0).toString();
    } catch (const std::exception&) {
        return {};
    }
}

// The first `colunas` columns of the first row for the title, "" when there is none.
std::vector<std::string> doTitulo(const char* sql, long long titulo, int colunas) {
    // Unlike modeloMensagem, this catches nothing, so a failing query reaches the detail callback.
    const ResultadoConsulta r =
        consultaHost().consulta(sql, {{"SEQUENCIAL_TITULO_RECEBER", static_cast<std::int64_t>(titulo)}});
    // The vector always has `colunas` entries. When there are no rows they stay empty strings, so
    // callers may index [0] and [1] without a check.
    std::vector<std::string> v(static_cast<std::size_t>(colunas));
    if (!r.vazio())
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = r.valor(0, i).toString();
    return v;
}

// This is a plain, case-sensitive byte search.
bool contem(const std::string& texto, const char* marca) { return texto.find(marca) != std::string::npos; }

// Every occurrence of an ASCII mark, whatever its case.
std::string substituiSemCaixa(const std::string& texto, const std::string& marca, const std::string& novo) {
    std::string r;
    std::size_t i = 0;
    while (i < texto.size()) {
        // A match that would run past the end of the text is ruled out before any comparison.
        bool igual = i + marca.size() <= texto.size();
        // Bytes are compared through tolower, so only ASCII letters ignore case. "<VALOR
        // ABATIMENTO>" matches the mark.
        for (std::size_t k = 0; igual && k < marca.size(); ++k)
            igual = std::tolower(static_cast<unsigned char>(texto[i + k])) ==
                    std::tolower(static_cast<unsigned char>(marca[k]));
        if (igual) {
            // After a match the whole mark is skipped. Matches never overlap, and text produced by
            // `novo` is not searched again.
            r += novo;
            i += marca.size();
        } else {
            r += texto[i++];
        }
    }
    // The text is returned with every match replaced.
    return r;
}

std::string preencheMensagem(const std::string& modelo, const Linha& l) {
    std::string texto = modelo;
    // The title's own lookups only when the template asks for them.
    const bool nota = contem(texto, "<numero nota>"), pedido = contem(texto, "<numero pedido>");
    const bool cliente = contem(texto, "<codigo cliente>") || contem(texto, "<codigo agente>");
    if (nota || pedido || cliente) {
        // CHAVE is rounded to the whole title key that the queries bind.
        const long long titulo = std::llround(l.numero("CHAVE"));
        if (nota) texto = SubstituiTexto(texto, "<numero nota>", doTitulo(sqlNotaDoTitulo, titulo, 1)[0]);
        if (pedido) texto = SubstituiTexto(texto, "<numero pedido>", doTitulo(sqlPedidoDoTitulo, titulo, 1)[0]);
        if (cliente) {
            // One query fills both the client and the agent marks.
            const auto v = doTitulo(sqlClienteDoTitulo, titulo, 2);
            texto = SubstituiTexto(texto, "<codigo cliente>", v[0]);
            texto = SubstituiTexto(texto, "<codigo agente>", v[1]);
        }
    }
    // The row's abatement is in centavos; the payer reads reais.
    const double abatimento = l.numero("VALOR_ABATIMENTO") / 100;
    const std::string frase =
        abatimento > 0 ? " Conceder Abatimento de " + formatFixed(abatimento, 2, true) + " sobre o Valor do Título" : "";
    // This mark is matched in any case, through substituiSemCaixa.
    return substituiSemCaixa(texto, "<valor abatimento>", frase);
}

// The lead cuts the text into four lines as it comes; a line break in the
// template would break the record, so control characters become spaces.
std::vector<std::string> linhasCortadas(const std::string& texto) {
    std::string t = texto;
    // Bytes below 32, such as tabs and line breaks, become spaces. The length is kept, so the
    // 80-character cuts fall where they would have.
    for (char& ch : t)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    // The cuts are characters 1–80, 81–160, 161–240 and 241–320. Anything after 320 is dropped,
    // and short text leaves empty lines.
    return {midChars(t, 1, 80), midChars(t, 81, 80), midChars(t, 161, 80), midChars(t, 241, 80)};
}

// Version 1 wraps the text the way its boleto's text box does, at the width of
// a record line: line breaks end a line, words move whole to the next line, a
// word longer than a line is broken. Blank lines are dropped; four are kept.
std::vector<std::string> linhasQuebradas(const std::string& texto) {
    // The text is worked on in code points, so the 80-column width counts characters and not UTF-8
    // bytes.
    const std::u32string t = toU32(texto);
    constexpr std::size_t largura = 80;
    std::vector<std::string> linhas;
    auto guarda = [&](std::u32string_view linha) {
        const std::string s = toUtf8(linha);
        // Blank lines are not kept, and nothing is stored after four lines.
        if (!trim(s).empty() && linhas.size() < 4) linhas.push_back(s);
    };
    std::size_t inicio = 0;
    // The outer loop takes one paragraph per line break and stops once four lines are stored.
    while (inicio <= t.size() && linhas.size() < 4) {
        std::size_t fim = t.find_first_of(U"\r\n", inicio);
        if (fim == std::u32string::npos) fim = t.size();
        std::u32string paragrafo = t.substr(inicio, fim - inicio);
        for (char32_t& ch : paragrafo)
            if (ch < 32) ch = U' ';
        std::u32string_view resto = paragrafo;
        while (resto.size() > largura) {
            // The search covers 81 characters, so a space exactly after column 80 still lets a
            // full 80-character line fit. For example, with a space at index 75, the line is 75
            // characters long and the rest starts at index 76.
            const std::size_t espaco = resto.substr(0, largura + 1).rfind(U' ');
            // With no space, or only a leading one, the word is cut hard at 80 characters.
            if (espaco == std::u32string_view::npos || espaco == 0) {
                guarda(resto.substr(0, largura));
                resto.remove_prefix(largura);
            } else {
                guarda(resto.substr(0, espaco));
                // The space where the line breaks is dropped.
                resto.remove_prefix(espaco + 1);
            }
        }
        guarda(resto);
        // The last paragraph is done. Text ending in a line break gives one more empty paragraph,
        // which guarda drops.
        if (fim == t.size()) break;
        // A CR followed by LF counts as one break. A lone CR or LF counts on its own.
        inicio = fim + ((t[fim] == U'\r' && fim + 1 < t.size() && t[fim + 1] == U'\n') ? 2 : 1);
    }
    // Fewer than four lines are padded with empty strings, so escreveMensagem can always read
    // four.
    linhas.resize(4);
    return linhas;
}

// ---------------------------------------------------------------------------
// A member: the lead and version 1.

struct MembroSicredi {
    // The name is the generator name.
    std::string nome;
    // This is the bank code whose template modeloMensagem reads.
    long bancoModelo = 738;          // bank row whose template the message uses
    bool mensagemSempre = false;     // after every detail, not only the bank's boletos
    bool quebraMensagem = false;     // wrapped into lines instead of cut
    // Each of the four detail tables is chosen in layoutSicredi from IMPRIME_BOLETO and
    // COBRANCA_REGISTRADA.
    Tabela detalhe;                  // company prints, registered
    Tabela detalheBanco;             // bank prints, registered
    Tabela detalheSemRegistro;
    Tabela detalheBancoSemRegistro;
    // Version 1 gives its own guarantor record, and the lead uses registro6().
    Tabela registro6;
};

MembroSicredi membro(std::string nome, const Tabela& detalhe, const Fonte& codigo, Tabela r6) {
    MembroSicredi m;
    m.nome = std::move(nome);
    m.detalhe = detalhe;
    // The bank-print variant lays the bank's fields over the member's detail, which already holds
    // the member's own changes.
    m.detalheBanco = deriva(detalhe, impressoPeloBanco(codigo));
    m.detalheSemRegistro = deriva(m.detalhe, semRegistro());
    // This is derived from detalheBanco, not from detalhe, so the bank-print fields survive in the
    // unregistered bank variant.
    m.detalheBancoSemRegistro = deriva(m.detalheBanco, semRegistro());
    // The guarantor record is stored as the member gives it.
    m.registro6 = std::move(r6);
    return m;
}

// Version 1's guarantor registration: the guarantor's own when the row has it.
std::string inscricaoAvalistaV1(const Linha& l) {
    const std::string avalista = l.texto("INSCRICAO_EMPRESA_SACADOR");
    // A blank guarantor inscription falls back to the company's, so the field is never empty. The
    // result is zero-padded to 14.
    return CompletaZeros(trim(avalista).empty() ? l.texto("INSCRICAO_EMPRESA") : avalista, 14);
}

std::vector<MembroSicredi> membrosSicredi() {
    std::vector<MembroSicredi> v;
    // The lead uses the base detail, the full client code and the shared guarantor record.
    v.push_back(membro("sicredi", detalheSicredi(), codigoCliente(false), registro6()));

    // Version 1's last-five client code is used in three places: the detail at 335–339, the
    // bank-print block at 362–366 and the guarantor record at 27–31.
    const Fonte codigoV1 = codigoCliente(true);
    MembroSicredi v1 = membro("sicrediv1",
        deriva(detalheSicredi(), {
            {111, 120, '9', coluna("NUMERO_TITULO", {primeiros(10), Z(10)})},
            {335, 339, '9', codigoV1},
            {340, 353, '9', funcao([](const Contexto& c) {
                 // In the detail, the guarantor's inscription is written only when the guarantor
                 // is printed. In the guarantor record it is always written.
                 return imprimeAvalista(c.linha) ? inscricaoAvalistaV1(c.linha) : std::string(14, '0');
             })},
        }),
        codigoV1,
        deriva(registro6(), {
            {27, 31, '9', codigoV1},
            {32, 45, '9', funcao([](const Contexto& c) { return inscricaoAvalistaV1(c.linha); })},
        }));
    // Version 1 reads its template from bank row 748, while the lead reads row 738.
    v1.bancoModelo = 748;
    // Version 1 writes the message after every detail and wraps it at word boundaries.
    v1.mensagemSempre = true;
    v1.quebraMensagem = true;
    v.push_back(std::move(v1));
    // The vector is returned with the lead first and version 1 second.
    return v;
}

void escreveMensagem(const MembroSicredi& m, Remessa& r) {
    // The template is queried once per remittance and kept in r.valores. Later titles reuse it,
    // including a blank one.
    if (!r.valores.count("MODELO_MENSAGEM")) r.valores["MODELO_MENSAGEM"] = modeloMensagem(m.bancoModelo);
    const std::string texto = preencheMensagem(r.valores["MODELO_MENSAGEM"], r.linha);
    // Wrapping and cutting both give exactly four lines.
    const auto linhas = m.quebraMensagem ? linhasQuebradas(texto) : linhasCortadas(texto);
    // The lines are stored as MENSAGEM_1 to MENSAGEM_4 for registro2 to read.
    for (std::size_t i = 0; i < 4; ++i) r.valores["MENSAGEM_" + std::to_string(i + 1)] = linhas[i];
    // The message record takes the next sequence number right after its detail.
    r.escreve(registro2(), ++r.contador);
}

LayoutRemessa layoutSicredi(std::shared_ptr<const MembroSicredi> m) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Sicredi";
    layout.cabecalho = [](Remessa& r) {
        r.escreve(cabecalhoSicredi());
        // The header is sequence 1, so the first detail gets 2.
        r.contador = 1;
    };
    layout.detalhe = [m](Remessa& r) {
        const Linha& l = r.linha;
        const bool empresaImprime = l.numero("IMPRIME_BOLETO") == 1;
        const bool registrada = l.numero("COBRANCA_REGISTRADA") == 1;
        const Tabela& detalhe = empresaImprime ? (registrada ? m->detalhe : m->detalheSemRegistro)
                                               : (registrada ? m->detalheBanco : m->detalheBancoSemRegistro);
        r.escreve(detalhe, ++r.contador);
        // The lead writes a message only when IMPRIME_BOLETO is exactly 0. Values other than 0 and
        // 1 select the bank tables but write no message.
        if (m->mensagemSempre || l.numero("IMPRIME_BOLETO") == 0) escreveMensagem(*m, r);
        if (imprimeAvalista(l)) {
            // The guarantor record follows the detail, and the message record if one was written.
            r.escreve(m->registro6, ++r.contador);
            // The discount record is written only for titles that print a guarantor.
            if (l.numero("VALOR_DESCONTO") > 0) r.escreve(registro7(), ++r.contador);
        }
    };
    layout.trailer = [](Remessa& r) {
        // The trailer reads CODIGO_CEDENTE from the first row.
        r.primeiraLinha();
        // For example, one company-printed title in the lead with no guarantor gives header 1,
        // detail 2 and trailer 3.
        r.escreve(trailerSicredi(), ++r.contador);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresSicoobSicredi() {
    std::vector<Gerador> v;

    // One Sicoob generator serves both indexes, and its tables are published at their two widths.
    Gerador sicoob = geradorDoLayout("sicoob", layoutSicoob());
    sicoob.tabelas = {{"cabeçalho", cabecalhoSicoob(), 400},
                      {"detalhe", detalheSicoob(), 400},
                      {"trailer", trailerSicoob(), 400},
                      {"cabeçalho de arquivo", cabecalhoArquivoSicoob(), 240},
                      {"cabeçalho de lote", cabecalhoLoteSicoob(), 240},
                      {"segmento P", segmentoPSicoob(), 240},
                      {"segmento Q", segmentoQSicoob(), 240},
                      {"segmento R", segmentoRSicoob(), 240},
                      {"trailer de lote", trailerLoteSicoob(), 240},
                      {"trailer de arquivo", trailerArquivoSicoob(), 240}};
    v.push_back(std::move(sicoob));

    for (MembroSicredi& membro : membrosSicredi()) {
        // Each member is moved into a shared const object that the layout's detail callback keeps
        // alive.
        auto m = std::make_shared<const MembroSicredi>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutSicredi(m));
        // The header, message, discount and trailer tables are the shared statics. The detail
        // variants and the guarantor record are the member's own.
        g.tabelas = {{"cabeçalho", cabecalhoSicredi(), 400},
                     {"detalhe", m->detalhe, 400},
                     {"detalhe, boleto do banco", m->detalheBanco, 400},
                     {"detalhe sem registro", m->detalheSemRegistro, 400},
                     {"detalhe sem registro, boleto do banco", m->detalheBancoSemRegistro, 400},
                     {"registro 2", registro2(), 400},
                     {"registro 6", m->registro6, 400},
                     {"registro 7", registro7(), 400},
                     {"trailer", trailerSicredi(), 400}};
        v.push_back(std::move(g));
    }
    // The list is Sicoob first, then the Sicredi members in membrosSicredi's order.
    return v;
}

}  // namespace cob::remessa
