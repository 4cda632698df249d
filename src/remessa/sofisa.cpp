// CNAB 400 remittance, Banco Sofisa (bank 637). The "V2 sacador" layout is the
// lead; the first layout, V2 (with a guarantor record) and V3 sacador are its
// tables with the fields their manuals change. Every version writes the
// 444-position detail (the invoice key after the sequence number) for the
// accounts that use it.
#include <memory>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

bool imprimeAvalista(const Contexto& c) { return c.linha.numero("IMPRIME_SACADOR_AVALISTA") == 1; }
bool temMulta(const Contexto& c) { return c.linha.numero("PORCENTAGEM_MULTA") > 0; }

Fonte seEntao(bool (*teste)(const Contexto&), const char* sim, const char* nao) {
    return funcao([teste, sim, nao](const Contexto& c) { return std::string(teste(c) ? sim : nao); });
}

// The bank reads its address fields as letters and digits only: anything else
// (punctuation, and what fold leaves outside ASCII) becomes one space, so the
// field keeps its width.
std::string limpa(std::string_view texto) {
    std::string s;
    s.reserve(texto.size());
    for (unsigned char ch : texto) {
        if ((ch & 0xC0) == 0x80) continue;  // the rest of a character already replaced
        const bool letraOuDigito =
            (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        s += letraOuDigito ? static_cast<char>(ch) : ' ';
    }
    return s;
}

// A column with its steps and then the cleaning, which always comes last.
Fonte limpo(std::string coluna, std::vector<Passo> passos) {
    return funcao([coluna = std::move(coluna), passos = std::move(passos)](const Contexto& c) {
        return limpa(aplica(c.linha.texto(coluna), passos));
    });
}

// Positions 2–3: the guarantor's inscription type when the boleto shows one.
Fonte tipoInscricao() {
    return funcao([](const Contexto& c) {
        return c.linha.texto(imprimeAvalista(c) ? "TIPO_INSCRICAO_SACADOR" : "TIPO_INSCRICAO_EMPRESA");
    }, {Z(2)});
}

// The title's number at the bank; a title collected through Itaú carries the
// number that bank gave it instead.
Fonte numeroNoBanco() {
    return funcao([](const Contexto& c) {
        return c.linha.texto(trim(c.linha.texto("NOSSO_NUMERO")) == "341" ? "NUMERO_TITULO_BANCO" : "NOSSO_NUMERO");
    }, {primeiros(13), upper, Z(13)});
}

Fonte sacadorAvalista() {
    return funcao([](const Contexto& c) {
        if (!imprimeAvalista(c)) return Espacos(30);
        return limpa(aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(30), upper, S(30), fold}));
    });
}

// ---------------------------------------------------------------------------
// The lead layout's records (V2 sacador).

