// CNAB 400 remittance, Banco Industrial do Brasil (bank 604), for the titles
// it collects itself and those it collects through Bradesco. Version 3 is the
// lead; versions 2 and 1, Banco Pine (643) and the two Banco ABC Brasil (246)
// layouts, which took the Industrial manual as their own, are its tables with
// the fields their manuals change.
#include "remessa/industrial_pine_abc.h"

#include <cmath>
#include <memory>

#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

using Teste = bool (*)(const Contexto&);

// Wraps a per-row choice between two fixed texts as a source, so a field such as the fine code can
// differ between titles: when semMulta holds it gives "0", otherwise "2".
Fonte seEntao(Teste teste, const char* sim, const char* nao) {
    return funcao([teste, sim, nao](const Contexto& c) { return std::string(teste(c) ? sim : nao); });
}

// The column the test chooses, with the steps both share.
Fonte colunaSe(Teste teste, std::string sim, std::string nao, std::vector<Passo> passos) {
    // The test picks the column name for each row, and only then is the column read, so the passos
    // run on whichever column was chosen.
    return funcao([teste, sim = std::move(sim), nao = std::move(nao)](const Contexto& c) {
        return c.linha.texto(teste(c) ? sim : nao);
    }, std::move(passos));
}

// The account sends the company's own registration ("E") instead of the
// branch's, and its own name instead of the correspondent bank's.
bool registroDaEmpresa(const Contexto& c) { return c.linha.texto("TIPO_CNPJ_REMESSA") == "E"; }

// Only a value of exactly 1 counts. Zero or any other number leaves the guarantor out of both the
// detail field and the type 5 record.
bool imprimeAvalista(const Linha& l) { return l.numero("IMPRIME_SACADOR_AVALISTA") == 1; }

// The wallet-6 test and the guarantor rule both compare this one-character form, so they read the
// wallet the same way.
std::string carteira(const Linha& l) { return CompletaEspacos(l.texto("CARTEIRA_IMPRESSAO"), 1); }
bool carteira6(const Contexto& c) { return carteira(c.linha) == "6"; }

// The title goes through Bradesco as correspondent.
bool viaBradesco(const Contexto& c) { return c.linha.inteiro("CODIGO_BANCO") == 237; }

// A zero or negative percentage counts as no fine. The fine fields then carry zeros, or spaces in
// ABC version 1.
bool semMulta(const Contexto& c) { return c.linha.numero("PORCENTAGEM_MULTA") <= 0; }

// ABC Brasil: the account's own bank (the query's parameter), when it is Itaú.
bool contaItau(const Contexto& c) { return c.valor("BANCO_DA_CONTA") == "341"; }

// The parameter as the host set it, a number or its text.
std::string bancoDaConta(TQuery& linhas) {
    const Valor& p = linhas.ParamByName("CODIGO_BANCO");
    // A numeric parameter is rounded to the nearest integer, so 341.0 and 340.6 both become "341".
    if (p.isNumero()) return std::to_string(std::llround(p.numero()));
    const std::string texto = trim(p.texto());
    // Text is trimmed and parsed the same way, so " 0341 " also becomes "341" and matches in
    // contaItau.
    if (auto n = parseNumber(texto)) return std::to_string(std::llround(*n));
    // Text that does not parse is kept as trimmed text, so "ITAU" stays "ITAU" and is never taken
    // for an Itaú account.
    return texto;
}

// Cuts NOSSO_NUMERO to its first n characters and upper-cases it before the width step. Version 1
// uses 8 and 8; Pine uses 11 and 11.
Fonte nossoNumero(int n, int largura) { return coluna("NOSSO_NUMERO", {primeiros(n), upper, Z(largura)}); }

// ---------------------------------------------------------------------------
// The lead layout's records (version 3).

