// CNAB 400 return of Santander (bank 033), with the routine of its former
// Banespa portfolio, and of Safra (bank 422), with its first version: two
// layouts, each read by two routines. None carries a value from the header.
#include <algorithm>
#include <map>
#include <string>

#include "retorno/conversoes.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno {

namespace {

using D = DetalheRetorno;

// Santander and Banespa share this code, so only the layout name, the messages and the detail
// fields tell those two layouts apart.
constexpr double kSantander = 33;
// Used by both Safra layouts, "safra" and "safrav1".
constexpr double kSafra = 422;

// Safra's rejection motives: one three-digit code per record.
const std::map<std::string, std::string>& motivosSafra() {
    // A function-local static, built on the first call and shared afterwards. The lookup is an
    // exact match on the three-character field, so a code with spaces or fewer digits finds
    // nothing.
    static const std::map<std::string, std::string> t = {
        {"001", "MOEDA INVÁLIDA"},
        {"002", "MOEDA INVÁLIDA PARA CARTEIRA"},
        {"003", "CARTEIRA 3 INVÁLIDA PARA TIPO DE MOEDA"},
        {"004", "TIPO DE IOF. INVÁLIDO PARA COBRANÇA DE SEGUROS"},
        {"005", "TIPO DE IOF. INVÁLIDO PARA VALOR DE IOF (SEGUROS)"},
        {"006", "VALOR DE IOF INVÁLIDO (SEGUROS)"},
        {"007", "CEP NÃO CORRESPONDE UF"},
        {"008", "VALOR JUROS MAIOR QUE 5% DO VALOR DO TÍTULO"},
        {"009", "USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANCA EXPRESS"},
        {"010", "SEU NUMERO - NÃO NUMÉRICO PARA CHEQUE"},
        {"011", "NÚMERO FORA DA FAIXA"},
        {"012", "DE CIDADE INEXISTENTE"},
        {"013", "FORA DE FAIXA DA CIDADE"},
        {"014", "INVALIDO PARA CEP DA CIDADE"},
        {"015", "ZERADO"},
        {"016", "NÃO CONSTA NA TABELA SAFRA"},
        {"017", "NÃO CONSTA TABELA BCO. CORRESPONDENTE"},
        {"018", "DO CHEQUE NÃO NÚMERICO"},
        {"019", "IMPRATICÁVEL"},
        {"020", "INSTRUÇÃO DE COBRANÇA INVALIDA"},
        {"021", "INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
        {"022", "INSTR. ( 10 ) E TERCEIRA INSTR. INVALIDA"},
        {"023", "INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
        {"024", "VERIFICADOR  C1 INVÁLIDO"},
        {"025", "VERIFICADOR  C2 INVÁLIDO"},
        {"026", "DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO"},
        {"027", "INVÁLIDA PARA O CLIENTE"},
        {"028", "NÚMERO NÃO NUMÉRICO OU ZERADO"},
        {"029", "NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
        {"030", "DO ABATIMENTO NÃO NUMÉRICO OU ZERADO"},
        {"031", "NÚMERO EM BRANCO"},
        {"032", "DA CARTEIRA INVÁLIDO"},
        {"033", "VERIFICADOR C3 INVÁLIDO"},
        {"034", "DO TÍTULO INVÁLIDO"},
        {"035", "DE MOVIMENTO INVÁLIDA"},
        {"036", "DE EMISSÃO INVÁLIDA"},
        {"037", "DE VENCIMENTO INVÁLIDA"},
        {"038", "INVÁLIDA"},
        {"039", "INVÁLIDA PARA O CLIENTE"},
        {"040", "NÃO CADASTRADA NO BANCO"},
        {"041", "DE ACEITE INVÁLIDO"},
        {"042", "DE TÍTULO INVÁLIDO"},
        {"043", "DE COBRANÇA INVÁLIDA"},
        {"044", "DO TÍTULO NÃO NUMÉRICO OU ZERADO"},
        {"045", "DATA  DE OPERAÇÃO INVALIDA"},
        {"046", "DE JUROS NÃO NUMÉRICO OU ZERADO"},
        {"047", "LIMITE PARA DESCONTO INVÁLIDA"},
        {"048", "DO DESCONTO INVÁLIDO"},
        {"049", "IOF. NÃO NUMÉRICO OU ZERADO (SEGUROS)"},
        {"050", "COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)"},
        {"051", "DE INSCRIÇÃO DO SACADO INVÁLIDO"},
        {"052", "DE INSCRIÇÃO / NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
        {"053", "DE INSCRIÇÃO DO SACADO NÃO NUMÉRICO OU DÍGITO ERRADO"},
        {"054", "DO SACADO EM BRANCO"},
        {"055", "DO SACADO EM BRANCO"},
        {"056", "NAO RECADASTRADO"},
        {"057", "BLOQUEADO"},
        {"058", "DE CARTÓRIO INVÁLIDO"},
        {"059", "DO SACADO INVÁLIDO"},
        {"060", "ENDEREÇO DIVERGEM DO CORREIO"},
        {"061", "INSTRUÇÃO AGENDADA PARA AGÊNCIA"},
        {"062", "INVÁLIDA PARA A CARTEIRA"},
        {"063", "NÃO PREVISTO"},
        {"064", "INEXISTENTE  (TFC)"},
        {"065", "JÁ EXISTENTE PARA O TÍTULO"},
        {"066", "JÁ EXISTE       (TFC)"},
        {"067", "DE VENCIMENTO INVÁLIDA PARA PROTESTO"},
        {"068", "DO SACADO NÃO CONSTA NA TABELA"},
        {"069", "NÃO ATENDIDA PELO SERVIÇO CARTÓRIO"},
        {"070", "INVÁLIDA"},
        {"071", "NÃO CADASTRADO"},
        {"072", "JÁ EXISTE      (COB)"},
        {"073", "OPERAÇÃO NÃO NUMÉRICA OU ZERADA  (VENDOR)"},
        {"074", "FORA DE SEQÜÊNCIA"},
        {"075", "DE OPERAÇÃO ZERADA   (VENDOR)"},
        {"076", "NÃO NUMÉRICA OU INVÁLIDA  (VENDOR)"},
        {"077", "NEGOCIADA NÃO NUMÉRICA OU ZERADA  (VENDOR)"},
        {"078", "INEXISTENTE    (COB)"},
        {"079", "NÃO CONCLUIDA"},
        {"080", "JÁ CADASTRADO"},
        {"081", "NÃO DESCONTADO"},
        {"082", "NÃO PREVISTO"},
        {"083", "ALTERAÇÃO DE VENCIMENTO INVÁLIDA"},
        {"084", "IGUAL AO CADASTRO DE EXISTÊNCIA DO COB"},
        {"085", "OPERAÇÃO COM PCB INVÁLIDO  ( OPERAÇÃO INVÁLIDA P/ CARTEIRA )"},
        {"086", "MAIOR QUE VALOR DO TÍTULO"},
        {"087", "DE CARTÓRIO INVÁLIDA"},
        {"088", "NÃO PREVISTO"},
        {"089", "DE DATA DE PROTESTO INVÁLIDA"},
        {"090", "DE VENDOR INVALIDO"},
        {"091", "CTO INVALIDA"},
        {"092", "DE OPERAÇÃO CTO INVÁLIDA"},
        {"093", "DE TÍTULO DE OUTRA AGÊNCIA"},
        {"094", "TÍTULO COBRANÇA DIRETA INVÁLIDA"},
        {"095", "TÍTULO COBRANÇA DIRETA INVÁLIDA"},
        {"096", "DO TÍTULO INVÁLIDO"},
        {"097", "INVÁLIDA PARA BANCO CORRESPONDENTE"},
        {"098", "DO TFC DIVERGEM DA PCB DO COB"},
        {"099", "DE TERCEIRA  MOEDA INVÁLIDA"},
    };
    return t;
}

// Positions are 1-based. Only a record whose first character is "1" is read as a detail; every
// other record, header or trailer alike, is skipped without reading any field.
bool detalheTipo1(std::string_view registro) { return CampoTexto(registro, {1, 1}) == "1"; }

// The Santander detail record. The company identification is kept on the
// row as well as used to find the account.
const std::vector<CampoRetorno> kDetalheSantander = {
    {18, 37, Conversao::Texto, Coluna{"IDENTIFICACAO_EMPRESA"}},
    {18, 37, Conversao::Texto, &D::identificacaoEmpresa},
    {22, 29, Conversao::Numero, &D::numeroConta},
    {38, 62, Conversao::Texto, &D::seuNumero},
    {38, 47, Conversao::Numero, &D::chaveConta},
    {48, 62, Conversao::Numero, &D::chaveTitulo},
    {63, 70, Conversao::Texto, &D::nossoNumero},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {176, 188, Conversao::Valor, &D::valorDespesa},
    {189, 201, Conversao::SomaValor, &D::valorDespesa},
    {254, 266, Conversao::Valor, &D::valorPago},
    {296, 301, Conversao::Texto, &D::dataCreditoTexto},
    {395, 400, Conversao::Numero, &D::linha},
};

// The Banespa portfolio's records give no account number to search by.
std::vector<CampoRetorno> detalheBanespa() { return DerivaLeituras(kDetalheSantander, {}, {{&D::numeroConta}}); }

// The Safra detail record: a shorter identification, kept only for the
// account search, and one motive code.
const std::vector<CampoRetorno> kDetalheSafra = {
    {18, 31, Conversao::Texto, &D::identificacaoEmpresa},
    {38, 62, Conversao::Texto, &D::seuNumero},
    {38, 47, Conversao::Numero, &D::chaveConta},
    {48, 62, Conversao::Numero, &D::chaveTitulo},
    {63, 70, Conversao::Texto, &D::nossoNumero},
    {105, 107, Conversao::Texto, &D::motivos},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {176, 188, Conversao::Valor, &D::valorDespesa},
    {189, 201, Conversao::SomaValor, &D::valorDespesa},
    {254, 266, Conversao::Valor, &D::valorPago},
    {296, 301, Conversao::Texto, &D::dataCreditoTexto},
    {395, 400, Conversao::Numero, &D::linha},
};

// The credit date of the record alone: no header date, no pledged-collection rule.
std::optional<DateTime> dataCreditoDoRegistro(const D& d, const EstadoImportacao& e) {
    // Reads positions 296–301 as DDMMYY and takes the century from the import's reference year. It
    // never falls back to a header date, because none of these layouts reads the header.
    return DataDDMMYY(d.dataCreditoTexto, e.anoReferencia);
}

// Santander keeps the occurrence date as a date-time value: a record without
// one gets the zero date (30/12/1899), not null.
Variant dataOperacaoSantander(const D& d) { return Variant(d.dataMovimento.value_or(DateTime())); }

// Gives the rejection text for the row's single motive code.
std::string motivoSafra(const D& d) {
    // The field is already trimmed; "000" is the bank's "no motive".
    if (d.motivos.empty() || d.motivos == "000") return {};
    // The lookup is exact on the trimmed code, so "1" or "01" do not match "001".
    const auto& t = motivosSafra();
    const auto m = t.find(d.motivos);
    // A code missing from the table gives an empty text, the same result as "000" or an empty
    // field.
    return m == t.end() ? std::string() : m->second;
}

// Builds what all four layouts share: the same code in every bank slot, the type-1 detail test and
// the record-only credit date. The name also forms the export name, so "safrav1" gives
// "ex_importa_retorno_cobranca_safrav1". The callers then add the detail fields and any rule of
// their own.
LayoutRetorno cnab400(const char* nome, const char* fimArquivo, const char* fimLayout, double banco) {
    LayoutRetorno l;
    l.nome = nome;
    l.nomeExport = std::string("ex_importa_retorno_cobranca_") + nome;
    l.fimMensagemArquivo = fimArquivo;
    l.fimMensagemLayout = fimLayout;
    l.bancos = {banco, banco, banco, banco};
    l.ehDetalhe = detalheTipo1;
    l.dataCredito = dataCreditoDoRegistro;
    return l;
}

LayoutRetorno santander() {
    // Santander keeps copiaDataOperacao at its default and supplies its own operation date.
    auto l = cnab400("santander", "o Banco Santander.", "o Santander.", kSantander);
    l.detalhe = kDetalheSantander;
    l.dataOperacao = dataOperacaoSantander;
    return l;
}

LayoutRetorno banespa() {
    // Banespa uses the Santander fields, minus the account number, and the same bank code.
    auto l = cnab400("banespa", "o Banco Santander Banespa.", "o Santander Banespa.", kSantander);
    l.detalhe = detalheBanespa();
    // Unlike Santander, Banespa does not copy the occurrence date into the operation date.
    l.copiaDataOperacao = false;
    // Only Banespa sets listaLiquidacao; the other three layouts leave it at its default.
    l.listaLiquidacao = std::vector<int>{6, 7, 8, 15};
    return l;
}

// The two Safra variants differ only in their name and in copiaDataOperacao; both use the same
// fields and the same motive lookup.
LayoutRetorno safra(const char* nome, bool copiaDataOperacao) {
    auto l = cnab400(nome, "o Banco Safra.", "o Safra.", kSafra);
    l.detalhe = kDetalheSafra;
    l.copiaDataOperacao = copiaDataOperacao;
    l.motivoRejeicao = motivoSafra;
    return l;
}

}  // namespace

// Appends four layouts in a fixed order after whatever the vector already holds. A second call
// would add all four again as duplicates.
void RegistraFamiliaSantanderSafra(std::vector<LayoutRetorno>& layouts) {
    layouts.push_back(santander());
    layouts.push_back(banespa());
    layouts.push_back(safra("safra", false));
    // Version 1 also keeps the occurrence date as the operation date.
    layouts.push_back(safra("safrav1", true));
}

}  // namespace cob::retorno
