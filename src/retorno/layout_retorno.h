#pragma once
// A return layout: the table of the detail record's fields (position, length,
// conversion, destination), the bank codes and texts of the routine, and the
// few hooks a table cannot say. The import frame runs any layout; layouts are
// found by name in one registry.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/datetime.h"

namespace cob::retorno {

// One detail record as a typed value: what the file says, before any lookup.
struct DetalheRetorno {
    std::string identificacaoEmpresa;  // company identification at the bank
    double numeroConta = 0;            // account number
    std::string seuNumero;             // the company's own number
    double chaveConta = 0;             // account key written by the remittance
    double chaveTitulo = 0;            // title key written by the remittance
    std::string nossoNumero;
    double ocorrencia = 0;
    std::optional<DateTime> dataMovimento;
    std::string dataOcorrenciaTexto;   // the occurrence date as text (credit-date rules)
    std::string dataCreditoTexto;      // the credit date as text (credit-date rules)
    double valorDespesa = 0;
    double valorPago = 0;
    std::string motivos;               // the motive field
    double linha = 0;                  // record number
};

// How a field is converted.
enum class Conversao {
    Texto,      // trimmed text
    Numero,     // number, 0 when not a number
    Valor,      // centavos → reais
    SomaValor,  // amount added to the destination
    Data6,      // DDMMYY, no date for "000000" or what does not convert
    Data8,      // DDMMYYYY
};

using DestinoCampo = std::variant<std::string DetalheRetorno::*, double DetalheRetorno::*,
                                  std::optional<DateTime> DetalheRetorno::*>;

struct CampoRetorno {
    int posicao;   // 1-based
    int tamanho;
    Conversao conversao;
    DestinoCampo destino;
};

// Values carried from line to line within one import.
struct EstadoImportacao {
    std::string dataCreditoCabecalho;  // from the last header record
    double cobrancaCaucionada = 0;     // last value the account lookup found
    int anoReferencia = 0;             // two-digit year window (0: this year)
};

struct BancosLayout {
    double arquivo = 0;     // file-name check
    double titulo = 0;      // title lookup
    double conta = 0;       // account lookup
    double liquidacao = 0;  // settlement test
};

struct LayoutRetorno {
    std::string nome;        // registry name: the export's suffix ("bradesco", "RedFactoring")
    std::string nomeExport;  // the export's full name
    std::string fimMensagemArquivo;  // "o Banco Bradesco."
    std::string segundaFraseArquivo = "Verifique os prefixos e extensões de retorno, cadastrados no Banco.";
    std::string fimMensagemLayout;   // "o Bradesco."
    bool le444 = false;              // "CNAB 444" reads like "CNAB 400"
    BancosLayout bancos;
    // When set, the occurrences that settle the title (instead of the host's
    // instruction table).
    std::optional<std::vector<int>> listaLiquidacao;
    std::vector<CampoRetorno> detalhe;  // the detail record
    bool limpaCodigoEmpresaBanco = true;
    bool copiaDataOperacao = true;      // DATA_OPERACAO := DATA_MOVIMENTO

    // Hooks.
    std::function<void(std::string_view registro, EstadoImportacao&)> cabecalho;  // every line
    std::function<bool(std::string_view registro)> ehDetalhe;
    std::function<std::optional<DateTime>(const DetalheRetorno&, const EstadoImportacao&)> dataCredito;
    std::function<std::string(const DetalheRetorno&)> motivoRejeicao;
};

// Reads a detail record through the layout's table (pure: no database).
DetalheRetorno LeDetalhe(const std::vector<CampoRetorno>& tabela, std::string_view registro, int anoReferencia = 0);

// The layout's record test: whether the line is a detail record.
bool EhRegistroDetalhe(const LayoutRetorno& layout, std::string_view registro);

// The registry of layouts, by registry name or by export name.
const LayoutRetorno* LayoutRetornoPorNome(std::string_view nome);
const std::vector<LayoutRetorno>& LayoutsRetorno();

// Each family of layouts adds its members here (called once, when the
// registry is first used).
void RegistraFamiliaBradesco(std::vector<LayoutRetorno>& layouts);

}  // namespace cob::retorno
