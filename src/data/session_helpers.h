#pragma once
// Small database helpers every part of the library uses. Each takes the
// connection explicitly; the overload without it uses Global_Library's main
// connection (creating a temporary Global_Library when there is none).
// Temporary queries are released on every path.
#include <cstdint>
#include <string>

#include "core/datetime.h"
#include "core/variant.h"
#include "db/connection.h"

namespace cob::data {

// "SELECT <campo> FROM <tabela> WHERE <campoChave> = :1" (plus a second line
// "AND (<condicao>)" when a condition is given). The first column of the first
// row as text, or Null when no row comes back. Table, column and condition are
// the caller's own SQL text, never user input.
cob::Variant BuscaCampo(cob::db::Connection& c, const std::string& tabela, const std::string& campo,
                        const std::string& campoChave, const cob::Variant& valorChave,
                        const std::string& condicao = "");
cob::Variant BuscaCampo(const std::string& tabela, const std::string& campo,
                        const std::string& campoChave, const cob::Variant& valorChave,
                        const std::string& condicao = "");

// The column of the first row of ZELTA.CONFIG_ZELTA with its own type; Null when empty.
cob::Variant BuscaParametroConfig(cob::db::Connection& c, const std::string& campo);
cob::Variant BuscaParametroConfig(const std::string& campo);

// The current company of the session (32-bit integer variant).
cob::Variant EmpresaAtual(cob::db::Connection& c);
cob::Variant EmpresaAtual();

// Next value of a schema-qualified sequence. Any error → UserError
// "Sequence <name> não existe!", except a failure of the database itself
// (busy, full, I/O), which stays a DatabaseFailure with its own text.
double ProximoSequencial(cob::db::Connection& c, const std::string& sequence);
double ProximoSequencial(const std::string& sequence);

// The database server's clock.
cob::DateTime DataHoraServidor(cob::db::Connection& c);
cob::DateTime DataHoraServidor();

// Scratch IN-list ZELTA.CLAUSULA_IN: empties a key, or adds one value under it
// (column by the value's type; an unsupported type → UserError
// "Tipo de dado inválido!" before anything is sent).
void LimpaClausulaIn(cob::db::Connection& c, std::int32_t chave);
void LimpaClausulaIn(std::int32_t chave);
void InsereClausulaIn(cob::db::Connection& c, std::int32_t chave, const cob::Variant& valor);
void InsereClausulaIn(std::int32_t chave, const cob::Variant& valor);

// Replaces every occurrence of the pattern (case-sensitive, left to right,
// never rescanning inserted text); an empty pattern changes nothing.
std::string SubstituiTexto(const std::string& texto, const std::string& padrao,
                           const std::string& substituto);

}  // namespace cob::data
