#pragma once
// The vocabulary of the PlugBoleto registration payload: five tables pairing
// host dataset columns with PlugBoleto JSON field names and value types (titles,
// the print request, the issuer, the account, the agreement). They are built
// when the library is loaded and released when it is unloaded; nothing in the
// library reads them yet (the return client uses its own names).
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cob::plugboleto {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping entry, owned by its table.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string nomeColunaDataSet, std::string nomeColunaAPI, TJSONTipoCampo tipo);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON&) = delete;
    TDeDadosParaJSON& operator=(const TDeDadosParaJSON&) = delete;

    const std::string& NomeColunaDataSet() const { return nomeColunaDataSet_; }
    const std::string& NomeColunaAPI() const { return nomeColunaAPI_; }
    TJSONTipoCampo TipoDoCampoJSON() const { return tipo_; }
    void SetNomeColunaDataSet(std::string v) { nomeColunaDataSet_ = std::move(v); }
    void SetNomeColunaAPI(std::string v) { nomeColunaAPI_ = std::move(v); }
    void SetTipoDoCampoJSON(TJSONTipoCampo v) { tipo_ = v; }

    // Entries alive in the process (what unloading must bring back to zero).
    static int Instancias();

private:
    std::string nomeColunaDataSet_;
    std::string nomeColunaAPI_;
    TJSONTipoCampo tipo_;
};

// An ordered list of (key, entry) pairs that owns its entries; keys may repeat
// (the title table has an empty key for every field without a host column).
class TabelaMapeamento {
public:
    using Item = std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>;

    void Adiciona(std::string chave, std::unique_ptr<TDeDadosParaJSON> entrada);
    std::size_t Count() const { return itens_.size(); }
    const std::vector<Item>& Itens() const { return itens_; }
    // The first entry with the key; nullptr when none.
    const TDeDadosParaJSON* Localiza(const std::string& chave) const;

private:
    std::vector<Item> itens_;
};

// The tables, in the order they are built; null while the library is not loaded.
extern TabelaMapeamento* MapaTitulo;
extern TabelaMapeamento* MapaImpressao;
extern TabelaMapeamento* MapaCedente;
extern TabelaMapeamento* MapaConta;
extern TabelaMapeamento* MapaConvenio;

// Builds the five tables (once; a second call changes nothing).
void CriaMapeamentoPlugBoleto();
// Frees every entry and every table and empties the references.
void LiberaMapeamentoPlugBoleto();

}  // namespace cob::plugboleto
