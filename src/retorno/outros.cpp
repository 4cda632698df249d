// CNAB 400 returns of the banks, funds and factoring companies that have no
// family of their own: twenty-seven routines over one record layout. Each is
// a row of differences from that layout (bank codes, positions, the columns
// it fills, the credit-date rule, the motive table and how its texts are
// joined, the settlement rule); hooks only where a routine has an algorithm
// of its own. No value is carried from a header record in these layouts.
#include <algorithm>
#include <string>

#include "core/format_settings.h"
#include "core/utf8.h"
#include "retorno/conversoes.h"
#include "retorno/layout_retorno.h"
#include "retorno/lookups.h"
#include "retorno/motivos.h"

namespace cob::retorno {

namespace {

using D = DetalheRetorno;
using C = Conversao;

// The record every routine reads unless its row says otherwise: the company's
// own number (the remittance writes the account key in 10 digits and the
// title key in 15), occurrence, occurrence date, expenses, amount paid and the
// record's number.
const std::vector<CampoRetorno> kComum = {
    {38, 62, C::Texto, &D::seuNumero},
    {38, 47, C::Numero, &D::chaveConta},
    {48, 62, C::Numero, &D::chaveTitulo},
    {109, 110, C::Numero, &D::ocorrencia},
    {111, 116, C::Data6, &D::dataMovimento},
    {111, 116, C::Texto, &D::dataOcorrenciaTexto},
    {176, 188, C::Valor, &D::valorDespesa},
    {254, 266, C::Valor, &D::valorPago},
    {395, 400, C::Numero, &D::linha},
};

enum class Credito {
    Campo,                 // the routine's own credit-date field
    Ocorrencia,            // the occurrence date (DATA_MOVIMENTO)
    Caucionada,            // the occurrence date on pledged collection, else the own field
    OcorrenciaLiquidacao,  // the occurrence date for the settling occurrences 6, 7 and 8 only
};

// Codes of a motive field turned into text by a table.
struct RegraMotivos {
    const TabelaMotivos& (*tabela)() = nullptr;
    Juncao juncao = Juncao::Adiciona;
    int tamanhoCodigo = 2;
    std::size_t limite = 0;  // characters kept of the text (0: all)
};

// What one routine changes in the common layout.
struct Diferencas {
    const char* nome;
    const char* fimArquivo;  // closing words of the file-name warning
    const char* fimLayout;   // closing words of the layout warning
    BancosLayout bancos;     // file check, title lookup, account lookup, settlement
    // The fields of the routine: each replaces the common field with the same
    // destination and conversion, or is read besides them. The motive field
    // and the routine's own credit-date field are among them.
    std::vector<CampoRetorno> campos;
    std::vector<LeituraOmitida> semCampos = {};  // common fields the routine does not read
    Credito credito = Credito::Campo;
    RegraMotivos motivos = {};
    std::optional<std::vector<int>> liquidacao = std::nullopt;  // fixed settlement list
    std::string tiposDetalhe = "1";  // the record types read as details
    bool copiaDataOperacao = false;  // DATA_OPERACAO := DATA_MOVIMENTO
    bool bancoDoRetorno = false;     // the bank codes are the return's bank
    bool localizaTitulo = true;      // false: the title key of the file is stored as it is
    bool localizaConta = true;
    const char* identificacaoFixa = nullptr;  // what the account lookup gets as identification
    const char* segundaFraseArquivo = nullptr;

