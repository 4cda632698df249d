#include "retorno/import_frame.h"

#include <algorithm>
#include <exception>

#include "core/errors.h"
#include "core/win1252.h"

namespace cob::retorno {

namespace {

constexpr int Cnab240Febraban = 0;  // the rgLayout choice

int contaLinhas(const std::string& caminho) {
    Win1252Reader leitor(caminho);
    int n = 0;
    while (leitor.readLine()) ++n;
    return n;
}

// The facts of the file every record of a title writes (a further record
// rewrites them with what it adds to its title record's).
void escreveFatos(const LayoutRetorno& layout, LinhaRetorno& linha, const DetalheRetorno& d,
                  const EstadoImportacao& estado) {
    linha.define("CODIGO_OCORRENCIA", d.ocorrencia);
    const Variant movimento = d.dataMovimento ? Variant(*d.dataMovimento) : Variant::null();
    linha.define("DATA_MOVIMENTO", movimento);
    if (layout.dataOperacao)
        linha.define("DATA_OPERACAO", layout.dataOperacao(d));
    else if (layout.copiaDataOperacao)
        linha.define("DATA_OPERACAO", movimento);
    linha.define("VALOR_DESPESA", d.valorDespesa);
    linha.define("VALOR_PAGO", d.valorPago);
    const auto credito = layout.dataCredito ? layout.dataCredito(d, estado) : std::nullopt;
    linha.define("DATA_CREDITO", credito ? Variant(*credito) : Variant::null());
    linha.define("MOTIVO_REJEICAO", layout.motivoRejeicao ? layout.motivoRejeicao(d) : std::string());
    linha.define("LINHA", d.linha);
    for (const auto& [coluna, valor] : d.colunas) linha.define(coluna, valor);
}

// The keys a title's record found, for the records that complete its row.
struct TituloAtual {
    bool valido = false;
    DetalheRetorno detalhe;
    double titulo = 0, conta = 0, contaOriginal = 0;
};

bool liquida(const LayoutRetorno& layout, const TipoRegistro& tipo, ServicosRetorno& servicos, double ocorrenciaLida) {
    const int ocorrencia = static_cast<int>(ocorrenciaLida);
    const auto& lista = tipo.listaLiquidacao ? tipo.listaLiquidacao : layout.listaLiquidacao;
    if (lista) return std::find(lista->begin(), lista->end(), ocorrencia) != lista->end();
    return servicos.BuscaInstrucaoBancoLiquida(ocorrencia, static_cast<int>(layout.bancos.liquidacao)) > 0;
}

void completaComTitulo(const LayoutRetorno& layout, const TipoRegistro& tipo, ServicosRetorno& servicos,
                       LinhaRetorno& linha, const TituloAtual& t) {
    servicos.BuscaDadosTitulo(linha, t.conta, t.contaOriginal, t.titulo, true, true, true, true, true);
    linha.define("EXECUTA_RET_INSTRUCAO", std::int32_t(1));
    if (liquida(layout, tipo, servicos, t.detalhe.ocorrencia)) linha.define("EXECUTA_MOV_BANCARIO", std::int32_t(1));
}

// A title's first record: a new row, and the title and account lookups where
// there is a database to look them up in (a reading of the file alone writes
// what the record says).
TituloAtual preencheTitulo(const LayoutRetorno& layout, const TipoRegistro& tipo, ServicosRetorno* servicos,
                           LinhaRetorno& linha, DetalheRetorno d, std::string_view registro,
                           EstadoImportacao& estado) {
    TituloAtual t;
    if (layout.limpaCodigoEmpresaBanco) linha.define("CODIGO_EMPRESA_BANCO", Variant::null());
    linha.define("SEU_NUMERO", d.seuNumero);

    if (servicos)
        t.titulo = layout.localizaTitulo
                       ? layout.localizaTitulo(*servicos, layout.bancos.titulo, d, registro, estado)
                       : servicos->LocalizaSequencialTitulo(layout.bancos.titulo, d.chaveTitulo, d.nossoNumero, 0);
    linha.define("NOSSO_NUMERO", d.nossoNumero);
    if (servicos) linha.define("SEQUENCIAL_TITULO_RECEBER", t.titulo);

    if (servicos && layout.localizaConta) {
        double caucionada = estado.cobrancaCaucionada;
        t.conta = d.chaveConta;
        servicos->LocalizaChaveConta(layout.bancos.conta, d.numeroConta, d.identificacaoEmpresa, t.titulo, t.conta,
                                     t.contaOriginal, caucionada, d.carteira);
        estado.cobrancaCaucionada = caucionada;
        estado.chaveContaAnterior = t.conta;
        linha.define("SEQUENCIAL_CONTA_CORRENTE", t.conta);
        linha.define("SEQUENCIAL_CONTA_ORIGINAL", t.contaOriginal);
    }

    t.detalhe = d;
    escreveFatos(layout, linha, d, estado);
    if (servicos) completaComTitulo(layout, tipo, *servicos, linha, t);
    t.valido = true;
    return t;
}

void cancelaPendente(DestinoRetorno& destino, bool pendente) {
    if (!pendente) return;
    try {
        destino.cancela();
    } catch (const std::exception&) {
    }
}

// The records of the file, line by line, each under its own guard. The
// lookups, the progress and the layout's report after each row run only in an
// import (with `servicos` and `ctx`); the reading of the records is the same.
void percorreRegistros(const LayoutRetorno& layout, const std::string& arquivo, EstadoImportacao& estado,
                       DestinoRetorno& destino, ServicosRetorno* servicos, ContextoImportacao* ctx) {
    Win1252Reader leitor(arquivo);
    const std::vector<TipoRegistro> tipos = TiposRegistro(layout);
    TituloAtual atual;
    while (auto registro = leitor.readLine()) {
        if (ctx) ctx->passoProgresso();
        bool pendente = false;
        try {
            if (layout.cabecalho && !layout.cabecalhoAntes) layout.cabecalho(*registro, estado);
            const TipoRegistro* tipo = TipoDoRegistro(tipos, *registro);
            if (!tipo) continue;
            if (tipo->papel == PapelRegistro::Titulo) {
                atual.valido = false;
                DetalheRetorno d = LeDetalhe(tipo->campos, *registro, estado.anoReferencia);
                if (layout.completaDetalhe) layout.completaDetalhe(d, *registro, estado);
                ++estado.titulos;
                if (layout.linhaContada) d.linha = estado.titulos;
                LinhaRetorno& linha = destino.acrescenta();
                pendente = true;
                TituloAtual t = preencheTitulo(layout, *tipo, servicos, linha, d, *registro, estado);
                destino.grava();
                pendente = false;
                atual = std::move(t);
                if (ctx && layout.aposGravar) layout.aposGravar(destino.linhaAtual(), *ctx);
            } else {
                // A further record whose title record was not stored (or came
                // before any) has no row of its own: writing it on the current
                // row would change another title's line.
                if (!atual.valido) continue;
                TituloAtual t = atual;
                t.detalhe = LeDetalhe(tipo->campos, *registro, estado.anoReferencia, atual.detalhe);
                LinhaRetorno& linha = destino.linhaAtual();
                linha.editaSeNecessario();
                pendente = true;
                escreveFatos(layout, linha, t.detalhe, estado);
                if (servicos) completaComTitulo(layout, *tipo, *servicos, linha, t);
                destino.grava();
                pendente = false;
                atual = std::move(t);
                if (ctx && layout.aposGravar) layout.aposGravar(destino.linhaAtual(), *ctx);
            }
        } catch (const DatabaseFailure&) {
            // Busy, full, an I/O error, a key already in use: no fault of this
            // line's data, and dropping the line would lose it. The import
            // stops; the caller undoes it as a whole.
            cancelaPendente(destino, pendente);
            throw;
        } catch (const std::exception&) {
            // The line's own data failed (a conversion, a lookup refusing it,
            // the row refused by the table): the line is dropped and the
            // import goes on with the next one.
            cancelaPendente(destino, pendente);
        }
    }
}

// The header values the layout takes from the whole file before any record.
void leCabecalhoAntes(const LayoutRetorno& layout, const std::string& arquivo, EstadoImportacao& estado) {
    if (!layout.cabecalho || !layout.cabecalhoAntes) return;
    Win1252Reader previa(arquivo);
    while (auto registro = previa.readLine()) layout.cabecalho(*registro, estado);
}

}  // namespace

void ImportaRetorno(const LayoutRetorno& layoutRegistrado, ContextoImportacao& ctx) {
    ServicosRetorno& servicos = ctx.servicos();
    const std::string arquivo = ctx.arquivoImportado();
    const int escolha = ctx.layoutEscolhido();
    const LayoutRetorno layout = LayoutEfetivo(layoutRegistrado, ctx.codigoBancoRetorno(), escolha);

    if (!servicos.NomeArquivoPadraoBanco(layout.bancos.arquivo, arquivo)) {
        servicos.ExibeMensagem("Nome do arquivo fora do padrão para " + layout.fimMensagemArquivo + "\r" +
                                   layout.segundaFraseArquivo,
                               TtipoMensagem::alerta);
        throw Abort();
    }

    ServicosRetorno::Importacao importacao(servicos);
    const int total = contaLinhas(arquivo);
    ctx.inicioProgresso(total);

    if (!LeEscolha(layout, escolha)) {
        if (escolha == Cnab240Febraban && layout.avisaCnab240)
            servicos.ExibeMensagem("Layout \"CNAB240\" não disponível para " + layout.fimMensagemLayout,
                                   TtipoMensagem::alerta);
        return;
    }

    EstadoImportacao estado;
    estado.anoReferencia = ctx.anoReferencia();
    // A pass of its own, not counted by the progress bar.
    leCabecalhoAntes(layout, arquivo, estado);
    if (layout.preparaArquivo && !layout.preparaArquivo(ctx, estado)) return;
    percorreRegistros(layout, arquivo, estado, ctx.registroLinhas(), &servicos, &ctx);
}

bool LeRegistrosRetorno(const LayoutRetorno& layoutRegistrado, double bancoRetorno, int escolha,
                        const std::string& arquivo, DestinoRetorno& destino, int anoReferencia) {
    const LayoutRetorno layout = LayoutEfetivo(layoutRegistrado, bancoRetorno, escolha);
    if (!LeEscolha(layout, escolha)) return false;
    EstadoImportacao estado;
    estado.anoReferencia = anoReferencia;
    leCabecalhoAntes(layout, arquivo, estado);
    percorreRegistros(layout, arquivo, estado, destino, nullptr, nullptr);
    return true;
}

}  // namespace cob::retorno
