/*
 * Holds the one process-wide database access the generators use, and looks up values in query
 * results. The installed pointer is atomic, so installing and reading it never see a half-written
 * value. consultaHost() turns a missing access into a UserError. Lookup by name finds the column
 * ignoring case, then reuses the index overload, so both overloads report a bad position as
 * DatabaseError.
 */
#include "remessa/consulta_host.h"

#include <strings.h>
#include <atomic>

#include "core/errors.h"

namespace cob::remessa {

namespace {

std::atomic<ConsultaHost*> instalada{nullptr};

}  // namespace

int ResultadoConsulta::indice(std::string_view coluna) const {
    // strcasecmp needs a null-terminated string, which a string_view need not be, so the name is
    // copied first.
    const std::string nome(coluna);
    // Linear scan: with two names that differ only in case, the first one wins.
    for (std::size_t i = 0; i < colunas.size(); ++i)
        if (strcasecmp(colunas[i].c_str(), nome.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

const cob::Variant& ResultadoConsulta::valor(std::size_t linha, std::size_t coluna) const {
    // The column bound is checked against that row's own size, so rows of different widths are
    // handled.
    if (linha >= linhas.size() || coluna >= linhas[linha].size()) throw DatabaseError("Field index out of range");
    return linhas[linha][coluna];
}

const cob::Variant& ResultadoConsulta::valor(std::size_t linha, std::string_view coluna) const {
    const int i = indice(coluna);
    if (i < 0) throw DatabaseError("Field '" + std::string(coluna) + "' not found");
    return valor(linha, static_cast<std::size_t>(i));
}

void instalaConsultaHost(ConsultaHost* consulta) noexcept {
    instalada.store(consulta);
}

ConsultaHost* consultaHostInstalada() noexcept {
    return instalada.load();
}

ConsultaHost& consultaHost() {
    ConsultaHost* c = instalada.load();
    if (!c) throw UserError("O gerador de remessa precisa do banco de dados, mas a biblioteca não foi carregada.");
    return *c;
}

}  // namespace cob::remessa
