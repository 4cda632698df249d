// The lookups against the stand-in with its demonstration data (Bradesco
// account 1 of company 1, number 12345-6, titles 1 to 6 and 24; account 2 of
// company 2, number 54321-0, titles 7 and 8).
#include <gtest/gtest.h>

#include <map>

#include "base_retorno.h"
#include "core/errors.h"

namespace cob::retorno::teste {
namespace {

// Row kept in a map, so a test can fill the inputs BuscaDadosTitulo reads and then read back every
// column it wrote. A column never defined reads as Variant::null(), which is how the tests tell an
// untouched column (VALOR_BRUTO after an unknown occurrence) from one set to zero.
class LinhaMemoria : public LinhaRetorno {
public:
    Variant valor(std::string_view coluna) const override {
        const auto it = v.find(std::string(coluna));
        return it == v.end() ? Variant::null() : it->second;
    }
    // define overwrites any earlier value, so a test can replace one input after the row is built,
    // as AnAmountPaidThatIsNullIsAnError does with VALOR_PAGO.
    void define(std::string_view coluna, const Variant& valor) override { v[std::string(coluna)] = valor; }
    // Does nothing: the map takes writes without any prior call.
    void editaSeNecessario() override {}
    std::map<std::string, Variant> v;
};

// engine() hands back the test parameter, so each TEST_P of this fixture runs once per Engine the
// instantiation below supplies, against the same schema and data.
class Lookups : public BaseRetorno, public ::testing::WithParamInterface<testing_support::Engine> {
protected:
    testing_support::Engine engine() const override { return GetParam(); }
    // The statements these calls issue pass through c_, which is why a statementHook set on c_ can
    // count them in the tests below.
    ServicosRetorno& s() { return ctx_->servicos_; }
};
COB_ON_BOTH_BACKENDS(Lookups);

TEST_P(Lookups, FileNameFollowsTheBanksOrTheAccountsPattern) {
    struct Caso {
        const char* nome;
        bool aceito;
    } casos[] = {
        {"/retornos/CB010203.RET", true},  {"cb010203.ret", true},        {"C:\\ret\\CB150324.RET", true},
        {"/retornos/XX010203.RET", false}, {"/retornos/CB010203.TXT", false}, {"CB010203", false},
    };
    // Under bank 237's own pattern the name must start with CB and end in .RET, in either case,
    // after a Unix or a Windows directory; a wrong prefix, another extension or no extension at
    // all fails.
    for (const auto& c : casos) EXPECT_EQ(s().NomeArquivoPadraoBanco(237, c.nome), c.aceito) << c.nome;

    // The account's own prefix and extension are accepted too.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET PREFIXO_RETORNO = 'zz', EXTENSAO_RETORNO = 'dat' "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
    // With the account's prefix 'zz' and extension 'dat' stored in lower case, ZZ99.DAT passes,
    // and the bank's CB/RET pattern keeps passing beside it.
    EXPECT_TRUE(s().NomeArquivoPadraoBanco(237, "/r/ZZ99.DAT"));
    EXPECT_TRUE(s().NomeArquivoPadraoBanco(237, "/r/CB99.RET"));

    // Once the bank's extension is TXT, CB010203.RET matches neither the bank's pattern (CB with
    // TXT) nor account 1's (ZZ with DAT), so it fails.
    exec("UPDATE ZELTA_FIN.BANCO SET EXTENSAO_RETORNO = 'TXT' WHERE CODIGO_BANCO = 237");
    EXPECT_FALSE(s().NomeArquivoPadraoBanco(237, "/r/CB010203.RET"));

    // An account that does not check the name accepts any.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0 WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
    // With the check turned off for account 1, even a name with neither prefix nor extension
    // passes.
    EXPECT_TRUE(s().NomeArquivoPadraoBanco(237, "/r/qualquer.nome"));
    // ValidarPadraoNomeArquivo answers per account: false for account 1 now that its flag is 0,
    // true for key 0 and for a key no account has.
    EXPECT_FALSE(s().ValidarPadraoNomeArquivo(1));
    EXPECT_TRUE(s().ValidarPadraoNomeArquivo(0));
    EXPECT_TRUE(s().ValidarPadraoNomeArquivo(999));  // no such account: checked
}

TEST_P(Lookups, TitleIsFoundByKeyThenByTheNossoNumero) {
    // Title 50 stores bank number '123456' in account 1; the case "00012345-6" reaches it only
    // once the dash is dropped and the digits are compared as the number 123456.
    exec("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, NUMERO_TITULO_BANCO, "
         "CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, VALOR) "
         "VALUES (50, 'X-1', '123456', 1, 1, 237, 1, 1, 10)");
    // The database function renders the number as the bank prints it; the case below expects it to
    // lead back to title 3, and the size check keeps that case from passing on a malformed string.
    const std::string impresso =
        valor("SELECT ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO('09', '00000001003') FROM DUAL").toString();
    ASSERT_EQ(impresso.size(), 12u);

    // chave is the title key read from the file, nosso the printed number, conta the account key,
    // and esperado the title key the lookup should return, 0 meaning none.
    struct Caso {
        double chave;
        std::string nosso;
        double conta;
        double esperado;
    } casos[] = {
        {1, "lixo", 0, 1},                 // by key
        {999, "00000001002", 0, 2},        // unknown key: by the digits
        {0, "1002", 0, 2},                 // digits compared as numbers
        {0, "00012345-6", 0, 50},          // punctuation ignored
        {0, impresso, 0, 3},               // as the bank prints it
        {0, "00000002001", 1, 7},          // other account: by the digits within the bank
        {0, "00000009999", 0, 0},          // nothing
        {0, "", 0, 0},
    };
    // A key that finds a title wins over the number ("lixo" is never read for key 1); an unknown
    // key such as 999 falls through to the number, and an empty number finds nothing.
    for (const auto& c : casos)
        EXPECT_EQ(s().LocalizaSequencialTitulo(237, c.chave, c.nosso, c.conta), c.esperado) << c.nosso;
    // Another bank's titles are not found by number.
    EXPECT_EQ(s().LocalizaSequencialTitulo(341, 0, "00000001002", 0), 0);
    // Eight cases plus the bank 341 call make nine calls, and each lets the interface process its
    // messages once.
    EXPECT_EQ(ui_.processMessagesCalls, 9);  // once per call

    // The factoring lookup matches IDENTIFICADOR_TITULO_BANCO within the bank: 777 finds title 4,
    // while 0 and 778 both return 0.
    exec("UPDATE ZELTA_FIN.TITULO_RECEBER SET IDENTIFICADOR_TITULO_BANCO = 777 WHERE SEQUENCIAL_TITULO_RECEBER = 4");
    EXPECT_EQ(s().LocalizaTituloFactoring(237, 777), 4);
    EXPECT_EQ(s().LocalizaTituloFactoring(237, 0), 0);
    EXPECT_EQ(s().LocalizaTituloFactoring(237, 778), 0);
}

TEST_P(Lookups, AnyStoredNossoNumeroIsKeptAndFoundByItsDigits) {
    // The digit searches are indexed on their own expressions: no stored text
    // may make the expression fail (a failing index would refuse the title).
    const std::vector<std::pair<const char*, const char*>> casos = {
        {".", nullptr},          {"ABC", nullptr},           {"12-3/4", "1234"},
        {"Ação 99", "099"},      {"   ", nullptr},            {"987654321098765432109876543210", nullptr},
        {"0000000000", nullptr}, {"X1Y2Z3", "00123"},
    };
    // Keys start at 90 and are pre-incremented, so the rows get keys 91 to 98, exactly the ones
    // the UPDATE below (key > 90) rewrites.
    int chave = 90;
    for (const auto& [guardado, procurado] : casos) {
        db::Query q(c_);
        q.setSql("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, CODIGO_EMPRESA, "
                 "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, VALOR) VALUES (:K, :N, 1, 237, 1, 1, 1)");
        q.param("K").setInteger(++chave);
        q.param("N").setText(guardado);
        ASSERT_NO_THROW(q.execSql()) << guardado;
        // Only texts with digits are searched: "12-3/4" is found as 1234, "X1Y2Z3" by its digits
        // 123 as "00123", "Ação 99" as "099"; texts without digits, all zeros or thirty digits
        // only have to be stored without error.
        if (procurado) {
            EXPECT_EQ(s().LocalizaSequencialTitulo(237, 0, procurado, 0), chave) << guardado;
        }
    }
    // With every test row renamed to text without digits, 1234 must come back empty, so the
    // earlier hit came from the stored digits and not from a kept answer.
    exec("UPDATE ZELTA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 'nenhum' WHERE SEQUENCIAL_TITULO_RECEBER > 90");
    EXPECT_EQ(s().LocalizaSequencialTitulo(237, 0, "1234", 0), 0);
}

TEST_P(Lookups, DuringAnImportTheAnswersAreTheDatabasesAskedOnce) {
    // Two open titles print the same number: the search answers the first it
    // meets (title 70, stored first), and so does the import's memory of it.
    for (const char* chave : {"70", "65"})
        exec(std::string("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, "
                         "CODIGO_EMPRESA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, VALOR) "
                         "VALUES (") +
             chave + ", '00000007777', 1, 237, 1, 1, 10)");
    const std::string impresso =
        valor("SELECT ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO('09', '00000007777') FROM DUAL").toString();
    // Outside an import both titles print 7777 and the search answers 70, the one stored first.
    const double foraDeImportacao = s().LocalizaSequencialTitulo(237, 0, impresso, 0);
    EXPECT_EQ(foraDeImportacao, 70);

    int traducoes = 0, impressos = 0;
    // Counts separately the statements that translate instructions and those that scan the bank's
    // printed numbers, so the test sees how often each reaches the database.
    c_.statementHook = [&](const std::string& sql) {
        if (sql.find("Troca_Instrucao_Cobranca") != std::string::npos) ++traducoes;
        if (sql.find("X.NOSSO_NUMERO") != std::string::npos) ++impressos;
    };
    {
        // While this object lives the services remember their answers: three rounds of the same
        // hit, a miss and a translation cost one statement of each kind, the misses included.
        ServicosRetorno::Importacao importacao(s());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s().LocalizaSequencialTitulo(237, 0, impresso, 0), foraDeImportacao);
            EXPECT_EQ(s().LocalizaSequencialTitulo(237, 0, "00000000000" + std::to_string(i), 0), 0);
            EXPECT_EQ(s().BuscaInstrucaoBanco(6, 237), 22);
        }
        EXPECT_EQ(traducoes, 1);
        EXPECT_EQ(impressos, 1);  // one pass over the bank's titles
    }
    // Once the import ends its memory is gone, so the same calls reach the database again and each
    // count rises to 2.
    EXPECT_EQ(s().BuscaInstrucaoBanco(6, 237), 22);
    EXPECT_EQ(s().LocalizaSequencialTitulo(237, 0, impresso, 0), foraDeImportacao);
    EXPECT_EQ(traducoes, 2);
    EXPECT_EQ(impressos, 2);
}

