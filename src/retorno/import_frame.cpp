#include "retorno/import_frame.h"

#include <algorithm>
#include <exception>

#include "core/errors.h"
#include "core/win1252.h"

namespace cob::retorno {

namespace {

enum EscolhaLayout { Cnab240Febraban = 0, Cnab400 = 1, Cnab444 = 2 };

int contaLinhas(const std::string& caminho) {
    Win1252Reader leitor(caminho);
    int n = 0;
    while (leitor.readLine()) ++n;
    return n;
}

void preencheLinha(const LayoutRetorno& layout, ServicosRetorno& servicos, LinhaRetorno& linha,
                   const DetalheRetorno& d, EstadoImportacao& estado) {
    if (layout.limpaCodigoEmpresaBanco) linha.define("CODIGO_EMPRESA_BANCO", Variant::null());
    linha.define("SEU_NUMERO", d.seuNumero);
    linha.define("NOSSO_NUMERO", d.nossoNumero);

    const double titulo =
        servicos.LocalizaSequencialTitulo(layout.bancos.titulo, d.chaveTitulo, d.nossoNumero, 0);
    linha.define("SEQUENCIAL_TITULO_RECEBER", titulo);

    double conta = d.chaveConta, contaOriginal = 0, caucionada = estado.cobrancaCaucionada;
    servicos.LocalizaChaveConta(layout.bancos.conta, d.numeroConta, d.identificacaoEmpresa, titulo, conta,
                                contaOriginal, caucionada, 0);
    estado.cobrancaCaucionada = caucionada;
    linha.define("SEQUENCIAL_CONTA_CORRENTE", conta);
    linha.define("SEQUENCIAL_CONTA_ORIGINAL", contaOriginal);

    linha.define("CODIGO_OCORRENCIA", d.ocorrencia);
    const Variant movimento = d.dataMovimento ? Variant(*d.dataMovimento) : Variant::null();
    linha.define("DATA_MOVIMENTO", movimento);
    if (layout.copiaDataOperacao) linha.define("DATA_OPERACAO", movimento);
    linha.define("VALOR_DESPESA", d.valorDespesa);
    linha.define("VALOR_PAGO", d.valorPago);
    const auto credito = layout.dataCredito ? layout.dataCredito(d, estado) : std::nullopt;
    linha.define("DATA_CREDITO", credito ? Variant(*credito) : Variant::null());
    linha.define("MOTIVO_REJEICAO", layout.motivoRejeicao ? layout.motivoRejeicao(d) : std::string());
    linha.define("LINHA", d.linha);

    servicos.BuscaDadosTitulo(linha, conta, contaOriginal, titulo, true, true, true, true, true);
    linha.define("EXECUTA_RET_INSTRUCAO", std::int32_t(1));

    const int ocorrencia = static_cast<int>(d.ocorrencia);
    bool liquida;
    if (layout.listaLiquidacao)
        liquida = std::find(layout.listaLiquidacao->begin(), layout.listaLiquidacao->end(), ocorrencia) !=
                  layout.listaLiquidacao->end();
    else
        liquida = servicos.BuscaInstrucaoBancoLiquida(ocorrencia, static_cast<int>(layout.bancos.liquidacao)) > 0;
    if (liquida) linha.define("EXECUTA_MOV_BANCARIO", std::int32_t(1));
}

}  // namespace

void ImportaRetorno(const LayoutRetorno& layout, ContextoImportacao& ctx) {
    ServicosRetorno& servicos = ctx.servicos();
    const std::string arquivo = ctx.arquivoImportado();

    if (!servicos.NomeArquivoPadraoBanco(layout.bancos.arquivo, arquivo)) {
        servicos.ExibeMensagem("Nome do arquivo fora do padrão para " + layout.fimMensagemArquivo + "\r" +
                                   layout.segundaFraseArquivo,
                               TtipoMensagem::alerta);
        throw Abort();
    }

    const int total = contaLinhas(arquivo);
    ctx.inicioProgresso(total);
    Win1252Reader leitor(arquivo);

    const int escolha = ctx.layoutEscolhido();
    if (escolha == Cnab240Febraban) {
        servicos.ExibeMensagem("Layout \"CNAB240\" não disponível para " + layout.fimMensagemLayout,
                               TtipoMensagem::alerta);
        return;
    }
    if (!(escolha == Cnab400 || (escolha == Cnab444 && layout.le444))) return;

    EstadoImportacao estado;
    estado.anoReferencia = ctx.anoReferencia();
    DestinoRetorno& destino = ctx.registroLinhas();
    while (auto registro = leitor.readLine()) {
        ctx.passoProgresso();
        bool pendente = false;
        try {
            if (layout.cabecalho) layout.cabecalho(*registro, estado);
            if (!EhRegistroDetalhe(layout, *registro)) continue;
            const DetalheRetorno d = LeDetalhe(layout.detalhe, *registro, estado.anoReferencia);
            LinhaRetorno& linha = destino.acrescenta();
            pendente = true;
            preencheLinha(layout, servicos, linha, d, estado);
            destino.grava();
            pendente = false;
        } catch (const std::exception&) {
            // The line is dropped; the import goes on with the next one.
            if (pendente) {
                try {
                    destino.cancela();
                } catch (const std::exception&) {
                }
            }
        }
    }
}

}  // namespace cob::retorno
