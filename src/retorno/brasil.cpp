// CNAB 400 return, Banco do Brasil, and the securitisation fund FIDCS EXODUS,
// which returns in the same record with the company's fields one position to
// the left.
#include "retorno/brasil.h"

#include <map>

#include "retorno/conversoes.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno {

namespace {

using Motivos = std::map<std::string, std::string>;

// Entry confirmed (02): how the title came in.
const Motivos kEntrada = {
    {"00", "Por meio Magnético/Teletransmissao"},
    {"11", "Por Via Convencional"},
    {"16", "Por Alteração de Código do Cedente"},
    {"17", "Por Alteração da Variação"},
    {"18", "Por Alteração da Carteira"},
};
// Entry refused (03).
const Motivos kRecusa = {
    {"01", "Identificacao invalida"},
    {"02", "Variacao da carteira invalida"},
    {"03", "Valor dos juros por um dia inválido"},
    {"04", "Valor do desconto invalido"},
    {"05", "Especie de titulo invalida para carteira/variação"},
    {"06", "Especie de valor variavel inválido"},
    {"07", "Prefixo da agencia usuaria inválido"},
    {"08", "Valor do titulo/apolice invalido"},
    {"09", "Data de vencimento invalida"},
    {"10", "Fora do prazo /Só admissivel na carteira 11/"},
    {"11", "Inexistencia de margem para desconto"},
    {"12", "O Banco nao tem agencia na praça do sacado"},
    {"13", "Razões cadastrais"},
    {"14", "Sacado interligado com o sacador/Só admissível em cobranca simples - cart. 11 e 17"},
    {"15", "Titulo sacado contra orgao do Poder Público/Só admissivel na cart.11 e sem ordem de protesto"},
    {"16", "Titulo preenchido de forma irregular"},
    {"17", "Titulo rasurado"},
    {"18", "Ender.do sacado não localizado ou incompleto"},
    {"19", "Codigo do cedente invalido"},
    {"20", "Nome/endereco do cliente não informado/ECT/"},
    {"21", "Carteira invalida"},
    {"22", "Quantidade de valor variavel inválida"},
    {"23", "Faixa nosso-numero excedida"},
    {"24", "Valor do abatimento invalido"},
    {"25", "Novo numero do tit. dado pelo cedente inválido"},
    {"26", "Valor do IOF de seguro inválido"},
    {"27", "Nome do sacado/cedente inválido ou não informado"},
    {"28", "Data do novo vencimento inválida"},
    {"29", "Endereco nao informado"},
    {"30", "Registro de titulo já liquidado/cart.17-tipo 4/"},
    {"31", "Número do bordero inválido"},
    {"32", "Nome da pessoa autorizada inválido"},
    {"33", "Nosso numero já existente"},
    {"34", "Numero da prestacao do contrato inválido"},
    {"35", "percentual de desconto inválido"},
    {"36", "Dias para fichamento de protesto inválido"},
    {"37", "Data de emissao do titulo inválida"},
    {"38", "Data do vencimento anterior aa data da emissão do titulo"},
    {"39", "Comando de alteração indevido para a carteira"},
    {"40", "Tipo de moeda inválido"},
    {"41", "Abatimento nao permitido"},
    {"42", "CEP/UF inválido/nao compativeis /ECT/"},
    {"43", "Codigo de unidade variavel incompatível com a data de emissão do título"},
    {"44", "Dados para debito ao sacado inválidos"},
    {"45", "Carteira/variação encerrada"},
    {"46", "Convenio encerrado"},
    {"47", "Titulo tem valor diverso do informado"},
    {"48", "Motivo de baixa inválido para a carteira"},
    {"49", "Abatimento a cancelar nao consta do título"},
    {"50", "Comando incompatível com a carteira"},
    {"51", "Codigo do convenente inválido"},
    {"52", "Abatimento igual ou maior que o valor do título"},
    {"53", "Titulo já se encontra na situação pretendida"},
    {"54", "Titulo fora do prazo admitido para a conta 1"},
    {"55", "Novo vencimento fora dos limites da carteira"},
    {"56", "Titulo nao pertence ao convenente"},
    {"57", "Variação incompatível com a carteira"},
    {"58", "Impossivel a transferencia para a cart. indicada"},
    {"59", "Titulo vencido em transferência para a cart.51"},
    {"60", "Titulo com prazo superior a 179 dias em transferencia para carteira 51"},
    {"61", "Titulo já foi fichado para protesto"},
    {"62", "Alteração da situação de débito inválida para o código de responsabilidade"},
    {"63", "DV do nosso número inválido"},
    {"64", "Titulo nao passivel de débito/baixa-situação anormal"},
    {"65", "Titulo com ordem de não protestar-não pode ser encaminhado a cartório"},
    {"67", "Titulo/carnê rejeitado"},
    {"69", "Valor/Percentual de Juros Inválido"},
    {"70", "Título já se encontra isento de juros"},
    {"71", "Código de Juros Inválido"},
    {"72", "Pedido de Protesto Recusado - Cidade do Sacado Não Protesta Títulos. do sacado"},
    {"80", "Nosso numero invalido"},
    {"81", "Data para concessão do desconto inválida. Erro na data ou data anterior a de emissão"},
    {"82", "CEP do sacado inválido"},
    {"83", "Carteira/variação nao localizada no cedente"},
    {"84", "Titulo nao localizado na existência"},
    {"99", "Outros motivos"},
};
// Settlements (05, 06, 07, 08, 15).
const Motivos kLiquidacao = {
    {"01", "Liquidação Normal"},
    {"02", "Liquidação por Conta"},
    {"03", "Liquidação por Saldo"},
    {"04", "Liquidação com Cheque a Compensar"},
    {"07", "Liquidação na Apresentação"},
    {"09", "Liquidação em Cartório"},
};
// Write-offs (09, 10, 20).
const Motivos kBaixa = {
    {"00", "Solicitada pelo Cliente"},
    {"15", "Por protesto do título"},
    {"18", "Por alteração da Carteira"},
    {"19", "Por débito automática"},
    {"31", "Por liquidação anterior do título"},
    {"32", "Por habilitação em processo"},
    {"33", "Incobrável por Nosso Intermédio"},
    {"34", "Por estar transferido para créditos em liquidação"},
    {"46", "Por alteração do código do cedente"},
    {"47", "Por alteração da variação"},
    {"51", "Por acerto"},
    {"90", "Automática"},
};
// Transfers between portfolios (72).
const Motivos kTransferencia = {
    {"00", "Transferencia de titulo de Cobrança Simples para Descontada"},
    {"52", "Reembolso de titulo Vendor ou Descontado"},
};

// Maps an occurrence to the motive table it uses. Several occurrences share one table: 5, 6, 7, 8
// and 15 all point at kLiquidacao, so "01" gives "Liquidação Normal" under each of them.
const std::map<int, const Motivos*>& motivosBrasil() {
    // Built on the first call, from pointers to the namespace-scope tables defined above.
    static const std::map<int, const Motivos*> t = {
        {2, &kEntrada},     {3, &kRecusa},  {5, &kLiquidacao}, {6, &kLiquidacao},
        {7, &kLiquidacao},  {8, &kLiquidacao}, {15, &kLiquidacao}, {9, &kBaixa},
        {10, &kBaixa},      {20, &kBaixa},  {72, &kTransferencia},
    };
    return t;
}

using D = DetalheRetorno;

// The Banco do Brasil detail record (types 1 and 7 read alike). The company's
// own number (39–63) is also what the account lookup gets as identification.
const std::vector<CampoRetorno> kDetalheBrasil = {
    {23, 30, Conversao::Numero, &D::numeroConta},
    {39, 63, Conversao::Texto, &D::seuNumero},
    {39, 63, Conversao::Texto, &D::identificacaoEmpresa},
    {39, 48, Conversao::Numero, &D::chaveConta},
    {49, 63, Conversao::Numero, &D::chaveTitulo},
    {64, 80, Conversao::Texto, &D::nossoNumero},
    {81, 81, Conversao::Numero, Coluna{"TIPO_COBRANCA1"}},
    {82, 82, Conversao::Numero, Coluna{"TIPO_COBRANCA2"}},
    {87, 88, Conversao::Texto, &D::motivos},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {176, 181, Conversao::Texto, &D::dataCreditoTexto},
    {189, 201, Conversao::Valor, &D::valorDespesa},
    {254, 266, Conversao::Valor, &D::valorPago},
    {395, 400, Conversao::Numero, &D::linha},
};

// The fund's record: account number, own number and nosso número start one
// position earlier; it has no collection types and no motives.
const std::vector<CampoRetorno> kDetalheFidcsExodus = {
    {18, 28, Conversao::Numero, &D::numeroConta},
    {38, 62, Conversao::Texto, &D::seuNumero},
    {38, 62, Conversao::Texto, &D::identificacaoEmpresa},
    {38, 47, Conversao::Numero, &D::chaveConta},
    {48, 62, Conversao::Numero, &D::chaveTitulo},
    {63, 77, Conversao::Texto, &D::nossoNumero},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {176, 181, Conversao::Texto, &D::dataCreditoTexto},
    {189, 201, Conversao::Valor, &D::valorDespesa},
    {254, 266, Conversao::Valor, &D::valorPago},
    {395, 400, Conversao::Numero, &D::linha},
};

// Banco do Brasil details arrive as type "1" or type "7", and both are read with the same
// positions.
bool detalheTipo1ou7(std::string_view registro) {
    // Only the first position is compared, so a record whose first character is "7" counts
    // regardless of what follows.
    const std::string tipo = CampoTexto(registro, {1, 1});
    return tipo == "1" || tipo == "7";
}

// FIDCS EXODUS accepts only type "1", so its type "7" records are not read as details.
bool detalheTipo1(std::string_view registro) { return CampoTexto(registro, {1, 1}) == "1"; }

// The header (type "02") carries the credit date used on pledged collection.
void cabecalhoBrasil(std::string_view registro, EstadoImportacao& e) {
    // Only a record starting "02" stores a date, from 95–100; a later such record overwrites it.
    if (CampoTexto(registro, {1, 2}) == "02") e.dataCreditoCabecalho = CampoTexto(registro, {95, 100});
}

// The motive field is 87–88, two characters, and each code is looked up under the record's own
// occurrence.
std::string motivosBrasilDe(const DetalheRetorno& d) {
    return MotivosSeparaAntes(d.motivos,
                              [&](const std::string& codigo) { return TextoMotivoBrasil(d.ocorrencia, codigo); });
}

// Gives empty text for every record; the fund's record has no motive field.
std::string semMotivos(const DetalheRetorno&) { return {}; }

// Unlike the Bradesco family, this layout sets no le444 and no settlement list, so both stay at
// the LayoutRetorno defaults.
LayoutRetorno brasil() {
    LayoutRetorno l;
    l.nome = "brasil";
    l.nomeExport = "ex_importa_retorno_cobranca_brasil";
    l.fimMensagemArquivo = "o Banco do Brasil.";
    l.fimMensagemLayout = "o Banco do Brasil.";
    // All four bank entries are 1.
    l.bancos = {1, 1, 1, 1};
    l.detalhe = kDetalheBrasil;
    l.ehDetalhe = detalheTipo1ou7;
    l.cabecalho = cabecalhoBrasil;
    // Same value as the Caixa layouts; Bradesco's layouts leave this field at its default.
    l.limpaCodigoEmpresaBanco = false;
    // The exported DataCreditoBrasil is wired in here, so the fund inherits it unchanged.
    l.dataCredito = DataCreditoBrasil;
    l.motivoRejeicao = motivosBrasilDe;
    return l;
}

// Starts from a copy of brasil(), so it keeps the header reader at 95–100, the credit-date rule,
// the bank numbers and the file message "o Banco do Brasil.".
LayoutRetorno fidcsExodus() {
    LayoutRetorno l = brasil();
    l.nome = "fidcs_exodus";
    l.nomeExport = "ex_importa_retorno_cobranca_fidcs_exodus";
    l.fimMensagemLayout = "a Factoring FIDCS EXODUS.";
    // Swaps in the record whose fields sit one position to the left and that has no
    // collection-type or motive columns.
    l.detalhe = kDetalheFidcsExodus;
    l.ehDetalhe = detalheTipo1;
    l.copiaDataOperacao = false;
    l.motivoRejeicao = semMotivos;
    // Lists seventeen occurrences. The base layout sets no settlement list, so this list belongs
    // to the fund only.
    l.listaLiquidacao = std::vector<int>{1, 2, 3, 4, 5, 6, 32, 33, 67, 68, 69, 77, 79, 80, 82, 83, 84};
    return l;
}

}  // namespace

