/*
 * Answers the questions a bank return import asks for each record, using SELECT statements against
 * the host schema: whether the file name fits the bank's prefix and extension, which receivable
 * title and which account a record refers to, how a bank occurrence translates into a host
 * instruction, and what title data a line needs. ServicosRetorno keeps one prepared query per
 * statement text in its own slot and reuses it through consulta. It reads the current return's
 * account and bank through the retornoAtual callback. While an Importacao object lives, answers
 * are cached in a Lembranca and are dropped when that object is destroyed; outside one, every call
 * goes to the database. BuscaDadosTitulo ties these together: it fills a LinhaRetorno with dates,
 * occurrence text, parameters, account data and the paid, discount and surcharge amounts.
 */
#include "retorno/lookups.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "data/session_helpers.h"
#include "db/connection.h"
#include "retorno/perfil_banco.h"

namespace cob::retorno {

namespace sql {

// Reads a null flag as 0, so an account without the setting does not ask for the file-name check;
// ValidarPadraoNomeArquivo compares the value with 1.
const char* const ValidarPadraoNomeArquivo =
    "SELECT NVL(C.VALIDA_PREFIXO_EXT_RETORNO,0)VALIDA_PREFIXO_EXT_RETORNO FROM ZELTA_FIN.CONTA_CORRENTE C "
    "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA";

// A name is accepted by either the bank's own prefix and extension or those of one of its
// accounts. The caller binds the upper-cased name and extension. A zero or null SEQ_CONTA makes
// DECODE compare the account with itself, so any account of the bank matches. LIKE with a trailing
// '%' only requires the name to start with the prefix: prefix 'CB' accepts 'CB0101.RET'.
const char* const NomeArquivoPadraoBanco =
    "SELECT 1\n"
    "FROM ZELTA_FIN.BANCO B\n"
    "WHERE :ARQUIVO LIKE UPPER(B.PREFIXO_RETORNO) || '%'\n"
    "AND :EXTENSAO = UPPER(B.EXTENSAO_RETORNO)\n"
    "AND :BANCO = B.CODIGO_BANCO\n"
    "UNION\n"
    "SELECT 1\n"
    "FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A\n"
    "WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    "AND :ARQUIVO LIKE UPPER(C.PREFIXO_RETORNO) || '%'\n"
    "AND :EXTENSAO = UPPER(C.EXTENSAO_RETORNO)\n"
    "AND :BANCO = A.CODIGO_BANCO\n"
    "AND C.SEQUENCIAL_CONTA_CORRENTE = DECODE(NVL(:SEQ_CONTA,0),0,C.SEQUENCIAL_CONTA_CORRENTE,:SEQ_CONTA)";

// Confirms that the key given in the record names an existing title; with no row, the search moves
// on to the nosso número.
const char* const TituloPorChave =
    "SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE";

// Both the stored bank number and the record's nosso número go through the same TRANSLATE/REPLACE
// chain and TO_NUMBER, so they are compared as numbers built from their digits. The title may
// belong to the bank directly or as correspondent. A zero or null SEQCONTA drops the account
// filter.
const char* const TituloPorDigitosConta =
    "SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE "
    "TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'1234567890',' '),' '),' ','')) = "
    "TO_NUMBER(REPLACE(TRANSLATE(:NOSSO_NUMERO,TRANSLATE(:NOSSO_NUMERO,'1234567890',' '),' '),' ','')) "
    "AND (CODIGO_BANCO = :BANCO OR BANCO_CORRESPONDENTE = :BANCO) "
    "AND (SEQUENCIAL_CONTA_CORRENTE = DECODE(NVL(:SEQCONTA,0),0,SEQUENCIAL_CONTA_CORRENTE,:SEQCONTA) "
    "OR SEQ_CONTA_CORRESPONDENTE = DECODE(NVL(:SEQCONTA,0),0,SEQ_CONTA_CORRESPONDENTE ,:SEQCONTA))";

// The last step of LocalizaSequencialTitulo: the same digit comparison with no account filter, so
// a title on another account of the same bank can still be found.
const char* const TituloPorDigitosBanco =
    "SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE "
    "TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'0123456789',' '),' '),' ','')) = "
    "TO_NUMBER(REPLACE(TRANSLATE(:NOSSO_NUMERO,TRANSLATE(:NOSSO_NUMERO,'0123456789',' '),' '),' ','')) "
    "AND (CODIGO_BANCO = :BANCO OR BANCO_CORRESPONDENTE = :BANCO)";

// Factoring titles are looked up by the bank's title identifier rather than by the receivable key.
const char* const TituloFactoring =
    "SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE IDENTIFICADOR_TITULO_BANCO = :CHAVE";

// Shared head of every account attempt; the joins and the WHERE clause are appended by
// contaAtivaDoBanco or LocalizaChaveConta, and conta() reads these three columns by name.
const char* const ContaSelect =
    "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.SEQ_CONTA_CREDITO, C.COBRANCA_CAUCIONADA FROM ZELTA_FIN.CONTA_CORRENTE C";

// A table function of the account package gives the settlement account for an account, title and
// portfolio; LocalizaChaveConta takes it as the credit account only when it is not null.
const char* const RotaContaRetorno =
    "SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM "
    "TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO(:P_SEQUENCIAL_CONTA_CORRENTE, "
    ":P_SEQUENCIAL_TITULO_RECEBER, :P_CARTEIRA_BANCO)) T";

// A package function translates the bank's occurrence code, with the constant 'RET' as its third
// argument; BuscaInstrucaoBanco reads a null result as 0 and no row as -1.
const char* const BuscaInstrucaoBanco =
    "SELECT /*PRG #7885*/ Zelta_fin.pkg_instrucao_cobranca.Troca_Instrucao_Cobranca( :Banco, :Instrucao,'RET' ) "
    "Instrucao_Retorno FROM dual";

// Only instructions whose GERA_REMESSA is null or 0 count, and a null LIQUIDA_TITULO reads as 0.
// When several rows match, the caller takes the first.
const char* const BuscaInstrucaoBancoLiquida =
    "SELECT NVL(IB.LIQUIDA_TITULO,0)LIQUIDA_TITULO FROM ZELTA_FIN.INSTRUCAO_COBRANCA IC, ZELTA_FIN.INSTRUCAO_BANCO IB "
    "WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA AND NVL(IC.GERA_REMESSA,0) = 0 "
    "AND IB.CODIGO_BANCO = :P_CODIGO_BANCO AND IB.CODIGO_INSTRUCAO = :P_INSTRUCAO";

// Each column prefers the account's setting, trimmed so that blanks fall through, and otherwise
// uses the bank's. CC is joined without an outer join, so a bank with no matching account gives no
// row and BuscaRetornoCobrancaConta returns an empty name. NUMERO_CONTA 0 lets DECODE match every
// account of the bank, and ROWNUM = 1 keeps the first row returned.
const char* const BuscaRetornoCobrancaConta =
    "SELECT B.CODIGO_BANCO, B.NOME, NVL(TRIM(CC.RETORNO_COBRANCA_ELETRONICA), B.RETORNO_COBRANCA_ELETRONICA) "
    "RETORNO_COBRANCA_ELETRONICA, NVL(TRIM(CC.PREFIXO_RETORNO), B.PREFIXO_RETORNO) PREFIXO_RETORNO, "
    "NVL(TRIM(CC.EXTENSAO_RETORNO), B.EXTENSAO_RETORNO) EXTENSAO_RETORNO, NVL(TRIM(CC.PREFIXO_RETORNO_SEM_PONTO), "
    "TRIM(REPLACE(B.PREFIXO_RETORNO, '.', ''))) PREFIXO_RETORNO_SEM_PONTO, NVL(CC.UTILIZA_COBREBEMX, 0) "
    "UTILIZA_COBREBEMX, CC.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.BANCO B, (SELECT C.RETORNO_COBRANCA_ELETRONICA, "
    "C.PREFIXO_RETORNO, C.EXTENSAO_RETORNO, TRIM(REPLACE(C.PREFIXO_RETORNO, '.', '')) PREFIXO_RETORNO_SEM_PONTO, "
    "C.UTILIZA_COBREBEMX, C.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE "
    "C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO AND C.NUMERO_CONTA = "
    "DECODE(:NUMERO_CONTA,0,C.NUMERO_CONTA,:NUMERO_CONTA)) CC WHERE B.CODIGO_BANCO = :CODIGO_BANCO AND ROWNUM = 1";

// The title part (title, parameters, routing, species) and the account-only
// part, which answers only when no title has the key.
const char* const LocalizaTitulo =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.NUMERO_TITULO,\n"
    " NVL(T.NUMERO_TITULO_BANCO,'.') NOSSO_NUMERO,\n"
    " ZELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR,\n"
    " ROUND(DECODE(CONFIG_ZELTA.CALCULO_MORA,'METODO_C', T.VALOR * T.MORA_DIARIA / 100, T.MORA_DIARIA),2) "
    "VALOR_MORA_DIARIA,\n"
    " DECODE(CONFIG_ZELTA.CALCULO_MORA,'METODO_C', T.MORA_DIARIA, ((T.MORA_DIARIA / T.VALOR)*100)) "
    "PORCENTAGEM_MORA_DIARIA,\n"
    " T.DATA_BAIXA, T.DATA_DESCONTO, T.DESCONTO, T.DATA_VENCIMENTO,\n"
    " (SELECT COUNT(1) FROM ZELTA_FIN.RECEBIMENTO_TITULO RT WHERE RT.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER) QTD_RECEBIMENTO,\n"
    " (SELECT C.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = "
    ":SEQUENCIAL_CONTA_CORRENTE) SEQUENCIAL_CONTA_CORRENTE,\n"
    " (SELECT C.NUMERO_CONTA FROM ZELTA_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = "
    ":SEQUENCIAL_CONTA_CORRENTE) NUMERO_CONTA,\n"
    " (SELECT C.DIGITO FROM ZELTA_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = "
    ":SEQUENCIAL_CONTA_CORRENTE) DIGITO_CONTA,\n"
    " (SELECT A.CODIGO_AGENCIA FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = "
    "A.SEQUENCIAL_AGENCIA AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE) CODIGO_AGENCIA,\n"
    " (SELECT A.DIGITO FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = "
    "A.SEQUENCIAL_AGENCIA AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE) DIGITO_AGENCIA,\n"
    " H.CODIGO_ESPECIE_MOVIMENTO,\n"
    " NVL(CCR.CODIGO_HISTORICO_BANCARIO, P.CODIGO_HISTORICO) CODIGO_HISTORICO,\n"
    " NVL(CCR.CODIGO_TIPO_BAIXA,P.CODIGO_TIPO_BAIXA) CODIGO_TIPO_BAIXA,\n"
    " P.REC_ACRESCIMO1 CONTA_ACRESCIMO1, P.TIPO_DESCONTO_COBRANCA, P.INSTRUCAO_ABATIMENTO_COBRANCA,\n"
    " P.REC_DESCONTO1 CONTA_DESCONTO1,\n"
    " CCR.CODIGO_CARTEIRA CARTEIRA_TITULO, E.CODIGO_CARTEIRA CARTEIRA_ESP_COBRANCA\n"
    "FROM ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.HISTORICO_BANCARIO H, ZELTA_FIN.PARAMETROS P, ZELTA.CONFIG_ZELTA,\n"
    " TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO(:SEQUENCIAL_CONTA_ORIGINAL, "
    ":SEQUENCIAL_TITULO_RECEBER, :CARTEIRA_BANCO)) CCR,\n"
    " ZELTA_FIN.ESPECIE_COBRANCA E\n"
    "WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER\n"
    "AND P.CODIGO_HISTORICO = H.CODIGO_HISTORICO_BANCARIO\n"
    "AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
    "AND T.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA\n"
    "UNION\n"
    "SELECT NULL SEQUENCIAL_TITULO_RECEBER, NULL CODIGO_EMPRESA, NULL CODIGO_EMPRESA_LOCAL, '' NUMERO_TITULO,\n"
    " '.' NOSSO_NUMERO, NULL VALOR, NULL VALOR_MORA_DIARIA, NULL PORCENTAGEM_MORA_DIARIA,\n"
    " NULL DATA_BAIXA, NULL DATA_DESCONTO, NULL DESCONTO, NULL DATA_VENCIMENTO, NULL QTD_RECEBIMENTO,\n"
    " C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.DIGITO DIGITO_CONTA, A.CODIGO_AGENCIA, A.DIGITO "
    "DIGITO_AGENCIA,\n"
    " NULL CODIGO_ESPECIE_MOVIMENTO, NULL CODIGO_HISTORICO, NULL CODIGO_TIPO_BAIXA, NULL CONTA_ACRESCIMO1,\n"
    " NULL TIPO_DESCONTO_COBRANCA, NULL INSTRUCAO_ABATIMENTO_COBRANCA, NULL CONTA_DESCONTO1,\n"
    " NULL CARTEIRA_TITULO, NULL CARTEIRA_ESP_COBRANCA\n"
    "FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A\n"
    "WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    "AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE\n"
    "AND NOT EXISTS (SELECT 1 FROM ZELTA_FIN.TITULO_RECEBER T2 WHERE T2.SEQUENCIAL_TITULO_RECEBER = "
    ":SEQUENCIAL_TITULO_RECEBER)";

namespace {

// Builds the inline view X shared by the two nosso-número statements: every open title (DATA_BAIXA
// null) of :CODIGO_BANCO whose stored bank number is present and not '.', with the number as it is
// printed. The portfolio's IMPRIME_BOLETO chooses the expression: 0 gives NossoNumeroGuardado, 1
// gives the printed expression, and anything else gives null, which matches nothing. The
// expressions are pasted into the text, so consulta re-prepares whenever the bank changes.
std::string subconsultaImpresso(int codigoBanco) {
    const std::string& doBanco = PerfilDoBanco(codigoBanco).nossoNumeroImpresso;
    // A bank profile with an empty printed-number expression falls back to the stored one, so
    // IMPRIME_BOLETO 1 then behaves like 0.
    const std::string impresso = doBanco.empty() ? std::string(NossoNumeroGuardado) : doBanco;
    return "(SELECT T.SEQUENCIAL_TITULO_RECEBER, "
           "TRIM(DECODE(CA.IMPRIME_BOLETO, 0, " +
           std::string(NossoNumeroGuardado) + ", 1, " + impresso +
           ", NULL)) NOSSO_NUMERO "
           "FROM ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.CONTA_CORRENTE CC, ZELTA_FIN.AGENCIA AG, "
           "ZELTA_FIN.ESPECIE_COBRANCA E, ZELTA_FIN.CARTEIRA CA "
           "WHERE T.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE "
           "AND CC.SEQUENCIAL_AGENCIA = AG.SEQUENCIAL_AGENCIA "
           "AND T.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA "
           "AND E.CODIGO_CARTEIRA = CA.CODIGO_CARTEIRA "
           "AND T.CODIGO_BANCO = :CODIGO_BANCO "
           "AND T.DATA_BAIXA IS NULL "
           "AND T.NUMERO_TITULO_BANCO IS NOT NULL AND T.NUMERO_TITULO_BANCO <> '.') X ";
}

}  // namespace

// Binds one nosso número and is used by tituloImpresso outside an import. The caller reads only
// the first row.
std::string TituloPorNossoNumeroImpresso(int codigoBanco) {
    return "SELECT X.SEQUENCIAL_TITULO_RECEBER FROM " + subconsultaImpresso(codigoBanco) +
           "WHERE X.NOSSO_NUMERO = :NOSSO_NUMERO";
}

// Returns the whole view of one bank, so that tituloImpresso can build its in-memory map in one
// pass during an import.
std::string NossoNumeroImpressoDoBanco(int codigoBanco) {
    return "SELECT X.SEQUENCIAL_TITULO_RECEBER, X.NOSSO_NUMERO FROM " + subconsultaImpresso(codigoBanco);
}

}  // namespace sql

namespace {

// Joins the agency so the account can be filtered by bank, and admits only accounts with ATIVA =
// 'S'. The text ends with AND so that the caller's condition completes the WHERE clause.
const char* const kAtivaDoBanco =
    ", ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.ATIVA = 'S' "
    "AND A.CODIGO_BANCO = :BANCO AND ";

// For example, the condition 'C.CODIGO_CEDENTE = :NUMEROCONTA' yields a statement that still needs
// :BANCO and :NUMEROCONTA bound.
std::string contaAtivaDoBanco(const char* condicao) {
    return std::string(sql::ContaSelect) + kAtivaDoBanco + condicao;
}

// The file name without its folder (either separator).
std::string semPasta(const std::string& caminho) {
    // find_last_of looks for either separator, so 'C:\ret\CB01.RET' and '/ret/CB01.RET' both give
    // 'CB01.RET'.
    const auto p = caminho.find_last_of("/\\");
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

// Extension without its dot (at most ten characters), "" when none.
std::string extensao(const std::string& nome) {
    // Separators are searched too, so a dot in a folder name is not taken for the extension: in
    // 'a.b/file' the last match is '/', and the result is empty.
    const auto p = nome.find_last_of(".\\/");
    if (p == std::string::npos || nome[p] != '.') return {};
    // midChars receives the text from the dot onward, with start 2 and length 10, so '.ret' gives
    // 'ret'.
    return midChars(nome.substr(p), 2, 10);
}

// A number the value rules read "from its text": a null is no number.
double numeroDoTexto(const Variant& v) {
    // Null and empty both count as no number and stop the calculation with a UserError.
    if (v.isNullOrEmpty()) throw UserError("'' is not a valid floating point value");
    // Numeric variants convert directly; only text goes through parseNumber, which may reject it.
    if (v.isNumeric()) return v.toDouble();
    const auto n = parseNumber(v.toString());
    if (!n) throw UserError("'" + v.toString() + "' is not a valid floating point value");
    return *n;
}

// During an import, the answer remembered for the key (asked once); outside
// one, the database's.
template <class Chave, class Valor, class Pergunta>
Valor lembra(std::map<Chave, Valor>* lembradas, const Chave& chave, Pergunta&& pergunta) {
    // With no cache, which is the case outside an import, every call runs the question.
    if (!lembradas) return pergunta();
    // A hit returns the stored answer even when it is empty, zero or -1, so a lookup that failed
    // is not repeated during the import.
    if (const auto it = lembradas->find(chave); it != lembradas->end()) return it->second;
    // The answer is stored only after the question returns; if the question throws, nothing is
    // kept and the next call asks again.
    Valor v = pergunta();
    lembradas->emplace(chave, v);
    return v;
}

// Money computed from two amounts keeps whole centavos.
double centavos(double v) { return std::round(v * 100.0) / 100.0; }

// Formats the keys shown in OBS_IMPORTACAO messages using the host's number format.
std::string numeroTexto(double v) { return formatNumber(v); }

}  // namespace

// One account row read by conta(): its key, its credit account and its caucionada value.
struct ServicosRetorno::ContaAchada {
    double sequencial = 0;
    // Null when the account has no separate credit account; toma then credits the account that was
    // found.
    Variant credito;
    double caucionada = 0;
};

// Per-import caches, created by Importacao and destroyed with it.
struct ServicosRetorno::Lembranca {
    // bank → printed nosso número → title (the first the search meets)
    std::map<int, std::unordered_map<std::string, double>> impressos;
    // Both maps are keyed by (occurrence, bank): instrucao holds the translation, including -1 for
    // no row, and liquida holds the settlement flag.
    std::map<std::pair<int, int>, int> instrucao, liquida;  // (occurrence, bank)
    std::map<int, Variant> descricao;                       // host instruction
    // An empty optional records a failed attempt, so a miss is remembered as well as a hit.
    std::map<std::pair<int, std::string>, std::optional<ContaAchada>> contas;  // (attempt, its parameters)
};

// retornoAtual may be empty; the methods that use it then take the account and the bank as 0.
ServicosRetorno::ServicosRetorno(db::Connection& connection, Ui& ui, std::function<RetornoAtual()> retornoAtual)
    : connection_(connection), ui_(ui), retornoAtual_(std::move(retornoAtual)) {}

ServicosRetorno::~ServicosRetorno() = default;

// Replaces any existing caches with a fresh Lembranca. If Importacao objects are nested, the inner
// one's destructor also ends caching for the outer one.
ServicosRetorno::Importacao::Importacao(ServicosRetorno& s) : s_(s) {
    s_.lembranca_ = std::make_unique<Lembranca>();
}

// From here on, every call goes back to the database.
ServicosRetorno::Importacao::~Importacao() { s_.lembranca_.reset(); }

// Keeps the statement while its text is unchanged and otherwise prepares a new one in the same
// slot, for example when tituloImpresso moves to another bank's SQL. The close() makes the query
// ready for new parameters even if its previous user left it open.
db::Query& ServicosRetorno::consulta(std::unique_ptr<db::Query>& q, const std::string& texto) {
    if (!q || q->sql() != texto) {
        q = std::make_unique<db::Query>(connection_);
        q->setSql(texto);
    }
    q->close();
    return *q;
}

// Forwards the enum's underlying value: alerta 0, erro 1, confirmacao 2, informacao 3.
int ServicosRetorno::ExibeMensagem(const std::string& Msg, TtipoMensagem tipoMensagem) {
    return ExibeMensagem(Msg, static_cast<int>(tipoMensagem));
}

int ServicosRetorno::ExibeMensagem(const std::string& Msg, int tipoMensagem) {
    return showKind(ui_, Msg, tipoMensagem);
}

bool ServicosRetorno::ValidarPadraoNomeArquivo(double SeqContaCorrente) {
    // With no account (0 or negative), returns true without querying, so the name is checked.
    if (SeqContaCorrente <= 0) return true;
    db::Query q(connection_);
    q.setSql(sql::ValidarPadraoNomeArquivo);
    q.param("SEQ_CONTA").setFloat(SeqContaCorrente);
    q.open();
    // An unknown account key also asks for the check.
    if (q.eof()) return true;
    // Any stored value other than 1 switches the check off.
    return q.field("VALIDA_PREFIXO_EXT_RETORNO").toDouble() == 1;
}

bool ServicosRetorno::NomeArquivoPadraoBanco(double CodigoBanco, const std::string& NomeArquivo) {
    // The current return's account decides both whether to check and, through SEQ_CONTA, whose
    // prefixes count.
    const double conta = retornoAtual_ ? retornoAtual_().sequencialContaCorrente : 0;
    // When the check is switched off for this account, any name is accepted.
    if (!ValidarPadraoNomeArquivo(conta)) return true;
    db::Query q(connection_);
    q.setSql(sql::NomeArquivoPadraoBanco);
    // The name is compared without its folder and in upper case, matching the UPPER applied to the
    // stored prefix in the SQL.
    q.param("ARQUIVO").setText(upper(semPasta(NomeArquivo)));
    // The extension comes from the trimmed full path, so 'C:\x\CB01.ret ' gives 'RET'.
    q.param("EXTENSAO").setText(upper(extensao(trim(NomeArquivo))));
    q.param("BANCO").setFloat(CodigoBanco);
    q.param("SEQ_CONTA").setFloat(conta);
    q.open();
    // Any row from either half of the UNION accepts the file.
    return !q.eof();
}

double ServicosRetorno::LocalizaSequencialTitulo(double codigoBanco, double chaveTitulo,
                                                 const std::string& nossoNumero, double SeqConta) {
    double chave = 0;
    // primeira reads column 0 of the first row and gives 0 when there is no row.
    auto primeira = [](db::Query& q) { return q.eof() ? 0.0 : q.field(0).toDouble(); };
    // Each step runs only while the earlier ones found nothing; a key of 0 or less skips the
    // direct check.
    if (chaveTitulo > 0) {
        auto& q = consulta(qTituloChave_, sql::TituloPorChave);
        q.param("CHAVE").setFloat(chaveTitulo);
        q.open();
        chave = primeira(q);
        q.close();
    }
    if (chave == 0) {
        // Second step: the digits of the bank number, limited to this bank and SeqConta, or to all
        // its accounts when SeqConta is 0.
        auto& q = consulta(qTituloDigitosConta_, sql::TituloPorDigitosConta);
        q.param("NOSSO_NUMERO").setText(nossoNumero);
        q.param("BANCO").setFloat(codigoBanco);
        q.param("SEQCONTA").setFloat(SeqConta);
        q.open();
        chave = primeira(q);
        q.close();
    }
    // Third step: the number as the bank prints it, taken from the cache during an import.
    if (chave == 0) chave = tituloImpresso(codigoBanco, nossoNumero);
    if (chave == 0) {
        // Last step: the digits within the bank only.
        auto& q = consulta(qTituloDigitosBanco_, sql::TituloPorDigitosBanco);
        q.param("NOSSO_NUMERO").setText(nossoNumero);
        q.param("BANCO").setFloat(codigoBanco);
        q.open();
        chave = primeira(q);
        q.close();
    }
    // Lets the UI process pending messages once per search, whether or not a title was found.
    ui_.processMessages();
    return chave;
}

double ServicosRetorno::tituloImpresso(double codigoBanco, const std::string& nossoNumero) {
    // The bank code is truncated to int to select both the SQL text and the cache entry.
    const int banco = static_cast<int>(codigoBanco);
    // Outside an import, this runs one query per record.
    if (!lembranca_) {
        auto& q = consulta(qTituloImpresso_, sql::TituloPorNossoNumeroImpresso(banco));
        q.param("CODIGO_BANCO").setFloat(codigoBanco);
        q.param("NOSSO_NUMERO").setText(nossoNumero);
        q.open();
        const double chave = q.eof() ? 0.0 : q.field(0).toDouble();
        q.close();
        return chave;
    }
    // try_emplace creates the bank's empty map only once, and novo tells whether it still has to
    // be filled.
    auto [it, novo] = lembranca_->impressos.try_emplace(banco);
    auto& impressos = it->second;
    if (novo) {
        // The search's own sub-query, walked once: where two titles print the
        // same number, the first it meets is the one the search answers.
        db::Query q(connection_);
        q.setSql(sql::NossoNumeroImpressoDoBanco(banco));
        q.param("CODIGO_BANCO").setFloat(codigoBanco);
        for (q.open(); !q.eof(); q.next()) {
            const Variant& numero = q.field(1);
            // Null or empty printed numbers are skipped; try_emplace keeps the first title seen
            // for a number.
            if (!numero.isNullOrEmpty()) impressos.try_emplace(numero.toString(), q.field(0).toDouble());
        }
    }
    // The empty text is bound as null, which equals nothing.
    if (nossoNumero.empty()) return 0;
    // The comparison is exact text equality, so '123' and '0123' are different keys.
    const auto achado = impressos.find(nossoNumero);
    return achado == impressos.end() ? 0.0 : achado->second;
}

// The bank code is ignored; the identifier alone decides.
double ServicosRetorno::LocalizaTituloFactoring(double /*codigoBanco*/, double identificadorTitulo) {
    // A zero or negative identifier returns 0 without a query.
    if (identificadorTitulo <= 0) return 0;
    auto& q = consulta(qTituloFactoring_, sql::TituloFactoring);
    q.param("CHAVE").setFloat(identificadorTitulo);
    q.open();
    const double chave = q.eof() ? 0.0 : q.field(0).toDouble();
    q.close();
    return chave;
}

// Runs one account attempt through lembra. The cache key is the attempt number plus the text of
// its parameters, so the same attempt with the same parameters reuses its answer, including a
// miss. liga binds the parameters just before open, and only the first row is read.
std::optional<ServicosRetorno::ContaAchada> ServicosRetorno::conta(int tentativa, const std::string& chave,
                                                                  std::unique_ptr<db::Query>& q,
                                                                  const std::string& texto,
                                                                  const std::function<void(db::Query&)>& liga) {
    return lembra(lembranca_ ? &lembranca_->contas : nullptr, std::pair(tentativa, chave), [&] {
        auto& c = consulta(q, texto);
        liga(c);
        c.open();
        std::optional<ContaAchada> achada;
        if (!c.eof()) {
            achada.emplace();
            achada->sequencial = c.field("SEQUENCIAL_CONTA_CORRENTE").toDouble();
            achada->credito = c.field("SEQ_CONTA_CREDITO");
            achada->caucionada = c.field("COBRANCA_CAUCIONADA").toDouble();
        }
        c.close();
        return achada;
    });
}

void ServicosRetorno::LocalizaChaveConta(double codigoBanco, double numeroConta,
                                         const std::string& identificacaoEmpresaBanco, double chaveTitulo,
                                         double& chaveConta, double& chaveContaOriginal, double& cobrancaCaucionada,
                                         double carteirabanco) {
    // toma applies a found account: the credit goes to SEQ_CONTA_CREDITO when it is set and
    // otherwise to the account itself, and chaveContaOriginal is set to the account found. A miss
    // leaves all three outputs unchanged, so cobrancaCaucionada keeps the caller's value.
    auto toma = [&](const std::optional<ContaAchada>& a) {
        if (!a) return;
        chaveConta = a->credito.isNull() ? a->sequencial : a->credito.toDouble();
        chaveContaOriginal = a->sequencial;
        cobrancaCaucionada = a->caucionada;
    };
    // These texts form the cache keys of the attempts below.
    const std::string banco = formatNumber(codigoBanco), numero = formatNumber(numeroConta);
    // Reset so that the routing step runs only when attempts 1 to 4 found an account.
    chaveContaOriginal = 0;
    {
        // The candidate is read before chaveConta is cleared. For example, a candidate of 57 with
        // no such account leaves chaveConta at 0, and the search goes on to attempt 2.
        const double candidata = chaveConta;
        chaveConta = 0;
        toma(conta(1, formatNumber(candidata), qContaChave_,
                   std::string(sql::ContaSelect) + " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CHAVECONTA",
                   [&](db::Query& q) { q.param("CHAVECONTA").setFloat(candidata); }));
    }
    // Attempt 2: an active account of the bank with exactly this number.
    if (chaveConta == 0)
        toma(conta(2, banco + "|" + numero, qContaNumero_, contaAtivaDoBanco("C.NUMERO_CONTA = :NUMEROCONTA"),
                   [&](db::Query& q) {
                       q.param("BANCO").setFloat(codigoBanco);
                       q.param("NUMEROCONTA").setFloat(numeroConta);
                   }));
    if (chaveConta == 0) {
        // Attempt 3: the identification, converted to a number, compared with the bank's company
        // code and with the digits of the account's company identification.
        const double id = TextoParaNumero(identificacaoEmpresaBanco, 0);
        toma(conta(3, banco + "|" + formatNumber(id), qContaIdNumero_,
                   contaAtivaDoBanco("(C.CODIGO_EMPRESA_BANCO = :CODIGOEMPRESABANCO OR "
                                     "TO_NUMBER(ZELTA.SO_NUMERO(C.IDENTIFICACAO_EMPRESA_COBRANCA)) = "
                                     ":IDENTIFICACAOEMPRESABANCO)"),
                   [&](db::Query& q) {
                       q.param("BANCO").setFloat(codigoBanco);
                       q.param("CODIGOEMPRESABANCO").setFloat(id);
                       q.param("IDENTIFICACAOEMPRESABANCO").setFloat(id);
                   }));
    }
    // Attempt 4: the same two columns compared with the identification as unchanged text.
    if (chaveConta == 0)
        toma(conta(4, banco + "|" + identificacaoEmpresaBanco, qContaIdTexto_,
                   contaAtivaDoBanco("(C.CODIGO_EMPRESA_BANCO = :CODIGOEMPRESABANCO OR "
                                     "ZELTA.SO_NUMERO(C.IDENTIFICACAO_EMPRESA_COBRANCA) = "
                                     ":IDENTIFICACAOEMPRESABANCO)"),
                   [&](db::Query& q) {
                       q.param("BANCO").setFloat(codigoBanco);
                       q.param("CODIGOEMPRESABANCO").setText(identificacaoEmpresaBanco);
                       q.param("IDENTIFICACAOEMPRESABANCO").setText(identificacaoEmpresaBanco);
                   }));
    // The routing overrides the credit account only when it returns a row with a non-null
    // SEQUENCIAL_CONTA_LIQUIDACAO; otherwise the choice made by toma stands.
    if (chaveContaOriginal > 0) {
        // The routing depends on the title (its species' portfolio when none
        // is given): asked for every line.
        auto& q = consulta(qContaRota_, sql::RotaContaRetorno);
        q.param("P_SEQUENCIAL_CONTA_CORRENTE").setFloat(chaveContaOriginal);
        q.param("P_SEQUENCIAL_TITULO_RECEBER").setFloat(chaveTitulo);
        q.param("P_CARTEIRA_BANCO").setFloat(carteirabanco);
        q.open();
        if (!q.eof() && !q.field("SEQUENCIAL_CONTA_LIQUIDACAO").isNull())
            chaveConta = q.field("SEQUENCIAL_CONTA_LIQUIDACAO").toDouble();
        q.close();
    }
    // Compared with a text: the number is bound as its plain digits, which is
    // what the host's implicit conversion compares too.
    if (chaveConta == 0)
        toma(conta(6, banco + "|" + numero, qContaNumeroDigito_,
                   contaAtivaDoBanco("C.NUMERO_CONTA||C.DIGITO = :NUMEROCONTA"), [&](db::Query& q) {
                       // Attempt 6 runs when chaveConta is still 0. For example, number 1234 with
                       // digit 5 stored gives '12345', which matches a record number of 12345.
                       q.param("BANCO").setFloat(codigoBanco);
                       q.param("NUMEROCONTA").setText(numero);
                   }));
    // Attempt 7 runs only for banks whose profile sets contaPorCodigoCedente; it compares the
    // record's number with CODIGO_CEDENTE as text.
    if (chaveConta == 0 && PerfilDoBanco(codigoBanco).contaPorCodigoCedente)
        toma(conta(7, banco + "|" + numero, qContaCedente_, contaAtivaDoBanco("C.CODIGO_CEDENTE = :NUMEROCONTA"),
                   [&](db::Query& q) {
                       q.param("BANCO").setFloat(codigoBanco);
                       q.param("NUMEROCONTA").setText(numero);
                   }));
}

// During an import the result is cached per (occurrence, bank), including -1 for no row.
int ServicosRetorno::BuscaInstrucaoBanco(int InstrucaoRecebida, int Banco) {
    return lembra(lembranca_ ? &lembranca_->instrucao : nullptr, std::pair(InstrucaoRecebida, Banco), [&] {
        auto& q = consulta(qInstrucao_, sql::BuscaInstrucaoBanco);
        q.param("Banco").setInteger(Banco);
        q.param("Instrucao").setInteger(InstrucaoRecebida);
        q.open();
        int r = -1;
        // A row with a null translation gives 0, which BuscaDadosTitulo reports as an instruction
        // not registered for the bank.
        if (!q.eof()) r = q.field(0).isNull() ? 0 : q.field(0).toInt();
        q.close();
        return r;
    });
}

int ServicosRetorno::BuscaInstrucaoBancoLiquida(int InstrucaoRecebida, int Banco) {
    // A non-positive occurrence or bank returns 0 without a query and without a cache entry.
    if (InstrucaoRecebida <= 0 || Banco <= 0) return 0;
    return lembra(lembranca_ ? &lembranca_->liquida : nullptr, std::pair(InstrucaoRecebida, Banco), [&] {
        auto& q = consulta(qInstrucaoLiquida_, sql::BuscaInstrucaoBancoLiquida);
        q.param("P_CODIGO_BANCO").setInteger(Banco);
        q.param("P_INSTRUCAO").setInteger(InstrucaoRecebida);
        q.open();
        const int r = q.eof() ? 0 : q.field(0).toInt();
        q.close();
        return r;
    });
}

// Cached per instruction during an import; the code is passed to the field lookup as a 32-bit
// integer Variant.
Variant ServicosRetorno::descricaoInstrucao(int instrucao) {
    return lembra(lembranca_ ? &lembranca_->descricao : nullptr, instrucao, [&] {
        return data::BuscaCampo(connection_, "ZELTA_FIN.INSTRUCAO_COBRANCA", "DESCRICAO", "CODIGO_INSTRUCAO_COBRANCA",
                                Variant(std::int32_t(instrucao)));
    });
}

// Has no cache: every call runs the query.
std::string ServicosRetorno::BuscaRetornoCobrancaConta(double codigo_banco, double conta, double& seqConta) {
    db::Query q(connection_);
    q.setSql(sql::BuscaRetornoCobrancaConta);
    q.param("CODIGO_BANCO").setFloat(codigo_banco);
    q.param("NUMERO_CONTA").setFloat(conta);
    q.open();
    // With no row, seqConta is reset to 0 and the name is empty.
    if (q.eof()) {
        seqConta = 0;
        return {};
    }
    seqConta = q.field("SEQUENCIAL_CONTA_CORRENTE").toDouble();
    return trim(q.field("RETORNO_COBRANCA_ELETRONICA").toString());
}

// Created on first use and kept afterwards, so its SQL is prepared only once.
db::Query& ServicosRetorno::qryLocalizaTitulo() {
    if (!qryLocalizaTitulo_) {
        qryLocalizaTitulo_ = std::make_unique<db::Query>(connection_);
        qryLocalizaTitulo_->setSql(sql::LocalizaTitulo);
    }
    return *qryLocalizaTitulo_;
}

bool ServicosRetorno::BuscaDadosTitulo(LinhaRetorno& linha, double ContaCorrente, double ContaCorrenteOriginal,
                                       double TituloReceber, bool SetarDadosOcorrencia, bool SetarDadosParametros,
                                       bool SetarValorRecebimento, bool SetarDadosConta, bool SetarDadosAgencia) {
    auto& q = qryLocalizaTitulo();
    // Closed before binding so that the previous line's rows are discarded.
    q.close();
    q.param("SEQUENCIAL_TITULO_RECEBER").setFloat(TituloReceber);
    q.param("SEQUENCIAL_CONTA_CORRENTE").setFloat(ContaCorrente);
    q.param("SEQUENCIAL_CONTA_ORIGINAL").setFloat(ContaCorrenteOriginal);
    const Variant carteira = linha.valor("CARTEIRA_BANCO");
    // A missing or empty CARTEIRA_BANCO is bound as 0.
    q.param("CARTEIRA_BANCO").setFloat(carteira.isNullOrEmpty() ? 0.0 : carteira.toDouble());
    q.open();

    const bool temLinha = !q.eof();
    // campo gives null for every column when there is no row, so the code below can read columns
    // without testing temLinha.
    auto campo = [&](const char* nome) -> Variant { return temLinha ? q.field(nome) : Variant::null(); };
    // Success needs both keys. The account-only half of the UNION gives a null title, and the
    // title half gives a null account when the account key matches nothing.
    const bool resultado =
        temLinha && !campo("SEQUENCIAL_TITULO_RECEBER").isNull() && !campo("SEQUENCIAL_CONTA_CORRENTE").isNull();

    linha.editaSeNecessario();

    // The line is overdue when the title fell due before the line's date.
    const Variant operacao = linha.valor("DATA_OPERACAO");
    // The reference date is DATA_OPERACAO, or DATA_MOVIMENTO when that is empty, and DATA_CREDITO
    // when the chosen date is zero.
    DateTime referencia = operacao.isNullOrEmpty() ? linha.valor("DATA_MOVIMENTO").toDateTime() : operacao.toDateTime();
    if (referencia.isZero()) referencia = linha.valor("DATA_CREDITO").toDateTime();
    const DateTime vencimento = campo("DATA_VENCIMENTO").toDateTime();
    // The comparison is strict: with a due date of the 10th, a reference date of the 12th gives 1
    // and the 10th itself gives 0.
    linha.define("VENCIDO", std::int32_t(vencimento < referencia ? 1 : 0));
    linha.define("DATA_VENCIMENTO", vencimento);
    // Taken from the species' portfolio, not from the routing's CARTEIRA_TITULO column.
    linha.define("CARTEIRA_TITULO", campo("CARTEIRA_ESP_COBRANCA").toDouble());

    const double ocorrencia = linha.valor("CODIGO_OCORRENCIA").toDouble();
    const int bancoRetorno = retornoAtual_ ? static_cast<int>(retornoAtual_().codigoBanco) : 0;
    // Asked before the row checks, because both the description and the not-registered message use
    // it.
    const int instrucao = BuscaInstrucaoBanco(static_cast<int>(ocorrencia), bancoRetorno);
    if (SetarDadosOcorrencia) {
        const Variant descricao = descricaoInstrucao(instrucao);
        // A null description is written as empty text.
        linha.define("DESCRICAO_OCORRENCIA", descricao.isNull() ? std::string() : descricao.toString());
    }

    // With no row at all, the result is false and only the fields defined above are set.
    if (!temLinha) {
        q.close();
        linha.define("OBS_IMPORTACAO", "Chave Tít(" + numeroTexto(TituloReceber) + ") Chave Conta Corrente(" +
                                           numeroTexto(ContaCorrente) + ") não encontrados!");
        return resultado;
    }
    // A translation of 0 stops here with the result computed above, which may still be true; -1
    // (no row) does not stop here.
    if (instrucao == 0) {
        q.close();
        linha.define("OBS_IMPORTACAO", "Chave Tít(" + numeroTexto(TituloReceber) + ") - Código Instrução (" +
                                           linha.valor("CODIGO_OCORRENCIA").toString() +
                                           ") Não Cadastrado para esse Banco. Por favor Verifique no cadasro de "
                                           "Instrução Cobrança, Grade Instrução Banco !");
        return resultado;
    }
    // A failure that still has a row goes on to fill the line below, with the reason recorded in
    // OBS_IMPORTACAO.
    if (!resultado) {
        // A null title key means the account-only half of the UNION answered.
        if (campo("SEQUENCIAL_TITULO_RECEBER").isNull())
            linha.define("OBS_IMPORTACAO", "Chave Tít(" + numeroTexto(TituloReceber) + ") não encontrado!");
        else
            linha.define("OBS_IMPORTACAO", "Chave Conta Corrente(" + numeroTexto(ContaCorrente) + ") não encontrados!");
    }

    const Variant abatimento = campo("INSTRUCAO_ABATIMENTO_COBRANCA");
    // Discount type 'I' needs an abatement instruction greater than 0; without one, the alert is
    // shown and Abort ends the whole import.
    if (campo("TIPO_DESCONTO_COBRANCA").toString() == "I" && (abatimento.isNull() || !(abatimento.toDouble() > 0))) {
        q.close();
        ExibeMensagem(
            "Nos parametros financeiros foi informado que quando houver desconto terá que gerar uma instrução de "
            "abatimento porém a mesma não foi configurada, por favor, informe-a na aba \"Cobrança, quadro Arquivos "
            "Remessa/Retorno, campo Forma de Desconto",
            TtipoMensagem::alerta);
        throw Abort();
    }

    if (SetarDadosParametros) {
        linha.define("CODIGO_EMPRESA", campo("CODIGO_EMPRESA").toDouble());
        linha.define("CONTA_ACRESCIMO1", campo("CONTA_ACRESCIMO1").toDouble());
        linha.define("CONTA_DESCONTO1", campo("CONTA_DESCONTO1").toDouble());
        linha.define("CODIGO_TIPO_BAIXA", campo("CODIGO_TIPO_BAIXA").toDouble());
        linha.define("CODIGO_HISTORICO", campo("CODIGO_HISTORICO").toDouble());
        linha.define("CODIGO_ESPECIE_MOVIMENTO", campo("CODIGO_ESPECIE_MOVIMENTO").toString());
        linha.define("NUMERO_TITULO", campo("NUMERO_TITULO").toString());
        // NOSSO_NUMERO reads '.' when the title has no bank number (through the NVL in
        // LocalizaTitulo), and ATUALIZA_NOSSO_NUMERO is then 1.
        linha.define("ATUALIZA_NOSSO_NUMERO", std::int32_t(campo("NOSSO_NUMERO").toString() == "." ? 1 : 0));
    }

    // Amounts are computed only when a title was found; numeroDoTexto throws UserError if the open
    // value or the paid value is null.
    if (SetarValorRecebimento && !campo("SEQUENCIAL_TITULO_RECEBER").isNull()) {
        const double V = numeroDoTexto(campo("VALOR"));
        const double P = numeroDoTexto(linha.valor("VALOR_PAGO"));
        double desconto = 0, acrescimo = 0, bruto = 0;
        // Overpaid: the excess becomes a surcharge and the gross is the title value. For example,
        // V 100.00 and P 102.35 give acrescimo 2.35 and bruto 100.00.
        if (P > V) {
            acrescimo = centavos(P - V);
            bruto = V;
        } else if (!campo("DATA_DESCONTO").isNull() &&
                   // A title without a discount date has no discount to lose: the
                   // rule must not read its (null) percentage and drop the line.
                   linha.valor("DATA_MOVIMENTO").toDateTime() <= campo("DATA_DESCONTO").toDateTime() &&
                   numeroDoTexto(campo("DESCONTO")) > 0 && campo("QTD_RECEBIMENTO").toDouble() == 0) {
            // Percentage discount on the open value. For example, V 200, DESCONTO 5 and P 190 give
            // desconto 10.00 and bruto 200.00.
            desconto = centavos(V * numeroDoTexto(campo("DESCONTO")) / 100.0);
            bruto = centavos(P + desconto);
        } else if (P < V && P != 0) {
            // Underpaid with no discount rule: the shortfall is taken as the discount. For
            // example, V 100 and P 97.50 give desconto 2.50 and bruto 100.
            desconto = centavos(V - P);
            bruto = V;
        } else {
            // For an exact payment, or for P 0, the gross is what was paid.
            bruto = P;
        }
        linha.define("VALOR_TITULO", V);
        linha.define("VALOR_DESCONTO", desconto);
        linha.define("VALOR_ACRESCIMO", acrescimo);
        linha.define("VALOR_PAGO", P);
        linha.define("VALOR_BRUTO", bruto);
    }
    if (SetarDadosConta) {
        linha.define("NUMERO_CONTA_CORRENTE", campo("NUMERO_CONTA").toString());
        linha.define("DIGITO_CONTA_CORRENTE", campo("DIGITO_CONTA").toString());
    }
    if (SetarDadosAgencia) {
        linha.define("NUMERO_AGENCIA", campo("CODIGO_AGENCIA").toString());
        linha.define("DIGITO_AGENCIA", campo("DIGITO_AGENCIA").toString());
    }
    q.close();
    return resultado;
}

}  // namespace cob::retorno
