#pragma once
// The interpreter of a translated PL/SQL block, shared by every backend: it
// walks the block's steps with Oracle's rules (no row, too many rows, the
// exception handlers) and asks the backend only to run one statement with the
// block's values bound and to read its rows.
//
// `Runner` gives:
//   open(sql, slots)  the statement run, open before its first row (`slots`:
//                     the block slot of each positional parameter, for a
//                     backend that binds by position);
//   set(slot, value)  a value of a row stored in a slot of the block.
// The rows `open` gives (kept where they are made, never moved):
//   next()            to the next row; false past the last;
//   columnCount(), columnName(i), value(i) of the current row;
//   firstColumnIsOne()  an IF condition's answer on the current row;
//   changes()         the rows a statement without a result changed.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "db/oracle_dialect.h"

namespace cob::db::oracle {

template <class Runner>
class BlockInterpreter {
public:
    explicit BlockInterpreter(Runner& runner) : runner_(runner) {}

    void run(const Steps& steps) {
        for (const Step& s : steps) runStep(s);
    }
    // The rows the block's statements changed.
    long changes() const { return changes_; }

private:
    static bool sameName(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    void runStep(const Step& s) {
        using K = Step::Kind;
        switch (s.kind) {
        case K::Exec: {
            auto rows = runner_.open(s.sql, s.slots);
            while (rows.next()) {
            }
            changes_ += rows.changes();
            break;
        }
        case K::Assign:
        case K::SelectInto: {
            auto rows = runner_.open(s.sql, s.slots);
            if (!rows.next()) throw cob::DatabaseError("ORA-01403: no data found");
            if (static_cast<std::size_t>(rows.columnCount()) != s.targets.size())
                throw cob::DatabaseError("ORA-00947: not enough values");
            std::vector<decltype(rows.value(0))> row;
            for (std::size_t i = 0; i < s.targets.size(); ++i) row.push_back(rows.value(static_cast<int>(i)));
            if (s.kind == K::SelectInto && rows.next())
                throw cob::DatabaseError("ORA-01422: exact fetch returns more than requested number of rows");
            for (std::size_t i = 0; i < s.targets.size(); ++i) runner_.set(s.targets[i], std::move(row[i]));
            break;
        }
        case K::ForLoop: {
            auto rows = runner_.open(s.sql, s.slots);
            std::vector<std::pair<int, int>> map;  // column -> slot
            const int n = rows.columnCount();
            for (const auto& [column, slot] : s.loopColumns) {
                int found = -1;
                for (int i = 0; i < n; ++i)
                    if (sameName(rows.columnName(i), column)) found = i;
                if (found < 0) throw cob::DatabaseError("PLS-00302: component '" + column + "' must be declared");
                map.emplace_back(found, slot);
            }
            while (rows.next()) {
                for (const auto& [column, slot] : map) runner_.set(slot, rows.value(column));
                run(s.body);
            }
            break;
        }
        case K::If: {
            static const std::vector<int> none;
            for (std::size_t k = 0; k < s.branches.size(); ++k) {
                const auto& [condition, body] = s.branches[k];
                bool take = condition.empty();
                if (!take) {
                    auto rows = runner_.open(condition, k < s.branchSlots.size() ? s.branchSlots[k] : none);
                    take = rows.next() && rows.firstColumnIsOne();
                }
                if (take) {
                    run(body);
                    break;
                }
            }
            break;
        }
        case K::Block: {
            if (s.handlers.empty()) {
                run(s.body);
                break;
            }
            try {
                run(s.body);
            } catch (const cob::DatabaseFailure&) {
                // Not the block's to handle: the database itself failed (and
                // may already have ended the transaction).
                throw;
            } catch (const cob::DatabaseError& e) {
                for (const auto& h : s.handlers) {
                    if (handlerCatches(h, e.what())) {
                        run(h.steps);
                        return;
                    }
                }
                throw;
            }
            break;
        }
        }
    }

    Runner& runner_;
    long changes_ = 0;
};

}  // namespace cob::db::oracle
