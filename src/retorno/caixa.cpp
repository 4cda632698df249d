// CNAB 400 return, Caixa. The detail records do not say which account they
// belong to: the header does, so it is read before any detail (the last header
// of the file wins), and each detail starts its account search from the
// account the detail before it was found in.
#include "retorno/caixa.h"

#include <map>

#include "core/utf8.h"
#include "retorno/conversoes.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno {

namespace {

// Stored as a double because it fills the four bank entries of each Caixa layout.
constexpr double kCaixa = 104;

// A single flat table, not split by occurrence, so a code reads the same under any occurrence.
const std::map<std::string, std::string>& motivosCaixa() {
    static const std::map<std::string, std::string> t = {
        {"01", "Movimento sem Beneficiário Correspondente"},
        {"02", "Movimento sem Título Correspondente"},
        {"08", "Movimento para título já com movimentação no dia"},
        {"09", "Nosso Número não pertence ao Beneficiário"},
        {"10", "Inclusão de título já existente na base"},
        {"12", "Movimento duplicado"},
        {"13", "Entrada Inválida para Cobrança Caucionada (Beneficiário não possui conta Caução)"},
        {"20", "CEP do Pagador não encontrado (não foi possível a determinação da Agência Cobradora para o título)"},
        {"21", "Agência cobradora não encontrada (agência designada para cobradora não cadastrada no sistema)"},
        {"22", "Agência Beneficiário não encontrada (Agência do Beneficiário não cadastrada no sistema)"},
        {"45", "Data de Vencimento com prazo superior ao limite"},
        {"49", "Movimento inválido para título Baixado/Liquidado"},
        {"50", "Movimento inválido para título enviado a Cartório"},
        {"54", "Faixa de CEP da Agência Cobradora não abrange CEP do Pagador"},
        {"55", "Título já com opção de Devolução"},
        {"56", "Processo de Protesto em andamento"},
        {"57", "Título já com opção de Protesto"},
        {"58", "Processo de devolução em andamento"},
        {"59", "Novo prazo p/ Protesto/Devolução inválido"},
        {"76", "Alteração do prazo de protesto inválida"},
        {"77", "Alteração do prazo de devolução inválida"},
        {"81", "CEP do Pagador inválido"},
        {"82", "CNPJ/CPF do Pagador inválido (dígito não confere)"},
        {"83", "Número do Documento (seu número) inválido"},
        {"84", "Protesto inválido para título sem Número do documento (seu número)"},
    };
    return t;
}

using D = DetalheRetorno;

// The detail record; only the company identification differs between the two
// versions.
std::vector<CampoRetorno> detalheCaixa(CampoRetorno identificacao) {
    // The company identification is placed first. There are no account-number or account-key
    // readings, because contaDoArquivo fills both from the header state.
    return {
        identificacao,
        {57, 73, Conversao::Texto, &D::nossoNumero},
        {80, 82, Conversao::Texto, &D::motivos},
        {109, 110, Conversao::Numero, &D::ocorrencia},
        {111, 116, Conversao::Data6, &D::dataMovimento},
        {117, 126, Conversao::Texto, &D::seuNumero},
        {117, 126, Conversao::Numero, &D::chaveTitulo},
        {176, 188, Conversao::Valor, &D::valorDespesa},
        {241, 253, Conversao::Valor, Coluna{"VALOR_DESCONTO"}},
        {254, 266, Conversao::Valor, &D::valorPago},
        {294, 299, Conversao::Texto, &D::dataCreditoTexto},
        {395, 400, Conversao::Numero, &D::linha},
    };
}

// Compares only the first position of the record with the given type.
bool registroTipo(std::string_view registro, const char* tipo) { return CampoTexto(registro, {1, 1}) == tipo; }

// The header gives the account number of every detail; a new header starts
// the account search afresh.
std::function<void(std::string_view, EstadoImportacao&)> cabecalhoConta(PosicaoCampo conta) {
    // The account position is captured by value, so "caixa" and "caixav2" each keep their own.
    return [conta](std::string_view registro, EstadoImportacao& e) {
        // Every record except type "0" leaves the stored account and previous key untouched.
        if (!registroTipo(registro, "0")) return;
        // Resetting the previous key to 0 makes the first detail after each header search without
        // a starting account.
        e.chaveContaAnterior = 0;
        // This number is copied into every following detail until the next header replaces it.
        e.numeroContaArquivo = CampoNumero(registro, conta);
    };
}

// Each detail gets the latest header's account number and, as chaveConta, whatever
// chaveContaAnterior holds at that moment, which is 0 right after a header.
void contaDoArquivo(D& d, std::string_view, const EstadoImportacao& e) {
    d.numeroConta = e.numeroContaArquivo;
    d.chaveConta = e.chaveContaAnterior;
}

// Uses only 294–299; unlike Bradesco and Banco do Brasil, there is no header date or
// pledged-collection fallback.
std::optional<DateTime> dataCreditoCaixa(const D& d, const EstadoImportacao& e) {
    return DataDDMMYY(d.dataCreditoTexto, e.anoReferencia);
}

// The motive field is 80–82, three characters, split by MotivosCaixa.
std::string motivosCaixaDe(const D& d) { return MotivosCaixa(d.motivos); }

// Shared builder for both versions. Only the name, the identification reading and the header's
// account position differ.
LayoutRetorno caixa(const char* nome, CampoRetorno identificacao, PosicaoCampo conta) {
    LayoutRetorno l;
    l.nome = nome;
    l.nomeExport = std::string("ex_importa_retorno_cobranca_") + nome;
    l.fimMensagemArquivo = "o Banco Caixa.";
    l.fimMensagemLayout = "o banco Caixa.";
    l.bancos = {kCaixa, kCaixa, kCaixa, kCaixa};
    l.limpaCodigoEmpresaBanco = false;
    l.detalhe = detalheCaixa(identificacao);
    // Only type "1" records are details; type "0" goes to the header reader.
    l.ehDetalhe = [](std::string_view r) { return registroTipo(r, "1"); };
    l.cabecalho = cabecalhoConta(conta);
    // Needed because the details carry no account of their own and depend on the header state.
    l.cabecalhoAntes = true;
    l.completaDetalhe = contaDoArquivo;
    l.dataCredito = dataCreditoCaixa;
    l.motivoRejeicao = motivosCaixaDe;
    return l;
}

}  // namespace

