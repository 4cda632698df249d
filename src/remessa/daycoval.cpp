// CNAB 400 remittance, Banco Daycoval (bank 707), including the titles
// Daycoval collects through a correspondent bank. The lead layout is the
// oldest; version 1, the October 2018 layout and version 2 are its tables with
// the fields their manuals change. Every version writes an invoice record
// (type 4) after the detail of a title linked to an electronic invoice, and
// numbers its records itself.
#include <functional>
#include <memory>

#include "core/texto.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

using Teste = std::function<bool(const Contexto&)>;

// The lead sends the correspondent's data for the correspondent wallet.
bool carteiraCorrespondente(const Contexto& c) { return c.linha.texto("CARTEIRA_REMESSA") == "4"; }

// From October 2018 the bank of the title decides, and only a new title
// (instruction "1") carries the correspondent's data.
bool tituloNoCorrespondente(const Contexto& c) {
    return c.linha.texto("CODIGO_BANCO") != "707" && c.linha.texto("CODIGO_INSTRUCAO_COBRANCA") == "1";
}

// The number the correspondent bank gave the title: Bradesco keeps its own.
std::string numeroNoCorrespondente(const Linha& l) {
    const char* coluna = l.texto("CODIGO_BANCO") == "237" ? "NOSSO_NUMERO_BRADESCO" : "NOSSO_NUMERO";
    return aplica(l.texto(coluna), {primeiros(13), upper, Z(13)});
}

// Positions 71–107: the title at the correspondent bank, blank for the others.
std::vector<Campo> blocoCorrespondente(Teste correspondente) {
    return {
        {71, 83, '9', funcao([correspondente](const Contexto& c) {
             return correspondente(c) ? numeroNoCorrespondente(c.linha) : Espacos(13);
         })},
        {84, 107, 'X', funcao([correspondente](const Contexto& c) {
             return correspondente(c) ? aplica(c.linha.texto("USO_BANCO_COBRANCA"), {primeiros(24), upper, S(24)})
                                      : Espacos(24);
         })},
    };
}

// Discount and abatement together, in centavos.
double descontoMaisAbatimento(const Linha& l) { return l.numero("VALOR_DESCONTO") + l.numero("VALOR_ABATIMENTO"); }

Fonte descontoSomado() {
    return funcao([](const Contexto& c) { return inteiroEmDigitos(descontoMaisAbatimento(c.linha)); }, {Z(13)});
}

Tabela junta(std::initializer_list<std::vector<Campo>> partes) {
    Tabela t;
    for (const auto& p : partes) t.insert(t.end(), p.begin(), p.end());
    return t;
}

// ---------------------------------------------------------------------------
// The lead layout's records.

