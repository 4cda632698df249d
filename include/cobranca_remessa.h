#pragma once
// The host's remittance screen as the remittance generators see it.
//
// A host fills a TF_ArquivoRemessaDetalhe (file name, layout choice, open
// datasets) and calls a generator export with the address of its variable that
// holds the screen:
//
//     cob::remessa::TF_ArquivoRemessaDetalhe* tela = &minhaTela;
//     ex_gera_remessa_cobranca_bradesco(&tela);
//
// The datasets are interfaces: a host implements them over its own queries; the
// in-memory TMemQuery below serves hosts (and tests) that already hold the rows.
// Everything here is header-only, so a host needs nothing from the library but
// its exports.
//
// Texts are UTF-8. A dataset delivers raw values (null, text or number); the
// library reads them as text, number or integer itself, with its own format
// settings (decimal comma).
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cob::remessa {

// A column value of a row or a query parameter: null, text or number.
class Valor {
public:
    enum class Tipo { Nulo, Texto, Numero };

    Valor() = default;  // null
    Valor(std::string texto) : tipo_(Tipo::Texto), texto_(std::move(texto)) {}
    Valor(const char* texto) : tipo_(Tipo::Texto), texto_(texto) {}
    Valor(std::string_view texto) : tipo_(Tipo::Texto), texto_(texto) {}
    Valor(double numero) : tipo_(Tipo::Numero), numero_(numero) {}
    Valor(int numero) : tipo_(Tipo::Numero), numero_(numero) {}
    Valor(long numero) : tipo_(Tipo::Numero), numero_(static_cast<double>(numero)) {}
    Valor(long long numero) : tipo_(Tipo::Numero), numero_(static_cast<double>(numero)) {}
    static Valor nulo() { return Valor(); }

    Tipo tipo() const { return tipo_; }
    bool IsNull() const { return tipo_ == Tipo::Nulo; }
    bool isTexto() const { return tipo_ == Tipo::Texto; }
    bool isNumero() const { return tipo_ == Tipo::Numero; }
    const std::string& texto() const { return texto_; }  // "" unless a text
    double numero() const { return numero_; }             // 0 unless a number

    friend bool operator==(const Valor& a, const Valor& b) {
        return a.tipo_ == b.tipo_ && a.texto_ == b.texto_ && a.numero_ == b.numero_;
    }

private:
    friend class TMemQuery;  // refills its current row's values in place

    Tipo tipo_ = Tipo::Nulo;
    std::string texto_;
    double numero_ = 0.0;
};

// A row as a host or a test writes it: column name → value.
using LinhaDados = std::map<std::string, Valor>;

// A dataset positioned on one row at a time.
class TDataSet {
public:
    virtual ~TDataSet() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    // True when there is no current row (past the last one, or no rows at all).
    virtual bool Eof() const = 0;
    // The value of a column of the current row; nullptr when the dataset has no
    // column of that name (names compare case-insensitively). The pointer stays
    // valid until the dataset moves. Not called while Eof() is true.
    virtual const Valor* FindField(std::string_view nome) const = 0;
};

// A value of the current row as the dataset holds it, seen without a copy:
// valid until the dataset moves.
struct ValorVisto {
    Valor::Tipo tipo = Valor::Tipo::Nulo;
    std::string_view texto;  // "" unless a text
    double numero = 0.0;     // 0 unless a number
};

// What a dataset may offer besides FindField: its columns by position, seen
// without a copy. A generator then looks each name up once per file, not once
// for every field of every record; a dataset without it is read through
// FindField.
class TColunasPorPosicao {
public:
    virtual ~TColunasPorPosicao() = default;
    // The column's position (names compare case-insensitively); -1 when absent.
    virtual int IndiceColuna(std::string_view nome) const = 0;
    // The value at that position of the current row; false when the row does
    // not carry the column or there is no current row.
    virtual bool VeColuna(int indice, ValorVisto& valor) const = 0;
};

// A query: a dataset with parameters that can be closed and reopened.
class TQuery : public TDataSet {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Active() const = 0;
    // The parameter of that name; a query without it throws std::out_of_range
    // (or the host's own error).
    virtual Valor& ParamByName(std::string_view nome) = 0;
};

// The radio group "Layout do Arquivo": 0 "CNAB240 Febraban", 1 "CNAB 400",
// 2 "CNAB 444", 3 "CNAB240 Autbank".
struct TRadioGroup {
    int ItemIndex = 1;
};

// The members of the host's remittance screen that the generators read. The
// datasets belong to the host; a member a generator needs must not be null.
class TF_ArquivoRemessaDetalhe {
public:
    virtual ~TF_ArquivoRemessaDetalhe() = default;

    std::string NomeArquivoRemessa;  // the file to create or overwrite
    TRadioGroup rgLayout;
    TQuery* qryRemessaCNAB400 = nullptr;  // parameters CODIGO_BANCO, SEQUENCIAL_REMESSA
    TQuery* Q_Parametros = nullptr;
    TQuery* Q_Banco = nullptr;
    TQuery* Q_ArquivoReal = nullptr;
    TQuery* Q_ArquivoItau = nullptr;
    TQuery* Q_BradescoRegistro7 = nullptr;  // parameter CNPJ
};

namespace detalhe {
inline std::string maiusculasAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}
}  // namespace detalhe