// Looks the occurrence up as an int, then checks that the conversion lost nothing.
std::string TextoMotivoBrasil(double ocorrencia, const std::string& codigo) {
    const auto& t = motivosBrasil();
    const auto o = t.find(static_cast<int>(ocorrencia));
    // A value with a fraction is refused. For example, 2.0 finds key 2 and kEntrada, but 2.5 also
    // converts to 2 and fails the check, giving "". An occurrence with no table, such as 4, gives
    // "" too.
    if (o == t.end() || static_cast<double>(o->first) != ocorrencia) return {};
    // Codes must match the stored two-character strings exactly, so "1" does not find "01".
    const auto c = o->second->find(codigo);
    return c == o->second->end() ? std::string() : c->second;
}

// The 176–181 date is parsed first because it is both the ordinary answer and the last fallback on
// pledged collection.
std::optional<DateTime> DataCreditoBrasil(const DetalheRetorno& d, const EstadoImportacao& e) {
    const auto credito = DataDDMMYY(d.dataCreditoTexto, e.anoReferencia);
    // Any cobrancaCaucionada other than 1 returns this value, even when it holds no date.
    if (e.cobrancaCaucionada != 1) return credito;
    // Pledged collection is credited on the day of the occurrence, or on the
    // header's date when the record has none.
    if (d.dataMovimento) return d.dataMovimento;
    // Pledged order: the occurrence date, then the header's 95–100 date, then the 176–181 value
    // computed at the top.
    if (auto cabecalho = DataDDMMYY(e.dataCreditoCabecalho, e.anoReferencia)) return cabecalho;
    return credito;
}

// Registers two layouts, the bank's first and then the fund's.
void RegistraFamiliaBrasil(std::vector<LayoutRetorno>& layouts) {
    layouts.push_back(brasil());
    layouts.push_back(fidcsExodus());
}

}  // namespace cob::retorno
