#include <strings.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/errors.h"
#include "db/backend.h"
#include "db/connection.h"
#include "db/oracle_dialect.h"

namespace cob::db {

// ------------------------------------------------------------ Param

void Param::setInteger(std::int64_t v) {
    type = ParamType::Integer;
    value = Variant(v);
}
void Param::setFloat(double v) {
    type = ParamType::Float;
    value = Variant(v);
}
void Param::setText(const std::string& v) {
    type = ParamType::Text;
    value = Variant(v);
}
void Param::setDateTime(cob::DateTime v) {
    type = ParamType::DateTime;
    value = Variant(v);
}
void Param::setBlob(const std::string& bytes) {
    type = ParamType::Blob;
    value = Variant(bytes);
}
void Param::setNull() {
    type = ParamType::Null;
    value = Variant::null();
}
void Param::setVariant(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
        setNull();
        break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        type = ParamType::Float;
        value = Variant(v.toDouble());
        break;
    case VarType::Boolean:
        setInteger(v.toBool() ? 1 : 0);
        break;
    case VarType::String:
        type = ParamType::Text;
        value = v;
        break;
    case VarType::DateTime:
        type = ParamType::DateTime;
        value = v;
        break;
    default:  // the integers
        type = ParamType::Integer;
        value = v;
        break;
    }
}

// ------------------------------------------------------------ Query

struct Query::Cursor {
    Backend* backend = nullptr;
    std::shared_ptr<StatementEntry> entry;
    sqlite3_stmt* stmt = nullptr;
    bool own = false;  // a private statement: the cached one was in use
    bool open = false;
    bool eof = true;
    const std::vector<FieldInfo>* fields = nullptr;
    std::vector<FieldInfo> ownFields;
    // Every row is read at open and the statement released at once: a cursor
    // left open would keep the connection in a read transaction, and a write
    // that followed could then neither wait for another process's lock nor
    // take it once that process had committed.
    std::vector<std::vector<Variant>> rows;
    std::size_t pos = 0;
    std::vector<Variant> noRow;

    void releaseStatement() {
        if (stmt) {
            if (own) {
                sqlite3_finalize(stmt);
            } else if (entry && !entry->dead) {
                sqlite3_reset(stmt);
                entry->busy = false;
            }
        }
        stmt = nullptr;
        own = false;
    }

    void release() {
        rows.clear();
        pos = 0;
        if (stmt) {
            if (own) {
                sqlite3_finalize(stmt);
            } else if (entry && !entry->dead) {
                sqlite3_reset(stmt);
                entry->busy = false;
            }
        }
        stmt = nullptr;
        own = false;
        open = false;
        eof = true;
    }

    void take() {
        if (!entry->busy && entry->stmt) {
            stmt = entry->stmt;
            entry->busy = true;
            own = false;
        } else {
            stmt = backend->prepare(entry->tr.sql);
            own = true;
        }
    }
};

namespace {
const std::vector<FieldInfo> kNoFields;

// The parameter names of a statement text, remembered per text: a query that
// switches between a few statements row after row tokenizes each only once.
// Texts that do not tokenize are not remembered (they fail when they run).
std::shared_ptr<const std::vector<std::string>> parameterNamesOf(const std::string& sql) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const std::vector<std::string>>> known;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = known.find(sql); it != known.end()) return it->second;
    }
    auto names = std::make_shared<const std::vector<std::string>>(oracle::parameterNames(sql));
    std::lock_guard<std::mutex> lock(mutex);
    // Statements built with literals could grow it without end: start over past a bound.
    if (known.size() >= 2048) known.clear();
    known.emplace(sql, names);
    return names;
}

const Variant& nullVariant() {
    static const Variant v = Variant::null();
    return v;
}
}  // namespace

Query::Query(Connection& c) : c_(c) {}
Query::~Query() {
    if (cursor_) cursor_->release();
}

void Query::setSql(std::string sql) {
    close();
    if (sql == sql_) return;
    std::shared_ptr<const std::vector<std::string>> names;
    try {
        names = parameterNamesOf(sql);
    } catch (const cob::DatabaseError&) {
        // A text that does not tokenize fails when it runs, with the same message.
    }
    static const std::vector<std::string> none;
    const std::vector<std::string>& list = names ? *names : none;
    std::vector<Param> next;
    next.reserve(list.size());
    for (const auto& n : list) {
        Param p;
        for (auto& old : params_) {
            if (strcasecmp(old.name.c_str(), n.c_str()) == 0) {
                p = old;
                break;
            }
        }
        p.name = n;
        next.push_back(std::move(p));
    }
    params_ = std::move(next);
    sql_ = std::move(sql);
    if (cursor_) cursor_->entry.reset();
}

Param& Query::param(const std::string& name) {
    for (auto& p : params_)
        if (strcasecmp(p.name.c_str(), name.c_str()) == 0) return p;
    throw cob::DatabaseError("Parameter '" + name + "' not found");
}

bool Query::hasParam(const std::string& name) const {
    for (auto& p : params_)
        if (strcasecmp(p.name.c_str(), name.c_str()) == 0) return true;
    return false;
}

