/*
 * Query holds a statement text, its named parameters and a cursor from the connection's backend.
 * setSql tokenizes the text, with results cached per text, and rebuilds the parameter list,
 * keeping values already bound under the same name in any case. open and execSql first run the
 * connection's statement hook, then pass the text and parameters to a cursor; a new cursor is
 * taken whenever the backend's serial changes. Field reads come from the cursor's current row and
 * give null once past the end, and firstValue, anyRow and execute bind a name-to-Variant list and
 * run a statement once.
 */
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

namespace {
const std::vector<FieldInfo> kNoFields;

// The parameter names of a statement text, remembered per text: a query that
// switches between a few statements row after row tokenizes each only once.
// Texts that do not tokenize are not remembered (they fail when they run).
std::shared_ptr<const std::vector<std::string>> parameterNamesOf(const std::string& sql) {
    // The cache is shared by every Query in every thread. The lock is released while tokenizing,
    // so two threads may tokenize the same text at once; emplace then keeps whichever entry
    // arrived first.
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
    if (cursor_) cursor_->close();
}

// The query is closed even when the text is unchanged; an unchanged text then returns early,
// keeping its parameters and cursor.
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
    // Values carry over by name, ignoring case. With old parameters :A bound to 5 and a new text
    // using :a and :b, :a takes 5 under its new spelling and :b starts unbound.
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
    if (cursor_) cursor_->forget();
}

// An unknown name throws, so bindAll fails when the list names a parameter the statement lacks.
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

// The hook sees each text before it runs, and any throw stops the statement. Non-DatabaseError
// exceptions are rethrown as DatabaseError, using what() when one exists and "Statement failed"
// otherwise.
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

Cursor& Query::cursorOn(Backend& b) {
    // A cursor belongs to the backend that made it; a reopened connection has a new one.
    if (!cursor_ || cursorBackend_ != b.serial()) {
        // The old cursor is closed before it is replaced.
        if (cursor_) cursor_->close();
        cursor_ = b.cursor();
        cursorBackend_ = b.serial();
    }
    return *cursor_;
}

void Query::open() {
    // An already open query is not rerun, so new parameter values take effect only after close.
    if (active()) return;
    Backend& b = c_.backend();
    runHook(c_, sql_);
    cursorOn(b).open(sql_, params_);
}

void Query::next() {
    if (cursor_) cursor_->next();
}

long Query::execSql() {
    // Any open result set is closed before the statement executes.
    close();
    Backend& b = c_.backend();
    runHook(c_, sql_);
    return cursorOn(b).execute(sql_, params_);
}

void Query::close() {
    if (cursor_) cursor_->close();
}

bool Query::active() const { return cursor_ && cursor_->isOpen(); }

// No cursor, or a closed one, also counts as end of data.
bool Query::eof() const { return !cursor_ || !cursor_->isOpen() || cursor_->atEnd(); }

const std::vector<FieldInfo>& Query::fields() const {
    if (!active() || !cursor_->fields()) return kNoFields;
    return *cursor_->fields();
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

// The index is checked against the current row's size rather than against fields(). At the end the
// shared static null is returned, so the reference stays valid.
const Variant& Query::field(int index) const {
    if (!active() || index < 0 || static_cast<std::size_t>(index) >= cursor_->row().size())
        throw cob::DatabaseError("Field index out of range");
    if (cursor_->atEnd()) return nullVariant();
    return cursor_->row()[static_cast<std::size_t>(index)];
}

// ------------------------------------------------------------ one-shot statements

namespace {
void bindAll(Query& q, const Parametros& params) {
    for (const auto& [name, value] : params) q.param(name).setVariant(value);
}
}  // namespace

Variant firstValue(Connection& c, const std::string& sql, const Parametros& params) {
    Query q(c);
    q.setSql(sql);
    bindAll(q, params);
    q.open();
    // A statement that returns rows but no columns throws from field(0) instead of returning null.
    return q.eof() ? Variant::null() : q.field(0);
}

bool anyRow(Connection& c, const std::string& sql, const Parametros& params) {
    Query q(c);
    q.setSql(sql);
    bindAll(q, params);
    q.open();
    return !q.eof();
}

long execute(Connection& c, const std::string& sql, const Parametros& params) {
    Query q(c);
    q.setSql(sql);
    bindAll(q, params);
    return q.execSql();
}

}  // namespace cob::db
