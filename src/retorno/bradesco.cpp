/*
 * Builds the Bradesco CNAB 400 return layout and registers it together with nine layouts derived
 * from it. Each derived layout is a copy of the base that replaces only its names, banks,
 * positions or callbacks. Details are type "1" records read through the position table
 * kDetalheBradesco. The type "02" header stores a credit date in EstadoImportacao, and the
 * credit-date functions fall back to it when a detail's own date text is empty. Motive codes
 * become text through static per-occurrence tables, which the exported lookup functions also read.
 */
#include "retorno/bradesco.h"

#include <map>

#include "retorno/conversoes.h"
#include "retorno/layout_retorno.h"
#include "retorno/motivos.h"

namespace cob::retorno {

namespace {

// Built once, on the first call, and returned by reference, so every lookup shares one table. The
// outer numbers are occurrence codes, each with its own motive codes, so a code such as "21"
// appears under occurrences 2, 3 and 32 with slightly different wording.
const TabelaMotivos& motivosBradesco() {
    static const TabelaMotivos t{{
        {2,
         {{"00", "Ocorrência aceita"},
          {"17", "Data de vencimento anterior a data de emissão"},
          {"21", "Espécie do Título inválido"},
          {"24", "Data da emissão inválida"},
          {"38", "Prazo para protesto inválido"},
          {"39", "Pedido para protesto não permitido para título"},
          {"43", "Prazo para baixa e devolução inválido"},
          {"45", "Nome do Sacado inválido"},
          {"46", "Tipo/num. de inscrição do Sacado inválidos"},
          {"47", "Endereço do Sacado não informado"},
          {"48", "CEP irregular"},
          {"50", "CEP referente a Banco correspondente"},
          {"53", "Nº de inscrição do Sacador/avalista inválidos  (CPF/CGC)"},
          {"54", "Sacador/avalista não informado"},
          {"67", "Débito automático agendado"},
          {"68", "Débito não agendado - erro nos dados de remessa"},
          {"69", "Débito não agendado - Sacado não consta no cadastro de autorizante"},
          {"70", "Débito não agendado - Cedente não autorizado pelo Sacado"},
          {"71", "Débito não agendado - Cedente não participa da modalidade de débito automático"},
          {"72", "Débito não agendado - Código de moeda diferente de R$"},
          {"73", "Débito não agendado -  Data de vencimento inválida"},
          {"75", "Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
          {"86", "Seu número do documento inválido"}}},
        {3,
         {{"02", "Código do registro detalhe inválido"},
          {"03", "Código da ocorrência inválida"},
          {"04", "Código de ocorrência não permitida para a carteira"},
          {"05", "Código de ocorrência não numérico"},
          {"07", "Agência/conta/Digito - |Inválido"},
          {"08", "Nosso número inválido"},
          {"09", "Nosso número duplicado"},
          {"10", "Carteira inválida"},
          {"16", "Data de vencimento inválida"},
          {"18", "Vencimento fora do prazo de operação"},
          {"20", "Valor do Título inválido"},
          {"21", "Espécie do Título inválida"},
          {"22", "Espécie não permitida para a carteira"},
          {"24", "Data de emissão inválida"},
          {"38", "Prazo para protesto inválido"},
          {"44", "Agência Cedente não prevista"},
          {"50", "CEP irregular - Banco Correspondente"},
          {"63", "Entrada para Título já cadastrado"},
          {"68", "Débito não agendado - erro nos dados de remessa"},
          {"69", "Débito não agendado - Sacado não consta no cadastro de autorizante"},
          {"70", "Débito não agendado - Cedente não autorizado pelo Sacado"},
          {"71", "Débito não agendado - Cedente não participa da modalidade de débito automático"},
          {"72", "Débito não agendado - Código de moeda diferente de R$"},
          {"73", "Débito não agendado - Data de vencimento inválida"},
          {"74", "Débito não agendado - Conforme seu pedido, Título não registrado"},
          {"75", "Débito não agendado - Tipo de número de inscrição do debitado inválido"}}},
        {9, {{"10", "Baixa comandada pelo cliente"}}},
        {10, {{"00", "Baixa Comandada"}, {"14", "Título Protestado"}, {"15", "Título excluído"}}},
        {24, {{"48", "CEP inválido"}}},
        {27,
         {{"04", "Código de ocorrência não permitido para a carteira"},
          {"07", "Agência/Conta/dígito inválidos"},
          {"08", "Nosso número inválido"},
          {"10", "Carteira inválida"},
          {"15", "Carteira/Agência/Conta/nosso número inválidos"},
          {"40", "Título com ordem de protesto emitido"},
          {"42", "Código para baixa/devolução via Telebradesco inválido"},
          {"60", "Movimento para Título não cadastrado"},
          {"77", "Transferência para desconto não permitido para a carteira"},
          {"85", "Título com pagamento vinculado"}}},
        {28, {{"03", "Tarifa de sustação"}, {"04", "Tarifa de protesto"}, {"08", "Custas de protesto"}}},
        {30,
         {{"01", "Código do Banco inválido"},
          {"04", "Código de ocorrência não permitido para a carteira"},
          {"05", "Código da ocorrência não numérico"},
          {"08", "Nosso número inválido"},
          {"15", "Característica da cobrança imcopátivel"},
          {"16", "Data de vencimento inválido"},
          {"17", "Data de vencimento anterior a data de emissão"},
          {"18", "Vencimento fora do prazo de operação"},
          {"24", "Data de emissão Inválida"},
          {"29", "Valor do desconto maior/igual ao valor do Título"},
          {"30", "Desconto a conceder não confere"},
          {"31", "Concessão de desconto já existente ( Desconto anterior )"},
          {"33", "Valor do abatimento inválido"},
          {"34", "Valor do abatimento maior/igual ao valor do Título"},
          {"38", "Prazo para protesto inválido"},
          {"39", "Pedido de protesto não permitido para o Título"},
          {"40", "Título com ordem de protesto emitido"},
          {"42", "Código para baixa/devolução inválido"},
          {"60", "Movimento para Título não cadastrado"},
          {"85", "Título com Pagamento Vinculado"}}},
        {32,
         {{"01", "Código do Banco inválido"},
          {"02", "Código do registro detalhe inválido"},
          {"04", "Código de ocorrência não permitido para a carteira"},
          {"05", "Código de ocorrência não numérico"},
          {"07", "Agência/Conta/dígito inválidos"},
          {"08", "Nosso número inválido"},
          {"10", "Carteira inválida"},
          {"15", "Características da cobrança incompatíveis"},
          {"16", "Data de vencimento inválida"},
          {"17", "Data de vencimento anterior a data de emissão"},
          {"18", "Vencimento fora do prazo de operação"},
          {"20", "Valor do título inválido"},
          {"21", "Espécie do Título inválida"},
          {"22", "Espécie não permitida para a carteira"},
          {"24", "Data de emissão inválida"},
          {"28", "Código de desconto via Telebradesco inválido"},
          {"29", "Valor do desconto maior/igual ao valor do Título"},
          {"30", "Desconto a conceder não confere"},
          {"31", "Concessão de desconto - Já existe desconto anterior"},
          {"33", "Valor do abatimento inválido"},
          {"34", "Valor do abatimento maior/igual ao valor do Título"},
          {"36", "Concessão abatimento - Já existe abatimento anterior"},
          {"38", "Prazo para protesto inválido"},
          {"39", "Pedido de protesto não permitido para o Título"},
          {"40", "Título com ordem de protesto emitido"},
          {"41", "Pedido cancelamento/sustação para Título sem instrução de protesto"},
          {"42", "Código para baixa/devolução inválido"},
          {"45", "Nome do Sacado não informado"},
          {"46", "Tipo/número de inscrição do Sacado inválidos"},
          {"47", "Endereço do Sacado não informado"},
          {"48", "CEP Inválido"},
          {"50", "CEP referente a um Banco correspondente"},
          {"53", "Tipo de inscrição do sacador avalista inválidos"},
          {"60", "Movimento para Título não cadastrado"},
          {"85", "Título com pagamento vinculado"},
          {"86", "Seu número inválido"}}},
        {35, {{"81", "Tentativas esgotadas, baixado"}, {"82", "Tentativas esgotadas, pendente"}}},
    }};
    // The reference stays valid for the rest of the program because the table is a function-local
    // static.
    return t;
}

// Holds only occurrences 39 and 3. It is used by factoring_na instead of the Bradesco table, so
// codes such as "01" read "CEP Inválido" there rather than any Bradesco text.
const TabelaMotivos& motivosFactoringNa() {
    static const TabelaMotivos t{{
        {39,
         {{"01", "CEP Inválido"},
          {"02", "Estado Inválido"},
          {"03", "Título já Baixado"},
          {"04", "Título já Liquidado"},
          {"05", "CPF ou CNPJ Inválido"},
          {"06", "Nosso Número Inválido"},
          {"07", "Nosso Número Duplicado"},
          {"08", "Valor de Abatimento Inválido"},
          {"09", "Título em Cartório"},
          {"10", "Registro Duplicado"},
          {"11", "Título já Cadastrado"},
          {"12", "Código da Instrução/Ocorrência Inválido"},
          {"13", "Valor Inválido"},
          {"14", "Data de Vencimento Inválida"},
          {"15", "Data de Emissão Inválida"},
          {"16", "Dados do Sacado Inválidos"},
          {"17", "Dados do Desconto Inválidos"},
          {"18", "Prazo de Protesto Inválido"},
          {"19", "Protesto Emitido"},
          {"20", "Protesto não Permitido"},
          {"21", "Dados do Sacador Avalista Inválidos"},
          {"22", "Número Inválido"},
          {"23", "Título não Cadastrado"},
          {"24", "Banco Inválido"},
          {"25", "Abatimento + Desconto Maior que o Valor do Título"},
          {"27", "Instrução não Permitida para a Conta"},
          {"30", "Título já Vencido"},
          {"31", "Prazo de Prorrogação Inválido"},
          {"34", "Instrução não Autorizada pela Agência Bancária"}}},
        {3,
         {{"01", "CEP Inválido"},
          {"02", "Estado Inválido"},
          {"03", "Título já Baixado"},
          {"04", "Título já Liquidado"},
          {"05", "CPF ou CNPJ Inválido"},
          {"07", "Nosso Número Duplicado"},
          {"08", "Valor de Abatimento Inválido"},
          {"09", "Título em Cartório"},
          {"10", "Registro Duplicado"},
          {"11", "Título já Cadastrado"},
          {"12", "Código de Ocorrência Inválido"},
          {"13", "Valor Inválido"},
          {"14", "Data de Vencimento Inválida"},
          {"15", "Data de Emissão Inválida"},
          {"16", "Dados do Sacado Inválidos"},
          {"17", "Dados do Desconto Inválidos"},
          {"18", "Prazo de Protesto Inválido"},
          {"19", "Protesto Emitido"},
          {"20", "Protesto não Permitido"},
          {"21", "Dados do Sacador Avalista Inválidos"},
          {"22", "Número Inválido"},
          {"23", "Título não Cadastrado"},
          {"24", "Banco Inválido"},
          {"25", "Abatimento + Desconto Maior que o Valor do Título"},
          {"26", "Título não Aceito para a Operação"},
          {"28", "Sacado Proibido de Operar"},
          {"32", "DANFE Inválido"},
          {"33", "Homologação de Pré-Impresso não Realizada"}}},
    }};
    // Built once, like the Bradesco table, and shared by every factoring_na lookup.
    return t;
}

using D = DetalheRetorno;

// The Bradesco detail record, as its manual lists it.
const std::vector<CampoRetorno> kDetalheBradesco = {
    {21, 37, Conversao::Texto, &D::identificacaoEmpresa},
    {31, 36, Conversao::Numero, &D::numeroConta},
    {38, 62, Conversao::Texto, &D::seuNumero},
    {38, 47, Conversao::Numero, &D::chaveConta},
    {48, 62, Conversao::Numero, &D::chaveTitulo},
    {71, 81, Conversao::Texto, &D::nossoNumero},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {111, 116, Conversao::Texto, &D::dataOcorrenciaTexto},
    {176, 188, Conversao::Valor, &D::valorDespesa},
    {189, 201, Conversao::SomaValor, &D::valorDespesa},
    {254, 266, Conversao::Valor, &D::valorPago},
    {296, 301, Conversao::Texto, &D::dataCreditoTexto},
    {319, 338, Conversao::Texto, &D::motivos},
    {395, 400, Conversao::Numero, &D::linha},
};

// Only a record whose first position is "1" is a detail; the "0" of the header or any other first
// character sends the record elsewhere.
bool detalheTipo1(std::string_view registro) { return CampoTexto(registro, {1, 1}) == "1"; }

// The header record (type "02") carries the credit date for the details after it.
std::function<void(std::string_view, EstadoImportacao&)> cabecalhoDataCredito(int posicao) {
    // The position is captured by value, so each layout keeps its own: 380 reads 380–385, 126
    // reads 126–131 and 296 reads 296–301, six characters in each case.
    return [posicao](std::string_view registro, EstadoImportacao& e) {
        // Only a record starting "02" touches the state, and each such record overwrites the date
        // stored by an earlier one.
        if (CampoTexto(registro, {1, 2}) == "02") e.dataCreditoCabecalho = CampoTexto(registro, {posicao, posicao + 5});
    };
}

// Takes the text by value so the header fallback can replace it without changing the detail
// record.
std::optional<DateTime> dataCreditoDe(std::string texto, const EstadoImportacao& e) {
    // The header date is used only when the detail's text is empty; a non-empty text such as
    // "000000" is passed on unchanged, and an empty header date leaves the text empty.
    if (texto.empty() && !e.dataCreditoCabecalho.empty()) texto = e.dataCreditoCabecalho;
    // Both the detail's text and the header's are parsed the same way, together with the import's
    // reference year.
    return DataDDMMYY(texto, e.anoReferencia);
}

// Credit date of 296–301, or the occurrence date on pledged collection.
std::optional<DateTime> dataCreditoBradesco(const DetalheRetorno& d, const EstadoImportacao& e) {
    // Only cobrancaCaucionada equal to 1 takes the occurrence date (111–116); 0 or any other value
    // takes 296–301.
    return dataCreditoDe(e.cobrancaCaucionada != 1 ? d.dataCreditoTexto : d.dataOcorrenciaTexto, e);
}

// Always the occurrence date.
std::optional<DateTime> dataCreditoOcorrencia(const DetalheRetorno& d, const EstadoImportacao& e) {
    // Ignores cobrancaCaucionada, so pledged and ordinary collection are dated alike.
    return dataCreditoDe(d.dataOcorrenciaTexto, e);
}

// The credit-date rule used by factoring_na.
std::optional<DateTime> dataCreditoFactoringNa(const DetalheRetorno& d, const EstadoImportacao& e) {
    // On pledged collection this matches dataCreditoBradesco and uses the occurrence date.
    std::string t = e.cobrancaCaucionada == 1 ? d.dataOcorrenciaTexto : d.dataCreditoTexto;
    // On ordinary collection a credit field of "000000" is replaced by the occurrence date before
    // the header fallback is considered. For example, credit "000000" and occurrence "150324"
    // parse "150324"; an empty credit field still goes to the header date.
    if (e.cobrancaCaucionada != 1 && t == "000000") t = d.dataOcorrenciaTexto;
    return dataCreditoDe(t, e);
}

// Turns the 319–338 motive field into text, looking each code up under the record's own
// occurrence, so the same code can read differently on a rejection and on a write-off.
std::string motivosBradescoDe(const DetalheRetorno& d) {
    return MotivosSeparaAntes(d.motivos,
                              [&](const std::string& codigo) { return TextoMotivoBradesco(d.ocorrencia, codigo); });
}

// Same split as motivosBradescoDe, but codes are looked up in the factoring NA table. Any
// occurrence other than 39 or 3 has no entries in that table.
std::string motivosFactoringNaDe(const DetalheRetorno& d) {
    return MotivosSeparaAntes(d.motivos,
                              [&](const std::string& codigo) { return TextoMotivoFactoringNa(d.ocorrencia, codigo); });
}

// Every family member starts from a copy of this layout, so a field set here holds for all ten
// layouts unless a block below replaces it.
LayoutRetorno bradesco() {
    LayoutRetorno l;
    l.nome = "bradesco";
    l.nomeExport = "ex_importa_retorno_cobranca_bradesco";
    l.fimMensagemArquivo = "o Banco Bradesco.";
    l.fimMensagemLayout = "o Bradesco.";
    l.le444 = true;
    l.bancos = {237, 237, 237, 237};
    l.detalhe = kDetalheBradesco;
    // The base reads the header's credit date from 380–385.
    l.cabecalho = cabecalhoDataCredito(380);
    l.ehDetalhe = detalheTipo1;
    l.dataCredito = dataCreditoBradesco;
    // Motive text for rejections comes from the Bradesco per-occurrence table.
    l.motivoRejeicao = motivosBradescoDe;
    return l;
}

// Copies the base and replaces only the names. For example, "athena" gets nomeExport
// "ex_importa_retorno_cobranca_athena"; positions, banks and callbacks stay Bradesco's until the
// caller overrides them.
LayoutRetorno membro(const char* nome, const char* fimArquivo, const char* fimLayout) {
    LayoutRetorno l = bradesco();
    l.nome = nome;
    l.nomeExport = std::string("ex_importa_retorno_cobranca_") + nome;
    l.fimMensagemArquivo = fimArquivo;
    l.fimMensagemLayout = fimLayout;
    return l;
}

}  // namespace

// Delegates to the shared static table; the first call anywhere builds it.
std::string TextoMotivoBradesco(double ocorrencia, const std::string& codigo) {
    return motivosBradesco().texto(ocorrencia, codigo);
}

// Same lookup against the factoring NA table, keyed by occurrence and code.
std::string TextoMotivoFactoringNa(double ocorrencia, const std::string& codigo) {
    return motivosFactoringNa().texto(ocorrencia, codigo);
}

// Worked case: starting from "", code "10" under occurrence 9 gives "Baixa comandada pelo
// cliente"; a second call then appends ", " and that code's text.
void DescricaoMotivoBradesco(std::string& acumulado, double ocorrencia, const std::string& codigo) {
    if (!acumulado.empty()) acumulado += ", ";
    acumulado += TextoMotivoBradesco(ocorrencia, codigo);
}

// Appends ten layouts in a fixed order, with the base first. Each block works on its own copy and
// moves it into the vector.
void RegistraFamiliaBradesco(std::vector<LayoutRetorno>& layouts) {
    layouts.push_back(bradesco());

    {
        // athena keeps Bradesco's banks, positions and credit rule, and changes only its names and
        // settlement list.
        auto l = membro("athena", "o Banco Athena.", "o Athena.");
        // The base sets no listaLiquidacao, so this list exists only for the layouts that set one.
        l.listaLiquidacao = std::vector<int>{6, 15, 17};
        layouts.push_back(std::move(l));
    }
    {
        // bocombbm mixes bank numbers 107 and 33 in the four bank entries.
        auto l = membro("bocombbm", "o Banco Bocom BBM.", "o Bocom BBM.");
        l.bancos = {107, 33, 33, 107};
        // Reads nosso número over 71–82, one position wider than the base's 71–81; every other
        // reading is passed over from kDetalheBradesco.
        l.detalhe = DerivaLeituras(kDetalheBradesco, {{71, 82, Conversao::Texto, &D::nossoNumero}});
        layouts.push_back(std::move(l));
    }
    {
        // qi_quata names its own bank in the file message but keeps "o Bradesco." as the layout
        // message, and keeps 237 in the second bank entry.
        auto l = membro("qi_quata", "o Banco QI SCD.", "o Bradesco.");
        l.bancos = {329, 237, 329, 329};
        layouts.push_back(std::move(l));
    }
    {
        // uy3 differs from the base only in names and bank numbers.
        auto l = membro("uy3", "o Banco UY3.", "o UY3.");
        l.bancos = {457, 457, 457, 457};
        layouts.push_back(std::move(l));
    }
    {
        // sulinvest keeps Bradesco's file message. It turns off le444 and copiaDataOperacao, and
        // adds 90 and 92 to the settlement list.
        auto l = membro("sulinvest", "o Banco Bradesco.", "o Bradesco.");
        l.le444 = false;
        l.copiaDataOperacao = false;
        l.listaLiquidacao = std::vector<int>{6, 15, 17, 90, 92};
        layouts.push_back(std::move(l));
    }
    {
        // vale_cred uses the same three switches and settlement list as RedFactoring but keeps the
        // base's credit-date rule.
        auto l = membro("vale_cred", "o Factoring ValeCred.", "a ValeCred.");
        l.le444 = false;
        l.copiaDataOperacao = false;
        l.listaLiquidacao = std::vector<int>{6, 15, 17};
        layouts.push_back(std::move(l));
    }
    {
        auto l = membro("RedFactoring", "o Banco Bradesco.", "o Bradesco.");
        // Set after membro, because this name lacks the "cobranca_" part that membro would insert.
        l.nomeExport = "ex_importa_retorno_RedFactoring";
        l.le444 = false;
        l.copiaDataOperacao = false;
        // Takes the occurrence date even on ordinary collection, instead of 296–301.
        l.dataCredito = dataCreditoOcorrencia;
        l.listaLiquidacao = std::vector<int>{6, 15, 17};
        layouts.push_back(std::move(l));
    }
    {
        // sifra_opiniao sets no listaLiquidacao, so it stays as bradesco() left it.
        auto l = membro("sifra_opiniao", "o Banco Sifra/Opinião.", "o Bradesco.");
        l.le444 = false;
        l.bancos = {348, 348, 348, 348};
        // This header carries its credit date at 126–131 instead of 380–385.
        l.cabecalho = cabecalhoDataCredito(126);
        // Nosso número moves to 127–141 and the company identification to 18–28. The third
        // argument names valorDespesa, which the base reads twice: 176–188 as Valor and 189–201 as
        // SomaValor.
        l.detalhe = DerivaLeituras(kDetalheBradesco,
                                   {{127, 141, Conversao::Texto, &D::nossoNumero},
                                    {18, 28, Conversao::Texto, &D::identificacaoEmpresa}},
                                   {{&D::valorDespesa}});
        l.copiaDataOperacao = false;
        // Takes the occurrence date regardless of cobrancaCaucionada.
        l.dataCredito = dataCreditoOcorrencia;
        layouts.push_back(std::move(l));
    }
    {
        // factoring_na replaces the most of any member: header position, record, credit rule,
        // motive table and settlement list.
        auto l = membro("factoring_na", "o Banco Bradesco.", "o Factoring NA.");
        l.le444 = false;
        // The header date comes from 296–301, the same positions the detail uses for its own
        // credit date.
        l.cabecalho = cabecalhoDataCredito(296);
        // Nosso número is read over 63–79. The third argument pairs valorDespesa with SomaValor
        // and also names identificacaoEmpresa.
        l.detalhe = DerivaLeituras(kDetalheBradesco, {{63, 79, Conversao::Texto, &D::nossoNumero}},
                                   {{&D::valorDespesa, Conversao::SomaValor}, {&D::identificacaoEmpresa}});
        l.copiaDataOperacao = false;
        // Treats a credit field of "000000" as absent and falls back to the occurrence date.
        l.dataCredito = dataCreditoFactoringNa;
        // Motives are looked up in the factoring NA table, which covers occurrences 39 and 3 only.
        l.motivoRejeicao = motivosFactoringNaDe;
        // The settlement list shares no value with the lists of the other members.
        l.listaLiquidacao = std::vector<int>{5, 36, 37, 53};
        layouts.push_back(std::move(l));
    }
}

}  // namespace cob::retorno
