#pragma once
// The posting of one return line: what the line means for its receivable title
// (a confirmation, an instruction, a settlement through a bank movement or an
// invoice receipt, a partial settlement, an abatement), decided from the line,
// the company's collection parameters and the title's borderô, then written by
// the processing block. Everything runs in the caller's transaction.
#include <map>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/variant.h"
#include "retorno_ui/log_retorno.h"

namespace cob::db {
class Connection;
class Query;
}  // namespace cob::db

namespace cob::retorno {
class ServicosRetorno;
}

namespace cob::retorno_ui {

class LogRetorno;

// The company's collection parameters (qryParametros), read once per run.
struct ParametrosCobranca {
    Variant instrucaoAbatimentoCobranca;
    std::string tipoAcrescimoCobranca;
    std::string tipoDescontoCobranca;
};
ParametrosCobranca LeParametrosCobranca(db::Connection& c, double codigoEmpresa);

// One line of the return (a row of ZELTA_FIN.ARQUIVO_RETORNO) by column name.
class LinhaProcessamento {
public:
    LinhaProcessamento() = default;
    void set(const std::string& coluna, const Variant& valor);
    // Null for a column the line does not have.
    const Variant& operator[](const std::string& coluna) const;
    // Amounts are read as text and converted back, as the screen shows them.
    double valor(const std::string& coluna) const;
    double numero(const std::string& coluna) const;  // keys, codes, flags (Null → 0)
    std::string texto(const std::string& coluna) const;

private:
    std::map<std::string, Variant> valores_;
};

// The log item a line gives, processed or ignored.
LinhaLogItem itemDeLog(const LinhaProcessamento& linha);

// The instruction complement does not convert to its instruction's type: the
// run stops at this line.
class ErroComplemento : public UserError {
public:
    explicit ErroComplemento(int codigoInstrucao);
    int codigoInstrucao() const { return codigo_; }

private:
    int codigo_;
};

// The parameters of the processing block. They keep their values from one
// line to the next unless a step of the posting sets them.
struct ParametrosBloco {
    int ATUALIZA_NOSSO_NUMERO = 0;
    Variant NOSSO_NUMERO = Variant::null();
    double SEQUENCIAL_TITULO_RECEBER = 0;
    int BAIXADO = 0;
    Variant NOSSO_NUMERO_BCOCORRESPONDENTE = Variant::null();
    Variant CARTEIRA_RETORNO_BANCO = Variant::null();
    Variant IDENTIFICADOR_TITULO_BANCO = Variant::null();
    Variant RETORNA_TIT_CARTEIRA_COBRANCA = Variant::null();
    std::string SITUACAO;
    double SEQUENCIAL_RETORNO = 0;
    int INSERE_INSTRUCAO = 0;
    int INSTRUCAO_RETORNADA = 0;
    Variant COMPLEMENTO = Variant::null();
    Variant OBS_INSTRUCAO = Variant::null();
    Variant DATA_OPERACAO = Variant::null();
    Variant DATA_CREDITO = Variant::null();
    double INSERE_RECEBIMENTO_FATURA = 0;
    Variant CODIGO_TIPO_BAIXA = Variant::null();
    int LIQUIDACAO_PARCIAL = 0;
    double VALOR_DESCONTO = 0, VALOR_PAGO = 0, VALOR_BRUTO = 0, VALOR_ACRESCIMO = 0;
    int INSERE_INSTRUCAO_ABATIMENTO = 0;
    Variant CONTA_ACRESCIMO1 = Variant::null();
    Variant CONTA_DESCONTO1 = Variant::null();
    int INSERE_RECEBIMENTO = 0;
    Variant CODIGO_HISTORICO = Variant::null();
    Variant SEQUENCIAL_CONTA_CORRENTE = Variant::null();
    Variant NUMERO_TITULO = Variant::null();
    Variant CODIGO_ESPECIE_MOVIMENTO = Variant::null();
    Variant CODIGO_EMPRESA = Variant::null();
    Variant INSTRUCAO_ABATIMENTO_COBRANCA = Variant::null();
};

enum class ResultadoBaixa {
    Processada,     // the block ran
    TituloBaixado,  // the title already has a settlement date: the line is rejected
};

class BaixaLinha {
public:
    // `codigoBanco` is the return's bank (qryBanco); `sequencialRetorno` the register row's key.
    BaixaLinha(db::Connection& c, LogRetorno& log, double sequencialRetorno, double codigoBanco,
               ParametrosCobranca parametros);
    ~BaixaLinha();
    BaixaLinha(const BaixaLinha&) = delete;
    BaixaLinha& operator=(const BaixaLinha&) = delete;

    // Steps L1 to L12 for one active line. Errors of the line propagate
    // (UserError, DatabaseError); ErroComplemento when the complement check fails.
    ResultadoBaixa processa(const LinhaProcessamento& linha);

    // The PlugBoleto variant ("PM"/"PA" accounts): the amounts recomputed from
    // the title's open value, an instruction already registered refreshed
    // instead of repeated, a settled title not refused (the block skips its
    // updates), no borderô rules. `servicos` finds titles by nosso número.
    void modoPlugBoleto(retorno::ServicosRetorno* servicos) { servicosPlugBoleto_ = servicos; }
    // P1: gross value, discount and interest of a line from its title.
    void recalculaValoresPlugBoleto(LinhaProcessamento& linha);
    bool InstrucaoJaRegistrada(int instrucao, double titulo);
    void AtualizaDataInstrucao(double titulo, int instrucao);

    const ParametrosBloco& parametros() const { return p_; }
    ParametrosBloco& parametros() { return p_; }
    // The processing block (B1 to B6) with the current parameters.
    void executaBloco();

    // Helper lookups (also used by the tests).
    int BuscaInstrucaoBanco(int instrucaoRecebida, int banco);
    double BorderoTitulo(double titulo);
    double RetornaTitCartCobranca(double tipo2, double tipo1, int instrucao);
    int RetornadoCartCobranca(double titulo);
    double TipoBaixaContaRetorno(double carteira, double conta, double titulo);
    double TipoBaixaFactoring(double factoring, double empresa);
    int TipoBaixaGeraFatura(double tipoBaixa);
    // L11: throws ErroComplemento when the complement does not fit the type.
    void VerificaComplemento(int codigoInstrucao, const Variant& complemento);

private:
    db::Query& consulta(const char* sql);
    void dadosRecebimento(const LinhaProcessamento& linha);

    db::Connection& c_;
    LogRetorno& log_;
    retorno::ServicosRetorno* servicosPlugBoleto_ = nullptr;
    double codigoBanco_;
    ParametrosCobranca parametros_;
    ParametrosBloco p_;
    // Statements prepared once per run, by text.
    std::map<const char*, std::unique_ptr<db::Query>> consultas_;
};

}  // namespace cob::retorno_ui
