/*
 * Writes a file under a temporary name in its target's folder and renames it onto the target only
 * in confirma, so a failure before then leaves the target untouched. The constructor creates the
 * temporary with mkstemp, gives it the mode the target has or would get, and opens a Win1252Writer
 * on it; the destructor deletes it unless confirmed. The temporary sits beside the target so that
 * the rename stays within one filesystem.
 */
#include "core/arquivo_seguro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/errors.h"

namespace cob {

namespace {

std::string pastaDe(const std::string& caminho) {
    const auto p = caminho.find_last_of('/');
    if (p == std::string::npos) return ".";
    // For example "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives ".".
    return p == 0 ? "/" : caminho.substr(0, p);
}

// The mode a file created under that name would get (or the one it has).
mode_t modoDoDestino(const std::string& destino) {
    struct stat st {};
    if (::stat(destino.c_str(), &st) == 0) return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and put back at once; with umask
    // 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

void sincroniza(const std::string& caminho, int flags) {
    const int fd = ::open(caminho.c_str(), flags);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ArquivoSeguro::ArquivoSeguro(std::string destino) : destino_(std::move(destino)) {
    std::string modelo = destino_ + ".XXXXXX";
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        throw IoError("Cannot create file \"" + destino_ + "\". " + std::strerror(errno));
    ::fchmod(fd, modoDoDestino(destino_));
    ::close(fd);
    temporario_ = modelo;
    try {
        escritor_ = std::make_unique<Win1252Writer>(temporario_);
    } catch (...) {
        ::unlink(temporario_.c_str());
        throw;
    }
}

ArquivoSeguro::~ArquivoSeguro() {
    if (confirmado_) return;
    escritor_.reset();
    ::unlink(temporario_.c_str());
}

void ArquivoSeguro::confirma() {
    escritor_->close();
    // The data reaches the disk before the rename so the name never points at partial contents;
    // the folder is synced afterwards so that the rename itself is kept.
    sincroniza(temporario_, O_RDONLY);
    if (::rename(temporario_.c_str(), destino_.c_str()) != 0)
        throw IoError("Cannot replace file \"" + destino_ + "\". " + std::strerror(errno));
    confirmado_ = true;
    sincroniza(pastaDe(destino_), O_RDONLY | O_DIRECTORY);
}

}  // namespace cob