const Tabela& cabecalhoIndustrial() {
    // The table is built once on the first call and returned by reference. Every Membro copies it
    // and the derived headers start from it, so a change here reaches each member that does not
    // override that position.
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 40, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(14), Z(14)})},
        {41, 46, 'X', brancos()},
        {47, 76, 'X', colunaSe(registroDaEmpresa, "NOME_EMPRESA", "NOME_BANCO", {primeiros(30), upper, S(30), fold})},
        {77, 79, '9', literal("604")},
        {80, 94, 'X', literal("BCO INDUSTRIAL", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheIndustrial() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', funcao([](const Contexto& c) {
             // With the company's registration, the type is taken whole and only padded to two.
             // The branch's type is first cut to its first two characters.
             if (registroDaEmpresa(c)) return CompletaZeros(c.linha.texto("TIPO_INSCRICAO_EMPRESA"), 2);
             return aplica(c.linha.texto("TIPO_INSCRICAO_AGENCIA"), {primeiros(2), Z(2)});
         })},
        {4, 17, '9', colunaSe(registroDaEmpresa, "INSCRICAO_EMPRESA", "INSCRICAO_AGENCIA", {primeiros(14), Z(14)})},
        {18, 31, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(14), Z(14)})},
        {32, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        // The bank's number of a title of wallet 6, and again the number of a
        // title collected through Bradesco.
        {63, 73, '9', funcao([](const Contexto& c) {
             // Only wallet 6 carries the bank's number here; every other wallet sends eleven
             // zeros. A wallet-6 title sent through Bradesco carries its number in both fields.
             return carteira6(c) ? aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(11), upper, Z(11)})
                                 : std::string(11, '0');
         })},
        {74, 86, 'X', funcao([](const Contexto& c) {
             // Titles not sent through Bradesco leave thirteen spaces.
             return viaBradesco(c) ? aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(13), upper, Z(13)}) : Espacos(13);
         })},
        {87, 89, 'X', brancos()},
        // Fine: code 2 (percentage) and the rate with four decimals, which the
        // column delivers in thirteen digits.
        {90, 90, '9', seEntao(semMulta, "0", "2")},
        {91, 103, '9', coluna("PORCENTAGEM_MULTA_4C", {Z(13)})},
        {104, 105, '9', seEntao(semMulta, "00", "01")},
        {106, 107, 'X', brancos()},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {primeiros(2), Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        // The title's bank as the query delivers it (three digits).
        {140, 142, '9', coluna("CODIGO_BANCO")},
        {143, 146, '9', literal("0000")},
        {147, 147, '9', literal("0")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', funcao([](const Contexto& c) {
             // Only the first character is checked, after upper-casing, so "s", "S" and "Sim" all
             // give "A". Anything else, including empty text, gives "N".
             return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "A" : "N");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {apara, Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {apara, Z(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {apara, Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {apara, Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {apara, Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(30), upper, S(30), fold})},
        {265, 274, 'X', brancos()},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 381, 'X', funcao([](const Contexto& c) {
             // Without the print flag the field is blank, even when a guarantor is named.
             if (!imprimeAvalista(c.linha)) return Espacos(30);
             return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(30), upper, S(30), fold});
         })},
        {382, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', literal("0")},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Holds only the record type and the sequence. layoutDe passes it the counter as it stands after
// the last detail, guarantor and invoice record.
const Tabela& trailerIndustrial() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The members.

// When the guarantor record follows the detail of a title that shows one.
enum class Avalista { Nunca, ForaDaCarteira4, Sempre };

// One layout's tables and options. Every default is the lead layout, so a member names only what
// its manual changes. The tables are held by value, so the results of deriva live inside the
// member.
struct Membro {
    std::string nome;
    std::string fraseBanco = "o Banco Industrial do Brasil";
    Tabela cabecalho = cabecalhoIndustrial();
    Tabela detalhe = detalheIndustrial();
    Tabela trailer = trailerIndustrial();
    // By default the guarantor record follows each title that prints one, unless the title's
    // wallet is "4".
    Avalista avalista = Avalista::ForaDaCarteira4;
    const Tabela* registroNota = &industrial::registroNota();  // none: no invoice record
    // Records numbered by the rows (SEQUENCIAL_LINHA, TOTAL_LINHAS) instead
    // of the counter.
    bool numeradoPelasLinhas = false;
    // When true, the header step stores this value as BANCO_DA_CONTA before anything is written,
    // which contaItau needs on every detail.
    bool leBancoDaConta = false;  // the query's parameter CODIGO_BANCO
};

// Positions 157–192 as the query delivers them, without trimming (every
// version but the lead).
const std::vector<Campo>& encargosSemAparar() {
    // These fields take the columns as delivered, while the lead applies apara first. Derived
    // members put these first and their own fields after them.
    static const std::vector<Campo> v = {
        {157, 158, '9', coluna("INSTRUCAO_1", {Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {Z(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
    };
    return v;
}

// Overrides shared by several members. The title number here is a '9' field, where the lead has an
// 'X' field.
const Campo numeroTituloZ10{111, 120, '9', coluna("NUMERO_TITULO", {Z(10)})};
const Campo cobranca15{12, 26, 'X', literal("COBRANCA       ")};
const Campo nomeEmpresa{47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})};

// Pine: the company's code at the bank, or its collection identification.
Fonte codigoEmpresaPine(Passo passo) {
    return funcao([](const Contexto& c) {
        std::string codigo = c.linha.texto("CODIGO_EMPRESA_BANCO");
        return codigo.empty() ? c.linha.texto("IDENTIFICACAO_EMPRESA_COBRANCA") : codigo;
    }, {passo});
}

// Concatenates the lists in the order given, keeping every entry, duplicates included.
std::vector<Campo> junta(std::initializer_list<std::vector<Campo>> partes) {
    std::vector<Campo> v;
    for (const auto& p : partes) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// ABC Brasil version 2; the first version is it with the changes below.
const std::vector<Campo>& abcV2() {
    static const std::vector<Campo> v = {
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 37, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(20), Z(20)})},
        {63, 73, '9', funcao([](const Contexto& c) {
             // Itaú accounts and every wallet other than 6 send zeros. Only a wallet-6 title on
             // another bank's account sends the number.
             if (contaItau(c) || !carteira6(c)) return std::string(11, '0');
             return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(11), upper, Z(11)});
         })},
        {74, 86, 'X', funcao([](const Contexto& c) {
             // The order of these checks matters. An Itaú account sends the first eight characters
             // even for a Bradesco title. A null correspondent number gives spaces, but an empty,
             // non-null one still goes through the steps.
             if (contaItau(c)) return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(8), upper, Z(13)});
             if (viaBradesco(c)) return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(13), upper, Z(13)});
             if (c.linha.nulo("NOSSO_NUMERO_BCOCORRESPONDENTE")) return Espacos(13);
             return aplica(c.linha.texto("NOSSO_NUMERO_BCOCORRESPONDENTE"), {primeiros(13), upper, Z(13)});
         })},
        {90, 105, '9', funcao([](const Contexto& c) {
             // The sixteen positions form one field: "2", then thirteen rate digits, then "01",
             // which is 1 + 13 + 2 = 16. Without a fine, the field is sixteen zeros.
             if (semMulta(c)) return std::string(16, '0');
             return "2" + aplica(c.linha.texto("PORCENTAGEM_MULTA_4C"), {primeiros(13), upper, Z(13)}) + "01";
         })},
        {108, 108, 'X', funcao([](const Contexto& c) {
             // Itaú accounts always send wallet "A"; other accounts send the printed wallet padded
             // to one character.
             return contaItau(c) ? std::string("A") : CompletaEspacos(c.linha.texto("CARTEIRA_IMPRESSAO"), 1);
         })},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {140, 142, '9', coluna("CODIGO_BANCO", {Z(3)})},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', funcao([](const Contexto& c) {
             // The whole text is compared, so only an exact "S" gives "A". Unlike the lead, "s" or
             // "Sim" give "N".
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N");
         })},
        // The guarantor's name whether the boleto shows it or not.
        {352, 381, 'X', coluna("SACADOR_AVALISTA", {upper, A(30), fold})},
        {394, 394, '9', funcao([](const Contexto& c) {
             // Itaú accounts send "1"; other accounts send the MOEDA column padded to one
             // character.
             return contaItau(c) ? std::string("1") : CompletaZeros(c.linha.texto("MOEDA"), 1);
         })},
    };
    return v;
}

