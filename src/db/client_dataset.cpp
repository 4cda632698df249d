/*
 * Holds a query's result in memory as a navigable, editable row list and later writes the edits
 * back to one table. Open copies every row and closes the query; Edit, Insert or Append, then
 * setValue, then Post or Cancel change rows in place. Each changed row keeps its values as read,
 * and deleted rows are set aside with their old positions. Impl tracks the pending rows and caches
 * field positions, the target table's columns, the update plan and one prepared statement per SQL
 * text. ApplyUpdates turns deletions, then inserts and modifications, into statements through
 * update_sql.h, reconciles failed rows through onReconcileError and tells subscribers what
 * changed, unless controls are disabled.
 */
#include "db/client_dataset.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <span>
#include <set>
#include <unordered_map>

#include "core/errors.h"
#include "db/update_sql.h"

namespace cob::db {

namespace {

// Gives functions that return const Variant& a Null that outlives the call.
const Variant& nullVariant() {
    static const Variant v = Variant::null();
    return v;
}

// Null and Empty both go to the database as NULL, and Currency is sent as a float.
void bindValue(Param& p, const Variant& v) {
    if (v.isNullOrEmpty())
        p.setNull();
    else if (v.type() == VarType::Currency)
        p.setFloat(v.toDouble());
    else
        p.setVariant(v);
}

// Integer targets narrow the 64-bit value with a cast, so 300 written to an Int8 field becomes 44.
// Null and Empty always stay Null, whatever the field's type.
Variant convertTo(VarType type, const Variant& v) {
    if (v.isNullOrEmpty()) return Variant::null();
    switch (type) {
        case VarType::Int8: return Variant(static_cast<std::int8_t>(v.toInt64()));
        case VarType::Int16: return Variant(static_cast<std::int16_t>(v.toInt64()));
        case VarType::Int32: return Variant(static_cast<std::int32_t>(v.toInt64()));
        case VarType::Int64: return Variant(v.toInt64());
        case VarType::UInt8: return Variant(static_cast<std::uint8_t>(v.toInt64()));
        case VarType::UInt16: return Variant(static_cast<std::uint16_t>(v.toInt64()));
        case VarType::UInt32: return Variant(static_cast<std::uint32_t>(v.toInt64()));
        case VarType::UInt64: return Variant(static_cast<std::uint64_t>(v.toInt64()));
        case VarType::Single: return Variant(static_cast<float>(v.toDouble()));
        case VarType::Double: return Variant(v.toDouble());
        case VarType::Currency: return Variant(Currency::fromDouble(v.toDouble()));
        case VarType::Boolean: return Variant(v.toBool());
        case VarType::String: return Variant(v.toString());
        case VarType::DateTime: return Variant(v.toDateTime());
        // For these two types no conversion applies, and the value is returned as it came.
        case VarType::Empty:
        case VarType::Null: break;
    }
    return v;  // a column of unknown type keeps what it is given
}

}  // namespace

// Unmodified rows are written back by no statement; Modified rows become an update; Inserted rows
// become an insert, or are dropped outright if deleted before being applied.
enum class RowStatus { Unmodified, Modified, Inserted };

struct ClientDataSet::Row {
    // Taken from Impl::nextId, which starts at 1, so no row has id 0; the id follows the row
    // through inserts, deletions and restores, while its index changes.
    std::uint64_t id = 0;
    std::vector<Variant> values;  // Empty: never assigned (an insert leaves it to the database)
    // As read or last applied. Kept apart only once the row is changed: an
    // unchanged row's are its values, an inserted row's are all Empty.
    std::vector<Variant> original;
    RowStatus status = RowStatus::Unmodified;
    bool pending = false;  // listed in Impl::pending

    // For example, a read row whose field 2 was "A" and is now "B" answers "A" once keepOriginal
    // has run; before any change it answers values[i], which is still "A".
    const Variant& originalValue(std::size_t i) const {
        static const Variant empty;
        if (!original.empty()) return original[i];
        return status == RowStatus::Inserted ? empty : values[i];
    }
    // Before the values change, the original ones are set apart.
    void keepOriginal() {
        // Only the first change of a row copies its values; later changes keep that first copy.
        // Inserted rows never get a copy, which is how all of their originals count as Empty.
        if (original.empty() && status != RowStatus::Inserted) original = values;
    }
    // Swapping with a temporary releases the vector's memory, not just its elements, and leaves
    // original empty, which marks the row unchanged again.
    void dropOriginal() { std::vector<Variant>().swap(original); }
};

struct ClientDataSet::Impl {
    explicit Impl(Connection& c) : query(c) {}
    Query query;
    std::vector<Row> rows;
    struct DeletedRow {
        Row row;
        std::size_t position;
    };
    std::vector<DeletedRow> deleted;
    // Index into rows of the current row; nullopt when no row is current, for example in an empty
    // or fully filtered dataset.
    std::optional<std::size_t> cur;
    bool eof = true, bof = true;
    // A copy of the whole row (values, originals, status and pending flag) taken by Edit and put
    // back by Cancel; Insert leaves it unset, since cancelling removes the row.
    std::optional<Row> editBackup;
    std::uint64_t nextId = 1;
    // std::map orders observers by their ids, so they are called in the order they subscribed.
    std::map<int, std::function<void(const Change&)>> observers;
    int nextObserver = 1;
    // The upper-cased column names of columnsTable, read by ApplyUpdates and reread only when the
    // target table differs from the last one.
    std::string columnsTable;
    std::set<std::string> columns;  // upper case
    std::string lastError;
    // Ids of the rows inserted or modified and not yet applied, so applying
    // and counting changes do not walk every row.
    std::vector<std::uint64_t> pending;
    // The provider's statements, one per text (per table and column set).
    std::unordered_map<std::string, std::unique_ptr<Query>> statements;
    // The fields written and the ones that locate a row, for these flags.
    std::vector<ProviderFlags> planFlags;
    // With planFlags, this tells when the cached plan no longer matches the fields' flags or the
    // target table.
    std::string planTable;
    UpdatePlan plan;
    // Field positions by the name as callers spell it.
    mutable std::unordered_map<std::string, int> fieldPositions;

