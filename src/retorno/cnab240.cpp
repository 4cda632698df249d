// CNAB 240 return: the generic reading for whatever bank the return belongs
// to (with the positions of the bank's profile), and Sicoob's, which reads the same segments
// with choice 0 and a CNAB 400 file of its own with choice 1. Every title comes
// as a segment T (identification, occurrence), which starts its row, and a
// segment U (dates, amounts), which completes it.
#include <string>

#include "core/format_settings.h"
#include "core/utf8.h"
#include "retorno/conversoes.h"
#include "retorno/layout_retorno.h"
#include "retorno/perfil_banco.h"

namespace cob::retorno {

namespace {

using D = DetalheRetorno;

constexpr double kSicoob = 756;

bool registroTipo(std::string_view registro, const char* tipo) { return CampoBruto(registro, {8, 8}) == tipo; }
bool segmentoT(std::string_view r) { return registroTipo(r, "3") && CampoBruto(r, {14, 14}) == "T"; }
// A segment U, or any other that follows a T (a Y is read like a U).
bool outroSegmento(std::string_view r) { return registroTipo(r, "3") && CampoBruto(r, {14, 14}) != "T"; }

// Segment T; the account number and the nosso número are where the bank and
// the choice put them.
struct PosicoesT {
    PosicaoCampo conta, nossoNumero;
};

std::vector<CampoRetorno> segmentoTCampos(PosicoesT p) {
    return {
        {16, 17, Conversao::Numero, &D::ocorrencia},
        {p.conta.inicio, p.conta.fim, Conversao::Numero, &D::numeroConta},
        {p.nossoNumero.inicio, p.nossoNumero.fim, Conversao::Texto, &D::nossoNumero},
        {106, 130, Conversao::Texto, &D::seuNumero},
        {106, 130, Conversao::Texto, &D::identificacaoEmpresa},
        {106, 115, Conversao::Numero, &D::chaveConta},
        {116, 130, Conversao::Numero, &D::chaveTitulo},
    };
}

const std::vector<CampoRetorno> kSegmentoU = {
    {78, 92, Conversao::Valor, &D::valorPago},
    {108, 122, Conversao::Valor, &D::valorDespesa},
    {138, 145, Conversao::Data8, &D::dataMovimento},
    {146, 153, Conversao::Texto, &D::dataCreditoTexto},
};

std::vector<TipoRegistro> segmentos(PosicoesT t, std::vector<int> liquidaT, std::vector<int> liquidaU) {
    return {
        {"segmento T", segmentoT, segmentoTCampos(t), PapelRegistro::Titulo, std::move(liquidaT)},
        {"segmento U", outroSegmento, kSegmentoU, PapelRegistro::Complemento, std::move(liquidaU)},
    };
}

// The batch header carries the credit date for the titles after it.
void cabecalhoLote(std::string_view registro, EstadoImportacao& e) {
    if (trim(CampoBruto(registro, {8, 8})) == "1") e.dataCreditoCabecalho = CampoTexto(registro, {200, 207});
}

// The credit date of the record; on pledged collection the occurrence date,
// or else the header's credit date where there is one that converts.
std::optional<DateTime> dataCreditoCaucionada(std::optional<DateTime> credito, const D& d, const EstadoImportacao& e,
                                              const char* semData, bool oitoDigitos) {
    if (e.cobrancaCaucionada != 1) return credito;
    if (d.dataMovimento) return d.dataMovimento;
    if (e.dataCreditoCabecalho == semData) return credito;
    const auto cabecalho =
        oitoDigitos ? DataDDMMYYYY(e.dataCreditoCabecalho) : DataDDMMYY(e.dataCreditoCabecalho, e.anoReferencia);
    return cabecalho ? cabecalho : credito;
}

std::optional<DateTime> dataCredito240(const D& d, const EstadoImportacao& e) {
    return dataCreditoCaucionada(DataDDMMYYYY(d.dataCreditoTexto), d, e, "00000000", true);
}

std::optional<DateTime> dataCredito400(const D& d, const EstadoImportacao& e) {
    return dataCreditoCaucionada(DataDDMMYY(d.dataCreditoTexto, e.anoReferencia), d, e, "000000", false);
}

// The common ground of both routines' CNAB 240 reading.
LayoutRetorno base240(const char* nome) {
    LayoutRetorno l;
    l.nome = nome;
    l.nomeExport = std::string("ex_importa_retorno_cobranca_") + nome;
    l.outrasEscolhas = {0};
    l.avisaCnab240 = false;
    l.larguraRegistro = 240;
    l.linhaContada = true;
    l.copiaDataOperacao = false;
    l.limpaCodigoEmpresaBanco = false;
    l.cabecalho = cabecalhoLote;
    l.dataCredito = dataCredito240;
    return l;
}

LayoutRetorno generico() {
    LayoutRetorno l = base240("cnab240");
    l.bancoDoRetorno = true;
    l.especializa = [](LayoutRetorno& l, double banco, int escolha) {
        const Cnab240Banco& b = PerfilDoBanco(banco).cnab240;
        l.fimMensagemArquivo = "o Banco " + formatNumber(banco) + ".";
        PosicoesT t{b.conta, b.nossoNumero};
        if (escolha == 1) t.nossoNumero = {47, 57};
        l.registros = segmentos(t, b.liquidacaoSegmentoT, {6, 9, 17, 25});
    };
    return l;
}

// Sicoob's CNAB 400 detail record.
const std::vector<CampoRetorno> kDetalheSicoob400 = {
    {32, 37, Conversao::Numero, &D::numeroConta},
    {38, 62, Conversao::Texto, &D::seuNumero},
    {38, 62, Conversao::Texto, &D::identificacaoEmpresa},
    {38, 47, Conversao::Numero, &D::chaveConta},
    {48, 62, Conversao::Numero, &D::chaveTitulo},
    {63, 73, Conversao::Texto, &D::nossoNumero},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {176, 181, Conversao::Texto, &D::dataCreditoTexto},
    {189, 201, Conversao::Valor, &D::valorDespesa},
    {254, 266, Conversao::Valor, &D::valorPago},
    {395, 400, Conversao::Numero, &D::linha},
};

LayoutRetorno sicoob() {
    LayoutRetorno l = base240("sicoob");
    l.fimMensagemArquivo = "o Banco do Sicoob.";
    l.bancos = {kSicoob, kSicoob, kSicoob, kSicoob};
    l.especializa = [](LayoutRetorno& l, double, int escolha) {
        if (escolha == 0) {
            l.registros = segmentos({{24, 35}, {38, 57}}, {6, 9, 17}, {6, 9, 17});
            return;
        }
        l.larguraRegistro = 400;
        l.linhaContada = false;
        l.registros.clear();
        l.detalhe = kDetalheSicoob400;
        l.ehDetalhe = [](std::string_view r) { return CampoTexto(r, {1, 1}) == "1"; };
        l.cabecalho = [](std::string_view r, EstadoImportacao& e) {
            if (CampoTexto(r, {1, 2}) == "02") e.dataCreditoCabecalho = CampoTexto(r, {95, 100});
        };
        l.dataCredito = dataCredito400;
    };
    return l;
}

}  // namespace

void RegistraFamiliaCnab240(std::vector<LayoutRetorno>& layouts) {
    layouts.push_back(generico());
    layouts.push_back(sicoob());
}

}  // namespace cob::retorno
