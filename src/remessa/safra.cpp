// CNAB 400 remittance, Banco Safra (bank 422). Version 1 is the lead; the
// older layout and versions 2 and 3 are its tables with the fields their
// manuals change. Versions 2 and 3 also write an abatement record (type 6)
// after the detail of a title whose abatement is sent with its entry.
#include <charconv>
#include <cmath>
#include <memory>

#include "core/texto.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// ---------------------------------------------------------------------------
// Amounts.

// The digits of a number written with a mask of `inteiros` zeros before the
// decimal point and `decimais` after ("0.00" is 1, 2): its decimal value at 15
// significant digits, rounded half away from zero, as the host's number
// formatting does (0,125 gives 0,13). The sign and the separator are not
// written; every caller keeps the digits only.
std::string digitosMascara(double valor, int inteiros, int decimais) {
    if (!std::isfinite(valor)) valor = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    std::string digitos;
    for (char c : s.substr(0, e))
        if (c != '.') digitos += c;
    int expoente = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), expoente);

    // digitos = d1 d2 ... d15, the value being 0.d1d2... × 10^ponto.
    int ponto = expoente + 1;
    if (ponto < 0) {
        digitos.insert(0, static_cast<std::size_t>(-ponto), '0');
        ponto = 0;
    }
    const int mantidos = ponto + decimais;
    std::string inteiro;  // the value × 10^decimais, rounded
    if (mantidos >= static_cast<int>(digitos.size())) {
        inteiro = digitos + std::string(static_cast<std::size_t>(mantidos) - digitos.size(), '0');
    } else {
        inteiro = digitos.substr(0, static_cast<std::size_t>(mantidos));
        if (digitos[static_cast<std::size_t>(mantidos)] >= '5') {
            int i = static_cast<int>(inteiro.size()) - 1;
            while (i >= 0 && inteiro[static_cast<std::size_t>(i)] == '9') inteiro[static_cast<std::size_t>(i--)] = '0';
            if (i < 0)
                inteiro.insert(0, 1, '1');
            else
                ++inteiro[static_cast<std::size_t>(i)];
        }
    }
    const std::size_t primeiro = inteiro.find_first_not_of('0');
    inteiro = primeiro == std::string::npos ? std::string() : inteiro.substr(primeiro);
    return CompletaZeros(inteiro, inteiros + decimais);
}

// Positions 161–173: an amount in reais per day, as its digits with two decimals.
std::string encargoDiario(double reais, bool arredonda) {
    if (arredonda) reais = Arredonda(2, reais);
    return CompletaZeros(digitosMascara(reais, 1, 2), 13);
}

// A whole number of centavos, thirteen digits.
std::string centavos13(double valor) { return CompletaZeros(inteiroEmDigitos(valor), 13); }

bool instrucaoDeEntrada(const Linha& l) { return l.numero("CODIGO_INSTRUCAO_COBRANCA") == 1; }

// Versions 2 and 3 send the abatement of a new title in a record of its own.
bool registraAbatimento(const Linha& l) { return l.numero("VALOR_ABATIMENTO") > 0 && instrucaoDeEntrada(l); }

// ---------------------------------------------------------------------------
// Field rules the tables cannot say by themselves.

// The remittance number in every record. The older layouts padded it without
// cutting, so that from remittance 1000 on their records grew past 400
// positions; all versions keep the lead's three leftmost digits.
Fonte numeroRemessa() { return coluna("NUMERO_REMESSA", {primeiros(3), Z(3)}); }

Fonte diasProtesto() {
    return funcao([](const Contexto& c) {
        return c.linha.numero("DIAS_PROTESTO") != 0 ? CompletaZeros(c.linha.texto("DIAS_PROTESTO"), 2)
                                                    : std::string("00");
    });
}

Fonte tipoCobranca() {
    return funcao([](const Contexto& c) {
        const double tipo = c.linha.numero("TIPO_COBRANCA");
        if (tipo == 0) return std::string("1");
        if (tipo == 1 || tipo == 4) return std::string("2");
        return std::string("0");
    });
}

// Daily interest and daily fine together (lead and version 2).
Fonte encargoDiarioSomado(bool arredonda) {
    return funcao([arredonda](const Contexto& c) {
        return encargoDiario(c.linha.numero("VALOR_MORA_DIARIA_S_FORMATO") + c.linha.numero("VALOR_MULTA_DIARIA"),
                             arredonda);
    });
}

// A discount without a date of its own runs to the due date.
Fonte dataDesconto(bool somaAbatimento) {
    return funcao([somaAbatimento](const Contexto& c) {
        const Linha& l = c.linha;
        const std::string data = l.texto("DATA_DESCONTO");
        if (data == "000000") {
            double concedido = l.numero("VALOR_DESCONTO");
            if (somaAbatimento) concedido += l.numero("VALOR_ABATIMENTO");
            if (concedido > 0) return CompletaZeros(l.texto("DATA_VENCIMENTO"), 6);
        }
        return CompletaZeros(data, 6);
    });
}