    // The row's own flag makes this idempotent: a row posted three times is listed once.
    void markPending(Row& r) {
        if (r.pending) return;
        r.pending = true;
        pending.push_back(r.id);
    }
    // The last row marked is the usual one to unmark, so it is popped without a search.
    void unmarkPending(Row& r) {
        if (!r.pending) return;
        r.pending = false;
        if (!pending.empty() && pending.back() == r.id) pending.pop_back();
        else std::erase(pending, r.id);
    }
    // The row's position, looked for first where changes usually are: the
    // cursor and the end.
    std::optional<std::size_t> positionOf(std::uint64_t id) const {
        // The current row is tried first, then the rows from the end backwards, where appended
        // rows are.
        if (cur && *cur < rows.size() && rows[*cur].id == id) return cur;
        for (std::size_t i = rows.size(); i-- > 0;)
            if (rows[i].id == id) return i;
        return std::nullopt;
    }
    // Rebuilds the list from row statuses alone, for use after rows have been moved in bulk.
    void resetPending() {
        pending.clear();
        for (Row& r : rows) {
            r.pending = r.status != RowStatus::Unmodified;
            if (r.pending) pending.push_back(r.id);
        }
    }
    // Where each pending row is: one pass over the rows when there are many.
    std::unordered_map<std::uint64_t, std::size_t> pendingPositions() const {
        std::unordered_map<std::uint64_t, std::size_t> at;
        // Few pending rows are looked up one by one: 3 pending among 10000 rows cost three
        // searches instead of a pass over all 10000.
        if (pending.size() <= 8) {
            for (std::uint64_t id : pending)
                if (auto p = positionOf(id)) at.emplace(id, *p);
            return at;
        }
        at.reserve(pending.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].pending) at.emplace(rows[i].id, i);
        return at;
    }
};

// Goes through rowValue, so an Empty value reads as Null here too.
const Variant& RecordView::value(const std::string& field) const {
    int i = ds_.fieldIndex(field);
    if (i < 0) throw UserError("Field '" + field + "' not found");
    return ds_.rowValue(row_, i);
}

ClientDataSet::ClientDataSet(Connection& c, std::string name)
    : c_(c), name_(std::move(name)), impl_(std::make_unique<Impl>(c)) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setSql(std::string sql) { impl_->query.setSql(std::move(sql)); }
const std::string& ClientDataSet::sql() const { return impl_->query.sql(); }
Param& ClientDataSet::param(const std::string& name) { return impl_->query.param(name); }
bool ClientDataSet::hasParam(const std::string& name) const { return impl_->query.hasParam(name); }

// Scans outside quotes and parentheses for the word FROM and takes the identifier after it:
// "SELECT A FROM ITENS WHERE B IN (SELECT C FROM D)" gives "ITENS", since the inner FROM sits at
// depth 1. When the word is followed by something other than an identifier character, such as "(",
// the substring is empty, and an unclosed quote ends the scan with "".
std::string ClientDataSet::updateTableName() const {
    if (!updateTable_.empty()) return updateTable_;
    // The first table after a FROM at the outer level of the statement.
    const std::string& s = impl_->query.sql();
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        // Skipping from quote to quote keeps a FROM inside a string literal from matching.
        if (ch == '\'') {
            std::size_t end = s.find('\'', i + 1);
            if (end == std::string::npos) break;
            i = end;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            --depth;
        } else if (depth == 0 && (i == 0 || !isIdentifierChar(s[i - 1])) && i + 4 <= s.size() &&
                   equalsIgnoreCase(std::string_view(s).substr(i, 4), "FROM") &&
                   (i + 4 == s.size() || !isIdentifierChar(s[i + 4]))) {
            std::size_t j = i + 4;
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
            std::size_t k = j;
            while (k < s.size() && isIdentifierChar(s[k])) ++k;
            return s.substr(j, k - j);
        }
    }
    return "";
}

