// The host stand-in on a PostgreSQL server: the tables of schema.sql and the
// data of demo_data.sql, translated by the dialect's PostgreSQL target, and
// the routines and triggers of postgres_host.sql, all in the schema zelta_host
// of the named database, made in one transaction.
#include <string>
#include <vector>

#include "core/errors.h"
#include "db/connection.h"
#include "db/oracle_dialect.h"
#include "db/postgres_backend.h"
#include "hostdb/host_database.h"

namespace cob::hostdb {

namespace scripts {
extern const char* const postgresHost;
}  // namespace scripts

namespace {

// The statements of a script, without the parts marked "-- sqlite only {"
// ... "-- sqlite only }" (the embedded database's own).
std::vector<std::string> statements(const std::string& script) {
    std::string text;
    bool skipping = false;
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(at, end - at);
        at = end + 1;
        if (line.rfind("-- sqlite only {", 0) == 0) skipping = true;
        else if (line.rfind("-- sqlite only }", 0) == 0) skipping = false;
        else if (!skipping) text += line + "\n";
    }
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'') {
            std::size_t j = i + 1;
            while (j < text.size() && !(text[j] == '\'' && (j + 1 >= text.size() || text[j + 1] != '\''))) j += text[j] == '\'' ? 2 : 1;
            current += text.substr(i, j + 1 - i);
            i = j;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
            current += '\n';
        } else if (c == ';') {
            if (current.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (current.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(current);
    return out;
}

void runTranslated(db::Connection& c, const std::string& script) {
    for (const std::string& s : statements(script)) {
        try {
            db::postgres::runScript(c, db::oracle::translate(s, db::oracle::Target::Postgres).sql);
        } catch (const DatabaseError& e) {
            throw DatabaseError(std::string(e.what()) + "\nStatement: " + s);
        }
    }
}

// The return import finds a title by the digits of its nosso número read as a
// number, in two spellings of the same rule: indexes on exactly the
// expressions those statements become make each search a lookup, as the
// embedded database's own indexes do there.
const char* const kIndicesDigitos =
    "CREATE INDEX ZELTA_FIN__TITULO_RECEBER_DIGITOS_CONTA ON ZELTA_FIN.TITULO_RECEBER "
    "(TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'1234567890',' '),' '),' ','')));\n"
    "CREATE INDEX ZELTA_FIN__TITULO_RECEBER_DIGITOS_BANCO ON ZELTA_FIN.TITULO_RECEBER "
    "(TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'0123456789',' '),' '),' ','')));\n";

}  // namespace

bool isPostgresServerName(const std::string& serverName) { return db::postgres::isServerName(serverName); }

void createPostgresHostDatabase(const std::string& serverName, bool demo, bool overwrite,
                                const std::string& rolePassword) {
    if (rolePassword.empty()) throw UserError("A senha do papel ZELTA_USER não pode ser vazia.");
    db::Connection c;
    c.setParam("SERVER NAME", serverName);
    c.open();
    const std::string shown = db::postgres::withoutPassword(serverName);
    if (!overwrite && db::postgres::serverValue(c, "SELECT to_regclass('zelta_host.zelta_fin__banco') IS NOT NULL") == "t")
        throw UserError("O banco de dados \"" + shown + "\" já existe.");
    db::postgres::runScript(c, "BEGIN");
    try {
        db::postgres::runScript(c,
                                "DROP SCHEMA IF EXISTS zelta_host CASCADE; CREATE SCHEMA zelta_host; "
                                "SET LOCAL search_path = zelta_host, public");
        runTranslated(c, schemaScript());
        runTranslated(c, kIndicesDigitos);
        const std::string host = scripts::postgresHost;
        const std::string marker = "\n-- after the data --\n";
        const std::size_t split = host.find(marker);
        db::postgres::runScript(c, host.substr(0, split));
        if (demo) runTranslated(c, demoDataScript());
        if (split != std::string::npos) db::postgres::runScript(c, host.substr(split + marker.size()));
        db::postgres::serverValue(c, "SELECT cob_set_role_password('ZELTA_USER', $1)", {rolePassword});
        // Every later session finds the host's objects.
        db::postgres::runScript(c,
                                "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = zelta_host, public', "
                                "current_database()); END $$");
        db::postgres::runScript(c, "COMMIT");
    } catch (...) {
        try {
            db::postgres::runScript(c, "ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

}  // namespace cob::hostdb
