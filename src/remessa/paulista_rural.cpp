// CNAB 400 remittance of two unrelated banks: Banco Paulista (bank 611), which
// takes a message record per title from the boleto messages kept in the host
// database, and Banco Rural, whose header names the company and the bank as
// the host's remittance screen holds them rather than from the rows.
#include <array>
#include <optional>

#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/consulta_host.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Banco Paulista: field rules the tables cannot say by themselves.

// Positions 47–76: the company's own name for remittances sent under the
// company's CNPJ, the name kept with the bank account otherwise.
Fonte nomeCedentePaulista() {
    return funcao([](const Contexto& c) {
        return c.linha.texto(c.linha.texto("TIPO_CNPJ_REMESSA") == "E" ? "NOME_EMPRESA" : "NOME_BANCO");
    }, {primeiros(30), upper, S(30), fold});
}

// Positions 38–58: the company's number of the title without the two
// stretches the bank does not take (characters 1–2 and 11–12).
Fonte seuNumeroPaulista() {
    return funcao([](const Contexto& c) {
        const std::string seu = c.linha.texto("SEU_NUMERO");
        return midChars(seu, 3, 8) + midChars(seu, 13, 13);
    }, {primeiros(21), upper, S(21)});
}

Fonte aceitePaulista() {
    return funcao([](const Contexto& c) {
        return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "A" : "N");
    });
}

Fonte sacadorAvalistaPaulista() {
    return funcao([](const Contexto& c) {
        if (c.linha.numero("IMPRIME_SACADOR_AVALISTA") != 1) return Espacos(40);
        return aplica(c.linha.texto("SACADOR_AVALISTA"), {primeiros(40), upper, S(40), fold});
    });
}

// ---------------------------------------------------------------------------
// Banco Paulista's records.

