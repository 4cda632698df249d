/*
 * Posts one line of a bank return file into the receivables tables. LeParametrosCobranca reads the
 * company's charge parameters, which the constructor receives once for the whole run. processa
 * copies the line, recomputes PlugBoleto amounts, logs the line and checks whether the title is
 * settled. It then decides, from the parameters and the line's flags, which postings apply and
 * gathers their values in p_; executaBloco then runs the updates and inserts in a fixed order.
 * Statements are prepared once per SQL text by consulta and reused for every line.
 * LinhaProcessamento is a column map whose lookups ignore case.
 */
#include "retorno_ui/baixa_linha.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/datetime.h"
#include "core/format_settings.h"
#include "data/session_helpers.h"
#include "db/connection.h"
#include "retorno/lookups.h"
#include "retorno_ui/log_retorno.h"

namespace cob::retorno_ui {

namespace {

// --- statements ----------------------------------------------------------

const char kSqlParametros[] =
    "SELECT /*PRG #7885*/ INSTRUCAO_ABATIMENTO_COBRANCA, TIPO_ACRESCIMO_COBRANCA, TIPO_DESCONTO_COBRANCA "
    "FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
// Any non-null data_baixa means the title is already settled; no row counts as not settled.
const char kSqlTitulo[] =
    "select data_baixa from zelta_fin.titulo_receber where sequencial_titulo_receber = "
    ":sequencial_titulo_receber";
// The (+) outer joins keep a borderô that has no factoring or no bank, so its row still comes back
// with those columns null.
const char kSqlBorderoDados[] =
    "select b.sequencial_bordero , b.codigo_factoring , f.razao_social , b.codigo_empresa , b.codigo_banco , "
    "bc.nome from zelta_fin.bordero b , zelta_fin.factoring f , zelta_fin.banco bc where bc.codigo_banco(+) = "
    "b.codigo_banco and f.codigo_factoring(+)= b.codigo_factoring and b.sequencial_bordero = :bordero";
// Asks the host package to translate the bank's occurrence code into the host's instruction code,
// in the 'RET' direction.
const char kSqlInstrucaoBanco[] =
    "SELECT /*PRG #7885*/ Zelta_fin.pkg_instrucao_cobranca.Troca_Instrucao_Cobranca( :Banco, :Instrucao,'RET' ) "
    "Instrucao_Retorno FROM dual";
const char kSqlBorderoTitulo[] =
    "SELECT SEQUENCIAL_BORDERO FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
    ":SEQUENCIAL_TITULO_RECEBER";
// NVL turns a missing flag into 0, so only an explicit 1 means the title returns to the portfolio.
const char kSqlRetornaTitCartCobranca[] =
    "SELECT NVL(RETORNA_TIT_CARTEIRA_COBRANCA,0) RETORNA_TIT_CARTEIRA_COBRANCA ,TIPO_COBRANCA1, TIPO_COBRANCA2 "
    "FROM ZELTA_FIN.INSTRUCAO_BANCO WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO";
const char kSqlRetornadoCartCobranca[] =
    "SELECT NVL(RETORNADO_CARTEIRA_COBRANCA,0) RETORNADO_CARTEIRA_COBRANCA FROM ZELTA_FIN.TITULO_RECEBER WHERE "
    "SEQUENCIAL_TITULO_RECEBER = :CODIGO";
// Reads a table-returning package function, so the type is the first row's first column, if any.
const char kSqlTipoBaixaContaRetorno[] =
    "SELECT t.codigo_tipo_baixa from table(zelta_fin.pkg_conta_corrente.ppl_conta_corrente_retorno("
    ":p_sequencial_conta_corrente, :p_sequencial_titulo_receber, :p_carteira_banco) ) T";
const char kSqlTipoBaixaFactoring[] =
    "SELECT DP_FAC.TIPO_BAIXA FROM ZELTA_FIN.PARAMETROS P , ZELTA_FIN.DESCONTO_DUPLICATA_FACTORING DP_FAC "
    "WHERE DP_FAC.ID_PARAMETRO = P.ID_PARAMETRO AND P.CODIGO_EMPRESA = :EMPRESA AND DP_FAC.CODIGO_FACTORING = "
    ":FACTORING";
const char kSqlTipoBaixaDescontoDuplicata[] =
    "SELECT TIPO_BAIXA_DESCONTO_DUPLICATA FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA";
// Returns a row only when the settlement type exists with tipo 'N'; TipoBaixaGeraFatura turns that
// into 1.
const char kSqlTipoBaixaGeraFatura[] =
    "select codigo_tipo_baixa from zelta_fin.tipo_baixa where tipo = 'N' and codigo_tipo_baixa = "
    ":codigo_tipo_baixa";
const char kSqlInstrucaoJaRegistrada[] =
    " SELECT 1 FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO AND "
    "CODIGO_INSTRUCAO_COBRANCA = :COBRANCA ";
const char kSqlInstrucaoRegistrada[] =
    "SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = "
    ":CODIGO_INSTRUCAO_COBRANCA AND SEQUENCIAL_TITULO_RECEBER = :TITULO ";
const char kSqlAtualizaDataInstrucao[] =
    "UPDATE ZELTA_FIN.INSTRUCAO_TITULO SET DATA = :DATA_ATUALIZACAO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = "
    ":SEQUENCIAL_RECEBER ";
const char kSqlTipoComplemento[] =
    "SELECT /*PRG #7885*/ tipo_complemento FROM zelta_fin.instrucao_cobranca WHERE codigo_instrucao_cobranca = "
    ":codigo_instrucao_cobranca";

// The processing block, one statement at a time.
const char kSqlB1NossoNumero[] =
    "UPDATE ZELTA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :NOSSO_NUMERO WHERE SEQUENCIAL_TITULO_RECEBER = "
    ":SEQUENCIAL_TITULO_RECEBER AND NVL(NUMERO_TITULO_BANCO, '.') = '.' AND DATA_BAIXA IS NULL";
const char kSqlB2Correspondente[] =
    "UPDATE ZELTA_FIN.TITULO_RECEBER SET NOSSO_NUMERO_BCOCORRESPONDENTE = :NOSSO_NUMERO_BCOCORRESPONDENTE , "
    "CARTEIRA_RETORNO_BANCO = :CARTEIRA_RETORNO_BANCO WHERE SEQUENCIAL_TITULO_RECEBER = "
    ":SEQUENCIAL_TITULO_RECEBER AND NOSSO_NUMERO_BCOCORRESPONDENTE IS NULL AND DATA_BAIXA IS NULL AND "
    "(NOSSO_NUMERO_BCOCORRESPONDENTE <> :NOSSO_NUMERO_BCOCORRESPONDENTE OR CARTEIRA_RETORNO_BANCO <> "
    ":CARTEIRA_RETORNO_BANCO)";
// Fills the bank identifier only when the title has none and a value was actually given; it never
// overwrites one.
const char kSqlB2Identificador[] =
    "UPDATE ZELTA_FIN.TITULO_RECEBER SET IDENTIFICADOR_TITULO_BANCO = :IDENTIFICADOR_TITULO_BANCO WHERE "
    "SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER AND IDENTIFICADOR_TITULO_BANCO IS NULL AND "
    ":IDENTIFICADOR_TITULO_BANCO IS NOT NULL";
// Writes the flag on every call, including null, and stamps the database user and SYSDATE.
const char kSqlB2Carteira[] =
    "UPDATE ZELTA_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = :RETORNA_TIT_CARTEIRA_COBRANCA, "
    "USUARIO_RETORNO_CARTEIRA = TRIM(USER), DATA_RETORNO_CARTEIRA = SYSDATE WHERE SEQUENCIAL_TITULO_RECEBER = "
    ":SEQUENCIAL_TITULO_RECEBER";
// Targets the return row by title and return sequence, so a title that appears in other returns is
// left alone.
const char kSqlB3Situacao[] =
    "UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET SITUACAO = :SITUACAO WHERE SEQUENCIAL_TITULO_RECEBER = "
    ":SEQUENCIAL_TITULO_RECEBER AND SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO";
// A missing complement is stored as '-'. The complement is cut to 100 characters and the
// observation to 1024.
const char kSqlB4Instrucao[] =
    "INSERT /*PRG #7885*/ INTO ZELTA_FIN.INSTRUCAO_TITULO (DATA, USUARIO, SEQUENCIAL_INSTRUCAO_RECEBER, "
    "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_RETORNO, COMPLEMENTO, OBSERVACAO) VALUES "
    "(TRUNC(SYSDATE), UID, ZELTA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :INSTRUCAO_RETORNADA, "
    ":SEQUENCIAL_TITULO_RECEBER, :SEQUENCIAL_RETORNO, SUBSTR(NVL(:COMPLEMENTO, '-'), 1, 100), "
    "SUBSTR(:OBS_INSTRUCAO, 1, 1024))";
// The posting date prefers the operation date and falls back to the credit date.
const char kSqlB6RecebimentoFatura[] =
    "INSERT /*PRG #7885*/ INTO ZELTA_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
    "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, "
    "DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, DATA_BASE, CONTA_DESCONTO1, CONTA_DESCONTO2) "
    "VALUES (ZELTA_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, :SEQUENCIAL_TITULO_RECEBER, :CODIGO_TIPO_BAIXA, "
    "NVL(:DATA_OPERACAO,:DATA_CREDITO), :VALOR_BRUTO, :VALOR_PAGO, :VALOR_ACRESCIMO, 0, :DESCONTO1, 0, "
    ":CONTA_ACRESCIMO1, NULL, NVL(:DATA_OPERACAO,:DATA_CREDITO), :CONTA_DESCONTO1, NULL)";
// The bank movement date prefers the credit date, the reverse order of the receipt inserts. Origin
// is fixed as 'R'.
const char kSqlB6Movimento[] =
    "INSERT /*PRG #7885*/ INTO ZELTA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, "
    "CODIGO_HISTORICO, VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO, CODIGO_ESPECIE_MOVIMENTO, "
    "CODIGO_EMPRESA) VALUES (ZELTA_FIN.SQ_MOVIMENTO_BANCARIO.NEXTVAL, 'R', :CODIGO_HISTORICO, :VALOR_PAGO, "
    ":SEQUENCIAL_CONTA_CORRENTE, nvl(:DATA_CREDITO,:DATA_OPERACAO), :NUMERO_TITULO, :CODIGO_ESPECIE_MOVIMENTO, "
    ":CODIGO_EMPRESA)";
// Takes the movement sequence's CURRVAL, so it must run right after kSqlB6Movimento on the same
// session, as executaBloco does.
const char kSqlB6RecebimentoTitulo[] =
    "INSERT /*PRG #7885*/ INTO ZELTA_FIN.RECEBIMENTO_TITULO (SEQUENCIAL_TITULO_RECEBER, "
    "SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, "
    "CONTA_ACRESCIMO1, DESCONTO1, CONTA_DESCONTO1, USUARIO, ID_RECEBIMENTO_TITULO) VALUES "
    "(:SEQUENCIAL_TITULO_RECEBER, ZELTA_FIN.SQ_MOVIMENTO_BANCARIO.CURRVAL, :CODIGO_TIPO_BAIXA, "
    "NVL(:DATA_OPERACAO,:DATA_CREDITO), :VALOR_BRUTO, :VALOR_PAGO, :VALOR_ACRESCIMO, :CONTA_ACRESCIMO1, "
    ":DESCONTO1, :CONTA_DESCONTO1, TRIM(USER), ZELTA_FIN.SQ_RECEB_TITULO.NEXTVAL)";
// The complement records the discount rounded to two decimals; for example 12.345 is stored as
// 12.35.
const char kSqlB6InstrucaoAbatimento[] =
    "INSERT /*PRG #7885*/ INTO ZELTA_FIN.INSTRUCAO_TITULO (DATA, USUARIO, SEQUENCIAL_INSTRUCAO_RECEBER, "
    "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_RETORNO, COMPLEMENTO) VALUES "
    "(TRUNC(SYSDATE), UID, ZELTA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :INSTRUCAO_ABATIMENTO_COBRANCA, "
    ":SEQUENCIAL_TITULO_RECEBER, :SEQUENCIAL_RETORNO, SUBSTR(TO_CHAR(ROUND(:VALOR_DESCONTO, 2)), 1, 100))";
// Links the latest instruction and title receipt through both sequences' CURRVAL. It is therefore
// only valid right after the abatement insert and a title receipt insert for this same line.
const char kSqlB6RelacAbatimento[] =
    "INSERT /*PRG #7885*/ INTO ZELTA_FIN.RELAC_ABATIMENTO_COBRANCA (ID_RELAC_ABATIMENTO_COBRANCA, "
    "SEQUENCIAL_INSTRUCAO_RECEBER, ID_RECEBIMENTO_TITULO) VALUES "
    "(ZELTA_FIN.SQ_RELAC_ABATIMENTO_COBRANCA.NEXTVAL, ZELTA_FIN.SQ_INSTRUCAO_TITULO.CURRVAL, "
    "ZELTA_FIN.SQ_RECEB_TITULO.CURRVAL)";

// The cast to unsigned char keeps toupper defined for bytes above 127. Column keys and parameter
// types are compared in this form.
std::string maiusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
    return s;
}

// Text that is only blanks becomes "". For example " 12 " becomes "12".
std::string aparado(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A column value that is Null/Empty binds as Null, and so does an empty text
// (the host database keeps no empty strings).
void liga(db::Query& q, const char* nome, const Variant& v) {
    // Every nullable value goes through here, so an empty text never reaches the database as ''.
    if (v.isNullOrEmpty() || (v.isString() && v.toString().empty()))
        q.param(nome).setNull();
    else
        q.param(nome).setVariant(v);
}
// Numbers always bind as values; a zero binds as 0, never as null.
void ligaNumero(db::Query& q, const char* nome, double v) { q.param(nome).setFloat(v); }
void ligaInteiro(db::Query& q, const char* nome, int v) { q.param(nome).setInteger(v); }

// Money computed from two amounts keeps whole centavos.
double centavos(double v) { return std::round(v * 100.0) / 100.0; }

// A date of year 1900 or earlier stands for no date.
Variant dataValida(const Variant& v) {
    // Null and Empty both become a true null, so the later isNull test in executaBloco sees one
    // state.
    if (v.isNullOrEmpty()) return Variant::null();
    if (v.toDateTime().isMissing()) return Variant::null();
    return v;
}

}  // namespace

// --- parameters and line -------------------------------------------------

ParametrosCobranca LeParametrosCobranca(db::Connection& c, double codigoEmpresa) {
    // With no parameter row for the company, the instruction is null and both type strings keep
    // their defaults, so no hold, abatement or partial rule applies.
    ParametrosCobranca p;
    db::Query q(c);
    q.setSql(kSqlParametros);
    q.param("CODIGO_EMPRESA").setFloat(codigoEmpresa);
    q.open();
    if (!q.eof()) {
        p.instrucaoAbatimentoCobranca = q.field("INSTRUCAO_ABATIMENTO_COBRANCA");
        p.tipoAcrescimoCobranca = q.field("TIPO_ACRESCIMO_COBRANCA").toString();
        p.tipoDescontoCobranca = q.field("TIPO_DESCONTO_COBRANCA").toString();
    } else {
        p.instrucaoAbatimentoCobranca = Variant::null();
    }
    return p;
}

// Amounts go through valor, so a null amount is logged as 0 while keys and dates are copied as
// they are.
LinhaLogItem itemDeLog(const LinhaProcessamento& linha) {
    LinhaLogItem item;
    item.sequencialTituloReceber = linha["SEQUENCIAL_TITULO_RECEBER"];
    item.codigoOcorrencia = linha["CODIGO_OCORRENCIA"];
    item.descricaoOcorrencia = linha["DESCRICAO_OCORRENCIA"];
    item.dataVencimento = linha["DATA_VENCIMENTO"];
    item.dataCredito = linha["DATA_CREDITO"];
    item.dataMovimento = linha["DATA_MOVIMENTO"];
    item.valorAcrescimo = linha.valor("VALOR_ACRESCIMO");
    item.valorDesconto = linha.valor("VALOR_DESCONTO");
    item.valorTitulo = linha.valor("VALOR_TITULO");
    item.valorPago = linha.valor("VALOR_PAGO");
    item.sequencialContaCorrente = linha["SEQUENCIAL_CONTA_CORRENTE"];
    return item;
}

// Keys are stored upper-cased, so "valor_pago" and "VALOR_PAGO" name the same column and a later
// set replaces the earlier value.
void LinhaProcessamento::set(const std::string& coluna, const Variant& valor) {
    valores_[maiusculas(coluna)] = valor;
}

// A missing column returns a shared static null. The reference to a found value stays valid only
// until the map is changed.
const Variant& LinhaProcessamento::operator[](const std::string& coluna) const {
    static const Variant nulo = Variant::null();
    auto it = valores_.find(maiusculas(coluna));
    return it == valores_.end() ? nulo : it->second;
}

// A null or empty amount reads as 0.
double LinhaProcessamento::valor(const std::string& coluna) const {
    const Variant& v = (*this)[coluna];
    if (v.isNullOrEmpty()) return 0.0;
    // The screen reads amounts as text: fifteen significant digits, so a sum
    // that drifted in binary (0.1 + 0.2) comes back as the amount it stands for.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v.toDouble());
    return std::strtod(buf, nullptr);
}

// Unlike valor, no rounding through text: codes, flags and keys come back as the raw double.
double LinhaProcessamento::numero(const std::string& coluna) const {
    const Variant& v = (*this)[coluna];
    return v.isNullOrEmpty() ? 0.0 : v.toDouble();
}

std::string LinhaProcessamento::texto(const std::string& coluna) const {
    const Variant& v = (*this)[coluna];
    return v.isNullOrEmpty() ? std::string() : v.toString();
}

// Carries the instruction code so the caller can tell which registration failed the complement
// check.
ErroComplemento::ErroComplemento(int codigoInstrucao)
    : UserError("Erro na Formatação do Tipo do Complemento da Instrução de Código " +
                std::to_string(codigoInstrucao) + "! Por favor, verifique o Cadastro! "),
      codigo_(codigoInstrucao) {}

// --- the posting -----------------------------------------------------------

BaixaLinha::BaixaLinha(db::Connection& c, LogRetorno& log, double sequencialRetorno, double codigoBanco,
                       ParametrosCobranca parametros)
    : c_(c), log_(log), codigoBanco_(codigoBanco), parametros_(std::move(parametros)) {
    // One return sequence serves every line this object posts; processa never changes it.
    p_.SEQUENCIAL_RETORNO = sequencialRetorno;
    // The log learns the discount type once, at construction, not per line.
    log_.setTipoDescontoCobranca(parametros_.tipoDescontoCobranca);
}

BaixaLinha::~BaixaLinha() = default;

// One prepared query per SQL text, created on first use. It is closed before being handed out, so
// callers always rebind and reopen. Two uses of the same text cannot be open at once, because the
// second call closes the first.
db::Query& BaixaLinha::consulta(const char* sql) {
    auto& q = consultas_[sql];
    if (!q) {
        q = std::make_unique<db::Query>(c_);
        q->setSql(sql);
    }
    q->close();
    return *q;
}

// Returns TituloBaixado early only for a settled title outside PlugBoleto. Otherwise it posts and
// returns Processada. A missing settlement type or a bad complement ends it with UserError or
// ErroComplemento before any statement of the block runs.
ResultadoBaixa BaixaLinha::processa(const LinhaProcessamento& entrada) {
    // Whether this is a PlugBoleto run is decided only by whether the services were set on this
    // object.
    const bool plugBoleto = servicosPlugBoleto_ != nullptr;
    const std::string tipoDesconto = parametros_.tipoDescontoCobranca;
    const std::string tipoDescontoMaiusc = maiusculas(tipoDesconto);
    const std::string tipoAcrescimoMaiusc = maiusculas(parametros_.tipoAcrescimoCobranca);
    // Works on a copy, because the PlugBoleto recalculation rewrites amounts and codes.
    LinhaProcessamento linha = entrada;
    const double titulo = linha.numero("SEQUENCIAL_TITULO_RECEBER");

    // P1.
    if (plugBoleto && titulo > 0) recalculaValoresPlugBoleto(linha);

    // L1. The line's log item.
    log_.cadastrarLogItem(itemDeLog(linha));

    // P2. An instruction the title already has gets its date refreshed.
    bool jaRegistrada = false;
    // For PlugBoleto lines the title is looked up again by its nosso número, and the occurrence
    // code is checked against that title's registered instructions.
    if (plugBoleto) {
        const int ocorrencia = static_cast<int>(linha.numero("CODIGO_OCORRENCIA"));
        const double tituloNossoNumero =
            servicosPlugBoleto_->LocalizaSequencialTitulo(codigoBanco_, 0, linha.texto("NOSSO_NUMERO"), 0);
        if (InstrucaoJaRegistrada(ocorrencia, tituloNossoNumero)) {
            AtualizaDataInstrucao(titulo, ocorrencia);
            jaRegistrada = true;
        }
    }

    // L2. A title that is already settled is refused by the host's triggers
    // (the PlugBoleto variant goes on: the block skips the title's updates).
    {
        // The prepared query is reused across lines, so the key is rebound on every line.
        auto& q = consulta(kSqlTitulo);
        ligaNumero(q, "sequencial_titulo_receber", titulo);
        q.open();
        p_.BAIXADO = (!q.eof() && !q.field(0).isNullOrEmpty()) ? 1 : 0;
        q.close();
    }
    // Outside PlugBoleto a settled title stops here: no log flags, no block, no situation update.
    if (p_.BAIXADO == 1 && !plugBoleto) return ResultadoBaixa::TituloBaixado;

    // L3. Set for every line.
    p_.ATUALIZA_NOSSO_NUMERO = static_cast<int>(linha.numero("ATUALIZA_NOSSO_NUMERO"));
    // p_ lives across lines, so every field the block reads is reset or reassigned here; otherwise
    // a previous line's values would be posted again.
    p_.NOSSO_NUMERO = linha["NOSSO_NUMERO"];
    p_.NOSSO_NUMERO_BCOCORRESPONDENTE = linha["NOSSO_NUMERO_CORRESPONDENTE"];
    p_.VALOR_BRUTO = p_.VALOR_PAGO = p_.VALOR_DESCONTO = p_.VALOR_ACRESCIMO = 0;
    p_.INSERE_RECEBIMENTO_FATURA = 0;
    p_.DATA_OPERACAO = Variant::null();
    p_.DATA_CREDITO = Variant::null();
    p_.INSERE_INSTRUCAO_ABATIMENTO = 0;
    p_.CONTA_ACRESCIMO1 = linha["CONTA_ACRESCIMO1"];
    p_.CONTA_DESCONTO1 = linha["CONTA_DESCONTO1"];
    p_.SEQUENCIAL_TITULO_RECEBER = titulo;

    // L4. Settlement hold.
    const double valorTitulo = linha.valor("VALOR_TITULO");
    // Amounts pass through valor, so 0.30000000000000004 is compared as 0.3.
    const double valorPago = linha.valor("VALOR_PAGO");
    const double valorAcrescimo = linha.valor("VALOR_ACRESCIMO");
    const double valorDesconto = linha.valor("VALOR_DESCONTO");
    const int executaMov = static_cast<int>(linha.numero("EXECUTA_MOV_BANCARIO"));
    bool retida = false;
    // A line is held only when it moves the bank account. For example, discount type "N" with a
    // title of 100 and a payment of 95 is held. So is acréscimo type "T" with any positive
    // acréscimo, or type "N" with a positive acréscimo on a line whose VENCIDO is 0.
    if (executaMov == 1) {
        retida = (tipoDescontoMaiusc == "N" && valorTitulo > valorPago) ||
                 (tipoAcrescimoMaiusc == "N" && valorAcrescimo > 0 && linha.numero("VENCIDO") == 0) ||
                 (tipoAcrescimoMaiusc == "T" && valorAcrescimo > 0);
    }

    // L5.
    if (retida) {
        // A held line posts nothing but still reaches the block, which updates the title's bank
        // data and the return line's situation.
        p_.INSERE_INSTRUCAO = 0;
        p_.INSERE_RECEBIMENTO = 0;
        p_.INSERE_INSTRUCAO_ABATIMENTO = 0;
        p_.LIQUIDACAO_PARCIAL = 0;
        p_.INSERE_RECEBIMENTO_FATURA = 0;
        log_.setMotivo(valorAcrescimo <= 0 ? "Titulo com desconto" : "Titulo com acréscimo");
    } else {
        p_.INSERE_INSTRUCAO = static_cast<int>(linha.numero("EXECUTA_RET_INSTRUCAO"));
        p_.INSERE_RECEBIMENTO = executaMov;
        // The abatement and partial types are compared as stored, unlike the hold test, which
        // upper-cases them first.
        p_.INSERE_INSTRUCAO_ABATIMENTO = tipoDesconto == "I" ? 1 : 0;
        // For example, with type "P", a title of 100 and a discount of 10, the line is posted as a
        // partial settlement of what was paid.
        if (tipoDesconto == "P" && valorDesconto > 0) {
            p_.LIQUIDACAO_PARCIAL = 1;
            log_.setMotivo("Liquidação Parcial");
        } else {
            p_.LIQUIDACAO_PARCIAL = 0;
        }
    }

    // An instruction already on the title is only re-dated, so neither it nor the abatement is
    // inserted again, even on a line that was not held.
    if (jaRegistrada) {
        p_.INSERE_INSTRUCAO = 0;
        p_.INSERE_INSTRUCAO_ABATIMENTO = 0;
    }

    // L6.
    if (tipoDesconto == "P" && valorDesconto > 0)
        log_.setLiquidado(0);
    else
        log_.setLiquidado(p_.INSERE_RECEBIMENTO == 1 ? 1 : 0);
    // PlugBoleto lines report the title's portfolio; other lines report the bank's.
    log_.setCarteiraBanco(plugBoleto ? linha["CARTEIRA_TITULO"] : linha["CARTEIRA_BANCO"]);

    // L7. The service's lines already carry the host's instruction code.
    p_.INSTRUCAO_RETORNADA = plugBoleto ? static_cast<int>(linha.numero("CODIGO_OCORRENCIA"))
                                        : BuscaInstrucaoBanco(static_cast<int>(linha.numero("CODIGO_OCORRENCIA")),
                                                              static_cast<int>(codigoBanco_));
    // BuscaInstrucaoBanco gives -1 when the package returns no row and 0 when it returns null;
    // either value reaches the insert and the complement check.
    p_.OBS_INSTRUCAO = linha["MOTIVO_REJEICAO"];
    p_.COMPLEMENTO = linha["COMPLEMENTO"];
    // The abatement instruction is the company's, the same for every line.
    p_.INSTRUCAO_ABATIMENTO_COBRANCA = parametros_.instrucaoAbatimentoCobranca;

    // L8. Return-to-portfolio flag, only for titles in a borderô.
    if (!plugBoleto && BorderoTitulo(titulo) != 0)
        p_.RETORNA_TIT_CARTEIRA_COBRANCA = RetornaTitCartCobranca(
            linha.numero("TIPO_COBRANCA2"), linha.numero("TIPO_COBRANCA1"), p_.INSTRUCAO_RETORNADA);
    else
        p_.RETORNA_TIT_CARTEIRA_COBRANCA = Variant::null();

    // L9.
    if (p_.INSERE_RECEBIMENTO == 1) dadosRecebimento(linha);

    // L10.
    p_.CARTEIRA_RETORNO_BANCO = linha["CARTEIRA_BANCO"];
    // Every processed line is marked "O", held or not.
    p_.SITUACAO = "O";
    // PlugBoleto lines never send an identifier, so kSqlB2Identificador leaves the title unchanged
    // for them.
    p_.IDENTIFICADOR_TITULO_BANCO = plugBoleto ? Variant::null() : linha["IDENTIFICADOR_TITULO_BANCO"];

    // L11.
    if (linha.numero("EXECUTA_RET_INSTRUCAO") == 1) VerificaComplemento(p_.INSTRUCAO_RETORNADA, p_.COMPLEMENTO);

    // L12.
    executaBloco();
    // Reached only when every statement of the block ran without throwing.
    return ResultadoBaixa::Processada;
}

// Picks the settlement type: from the factoring or bank of the title's borderô if there is one,
// otherwise from the line. It then copies the posting values into p_. PlugBoleto lines skip the
// borderô lookup entirely.
void BaixaLinha::dadosRecebimento(const LinhaProcessamento& linha) {
    const double titulo = p_.SEQUENCIAL_TITULO_RECEBER;
    const double bordero = servicosPlugBoleto_ ? 0.0 : BorderoTitulo(titulo);
    bool tipoDoBordero = false;
    if (bordero != 0) {
        // The query is reused across lines, so the key is rebound on every call.
        auto& q = consulta(kSqlBorderoDados);
        ligaNumero(q, "bordero", bordero);
        q.open();
        if (!q.eof()) {
            // A factoring takes precedence over a bank when the borderô names both.
            const Variant factoring = q.field("CODIGO_FACTORING");
            const Variant bancoBordero = q.field("CODIGO_BANCO");
            double tipoBaixa = 0;
            if (!factoring.isNullOrEmpty()) {
                const std::string razao = q.field("RAZAO_SOCIAL").toString();
                // The name is read before closing, because the helpers below reuse the connection
                // and closing drops the current row.
                q.close();
                // The first argument is the factoring, the second the company; a 0 result means
                // neither parameter table gave a type.
                tipoBaixa = TipoBaixaFactoring(factoring.toDouble(), linha.numero("CODIGO_EMPRESA"));
                if (tipoBaixa == 0)
                    throw UserError(" Da empresa " + linha.texto("CODIGO_EMPRESA") +
                                    " está vinculado a um Borderô " + " negociado com a Factoring " +
                                    factoring.toString() + " - " + razao +
                                    " , e não foi encontrado Tipo de Baixa" +
                                    " configurada nos Parametros Financeiro, aba " + "\"" +
                                    "Negociação Desconto Títulos" + "\"" + "! Por favor, verifique!");
                tipoDoBordero = true;
            } else if (!bancoBordero.isNullOrEmpty()) {
                const std::string nomeBanco = q.field("NOME").toString();
                q.close();
                // The call order is portfolio, original account, then title, matching
                // TipoBaixaContaRetorno's parameters.
                tipoBaixa = TipoBaixaContaRetorno(linha.numero("CARTEIRA_BANCO"),
                                                  linha.numero("SEQUENCIAL_CONTA_ORIGINAL"), titulo);
                if (tipoBaixa == 0)
                    throw UserError(" Da empresa " + linha.texto("CODIGO_EMPRESA") +
                                    "  está vinculado a um Borderô negociado com o Banco " +
                                    bancoBordero.toString() + " - " + nomeBanco + ", Carteira " +
                                    linha.texto("CARTEIRA_TITULO") +
                                    ",  e não foi encontrado Tipo de Baixa configurada nos Parametros de "
                                    "Cobrança para a conta do Título! Por favor, verifique!");
                tipoDoBordero = true;
            }
            if (tipoDoBordero) {
                // A title already returned to the portfolio never gets an invoice receipt.
                // Otherwise it gets one only when the type is of kind 'N'.
                p_.INSERE_RECEBIMENTO_FATURA = RetornadoCartCobranca(titulo) == 1 ? 0 : TipoBaixaGeraFatura(tipoBaixa);
                p_.CODIGO_TIPO_BAIXA = tipoBaixa;
            }
        }
        // Also reached when the row was closed above; closing again is how the no-row path ends
        // too.
        q.close();
    }
    // No borderô, or one that is neither a bank's nor a factoring's: the
    // line's own settlement type, through a bank movement.
    if (!tipoDoBordero) {
        // The invoice receipt is reset here because processa's reset is skipped for this branch's
        // field otherwise set above.
        p_.INSERE_RECEBIMENTO_FATURA = 0;
        p_.CODIGO_TIPO_BAIXA = linha["CODIGO_TIPO_BAIXA"];
    }

    p_.CODIGO_EMPRESA = linha["CODIGO_EMPRESA"];
    p_.SEQUENCIAL_CONTA_CORRENTE = linha["SEQUENCIAL_CONTA_CORRENTE"];
    p_.CODIGO_HISTORICO = linha["CODIGO_HISTORICO"];
    p_.CODIGO_ESPECIE_MOVIMENTO = linha["CODIGO_ESPECIE_MOVIMENTO"];
    p_.NUMERO_TITULO = linha["NUMERO_TITULO"];

    // With "C", the credit date is used and the operation date is kept when present. Otherwise the
    // movement date stands in as the credit date and there is no operation date.
    if (log_.retornoDataBaixaTitulo() == "C") {
        p_.DATA_CREDITO = linha["DATA_CREDITO"];
        p_.DATA_OPERACAO = linha["DATA_OPERACAO"].isNullOrEmpty() ? Variant::null() : linha["DATA_OPERACAO"];
    } else {
        p_.DATA_CREDITO = linha["DATA_MOVIMENTO"];
        p_.DATA_OPERACAO = Variant::null();
    }

    // Gross, paid, discount and acréscimo are copied as read; executaBloco decides which of them
    // each insert uses.
    p_.VALOR_BRUTO = linha.valor("VALOR_BRUTO");
    p_.VALOR_PAGO = linha.valor("VALOR_PAGO");
    p_.VALOR_DESCONTO = linha.valor("VALOR_DESCONTO");
    p_.VALOR_ACRESCIMO = linha.valor("VALOR_ACRESCIMO");
    p_.CONTA_DESCONTO1 = linha["CONTA_DESCONTO1"];
    p_.CONTA_ACRESCIMO1 = linha["CONTA_ACRESCIMO1"];
}

// --- the processing block ----------------------------------------------------

void BaixaLinha::executaBloco() {
    // Runs the line's statements in order: nosso número, the title's bank data, the return line's
    // situation, the instruction, dates, and finally the receipts. Each receipt insert depends on
    // the sequence values left by the one before it.
    const double titulo = p_.SEQUENCIAL_TITULO_RECEBER;

    // B1.
    if (p_.ATUALIZA_NOSSO_NUMERO == 1) {
        // Only fills a nosso número that is still empty, on a title that is not settled.
        auto& q = consulta(kSqlB1NossoNumero);
        liga(q, "NOSSO_NUMERO", p_.NOSSO_NUMERO);
        ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
        q.execSql();
    }
    // B2.
    if (p_.BAIXADO == 0) {
        {
            // Settled titles, which reach here only on PlugBoleto runs, skip all three title
            // updates.
            auto& q = consulta(kSqlB2Correspondente);
            liga(q, "NOSSO_NUMERO_BCOCORRESPONDENTE", p_.NOSSO_NUMERO_BCOCORRESPONDENTE);
            liga(q, "CARTEIRA_RETORNO_BANCO", p_.CARTEIRA_RETORNO_BANCO);
            ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
            q.execSql();
        }
        {
            auto& q = consulta(kSqlB2Identificador);
            liga(q, "IDENTIFICADOR_TITULO_BANCO", p_.IDENTIFICADOR_TITULO_BANCO);
            ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
            q.execSql();
        }
        {
            auto& q = consulta(kSqlB2Carteira);
            liga(q, "RETORNA_TIT_CARTEIRA_COBRANCA", p_.RETORNA_TIT_CARTEIRA_COBRANCA);
            ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
            q.execSql();
        }
    }
    // B3.
    {
        // The situation is written for every line that reaches the block, settled, held or not.
        auto& q = consulta(kSqlB3Situacao);
        q.param("SITUACAO").setText(p_.SITUACAO);
        ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
        ligaNumero(q, "SEQUENCIAL_RETORNO", p_.SEQUENCIAL_RETORNO);
        q.execSql();
    }
    // B4.
    if (p_.INSERE_INSTRUCAO == 1) {
        // The instruction is bound as an integer, so a -1 from BuscaInstrucaoBanco is inserted as
        // it is.
        auto& q = consulta(kSqlB4Instrucao);
        ligaInteiro(q, "INSTRUCAO_RETORNADA", p_.INSTRUCAO_RETORNADA);
        ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
        ligaNumero(q, "SEQUENCIAL_RETORNO", p_.SEQUENCIAL_RETORNO);
        liga(q, "COMPLEMENTO", p_.COMPLEMENTO);
        liga(q, "OBS_INSTRUCAO", p_.OBS_INSTRUCAO);
        q.execSql();
    }
    // B5. Dates of 1900 or earlier are missing; without any date, today.
    p_.DATA_OPERACAO = dataValida(p_.DATA_OPERACAO);
    // If both dates are missing, the server's date becomes the credit date, so the receipt inserts
    // always get a date.
    p_.DATA_CREDITO = dataValida(p_.DATA_CREDITO);
    if (p_.DATA_OPERACAO.isNull() && p_.DATA_CREDITO.isNull())
        p_.DATA_CREDITO = data::DataHoraServidor(c_).dateOnly();

    // B6.
    if (p_.BAIXADO != 0) return;
    // Nothing below runs for a settled title.
    const bool parcial = p_.LIQUIDACAO_PARCIAL == 1;
    const bool abatimento = p_.INSERE_INSTRUCAO_ABATIMENTO == 1;
    const bool comDesconto = p_.VALOR_DESCONTO > 0;
    // Under partial or abatement with a discount, the gross is what was paid. For example, paid
    // 90, discount 10 and gross 100 post a gross of 90 with discount 0; otherwise 100 is posted
    // with discount 10.
    const double bruto = ((parcial && comDesconto) || (abatimento && comDesconto)) ? p_.VALOR_PAGO : p_.VALOR_BRUTO;
    // Partial settlement and abatement never post the discount on the receipt itself; abatement
    // records it as an instruction further below.
    const double desconto = (parcial || abatimento) ? 0.0 : p_.VALOR_DESCONTO;
    // The acréscimo account is sent only when there is an acréscimo, so a 0 acréscimo never names
    // an account.
    const Variant contaAcrescimo = p_.VALOR_ACRESCIMO == 0 ? Variant::null() : p_.CONTA_ACRESCIMO1;
    bool recebimentoTitulo = false;

    // Binds the parameters the two receipt inserts share; each insert adds its own discount
    // account.
    auto ligaComuns = [&](db::Query& q) {
        ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
        liga(q, "CODIGO_TIPO_BAIXA", p_.CODIGO_TIPO_BAIXA);
        liga(q, "DATA_OPERACAO", p_.DATA_OPERACAO);
        liga(q, "DATA_CREDITO", p_.DATA_CREDITO);
        ligaNumero(q, "VALOR_BRUTO", bruto);
        ligaNumero(q, "VALOR_PAGO", p_.VALOR_PAGO);
        ligaNumero(q, "VALOR_ACRESCIMO", p_.VALOR_ACRESCIMO);
        ligaNumero(q, "DESCONTO1", desconto);
        liga(q, "CONTA_ACRESCIMO1", contaAcrescimo);
    };

    // The invoice receipt and the movement-plus-title receipt are alternatives. A line never gets
    // both, and a line without INSERE_RECEBIMENTO gets neither.
    if (p_.INSERE_RECEBIMENTO_FATURA == 1) {
        auto& q = consulta(kSqlB6RecebimentoFatura);
        ligaComuns(q);
        liga(q, "CONTA_DESCONTO1", (parcial || abatimento || !comDesconto) ? Variant::null() : p_.CONTA_DESCONTO1);
        q.execSql();
    } else if (p_.INSERE_RECEBIMENTO == 1) {
        {
            // The movement is inserted first, because the title receipt takes the movement
            // sequence's CURRVAL.
            auto& q = consulta(kSqlB6Movimento);
            liga(q, "CODIGO_HISTORICO", p_.CODIGO_HISTORICO);
            ligaNumero(q, "VALOR_PAGO", p_.VALOR_PAGO);
            liga(q, "SEQUENCIAL_CONTA_CORRENTE", p_.SEQUENCIAL_CONTA_CORRENTE);
            liga(q, "DATA_CREDITO", p_.DATA_CREDITO);
            liga(q, "DATA_OPERACAO", p_.DATA_OPERACAO);
            liga(q, "NUMERO_TITULO", p_.NUMERO_TITULO);
            liga(q, "CODIGO_ESPECIE_MOVIMENTO", p_.CODIGO_ESPECIE_MOVIMENTO);
            liga(q, "CODIGO_EMPRESA", p_.CODIGO_EMPRESA);
            q.execSql();
        }
        {
            auto& q = consulta(kSqlB6RecebimentoTitulo);
            ligaComuns(q);
            liga(q, "CONTA_DESCONTO1",
                 (parcial || abatimento || p_.VALOR_DESCONTO == 0) ? Variant::null() : p_.CONTA_DESCONTO1);
            q.execSql();
            recebimentoTitulo = true;
        }
    }
    // An abatement instruction is recorded whenever abatement applies to a discounted line, even
    // when no receipt was inserted.
    if (abatimento && comDesconto) {
        {
            auto& q = consulta(kSqlB6InstrucaoAbatimento);
            liga(q, "INSTRUCAO_ABATIMENTO_COBRANCA", p_.INSTRUCAO_ABATIMENTO_COBRANCA);
            ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
            ligaNumero(q, "SEQUENCIAL_RETORNO", p_.SEQUENCIAL_RETORNO);
            ligaNumero(q, "VALOR_DESCONTO", p_.VALOR_DESCONTO);
            q.execSql();
        }
        // The link names the title receipt of this line; a line settled
        // through an invoice receipt has none, and the session's last title
        // receipt would belong to another title.
        if (recebimentoTitulo) consulta(kSqlB6RelacAbatimento).execSql();
    }
}

// --- the PlugBoleto variant ----------------------------------------------------

void BaixaLinha::recalculaValoresPlugBoleto(LinhaProcessamento& linha) {
    // Rebuilds a PlugBoleto line's amounts from the title's value V and the payment P. For
    // example, V 100 and P 105 give gross 100 and interest 5. V 100 and P 95 give discount 5 and
    // gross 100. A P of 0 gives gross 0 with no discount.
    auto& q = consulta(retorno::sql::LocalizaTitulo);
    const Variant conta = linha["SEQUENCIAL_CONTA_CORRENTE"];
    const Variant carteira = linha["CARTEIRA_TITULO"];
    ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", linha.numero("SEQUENCIAL_TITULO_RECEBER"));
    // A null account or portfolio binds as 0; the same account serves both the current and the
    // original account parameters.
    ligaNumero(q, "SEQUENCIAL_CONTA_CORRENTE", conta.isNullOrEmpty() ? 0.0 : conta.toDouble());
    ligaNumero(q, "SEQUENCIAL_CONTA_ORIGINAL", conta.isNullOrEmpty() ? 0.0 : conta.toDouble());
    ligaNumero(q, "CARTEIRA_BANCO", carteira.isNullOrEmpty() ? 0.0 : carteira.toDouble());
    q.open();
    const bool temLinha = !q.eof();
    // With no title row every field reads as null, so V is 0 and any payment is treated as
    // interest.
    auto campo = [&](const char* nome) -> Variant { return temLinha ? q.field(nome) : Variant::null(); };
    auto numeroDe = [](const Variant& v) { return v.isNullOrEmpty() ? 0.0 : v.toDouble(); };

    const double V = numeroDe(campo("VALOR"));
    const double P = linha.valor("VALOR_PAGO");
    double bruto = 0, desconto = 0, juros = 0;
    // Amounts are rounded to whole centavos through centavos, so 100.1 paid on 100 gives interest
    // 0.1.
    if (P > V) {
        bruto = V;
        juros = centavos(P - V);
    } else {
        bruto = P;
        const Variant dataDesconto = campo("DATA_DESCONTO");
        const Variant movimento = linha["DATA_MOVIMENTO"];
        const bool descontoValido = !dataDesconto.isNullOrEmpty() && !movimento.isNullOrEmpty() &&
                                    movimento.toDateTime() <= dataDesconto.toDateTime() &&
                                    numeroDe(campo("DESCONTO")) > 0 && numeroDe(campo("QTD_RECEBIMENTO")) == 0;
        if (descontoValido) {
            // DESCONTO is a percentage of V. For example, 2 on a V of 250 gives 5, valid only up
            // to the discount date and only for a title with no receipts yet.
            desconto = centavos(numeroDe(campo("DESCONTO")) / 100.0 * V);
            bruto = centavos(P + desconto);
        } else if (V > P && P != 0) {
            desconto = centavos(V - P);
            bruto = centavos(P + desconto);
        }
    }
    // The accounts and codes are replaced by the title row's values, so a missing row leaves them
    // null.
    for (const char* coluna :
         {"CONTA_ACRESCIMO1", "CONTA_DESCONTO1", "CODIGO_TIPO_BAIXA", "CODIGO_HISTORICO", "CODIGO_ESPECIE_MOVIMENTO"})
        linha.set(coluna, campo(coluna));
    q.close();
    // P is written back as read through valor, so the stored payment is the rounded amount.
    linha.set("VALOR_TITULO", V);
    linha.set("VALOR_DESCONTO", desconto);
    linha.set("VALOR_ACRESCIMO", juros);
    linha.set("VALOR_PAGO", P);
    linha.set("VALOR_BRUTO", bruto);
}

// True when the instruction code is already registered for the title.
bool BaixaLinha::InstrucaoJaRegistrada(int instrucao, double titulo) {
    auto& q = consulta(kSqlInstrucaoJaRegistrada);
    ligaNumero(q, "TITULO", titulo);
    ligaInteiro(q, "COBRANCA", instrucao);
    q.open();
    const bool r = !q.eof();
    q.close();
    return r;
}

// Re-dates the registration the query returns first, with the server's date and time; with none
// found nothing is written.
void BaixaLinha::AtualizaDataInstrucao(double titulo, int instrucao) {
    Variant registro = Variant::null();
    {
        auto& q = consulta(kSqlInstrucaoRegistrada);
        ligaInteiro(q, "CODIGO_INSTRUCAO_COBRANCA", instrucao);
        ligaNumero(q, "TITULO", titulo);
        q.open();
        if (!q.eof()) registro = q.field(0);
        q.close();
    }
    if (registro.isNullOrEmpty()) return;
    auto& q = consulta(kSqlAtualizaDataInstrucao);
    q.param("DATA_ATUALIZACAO").setDateTime(data::DataHoraServidor(c_));
    q.param("SEQUENCIAL_RECEBER").setVariant(registro);
    q.execSql();
}

// --- helpers ---------------------------------------------------------------

int BaixaLinha::BuscaInstrucaoBanco(int instrucaoRecebida, int banco) {
    // -1 means the package returned no row; 0 means it returned null.
    auto& q = consulta(kSqlInstrucaoBanco);
    ligaInteiro(q, "Banco", banco);
    ligaInteiro(q, "Instrucao", instrucaoRecebida);
    q.open();
    int r = -1;
    if (!q.eof()) r = q.field(0).isNullOrEmpty() ? 0 : q.field(0).toInt();
    q.close();
    return r;
}

// 0 when the title has no row or no borderô; processa and dadosRecebimento treat 0 as no borderô.
double BaixaLinha::BorderoTitulo(double titulo) {
    auto& q = consulta(kSqlBorderoTitulo);
    ligaNumero(q, "SEQUENCIAL_TITULO_RECEBER", titulo);
    q.open();
    double r = 0;
    if (!q.eof() && !q.field(0).isNullOrEmpty()) r = q.field(0).toDouble();
    q.close();
    return r;
}

// The flag stays 1 only when every portfolio type set on the instruction matches the title's. For
// example, an instruction with TIPO_COBRANCA1 2 and a line with 3 gives 0, and an unset type
// matches any line.
double BaixaLinha::RetornaTitCartCobranca(double tipo2, double tipo1, int instrucao) {
    auto& q = consulta(kSqlRetornaTitCartCobranca);
    ligaInteiro(q, "CODIGO", instrucao);
    q.open();
    double r = 0;
    if (!q.eof()) {
        r = q.field("RETORNA_TIT_CARTEIRA_COBRANCA").toDouble();
        if (r == 1) {
            const Variant t1 = q.field("TIPO_COBRANCA1");
            const Variant t2 = q.field("TIPO_COBRANCA2");
            if (!t1.isNullOrEmpty() && t1.toDouble() != tipo1)
                r = 0;
            else if (!t2.isNullOrEmpty() && t2.toDouble() != tipo2)
                r = 0;
        }
    }
    q.close();
    return r;
}

// 0 when the title has no row; NVL in the query turns a null flag into 0.
int BaixaLinha::RetornadoCartCobranca(double titulo) {
    auto& q = consulta(kSqlRetornadoCartCobranca);
    ligaNumero(q, "CODIGO", titulo);
    q.open();
    int r = 0;
    if (!q.eof()) r = q.field(0).toInt();
    q.close();
    return r;
}

// A null or blank type reads as 0, which dadosRecebimento treats as no type configured.
double BaixaLinha::TipoBaixaContaRetorno(double carteira, double conta, double titulo) {
    auto& q = consulta(kSqlTipoBaixaContaRetorno);
    ligaNumero(q, "p_sequencial_conta_corrente", conta);
    ligaNumero(q, "p_sequencial_titulo_receber", titulo);
    ligaNumero(q, "p_carteira_banco", carteira);
    q.open();
    double r = 0;
    if (!q.eof()) {
        const Variant v = q.field(0);
        if (!v.isNullOrEmpty() && !aparado(v.toString()).empty()) r = v.toDouble();
    }
    q.close();
    return r;
}

// The factoring's own setting wins. Without one, the company's general discount settlement type is
// used, and 0 when the company has no row.
double BaixaLinha::TipoBaixaFactoring(double factoring, double empresa) {
    {
        auto& q = consulta(kSqlTipoBaixaFactoring);
        ligaNumero(q, "EMPRESA", empresa);
        ligaNumero(q, "FACTORING", factoring);
        q.open();
        if (!q.eof()) {
            double r = q.field(0).toDouble();
            q.close();
            return r;
        }
        q.close();
    }
    auto& q = consulta(kSqlTipoBaixaDescontoDuplicata);
    ligaNumero(q, "EMPRESA", empresa);
    q.open();
    double r = q.eof() ? 0.0 : q.field(0).toDouble();
    q.close();
    return r;
}

// 1 when the type is of kind 'N' and 0 otherwise, including unknown types.
int BaixaLinha::TipoBaixaGeraFatura(double tipoBaixa) {
    auto& q = consulta(kSqlTipoBaixaGeraFatura);
    ligaNumero(q, "codigo_tipo_baixa", tipoBaixa);
    q.open();
    int r = q.eof() ? 0 : 1;
    q.close();
    return r;
}

// A type "D" complement must parse as a short date and a type "N" complement as a number; any
// other type is not checked. A missing complement is tested as "-", which fails both checks, so it
// is rejected for "D" and "N" instructions.
void BaixaLinha::VerificaComplemento(int codigoInstrucao, const Variant& complemento) {
    std::string tipo;
    {
        auto& q = consulta(kSqlTipoComplemento);
        ligaInteiro(q, "codigo_instrucao_cobranca", codigoInstrucao);
        q.open();
        if (!q.eof()) tipo = q.field(0).toString();
        q.close();
    }
    // NVL(:complemento, '-'): an empty complement reads as "-", which is
    // neither a date nor a number.
    std::string texto = complemento.isNullOrEmpty() ? std::string() : complemento.toString();
    if (texto.empty()) texto = "-";
    if (tipo == "D") {
        if (!DateTime::parseShortDate(aparado(texto))) throw ErroComplemento(codigoInstrucao);
    } else if (tipo == "N") {
        if (!parseNumber(texto)) throw ErroComplemento(codigoInstrucao);
    }
}

}  // namespace cob::retorno_ui
