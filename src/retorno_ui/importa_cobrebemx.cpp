// ImportaArquivoCobreBemX: the import of a return file through the CobreBemX
// component, for accounts whose UTILIZA_COBREBEMX is 1.
#include <filesystem>

#include "core/errors.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "retorno/perfil_banco.h"
#include "retorno/registro_retorno.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/cobrebemx.h"
#include "retorno_ui/log_retorno.h"

namespace cob::retorno_ui {

namespace {

const char kSqlEspecie[] =
    "SELECT 1 FROM zelta_fin.especie_cobranca WHERE id_especie_cobranca = :ID_ESPECIE_COBRANCA";
const char kSqlContaDoCabecalho[] =
    "SELECT A.CODIGO_AGENCIA, A.DIGITO DIGITO_AGENCIA, C.NUMERO_CONTA, C.DIGITO DIGITO_CONTA "
    "FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA "
    "AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE";

std::string texto(const Variant& v) { return v.isNullOrEmpty() ? std::string() : v.toString(); }

// The layout text the component expects for the layout index and the bank.
std::string layoutCobreBemX(int indice, int banco) {
    // Index 0 takes the 240 layout name from the bank's profile and index 1 is fixed as CNAB400.
    // Any other index gives empty text, and the caller then leaves the component's layout unset.
    if (indice == 0) return retorno::PerfilDoBanco(banco).layoutCobreBemX240;
    if (indice == 1) return "CNAB400";
    return {};
}

// The date of a component's value, null when it does not convert.
Variant dataDe(const Variant& v) {
    // A date already typed as one passes through. Other values are trimmed and parsed as a short
    // date, and text that does not parse becomes null instead of raising.
    if (v.isNullOrEmpty()) return Variant::null();
    if (v.isDateTime()) return v;
    const auto d = DateTime::parseShortDate(trim(v.toString()));
    return d ? Variant(*d) : Variant::null();
}

}  // namespace

// Each check that fails shows its message and returns before any line is appended. Only a
// completed load reaches the button refresh, the import log and the final message.
void TF_ArquivoRetornoDetalhe::ImportaArquivoCobreBemX() {
    auto& reg = registro_.Main_CDS();
    const double banco = codigoBancoRetorno();

    // 1. The file name of the bank's pattern.
    if (!NomeArquivoPadraoBanco(banco, ArquivoImportado)) {
        ExibeMensagem("Nome do arquivo fora do padrão para o " + registro_.lblBanco + "." + "\r" +
                          "Verifique os prefixos e extensões de retorno, cadastrados no Banco.",
                      retorno::TtipoMensagem::alerta);
        return;
    }
    // 2. The species.
    if (trim(especieCobranca).empty()) {
        ExibeMensagem("É necessário informar a Espécie de Cobrança!", retorno::TtipoMensagem::alerta);
        return;
    }
    // 3. The component's account object.
    auto cria = criaObjetoAutomacao ? criaObjetoAutomacao : cobrebemx::CriaObjetoAutomacaoDoSistema;
    std::unique_ptr<cobrebemx::TContaCorrente> conta = cria(cobrebemx::kNomeObjeto);
    {
        db::Query q(connection_);
        q.setSql(kSqlEspecie);
        // Here TextoParaNumero gets -1 as its second argument, where the key conversions below
        // pass 0.
        q.param("ID_ESPECIE_COBRANCA").setFloat(TextoParaNumero(trim(especieCobranca), -1));
        q.open();
        if (q.eof()) {
            ExibeMensagem("Espécie de Cobrança inválida!", retorno::TtipoMensagem::erro);
            return;
        }
    }
    {
        db::Query q(connection_);
        q.setSql(kSqlContaDoCabecalho);
        q.param("SEQUENCIAL_CONTA_CORRENTE")
            .setFloat(FSequencialContaCorrente != 0 ? FSequencialContaCorrente
                                                    : reg.asFloat("SEQUENCIAL_CONTA_CORRENTE"));
        q.open();
        // With no account row, agency and account number are simply not set on the component, and
        // the import goes on.
        if (!q.eof()) {
            // Both values are sent as "number-digit". A null or empty digit leaves a trailing
            // dash, as in "1234-".
            conta->SetCodigoAgencia(texto(q.field("CODIGO_AGENCIA")) + "-" + texto(q.field("DIGITO_AGENCIA")));
            conta->SetNumeroContaCorrente(texto(q.field("NUMERO_CONTA")) + "-" + texto(q.field("DIGITO_CONTA")));
        }
    }
    // 4. The file.
    conta->ArquivoRetorno().SetDiretorio(registro_.DiretorioRetorno);
    // Only the file name is passed. The directory comes from the register's DiretorioRetorno, not
    // from the path in ArquivoImportado.
    conta->ArquivoRetorno().SetArquivo(std::filesystem::path(ArquivoImportado).filename().string());
    const std::string layout = layoutCobreBemX(rgLayout.ItemIndex, static_cast<int>(banco));
    if (!layout.empty()) conta->ArquivoRetorno().SetLayout(layout);
    // 5. Read by the component, turned into lines; the object goes.
    conta->OcorrenciasCobranca().Clear();
    conta->CarregaArquivosRetorno();
    CarregaOcorrenciasCobreBemX(*conta);
    // The account object is released as soon as its occurrences are copied, before the buttons,
    // the log and the message.
    conta.reset();
    // 6. As after an import through an importer routine.
    recalculaBotoes();
    log_->registraImportacao(ArquivoImportado, quantidadeLinhas());
    ExibeMensagem("Processo de Importação de títulos do Arquivo concluído!", retorno::TtipoMensagem::informacao);
}

void TF_ArquivoRetornoDetalhe::CarregaOcorrenciasCobreBemX(cobrebemx::TContaCorrente& conta) {
    auto& ocorrencias = conta.OcorrenciasCobranca();
    const int total = ocorrencias.Count();
    ui_.progressSetPosition(0);
    ui_.progressSetMax(total);
    const double banco = codigoBancoRetorno();
    // When the bank's profile sets this flag, the account key is the header's and the title key
    // comes from a single slice of the control number. Otherwise both keys are cut from separate
    // slices of it.
    const bool soTitulo = retorno::PerfilDoBanco(static_cast<int>(banco)).cobreBemXControleSoTitulo;
    const double contaDoCabecalho =
        FSequencialContaCorrente != 0 ? FSequencialContaCorrente
                                      : registro_.Main_CDS().asFloat("SEQUENCIAL_CONTA_CORRENTE");
    auto& destino = *retorno_;
    for (int i = 0; i < total; ++i) {
        ui_.progressStep();
        // An occurrence that cannot become a line is left out; the others stay.
        try {
            auto& o = ocorrencias.Item(i);
            auto& linha = destino.acrescenta();
            linha.define("CODIGO_EMPRESA_BANCO", Variant::null());
            const std::string controle = o.NumeroControle();
            linha.define("SEU_NUMERO", controle);

            double chaveConta =
                soTitulo ? contaDoCabecalho : TextoParaNumero(trim(midChars(controle, 1, 10)), 0);
            const double numeroConta = TextoParaNumero(o.ContaCorrente(), 0);
            double chaveTitulo = soTitulo ? TextoParaNumero(trim(midChars(controle, 1, 11)), 0)
                                       : TextoParaNumero(trim(midChars(controle, 11, 15)), 0);

            double chaveContaOriginal = 0, caucionada = 0;
            // The line stores chaveConta and chaveContaOriginal as they stand after this call.
            // caucionada is never stored.
            servicos_->LocalizaChaveConta(banco, numeroConta, "", chaveTitulo, chaveConta, chaveContaOriginal,
                                          caucionada, 0);
            linha.define("SEQUENCIAL_CONTA_CORRENTE", chaveConta);
            linha.define("SEQUENCIAL_CONTA_ORIGINAL", chaveContaOriginal);

            const std::string nossoNumero = o.NossoNumero();
            linha.define("NOSSO_NUMERO", nossoNumero);
            double titulo = servicos_->LocalizaSequencialTitulo(banco, chaveTitulo, nossoNumero, 0);
            // The Caixa's numbers come with more digits than the host keeps.
            if (soTitulo && titulo == 0) {
                const std::string digitos = ApenasDigitos(nossoNumero);
                titulo = servicos_->LocalizaSequencialTitulo(banco, titulo, digitos.substr(0, 10), 0);
                if (titulo == 0) titulo = servicos_->LocalizaSequencialTitulo(banco, titulo, digitos, 0);
            }
            linha.define("SEQUENCIAL_TITULO_RECEBER", titulo);

            linha.define("CODIGO_OCORRENCIA", TextoParaNumero(o.CodigoOcorrencia(), 0));
            linha.define("DATA_MOVIMENTO", dataDe(o.DataOcorrencia()));
            // The two charges are summed into one expense, so 2.50 of fee plus 1.00 of other costs
            // stores 3.50.
            linha.define("VALOR_DESPESA", o.ValorTaxaCobranca() + o.ValorOutrasDespesas());
            linha.define("VALOR_PAGO", o.ValorPago());
            const Variant credito = o.DataCredito();
            linha.define("DATA_CREDITO",
                         credito.isNullOrEmpty() || trim(credito.toString()).empty() ? Variant::null()
                                                                                      : dataDe(credito));
            std::string motivos;
            auto& lista = o.MotivosOcorrencia();
            // Reason descriptions are joined with ", ", so "A" and "B" give "A, B", and no reasons
            // store empty text.
            for (int m = 0; m < lista.Count(); ++m) motivos += (m ? ", " : "") + lista.Item(m).Descricao();
            linha.define("MOTIVO_REJEICAO", motivos);

            // Runs after the file's own fields are defined, with the account and title keys found
            // above.
            servicos_->BuscaDadosTitulo(linha, chaveConta, chaveContaOriginal, titulo, true, true, true, true, true);

            // LINHA is the occurrence's 1-based position in the component's list. An occurrence
            // that was left out therefore leaves a gap in the numbering.
            linha.define("LINHA", std::int32_t(i + 1));
            linha.define("EXECUTA_RET_INSTRUCAO", std::int32_t(1));
            // Only occurrences the component marks as payments get EXECUTA_MOV_BANCARIO. The
            // others leave it undefined on the line.
            if (o.Pagamento()) linha.define("EXECUTA_MOV_BANCARIO", std::int32_t(1));
            destino.grava();
        } catch (...) {
            try {
                destino.cancela();
            } catch (...) {
            }
        }
    }
}

}  // namespace cob::retorno_ui
