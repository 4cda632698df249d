/*
 * Connects the return detail screen's PlugBoleto panel to the upload and consult routines. Each
 * panel callback reads the settings and the register's current row only when it runs. The screen's
 * import action forwards to the panel. The lambdas hold the screen and panel by reference, so they
 * must not outlive the screen.
 */
#include "plugboleto/tela_plugboleto.h"

#include "db/client_dataset.h"
#include "plugboleto/plugboleto.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/painel_plugboleto.h"

namespace cob::plugboleto {

namespace {

// Read on every call, so a callback works on whichever return row is current when it runs, not the
// one current at installation.
RetornoPlugBoleto retornoAtual(retorno_ui::TF_ArquivoRetornoDetalhe& tela) {
    auto& reg = tela.registro().Main_CDS();
    RetornoPlugBoleto r;
    r.sequencialRetorno = reg.asFloat("SEQUENCIAL_RETORNO");
    r.sequencialContaCorrente = reg.asFloat("SEQUENCIAL_CONTA_CORRENTE");
    r.codigoBanco = reg.asFloat("CODIGO_BANCO");
    r.codigoEmpresa = reg.asFloat("CODIGO_EMPRESA");
    return r;
}

}  // namespace

void instalaPlugBoleto(retorno_ui::TF_ArquivoRetornoDetalhe& tela,
                       std::function<ConfiguracaoPlugBoleto()> configuracao) {
    auto& painel = tela.painelPlugBoleto();
    painel.enviaArquivo = [&tela, configuracao](const std::string& conteudo) {
        return EnviaArquivoRetorno(tela.connection(), tela.ui(), configuracao(), retornoAtual(tela), conteudo);
    };
    painel.consultaServico = [&tela, configuracao](bool substituiLinhas) {
        // The consult's empty flag is dropped here; the panel only gets the number of lines
        // written.
        return ConsultaRetorno(tela.connection(), tela.ui(), configuracao(), retornoAtual(tela), substituiLinhas)
            .linhas;
    };
    tela.importaPlugBoleto = [&painel] { painel.ImportaArquivoPlugBoleto(); };
}

}  // namespace cob::plugboleto
