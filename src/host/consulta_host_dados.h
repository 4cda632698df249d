#pragma once
// The generators' access to the host database, over the global data module:
// each statement runs on Global_Library's main connection, or on a temporary
// instance made for it and freed after it when the library has none.
#include <string>

#include "remessa/consulta_host.h"

namespace cob::host {

class ConsultaHostDados : public cob::remessa::ConsultaHost {
public:
    cob::remessa::ResultadoConsulta consulta(const std::string& sql,
                                             const cob::remessa::ParametrosConsulta& parametros) override;
};

// Installs the one instance for the generators (again is harmless).
void instalaConsultaHostDados() noexcept;

}  // namespace cob::host