// Plain lookup in the flat table; an unknown code gives "".
std::string TextoMotivoCaixa(const std::string& codigo) {
    const auto& t = motivosCaixa();
    const auto c = t.find(codigo);
    return c == t.end() ? std::string() : c->second;
}

std::string MotivosCaixa(std::string_view campo) {
    // A blank field trims to empty, so the loop never runs and the result is "".
    std::string resto = trim(campo);
    std::string texto;
    while (!resto.empty()) {
        // Takes the field in groups of up to three characters.
        const std::string grupo = leftChars(resto, 3);
        // Erases exactly what was taken, so the remaining text shrinks on each pass.
        resto.erase(0, grupo.size());
        const std::string codigo = trim(midChars(grupo, 2, 2));
        // A blank code is skipped without adding a separator.
        if (codigo.empty()) continue;
        // The separator is added before each non-blank code after the first, even when that code
        // has no text in the table.
        if (!texto.empty()) texto += ", ";
        texto += TextoMotivoCaixa(codigo);
    }
    return texto;
}

// Registers two layouts. "caixa" reads the identification at 22–27 and the header account at 6–10,
// and turns off copiaDataOperacao. "caixav2" reads 21–27 and 31–37, and keeps the default
// copiaDataOperacao.
void RegistraFamiliaCaixa(std::vector<LayoutRetorno>& layouts) {
    {
        auto l = caixa("caixa", {22, 27, Conversao::Texto, &D::identificacaoEmpresa}, {6, 10});
        l.copiaDataOperacao = false;
        layouts.push_back(std::move(l));
    }
    layouts.push_back(caixa("caixav2", {21, 27, Conversao::Texto, &D::identificacaoEmpresa}, {31, 37}));
}

}  // namespace cob::retorno