// An active dataset is left as is; reloading takes Refresh. Every row is read before the query
// closes, so later navigation never touches the database.
void ClientDataSet::Open() {
    if (Active()) return;
    Query& q = impl_->query;
    q.open();
    std::vector<Field> fields;
    // Fields are rebuilt from the query's column information, so flags and required marks set
    // before the last Open come back at Field's defaults; clearing planFlags below makes the next
    // apply plan again.
    for (const FieldInfo& info : q.fields()) {
        Field f;
        f.name = info.name;
        f.type = info.type;
        fields.push_back(std::move(f));
    }
    std::vector<Row> rows;
    while (!q.eof()) {
        Row r;
        r.id = impl_->nextId++;
        r.values.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) r.values.push_back(q.field(static_cast<int>(i)));
        rows.push_back(std::move(r));
        q.next();
    }
    q.close();
    fields_ = std::move(fields);
    impl_->fieldPositions.clear();
    impl_->planFlags.clear();
    impl_->rows = std::move(rows);
    impl_->deleted.clear();
    impl_->pending.clear();
    impl_->editBackup.reset();
    state_ = DataSetState::Browse;
    modified_ = false;
    // First needs state_ already set to Browse, because its requireBrowse refuses an inactive
    // dataset; the cursor is placed before the Reset and afterOpen see the dataset.
    First();
    notify({ChangeKind::Reset});
    if (afterOpen) afterOpen(*this);
}

// Gives an empty, active dataset with the caller's fields and no rows read; Close first drops any
// rows and changes still held.
void ClientDataSet::CreateDataSet(std::vector<Field> fields) {
    Close();
    fields_ = std::move(fields);
    impl_->fieldPositions.clear();
    impl_->planFlags.clear();
    impl_->rows.clear();
    impl_->deleted.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    First();
    notify({ChangeKind::Reset});
    if (afterOpen) afterOpen(*this);
}

// Unapplied changes are thrown away, and the cached statements go with the rows.
void ClientDataSet::Close() {
    if (!Active()) return;
    impl_->query.close();
    impl_->rows.clear();
    impl_->deleted.clear();
    impl_->pending.clear();
    impl_->statements.clear();
    impl_->editBackup.reset();
    impl_->cur.reset();
    impl_->eof = impl_->bof = true;
    state_ = DataSetState::Inactive;
    modified_ = false;
    notify({ChangeKind::Reset});
}

// Any unapplied change is lost, since Close discards it before the reload.
void ClientDataSet::Refresh() {
    Close();
    Open();
}

Field* ClientDataSet::findField(const std::string& name) {
    int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

Field& ClientDataSet::fieldByName(const std::string& name) {
    Field* f = findField(name);
    if (!f) throw UserError("Field '" + name + "' not found");
    return *f;
}

// The cache is keyed by the caller's spelling, so "codigo" and "CODIGO" each get an entry for the
// same index. A cached index is used only while it still points at a field of that name, since
// CreateDataSet or Open can replace fields_.
int ClientDataSet::fieldIndex(const std::string& name) const {
    auto& known = impl_->fieldPositions;
    if (const auto it = known.find(name); it != known.end() && it->second < static_cast<int>(fields_.size())) {
        const std::string& f = fields_[static_cast<std::size_t>(it->second)].name;
        if (f == name || equalsIgnoreCase(f, name)) return it->second;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (equalsIgnoreCase(fields_[i].name, name)) {
            known[name] = static_cast<int>(i);
            return static_cast<int>(i);
        }
    return -1;
}

void ClientDataSet::requireActive() const {
    if (!Active()) throw UserError("Cannot perform this operation on a closed dataset");
}

// Throws on a closed dataset and when no row is current.
ClientDataSet::Row& ClientDataSet::current() {
    requireActive();
    if (!impl_->cur) throw UserError("Cannot perform this operation on an empty dataset");
    return impl_->rows[*impl_->cur];
}

const ClientDataSet::Row& ClientDataSet::current() const {
    return const_cast<ClientDataSet*>(this)->current();
}

// The field name is checked even on a closed dataset; with no current row the answer is Null
// rather than an error, and an Empty value also reads as Null.
const Variant& ClientDataSet::value(const std::string& field) const {
    int i = fieldIndex(field);
    if (i < 0) throw UserError("Field '" + field + "' not found");
    requireActive();
    if (!impl_->cur) return nullVariant();
    const Variant& v = impl_->rows[*impl_->cur].values[static_cast<std::size_t>(i)];
    return v.isEmpty() ? nullVariant() : v;
}

// The original values are set apart before the first overwrite, and the value is converted to the
// field's type. The row is not marked pending here; Post does that, so Cancel can restore the
// backup without touching the pending list.
void ClientDataSet::setValue(const std::string& field, const Variant& v) {
    int i = fieldIndex(field);
    if (i < 0) throw UserError("Field '" + field + "' not found");
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw UserError("Dataset not in edit or insert mode");
    Row& r = current();
    r.keepOriginal();
    r.values[static_cast<std::size_t>(i)] = convertTo(fields_[static_cast<std::size_t>(i)].type, v);
    modified_ = true;
    notify({ChangeKind::RowChanged, *impl_->cur});
}

bool ClientDataSet::isNull(const std::string& field) const { return value(field).isNullOrEmpty(); }
std::string ClientDataSet::asString(const std::string& field) const { return value(field).toString(); }
double ClientDataSet::asFloat(const std::string& field) const { return value(field).toDouble(); }
std::int32_t ClientDataSet::asInteger(const std::string& field) const { return value(field).toInt(); }
cob::DateTime ClientDataSet::asDateTime(const std::string& field) const {
    return value(field).toDateTime();
}

// An inserted row has no old values, and an unchanged row's old value is its present one.
Variant ClientDataSet::oldValue(const std::string& field) const {
    int i = fieldIndex(field);
    if (i < 0) throw UserError("Field '" + field + "' not found");
    const Row& r = current();
    if (r.status == RowStatus::Inserted) return Variant::null();
    const Variant& v = r.originalValue(static_cast<std::size_t>(i));
    return v.isEmpty() ? Variant::null() : v;
}

// The filter sees a RecordView of the row, not the row itself.
bool ClientDataSet::passes(std::size_t row) const {
    if (!filter_) return true;
    // The row being inserted or edited stays reachable until it is posted.
    if (state_ != DataSetState::Browse && impl_->cur && *impl_->cur == row) return true;
    return filter_(RecordView(*this, row));
}

// Observers and afterScroll hear only of a real move; a move to no row is reported as row 0.
void ClientDataSet::moveTo(std::optional<std::size_t> row) {
    bool moved = row != impl_->cur;
    impl_->cur = row;
    if (moved) {
        notify({ChangeKind::CurrentChanged, row.value_or(0)});
        if (afterScroll) afterScroll(*this);
    }
}

// Leaving a record posts it when it was changed, else drops the edit.
void ClientDataSet::requireBrowse(const char*) {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        // Post can throw, for example over a required field, and then the navigation that called
        // this does not happen.
        if (modified_)
            Post();
        else
            Cancel();
    }
}

// bof is set even when a row is found; eof only when no row passes the filter.
void ClientDataSet::First() {
    requireBrowse("First");
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < impl_->rows.size(); ++i)
        if (passes(i)) {
            found = i;
            break;
        }
    impl_->bof = true;
    impl_->eof = !found;
    moveTo(found);
}

