/*
 * Sets up and prepares the library's database sessions and writes its log files. The constructor
 * gives the main connection its after-connect hook and gives the second connection its fixed
 * driver settings and a before-connect hook. Conecta copies four values from a parameter text into
 * the main connection and opens it. The open runs DBXConnectionAfterConnect, which enables the
 * role with the configured password, sets the NLS parameters and makes the default company
 * current. SaveLog appends Windows-1252 lines to a daily file, and GlobalLibraryScope creates and
 * frees a temporary instance when none is loaded.
 */
#include "data/global_library.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/settings.h"
#include "core/win1252.h"

namespace cob::data {

TGlobal_Library* Global_Library = nullptr;

namespace {

// Each byte is upper-cased on its own, so only single-byte letters fold; texts of different
// lengths are unequal without comparing.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

// The role password goes into the statement text (a role cannot be enabled
// with a bound value), so only a plain identifier is accepted.
bool isPlainPassword(const std::string& s) {
    // Any other byte, such as a space or a quote, rejects the whole text, and so does an empty
    // text.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '$' || ch == '#';
    });
}

// The early return matters because an empty secret would be found at every position and the loop
// would never end; the search resumes at the mask, which a password of identifier characters
// cannot match.
std::string hideSecret(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
        text.replace(at, secret.size(), "****");
    return text;
}

// When the executable's link cannot be read, the current working directory is used instead.
std::string executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

}  // namespace

TGlobal_Library::TGlobal_Library() {
    // Design-time settings; DBSyncXE overwrites database, user and password.
    DBXConnection.setParam("USER NAME", "zelta$admin");
    DBXConnection.afterConnect = [this](cob::db::Connection& c) { DBXConnectionAfterConnect(c); };

    SQLconectionThreads.setParam("DriverName", "Oracle");
    SQLconectionThreads.setParam("RowsetSize", "20");
    SQLconectionThreads.setParam("BlobSize", "-1");
    SQLconectionThreads.setParam("Oracle TransIsolation", "ReadCommited");
    SQLconectionThreads.setParam("OS Authentication", "False");
    SQLconectionThreads.setParam("Multiple Transaction", "False");
    SQLconectionThreads.setParam("Trim Char", "False");
    SQLconectionThreads.beforeConnect = [this](cob::db::Connection& c) {
        SQLconectionThreadsBeforeConnect(c);
    };
    SQLconectionThreads.close();
}

