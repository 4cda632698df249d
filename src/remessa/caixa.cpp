// CNAB 400 remittance, Caixa Econômica Federal (bank 104): the lead layout and
// its second version, which widens the company code and carries the interest
// date. Besides the detail, a title whose boleto the bank prints gets a
// message record (type 2) with six lines of text: a template kept in the
// database, filled in per title with the invoice, the order, the customer and
// agent codes and the abatement.
#include <functional>
#include <memory>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/consulta_host.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// What decides the codes of a title.

// The company prints its boleto (IMPRIME_BOLETO 1); any other value leaves it
// to the bank.
bool empresaImprime(const Contexto& c) { return c.linha.numero("IMPRIME_BOLETO") == 1; }
bool registrada(const Contexto& c) { return c.linha.numero("COBRANCA_REGISTRADA") == 1; }
bool protestar(const Contexto& c) { return c.linha.numero("PROTESTAR") == 1; }

Fonte seEntao(std::function<bool(const Contexto&)> teste, const char* sim, const char* nao) {
    return funcao([teste, sim, nao](const Contexto& c) { return std::string(teste(c) ? sim : nao); });
}

// ---------------------------------------------------------------------------
// Fields the message record repeats from the detail.

// Positions 2–27: company inscription, agency and company code.
const std::vector<Campo>& identificacaoEmpresa() {
    static const std::vector<Campo> v = {
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {primeiros(2), Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 21, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {22, 27, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(6)})},
    };
    return v;
}

// Positions 57–73: the portfolio code and the bank's own number, which only a
// company that prints its boletos has.
const std::vector<Campo>& carteiraENossoNumero() {
    static const std::vector<Campo> v = {
        {57, 58, '9', funcao([](const Contexto& c) {
             if (empresaImprime(c)) return std::string(registrada(c) ? "14" : "24");
             return std::string(registrada(c) ? "11" : "21");
         })},
        {59, 73, '9', funcao([](const Contexto& c) {
             if (!empresaImprime(c)) return std::string(15, '0');
             return aplica(c.linha.texto("NOSSO_NUMERO"), {primeiros(15), upper, Z(15)});
         })},
    };
    return v;
}

// Positions 107–110: collection kind and instruction.
const std::vector<Campo>& modalidadeEInstrucao() {
    static const std::vector<Campo> v = {
        {107, 108, '9', seEntao(registrada, "01", "02")},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
    };
    return v;
}

Tabela juntos(std::initializer_list<std::vector<Campo>> partes) {
    Tabela t;
    for (const auto& p : partes) t.insert(t.end(), p.begin(), p.end());
    return t;
}

// ---------------------------------------------------------------------------
// The lead layout's records.

