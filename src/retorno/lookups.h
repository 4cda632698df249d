#pragma once
// The lookups a return import makes for every record: the file-name check,
// the title and account searches, the title data of a line, the occurrence
// translation and the importer routine configured for a bank or account. They
// only read the database.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ui.h"
#include "core/variant.h"
#include "retorno/linha_retorno.h"

namespace cob::db {
class Connection;
class Query;
}  // namespace cob::db

namespace cob::retorno {

enum class TtipoMensagem : int { alerta = 0, erro = 1, confirmacao = 2, informacao = 3 };

// The return being imported: the current row of the return register.
struct RetornoAtual {
    double sequencialContaCorrente = 0;  // SEQUENCIAL_CONTA_CORRENTE
    double codigoBanco = 0;              // CODIGO_BANCO
};

class ServicosRetorno {
public:
    ServicosRetorno(db::Connection& connection, Ui& ui, std::function<RetornoAtual()> retornoAtual);
    ~ServicosRetorno();
    ServicosRetorno(const ServicosRetorno&) = delete;
    ServicosRetorno& operator=(const ServicosRetorno&) = delete;

    db::Connection& connection() { return connection_; }
    Ui& ui() { return ui_; }

    // While one import runs, what it cannot change is remembered from its
    // first use to the end of the import: the nosso número every open title
    // of a bank prints (one pass per bank instead of one per line), the
    // occurrence translation with its description and settlement flag, and the
    // accounts found by key, number or identification. Outside an import every
    // call asks the database.
    class Importacao {
    public:
        explicit Importacao(ServicosRetorno& s);
        ~Importacao();
        Importacao(const Importacao&) = delete;
        Importacao& operator=(const Importacao&) = delete;

    private:
        ServicosRetorno& s_;
    };

    // A message box of one of the four kinds; its answer (0 for another kind).
    int ExibeMensagem(const std::string& Msg, TtipoMensagem tipoMensagem);
    int ExibeMensagem(const std::string& Msg, int tipoMensagem);

    // Whether the file name must be checked for this account. Without an
    // account the name is checked (against any account of the bank).
    bool ValidarPadraoNomeArquivo(double SeqContaCorrente);
    // The file name starts with the bank's (or the account's) return prefix
    // and has its return extension.
    bool NomeArquivoPadraoBanco(double CodigoBanco, const std::string& NomeArquivo);

    // Receivable key, 0 when none: by key, by the digits of the bank number
    // within bank and account, by the nosso número as the bank prints it, by
    // the digits within the bank.
    double LocalizaSequencialTitulo(double codigoBanco, double chaveTitulo, const std::string& nossoNumero,
                                    double SeqConta);
    double LocalizaTituloFactoring(double codigoBanco, double identificadorTitulo);
    // chaveConta: candidate key in, account to credit out; chaveContaOriginal:
    // the account found; cobrancaCaucionada: written only when an account is found.
    void LocalizaChaveConta(double codigoBanco, double numeroConta, const std::string& identificacaoEmpresaBanco,
                            double chaveTitulo, double& chaveConta, double& chaveContaOriginal,
                            double& cobrancaCaucionada, double carteirabanco);

    // Fills the row with the title's data; true when title and account were both found.
    bool BuscaDadosTitulo(LinhaRetorno& linha, double ContaCorrente, double ContaCorrenteOriginal,
                          double TituloReceber, bool SetarDadosOcorrencia, bool SetarDadosParametros,
                          bool SetarValorRecebimento, bool SetarDadosConta, bool SetarDadosAgencia);

    // Host instruction for a bank's return occurrence; -1 when the query gives no row.
    int BuscaInstrucaoBanco(int InstrucaoRecebida, int Banco);
    // LIQUIDA_TITULO of the return occurrence; 0 when none.
    int BuscaInstrucaoBancoLiquida(int InstrucaoRecebida, int Banco);
    // The importer routine's name for the bank, or for its account numbered
    // `conta` (0: the bank's first account); seqConta := that account's key.
    std::string BuscaRetornoCobrancaConta(double codigo_banco, double conta, double& seqConta);

    // The title-data query (reopened by every BuscaDadosTitulo).
    db::Query& qryLocalizaTitulo();

private:
    struct Lembranca;
    struct ContaAchada;
    db::Query& consulta(std::unique_ptr<db::Query>& q, const std::string& sql);
    // The first row of an account attempt (the remembered one during an import).
    std::optional<ContaAchada> conta(int tentativa, const std::string& chave, std::unique_ptr<db::Query>& q,
                                     const std::string& sql, const std::function<void(db::Query&)>& liga);
    double tituloImpresso(double codigoBanco, const std::string& nossoNumero);
    Variant descricaoInstrucao(int instrucao);

    db::Connection& connection_;
    Ui& ui_;
    std::function<RetornoAtual()> retornoAtual_;
    std::unique_ptr<db::Query> qryLocalizaTitulo_;
    // Statements kept prepared between calls (one per text).
    std::unique_ptr<db::Query> qTituloChave_, qTituloDigitosConta_, qTituloImpresso_, qTituloDigitosBanco_,
        qTituloFactoring_, qContaChave_, qContaNumero_, qContaIdNumero_, qContaIdTexto_, qContaRota_,
        qContaNumeroDigito_, qContaCedente_, qInstrucao_, qInstrucaoLiquida_, qDescricaoInstrucao_;
    int bancoTituloImpresso_ = -1;
    std::unique_ptr<Lembranca> lembranca_;  // during an import only
};

// The statements, as the host knows them.
namespace sql {
extern const char* const ValidarPadraoNomeArquivo;
extern const char* const NomeArquivoPadraoBanco;
extern const char* const TituloPorChave;
extern const char* const TituloPorDigitosConta;
extern const char* const TituloPorDigitosBanco;
extern const char* const TituloFactoring;
extern const char* const ContaSelect;
extern const char* const BuscaInstrucaoBanco;
extern const char* const BuscaInstrucaoBancoLiquida;
extern const char* const BuscaRetornoCobrancaConta;
extern const char* const RotaContaRetorno;
extern const char* const LocalizaTitulo;
// The nosso-número search for one bank (the printed-number rule of that bank).
std::string TituloPorNossoNumeroImpresso(int codigoBanco);
// Its sub-query alone: every open title of the bank with the number it prints,
// in the order the search meets them.
std::string NossoNumeroImpressoDoBanco(int codigoBanco);
}  // namespace sql

}  // namespace cob::retorno