// These fields are applied on top of the finished version 2 detail, so every field not listed
// keeps version 2's rule.
const std::vector<Campo>& abcV1() {
    static const std::vector<Campo> v = {
        {63, 73, '9', funcao([](const Contexto& c) {
             if (contaItau(c)) return std::string(11, '0');
             if (carteira6(c)) return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(11), upper, Z(11)});
             // Any wallet other than 6 sends the correspondent bank's number here, where version 2
             // sends zeros.
             return aplica(c.linha.texto("NOSSO_NUMERO_BCOCORRESPONDENTE"), {primeiros(11), upper, Z(11)});
         })},
        {74, 86, 'X', funcao([](const Contexto& c) {
             if (contaItau(c)) return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(8), upper, Z(13)});
             if (viaBradesco(c)) return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(13), upper, Z(13)});
             // If the account is not Itaú and the title does not go through Bradesco, the field is
             // thirteen zeros.
             return std::string(13, '0');
         })},
        {90, 107, 'X', funcao([](const Contexto& c) {
             if (semMulta(c)) return Espacos(18);
             // This field spans 90–107: with a fine it is 1 + 13 + 2 digits plus two spaces, 18 in
             // all, and without one it is eighteen spaces.
             return "2" + aplica(c.linha.texto("PORCENTAGEM_MULTA_4C"), {primeiros(13), upper, Z(13)}) + "01  ";
         })},
        {140, 142, '9', funcao([](const Contexto& c) {
             // The title's own bank code is sent only for Itaú accounts or Bradesco titles; every
             // other title gets 246.
             if (contaItau(c) || viaBradesco(c)) return c.linha.texto("CODIGO_BANCO");
             return std::string("246");
         })},
        {157, 160, '9', literal("0000")},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return v;
}