// Each close has its own try, so a failing first close still lets the second run, and the
// destructor never throws.
TGlobal_Library::~TGlobal_Library() {
    try {
        SQLconectionThreads.close();
    } catch (...) {
    }
    try {
        DBXConnection.close();
    } catch (...) {
    }
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(cob::db::Connection& connection) {
    // The whole parameter set is replaced by the main connection's, so EnableBCD is set afterwards
    // and affects only this connection.
    connection.params() = DBXConnection.params();
    connection.setParam("EnableBCD", "False");
}

void TGlobal_Library::DBXConnectionAfterConnect(cob::db::Connection& connection) {
    std::optional<std::string> password = cob::setting(kRolePasswordSetting);
    if (!password || password->empty())
        throw cob::UserError(
            "A senha do papel ZELTA_USER não está configurada. Defina a variável de ambiente "
            "COBRANCA_ROLE_PASSWORD ou a linha \"role_password = <senha>\" no arquivo " +
            cob::settingsFilePath() + ".");
    if (!isPlainPassword(*password))
        throw cob::UserError(
            "A senha do papel ZELTA_USER configurada contém caracteres inválidos (use apenas letras e "
            "dígitos).");

    cob::db::Query q(connection);
    try {
        // The password is spliced into the statement, which is acceptable only because
        // isPlainPassword has passed it.
        q.setSql("SET ROLE ZELTA_USER IDENTIFIED BY " + *password);
        q.execSql();
    } catch (const std::exception& e) {
        // The statement carries the password; its text must not reach a message.
        throw cob::DatabaseError(hideSecret(e.what(), *password));
    }
    q.setSql("BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
    q.execSql();
    q.setSql("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
    // A DEFAULT COMPANY that is empty or not a number gives 0, and company 0 is then made current.
    q.param("empresa").setFloat(CodigoEmpresaPadrao(connection.param("DEFAULT COMPANY")));
    q.execSql();
}

void TGlobal_Library::Conecta(const std::string& parametros) {
    // The old session is closed first, so the new parameters open a fresh session and the
    // after-connect preparation runs again.
    if (DBXConnection.connected()) DBXConnection.close();
    DBXConnection.setParam("SERVER NAME", ValorParametro(parametros, "SERVER NAME"));
    DBXConnection.setParam("USER NAME", ValorParametro(parametros, "USER NAME"));
    DBXConnection.setParam("PASSWORD", ValorParametro(parametros, "PASSWORD"));
    DBXConnection.setParam("DEFAULT COMPANY", ValorParametro(parametros, "DEFAULT COMPANY"));
    try {
        DBXConnection.open();
    } catch (...) {
        // A session without its role or company must not stay open.
        try {
            DBXConnection.close();
        } catch (...) {
        }
        throw;
    }
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    cob::db::Query q(DBXConnection);
    q.setSql("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
    q.param("empresa").setFloat(codigo_empresa);
    q.execSql();
}

std::string TGlobal_Library::logFolder() const {
    std::filesystem::path folder =
        logFolderOverride.empty() ? std::filesystem::path(executableFolder()) / "LogPDV"
                                  : std::filesystem::path(logFolderOverride);
    std::string s = folder.string();
    // A folder such as "/var/log" becomes "/var/log/", so SaveLog can append a file name directly.
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

void TGlobal_Library::SaveLog(const std::string& msg, const std::string& Nome) {
    const std::string folder = logFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error from creating the folders is ignored; only the existence check decides whether to
    // write.
    if (!std::filesystem::is_directory(folder, ec)) return;  // nowhere to write: silently nothing

    const cob::DateTime now = clock();
    const std::string path = folder + (Nome.empty() ? "Notificacoes_" : Nome) + now.format("yymmdd") + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) throw cob::IoError("Não foi possível abrir o arquivo " + path + ".");

    std::string text;
    // INICIO is tested first, so a message containing both markers gets a single line end and no
    // timestamp.
    if (msg.find("INICIO") != std::string::npos)
        text = msg + "\r\n";
    else if (msg.find("FIM") != std::string::npos)
        text = msg + "\r\n\r\n";
    else
        text = now.format("dd/mm/yyyy hh:nn:ss") + " - " + msg + "\r\n";
    out << cob::utf8ToWin1252(text);
    out.close();
    // Closing the stream flushes it, so a failed write shows only in the stream state after close.
    if (!out) throw cob::IoError("Erro ao gravar o arquivo " + path + ".");
}

GlobalLibraryScope::GlobalLibraryScope() {
    if (!Global_Library) {
        Global_Library = new TGlobal_Library();
        mine_ = Global_Library;
    }
}

GlobalLibraryScope::~GlobalLibraryScope() {
    if (!mine_) return;
    // The global is cleared only while it still points to this scope's instance.
    if (Global_Library == mine_) Global_Library = nullptr;
    delete mine_;
}

double CodigoEmpresaPadrao(const std::string& texto) {
    return cob::parseNumber(texto).value_or(0.0);
}

std::string ValorParametro(const std::string& texto, const std::string& nome) {
    std::size_t start = 0;
    // Using <= lets an empty final line, after a trailing line end, still be examined.
    while (start <= texto.size()) {
        std::size_t end = texto.find_first_of("\r\n", start);
        if (end == std::string::npos) end = texto.size();
        std::string_view line(texto.data() + start, end - start);
        std::size_t eq = line.find('=');
        // The name must match exactly up to the first '=' with no trimming, so "PASSWORD=a=b"
        // gives "a=b" but "PASSWORD =a" does not match.
        if (eq != std::string_view::npos && equalsIgnoreCase(line.substr(0, eq), nome))
            return std::string(line.substr(eq + 1));
        if (end == texto.size()) break;
        // CR LF is one line end; a lone CR or LF is one too.
        start = end + ((texto[end] == '\r' && end + 1 < texto.size() && texto[end + 1] == '\n') ? 2 : 1);
    }
    return "";
}

}  // namespace cob::data
