#pragma once
// What the generators ask of the host database: a statement of the host's own
// SQL with named parameters (":NOME", always bound, never pasted into the
// text), answered with its rows. The remittance module knows nothing of how
// the host is reached; the library installs the one implementation when it is
// loaded (and the tests install theirs).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/variant.h"

namespace cob::remessa {

// A parameter and its value; the value's type decides how it is bound (an
// integer as an integer, a double as a float, a text as a text, null as null).
using ParametrosConsulta = std::vector<std::pair<std::string, cob::Variant>>;

// The rows a statement returned, columns in the statement's order.
class ResultadoConsulta {
public:
    std::vector<std::string> colunas;  // as the database reports them
    std::vector<std::vector<cob::Variant>> linhas;

    bool vazio() const { return linhas.empty(); }
    // The column's position (names compare ignoring case); -1 when absent.
    int indice(std::string_view coluna) const;
    // A value of a row; DatabaseError when there is no such column, as the
    // database layer reports it.
    const cob::Variant& valor(std::size_t linha, std::size_t coluna) const;
    const cob::Variant& valor(std::size_t linha, std::string_view coluna) const;
};

class ConsultaHost {
public:
    virtual ~ConsultaHost() = default;
    // Runs the statement with every parameter bound by name. Errors of the
    // database reach the caller with the database's own text.
    virtual ResultadoConsulta consulta(const std::string& sql, const ParametrosConsulta& parametros) = 0;
};

// The installed access (nullptr removes it); not owned.
void instalaConsultaHost(ConsultaHost* consulta) noexcept;
ConsultaHost* consultaHostInstalada() noexcept;
// The installed access; UserError when there is none, so that a generator
// that needs the database stops with a message instead of writing a file
// without the database's data.
ConsultaHost& consultaHost();

}  // namespace cob::remessa
