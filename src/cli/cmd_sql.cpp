// cobranca sql: runs one statement of the library's dialect on the host
// database, in this process, through the data module with the same connection
// parameters and session preparation as the library's DBSyncXE.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <regex>

#include "cli/command.h"
#include "cli/library_loader.h"
#include "core/datetime.h"
#include "core/format_settings.h"
#include "core/utf8.h"

namespace cob::cli {
namespace {

// Runs one statement given on the command line through the library's connection and prints the
// outcome. runSql binds each --param through bindParam. It then uses returnsRows, which looks at
// the statement's first keyword, to choose between execSql, which reports the number of affected
// rows, and open, which prints the rows as a JSON array or as an aligned text table. Values are
// converted by toJson for JSON output and by toText for the table.
struct SqlOptions {
    std::string statement;
    std::vector<std::string> params;
    bool json = false;
    bool texto = false;
};

// The first keyword decides whether the statement returns rows.
bool returnsRows(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "/*") == 0) {
            std::size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
        } else if (sql.compare(i, 2, "--") == 0) {
            // A line comment is skipped up to and including its newline.
            std::size_t end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end + 1;
        } else {
            break;
        }
    }
    std::string word;
    // Only letters are collected, so a statement that starts with a parenthesis yields an empty
    // word and is executed as not returning rows.
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    // For example, "  -- x\n with t as ..." skips the comment, reads "WITH" and returns true.
    return word == "SELECT" || word == "WITH";
}

// "NOME=valor": integers, decimals (1234,56 or 1234.56) and dates
// (dd/mm/yyyy [hh:nn[:ss]]) are bound with their type, anything else as text.
void bindParam(cob::db::Query& q, const std::string& spec, bool asText) {
    std::size_t eq = spec.find('=');
    // Only the first '=' splits the text, so "OBS=a=b" binds "a=b" to OBS. An empty value is
    // allowed, but a missing or empty name throws.
    if (eq == std::string::npos || eq == 0)
        throw std::runtime_error("--param espera NOME=valor: " + spec);
    const std::string name = spec.substr(0, eq), value = spec.substr(eq + 1);
    cob::db::Param& p = q.param(name);
    // With --texto, every value is bound as text, with no type detection.
    if (asText) return p.setText(value);
    // Limiting integers to 18 digits keeps std::stoll within range. A 19-digit value fails both
    // patterns and is bound as a date if it parses as one, or otherwise as text.
    static const std::regex integer(R"(^[-+]?\d{1,18}$)"), decimal(R"(^[-+]?\d+[.,]\d+$)");
    if (std::regex_match(value, integer)) return p.setInteger(std::stoll(value));
    if (std::regex_match(value, decimal)) {
        std::string v = value;
        // Dots become commas before parsing, so "1234.56" and "1234,56" both bind as 1234,56. A
        // failed parse binds 0.
        for (char& ch : v)
            if (ch == '.') ch = ',';
        return p.setFloat(cob::parseNumber(v).value_or(0.0));
    }
    // A value that is neither a number nor a date is bound as text.
    if (auto d = cob::DateTime::parseShortDate(value)) return p.setDateTime(*d);
    p.setText(value);
}

nlohmann::ordered_json toJson(const cob::Variant& v) {
    switch (v.type()) {
        case cob::VarType::Empty:
        case cob::VarType::Null: return nullptr;
        case cob::VarType::Boolean: return v.toBool();
        case cob::VarType::String: return v.toString();
        case cob::VarType::DateTime: return v.toDateTime().format("yyyy-mm-dd hh:nn:ss");
        case cob::VarType::Single:
        case cob::VarType::Double:
        case cob::VarType::Currency: {
            // Keys and codes arrive as doubles; a whole number reads better as one.
            const double d = v.toDouble();
            // Whole numbers below 2^53 in magnitude become JSON integers, so 42.0 prints as 42
            // while 1.5 stays 1.5. Larger values stay doubles because not every integer above that
            // bound can be held exactly in a double.
            if (std::nearbyint(d) == d && std::fabs(d) < 9007199254740992.0) return static_cast<std::int64_t>(d);
            return d;
        }
        // Every other variant type is written as a 64-bit integer.
        default: return v.toInt64();
    }
}