const Tabela& cabecalhoDaycoval() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 46, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {S(20)})},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 94, 'X', literal("707DAYCOVAL SA", {S(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheDaycoval() {
    static const Tabela t = junta({
        {
            {1, 1, '9', literal("1")},
            {2, 3, '9', coluna("TIPO_INSCRICAO_SACADOR", {Z(2)})},
            {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
            {18, 37, 'X', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {S(20)})},
            {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
            {63, 70, '9', literal("00000000")},
        },
        blocoCorrespondente(carteiraCorrespondente),
        {
            {108, 108, 'X', coluna("CARTEIRA_REMESSA", {primeiros(1), upper, S(1)})},
            {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
            {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {140, 142, '9', literal("707")},
            {143, 147, '9', literal("00000")},
            {148, 149, '9', literal("01")},
            {150, 150, 'X', coluna("ACEITE_COBRANCA", {primeiros(1), upper, S(1)})},
            {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
            {157, 160, '9', literal("0000")},
            {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
            {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
            {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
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
                 if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(30);
                 return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(30), upper, S(30), fold});
             })},
            {382, 391, 'X', brancos()},
            {392, 393, '9', coluna("DIAS_PROTESTO", {Z(2)})},
            {394, 394, '9', coluna("MOEDA", {Z(1)})},
            {395, 400, '9', sequencia({Z(6)})},
        },
    });
    return t;
}

// Electronic invoice (type 4), after the detail of a title that has one.
const Tabela& notaFiscalDaycoval() {
    static const Tabela t = {
        {1, 1, '9', literal("4")},
        {2, 16, 'X', coluna("NOTA_SAIDA", {primeiros(15), S(15)})},
        {17, 29, '9', coluna("VALOR_TOTAL_NOTA_FORMATADO", {Z(13)})},
        {30, 37, 'X', coluna("DATA_EMISSAO_NOTA", {primeiros(8), S(8)})},
        {38, 81, 'X', coluna("CHAVE_ACESSO_NFE", {S(44)})},
        {82, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& trailerDaycoval() {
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
    Tabela detalhe;
};

// What the October 2018 layout changes, version 2 keeps.
std::vector<Campo> outubro2018() {
    return junta({
        {
            {2, 3, '9', coluna("TIPO_INSCRICAO_SACADOR2", {Z(2)})},
            {4, 17, 'X', coluna("INSCRICAO_EMPRESA_SACADOR", {S(14)})},
            // Daycoval's own number for its titles, the correspondent's for the others.
            {63, 70, '9', funcao([](const Contexto& c) {
                 const char* coluna =
                     c.linha.texto("CODIGO_BANCO") == "707" ? "NOSSO_NUMERO" : "NOSSO_NUMERO_BCOCORRESPONDENTE";
                 return aplica(c.linha.texto(coluna), {primeiros(8), upper, Z(8)});
             })},
        },
        blocoCorrespondente(tituloNoCorrespondente),
        {
            {161, 173, '9', zeros()},
            // The abatement goes only with the abatement instruction.
            {206, 218, '9', funcao([](const Contexto& c) {
                 if (CompletaZeros(c.linha.texto("CODIGO_INSTRUCAO_COBRANCA"), 2) != "04") return std::string(13, '0');
                 return CompletaZeros(c.linha.texto("VALOR_ABATIMENTO"), 13);
             })},
            {352, 381, 'X', coluna("SACADOR_AVALISTA_PREENCHIDO", {primeiros(30), upper, S(30), fold})},
        },
    });
}

std::vector<Versao> versoes() {
    const Tabela& det = detalheDaycoval();
    const Tabela de2018 = deriva(det, outubro2018());
    return {
        {"daycoval", det},
        {"daycovalv1", deriva(det, {
             {161, 173, '9', zeros()},
             {180, 192, '9', descontoSomado()},
             {206, 218, '9', zeros()},
         })},
        {"daycoval_102018", de2018},
        {"daycovalv2", deriva(de2018, {
             // A discount without a date of its own runs to the due date.
             {174, 179, '9', funcao([](const Contexto& c) {
                  const Linha& l = c.linha;
                  const bool ateVencimento = descontoMaisAbatimento(l) > 0 && l.texto("DATA_DESCONTO") == "000000";
                  return CompletaZeros(l.texto(ateVencimento ? "DATA_VENCIMENTO" : "DATA_DESCONTO"), 6);
              })},
             {180, 192, '9', descontoSomado()},
         })},
    };
}

LayoutRemessa layoutDe(std::shared_ptr<const Versao> v) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Daycoval";
    layout.cabecalho = [](Remessa& r) {
        r.escreve(cabecalhoDaycoval());
        r.contador = 2;
    };
    // The invoice record takes the number after its detail; the trailer, the
    // number after the last record.
    layout.detalhe = [v](Remessa& r) {
        r.escreve(v->detalhe, r.contador++);
        if (!r.linha.nulo("NOTA_SAIDA")) r.escreve(notaFiscalDaycoval(), r.contador++);
    };
    layout.trailer = [](Remessa& r) { r.escreve(trailerDaycoval(), r.contador); };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresDaycoval() {
    std::vector<Gerador> lista;
    for (Versao& versao : versoes()) {
        auto v = std::make_shared<const Versao>(std::move(versao));
        Gerador g = geradorDoLayout(v->nome, layoutDe(v));
        g.tabelas = {{"cabeçalho", cabecalhoDaycoval(), 400},
                     {"detalhe", v->detalhe, 400},
                     {"registro 4", notaFiscalDaycoval(), 400},
                     {"trailer", trailerDaycoval(), 400}};
        lista.push_back(std::move(g));
    }
    return lista;
}

}  // namespace cob::remessa
