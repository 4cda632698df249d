/*
 * Loads the shared library by path, watches a registry file of message boxes to count the errors
 * the library reports, and builds the connection text DBSyncXE reads. The constructor picks or
 * creates the registry before dlopen, so the variable COBRANCA_UI_REGISTRO is already set when the
 * library loads. A command calls connect, then the library's exports, then exit, and compares
 * errorBoxes before and after a call to learn whether it showed an error. InProcessLibrary instead
 * connects an in-process library scope with the same parameter text.
 */
#include "cli/library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "cli/command.h"
#include "cobranca.h"
#include "core/format_settings.h"
#include "core/settings.h"
#include "core/win1252.h"
#include "hostdb/host_database.h"

namespace cob::cli {

std::string LibraryLoader::defaultPath() {
    // An empty COBRANCA_LIB counts as unset.
    if (const char* env = std::getenv("COBRANCA_LIB"); env && *env) return env;
    // Beside the command (the build folder), or in the lib folder of an
    // installation; else the system's search.
    std::error_code ec;
    // When the running binary's path cannot be read, the bare name leaves the search to dlopen.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "libcobranca.so";
    // The binary's own folder is tried first, then ../lib and ../lib64 beside it; the first file
    // that exists wins.
    for (const auto& candidato : {exe.parent_path() / "libcobranca.so", exe.parent_path() / ".." / "lib" / "libcobranca.so",
                                  exe.parent_path() / ".." / "lib64" / "libcobranca.so"})
        if (std::filesystem::exists(candidato, ec)) return candidato.string();
    return "libcobranca.so";
}

LibraryLoader::LibraryLoader(const std::string& path) : path_(path) {
    // With a registry given by the caller, its current size becomes the start offset, so only
    // boxes added after this load are counted; a file not there yet gives offset 0.
    if (const char* reg = std::getenv("COBRANCA_UI_REGISTRO"); reg && *reg) {
        registry_ = reg;
        std::error_code ec;
        auto size = std::filesystem::file_size(registry_, ec);
        registryStart_ = ec ? 0 : static_cast<long>(size);
    } else {
        // Otherwise an empty temporary file is made and exported for the library to write to;
        // mkstemp fills in the XXXXXX in place, and if it fails no registry is kept and errorBoxes
        // stays 0.
        std::string tmpl = (std::filesystem::temp_directory_path() / "cobranca-ui-XXXXXX").string();
        int fd = mkstemp(tmpl.data());
        if (fd >= 0) {
            ::close(fd);
            registry_ = tmpl;
            ownRegistry_ = true;
            setenv("COBRANCA_UI_REGISTRO", registry_.c_str(), 1);
        }
    }
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not at the
    // first call.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* err = dlerror();
        // A throwing constructor runs no destructor, so the registry this loader made is undone
        // here.
        if (ownRegistry_) {
            unsetenv("COBRANCA_UI_REGISTRO");
            std::remove(registry_.c_str());
        }
        throw std::runtime_error("não foi possível carregar " + path_ + ": " + (err ? err : "?"));
    }
}

LibraryLoader::~LibraryLoader() {
    if (handle_) dlclose(handle_);
    if (ownRegistry_) {
        unsetenv("COBRANCA_UI_REGISTRO");
        std::remove(registry_.c_str());
    }
}

void* LibraryLoader::symbol(const std::string& name) const { return dlsym(handle_, name.c_str()); }

void* LibraryLoader::require(const std::string& name) const {
    void* p = symbol(name);
    if (!p) throw std::runtime_error(path_ + " não exporta " + name);
    return p;
}

bool LibraryLoader::connect(const GlobalOptions& options) {
    // Success means DBSyncXE added no error box, e.g. 2 error lines before and 3 after gives
    // false.
    const int before = errorBoxes();
    const std::string text = cob::utf8ToWin1252(connectionParameters(options.bancoDados, options.empresa));
    function<decltype(&::DBSyncXE)>("DBSyncXE")(nullptr, nullptr, text.c_str());
    return errorBoxes() == before;
}

void LibraryLoader::exit() { function<decltype(&::LibExit)>("LibExit")(); }

int LibraryLoader::errorBoxes() const {
    if (registry_.empty()) return 0;
    std::ifstream in(registry_, std::ios::binary);
    // Only what was appended after registryStart_ is read, and each line that begins with "error"
    // and a tab counts once.
    in.seekg(registryStart_);
    int n = 0;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("error\t", 0) == 0) ++n;
    return n;
}

InProcessLibrary::InProcessLibrary(const GlobalOptions& options) {
    if (options.bancoDados.empty()) throw std::runtime_error("informe --banco-dados (ou COBRANCA_BANCO_DADOS)");
    cob::formatSettings().shortDateFormat = "dd/mm/yyyy";
    cob::hostdb::install();
    scope_.library().Conecta(connectionParameters(options.bancoDados, options.empresa));
}

std::string connectionParameters(const std::string& serverName, const std::string& empresa) {
    const std::string user = cob::setting("db_user").value_or("");
    const std::string password = cob::setting("db_password").value_or("");
    for (const std::string* v : {&serverName, &empresa, &user, &password})
        if (v->find_first_of("\r\n") != std::string::npos)
            throw std::runtime_error("parâmetro de conexão com quebra de linha");
    // Missing settings give empty values, e.g. server "sqlite:/x.db" and company "1" give "SERVER
    // NAME=sqlite:/x.db\r\nUSER NAME=\r\nPASSWORD=\r\nDEFAULT COMPANY=1".
    return "SERVER NAME=" + serverName + "\r\nUSER NAME=" + user + "\r\nPASSWORD=" + password +
           "\r\nDEFAULT COMPANY=" + empresa;
}

}  // namespace cob::cli