// Version 2: the abatement goes in the type 6 record when there is one.
Fonte abatimentoV2() {
    return funcao([](const Contexto& c) {
        if (registraAbatimento(c.linha)) return std::string(13, '0');
        return centavos13(c.linha.numero("VALOR_ABATIMENTO"));
    });
}

// Version 3: where no abatement goes, the fine of a new title (date,
// percentage with two decimals in four digits, three zeros).
Fonte abatimentoOuMultaV3() {
    return funcao([](const Contexto& c) {
        const Linha& l = c.linha;
        if (registraAbatimento(l)) return std::string(13, '0');
        if (l.numero("PORCENTAGEM_MULTA") > 0 && instrucaoDeEntrada(l))
            return CompletaZeros(l.texto("DATA_MULTA"), 6) +
                   FormataCampo(digitosMascara(l.numero("PORCENTAGEM_MULTA"), 1, 2), 'N', 4) + "000";
        return centavos13(l.numero("VALOR_ABATIMENTO"));
    });
}

// Version 3, positions 157–160: the two instruction codes, for new titles only.
Fonte instrucoesV3() {
    return funcao([](const Contexto& c) {
        const Linha& l = c.linha;
        std::string primeira = "00", segunda = "00";
        if (!instrucaoDeEntrada(l)) return primeira + segunda;
        const bool mora = l.numero("VALOR_MORA_DIARIA_S_FORMATO") > 0;
        const bool multa = l.numero("PORCENTAGEM_MULTA") > 0;
        const bool protesto = l.numero("DIAS_PROTESTO") != 0;
        if (l.numero("TIPO_COBRANCA") != 0) {
            if (mora) primeira = "01";
            if (multa) segunda = "16";
            return primeira + segunda;
        }
        if (protesto) segunda = "10";
        if (multa && mora && protesto) {
            primeira = "16";
            segunda = "10";
        } else if (!mora) {
            primeira = "08";
        } else {
            primeira = "01";
            if (multa) segunda = "16";
        }
        return primeira + segunda;
    });
}

// ---------------------------------------------------------------------------
// The lead layout's records (version 1).

const Tabela& cabecalhoSafra() {
    static const Tabela t = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 19, 'X', literal("COBRANCA")},
        {20, 26, 'X', brancos()},
        {27, 40, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(14)})},
        {41, 46, 'X', brancos()},
        {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})},
        {77, 90, 'X', literal("422BANCO SAFRA")},
        {91, 94, 'X', brancos()},
        {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
        {101, 391, 'X', brancos()},
        {392, 394, '9', numeroRemessa()},
        {395, 400, '9', literal("000001")},
    };
    return t;
}

