// ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO(account, title,
// portfolio): the return routing of an account, as a table-valued function.
//
// It always yields exactly one row. The portfolio is the one given, or, when
// it is 0 or null, the portfolio of the title's collection species. The
// account's routing for that portfolio wins over its routing for any
// portfolio; without routing the columns are null (callers fall back to the
// company parameters) and CODIGO_CARTEIRA is the portfolio used.
#include <array>
#include <cstring>
#include <new>
#include <string>

#include "core/errors.h"
#include "hostdb/routines.h"

namespace cob::hostdb::detail {
namespace {

enum Column {
    SequencialContaLiquidacao,
    CodigoHistoricoBancario,
    CodigoTipoBaixa,
    CodigoCarteira,
    ArgConta,  // hidden: the arguments
    ArgTitulo,
    ArgCarteira,
    ColumnCount
};
constexpr int FirstArgument = ArgConta;
constexpr int ArgumentCount = ColumnCount - FirstArgument;

struct Table {
    sqlite3_vtab base;
    sqlite3* db;
    Sentencas sentencas;  // left for the one who closes the handle
};

struct Cursor {
    sqlite3_vtab_cursor base;
    std::array<sqlite3_value*, 4> values{};  // the row; null pointer = NULL
    bool eof = true;

    void clear() {
        for (auto& v : values) {
            sqlite3_value_free(v);
            v = nullptr;
        }
    }
};

int xConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
    int rc = sqlite3_declare_vtab(db,
                                  "CREATE TABLE x(SEQUENCIAL_CONTA_LIQUIDACAO NUMBER(10,0), "
                                  "CODIGO_HISTORICO_BANCARIO NUMBER(6,0), CODIGO_TIPO_BAIXA NUMBER(4,0), "
                                  "CODIGO_CARTEIRA NUMBER(5,0), P_SEQUENCIAL_CONTA_CORRENTE HIDDEN, "
                                  "P_SEQUENCIAL_TITULO_RECEBER HIDDEN, P_CARTEIRA_BANCO HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    auto* t = new (std::nothrow) Table{};
    if (!t) return SQLITE_NOMEM;
    t->db = db;
    *out = &t->base;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab* vtab) {
    delete reinterpret_cast<Table*>(vtab);
    return SQLITE_OK;
}

// Each argument given is an equality constraint on its hidden column; the
// plan passes them to xFilter in argument order, and idxNum says which came.
int xBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    int slot[ArgumentCount] = {-1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        int arg = c.iColumn - FirstArgument;
        if (arg < 0 || arg >= ArgumentCount) continue;
        if (c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (!c.usable) return SQLITE_CONSTRAINT;  // wait for a plan that can supply it
        slot[arg] = i;
    }
    int next = 1, mask = 0;
    for (int arg = 0; arg < ArgumentCount; ++arg) {
        if (slot[arg] < 0) continue;
        info->aConstraintUsage[slot[arg]].argvIndex = next++;
        info->aConstraintUsage[slot[arg]].omit = 1;
        mask |= 1 << arg;
    }
    info->idxNum = mask;
    info->estimatedCost = 1.0;
    info->estimatedRows = 1;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto* c = new (std::nothrow) Cursor{};
    if (!c) return SQLITE_NOMEM;
    *out = &c->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor* cur) {
    auto* c = reinterpret_cast<Cursor*>(cur);
    c->clear();
    delete c;
    return SQLITE_OK;
}

void bindArgument(sqlite3_stmt* st, int index, sqlite3_value* v) {
    if (v)
        sqlite3_bind_value(st, index, v);
    else
        sqlite3_bind_null(st, index);
}

int failWith(sqlite3_vtab_cursor* cur, sqlite3* db) {
    sqlite3_free(cur->pVtab->zErrMsg);
    cur->pVtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(db));
    return SQLITE_ERROR;
}

int xFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<Cursor*>(cur);
    sqlite3* db = reinterpret_cast<Table*>(cur->pVtab)->db;
    c->clear();
    c->eof = false;

    sqlite3_value* args[ArgumentCount] = {nullptr, nullptr, nullptr};
    for (int arg = 0, next = 0; arg < ArgumentCount; ++arg)
        if ((idxNum & (1 << arg)) && next < argc) args[arg] = argv[next++];

