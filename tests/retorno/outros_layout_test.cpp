// The importers over the common CNAB 400 record, read without the database:
// the registry, the record tests, the positions each one reads, the credit
// dates, and the motive tables with their three joining rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "retorno/layout_retorno.h"
#include "retorno/motivos.h"
#include "registro_builder.h"

namespace cob::retorno {
namespace {

using teste::layout;
using teste::registro;

// Finds a column by name in the detail's list; "<ausente>" marks a column the layout never writes,
// so a test can assert its absence, as for daycoval's NOSSO_NUMERO_CORRESPONDENTE.
std::string coluna(const DetalheRetorno& d, const char* nome) {
    for (const auto& [c, v] : d.colunas)
        if (c == nome) return v.toString();
    return "<ausente>";
}

// Numeric twin of coluna; -1 marks an absent column, a value none of the tests expect.
double numeroColuna(const DetalheRetorno& d, const char* nome) {
    for (const auto& [c, v] : d.colunas)
        if (c == nome) return v.toDouble();
    return -1;
}

// The detail as the frame reads it: the table, then the routine's completion.
DetalheRetorno le(const char* nome, const std::string& linha) {
    const auto& l = layout(nome);
    // The table fields are read first with 2026 as reference year for the ddmmyy dates; only
    // layouts with a completion routine then adjust the detail, given a default import state.
    auto d = LeDetalhe(l.detalhe, linha, 2026);
    if (l.completaDetalhe) l.completaDetalhe(d, linha, EstadoImportacao{});
    return d;
}

// Rejection text as the layout builds it from the detail le read, so positions and joining rules
// are tested together.
std::string motivo(const char* nome, const std::string& linha) { return layout(nome).motivoRejeicao(le(nome, linha)); }

std::string credito(const char* nome, const std::string& linha, double caucionada) {
    EstadoImportacao e;
    e.anoReferencia = 2026;
    e.cobrancaCaucionada = caucionada;
    e.dataCreditoCabecalho = "171226";  // never read: no header in these layouts
    // Credit date from the detail and a state carrying the year and the pledged flag; an empty
    // optional prints as "null".
    const auto d = layout(nome).dataCredito(le(nome, linha), e);
    return d ? d->toShortDate() : "null";
}

// ---------------------------------------------------------------------------
// Registry.

struct Registro {
    // Expected registry entry: short name, the four bank codes compared as arquivo, titulo, conta
    // and liquidacao, both message endings, the settling occurrences (nullopt when the layout has
    // no list) and copiaDataOperacao.
    const char* nome;
    BancosLayout bancos;
    const char* fimArquivo;
    const char* fimLayout;
    std::optional<std::vector<int>> liquidacao;
    bool copiaDataOperacao;
};

const std::vector<Registro>& registrados() {
    // Built once on first call; the test below also checks that it holds 27 entries.
    static const std::vector<Registro> v = {
        {"abc_brasil", {246, 246, 246, 246}, "o Banco Abc Brasil.", "o Abc Brasil.", std::nullopt, true},
        {"correspondente_autbank", {0, 0, 0, 0}, "este Banco.", "este banco.", std::vector<int>{6, 8}, false},
        {"daycoval", {707, 707, 707, 707}, "o Banco CitiBank.", "o CitiBank.", std::nullopt, false},
        {"daycoval_102018", {707, 707, 707, 707}, "o Banco Daycoval.", "o CitiBank.", std::nullopt, true},
        {"fibra", {224, 224, 224, 224}, "o Banco Fibra.", "o Fibra.", std::nullopt, false},
        {"fibrav3", {224, 224, 224, 224}, "o Banco Fibra.", "o Fibra.", std::nullopt, true},
        {"fibrav4", {224, 224, 224, 224}, "o Banco Fibra.", "o Fibra.", std::nullopt, true},
        {"sofisa", {637, 637, 637, 637}, "o Banco Sofisa.", "o Sofisa.", std::nullopt, true},
        {"sofisa_v2", {637, 637, 637, 637}, "o Banco Sofisa.", "o Sofisa.", std::nullopt, true},
        {"indusval", {653, 246, 653, 653}, "o Indusval.", "o Abc Brasil.", std::nullopt, false},
        {"citibank", {745, 745, 745, 745}, "o Banco CitiBank.", "o CitiBank.", std::nullopt, false},
        {"unibanco", {409, 409, 409, 409}, "o Banco Unibanco.", "o Unibanco.", std::nullopt, false},
        {"pine", {643, 643, 643, 643}, "o Banco Pine S/A.", "o Pine S/A.", std::nullopt, false},
        {"rural", {453, 453, 453, 453}, "o Banco Rural.", "o Rural.", std::nullopt, false},
        {"hsbc", {399, 399, 399, 399}, "o Banco HSBC.", "o HSBC.", std::nullopt, false},
        {"banconordeste", {4, 4, 4, 4}, "o Banco Nordeste.", "o Banco Nordeste", std::nullopt, false},
        {"banestes", {21, 604, 604, 21}, "o Banco Banestes.", "o Banco Banestes.", std::nullopt, false},
        {"paulista", {611, 604, 604, 611}, "o Banco Paulista.", "o Banco Paulista.", std::nullopt, true},
        {"industrial_brasil", {604, 604, 604, 604}, "o Banco Industrial do Brasil.", "o Banco Industrial do Brasil.",
         std::nullopt, false},
        {"rendimento", {633, 633, 633, 633}, "o Banco Rendimento.", "o Rendimento.", std::nullopt, false},
        {"prosper", {638, 638, 638, 638}, "o Banco Prosper.", "o Prosper.", std::nullopt, false},
        {"cruzeirodosul", {229, 229, 229, 229}, "o Banco Cruzeiro do Sul.", "o Banco Cruzeiro do Sul.", std::nullopt,
         false},
        {"bic", {320, 320, 320, 320}, "o Banco BIC.", "o Bic.", std::vector<int>{6, 7, 8, 15}, false},
        {"kobold", {341, 341, 341, 341}, "o Banco Itaú .", "o Kobold.", std::vector<int>{6, 10, 66}, false},
        {"votorantim", {655, 655, 655, 655}, "o Banco Votorantim.", "o Votorantim.", std::nullopt, false},
        {"trend_bank", {237, 0, 0, 0}, "a Factoring TrendBank.", "a Factoring TrendBank.",
         std::vector<int>{6, 15, 17}, false},
        {"creditpartners", {237, 341, 0, 0}, "o Banco Bradesco.", "o Bradesco.", std::vector<int>{5, 36, 37, 43, 72},
         false},
    };
    return v;
}

TEST(FamiliaOutros, EveryRoutineIsRegisteredWithItsBanksAndTexts) {
    for (const auto& c : registrados()) {
        SCOPED_TRACE(c.nome);
        const auto& l = layout(c.nome);
        // Each short name must resolve through the full routine name to the very same layout
        // object, compared by address.
        EXPECT_EQ(&l, LayoutRetornoPorNome(std::string("ex_importa_retorno_cobranca_") + c.nome));
        EXPECT_EQ(l.bancos.arquivo, c.bancos.arquivo);
        EXPECT_EQ(l.bancos.titulo, c.bancos.titulo);
        EXPECT_EQ(l.bancos.conta, c.bancos.conta);
        EXPECT_EQ(l.bancos.liquidacao, c.bancos.liquidacao);
        EXPECT_EQ(l.fimMensagemArquivo, c.fimArquivo);
        EXPECT_EQ(l.fimMensagemLayout, c.fimLayout);
        EXPECT_EQ(l.listaLiquidacao, c.liquidacao);
        EXPECT_EQ(l.copiaDataOperacao, c.copiaDataOperacao);
        // Choice 1 alone reads these files; 0, 2 and 3 are refused.
        EXPECT_TRUE(LeEscolha(l, 1));
        for (int escolha : {0, 2, 3}) EXPECT_FALSE(LeEscolha(l, escolha)) << escolha;
        EXPECT_TRUE(l.avisaCnab240);
        EXPECT_FALSE(l.cabecalho);  // nothing carried from a header
    }
    EXPECT_EQ(registrados().size(), 27u);
    // Only kobold's second sentence mentions the account's prefixes; every other registered layout
    // leaves "ou na Conta" out.
    for (const auto& l : LayoutsRetorno()) {
        const bool nosso = std::any_of(registrados().begin(), registrados().end(),
                                       [&](const Registro& r) { return l.nome == r.nome; });
        if (nosso) {
            EXPECT_EQ(l.segundaFraseArquivo.find("ou na Conta") != std::string::npos, l.nome == "kobold");
        }
    }
    EXPECT_EQ(layout("kobold").segundaFraseArquivo,
              "Verifique os prefixos e extensões de retorno, cadastrados no Banco ou na Conta.");
    // creditpartners does not search the account, and correspondente_autbank takes its banks from
    // the file: LayoutEfetivo with bank 246 turns its registered zeros into 246 for file, title
    // and account.
    EXPECT_FALSE(layout("creditpartners").localizaConta);
    EXPECT_TRUE(layout("correspondente_autbank").bancoDoRetorno);
    const auto efetivo = LayoutEfetivo(layout("correspondente_autbank"), 246, 1);
    EXPECT_EQ(efetivo.bancos.arquivo, 246);
    EXPECT_EQ(efetivo.bancos.titulo, 246);
    EXPECT_EQ(efetivo.bancos.conta, 246);
}

TEST(FamiliaOutros, RecordTests) {
    const std::string tipos = "0123456789";
    for (const auto& c : registrados()) {
        const auto& l = layout(c.nome);
        const std::string nome = c.nome;
        // Sofisa's two layouts, Citibank and BIC take details of type 1, 7 and 8; every other
        // layout only type 1. An empty line, or one whose first character is a space, is never a
        // detail.
        const bool tresTipos = nome.starts_with("sofisa") || nome == "citibank" || nome == "bic";
        const std::string aceitos = tresTipos ? "178" : "1";
        for (char t : tipos)
            EXPECT_EQ(EhRegistroDetalhe(l, std::string(1, t) + "xxxx"), aceitos.find(t) != std::string::npos)
                << c.nome << " " << t;
        EXPECT_FALSE(EhRegistroDetalhe(l, "")) << c.nome;
        EXPECT_FALSE(EhRegistroDetalhe(l, " 1")) << c.nome;
    }
}

// ---------------------------------------------------------------------------
// Positions.

// A record with a distinct value at every position the routines read.
std::string detalhe() {
    // Positions are 1-based: the value at 109 occupies string index 108, which the Votorantim
    // motive test relies on.
    return registro({{1, "1"},
                     {18, "01234567890123456789"},       // 18–37
                     {38, "0000000042000000000000777"},  // account key 42, title key 777
                     {63, "63636363646464646464"},       // 63–82
                     {95, "9595959595959"},              // 95–107
                     {108, "3"},
                     {109, "06"},
                     {111, "151226"},
                     {176, "0000000000100"},
                     {189, "0000000000050"},
                     {254, "0000000056000"},
                     {267, "0000000000321"},
                     {296, "161226"},
                     {302, "0102030405"},
                     {378, "0304"},
                     {386, "171226"},
                     {395, "000002"}});
}

TEST(FamiliaOutros, CommonRecordAndAbcFields) {
    const auto d = le("abc_brasil", detalhe());
    EXPECT_EQ(d.seuNumero, "0000000042000000000000777");
    EXPECT_EQ(d.chaveConta, 42);
    EXPECT_EQ(d.chaveTitulo, 777);
    EXPECT_EQ(d.ocorrencia, 6);
    EXPECT_EQ(d.dataMovimento->toShortDate(), "15/12/2026");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.00);
    EXPECT_DOUBLE_EQ(d.valorPago, 560.00);
    EXPECT_EQ(d.linha, 2);
    EXPECT_EQ(d.identificacaoEmpresa, "01234567890123456789");
    EXPECT_EQ(d.numeroConta, 0);
    EXPECT_EQ(d.nossoNumero, "9595959595959");
    EXPECT_EQ(d.carteira, 3);
    EXPECT_EQ(d.motivos, "0304");
    EXPECT_EQ(coluna(d, "IDENTIFICACAO_EMPRESA"), "01234567890123456789");
    // Only the first eight characters of 63–82 go into the correspondent's number.
    EXPECT_EQ(coluna(d, "NOSSO_NUMERO_CORRESPONDENTE"), "63636363");
    EXPECT_EQ(numeroColuna(d, "CARTEIRA_BANCO"), 3);
    EXPECT_DOUBLE_EQ(numeroColuna(d, "VALOR_ENCARGOS"), 3.21);
    EXPECT_EQ(credito("abc_brasil", detalhe(), 1), "17/12/2026");  // 386, pledged or not
}

TEST(FamiliaOutros, PositionsOfTheFirstRoutines) {
    struct Caso {
        const char* nome;
        const char* nosso;
        const char* identificacao;
        double carteira;
        const char* colunaNome;
        const char* colunaValor;
        const char* credito;
    } casos[] = {
        {"correspondente_autbank", "63636363", "01234567890123456789", 0, "IDENTIFICACAO_EMPRESA",
         "01234567890123456789", "17/12/2026"},
        {"daycoval", "63636363", "01234567890123456789", 0, "NOSSO_NUMERO_CORRESPONDENTE", "<ausente>",
         "15/12/2026"},
        {"daycoval_102018", "9595959595959", "01234567890123456789", 0, "NOSSO_NUMERO_CORRESPONDENTE", "63636363",
         "15/12/2026"},
        {"fibra", "63636363", "012345678901", 0, "IDENTIFICACAO_EMPRESA", "012345678901", "16/12/2026"},
        {"fibrav3", "63636363", "01234567890123456789", 3, "IDENTIFICACAO_EMPRESA", "01234567890123456789",
         "17/12/2026"},
        {"fibrav4", "63636363", "01234567890123456789", 3, "IDENTIFICACAO_EMPRESA", "01234567890123456789",
         "17/12/2026"},
        {"sofisa", "9595959595959", "01234567890123456789", 3, "NOSSO_NUMERO_CORRESPONDENTE", "63636363",
         "17/12/2026"},
        {"sofisa_v2", "9595959595959", "01234567890123456789", 3, "NOSSO_NUMERO_CORRESPONDENTE", "63636363646",
         "17/12/2026"},
    };
    // Each layout here keeps account key 42 and title key 777 and gives the same credit date
    // pledged or not: fibra's 16/12 comes from 296, the 17/12 of the others from 386, the daycoval
    // layouts' 15/12 from 111.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto d = le(c.nome, detalhe());
        EXPECT_EQ(d.nossoNumero, c.nosso);
        EXPECT_EQ(d.identificacaoEmpresa, c.identificacao);
        EXPECT_EQ(d.carteira, c.carteira);
        EXPECT_EQ(coluna(d, c.colunaNome), c.colunaValor);
        EXPECT_EQ(d.chaveConta, 42);
        EXPECT_EQ(d.chaveTitulo, 777);
        EXPECT_EQ(credito(c.nome, detalhe(), 1), c.credito);
        EXPECT_EQ(credito(c.nome, detalhe(), 0), c.credito);
    }
}

