#include "remessa/frame.h"

#include <algorithm>
#include <atomic>

#include "core/arquivo_seguro.h"
#include "core/errors.h"
#include "core/texto.h"
#include "core/ui.h"

namespace cob::remessa {

namespace {
std::atomic<ObservadorTabela> observador{nullptr};
}  // namespace

void observaTabelas(ObservadorTabela o) { observador.store(o, std::memory_order_relaxed); }

Remessa::Remessa(TF_ArquivoRemessaDetalhe& tela_, TQuery& linhas_, std::string nomeLinhas, Win1252Writer& arquivo,
                 Ui& ui_)
    : tela(tela_), ui(ui_), linhas(linhas_), linha(linhas_, std::move(nomeLinhas)), arquivo_(arquivo) {}

const PlanoRegistro& Remessa::planoDe(const Tabela& tabela) {
    for (const auto& p : planos_)
        if (p->de(tabela)) return *p;
    planos_.push_back(std::make_unique<PlanoRegistro>(tabela, linha));
    return *planos_.back();
}

void Remessa::escreve(const Tabela& tabela, long sequencia) {
    const PlanoRegistro& plano = planoDe(tabela);
    // The record is built where the file's bytes wait to be written, and is
    // part of the file only once complete: a field that cannot be read
    // leaves no half record behind.
    plano.monta(Contexto{linha, valores, sequencia}, arquivo_.beginRecord(plano.tamanho()));
    if (const ObservadorTabela o = observador.load(std::memory_order_relaxed)) o(tabela);
    arquivo_.endRecord();
}

std::string Remessa::registroEscrito() const { return win1252ToUtf8(arquivo_.lastRecord()); }

TQuery& Remessa::exige(TQuery* consulta, const char* nome) {
    if (!consulta) throw UserError(std::string("A tela de remessa não informou ") + nome + ".");
    return *consulta;
}

std::string mensagemLayoutIndisponivel(const LayoutRemessa& layout, int indice) {
    if (auto it = layout.mensagensProprias.find(indice); it != layout.mensagensProprias.end()) return it->second;
    if (indice == 0) {
        const std::string& frase = layout.fraseBancoIndice0.empty() ? layout.fraseBanco : layout.fraseBancoIndice0;
        return "Layout \"CNAB240\" não disponível para " + frase + ".";
    }
    return "Layout não disponível para " + layout.fraseBanco + ".";
}

namespace {

// The empty file a refused layout leaves behind.
void arquivoVazio(const std::string& caminho) { Win1252Writer(caminho).close(); }

}  // namespace

void geraRemessa(TF_ArquivoRemessaDetalhe& tela, const LayoutRemessa& layout, Ui& ui) {
    // Nothing is created when the host's screen lacks what the layout reads.
    TQuery& linhas = Remessa::exige(tela.*layout.conjunto, layout.nomeConjunto);
    const std::string destino = tela.NomeArquivoRemessa;
    linhas.First();

    const int indice = tela.rgLayout.ItemIndex;
    if (layout.verificaLayout &&
        std::find(layout.indices.begin(), layout.indices.end(), indice) == layout.indices.end()) {
        arquivoVazio(destino);
        MostraMensagem(ui, mensagemLayoutIndisponivel(layout, indice), 1);
        return;
    }

    // The records go to a file of their own until the last one is written: a
    // generation that stops halfway (a refusal, a missing column, a full disk)
    // leaves the previous file in place, never a cut one under its name.
    ArquivoSeguro arquivo(destino);
    Remessa r(tela, linhas, layout.nomeConjunto, arquivo.escritor(), ui);
    if (layout.verificacao) {
        try {
            layout.verificacao(r);
        } catch (const Abort&) {
            arquivoVazio(destino);
            throw;
        }
    }
    if (layout.cabecalho) layout.cabecalho(r);
    while (!linhas.Eof()) {
        if (layout.detalhe) layout.detalhe(r);
        linhas.Next();
    }
    if (layout.trailer) layout.trailer(r);
    arquivo.confirma();
}

TF_ArquivoRemessaDetalhe& telaDoArgumento(TF_ArquivoRemessaDetalhe** argumento) {
    if (!argumento || !*argumento) throw UserError("Tela de remessa não informada.");
    return **argumento;
}

}  // namespace cob::remessa