const Tabela& cabecalhoCaixa() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 30, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {31, 36, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(6)})},
        {37, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 94, 'X', literal("104C ECON FEDERAL", {S(18)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 389, 'X', brancos()},
        {390, 394, '9', coluna("NUMERO_REMESSA", {Z(5)})},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheCaixa() {
    static const Tabela t = juntos({
        {{1, 1, '9', literal("1")}},
        identificacaoEmpresa(),
        {
            {28, 29, '9', seEntao(empresaImprime, "20", "11")},
            {30, 31, '9', literal("00")},
            {32, 56, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        },
        carteiraENossoNumero(),
        {
            {74, 76, 'X', brancos()},
            {77, 106, 'X', brancos()},
        },
        modalidadeEInstrucao(),
        {
            {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
            {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
            {127, 139, '9', coluna("VALOR", {Z(13)})},
            {140, 142, '9', literal("104")},
            {143, 147, '9', literal("00000")},
            {148, 149, '9', coluna("ESPECIE_BOLETO", {Z(2)})},
            {150, 150, 'X', funcao([](const Contexto& c) {
                 return registrada(c) ? CompletaEspacos(c.linha.texto("ACEITE_COBRANCA"), 1) : std::string(" ");
             })},
            {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
            {157, 158, '9', seEntao(protestar, "01", "02")},
            {159, 160, '9', literal("00")},
            {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
            {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
            {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
            {193, 205, '9', zeros()},
            {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
            // "02" and "2" alike give 02.
            {219, 220, '9',
             funcao([](const Contexto& c) { return formatNumber(c.linha.numero("TIPO_INSCRICAO_CLIENTE")); }, {Z(2)})},
            {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
            {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
            {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
            {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
            {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
            {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
            {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
            // The fine's date only when there is a fine.
            {352, 357, '9', funcao([](const Contexto& c) {
                 if (c.linha.numero("VALOR_MULTA_FORMATADO") <= 0) return std::string("000000");
                 return CompletaZeros(c.linha.texto("DATA_MULTA"), 6);
             })},
            {358, 367, '9', coluna("VALOR_MULTA_FORMATADO", {Z(10)})},
            {368, 389, 'X', coluna("SACADOR_AVALISTA", {primeiros(22), upper, S(22), fold})},
            {390, 391, '9', literal("00")},
            // Days until protest, or until the title goes back to the company.
            {392, 393, '9', funcao([](const Contexto& c) {
                 return CompletaZeros(c.linha.texto(protestar(c) ? "DIAS_PROTESTO" : "DIAS_DEVOLUCAO"), 2);
             })},
            {394, 394, '9', coluna("MOEDA", {Z(1)})},
            {395, 400, '9', sequencia({Z(6)})},
        },
    });
    return t;
}

// One of the six 40-character lines of the message text (0 to 5); text past
// the sixth line is not written.
Fonte linhaDaMensagem(std::size_t n) {
    return funcao([n](const Contexto& c) { return midChars(c.valor("MENSAGEM"), 40 * n + 1, 40); }, {S(40), fold});
}

// Message record (type 2), after the detail of a title the bank prints. Its
// repeated fields are the lead's in both versions (but see empresaNaMensagemV2).
const Tabela& mensagemCaixa() {
    static const Tabela t = juntos({
        {{1, 1, '9', literal("2")}},
        identificacaoEmpresa(),
        {{28, 56, 'X', brancos()}},
        carteiraENossoNumero(),
        {{74, 106, 'X', brancos()}},
        modalidadeEInstrucao(),
        {
            {111, 139, 'X', brancos()},
            {140, 142, '9', literal("104")},
            {143, 182, 'X', linhaDaMensagem(0)},
            {183, 222, 'X', linhaDaMensagem(1)},
            {223, 262, 'X', linhaDaMensagem(2)},
            {263, 302, 'X', linhaDaMensagem(3)},
            {303, 342, 'X', linhaDaMensagem(4)},
            {343, 382, 'X', linhaDaMensagem(5)},
            {383, 394, 'X', brancos()},
            {395, 400, '9', sequencia({Z(6)})},
        },
    });
    return t;
}

const Tabela& trailerCaixa() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The message text.

namespace sql {

// The template is kept with bank 738, whatever the account's bank.
const char* const Modelo = "SELECT OBSERVACAO_BOLETO FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 738";

const char* const NotaDoTitulo =
    "SELECT N.NOTA_SAIDA FROM ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZELTA_MAT.NOTA_SAIDA N "
    "WHERE R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA "
    "AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER";

const char* const PedidoDoTitulo =
    "SELECT P.NUMERO_PEDIDO FROM ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZELTA_VEN.PEDIDO P "
    "WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
    "AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER";

const char* const Titulo =
    "SELECT CODIGO_CLIENTE, CODIGO_REPRESENTANTE FROM ZELTA_FIN.TITULO_RECEBER "
    "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER";

}  // namespace sql

// A database that cannot be read gives no template, and the record its blank
// lines: the remittance is still written.
std::string modelo(ConsultaHost& banco) {
    try {
        const ResultadoConsulta r = banco.consulta(sql::Modelo, {});
        return r.vazio() ? std::string() : r.valor(0, 0).toString();
    } catch (const DatabaseError&) {
        return {};
    }
}

// The first row of a lookup by title, or nothing when the title has none.
std::vector<std::string> doTitulo(ConsultaHost& banco, const char* texto, double chave) {
    const ResultadoConsulta r = banco.consulta(texto, {{"SEQUENCIAL_TITULO_RECEBER", chave}});
    std::vector<std::string> v;
    if (!r.vazio())
        for (const cob::Variant& valor : r.linhas.front()) v.push_back(valor.toString());
    return v;
}

bool contem(const std::string& texto, std::string_view marcador) { return texto.find(marcador) != std::string::npos; }

void substitui(std::string& texto, std::string_view marcador, const std::string& valor) {
    for (std::size_t p = texto.find(marcador); p != std::string::npos; p = texto.find(marcador, p + valor.size()))
        texto.replace(p, marcador.size(), valor);
}

// Where the marker occurs in the text, ignoring the case of its letters.
std::size_t acha(const std::string& texto, std::string_view marcador, std::size_t desde) {
    auto minuscula = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    for (std::size_t p = desde; p + marcador.size() <= texto.size(); ++p) {
        std::size_t i = 0;
        while (i < marcador.size() && minuscula(texto[p + i]) == minuscula(marcador[i])) ++i;
        if (i == marcador.size()) return p;
    }
    return std::string::npos;
}

void substituiSemCaixa(std::string& texto, std::string_view marcador, const std::string& valor) {
    for (std::size_t p = acha(texto, marcador, 0); p != std::string::npos; p = acha(texto, marcador, p + valor.size()))
        texto.replace(p, marcador.size(), valor);
}

// The template filled in for the current title. A lookup runs only when its
// marker is in the template, so that a template without markers needs nothing
// of the database but itself.
std::string textoDaMensagem(const Linha& l) {
    ConsultaHost& banco = consultaHost();
    std::string texto = modelo(banco);

    auto porTitulo = [&](const char* consulta) { return doTitulo(banco, consulta, l.numero("CHAVE")); };
    if (contem(texto, "<numero nota>")) {
        const auto nota = porTitulo(sql::NotaDoTitulo);
        substitui(texto, "<numero nota>", nota.empty() ? std::string() : nota[0]);
    }
    if (contem(texto, "<numero pedido>")) {
        const auto pedido = porTitulo(sql::PedidoDoTitulo);
        substitui(texto, "<numero pedido>", pedido.empty() ? std::string() : pedido[0]);
    }
    if (contem(texto, "<codigo cliente>") || contem(texto, "<codigo agente>")) {
        const auto titulo = porTitulo(sql::Titulo);
        substitui(texto, "<codigo cliente>", titulo.empty() ? std::string() : titulo[0]);
        substitui(texto, "<codigo agente>", titulo.empty() ? std::string() : titulo[1]);
    }
    constexpr std::string_view abatimento = "<valor abatimento>";
    if (acha(texto, abatimento, 0) != std::string::npos) {
        // The row carries the abatement in centavos; the payer reads it in reais.
        const double reais = l.numero("VALOR_ABATIMENTO") / 100;
        substituiSemCaixa(texto, abatimento,
                          reais <= 0 ? std::string()
                                     : " Conceder Abatimento de " + formatFixed(reais, 2, true) +
                                           " sobre o Valor do Título");
    }
    return texto;
}

// ---------------------------------------------------------------------------
// The generators.

struct Versao {
    std::string nome;
    Tabela cabecalho;
    Tabela detalhe;
    Tabela mensagem = mensagemCaixa();
};

// The second version's message record repeats the lead's positions 18–27 as
// long as the company code fits the lead's six positions. Its own seven-digit
// codes would push the record past 400 there, so they take the detail's.
const Campo empresaNaMensagemV2{18, 27, '9', funcao([](const Contexto& c) {
    const std::string codigo = c.linha.texto("CODIGO_EMPRESA_BANCO");
    if (charCount(codigo) <= 6)
        return aplica(c.linha.texto("PREFIXO_AGENCIA"), {primeiros(4), Z(4)}) + CompletaZeros(codigo, 6);
    return "000" + CompletaZeros(codigo, 7);
})};

std::vector<Versao> versoes() {
    return {
        {"caixa", cabecalhoCaixa(), detalheCaixa()},
        {"caixav2",
         deriva(cabecalhoCaixa(), {
             {31, 37, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(7)})},
             {38, 46, 'X', brancos()},
             {101, 103, '9', literal("007")},
             {104, 389, 'X', brancos()},
         }),
         deriva(detalheCaixa(), {
             {18, 20, '9', literal("000")},
             {21, 27, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(7)})},
             {74, 77, 'X', brancos()},
             {78, 83, '9', coluna("DATA_MORA", {Z(6)})},
             {84, 84, '9', literal("0")},
             {85, 106, 'X', brancos()},
         }),
         deriva(mensagemCaixa(), {empresaNaMensagemV2})},
    };
}

LayoutRemessa layoutDe(std::shared_ptr<const Versao> v) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Caixa";
    layout.cabecalho = [v](Remessa& r) {
        r.escreve(v->cabecalho);
        r.contador = 1;
    };
    layout.detalhe = [v](Remessa& r) {
        r.escreve(v->detalhe, ++r.contador);
        if (r.linha.numero("IMPRIME_BOLETO") == 0) {
            r.valores["MENSAGEM"] = textoDaMensagem(r.linha);
            r.escreve(v->mensagem, ++r.contador);
        }
    };
    layout.trailer = [](Remessa& r) { r.escreve(trailerCaixa(), ++r.contador); };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresCaixa() {
    std::vector<Gerador> v;
    for (Versao& versao : versoes()) {
        auto m = std::make_shared<const Versao>(std::move(versao));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", m->cabecalho, 400},
                     {"detalhe", m->detalhe, 400},
                     {"mensagem", m->mensagem, 400},
                     {"trailer", trailerCaixa(), 400}};
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
