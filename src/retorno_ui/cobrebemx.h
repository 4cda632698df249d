#pragma once
// The CobreBemX component as the return import uses it: an outside boleto
// component reached as the automation object "CobreBemX.ContaCorrente", which
// reads a bank's return file into its occurrences. Only the members the import
// uses are here. This system has no such automation object: the production
// creation reports so, and the tests drive the import through a double.
#include <functional>
#include <memory>
#include <string>

#include "core/variant.h"

namespace cob::retorno_ui::cobrebemx {

// An item of MotivosOcorrencia.
class TMotivoOcorrencia {
public:
    virtual ~TMotivoOcorrencia() = default;
    virtual std::string Descricao() = 0;
};

class TMotivosOcorrencia {
public:
    virtual ~TMotivosOcorrencia() = default;
    virtual int Count() = 0;
    virtual TMotivoOcorrencia& Item(int indice) = 0;
};

// An item of OcorrenciasCobranca: one record of the file as the component read it.
class TOcorrenciaCobranca {
public:
    virtual ~TOcorrenciaCobranca() = default;
    virtual std::string NumeroControle() = 0;
    virtual std::string ContaCorrente() = 0;
    virtual std::string NossoNumero() = 0;
    virtual std::string CodigoOcorrencia() = 0;
    virtual Variant DataOcorrencia() = 0;
    virtual Variant DataCredito() = 0;
    virtual double ValorPago() = 0;
    virtual double ValorTaxaCobranca() = 0;
    virtual double ValorOutrasDespesas() = 0;
    virtual bool Pagamento() = 0;
    virtual TMotivosOcorrencia& MotivosOcorrencia() = 0;
};

class TOcorrenciasCobranca {
public:
    virtual ~TOcorrenciasCobranca() = default;
    virtual void Clear() = 0;
    virtual int Count() = 0;
    virtual TOcorrenciaCobranca& Item(int indice) = 0;
};

// The sub-object ArquivoRetorno.
class TArquivoRetorno {
public:
    virtual ~TArquivoRetorno() = default;
    virtual void SetDiretorio(const std::string& diretorio) = 0;
    virtual void SetArquivo(const std::string& arquivo) = 0;
    virtual void SetLayout(const std::string& layout) = 0;
};

// The account object "CobreBemX.ContaCorrente".
class TContaCorrente {
public:
    virtual ~TContaCorrente() = default;
    virtual void SetCodigoAgencia(const std::string& codigo) = 0;
    virtual void SetNumeroContaCorrente(const std::string& numero) = 0;
    virtual TArquivoRetorno& ArquivoRetorno() = 0;
    virtual TOcorrenciasCobranca& OcorrenciasCobranca() = 0;
    virtual void CarregaArquivosRetorno() = 0;
};

// Creates the automation object of that name (one per import).
using CriaObjetoAutomacao = std::function<std::unique_ptr<TContaCorrente>(const std::string& nome)>;

inline constexpr const char* kNomeObjeto = "CobreBemX.ContaCorrente";

// The creation on this system: it has no automation objects, so it raises a
// UserError saying the component is not available (the bank's or the
// account's importer routine remains the way to import).
std::unique_ptr<TContaCorrente> CriaObjetoAutomacaoDoSistema(const std::string& nome);

}  // namespace cob::retorno_ui::cobrebemx