TEST(FamiliaOutros, CompanyCodeAndPortfolioAreNumbers) {
    // 18–37 holds "00000000000007073003" and 108 holds "7".
    const auto linha = registro({{1, "1"}, {18, "00000000000007073003"}, {108, "7"}});
    // Both Daycoval layouts keep the company code as the number 7073003, leading zeros gone.
    for (const char* n : {"daycoval", "daycoval_102018"})
        EXPECT_EQ(numeroColuna(le(n, linha), "CODIGO_EMPRESA_BANCO"), 7073003) << n;
    for (const char* n : {"abc_brasil", "fibrav3", "fibrav4", "sofisa", "sofisa_v2"}) {
        EXPECT_EQ(numeroColuna(le(n, linha), "CARTEIRA_BANCO"), 7) << n;
        EXPECT_EQ(le(n, linha).carteira, 7) << n;
    }
    // correspondente_autbank also reads the charges at 267, "0000000000321", as 3.21.
    EXPECT_DOUBLE_EQ(numeroColuna(le("correspondente_autbank", detalhe()), "VALOR_ENCARGOS"), 3.21);
}

TEST(FamiliaOutros, SofisaKeepsItsIdentificationAsANumber) {
    struct Caso {
        const char* campo;
        const char* esperado;
    } casos[] = {
        {"00000000000006373008", "6373008"},
        {"98765432109876543210", "98765432109876543210"},  // all its digits, none rounded
        {"00000000000000000000", "0"},
        {"", "0"},
        {"ABC", "0"},
        {"   123", "123"},
    };
    // Sofisa turns 18–37 into its digits without leading zeros, kept as text: twenty digits
    // survive whole where a double would round, an empty, non-numeric or all-zero field gives "0",
    // and leading spaces are dropped.
    for (const auto& c : casos) {
        const auto linha = registro({{1, "1"}, {18, c.campo}});
        EXPECT_EQ(coluna(le("sofisa", linha), "IDENTIFICACAO_EMPRESA"), c.esperado) << c.campo;
        EXPECT_EQ(coluna(le("sofisa_v2", linha), "IDENTIFICACAO_EMPRESA"), c.esperado) << c.campo;
    }
}