const Tabela& detalheSafra() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        {18, 31, '9', coluna("IDENTIFICACAO_EMPRESA_COBRANCA", {Z(14)})},
        {32, 37, 'X', brancos()},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 71, '9', coluna("NOSSO_NUMERO", {primeiros(9), upper, Z(9)})},
        {72, 101, 'X', brancos()},
        {102, 102, '9', literal("0")},
        {103, 104, '9', coluna("MOEDA", {Z(2)})},
        {105, 105, 'X', brancos()},
        {106, 107, '9', diasProtesto()},
        {108, 108, '9', tipoCobranca()},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("422")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', literal("01")},
        {150, 150, 'X', funcao([](const Contexto& c) {
             return std::string(c.linha.texto("ACEITE_COBRANCA") == "S" ? "A" : "N");
         })},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', funcao([](const Contexto& c) {
             return std::string(c.linha.numero("VALOR_MORA_DIARIA_S_FORMATO") <= 0 ? "08" : "01");
         })},
        {159, 160, '9', funcao([](const Contexto& c) {
             return std::string(c.linha.numero("DIAS_PROTESTO") != 0 ? "10" : "00");
         })},
        {161, 173, '9', encargoDiarioSomado(true)},
        {174, 179, '9', dataDesconto(true)},
        {180, 192, '9', funcao([](const Contexto& c) {
             return centavos13(c.linha.numero("VALOR_DESCONTO") + c.linha.numero("VALOR_ABATIMENTO"));
         })},
        {193, 205, '9', zeros()},
        {206, 218, '9', zeros()},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 324, 'X', coluna("BAIRRO_CLIENTE", {primeiros(10), upper, S(10), fold})},
        {325, 326, 'X', brancos()},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 381, 'X', brancos()},
        {382, 388, 'X', brancos()},
        // The bank code comes as the query delivers it; a missing or longer
        // code must not move the fields after it.
        {389, 391, '9', coluna("CODIGO_BANCO", {primeiros(3), Z(3)})},
        {392, 394, '9', numeroRemessa()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

const Tabela& trailerSafra() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 368, 'X', brancos()},
        {369, 376, '9', coluna("QTD_TITULOS", {Z(8)})},
        {377, 391, '9', funcao([](const Contexto& c) {
             const double total = c.linha.numero("VALOR_TOTAL_TITULOS") * 100;
             return std::string(total < 0 ? "-" : "") + digitosMascara(total, 15, 0);
         })},
        {392, 394, '9', numeroRemessa()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// Abatement (type 6), versions 2 and 3.
const Tabela& registro6() {
    static const Tabela t = {
        {1, 1, '9', literal("6")},
        {2, 2, '9', literal("0")},
        {3, 17, '9', zeros()},
        {18, 25, '9', zeros()},
        {26, 26, '9', literal("0")},
        {27, 41, '9', zeros()},
        {42, 49, '9', zeros()},
        {50, 86, 'X', brancos()},
        {87, 101, '9', funcao([](const Contexto& c) {
             return CompletaZeros(inteiroEmDigitos(c.linha.numero("VALOR_ABATIMENTO")), 15);
         })},
        {102, 391, 'X', brancos()},
        {392, 394, '9', numeroRemessa()},
        {395, 400, '9', sequencia({Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The versions.

struct Versao {
    std::string nome;
    Tabela cabecalho = cabecalhoSafra();
    Tabela detalhe = detalheSafra();
    Tabela trailer = trailerSafra();
    // Sequence numbers counted from the first row's, with the type 6 record.
    bool registroAbatimento = false;
};

Campo sequenciaContada() { return {395, 400, '9', sequencia({Z(6)})}; }

// Versions 2 and 3 number their records themselves: the trailer takes the
// count too, so that it still follows the last record when abatement records
// were written (the rows' total does not count them).
Versao comRegistroAbatimento(Versao v) {
    v.registroAbatimento = true;
    v.detalhe = deriva(v.detalhe, {sequenciaContada()});
    v.trailer = deriva(v.trailer, {sequenciaContada()});
    return v;
}

std::vector<Versao> versoes() {
    const Tabela& det = detalheSafra();
    std::vector<Versao> v;

    v.push_back({.nome = "safrav1"});

    v.push_back({
        .nome = "safra",
        .detalhe = deriva(det, {
            {157, 158, '9', literal("01")},
            {161, 173, '9', encargoDiarioSomado(false)},
            {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
            {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
            {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
            {382, 391, 'X', brancos()},
        }),
    });

    const std::vector<Campo> v2 = {
        {174, 179, '9', dataDesconto(false)},
        {180, 192, '9', funcao([](const Contexto& c) { return centavos13(c.linha.numero("VALOR_DESCONTO")); })},
        {206, 218, '9', abatimentoV2()},
    };
    v.push_back(comRegistroAbatimento({.nome = "safrav2", .detalhe = deriva(det, v2)}));

    v.push_back(comRegistroAbatimento({
        .nome = "safrav3",
        .detalhe = deriva(deriva(det, v2), {
            {157, 160, '9', instrucoesV3()},
            {161, 173, '9', funcao([](const Contexto& c) {
                 return encargoDiario(c.linha.numero("VALOR_MORA_DIARIA_S_FORMATO"), true);
             })},
            {206, 218, '9', abatimentoOuMultaV3()},
        }),
    }));
    return v;
}

LayoutRemessa layoutDe(std::shared_ptr<const Versao> v) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = "o Banco Safra";
    layout.cabecalho = [v](Remessa& r) {
        r.escreve(v->cabecalho);
        if (v->registroAbatimento) r.contador = static_cast<long>(r.linha.inteiro("SEQUENCIAL_LINHA"));
    };
    layout.detalhe = [v](Remessa& r) {
        if (!v->registroAbatimento) {
            r.escreve(v->detalhe);
            return;
        }
        r.escreve(v->detalhe, r.contador++);
        if (registraAbatimento(r.linha)) r.escreve(registro6(), r.contador++);
    };
    layout.trailer = [v](Remessa& r) {
        r.primeiraLinha();
        r.escreve(v->trailer, r.contador);
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresSafra() {
    std::vector<Gerador> lista;
    for (Versao& versao : versoes()) {
        auto v = std::make_shared<const Versao>(std::move(versao));
        Gerador g = geradorDoLayout(v->nome, layoutDe(v));
        g.tabelas = {{"cabeçalho", v->cabecalho, 400}, {"detalhe", v->detalhe, 400}, {"trailer", v->trailer, 400}};
        if (v->registroAbatimento) g.tabelas.push_back({"registro 6", registro6(), 400});
        lista.push_back(std::move(g));
    }
    return lista;
}

}  // namespace cob::remessa