    // The portfolio: the one given when above 0, else the title species'.
    static const char* const portfolioSql =
        "SELECT CASE WHEN IFNULL(?1, 0) > 0 THEN ?1 ELSE "
        "(SELECT E.CODIGO_CARTEIRA FROM ZELTA_FIN__TITULO_RECEBER T, ZELTA_FIN__ESPECIE_COBRANCA E "
        " WHERE T.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA AND T.SEQUENCIAL_TITULO_RECEBER = ?2) END";
    static const char* const routingSql =
        "SELECT SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO_BANCARIO, CODIGO_TIPO_BAIXA, CODIGO_CARTEIRA "
        "FROM ZELTA_FIN__CONTA_CORRENTE_RETORNO "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = ?1 AND (CODIGO_CARTEIRA = ?2 OR CODIGO_CARTEIRA IS NULL) "
        "ORDER BY CODIGO_CARTEIRA IS NULL LIMIT 1";
    Sentencas& sentencas = reinterpret_cast<Table*>(cur->pVtab)->sentencas;
    sqlite3_value* portfolio = nullptr;
    {
        auto uso = sentencas.usa(db, portfolioSql);
        if (!uso) return failWith(cur, db);
        bindArgument(uso.get(), 1, args[ArgCarteira - FirstArgument]);
        bindArgument(uso.get(), 2, args[ArgTitulo - FirstArgument]);
        if (sqlite3_step(uso.get()) != SQLITE_ROW) return failWith(cur, db);
        portfolio = sqlite3_value_dup(sqlite3_column_value(uso.get(), 0));
    }

    auto uso = sentencas.usa(db, routingSql);
    if (!uso) {
        sqlite3_value_free(portfolio);
        return failWith(cur, db);
    }
    sqlite3_stmt* st = uso.get();
    bindArgument(st, 1, args[ArgConta - FirstArgument]);
    bindArgument(st, 2, portfolio);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < 3; ++i) c->values[static_cast<std::size_t>(i)] = sqlite3_value_dup(sqlite3_column_value(st, i));
        if (sqlite3_column_type(st, 3) != SQLITE_NULL) {
            c->values[CodigoCarteira] = sqlite3_value_dup(sqlite3_column_value(st, 3));
            sqlite3_value_free(portfolio);
            portfolio = nullptr;
        }
    } else if (rc != SQLITE_DONE) {
        rc = failWith(cur, db);
        sqlite3_value_free(portfolio);
        return rc;
    }
    if (portfolio) c->values[CodigoCarteira] = portfolio;
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor* cur) {
    reinterpret_cast<Cursor*>(cur)->eof = true;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor* cur) { return reinterpret_cast<Cursor*>(cur)->eof ? 1 : 0; }

int xColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int column) {
    auto* c = reinterpret_cast<Cursor*>(cur);
    if (column >= 0 && column < FirstArgument && c->values[static_cast<std::size_t>(column)])
        sqlite3_result_value(ctx, c->values[static_cast<std::size_t>(column)]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid) {
    *rowid = 1;
    return SQLITE_OK;
}

sqlite3_module makeModule() {
    sqlite3_module m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = 0;
    m.xCreate = nullptr;  // eponymous only: no CREATE VIRTUAL TABLE
    m.xConnect = xConnect;
    m.xBestIndex = xBestIndex;
    m.xDisconnect = xDisconnect;
    m.xDestroy = nullptr;
    m.xOpen = xOpen;
    m.xClose = xClose;
    m.xFilter = xFilter;
    m.xNext = xNext;
    m.xEof = xEof;
    m.xColumn = xColumn;
    m.xRowid = xRowid;
    return m;
}

const sqlite3_module conta_corrente_retorno_module = makeModule();

}  // namespace

void registerContaCorrenteRetorno(sqlite3* db) {
    int rc = sqlite3_create_module_v2(db, "ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO",
                                      &conta_corrente_retorno_module, nullptr, nullptr);
    // SQLITE_MISUSE: the connection has the module already (routines installed twice).
    if (rc != SQLITE_OK && rc != SQLITE_MISUSE)
        throw DatabaseError(std::string("cannot register the account return routing: ") + sqlite3_errmsg(db));
}

}  // namespace cob::hostdb::detail
