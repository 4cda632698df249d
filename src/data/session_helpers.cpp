/*
 * Runs small single-statement database tasks: reading one field of a row, a column of
 * ZELTA.CONFIG_ZELTA, the session's company, a sequence's next value and the server clock, and
 * clearing or filling keyed rows of ZELTA.CLAUSULA_IN. Each task has two forms. The form taking a
 * Connection holds all the SQL. The other form opens a GlobalLibraryScope and forwards its
 * connection to the first. Only the sequence name is checked before it is spliced into statement
 * text.
 */
#include "data/session_helpers.h"

#include <algorithm>
#include <cctype>

#include "core/errors.h"
#include "core/utf8.h"
#include "data/global_library.h"

namespace cob::data {

namespace {

// True only for a non-empty string made of letters, digits and the characters _ $ # and dot; for
// example "ZELTA.SEQ_PEDIDO" passes, while "SEQ X" (it has a space) and "" fail.
bool isQualifiedName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '$' || ch == '#' || ch == '.';
    });
}

}  // namespace

cob::Variant BuscaCampo(cob::db::Connection& c, const std::string& tabela, const std::string& campo,
                        const std::string& campoChave, const cob::Variant& valorChave,
                        const std::string& condicao) {
    // Only the key value is bound, as parameter 1; table, column, key and condition are pasted in
    // as text. The parentheses around condicao keep an OR inside it from escaping the key test: "A
    // = 1 OR B = 2" becomes "AND (A = 1 OR B = 2)".
    std::string sql = "SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1";
    if (!condicao.empty()) sql += "\nAND (" + condicao + ")";
    cob::db::Query q(c);
    q.setSql(sql);
    q.param("1").setVariant(valorChave);
    q.open();
    if (q.eof()) return cob::Variant::null();
    // Whatever the column's type, the result is its text form, and any rows after the first are
    // ignored.
    return cob::Variant(q.field(0).toString());
}

cob::Variant BuscaCampo(const std::string& tabela, const std::string& campo,
                        const std::string& campoChave, const cob::Variant& valorChave,
                        const std::string& condicao) {
    // The scope stays alive until the forwarded call returns, so the connection it hands out
    // outlives the query that uses it.
    GlobalLibraryScope scope;
    return BuscaCampo(scope.connection(), tabela, campo, campoChave, valorChave, condicao);
}

cob::Variant BuscaParametroConfig(cob::db::Connection& c, const std::string& campo) {
    return cob::db::firstValue(c, "SELECT " + campo + " FROM ZELTA.CONFIG_ZELTA");
}

cob::Variant BuscaParametroConfig(const std::string& campo) {
    GlobalLibraryScope scope;
    return BuscaParametroConfig(scope.connection(), campo);
}

cob::Variant EmpresaAtual(cob::db::Connection& c) {
    cob::db::Query q(c);
    q.setSql("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual");
    q.open();
    // The function's value is narrowed to a 32-bit integer before it is wrapped.
    return cob::Variant(static_cast<std::int32_t>(q.field("EMPRESA").toInt()));
}

cob::Variant EmpresaAtual() {
    GlobalLibraryScope scope;
    return EmpresaAtual(scope.connection());
}

double ProximoSequencial(cob::db::Connection& c, const std::string& sequence) {
    // Trimming first lets "  SEQ_X " pass the check below and appear without the spaces in both
    // statement and messages.
    const std::string name = cob::trim(sequence);
    // The DatabaseFailure handler must stay ahead of the general one, because handlers are tried
    // in order.
    try {
        // The name becomes part of the statement: anything but a (qualified)
        // identifier cannot be a sequence.
        if (!isQualifiedName(name)) throw cob::UserError("invalid sequence name");
        cob::db::Query q(c);
        q.setSql("SELECT " + name + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.open();
        return q.field("SEQUENCIAL").toDouble();
    } catch (const cob::DatabaseFailure& e) {
        // A full or locked database is no missing sequence: saying so would
        // send the user looking for the wrong fault.
        throw cob::DatabaseFailure("Sequence " + name + ": " + e.what());
    } catch (const std::exception&) {
        // Everything else, including the UserError for a malformed name thrown above, ends as this
        // one message, so a bad name and an absent sequence look the same to the caller.
        throw cob::UserError("Sequence " + name + " não existe!");
    }
}

double ProximoSequencial(const std::string& sequence) {
    GlobalLibraryScope scope;
    return ProximoSequencial(scope.connection(), sequence);
}

cob::DateTime DataHoraServidor(cob::db::Connection& c) {
    cob::db::Query q(c);
    // SYSDATE is the server's time, not the client's; the quoted alias keeps the column name
    // "Data" in that exact case for the lookup below.
    q.setSql("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    return q.field("Data").toDateTime();
}

cob::DateTime DataHoraServidor() {
    GlobalLibraryScope scope;
    return DataHoraServidor(scope.connection());
}

void LimpaClausulaIn(cob::db::Connection& c, std::int32_t chave) {
    // Removes every row stored under that key, whatever column its value went to.
    cob::db::execute(c, "DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", cob::Variant(chave)}});
}

void LimpaClausulaIn(std::int32_t chave) {
    GlobalLibraryScope scope;
    LimpaClausulaIn(scope.connection(), chave);
}

void InsereClausulaIn(cob::db::Connection& c, std::int32_t chave, const cob::Variant& valor) {
    // Each chosen text carries the closing parenthesis of the column list: an Int32 value gives
    // "INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )". Types
    // outside the listed ones, such as Int64 or Boolean, throw before any query exists.
    const char* coluna = nullptr;
    switch (valor.type()) {
        case cob::VarType::Int16:
        case cob::VarType::Int32:
        case cob::VarType::Single:
        case cob::VarType::Double:
        case cob::VarType::Currency:
        case cob::VarType::UInt8: coluna = "NUMERO ) "; break;
        case cob::VarType::DateTime: coluna = "DATA )"; break;
        case cob::VarType::String: coluna = "CARACTER ) "; break;
        default: throw cob::UserError("Tipo de dado inválido!");
    }
    cob::db::Query q(c);
    q.setSql(std::string("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \n") + coluna +
             "\nVALUES ( :CHAVE , :DADOS )");
    q.param("CHAVE").setInteger(chave);
    // Currency is bound as a plain float rather than through setVariant.
    if (valor.type() == cob::VarType::Currency)
        q.param("DADOS").setFloat(valor.toDouble());
    else
        q.param("DADOS").setVariant(valor);
    q.execSql();
}

void InsereClausulaIn(std::int32_t chave, const cob::Variant& valor) {
    GlobalLibraryScope scope;
    InsereClausulaIn(scope.connection(), chave, valor);
}

}  // namespace cob::data
