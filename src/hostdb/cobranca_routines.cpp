// Collection routines of the host: ZELTA.SO_NUMERO, the instruction code
// translation of ZELTA_FIN.PKG_INSTRUCAO_COBRANCA and the open value of a
// receivable (ZELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/errors.h"
#include "hostdb/routines.h"

namespace cob::hostdb::detail {

void createFunction(sqlite3* db, const char* name, int args, void* user,
                    void (*fn)(sqlite3_context*, int, sqlite3_value**), void (*destroy)(void*),
                    bool deterministic) {
    // SQLite may factor calls to deterministic functions out of a statement and use them in
    // indexes; SO_NUMERO is registered this way.
    int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db, name, args, flags, user, fn, nullptr, nullptr, destroy);
    if (rc != SQLITE_OK)
        throw DatabaseError(std::string("cannot register the host routine ") + name + ": " + sqlite3_errmsg(db));
}

namespace {

// Guards kept(), which every connection's Sentencas share: usa adds to it, the destructor removes
// from it and releaseStatements walks it.
std::mutex& keptMutex() {
    static std::mutex m;
    return m;
}
// Records which Sentencas hold statements prepared on each connection, so releaseStatements can
// finalize them all for that connection. It is a multimap because one connection can have several.
std::unordered_multimap<sqlite3*, Sentencas*>& kept() {
    static std::unordered_multimap<sqlite3*, Sentencas*> k;
    return k;
}

}  // namespace

