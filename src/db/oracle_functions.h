#pragma once
// Oracle's built-in functions as SQLite functions (prefix ora_), with Oracle's
// rules: the empty string is null, dates are text 'YYYY-MM-DD HH:MM:SS', a text
// that is not a number raises "ORA-01722: invalid number".
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace cob::db::oracle {

// Per-connection facts the functions need.
struct SessionInfo {
    std::string user;                       // USER: upper case
    long long uid = 0;                      // UID
    std::string dateFormat = "DD/MM/YYYY";  // NLS_DATE_FORMAT of the session
};

// Registers every ora_ function on the handle; `info` must outlive it.
void registerFunctions(sqlite3* db, SessionInfo* info);
// Registers only the ora_ functions that read no session facts and that the
// host's expression indexes call (a handle that writes an indexed table needs
// them), for handles opened without a Connection.
void registerIndexFunctions(sqlite3* db);

struct CivilTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS' (a 'T' or fractional seconds accepted).
std::optional<CivilTime> parseDateText(std::string_view text);
std::string formatDateText(const CivilTime& t);
// Days since 30/12/1899 (the platform's date-time count) and back.
double toDays(const CivilTime& t);
CivilTime fromDays(double days);
// Oracle's TO_CHAR of a number without a format model (0.5 → ".5").
std::string numberText(double v);

}  // namespace cob::db::oracle