// An in-memory query over rows. Column names compare case-insensitively (ASCII);
// a row has the columns it was given (another row's columns are not its own).
//
// Opening an in-memory query that has a `resultado` function runs it with the
// current parameters to fetch the rows (that is how a parameterised query such
// as Q_BradescoRegistro7 is imitated); otherwise the rows given are the result.
class TMemQuery : public TQuery, public TColunasPorPosicao {
public:
    TMemQuery() = default;
    explicit TMemQuery(std::vector<LinhaDados> linhas) { setLinhas(std::move(linhas)); }

    void setLinhas(std::vector<LinhaDados> linhas) {
        colunas_.clear();
        indices_.clear();
        lembrados_.fill({});
        std::size_t bytes = 0;
        for (const auto& l : linhas)
            for (const auto& [nome, v] : l) {
                indiceDe(nome, true);
                bytes += v.texto().size();
            }
        largura_ = colunas_.size();
        total_ = linhas.size();
        // The rows are kept compact, cells in one block and their texts in
        // another, both row after row as a generator reads them: a hundred
        // thousand rows of forty columns stay a fraction of what as many Valor
        // objects would take, and reading them runs through memory in order.
        celulas_.assign(largura_ * total_, Celula{});
        textos_.clear();
        textos_.reserve(bytes);
        inicioTextos_.assign(total_ + 1, 0);
        for (std::size_t r = 0; r < linhas.size(); ++r) {
            inicioTextos_[r] = textos_.size();
            // A column a row does not carry stays absent: reading it is an error, not a null.
            for (const auto& [nome, v] : linhas[r]) {
                Celula& c = celulas_[r * largura_ + static_cast<std::size_t>(indiceDe(nome, true))];
                c.tipo = static_cast<std::uint8_t>(v.tipo());
                c.presente = true;
                if (v.isNumero()) c.numero = v.numero();
                if (v.isTexto()) {
                    if (v.texto().size() > UINT32_MAX) throw std::length_error("TMemQuery: texto longo demais");
                    c.inicio = textos_.size();
                    c.tamanho = static_cast<std::uint32_t>(v.texto().size());
                    textos_ += v.texto();
                }
            }
        }
        inicioTextos_[total_] = textos_.size();
        atuais_.assign(largura_, Valor{});
        lidoNaLinha_.assign(largura_, 0);
        atual_ = 0;
        aberta_ = true;
    }