// Mirror of First: eof is always set, and bof only when no row is visible.
void ClientDataSet::Last() {
    requireBrowse("Last");
    std::optional<std::size_t> found;
    for (std::size_t i = impl_->rows.size(); i-- > 0;)
        if (passes(i)) {
            found = i;
            break;
        }
    impl_->eof = true;
    impl_->bof = !found;
    moveTo(found);
}

// Past the last visible row the cursor stays where it is, and only eof turns true.
void ClientDataSet::Next() {
    requireBrowse("Next");
    if (!impl_->cur) {
        impl_->eof = true;
        return;
    }
    for (std::size_t i = *impl_->cur + 1; i < impl_->rows.size(); ++i)
        if (passes(i)) {
            impl_->bof = false;
            moveTo(i);
            return;
        }
    impl_->eof = true;
}

// Before the first visible row the cursor stays put, and only bof turns true.
void ClientDataSet::Prior() {
    requireBrowse("Prior");
    if (!impl_->cur) {
        impl_->bof = true;
        return;
    }
    for (std::size_t i = *impl_->cur; i-- > 0;)
        if (passes(i)) {
            impl_->eof = false;
            moveTo(i);
            return;
        }
    impl_->bof = true;
}

bool ClientDataSet::Eof() const { return !Active() || impl_->eof; }
bool ClientDataSet::Bof() const { return !Active() || impl_->bof; }

// Counts visible rows by running the filter on every row, so each call costs a full pass.
int ClientDataSet::RecordCount() const {
    if (!Active()) return 0;
    int n = 0;
    for (std::size_t i = 0; i < impl_->rows.size(); ++i)
        if (passes(i)) ++n;
    return n;
}

// A 1-based position among visible rows: with rows 0 to 4, row 1 filtered out and the cursor on
// row 3, the answer is 3.
int ClientDataSet::RecNo() const {
    if (!Active() || !impl_->cur) return 0;
    int n = 0;
    for (std::size_t i = 0; i <= *impl_->cur; ++i)
        if (passes(i)) ++n;
    return n;
}

bool ClientDataSet::Locate(const std::string& field, const Variant& value, LocateOptions options) {
    return Locate(std::vector<std::string>{field}, std::vector<Variant>{value}, options);
}

// The search starts at the first row, not at the cursor, and stops at the first visible match.
// With no match the cursor stays where it was, though a pending edit has already been posted or
// dropped.
bool ClientDataSet::Locate(const std::vector<std::string>& fields, const std::vector<Variant>& values,
                           LocateOptions options) {
    if (fields.size() != values.size()) throw UserError("Locate: fields and values differ in number");
    requireBrowse("Locate");
    std::vector<std::size_t> idx;
    for (const std::string& f : fields) {
        int i = fieldIndex(f);
        if (i < 0) throw UserError("Field '" + f + "' not found");
        idx.push_back(static_cast<std::size_t>(i));
    }
    for (std::size_t r = 0; r < impl_->rows.size(); ++r) {
        if (!passes(r)) continue;
        bool all = true;
        for (std::size_t k = 0; k < idx.size() && all; ++k)
            all = sameValue(impl_->rows[r].values[idx[k]], values[k], options.caseInsensitive,
                            options.partialKey);
        if (all) {
            impl_->eof = impl_->bof = false;
            moveTo(r);
            return true;
        }
    }
    return false;
}

// A pending edit is settled before the filter changes; passing nullptr removes the filter.
void ClientDataSet::setFilter(std::function<bool(const RecordView&)> predicate) {
    requireBrowse("Filter");
    filter_ = std::move(predicate);
    if (Active()) {
        First();
        notify({ChangeKind::Reset});
    }
}

