/*
 * Tests the session helpers, each of which runs a single statement on a connection: looking up one
 * column by another, reading configuration columns, reading the session company, taking sequence
 * values, reading the server clock, and filling the keyed scratch table CLAUSULA_IN. The fixture
 * connects through the global library with company 1 and adds two banks. It installs the statement
 * hook only after that, so sent records just what each test triggers. The last tests cover the
 * overloads without a connection argument, which use Global_Library or a temporary library.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "data/global_library.h"
#include "data/session_helpers.h"
#include "data_module/stand_in.h"

using namespace cob::data;
using cob::Variant;
using cob::VarType;
using cob::testing_support::StandIn;

namespace {

class SessionHelpers : public ::testing::Test {
protected:
    StandIn db;
    TGlobal_Library lib;
    cob::db::Connection& c = lib.DBXConnection;
    std::vector<std::string> sent;

    void SetUp() override {
        lib.Conecta("SERVER NAME=" + db.serverName() + "\r\nDEFAULT COMPANY=1");
        c.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
        c.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')");
        c.statementHook = [this](const std::string& sql) { sent.push_back(sql); };
    }

    // Reads back the scratch rows stored under one key as number, date and text columns, with the
    // key bound as a parameter, so tests see exactly what the inserts wrote.
    std::vector<std::vector<Variant>> clausulaIn(int chave) {
        cob::db::Query q(c);
        q.setSql("SELECT NUMERO, DATA, CARACTER FROM ZELTA.CLAUSULA_IN WHERE CHAVE = :C");
        q.param("C").setInteger(chave);
        q.open();
        std::vector<std::vector<Variant>> rows;
        for (; !q.eof(); q.next()) rows.push_back({q.field(0), q.field(1), q.field(2)});
        return rows;
    }
};

}  // namespace

// The lookup value is bound as positional parameter :1. A key with no matching row gives a null
// Variant rather than an error.
TEST_F(SessionHelpers, BuscaCampoGivesTextOrNull) {
    Variant nome = BuscaCampo(c, "ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(237.0));
    EXPECT_EQ(nome.type(), VarType::String);
    EXPECT_EQ(nome.toString(), "BRADESCO");
    EXPECT_EQ(sent.back(), "SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = :1");

    // The roles are reversed here: the lookup is by name and the result is the code.
    Variant codigo = BuscaCampo(c, "ZELTA_FIN.BANCO", "CODIGO_BANCO", "NOME", Variant("ITAU"));
    EXPECT_EQ(codigo.type(), VarType::String);  // a numeric column comes back as text
    EXPECT_EQ(codigo.toString(), "341");

    EXPECT_TRUE(BuscaCampo(c, "ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(1.0)).isNull());
}

// The extra condition is appended on its own line inside AND ( ... ). Here it excludes the only
// row with code 237, so the result is null.
TEST_F(SessionHelpers, BuscaCampoExtraConditionIsASecondLine) {
    Variant v = BuscaCampo(c, "ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(237), "NOME LIKE 'ITA%'");
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(sent.back(), "SELECT NOME FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = :1\nAND (NOME LIKE 'ITA%')");
}

// Before any configuration row exists, the column reads as null. Once a row is inserted, text
// columns come back as text and numeric ones as numbers.
TEST_F(SessionHelpers, BuscaParametroConfigNullWhenEmptyElseTyped) {
    EXPECT_TRUE(BuscaParametroConfig(c, "CALCULO_MORA").isNull());
    c.execute("INSERT INTO ZELTA.CONFIG_ZELTA (ID_CONFIG, CALCULO_MORA, ATIVA_LOG_AUDITORIA) VALUES (1, 'METODO_C', 1)");
    EXPECT_EQ(BuscaParametroConfig(c, "CALCULO_MORA").toString(), "METODO_C");
    Variant ativa = BuscaParametroConfig(c, "ATIVA_LOG_AUDITORIA");
    EXPECT_TRUE(ativa.isNumeric());
    EXPECT_EQ(ativa.toInt(), 1);
}

// The company from DEFAULT COMPANY=1 must come back typed as a 32-bit integer.
TEST_F(SessionHelpers, EmpresaAtualIsA32BitInteger) {
    Variant e = EmpresaAtual(c);
    EXPECT_EQ(e.type(), VarType::Int32);
    EXPECT_EQ(e.toInt(), 1);
}

// Surrounding spaces are trimmed from the sequence name, consecutive calls differ by one, and the
// statement reads NEXTVAL from DUAL. An unknown sequence gives a UserError that names the trimmed
// sequence.
TEST_F(SessionHelpers, ProximoSequencialAdvancesAndNamesAMissingSequence) {
    double a = ProximoSequencial(c, "ZELTA_FIN.SQ_RETORNO");
    double b = ProximoSequencial(c, " ZELTA_FIN.SQ_RETORNO ");
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(sent.back(), "SELECT ZELTA_FIN.SQ_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL");
    try {
        ProximoSequencial(c, "  ZELTA_FIN.SQ_NAO_EXISTE ");
        FAIL();
    } catch (const cob::UserError& e) {
        EXPECT_STREQ(e.what(), "Sequence ZELTA_FIN.SQ_NAO_EXISTE não existe!");
    }
    // Text that is not a name is never sent.
    sent.clear();
    EXPECT_THROW(ProximoSequencial(c, "X FROM DUAL; --"), cob::UserError);
    EXPECT_TRUE(sent.empty());
}

// Only checks that a real time came back and which statement asked for it; the value itself
// depends on the server.
TEST_F(SessionHelpers, DataHoraServidorReadsTheServerClock) {
    cob::DateTime t = DataHoraServidor(c);
    EXPECT_FALSE(t.isMissing());
    EXPECT_EQ(sent.back(), "SELECT SYSDATE \"Data\" FROM DUAL");
}

// Every numeric kind goes to NUMERO: 16- and 32-bit integers, float, double, currency and unsigned
// byte. A date goes to DATA and a string to CARACTER, and the key and value are bound as :CHAVE
// and :DADOS. Reading back key 9, the NUMERO values sum to 28.25, and exactly one row has a date
// and one has text.
TEST_F(SessionHelpers, InsereClausulaInChoosesTheColumnByType) {
    const cob::DateTime dia = cob::DateTime::fromDate(2024, 3, 5);
    struct Case {
        Variant value;
        const char* line;
    } cases[] = {
        {Variant(std::int16_t{2}), "NUMERO ) "},
        {Variant(std::int32_t{3}), "NUMERO ) "},
        {Variant(4.5f), "NUMERO ) "},
        {Variant(5.25), "NUMERO ) "},
        {Variant(cob::Currency::fromDouble(6.5)), "NUMERO ) "},
        {Variant(std::uint8_t{7}), "NUMERO ) "},
        {Variant(dia), "DATA )"},
        {Variant("abc"), "CARACTER ) "},
    };
    for (const Case& k : cases) {
        InsereClausulaIn(c, 9, k.value);
        EXPECT_EQ(sent.back(), std::string("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \n") + k.line +
                                   "\nVALUES ( :CHAVE , :DADOS )");
    }
    auto rows = clausulaIn(9);
    ASSERT_EQ(rows.size(), 8u);
    double numeros = 0;
    int datas = 0, textos = 0;
    for (const auto& r : rows) {
        numeros += r[0].toDouble();
        if (!r[1].isNullOrEmpty()) {
            EXPECT_EQ(r[1].toDateTime(), dia);
            ++datas;
        }
        if (!r[2].isNullOrEmpty()) {
            EXPECT_EQ(r[2].toString(), "abc");
            ++textos;
        }
    }
    EXPECT_DOUBLE_EQ(numeros, 2 + 3 + 4.5 + 5.25 + 6.5 + 7);
    EXPECT_EQ(datas, 1);
    EXPECT_EQ(textos, 1);
}

// Other integer widths, a boolean, null and an empty Variant each raise the same UserError. No
// statement is sent and no row is stored.
TEST_F(SessionHelpers, InsereClausulaInRefusesOtherTypesBeforeSending) {
    Variant bad[] = {Variant(std::int64_t{1}), Variant(std::int8_t{1}), Variant(std::uint16_t{1}),
                     Variant(std::uint32_t{1}), Variant(std::uint64_t{1}), Variant(true),
                     Variant::null(), Variant()};
    for (const Variant& v : bad) {
        sent.clear();
        try {
            InsereClausulaIn(c, 9, v);
            FAIL() << "accepted type " << static_cast<int>(v.type());
        } catch (const cob::UserError& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
        EXPECT_TRUE(sent.empty());
    }
    EXPECT_TRUE(clausulaIn(9).empty());
}

// Deleting key 1 must leave the row under key 22 in place. The key is bound as :Chave.
TEST_F(SessionHelpers, LimpaClausulaInEmptiesOnlyItsKey) {
    InsereClausulaIn(c, 1, Variant(10.0));
    InsereClausulaIn(c, 22, Variant(20.0));
    LimpaClausulaIn(c, 1);
    EXPECT_EQ(sent.back(), "DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave");
    EXPECT_TRUE(clausulaIn(1).empty());
    EXPECT_EQ(clausulaIn(22).size(), 1u);
}

// With Global_Library pointing at the fixture's connected library, the connection-less overloads
// see the same data. The pointer is reset so later tests start with it null.
TEST_F(SessionHelpers, OverloadsWithoutConnectionUseGlobalLibrary) {
    cob::data::Global_Library = &lib;
    EXPECT_EQ(BuscaCampo("ZELTA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(341)).toString(), "ITAU");
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
    cob::data::Global_Library = nullptr;
}

// Requires Global_Library to be null on entry. After the call throws, the pointer must be null
// again, so the temporary library is uninstalled on the error path as well.
TEST(SessionHelpersAlone, WithoutGlobalLibraryATemporaryOneIsUsedAndFreed) {
    ASSERT_EQ(cob::data::Global_Library, nullptr);
    // The temporary instance is not connected: the database error reaches the caller.
    EXPECT_ANY_THROW(EmpresaAtual());
    EXPECT_EQ(cob::data::Global_Library, nullptr);
}
