#pragma once
// The generation frame every remittance layout runs in: create the file, check
// the layout choice, header, details row by row, trailer, close on every path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cobranca_remessa.h"
#include "core/win1252.h"
#include "remessa/linha.h"
#include "remessa/record_engine.h"

namespace cob {
class Ui;
}

namespace cob::remessa {

// One generation run, as the layout's hooks see it.
class Remessa {
public:
    Remessa(TF_ArquivoRemessaDetalhe& tela, TQuery& linhas, std::string nomeLinhas, Win1252Writer& arquivo, Ui& ui);
    // Its plans read through its own `linha`: it stays where it was made.
    Remessa(const Remessa&) = delete;
    Remessa& operator=(const Remessa&) = delete;

    TF_ArquivoRemessaDetalhe& tela;
    Ui& ui;  // for the messages a layout shows itself (MostraMensagem, kind 1)
    TQuery& linhas;  // the rows of the remittance (qryRemessaCNAB400 for most layouts)
    Linha linha;     // reader of the current row of `linhas`
    ValoresCalculados valores;  // computed by the layout
    long contador = 0;  // for layouts that count their records

    int indiceLayout() const { return tela.rgLayout.ItemIndex; }

    // Writes one record from its table for the current row, with the sequence
    // number given. The table must live as long as the generation.
    void escreve(const Tabela& tabela, long sequencia = 0);
    // The last record written, read back as UTF-8.
    std::string registroEscrito() const;
    // The query back on its first row (trailers that read the first row's totals).
    void primeiraLinha() { linhas.First(); }

    // A member of the screen the layout needs; UserError when the host left it empty.
    static TQuery& exige(TQuery* consulta, const char* nome);

private:
    const PlanoRegistro& planoDe(const Tabela& tabela);

    Win1252Writer& arquivo_;
    std::vector<std::unique_ptr<PlanoRegistro>> planos_;  // a generation writes from a few tables
};

struct LayoutRemessa {
    std::vector<int> indices;  // rgLayout indexes that produce a file
    std::string fraseBanco;    // "o Banco Bradesco"
    std::string fraseBancoIndice0;  // when the index 0 message names it otherwise; empty: fraseBanco
    std::map<int, std::string> mensagensProprias;  // index → whole message, for the layouts that have one
    bool verificaLayout = true;

    // Where the rows come from.
    TQuery* TF_ArquivoRemessaDetalhe::*conjunto = &TF_ArquivoRemessaDetalhe::qryRemessaCNAB400;
    const char* nomeConjunto = "qryRemessaCNAB400";

    // Checks of the first row a layout makes before writing anything (after the
    // index check); a refusal shows its message and throws Abort, leaving the
    // file empty.
    std::function<void(Remessa&)> verificacao;
    std::function<void(Remessa&)> cabecalho;
    std::function<void(Remessa&)> detalhe;  // one or more records for the current row
    std::function<void(Remessa&)> trailer;
};

// Sees every table a record is written from, as it is written (nullptr: none).
// The tests check the tables the generators really write from with it, not
// only the lists kept beside them.
using ObservadorTabela = void (*)(const Tabela& tabela);
void observaTabelas(ObservadorTabela observador);

// The message for an index the layout does not write.
std::string mensagemLayoutIndisponivel(const LayoutRemessa& layout, int indice);

// Runs the frame. Errors (file, dataset) propagate; the file is closed first.
void geraRemessa(TF_ArquivoRemessaDetalhe& tela, const LayoutRemessa& layout, Ui& ui);

// The screen behind the argument of a generator export (the address of the
// host's variable that holds the screen); UserError when either is null.
TF_ArquivoRemessaDetalhe& telaDoArgumento(TF_ArquivoRemessaDetalhe** argumento);

}  // namespace cob::remessa
