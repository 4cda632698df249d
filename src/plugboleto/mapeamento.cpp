/*
 * Builds and frees five process-wide mapping tables that pair host column names with PlugBoleto
 * JSON field names and value types. CriaMapeamentoPlugBoleto fills the global pointers through the
 * constroi* builders, and each builder adds its entries through entrada, titulo or soTipo.
 * LiberaMapeamentoPlugBoleto deletes the tables again. Every entry raises a shared atomic counter
 * when it is built and lowers it when it is destroyed, so Instancias reports how many are still
 * alive. Creation checks only MapaTitulo, so the two calls work as a pair, one at load and one at
 * unload.
 */
#include "plugboleto/mapeamento.h"

#include <atomic>

namespace cob::plugboleto {

namespace {

// Count of live TDeDadosParaJSON objects; it is atomic so that entries built or destroyed on
// different threads still keep it exact.
std::atomic<int> instancias{0};

using T = TJSONTipoCampo;

// Creates one entry owned by the table; the key is stored apart from the entry's own column name,
// so the two may differ.
void entrada(TabelaMapeamento& t, const std::string& chave, const std::string& coluna, const std::string& api,
             TJSONTipoCampo tipo) {
    t.Adiciona(chave, std::make_unique<TDeDadosParaJSON>(coluna, api, tipo));
}

// Keyed by the dataset column ("" when the service field has no host column).
void titulo(TabelaMapeamento& t, const char* coluna, const char* api, T tipo = T::tpString) {
    // The column doubles as the key, so every title field without a host column is keyed by the
    // empty string, and Localiza("") finds only the first of them, TituloCodDesconto.
    entrada(t, coluna, coluna, api, tipo);
}

// Keyed by the JSON field; only the type is carried.
void soTipo(TabelaMapeamento& t, std::initializer_list<const char*> campos, T tipo) {
    // The key is the JSON field, while the column and API names stay empty, so these entries can
    // only be found through their key.
    for (const char* campo : campos) entrada(t, campo, "", "", tipo);
}

// Title table, in payload order. Entries whose column equals the API name (SacadoEnderecoPais,
// SacadoTelefone, TituloDocEspecie and the like) expect a dataset column of that same name.
std::unique_ptr<TabelaMapeamento> constroiTitulo() {
    auto m = std::make_unique<TabelaMapeamento>();
    auto& t = *m;
    titulo(t, "LOCAL_PAGAMENTO", "TituloLocalPagamento");
    titulo(t, "CONTA_CORRENTE_DEFAULT", "CedenteContaNumero");
    titulo(t, "DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV");
    titulo(t, "ID_ESPECIE_COBRANCA", "CedenteConvenioNumero");
    titulo(t, "CODIGO_BANCO", "CedenteContaCodigoBanco");
    titulo(t, "CNPJ_CLIENTE", "SacadoCPFCNPJ");
    titulo(t, "EMAIL_FINANCEIRO", "SacadoEmail");
    titulo(t, "ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero");
    titulo(t, "BAIRRO", "SacadoEnderecoBairro");
    titulo(t, "CEP", "SacadoEnderecoCep");
    titulo(t, "CIDADE", "SacadoEnderecoCidade");
    titulo(t, "COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento");
    titulo(t, "ENDERECO", "SacadoEnderecoLogradouro");
    titulo(t, "SacadoEnderecoPais", "SacadoEnderecoPais");
    titulo(t, "UF", "SacadoEnderecoUf");
    titulo(t, "NOME_CLIENTE", "SacadoNome");
    titulo(t, "SacadoTelefone", "SacadoTelefone");
    titulo(t, "SacadoCelular", "SacadoCelular");
    titulo(t, "DATA_EMISSAO", "TituloDataEmissao");
    titulo(t, "DATA_VENCIMENTO", "TituloDataVencimento");
    titulo(t, "NUMERO_TITULO_BANCO", "TituloNossoNumero");
    titulo(t, "NUMERO_TITULO", "TituloNumeroDocumento");
    // The only money-typed field of the title; every other entry here is a string.
    titulo(t, "VALOR", "TituloValor", T::tpMoney);
    titulo(t, "ACEITE_COBRANCA", "TituloAceite");
    titulo(t, "TituloDocEspecie", "TituloDocEspecie");
    titulo(t, "", "TituloCodDesconto");
    titulo(t, "DATA_DESCONTO", "TituloDataDesconto");
    titulo(t, "DESCONTO", "TituloValorDescontoTaxa");
    // Fields with no host column: each one gets an empty key and an empty column.
    for (const char* api : {"TituloCodDesconto2", "TituloDataDesconto2", "TituloValorDescontoTaxa2",
                            "TituloCodigoJuros", "TituloDataJuros", "TituloValorJuros"})
        titulo(t, "", api);
    titulo(t, "TituloCodigoMulta", "TituloCodigoMulta");
    titulo(t, "TituloDataMulta", "TituloDataMulta");
    titulo(t, "MULTA", "TituloValorMultaTaxa");
    titulo(t, "TituloCodProtesto", "TituloCodProtesto");
    titulo(t, "DIAS_PROTESTO", "TituloPrazoProtesto");
    for (const char* api :
         {"TituloCodBaixaDevolucao", "TituloPrazoBaixa", "TituloSacadorAvalista", "TituloSacadorAvalistaEndereco",
          "TituloSacadorAvalistaCidade", "TituloSacadorAvalistaCEP", "TituloSacadorAvalistaUF",
          "TituloInscricaoSacadorAvalista", "TituloEmissaoBoleto", "TituloCategoria", "TituloPostagemBoleto",
          "TituloCodEmissaoBloqueto", "TituloOutrosAcrescimos", "TituloInformacoesAdicionais", "TituloInstrucoes",
          "TituloParcela", "TituloVariacaoCarteira", "TituloCodigoReferencia", "TituloTipoCobranca"})
        titulo(t, "", api);
    return m;
}

std::unique_ptr<TabelaMapeamento> constroiImpressao() {
    auto m = std::make_unique<TabelaMapeamento>();
    // The only entry of the print request, typed as an integer.
    entrada(*m, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger);
    return m;
}

std::unique_ptr<TabelaMapeamento> constroiCedente() {
    auto m = std::make_unique<TabelaMapeamento>();
    // The issuer fields are all strings, keyed only by their JSON names.
    soTipo(*m,
           {"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ", "CedenteEnderecoLogradouro",
            "CedenteEnderecoNumero", "CedenteEnderecoComplemento", "CedenteEnderecoBairro", "CedenteEnderecoCEP",
            "CedenteEnderecoCidadeIBGE", "CedenteTelefone", "CedenteEmail"},
           T::tpString);
    return m;
}

std::unique_ptr<TabelaMapeamento> constroiConta() {
    auto m = std::make_unique<TabelaMapeamento>();
    soTipo(*m,
           {"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero", "ContaNumeroDV", "ContaTipo",
            "ContaCodigoBeneficiario", "ContaCodigoEmpresa"},
           T::tpString);
    // The account's two flags are booleans; its other fields are strings.
    soTipo(*m, {"ContaValidacaoAtiva", "ContaImpressaoAtualizada"}, T::tpBoolean);
    return m;
}

std::unique_ptr<TabelaMapeamento> constroiConvenio() {
    auto m = std::make_unique<TabelaMapeamento>();
    soTipo(*m, {"ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira", "ConvenioEspecie", "ConvenioPadraoCNAB"},
           T::tpString);
    soTipo(*m, {"ConvenioReiniciarDiariamente"}, T::tpBoolean);
    soTipo(*m, {"ConvenioNumeroRemessa"}, T::tpString);
    soTipo(*m, {"ConvenioUtilizaVan"}, T::tpBoolean);
    // Conta and ConvenioDensidaDeRemessa are the agreement's integer fields.
    soTipo(*m, {"Conta", "ConvenioDensidaDeRemessa"}, T::tpInteger);
    soTipo(*m, {"ConvenioApiId", "ConvenioApiKey", "ConvenioApiSecret", "ConvenioEstacao"}, T::tpString);
    soTipo(*m, {"ConvenioNossoNumeroBanco"}, T::tpBoolean);
    return m;
}

// Takes ownership, so the table and every entry it owns are deleted when t leaves scope, then
// clears the global. A null pointer just gives an empty unique_ptr, so releasing twice does no
// harm.
void libera(TabelaMapeamento*& tabela) {
    std::unique_ptr<TabelaMapeamento> t(tabela);
    tabela = nullptr;
}

}  // namespace

// Owning raw pointers: CriaMapeamentoPlugBoleto sets them, and LiberaMapeamentoPlugBoleto deletes
// them and sets them to null.
TabelaMapeamento* MapaTitulo = nullptr;
TabelaMapeamento* MapaImpressao = nullptr;
TabelaMapeamento* MapaCedente = nullptr;
TabelaMapeamento* MapaConta = nullptr;
TabelaMapeamento* MapaConvenio = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(std::string nomeColunaDataSet, std::string nomeColunaAPI, TJSONTipoCampo tipo)
    : nomeColunaDataSet_(std::move(nomeColunaDataSet)), nomeColunaAPI_(std::move(nomeColunaAPI)), tipo_(tipo) {
    // Counted here and uncounted in the destructor, so after LiberaMapeamentoPlugBoleto the count
    // is back to its value before creation.
    ++instancias;
}

TDeDadosParaJSON::~TDeDadosParaJSON() { --instancias; }

int TDeDadosParaJSON::Instancias() { return instancias.load(); }

void TabelaMapeamento::Adiciona(std::string chave, std::unique_ptr<TDeDadosParaJSON> entrada) {
    // Appends without looking for an existing key and keeps insertion order, so duplicate keys are
    // allowed.
    itens_.emplace_back(std::move(chave), std::move(entrada));
}

const TDeDadosParaJSON* TabelaMapeamento::Localiza(const std::string& chave) const {
    // Linear scan in insertion order, so with a repeated key the earliest entry wins.
    for (const auto& [k, e] : itens_)
        if (k == chave) return e.get();
    return nullptr;
}

void CriaMapeamentoPlugBoleto() {
    // Only MapaTitulo is tested: once it is set, the call returns at once and no table is rebuilt.
    if (MapaTitulo) return;
    // release hands each table to its global pointer; from here on only libera frees them.
    MapaTitulo = constroiTitulo().release();
    MapaImpressao = constroiImpressao().release();
    MapaCedente = constroiCedente().release();
    MapaConta = constroiConta().release();
    MapaConvenio = constroiConvenio().release();
}

void LiberaMapeamentoPlugBoleto() {
    // Frees the tables in build order. Afterwards every pointer is null, so a new
    // CriaMapeamentoPlugBoleto call would build them afresh.
    libera(MapaTitulo);
    libera(MapaImpressao);
    libera(MapaCedente);
    libera(MapaConta);
    libera(MapaConvenio);
}

}  // namespace cob::plugboleto