// The three values LocalizaChaveConta writes back: the account key to use, the account first
// found, and the pledged-collection flag.
struct Conta {
    double chave, original, caucionada;
};

TEST_P(Lookups, AccountAttempts) {
    // Skipped whenever noServidor() holds, with kIdentificacaoTexto as the reason.
    if (noServidor()) GTEST_SKIP() << kIdentificacaoTexto;
    auto localiza = [&](double numero, const std::string& id, double titulo, double inicial, double caucionada) {
        // original starts at -1 so every case shows the call writes it, and caucionada starts at
        // the caller's value so the cases can see when it is left alone.
        Conta r{inicial, -1, caucionada};
        s().LocalizaChaveConta(237, numero, id, titulo, r.chave, r.original, r.caucionada, 0);
        return r;
    };
    // Routing of account 2 settles into account 1.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE_RETORNO SET SEQUENCIAL_CONTA_LIQUIDACAO = 1 "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 2");
    // inicial is the account key the call starts from; chave and original are the expected
    // results. Under the routing set above, key 2 settles into account 1, so "by key, routed"
    // expects chave 1 with original 2.
    struct Caso {
        const char* nome;
        double numero;
        std::string id;
        double inicial;
        double chave, original;
    } casos[] = {
        {"by key", 0, "", 1, 1, 1},
        {"by key, routed", 0, "", 2, 1, 2},
        {"inactive by key", 0, "", 10, 10, 10},
        {"by number", 12345, "", 0, 1, 1},
        {"inactive by number", 99999, "", 0, 0, 0},
        {"unknown key, by number", 12345, "", 555, 1, 1},
        {"by identification", 0, "00090339100123456", 0, 1, 1},
        {"by company code at the bank", 0, "4567891", 0, 1, 1},
        {"by number and digit", 123456, "", 0, 1, 1},
        {"nothing", 77777, "ABC", 0, 0, 0},
    };
    for (const auto& c : casos) {
        const Conta r = localiza(c.numero, c.id, 1, c.inicial, 7);
        EXPECT_EQ(r.chave, c.chave) << c.nome;
        EXPECT_EQ(r.original, c.original) << c.nome;
        // Every case starts caucionada at 7; a found account (original above 0) sets it to 0 here,
        // and when nothing is found the 7 comes back unchanged.
        EXPECT_EQ(r.caucionada, c.original > 0 ? 0 : 7) << c.nome;  // kept when nothing is found
    }
    // The credit account replaces the found one when no routing says otherwise.
    exec("DELETE FROM ZELTA_FIN.CONTA_CORRENTE_RETORNO WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
    // With routing gone for account 1, its credit account 3 and pledged flag take over: the search
    // by 12345 returns chave 3, keeps original 1 and sets caucionada to 1.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET SEQ_CONTA_CREDITO = 3, COBRANCA_CAUCIONADA = 1 "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
    const Conta r = localiza(12345, "", 1, 0, 0);
    EXPECT_EQ(r.chave, 3);
    EXPECT_EQ(r.original, 1);
    EXPECT_EQ(r.caucionada, 1);
}

TEST_P(Lookups, InstructionTranslationAndSettlement) {
    // BuscaInstrucaoBanco translates the bank's occurrence into the grid's instruction code (6 to
    // 22, 2 to 20) and answers 0 for a code the bank does not list.
    EXPECT_EQ(s().BuscaInstrucaoBanco(6, 237), 22);
    EXPECT_EQ(s().BuscaInstrucaoBanco(2, 237), 20);
    EXPECT_EQ(s().BuscaInstrucaoBanco(99, 237), 0);
    // BuscaInstrucaoBancoLiquida answers 1 for the occurrences that settle a title, 6 and 17 here,
    // and 0 for others and for unknown ones.
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(6, 237), 1);
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(17, 237), 1);
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(2, 237), 0);
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(99, 237), 0);
    int statements = 0;
    // An occurrence of 0 or below, or bank 0, is answered 0 before any statement runs, so the
    // counter stays at 0.
    c_.statementHook = [&](const std::string&) { ++statements; };
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(0, 237), 0);
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(6, 0), 0);
    EXPECT_EQ(s().BuscaInstrucaoBancoLiquida(-1, 237), 0);
    EXPECT_EQ(statements, 0);
}

