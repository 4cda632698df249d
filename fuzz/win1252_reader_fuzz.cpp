// The Windows-1252 reader on any bytes: every byte is one character both
// ways, and the lines read hold every byte of the file but the line ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/win1252.h"

namespace {

std::string arquivo;

void removeArquivo() { std::remove(arquivo.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string modelo = (std::filesystem::temp_directory_path() / "cobranca-fuzz-win1252-XXXXXX").string();
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) std::abort();
    ::close(fd);
    arquivo = modelo;
    std::atexit(removeArquivo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (cob::utf8ToWin1252(cob::win1252ToUtf8(bytes)) != bytes) __builtin_trap();

    if (std::FILE* f = std::fopen(arquivo.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    cob::Win1252Reader leitor(arquivo);
    std::string lido;
    std::size_t linhas = 0;
    while (auto linha = leitor.readLine()) {
        lido += cob::utf8ToWin1252(*linha);
        ++linhas;
    }
    // Without the line ends (LF or CR LF; a CR alone ends the last line) the
    // bytes are those read.
    std::string semFins;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') continue;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] == '\n')) continue;
        semFins += bytes[i];
    }
    if (lido != semFins || linhas > bytes.size()) __builtin_trap();
    return 0;
}