// The list is built anew on each call, and each member derives copies from the static lead tables.
// Designated initialisers must follow Membro's member order, and every member left out keeps its
// default.
std::vector<Membro> membros() {
    const Tabela& cab = cabecalhoIndustrial();
    const Tabela& det = detalheIndustrial();
    std::vector<Membro> v;

    v.push_back({.nome = "industrial_brasilv3"});

    v.push_back({
        .nome = "industrial_brasilv2",
        .detalhe = deriva(det, junta({encargosSemAparar(), {
            {2, 3, '9', funcao([](const Contexto& c) {
                 // With the company's registration, company type "02" becomes "04" and any other
                 // type becomes "03".
                 if (!registroDaEmpresa(c)) return aplica(c.linha.texto("TIPO_INSCRICAO_AGENCIA"), {primeiros(2), Z(2)});
                 return std::string(c.linha.texto("TIPO_INSCRICAO_EMPRESA") == "02" ? "04" : "03");
             })},
            numeroTituloZ10,
        }})),
        .registroNota = &industrial::registroNotaV2(),
    });

    v.push_back({
        .nome = "industrial_brasil",
        .cabecalho = deriva(cab, {nomeEmpresa}),
        .detalhe = deriva(det, junta({encargosSemAparar(), {
            {2, 3, '9', coluna("TIPO_INSCRICAO_SACADOR", {primeiros(2), Z(2)})},
            {4, 17, '9', coluna("INSCRICAO_EMPRESA", {primeiros(14), Z(14)})},
            {63, 70, '9', nossoNumero(8, 8)},
            {71, 107, 'X', brancos()},
            {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {apara, primeiros(1), S(1)})},
            numeroTituloZ10,
            {140, 142, '9', literal("604")},
        }})),
        .avalista = Avalista::Sempre,
        .registroNota = nullptr,
    });

    v.push_back({
        .nome = "pine",
        .fraseBanco = "o Banco Pine S/A",
        .cabecalho = deriva(cab, {
            cobranca15,
            {27, 34, '9', codigoEmpresaPine(Z(8))},
            {35, 46, 'X', brancos()},
            nomeEmpresa,
            {77, 79, '9', literal("643")},
            {80, 94, 'X', literal("PINE S/A       ")},
        }),
        .detalhe = deriva(det, junta({encargosSemAparar(), {
            {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
            {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
            {18, 37, 'X', codigoEmpresaPine(S(20))},
            {63, 73, '9', nossoNumero(11, 11)},
            {74, 86, 'X', brancos()},
            {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), S(1)})},
            numeroTituloZ10,
        }})),
        .avalista = Avalista::Nunca,
        .registroNota = &industrial::registroNotaV2(),
    });

    // Both ABC members share this header. Positions 77–94 hold the bank code and name as one
    // literal.
    const Tabela cabecalhoAbc = deriva(cab, {
        cobranca15,
        {27, 46, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(20), Z(20)})},
        nomeEmpresa,
        {77, 94, 'X', literal("246BANCO ABCBRASIL")},
    });
    const Tabela detalheAbcV2 = deriva(det, junta({encargosSemAparar(), abcV2()}));

    v.push_back({
        .nome = "abc_brasilv2",
        .fraseBanco = "o Banco ABC Brasil",
        .cabecalho = cabecalhoAbc,
        .detalhe = detalheAbcV2,
        .avalista = Avalista::Sempre,
        .leBancoDaConta = true,
    });

    v.push_back({
        .nome = "abc_brasil",
        .fraseBanco = "o Banco ABC Brasil",
        .cabecalho = cabecalhoAbc,
        .detalhe = deriva(detalheAbcV2, abcV1()),
        .trailer = deriva(trailerIndustrial(), {{395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})}}),
        .avalista = Avalista::Nunca,
        .registroNota = nullptr,
        .numeradoPelasLinhas = true,
        .leBancoDaConta = true,
    });
    return v;
}

