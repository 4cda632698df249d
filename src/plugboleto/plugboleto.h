#pragma once
// The PlugBoleto return client: the upload of a return file (the service
// answers with a protocol token kept on the return row), the consult by that
// token (the titles the service reports become lines of the return) and the
// database routines both use.
//
// Network first, database after: an answer is read and checked whole before
// anything is written, and everything a call writes goes in one transaction,
// so a failing service, a malformed answer or a value that does not convert
// leaves the return as it was.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "plugboleto/cliente_http.h"

namespace cob {
class Ui;
}
namespace cob::db {
class Connection;
}

namespace cob::plugboleto {

// --- text helpers ---------------------------------------------------------
// Accented Latin letters become their plain letters; any other character
// outside 7-bit ASCII becomes "?".
std::string RemoveAcento(std::string_view texto);
// Text the service sent UTF-8-encoded twice ("Ã©" for "é"): the characters
// taken as Windows-1252 bytes and those bytes read as UTF-8. Text that does not
// read back that way is kept as it came.
std::string ReleComoUtf8(std::string_view texto);
// Base64 (standard alphabet, no line breaks) of the content as 7-bit ASCII:
// every byte above 127 is sent as "?".
std::string Base64Ascii(std::string_view conteudo);
// {"Arquivo":"<texto>"}
std::string MontaJsonArquivo(const std::string& texto);
// The member protocolo of the answer's object _dados. ErroRespostaPlugBoleto
// when the answer is no JSON or lacks it.
std::string ProtocoloDaResposta(const std::string& resposta);

std::unique_ptr<ClienteHttp> CriaClienteHTTP(const ConfiguracaoPlugBoleto& config);

// The service answered with an HTTP error status: "Ocorreu o Erro " followed by
// the body of its answer.
class ErroServicoPlugBoleto : public UserError {
public:
    ErroServicoPlugBoleto(long status, const std::string& corpo);
    long status() const { return status_; }

private:
    long status_;
};

// The answer is not what the service sends (no JSON, a member missing).
class ErroRespostaPlugBoleto : public UserError {
public:
    using UserError::UserError;
};

// The return the calls work for (the register's current row).
struct RetornoPlugBoleto {
    double sequencialRetorno = 0;
    double sequencialContaCorrente = 0;
    double codigoBanco = 0;
    double codigoEmpresa = 0;
};

// --- database routines -------------------------------------------------------
std::string BuscaTokenRetorno(db::Connection& c, double sequencialRetorno);  // "" when none
bool ExisteArquivoRetornoNossoNumero(db::Connection& c, const std::string& nossoNumero);
// Lines of that nosso número in returns that are not processed yet; lines a
// processing already relied on stay.
void ExcluiArquivoRetornoNossoNumero(db::Connection& c, const std::string& nossoNumero);
// The host instruction of a movement code; UserError "Verifique em Codigo
// Instrucao Cobranca, a Ocorrencia do Plug Boleto" when none.
int InstrucaoPorOcorrenciaPlugBoleto(db::Connection& c, int ocorrencia);
double TituloPorNumeroBanco(db::Connection& c, const std::string& numero);  // 0 when none
void AtualizaDespesasTitulo(db::Connection& c, double despesas, double titulo);
// The title of a nosso número (0 when none): by the digits within the bank,
// as the bank prints it, by the digits in any account, by the exact number.
double LocalizaTituloPorNossoNumero(db::Connection& c, Ui& ui, const std::string& nossoNumero, double titulo,
                                    double codigoBanco);

// --- upload ------------------------------------------------------------------
// POSTs the file and returns the protocol token (ErroServicoPlugBoleto on an
// HTTP error status).
std::string EnviaArquivo(ClienteHttp& cliente, const std::string& conteudo);
// The upload of a return: the file goes to the service; then, in one
// transaction, the return's earlier lines are deleted and the token stored;
// information box "Arquivo de Retorno Importado com sucesso.". An HTTP error
// status shows "Ocorreu o Erro " + the service's text and returns false with
// nothing changed; other failures propagate, nothing changed either.
bool EnviaArquivoRetorno(db::Connection& c, Ui& ui, const ConfiguracaoPlugBoleto& config,
                         const RetornoPlugBoleto& retorno, const std::string& conteudo);

// --- consult -----------------------------------------------------------------
// The answers as the service gave them: every value as text.
using CamposTexto = std::map<std::string, std::string>;
struct MovimentoPlugBoleto {
    std::string codigo, mensagem, data, taxa;
};
struct TituloConciliado {
    std::string idIntegracao;
    CamposTexto campos;  // the title query's first object
    std::vector<MovimentoPlugBoleto> movimentos;
};
struct TituloNaoConciliado {
    CamposTexto campos;
    std::string descricao;  // first text of Ocorrencias, re-read as UTF-8
};
struct RespostaConsulta {
    std::vector<TituloConciliado> conciliados;
    std::vector<TituloNaoConciliado> naoConciliados;
    bool vazia = false;    // both lists "[]"
    std::string mensagem;  // _dados.mensagem
};
// The network part of a consult: the consult by token and the title query of
// every conciliated title (a title whose query gets an HTTP error status is
// left out).
RespostaConsulta LeConsulta(ClienteHttp& cliente, const std::string& token);

struct ResultadoConsulta {
    int linhas = 0;        // lines written
    bool vazia = false;    // the service reported no title (message shown)
};
// The consult of a return: reads everything from the service, then writes the
// lines in one transaction (`substituiLinhas`: the return's earlier lines go
// first, as the overwrite question announced). Both lists empty: error box
// "Ocorreu um Erro ao Tentar Consultar o Arquivo " + the service's message.
ResultadoConsulta ConsultaRetorno(db::Connection& c, Ui& ui, const ConfiguracaoPlugBoleto& config,
                                  const RetornoPlugBoleto& retorno, bool substituiLinhas);

}  // namespace cob::plugboleto