TEST_P(Lookups, ImporterRoutineOfTheBankOrTheAccount) {
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET RETORNO_COBRANCA_ELETRONICA = 'ex_importa_retorno_cobranca_athena ' "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 2");
    double seq = -1;
    // The account's routine name is stored with a trailing space and comes back trimmed; seq
    // receives the key of the account that matched.
    EXPECT_EQ(s().BuscaRetornoCobrancaConta(237, 54321, seq), "ex_importa_retorno_cobranca_athena");
    EXPECT_EQ(seq, 2);
    EXPECT_EQ(s().BuscaRetornoCobrancaConta(237, 12345, seq), "ex_importa_retorno_cobranca_bradesco");
    EXPECT_EQ(seq, 1);
    // A number that matches no account gives an empty name and resets seq to 0.
    EXPECT_EQ(s().BuscaRetornoCobrancaConta(237, 77777, seq), "");
    EXPECT_EQ(seq, 0);
    // Number 0 still yields a routine name and a positive account key.
    EXPECT_FALSE(s().BuscaRetornoCobrancaConta(237, 0, seq).empty());
    EXPECT_GT(seq, 0);
}

class DadosTitulo : public Lookups {
protected:
    // Builds a row holding only the inputs the tests vary: occurrence, amount paid, movement date
    // as dd/mm/yyyy or null, and a null DATA_OPERACAO. A given date must parse, since the result
    // is dereferenced.
    LinhaMemoria linha(double ocorrencia, double pago, const char* movimento) {
        LinhaMemoria l;
        l.define("CODIGO_OCORRENCIA", ocorrencia);
        l.define("VALOR_PAGO", pago);
        l.define("DATA_MOVIMENTO", movimento ? Variant(*DateTime::parseShortDate(movimento)) : Variant::null());
        l.define("DATA_OPERACAO", Variant::null());
        return l;
    }
};
COB_ON_BOTH_BACKENDS(DadosTitulo);