    // A parameterised result: `porParametro` maps the text of one parameter to
    // the rows it selects (a value absent from the map selects no row).
    void setResultadoPorParametro(std::string parametro,
                                  std::map<std::string, std::vector<LinhaDados>> porParametro) {
        parametroChave_ = std::move(parametro);
        porParametro_ = std::move(porParametro);
        params_[detalhe::maiusculasAscii(parametroChave_)];
        aberta_ = false;
    }

    void addParam(std::string_view nome, Valor v = {}) { params_[detalhe::maiusculasAscii(nome)] = std::move(v); }

    std::size_t RecordCount() const { return total_; }

    void First() override {
        atual_ = 0;
        antecipa(0);
        antecipa(1);
    }
    void Next() override {
        if (atual_ < total_) ++atual_;
        antecipa(atual_ + 1);
    }
    bool Eof() const override { return fora(); }
    const Valor* FindField(std::string_view nome) const override {
        if (fora()) return nullptr;
        const int indice = indiceDe(nome, false);
        ValorVisto visto;
        if (!VeColuna(indice, visto)) return nullptr;
        // The value is built for the current row the first time it is asked
        // for, into the column's own Valor: its text keeps its capacity from
        // row to row, so reading allocates nothing once the first rows are read.
        const std::size_t i = static_cast<std::size_t>(indice);
        Valor& v = atuais_[i];
        if (lidoNaLinha_[i] != atual_ + 1) {
            lidoNaLinha_[i] = atual_ + 1;
            v.tipo_ = visto.tipo;
            v.numero_ = visto.numero;
            v.texto_.assign(visto.texto);
        }
        return &v;
    }

    int IndiceColuna(std::string_view nome) const override { return indiceDe(nome, false); }
    bool VeColuna(int indice, ValorVisto& valor) const override { return linhaAtual().ve(indice, valor); }

private:
    struct Celula;

public:
    // The current row, for a reader that reads most of its columns at once
    // (a remittance record): the checks of the row made once, not once per
    // column. Valid until the query moves; empty when there is no current row.
    class LinhaAtual {
    public:
        // As VeColuna.
        bool ve(int indice, ValorVisto& valor) const {
            if (static_cast<std::size_t>(indice) >= largura_) return false;  // a negative one too
            const Celula& c = celulas_[static_cast<std::size_t>(indice)];
            if (!c.presente) return false;
            valor.tipo = static_cast<Valor::Tipo>(c.tipo);
            valor.texto = valor.tipo == Valor::Tipo::Texto ? std::string_view(textos_ + c.inicio, c.tamanho)
                                                           : std::string_view();
            valor.numero = valor.tipo == Valor::Tipo::Numero ? c.numero : 0.0;
            return true;
        }

    private:
        friend class TMemQuery;
        const Celula* celulas_ = nullptr;
        std::size_t largura_ = 0;
        const char* textos_ = nullptr;
    };
    LinhaAtual linhaAtual() const {
        LinhaAtual l;
        if (fora()) return l;
        l.celulas_ = celulas_.data() + atual_ * largura_;
        l.largura_ = largura_;
        l.textos_ = textos_.data();
        return l;
    }

    void Open() override {
        if (!parametroChave_.empty()) {
            const Valor& p = params_[detalhe::maiusculasAscii(parametroChave_)];
            auto it = porParametro_.find(p.isNumero() ? std::to_string(static_cast<long long>(p.numero())) : p.texto());
            auto linhas = it == porParametro_.end() ? std::vector<LinhaDados>{} : it->second;
            setLinhas(std::move(linhas));
        }
        aberta_ = true;
        atual_ = 0;
    }
    void Close() override { aberta_ = false; }
    bool Active() const override { return aberta_; }
    Valor& ParamByName(std::string_view nome) override {
        auto it = params_.find(detalhe::maiusculasAscii(nome));
        if (it == params_.end()) throw std::out_of_range("Parâmetro '" + std::string(nome) + "' não encontrado");
        return it->second;
    }

private:
    bool fora() const { return !aberta_ || atual_ >= total_; }

