/*
 * Runs a generator's SQL on the connection of a global library scope and copies the whole result
 * into column names and rows of values. instalaConsultaHostDados hands one static instance to the
 * remittance generators.
 */
#include "host/consulta_host_dados.h"

#include "data/global_library.h"
#include "db/connection.h"

namespace cob::host {

cob::remessa::ResultadoConsulta ConsultaHostDados::consulta(const std::string& sql,
                                                            const cob::remessa::ParametrosConsulta& parametros) {
    cob::data::GlobalLibraryScope escopo;
    cob::db::Query q(escopo.connection());
    q.setSql(sql);
    // Each named parameter receives its variant value before the query opens.
    for (const auto& [nome, valor] : parametros)
        q.param(nome).setVariant(valor);
    q.open();
    cob::remessa::ResultadoConsulta r;
    for (const cob::db::FieldInfo& f : q.fields())
        r.colunas.push_back(f.name);
    // Every row is read before returning, and each value is taken by position in the order the
    // column names were collected.
    for (; !q.eof(); q.next()) {
        auto& linha = r.linhas.emplace_back();
        linha.reserve(r.colunas.size());
        for (std::size_t i = 0; i < r.colunas.size(); ++i)
            linha.push_back(q.field(static_cast<int>(i)));
    }
    return r;
}

void instalaConsultaHostDados() noexcept {
    // Built on the first call; each later call installs the same object again.
    static ConsultaHostDados consulta;
    cob::remessa::instalaConsultaHost(&consulta);
}

}  // namespace cob::host
