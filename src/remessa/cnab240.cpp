// Febraban CNAB 240 remittance: file header, one batch (lot 0001) with P, Q
// and R segments per title, batch trailer, file trailer. One generator for
// several banks: the bank comes from the rows, and Sicoob (756), Banco do
// Brasil (1) and Itaú (341) change a few fields.
#include <cmath>

#include "remessa/cnab240.h"

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// Rounds the row's bank column to the nearest whole number. Each bank test in this file compares
// against the result, such as 756, 1 or 341.
long banco(const Contexto& c) { return std::lround(c.linha.numero("CODIGO_BANCO_REMESSA")); }

// Each part is cut to its width first and then padded: 5 + 1 + 12 + 1 characters plus ultimo. With
// a one-character ultimo the block is 20 characters. Only the agency digit is upper-cased.
std::string agenciaEConta(const Linha& l, const char* ultimo) {
    return CompletaZeros(leftChars(l.texto("PREFIXO_AGENCIA"), 5), 5) +
           CompletaEspacos(cob::upper(leftChars(l.texto("DIGITO_AGENCIA"), 1)), 1) +
           CompletaZeros(leftChars(l.texto("CONTA_CORRENTE"), 12), 12) +
           CompletaEspacos(leftChars(l.texto("DIGITO_CONTA_CORRENTE"), 1), 1) + ultimo;
}

// Index 1 writes the agreement code; index 0 the agency and account.
Fonte blocoConta(const char* ultimo) {
    // INDICE_LAYOUT is the decimal string the header callback stores, so only "1" selects the
    // agreement code; any other value writes agency and account.
    return funcao([ultimo](const Contexto& c) {
        if (c.valor("INDICE_LAYOUT") == "1")
            return CompletaZeros(c.linha.texto("IDENTIFICACAO_EMPRESA_COBRANCA"), 20);
        return agenciaEConta(c.linha, ultimo);
    });
}

// Sicoob and Itaú get 20 blanks here. Every other bank gets IDENTIFICACAO_EMPRESA_COBRANCA
// space-padded to 20.
Fonte convenio() {
    return funcao([](const Contexto& c) {
        const long b = banco(c);
        if (b == 756 || b == 341) return Espacos(20);
        return CompletaEspacos(c.linha.texto("IDENTIFICACAO_EMPRESA_COBRANCA"), 20);
    });
}

// The column's numeric value decides the flag: zero or negative gives the second code.
Fonte seMaiorQueZero(std::string coluna, const char* sim, const char* nao) {
    return funcao([coluna, sim, nao](const Contexto& c) { return std::string(c.linha.numero(coluna) > 0 ? sim : nao); });
}

// Shared first field of every record: the bank number cut to 3 characters and zero-padded.
const Campo codigoBanco{1, 3, '9', coluna("CODIGO_BANCO_REMESSA", {primeiros(3), Z(3)})};

// Positions 1–17 of every segment.
std::vector<Campo> inicioSegmento(const char* segmento) {
    // Fixes lot 0001 and record type 3 for every segment. Positions 9–13 take the sequence passed
    // to escreve, and position 14 takes the segment letter.
    return {
        codigoBanco,
        {4, 7, '9', literal("0001")},
        {8, 8, '9', literal("3")},
        {9, 13, '9', sequencia({Z(5)})},
        {14, 14, 'X', literal(segmento)},
        {15, 15, 'X', brancos()},
        {16, 17, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
    };
}

// The remaining fields are appended after position 17, so each segment's own list must start at
// 18.
Tabela segmento(const char* nome, std::initializer_list<Campo> resto) {
    Tabela t = inicioSegmento(nome);
    t.insert(t.end(), resto);
    return t;
}

// Positions 38–57 of segment P: how the bank wants its own number.
Fonte blocoNossoNumero() {
    // Sicoob's block is built separately. Banco do Brasil at index 0 keeps 17 characters of the
    // number; everyone else keeps 20. The block is then space-padded to 20, so a 20-character
    // number at that bank ends in 3 blanks.
    return funcao([](const Contexto& c) {
        const Linha& l = c.linha;
        const long b = banco(c);
        if (b == 756) return cnab240::nossoNumeroSicoob(l);
        const std::size_t n = (b == 1 && c.valor("INDICE_LAYOUT") == "0") ? 17 : 20;
        return CompletaEspacos(cob::upper(leftChars(l.texto("NOSSO_NUMERO"), n)), 20);
    });
}

}  // namespace

