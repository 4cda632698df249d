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

#include "core/campo_registro.h"
#include "core/datetime.h"
#include "core/variant.h"

namespace cob::retorno {

class ContextoImportacao;
class LinhaRetorno;
class ServicosRetorno;

// A column of the return record that a layout reads straight from its file
// (TIPO_COBRANCA1, VALOR_ENCARGOS, NOSSO_NUMERO_CORRESPONDENTE...), beyond the
// facts every layout reads.
struct Coluna {
    const char* nome;
    bool operator==(const Coluna& o) const { return std::string_view(nome) == o.nome; }
};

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
    double carteira = 0;               // the bank's portfolio, for the account lookup's routing
    double linha = 0;                  // record number
    std::vector<std::pair<std::string, Variant>> colunas;  // the layout's own columns, in table order
};

// How a field is converted.
enum class Conversao {
    Texto,      // trimmed text
    Numero,     // number, 0 when not a number
    Valor,      // centavos → reais
    SomaValor,  // amount added to the destination
    SomaValorPositivo,  // amount added to the destination when above 0
    Data6,      // DDMMYY, no date for "000000" or what does not convert
    Data8,      // DDMMYYYY
};

using DestinoCampo = std::variant<std::string DetalheRetorno::*, double DetalheRetorno::*,
                                  std::optional<DateTime> DetalheRetorno::*, Coluna>;

struct CampoRetorno {
    int inicio;  // first position (1-based)
    int fim;     // last position
    Conversao conversao;
    DestinoCampo destino;

    PosicaoCampo posicao() const { return {inicio, fim}; }
};

// A reading a member leaves out of its lead's table: every reading into the
// destination, or only the one with the given conversion.
struct LeituraOmitida {
    DestinoCampo destino;
    std::optional<Conversao> conversao = std::nullopt;
};

// A member's detail table: its lead's without the omitted readings, where each
// of the member's readings takes the place of the lead's reading into the same
// destination with the same conversion, or is read besides them.
std::vector<CampoRetorno> DerivaLeituras(const std::vector<CampoRetorno>& lider,
                                         const std::vector<CampoRetorno>& leituras,
                                         const std::vector<LeituraOmitida>& omitidas = {});

// Values carried from line to line within one import.
struct EstadoImportacao {
    std::string dataCreditoCabecalho;  // from the last header record
    double cobrancaCaucionada = 0;     // last value the account lookup found
    int anoReferencia = 0;             // two-digit year window (0: this year)
    int titulos = 0;                   // title records read so far
    // The account the whole file belongs to, where the layout finds it before
    // reading the records: its number, and the key the title lookups are
    // limited to (0: any account).
    double numeroContaArquivo = 0;
    double chaveContaArquivo = 0;
    double chaveContaAnterior = 0;     // account key the account lookup gave the last title record
};

// What a record of the file is to the import: a title's first record (a new
// row), or a further record of the same title (CNAB 240 segments U and Y),
// which completes the row its title record stored.
enum class PapelRegistro { Titulo, Complemento };

// A record type of a layout: the test on the line and the fields it reads.
struct TipoRegistro {
    std::string nome;  // "detalhe", "segmento T", "segmento U"
    std::function<bool(std::string_view registro)> teste;
    std::vector<CampoRetorno> campos;
    PapelRegistro papel = PapelRegistro::Titulo;
    // The occurrences that settle the title when this record is stored, where
    // the record has a list of its own (instead of the layout's rule).
    std::optional<std::vector<int>> listaLiquidacao;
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
    // The rgLayout choices that read the file besides "CNAB 400" (and "CNAB 444"
    // with le444): the CNAB 240 layouts read choice 0.
    std::vector<int> outrasEscolhas;
    // Choice 0 ("CNAB240 Febraban") shows the layout warning in the layouts
    // that do not read it.
    bool avisaCnab240 = true;
    int larguraRegistro = 400;  // 240 for the CNAB 240 layouts
    BancosLayout bancos;
    // The bank codes are the return's bank (the screen's codigo_banco).
    bool bancoDoRetorno = false;
    // LINHA is the number of the title in the file (CNAB 240), not a field.
    bool linhaContada = false;
    // The record types, when the layout has more than one detail record; empty:
    // one "detalhe" record read by `detalhe` and tested by `ehDetalhe`.
    std::vector<TipoRegistro> registros;
    // A layout whose positions depend on the return's bank or the choice made
    // (the generic CNAB 240): adjusts a copy of itself before the file is read.
    std::function<void(LayoutRetorno&, double banco, int escolha)> especializa;
    // When set, the occurrences that settle the title (instead of the host's
    // instruction table).
    std::optional<std::vector<int>> listaLiquidacao;
    // The account lookup runs for every title record; a layout whose records
    // name no account (a factoring company's) leaves the account columns as the
    // screen made them and reads the title's data with account keys 0.
    bool localizaConta = true;
    std::vector<CampoRetorno> detalhe;  // the detail record
    bool limpaCodigoEmpresaBanco = true;
    bool copiaDataOperacao = true;      // DATA_OPERACAO := DATA_MOVIMENTO

