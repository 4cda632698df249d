#pragma once
// Loads libcobranca.so the way a host does and reaches its exports by name.
#include <string>

#include "data/global_library.h"

namespace cob::cli {

struct GlobalOptions;

class LibraryLoader {
public:
    // $COBRANCA_LIB when set, else libcobranca.so beside the cobranca binary.
    static std::string defaultPath();

    // Throws std::runtime_error with the loader's message when it cannot load.
    explicit LibraryLoader(const std::string& path = defaultPath());
    ~LibraryLoader();  // unloads (the caller calls LibExit first)
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    const std::string& path() const { return path_; }

    // The exported entry point, or nullptr.
    void* symbol(const std::string& name) const;
    // The exported entry point as a function; throws std::runtime_error when absent.
    template <class F>
    F function(const std::string& name) const {
        return reinterpret_cast<F>(require(name));
    }

    // DBSyncXE with the options' server name and company. Returns false when
    // the library reported an error (it has shown it already).
    bool connect(const GlobalOptions& options);
    // LibExit.
    void exit();

    // Error boxes the library has shown since it was loaded (it records every
    // box in the file named by COBRANCA_UI_REGISTRO; the loader sets one up
    // when the caller has not).
    int errorBoxes() const;

private:
    void* require(const std::string& name) const;
    void* handle_ = nullptr;
    std::string path_;
    std::string registry_;
    bool ownRegistry_ = false;
    long registryStart_ = 0;
};

// The library's code linked into this process (for the commands that hold the
// library's objects themselves), connected exactly as DBSyncXE connects it.
// Throws when no database is given or the connection fails.
class InProcessLibrary {
public:
    explicit InProcessLibrary(const GlobalOptions& options);
    cob::db::Connection& connection() { return scope_.connection(); }

private:
    cob::data::GlobalLibraryScope scope_;
};

// The DBSyncXE parameter text (UTF-8; the loader converts it to Windows-1252):
// "SERVER NAME=…\r\nUSER NAME=…\r\nPASSWORD=…\r\nDEFAULT COMPANY=…". User and
// password come from the settings db_user and db_password. A value holding a
// line break is refused (it would add parameters of its own).
std::string connectionParameters(const std::string& serverName, const std::string& empresa);

}  // namespace cob::cli
