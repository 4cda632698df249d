// CNAB 400 return, Itaú, and the two banks that return in its layout (UBS
// Pactual, Voiter).
#include "retorno/itau.h"

#include <map>

#include "core/utf8.h"
#include "retorno/conversoes.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"
#include "retorno/motivos.h"
#include "retorno/linha_retorno.h"

namespace cob::retorno {

namespace {

// Built once, on the first call, as a function-local static: motive texts keyed first by
// occurrence (3, 16 and 17) and then by the two-character motive code, so the same code gives a
// different text under each occurrence (code "09" is an account fault under 3 and a drawer's
// document fault under 16).
const TabelaMotivos& motivosItau() {
    static const TabelaMotivos t{{
        {3,
         {{"03", "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
          {"04", "SIGLA DO ESTADO INVÁLIDA"},
          {"05", "PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
          {"07", "VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
          {"08", "NOME DO SACADO NÃO INFORMADO OU DESLOCADO "},
          {"09", "AGÊNCIA/CONTA ENCERRADA "},
          {"10", "LOGRADOURO NÃO INFORMADO OU DESLOCADO"},
          {"11", "CEP NÃO NUMÉRICO"},
          {"12", "SACADOR/AVALISTA NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
          {"13", "CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
          {"14", "NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
          {"15", "NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
          {"18", "DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
          {"19", "OCORRÊNCIA INVÁLIDA"},
          {"21", "AG. COBRADORA"},
          {"22", "CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
          {"27", "CGC DO CEDENTE INAPTO"},
          {"29", "CATEGORIA DA CONTA INVÁLIDA "},
          {"35", "IOF MAIOR QUE 5%"},
          {"36", "QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
          {"37", "NÃO NUMÉRICO OU IGUAL A ZEROS"},
          {"42", "NOSSO NÚMERO FORA DE FAIXA"},
          {"52", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
          {"53", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE  - COBRANÇA MENSAGEM"},
          {"54", "BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
          {"55", "CEP NÃO PERTENCE A DEPOSITÁRIA INFORMADA"},
          {"56", "VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
          {"57", "CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
          {"60", "VALOR DO ABATIMENTO INVÁLIDO"},
          {"61", "JUROS DE MORA MAIOR QUE O PERMITIDO"},
          {"62", "VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
          {"63", "IMPORTÂNCIA POR DIA DE DESCONTO NÃO PERMITIDO"},
          {"64", "DATA DE EMISSÃO DO TÍTULO INVÁLIDA (VENDOR)"},
          {"65", "TAXA INVÁLIDA (VENDOR)"},
          {"66", "INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
          {"67", "VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
          {"68", "CARTEIRA INVÁLIDA"},
          {"91", "DAC AGÊNCIA / CONTA CORRENTE INVÁLIDO"},
          {"92", "DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
          {"93", "SIGLA ESTADO INVÁLIDA"},
          {"94", "SIGLA ESTADO INCOMPATÍVEL COM CEP DO SACADO"},
          {"95", "CEP DO SACADO NÃO NUMÉRICO OU INVÁLIDO"},
          {"96", "ENDEREÇO / NOME / CIDADE SACADO INVÁLIDO"},
          {"98", "REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
          {"99", "CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"}}},
        {16,
         {{"01", "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
          {"06", "NOSSO NÚMERO IGUAL A ZEROS "},
          {"09", "CGC/CPF  DO SACADOR/AVALISTA INVÁLIDO "},
          {"10", "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
          {"14", "REGISTRO EM DUPLICIDADE"},
          {"15", "CGC/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
          {"21", "TÍTULO NÃO REGISTRADO NO SISTEMA"},
          {"22", "TÍTULO BAIXADO OU LIQUIDADO"},
          {"23", "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
          {"24", "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
          {"25", "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
          {"26", "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
          {"27", "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO  "},
          {"28", "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
          {"29",
           "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO, OU VALOR DO ABATIMENTO "
           "MAIOR QUE 90% DO VALOR DO TÍTULO"},
          {"30", "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
          {"31", "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
          {"32", "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
          {"33", "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
          {"34", "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO "},
          {"35", "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
          {"36", "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
          {"37", "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA "}}},
        {17,
         {{"02", "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
          {"04", "SIGLA DO ESTADO INVÁLIDA"},
          {"05", "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
          {"06", "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
          {"08", "NOME DO SACADO COM O MESMO CONTEÚDO"},
          {"09", "AGÊNCIA/CONTA INCORRETA"},
          {"11", "CEP INVÁLIDO "},
          {"13", "SEU NÚMERO COM O MESMO CONTEÚDO "},
          {"16", "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
          {"21", "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO "},
          {"53", "INSTRUÇÃO COM O MESMO CONTEÚDO"},
          {"54", "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
          {"55", "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
          {"56", "CGC/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
          {"57", "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
          {"60", "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
          {"61", "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
          {"66", "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
          {"81", "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"}}},
    }};
    return t;
}

// The Voiter table has motive texts only under occurrence 3, for codes 55 to 71; a code under any
// other occurrence finds no text in it.
const TabelaMotivos& motivosVoiter() {
    static const TabelaMotivos t{{
        {3,
         {{"55", "CEP irregular"},
          {"56", "CPF/CNPJ do sacado inválido"},
          {"57", "Sacador/avalista inválido"},
          {"58", "Código ocorrência inválido"},
          {"59", "Nosso número inválido"},
          {"60", "Carteira inválida"},
          {"61", "Data de vencimento inválida"},
          {"62", "Valor do título invalido"},
          {"63", "Data emissão invalida"},
          {"64", "Prazo protesto invalido"},
          {"65", "Entrada título já cadastrado"},
          {"66", "Movimento de título não cadastrado"},
          {"67", "Valor de abatimento invalido"},
          {"71", "Instrução inválida"}}},
    }};
    return t;
}

using D = DetalheRetorno;

// The Itaú detail record. The company's own number written by the remittance
// sits at 38–62 (account key, then title key); the document number the bank
// keeps is 117–126.
const std::vector<CampoRetorno> kDetalheItau = {
    {18, 29, Conversao::Texto, &D::identificacaoEmpresa},
    {24, 28, Conversao::Numero, &D::numeroConta},
    {38, 47, Conversao::Numero, &D::chaveConta},
    {48, 62, Conversao::Numero, &D::chaveTitulo},
    {63, 70, Conversao::Texto, &D::nossoNumero},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {111, 116, Conversao::Texto, &D::dataOcorrenciaTexto},
    {117, 126, Conversao::Texto, &D::seuNumero},
    {176, 188, Conversao::Valor, &D::valorDespesa},
    {241, 253, Conversao::Valor, Coluna{"VALOR_DESCONTO"}},
    {254, 266, Conversao::Valor, &D::valorPago},
    // The bank reports the amount net of its tariff: the tariff goes back in.
    {176, 188, Conversao::SomaValorPositivo, &D::valorPago},
    {296, 301, Conversao::Texto, &D::dataCreditoTexto},
    {378, 385, Conversao::Texto, &D::motivos},
    {395, 400, Conversao::Numero, &D::linha},
};

// UBS Pactual: no account number, no discount, the amount received as it is.
const std::vector<CampoRetorno> kDetalheUbsPactual =
    DerivaLeituras(kDetalheItau, {},
                   {{&D::numeroConta}, {Coluna{"VALOR_DESCONTO"}}, {&D::valorPago, Conversao::SomaValorPositivo}});

// A detail record is one whose first position holds "1"; every other line is left to the frame's
// other handling and gets no field of the table read.
bool detalheTipo1(std::string_view registro) { return CampoTexto(registro, {1, 1}) == "1"; }

std::optional<DateTime> dataCreditoItau(const DetalheRetorno& d, const EstadoImportacao& e) {
    // Converts the DDMMYY text read at 296–301 with the import's two-digit year window, so a
    // credit date the conversion cannot make gives an empty optional.
    return DataDDMMYY(d.dataCreditoTexto, e.anoReferencia);
}

// On pledged collection the bank credits on the occurrence date.
std::optional<DateTime> dataCreditoUbsPactual(const DetalheRetorno& d, const EstadoImportacao& e) {
    // When the account lookup found cobrancaCaucionada equal to 1 for the last title, the
    // occurrence date text read at 111–116 is converted instead of the credit date text at
    // 296–301. For example, with caucionada 1 and occurrence "150324", the credit date is the one
    // made from "150324", whatever 296–301 holds.
    return DataDDMMYY(e.cobrancaCaucionada != 1 ? d.dataCreditoTexto : d.dataOcorrenciaTexto, e.anoReferencia);
}

std::string motivosItauDe(const DetalheRetorno& d) {
    // The motive field holds the text read at 378–385; MotivosSeparaAntes gets each code from it,
    // and the lambda looks that code up in the Itaú table under this record's own occurrence.
    return MotivosSeparaAntes(d.motivos,
                              [&](const std::string& codigo) { return TextoMotivoItau(d.ocorrencia, codigo); });
}

std::string motivosVoiterDe(const DetalheRetorno& d) {
    // The same splitting as the Itaú hook, with the texts taken from the Voiter table, so only
    // occurrence 3 gives texts.
    return MotivosSeparaAntes(d.motivos,
                              [&](const std::string& codigo) { return TextoMotivoVoiter(d.ocorrencia, codigo); });
}

// An instruction the bank rejected because it does not know the title: the
// user must see it in the return's errors before processing.
void avisaInstrucaoRejeitada(const LinhaRetorno& gravada, ContextoImportacao& ctx) {
    // Reads the stored row's columns rather than the DetalheRetorno, so the check sees the motive
    // text that motivoRejeicao wrote into MOTIVO_REJEICAO. The error is filed under the row's
    // LINHA value, the record number read at 395–400.
    if (InstrucaoRejeitadaTituloDesconhecido(gravada.valor("CODIGO_OCORRENCIA"), gravada.valor("MOTIVO_REJEICAO")))
        ctx.registraErro(gravada.valor("LINHA"), kMensagemInstrucaoRejeitada);
}

// The lead of the family: RegistraFamiliaItau copies this layout for UBS Pactual and Voiter, so a
// change here reaches both unless they override that member.
LayoutRetorno itau() {
    LayoutRetorno l;
    l.nome = "itau_jan00";
    l.nomeExport = "ex_importa_retorno_cobranca_itau_jan00";
    l.fimMensagemArquivo = "o Banco Itaú.";
    l.fimMensagemLayout = "o Itaú.";
    // Bank 341 serves all four uses in order: file-name check, title lookup, account lookup and
    // settlement test.
    l.bancos = {341, 341, 341, 341};
    l.detalhe = kDetalheItau;
    l.ehDetalhe = detalheTipo1;
    l.limpaCodigoEmpresaBanco = false;
    l.dataCredito = dataCreditoItau;
    l.motivoRejeicao = motivosItauDe;
    // Only the Itaú layout itself keeps this hook; both members reset it to nullptr.
    l.aposGravar = avisaInstrucaoRejeitada;
    return l;
}

}  // namespace

const char* const kMensagemInstrucaoRejeitada =
    "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, corrija antes de Processar! ";

// The occurrence arrives as the double read from 109–110 and is passed unchanged to the table's
// lookup.
std::string TextoMotivoItau(double ocorrencia, const std::string& codigo) {
    return motivosItau().texto(ocorrencia, codigo);
}

std::string TextoMotivoVoiter(double ocorrencia, const std::string& codigo) {
    return motivosVoiter().texto(ocorrencia, codigo);
}

bool InstrucaoRejeitadaTituloDesconhecido(const Variant& ocorrencia, const Variant& motivos) {
    // The occurrence must stringify to exactly "16". Only the first 32 characters of the motive
    // text are compared, which is the length of the text of code 21 under occurrence 16, so
    // further motive text after it still matches. A line with occurrence 16 and motive text
    // "TÍTULO BAIXADO OU LIQUIDADO" does not match.
    return ocorrencia.toString() == "16" && leftChars(motivos.toString(), 32) == "TÍTULO NÃO REGISTRADO NO SISTEMA";
}

// Adds three layouts in this order: Itaú, UBS Pactual and Voiter. Each member starts from a fresh
// itau() and overrides only what differs.
void RegistraFamiliaItau(std::vector<LayoutRetorno>& layouts) {
    layouts.push_back(itau());
    {
        // UBS Pactual uses bank 208 for all four uses and its own detail table. It does not copy
        // DATA_OPERACAO from the occurrence date, uses the caucionada credit-date rule, and lets
        // occurrences 6 and 8 settle the title instead of the host's instruction table.
        auto l = itau();
        l.nome = "ubspactual";
        l.nomeExport = "ex_importa_retorno_cobranca_ubspactual";
        l.fimMensagemArquivo = "o Banco Ubs Pactual.";
        l.fimMensagemLayout = "o Ubs Pactual.";
        l.bancos = {208, 208, 208, 208};
        // The derived table drops every reading into numeroConta and into VALOR_DESCONTO, and
        // drops only the SomaValorPositivo reading into valorPago. The tariff at 176–188 is then
        // not added back, although valorDespesa still reads it. For example, with 100,00 at
        // 254–266 and 2,50 at 176–188, Itaú stores 102,50 paid and UBS Pactual 100,00.
        l.detalhe = kDetalheUbsPactual;
        l.copiaDataOperacao = false;
        l.dataCredito = dataCreditoUbsPactual;
        l.listaLiquidacao = std::vector<int>{6, 8};
        // With no hook, UBS Pactual lines are never checked for the rejected-instruction error.
        l.aposGravar = nullptr;
        layouts.push_back(std::move(l));
    }
    {
        // Voiter changes only its layout message, its bank code (653 for all four uses), its
        // motive texts and the after-store hook. Its detail table, credit-date rule and file
        // message stay those of itau().
        auto l = itau();
        l.nome = "voiter";
        l.nomeExport = "ex_importa_retorno_cobranca_voiter";
        l.fimMensagemLayout = "o Voiter.";
        l.bancos = {653, 653, 653, 653};
        l.motivoRejeicao = motivosVoiterDe;
        // Voiter lines are not checked for the rejected-instruction error after storing.
        l.aposGravar = nullptr;
        layouts.push_back(std::move(l));
    }
}

}  // namespace cob::retorno