void ClientDataSet::clearFilter() { setFilter(nullptr); }

// The new row starts with every value Empty and is pending at once, so ChangeCount includes it
// while it is still being inserted.
void ClientDataSet::Append() {
    requireBrowse("Append");
    Row r;
    r.id = impl_->nextId++;
    r.values.assign(fields_.size(), Variant());
    r.status = RowStatus::Inserted;
    impl_->markPending(r);
    impl_->rows.push_back(std::move(r));
    state_ = DataSetState::Insert;
    modified_ = false;
    impl_->eof = impl_->bof = false;
    std::size_t at = impl_->rows.size() - 1;
    notify({ChangeKind::RowInserted, at});
    moveTo(at);
    if (afterInsert) afterInsert(*this);
}

// The row goes in before the current row, or at the end when there is none.
void ClientDataSet::Insert() {
    requireBrowse("Insert");
    Row r;
    r.id = impl_->nextId++;
    r.values.assign(fields_.size(), Variant());
    r.status = RowStatus::Inserted;
    impl_->markPending(r);
    std::size_t at = impl_->cur.value_or(impl_->rows.size());
    impl_->rows.insert(impl_->rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(r));
    state_ = DataSetState::Insert;
    modified_ = false;
    impl_->eof = impl_->bof = false;
    // Resetting the cursor forces moveTo to report the move even when the new row takes the old
    // row's index.
    impl_->cur.reset();  // the row under the cursor moved down
    notify({ChangeKind::RowInserted, at});
    moveTo(at);
    if (afterInsert) afterInsert(*this);
}

// Calling Edit during an edit or insert changes nothing, so the first backup stays in force.
void ClientDataSet::Edit() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    Row& r = current();
    impl_->editBackup = r;
    state_ = DataSetState::Edit;
    modified_ = false;
}

// beforePost runs before the required fields are checked, so it can still fill them. A failed
// check throws and leaves the dataset in Edit or Insert.
void ClientDataSet::Post() {
    requireActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    if (beforePost) beforePost(*this);
    Row& r = current();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].required && r.values[i].isNullOrEmpty())
            throw UserError("Field '" + fields_[i].name + "' must have a value");
    // An edit that ends with every value back as read drops the row out of the pending list:
    // setting "A" to "B" and then back to "A" posts as Unmodified.
    if (state_ == DataSetState::Edit && r.status != RowStatus::Inserted) {
        bool changed = false;
        for (std::size_t i = 0; i < fields_.size() && !changed; ++i)
            changed = valueChanged(r.values[i], r.originalValue(i));
        r.status = changed ? RowStatus::Modified : RowStatus::Unmodified;
        if (changed) {
            impl_->markPending(r);
        } else {
            impl_->unmarkPending(r);
            r.dropOriginal();
        }
    }
    std::size_t row = *impl_->cur;
    state_ = DataSetState::Browse;
    modified_ = false;
    impl_->editBackup.reset();
    notify({ChangeKind::RowChanged, row});
    // A posted row the filter now hides gives way to the next visible row after it, else the
    // nearest before it.
    if (filter_ && !passes(row)) {
        // The posted row left the filter: the cursor goes to the next visible row.
        std::optional<std::size_t> found;
        for (std::size_t i = row + 1; i < impl_->rows.size() && !found; ++i)
            if (passes(i)) found = i;
        for (std::size_t i = row; !found && i-- > 0;)
            if (passes(i)) found = i;
        impl_->eof = !found;
        moveTo(found);
    }
    if (afterPost) afterPost(*this);
}

// A cancelled insert removes its row; the cursor goes to the row that took its index, else the
// nearest visible row before it.
void ClientDataSet::Cancel() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        std::size_t at = *impl_->cur;
        impl_->unmarkPending(impl_->rows[at]);
        impl_->rows.erase(impl_->rows.begin() + static_cast<std::ptrdiff_t>(at));
        state_ = DataSetState::Browse;
        modified_ = false;
        impl_->cur.reset();
        notify({ChangeKind::RowRemoved, at});
        std::optional<std::size_t> found;
        for (std::size_t i = at; i < impl_->rows.size() && !found; ++i)
            if (passes(i)) found = i;
        for (std::size_t i = at; !found && i-- > 0;)
            if (passes(i)) found = i;
        impl_->eof = impl_->bof = !found;
        moveTo(found);
    } else if (state_ == DataSetState::Edit) {
        // The backup restores the row as it was at Edit, including its originals and pending flag.
        if (impl_->editBackup) current() = *impl_->editBackup;
        impl_->editBackup.reset();
        state_ = DataSetState::Browse;
        modified_ = false;
        notify({ChangeKind::RowChanged, *impl_->cur});
    }
}

