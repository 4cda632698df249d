#pragma once
// Translation of the library's Oracle statements for a backend: one tokenizer
// and one set of rules, with a target per backend (SQLite or PostgreSQL).
//
// The SQLite target:
// Conventions the host stand-in relies on (do not change them):
//  - schemas ZELTA, ZELTA_FIN, ZELTA_FIS (and any ZELTA_xxx): SCHEMA.OBJ -> SCHEMA__OBJ and
//    SCHEMA.PKG.FUNC -> SCHEMA__PKG__FUNC, upper case; a three-part name is
//    always a function call ("()" added when the statement omits it);
//  - SCHEMA.SEQ.NEXTVAL -> cob_nextval('SCHEMA.SEQ'), .CURRVAL -> cob_currval(...);
//  - SET ROLE r IDENTIFIED BY p -> SELECT cob_set_role('R', 'p');
//  - TABLE(SCHEMA.PKG.F(args)) alias -> SCHEMA__PKG__F(args) alias (a table-valued function);
//  - dates travel as text 'YYYY-MM-DD HH:MM:SS';
//  - Oracle functions are registered under the prefix ora_ (ora_nvl, ora_to_char, ...);
//    +, - and || become ora_add, ora_sub and ora_concat so that date arithmetic
//    and Oracle's null rules hold.
//
// Named parameters (:name, :1) become SQLite's numbered parameters ?N, N being
// the position of the name among the statement's distinct names (case-insensitive).
// Anonymous PL/SQL blocks become a small program of SQLite statements (see Block).
//
// The PostgreSQL target keeps the same names (SCHEMA__OBJ, SCHEMA__PKG__FUNC,
// all in the database's search path) and differs where the server does:
//  - parameters are $N; the pieces of a PL/SQL block number their own
//    parameters from $1 (Step::slots says which slot each one is);
//  - sequences are the server's: SCHEMA.SEQ.NEXTVAL -> nextval('SCHEMA__SEQ');
//  - SET ROLE r IDENTIFIED BY p -> SELECT cob_set_role($1, $2), the role and
//    the password bound (Translation::fixedValues), never in the text;
//  - Oracle's functions where the server's differ live in the schema cob_ora
//    (db/postgres_oracle.sql): cob_ora.ora_add, cob_ora.ora_to_char, ...;
//    NVL is COALESCE and DECODE a CASE whose comparisons match null with null;
//  - a division divides numbers (Oracle has no integer division);
//  - ROWNUM over a join picks rows by ctid; a sub-select in FROM gets an alias;
//  - in CREATE TABLE and ALTER TABLE, Oracle's types become the server's
//    (NUMBER -> NUMERIC, VARCHAR2 -> VARCHAR, DATE -> TIMESTAMP(0), BLOB -> BYTEA).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cob::db::oracle {

enum class Target { Sqlite, Postgres };

// The statement's distinct parameter names as first written, in order of first
// appearance. Names inside literals and comments are not parameters.
std::vector<std::string> parameterNames(std::string_view sql);

struct Step;
using Steps = std::vector<Step>;

struct ExceptionHandler {
    std::vector<std::string> names;  // NO_DATA_FOUND, TOO_MANY_ROWS, INVALID_NUMBER, OTHERS, ...
    Steps steps;
};

// One statement of a PL/SQL block. Slots are the ?N numbers: 1..names are the
// block's parameters, higher ones its variables and loop columns.
struct Step {
    enum class Kind { Exec, ForLoop, If, Assign, SelectInto, Block };
    Kind kind = Kind::Exec;
    std::string sql;         // Exec, Assign ("SELECT expr"), SelectInto, ForLoop cursor
    std::vector<int> targets;  // Assign, SelectInto: slots receiving the values
    std::vector<std::pair<std::string, int>> loopColumns;  // ForLoop: column -> slot
    Steps body;              // ForLoop, Block
    std::vector<std::pair<std::string, Steps>> branches;  // If: condition select ("" = ELSE)
    std::vector<ExceptionHandler> handlers;  // Block
    // Postgres: the slot bound to each $k of sql, and of each branch's condition.
    std::vector<int> slots;
    std::vector<std::vector<int>> branchSlots;
};

struct Translation {
    enum class Kind { Statement, Block };
    Kind kind = Kind::Statement;
    std::vector<std::string> paramNames;
    std::string sql;    // Statement: the SQLite text
    Steps steps;        // Block
    int slotCount = 0;  // Block: parameters + variables + loop columns
    std::vector<std::string> quotedNames;  // "Data": names whose case the statement fixed
    bool hasPassword = false;  // the text holds a secret: never quote it in errors
    std::vector<std::string> fixedValues;  // Postgres: bound after the named parameters
};

// Throws cob::DatabaseError quoting the construct that cannot be translated.
Translation translate(std::string_view sql, Target target = Target::Sqlite);

// Whether a PL/SQL exception handler catches an error with this message
// (NO_DATA_FOUND is ORA-01403, ...; OTHERS catches everything).
bool handlerCatches(const ExceptionHandler& h, const std::string& message);

}  // namespace cob::db::oracle
