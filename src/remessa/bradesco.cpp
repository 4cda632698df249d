// CNAB 400 remittance, Bradesco layout family: the lead layout (bank 237) and
// the eleven members written for funds, factoring companies and other banks
// that took the Bradesco manual as their own. The members are the lead's
// tables with the fields their manuals change.
#include <memory>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Positions 71–82: the bank's own number, twelve zeros while the bank has not
// numbered the title yet ("", "." or "0").
Fonte nossoNumero(const std::string& nome, char especie) {
    // Any of the three listed values gives twelve zeros. Otherwise the column is upper-cased and
    // formatted to twelve, with N(12) when especie is 'N' and A(12) otherwise. Only bocombbm
    // passes 'N'.
    return quando({aparadoIgual(nome, {"", ".", "0"})}, zeros(), coluna(nome, {upper, especie == 'N' ? N(12) : A(12)}));
}

// The lead detail's fine flag (66) and percentage (67–70) both use this test. It reads the text
// column PORCENTAGEM_MULTA_CHAR as a number above zero.
const Condicao multa = numeroMaiorQue("PORCENTAGEM_MULTA_CHAR", 0);

// Whether the discount field carries discount and abatement together.
const std::vector<Condicao> somaNoDesconto = {numeroIgual("POSSUE_APENAS_INST_ABATIMENTO", 0),
                                              numeroIgual("TIPO_COBRANCA", 2)};

// Tests the same list somaNoDesconto that descontoDe and abatimentoDe switch on. The vale_cred
// fields use it to decide the same case.
bool descontoSomaAbatimento(const Contexto& c) { return valem(somaNoDesconto, c.linha); }

std::string somaDescontoAbatimento(const Contexto& c) {
    // Adds the numeric discount and abatement before converting. For example, 10.00 and 5.50 go in
    // as 15.50.
    return inteiroEmDigitos(c.linha.numero("VALOR_DESCONTO") + c.linha.numero("VALOR_ABATIMENTO"));
}

// The two fields from their own sources: the discount field carries the sum
// instead when it carries both, and the abatement field zeros then.
Fonte descontoDe(Fonte desconto) {
    // Discount and abatement switch on the same list. When it holds, the discount carries the sum
    // and the abatement is zeros, so the abatement is not written twice.
    return quando(somaNoDesconto, funcao(somaDescontoAbatimento, {N(13)}), std::move(desconto));
}
Fonte abatimentoDe(Fonte abatimento) { return quando(somaNoDesconto, zeros(), std::move(abatimento)); }

// A column's numeric value in whole units, as the factoring members write amounts.
Fonte emUnidades(std::string coluna) {
    // The column name is moved into the lambda, because the source is kept in static tables long
    // after the argument is gone.
    return funcao([coluna = std::move(coluna)](const Contexto& c) { return inteiroEmDigitos(c.linha.numero(coluna)); },
                  {N(13)});
}

// Discount and abatement of the lead (positions 180–192 and 206–218).
Fonte desconto() { return descontoDe(coluna("VALOR_DESCONTO", {N(13)})); }
Fonte abatimento() { return abatimentoDe(coluna("VALOR_ABATIMENTO", {N(13)})); }
// The factoring members write both from their numeric values.
Fonte descontoNumerico() { return descontoDe(emUnidades("VALOR_DESCONTO")); }
Fonte abatimentoNumerico() { return abatimentoDe(emUnidades("VALOR_ABATIMENTO")); }

// DM gives 01 and NP gives 02. With comRecibo, RC also gives 05 and DS gives 12. Everything else
// is 99. Only bocombbm passes true.
Fonte especie(bool comRecibo) {
    Fonte outra = literal("99");
    if (comRecibo)
        outra = quando({textoIgual("ESPECIE_BOLETO", "RC")}, literal("05"),
                       quando({textoIgual("ESPECIE_BOLETO", "DS")}, literal("12"), std::move(outra)));
    return quando({textoIgual("ESPECIE_BOLETO", "DM")}, literal("01"),
                  quando({textoIgual("ESPECIE_BOLETO", "NP")}, literal("02"), std::move(outra)));
}