// A row inserted and not yet applied disappears without a trace. Any other row is kept in deleted
// with its index, so CancelUpdates or a cancelled apply can put it back.
void ClientDataSet::Delete() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (state_ == DataSetState::Edit) Cancel();
    current();  // refuses an empty dataset
    if (beforeDelete) beforeDelete(*this);
    std::size_t at = *impl_->cur;
    Row r = std::move(impl_->rows[at]);
    impl_->rows.erase(impl_->rows.begin() + static_cast<std::ptrdiff_t>(at));
    impl_->unmarkPending(r);
    if (r.status != RowStatus::Inserted) impl_->deleted.push_back({std::move(r), at});
    impl_->cur.reset();
    notify({ChangeKind::RowRemoved, at});
    std::optional<std::size_t> found;
    for (std::size_t i = at; i < impl_->rows.size() && !found; ++i)
        if (passes(i)) found = i;
    // eof means no visible row follows the deleted one; bof below means no visible row is left at
    // all.
    bool atEnd = !found;
    for (std::size_t i = at; !found && i-- > 0;)
        if (passes(i)) found = i;
    impl_->eof = atEnd;
    impl_->bof = !found;
    moveTo(found);
    if (afterDelete) afterDelete(*this);
}

// A row counts once, whether it was modified once or many times.
int ClientDataSet::ChangeCount() const {
    if (!Active()) return 0;
    return static_cast<int>(impl_->deleted.size() + impl_->pending.size());
}

