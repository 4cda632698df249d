#pragma once
// Reads the current row of a host dataset the way the layouts read it: as
// text, as a number (library format settings, decimal comma), as an integer,
// or as a null test.
#include <string>
#include <string_view>

#include "cobranca_remessa.h"

namespace cob::remessa {

class Linha {
public:
    // `nomeConjunto` names the dataset in error messages ("qryRemessaCNAB400").
    Linha(const TDataSet& conjunto, std::string nomeConjunto);

    // The raw value; a null when the dataset has no current row (an empty
    // dataset reads blank). Throws UserError naming the column when the dataset
    // has no such column.
    const Valor& valor(std::string_view coluna) const;

    // A column looked up once for the whole dataset: by its position when the
    // dataset offers positions, so that reading it row after row costs no
    // name lookup. Valid while the dataset is not reopened.
    class Coluna {
    public:
        const std::string& nome() const { return nome_; }

    private:
        friend class Linha;
        std::string nome_;
        int indice_ = -1;
    };
    Coluna coluna(std::string_view nome) const;
    // As valor(nome), seen without a copy: valid until the dataset moves.
    // The library's own dataset is read inline: a generation reads a column
    // for nearly every field of every record.
    ValorVisto visto(const Coluna& coluna) const { return atual().visto(coluna); }

    // The current row, for reading many of its columns in a row (a record):
    // the library's own dataset without the checks of the row per column.
    // Valid until the dataset moves.
    class Atual {
    public:
        ValorVisto visto(const Coluna& coluna) const {
            ValorVisto v;
            if (memoria_.ve(coluna.indice_, v)) return v;
            return linha_->vistoEm(coluna.indice_, coluna.nome_);
        }

    private:
        friend class Linha;
        const Linha* linha_;
        TMemQuery::LinhaAtual memoria_;
    };
    Atual atual() const {
        Atual a;
        a.linha_ = this;
        if (memoria_) a.memoria_ = memoria_->linhaAtual();
        return a;
    }

    bool nulo(std::string_view coluna) const;
    // Null reads "", a number in the library's format ("1234,5").
    std::string texto(std::string_view coluna) const;
    // Null reads 0; a text that is not a number throws UserError.
    double numero(std::string_view coluna) const;
    double numero(const Coluna& coluna) const;
    // Null reads 0; a number is rounded; a text must be an integer.
    long long inteiro(std::string_view coluna) const;

    const TDataSet& conjunto() const { return conjunto_; }
    const std::string& nomeConjunto() const { return nome_; }

private:
    [[noreturn]] void semColuna(std::string_view coluna) const;
    // The value of a column named in the layout's code, seen without a copy.
    ValorVisto vistoPorNome(std::string_view coluna) const;
    // At its position when it has one (-1: none), by name otherwise.
    ValorVisto vistoEm(int indice, std::string_view coluna) const;
    bool veColuna(int indice, ValorVisto& valor) const {
        return memoria_ ? memoria_->TMemQuery::VeColuna(indice, valor) : posicoes_->VeColuna(indice, valor);
    }
    double numeroDe(const ValorVisto& valor, std::string_view coluna) const;

    const TDataSet& conjunto_;
    const TColunasPorPosicao* posicoes_;  // nullptr: the dataset is read by name
    const TMemQuery* memoria_;            // a TMemQuery itself, not a class of the host's made from it
    std::string nome_;
};

// A whole number of centavos (or any count computed in floating point) in plain
// digits, rounded to the nearest unit: 28.999999 gives "29", never "28".
std::string inteiroEmDigitos(double valor);

}  // namespace cob::remessa