// Title 1 is worth 1520.00: paying 1600.00 gives an increase of 80.00, paying 1500.10 a discount
// of 19.90, the gross staying 1520.00. Title 5 is worth 2400.00: paid 2300.00 on 01/12, within its
// discount date, the discount is 5 % (120.00) and the gross 2300.00 + 120.00 = 2420.00; on 06/12
// the discount is the 100.00 shortfall and the gross 2400.00.
TEST_P(DadosTitulo, ValueRules) {
    struct Caso {
        double titulo;
        double pago;
        const char* movimento;
        double desconto, acrescimo, bruto, valorTitulo;
    } casos[] = {
        {1, 1600.00, "10/12/2026", 0, 80.00, 1520.00, 1520.00},   // paid more: increase
        {1, 1500.10, "10/12/2026", 19.90, 0, 1520.00, 1520.00},   // paid less: discount
        {1, 0, "10/12/2026", 0, 0, 0, 1520.00},                   // nothing paid
        {1, 1520.00, "10/12/2026", 0, 0, 1520.00, 1520.00},
        {5, 2300.00, "01/12/2026", 120.00, 0, 2420.00, 2400.00},  // within the discount date: 5 %
        {5, 2300.00, "06/12/2026", 100.00, 0, 2400.00, 2400.00},  // after it
    };
    for (const auto& c : casos) {
        auto l = linha(6, c.pago, c.movimento);
        // The call succeeds in every case and leaves VALOR_PAGO as the row gave it.
        EXPECT_TRUE(s().BuscaDadosTitulo(l, 1, 1, c.titulo, true, true, true, true, true));
        EXPECT_DOUBLE_EQ(l.valor("VALOR_DESCONTO").toDouble(), c.desconto) << c.titulo << " " << c.pago;
        EXPECT_DOUBLE_EQ(l.valor("VALOR_ACRESCIMO").toDouble(), c.acrescimo) << c.titulo << " " << c.pago;
        EXPECT_DOUBLE_EQ(l.valor("VALOR_BRUTO").toDouble(), c.bruto) << c.titulo << " " << c.pago;
        EXPECT_DOUBLE_EQ(l.valor("VALOR_TITULO").toDouble(), c.valorTitulo);
        EXPECT_DOUBLE_EQ(l.valor("VALOR_PAGO").toDouble(), c.pago);
    }
}

