// CNAB 400 remittance, HSBC (bank 399) and Unibanco (bank 409). The two
// manuals share the account block (branch, account, check digit) and the
// header's "01600" "BPI", and differ everywhere else, so each layout has
// tables of its own. One detail per row, numbered by the row's
// SEQUENCIAL_LINHA; the trailer takes TOTAL_LINHAS of the first row.
#include <memory>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// Appends the parts in the order given. Positions are not checked here: each part must start right
// after the previous one ends. For example, cabecalhoHsbc's first part ends at 33, contaHsbc(34)
// covers 34 to 44, and the next part starts at 45.
Tabela juntos(std::initializer_list<std::vector<Campo>> partes) {
    Tabela t;
    for (const auto& p : partes) t.insert(t.end(), p.begin(), p.end());
    return t;
}

// ---------------------------------------------------------------------------
// The account block: branch, account number (the query may deliver it with
// blanks around it) and check digit, eleven positions from `inicio`.

std::vector<Campo> contaHsbc(int inicio) {
    // HSBC splits the eleven positions as branch 4, account 5 and check digit 2. With inicio 25
    // that gives 25–28, 29–33 and 34–35, so the detail resumes at 36.
    return {
        {inicio, inicio + 3, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {inicio + 4, inicio + 8, '9', coluna("CONTA_CORRENTE", {apara, primeiros(5), Z(5)})},
        {inicio + 9, inicio + 10, '9', coluna("DIGITO_CONTA_CORRENTE", {primeiros(2), Z(2)})},
    };
}

// Unibanco splits them as branch 4, account 6 and a one-position alphanumeric check digit. With
// inicio 18 that gives 18–21, 22–27 and 28, so the detail resumes at 29.
std::vector<Campo> contaUnibanco(int inicio) {
    return {
        {inicio, inicio + 3, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {inicio + 4, inicio + 9, '9', coluna("CONTA_CORRENTE", {apara, primeiros(6), Z(6)})},
        {inicio + 10, inicio + 10, 'X', coluna("DIGITO_CONTA_CORRENTE", {primeiros(1), S(1)})},
    };
}

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Only individuals (1) and companies (2) have a code of their own at HSBC.
Fonte tipoInscricaoSacadoHsbc() {
    return funcao([](const Contexto& c) {
        // The column is read as a number for the test and as text for the output. An exact
        // comparison means any other value, 0 included, gives "99".
        const double tipo = c.linha.numero("TIPO_INSCRICAO_CLIENTE");
        return tipo == 1 || tipo == 2 ? CompletaZeros(c.linha.texto("TIPO_INSCRICAO_CLIENTE"), 2) : std::string("99");
    });
}

// The guarantor is printed only when the account asks for it.
Fonte sacadorAvalistaHsbc() {
    return funcao([](const Contexto& c) {
        // Any value but 1 fills positions 352–390 with 39 blanks, the full width of the field.
        if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(39);
        return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(39), upper, S(39), fold});
    });
}

// No protest: the field stays blank.
Fonte diasProtestoHsbc() {
    return funcao([](const Contexto& c) {
        // A non-zero value such as 5 is written from the column's text brought to two positions.
        // Zero leaves two blanks, even though the field is numeric.
        return c.linha.numero("DIAS_PROTESTO") != 0 ? CompletaZeros(c.linha.texto("DIAS_PROTESTO"), 2) : Espacos(2);
    });
}

// The remark goes to the boleto the company prints; the bank prints its own.
Fonte observacaoUnibanco() {
    return funcao([](const Contexto& c) {
        // Positions 74–103 are exactly 30 wide. When IMPRIME_BOLETO is anything but 1, they stay
        // blank.
        if (c.linha.numero("IMPRIME_BOLETO") != 1) return Espacos(30);
        return aplica(c.linha.texto("OBSERVACAO"), {primeiros(30), S(30)});
    });
}

Fonte aceiteUnibanco() {
    return funcao([](const Contexto& c) {
        // Only the first character counts, after uppercasing, so "s", "S" or "Sim" give "A", and
        // an empty value gives "N". The HSBC detail compares the whole text to "S", so there "s"
        // or "Sim" give "N".
        return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "A" : "N");
    });
}

// ---------------------------------------------------------------------------
// HSBC.

