/*
 * Tests ClientDataSet, a cached dataset over a query: opening and field flags, navigation, filters
 * and Locate, the edit, insert and delete states with their events, and how ApplyUpdates turns
 * pending changes into SQL for the update table and handles failures. The fixture creates one bank
 * and three return rows for company 1. It opens the dataset with an afterOpen handler that sets
 * provider flags, then installs the statement hook last so sent lists only what each test causes.
 * Changes stay in the cache until ApplyUpdates runs. Its argument limits the errors tolerated:
 * when more errors occur, every change is rolled back and stays pending, and -1 removes the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/errors.h"
#include "data_module/stand_in.h"
#include "db/client_dataset.h"

using namespace cob::db;
using cob::Variant;
using cob::VarType;
using cob::testing_support::StandIn;

namespace {

// Joins returns with their bank, so NOME_BANCO is a column that belongs to no update table. The
// company is a parameter, and rows come in key order.
const char* kSql =
    "SELECT R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.NOME_ARQUIVO, R.EXCLUIDO, "
    "B.NOME NOME_BANCO FROM ZELTA_FIN.RETORNO R, ZELTA_FIN.BANCO B "
    "WHERE B.CODIGO_BANCO = R.CODIGO_BANCO AND R.CODIGO_EMPRESA = :EMPRESA ORDER BY R.SEQUENCIAL_RETORNO";

class ClientDataSetTest : public ::testing::Test {
protected:
    StandIn db;
    Connection c;
    std::vector<std::string> sent;
    std::unique_ptr<ClientDataSet> cds;

    void SetUp() override {
        c.setParam("SERVER NAME", db.serverName());
        c.open();
        c.execute("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
        c.execute("INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, NOME_ARQUIVO, EXCLUIDO) "
                  "VALUES (1, 237, 1, 'A.RET', 0)");
        c.execute("INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, NOME_ARQUIVO, EXCLUIDO) "
                  "VALUES (2, 237, 1, 'B.RET', 0)");
        c.execute("INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, NOME_ARQUIVO, EXCLUIDO) "
                  "VALUES (3, 237, 1, 'C.RET', 1)");
        cds = std::make_unique<ClientDataSet>(c, "Main_CDS");
        cds->setSql(kSql);
        cds->param("EMPRESA").setFloat(1);
        // What the register screen does after its query opens.
        cds->afterOpen = [](ClientDataSet& ds) {
            // Marks the key column, which the first test shows ends up with update, where and key
            // flags, so updates and deletes locate rows by it alone.
            SetFlagKey(ds, {"SEQUENCIAL_RETORNO"});
            // Zero flags keep the joined bank name out of every generated statement.
            SetFlagField(ds, {"NOME_BANCO"}, 0);
        };
        cds->Open();
        c.statementHook = [this](const std::string& sql) { sent.push_back(sql); };
    }

    // Rows of the table as "key:file" in key order.
    std::string table() {
        Query q(c);
        q.setSql("SELECT SEQUENCIAL_RETORNO, NOME_ARQUIVO FROM ZELTA_FIN.RETORNO ORDER BY 1");
        q.open();
        std::string out;
        for (; !q.eof(); q.next()) out += std::to_string(q.field(0).toInt()) + ":" + q.field(1).toString() + " ";
        return out;
    }
};

}  // namespace

// Field names match regardless of case, and unflagged table columns keep update-only flags. Asking
// for an unknown field throws a UserError.
TEST_F(ClientDataSetTest, OpenReadsRowsAndAfterOpenSetsTheFlags) {
    EXPECT_EQ(cds->RecordCount(), 3);
    EXPECT_EQ(cds->asString("NOME_ARQUIVO"), "A.RET");
    EXPECT_EQ(cds->asString("nome_banco"), "BRADESCO");
    EXPECT_EQ(cds->updateTableName(), "ZELTA_FIN.RETORNO");
    EXPECT_EQ(cds->fieldByName("SEQUENCIAL_RETORNO").providerFlags, pfInUpdate | pfInWhere | pfInKey);
    EXPECT_EQ(cds->fieldByName("NOME_ARQUIVO").providerFlags, unsigned(pfInUpdate));
    EXPECT_EQ(cds->fieldByName("NOME_BANCO").providerFlags, 0u);
    EXPECT_THROW(cds->fieldByName("NADA"), cob::UserError);
}

// SetFlagField also clears the required mark, so the column can no longer block Post.
TEST_F(ClientDataSetTest, SetFlagFieldClearsTheRequiredMark) {
    cds->fieldByName("NOME_BANCO").required = true;
    SetFlagField(*cds, {"NOME_BANCO"}, pfInUpdate);
    EXPECT_FALSE(cds->fieldByName("NOME_BANCO").required);
    EXPECT_EQ(cds->fieldByName("NOME_BANCO").providerFlags, unsigned(pfInUpdate));
}

// The filter hides the EXCLUIDO=1 row from RecordCount and Locate. The caseInsensitive option
// matches text of differing case, and RecNo counts within the filtered view. After clearFilter,
// key 3 is found even when searched as a double.
TEST_F(ClientDataSetTest, NavigationFilterAndLocate) {
    std::string seen;
    for (cds->First(); !cds->Eof(); cds->Next()) seen += cds->asString("NOME_ARQUIVO") + " ";
    EXPECT_EQ(seen, "A.RET B.RET C.RET ");

    cds->setFilter([](const RecordView& r) { return r.value("EXCLUIDO").toInt() == 0; });
    EXPECT_EQ(cds->RecordCount(), 2);
    EXPECT_FALSE(cds->Locate("SEQUENCIAL_RETORNO", Variant(3)));
    EXPECT_TRUE(cds->Locate("NOME_ARQUIVO", Variant("b.ret"), {.caseInsensitive = true}));
    EXPECT_EQ(cds->asInteger("SEQUENCIAL_RETORNO"), 2);
    EXPECT_EQ(cds->RecNo(), 2);
    cds->clearFilter();
    EXPECT_TRUE(cds->Locate("SEQUENCIAL_RETORNO", Variant(3.0)));
}

// Only the changed table column goes into SET, and the WHERE uses just the key, each bound as a
// parameter, so the quote in the value needs no escaping. The change to the joined column is
// dropped. After a successful apply, no changes remain and the old value becomes the written one.
TEST_F(ClientDataSetTest, EditWritesOnlyChangedTableColumnsLocatedByKey) {
    cds->Locate("SEQUENCIAL_RETORNO", Variant(2));
    cds->Edit();
    cds->setValue("NOME_ARQUIVO", Variant("O'Brien.RET"));
    cds->setValue("NOME_BANCO", Variant("outro nome"));  // joined column: never written
    cds->Post();
    EXPECT_EQ(cds->ChangeCount(), 1);
    EXPECT_EQ(cds->ApplyUpdates(-1), 0);
    EXPECT_EQ(cds->ChangeCount(), 0);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "UPDATE ZELTA_FIN.RETORNO SET NOME_ARQUIVO = :P0 WHERE SEQUENCIAL_RETORNO = :W0");
    EXPECT_EQ(table(), "1:A.RET 2:O'Brien.RET 3:C.RET ");
    EXPECT_EQ(cds->oldValue("NOME_ARQUIVO").toString(), "O'Brien.RET");
}

// afterInsert fills defaults as soon as Append starts the row, beforePost fills an empty file
// name, and afterPost applies at once. The row is therefore in the table by the time Post returns.
TEST_F(ClientDataSetTest, InsertEventsDefaultsAndApplyAtOnce) {
    std::vector<std::string> events;
    cds->afterInsert = [&](ClientDataSet& ds) {
        events.push_back("afterInsert");
        ds.setValue("SEQUENCIAL_RETORNO", Variant(10));
        ds.setValue("CODIGO_BANCO", Variant(237));
        ds.setValue("CODIGO_EMPRESA", Variant(1));
        ds.setValue("EXCLUIDO", Variant(0));
    };
    cds->beforePost = [&](ClientDataSet& ds) {
        events.push_back("beforePost");
        if (ds.asString("NOME_ARQUIVO").empty()) ds.setValue("NOME_ARQUIVO", Variant("."));
    };
    cds->afterPost = [&](ClientDataSet& ds) {
        events.push_back("afterPost");
        EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    };
    cds->Append();
    EXPECT_EQ(cds->State(), DataSetState::Insert);
    // Even before any value is set, the new row's values already carry the field's type.
    EXPECT_EQ(cds->fieldByName("SEQUENCIAL_RETORNO").type, cds->value("SEQUENCIAL_RETORNO").type());
    cds->Post();
    EXPECT_EQ(events, (std::vector<std::string>{"afterInsert", "beforePost", "afterPost"}));
    EXPECT_EQ(table(), "1:A.RET 2:B.RET 3:C.RET 10:. ");
    EXPECT_EQ(cds->RecordCount(), 4);
    // Values keep the column's mapped type whatever type they were set with.
    EXPECT_EQ(cds->value("CODIGO_BANCO").type(), cds->fieldByName("CODIGO_BANCO").type);
}

// Cancel drops a new row outright. On an edited row it restores the old values and leaves no
// pending change. The dataset then returns to browse state, where setValue throws.
TEST_F(ClientDataSetTest, CancelDropsAnInsertAndRestoresAnEdit) {
    cds->Append();
    cds->Cancel();
    EXPECT_EQ(cds->RecordCount(), 3);
    cds->First();
    cds->Edit();
    cds->setValue("NOME_ARQUIVO", Variant("X"));
    cds->Cancel();
    EXPECT_EQ(cds->asString("NOME_ARQUIVO"), "A.RET");
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_THROW(cds->setValue("NOME_ARQUIVO", Variant("Y")), cob::UserError);  // browse state
}

// A required field left empty makes Post throw and keeps the row in insert state, so it can still
// be filled in.
TEST_F(ClientDataSetTest, RequiredFieldRefusesThePost) {
    cds->fieldByName("NOME_ARQUIVO").required = true;
    cds->Append();
    EXPECT_THROW(cds->Post(), cob::UserError);
    EXPECT_EQ(cds->State(), DataSetState::Insert);
}

TEST_F(ClientDataSetTest, FailingDeletionLeavesDatabaseUnchangedAndRecordBack) {
    // Makes every DELETE fail with a constraint error message.
    c.statementHook = [](const std::string& sql) {
        if (sql.rfind("DELETE", 0) == 0) throw cob::DatabaseError("ORA-02292: integrity constraint violated");
    };
    cds->Locate("SEQUENCIAL_RETORNO", Variant(2));
    // As the register's data control deletes: one transaction, apply, and on
    // error roll back and cancel the cached updates.
    {
        Transaction t(c);
        cds->Delete();
        EXPECT_EQ(cds->RecordCount(), 2);
        // ApplyUpdates does not throw here: it reports one error and keeps the message in
        // lastApplyError. The rollback and CancelUpdates then restore both the table and the
        // dataset's rows.
        EXPECT_EQ(cds->ApplyUpdates(-1), 1);
        EXPECT_NE(cds->lastApplyError().find("ORA-02292"), std::string::npos);
        t.rollback();
        cds->CancelUpdates();
    }
    EXPECT_EQ(table(), "1:A.RET 2:B.RET 3:C.RET ");
    EXPECT_EQ(cds->RecordCount(), 3);
    EXPECT_TRUE(cds->Locate("SEQUENCIAL_RETORNO", Variant(2)));
    EXPECT_EQ(cds->ChangeCount(), 0);
}

// Delete moves the cursor on to the next row. ApplyUpdates(0) succeeds because no error occurs,
// and the DELETE names only the key column.
TEST_F(ClientDataSetTest, SuccessfulDeletionUsesTheKeyOnly) {
    cds->Locate("SEQUENCIAL_RETORNO", Variant(1));
    cds->Delete();
    EXPECT_EQ(cds->asInteger("SEQUENCIAL_RETORNO"), 2);  // the cursor moves to the next row
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(sent.back(), "DELETE FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :W0");
    EXPECT_EQ(table(), "2:B.RET 3:C.RET ");
}

TEST_F(ClientDataSetTest, TooManyErrorsWriteNothingAndKeepEverythingPending) {
    cds->First();
    cds->Edit();
    cds->setValue("NOME_ARQUIVO", Variant("NOVO"));
    cds->Post();
    cds->Append();
    cds->setValue("SEQUENCIAL_RETORNO", Variant(1));  // duplicate key
    cds->setValue("CODIGO_BANCO", Variant(237));
    cds->setValue("CODIGO_EMPRESA", Variant(1));
    cds->Post();
    std::vector<UpdateKind> failed;
    cds->onReconcileError = [&](ClientDataSet&, UpdateError& e) {
        failed.push_back(e.kind);
        EXPECT_FALSE(e.message.empty());
        return ReconcileAction::Skip;
    };
    // One good edit plus an insert with a duplicate key. With a limit of 0, the single failure
    // exceeds it: the handler hears only the insert, the edit is rolled back too, and both changes
    // stay pending.
    EXPECT_EQ(cds->ApplyUpdates(0), 1);
    EXPECT_EQ(failed, std::vector<UpdateKind>{UpdateKind::Insert});
    EXPECT_EQ(table(), "1:A.RET 2:B.RET 3:C.RET ");  // the update was rolled back too
    EXPECT_EQ(cds->ChangeCount(), 2);

    // Without a limit the good change is written and the bad one stays pending.
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    EXPECT_EQ(table(), "1:NOVO 2:B.RET 3:C.RET ");
    EXPECT_EQ(cds->ChangeCount(), 1);

    // Cancel from the reconcile handler reverts the failed row.
    cds->onReconcileError = [](ClientDataSet&, UpdateError&) { return ReconcileAction::Cancel; };
    // Returning Cancel reverts the failed insert, which removes that row from the dataset and
    // leaves nothing pending.
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_EQ(cds->RecordCount(), 3);
}

TEST_F(ClientDataSetTest, ManyPendingRowsApplyInOrderAndOnlyTheFailedOneStays) {
    // Twelve rows appended, one with a duplicate key, and one existing row edited:
    // more than a handful, so the pending rows are found in one pass.
    for (int k = 10; k < 22; ++k) {
        cds->Append();
        // At k=15 the key 2 already exists, so exactly that row fails. Odd k set a file name and
        // even k leave it empty, which gives two distinct column sets.
        cds->setValue("SEQUENCIAL_RETORNO", Variant(k == 15 ? 2 : k));
        cds->setValue("CODIGO_BANCO", Variant(237));
        cds->setValue("CODIGO_EMPRESA", Variant(1));
        if (k % 2) cds->setValue("NOME_ARQUIVO", Variant("F" + std::to_string(k)));
        cds->Post();
    }
    cds->First();
    cds->Edit();
    cds->setValue("NOME_ARQUIVO", Variant("PRIMEIRO"));
    cds->Post();
    EXPECT_EQ(cds->ChangeCount(), 13);
    std::vector<std::string> falhas;
    // The handler reads the failed row's key from its new values by field position.
    cds->onReconcileError = [&](ClientDataSet& ds, UpdateError& e) {
        falhas.push_back(e.newValues[static_cast<std::size_t>(ds.fieldIndex("SEQUENCIAL_RETORNO"))].toString());
        return ReconcileAction::Skip;
    };
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    EXPECT_EQ(falhas, std::vector<std::string>{"2"});
    EXPECT_EQ(cds->ChangeCount(), 1);
    // Keys 10 to 21 are inserted except 15; rows with even keys have empty file names.
    EXPECT_EQ(table(),
              "1:PRIMEIRO 2:B.RET 3:C.RET 10: 11:F11 12: 13:F13 14: 16: 17:F17 18: 19:F19 20: 21:F21 ");
    // The edit first (dataset order), then the inserts; two texts for the two
    // column sets, however many rows share them.
    std::set<std::string> textos(sent.begin(), sent.end());
    EXPECT_EQ(std::count_if(textos.begin(), textos.end(),
                            [](const std::string& t) { return t.rfind("INSERT", 0) == 0; }),
              2);
    // The first statement that does not start with S, which skips the selects, must be the UPDATE.
    const auto escrita = std::find_if(sent.begin(), sent.end(), [](const std::string& t) { return t[0] != 'S'; });
    ASSERT_NE(escrita, sent.end());
    EXPECT_EQ(escrita->rfind("UPDATE", 0), 0u);

    // The failed row, corrected, goes in on the next apply.
    ASSERT_TRUE(cds->Locate("NOME_ARQUIVO", Variant("F15")));
    cds->Edit();
    cds->setValue("SEQUENCIAL_RETORNO", Variant(15));
    cds->Post();
    EXPECT_EQ(cds->ApplyUpdates(-1), 0);
    EXPECT_EQ(cds->ChangeCount(), 0);
}

// The row's key is changed behind the dataset's back with the hook removed. The update's WHERE
// then matches nothing, and the apply counts that as an error with a fixed message.
TEST_F(ClientDataSetTest, RowChangedByAnotherUserIsAnError) {
    cds->First();
    c.statementHook = nullptr;
    c.execute("UPDATE ZELTA_FIN.RETORNO SET SEQUENCIAL_RETORNO = 99 WHERE SEQUENCIAL_RETORNO = 1");
    cds->Edit();
    cds->setValue("NOME_ARQUIVO", Variant("Z"));
    cds->Post();
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    EXPECT_EQ(cds->lastApplyError(), "Record not found or changed by another user");
}

// An edit, a delete and an insert are all pending. CancelUpdates must restore the rows as opened,
// in their original order and with their original values.
TEST_F(ClientDataSetTest, CancelUpdatesRevertsEveryKindOfChange) {
    cds->First();
    cds->Edit();
    cds->setValue("NOME_ARQUIVO", Variant("X"));
    cds->Post();
    cds->Next();
    cds->Delete();
    cds->Append();
    cds->setValue("SEQUENCIAL_RETORNO", Variant(50));
    cds->Post();
    EXPECT_EQ(cds->ChangeCount(), 3);
    cds->CancelUpdates();
    EXPECT_EQ(cds->ChangeCount(), 0);
    std::string seen;
    for (cds->First(); !cds->Eof(); cds->Next()) seen += cds->asString("NOME_ARQUIVO") + " ";
    EXPECT_EQ(seen, "A.RET B.RET C.RET ");
}

// While controls are disabled, observers hear nothing, and enabling them sends a single Reset
// rather than one notice per change. A later setValue notifies RowChanged. After unsubscribe with
// the id from subscribe, Post notifies no one.
TEST_F(ClientDataSetTest, ObserversHearOneResetAfterBulkWork) {
    std::vector<ChangeKind> heard;
    int id = cds->subscribe([&](const Change& ch) { heard.push_back(ch.kind); });
    cds->DisableControls();
    for (cds->First(); !cds->Eof(); cds->Next()) {
        cds->Edit();
        cds->setValue("EXCLUIDO", Variant(1));
        cds->Post();
    }
    EXPECT_TRUE(heard.empty());
    cds->EnableControls();
    EXPECT_EQ(heard, std::vector<ChangeKind>{ChangeKind::Reset});
    heard.clear();
    cds->First();
    cds->Edit();
    cds->setValue("EXCLUIDO", Variant(0));
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), ChangeKind::RowChanged);
    cds->unsubscribe(id);
    heard.clear();
    cds->Post();
    EXPECT_TRUE(heard.empty());
}

// Without a query, CreateDataSet defines the fields. Insert puts the new row before the current
// one, so after First the row with 1 lands ahead of 2. A double set on an Int32 field is stored as
// Int32.
TEST_F(ClientDataSetTest, InMemoryDatasetWithoutQuery) {
    ClientDataSet mem(c);
    mem.CreateDataSet({Field{"LINHA", VarType::Int32}, Field{"TEXTO", VarType::String}});
    EXPECT_TRUE(mem.IsEmpty());
    mem.Append();
    mem.setValue("LINHA", Variant(2.0));
    mem.setValue("TEXTO", Variant("b"));
    mem.Post();
    mem.First();
    mem.Insert();
    mem.setValue("LINHA", Variant(1));
    mem.Post();
    std::string seen;
    for (mem.First(); !mem.Eof(); mem.Next()) seen += mem.asString("LINHA");
    EXPECT_EQ(seen, "12");
    EXPECT_EQ(mem.value("LINHA").type(), VarType::Int32);
}