TEST_P(DadosTitulo, TitleAccountAndParameterColumns) {
    auto l = linha(6, 1520, "11/12/2026");
    EXPECT_TRUE(s().BuscaDadosTitulo(l, 1, 1, 1, true, true, true, true, true));
    EXPECT_EQ(l.valor("DESCRICAO_OCORRENCIA").toString(), "Liquidação normal");
    EXPECT_EQ(l.valor("NUMERO_TITULO").toString(), "10231-1");
    EXPECT_EQ(l.valor("CODIGO_EMPRESA").toDouble(), 1);
    EXPECT_EQ(l.valor("CODIGO_HISTORICO").toDouble(), 101);
    EXPECT_EQ(l.valor("CODIGO_TIPO_BAIXA").toDouble(), 1);
    EXPECT_EQ(l.valor("CODIGO_ESPECIE_MOVIMENTO").toString(), "REC");
    EXPECT_EQ(l.valor("CONTA_ACRESCIMO1").toDouble(), 3101);
    EXPECT_EQ(l.valor("CONTA_DESCONTO1").toDouble(), 4101);
    EXPECT_EQ(l.valor("CARTEIRA_TITULO").toDouble(), 9);
    EXPECT_EQ(l.valor("ATUALIZA_NOSSO_NUMERO").toInt(), 0);
    EXPECT_EQ(l.valor("NUMERO_CONTA_CORRENTE").toString(), "12345");
    EXPECT_EQ(l.valor("DIGITO_CONTA_CORRENTE").toString(), "6");
    EXPECT_EQ(l.valor("NUMERO_AGENCIA").toString(), "3391");
    EXPECT_EQ(l.valor("DIGITO_AGENCIA").toString(), "0");
    EXPECT_EQ(l.valor("DATA_VENCIMENTO").toDateTime().toShortDate(), "10/12/2026");
    // Movement 11/12 against due date 10/12 marks the title overdue; the same day does not, as the
    // next call shows.
    EXPECT_EQ(l.valor("VENCIDO").toInt(), 1);  // due the day before
    EXPECT_TRUE(l.valor("OBS_IMPORTACAO").isNull());

    auto emDia = linha(6, 1520, "10/12/2026");
    s().BuscaDadosTitulo(emDia, 1, 1, 1, true, true, true, true, true);
    EXPECT_EQ(emDia.valor("VENCIDO").toInt(), 0);

    // A title without a bank number yet: processing will store the file's.
    auto semNosso = linha(6, 310.25, "10/12/2026");
    // Title 6 has no bank number yet, so the row is flagged to store the file's.
    s().BuscaDadosTitulo(semNosso, 1, 1, 6, true, true, true, true, true);
    EXPECT_EQ(semNosso.valor("ATUALIZA_NOSSO_NUMERO").toInt(), 1);
}

