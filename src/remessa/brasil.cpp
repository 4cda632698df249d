// CNAB 400 remittance, Banco do Brasil (bank 001), for agreements (convênios)
// of seven digits: the lead layout, the CBR641 seven-position variant and the
// copy written for the FIDCS Exodus receivables fund, which collects through
// Banco do Brasil. The members are the lead's tables with the fields their
// manuals change.
#include <memory>

#include "core/errors.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// Positions 102–106: the collection type, for the discounted, vendor and
// linked wallets.
Fonte tipoCobranca() {
    return funcao([](const Contexto& c) -> std::string {
        const double tipo = c.linha.numero("TIPO_COBRANCA");
        if (tipo != 2 && tipo != 3 && tipo != 4) return Espacos(5);
        const long long carteira = c.linha.inteiro("CARTEIRA_IMPRESSAO");
        const bool carteira11ou17 = carteira == 11 || carteira == 17;
        if (tipo == 2 && carteira11ou17) return "04DSC";
        if (tipo == 3 && carteira11ou17) return "08VDR";
        if (tipo == 4 && carteira == 17) return "02VIN";
        return Espacos(5);
    });
}

// Positions 89–91: wallets 31 and 51 are the bank's "SD" ones.
Fonte modalidade() {
    return funcao([](const Contexto& c) {
        const std::string carteira = c.linha.texto("CARTEIRA_IMPRESSAO");
        return std::string(carteira == "31" || carteira == "51" ? "SD " : "AI ");
    });
}

Fonte aceite() {
    return funcao([](const Contexto& c) {
        return std::string(cob::upper(leftChars(c.linha.texto("ACEITE_COBRANCA"), 1)) == "S" ? "A" : "N");
    });
}

// The days the bank protests on by itself, coded as the first instruction.
bool diasDeProtestoDoBanco(long long dias) {
    for (long long d : {3, 4, 5, 10, 15, 20, 25, 30, 45})
        if (dias == d) return true;
    return false;
}

// Positions 157–158: only a registration carries a first instruction.
Fonte primeiraInstrucao() {
    return funcao([](const Contexto& c) -> std::string {
        if (c.linha.texto("CODIGO_INSTRUCAO_COBRANCA") != "01") return "00";
        const long long dias = c.linha.inteiro("DIAS_PROTESTO");
        if (dias == 0) return "07";  // no protest
        if (diasDeProtestoDoBanco(dias)) return CompletaZeros(std::to_string(dias), 2);
        return CompletaZeros(c.linha.texto("INSTRUCAO_1"), 2) == "06" ? "06" : "00";
    });
}

bool descontoSomaAbatimento(const Contexto& c) {
    return c.linha.numero("POSSUE_APENAS_INST_ABATIMENTO") == 0 && c.linha.numero("TIPO_COBRANCA") == 2;
}

// The fund's discount and abatement, from their numeric values: a discounted
// title carries its abatement in the discount.
Fonte descontoNumerico() {
    return funcao([](const Contexto& c) {
        double desconto = c.linha.numero("VALOR_DESCONTO");
        if (descontoSomaAbatimento(c)) desconto += c.linha.numero("VALOR_ABATIMENTO");
        return inteiroEmDigitos(desconto);
    }, {Z(13)});
}
Fonte abatimentoNumerico() {
    return funcao([](const Contexto& c) {
        return descontoSomaAbatimento(c) ? std::string("0") : inteiroEmDigitos(c.linha.numero("VALOR_ABATIMENTO"));
    }, {Z(13)});
}

bool semMulta(const Contexto& c) { return c.linha.inteiro("PORCENTAGEM_MULTA") < 1; }

// ---------------------------------------------------------------------------
// The lead layout's records.