TEST(FamiliaOutros, MotivesOfTheFirstRoutines) {
    auto com = [](const char* ocorrencia, const char* campo, int posicao) {
        return registro({{1, "1"}, {109, ocorrencia}, {posicao, campo}});
    };
    // AdicionaMotivo: unknown codes add nothing.
    EXPECT_EQ(motivo("abc_brasil", com("03", "99  0304", 378)),
              "CEP inválido - Não temos cobrador - Cobrador não Localizado, Sigla do Estado inválida");
    EXPECT_EQ(motivo("correspondente_autbank", com("03", "0499", 378)), "Sigla do Estado inválida");
    EXPECT_EQ(motivo("abc_brasil", com("06", "0304", 378)), "");  // no section for 06
    EXPECT_EQ(motivo("daycoval", com("16", "04", 378)), "Data de Vencimento não numérica ou inválida");
    EXPECT_EQ(motivo("daycoval_102018", com("16", "14", 378)), "Registro em duplicidade");
    // Fibra reads its motives at 302 instead of 378, here two codes under occurrence 15.
    EXPECT_EQ(motivo("fibra", com("15", "0508", 302)),
              "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO, SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING");
    // fibrav4 reads them back at 378.
    EXPECT_EQ(motivo("fibrav4", com("15", "05", 378)), "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO");
    // The second rule: an unknown code after a known one leaves ", ".
    EXPECT_EQ(motivo("sofisa", com("03", "0499", 378)), "Sigla do Estado inválida, ");
    EXPECT_EQ(motivo("sofisa_v2", com("03", "9904", 378)), "Sigla do Estado inválida");  // nothing to separate yet
}