const Tabela& cabecalhoHsbc() {
    // One header per file, so its sequence is the literal "000001" at 395–400. The table is built
    // on the first call and then reused; escreve needs a table that lives as long as the
    // generation, and a static one does.
    static const Tabela t = juntos({
        {
            {1, 1, '9', literal("0")},
            {2, 2, '9', literal("1")},
            {3, 9, 'X', literal("REMESSA")},
            {10, 11, '9', literal("01")},
            {12, 26, 'X', literal("COBRANCA", {S(15)})},
            {27, 27, '9', literal("0")},
            {28, 31, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
            {32, 33, '9', literal("55")},
        },
        contaHsbc(34),
        {
            {45, 46, 'X', brancos()},
            {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
            {77, 79, '9', literal("399")},
            {80, 94, 'X', literal("HSBC", {S(15)})},
            {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
            {101, 105, '9', literal("01600")},
            {106, 108, 'X', literal("BPI")},
            {109, 110, 'X', brancos()},
            {111, 117, 'X', literal("LANCV08")},
            {118, 394, 'X', brancos()},
            {395, 400, '9', literal("000001")},
        },
    });
    return t;
}

// The record number at 395–400 comes from the row's SEQUENCIAL_LINHA. It does not come from
// escreve's sequence argument, which layoutDe leaves at 0.
const Tabela& detalheHsbc() {
    static const Tabela t = juntos({
        {
            {1, 1, '9', literal("1")},
            {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
            {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
            {18, 18, '9', literal("0")},
            {19, 22, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
            {23, 24, '9', literal("55")},
        },
        contaHsbc(25),
        {
            {36, 37, 'X', brancos()},
            {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
            {63, 73, '9', coluna("NOSSO_NUMERO", {primeiros(11), upper, Z(11)})},
            {74, 79, '9', literal("000000")},
            {80, 90, '9', zeros()},
            {91, 96, '9', literal("000000")},
            {97, 107, '9', zeros()},
            {108, 108, '9', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), Z(1)})},
            {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
            {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {140, 142, '9', literal("399")},
            {143, 147, '9', literal("00000")},
            {148, 149, '9', coluna("ESPECIE_BOLETO", {Z(2)})},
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
            {219, 220, '9', tipoInscricaoSacadoHsbc()},
            {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
            {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
            {275, 312, 'X', coluna("ENDERECO_CLIENTE", {primeiros(38), upper, S(38), fold})},
            {313, 314, 'X', brancos()},
            {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
            {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
            {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
            {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
            {352, 390, 'X', sacadorAvalistaHsbc()},
            {391, 391, 'X', brancos()},
            {392, 393, '9', diasProtestoHsbc()},
            {394, 394, '9', coluna("MOEDA", {Z(1)})},
            {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
        },
    });
    return t;
}

const Tabela& trailerHsbc() {
    // Record type 9, blanks up to 394, then the count. TOTAL_LINHAS is read from whatever row the
    // query is on, so layoutDe's trailer goes back to the first row before writing it.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// Unibanco.

const Tabela& cabecalhoUnibanco() {
    // Differs from HSBC's header: "COBRANCA" takes eight positions and is followed by blanks to
    // 26. The account starts at 27 with no prefix of branch and "55". Bank number and name form
    // one literal at 77–87, and positions 109–394 are zero-filled rather than blank.
    static const Tabela t = juntos({
        {
            {1, 1, '9', literal("0")},
            {2, 2, '9', literal("1")},
            {3, 9, 'X', literal("REMESSA")},
            {10, 11, '9', literal("01")},
            {12, 19, 'X', literal("COBRANCA")},
            {20, 26, 'X', brancos()},
        },
        contaUnibanco(27),
        {
            {38, 46, '9', zeros()},
            {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
            {77, 87, 'X', literal("409UNIBANCO")},
            {88, 94, 'X', brancos()},
            {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
            {101, 105, '9', literal("01600")},
            {106, 108, 'X', literal("BPI")},
            {109, 394, '9', zeros()},
            {395, 400, '9', literal("000001")},
        },
    });
    return t;
}

const Tabela& detalheUnibanco() {
    // The account follows the company's inscription directly at 18. Several fields HSBC reads from
    // columns are fixed here: species "01", both instructions "05" and currency "0".
    // TIPO_INSCRICAO_CLIENTE and DIAS_PROTESTO go through their columns without the mapping HSBC
    // applies to them.
    static const Tabela t = juntos({
        {
            {1, 1, '9', literal("1")},
            {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
            {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        },
        contaUnibanco(18),
        {
            {29, 37, '9', zeros()},
            {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
            {63, 73, '9', coluna("NOSSO_NUMERO", {primeiros(11), upper, Z(11)})},
            {74, 103, 'X', observacaoUnibanco()},
            {104, 107, 'X', literal("R$14")},
            {108, 108, '9', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), Z(1)})},
            {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
            {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {140, 142, '9', literal("409")},
            {143, 147, '9', literal("00000")},
            {148, 149, '9', literal("01")},
            {150, 150, 'X', aceiteUnibanco()},
            {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
            {157, 158, '9', literal("05")},
            {159, 160, '9', literal("05")},
            {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
            {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
            {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
            {193, 205, 'X', brancos()},
            {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
            {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
            {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
            {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(30), upper, S(30), fold})},
            {265, 274, 'X', brancos()},
            {275, 304, 'X', coluna("ENDERECO_CLIENTE", {primeiros(30), upper, S(30), fold})},
            {305, 314, 'X', brancos()},
            {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
            {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
            {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
            {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
            {352, 381, 'X', brancos()},
            {382, 391, '9', zeros()},
            {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
            {394, 394, '9', literal("0")},
            {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
        },
    });
    return t;
}

const Tabela& trailerUnibanco() {
    // Unlike HSBC's trailer, the filler at 2–394 is zeros, not blanks.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, '9', zeros()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The generators.

struct Banco {
    // The generator name that geradorPorNome matches against an export's suffix.
    std::string nome;
    std::string fraseBanco;
    // These references bind to the function-local static tables. Copying a Banco, as make_shared
    // does, therefore still refers to tables that outlive every generation.
    const Tabela& cabecalho;
    const Tabela& detalhe;
    const Tabela& trailer;
};

// The three hooks share one Banco through the shared_ptr, and it stays alive as long as any copy
// of the layout. Only index 1 writes a file. No verificacao is set, so no first-row checks run.
LayoutRemessa layoutDe(std::shared_ptr<const Banco> b) {
    LayoutRemessa layout;
    // Any other index leaves an empty file and a message built from fraseBanco. Index 0 gives
    // "Layout \"CNAB240\" não disponível para o Banco HSBC.", and index 2 gives "Layout não
    // disponível para o Banco HSBC.".
    layout.indices = {1};
    layout.fraseBanco = b->fraseBanco;
    // geraRemessa has already put the query on its first row, so the header's NOME_EMPRESA and
    // DATA_REMESSA come from that row.
    layout.cabecalho = [b](Remessa& r) { r.escreve(b->cabecalho); };
    // geraRemessa calls this once per row and then advances, so each row yields exactly one detail
    // record.
    layout.detalhe = [b](Remessa& r) { r.escreve(b->detalhe); };
    layout.trailer = [b](Remessa& r) {
        // After the detail loop the query is past its last row. Going back to the first row makes
        // its TOTAL_LINHAS readable.
        r.primeiraLinha();
        r.escreve(b->trailer);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresHsbcUnibanco() {
    // The array is local and is destroyed on return. Only the shared copies made below survive,
    // held by the generators' closures.
    const Banco bancos[] = {
        {"hsbc", "o Banco HSBC", cabecalhoHsbc(), detalheHsbc(), trailerHsbc()},
        {"unibanco", "o Banco Unibanco", cabecalhoUnibanco(), detalheUnibanco(), trailerUnibanco()},
    };
    std::vector<Gerador> v;
    for (const Banco& banco : bancos) {
        auto b = std::make_shared<const Banco>(banco);
        Gerador g = geradorDoLayout(b->nome, layoutDe(b));
        // The labels here are descriptive only. The tables must be the same ones layoutDe writes
        // from, all 400 wide, since this list claims to name every table the generator writes.
        g.tabelas = {{"cabeçalho", b->cabecalho, 400}, {"detalhe", b->detalhe, 400}, {"trailer", b->trailer, 400}};
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