const Tabela& cabecalhoSofisa() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 46, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {S(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 94, 'X', literal("637SOFISA S/A", {S(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheSofisa() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', tipoInscricao()},
        {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        {18, 37, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {S(20)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        // A null number at the correspondent bank reads empty: zeros as well.
        {63, 73, '9', coluna("NOSSO_NUMERO_BCOCORRESPONDENTE", {primeiros(11), upper, Z(11)})},
        {74, 86, '9', numeroNoBanco()},
        {87, 89, 'X', brancos()},
        // Fine: code 2 (percentage), the rate with four decimals, "01".
        {90, 90, '9', seEntao(temMulta, "2", "0")},
        {91, 103, '9', funcao([](const Contexto& c) {
             if (!temMulta(c)) return std::string(13, '0');
             return aplica(c.linha.texto("PORCENTAGEM_MULTA_4C"), {primeiros(13), upper, Z(13)});
         })},
        {104, 105, '9', seEntao(temMulta, "01", "00")},
        {106, 107, 'X', brancos()},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', coluna("CODIGO_BANCO", {Z(3)})},
        {143, 147, '9', literal("00000")},
        {148, 149, 'X', coluna("ESPECIE_BOLETO", {primeiros(2), S(2)})},
        {150, 150, 'X', funcao([](const Contexto& c) {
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
        // The payer's name is folded but keeps its punctuation; the address
        // fields are cleaned.
        {235, 264, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(30), upper, S(30), fold})},
        {265, 274, 'X', brancos()},
        {275, 314, 'X', limpo("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', limpo("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', limpo("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 381, 'X', sacadorAvalista()},
        {382, 391, 'X', brancos()},
        {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {394, 394, '9', coluna("MOEDA", {Z(1)})},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Campo chaveNfe444{401, 444, '9', coluna("CHAVE_ACESSO_NFE", {Z(44)})};

// Guarantor (type 5) of V2, after the detail of a title that shows one;
// always 400 positions, also after a 444-position detail.
const Tabela& registro5() {
    static const Tabela t = {
        {1, 1, '9', literal("5")},
        {2, 121, 'X', brancos()},
        {122, 123, '9', coluna("TIPO_INSCRICAO_SAC_AVALISTA637", {Z(2)})},
        {124, 137, 'X', coluna("CPF_CNPJ_AVALISTA", {S(14)})},
        {138, 177, 'X', limpo("LOGRADOURO_SACADOR", {primeiros(40), upper, S(40), fold})},
        {178, 189, 'X', limpo("BAIRRO_SACADOR", {primeiros(12), upper, S(12), fold})},
        {190, 197, '9', coluna("CEP_SACADOR", {Z(8)})},
        {198, 212, 'X', limpo("CIDADE_SACADOR", {primeiros(15), upper, S(15), fold})},
        {213, 214, 'X', coluna("ESTADO_SACADOR", {primeiros(2), upper, S(2), fold})},
        {215, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& trailerSofisa() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The versions.

struct Versao {
    std::string nome;
    Tabela cabecalho = cabecalhoSofisa();
    Tabela detalhe = detalheSofisa();
    bool registroAvalista = false;  // type 5 after the detail of a title with a guarantor

    Tabela detalhe444() const { return deriva(detalhe, {chaveNfe444}); }
};

// V3 names the bank the titles go through, as the account describes it.
Fonte bancoDoCabecalhoV3() {
    return funcao([](const Contexto& c) {
        for (const char* coluna : {"DESC_BANCO_CORRESPONDENTE", "DESC_BANCO"}) {
            std::string descricao = c.linha.texto(coluna);
            if (!descricao.empty()) return descricao;
        }
        return std::string("637BANCO SOFISA SA");
    }, {S(18)});
}

std::vector<Versao> versoes() {
    const Tabela& det = detalheSofisa();
    std::vector<Versao> v;

    v.push_back({.nome = "sofisav2_sacador"});

    v.push_back({
        .nome = "sofisav3_sacador",
        .cabecalho = deriva(cabecalhoSofisa(), {{77, 94, 'X', bancoDoCabecalhoV3()}}),
    });

    v.push_back({
        .nome = "sofisav2",
        .detalhe = deriva(det, {{4, 17, 'X', funcao([](const Contexto& c) {
                                     return c.linha.texto(imprimeAvalista(c) ? "CPF_CNPJ_AVALISTA" : "INSCRICAO_EMPRESA");
                                 }, {S(14)})}}),
        .registroAvalista = true,
    });

    // The first layout: an eight-position correspondent number, the bank's
    // number right after it and no fine block.
    v.push_back({
        .nome = "sofisa",
        .detalhe = deriva(det, {
            {63, 70, '9', coluna("NOSSO_NUMERO_BCOCORRESPONDENTE", {primeiros(8), upper, Z(8)})},
            {71, 83, '9', numeroNoBanco()},
            {84, 107, 'X', brancos()},
        }),
    });
    return v;
}

LayoutRemessa layoutDe(std::shared_ptr<const Versao> v) {
    LayoutRemessa layout;
    layout.indices = {1, 2};
    layout.fraseBanco = "o Banco Sofisa";
    auto detalhe444 = std::make_shared<const Tabela>(v->detalhe444());

    layout.cabecalho = [v](Remessa& r) {
        r.escreve(v->cabecalho);
        r.contador = 2;
    };
    layout.detalhe = [v, detalhe444](Remessa& r) {
        const bool layout444 = r.linha.inteiro("LAYOUT_REMESSA") == 2;
        r.escreve(layout444 ? *detalhe444 : v->detalhe, r.contador++);
        if (v->registroAvalista && r.linha.numero("IMPRIME_SACADOR_AVALISTA") == 1)
            r.escreve(registro5(), r.contador++);
    };
    layout.trailer = [](Remessa& r) { r.escreve(trailerSofisa(), r.contador); };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresSofisa() {
    std::vector<Gerador> v;
    for (Versao& versao : versoes()) {
        auto m = std::make_shared<const Versao>(std::move(versao));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400},
                     {"detalhe", m->detalhe, 400},
                     {"detalhe 444", m->detalhe444(), 444},
                     {"trailer", trailerSofisa(), 400}};
        if (m->registroAvalista) g.tabelas.push_back({"registro 5", registro5(), 400});
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
