/*
 * Sends a bank return file to PlugBoleto and later reads back what the service made of it, writing
 * the result as ZELTA_FIN.ARQUIVO_RETORNO lines. EnviaArquivoRetorno posts the file as Base64
 * inside a JSON object, clears the return's lines and stores the protocol from the answer as the
 * return's token on RETORNO. ConsultaRetorno reads that token, and LeConsulta fetches the return
 * and then the boleto of each conciliated title, turning every answer field into text. The insert
 * routines map those texts onto the two insert statements inside one transaction. Title keys come
 * from LocalizaTituloPorNossoNumero's chain of lookups or from TituloPorNumeroBanco, and
 * occurrence codes are translated through INSTRUCAO_COBRANCA.
 */
#include "plugboleto/plugboleto.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "core/datetime.h"
#include "core/format_settings.h"
#include "core/texto.h"
#include "core/ui.h"
#include "core/utf8.h"
#include "core/win1252.h"
#include "db/connection.h"
#include "retorno/lookups.h"
#include "retorno/perfil_banco.h"

namespace cob::plugboleto {

using nlohmann::json;

namespace {

// Path used to post a return file and, followed by "/" and the token, to consult it.
const char kCaminhoRetornos[] = "/api/v1/retornos";
// Boleto lookup path, queried with ?IdIntegracao= once for each conciliated title.
const char kCaminhoBoletos[] = "/api/v1/boletos";

const char kSqlBuscaToken[] =
    "SELECT TOKEN_RETORNO_PLUGBOLETO \n FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO";
const char kSqlGravaToken[] =
    "UPDATE ZELTA_FIN.RETORNO \n SET TOKEN_RETORNO_PLUGBOLETO = :TOKEN\n WHERE SEQUENCIAL_RETORNO = "
    ":SEQUENCIAL_RETORNO ";
const char kSqlExcluiLinhasRetorno[] =
    "delete zelta_fin.arquivo_retorno where sequencial_retorno = :sequencial_retorno";
// Binding an empty number sets NULL, which matches no row, so the check is false in that case.
const char kSqlExisteNossoNumero[] =
    " SELECT 1 FROM ZELTA_FIN.ARQUIVO_RETORNO \n WHERE NOSSO_NUMERO = :TITULO_NOSSO_NUMERO ";
// Only returns nobody has processed: their lines are what a processing run
// booked the titles from.
const char kSqlExcluiNossoNumero[] =
    "DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO \n WHERE NOSSO_NUMERO = :NOSSO_NUMERO\n"
    " AND NVL(SITUACAO, ' ') <> 'O'\n"
    " AND SEQUENCIAL_RETORNO IN (SELECT R.SEQUENCIAL_RETORNO FROM ZELTA_FIN.RETORNO R\n"
    "   WHERE NVL(R.SITUACAO_PLUGBOLETO, ' ') <> 'Processado'\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZELTA_FIN.LOG_RETORNO L WHERE L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO\n"
    "     AND NVL(L.PROCESSADO, 0) = 1))";
// Maps a PlugBoleto movement code to the host's collection instruction code.
const char kSqlInstrucaoPorOcorrencia[] =
    "SELECT CODIGO_INSTRUCAO_COBRANCA FROM ZELTA_FIN.INSTRUCAO_COBRANCA WHERE OCORRENCIA_PLUGBOLETO = :OCORRENCIA";
const char kSqlTituloPorNumeroBanco[] =
    "SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER \n WHERE NUMERO_TITULO_BANCO = :NUMERO_TITULO ";
const char kSqlAtualizaDespesas[] =
    "UPDATE ZELTA_FIN.TITULO_RECEBER \n SET DESPESAS = :DESPESAS\n  WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO";
// Both sides are reduced to their digits and compared as numbers, so punctuation and leading zeros
// do not matter: "00123-4" and "1234" both become 1234. The title must belong to the bank, either
// directly or as its correspondent.
const char kSqlTituloDigitosBanco[] =
    "SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE "
    "TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'1234567890',' '),' '),' ','')) = "
    "TO_NUMBER(REPLACE(TRANSLATE(:NOSSO_NUMERO,TRANSLATE(:NOSSO_NUMERO,'1234567890',' '),' '),' ','')) "
    "AND (CODIGO_BANCO = :BANCO OR BANCO_CORRESPONDENTE = :BANCO)";
// Exact text match on the bank number, the last step of the lookup chain.
const char kSqlTituloExato[] =
    "SELECT SEQUENCIAL_TITULO_RECEBER \nFROM   ZELTA_FIN.TITULO_RECEBER    \nWHERE  NUMERO_TITULO_BANCO = "
    ":NOSSO_NUMERO AND CODIGO_BANCO = :BANCO ";
const char kSqlConta[] =
    "SELECT NUMERO_CONTA, DIGITO, SEQUENCIAL_AGENCIA \n FROM ZELTA_FIN.CONTA_CORRENTE \n WHERE "
    "SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA_CORRENTE";
const char kSqlAgencia[] =
    "SELECT CODIGO_AGENCIA, DIGITO \n FROM ZELTA_FIN.AGENCIA \n WHERE SEQUENCIAL_AGENCIA = :SEQ_AGENCIA ";

// qryInserirNaoConciliado.
const char kSqlInserirNaoConciliado[] =
    "BEGIN\n"
    "  INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, CODIGO_EMPRESA, "
    "CODIGO_EMPRESA_BANCO, EXECUTA_MOV_BANCARIO, EXECUTA_RET_INSTRUCAO, ATUALIZA_NOSSO_NUMERO, REJEITADO, "
    "PROCESSADO, VALOR_PAGO, VALOR_DESPESA, VALOR_ENCARGOS, VALOR_ACRESCIMO, VALOR_DESCONTO, VALOR_BRUTO, "
    "SELECIONA, COMPLEMENTO, SEU_NUMERO, NOSSO_NUMERO, NUMERO_TITULO, NUMERO_CONTA_CORRENTE, DIGITO_CONTA_CORRENTE, "
    "NUMERO_AGENCIA, DIGITO_AGENCIA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_CONTA_CORRENTE, "
    "SEQUENCIAL_CONTA_ORIGINAL, CODIGO_OCORRENCIA, DESCRICAO_OCORRENCIA, DATA_MOVIMENTO, DATA_CREDITO, "
    "DATA_OPERACAO, CONCILIADO)\n"
    "  VALUES (ZELTA_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL, :SEQUENCIAL_RETORNO, :CODIGO_EMPRESA, :CODIGO_EMPRESA_BANCO, "
    ":EXECUTA_MOV_BANCARIO, :EXECUTA_RET_INSTRUCAO, :ATUALIZA_NOSSO_NUMERO, :REJEITADO, :PROCESSADO, :VALOR_PAGO, "
    ":VALOR_DESPESA, :VALOR_ENCARGOS, :VALOR_ACRESCIMO, :VALOR_DESCONTO, :VALOR_BRUTO, :SELECIONA, :COMPLEMENTO, "
    ":SEU_NUMERO, :NOSSO_NUMERO, :NUMERO_TITULO, :NUMERO_CONTA_CORRENTE, :DIGITO_CONTA_CORRENTE, :NUMERO_AGENCIA, "
    ":DIGITO_AGENCIA, :SEQUENCIAL_TITULO_RECEBER, :SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_ORIGINAL, "
    ":CODIGO_OCORRENCIA, :DESCRICAO_OCORRENCIA, :DATA_MOVIMENTO, :DATA_CREDITO, :DATA_OPERACAO, :CONCILIADO);\n"
    "END;";

// qryInserirConciliado: the same shape without CONCILIADO and with CARTEIRA_TITULO.
const char kSqlInserirConciliado[] =
    "BEGIN\n"
    "  INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, CODIGO_EMPRESA, "
    "CODIGO_EMPRESA_BANCO, EXECUTA_MOV_BANCARIO, EXECUTA_RET_INSTRUCAO, ATUALIZA_NOSSO_NUMERO, REJEITADO, "
    "PROCESSADO, VALOR_PAGO, VALOR_DESPESA, VALOR_ENCARGOS, VALOR_ACRESCIMO, VALOR_DESCONTO, VALOR_BRUTO, "
    "SELECIONA, COMPLEMENTO, SEU_NUMERO, NOSSO_NUMERO, NUMERO_TITULO, NUMERO_CONTA_CORRENTE, DIGITO_CONTA_CORRENTE, "
    "NUMERO_AGENCIA, DIGITO_AGENCIA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_CONTA_CORRENTE, "
    "SEQUENCIAL_CONTA_ORIGINAL, CODIGO_OCORRENCIA, DESCRICAO_OCORRENCIA, DATA_MOVIMENTO, DATA_CREDITO, "
    "DATA_OPERACAO, CARTEIRA_TITULO)\n"
    "  VALUES (ZELTA_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL, :SEQUENCIAL_RETORNO, :CODIGO_EMPRESA, :CODIGO_EMPRESA_BANCO, "
    ":EXECUTA_MOV_BANCARIO, :EXECUTA_RET_INSTRUCAO, :ATUALIZA_NOSSO_NUMERO, :REJEITADO, :PROCESSADO, :VALOR_PAGO, "
    ":VALOR_DESPESA, :VALOR_ENCARGOS, :VALOR_ACRESCIMO, :VALOR_DESCONTO, :VALOR_BRUTO, :SELECIONA, :COMPLEMENTO, "
    ":SEU_NUMERO, :NOSSO_NUMERO, :NUMERO_TITULO, :NUMERO_CONTA_CORRENTE, :DIGITO_CONTA_CORRENTE, :NUMERO_AGENCIA, "
    ":DIGITO_AGENCIA, :SEQUENCIAL_TITULO_RECEBER, :SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_ORIGINAL, "
    ":CODIGO_OCORRENCIA, :DESCRICAO_OCORRENCIA, :DATA_MOVIMENTO, :DATA_CREDITO, :DATA_OPERACAO, :CARTEIRA_TITULO);\n"
    "END;";

// Starts a transaction unless the caller already has one open (then the
// caller commits or rolls back).
class TransacaoPropria {
public:
    // Checks at construction whether a transaction is already open; only when none is does this
    // object start a transaction and own it.
    explicit TransacaoPropria(db::Connection& c) : c_(c), propria_(!c.inTransaction()) {
        if (propria_) c_.startTransaction();
    }
    // Rolls back an owned transaction that was never confirmed, as happens when an exception
    // leaves the scope. A failing rollback is swallowed so the destructor never throws during
    // unwinding.
    ~TransacaoPropria() {
        if (propria_ && !feita_) {
            try {
                c_.rollback();
            } catch (...) {
            }
        }
    }
    // Commits only a transaction this object owns; under a caller's transaction it just marks the
    // work as done, so the destructor does nothing.
    void confirma() {
        if (propria_) c_.commit();
        feita_ = true;
    }

private:
    db::Connection& c_;
    bool propria_;
    bool feita_ = false;
};

// A value of an answer as text: a string's content, the literal text of a
// number, true, false or null, the JSON text of an array or object.
std::string texto(const json& v) {
    // Strings lose their quotes and everything else is dumped, so an empty array reads "[]" and
    // JSON null reads "null".
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

std::string membro(const json& objeto, const char* nome) {
    // A missing member, a null member and a non-object all give the text "null", which callers
    // compare against.
    if (!objeto.is_object()) return "null";
    const auto it = objeto.find(nome);
    return it == objeto.end() ? std::string("null") : texto(*it);
}

// Flattens one object into pairs of name and text; a non-object gives an empty map.
CamposTexto camposDe(const json& objeto) {
    CamposTexto campos;
    if (objeto.is_object())
        for (auto it = objeto.begin(); it != objeto.end(); ++it) campos[it.key()] = texto(it.value());
    return campos;
}

// Follows the same "null" convention as membro for names that are absent.
std::string campo(const CamposTexto& campos, const std::string& nome) {
    const auto it = campos.find(nome);
    return it == campos.end() ? std::string("null") : it->second;
}

json analisa(const std::string& resposta) {
    try {
        // Any parse failure is rethrown as ErroRespostaPlugBoleto in place of the JSON library's
        // exception.
        return json::parse(resposta);
    } catch (const json::exception&) {
        throw ErroRespostaPlugBoleto("A resposta do PlugBoleto não é um JSON válido.");
    }
}

const json& dados(const json& resposta) {
    // Every PlugBoleto answer is read through its "_dados" member; the contains check means the
    // const operator[] below only touches a key that exists.
    if (!resposta.is_object() || !resposta.contains("_dados"))
        throw ErroRespostaPlugBoleto("A resposta do PlugBoleto não tem o objeto \"_dados\".");
    return resposta["_dados"];
}

RespostaHttp exigeSucesso(RespostaHttp r) {
    // Any status outside 200 to 299 becomes ErroServicoPlugBoleto, which carries the status and
    // the body.
    if (!r.sucesso()) throw ErroServicoPlugBoleto(r.status, r.corpo);
    return r;
}

// Texts of the answer that must convert (the conversion error stops the consult).
double numero(const std::string& t) {
    // A text that does not parse throws UserError; the error leaves the insert, and through
    // TransacaoPropria it can undo the consult's writes.
    const auto v = parseNumber(t);
    if (!v) throw UserError("'" + t + "' is not a valid floating point value");
    return *v;
}

DateTime dataDe(const std::string& t) {
    // Keeps only the part before the first space or T, so a timestamp is read as its date, and the
    // result is cut down to the date alone.
    const std::string s = trim(t);
    const auto corte = s.find_first_of(" T");
    const auto d = DateTime::parseShortDate(corte == std::string::npos ? s : s.substr(0, corte));
    if (!d) throw UserError("'" + t + "' is not a valid date");
    return d->dateOnly();
}

// Today's date as short-date text, the same form that dataDe reads back.
std::string hoje() { return DateTime::today().toShortDate(); }

// Binds text, but an empty string is bound as NULL.
void texto(db::Query& q, const char* nome, const std::string& v) {
    if (v.empty())
        q.param(nome).setNull();  // the host keeps no empty strings
    else
        q.param(nome).setText(v);
}

// Checks structure only. The lead byte gives the number of continuation bytes (0 for ASCII, 1 for
// C2 to DF, 2 for Ex, 3 for F0 to F4) and any other lead byte fails. The sequence must fit inside
// the string, and each continuation byte must have the form 10xxxxxx.
bool utf8Valido(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (b < 0x80)
            n = 0;
        else if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if ((b >> 4) == 0xE)
            n = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            n = 3;
        else
            return false;
        // A sequence that runs past the end is invalid; for ASCII (n = 0) this test never fires,
        // because i is below the size.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

struct ContaRetorno {
    std::string numero, digito, agencia, digitoAgencia;
};

// Reads the account's number, digit and agency key, then the agency's code and digit. An unknown
// account leaves the agency key at 0, so the agency is looked up with key 0. Fields that are not
// found stay empty, and texto later binds them as NULL.
ContaRetorno contaDoRetorno(db::Connection& c, double conta) {
    ContaRetorno r;
    double agencia = 0;
    {
        db::Query q(c);
        q.setSql(kSqlConta);
        q.param("SEQ_CONTA_CORRENTE").setFloat(conta);
        q.open();
        if (!q.eof()) {
            r.numero = q.field("NUMERO_CONTA").isNullOrEmpty() ? "" : q.field("NUMERO_CONTA").toString();
            r.digito = q.field("DIGITO").isNullOrEmpty() ? "" : q.field("DIGITO").toString();
            agencia = q.field("SEQUENCIAL_AGENCIA").isNullOrEmpty() ? 0 : q.field("SEQUENCIAL_AGENCIA").toDouble();
        }
    }
    db::Query q(c);
    q.setSql(kSqlAgencia);
    q.param("SEQ_AGENCIA").setFloat(agencia);
    q.open();
    if (!q.eof()) {
        r.agencia = q.field("CODIGO_AGENCIA").isNullOrEmpty() ? "" : q.field("CODIGO_AGENCIA").toString();
        r.digitoAgencia = q.field("DIGITO").isNullOrEmpty() ? "" : q.field("DIGITO").toString();
    }
    return r;
}

// Parameters shared by both insert statements: the return, company and account, no bank company
// code, return instructions on, the update, rejection, processing and selection flags off, zero
// charges and gross value, and the original account equal to the current one.
void ligaFixos(db::Query& q, const RetornoPlugBoleto& r) {
    q.param("SEQUENCIAL_RETORNO").setFloat(r.sequencialRetorno);
    q.param("CODIGO_EMPRESA").setFloat(r.codigoEmpresa);
    q.param("CODIGO_EMPRESA_BANCO").setNull();
    q.param("EXECUTA_RET_INSTRUCAO").setInteger(1);
    for (const char* zero : {"ATUALIZA_NOSSO_NUMERO", "REJEITADO", "PROCESSADO", "SELECIONA"})
        q.param(zero).setInteger(0);
    q.param("VALOR_ENCARGOS").setFloat(0);
    q.param("VALOR_BRUTO").setFloat(0);
    q.param("SEQUENCIAL_CONTA_CORRENTE").setFloat(r.sequencialContaCorrente);
    q.param("SEQUENCIAL_CONTA_ORIGINAL").setFloat(r.sequencialContaCorrente);
}

void InsereTituloNaoConciliado(db::Connection& c, Ui& ui, const TituloNaoConciliado& t, const RetornoPlugBoleto& r,
                               const ContaRetorno& conta) {
    const auto& f = t.campos;
    const std::string pagamento = campo(f, "PagamentoData");
    const std::string credito = campo(f, "PagamentoDataCredito");
    db::Query q(c);
    q.setSql(kSqlInserirNaoConciliado);
    ligaFixos(q, r);
    // The bank movement is executed only when the service reports the payment as made (the text
    // "true").
    q.param("EXECUTA_MOV_BANCARIO").setInteger(campo(f, "PagamentoRealizado") == "true" ? 1 : 0);
    q.param("VALOR_PAGO").setFloat(numero(campo(f, "PagamentoValorPago")));
    q.param("VALOR_DESPESA").setFloat(numero(campo(f, "PagamentoValorTaxaCobranca")));
    q.param("VALOR_ACRESCIMO").setFloat(0);
    q.param("VALOR_DESCONTO").setFloat(0);
    q.param("COMPLEMENTO").setNull();
    texto(q, "SEU_NUMERO", campo(f, "TituloIdentificacaoEmpresa"));
    texto(q, "NOSSO_NUMERO", campo(f, "TituloNossoNumero"));
    texto(q, "NUMERO_TITULO", campo(f, "TituloNumeroDocumento"));
    texto(q, "NUMERO_CONTA_CORRENTE", conta.numero);
    texto(q, "DIGITO_CONTA_CORRENTE", conta.digito);
    texto(q, "NUMERO_AGENCIA", conta.agencia);
    texto(q, "DIGITO_AGENCIA", conta.digitoAgencia);
    // CodigoMovimento must read as a number and map to an instruction; otherwise a UserError stops
    // the consult.
    q.param("CODIGO_OCORRENCIA")
        .setInteger(InstrucaoPorOcorrenciaPlugBoleto(c, static_cast<int>(numero(campo(f, "CodigoMovimento")))));
    texto(q, "DESCRICAO_OCORRENCIA", t.descricao);
    q.param("DATA_MOVIMENTO").setDateTime(dataDe(pagamento));
    q.param("DATA_OPERACAO").setDateTime(dataDe(pagamento));
    // When the service gives no credit date, the payment date is used as the credit date too.
    q.param("DATA_CREDITO").setDateTime(dataDe(credito == "null" ? pagamento : credito));
    q.param("CONCILIADO").setText("N");
    // A title key of 0 skips the lookup by key, so the lookup chain starts from the bank number.
    q.param("SEQUENCIAL_TITULO_RECEBER")
        .setFloat(LocalizaTituloPorNossoNumero(c, ui, campo(f, "TituloNossoNumero"), 0, r.codigoBanco));
    q.execSql();
}

void InsereMovimentoConciliado(db::Connection& c, const CamposTexto& f, const MovimentoPlugBoleto& m,
                               const RetornoPlugBoleto& r) {
    const std::string pagamento = campo(f, "PagamentoData");
    const std::string credito = campo(f, "PagamentoDataCredito");
    db::Query q(c);
    q.setSql(kSqlInserirConciliado);
    ligaFixos(q, r);
    // Unlike unconciliated lines, the movement here also needs the title's situation to be
    // LIQUIDADO.
    q.param("EXECUTA_MOV_BANCARIO")
        .setInteger(campo(f, "PagamentoRealizado") == "true" && campo(f, "situacao") == "LIQUIDADO" ? 1 : 0);
    q.param("VALOR_PAGO").setFloat(numero(campo(f, "PagamentoValorPago")));
    q.param("VALOR_DESPESA").setFloat(numero(campo(f, "PagamentoValorOutrasDespesas")));
    q.param("VALOR_ACRESCIMO").setFloat(numero(campo(f, "TituloValorJuros")));
    q.param("VALOR_DESCONTO").setFloat(numero(campo(f, "TituloValorDesconto")));
    texto(q, "SEU_NUMERO", campo(f, "TituloNossoNumeroImpressao"));
    texto(q, "NOSSO_NUMERO", campo(f, "TituloNossoNumero"));
    texto(q, "NUMERO_TITULO", campo(f, "TituloNumeroDocumento"));
    // The account and agency parts pass through a number and back, so their text is whatever
    // formatNumber makes of that value rather than the service's own text.
    texto(q, "NUMERO_CONTA_CORRENTE", formatNumber(numero(campo(f, "CedenteConta"))));
    texto(q, "DIGITO_CONTA_CORRENTE", formatNumber(numero(campo(f, "CedenteContaNumeroDV"))));
    texto(q, "NUMERO_AGENCIA", formatNumber(numero(campo(f, "CedenteAgencia"))));
    texto(q, "DIGITO_AGENCIA", formatNumber(numero(campo(f, "CedenteAgenciaDV"))));
    q.param("SEQUENCIAL_TITULO_RECEBER").setFloat(TituloPorNumeroBanco(c, campo(f, "TituloNossoNumero")));
    q.param("DATA_OPERACAO").setDateTime(dataDe(pagamento));
    q.param("DATA_CREDITO").setDateTime(dataDe(credito == "null" ? pagamento : credito));
    q.param("CARTEIRA_TITULO").setFloat(numero(campo(f, "CedenteCarteira")));
    q.param("CODIGO_OCORRENCIA")
        .setInteger(InstrucaoPorOcorrenciaPlugBoleto(c, static_cast<int>(numero(m.codigo))));
    texto(q, "DESCRICAO_OCORRENCIA", m.mensagem);
    // A movement without a date takes the title's issue date.
    q.param("DATA_MOVIMENTO").setDateTime(dataDe(trim(m.data).empty() ? campo(f, "TituloDataEmissao") : m.data));
    // The movement's fee text; LeConsulta turns "0,00" into an empty string, which is bound as
    // NULL.
    texto(q, "COMPLEMENTO", m.taxa);
    q.execSql();
}

// One conciliated title: a line per movement, or the entry confirmation.
int GravaTituloConciliado(db::Connection& c, const TituloConciliado& t, const RetornoPlugBoleto& r) {
    // Works on a copy, so filling in the payment date does not change the consult result.
    CamposTexto f = t.campos;
    // A title with no payment date is dated today, so dataDe always has a value to read for the
    // operation and credit dates.
    if (campo(f, "PagamentoData") == "null") f["PagamentoData"] = hoje();
    if (!t.movimentos.empty()) {
        for (const auto& m : t.movimentos) {
            InsereMovimentoConciliado(c, f, m, r);
            // Sets the title's expenses, rather than adding to them, once per movement and with
            // the same value each time, so several movements leave one result. An unknown bank
            // number gives key 0.
            AtualizaDespesasTitulo(c, numero(campo(f, "PagamentoValorOutrasDespesas")),
                                   TituloPorNumeroBanco(c, campo(f, "TituloNossoNumero")));
        }
        return static_cast<int>(t.movimentos.size());
    }
    // A title without movements still gets one line: an entry confirmation with code "2", dated
    // today, with no fee.
    InsereMovimentoConciliado(c, f, MovimentoPlugBoleto{"2", "Entrada Confirmada", hoje(), ""}, r);
    return 1;
}

}  // namespace

// --- text helpers ---------------------------------------------------------------

std::string RemoveAcento(std::string_view t) {
    // After RemoveAcentos, any byte at or above 0x80 starts a character, and that character
    // becomes a single "?".
    const std::string sem = RemoveAcentos(t);
    std::string r;
    r.reserve(sem.size());
    for (std::size_t i = 0; i < sem.size();) {
        const auto b = static_cast<unsigned char>(sem[i]);
        if (b < 0x80) {
            r += sem[i++];
            continue;
        }
        // One "?" per character, whatever its length in UTF-8.
        std::size_t n = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        i += n;
        r += '?';
    }
    return r;
}

// Undoes text whose UTF-8 bytes were read as Windows-1252 and then encoded again: "Ã©" maps back
// to the bytes C3 A9, which are valid UTF-8 for "é", and that is what is returned.
std::string ReleComoUtf8(std::string_view t) {
    const std::string bytes = utf8ToWin1252(t);
    // If the Windows-1252 bytes do not convert back to the same text, some character had no
    // Windows-1252 form, and the text is kept as it was.
    if (win1252ToUtf8(bytes) != t) return std::string(t);  // a character outside Windows-1252
    // A correctly encoded "é" becomes the single byte E9, which is not valid UTF-8, so it is kept
    // as it was; pure ASCII passes this check and comes back unchanged.
    if (!utf8Valido(bytes)) return std::string(t);
    return bytes;
}

std::string Base64Ascii(std::string_view conteudo) {
    std::string ascii(conteudo);
    for (char& ch : ascii)
        if (static_cast<unsigned char>(ch) > 127) ch = '?';
    // Room for 4 output characters per 3 input bytes, rounded up, plus the NUL that
    // EVP_EncodeBlock writes: 5 bytes give 9, of which 8 are kept.
    std::string saida(4 * ((ascii.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(saida.data()),
                                  reinterpret_cast<const unsigned char*>(ascii.data()), static_cast<int>(ascii.size()));
    // EVP_EncodeBlock returns the length without the NUL, which is trimmed here.
    saida.resize(static_cast<std::size_t>(n));
    return saida;
}

std::string MontaJsonArquivo(const std::string& t) {
    json j = json::object();
    // The serializer escapes the content, giving {"Arquivo":"..."}.
    j["Arquivo"] = t;
    return j.dump();
}

std::string ProtocoloDaResposta(const std::string& resposta) {
    const json r = analisa(resposta);
    const json& d = dados(r);
    const std::string protocolo = membro(d, "protocolo");
    // A missing, null or blank protocol is an error, because the protocol becomes the return's
    // token.
    if (protocolo == "null" || trim(protocolo).empty())
        throw ErroRespostaPlugBoleto("A resposta do PlugBoleto não informou o protocolo do arquivo.");
    return protocolo;
}

std::unique_ptr<ClienteHttp> CriaClienteHTTP(const ConfiguracaoPlugBoleto& config) {
    return std::make_unique<ClienteHttp>(config);
}

// The message carries the response body, and the status is kept in its own field.
ErroServicoPlugBoleto::ErroServicoPlugBoleto(long status, const std::string& corpo)
    : UserError("Ocorreu o Erro " + corpo), status_(status) {}

// --- database routines -------------------------------------------------------------

std::string BuscaTokenRetorno(db::Connection& c, double sequencialRetorno) {
    const Variant token = db::firstValue(c, kSqlBuscaToken, {{"SEQUENCIAL_RETORNO", Variant(sequencialRetorno)}});
    // A NULL or empty token comes back as an empty string, which ConsultaRetorno treats as a file
    // that was never imported.
    return token.isNullOrEmpty() ? std::string() : token.toString();
}

bool ExisteArquivoRetornoNossoNumero(db::Connection& c, const std::string& nossoNumero) {
    db::Query q(c);
    q.setSql(kSqlExisteNossoNumero);
    texto(q, "TITULO_NOSSO_NUMERO", nossoNumero);
    q.open();
    return !q.eof();
}

void ExcluiArquivoRetornoNossoNumero(db::Connection& c, const std::string& nossoNumero) {
    db::Query q(c);
    q.setSql(kSqlExcluiNossoNumero);
    texto(q, "NOSSO_NUMERO", nossoNumero);
    q.execSql();
}

int InstrucaoPorOcorrenciaPlugBoleto(db::Connection& c, int ocorrencia) {
    const Variant instrucao =
        db::firstValue(c, kSqlInstrucaoPorOcorrencia, {{"OCORRENCIA", Variant(static_cast<std::int32_t>(ocorrencia))}});
    // An occurrence with no instruction stops the caller with a UserError that asks for it to be
    // configured.
    if (instrucao.isNullOrEmpty()) throw UserError("Verifique em Codigo Instrucao Cobranca, a Ocorrencia do Plug Boleto");
    return instrucao.toInt();
}

double TituloPorNumeroBanco(db::Connection& c, const std::string& numeroBanco) {
    db::Query q(c);
    q.setSql(kSqlTituloPorNumeroBanco);
    texto(q, "NUMERO_TITULO", numeroBanco);
    q.open();
    // Returns 0 when no title has that bank number; if several do, the first row returned is used.
    return q.eof() || q.field(0).isNullOrEmpty() ? 0.0 : q.field(0).toDouble();
}

void AtualizaDespesasTitulo(db::Connection& c, double despesas, double titulo) {
    db::execute(c, kSqlAtualizaDespesas, {{"DESPESAS", Variant(despesas)}, {"TITULO", Variant(titulo)}});
}

double LocalizaTituloPorNossoNumero(db::Connection& c, Ui& ui, const std::string& nossoNumero, double titulo,
                                    double codigoBanco) {
    // Runs one lookup and gives its first column, or 0 when there is no row or the key is NULL.
    auto primeira = [&](const std::string& sql, auto liga) {
        db::Query q(c);
        q.setSql(sql);
        liga(q);
        q.open();
        return q.eof() || q.field(0).isNullOrEmpty() ? 0.0 : q.field(0).toDouble();
    };
    // Each step runs only while the key is still 0, so the first step to find a title wins: by
    // key, by digits within the bank, by printed number, by the shared digit lookup, and finally
    // by exact number.
    double chave = 0;
    if (titulo > 0)
        chave = primeira(retorno::sql::TituloPorChave, [&](db::Query& q) { q.param("CHAVE").setFloat(titulo); });
    if (chave == 0)
        chave = primeira(kSqlTituloDigitosBanco, [&](db::Query& q) {
            q.param("NOSSO_NUMERO").setText(nossoNumero);
            q.param("BANCO").setFloat(codigoBanco);
        });
    if (chave == 0) {
        const int banco = static_cast<int>(codigoBanco);
        // The bank profile decides whether the printed-number query is built for bank 0 or for
        // this bank.
        const bool guardado = retorno::PerfilDoBanco(banco).plugBoletoNumeroGuardado;
        chave = primeira(retorno::sql::TituloPorNossoNumeroImpresso(guardado ? 0 : banco), [&](db::Query& q) {
            q.param("CODIGO_BANCO").setFloat(codigoBanco);
            q.param("NOSSO_NUMERO").setText(nossoNumero);
        });
    }
    if (chave == 0)
        chave = primeira(retorno::sql::TituloPorDigitosBanco, [&](db::Query& q) {
            q.param("NOSSO_NUMERO").setText(nossoNumero);
            q.param("BANCO").setFloat(codigoBanco);
        });
    if (chave == 0)
        chave = primeira(kSqlTituloExato, [&](db::Query& q) {
            q.param("NOSSO_NUMERO").setText(nossoNumero);
            q.param("BANCO").setFloat(codigoBanco);
        });
    // Lets the interface process pending events between the lookups of a long consult.
    ui.processMessages();
    return chave;
}

// --- upload -----------------------------------------------------------------------

std::string EnviaArquivo(ClienteHttp& cliente, const std::string& conteudo) {
    // The file is reduced to ASCII, encoded in Base64 and wrapped as {"Arquivo": ...}; the
    // protocol in the answer is the token used to consult it later.
    const RespostaHttp r = exigeSucesso(cliente.post(kCaminhoRetornos, MontaJsonArquivo(Base64Ascii(conteudo))));
    return ProtocoloDaResposta(r.corpo);
}

bool EnviaArquivoRetorno(db::Connection& c, Ui& ui, const ConfiguracaoPlugBoleto& config,
                         const RetornoPlugBoleto& retorno, const std::string& conteudo) {
    std::string token;
    {
        // The client lives only inside this block, so the HTTP work is finished before any
        // database work starts.
        auto cliente = CriaClienteHTTP(config);
        try {
            token = EnviaArquivo(*cliente, conteudo);
        } catch (const ErroServicoPlugBoleto& e) {
            ui.messageBox(e.what(), styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
            return false;
        }
    }
    // Clearing the return's old lines and storing the new token are committed together or not at
    // all.
    TransacaoPropria t(c);
    {
        db::Query q(c);
        q.setSql(kSqlExcluiLinhasRetorno);
        q.param("sequencial_retorno").setFloat(retorno.sequencialRetorno);
        q.execSql();
    }
    {
        db::Query q(c);
        q.setSql(kSqlGravaToken);
        q.param("TOKEN").setText(token);
        q.param("SEQUENCIAL_RETORNO").setInteger(static_cast<std::int64_t>(retorno.sequencialRetorno));
        q.execSql();
    }
    t.confirma();
    ui.messageBox("Arquivo de Retorno Importado com sucesso.", "PlugBoleto", MsgIcon::Information, BtnOk);
    return true;
}

// --- consult ------------------------------------------------------------------------

RespostaConsulta LeConsulta(ClienteHttp& cliente, const std::string& token) {
    // The token is percent-encoded and travels as the last segment of the path.
    const RespostaHttp r = exigeSucesso(cliente.get(std::string(kCaminhoRetornos) + "/" +
                                                    ClienteHttp::codificaParametro(token)));
    const json resposta = analisa(r.corpo);
    const json& d = dados(resposta);
    RespostaConsulta consulta;
    const std::string titulos = membro(d, "titulos");
    const std::string naoConciliados = membro(d, "titulosNaoConciliados");
    // The answer counts as empty only when both lists come back as empty arrays, and in that case
    // the service's message is kept.
    if (titulos == "[]" && naoConciliados == "[]") {
        consulta.vazia = true;
        consulta.mensagem = membro(d, "mensagem");
        return consulta;
    }
    auto lista = [&](const char* nome) -> const json& {
        const json& v = d[nome];
        if (!v.is_array())
            throw ErroRespostaPlugBoleto(std::string("A resposta do PlugBoleto não tem a lista \"") + nome + "\".");
        return v;
    };
    if (titulos != "[]") {
        for (const json& item : lista("titulos")) {
            TituloConciliado t;
            t.idIntegracao = membro(item, "idIntegracao");
            std::string id;
            // Apostrophes are removed from the integration id before it goes into the query, while
            // the id stored on the title keeps them.
            for (char ch : t.idIntegracao)
                if (ch != '\'') id += ch;
            const RespostaHttp rt =
                cliente.get(std::string(kCaminhoBoletos) + "?IdIntegracao=" + ClienteHttp::codificaParametro(id));
            if (!rt.sucesso()) continue;  // the service does not know the title now: it is left out
            const json boleto = analisa(rt.corpo);
            const json& lista = dados(boleto);
            // The boleto answer's _dados must be a non-empty array whose first element is an
            // object, and only that first boleto is used.
            if (!lista.is_array() || lista.empty() || !lista[0].is_object())
                throw ErroRespostaPlugBoleto("A resposta do PlugBoleto não trouxe o título " + t.idIntegracao + ".");
            t.campos = camposDe(lista[0]);
            // Movements are read only when the field is present and is not an empty array.
            if (campo(t.campos, "TituloMovimentos") != "[]") {
                const json& movimentos = lista[0]["TituloMovimentos"];
                if (!movimentos.is_array())
                    throw ErroRespostaPlugBoleto("A resposta do PlugBoleto não tem a lista \"TituloMovimentos\".");
                for (const json& m : movimentos) {
                    const std::string taxa = membro(m, "taxa");
                    // Movement messages lose their accents, and a fee of "0,00" is stored as
                    // empty.
                    t.movimentos.push_back(MovimentoPlugBoleto{membro(m, "codigo"), RemoveAcento(membro(m, "mensagem")),
                                                               membro(m, "data"), taxa == "0,00" ? "" : taxa});
                }
            }
            consulta.conciliados.push_back(std::move(t));
        }
    }
    if (naoConciliados != "[]") {
        for (const json& item : lista("titulosNaoConciliados")) {
            TituloNaoConciliado t;
            t.campos = camposDe(item);
            // Only the first occurrence is kept as the description, after ReleComoUtf8 has
            // repaired it.
            if (item.is_object() && item.contains("Ocorrencias") && item["Ocorrencias"].is_array() &&
                !item["Ocorrencias"].empty())
                t.descricao = ReleComoUtf8(texto(item["Ocorrencias"][0]));
            consulta.naoConciliados.push_back(std::move(t));
        }
    }
    return consulta;
}

ResultadoConsulta ConsultaRetorno(db::Connection& c, Ui& ui, const ConfiguracaoPlugBoleto& config,
                                  const RetornoPlugBoleto& retorno, bool substituiLinhas) {
    // Without a stored token the file was never sent, so there is nothing to consult.
    const std::string token = BuscaTokenRetorno(c, retorno.sequencialRetorno);
    if (token.empty()) throw UserError("Arquivo de Retorno não foi Importado, Verifique!");
    RespostaConsulta consulta;
    {
        // The client is closed before the transaction starts.
        auto cliente = CriaClienteHTTP(config);
        consulta = LeConsulta(*cliente, token);
    }
    ResultadoConsulta resultado;
    // An empty answer shows the service's message and returns before anything is written.
    if (consulta.vazia) {
        resultado.vazia = true;
        ui.messageBox("Ocorreu um Erro ao Tentar Consultar o Arquivo " + consulta.mensagem + " ",
                      styleOf(MsgKind::erro).caption, MsgIcon::Error, BtnOk);
        return resultado;
    }

    // Every write below belongs to one transaction; an exception from any insert rolls all of them
    // back when this object owns the transaction.
    TransacaoPropria t(c);
    // When asked, the return's existing lines are deleted first, so the consult replaces them.
    if (substituiLinhas) {
        db::Query q(c);
        q.setSql(kSqlExcluiLinhasRetorno);
        q.param("sequencial_retorno").setFloat(retorno.sequencialRetorno);
        q.execSql();
    }
    // Each conciliated title adds one line per movement, or a single line when it has none.
    for (const auto& titulo : consulta.conciliados) resultado.linhas += GravaTituloConciliado(c, titulo, retorno);
    if (!consulta.naoConciliados.empty()) {
        // The return's account is read once and shared by every unconciliated line.
        const ContaRetorno conta = contaDoRetorno(c, retorno.sequencialContaCorrente);
        for (const auto& titulo : consulta.naoConciliados) {
            const std::string nossoNumero = campo(titulo.campos, "TituloNossoNumero");
            // Earlier unprocessed lines with the same bank number are deleted before the insert,
            // so a title is not listed twice; lines belonging to processed returns stay.
            if (ExisteArquivoRetornoNossoNumero(c, nossoNumero)) ExcluiArquivoRetornoNossoNumero(c, nossoNumero);
            InsereTituloNaoConciliado(c, ui, titulo, retorno, conta);
            ++resultado.linhas;
        }
    }
    t.confirma();
    return resultado;
}

}  // namespace cob::plugboleto