namespace cnab240 {

// Takes the single character at position 2 of the column and zero-pads it to one, so a type of
// "02" is written as 2.
Fonte segundoCaractere(std::string coluna) {
    return funcao([coluna](const Contexto& c) { return CompletaZeros(midChars(c.linha.texto(coluna), 2, 1), 1); });
}

// Unlike blocoConta, this ignores INDICE_LAYOUT and always writes agency and account.
Fonte blocoContaAgencia(const char* ultimo) {
    return funcao([ultimo](const Contexto& c) { return agenciaEConta(c.linha, ultimo); });
}

// Ten characters of the number, 01, then 03 when TIPO_COBRANCA is 1 and 01 otherwise, then 4 and
// five blanks: 10 + 2 + 2 + 1 + 5 = 20 characters.
std::string nossoNumeroSicoob(const Linha& l) {
    return CompletaZeros(cob::upper(leftChars(l.texto("NOSSO_NUMERO"), 10)), 10) + "01" +
           (l.numero("TIPO_COBRANCA") != 1 ? "01" : "03") + "4" + Espacos(5);
}

std::string totaisDoLote(const Linha& l, bool quatroTipos) {
    // The totals come formatted from the query; padding only guards the width.
    std::string t = CompletaZeros(l.texto("QTDE_COBRANCA_SIMPLES"), 6) +
                    CompletaZeros(l.texto("VALOR_COBRANCA_SIMPLES"), 17) +
                    CompletaZeros(l.texto("QTDE_COBRANCA_VINCULADA"), 6) +
                    CompletaZeros(l.texto("VALOR_COBRANCA_VINCULADA"), 17);
    // Each pair of count and value takes 6 + 17 = 23 positions. Without the last two types, their
    // 46 positions are zero-filled, so both branches reach the same width.
    if (!quatroTipos) {
        t += std::string(46, '0');
    } else {
        t += CompletaZeros(l.texto("QTDE_COBRANCA_CAUCIONADA"), 6) +
             CompletaZeros(l.texto("VALOR_COBRANCA_CAUCIONADA"), 17) +
             CompletaZeros(l.texto("QTDE_COBRANCA_DESCONTADA"), 6) +
             CompletaZeros(l.texto("VALOR_COBRANCA_DESCONTADA"), 17);
    }
    // The four pairs (92 positions) plus 8 + 117 blanks give 217 characters, exactly positions
    // 24–240 of the batch trailer.
    return t + Espacos(8) + Espacos(117);
}

// The company inscription takes 14 digits here but 15 in the batch header. The account block ends
// in "0" here and in a blank in the batch header and segment P.
const Tabela& cabecalhoArquivo() {
    static const Tabela t = {
        codigoBanco,
        {4, 7, '9', literal("0000")},
        {8, 8, '9', literal("0")},
        {9, 17, 'X', brancos()},
        {18, 18, '9', segundoCaractere("TIPO_INSCRICAO_EMPRESA")},
        {19, 32, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {33, 52, 'X', convenio()},
        {53, 72, 'X', blocoConta("0")},
        {73, 102, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {103, 132, 'X', coluna("NOME_BANCO_REMESSA", {primeiros(30), upper, S(30), fold})},
        {133, 142, 'X', brancos()},
        {143, 143, '9', literal("1")},
        {144, 157, '9', coluna("DATA_HORA_REMESSA_240", {Z(14)})},
        {158, 163, '9', coluna("NUMERO_REMESSA", {Z(6)})},
        {164, 166, '9', coluna("VERSAO_LEIAUTE_ARQUIVO", {Z(3)})},
        {167, 171, '9', coluna("DENSIDADE_GRAVACAO", {Z(5)})},
        {172, 240, 'X', funcao([](const Contexto& c) {
             // Both branches give 69 characters for positions 172–240: 54 + 3 + 12 for Itaú, and
             // 69 blanks for the rest.
             return banco(c) == 341 ? Espacos(54) + "000" + Espacos(12) : Espacos(69);
         })},
    };
    return t;
}

// Positions 12–13 are 00 only for Itaú; every other bank leaves them blank.
const Tabela& cabecalhoLote() {
    static const Tabela t = {
        codigoBanco,
        {4, 7, '9', literal("0001")},
        {8, 8, '9', literal("1")},
        {9, 9, 'X', literal("R")},
        {10, 11, '9', literal("01")},
        {12, 13, 'X', funcao([](const Contexto& c) { return std::string(banco(c) == 341 ? "00" : "  "); })},
        {14, 16, '9', coluna("VERSAO_LEIAUTE_LOTE", {Z(3)})},
        {17, 17, 'X', brancos()},
        {18, 18, '9', segundoCaractere("TIPO_INSCRICAO_EMPRESA")},
        {19, 33, '9', coluna("INSCRICAO_EMPRESA", {Z(15)})},
        {34, 53, 'X', convenio()},
        {54, 73, 'X', blocoConta(" ")},
        {74, 103, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {104, 183, 'X', brancos()},
        {184, 191, '9', coluna("NUMERO_REMESSA", {Z(8)})},
        {192, 199, '9', coluna("DATA_REMESSA_240", {Z(8)})},
        {200, 207, '9', zeros()},
        {208, 240, 'X', brancos()},
    };
    return t;
}

// Positions 61 and 62 repeat the same test: IMPRIME_BOLETO 0 gives 1 and any other value gives 2.
// The interest date (119–126) is the due date, and each code flag depends on whether its value is
// above zero.
const Tabela& segmentoP() {
    static const Tabela t = segmento("P", {
        {18, 37, 'X', blocoConta(" ")},
        {38, 57, 'X', blocoNossoNumero()},
        {58, 58, '9', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), apara, Z(1)})},
        {59, 59, '9', literal("0")},
        {60, 60, 'X', brancos()},
        {61, 61, '9', funcao([](const Contexto& c) { return std::string(c.linha.numero("IMPRIME_BOLETO") != 0 ? "2" : "1"); })},
        {62, 62, '9', funcao([](const Contexto& c) { return std::string(c.linha.numero("IMPRIME_BOLETO") != 0 ? "2" : "1"); })},
        {63, 77, 'X', coluna("NUMERO_TITULO", {primeiros(15), upper, S(15)})},
        {78, 85, '9', coluna("DATA_VENCIMENTO_240", {Z(8)})},
        {86, 100, '9', coluna("VALOR", {Z(15)})},
        {101, 105, '9', zeros()},
        {106, 106, 'X', brancos()},
        {107, 108, '9', literal("02")},
        {109, 109, 'X', funcao([](const Contexto& c) {
             // Only an acceptance starting with S, in either case, gives A; anything else,
             // including empty, gives N.
             return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "A" : "N");
         })},
        {110, 117, '9', coluna("DATA_EMISSAO_240", {Z(8)})},
        {118, 118, '9', seMaiorQueZero("PORCENTAGEM_MORA_DIARIA", "2", "0")},
        {119, 126, '9', coluna("DATA_VENCIMENTO_240", {Z(8)})},
        {127, 141, '9', coluna("PORCENTAGEM_MORA_MES", {Z(15)})},
        {142, 142, '9', seMaiorQueZero("VALOR_DESCONTO", "1", "0")},
        {143, 150, '9', coluna("DATA_DESCONTO_240", {Z(8)})},
        {151, 165, '9', coluna("VALOR_DESCONTO", {Z(15)})},
        {166, 180, '9', zeros()},
        {181, 195, '9', coluna("VALOR_ABATIMENTO", {Z(15)})},
        {196, 220, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {221, 221, '9', seMaiorQueZero("DIAS_PROTESTO", "2", "3")},
        {222, 223, '9', funcao([](const Contexto& c) {
             // A positive count is zero-padded, so "5" becomes 05. Zero or a negative count writes
             // 00, matching the code 3 chosen at position 221.
             return c.linha.numero("DIAS_PROTESTO") > 0 ? CompletaZeros(c.linha.texto("DIAS_PROTESTO"), 2) : std::string("00");
         })},
        {224, 224, '9', literal("0")},
        {225, 227, 'X', brancos()},
        {228, 229, '9', coluna("MOEDA", {Z(2)})},
        {230, 239, '9', zeros()},
        {240, 240, 'X', brancos()},
    });
    return t;
}

const Tabela& segmentoQ() {
    static const Tabela t = segmento("Q", {
        {18, 18, '9', segundoCaractere("TIPO_INSCRICAO_CLIENTE")},
        {19, 33, '9', coluna("CPF_CNPJ_CLIENTE", {Z(15)})},
        {34, 73, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {74, 113, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {114, 128, 'X', coluna("BAIRRO_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {129, 136, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {137, 151, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {152, 153, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {154, 209, 'X', funcao([](const Contexto& c) {
             // Both branches fill positions 154–209 with 56 characters. The guarantor block is 1 +
             // 15 + 40 characters, written only when IMPRIME_SACADOR_AVALISTA is exactly 1.
             const Linha& l = c.linha;
             if (l.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(56);
             return CompletaZeros(midChars(l.texto("TIPO_INSCRICAO_SAC_AVAL_240"), 2, 1), 1) +
                    CompletaZeros(l.texto("CPF_CNPJ_AVALISTA"), 15) +
                    aplica(l.texto("SACADOR_AVALISTA"), {upper, A(40), fold});
         })},
        {210, 212, '9', coluna("BANCO_CORRESPONDENTE", {Z(3)})},
        {213, 232, '9', coluna("NOSSO_NUMERO_BCOCORRESPONDENTE", {primeiros(20), upper, Z(20)})},
        {233, 240, 'X', brancos()},
    });
    return t;
}

// Only the fine varies here. Its code is 2 when PORCENTAGEM_MULTA is above zero, its date is the
// due date, and its value comes from PORCENTAGEM_MULTA_2C. All other fields are fixed zeros or
// blanks.
const Tabela& segmentoR() {
    static const Tabela t = segmento("R", {
        {18, 18, '9', literal("0")},
        {19, 26, '9', zeros()},
        {27, 41, '9', zeros()},
        {42, 42, '9', literal("0")},
        {43, 50, '9', zeros()},
        {51, 65, '9', zeros()},
        {66, 66, '9', seMaiorQueZero("PORCENTAGEM_MULTA", "2", "0")},
        {67, 74, '9', coluna("DATA_VENCIMENTO_240", {Z(8)})},
        {75, 89, '9', coluna("PORCENTAGEM_MULTA_2C", {Z(15)})},
        {90, 99, 'X', brancos()},
        {100, 199, 'X', brancos()},
        {200, 207, '9', zeros()},
        {208, 210, '9', zeros()},
        {211, 215, '9', zeros()},
        {216, 216, 'X', brancos()},
        {217, 228, '9', zeros()},
        {229, 230, 'X', brancos()},
        {231, 231, '9', literal("0")},
        {232, 240, 'X', brancos()},
    });
    return t;
}

// Positions 18–23 take the record count passed by the layout's trailer callback, not a running
// sequence.
const Tabela& trailerLote() {
    static const Tabela t = {
        codigoBanco,
        {4, 7, '9', literal("0001")},
        {8, 8, '9', literal("5")},
        {9, 17, 'X', brancos()},
        {18, 23, '9', sequencia({Z(6)})},
        {24, 240, 'X', funcao([](const Contexto& c) {
             const long b = banco(c);
             // Banco do Brasil gets blanks for all 217 positions. Itaú gets two collection types
             // plus zeros; every other bank gets all four.
             if (b == 1) return Espacos(217);
             return totaisDoLote(c.linha, b != 341);
         })},
    };
    return t;
}

// Reports a single batch. Positions 24–29 take the total record count passed by the layout.
const Tabela& trailerArquivo() {
    static const Tabela t = {
        codigoBanco,
        {4, 7, '9', literal("9999")},
        {8, 8, '9', literal("9")},
        {9, 17, 'X', brancos()},
        {18, 23, '9', literal("000001")},
        {24, 29, '9', sequencia({Z(6)})},
        {30, 35, '9', literal("000000")},
        {36, 240, 'X', brancos()},
    };
    return t;
}

}  // namespace cnab240

namespace {

using namespace cnab240;

LayoutRemessa layoutCnab240() {
    LayoutRemessa layout;
    // Both indices write a CNAB 240 file; only the account block and Banco do Brasil's bank-number
    // width depend on the index.
    layout.indices = {0, 1};
    layout.fraseBanco = "o Banco informado";
    // Index 0 writes a file here, so only the general message is ever shown.
    layout.cabecalho = [](Remessa& r) {
        // Stored as "0" or "1", the strings that blocoConta and blocoNossoNumero compare against.
        r.valores["INDICE_LAYOUT"] = std::to_string(r.indiceLayout());
        r.escreve(cabecalhoArquivo());
        r.escreve(cabecalhoLote());
        // The header records pass no sequence, so the first P segment gets 1.
        r.contador = 0;  // segment number within the batch
    };
    // Each title takes three consecutive numbers: P, then Q, then R. Two titles leave the counter
    // at 6.
    layout.detalhe = [](Remessa& r) {
        r.escreve(segmentoP(), ++r.contador);
        r.escreve(segmentoQ(), ++r.contador);
        r.escreve(segmentoR(), ++r.contador);
    };
    layout.trailer = [](Remessa& r) {
        // The trailer tables read the bank and batch totals from the current row, so the first row
        // supplies them.
        r.primeiraLinha();
        // With two titles, 6 segments give 8 for the batch trailer and 10 for the file trailer.
        const long segmentos = r.contador;
        r.escreve(trailerLote(), segmentos + 2);     // batch header, segments, batch trailer
        r.escreve(trailerArquivo(), segmentos + 4);  // plus the file header and trailer
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresCnab240() {
    // One generator covers every bank. The bank is read per row, not fixed here.
    Gerador g = geradorDoLayout("cnab240", layoutCnab240());
    // Every table is listed with a width of 240 characters.
    g.tabelas = {{"cabeçalho de arquivo", cabecalhoArquivo(), 240}, {"cabeçalho de lote", cabecalhoLote(), 240},
                 {"segmento P", segmentoP(), 240},          {"segmento Q", segmentoQ(), 240},
                 {"segmento R", segmentoR(), 240},          {"trailer de lote", trailerLote(), 240},
                 {"trailer de arquivo", trailerArquivo(), 240}};
    std::vector<Gerador> v;
    v.push_back(std::move(g));
    return v;
}

}  // namespace cob::remessa