std::string toText(const cob::Variant& v) {
    if (v.isNullOrEmpty()) return "";
    if (v.isDateTime()) {
        cob::DateTime d = v.toDateTime();
        // A date-time at midnight prints as a short date only.
        return d.dateOnly() == d ? d.toShortDate() : d.format("dd/mm/yyyy hh:nn:ss");
    }
    return v.toString();
}

void printTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> width(header.size());
    // Widths are counted in characters by charCount, not in bytes, so accented text lines up.
    for (std::size_t c = 0; c < header.size(); ++c) width[c] = cob::charCount(header[c]);
    for (const auto& r : rows)
        for (std::size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], cob::charCount(r[c]));
    auto line = [&](const std::vector<std::string>& cells) {
        std::string out;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c) out += " | ";
            out += cells[c];
            // The last cell is not padded, so lines carry no trailing spaces.
            if (c + 1 < cells.size()) out += std::string(width[c] - cob::charCount(cells[c]), ' ');
        }
        std::cout << out << '\n';
    };
    line(header);
    std::string rule;
    // The rule joins its dashes with "-+-" so that it lines up with the " | " separators.
    for (std::size_t c = 0; c < width.size(); ++c) rule += (c ? "-+-" : "") + std::string(width[c], '-');
    std::cout << rule << '\n';
    for (const auto& r : rows) line(r);
    std::cout << "(" << rows.size() << (rows.size() == 1 ? " linha)" : " linhas)") << '\n';
}

int runSql(const GlobalOptions& options, const SqlOptions& sql) {
    InProcessLibrary biblioteca(options);

    cob::db::Query q(biblioteca.connection());
    q.setSql(sql.statement);
    // setSql must come before binding, so that the parameters named in the statement exist.
    for (const std::string& p : sql.params) bindParam(q, p, sql.texto);

    if (!returnsRows(sql.statement)) {
        // Statements that return no rows are executed directly, and the affected count is reported
        // as plain text or as a JSON object.
        long n = q.execSql();
        if (sql.json)
            std::cout << nlohmann::json{{"linhas_afetadas", n}}.dump() << '\n';
        else
            std::cout << n << (n == 1 ? " linha afetada" : " linhas afetadas") << '\n';
        return 0;
    }
    q.open();
    std::vector<std::string> header;
    // The header takes the field names in the order the statement returns them.
    for (const auto& f : q.fields()) header.push_back(f.name);
    if (sql.json) {
        // Columns keep the statement's order.
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (; !q.eof(); q.next()) {
            nlohmann::ordered_json obj = nlohmann::ordered_json::object();
            for (std::size_t c = 0; c < header.size(); ++c) obj[header[c]] = toJson(q.field(static_cast<int>(c)));
            rows.push_back(std::move(obj));
        }
        std::cout << rows.dump(2) << '\n';
    } else {
        std::vector<std::vector<std::string>> rows;
        for (; !q.eof(); q.next()) {
            std::vector<std::string> r;
            for (std::size_t c = 0; c < header.size(); ++c) r.push_back(toText(q.field(static_cast<int>(c))));
            rows.push_back(std::move(r));
        }
        printTable(header, rows);
    }
    return 0;
}

void setupSql(CLI::App& app, GlobalOptions& options) {
    auto sql = std::make_shared<SqlOptions>();
    CLI::App* cmd = app.add_subcommand("sql", "runs one statement (Oracle dialect) on the host database");
    cmd->add_option("statement", sql->statement, "the statement; parameters as :NOME")->required();
    // Each --param takes exactly one value; repeat the flag to bind more.
    cmd->add_option("--param", sql->params, "NOME=valor (repeatable)")->allow_extra_args(false);
    cmd->add_flag("--json", sql->json, "rows as a JSON array of objects");
    cmd->add_flag("--texto", sql->texto, "bind every --param as text");
    cmd->callback([&options, sql] {
        runCommand("cobranca sql", options, [&] {
            return runSql(options, *sql);
        });
    });
}

}  // namespace

// Registers setupSql among the CLI's commands.
COBRANCA_COMMAND(setupSql);

}  // namespace cob::cli