TEST(FamiliaOutros, PositionsOfTheSecondRoutines) {
    // Indusval: the title key is the number of 39–62, no account key, the
    // account number is the nosso número's.
    auto d = le("indusval", detalhe());
    // Indusval reads 39–62, "000000042000000000000777", as one number, 42000000000000777, and the
    // account number is the numeric value of the twenty-character nosso número.
    EXPECT_EQ(d.chaveTitulo, 42000000000000777.0);
    EXPECT_EQ(d.chaveConta, 0);
    EXPECT_EQ(d.nossoNumero, "63636363646464646464");
    EXPECT_EQ(d.numeroConta, 63636363646464646464.0);
    EXPECT_EQ(coluna(d, "IDENTIFICACAO_EMPRESA"), "01234567890123456789");

    d = le("citibank", detalhe());
    EXPECT_EQ(d.nossoNumero, "636363646464");  // 65–76
    EXPECT_EQ(d.identificacaoEmpresa, "");
    // Citibank, Unibanco and Banco do Nordeste add the expenses at 176 (1.00) and 189 (0.50) to
    // 1.50, where Pine takes 189 alone.
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50);
    EXPECT_EQ(d.motivos, "0102030405");
    // Citibank's company code is the number of 18–37, so the leading zero of
    // "01234567890123456789" disappears.
    EXPECT_EQ(numeroColuna(d, "CODIGO_EMPRESA_BANCO"), 1234567890123456789.0);

    d = le("unibanco", detalhe());
    EXPECT_EQ(d.identificacaoEmpresa, "01234567890");
    EXPECT_EQ(d.nossoNumero, "6363636364");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50);

    // Pine reads its seu número at 117 and its motives at 302–351, where 49 blanks precede the 9
    // and only "9" remains.
    const auto pine = registro({{1, "1"}, {38, "0000000042000000000000777"}, {117, "NF-123"}, {176, "0000000000100"},
                                {189, "0000000000050"}, {302, std::string(49, ' ') + "9"}});
    d = le("pine", pine);
    EXPECT_EQ(d.seuNumero, "NF-123");
    EXPECT_EQ(d.chaveConta, 42);  // the keys stay where the remittance wrote them
    EXPECT_EQ(d.chaveTitulo, 777);
    EXPECT_DOUBLE_EQ(d.valorDespesa, 0.50);  // 189–201 only
    EXPECT_EQ(d.motivos, "9");               // 302–351

    d = le("rural", detalhe());
    EXPECT_EQ(d.identificacaoEmpresa, "01234567890123");
    EXPECT_EQ(d.nossoNumero, "6363636");

    d = le("hsbc", detalhe());
    // HSBC's identification reads as 0, its account number as the "78901234567" of 25–35.
    EXPECT_EQ(d.identificacaoEmpresa, "0");
    EXPECT_EQ(d.numeroConta, 78901234567);  // 25–35
    EXPECT_EQ(d.nossoNumero, "63636363646");
    EXPECT_EQ(d.motivos, "01");

    d = le("banconordeste", detalhe());
    EXPECT_EQ(d.identificacaoEmpresa, "0000000042000000000000777");  // 38–62
    EXPECT_EQ(d.numeroConta, 6789012);                                // 24–30
    EXPECT_EQ(d.nossoNumero, "63636363");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50);

    // Banestes reads its nosso número at 127–134 and takes occurrence 03 as the motive code.
    d = le("banestes", registro({{1, "1"}, {109, "03"}, {127, "12345678"}}));
    EXPECT_EQ(d.nossoNumero, "12345678");
    EXPECT_EQ(d.motivos, "03");  // the occurrence itself

    // Paulista's seu número is 38–58, split into account key (38–45) and title key (46–58).
    d = le("paulista",
           registro({{1, "1"}, {18, "01234567890123"}, {38, "000000420000000000777"}, {59, "59595959595"}}));
    EXPECT_EQ(d.identificacaoEmpresa, "01234567890123");
    EXPECT_EQ(d.seuNumero, "000000420000000000777");  // 38–58
    EXPECT_EQ(d.chaveConta, 42);                       // 38–45
    EXPECT_EQ(d.chaveTitulo, 777);                     // 46–58
    EXPECT_EQ(d.nossoNumero, "59595959595");           // 59–69
}

TEST(FamiliaOutros, CreditDates) {
    // Each date position carries its own day (111 the 15th, 279 the 14th, 293 the 13th, 296 the
    // 16th, 315 the 12th, 386 the 17th), so the expected date names the position read.
    const auto linha = [](const char* ocorrencia) {
        return registro({{1, "1"}, {109, ocorrencia}, {111, "151226"}, {279, "141226"}, {293, "131226"},
                         {296, "161226"}, {315, "121226"}, {386, "171226"}});
    };
    struct Caso {
        const char* nome;
        const char* ocorrencia;
        const char* naoCaucionada;
        const char* caucionada;
    } casos[] = {
        {"citibank", "06", "16/12/2026", "15/12/2026"},   // pledged rule, 296
        {"pine", "06", "17/12/2026", "15/12/2026"},       // pledged rule, 386
        {"indusval", "06", "12/12/2026", "12/12/2026"},   // 315
        {"unibanco", "06", "15/12/2026", "15/12/2026"},   // 111
        {"hsbc", "06", "15/12/2026", "15/12/2026"},
        {"rural", "06", "16/12/2026", "16/12/2026"},
        {"banconordeste", "06", "16/12/2026", "16/12/2026"},
        {"banestes", "06", "15/12/2026", "15/12/2026"},  // the occurrence date
        {"paulista", "06", "16/12/2026", "16/12/2026"},
    };
    for (const auto& c : casos) {
        // Pledged collection switches Citibank from 296 and Pine from 386 to the occurrence date
        // at 111; the others read the same position either way.
        EXPECT_EQ(credito(c.nome, linha(c.ocorrencia), 0), c.naoCaucionada) << c.nome;
        EXPECT_EQ(credito(c.nome, linha(c.ocorrencia), 1), c.caucionada) << c.nome;
    }
    // "000000" or a date that does not convert leaves it null, pledged or not.
    const auto semData = registro({{1, "1"}, {111, "000000"}, {296, "310226"}});
    for (double caucionada : {0.0, 1.0}) EXPECT_EQ(credito("citibank", semData, caucionada), "null");
}