TEST_P(DadosTitulo, RemarksWhenSomethingIsMissing) {
    auto semTitulo = linha(6, 10, "10/12/2026");
    // With title key 0 the call fails and explains why, yet still fills the account columns and
    // leaves the amount paid alone.
    EXPECT_FALSE(s().BuscaDadosTitulo(semTitulo, 1, 1, 0, true, true, true, true, true));
    EXPECT_EQ(semTitulo.valor("OBS_IMPORTACAO").toString(), "Chave Tít(0) não encontrado!");
    EXPECT_EQ(semTitulo.valor("NUMERO_CONTA_CORRENTE").toString(), "12345");
    EXPECT_EQ(semTitulo.valor("VALOR_PAGO").toDouble(), 10);  // no value rules without a title

    auto nada = linha(6, 10, "10/12/2026");
    // With neither key, both go into one remark, and the occurrence description is still filled.
    EXPECT_FALSE(s().BuscaDadosTitulo(nada, 0, 0, 0, true, true, true, true, true));
    EXPECT_EQ(nada.valor("OBS_IMPORTACAO").toString(), "Chave Tít(0) Chave Conta Corrente(0) não encontrados!");
    EXPECT_EQ(nada.valor("DESCRICAO_OCORRENCIA").toString(), "Liquidação normal");

    auto semConta = linha(6, 10, "10/12/2026");
    // An unknown account key (555) is named alone even though title key 1 exists.
    EXPECT_FALSE(s().BuscaDadosTitulo(semConta, 555, 0, 1, true, true, true, true, true));
    EXPECT_EQ(semConta.valor("OBS_IMPORTACAO").toString(), "Chave Conta Corrente(555) não encontrados!");

    auto ocorrenciaDesconhecida = linha(99, 10, "10/12/2026");
    // An occurrence missing from the bank's grid still returns true, with a remark naming the
    // code, an empty description and no value columns written.
    EXPECT_TRUE(s().BuscaDadosTitulo(ocorrenciaDesconhecida, 1, 1, 1, true, true, true, true, true));
    EXPECT_EQ(ocorrenciaDesconhecida.valor("OBS_IMPORTACAO").toString(),
              "Chave Tít(1) - Código Instrução (99) Não Cadastrado para esse Banco. Por favor Verifique no cadasro "
              "de Instrução Cobrança, Grade Instrução Banco !");
    EXPECT_EQ(ocorrenciaDesconhecida.valor("DESCRICAO_OCORRENCIA").toString(), "");
    EXPECT_TRUE(ocorrenciaDesconhecida.valor("VALOR_BRUTO").isNull());  // stops before the values
}

TEST_P(DadosTitulo, AbatementConfigurationMissingWarnsAndAborts) {
    // Discount type 'I' without an abatement instruction makes the call warn once and then throw
    // Abort; rfind at 0 checks only the start of the message.
    exec("UPDATE ZELTA_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = 'I', INSTRUCAO_ABATIMENTO_COBRANCA = NULL "
         "WHERE CODIGO_EMPRESA = 1");
    auto l = linha(6, 10, "10/12/2026");
    EXPECT_THROW(s().BuscaDadosTitulo(l, 1, 1, 1, true, true, true, true, true), Abort);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].caption, ".:: Advertência ::.");
    EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ui_.boxes[0].text.rfind("Nos parametros financeiros foi informado", 0), 0u);
}

TEST_P(DadosTitulo, AnAmountPaidThatIsNullIsAnError) {
    auto l = linha(6, 10, "10/12/2026");
    l.define("VALOR_PAGO", Variant::null());
    // A null amount paid is refused with UserError, not read as zero.
    EXPECT_THROW(s().BuscaDadosTitulo(l, 1, 1, 1, true, true, true, true, true), UserError);
}

}  // namespace
}  // namespace cob::retorno::teste