const Tabela& cabecalhoBrasil() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 19, 'X', literal("COBRANCA")},
        {20, 26, 'X', brancos()},
        {27, 30, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {31, 31, 'X', coluna("DIGITO_AGENCIA", {primeiros(1), upper, S(1)})},
        {32, 39, '9', coluna("CONTA_CORRENTE", {primeiros(8), Z(8)})},
        {40, 40, 'X', coluna("DIGITO_CONTA_CORRENTE", {primeiros(1), S(1)})},
        {41, 46, '9', literal("000000")},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 94, 'X', literal("001BANCO DO BRASIL")},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 107, '9', coluna("NUMERO_REMESSA", {Z(7)})},
        {108, 129, 'X', brancos()},
        {130, 136, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(7), Z(7)})},
        {137, 394, 'X', brancos()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheBrasil() {
    static const Tabela t = {
        {1, 1, '9', literal("7")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {primeiros(2), Z(2)})},
        {4, 17, '9', coluna("INSCRICAO_EMPRESA", {Z(14)})},
        {18, 21, '9', coluna("PREFIXO_AGENCIA", {primeiros(4), Z(4)})},
        {22, 22, 'X', coluna("DIGITO_AGENCIA", {primeiros(1), upper, S(1)})},
        {23, 30, '9', coluna("CONTA_CORRENTE", {primeiros(8), Z(8)})},
        {31, 31, 'X', coluna("DIGITO_CONTA_CORRENTE", {primeiros(1), S(1)})},
        {32, 38, '9', coluna("CODIGO_EMPRESA_BANCO", {primeiros(7), Z(7)})},
        {39, 63, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {64, 80, '9', coluna("NOSSO_NUMERO", {primeiros(17), upper, Z(17)})},
        {81, 82, '9', literal("00")},
        {83, 84, '9', literal("00")},
        {85, 88, 'X', brancos()},
        {89, 91, 'X', modalidade()},
        {92, 94, '9', coluna("VARIACAO_CARTEIRA", {primeiros(3), Z(3)})},
        {95, 95, '9', literal("0")},
        {96, 101, '9', literal("000000")},
        {102, 106, 'X', tipoCobranca()},
        {107, 108, '9', coluna("CARTEIRA_IMPRESSAO", {apara, Z(2)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("001")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', aceite()},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', primeiraInstrucao()},
        {159, 160, '9', literal("00")},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {S(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 271, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(37), upper, S(37), fold})},
        {272, 274, 'X', brancos()},
        {275, 311, 'X', coluna("ENDERECO_CLIENTE", {primeiros(37), upper, S(37), fold})},
        {312, 326, 'X', brancos()},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 391, 'X', coluna("OBSERVACAO", {primeiros(40), upper, S(40), fold})},
        {392, 393, '9', valor("DIAS_PROTESTO")},  // checked before the record is built
        {394, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// Fine (type 5), after the detail of a registration.
const Tabela& registroMulta() {
    static const Tabela t = {
        {1, 1, '9', literal("5")},
        {2, 3, '9', literal("99")},
        {4, 4, '9', funcao([](const Contexto& c) { return std::string(semMulta(c) ? "9" : "2"); })},
        {5, 10, '9', funcao([](const Contexto& c) {
             return semMulta(c) ? std::string(6, '0') : CompletaZeros(c.linha.texto("DATA_MULTA"), 6);
         })},
        {11, 22, '9', funcao([](const Contexto& c) {
             return semMulta(c) ? std::string(12, '0') : CompletaZeros(c.linha.texto("PORCENTAGEM_MULTA_CHAR"), 12);
         })},
        {23, 25, '9', coluna("DIAS_RECEB_APOS_VENCIMENTO", {Z(3)})},
        {26, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

const Tabela& trailerBrasil() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// A member: its tables and its numbering.

struct Membro {
    std::string nome{};
    std::string fraseBanco = "o Banco do Brasil";
    std::string fraseBancoIndice0{};  // when the index 0 message names it otherwise
    Tabela detalhe = detalheBrasil();
    Tabela trailer = trailerBrasil();
    // Records numbered by a counter, with the fine record after every
    // registration; otherwise one detail per row numbered by the rows.
    bool contado = true;
    Passo diasProtesto = Z(2);           // how valid protest days are written
    std::string semDiasProtesto = "  ";  // when the title is not protested by instruction 06
};

std::vector<Membro> membros() {
    const Tabela& det = detalheBrasil();
    std::vector<Membro> v;

    v.push_back({.nome = "brasil"});

    v.push_back({
        .nome = "brasil_cbr641_7pos",
        .detalhe = deriva(det, {
            {89, 91, 'X', brancos()},
            {143, 147, '9', literal("0000 ")},
            {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
            {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        }),
    });

    v.push_back({
        .nome = "fidcs_exodus",
        .fraseBanco = "o Banco do Brasil com a utilização da Factoring FIDCS EXODUS",
        .fraseBancoIndice0 = "o Banco do Brasil utilizando a Factoring FIDCS EXODUS",
        .detalhe = deriva(det, {
            {1, 1, '9', literal("1")},
            {180, 192, '9', descontoNumerico()},
            {206, 218, '9', abatimentoNumerico()},
            {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
        }),
        .trailer = deriva(trailerBrasil(), {{395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})}}),
        .contado = false,
        .diasProtesto = S(2),
        .semDiasProtesto = "00",
    });
    return v;
}

// ---------------------------------------------------------------------------
// The checks that refuse a file.

// The layout is the one for agreements of seven digits; the bank has other
// layouts for six-digit agreements and the rest, which this one cannot write.
void verificaConvenio(Remessa& r) {
    const std::string convenio = r.linha.texto("CODIGO_EMPRESA_BANCO");
    const std::size_t digitos = charCount(convenio);
    if (digitos == 7) return;
    const std::string mensagem =
        digitos == 6 ? std::string("Layout \"CNAB400\" não disponível para convênios de 6 dígitos do Banco do Brasil.")
                     : "Layout \"CNAB400\" para convênios de " + std::to_string(digitos) +
                           " dígitos não disponível para o Banco do Brasil.\rConvênio informado: " + convenio;
    MostraMensagem(r.ui, mensagem, 1);
    throw Abort();
}

// Positions 392–393: a title registered with instruction 06 (protest) needs
// protest days the bank accepts; any other value stops the file, so the user
// corrects the title before the bank refuses it. The records already written
// stay; the refused detail is not written.
std::string diasProtesto(const Membro& m, Remessa& r) {
    const Linha& l = r.linha;
    if (l.numero("CODIGO_INSTRUCAO_COBRANCA") != 1 || CompletaZeros(l.texto("INSTRUCAO_1"), 2) != "06")
        return m.semDiasProtesto;
    const long long dias = l.inteiro("DIAS_PROTESTO");
    if ((dias >= 6 && dias <= 29) || dias == 35 || dias == 40) return aplica(std::to_string(dias), {m.diasProtesto});
    MostraMensagem(r.ui,
                   "Dias de Protesto Inválido para a Instrução 01 - Registro de titulos\rTítulo: " +
                       aplica(l.texto("NUMERO_TITULO"), {primeiros(10), upper, S(10)}) +
                       "\rDias Protesto informado: " + l.texto("DIAS_PROTESTO") +
                       "\rDias Protesto Permitido: 0,3,4,5,6 a 30,35,40 e 45",
                   1);
    throw Abort();
}

bool registraMulta(const Linha& l) { return CompletaZeros(l.texto("CODIGO_INSTRUCAO_COBRANCA"), 2) == "01"; }

// ---------------------------------------------------------------------------
// The generator of a member.

LayoutRemessa layoutDe(std::shared_ptr<const Membro> m) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = m->fraseBanco;
    layout.fraseBancoIndice0 = m->fraseBancoIndice0;
    layout.verificacao = verificaConvenio;
    layout.cabecalho = [](Remessa& r) {
        r.escreve(cabecalhoBrasil());
        r.contador = 2;
    };
    layout.detalhe = [m](Remessa& r) {
        r.valores["DIAS_PROTESTO"] = diasProtesto(*m, r);
        if (!m->contado) {
            r.escreve(m->detalhe);
            return;
        }
        // Every record takes the next number, whether a fine record follows
        // the detail or not, so the trailer counts them all.
        r.escreve(m->detalhe, r.contador++);
        if (registraMulta(r.linha)) r.escreve(registroMulta(), r.contador++);
    };
    layout.trailer = [m](Remessa& r) {
        if (m->contado) {
            r.escreve(m->trailer, r.contador);
            return;
        }
        r.primeiraLinha();
        r.escreve(m->trailer);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresBrasil() {
    std::vector<Gerador> v;
    for (Membro& membro : membros()) {
        auto m = std::make_shared<const Membro>(std::move(membro));
        Gerador g = geradorDoLayout(m->nome, layoutDe(m));
        g.tabelas = {{"cabeçalho", cabecalhoBrasil(), 400}, {"detalhe", m->detalhe, 400}, {"trailer", m->trailer, 400}};
        if (m->contado) g.tabelas.push_back({"registro 5", registroMulta(), 400});
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
