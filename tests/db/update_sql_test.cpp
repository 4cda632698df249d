/*
 * Tests for the two steps that turn an edited row into SQL. planUpdate takes the field list and
 * the set of table columns and picks which field indexes are written and which locate the row.
 * buildUpdateStatement then takes one row's current and original values and produces statement
 * text plus pointers to the values to bind. A plan is made once per field list and reused for
 * every row. The cases cover insert, modify and delete, Null and unassigned values, numbers of
 * different widths, and the refusals raised as UserError.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "db/update_sql.h"

using namespace cob::db;
using cob::Variant;
using cob::VarType;

namespace {

// A table T (CHAVE, NOME, VALOR, DATA) read with a joined column and a column
// whose name would need quotes.
std::vector<Field> campos() {
    // The order of these fields is the index used by every values vector below. NOME_BANCO has no
    // flags and stands for a joined column. VALOR TOTAL has every flag, but its space keeps it out
    // of the plan.
    return {
        Field{"CHAVE", VarType::Int32, pfInUpdate | pfInWhere | pfInKey},
        Field{"NOME", VarType::String, pfInUpdate},
        Field{"VALOR", VarType::Double, pfInUpdate},
        Field{"DATA", VarType::DateTime, pfInUpdate},
        Field{"NOME_BANCO", VarType::String, 0},
        Field{"VALOR TOTAL", VarType::Double, pfInUpdate | pfInWhere | pfInKey},
    };
}
// Only names in this set count as table columns; NOME_BANCO is not among them.
const std::set<std::string> kColunas = {"CHAVE", "NOME", "VALOR", "DATA", "VALOR TOTAL"};

// E, a default Variant, means "not assigned", while N is an explicit Null, which counts as
// assigned.
const Variant E;  // never assigned
const Variant N = Variant::null();

struct Caso {
    const char* nome;
    UpdateKind kind;
    std::vector<Variant> values, originals;
    std::string sql;
    std::vector<std::string> binds;  // the bound values as text, "null" for Null
};

std::string texto(const Variant& v) { return v.isNullOrEmpty() ? "null" : v.toString(); }

}  // namespace

TEST(UpdateSql, PlanWritesAndLocatesOnlyPlainColumnsOfTheTable) {
    const UpdatePlan plan = planUpdate(campos(), kColunas);
    EXPECT_EQ(plan.written, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(plan.located, (std::vector<std::size_t>{0}));

    // Without a key field, every in-where field locates the row.
    auto semChave = campos();
    // With no field left carrying pfInKey, both in-where fields, CHAVE and NOME, locate the row.
    semChave[0].providerFlags = pfInUpdate | pfInWhere;
    semChave[5].providerFlags = pfInUpdate;
    semChave[1].providerFlags = pfInUpdate | pfInWhere;
    EXPECT_EQ(planUpdate(semChave, kColunas).located, (std::vector<std::size_t>{0, 1}));

    // A key that cannot be written unquoted still rules out the in-where fields.
    auto chaveComEspaco = campos();
    chaveComEspaco[0].providerFlags = pfInUpdate | pfInWhere;
    EXPECT_TRUE(planUpdate(chaveComEspaco, kColunas).located.empty());
}

TEST(UpdateSql, StatementTextAndBoundValuesPerRow) {
    // Traces: an insert leaves out DATA (unassigned), NOME_BANCO and VALOR TOTAL (outside the
    // plan). A modify writes only columns whose value differs from the original, so 1.5 against
    // 1.50 is no change. In the changed-key case CHAVE and VALOR are written in field order, bound
    // as 8 and 25, and the WHERE binds the original 7.
    const std::vector<Caso> casos = {
        {"insert leaves unassigned fields to the database and binds Null",
         UpdateKind::Insert,
         {Variant(7), N, Variant(15.0), E, Variant("junto"), Variant(2.0)},
         {},
         "INSERT INTO ZELTA_FIN.T (CHAVE, NOME, VALOR) VALUES (:P0, :P1, :P2)",
         {"7", "null", "15"}},
        {"update writes the changed columns only",
         UpdateKind::Modify,
         {Variant(7), Variant("novo"), Variant(1.5), E, Variant("outro"), Variant(9.0)},
         {Variant(7), Variant("velho"), Variant(1.50), E, Variant("junto"), Variant(2.0)},
         "UPDATE ZELTA_FIN.T SET NOME = :P0 WHERE CHAVE = :W0",
         {"novo", "7"}},
        {"a number of another width is no change; a value set to Null is",
         UpdateKind::Modify,
         {Variant(std::int64_t{7}), N, Variant(3.0), E, E, E},
         {Variant(7.0), Variant("velho"), Variant(std::int16_t{3}), E, E, E},
         "UPDATE ZELTA_FIN.T SET NOME = :P0 WHERE CHAVE = :W0",
         {"null", "7"}},
        {"a changed key is written and the row located by the one read",
         UpdateKind::Modify,
         {Variant(8), Variant("a"), Variant(25.0), E, E, E},
         {Variant(7), Variant("a"), Variant(1.0), E, E, E},
         "UPDATE ZELTA_FIN.T SET CHAVE = :P0, VALOR = :P1 WHERE CHAVE = :W0",
         {"8", "25", "7"}},
        {"nothing of the table changed: no statement",
         UpdateKind::Modify,
         {Variant(7), Variant("a"), E, E, Variant("outro"), Variant(5.0)},
         {Variant(7), Variant("a"), E, E, Variant("junto"), Variant(2.0)},
         "",
         {}},
        {"delete by the key it was read with",
         UpdateKind::Delete,
         {Variant(8), Variant("a"), E, E, E, E},
         {Variant(7), Variant("a"), E, E, E, E},
         "DELETE FROM ZELTA_FIN.T WHERE CHAVE = :W0",
         {"7"}},
    };
    const auto fields = campos();
    const UpdatePlan plan = planUpdate(fields, kColunas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty originals list means a new row, so its values also serve as its originals.
        const auto originals = c.originals.empty() ? c.values : c.originals;
        const UpdateStatement st = buildUpdateStatement(c.kind, "ZELTA_FIN.T", fields, plan, c.values, originals);
        EXPECT_EQ(st.sql, c.sql);
        std::vector<std::string> binds;
        // st.values points into the values or originals vectors, so those vectors must outlive st;
        // here they are still in scope.
        for (const Variant* v : st.values) binds.push_back(texto(*v));
        EXPECT_EQ(binds, c.binds);
    }
}

TEST(UpdateSql, NullLocatingValueIsMatchedWithIsNull) {
    auto fields = campos();
    fields[0].providerFlags = pfInUpdate | pfInWhere;
    fields[1].providerFlags = pfInUpdate | pfInWhere;
    fields[5].providerFlags = pfInUpdate;
    const UpdatePlan plan = planUpdate(fields, kColunas);
    const std::vector<Variant> antes = {N, Variant("a"), E, E, E, E};
    const std::vector<Variant> agora = {N, Variant("a"), Variant(1.0), E, E, E};
    const UpdateStatement st = buildUpdateStatement(UpdateKind::Modify, "T", fields, plan, agora, antes);
    // A Null original is matched with IS NULL and takes no parameter, but NOME keeps its place in
    // located as W1, so only P0 = 1.0 and W1 = "a" are bound.
    EXPECT_EQ(st.sql, "UPDATE T SET VALOR = :P0 WHERE CHAVE IS NULL AND NOME = :W1");
    ASSERT_EQ(st.values.size(), 2u);
    EXPECT_EQ(st.values[1], &antes[1]);  // bound from the row, not copied
}

TEST(UpdateSql, RowsOfOneColumnSetShareTheText) {
    const auto fields = campos();
    const UpdatePlan plan = planUpdate(fields, kColunas);
    // Each row is passed as both its values and its originals.
    auto insert = [&](std::vector<Variant> v) {
        return buildUpdateStatement(UpdateKind::Insert, "T", fields, plan, v, v).sql;
    };
    const std::string a = insert({Variant(1), Variant("a"), E, E, E, E});
    EXPECT_EQ(a, insert({Variant(2), N, E, E, E, E}));  // Null is assigned: same column set
    // The text depends only on which columns are assigned: leaving NOME unassigned, or also
    // assigning VALOR, gives a different statement.
    EXPECT_NE(a, insert({Variant(3), E, E, E, E, E}));
    EXPECT_NE(a, insert({Variant(4), Variant("d"), Variant(1.0), E, E, E}));
}

TEST(UpdateSql, RowsThatCannotBeWrittenAreRefused) {
    const auto fields = campos();
    auto semChave = fields;
    // pfInWhere and pfInKey are removed from every field, so nothing can locate a row.
    for (Field& f : semChave) f.providerFlags &= ~static_cast<ProviderFlags>(pfInWhere | pfInKey);
    const struct {
        UpdateKind kind;
        const std::vector<Field>& fields;
        const char* message;
    } casos[] = {
        {UpdateKind::Insert, fields, "No fields to insert"},  // nothing assigned
        {UpdateKind::Modify, semChave, "Unable to find record. No key specified."},
        {UpdateKind::Delete, semChave, "Unable to find record. No key specified."},
    };
    const std::vector<Variant> linha = {E, Variant("a"), E, E, E, E};
    // vazia holds only default Variants, so an insert has no assigned column at all.
    const std::vector<Variant> vazia(fields.size());
    for (const auto& c : casos) {
        // linha assigns NOME, so modify and delete have something to write, and their refusal can
        // only come from the missing key.
        const auto& values = c.kind == UpdateKind::Insert ? vazia : linha;
        try {
            buildUpdateStatement(c.kind, "T", c.fields, planUpdate(c.fields, kColunas), values, values);
            // ADD_FAILURE records the failure and lets the loop go on to the next case.
            ADD_FAILURE() << c.message << ": yet a statement";
        } catch (const cob::UserError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
