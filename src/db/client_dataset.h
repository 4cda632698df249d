#pragma once
// An in-memory dataset read through a query and a provider: rows are fetched
// into memory, edited there (browse / edit / insert states), and the cached
// inserts, updates and deletions are written to one table by ApplyUpdates,
// each row located by its key fields only, with bound parameters.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "db/connection.h"

namespace cob::db {

// Provider flags of a field: whether the provider writes it, uses it to
// locate the row, and whether it is part of the key.
enum ProviderFlag : unsigned {
    pfInUpdate = 1u << 0,
    pfInWhere = 1u << 1,
    pfInKey = 1u << 2,
    pfHidden = 1u << 3,
};
using ProviderFlags = unsigned;

struct Field {
    std::string name;  // upper case as the database reports it
    VarType type = VarType::Empty;  // the mapped type; values set are kept in it
    ProviderFlags providerFlags = pfInUpdate | pfInWhere;
    bool required = false;  // Post refuses a Null/Empty value
};

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateKind { Modify, Insert, Delete };
// What the reconcile handler decides for a row whose update failed:
// Skip keeps it pending, Abort keeps it pending and stops applying, Cancel
// reverts the row's change, Correct keeps the (corrected) values pending,
// Merge and Refresh behave like Skip.
enum class ReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };

// A failed row as the reconcile handler sees it. For Correct, the handler may
// change newValues; they are written back into the row.
struct UpdateError {
    UpdateKind kind;
    std::string message;              // the database's own text
    std::vector<std::string> fields;  // the dataset's fields, in order
    std::vector<Variant> newValues;   // Empty for an unchanged field / a deletion
    std::vector<Variant> oldValues;   // Empty for an insertion
};

// Read access to one row (filters, observers).
class ClientDataSet;
class RecordView {
public:
    RecordView(const ClientDataSet& ds, std::size_t row) : ds_(ds), row_(row) {}
    const Variant& value(const std::string& field) const;
    std::size_t row() const { return row_; }

private:
    const ClientDataSet& ds_;
    std::size_t row_;
};

// What observers (views) hear about.
enum class ChangeKind {
    Reset,          // opened, closed, refreshed, filtered, cancelled updates, controls re-enabled
    RowChanged,     // a row's values changed (row = index among all rows)
    RowInserted,    // a row was added at `row`
    RowRemoved,     // the row at `row` went away
    CurrentChanged  // the cursor moved
};
struct Change {
    ChangeKind kind;
    std::size_t row = 0;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields: the value is a prefix
};

class ClientDataSet {
public:
    explicit ClientDataSet(Connection& c, std::string name = "");
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    const std::string& name() const { return name_; }
    Connection& connection() { return c_; }

    // The query and its parameters.
    void setSql(std::string sql);
    const std::string& sql() const;
    Param& param(const std::string& name);  // case-insensitive
    bool hasParam(const std::string& name) const;

    // The table the provider writes to ("ZELTA_FIN.RETORNO"); by default the
    // first table after FROM in the query.
    void setUpdateTableName(std::string table) { updateTable_ = std::move(table); }
    std::string updateTableName() const;

