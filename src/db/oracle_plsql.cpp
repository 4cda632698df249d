// The PL/SQL phase: an anonymous block becomes a small program of steps, each
// statement in it translated by the SQL rewriting phase.
#include <string>

#include "db/oracle_translator.h"

namespace cob::db::oracle::detail {

// Collects the nodes from i up to the stop, which is a ";" operator or else a keyword, and leaves
// i just past the stop; the stop itself is not returned. Running off the end raises unsupported,
// so every caller can rely on the stop having been present.
Nodes Translator::until(const Nodes& v, std::size_t& i, std::string_view stop) {
    Nodes out;
    while (i < v.size() && !(stop == ";" ? isOp(v[i], ";") : isKw(v[i], stop))) out.push_back(v[i++]);
    if (i >= v.size()) unsupported("PL/SQL block: missing " + std::string(stop));
    ++i;  // the stop itself
    return out;
}

// Gives the variable slot that an assigned name writes to. A bind parameter maps through index_,
// and at() throws std::out_of_range for an unknown one. A declared PL/SQL variable maps through
// vars_. Any other name is unsupported.
int Translator::slotOf(const Node& target) {
    if (target.t.kind == T::Param) return index_.at(target.t.up);
    if (auto it = vars_.find(target.t.up); it != vars_.end()) return it->second;
    unsupported("PL/SQL assignment to an undeclared name: " + target.t.text);
}

// Parses statements until v[i] is one of the stop keywords, and leaves that keyword unconsumed for
// the caller to test. Reaching the end first raises unsupported. An Exec step with empty SQL is
// dropped, so a statement that leaves nothing to run adds no step.
Steps Translator::parseStatements(const Nodes& v, std::size_t& i, std::initializer_list<std::string_view> stops) {
    Steps out;
    for (;;) {
        if (i >= v.size()) unsupported("PL/SQL block: missing END");
        for (auto s : stops)
            if (isKw(v[i], s)) return out;
        Step st = parseStatement(v, i);
        if (st.kind != Step::Kind::Exec || !st.sql.empty()) out.push_back(std::move(st));
    }
}

// Turns DECLARE ... BEGIN ... [EXCEPTION ...] END [label]; into steps. Each declaration's
// initializer comes first as an Assign step, then the body. Handlers are appended to `handlers`,
// which belong to the caller's Block step. For "DECLARE n NUMBER := 5;" N takes the next slot and
// its step runs "SELECT 5" into it.
Steps Translator::parseBlock(const Nodes& v, std::size_t& i, std::vector<ExceptionHandler>& handlers) {
    Steps steps;
    if (isKw(v[i], "DECLARE")) {
        ++i;
        while (i < v.size() && !isKw(v[i], "BEGIN")) {
            if (!isIdent(v[i])) unsupported("PL/SQL declaration: " + excerpt(v, i, i + 4));
            std::string name = v[i].t.up;
            int slot = nextSlot_++;
            std::size_t j = i + 1;
            Nodes decl = until(v, j, ";");
            for (std::size_t k = 0; k < decl.size(); ++k) {
                if (isOp(decl[k], ":=") || isKw(decl[k], "DEFAULT")) {
                    Nodes expr{ident("SELECT")};
                    expr.insert(expr.end(), decl.begin() + static_cast<long>(k) + 1, decl.end());
                    Step s;
                    s.kind = Step::Kind::Assign;
                    s.sql = translateNodes(std::move(expr));
                    // st.slots is the list numberParameters leaves in lastSlots_: the slot each $N
                    // of this SQL reads. That pass runs only on PostgreSQL.
                    s.slots = lastSlots_;
                    s.targets = {slot};
                    steps.push_back(std::move(s));
                    break;
                }
                if (isKw(decl[k], "CURSOR") || isKw(decl[k], "EXCEPTION")) unsupported("PL/SQL declaration: " + emitString(decl));
            }
            // The name is bound only after its initializer is translated. A name the initializer
            // uses therefore resolves to whatever vars_ held before.
            vars_[name] = slot;
            i = j;
        }
    }
    if (i >= v.size() || !isKw(v[i], "BEGIN")) unsupported("PL/SQL block without BEGIN");
    ++i;
    Steps body = parseStatements(v, i, {"EXCEPTION", "END"});
    steps.insert(steps.end(), std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
    // parseStatements raises when it runs out of nodes, so v[i] is in range here.
    if (isKw(v[i], "EXCEPTION")) {
        ++i;
        // Each WHEN collects the identifiers before THEN as the handled exception names. Its body
        // then runs up to the next WHEN or END.
        while (i < v.size() && isKw(v[i], "WHEN")) {
            ++i;
            ExceptionHandler h;
            while (i < v.size() && !isKw(v[i], "THEN")) {
                if (isIdent(v[i])) h.names.push_back(v[i].t.up);
                ++i;
            }
            ++i;
            h.steps = parseStatements(v, i, {"WHEN", "END"});
            handlers.push_back(std::move(h));
        }
    }
    if (i >= v.size() || !isKw(v[i], "END")) unsupported("PL/SQL block: missing END");
    ++i;
    if (i < v.size() && isIdent(v[i]) && !isOp(v[i], ";")) ++i;  // END label
    if (i < v.size() && isOp(v[i], ";")) ++i;
    return steps;
}

// Parses one statement from i and leaves i past its end. A statement that needs no SQL comes back
// as a default Step.
Step Translator::parseStatement(const Nodes& v, std::size_t& i) {
    Step st;
    const Node& first = v[i];
    if (isKw(first, "BEGIN") || isKw(first, "DECLARE")) {
        st.kind = Step::Kind::Block;
        st.body = parseBlock(v, i, st.handlers);
        return st;
    }
    if (isKw(first, "NULL") || isKw(first, "COMMIT")) {
        // COMMIT inside a block: the block is one unit here (committed when it ends).
        ++i;
        until(v, i, ";");
        return st;
    }
    if (isKw(first, "ROLLBACK") || isKw(first, "RAISE") || isKw(first, "WHILE") || isKw(first, "GOTO") ||
        isKw(first, "OPEN") || isKw(first, "FETCH") || isKw(first, "EXECUTE") || isKw(first, "RETURN"))
        unsupported("PL/SQL statement " + first.t.up);
    // For IF ... ELSIF ... ELSE ... END IF;, each condition becomes "SELECT CASE WHEN cond THEN 1
    // ELSE 0 END". A null condition thus yields 0 and its branch is skipped. ELSE is a branch with
    // empty condition SQL and no slots, which keeps branchSlots parallel to branches.
    if (isKw(first, "IF")) {
        st.kind = Step::Kind::If;
        ++i;
        for (;;) {
            Nodes cond = until(v, i, "THEN");
            Nodes sel{ident("SELECT"), ident("CASE"), ident("WHEN")};
            sel.insert(sel.end(), cond.begin(), cond.end());
            for (auto& n : {ident("THEN"), number(1), ident("ELSE"), number(0), ident("END")}) sel.push_back(n);
            std::string condSql = translateNodes(std::move(sel));
            st.branchSlots.push_back(lastSlots_);
            Steps body = parseStatements(v, i, {"ELSIF", "ELSE", "END"});
            st.branches.emplace_back(condSql, std::move(body));
            if (isKw(v[i], "ELSIF")) {
                ++i;
                continue;
            }
            if (isKw(v[i], "ELSE")) {
                ++i;
                st.branches.emplace_back("", parseStatements(v, i, {"END"}));
                st.branchSlots.emplace_back();
            }
            ++i;  // END
            if (i < v.size() && isKw(v[i], "IF")) ++i;
            if (i < v.size() && isOp(v[i], ";")) ++i;
            return st;
        }
    }
    // Only FOR r IN (SELECT ...) LOOP is accepted. While the body is parsed, loops_ holds the
    // record name; passNames gives each r.col the body uses a slot. Those column–slot pairs become
    // loopColumns.
    if (isKw(first, "FOR")) {
        if (i + 4 >= v.size() || !isIdent(v[i + 1]) || !isKw(v[i + 2], "IN") || !v[i + 3].group || !isKw(v[i + 4], "LOOP"))
            unsupported("PL/SQL FOR loop other than FOR r IN (SELECT ...) LOOP: " + excerpt(v, i, i + 5));
        st.kind = Step::Kind::ForLoop;
        // The query is translated before the record is pushed, so its own text cannot refer to r.
        st.sql = translateNodes(v[i + 3].kids);
        st.slots = lastSlots_;
        loops_.push_back({v[i + 1].t.up, {}});
        i += 5;
        st.body = parseStatements(v, i, {"END"});
        st.loopColumns = std::move(loops_.back().cols);
        loops_.pop_back();
        ++i;  // END
        if (i < v.size() && isKw(v[i], "LOOP")) ++i;
        if (i < v.size() && isOp(v[i], ";")) ++i;
        return st;
    }
    Nodes stmt = until(v, i, ";");
    if (stmt.empty()) return st;
    // x := expr becomes an Assign step that runs "SELECT expr" into x's slot.
    if (stmt.size() >= 2 && isOp(stmt[1], ":=")) {
        st.kind = Step::Kind::Assign;
        st.targets = {slotOf(stmt[0])};
        Nodes sel{ident("SELECT")};
        sel.insert(sel.end(), stmt.begin() + 2, stmt.end());
        st.sql = translateNodes(std::move(sel));
        st.slots = lastSlots_;
        return st;
    }
    // SELECT a, b INTO x, y FROM t becomes "SELECT a, b FROM t" with targets {slot of x, slot of
    // y}. The INTO list is cut out and its commas skipped.
    if (isKw(stmt[0], "SELECT")) {
        std::size_t into = 0;
        while (into < stmt.size() && !isKw(stmt[into], "INTO")) ++into;
        if (into == stmt.size()) unsupported("SELECT without INTO in a PL/SQL block");
        std::size_t from = into + 1;
        while (from < stmt.size() && !isKw(stmt[from], "FROM")) {
            if (!isOp(stmt[from], ",")) st.targets.push_back(slotOf(stmt[from]));
            ++from;
        }
        Nodes sel(stmt.begin(), stmt.begin() + static_cast<long>(into));
        sel.insert(sel.end(), stmt.begin() + static_cast<long>(from), stmt.end());
        st.kind = Step::Kind::SelectInto;
        st.sql = translateNodes(std::move(sel));
        st.slots = lastSlots_;
        return st;
    }
    // DML keeps the default step kind and carries its translated SQL.
    if (isKw(stmt[0], "INSERT") || isKw(stmt[0], "UPDATE") || isKw(stmt[0], "DELETE")) {
        st.sql = translateNodes(std::move(stmt));
        st.slots = lastSlots_;
        return st;
    }
    // A procedure call: name[.name[.name]] [(args)].
    std::size_t k = 0;
    // A call is a non-keyword name with optional dotted parts and at most one argument group;
    // anything else is unsupported. "p;" runs as "SELECT p()" and "p(1)" as "SELECT p(1)".
    if (!isIdent(stmt[0]) || isKeyword(stmt[0])) unsupported("PL/SQL statement: " + emitString(stmt));
    ++k;
    while (k + 1 < stmt.size() && isOp(stmt[k], ".") && isIdent(stmt[k + 1])) k += 2;
    if (!(k == stmt.size() || (k + 1 == stmt.size() && stmt[k].group)))
        unsupported("PL/SQL statement: " + emitString(stmt));
    Nodes call{ident("SELECT")};
    call.insert(call.end(), stmt.begin(), stmt.end());
    if (k == stmt.size()) call.push_back(group({}));
    st.sql = translateNodes(std::move(call));
    st.slots = lastSlots_;
    return st;
}

}  // namespace cob::db::oracle::detail