// Returns the number of rows that failed. A negative maxErrors sets no limit; with maxErrors 0,
// the first failure stops the apply and rolls back a transaction the method opened itself.
int ClientDataSet::ApplyUpdates(int maxErrors) {
    requireActive();
    requireBrowse("ApplyUpdates");
    if (ChangeCount() == 0) return 0;

    const std::string table = updateTableName();
    if (!isPlainName(table)) throw UserError("Unable to resolve records. Table name not found.");
    if (impl_->columnsTable != table) {
        Query q(c_);
        // WHERE 1 = 0 yields the column names without fetching any row.
        q.setSql("SELECT * FROM " + table + " WHERE 1 = 0");
        q.open();
        impl_->columns.clear();
        for (const FieldInfo& info : q.fields()) impl_->columns.insert(upperAscii(info.name));
        impl_->columnsTable = table;
        // The cached statements were built for the former table's columns and are dropped with
        // them.
        impl_->statements.clear();
    }
    // Which fields are written and which locate a row, worked out again only
    // when the fields or their flags changed.
    std::vector<ProviderFlags> flags;
    flags.reserve(fields_.size());
    for (const Field& f : fields_) flags.push_back(f.providerFlags);
    if (flags != impl_->planFlags || impl_->planTable != table) {
        impl_->plan = planUpdate(fields_, impl_->columns);
        impl_->planFlags = std::move(flags);
        impl_->planTable = table;
    }
    const UpdatePlan& plan = impl_->plan;

    // The values that located the row when it was read: an unchanged row's
    // are its own.
    auto originals = [](const Row& r) -> std::span<const Variant> {
        return r.original.empty() ? r.values : r.original;
    };
    // A statement per text, kept: the rows of one column set share it, and its
    // parameters are bound in the order they appear.
    auto run = [&](const Row& r, UpdateKind kind) {
        const UpdateStatement st = buildUpdateStatement(kind, table, fields_, plan, r.values, originals(r));
        // When the builder produces no statement, the row passes as applied.
        if (st.sql.empty()) return;
        auto& q = impl_->statements[st.sql];
        if (!q) {
            q = std::make_unique<Query>(c_);
            q->setSql(st.sql);
        }
        auto& params = q->params();
        // Parameters are bound by position; any beyond the shorter of the two lists keep whatever
        // they held.
        for (std::size_t k = 0; k < st.values.size() && k < params.size(); ++k) bindValue(params[k], *st.values[k]);
        const long n = q->execSql();
        // An update or delete must touch exactly one row; an insert's count is not checked.
        if (kind != UpdateKind::Insert && n != 1) throw DatabaseError("Record not found or changed by another user");
    };

    struct Outcome {
        std::uint64_t id;
        bool deletion;
        bool ok;
        ReconcileAction action;
        UpdateError error;
    };
    std::vector<Outcome> outcomes;
    int errors = 0;
    // Inside the caller's transaction when one is open: the caller decides
    // whether the work stays.
    std::optional<Transaction> own;
    if (!c_.inTransaction()) own.emplace(c_);

    // Returns false when the apply should stop: the handler asked to abort, or the errors now
    // exceed maxErrors.
    auto attempt = [&](const Row& r, UpdateKind kind, bool deletion) -> bool {
        Outcome o{r.id, deletion, true, ReconcileAction::Skip, {}};
        try {
            run(r, kind);
        } catch (const DatabaseFailure& e) {
            // Not this row's fault: the whole apply stops (rolled back when it
            // is its own transaction) and every change stays pending.
            impl_->lastError = e.what();
            throw;
        } catch (const std::exception& e) {
            ++errors;
            impl_->lastError = e.what();
            o.ok = false;
            o.error.kind = kind;
            o.error.message = e.what();
            const auto before = originals(r);
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                o.error.fields.push_back(fields_[i].name);
                // A deletion reports no new values, and a modification reports new values only for
                // the fields it changed; an unchanged field stays Empty.
                o.error.newValues.push_back(
                    kind == UpdateKind::Delete || (kind == UpdateKind::Modify && !valueChanged(r.values[i], before[i]))
                        ? Variant()
                        : r.values[i]);
                // An insert has no old values to report.
                o.error.oldValues.push_back(kind == UpdateKind::Insert ? Variant() : before[i]);
            }
            // The handler may edit o.error.newValues; a Correct action copies its non-Empty
            // entries back into the row.
            if (onReconcileError) o.action = onReconcileError(*this, o.error);
        }
        outcomes.push_back(std::move(o));
        if (!outcomes.back().ok) {
            if (outcomes.back().action == ReconcileAction::Abort) return false;
            if (maxErrors >= 0 && errors > maxErrors) return false;
        }
        return true;
    };

    // Taken before any row moves; findRow trusts these positions only until a cancelled change
    // inserts or removes a row.
    const auto pendingAt = impl_->pendingPositions();
    {
        bool go = true;
        // Deletions first: a key deleted and added again must not collide.
        for (const auto& d : impl_->deleted)
            if (go) go = attempt(d.row, UpdateKind::Delete, true);
        // Then the inserted and modified rows, in the dataset's order.
        std::vector<std::size_t> positions;
        // The map's order is arbitrary, so the positions are sorted to apply rows top to bottom.
        for (const auto& [id, at] : pendingAt) positions.push_back(at);
        std::sort(positions.begin(), positions.end());
        for (std::size_t at : positions) {
            if (!go) break;
            const Row& r = impl_->rows[at];
            if (r.status == RowStatus::Modified) go = attempt(r, UpdateKind::Modify, false);
            else if (r.status == RowStatus::Inserted) go = attempt(r, UpdateKind::Insert, false);
        }
    }

    // The same test attempt used, now deciding the fate of the transaction.
    const bool tooMany = maxErrors >= 0 && errors > maxErrors;
    if (own) {
        if (tooMany) own->rollback();
        else own->commit();  // a failed commit is rolled back as `own` goes
    }

    // Rows move only when a cancelled change takes one out or puts one back.
    bool moved = false;
    auto findRow = [&](std::uint64_t id) -> Row* {
        if (!moved)
            if (const auto it = pendingAt.find(id); it != pendingAt.end()) return &impl_->rows[it->second];
        const auto at = impl_->positionOf(id);
        return at ? &impl_->rows[*at] : nullptr;
    };
    std::size_t applied = 0;
    for (Outcome& o : outcomes) {
        if (o.ok) {
            // Within the caller's own transaction the successful rows count as applied even when
            // the apply stopped early, because the caller decides whether that work stays.
            if (tooMany && own) continue;  // rolled back: still pending
            if (o.deletion) {
                std::erase_if(impl_->deleted, [&](const Impl::DeletedRow& d) { return d.row.id == o.id; });
            } else if (Row* r = findRow(o.id)) {
                // Fields that were never assigned become Null, so they read the same but no longer
                // count as Empty.
                for (auto& v : r->values)
                    if (v.isEmpty()) v = Variant::null();
                r->dropOriginal();
                r->status = RowStatus::Unmodified;
                r->pending = false;
                ++applied;
            }
            continue;
        }
        // Cancel undoes the failed change locally: a deletion's row returns to its old index,
        // clamped to the end, and becomes visible again.
        if (o.action == ReconcileAction::Cancel) {
            if (o.deletion) {
                auto it = std::find_if(impl_->deleted.begin(), impl_->deleted.end(),
                                       [&](const Impl::DeletedRow& d) { return d.row.id == o.id; });
                if (it != impl_->deleted.end()) {
                    std::size_t at = std::min(it->position, impl_->rows.size());
                    Row back = std::move(it->row);
                    impl_->deleted.erase(it);
                    // The cursor shifts down with the row it pointed at, so it stays on the same
                    // row.
                    if (impl_->cur && *impl_->cur >= at) ++*impl_->cur;
                    // A row modified before its deletion returns still modified and pending again.
                    if (back.status != RowStatus::Unmodified) impl_->markPending(back);
                    moved = true;
                    impl_->rows.insert(impl_->rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(back));
                }
            } else if (Row* r = findRow(o.id)) {
                impl_->unmarkPending(*r);
                // A cancelled insert takes its row out; the cursor follows the rows that move up,
                // or is cleared if it was on that row.
                if (r->status == RowStatus::Inserted) {
                    std::size_t at = static_cast<std::size_t>(r - impl_->rows.data());
                    moved = true;
                    impl_->rows.erase(impl_->rows.begin() + static_cast<std::ptrdiff_t>(at));
                    if (impl_->cur && *impl_->cur == at) impl_->cur.reset();
                    else if (impl_->cur && *impl_->cur > at) --*impl_->cur;
                } else {
                    // A cancelled modification restores the values as read, and the row is no
                    // longer pending.
                    if (!r->original.empty()) r->values = r->original;
                    r->dropOriginal();
                    r->status = RowStatus::Unmodified;
                }
            }
        } else if (o.action == ReconcileAction::Correct && !o.deletion) {
            if (Row* r = findRow(o.id))
                for (std::size_t i = 0; i < o.error.newValues.size() && i < r->values.size(); ++i)
                    if (!o.error.newValues[i].isEmpty()) {
                        r->keepOriginal();
                        r->values[i] = convertTo(fields_[i].type, o.error.newValues[i]);
                    }
        }
    }
    // The applied rows leave the list in one pass.
    if (applied > 0) {
        // Rows are looked up again when rows have moved or the id was not in the snapshot, for
        // example a deleted row put back by Cancel.
        std::erase_if(impl_->pending, [&](std::uint64_t id) {
            const auto it = pendingAt.find(id);
            if (it == pendingAt.end() || moved) {
                const auto at = impl_->positionOf(id);
                return !at || !impl_->rows[*at].pending;
            }
            return !impl_->rows[it->second].pending;
        });
    }
    // A cursor lost to removals, or now on a row the filter hides, goes to the first visible row.
    if (!impl_->cur || *impl_->cur >= impl_->rows.size() || !passes(*impl_->cur)) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < impl_->rows.size() && !found; ++i)
            if (passes(i)) found = i;
        impl_->eof = impl_->bof = !found;
        moveTo(found);
    }
    notify({ChangeKind::Reset});
    return errors;
}