const Tabela& cabecalhoPaulista() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA", {S(15)})},
        {27, 40, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(14), Z(14)})},
        {41, 46, 'X', brancos()},
        {47, 76, 'X', nomeCedentePaulista()},
        {77, 79, '9', literal("611")},
        {80, 94, 'X', literal("Banco Paulista ", {S(15)})},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalhePaulista() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 17, 'X', brancos()},
        {18, 31, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(14), Z(14)})},
        {32, 37, 'X', brancos()},
        {38, 58, 'X', seuNumeroPaulista()},
        {59, 70, '9', coluna("NOSSO_NUMERO_BRADESCO", {primeiros(12), upper, Z(12)})},
        {71, 80, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(10)})},
        {81, 88, 'X', brancos()},
        {89, 94, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {95, 107, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {108, 108, 'X', coluna("CARTEIRA_REMESSA", {primeiros(1), S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {primeiros(2), Z(2)})},
        {111, 120, '9', coluna("NUMERO_TITULO", {Z(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 146, '9', literal("0000000")},
        {147, 147, 'X', brancos()},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', aceitePaulista()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {Z(2)})},
        {159, 160, '9', coluna("INSTRUCAO_2", {Z(2)})},
        // Thirteen characters from the column's second: the field was cut for a
        // fourteen-character value, whose first the bank does not take.
        {161, 173, '9', aPartirDoSegundo("VALOR_MORA_DIARIA", 14)},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', brancos()},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 391, 'X', sacadorAvalistaPaulista()},
        {392, 393, 'X', brancos()},
        {394, 394, '9', literal("0")},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// The five lines of the title's boleto message, each followed by the bank's
// line marker "3".
Tabela mensagemPaulistaMontada() {
    Tabela t = {
        {1, 1, '9', literal("2")},
        {2, 2, '9', literal("1")},
        {3, 17, 'X', brancos()},
        {18, 31, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(14), Z(14)})},
        {32, 37, 'X', brancos()},
    };
    for (int i = 0; i < 5; ++i) {
        const int inicio = 38 + 70 * i;
        t.push_back({inicio, inicio + 68, 'X', valor("MENSAGEM_" + std::to_string(i + 1), {primeiros(69), S(69), fold})});
        t.push_back({inicio + 69, inicio + 69, '9', literal("3")});
    }
    t.push_back({388, 394, 'X', brancos()});
    t.push_back({395, 400, '9', sequencia({Z(6)})});
    return t;
}

const Tabela& mensagemPaulista() {
    static const Tabela t = mensagemPaulistaMontada();
    return t;
}

const Tabela& trailerPaulista() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// Banco Paulista: the title's boleto message, from the host database.

namespace sql {

const char* const MensagemDoTitulo =
    "SELECT LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3, LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5, "
    "LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8, MENSAGEM_COMPLETA "
    "FROM ZELTA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ_TIT ORDER BY DATA_CRIACAO DESC";

}  // namespace sql

constexpr std::size_t kLinhasDaMensagem = 5;  // what the bank's record holds
using LinhasDaMensagem = std::array<std::string, kLinhasDaMensagem>;

// The message as the user typed it, one piece per line: a line break of
// either convention counts once, and blank lines are dropped.
LinhasDaMensagem linhasDaMensagem(std::string texto) {
    texto = SubstituiTexto(texto, "\r", "*");
    texto = SubstituiTexto(texto, "\n", "*");
    texto = SubstituiTexto(texto, "**", "*");
    std::vector<std::string> partes;
    SeparaTexto('*', texto, partes);
    LinhasDaMensagem linhas;
    for (std::size_t i = 0; i < linhas.size() && i < partes.size(); ++i) linhas[i] = cob::trim(partes[i]);
    return linhas;
}

// The newest message kept for the title, or nothing when it has none. The
// message is an extra for the payer: a database that cannot be read costs the
// title its message record, never the remittance.
std::optional<LinhasDaMensagem> mensagemDoTitulo(double titulo) {
    ConsultaHost& banco = consultaHost();
    try {
        const ResultadoConsulta r = banco.consulta(sql::MensagemDoTitulo, {{"SEQ_TIT", titulo}});
        if (r.vazio()) return std::nullopt;
        return linhasDaMensagem(r.valor(0, "MENSAGEM_COMPLETA").toString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LayoutRemessa layoutPaulista() {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Paulista";
    layout.cabecalho = [](Remessa& r) {
        r.escreve(cabecalhoPaulista());
        r.contador = 2;
    };
    // The message record takes the number after its detail, so the trailer
    // counts both.
    layout.detalhe = [](Remessa& r) {
        r.escreve(detalhePaulista(), r.contador++);
        const double titulo = r.linha.numero("SEQUENCIAL_TITULO_RECEBER");
        if (titulo <= 0) return;
        const auto mensagem = mensagemDoTitulo(titulo);
        if (!mensagem) return;
        for (std::size_t i = 0; i < mensagem->size(); ++i)
            r.valores["MENSAGEM_" + std::to_string(i + 1)] = (*mensagem)[i];
        r.escreve(mensagemPaulista(), r.contador++);
    };
    layout.trailer = [](Remessa& r) { r.escreve(trailerPaulista(), r.contador); };
    return layout;
}

// ---------------------------------------------------------------------------
// Banco Rural: field rules the tables cannot say by themselves.

// What the header and the details take from the host's screen rather than
// from the rows: the company's name and the bank's number.
constexpr const char* kRazaoSocial = "Q_Parametros.RAZAO_SOCIAL";
constexpr const char* kCodigoBanco = "Q_Banco.CODIGO_BANCO";

// Positions 63–70: a short number as it is, a longer one by its last eight
// characters (the bank's own number without the host's prefix).
Fonte nossoNumeroRural() {
    return funcao([](const Contexto& c) {
        const std::string numero = c.linha.texto("NOSSO_NUMERO");
        const std::string aparado = cob::trim(numero);
        const std::size_t n = charCount(aparado);
        if (n < 9) return leftChars(numero, 8);
        return midChars(aparado, n - 7, 8);
    }, {upper, Z(8)});
}

// ---------------------------------------------------------------------------
// Banco Rural's records.

const Tabela& cabecalhoRural() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("9")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA       ")},
        {27, 40, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(14), Z(14)})},
        {41, 46, 'X', brancos()},
        {47, 76, 'X', valor(kRazaoSocial, {primeiros(30), upper, S(30), fold})},
        {77, 79, '9', valor(kCodigoBanco, {Z(3)})},
        {80, 94, 'X', literal("RURAL          ")},
        {95, 109, 'X', brancos()},
        {110, 115, 'X', literal("CD0V01")},
        {116, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheRural() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 17, 'X', brancos()},
        {18, 31, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {primeiros(14), Z(14)})},
        {32, 33, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {34, 35, '9', coluna("MOEDA", {Z(2)})},
        {36, 36, '9', literal("2")},
        {37, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 70, '9', nossoNumeroRural()},
        {71, 80, '9', coluna("CODIGO_EMPRESA_BANCO", {Z(10)})},
        {81, 82, 'X', brancos()},
        {83, 84, '9', literal("02")},
        {85, 98, '9', literal("00000000000000")},
        {99, 107, 'X', brancos()},
        {108, 108, 'X', coluna("CARTEIRA_IMPRESSAO", {primeiros(1), S(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', valor(kCodigoBanco, {Z(3)})},
        {143, 146, '9', coluna("PREFIXO_AGENCIA", {Z(4)})},
        {147, 147, 'X', brancos()},
        {148, 149, '9', funcao([](const Contexto& c) {
             return std::string(c.linha.numero("IMPRIME_BOLETO") == 1 ? "01" : "21");
         })},
        {150, 150, 'X', funcao([](const Contexto& c) {
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "B");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 160, '9', literal("0000")},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {S(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', brancos()},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 352, '9', literal("1")},
        {353, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

const Tabela& trailerRural() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

LayoutRemessa layoutRural() {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Rural";
    layout.cabecalho = [](Remessa& r) {
        const Linha parametros(Remessa::exige(r.tela.Q_Parametros, "Q_Parametros"), "Q_Parametros");
        const Linha banco(Remessa::exige(r.tela.Q_Banco, "Q_Banco"), "Q_Banco");
        r.valores[kRazaoSocial] = parametros.texto("RAZAO_SOCIAL");
        r.valores[kCodigoBanco] = banco.texto("CODIGO_BANCO");
        r.escreve(cabecalhoRural());
    };
    layout.detalhe = [](Remessa& r) { r.escreve(detalheRural()); };
    layout.trailer = [](Remessa& r) {
        r.primeiraLinha();
        r.escreve(trailerRural());
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresPaulistaRural() {
    Gerador paulista = geradorDoLayout("paulista", layoutPaulista());
    paulista.tabelas = {{"cabeçalho", cabecalhoPaulista(), 400},
                        {"detalhe", detalhePaulista(), 400},
                        {"registro 2", mensagemPaulista(), 400},
                        {"trailer", trailerPaulista(), 400}};

    Gerador rural = geradorDoLayout("rural", layoutRural());
    rural.tabelas = {{"cabeçalho", cabecalhoRural(), 400},
                     {"detalhe", detalheRural(), 400},
                     {"trailer", trailerRural(), 400}};

    std::vector<Gerador> v;
    v.push_back(std::move(paulista));
    v.push_back(std::move(rural));
    return v;
}

}  // namespace cob::remessa
