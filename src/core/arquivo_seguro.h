#pragma once
// A file written under a temporary name beside its target and put in its
// place only when complete: whatever fails before (a refusal, a missing column,
// a full disk), the target is left as it was and no half-written file is ever
// presented under its name.
#include <memory>
#include <string>

#include "core/win1252.h"

namespace cob {

class ArquivoSeguro {
public:
    explicit ArquivoSeguro(std::string destino);  // IoError when the folder takes no file
    ~ArquivoSeguro();                              // not confirmed: the temporary file goes
    ArquivoSeguro(const ArquivoSeguro&) = delete;
    ArquivoSeguro& operator=(const ArquivoSeguro&) = delete;

    Win1252Writer& escritor() { return *escritor_; }
    // Flushes to the disk and renames over the target; IoError on failure (the
    // target is then as it was).
    void confirma();

private:
    std::string destino_;
    std::string temporario_;
    std::unique_ptr<Win1252Writer> escritor_;
    bool confirmado_ = false;
};

}  // namespace cob