const std::string& ClientDataSet::lastApplyError() const { return impl_->lastError; }

// Order matters: inserted rows go first, so the saved positions of deleted rows refer to the rows
// as they were before the inserts.
void ClientDataSet::CancelUpdates() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
    // 0 is never a row id, so with no current row no row matches.
    std::uint64_t curId = impl_->cur ? impl_->rows[*impl_->cur].id : 0;
    std::erase_if(impl_->rows, [](const Row& r) { return r.status == RowStatus::Inserted; });
    for (Row& r : impl_->rows)
        if (r.status == RowStatus::Modified) {
            if (!r.original.empty()) r.values = r.original;
            r.dropOriginal();
            r.status = RowStatus::Unmodified;
        }
    // Deleted rows go back where they were, most recent deletion last undone first.
    for (auto it = impl_->deleted.rbegin(); it != impl_->deleted.rend(); ++it) {
        std::size_t at = std::min(it->position, impl_->rows.size());
        impl_->rows.insert(impl_->rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(it->row));
    }
    impl_->deleted.clear();
    impl_->resetPending();
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < impl_->rows.size(); ++i)
        if (impl_->rows[i].id == curId && passes(i)) found = i;
    for (std::size_t i = 0; i < impl_->rows.size() && !found; ++i)
        if (passes(i)) found = i;
    impl_->eof = impl_->bof = !found;
    // Cleared so that moveTo always reports the final position, even when the index did not
    // change.
    impl_->cur.reset();
    moveTo(found);
    notify({ChangeKind::Reset});
}

// Calls nest: each DisableControls needs its own EnableControls.
void ClientDataSet::DisableControls() { ++disableCount_; }

void ClientDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    // Whatever was suppressed in between is replayed as a single Reset, and only if something was
    // suppressed.
    if (--disableCount_ == 0 && pendingReset_) {
        pendingReset_ = false;
        notify({ChangeKind::Reset});
    }
}

int ClientDataSet::subscribe(std::function<void(const Change&)> observer) {
    int id = impl_->nextObserver++;
    impl_->observers[id] = std::move(observer);
    return id;
}

void ClientDataSet::unsubscribe(int id) { impl_->observers.erase(id); }

// While controls are disabled, each change only records that a Reset is owed.
void ClientDataSet::notify(const Change& change) {
    if (disableCount_ > 0) {
        pendingReset_ = true;
        return;
    }
    auto copy = impl_->observers;  // an observer may unsubscribe while notified
    for (auto& [id, fn] : copy)
        if (fn) fn(change);
}

std::size_t ClientDataSet::rowCount() const { return Active() ? impl_->rows.size() : 0; }

// Indexes are checked with at, so a bad row or field throws std::out_of_range instead of reading
// past the end.
const Variant& ClientDataSet::rowValue(std::size_t row, int field) const {
    const Variant& v = impl_->rows.at(row).values.at(static_cast<std::size_t>(field));
    return v.isEmpty() ? nullVariant() : v;
}

bool ClientDataSet::rowVisible(std::size_t row) const { return row < rowCount() && passes(row); }

std::optional<std::size_t> ClientDataSet::currentRow() const {
    return Active() ? impl_->cur : std::nullopt;
}

// Rows the filter hides count as not found, just like indexes past the end.
void ClientDataSet::gotoRow(std::size_t row) {
    requireBrowse("gotoRow");
    if (!rowVisible(row)) throw UserError("Record not found");
    impl_->eof = impl_->bof = false;
    moveTo(row);
}

// The flags replace those the field had, and the field stops being required, so Post no longer
// checks it.
void SetFlagField(ClientDataSet& ds, const std::vector<std::string>& fields, ProviderFlags flags) {
    for (const std::string& name : fields) {
        Field& f = ds.fieldByName(name);
        f.providerFlags = flags;
        f.required = false;
    }
}

// Key fields gain update, where and key flags on top of their own. Every other field loses only
// pfInWhere: a field with pfInUpdate | pfInWhere keeps pfInUpdate.
void SetFlagKey(ClientDataSet& ds, const std::vector<std::string>& keyFields) {
    for (Field& f : ds.fields()) {
        bool isKey = std::any_of(keyFields.begin(), keyFields.end(),
                                 [&](const std::string& k) { return equalsIgnoreCase(k, f.name); });
        if (isKey)
            f.providerFlags |= pfInUpdate | pfInWhere | pfInKey;
        else
            f.providerFlags &= ~static_cast<ProviderFlags>(pfInWhere);
    }
}

}  // namespace cob::db