TEST(FamiliaOutros, MotivesOfTheSecondRoutines) {
    auto com = [](const char* ocorrencia, const std::string& campo, int posicao) {
        return registro({{1, "1"}, {109, ocorrencia}, {posicao, campo}});
    };
    // Codes keep the field's order, 02 before 01, not the table's.
    EXPECT_EQ(motivo("citibank", com("06", "0201", 302)), "Por conta, Por saldo");
    EXPECT_EQ(motivo("citibank", com("15", "08", 302)), "Em cartório");
    // Occurrence 02 has no section in Citibank's table.
    EXPECT_EQ(motivo("citibank", com("02", "0201", 302)), "");
    // Unibanco leaves ", " after 05 because the 01 that follows is not listed; its one section
    // serves every occurrence, so 28 still finds 99.
    EXPECT_EQ(motivo("unibanco", com("03", "0501", 380)), "Tipo de transação / código do movimento inválido, ");
    EXPECT_EQ(motivo("unibanco", com("28", "99", 380)), "Outros Motivos");  // any occurrence
    EXPECT_EQ(motivo("pine", com("06", "0608", 302)), "LIQUIDAÇÃO NORMAL, LIQUIDAÇÃO POR SALDO");
    // Indusval reads its motives at 334; 50 is not among its codes.
    EXPECT_EQ(motivo("indusval", com("03", "55", 334)), "CEP Irregular");
    EXPECT_EQ(motivo("indusval", com("06", "63", 334)), "Data de Emiss?o Invalida");
    EXPECT_EQ(motivo("indusval", com("06", "50", 334)), "");

    // Rural: a "1" at a position adds its texts.
    const std::string rural1e5 = "10001" + std::string(56, '0');
    EXPECT_EQ(motivo("rural", com("03", rural1e5, 334)),
              "CÓDIGO MOEDA INVÁLIDO, PROIBIDO PROTESTAR - TÍTULO NÃO VENCIDO");
    EXPECT_EQ(motivo("rural", com("03", std::string(60, '0') + "1", 334)), "DEPOSITÁRIA NÃO CADASTRADA");
    EXPECT_EQ(motivo("rural", com("03", std::string(23, '0') + "1", 334)), "");  // 24 is no flag of the bank
    EXPECT_EQ(motivo("rural", com("03", std::string(61, '0'), 334)), "");

    // Banco do Nordeste: the flags name codes, read by the second rule.
    std::string nordeste(77, '0');
    nordeste[0] = nordeste[29] = '1';
    EXPECT_EQ(motivo("banconordeste", com("03", nordeste, 280)), "Falta valor do IOC, Falta endereço");
    nordeste = std::string(77, '0');
    nordeste[76] = '1';
    EXPECT_EQ(motivo("banconordeste", com("06", nordeste, 280)), "Dias vencidos superior ao prazo de devolução");
    nordeste = std::string(77, '0');
    nordeste[31] = nordeste[32] = '1';
    EXPECT_EQ(motivo("banconordeste", com("03", nordeste, 280)), "Falta estado, Estado inválido");

    // HSBC: one code, under occurrence 6 only.
    EXPECT_EQ(motivo("hsbc", com("06", "03", 302)), "CEP do sacado incorreto ou inválido");
    EXPECT_EQ(motivo("hsbc", com("06", "98", 302)), "Outras Instruções Manuais");
    EXPECT_EQ(motivo("hsbc", com("03", "03", 302)), "");

    // Paulista: the occurrence is the code, for 03 and from 50 on.
    const char* cep = "CEP inválido - Não temos cobrador - Cobrador não Localizado";
    EXPECT_EQ(motivo("paulista", com("53", "", 1)), cep);
    EXPECT_EQ(motivo("paulista", com("03", "", 1)), cep);
    EXPECT_EQ(motivo("paulista", com("90", "", 1)), "Abatimento Maior que Valor do Título");
    EXPECT_EQ(motivo("paulista", com("04", "", 1)), "");
    EXPECT_EQ(motivo("paulista", com("06", "", 1)), "");
    EXPECT_EQ(motivo("paulista", com("50", "", 1)), "");  // 00 is no code of the bank

    // Banestes: only a rejected entry finds a text.
    EXPECT_EQ(motivo("banestes", com("03", "", 1)), cep);
    EXPECT_EQ(motivo("banestes", com("16", "", 1)), "");
}

TEST(FamiliaOutros, PositionsOfTheLastRoutines) {
    // Industrial do Brasil reads its motives at 87–88 and keeps the nosso número of 63–72.
    auto d = le("industrial_brasil", registro({{1, "1"}, {63, "6363636363"}, {87, "DA"}, {127, "12345678"}}));
    EXPECT_EQ(d.nossoNumero, "6363636363");  // what the row keeps when 127–134 finds no title
    EXPECT_EQ(d.motivos, "DA");

    d = le("rendimento", detalhe());
    // Rendimento's account number comes from 31–36, the "345678" inside the 18–37 value.
    EXPECT_EQ(d.numeroConta, 345678);  // 31–36
    EXPECT_EQ(d.nossoNumero, "9595959595959");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50);
    EXPECT_EQ(d.linha, 2);
    // Rendimento reads the line number from 395 for up to nine characters: with "123" appended the
    // field is "000002123", 2123, and a tenth character is ignored.
    EXPECT_EQ(le("rendimento", detalhe() + "123").linha, 2123);  // to the end of the line, nine characters
    EXPECT_EQ(le("rendimento", detalhe() + "1234").linha, 2123);

    d = le("prosper", detalhe());
    EXPECT_EQ(d.identificacaoEmpresa, "012345678901");
    EXPECT_EQ(numeroColuna(d, "CODIGO_EMPRESA_BANCO"), 12345678901);
    EXPECT_EQ(d.nossoNumero, "636363636464");

    d = le("cruzeirodosul", registro({{1, "1"}, {18, "01234567890123456789"}, {38, "0000000042000000000000777"},
                                      {117, "0000005201"}}));
    EXPECT_EQ(d.identificacaoEmpresa, "34567890123456789");  // 21–37
    EXPECT_EQ(d.numeroConta, 45678);                          // 32–36
    EXPECT_EQ(d.seuNumero, "0000005201");
    EXPECT_EQ(d.chaveTitulo, 777);

    // BIC's record starts with 8, one of its three detail types; its expenses add 176 and 189 to
    // 1.50 and its motive is the two characters at 135.
    d = le("bic", registro({{1, "8"}, {18, "0123456789"}, {127, "12345678"}, {135, "15"}, {176, "0000000000100"},
                            {189, "0000000000050"}}));
    EXPECT_EQ(d.identificacaoEmpresa, "0123456789");
    EXPECT_EQ(numeroColuna(d, "CODIGO_EMPRESA_BANCO"), 123456789);
    EXPECT_EQ(d.nossoNumero, "12345678");
    EXPECT_EQ(d.motivos, "15");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 1.50);

    // Kobold reads identification at 23, account key at 31–40, title key at 41–55, seu número at
    // 139 and its values at 227, 240 and 253.
    const auto kobold = registro({{1, "1"},
                                  {23, "23232323"},
                                  {31, "0000000042"},
                                  {41, "000000000000777"},
                                  {63, "6363636363"},
                                  {139, "DOC-1"},
                                  {176, "0000000000100"},
                                  {227, "0000000000300"},
                                  {240, "0000000000200"},
                                  {253, "0000000050000"},
                                  {302, "0003"}});
    d = le("kobold", kobold);
    EXPECT_EQ(d.identificacaoEmpresa, "23232323");
    EXPECT_EQ(d.chaveConta, 42);
    EXPECT_EQ(d.chaveTitulo, 777);
    EXPECT_EQ(d.nossoNumero, "6363636363");
    EXPECT_EQ(d.seuNumero, "DOC-1");
    // Kobold takes no expenses from 176; its discount of 5.00 is the 3.00 at 227 plus the 2.00 at
    // 240, and 253 gives the 500.00 paid.
    EXPECT_EQ(d.valorDespesa, 0);
    EXPECT_DOUBLE_EQ(numeroColuna(d, "VALOR_DESCONTO"), 5.00);
    EXPECT_DOUBLE_EQ(d.valorPago, 500.00);
    EXPECT_EQ(d.motivos, "0003");

    // Votorantim takes the occurrence from 101–102, so 109's "06" is ignored and the occurrence is
    // 2.
    d = le("votorantim", registro({{1, "1"}, {63, "6363636363"}, {101, "02"}, {109, "06"}, {367, "03071313"}}));
    EXPECT_EQ(d.ocorrencia, 2);
    EXPECT_EQ(d.identificacaoEmpresa, "");
    EXPECT_EQ(d.motivos, "03071313");

    // Over Kobold's record, TrendBank takes 31–62 as seu número and draws both keys from it,
    // reading no identification and no expenses.
    d = le("trend_bank", kobold);
    EXPECT_EQ(d.seuNumero, "0000000042000000000000777");  // 31–62
    EXPECT_EQ(d.chaveConta, 42);
    EXPECT_EQ(d.chaveTitulo, 777);
    EXPECT_EQ(d.identificacaoEmpresa, "0");
    EXPECT_EQ(d.valorDespesa, 0);
    EXPECT_DOUBLE_EQ(d.valorPago, 500.00);

    // creditpartners reads company code at 24, title number at 117, due date at 147 ("201226"),
    // bank identifier at 189 and discount at 241 ("0000000001234" as 12.34).
    const auto cp = registro({{1, "1"},
                              {24, "000027"},
                              {63, "63636363636363636"},
                              {117, "5701/A"},
                              {147, "201226"},
                              {176, "0000000000100"},
                              {189, "987654321"},
                              {241, "0000000001234"},
                              {378, "0161"}});
    d = le("creditpartners", cp);
    EXPECT_EQ(numeroColuna(d, "CODIGO_EMPRESA_BANCO"), 27);
    EXPECT_EQ(d.nossoNumero, "63636363636363636");
    EXPECT_EQ(coluna(d, "NUMERO_TITULO"), "5701/A");
    EXPECT_EQ(numeroColuna(d, "IDENTIFICADOR_TITULO_BANCO"), 987654321);
    EXPECT_DOUBLE_EQ(numeroColuna(d, "VALOR_DESCONTO"), 12.34);
    EXPECT_EQ(d.valorDespesa, 0);
    // The due date is checked only when the layout wrote that column.
    for (const auto& [c, v] : d.colunas)
        if (c == "DATA_VENCIMENTO") {
            EXPECT_EQ(v.toDateTime().toShortDate(), "20/12/2026");
        }
}