    // A generator reads a row's columns in its layout's order, not in memory
    // order: asking for the next row's memory ahead keeps it from waiting on
    // each one.
    void antecipa(std::size_t linha) const {
#if defined(__GNUC__)
        if (linha >= total_ || largura_ == 0) return;
        // The empty statement keeps the compiler from dropping a loop whose
        // only work is to prefetch (GCC does at -O2).
        auto pede = [](const char* de, std::size_t bytes) {
            for (std::size_t i = 0; i < bytes; i += 64) {
                __builtin_prefetch(de + i);
                asm volatile("");
            }
        };
        pede(reinterpret_cast<const char*>(celulas_.data() + linha * largura_), largura_ * sizeof(Celula));
        pede(textos_.data() + inicioTextos_[linha], inicioTextos_[linha + 1] - inicioTextos_[linha]);
#else
        (void)linha;
#endif
    }

    // Heterogeneous lookup: asking for a column builds no string.
    struct HashNome {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // The layouts ask for the same few names, from the same places, row after
    // row: a small cache keyed by where the name lives skips the hashing. A hit
    // still compares the name itself.
    struct Lembrado {
        const char* onde = nullptr;
        const std::string* nome = nullptr;
        int indice = -1;
    };

    int indiceDe(std::string_view nome, bool cria) const {
        Lembrado& l = lembrados_[(reinterpret_cast<std::uintptr_t>(nome.data()) >> 3) % lembrados_.size()];
        if (l.onde == nome.data() && l.nome && *l.nome == nome) return l.indice;
        // Layouts ask by the exact name almost always: try it before folding case.
        if (auto it = indices_.find(nome); it != indices_.end()) {
            if (!cria) l = {nome.data(), &it->first, it->second};
            return it->second;
        }
        const std::string chave = detalhe::maiusculasAscii(nome);
        if (auto it = indices_.find(std::string_view(chave)); it != indices_.end()) {
            if (cria) return it->second;
            indices_.emplace(std::string(nome), it->second);  // remember the spelling asked for
            return it->second;
        }
        if (!cria) return -1;
        const int i = static_cast<int>(colunas_.size());
        colunas_.push_back(chave);
        indices_.emplace(chave, i);
        if (chave != nome) indices_.emplace(std::string(nome), i);
        return i;
    }

    // One value of one row: a number, or where its text lies in textos_.
    struct Celula {
        union {
            std::uint64_t inicio;
            double numero;
        };
        std::uint32_t tamanho = 0;
        std::uint8_t tipo = 0;  // Valor::Tipo
        bool presente = false;  // whether the row carries the column at all

        Celula() : inicio(0) {}
    };

    mutable std::vector<std::string> colunas_;
    mutable std::unordered_map<std::string, int, HashNome, std::equal_to<>> indices_;
    mutable std::array<Lembrado, 256> lembrados_{};
    std::vector<Celula> celulas_;  // total_ rows of largura_ columns
    std::string textos_;           // every text, row after row
    std::vector<std::size_t> inicioTextos_;  // where each row's texts start (and one past the last row)
    mutable std::vector<Valor> atuais_;               // the current row's values, as read
    mutable std::vector<std::size_t> lidoNaLinha_;  // per column: the row (plus one) its Valor holds
    std::size_t largura_ = 0;
    std::size_t total_ = 0;
    std::size_t atual_ = 0;
    bool aberta_ = true;
    std::map<std::string, Valor> params_;
    std::string parametroChave_;
    std::map<std::string, std::vector<LinhaDados>> porParametro_;
};

}  // namespace cob::remessa

// The remittance generators. Each takes the address of the host's variable
// that holds its screen, writes the file named there and returns; errors are
// shown to the user by the library (message boxes) and never leave the call.
extern "C" {
#define COB_REMESSA(layout, ordinal) \
    void ex_gera_remessa_cobranca_##layout(cob::remessa::TF_ArquivoRemessaDetalhe** tela);
#include "cobranca_exports.def"
}