// Nunca, or a print flag other than 1, gives false; Sempre gives true. ForaDaCarteira4 gives false
// for wallet "4" and true for "6".
bool escreveAvalista(const Membro& m, const Linha& l) {
    if (m.avalista == Avalista::Nunca || !imprimeAvalista(l)) return false;
    return m.avalista == Avalista::Sempre || carteira(l) != "4";
}

// Each of the three steps captures the shared pointer, so the member lives as long as the layout
// does.
LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = m->fraseBanco;
    layout.cabecalho = [m](Remessa& r) {
        // The value is stored before the header is written, so each detail's contaItau sees it.
        if (m->leBancoDaConta) r.valores["BANCO_DA_CONTA"] = bancoDaConta(r.linhas);
        r.escreve(m->cabecalho);
        // The header is record 1, since its last positions are the literal 000001, so the first
        // detail is number 2.
        r.contador = 2;
    };
    // Each record takes the counter's value and then advances it. After the header's 1, a title
    // with guarantor and invoice records gets 2, 3 and 4, and the next title starts at 5.
    layout.detalhe = [m](Remessa& r) {
        // For members numbered by rows, only the detail is written, its number comes from the row,
        // and the counter stays untouched.
        if (m->numeradoPelasLinhas) {
            r.escreve(m->detalhe);
            return;
        }
        // Within a row: the detail, then the guarantor, then the invoice.
        r.escreve(m->detalhe, r.contador++);
        if (escreveAvalista(*m, r.linha)) r.escreve(industrial::registroAvalista(), r.contador++);
        // Only members that have an invoice table write it, and only for rows whose NOTA_SAIDA is
        // not null.
        if (m->registroNota && !r.linha.nulo("NOTA_SAIDA")) r.escreve(*m->registroNota, r.contador++);
    };
    layout.trailer = [m](Remessa& r) {
        if (m->numeradoPelasLinhas) {
            // Moves to the first row, whose TOTAL_LINHAS the trailer reads.
            r.primeiraLinha();
            r.escreve(m->trailer);
            return;
        }
        // Uses the counter without advancing it, so in the example above the trailer after that
        // one title gets 5.
        r.escreve(m->trailer, r.contador);
    };
    return layout;
}

}  // namespace