    // Open: runs the query and fetches every row; fires afterOpen.
    void Open();
    void Close();
    void Refresh();  // close and open, keeping the parameters
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }
    // An in-memory dataset with the given fields, no rows and no query.
    void CreateDataSet(std::vector<Field> fields);

    // Fields.
    const std::vector<Field>& fields() const { return fields_; }
    std::vector<Field>& fields() { return fields_; }  // flags and required marks are editable
    Field& fieldByName(const std::string& name);  // throws UserError "Field 'X' not found"
    Field* findField(const std::string& name);
    int fieldIndex(const std::string& name) const;  // -1 when absent (case-insensitive)

    // Current record values. Setting needs edit or insert state; the value is
    // converted to the field's type.
    const Variant& value(const std::string& field) const;
    void setValue(const std::string& field, const Variant& v);
    bool isNull(const std::string& field) const;
    std::string asString(const std::string& field) const;
    double asFloat(const std::string& field) const;
    std::int32_t asInteger(const std::string& field) const;
    cob::DateTime asDateTime(const std::string& field) const;
    // The value the current row had when it was read (or last applied).
    Variant oldValue(const std::string& field) const;

    // Navigation over the rows that pass the filter.
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const;  // 1-based among visible rows; 0 when none
    bool Locate(const std::string& field, const Variant& value, LocateOptions options = {});
    bool Locate(const std::vector<std::string>& fields, const std::vector<Variant>& values,
                LocateOptions options = {});

    // Filter: a row is visible when the predicate accepts it.
    void setFilter(std::function<bool(const RecordView&)> predicate);
    void clearFilter();
    bool filtered() const { return static_cast<bool>(filter_); }

    // Editing.
    void Append();
    void Insert();  // at the current position
    void Edit();
    void Post();    // fires beforePost, checks required fields, then afterPost
    void Cancel();
    void Delete();  // the current row; fires afterDelete
    bool Modified() const { return modified_; }

    // Cached updates.
    int ChangeCount() const;
    // Writes every pending change to the update table; returns the number of
    // failed rows. maxErrors < 0: no limit. When more rows fail than maxErrors
    // allows, nothing is written (the work is rolled back) and every change stays
    // pending. Runs in the connection's transaction when one is open, otherwise
    // in its own. A caller that needs all or nothing (a deletion the user
    // confirmed) treats a non-zero result as failure: it rolls its transaction
    // back and calls CancelUpdates, which brings the rows back. A failure of
    // the database itself (DatabaseFailure: busy, full, I/O...) is no row's
    // error: it is raised, with every change left pending.
    int ApplyUpdates(int maxErrors);
    void CancelUpdates();  // every pending change reverted (deleted rows come back)
    // The database's text of the last row that failed to apply.
    const std::string& lastApplyError() const;

    // Views: suspend notifications during bulk work; the last EnableControls
    // sends one Reset when anything happened meanwhile.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    int subscribe(std::function<void(const Change&)> observer);
    void unsubscribe(int id);

    // Events.
    std::function<void(ClientDataSet&)> afterOpen;
    std::function<void(ClientDataSet&)> afterInsert;
    std::function<void(ClientDataSet&)> beforePost;
    std::function<void(ClientDataSet&)> afterPost;
    // Runs before the current row is deleted; throwing from it keeps the row.
    std::function<void(ClientDataSet&)> beforeDelete;
    std::function<void(ClientDataSet&)> afterDelete;
    std::function<void(ClientDataSet&)> afterScroll;
    // Without a handler a failed row is skipped (stays pending) and counted.
    std::function<ReconcileAction(ClientDataSet&, UpdateError&)> onReconcileError;

    // Row access for views (index among all rows, filtered or not).
    std::size_t rowCount() const;
    const Variant& rowValue(std::size_t row, int field) const;
    bool rowVisible(std::size_t row) const;
    std::optional<std::size_t> currentRow() const;  // nullopt when no current row
    void gotoRow(std::size_t row);                  // must be visible

private:
    struct Row;
    struct Impl;
    friend class RecordView;

    Connection& c_;
    std::string name_;
    std::string updateTable_;
    std::vector<Field> fields_;
    DataSetState state_ = DataSetState::Inactive;
    bool modified_ = false;
    int disableCount_ = 0;
    bool pendingReset_ = false;
    std::function<bool(const RecordView&)> filter_;
    std::unique_ptr<Impl> impl_;

    void notify(const Change& change);
    void requireActive() const;
    void requireBrowse(const char* action);
    Row& current();
    const Row& current() const;
    void moveTo(std::optional<std::size_t> row);
    bool passes(std::size_t row) const;
};

// Provider flags of the named fields become `flags`, and their required mark is
// cleared (columns of joined tables get empty flags: neither written nor used
// to locate rows).
void SetFlagField(ClientDataSet& ds, const std::vector<std::string>& fields, ProviderFlags flags);
// The named fields become the key (in-update, in-where, in-key); every other
// field loses in-where and keeps its other flags.
void SetFlagKey(ClientDataSet& ds, const std::vector<std::string>& keyFields);

}  // namespace cob::db
