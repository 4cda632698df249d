// CNAB 400 return, Sicredi. The file says which account it belongs to (in
// its trailer) before any record is read: the import asks before it takes a
// file of another account than the screen's, limits the title searches to that
// account, and gives every record that account's number. Tariff debits
// (occurrence 28) are not titles' movements and are left out.
#include <map>
#include <string>

#include "core/format_settings.h"
#include "core/ui.h"
#include "core/utf8.h"
#include "core/win1252.h"
#include "retorno/conversoes.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"
#include "retorno/lookups.h"

namespace cob::retorno {

namespace {

using D = DetalheRetorno;

// Stored in every bank slot and passed to both account searches in contaDoArquivo.
constexpr double kSicredi = 748;

// The motive codes, the same whatever the occurrence.
const std::map<std::string, std::string>& motivosSicredi() {
    // The keys mix numeric two-digit codes, letter-digit pairs and the single letters "A" and "D".
    // Lookups are exact, so each code must come in already separated and trimmed.
    static const std::map<std::string, std::string> t = {
        {"01", "Código do banco inválido"},
        {"02", "Código do registro detalhe inválido"},
        {"03", "Código da ocorrência inválido"},
        {"04", "Código de ocorrência não permitida para a carteira"},
        {"05", "Código de ocorrência não numérico"},
        {"07", "Cooperativa/agência/conta/dígito inválidos"},
        {"08", "Nosso número inválido"},
        {"09", "Nosso número duplicado"},
        {"10", "Carteira inválida"},
        {"14", "Título protestado"},
        {"15", "Cooperativa/carteira/agência/conta/nosso número inválidos"},
        {"16", "Data de vencimento inválida"},
        {"17", "Data de vencimento anterior à data de emissão"},
        {"18", "Vencimento fora do prazo de operação"},
        {"20", "Valor do título inválido"},
        {"21", "Espécie do título inválida"},
        {"22", "Espécie não permitida para a carteira"},
        {"24", "Data de emissão inválida"},
        {"29", "Valor do desconto maior/igual ao valor do título"},
        {"31", "Concessão de desconto - existe desconto anterior"},
        {"33", "Valor do abatimento inválido"},
        {"34", "Valor do abatimento maior/igual ao valor do título"},
        {"36", "Concessão de abatimento - existe abatimento anterior"},
        {"38", "Prazo para protesto inválido"},
        {"39", "Pedido para protesto não permitido para o título"},
        {"40", "Título com ordem de protesto emitida"},
        {"41", "Pedido cancelamento/sustação sem instrução de protesto"},
        {"44", "Cooperativa de crédito/agência beneficiária não prevista"},
        {"45", "Nome do pagador inválido"},
        {"46", "Tipo/número de inscrição do pagador inválidos"},
        {"47", "Endereço do pagador não informado"},
        {"48", "CEP irregular"},
        {"49", "Número de Inscrição do pagador/avalista inválido"},
        {"50", "Pagador/avalista não informado"},
        {"60", "Movimento para título não cadastrado"},
        {"63", "Entrada para título já cadastrado"},
        {"A", "Aceito"},
        {"D", "Desprezado"},
        {"A1", "Praça do pagador não cadastrada."},
        {"A2", "Tipo de cobrança do título divergente com a praça do pagador."},
        {"A3", "Cooperativa/agência depositária divergente: atualiza o cadastro de praças da Coop./agência beneficiária"},
        {"A4", "Beneficiário não cadastrado ou possui CGC/CIC inválido"},
        {"A5", "Pagador não cadastrado"},
        {"A6", "Data da instrução/ocorrência inválida"},
        {"A7", "Ocorrência não pode ser comandada"},
        {"A8", "Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
        {"B4", "Tipo de moeda inválido"},
        {"B5", "Tipo de desconto/juros inválido"},
        {"B6", "Mensagem padrão não cadastrada"},
        {"B7", "Seu número inválido"},
        {"B8", "Percentual de multa inválido"},
        {"B9", "Valor ou percentual de juros inválido"},
        {"C1", "Data limite para concessão de desconto inválida"},
        {"C2", "Aceite do título inválido"},
        {"C3", "Campo alterado na instrução “31 – alteração de outros dados” inválido"},
        {"C4", "Título ainda não foi confirmado pela centralizadora"},
        {"C5", "Título rejeitado pela centralizadora"},
        {"C6", "Título já liquidado"},
        {"C7", "Título já baixado"},
        {"C8", "Existe mesma instrução pendente de confirmação para este título"},
        {"C9", "Instrução prévia de concessão de abatimento não existe ou não confirmada"},
        {"D1", "Título dentro do prazo de vencimento (em dia)"},
        {"D2", "Espécie de documento não permite protesto de título"},
        {"D3", "Título possui instrução de baixa pendente de confirmação"},
        {"D4", "Quantidade de mensagens padrão excede o limite permitido"},
        {"D5", "Quantidade inválida no pedido de bloquetospré-impressos da cobrança sem registro"},
        {"D6", "Tipo de impressão inválida para cobrança sem registro"},
        {"D7", "Cidade ou Estado do pagador não informado"},
        {"D8", "Seqüência para composição do nosso número do ano atual esgotada"},
        {"D9", "Registro mensagem para título não cadastrado"},
        {"E2", "Registro complementar ao cadastro do título da cobrança com e sem registro não cadastrado"},
        {"E3", "Tipo de postagem inválido, diferente de S, N e branco"},
        {"E4", "Pedido de bloquetospré-impressos"},
        {"E5", "Confirmação/rejeição para pedidos de bloquetos não cadastrado"},
        {"E6", "Pagador/avalista não cadastrado"},
        {"E7", "Informação para atualização do valor do título para protesto inválido"},
        {"E8", "Tipo de impressão inválido, diferente de A, B e branco"},
        {"E9", "Código do pagador do título divergente com o código da cooperativa de crédito"},
        {"F1", "Liquidado no sistema do cliente"},
        {"F2", "Baixado no sistema do cliente"},
        {"F3", "Instrução inválida, este título está caucionado/descontado"},
        {"F4", "Instrução fixa com caracteres inválidos"},
        {"F6", "Nosso número / número da parcela fora de seqüência – total de parcelas inválido"},
        {"F7", "Falta de comprovante de prestação de serviço"},
        {"F8", "Nome do beneficiário incompleto / incorreto."},
        {"F9", "CNPJ / CPF incompatível com o nome do pagador / Sacador Avalista"},
        {"G1", "CNPJ / CPF do pagador Incompatível com a espécie"},
        {"G2", "Título aceito: sem a assinatura do pagador"},
        {"G3", "Título aceito: rasurado ou rasgado"},
        {"G4", "Título aceito: falta título (cooperativa/ag. beneficiária deverá enviá-lo)"},
        {"G5", "Praça de pagamento incompatível com o endereço"},
        {"G6", "Título aceito: sem endosso ou beneficiário irregular"},
        {"G7", "Título aceito: valor por extenso diferente do valor numérico"},
        {"G8", "Saldo maior que o valor do título"},
        {"G9", "Tipo de endosso inválido"},
        {"H1", "Nome do pagador incompleto / Incorreto"},
        {"H2", "Sustação judicial"},
        {"H3", "Pagador não encontrado"},
        {"H4", "Alteração de carteira"},
        {"H5", "Recebimento de liquidação fora da rede Sicredi – VLB Inferior – Via Compensação"},
        {"H6", "Recebimento de liquidação fora da rede Sicredi – VLB Superior – Via Compensação"},
        {"H7", "Espécie de documento necessita beneficiário ou avalista PJ"},
        {"H8", "Recebimento de liquidação fora da rede Sicredi – Contingência Via Compe"},
        {"H9", "Dados do título não conferem com disquete"},
        {"I1", "Pagador e Sacador Avalista são a mesma pessoa"},
        {"I2", "Aguardar um dia útil após o vencimento para protestar"},
        {"I3", "Data do vencimento rasurada"},
        {"I4", "Vencimento – extenso não confere com número"},
        {"I5", "Falta data de vencimento no título"},
        {"I6", "DM/DMI sem comprovante autenticado ou declaração"},
        {"I7", "Comprovante ilegível para conferência e microfilmagem"},
        {"I8", "Nome solicitado não confere com emitente ou pagador"},
        {"I9", "Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
        {"J1", "Endereço do pagador igual ao do pagador ou do portador"},
        {"J2", "Endereço do apresentante incompleto ou não informado"},
        {"J3", "Rua/número inexistente no endereço"},
        {"J4", "Falta endosso do favorecido para o apresentante"},
        {"J5", "Data da emissão rasurada "},
        {"J6", "Falta assinatura do pagador no título"},
        {"J7", "Nome do apresentante não informado/incompleto/incorreto "},
        {"J8", "Erro de preenchimento do titulo"},
        {"J9", "Titulo com direito de regresso vencido"},
        {"K1", "Titulo apresentado em duplicidade"},
        {"K2", "Titulo já protestado"},
        {"K3", "Letra de cambio vencida – falta aceite do pagador"},
        {"K4", "Falta declaração de saldo assinada no título"},
        {"K5", "Contrato de cambio – Falta conta gráfica"},
        {"K6", "Ausência do documento físico"},
        {"K7", "Pagador falecido"},
        {"K8", "Pagador apresentou quitação do título"},
        {"K9", "Título de outra jurisdição territorial"},
        {"L1", "Título com emissão anterior a concordata do pagador"},
        {"L2", "Pagador consta na lista de falência"},
        {"L3", "Apresentante não aceita publicação de edital"},
        {"L4", "Dados do Pagador em Branco ou inválido"},
        {"L5", "Código do Pagador na agência beneficiária está duplicado"},
        {"M1", "Reconhecimento da dívida pelo pagador"},
        {"M2", "Não reconhecimento da dívida pelo pagador"},
        {"X1", "Regularização centralizadora – Rede Sicredi"},
        {"X2", "Regularização centralizadora – Compensação"},
        {"X3", "Regularização centralizadora – Banco correspondente"},
        {"X4", "Regularização centralizadora - VLB Inferior - via compensação"},
        {"X5", "Regularização centralizadora - VLB Superior - via compensação"},
        {"X0", "Pago com cheque"},
        {"X6", "Pago com cheque – bloqueado 24 horas"},
        {"X7", "Pago com cheque – bloqueado 48 horas"},
        {"X8", "Pago com cheque – bloqueado 72 horas"},
        {"X9", "Pago com cheque – bloqueado 96 horas"},
        {"XA", "Pago com cheque – bloqueado 120 horas"},
        {"XB", "Pago com cheque – bloqueado 144 horas"},
    };
    return t;
}

// The code-to-text callback given to MotivosSeparaAntes. A code absent from the table yields an
// empty string rather than an error.
std::string textoMotivo(const std::string& codigo) {
    const auto& t = motivosSicredi();
    const auto c = t.find(codigo);
    return c == t.end() ? std::string() : c->second;
}

// The detail record, as the bank's manual lists it.
const std::vector<CampoRetorno> kDetalheSicredi = {
    {48, 62, Conversao::Texto, &D::nossoNumero},
    {109, 110, Conversao::Numero, &D::ocorrencia},
    {111, 116, Conversao::Data6, &D::dataMovimento},
    {117, 126, Conversao::Texto, &D::seuNumero},
    {117, 126, Conversao::Numero, &D::chaveTitulo},
    {176, 188, Conversao::Valor, &D::valorDespesa},
    {241, 253, Conversao::Valor, Coluna{"VALOR_DESCONTO"}},
    {254, 266, Conversao::Valor, &D::valorPago},
    {319, 328, Conversao::Texto, &D::motivos},
    {329, 336, Conversao::Texto, &D::dataCreditoTexto},
    {395, 400, Conversao::Numero, &D::linha},
};

// A detail record, unless it is a tariff debit.
bool detalheSicredi(std::string_view registro) {
    // Both tests read raw positions before any field is converted. For example, a record with "1"
    // at position 1 and "28" at 109–110 returns false and is skipped, while a trailer ("9") fails
    // the first test.
    return CampoTexto(registro, {1, 1}) == "1" && CampoTexto(registro, {109, 110}) != "28";
}

// The account of the file is the one its (last) trailer names. A file of an
// account other than the screen's is imported only when the user says so.
bool contaDoArquivo(ContextoImportacao& ctx, EstadoImportacao& estado) {
    // Runs before any detail is read. The account number and key it stores in estado feed
    // completaDetalhe and localizaTitulo.
    ServicosRetorno& servicos = ctx.servicos();
    double numero = 0;
    {
        // The reader lives only in this block, so it ends with the scan, before the account
        // searches run and before the import reads the file again.
        Win1252Reader leitor(ctx.arquivoImportado());
        // Every record is scanned. Each one that starts with "9" overwrites numero with positions
        // 6–10, so the last trailer wins. A file with no trailer leaves numero at 0, and that 0 is
        // what gets searched.
        while (auto registro = leitor.readLine())
            if (CampoTexto(*registro, {1, 1}) == "9") numero = CampoNumero(*registro, {6, 10});
    }
    double chave = 0;
    // First search: the account by its number for this bank. If it is not found, chave is left as
    // the 0 set above.
    servicos.BuscaRetornoCobrancaConta(kSicredi, numero, chave);
    bool continua = true;
    const double tela = ctx.seqConta();
    // When the first search already gives the screen's account, there is no second search and no
    // question.
    if (chave != tela) {
        // The number may name the account by its number or its assignor code.
        double original = 0, caucionada = 0;
        // Cleared so that a key left over from the first search cannot count as a match of the
        // second.
        chave = 0;
        // Second search: the same number, passed both as a value and as formatted text, so that an
        // account registered under that code can also match.
        servicos.LocalizaChaveConta(kSicredi, numero, formatNumber(numero), 0, chave, original, caucionada, 0);
        // Only when both searches miss the screen's account is the user asked, and only a Yes lets
        // the file go on.
        if (chave != tela)
            continua = servicos.ExibeMensagem("Conta Corrente Selecionada na Tela diferente de Conta Corrente do "
                                              "Arquivo que esta: " +
                                                  formatNumber(numero) + "! Deseja Continuar?",
                                              TtipoMensagem::confirmacao) == AnsYes;
    }
    // Stored even when the user refuses. The key may be 0, or may differ from the screen's
    // account, when the user accepted a mismatch.
    estado.numeroContaArquivo = numero;
    estado.chaveContaArquivo = chave;
    return continua;
}

// The amount received comes net of the bank's tariff, which is added back; the
// records carry no account of their own, so each is looked up by the file's.
void completaDetalhe(D& d, std::string_view, const EstadoImportacao& estado) {
    // A positive tariff is added back. For example, valorPago 98.50 with valorDespesa 1.50 becomes
    // 100.00; a zero or negative tariff leaves valorPago as it is.
    if (d.valorDespesa > 0) d.valorPago += d.valorDespesa;
    // Depends on contaDoArquivo having run first; without it the number would be whatever estado
    // held before.
    d.numeroConta = estado.numeroContaArquivo;
    // The records carry no company field; "0" is written in its place, and limpaCodigoEmpresaBanco
    // is off for this layout.
    d.identificacaoEmpresa = "0";
}

// Within the file's account: by title key and the whole nosso número, then by
// its first eight characters (the number without its check digit).
double localizaTitulo(ServicosRetorno& servicos, double banco, const D& d, std::string_view registro,
                      const EstadoImportacao& estado) {
    // First try: title key plus the whole trimmed nosso número from positions 48–62, restricted to
    // the file's account key.
    double titulo = servicos.LocalizaSequencialTitulo(banco, d.chaveTitulo, d.nossoNumero, estado.chaveContaArquivo);
    // A result of 0 means not found. The second try passes 0 as the title key and the raw
    // positions 48–55 taken from the record, not the trimmed field.
    if (titulo == 0)
        titulo = servicos.LocalizaSequencialTitulo(banco, 0, CampoTexto(registro, {48, 55}), estado.chaveContaArquivo);
    return titulo;
}

// YYYYMMDD.
std::optional<DateTime> dataCredito(const D& d, const EstadoImportacao&) {
    // Positions 329–336 in the order YYYYMMDD: characters 7–8 become the day, 5–6 the month and
    // 1–4 the year. They are joined as DD/MM/YYYY for parseShortDate.
    const std::string& t = d.dataCreditoTexto;
    // An empty field gives no credit date; there is no fallback to another date.
    if (t.empty()) return std::nullopt;
    return DateTime::parseShortDate(midChars(t, 7, 2) + "/" + midChars(t, 5, 2) + "/" + leftChars(t, 4));
}

// The ten characters at 319–328 go to MotivosSeparaAntes, with textoMotivo turning each code into
// its text.
std::string motivos(const D& d) { return MotivosSeparaAntes(d.motivos, textoMotivo); }

// Set up field by field rather than through a shared helper, because this layout plugs into every
// hook: preparing the file, completing each detail, searching for titles, the credit date and the
// motives.
LayoutRetorno sicredi() {
    LayoutRetorno l;
    l.nome = "sicredi";
    l.nomeExport = "ex_importa_retorno_cobranca_sicredi";
    l.fimMensagemArquivo = "o Banco Sicredi.";
    l.fimMensagemLayout = "o Sicredi.";
    l.bancos = {kSicredi, kSicredi, kSicredi, kSicredi};
    l.detalhe = kDetalheSicredi;
    l.ehDetalhe = detalheSicredi;
    // Keeps the fixed "0" that completaDetalhe puts in the company identification.
    l.limpaCodigoEmpresaBanco = false;
    l.copiaDataOperacao = false;
    // The only layout in this family that reads the whole file before its details.
    l.preparaArquivo = contaDoArquivo;
    l.completaDetalhe = completaDetalhe;
    l.localizaTitulo = localizaTitulo;
    l.dataCredito = dataCredito;
    l.motivoRejeicao = motivos;
    return l;
}

}  // namespace

// Adds the single Sicredi layout after those already in the vector.
void RegistraFamiliaSicredi(std::vector<LayoutRetorno>& layouts) { layouts.push_back(sicredi()); }

}  // namespace cob::retorno
