/*
 * Reads and writes named settings kept as "name = value" lines in one text file, and a COBRANCA_
 * environment variable can override any name. Names compare case-insensitively, in ASCII only.
 * storeSetting rewrites the whole file into a temporary file and renames it over the old one,
 * keeping comments and unrelated lines.
 */
#include "core/settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/errors.h"
#include "core/utf8.h"

namespace cob {

namespace {

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

bool sameName(const std::string& a, const std::string& b) { return upperAscii(a) == upperAscii(b); }

// "name = value" → name and value, both trimmed; comments and blank lines give nothing.
bool parseLine(const std::string& line, std::string& name, std::string& value) {
    const std::string t = trim(line);
    // Lines starting with '#' and lines without '=' carry no setting.
    if (t.empty() || t[0] == '#') return false;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    // The split is at the first '=', so a value may itself contain '='.
    name = trim(std::string_view(t).substr(0, eq));
    value = trim(std::string_view(t).substr(eq + 1));
    return !name.empty();
}

std::string homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

void makeDirs(const std::string& dir) {
    if (dir.empty()) return;
    // The search starts one past the previous slash, so the leading '/' of an absolute path never
    // yields an empty prefix. mkdir errors, including for directories that already exist, are
    // ignored; a real failure surfaces when the file is opened.
    std::size_t pos = 0;
    while ((pos = dir.find('/', pos + 1)) != std::string::npos) ::mkdir(dir.substr(0, pos).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw IoError(what + " \"" + path + "\". " + std::strerror(err));
}

}  // namespace

std::string settingsFilePath() {
    if (const char* c = std::getenv("COBRANCA_CONFIG"); c && *c) return c;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/cobranca/cobranca.conf";
    return homeDir() + "/.config/cobranca/cobranca.conf";
}

std::optional<std::string> setting(const std::string& name) {
    // The variable wins even when it is empty, and storeSetting does not change it; for "senha" it
    // is COBRANCA_SENHA.
    if (const char* env = std::getenv(("COBRANCA_" + upperAscii(name)).c_str())) return std::string(env);
    std::ifstream in(settingsFilePath());
    // A missing or unreadable file means the setting is unset.
    if (!in) return std::nullopt;
    std::optional<std::string> found;
    std::string line, key, value;
    while (std::getline(in, line))
        if (parseLine(line, key, value) && sameName(key, name)) found = value;  // the last one wins
    return found;
}

void storeSetting(const std::string& name, const std::string& value) {
    // These characters would break the line format that parseLine reads back, so they are refused
    // rather than escaped.
    if (name.empty() || name.find_first_of("=\r\n#") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
        throw UserError("Invalid setting \"" + name + "\"");
    const std::string path = settingsFilePath();
    std::vector<std::string> lines;
    bool replaced = false;
    {
        std::ifstream in(path);
        std::string line, key, old;
        while (std::getline(in, line)) {
            if (parseLine(line, key, old) && sameName(key, name)) {
                // The first matching line is replaced in place and later matches are removed, so
                // comments and the order of other lines survive.
                if (replaced) continue;  // drop older duplicates
                line = name + " = " + value;
                replaced = true;
            }
            lines.push_back(line);
        }
    }
    if (!replaced) lines.push_back(name + " = " + value);

    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) makeDirs(path.substr(0, slash));

    // Written beside the file and renamed over it: a failure never leaves a
    // half-written settings file, and the secrets in it are readable by the owner only.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    // The process id keeps two processes from writing the same temporary file. Mode 0600 applies
    // only when the file is created, so the fchmod that follows also sets it on a leftover
    // temporary file or under a umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("Cannot create file", temp, errno);
    ::fchmod(fd, 0600);
    std::string content;
    for (const auto& l : lines) content += l + "\n";
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            // Interrupted writes are retried, and short writes continue from where they stopped.
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            fail("Error writing file", temp, err);
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    int err = errno;
    const bool closed = ::close(fd) == 0;
    // If fsync failed, its errno is kept; otherwise the errno left by close is the one reported.
    if (synced) err = errno;
    if (!synced || !closed) {
        ::unlink(temp.c_str());
        fail("Error writing file", temp, err);
    }
    // rename replaces the old file in a single step; if it fails, the temporary file is removed.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail("Cannot write file", path, err);
    }
}

}  // namespace cob