// A borrowed cached statement is reset and unbound, so the next usa finds it idle and clean. One
// prepared only for this use is finalized. An Uso from a failed usa holds null and does nothing.
Sentencas::Uso::~Uso() {
    if (!st_) return;
    if (propria_) {
        sqlite3_finalize(st_);
        return;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

// Finalizes its statements, then removes its own single entry from kept() under the lock. If db_
// is null, it was never added.
Sentencas::~Sentencas() {
    finaliza();
    if (!db_) return;
    std::lock_guard<std::mutex> lock(keptMutex());
    auto [b, e] = kept().equal_range(db_);
    for (auto it = b; it != e; ++it)
        if (it->second == this) {
            kept().erase(it);
            break;
        }
}

// Finalizes every cached statement and empties the cache. The object stays registered, so a later
// usa prepares afresh.
void Sentencas::finaliza() {
    for (auto& [sql, st] : guardadas_) sqlite3_finalize(st);
    guardadas_.clear();
}

// The first call ties this object to db and registers it; db_ keeps that first connection
// afterwards.
Sentencas::Uso Sentencas::usa(sqlite3* db, const char* sql) {
    if (!db_) {
        db_ = db;
        std::lock_guard<std::mutex> lock(keptMutex());
        kept().emplace(db, this);
    }
    // operator[] inserts a null slot for a text not seen before, so the failure path below must
    // erase it.
    sqlite3_stmt*& guardada = guardadas_[sql];
    // An idle cached statement is lent out, and its Uso resets it when done.
    if (guardada && !sqlite3_stmt_busy(guardada)) return Uso(guardada, false);
    sqlite3_stmt* st = nullptr;
    // A new text is prepared as persistent because it stays cached; a second copy for a busy
    // statement is prepared plainly. On failure an empty Uso is returned, and the caller reads the
    // error from the connection.
    if (sqlite3_prepare_v3(db, sql, -1, guardada ? 0 : SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        if (!guardada) guardadas_.erase(sql);
        return Uso(nullptr, true);
    }
    // A routine that runs again while its statement is stepping gets one of its own.
    if (guardada) return Uso(st, true);
    // First preparation of this text: the statement goes into the cache and the Uso only borrows
    // it.
    guardada = st;
    return Uso(st, false);
}

// Finalizes every statement held for db by any Sentencas; each stays registered with an empty
// cache.
void releaseStatements(sqlite3* db) {
    std::lock_guard<std::mutex> lock(keptMutex());
    auto [b, e] = kept().equal_range(db);
    for (auto it = b; it != e; ++it) it->second->finaliza();
}

std::optional<std::string> textArg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return std::nullopt;
    const unsigned char* t = sqlite3_value_text(v);
    // sqlite3_value_bytes is called after sqlite3_value_text, so it counts the UTF-8 bytes. Null
    // gives nullopt, which stays distinct from empty text.
    return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

std::optional<double> numberArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            return std::nullopt;
        // Text or blob must be a whole number after spaces and tabs are trimmed. " 12.5 " gives
        // 12.5; "12a" or blank text gives nullopt.
        default: {
            std::string t = textArg(v).value_or("");
            std::size_t b = t.find_first_not_of(" \t");
            std::size_t e = t.find_last_not_of(" \t");
            if (b == std::string::npos) return std::nullopt;
            t = t.substr(b, e - b + 1);
            char* end = nullptr;
            double d = std::strtod(t.c_str(), &end);
            // end still at the start means nothing parsed; end before the terminator means
            // trailing characters.
            if (end == t.c_str() || *end != '\0') return std::nullopt;
            return d;
        }
    }
}

// Keeps ASCII digits in order: "12.345-6" gives "123456".
std::string digitsOf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

namespace {

// ZELTA.SO_NUMERO(text): the digits of the text; null when it has none.
void soNumero(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null input and digit-free text both give SQL null, never an empty string.
    auto t = textArg(argv[0]);
    std::string d = t ? digitsOf(*t) : std::string();
    if (d.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, d.c_str(), static_cast<int>(d.size()), SQLITE_TRANSIENT);
}

// The collection routines' statements of one connection.
struct Rotinas {
    // Counts the registered functions that hold this object as user data; each one's destroy
    // callback drops one.
    int references = 0;
    Sentencas sentencas;
};

void releaseRotinas(void* p) {
    auto* r = static_cast<Rotinas*>(p);
    // The last release deletes the shared statement cache.
    if (--r->references == 0) delete r;
}

// Runs a one-value query with numeric parameters; the first column of the
// first row, or null.
void singleValue(sqlite3_context* ctx, const char* sql, std::initializer_list<double> params) {
    // Uses the connection running the calling SQL and the statement cache shared by the routines
    // registered together.
    sqlite3* db = sqlite3_context_db_handle(ctx);
    auto uso = static_cast<Rotinas*>(sqlite3_user_data(ctx))->sentencas.usa(db, sql);
    // A failed prepare becomes the function's error, carrying the connection's message.
    if (!uso) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_stmt* st = uso.get();
    int i = 1;
    for (double p : params) {
        // Placeholders are numbered from 1 to match ?1 and ?2. Whole numbers below 9e15 in size
        // bind as integers, so 42.0 binds as 42 while 42.5 binds as a double.
        if (p == std::floor(p) && std::fabs(p) < 9e15)
            sqlite3_bind_int64(st, i++, static_cast<sqlite3_int64>(p));
        else
            sqlite3_bind_double(st, i++, p);
    }
    // Only the first row is read. sqlite3_result_value copies the column before the Uso resets the
    // statement.
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    else if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

// ZELTA_FIN.PKG_INSTRUCAO_COBRANCA.TROCA_INSTRUCAO_COBRANCA(bank, code, direction):
// "RET" turns a bank's return occurrence into the host's instruction (only
// host instructions that are return occurrences count, since banks reuse the
// same numbers for remittance instructions); "REM" turns a host remittance
// instruction into the bank's code. Null when there is none.
void trocaInstrucaoCobranca(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto banco = numberArg(argv[0]);
    auto codigo = numberArg(argv[1]);
    auto direcao = textArg(argv[2]);
    // A null or non-numeric bank or code, or a null direction, gives SQL null without any query.
    if (!banco || !codigo || !direcao) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string d;
    // Spaces are dropped and letters upper-cased, so " ret " and "r e t" both match RET.
    for (char c : *direcao)
        if (c != ' ') d += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // When a bank code maps to several host instructions, RET takes the lowest; REM takes
    // whichever row SQLite returns first.
    if (d == "RET") {
        singleValue(ctx,
                    "SELECT IB.CODIGO_INSTRUCAO_COBRANCA FROM ZELTA_FIN__INSTRUCAO_BANCO IB, "
                    "ZELTA_FIN__INSTRUCAO_COBRANCA IC "
                    "WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA "
                    "AND IFNULL(IC.GERA_REMESSA, 0) = 0 AND IB.CODIGO_BANCO = ?1 AND IB.CODIGO_INSTRUCAO = ?2 "
                    "ORDER BY IB.CODIGO_INSTRUCAO_COBRANCA LIMIT 1",
                    {*banco, *codigo});
    } else if (d == "REM") {
        singleValue(ctx,
                    "SELECT IB.CODIGO_INSTRUCAO FROM ZELTA_FIN__INSTRUCAO_BANCO IB, "
                    "ZELTA_FIN__INSTRUCAO_COBRANCA IC "
                    "WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA "
                    "AND IC.GERA_REMESSA = 1 AND IB.CODIGO_BANCO = ?1 AND IB.CODIGO_INSTRUCAO_COBRANCA = ?2 "
                    "LIMIT 1",
                    {*banco, *codigo});
    } else {
        // Any other direction, including empty text, fails the calling statement with this
        // message.
        sqlite3_result_error(ctx, "ORA-20002: Tipo de troca de instrução inválido; use REM ou RET.", -1);
    }
}

// ZELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(title): the title's value less the
// gross amount its title and invoice receipts settled. Null for an unknown title.
void valorAberto(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A null or non-numeric title gives null here; an unknown title gives null through
    // singleValue's no-row case.
    auto titulo = numberArg(argv[0]);
    if (!titulo) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both receipt sums count as 0 when there are none, and the result is rounded to two decimals.
    // Value 100 with title receipts 30 and 20 and an invoice receipt 10 gives 40.
    singleValue(ctx,
                "SELECT ROUND(T.VALOR "
                "- (SELECT IFNULL(SUM(R.VALOR_BRUTO), 0) FROM ZELTA_FIN__RECEBIMENTO_TITULO R "
                "   WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) "
                "- (SELECT IFNULL(SUM(F.VALOR_BRUTO), 0) FROM ZELTA_FIN__RECEBIMENTO_FATURA F "
                "   WHERE F.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), 2) "
                "FROM ZELTA_FIN__TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = ?1",
                {*titulo});
}

}  // namespace

// SO_NUMERO needs no state. The two lookup routines share one Rotinas, whose count starts at zero
// and rises once per registration.
void registerCobrancaRoutines(sqlite3* db) {
    createFunction(db, "ZELTA__SO_NUMERO", 1, nullptr, soNumero, nullptr, true);
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Entry entries[] = {
        {"ZELTA_FIN__PKG_INSTRUCAO_COBRANCA__TROCA_INSTRUCAO_COBRANCA", 3, trocaInstrucaoCobranca},
        {"ZELTA_FIN__PKG_TITULO_RECEBER__VALOR_ABERTO", 1, valorAberto},
    };
    // SQLite releases each registration's reference when that function is replaced or the
    // connection closes, so the object lives until every one is gone. If a registration throws,
    // the loop stops, and references already taken keep the object alive.
    auto* r = new Rotinas;
    for (const Entry& e : entries) {
        ++r->references;
        // On failure SQLite has already released this reference.
        createFunction(db, e.name, e.args, r, e.fn, releaseRotinas);
    }
}

}  // namespace cob::hostdb::detail