    // Hooks.
    std::function<void(std::string_view registro, EstadoImportacao&)> cabecalho;  // every line
    // The header is read in a first pass over the whole file, before any
    // record is imported (its values then hold for every record, wherever the
    // header is), instead of line by line during the import.
    bool cabecalhoAntes = false;
    std::function<bool(std::string_view registro)> ehDetalhe;
    std::function<std::optional<DateTime>(const DetalheRetorno&, const EstadoImportacao&)> dataCredito;
    std::function<std::string(const DetalheRetorno&)> motivoRejeicao;
    // DATA_OPERACAO where a layout writes it otherwise than as a copy of the
    // occurrence date (copiaDataOperacao is then not read).
    std::function<Variant(const DetalheRetorno&)> dataOperacao;
    // After the layout choice, before the first record: what the layout reads
    // from the whole file first (and may ask about); false imports nothing.
    std::function<bool(ContextoImportacao&, EstadoImportacao&)> preparaArquivo;
    // A title's record once its table is read: the rules between its fields,
    // and the facts that come from values carried in the import (what the
    // whole file gave) rather than from its own line.
    std::function<void(DetalheRetorno&, std::string_view registro, const EstadoImportacao&)> completaDetalhe;
    // The title lookup of a layout that makes it its own way (instead of one
    // search by title key and nosso número within any account). The row keeps
    // the nosso número the lookup leaves in the record (a layout that tries a
    // second number keeps the one that found the title).
    std::function<double(ServicosRetorno&, double banco, DetalheRetorno&, std::string_view registro,
                         const EstadoImportacao&)>
        localizaTitulo;
    // Every time the frame has stored a row: what the layout reports about the
    // stored line besides the row itself (an error-list entry). The row stays
    // stored whatever happens here.
    std::function<void(const LinhaRetorno& gravada, ContextoImportacao& ctx)> aposGravar;
};

// Reads a detail record through the layout's table (pure: no database); a
// further record of the same title is read on top of what its title record gave.
DetalheRetorno LeDetalhe(const std::vector<CampoRetorno>& tabela, std::string_view registro, int anoReferencia = 0,
                         DetalheRetorno base = {});

// The record types of a layout (its `registros`, or the one detail record).
std::vector<TipoRegistro> TiposRegistro(const LayoutRetorno& layout);
// The record type of a line; nullptr when the layout reads nothing from it.
const TipoRegistro* TipoDoRegistro(const std::vector<TipoRegistro>& tipos, std::string_view registro);
// The layout as one import reads it: adjusted to the return's bank and the
// choice made, where the layout depends on them.
LayoutRetorno LayoutEfetivo(const LayoutRetorno& layout, double bancoRetorno, int escolha);
// Whether the layout reads the file with this rgLayout choice.
bool LeEscolha(const LayoutRetorno& layout, int escolha);

// The layout's record test: whether the line is a detail record.
bool EhRegistroDetalhe(const LayoutRetorno& layout, std::string_view registro);

// The registry of layouts, by registry name or by export name.
const LayoutRetorno* LayoutRetornoPorNome(std::string_view nome);
const std::vector<LayoutRetorno>& LayoutsRetorno();

// Each family of layouts adds its members here (called once, when the
// registry is first used).
void RegistraFamiliaBradesco(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaCnab240(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaBrasil(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaItau(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaCaixa(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaSicredi(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaSantanderSafra(std::vector<LayoutRetorno>& layouts);
void RegistraFamiliaOutros(std::vector<LayoutRetorno>& layouts);


}  // namespace cob::retorno