namespace industrial {

// One table serves every member that writes a guarantor record. Its last field takes the number
// layoutDe passes.
const Tabela& registroAvalista() {
    static const Tabela t = {
        {1, 1, '9', literal("5")},
        {2, 121, 'X', brancos()},
        {122, 123, '9', coluna("TIPO_INSCRICAO_EMPRESA", {primeiros(2), Z(2)})},
        {124, 137, '9', coluna("INSCRICAO_EMPRESA", {primeiros(14), Z(14)})},
        {138, 177, 'X', coluna("LOGRADOURO_SACADOR", {primeiros(40), upper, S(40), fold})},
        {178, 189, 'X', coluna("BAIRRO_SACADOR", {primeiros(12), upper, S(12), fold})},
        {190, 197, '9', coluna("CEP_SACADOR", {primeiros(8), fold, Z(8)})},
        {198, 212, 'X', coluna("CIDADE_SACADOR", {primeiros(15), upper, S(15), fold})},
        {213, 214, 'X', coluna("ESTADO_SACADOR", {primeiros(2), upper, S(2), fold})},
        {215, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Room for three invoices; only the first is filled.
const Tabela& registroNota() {
    // Each slot has a number (15), a value (13), a date (8) and a key (44). The two empty slots
    // repeat this shape at 82–161 and 162–241.
    static const Tabela t = {
        {1, 1, '9', literal("4")},
        {2, 16, 'X', coluna("NOTA_SAIDA", {primeiros(15), S(15)})},
        {17, 29, '9', coluna("VALOR_TOTAL_NOTA_FORMATADO", {Z(13)})},
        {30, 37, 'X', coluna("DATA_EMISSAO_NOTA", {primeiros(8), S(8)})},
        {38, 81, 'X', coluna("CHAVE_ACESSO_NFE", {S(44)})},
        {82, 96, 'X', brancos()},
        {97, 109, '9', zeros()},
        {110, 117, '9', zeros()},
        {118, 161, '9', zeros()},
        {162, 176, 'X', brancos()},
        {177, 189, '9', zeros()},
        {190, 197, '9', zeros()},
        {198, 241, '9', zeros()},
        {242, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& registroNotaV2() {
    // Only the empty slots' date and key become spaces; their number stays blank and their value
    // stays zeros.
    static const Tabela t = deriva(registroNota(), {
        {110, 117, 'X', brancos()},
        {118, 161, 'X', brancos()},
        {190, 197, 'X', brancos()},
        {198, 241, 'X', brancos()},
    });
    return t;
}

}  // namespace industrial

// Lists each member's tables, each 400 positions wide. The type 5 table is added unless the member
// never writes it, and the type 4 table only when registroNota is set.
std::vector<Gerador> geradoresIndustrialPineAbc() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        // The member is moved into a shared const object that the layout's steps and this loop
        // both use, leaving the loop variable moved-from.
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        if (m->avalista != Avalista::Nunca) g.tabelas.push_back({"registro 5", industrial::registroAvalista(), 400});
        if (m->registroNota) g.tabelas.push_back({"registro 4", *m->registroNota, 400});
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
