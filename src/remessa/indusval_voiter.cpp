// CNAB 400 remittance, Indusval and Voiter. Both write bank 653, but each in
// a layout of its own: neither is derived from the other. Both write one
// detail per row numbered by the row's SEQUENCIAL_LINHA and a trailer that
// takes TOTAL_LINHAS of the first row.
#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

Fonte aceite() {
    // The comparison is exact: only "S" gives "A", while "s", "Sim" or empty text give "N".
    return funcao([](const Contexto& c) { return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N"); });
}

// Positions 352–391: the guarantor, only for accounts that print one.
Fonte sacadorAvalista(std::vector<Passo> passos) {
    // Forty spaces fill 352–391 when the flag is anything other than 1. Otherwise the caller's
    // steps alone shape the guarantor's name.
    return funcao([passos = std::move(passos)](const Contexto& c) {
        if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(40);
        return aplica(c.linha.texto("SACADOR_AVALISTA"), passos);
    });
}

// The last `n` characters of a text (all of it when shorter).
std::string ultimos(const std::string& texto, std::size_t n) {
    // Counts characters with charCount, and the start position counts from 1. For "AB-0123456789"
    // (13 characters) and n = 10, the start is 13 − 10 + 1 = 4, giving "0123456789".
    const std::size_t total = charCount(texto);
    return total <= n ? texto : midChars(texto, total - n + 1, n);
}

// ---------------------------------------------------------------------------
// Indusval.

const Tabela& cabecalhoIndusval() {
    // The header ends with NUMERO_REMESSA at 390–394 and the fixed sequence 000001. Unlike
    // Voiter's header, the bank code and name form one literal at 77–94.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {A(15)})},
        {27, 46, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {A(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {upper, fold, A(30)})},
        {77, 94, 'X', literal("653BANCO INDUSVAL", {A(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {N(6)})},
        {101, 389, 'X', brancos()},
        {390, 394, '9', coluna("NUMERO_REMESSA", {N(5)})},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheIndusval() {
    // Fixes wallet "5" at 108, instruction "01", bank "037" at 140–142 and "1" at 394. The
    // sequence comes from the row's SEQUENCIAL_LINHA.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 37, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {A(20)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, 'X', brancos()},
        {71, 82, '9', coluna("NOSSO_NUMERO", {primeiros(12), upper, Z(12)})},
        {83, 92, 'X', brancos()},
        {93, 93, '9', literal("2")},
        {94, 107, 'X', brancos()},
        {108, 108, '9', literal("5")},
        {109, 110, '9', literal("01")},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("037")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', aceite()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        // The abatement instruction goes with a title that has an abatement.
        {157, 158, '9', funcao([](const Contexto& c) {
             // Only a positive abatement gives "07"; zero or a negative value gives "00".
             return std::string(c.linha.numero("VALOR_ABATIMENTO") > 0 ? "07" : "00");
         })},
        {159, 160, '9', literal("00")},
        {161, 173, '9', coluna("PORCENTAGEM_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', literal("000000")},
        {180, 192, '9', zeros()},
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
        {352, 391, 'X', sacadorAvalista({upper, A(40), fold})},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', literal("1")},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {N(6)})},
    };
    return t;
}

const Tabela& trailerIndusval() {
    // Its total is read while the first row is current, which the trailer step in gerador
    // arranges.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {N(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// Voiter.

const Tabela& cabecalhoVoiter() {
    // The company identification takes 27–44 (eighteen positions) followed by two blanks, where
    // Indusval uses twenty positions.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 44, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(18), Z(18)})},
        {45, 46, 'X', brancos()},
        // The company's name as registered: neither upper case nor folded.
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), S(30)})},
        {77, 79, '9', literal("653")},
        {80, 94, 'X', literal("VOITER", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheVoiter() {
    // The registration type is fixed at "02". The wallet at 84–86 and its type at 108 come
    // straight from the row.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', literal("02")},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 35, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(18), Z(18)})},
        {36, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {S(25)})},
        {63, 70, '9', coluna("NOSSO_NUMERO", {primeiros(8), Z(8)})},
        {71, 83, 'X', brancos()},
        {84, 86, 'X', coluna("CARTEIRA_IMPRESSAO", {S(3)})},
        {87, 107, 'X', brancos()},
        {108, 108, 'X', coluna("TIPO_CARTEIRA", {S(1)})},  // "D" for wallet 358, otherwise "I"
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        // The bank keeps the end of the title number, where the instalment is.
        {111, 120, 'X', funcao([](const Contexto& c) { return ultimos(c.linha.texto("NUMERO_TITULO"), 10); }, {S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        // Thirteen digits for the accounts without the outside boleto
        // component; any other form still keeps the field's width.
        {127, 139, '9', coluna("VALOR")},
        {140, 147, 'X', brancos()},
        {148, 149, '9', coluna("ESPECIE_BOLETO", {primeiros(2), Z(2)})},
        {150, 150, 'X', aceite()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, 'X', coluna("INSTRUCAO_1", {primeiros(2), S(2)})},
        {159, 160, 'X', coluna("INSTRUCAO_2", {primeiros(2), S(2)})},
        {161, 173, '9', funcao([](const Contexto& c) { return inteiroEmDigitos(c.linha.numero("VALOR_MORA_DIARIA")); },
                               {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, 'X', brancos()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {N(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 326, 'X', coluna("ENDERECO_CLIENTE", {primeiros(52), upper, S(52), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 391, 'X', sacadorAvalista({primeiros(40), upper, S(40), fold})},
        {392, 393, 'X', coluna("DIAS_PROTESTO", {S(2)})},
        {394, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

// Indusval's trailer, with the total padded rather than formatted.
const Tabela& trailerVoiter() {
    // Built once from Indusval's trailer; only positions 395–400 change.
    static const Tabela t = deriva(trailerIndusval(), {{395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})}});
    return t;
}

// ---------------------------------------------------------------------------
// The generators.

struct Banco {
    std::string nome;
    std::string fraseBanco;
    // These refer to function-local static tables, which outlive every generator, so gerador can
    // keep pointers to them.
    const Tabela& cabecalho;
    const Tabela& detalhe;
    const Tabela& trailer;
    // Empty unless a bank adds messages of its own; it is copied into the layout as is.
    std::map<int, std::string> mensagensProprias{};
};

Gerador gerador(const Banco& b) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = b.fraseBanco;
    layout.mensagensProprias = b.mensagensProprias;
    // The steps capture pointers to the static tables rather than to b, because b is a temporary
    // that ends once geradoresIndusvalVoiter's list is built.
    const Tabela* cabecalho = &b.cabecalho;
    const Tabela* detalhe = &b.detalhe;
    const Tabela* trailer = &b.trailer;
    // Header and detail use no counter: their sequence fields come from a literal and from
    // SEQUENCIAL_LINHA.
    layout.cabecalho = [cabecalho](Remessa& r) { r.escreve(*cabecalho); };
    layout.detalhe = [detalhe](Remessa& r) { r.escreve(*detalhe); };
    layout.trailer = [trailer](Remessa& r) {
        // Makes the first row current, so TOTAL_LINHAS is read from it.
        r.primeiraLinha();
        r.escreve(*trailer);
    };
    Gerador g = geradorDoLayout(b.nome, std::move(layout));
    // Only three tables are listed, each 400 positions wide, because these banks write no type 4
    // or type 5 record.
    g.tabelas = {{"cabeçalho", b.cabecalho, 400}, {"detalhe", b.detalhe, 400}, {"trailer", b.trailer, 400}};
    return g;
}

}  // namespace

// Both generators are rebuilt on every call. Voiter adds one message of its own under key 2;
// Indusval adds none.
std::vector<Gerador> geradoresIndusvalVoiter() {
    return {
        gerador({
            .nome = "indusval",
            .fraseBanco = "o Banco Indusval",
            .cabecalho = cabecalhoIndusval(),
            .detalhe = detalheIndusval(),
            .trailer = trailerIndusval(),
        }),
        gerador({
            .nome = "voiter",
            .fraseBanco = "o Banco Voiter",
            .cabecalho = cabecalhoVoiter(),
            .detalhe = detalheVoiter(),
            .trailer = trailerVoiter(),
            .mensagensProprias = {{2, "Layout \"CNAB444\" não disponível para o Banco Voiter."}},
        }),
    };
}

}  // namespace cob::remessa