TEST(FamiliaOutros, CreditDatesOfTheLastRoutines) {
    const auto linha = [](const char* ocorrencia, int posicaoOcorrencia = 109) {
        return registro({{1, "1"}, {posicaoOcorrencia, ocorrencia}, {111, "151226"}, {279, "141226"},
                         {296, "161226"}, {386, "171226"}});
    };
    // BIC's own credit date (293–298) overlaps the others' 296.
    const auto bic = registro({{1, "1"}, {109, "06"}, {111, "151226"}, {293, "131226"}});
    struct Caso {
        const char* nome;
        std::string linha;
        const char* naoCaucionada;
        const char* caucionada;
    } casos[] = {
        {"industrial_brasil", linha("06"), "17/12/2026", "17/12/2026"},
        {"rendimento", linha("06"), "17/12/2026", "17/12/2026"},
        {"prosper", linha("06"), "15/12/2026", "15/12/2026"},
        {"cruzeirodosul", linha("06"), "15/12/2026", "15/12/2026"},
        {"cruzeirodosul", linha("07"), "15/12/2026", "15/12/2026"},
        {"cruzeirodosul", linha("08"), "15/12/2026", "15/12/2026"},
        {"cruzeirodosul", linha("09"), "null", "null"},  // only the settling occurrences
        {"bic", bic, "13/12/2026", "15/12/2026"},
        {"kobold", linha("06"), "14/12/2026", "14/12/2026"},
        {"votorantim", linha("06", 101), "16/12/2026", "15/12/2026"},
        {"trend_bank", linha("06"), "14/12/2026", "15/12/2026"},
        {"creditpartners", linha("06"), "16/12/2026", "16/12/2026"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(credito(c.nome, c.linha, 0), c.naoCaucionada) << c.nome;
        EXPECT_EQ(credito(c.nome, c.linha, 1), c.caucionada) << c.nome;
    }
}

TEST(FamiliaOutros, MotivesOfTheLastRoutines) {
    auto com = [](const char* ocorrencia, const std::string& campo, int posicao, int posicaoOcorrencia = 109) {
        return registro({{1, "1"}, {posicaoOcorrencia, ocorrencia}, {posicao, campo}});
    };
    EXPECT_EQ(motivo("industrial_brasil", com("03", "DG", 87)), "Endereço sacador/avalista não informado");
    EXPECT_EQ(motivo("industrial_brasil", com("06", "DG", 87)), "");
    EXPECT_EQ(motivo("rendimento", com("03", "EB99", 378)),
              "HSBC não aceita endereço de sacado com mais de 38 caracteres, ");
    EXPECT_EQ(motivo("prosper", com("03", "0102", 378)), "-, -");
    EXPECT_EQ(motivo("prosper", com("03", "", 378)), "");
    EXPECT_EQ(motivo("prosper", com("02", "0102", 378)), "");
    EXPECT_EQ(motivo("cruzeirodosul", com("03", "0102", 378)), "");

    // One code, the whole field.
    EXPECT_EQ(motivo("bic", com("03", "15", 135)), "Título duplicado");
    EXPECT_EQ(motivo("bic", com("03", "77", 135)), "");
    const auto kobold = motivo("kobold", com("03", "0003", 302));
    // Kobold's texts come back exactly as listed, leading tab included, and 0039's with a space
    // before the tab.
    EXPECT_EQ(kobold, "\tCódigo de ocorrência inválido");
    EXPECT_EQ(kobold.front(), '\t');
    EXPECT_EQ(motivo("kobold", com("06", "0002", 302)), "Código do registro de detalhe inválido");
    EXPECT_EQ(motivo("kobold", com("06", "0039", 302)), " \tPedido de protesto não permitido para o título");
    EXPECT_EQ(motivo("kobold", com("06", "9011", 302)), "\tTítulo sem lastro comprovado * ");
    EXPECT_EQ(motivo("kobold", com("06", "1234", 302)), "");

    // TrendBank answers a rejection, a rejected write-off or change only.
    EXPECT_EQ(motivo("trend_bank", com("06", "0000", 302)), "");
    EXPECT_EQ(motivo("trend_bank", com("03", "0000", 302)), "Instrução Aprovada");
    EXPECT_EQ(motivo("trend_bank", com("27", "0002", 302)), "Código do Registro de Detalhe Inválido");
    EXPECT_EQ(motivo("trend_bank", com("32", "9013", 302)), "Título já existente com o código informado");
    EXPECT_EQ(motivo("trend_bank", com(" 3", "0000", 302)), "");  // the occurrence as text

    // Votorantim: two passes over 367–374, the occurrence of 101–102.
    EXPECT_EQ(motivo("votorantim", com("25", "1313", 367, 101)), "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:");
    EXPECT_EQ(motivo("votorantim", com("57", "11562261", 367, 101)),
              "NÃO PROTESTAR, DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA");
    EXPECT_EQ(motivo("votorantim", com("03", "0307", 367, 101)),
              "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO, VALOR DO TÍTULO MAIOR QUE "
              "10.000.000,00, ");
    // The second pass reads "16" as a four-character code it does not list.
    EXPECT_EQ(motivo("votorantim", com("18", "16", 367, 101)),
              "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS, ");
    EXPECT_EQ(motivo("votorantim", com("18", "01", 367, 101)), "");
    auto linha = com("02", "0307", 367, 101);
    // Writing "03" at index 108, position 109, changes nothing: the occurrence is still the "02"
    // at 101, which has no motives.
    linha.replace(108, 2, "03");  // 109–110 is not the occurrence
    EXPECT_EQ(motivo("votorantim", linha), "");

    EXPECT_EQ(motivo("creditpartners", com("03", "0161", 378)), "CEP Inválido, CEP sem Suporte para Protesto");
    EXPECT_EQ(motivo("creditpartners", com("39", "0612", 378)),
              "Nosso Número Inválido, Código da Instrução/Ocorrência Inválido");
    EXPECT_EQ(motivo("creditpartners", com("05", "62", 378)), "Baixa por ter sido Recomprado");
    EXPECT_EQ(motivo("creditpartners", com("75", "5354", 378)), "Título Recomprado, Título Faturizado");
}

TEST(FamiliaOutros, HsbcKeepsFiveHundredCharacters) {
    // No text of the table is that long: the cut shows only on the rule.
    for (const auto& [codigo, texto] : MotivosHsbc().secoes.at(6)) EXPECT_LE(texto.size(), 500u) << codigo;
}

// ---------------------------------------------------------------------------
// The tables and the joining rules alone.

TEST(MotivosOutros, JoiningRules) {
    // Section 3 lists codes 01 and 02; the any-occurrence section lists 09.
    const TabelaMotivos t{{{3, {{"01", "um"}, {"02", "dois"}}}, {kQualquerOcorrencia, {{"09", "nove"}}}}};
    struct Caso {
        Juncao juncao;
        double ocorrencia;
        const char* campo;
        const char* esperado;
    } casos[] = {
        {Juncao::Adiciona, 3, "0102", "um, dois"},
        {Juncao::Adiciona, 3, "01  99  02", "um, dois"},
        {Juncao::Adiciona, 3, "9901", "um"},
        {Juncao::Adiciona, 3, "  ", ""},
        {Juncao::Adiciona, 5, "0109", "nove"},  // any occurrence's section
        {Juncao::SeparaAntes, 3, "0199", "um, "},
        {Juncao::SeparaAntes, 3, "9901", "um"},
        {Juncao::SeparaAntes, 3, "019902", "um, , dois"},
        {Juncao::SeparaAntes, 3, "01  02", "um, dois"},
        {Juncao::SeparaAntes, 6, "0102", ""},  // while the text is empty nothing is added
        {Juncao::SeparaAntes, 3, " 1", ""},  // "1" is no listed code
        {Juncao::CodigoUnico, 3, "01", "um"},
        {Juncao::CodigoUnico, 3, " 01 ", "um"},
        {Juncao::CodigoUnico, 3, "0102", ""},
        {Juncao::CodigoUnico, 3, "", ""},
        {Juncao::CodigoUnico, 3.5, "01", ""},
    };
    // Adiciona skips blanks and unlisted codes and falls back to the any-occurrence section
    // (occurrence 5 still finds 09); SeparaAntes writes ", " before each non-blank code once the
    // text is non-empty, so "019902" leaves an empty entry between "um" and "dois"; CodigoUnico
    // trims the field and looks it up whole, so "0102" and occurrence 3.5 find nothing.
    for (const auto& c : casos)
        EXPECT_EQ(JuntaMotivos(t, c.juncao, c.ocorrencia, c.campo), c.esperado) << c.campo << " " << c.ocorrencia;
    // A second pass goes on from the first one's text.
    EXPECT_EQ(JuntaMotivos(t, Juncao::SeparaAntes, 3, "0102", 2, "antes"), "antes, um, dois");
    EXPECT_EQ(JuntaMotivos(t, Juncao::Adiciona, 3, "0102", 4, "antes"), "antes");
}

// Size of one occurrence's section, 0 when the table has none for it.
std::size_t tamanho(const TabelaMotivos& t, int ocorrencia) {
    const auto s = t.secoes.find(ocorrencia);
    return s == t.secoes.end() ? 0 : s->second.size();
}

TEST(MotivosOutros, TheTablesHoldTheCodesTheBanksList) {
    // Section sizes per table, so any code added to or dropped from a table changes one of these
    // counts.
    EXPECT_EQ(tamanho(MotivosAbc(), 3), 49u);
    EXPECT_EQ(tamanho(MotivosAbc(), 15), 3u);
    EXPECT_EQ(tamanho(MotivosAbc(), 16), 14u);
    EXPECT_EQ(tamanho(MotivosSofisa(), 3), 49u);
    EXPECT_EQ(tamanho(MotivosIndustrial(), 3), 63u);
    EXPECT_EQ(tamanho(MotivosRendimento(), 3), 70u);
    EXPECT_EQ(tamanho(MotivosDaycoval(), 3), 35u);
    EXPECT_EQ(tamanho(MotivosDaycoval(), 15), 3u);
    EXPECT_EQ(tamanho(MotivosDaycoval(), 16), 14u);
    EXPECT_EQ(tamanho(MotivosFibra(), 3), 77u);
    EXPECT_EQ(tamanho(MotivosFibra(), 15), 6u);
    EXPECT_EQ(tamanho(MotivosFibra(), 16), 23u);
    EXPECT_EQ(tamanho(MotivosFibra(), 17), 19u);
    EXPECT_EQ(tamanho(MotivosFibraV3(), 3), 77u);
    EXPECT_EQ(tamanho(MotivosFibraV3(), 15), 3u);
    EXPECT_EQ(tamanho(MotivosFibraV3(), 16), 34u);
    EXPECT_EQ(tamanho(MotivosIndusval(), kQualquerOcorrencia), 33u);
    EXPECT_EQ(tamanho(MotivosCitibank(), 6), 6u);
    EXPECT_EQ(tamanho(MotivosCitibank(), 10), 6u);
    EXPECT_EQ(tamanho(MotivosCitibank(), 15), 1u);
    EXPECT_EQ(tamanho(MotivosCitibank(), 17), 34u);
    EXPECT_EQ(tamanho(MotivosUnibanco(), kQualquerOcorrencia), 38u);
    EXPECT_EQ(tamanho(MotivosPine(), kQualquerOcorrencia), 41u);
    EXPECT_EQ(tamanho(MotivosBic(), kQualquerOcorrencia), 10u);
    EXPECT_EQ(tamanho(MotivosPaulista(), kQualquerOcorrencia), 60u);
    EXPECT_EQ(tamanho(MotivosHsbc(), 6), 99u);
    EXPECT_EQ(tamanho(MotivosNordeste(), kQualquerOcorrencia), 77u);
    EXPECT_EQ(tamanho(MotivosKobold(), kQualquerOcorrencia), 53u);
    EXPECT_EQ(tamanho(MotivosTrendBank(), kQualquerOcorrencia), 52u);
    EXPECT_EQ(tamanho(MotivosVotorantim(), 3), 36u);
    EXPECT_EQ(tamanho(MotivosVotorantim(), 17), 22u);
    EXPECT_EQ(tamanho(MotivosVotorantim(), 16), 23u);
    EXPECT_EQ(tamanho(MotivosVotorantim(), 15), 7u);
    EXPECT_EQ(tamanho(MotivosVotorantim(), 18), 1u);
    EXPECT_EQ(tamanho(MotivosVotorantimQuatro(), 25), 31u);
    EXPECT_EQ(tamanho(MotivosVotorantimQuatro(), 24), 31u);
    EXPECT_EQ(tamanho(MotivosVotorantimQuatro(), 57), 2u);
    EXPECT_EQ(tamanho(MotivosCreditPartners(), 3), 43u);
    EXPECT_EQ(tamanho(MotivosCreditPartners(), 39), 31u);
    EXPECT_EQ(tamanho(MotivosCreditPartners(), 42), 4u);
    EXPECT_EQ(tamanho(MotivosCreditPartners(), 75), 2u);
    EXPECT_EQ(tamanho(MotivosCreditPartners(), 5), 1u);
    std::size_t textosRural = 0;
    // Rural's table maps flag positions to their texts: 52 positions holding 52 texts between
    // them.
    for (const auto& [posicao, textos] : MotivosRural()) textosRural += textos.size();
    EXPECT_EQ(MotivosRural().size(), 52u);
    EXPECT_EQ(textosRural, 52u);
}

TEST(MotivosOutros, TablesDerivedFromAbcBrasil) {
    const auto& abc = MotivosAbc();
    const auto& industrial = MotivosIndustrial();
    const auto& rendimento = MotivosRendimento();
    const auto& sofisa = MotivosSofisa();
    // Industrial do Brasil words five of ABC Brasil's codes its own way.
    EXPECT_EQ(industrial.texto(3, "25"), "CNPJ ou CPF do sacado inválido (aceito com restrições)");
    EXPECT_EQ(industrial.texto(3, "60"), "CNPJ/CPF do sacado inválido - título recusado");
    EXPECT_EQ(abc.texto(3, "60"), "CGC/CPF do sacado inválido - título recusado");
    // Three of the five rewordings differ only at the end: ABC's 36 and 46 carry one more
    // character than Industrial's, Industrial's 42 one more than ABC's.
    EXPECT_EQ(abc.texto(3, "36"), industrial.texto(3, "36") + " ");
    EXPECT_EQ(industrial.texto(3, "42"), abc.texto(3, "42") + " ");
    EXPECT_EQ(abc.texto(3, "46"), industrial.texto(3, "46") + ".");
    // Every other section-3 code reads the same in Industrial do Brasil and in Sofisa as in ABC
    // Brasil.
    for (const auto& [codigo, texto] : abc.secoes.at(3)) {
        if (codigo == "25" || codigo == "60" || codigo == "36" || codigo == "42" || codigo == "46") continue;
        EXPECT_EQ(industrial.texto(3, codigo), texto) << codigo;
        EXPECT_EQ(sofisa.texto(3, codigo), texto) << codigo;
    }
    EXPECT_EQ(sofisa.texto(3, "42"), "Título já existente em nossos registros. Nosso número não aceito ");
    EXPECT_EQ(industrial.texto(3, "DA"), "Análise gerencial - Entrada de Título Descontado com limite cancelado");
    EXPECT_EQ(industrial.texto(3, "DG"), "Endereço sacador/avalista não informado");
    // Rendimento: Industrial do Brasil's, seven more codes, ABC's 42 and 46.
    EXPECT_EQ(rendimento.texto(3, "42"), abc.texto(3, "42"));
    EXPECT_EQ(rendimento.texto(3, "46"), abc.texto(3, "46"));
    EXPECT_EQ(rendimento.texto(3, "25"), industrial.texto(3, "25"));
    // The seven codes Rendimento adds, none of which Industrial do Brasil lists.
    for (const char* c : {"51", "DM", "DN", "DO", "DP", "DT", "EB"}) {
        EXPECT_FALSE(rendimento.texto(3, c).empty()) << c;
        EXPECT_TRUE(industrial.texto(3, c).empty()) << c;
    }
    // Sections 15 and 16 are ABC Brasil's, whole, in Industrial do Brasil, Rendimento and Sofisa.
    for (int o : {15, 16})
        for (const auto* t : {&industrial, &rendimento, &sofisa}) EXPECT_EQ(t->secoes.at(o), abc.secoes.at(o));
    // Daycoval: ABC's write-off rejections, and six instruction texts of its own.
    EXPECT_EQ(MotivosDaycoval().secoes.at(15), abc.secoes.at(15));
    EXPECT_EQ(MotivosDaycoval().texto(16, "27"),
              "Instrução não aceita, pôr não ter sido emitida ordem de protesto ao cartório");
    EXPECT_EQ(MotivosDaycoval().texto(16, "14"), abc.texto(16, "14"));
    // Daycoval and FibraV3 each word code 03 their own way, Daycoval in lower case, FibraV3 with
    // en dashes.
    EXPECT_EQ(MotivosDaycoval().texto(3, "03"), "CEP inválido - não temos cobrador - Cobrador não Localizado");
    EXPECT_EQ(MotivosFibraV3().texto(3, "03"), "CEP inválido – Não temos cobrador – Cobrador não Localizado");
    EXPECT_EQ(MotivosFibraV3().texto(15, "08"), MotivosFibra().texto(15, "08"));
}

}  // namespace
}  // namespace cob::retorno
