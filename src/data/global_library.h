#pragma once
// The global data module: the one object through which the library reaches the
// host database. It owns the main connection (every query of the library runs
// on it), a second connection that is kept closed, and the preparation of every
// database session (role, NLS settings, current company).
#include <functional>
#include <string>

#include "core/datetime.h"
#include "db/connection.h"

namespace cob::data {

class TGlobal_Library {
public:
    TGlobal_Library();
    ~TGlobal_Library();  // closes both connections
    TGlobal_Library(const TGlobal_Library&) = delete;
    TGlobal_Library& operator=(const TGlobal_Library&) = delete;

    // Main connection. Opening it runs DBXConnectionAfterConnect.
    cob::db::Connection DBXConnection;
    // Second connection, for background work the library does not do: closed
    // at creation; before connecting it copies the main connection's parameters.
    cob::db::Connection SQLconectionThreads;

    // Nothing in the library sets it; everything here is its behaviour when false.
    bool ePDVOFFLine = false;

    // Connects the main connection from a parameter text of "NAME=value" lines
    // (CR LF, CR or LF): "SERVER NAME", "USER NAME", "PASSWORD" and "DEFAULT
    // COMPANY" (names case-insensitive, value after the first "=", a missing
    // name gives ""). Connection errors propagate.
    void Conecta(const std::string& parametros);

    // Makes the company current in the database session.
    void SetEmpresa(double codigo_empresa);

    // Appends a line to the daily log file "<Nome>yymmdd.txt"
    // ("Notificacoes_yymmdd.txt" when Nome is empty) in the log folder.
    void SaveLog(const std::string& msg, const std::string& Nome);

    // The log folder: "LogPDV" beside the host's executable unless overridden.
    std::string logFolderOverride;
    std::string logFolder() const;
    // The clock SaveLog reads (tests replace it).
    std::function<cob::DateTime()> clock = [] { return cob::DateTime::now(); };

    // Session preparation, run every time the main connection has been opened.
    void DBXConnectionAfterConnect(cob::db::Connection& connection);
    void SQLconectionThreadsBeforeConnect(cob::db::Connection& connection);
};

// Set while the library is loaded (between load and LibExit); empty otherwise.
extern TGlobal_Library* Global_Library;

// The temporary-instance rule: when Global_Library is empty, a routine that
// needs it creates one for its own use and frees it (emptying the reference)
// when it is done. An instance it did not create is never freed.
class GlobalLibraryScope {
public:
    GlobalLibraryScope();
    ~GlobalLibraryScope();
    GlobalLibraryScope(const GlobalLibraryScope&) = delete;
    GlobalLibraryScope& operator=(const GlobalLibraryScope&) = delete;

    TGlobal_Library& library() { return mine_ ? *mine_ : *Global_Library; }
    cob::db::Connection& connection() { return library().DBXConnection; }
    bool createdHere() const { return mine_ != nullptr; }

private:
    TGlobal_Library* mine_ = nullptr;
};

// "DEFAULT COMPANY" text → company code with the library's format settings;
// empty or not a number → 0.
double CodigoEmpresaPadrao(const std::string& texto);

// Splits a "NAME=value" parameter text into lines (CR LF, CR or LF) and finds
// one name (case-insensitive); "" when missing.
std::string ValorParametro(const std::string& texto, const std::string& nome);

// The name of the setting that holds the password of the host role ZELTA_USER.
inline constexpr const char* kRolePasswordSetting = "role_password";

}  // namespace cob::data