// Positions 335–394: a column when the guarantor is printed, blank otherwise.
Fonte avalista(std::string nome) {
    // Filled only when IMPRIME_SACADOR_AVALISTA is exactly 1. The lead passes SACADOR_AVALISTA;
    // sulinvest passes FONE_CLIENTE.
    return quando({numeroIgual("IMPRIME_SACADOR_AVALISTA", 1)}, coluna(std::move(nome), {upper, A(60), fold}),
                  brancos());
}

// ---------------------------------------------------------------------------
// The lead layout's records.

const Tabela& cabecalhoBradesco() {
    // The company code (27–46) and the single literal "237BRADESCO" (77–94) are the ranges the
    // members override with deriva. The sequence is the literal "000001".
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {A(15)})},
        {27, 46, '9', coluna("CODIGO_EMPRESA_BANCO", {N(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {upper, fold, A(30)})},
        {77, 94, 'X', literal("237BRADESCO", {A(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {N(6)})},
        {101, 108, 'X', brancos()},
        {109, 110, 'X', literal("MX")},
        {111, 117, '9', coluna("NUMERO_REMESSA", {N(7)})},
        {118, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheBradesco() {
    // Positions 21–37 use valor, which reads the IDENTIFICACAO_EMPRESA value preparaValores stores
    // before the header, not a row column. Position 93 is "2" when IMPRIME_BOLETO is 1. The
    // sequence comes from the row's SEQUENCIAL_LINHA, which contado replaces with the counter.
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 6, '9', zeros()},
        {7, 7, '9', zeros()},
        {8, 12, '9', zeros()},
        {13, 19, '9', zeros()},
        {20, 20, '9', zeros()},
        {21, 37, '9', valor("IDENTIFICACAO_EMPRESA", {N(17)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {upper, A(25)})},
        {63, 65, '9', zeros()},
        {66, 66, '9', quando({multa}, literal("2"), literal("0"))},
        {67, 70, '9', quando({multa}, coluna("PORCENTAGEM_MULTA_CHAR", {N(4)}), zeros())},
        {71, 82, 'X', nossoNumero("NOSSO_NUMERO", 'A')},
        {83, 92, '9', zeros()},
        {93, 93, '9', quando({numeroIgual("IMPRIME_BOLETO", 1)}, literal("2"), literal("1"))},
        {94, 94, 'X', literal("N")},
        {95, 104, 'X', brancos()},
        {105, 105, 'X', brancos()},
        {106, 106, '9', literal("2")},
        {107, 108, 'X', brancos()},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {N(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {upper, A(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {N(6)})},
        {127, 139, '9', coluna("VALOR", {N(13)})},
        {140, 142, '9', zeros()},
        {143, 147, '9', zeros()},
        {148, 149, '9', especie(false)},
        {150, 150, 'X', quando({textoIgual("ACEITE_COBRANCA", "S")}, literal("A"), literal("N"))},
        {151, 156, '9', coluna("DATA_EMISSAO", {N(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {N(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {N(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {N(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {N(6)})},
        {180, 192, '9', desconto()},
        {193, 205, '9', zeros()},
        {206, 218, '9', abatimento()},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {N(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {N(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {upper, A(40), fold})},
        {275, 299, 'X', coluna("ENDERECO_CLIENTE", {upper, A(25), fold})},
        {300, 312, 'X', coluna("CIDADE_CLIENTE", {upper, A(13), fold})},
        {313, 314, 'X', coluna("UF_CLIENTE", {upper, A(2), fold})},
        {315, 326, 'X', brancos()},
        {327, 334, '9', coluna("CEP_CLIENTE", {N(8)})},
        {335, 394, 'X', avalista("SACADOR_AVALISTA")},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {N(6)})},
    };
    return t;
}

const Tabela& trailerBradesco() {
    // The total is the TOTAL_LINHAS column of the row the trailer lambda selects. Counted members
    // replace it with the counter.
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {N(6)})},
    };
    return t;
}

// Electronic invoice key (type 4), after a detail of the Sifra Bradesco member.
const Tabela& registro4() {
    // The invoice key from CHAVE_ACESSO_NFE is padded to 44. The sequence takes the counter, like
    // the detail it follows.
    static const Tabela t = {
        {1, 1, '9', literal("4")},
        {2, 45, 'X', coluna("CHAVE_ACESSO_NFE", {S(44)})},
        {46, 47, '9', literal("01")},
        {48, 49, '9', literal("01")},
        {50, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Guarantor address (type 7), after a detail of the members that have it.
const Tabela& registro7() {
    // Built only from stored values: the address and account identification are prepared once per
    // remittance, and CAMPO_NOSSO_NUMERO is copied from each detail by the condition.
    static const Tabela t = {
        {1, 1, '9', literal("7")},
        {2, 76, 'X', valor("ENDERECO_AVALISTA")},
        {77, 366, 'X', brancos()},
        {367, 382, '9', valor("IDENTIFICACAO_CONTA")},
        {383, 394, 'X', valor("CAMPO_NOSSO_NUMERO")},
        {395, 400, '9', sequencia({N(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// Pieces the members share.

const Campo endereco40{275, 314, 'X', coluna("ENDERECO_CLIENTE", {upper, A(40), fold})};

// Guarantor block of the "sacador" members, on every detail.
const std::vector<Campo>& blocoSacador() {
    // Guarantor document at 335–349 and name at 352–394. The vector is built once and shared by
    // every member that joins it.
    static const std::vector<Campo> v = {
        {335, 349, '9', coluna("CPF_CNPJ_AVALISTA", {N(15)})},
        {350, 351, 'X', brancos()},
        {352, 394, 'X', coluna("SACADOR_AVALISTA_PREENCHIDO", {upper, A(43), fold})},
    };
    return v;
}

// Counter-based sequence that contado puts on each detail and, through it, on the 444 detail.
const Campo sequenciaContada{395, 400, '9', sequencia({N(6)})};
// Appended after position 400, this field makes the detail 444 characters wide.
const Campo chaveNfe444{401, 444, '9', coluna("CHAVE_ACESSO_NFE", {Z(44)})};

// Concatenates the pieces in the order given.
std::vector<Campo> junta(std::initializer_list<std::vector<Campo>> partes) {
    std::vector<Campo> v;
    for (const auto& p : partes) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// ---------------------------------------------------------------------------
// Records some members write after a row's detail.

// A record written after the detail when its condition holds, with what it
// needs read once before the header.
struct RegistroAdicional {
    // Shown as the table's name in the generator's list.
    std::string nome;  // "registro 7"
    // Points at a table held in a function-local static, so it stays valid for the whole run.
    const Tabela* tabela;
    // Whether the row gets the record (it may keep values the record reads);
    // `detalhe` is the detail record just written.
    std::function<bool(Remessa&, const std::string& detalhe)> condicao;
    // May be empty; preparaValores calls it only when set.
    std::function<void(Remessa&)> prepara;
};

// The guarantor's address, read once for the remittance from the host's query.
void preparaEnderecoAvalista(Remessa& r) {
    // The first row's bank data give a 16-character account identification: wallet 3 + agency 5 +
    // account 7 + digit 1 = 16, the width of positions 367–382 of type 7.
    const Linha& l = r.linha;
    const std::string carteira = l.texto("CARTEIRA_IMPRESSAO");
    const std::string agencia = FormataCampo(l.texto("PREFIXO_AGENCIA"), 'N', 5);
    const std::string conta = FormataCampo(l.texto("CONTA_CORRENTE"), 'N', 7);
    const std::string digito = FormataCampo(l.texto("DIGITO_CONTA_CORRENTE"), 'N', 1);
    r.valores["IDENTIFICACAO_CONTA"] = FormataCampo(carteira, 'N', 3) + agencia + conta + digito;

    // The query is closed and reopened with the first row's guarantor document only, so every type
    // 7 of the remittance carries the same address.
    TQuery& q = Remessa::exige(r.tela.Q_BradescoRegistro7, "Q_BradescoRegistro7");
    q.Close();
    q.ParamByName("CNPJ") = Valor(l.texto("CPF_CNPJ_AVALISTA"));
    q.Open();
    std::string endereco;
    if (!q.Eof()) {
        // The query delivers each part at its width; a shorter part is padded so
        // that the next one still starts where the bank reads it.
        const Linha avalista(q, "Q_BradescoRegistro7");
        auto parte = [&](const char* coluna, int largura) {
            return CompletaEspacos(leftChars(avalista.texto(coluna), static_cast<std::size_t>(largura)), largura);
        };
        // The widths add up to 45 + 8 + 20 + 2 = 75, the width of positions 2–76. With no result
        // the address stays empty, which makes type 7's condition false for every row.
        endereco = parte("endereco", 45) + parte("cep", 8) + parte("cidade", 20) + parte("uf", 2);
    }
    r.valores["ENDERECO_AVALISTA"] = endereco;
}

// Type 7, after every detail while the guarantor has an address.
const RegistroAdicional& adicionalAvalista() {
    static const RegistroAdicional a{
        "registro 7", &registro7(),
        [](Remessa& r, const std::string& detalhe) {
            // Positions 71–82 of the detail just written are its nosso número, 12 characters, the
            // width of 383–394. This is stored before the test, whatever the test decides.
            r.valores["CAMPO_NOSSO_NUMERO"] = midChars(detalhe, 71, 12);
            // The address is prepared once, so this gives the same answer on every row: either
            // every detail gets a type 7 or none does.
            return !trim(r.valores["ENDERECO_AVALISTA"]).empty();
        },
        preparaEnderecoAvalista};
    return a;
}

// Type 4, after the detail of a title with an invoice, on the 400 layout.
const RegistroAdicional& adicionalNotaFiscal() {
    static const RegistroAdicional a{
        "registro 4", &registro4(),
        [](Remessa& r, const std::string&) {
            // A row with an invoice on the 444 layout gets no type 4, since its detail already
            // carries the key at 401–444.
            return !r.linha.nulo("NOTA_SAIDA") && r.linha.inteiro("LAYOUT_REMESSA") != 2;
        },
        nullptr};
    return a;
}

// ---------------------------------------------------------------------------
// A member: its tables and what it writes besides them.

struct Membro {
    std::string nome{};
    std::vector<int> indices{};
    std::string fraseBanco{};
    std::string fraseBancoIndice0{};  // when the index 0 message names it otherwise
    // The defaults copy the lead tables, so a member lists only the fields its manual changes.
    Tabela cabecalho = cabecalhoBradesco();
    Tabela detalhe = detalheBradesco();
    Tabela trailer = trailerBradesco();
    bool contado = false;  // sequence numbers counted instead of read from the rows
    std::vector<const RegistroAdicional*> adicionais{};  // after the detail, in this order

    // Listing index 2 is what enables the 444 detail and its table.
    bool aceita444() const {
        for (int i : indices)
            if (i == 2) return true;
        return false;
    }
    // Built from the member's final detail, so a counted member's sequence field carries over.
    Tabela detalhe444() const { return deriva(detalhe, {chaveNfe444}); }
};

// The detail and trailer sequence fields switch to the counter. The header keeps its literal
// "000001", which matches the counter being set to 1.
Membro contado(Membro m) {
    m.contado = true;
    m.detalhe = deriva(m.detalhe, {sequenciaContada});
    m.trailer = deriva(m.trailer, {{395, 400, '9', sequencia({N(6)})}});
    return m;
}

// The phone goes in place of seu número, the invoice at 95–104, and city, UF and seu número in the
// guarantor area. The sum at 180–192 is written unconditionally, with 193–218 zeros.
const std::vector<Campo> sifraOpiniao = {
    {21, 37, '9', zeros()},
    {38, 62, 'X', coluna("FONE_CLIENTE", {apara, A(25)})},
    {63, 70, '9', zeros()},
    {93, 93, '9', literal("0")},
    {94, 94, 'X', brancos()},
    {95, 104, 'X', coluna("NOTA_FISCAL", {primeiros(10), A(10)})},
    {105, 108, 'X', brancos()},
    {148, 149, '9', literal("01")},
    {150, 150, 'X', literal("N")},
    {180, 192, '9', funcao([](const Contexto& c) { return FormataCampo(somaDescontoAbatimento(c), 'N', 13); })},
    {193, 218, '9', zeros()},
    endereco40,
    {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
    {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
    {352, 376, 'X', coluna("SEU_NUMERO", {upper, A(25)})},
    {377, 394, 'X', brancos()},
};

// The vector's order is the order of the generators, and each nome becomes the generator's name.
std::vector<Membro> membros() {
    const Tabela& cab = cabecalhoBradesco();
    const Tabela& det = detalheBradesco();
    const std::string bradesco = "o Banco Bradesco";
    std::vector<Membro> v;

    // The lead itself, unchanged, with both indices.
    v.push_back({.nome = "bradesco", .indices = {1, 2}, .fraseBanco = bradesco});

    // Athena zeros the identification and takes the nosso número from NOSSO_NUMERO_BRADESCO,
    // adding the 40-character address and the guarantor block.
    v.push_back(contado({
        .nome = "athena", .indices = {1, 2}, .fraseBanco = "o Banco Athena",
        .cabecalho = deriva(cab, {{77, 94, 'X', literal("000ATHENABANCO", {A(18)})}}),
        .detalhe = deriva(det, junta({{{21, 37, '9', zeros()},
                                       {71, 82, 'X', nossoNumero("NOSSO_NUMERO_BRADESCO", 'A')},
                                       endereco40},
                                      blocoSacador()})),
    }));

    v.push_back(contado({
        .nome = "sifra_bradesco", .indices = {1, 2}, .fraseBanco = bradesco,
        .detalhe = deriva(det, {
            {71, 82, 'X', nossoNumero("NOSSO_NUMERO_BRADESCO", 'A')},
            {95, 104, 'X', coluna("NOTA_SAIDA", {primeiros(10), S(10)})},
            {275, 314, 'X', funcao([](const Contexto& c) {
                 // Address up to 26, a space, city up to 10, a space, UF up to 2: at most 40. For
                 // example, "RUA A", "SAO PAULO" and "SP" give "RUA A SAO PAULO SP".
                 return leftChars(c.linha.texto("ENDERECO_CLIENTE"), 26) + " " +
                        leftChars(c.linha.texto("CIDADE_CLIENTE"), 10) + " " + leftChars(c.linha.texto("UF_CLIENTE"), 2);
             }, {upper, A(40), fold})},
        }),
        .adicionais = {&adicionalNotaFiscal()},
    }));

    // Not counted: the sequence numbers come from SEQUENCIAL_LINHA and TOTAL_LINHAS.
    v.push_back({.nome = "bradesco_sacador", .indices = {1, 2}, .fraseBanco = bradesco,
                 .detalhe = deriva(det, junta({{endereco40}, blocoSacador()}))});

    // The same fields as bradesco_sacador, but counted, with a type 7 after each detail when the
    // guarantor has an address.
    v.push_back(contado({.nome = "bradesco_sacador_registro7", .indices = {1, 2}, .fraseBanco = bradesco,
                         .detalhe = deriva(det, junta({{endereco40}, blocoSacador()})),
                         .adicionais = {&adicionalAvalista()}}));

    // The header's 27–46 comes from IDENTIFICACAO_EMPRESA_COBRANCA as A(20) instead of the company
    // code.
    v.push_back(contado({
        .nome = "qi_quata", .indices = {1, 2}, .fraseBanco = "o Banco QI SCD",
        .cabecalho = deriva(cab, {{27, 46, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {A(20)})},
                                  {77, 94, 'X', literal("329QI SCD", {A(18)})}}),
        .detalhe = deriva(det, junta({{endereco40}, blocoSacador()})),
        .adicionais = {&adicionalAvalista()},
    }));

    // Only the guarantor block changes the detail; the lead's 25-character address, city and UF
    // stay.
    v.push_back(contado({
        .nome = "uy3", .indices = {1, 2}, .fraseBanco = "o Banco UY3",
        .cabecalho = deriva(cab, {{77, 94, 'X', literal("457UY3", {A(18)})}}),
        .detalhe = deriva(det, blocoSacador()),
        .adicionais = {&adicionalAvalista()},
    }));

    // The header names 033 SANTANDER at 77–94.
    v.push_back(contado({
        .nome = "bocombbm", .indices = {1, 2}, .fraseBanco = "o Banco Bocom BBM",
        .cabecalho = deriva(cab, {{27, 46, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(20), Z(20)})},
                                  {77, 94, 'X', literal("033SANTANDER", {A(18)})}}),
        .detalhe = deriva(det, junta({{
            {63, 65, '9', literal("033")},
            {66, 70, '9', funcao([](const Contexto& c) {
                 // The test reads VALOR_MULTA; the value is PORCENTAGEM_MULTA times 100, brought
                 // to four characters after "2". For example, 2 gives 200 and then "0200".
                 if (c.linha.numero("VALOR_MULTA") <= 0) return std::string("00000");
                 std::string campo = "2";
                 campo += CompletaZeros(inteiroEmDigitos(c.linha.numero("PORCENTAGEM_MULTA") * 100), 4);
                 return campo;
             })},
            {71, 82, 'X', nossoNumero("NOSSO_NUMERO", 'N')},
            {95, 106, 'X', brancos()},
            {107, 108, '9', literal("01")},
            {148, 149, '9', especie(true)},
            endereco40}, blocoSacador()})),
        .adicionais = {&adicionalAvalista()},
    }));

    // Shared by bradesco_factoring and sulinvest, which both list only index 1.
    const std::vector<Campo> factoring = {{180, 192, '9', descontoNumerico()},
                                          {206, 218, '9', abatimentoNumerico()},
                                          endereco40};
    v.push_back({.nome = "bradesco_factoring", .indices = {1}, .fraseBanco = bradesco,
                 .detalhe = deriva(det, factoring)});

    // Sulinvest adds the phone in the guarantor area, written only when IMPRIME_SACADOR_AVALISTA
    // is 1.
    v.push_back({.nome = "sulinvest", .indices = {1}, .fraseBanco = bradesco,
                 .detalhe = deriva(det, junta({factoring, {{335, 394, 'X', avalista("FONE_CLIENTE")}}}))});

    v.push_back({
        .nome = "vale_cred", .indices = {1}, .fraseBanco = "a Factoring Vale Cred",
        .fraseBancoIndice0 = "a factoring Vale Cred",
        .detalhe = deriva(det, {
            {63, 65, '9', literal("237")},
            {127, 139, '9', funcao([](const Contexto& c) {
                 // Without the sum case this is the face value. With it, the net value: 100 − 10 −
                 // 5 = 85, while 174–218 become zeros, so the deductions are taken once, in the
                 // value.
                 if (!descontoSomaAbatimento(c)) return FormataCampo(c.linha.texto("VALOR"), 'N', 13);
                 const double liquido = c.linha.numero("VALOR") - c.linha.numero("VALOR_DESCONTO") -
                                        c.linha.numero("VALOR_ABATIMENTO");
                 return FormataCampo(inteiroEmDigitos(liquido), 'N', 13);
             })},
            {150, 150, 'X', literal("N")},
            {174, 218, '9', funcao([](const Contexto& c) {
                 // 45 = date 6 + discount 13 + zeros 13 + abatement 13.
                 if (descontoSomaAbatimento(c)) return std::string(45, '0');
                 return FormataCampo(c.linha.texto("DATA_DESCONTO"), 'N', 6) +
                        FormataCampo(c.linha.texto("VALOR_DESCONTO"), 'N', 13) + std::string(13, '0') +
                        FormataCampo(c.linha.texto("VALOR_ABATIMENTO"), 'N', 13);
             })},
            endereco40,
        }),
    });

    v.push_back({.nome = "sifra_opiniao", .indices = {1}, .fraseBanco = bradesco,
                 .fraseBancoIndice0 = "o Banco Sifra - Opiniao", .detalhe = deriva(det, sifraOpiniao)});
    return v;
}

// ---------------------------------------------------------------------------
// The generator of a member.

// Before the header: what the details repeat from the first row.
void preparaValores(const Membro& m, Remessa& r) {
    // The identification is 17 characters: wallet 4 + agency 5 + account 7 + digit 1, the width of
    // positions 21–37.
    const Linha& l = r.linha;
    // Read in the order the manual lists them, so that a missing column is
    // reported as the first one the layout needs.
    const std::string carteira = l.texto("CARTEIRA_IMPRESSAO");
    const std::string agencia = FormataCampo(l.texto("PREFIXO_AGENCIA"), 'N', 5);
    const std::string conta = FormataCampo(l.texto("CONTA_CORRENTE"), 'N', 7);
    const std::string digito = FormataCampo(l.texto("DIGITO_CONTA_CORRENTE"), 'N', 1);
    r.valores["IDENTIFICACAO_EMPRESA"] = FormataCampo(carteira, 'N', 4) + agencia + conta + digito;
    // Runs before the header, so every value the additional records read comes from the first row.
    for (const RegistroAdicional* a : m.adicionais)
        if (a->prepara) a->prepara(r);
}

// Shared ownership lets the three lambdas keep the member alive after the vector from membros() is
// gone.
LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = m->indices;
    layout.fraseBanco = m->fraseBanco;
    layout.fraseBancoIndice0 = m->fraseBancoIndice0;
    // The 444 table is built once per layout, not for each row.
    auto detalhe444 = std::make_shared<const Tabela>(m->detalhe444());

    layout.cabecalho = [m](Remessa& r) {
        preparaValores(*m, r);
        r.escreve(m->cabecalho);
        r.contador = 1;
    };
    layout.detalhe = [m, detalhe444](Remessa& r) {
        // Decided row by row: only a member listing index 2, and only a row whose LAYOUT_REMESSA
        // is 2, gets the 444 detail.
        const bool layout444 = m->aceita444() && r.linha.inteiro("LAYOUT_REMESSA") == 2;
        r.escreve(layout444 ? *detalhe444 : m->detalhe, ++r.contador);
        if (m->adicionais.empty()) return;
        // Taken before the loop because each escreve replaces what registroEscrito returns, and
        // every condition must see the detail.
        const std::string registro = r.registroEscrito();  // the additional records replace it
        for (const RegistroAdicional* a : m->adicionais)
            if (a->condicao(r, registro)) r.escreve(*a->tabela, ++r.contador);
    };
    layout.trailer = [m](Remessa& r) {
        // Called before the trailer, so its row columns (TOTAL_LINHAS in the uncounted members)
        // come from the row primeiraLinha selects.
        r.primeiraLinha();
        r.escreve(m->trailer, ++r.contador);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresBradesco() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        // Moved into a shared_ptr that the layout's lambdas own.
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        // The 444 table is listed with width 444, and only for members that list index 2.
        if (m->aceita444()) g.tabelas.push_back({"detalhe 444", m->detalhe444(), 444});
        // The additional records' tables follow, in the member's order, under their own names.
        for (const RegistroAdicional* a : m->adicionais) g.tabelas.push_back({a->nome, *a->tabela, 400});
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
