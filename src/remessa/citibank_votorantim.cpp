// CNAB 400 remittance, Citibank (bank 745) and Banco Votorantim (bank 655).
// The two manuals open the header alike and keep most detail fields in the
// same order, but Votorantim has no bank-number block where Citibank has it
// (63–107) and everything after it moves, so each layout has tables of its
// own. One detail per row, numbered by the row's SEQUENCIAL_LINHA; the
// trailer takes TOTAL_LINHAS of the first row.
#include <memory>

#include "core/texto.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"

namespace cob::remessa {

namespace {

// Appends the parts in the order given and checks nothing, so callers must pass them in ascending
// position order, each part starting where the previous one ended.
Tabela juntos(std::initializer_list<std::vector<Campo>> partes) {
    Tabela t;
    for (const auto& p : partes) t.insert(t.end(), p.begin(), p.end());
    return t;
}

// Header positions 1–26, the same for both banks.
const std::vector<Campo>& aberturaCabecalho() {
    // Built once, on the first call, and shared by both headers; juntos copies its fields into
    // each header table, so those tables do not depend on this vector afterwards.
    static const std::vector<Campo> v = {
        {1, 1, '9', literal("0")},
        {2, 2, '9', literal("1")},
        {3, 9, 'X', literal("REMESSA")},
        {10, 11, '9', literal("01")},
        {12, 26, 'X', literal("COBRANCA       ")},
    };
    // The 15-character literal fills positions 12–26 exactly, so both headers carry the same
    // opening 26 characters.
    return v;
}

// Returns a fresh field on each call for positions 47–76. The name is cut to 30 characters,
// upper-cased and space-padded to 30, then fold is applied.
Campo nomeEmpresa() { return {47, 76, 'X', coluna("NOME_EMPRESA", {primeiros(30), upper, S(30), fold})}; }

// Shared by both banks. Positions 395–400 read TOTAL_LINHAS from the current row, not from a
// running count. That is why the layout's trailer callback moves back to the first row before
// writing this table.
const Tabela& trailer() {
    static const Tabela t = {
        {1, 1, '9', literal("9")},
        {2, 394, 'X', brancos()},
        {395, 400, '9', coluna("TOTAL_LINHAS", {Z(6)})},
    };
    return t;
}

// The plain function pointer is captured by value, so the test runs again for each row written. It
// returns the first code when the test holds and the second otherwise.
Fonte seEntao(bool (*teste)(const Contexto&), const char* sim, const char* nao) {
    return funcao([teste, sim, nao](const Contexto& c) { return std::string(teste(c) ? sim : nao); });
}

// ---------------------------------------------------------------------------
// Citibank.

// The company code: the company's identification at the bank and the wallet,
// taken from the first row for the whole file (the bank knows the file by it).
std::string codigoEmpresaCitibank(const Linha& l) {
    // Two widths of 17 and 3 give exactly 20 characters. This matches the 20-position
    // CODIGO_EMPRESA fields at 27–46 of the header and 18–37 of the detail.
    return FormataCampo(l.texto("IDENTIFICACAO_EMPRESA_COBRANCA"), 'N', 17) +
           FormataCampo(l.texto("CARTEIRA_IMPRESSAO"), 'N', 3);
}

// Positions 27–46 read CODIGO_EMPRESA from the remittance's values rather than from a row column.
// The layout's header callback stores that value just before writing this table, so writing the
// table any other way leaves the field without it.
const Tabela& cabecalhoCitibank() {
    static const Tabela t = juntos({
        aberturaCabecalho(),
        {
            {27, 46, '9', valor("CODIGO_EMPRESA", {N(20)})},
            nomeEmpresa(),
            {77, 94, 'X', literal("745CITIBANK       ")},
            {95, 100, '9', coluna("DATA_REMESSA", {Z(6)})},
            {101, 105, '9', literal("01600")},
            {106, 108, 'X', literal("BPI")},
            {109, 394, 'X', brancos()},
            {395, 400, '9', literal("000001")},
        },
    });
    return t;
}

// Only the trade bill ("DM") has a species code of its own at Citibank; the
// service bill ("DMI") and every other species go as 00.
bool duplicataMercantil(const Contexto& c) { return c.linha.texto("ESPECIE_BOLETO") == "DM"; }
// Only the value 1 counts as the company printing. It picks species 07 at positions 148–149 of the
// detail; 0 or any other value gives 01.
bool empresaImprime(const Contexto& c) { return c.linha.numero("IMPRIME_BOLETO") == 1; }

// Positions 18–37 repeat CODIGO_EMPRESA stored at header time, so every detail carries the first
// row's code. Positions 63–64 come from the species test: "DM" gives 02. Positions 395–400 take
// each row's own SEQUENCIAL_LINHA, so no counter is passed when the table is written.
const Tabela& detalheCitibank() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        {18, 37, '9', valor("CODIGO_EMPRESA", {N(20)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 64, '9', seEntao(duplicataMercantil, "02", "00")},
        {65, 76, '9', coluna("NOSSO_NUMERO", {primeiros(12), upper, Z(12)})},
        {77, 82, 'X', brancos()},
        {83, 88, '9', literal("000000")},
        {89, 101, '9', zeros()},
        {102, 107, 'X', brancos()},
        {108, 108, '9', coluna("TIPO_COBRANCA", {Z(1)})},
        {109, 110, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {111, 120, 'X', coluna("NUMERO_TITULO", {primeiros(10), upper, S(10)})},
        {121, 126, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {127, 139, '9', coluna("VALOR", {Z(13)})},
        {140, 142, '9', literal("745")},
        {143, 147, '9', literal("00000")},
        {148, 149, '9', seEntao(empresaImprime, "07", "01")},
        {150, 150, 'X', coluna("ACEITE_COBRANCA", {primeiros(1), upper, S(1)})},
        {151, 156, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {157, 158, '9', coluna("INSTRUCAO_1", {N(2)})},
        {159, 160, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {161, 173, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {174, 179, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {180, 192, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {193, 205, '9', zeros()},
        {206, 218, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {219, 220, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {221, 234, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {235, 274, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {275, 314, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {315, 326, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {327, 334, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {335, 349, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {350, 351, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {352, 393, 'X', brancos()},
        {394, 394, '9', coluna("MOEDA", {Z(1)})},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// Votorantim.

const Tabela& cabecalhoVotorantim() {
    // No company code is written here: positions 27–46 stay blank. The 23-character bank literal
    // fills 77–99, which pushes the remittance date to 100–105, and the file tag CL001 sits at
    // 390–394.
    static const Tabela t = juntos({
        aberturaCabecalho(),
        {
            {27, 46, 'X', brancos()},
            nomeEmpresa(),
            {77, 99, 'X', literal("655BANCO VOTORANTIM S/A")},
            {100, 105, '9', coluna("DATA_REMESSA", {Z(6)})},
            {106, 389, 'X', brancos()},
            {390, 394, 'X', literal("CL001")},
            {395, 400, '9', literal("000001")},
        },
    });
    return t;
}

// A title to protest carries the protest instruction (81) as its second one.
bool protesta(const Contexto& c) { return c.linha.numero("DIAS_PROTESTO") >= 1; }

// The due date is written twice, at 88–93 and again at 369–374. The first instruction at 124–125
// is always 05. The second instruction comes from protesta: DIAS_PROTESTO 0 gives 05, while 5
// gives 81, and those days also go to 375–376.
const Tabela& detalheVotorantim() {
    static const Tabela t = {
        {1, 1, '9', literal("1")},
        {2, 3, '9', coluna("TIPO_INSCRICAO_EMPRESA", {Z(2)})},
        {4, 17, 'X', coluna("INSCRICAO_EMPRESA", {S(14)})},
        {18, 29, 'X', brancos()},
        {30, 37, 'X', coluna("CODIGO_EMPRESA_BANCO", {S(8)})},
        {38, 62, 'X', coluna("SEU_NUMERO", {primeiros(25), upper, S(25)})},
        {63, 72, '9', coluna("NOSSO_NUMERO", {primeiros(10), upper, Z(10)})},
        {73, 75, '9', coluna("CARTEIRA_IMPRESSAO", {Z(3)})},
        {76, 77, '9', coluna("CODIGO_INSTRUCAO_COBRANCA", {Z(2)})},
        {78, 87, 'X', coluna("NUMERO_TITULO", {primeiros(10), S(10)})},
        {88, 93, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {94, 106, '9', coluna("VALOR", {Z(13)})},
        {107, 109, '9', literal("655")},
        {110, 114, '9', literal("00001")},
        {115, 116, '9', literal("01")},
        {117, 117, 'X', coluna("ACEITE_COBRANCA", {primeiros(1), upper, S(1)})},
        {118, 123, '9', coluna("DATA_EMISSAO", {Z(6)})},
        {124, 125, '9', literal("05")},
        {126, 127, '9', seEntao(protesta, "81", "05")},
        {128, 137, 'X', brancos()},
        {138, 150, '9', coluna("VALOR_MORA_DIARIA", {Z(13)})},
        {151, 156, '9', coluna("DATA_DESCONTO", {Z(6)})},
        {157, 169, '9', coluna("VALOR_DESCONTO", {Z(13)})},
        {170, 182, '9', literal("0000000000000")},
        {183, 195, '9', coluna("VALOR_ABATIMENTO", {Z(13)})},
        {196, 197, '9', coluna("TIPO_INSCRICAO_CLIENTE", {Z(2)})},
        {198, 211, '9', coluna("CPF_CNPJ_CLIENTE", {Z(14)})},
        {212, 251, 'X', coluna("RAZAO_SOCIAL_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {252, 291, 'X', coluna("ENDERECO_CLIENTE", {primeiros(40), upper, S(40), fold})},
        {292, 303, 'X', coluna("BAIRRO_CLIENTE", {primeiros(12), upper, S(12), fold})},
        {304, 311, '9', coluna("CEP_CLIENTE", {Z(8)})},
        {312, 326, 'X', coluna("CIDADE_CLIENTE", {primeiros(15), upper, S(15), fold})},
        {327, 328, 'X', coluna("UF_CLIENTE", {primeiros(2), upper, S(2), fold})},
        {329, 368, 'X', brancos()},
        {369, 374, '9', coluna("DATA_VENCIMENTO", {Z(6)})},
        {375, 376, '9', coluna("DIAS_PROTESTO", {Z(2)})},
        {377, 377, '9', coluna("MOEDA", {Z(1)})},
        {378, 394, 'X', brancos()},
        {395, 400, '9', coluna("SEQUENCIAL_LINHA", {Z(6)})},
    };
    return t;
}

// ---------------------------------------------------------------------------
// The generators.

struct Banco {
    std::string nome;
    std::string fraseBanco;
    // References to the function-local static tables. These stay valid for the whole run, so
    // copies of a Banco can hold them.
    const Tabela& cabecalho;
    const Tabela& detalhe;
    // Left at its default of false by Votorantim's initializer, so that bank's header callback
    // never sets CODIGO_EMPRESA.
    bool codigoEmpresa = false;  // Citibank's company code, from the first row
};

// Each callback captures the shared pointer, which keeps the Banco alive for as long as the
// generator holds the layout.
LayoutRemessa layoutDe(std::shared_ptr<const Banco> b) {
    LayoutRemessa layout;
    layout.indices = {1};
    layout.fraseBanco = b->fraseBanco;
    layout.cabecalho = [b](Remessa& r) {
        // Must come before escreve, because the Citibank header and every later detail read this
        // value. It is computed from whichever row is current when the header is written.
        if (b->codigoEmpresa) r.valores["CODIGO_EMPRESA"] = codigoEmpresaCitibank(r.linha);
        r.escreve(b->cabecalho);
    };
    // No sequence argument is passed, because both detail tables number themselves from
    // SEQUENCIAL_LINHA.
    layout.detalhe = [b](Remessa& r) { r.escreve(b->detalhe); };
    layout.trailer = [](Remessa& r) {
        // Without this, TOTAL_LINHAS would come from whichever row was current last.
        r.primeiraLinha();
        r.escreve(trailer());
    };
    return layout;
}

}  // namespace

std::vector<Gerador> geradoresCitibankVotorantim() {
    // Citibank's entry sets codigoEmpresa to true; Votorantim's omits it. The generators come out
    // in this array order.
    const Banco bancos[] = {
        {"citibank", "o Banco CitiBank", cabecalhoCitibank(), detalheCitibank(), true},
        {"votorantim", "o Banco Votorantim", cabecalhoVotorantim(), detalheVotorantim()},
    };
    std::vector<Gerador> v;
    for (const Banco& banco : bancos) {
        // Copies the entry. Its reference members keep pointing at the same static tables.
        auto b = std::make_shared<const Banco>(banco);
        Gerador g = geradorDoLayout(b->nome, layoutDe(b));
        // Both banks list their own header and detail with the shared trailer, each 400 characters
        // wide.
        g.tabelas = {{"cabeçalho", b->cabecalho, 400}, {"detalhe", b->detalhe, 400}, {"trailer", trailer(), 400}};
        v.push_back(std::move(g));
    }
    return v;
}

}  // namespace cob::remessa