    // The algorithms of their own.
    std::function<std::string(const D&)> motivoRejeicao = nullptr;
    std::function<void(D&, std::string_view)> completa = nullptr;
    std::function<double(ServicosRetorno&, double, D&, std::string_view)> titulo = nullptr;
};

std::optional<DateTime> dataCredito(Credito regra, const D& d, const EstadoImportacao& e) {
    switch (regra) {
    case Credito::Campo: return DataDDMMYY(d.dataCreditoTexto, e.anoReferencia);
    case Credito::Ocorrencia: return d.dataMovimento;
    case Credito::Caucionada:
        return DataDDMMYY(e.cobrancaCaucionada == 1 ? d.dataOcorrenciaTexto : d.dataCreditoTexto, e.anoReferencia);
    case Credito::OcorrenciaLiquidacao:
        if (d.ocorrencia == 6 || d.ocorrencia == 7 || d.ocorrencia == 8) return d.dataMovimento;
        return std::nullopt;
    }
    return std::nullopt;
}

LayoutRetorno layoutDe(const Diferencas& r) {
    LayoutRetorno l;
    l.nome = r.nome;
    l.nomeExport = std::string("ex_importa_retorno_cobranca_") + r.nome;
    l.fimMensagemArquivo = r.fimArquivo;
    if (r.segundaFraseArquivo) l.segundaFraseArquivo = r.segundaFraseArquivo;
    l.fimMensagemLayout = r.fimLayout;
    l.bancos = r.bancos;
    l.bancoDoRetorno = r.bancoDoRetorno;
    l.detalhe = DerivaLeituras(kComum, r.campos, r.semCampos);
    l.ehDetalhe = [tipos = r.tiposDetalhe](std::string_view registro) {
        const std::string tipo = CampoTexto(registro, {1, 1});
        return tipo.size() == 1 && tipos.find(tipo[0]) != std::string::npos;
    };
    l.copiaDataOperacao = r.copiaDataOperacao;
    l.listaLiquidacao = r.liquidacao;
    l.localizaConta = r.localizaConta;
    l.dataCredito = [regra = r.credito](const D& d, const EstadoImportacao& e) { return dataCredito(regra, d, e); };

    if (r.motivoRejeicao) {
        l.motivoRejeicao = r.motivoRejeicao;
    } else if (r.motivos.tabela) {
        l.motivoRejeicao = [m = r.motivos](const D& d) {
            std::string texto = JuntaMotivos(m.tabela(), m.juncao, d.ocorrencia, d.motivos, m.tamanhoCodigo);
            return m.limite ? leftChars(texto, m.limite) : texto;
        };
    } else {
        l.motivoRejeicao = [](const D&) { return std::string(); };
    }

    if (r.identificacaoFixa || r.completa) {
        l.completaDetalhe = [fixa = r.identificacaoFixa, completa = r.completa](D& d, std::string_view registro,
                                                                               const EstadoImportacao&) {
            if (fixa) d.identificacaoEmpresa = fixa;
            if (completa) completa(d, registro);
        };
    }
    if (r.titulo) {
        l.localizaTitulo = [titulo = r.titulo](ServicosRetorno& s, double banco, D& d, std::string_view registro,
                                               const EstadoImportacao&) { return titulo(s, banco, d, registro); };
    } else if (!r.localizaTitulo) {
        l.localizaTitulo = [](ServicosRetorno&, double, D& d, std::string_view, const EstadoImportacao&) {
            return d.chaveTitulo;
        };
    }
    return l;
}

// ---------------------------------------------------------------------------
// The algorithms some routines have of their own.

// Banco Rural flags its motives: a "1" at a position of the field adds that
// position's texts.
std::string motivosRural(const D& d) {
    std::string texto;
    for (const auto& [posicao, textos] : MotivosRural()) {
        if (midChars(d.motivos, static_cast<std::size_t>(posicao), 1) != "1") continue;
        for (const auto& t : textos) AdicionaMotivo(texto, t);
    }
    return texto;
}

// Banco do Nordeste flags its error codes: a "1" at position i stands for the
// code i, and the codes so named are read as any motive field.
std::string motivosNordeste(const D& d) {
    std::string codigos;
    for (int i = 1; i <= 77; ++i) {
        if (midChars(d.motivos, static_cast<std::size_t>(i), 1) != "1") continue;
        codigos += std::string(1, char('0' + i / 10)) + char('0' + i % 10);
    }
    return JuntaMotivos(MotivosNordeste(), Juncao::SeparaAntes, d.ocorrencia, codigos);
}

// Banco Paulista reports the rejection in the occurrence itself: only a
// rejected entry (03) or an occurrence of 50 and above has a text.
std::string motivosPaulista(const D& d) {
    if (d.ocorrencia != 3 && d.ocorrencia < 50) return {};
    return JuntaMotivos(MotivosPaulista(), Juncao::SeparaAntes, d.ocorrencia, d.motivos);
}

// Votorantim reads its motive field twice: as two-character codes, then as
// four-character codes, on one text.
std::string motivosVotorantim(const D& d) {
    const std::string dois = JuntaMotivos(MotivosVotorantim(), Juncao::SeparaAntes, d.ocorrencia, d.motivos, 2);
    return JuntaMotivos(MotivosVotorantimQuatro(), Juncao::SeparaAntes, d.ocorrencia, d.motivos, 4, dois);
}

// TrendBank's motive code answers only a rejection (03), a rejected write-off
// (27) or a rejected change (32).
void motivoTrendBank(D& d, std::string_view registro) {
    const std::string ocorrencia = CampoTexto(registro, {109, 110});
    if (ocorrencia != "03" && ocorrencia != "27" && ocorrencia != "32") d.motivos.clear();
}

// Sofisa's company identification is kept as the number it holds.
void identificacaoSofisa(D& d, std::string_view registro) {
    const std::string campo = CampoTexto(registro, {18, 37});
    std::string texto;
    if (!campo.empty() && std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // All digits: the number's text is the field without its leading
        // zeros (exact, where a floating-point number would round it).
        texto = campo.substr(std::min(campo.find_first_not_of('0'), campo.size() - 1));
    } else {
        texto = formatNumber(TextoNumero(campo));
    }
    d.colunas.emplace_back("IDENTIFICACAO_EMPRESA", Variant(texto));
}

// Industrial do Brasil's own nosso número (127–134) is tried first; when it
// finds no title the correspondent's (63–72, the one the record table reads)
// is. The row keeps the number that was asked last.
double tituloIndustrial(ServicosRetorno& s, double banco, D& d, std::string_view registro) {
    const std::string proprio = CampoTexto(registro, {127, 134});
    const double titulo = s.LocalizaSequencialTitulo(banco, d.chaveTitulo, proprio, 0);
    if (titulo != 0) {
        d.nossoNumero = proprio;
        return titulo;
    }
    return s.LocalizaSequencialTitulo(banco, d.chaveTitulo, d.nossoNumero, 0);
}

// Credit Partners knows its titles by the identifier it gave them (189–197),
// and else by the nosso número.
double tituloCreditPartners(ServicosRetorno& s, double banco, D& d, std::string_view registro) {
    const double titulo = s.LocalizaTituloFactoring(banco, CampoNumero(registro, {189, 197}));
    if (titulo != 0) return titulo;
    return s.LocalizaSequencialTitulo(banco, 0, d.nossoNumero, 0);
}

// ---------------------------------------------------------------------------
// The routines.

CampoRetorno nosso(PosicaoCampo p) { return {p.inicio, p.fim, C::Texto, &D::nossoNumero}; }
CampoRetorno identificacao(PosicaoCampo p) { return {p.inicio, p.fim, C::Texto, &D::identificacaoEmpresa}; }
CampoRetorno conta(PosicaoCampo p) { return {p.inicio, p.fim, C::Numero, &D::numeroConta}; }
// The credit date as DDMMYY from its first position.
CampoRetorno credito(int inicio) { return {inicio, inicio + 5, C::Texto, &D::dataCreditoTexto}; }
CampoRetorno motivo(PosicaoCampo p) { return {p.inicio, p.fim, C::Texto, &D::motivos}; }
CampoRetorno seuNumero(PosicaoCampo p) { return {p.inicio, p.fim, C::Texto, &D::seuNumero}; }
CampoRetorno texto(PosicaoCampo p, const char* coluna) { return {p.inicio, p.fim, C::Texto, Coluna{coluna}}; }
CampoRetorno numero(PosicaoCampo p, const char* coluna) { return {p.inicio, p.fim, C::Numero, Coluna{coluna}}; }
// The portfolio of 108: on the row, and what the account lookup routes by.
const CampoRetorno kCarteiraColuna = {108, 108, C::Numero, Coluna{"CARTEIRA_BANCO"}};
const CampoRetorno kCarteira = {108, 108, C::Numero, &D::carteira};
// The second expense field, added to the first.
const CampoRetorno kOutrasDespesas = {189, 201, C::SomaValor, &D::valorDespesa};

BancosLayout bancos(double codigo) { return {codigo, codigo, codigo, codigo}; }

std::vector<Diferencas> rotinas() {
    const RegraMotivos abc{MotivosAbc, Juncao::Adiciona};
    const RegraMotivos daycoval{MotivosDaycoval, Juncao::Adiciona};
    const RegraMotivos fibraV3{MotivosFibraV3, Juncao::Adiciona};
    const RegraMotivos sofisa{MotivosSofisa, Juncao::SeparaAntes};

    auto fibrav3 = [&](const char* nome) {
        return Diferencas{
            .nome = nome,
            .fimArquivo = "o Banco Fibra.",
            .fimLayout = "o Fibra.",
            .bancos = bancos(224),
            .campos = {identificacao({18, 37}), texto({18, 37}, "IDENTIFICACAO_EMPRESA"), nosso({63, 70}),
                       kCarteiraColuna, kCarteira, credito(386), motivo({378, 385})},
            .motivos = fibraV3,
            .copiaDataOperacao = true,
        };
    };
    auto sofisaV = [&](const char* nome, int fimCorrespondente) {
        return Diferencas{
            .nome = nome,
            .fimArquivo = "o Banco Sofisa.",
            .fimLayout = "o Sofisa.",
            .bancos = bancos(637),
            .campos = {identificacao({18, 37}), texto({63, fimCorrespondente}, "NOSSO_NUMERO_CORRESPONDENTE"),
                       nosso({95, 107}), kCarteiraColuna, kCarteira, credito(386), motivo({378, 385})},
            .motivos = sofisa,
            .tiposDetalhe = "178",
            .copiaDataOperacao = true,
            .completa = identificacaoSofisa,
        };
    };

    std::vector<Diferencas> v;
    v.push_back({
        .nome = "abc_brasil",
        .fimArquivo = "o Banco Abc Brasil.",
        .fimLayout = "o Abc Brasil.",
        .bancos = bancos(246),
        .campos = {identificacao({18, 37}), texto({18, 37}, "IDENTIFICACAO_EMPRESA"),
                   texto({63, 70}, "NOSSO_NUMERO_CORRESPONDENTE"), nosso({95, 107}), kCarteiraColuna, kCarteira,
                   {267, 279, C::Valor, Coluna{"VALOR_ENCARGOS"}}, credito(386), motivo({378, 385})},
        .motivos = abc,
        .copiaDataOperacao = true,
    });
    v.push_back({
        .nome = "correspondente_autbank",
        .fimArquivo = "este Banco.",
        .fimLayout = "este banco.",
        .bancos = {},
        .campos = {identificacao({18, 37}), texto({18, 37}, "IDENTIFICACAO_EMPRESA"), nosso({63, 70}),
                   {267, 279, C::Valor, Coluna{"VALOR_ENCARGOS"}}, credito(386), motivo({378, 385})},
        .motivos = abc,
        .liquidacao = std::vector<int>{6, 8},
        .bancoDoRetorno = true,
    });
    v.push_back({
        .nome = "daycoval",
        .fimArquivo = "o Banco CitiBank.",
        .fimLayout = "o CitiBank.",
        .bancos = bancos(707),
        .campos = {identificacao({18, 37}), numero({18, 37}, "CODIGO_EMPRESA_BANCO"), nosso({63, 70}),
                   motivo({378, 385})},
        .credito = Credito::Ocorrencia,
        .motivos = daycoval,
    });
    v.push_back({
        .nome = "daycoval_102018",
        .fimArquivo = "o Banco Daycoval.",
        .fimLayout = "o CitiBank.",
        .bancos = bancos(707),
        .campos = {identificacao({18, 37}), numero({18, 37}, "CODIGO_EMPRESA_BANCO"),
                   texto({63, 70}, "NOSSO_NUMERO_CORRESPONDENTE"), nosso({95, 107}), motivo({378, 385})},
        .credito = Credito::Ocorrencia,
        .motivos = daycoval,
        .copiaDataOperacao = true,
    });
    v.push_back({
        .nome = "fibra",
        .fimArquivo = "o Banco Fibra.",
        .fimLayout = "o Fibra.",
        .bancos = bancos(224),
        .campos = {identificacao({18, 29}), texto({18, 29}, "IDENTIFICACAO_EMPRESA"), nosso({63, 70}), credito(296),
                   motivo({302, 321})},
        .motivos = {MotivosFibra, Juncao::Adiciona},
    });
    v.push_back(fibrav3("fibrav3"));
    // The same routine under another unit and export.
    v.push_back(fibrav3("fibrav4"));
    v.push_back({
        .nome = "indusval",
        .fimArquivo = "o Indusval.",
        .fimLayout = "o Abc Brasil.",
        .bancos = {653, 246, 653, 653},
        // The nosso número is the account number too; the company's own
        // number gives the title key only.
        .campos = {identificacao({18, 37}), texto({18, 37}, "IDENTIFICACAO_EMPRESA"), nosso({63, 82}), conta({63, 82}),
                   {39, 62, C::Numero, &D::chaveTitulo}, credito(315), motivo({334, 335})},
        .semCampos = {{&D::chaveConta}},
        .motivos = {MotivosIndusval, Juncao::Adiciona},
    });
    v.push_back({
        .nome = "citibank",
        .fimArquivo = "o Banco CitiBank.",
        .fimLayout = "o CitiBank.",
        .bancos = bancos(745),
        .campos = {numero({18, 37}, "CODIGO_EMPRESA_BANCO"), nosso({65, 76}), kOutrasDespesas, credito(296),
                   motivo({302, 321})},
        .credito = Credito::Caucionada,
        .motivos = {MotivosCitibank, Juncao::SeparaAntes},
        .tiposDetalhe = "178",
        .localizaTitulo = false,
    });
    v.push_back({
        .nome = "unibanco",
        .fimArquivo = "o Banco Unibanco.",
        .fimLayout = "o Unibanco.",
        .bancos = bancos(409),
        .campos = {identificacao({18, 28}), nosso({63, 72}), kOutrasDespesas, credito(111), motivo({380, 385})},
        .motivos = {MotivosUnibanco, Juncao::SeparaAntes},
    });
    v.push_back({
        .nome = "pine",
        .fimArquivo = "o Banco Pine S/A.",
        .fimLayout = "o Pine S/A.",
        .bancos = bancos(643),
        .campos = {identificacao({18, 37}),
                   seuNumero({117, 126}),
                   nosso({63, 76}),
                   {189, 201, C::Valor, &D::valorDespesa},
                   credito(386),
                   motivo({302, 351})},
        .credito = Credito::Caucionada,
        .motivos = {MotivosPine, Juncao::SeparaAntes},
    });
    v.push_back({
        .nome = "rural",
        .fimArquivo = "o Banco Rural.",
        .fimLayout = "o Rural.",
        .bancos = bancos(453),
        .campos = {identificacao({18, 31}), nosso({63, 69}), credito(296), motivo({334, 394})},
        .motivoRejeicao = motivosRural,
    });
    v.push_back({
        .nome = "hsbc",
        .fimArquivo = "o Banco HSBC.",
        .fimLayout = "o HSBC.",
        .bancos = bancos(399),
        .campos = {conta({25, 35}), nosso({63, 73}), credito(111), motivo({302, 303})},
        .motivos = {MotivosHsbc, Juncao::SeparaAntes, 2, 500},
        .identificacaoFixa = "0",
    });
    v.push_back({
        .nome = "banconordeste",
        .fimArquivo = "o Banco Nordeste.",
        .fimLayout = "o Banco Nordeste",
        .bancos = bancos(4),
        .campos = {identificacao({38, 62}), conta({24, 30}), nosso({63, 70}), kOutrasDespesas, credito(296),
                   motivo({280, 356})},
        .motivoRejeicao = motivosNordeste,
    });
    // Banestes keeps no motive field the routine reads: the occurrence is
    // looked up as a code of Industrial do Brasil's table.
    v.push_back({
        .nome = "banestes",
        .fimArquivo = "o Banco Banestes.",
        .fimLayout = "o Banco Banestes.",
        .bancos = {21, 604, 604, 21},
        .campos = {identificacao({18, 37}), nosso({127, 134}), motivo({109, 110})},
        .credito = Credito::Ocorrencia,
        .motivos = {MotivosIndustrial, Juncao::SeparaAntes},
    });
    v.push_back({
        .nome = "paulista",
        .fimArquivo = "o Banco Paulista.",
        .fimLayout = "o Banco Paulista.",
        .bancos = {611, 604, 604, 611},
        .campos = {identificacao({18, 31}), seuNumero({38, 58}), {38, 45, C::Numero, &D::chaveConta},
                   {46, 58, C::Numero, &D::chaveTitulo}, nosso({59, 69}), credito(296), motivo({109, 110})},
        .copiaDataOperacao = true,
        .motivoRejeicao = motivosPaulista,
    });
    v.push_back({
        .nome = "industrial_brasil",
        .fimArquivo = "o Banco Industrial do Brasil.",
        .fimLayout = "o Banco Industrial do Brasil.",
        .bancos = bancos(604),
        .campos = {identificacao({18, 37}), nosso({63, 72}), credito(386), motivo({87, 88})},
        .motivos = {MotivosIndustrial, Juncao::SeparaAntes},
        .titulo = tituloIndustrial,
    });
    v.push_back({
        .nome = "rendimento",
        .fimArquivo = "o Banco Rendimento.",
        .fimLayout = "o Rendimento.",
        .bancos = bancos(633),
        // The record's number is read to the end of the line (nine characters).
        .campos = {identificacao({18, 37}),
                   conta({31, 36}),
                   nosso({95, 107}),
                   kOutrasDespesas,
                   credito(386),
                   motivo({378, 385}),
                   {395, 403, C::Numero, &D::linha}},
        .motivos = {MotivosRendimento, Juncao::SeparaAntes},
    });
    v.push_back(sofisaV("sofisa", 70));
    v.push_back(sofisaV("sofisa_v2", 73));
    v.push_back({
        .nome = "prosper",
        .fimArquivo = "o Banco Prosper.",
        .fimLayout = "o Prosper.",
        .bancos = bancos(638),
        .campos = {identificacao({18, 29}), numero({18, 29}, "CODIGO_EMPRESA_BANCO"), nosso({63, 74}), credito(111),
                   motivo({378, 385})},
        .motivos = {MotivosProsper, Juncao::SeparaAntes},
    });
    v.push_back({
        .nome = "cruzeirodosul",
        .fimArquivo = "o Banco Cruzeiro do Sul.",
        .fimLayout = "o Banco Cruzeiro do Sul.",
        .bancos = bancos(229),
        .campos = {identificacao({21, 37}), conta({32, 36}), seuNumero({117, 126}), nosso({63, 74})},
        .credito = Credito::OcorrenciaLiquidacao,
    });
    v.push_back({
        .nome = "bic",
        .fimArquivo = "o Banco BIC.",
        .fimLayout = "o Bic.",
        .bancos = bancos(320),
        .campos = {identificacao({18, 27}), numero({18, 27}, "CODIGO_EMPRESA_BANCO"), nosso({127, 134}),
                   motivo({135, 136}), kOutrasDespesas, credito(293)},
        .credito = Credito::Caucionada,
        .motivos = {MotivosBic, Juncao::CodigoUnico},
        .liquidacao = std::vector<int>{6, 7, 8, 15},
        .tiposDetalhe = "178",
    });
    v.push_back({
        .nome = "kobold",
        .fimArquivo = "o Banco Itaú .",
        .fimLayout = "o Kobold.",
        .bancos = bancos(341),
        .campos = {identificacao({23, 30}), {31, 40, C::Numero, &D::chaveConta}, {41, 55, C::Numero, &D::chaveTitulo},
                   nosso({63, 72}), seuNumero({139, 148}), {227, 239, C::Valor, Coluna{"VALOR_DESCONTO"}},
                   {240, 252, C::SomaValor, Coluna{"VALOR_DESCONTO"}}, {253, 265, C::Valor, &D::valorPago},
                   credito(279), motivo({302, 305})},
        .semCampos = {{&D::valorDespesa}},
        .motivos = {MotivosKobold, Juncao::CodigoUnico, 4},
        .liquidacao = std::vector<int>{6, 10, 66},
        .segundaFraseArquivo = "Verifique os prefixos e extensões de retorno, cadastrados no Banco ou na Conta.",
    });
    v.push_back({
        .nome = "votorantim",
        .fimArquivo = "o Banco Votorantim.",
        .fimLayout = "o Votorantim.",
        .bancos = bancos(655),
        .campos = {nosso({63, 72}), {101, 102, C::Numero, &D::ocorrencia}, kOutrasDespesas, credito(296),
                   motivo({367, 374})},
        .credito = Credito::Caucionada,
        .motivoRejeicao = motivosVotorantim,
    });
    v.push_back({
        .nome = "trend_bank",
        .fimArquivo = "a Factoring TrendBank.",
        .fimLayout = "a Factoring TrendBank.",
        // The account is found by its key alone: no bank to search in.
        .bancos = {237, 0, 0, 0},
        .campos = {seuNumero({31, 62}), {31, 40, C::Numero, &D::chaveConta}, {41, 55, C::Numero, &D::chaveTitulo},
                   nosso({63, 72}), {253, 265, C::Valor, &D::valorPago}, credito(279), motivo({302, 305})},
        .semCampos = {{&D::valorDespesa}},
        .credito = Credito::Caucionada,
        .motivos = {MotivosTrendBank, Juncao::CodigoUnico, 4},
        .liquidacao = std::vector<int>{6, 15, 17},
        .localizaTitulo = false,
        .identificacaoFixa = "0",
        .completa = motivoTrendBank,
    });
    v.push_back({
        .nome = "creditpartners",
        .fimArquivo = "o Banco Bradesco.",
        .fimLayout = "o Bradesco.",
        .bancos = {237, 341, 0, 0},
        .campos = {numero({24, 29}, "CODIGO_EMPRESA_BANCO"), nosso({63, 79}), texto({117, 126}, "NUMERO_TITULO"),
                   {147, 152, C::Data6, Coluna{"DATA_VENCIMENTO"}}, numero({189, 197}, "IDENTIFICADOR_TITULO_BANCO"),
                   {241, 253, C::Valor, Coluna{"VALOR_DESCONTO"}}, credito(296), motivo({378, 385})},
        .semCampos = {{&D::valorDespesa}},
        .motivos = {MotivosCreditPartners, Juncao::SeparaAntes},
        .liquidacao = std::vector<int>{5, 36, 37, 43, 72},
        .localizaConta = false,
        .titulo = tituloCreditPartners,
    });
    return v;
}

}  // namespace

void RegistraFamiliaOutros(std::vector<LayoutRetorno>& layouts) {
    for (const auto& r : rotinas()) layouts.push_back(layoutDe(r));
}

}  // namespace cob::retorno