namespace {

void runHook(Connection& c, const std::string& sql) {
    if (!c.statementHook) return;
    try {
        c.statementHook(sql);
    } catch (const cob::DatabaseError&) {
        throw;
    } catch (const std::exception& e) {
        throw cob::DatabaseError(e.what());
    } catch (...) {
        throw cob::DatabaseError("Statement failed");
    }
}

}  // namespace

void Query::open() {
    if (active()) return;
    Backend& b = c_.backend();
    runHook(c_, sql_);
    if (!cursor_) cursor_ = std::make_unique<Cursor>();
    Cursor& cur = *cursor_;
    if (!cur.entry || cur.entry->dead || cur.backend != &b) {
        cur.backend = &b;
        cur.entry.reset();
        cur.entry = b.entry(sql_);
    }
    StatementEntry& e = *cur.entry;
    if (e.tr.kind != oracle::Translation::Kind::Statement) throw cob::DatabaseError("Cursor not returned from Query");
    cur.take();
    try {
        if (sqlite3_column_count(cur.stmt) == 0) throw cob::DatabaseError("Cursor not returned from Query");
        int n = sqlite3_bind_parameter_count(cur.stmt);
        for (std::size_t i = 0; i < params_.size() && static_cast<int>(i) < n; ++i)
            bindParam(b, cur.stmt, static_cast<int>(i) + 1, params_[i]);
        b.describe(e, cur.stmt);
        cur.fields = nullptr;
        cur.rows.clear();
        cur.pos = 0;
        cur.noRow.assign(e.kinds.size(), Variant::null());
        int rc;
        while ((rc = sqlite3_step(cur.stmt)) == SQLITE_ROW) {
            std::vector<Variant> row(e.kinds.size());
            for (std::size_t i = 0; i < e.kinds.size(); ++i)
                row[i] = readColumn(cur.stmt, static_cast<int>(i), e.kinds[i]);
            cur.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) b.raise(rc);
        cur.releaseStatement();
        cur.open = true;
        cur.eof = cur.rows.empty();
        if (e.hasAuto) {
            cur.ownFields = e.fields;
            for (std::size_t i = 0; i < e.kinds.size(); ++i) {
                if (e.kinds[i] != ColumnKind::Auto) continue;
                VarType t = cur.eof ? VarType::String : cur.rows[0][i].type();
                cur.ownFields[i].type = t == VarType::Null ? VarType::String : t;
            }
            cur.fields = &cur.ownFields;
        } else {
            cur.fields = &e.fields;
        }
    } catch (...) {
        cur.release();
        throw;
    }
}

void Query::next() {
    if (!cursor_) return;
    Cursor& cur = *cursor_;
    if (!cur.open || cur.eof) return;
    if (++cur.pos >= cur.rows.size()) cur.eof = true;
}

long Query::execSql() {
    close();
    Backend& b = c_.backend();
    runHook(c_, sql_);
    if (!cursor_) cursor_ = std::make_unique<Cursor>();
    Cursor& cur = *cursor_;
    if (!cur.entry || cur.entry->dead || cur.backend != &b) {
        cur.backend = &b;
        cur.entry.reset();
        cur.entry = b.entry(sql_);
    }
    if (cur.entry->tr.kind == oracle::Translation::Kind::Block) {
        auto keep = cur.entry;  // the block's translation outlives any eviction while it runs
        return b.runBlock(keep->tr, params_);
    }
    cur.take();
    long changes = 0;
    try {
        int n = sqlite3_bind_parameter_count(cur.stmt);
        for (std::size_t i = 0; i < params_.size() && static_cast<int>(i) < n; ++i)
            bindParam(b, cur.stmt, static_cast<int>(i) + 1, params_[i]);
        int rc;
        while ((rc = sqlite3_step(cur.stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) b.raise(rc);
        if (sqlite3_column_count(cur.stmt) == 0) changes = sqlite3_changes(b.handle());
    } catch (...) {
        cur.release();
        throw;
    }
    cur.release();
    return changes;
}

void Query::close() {
    if (cursor_) cursor_->release();
}

bool Query::active() const { return cursor_ && cursor_->open; }

bool Query::eof() const { return !cursor_ || !cursor_->open || cursor_->eof; }

const std::vector<FieldInfo>& Query::fields() const {
    if (!active() || !cursor_->fields) return kNoFields;
    return *cursor_->fields;
}

int Query::fieldIndex(const std::string& name) const {
    const auto& f = fields();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (strcasecmp(f[i].name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

const Variant& Query::field(const std::string& name) const {
    int i = fieldIndex(name);
    if (i < 0) throw cob::DatabaseError("Field '" + name + "' not found");
    return field(i);
}

const Variant& Query::field(int index) const {
    if (!active() || index < 0 || static_cast<std::size_t>(index) >= cursor_->noRow.size())
        throw cob::DatabaseError("Field index out of range");
    if (cursor_->eof) return nullVariant();
    return cursor_->rows[cursor_->pos][static_cast<std::size_t>(index)];
}

}  // namespace cob::db
