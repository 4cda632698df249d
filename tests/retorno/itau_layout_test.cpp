// The Itaú CNAB 400 return layout and the two banks that return in it: the
// registry, the detail record, the amount and credit-date rules, the motive
// texts, and the error-list entry of rejected instructions.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "base_retorno.h"
#include "core/errors.h"
#include "registro_builder.h"
#include "retorno/itau.h"
#include "retorno/layout_retorno.h"

namespace cob::retorno {
namespace {

using teste::layout;
using teste::registro;

// An Itaú detail record (type 1) with the fields the importers read.
struct DetalheItau {
    // Columns in the trailing comments are 1-based and inclusive. Columns 24–28 of this value,
    // "23456", are what the Itaú layout reads as the account number.
    std::string identificacao = "050100234567";                 // 18–29: agency, account 23456, DAC
    std::string usoEmpresa = "0000000004000000000000014";      // 38–62: account key 4, title key 14
    std::string nossoNumero = "00012003";                       // 63–70
    std::string ocorrencia = "06";                              // 109–110
    // Dates are DDMMYY and are completed with the reference year given to LeDetalhe, so "151226"
    // becomes 15/12/2026 when that year is 2026.
    std::string dataOcorrencia = "151226";                      // 111–116
    std::string seuNumero = "10251-1";                          // 117–126
    // Amounts carry two implied decimals: this tariff reads as 2.50, the discount as 5.00 and the
    // amount received as 97.50.
    std::string tarifa = "0000000000250";                       // 176–188
    std::string desconto = "0000000000500";                     // 241–253
    std::string recebido = "0000000009750";                     // 254–266
    std::string dataCredito = "161226";                         // 296–301
    // Eight columns hold up to four two-character motive codes. The field is empty by default, so
    // the default record yields no motive text.
    std::string motivos = "";                                   // 378–385
    // Becomes the detail's linha (2 here), the number that the LINHA column and the error list
    // report.
    std::string sequencial = "000002";                          // 395–400

    // Builds the record by placing each field at its starting column with registro. The "1" in
    // column 1 is what makes EhRegistroDetalhe accept it as a detail.
    std::string linha() const {
        return registro({{1, "1"},
                         {18, identificacao},
                         {38, usoEmpresa},
                         {63, nossoNumero},
                         {109, ocorrencia},
                         {111, dataOcorrencia},
                         {117, seuNumero},
                         {176, tarifa},
                         {241, desconto},
                         {254, recebido},
                         {296, dataCredito},
                         {378, motivos},
                         {395, sequencial}});
    }
};

// Finds a named extra column by linear search and returns a pointer into d, so the pointer is
// valid only while d lives. It returns nullptr when the layout never set that column, which the
// tests use to prove a column is absent.
const Variant* coluna(const DetalheRetorno& d, const std::string& nome) {
    for (const auto& [n, v] : d.colunas)
        if (n == nome) return &v;
    return nullptr;
}

// Each row pins one routine's whole configuration. Looking a routine up by export name must return
// the very object layout() returns, not an equal copy.
TEST(FamiliaItau, TheThreeRoutinesAreRegisteredByNameAndExportName) {
    struct Caso {
        const char* nome;
        const char* exportacao;
        double banco;
        const char* fimArquivo;
        const char* fimLayout;
        bool copiaDataOperacao;
        bool listaErros;
    } casos[] = {
        {"itau_jan00", "ex_importa_retorno_cobranca_itau_jan00", 341, "o Banco Itaú.", "o Itaú.", true, true},
        {"ubspactual", "ex_importa_retorno_cobranca_ubspactual", 208, "o Banco Ubs Pactual.", "o Ubs Pactual.", false,
         false},
        {"voiter", "ex_importa_retorno_cobranca_voiter", 653, "o Banco Itaú.", "o Voiter.", true, false},
    };
    for (const auto& c : casos) {
        const auto& l = layout(c.nome);
        EXPECT_EQ(&l, LayoutRetornoPorNome(c.exportacao)) << c.nome;
        EXPECT_EQ(l.nomeExport, c.exportacao);
        EXPECT_FALSE(l.le444) << c.nome;
        EXPECT_TRUE(l.outrasEscolhas.empty()) << c.nome;
        EXPECT_EQ(l.bancos.arquivo, c.banco) << c.nome;
        EXPECT_EQ(l.bancos.titulo, c.banco) << c.nome;
        EXPECT_EQ(l.bancos.conta, c.banco) << c.nome;
        EXPECT_EQ(l.bancos.liquidacao, c.banco) << c.nome;
        // Voiter's file-name message ends with the Itaú text while its layout message names
        // Voiter; the two endings are separate fields.
        EXPECT_EQ(l.fimMensagemArquivo, c.fimArquivo) << c.nome;
        EXPECT_EQ(l.fimMensagemLayout, c.fimLayout) << c.nome;
        EXPECT_EQ(l.copiaDataOperacao, c.copiaDataOperacao) << c.nome;
        // Only a layout with an aposGravar step keeps the error list, and itau_jan00 is the only
        // routine here that has one.
        EXPECT_EQ(static_cast<bool>(l.aposGravar), c.listaErros) << c.nome;
        EXPECT_FALSE(l.cabecalho) << c.nome;  // no header value
    }
    EXPECT_FALSE(layout("itau_jan00").listaLiquidacao.has_value());
    EXPECT_FALSE(layout("voiter").listaLiquidacao.has_value());
    // Only UBS Pactual restricts which occurrences count as liquidations, to 6 and 8; the other
    // two leave the list unset.
    EXPECT_EQ(*layout("ubspactual").listaLiquidacao, (std::vector<int>{6, 8}));
}

// Detection looks only at column 1. A full record or a bare "1" passes, while lines starting with
// "0" or "9", a leading space or an empty line do not.
TEST(FamiliaItau, OnlyType1RecordsAreDetails) {
    const auto& l = layout("itau_jan00");
    EXPECT_TRUE(EhRegistroDetalhe(l, DetalheItau().linha()));
    EXPECT_TRUE(EhRegistroDetalhe(l, "1"));
    EXPECT_FALSE(EhRegistroDetalhe(l, " 1"));  // the first character alone is tested
    EXPECT_FALSE(EhRegistroDetalhe(l, "02RETORNO01COBRANCA"));
    EXPECT_FALSE(EhRegistroDetalhe(l, "9201341"));
    EXPECT_FALSE(EhRegistroDetalhe(l, ""));
}

TEST(FamiliaItau, DetailRecordReadsItsFields) {
    // The reference year 2026 completes the two-digit years of the record's dates.
    const auto d = LeDetalhe(layout("itau_jan00").detalhe, DetalheItau().linha(), 2026);
    EXPECT_EQ(d.identificacaoEmpresa, "050100234567");
    EXPECT_EQ(d.numeroConta, 23456);  // 24–28
    EXPECT_EQ(d.chaveConta, 4);
    EXPECT_EQ(d.chaveTitulo, 14);
    EXPECT_EQ(d.nossoNumero, "00012003");
    EXPECT_EQ(d.seuNumero, "10251-1");
    EXPECT_EQ(d.ocorrencia, 6);
    ASSERT_TRUE(d.dataMovimento.has_value());
    EXPECT_EQ(d.dataMovimento->toShortDate(), "15/12/2026");
    EXPECT_DOUBLE_EQ(d.valorDespesa, 2.50);
    EXPECT_DOUBLE_EQ(d.valorPago, 100.00);  // 97,50 received + 2,50 tariff
    const Variant* desconto = coluna(d, "VALOR_DESCONTO");
    ASSERT_NE(desconto, nullptr);
    EXPECT_DOUBLE_EQ(desconto->toDouble(), 5.00);
    // The credit date stays raw text here; turning it into a date is the layout's dataCredito
    // rule, tested below.
    EXPECT_EQ(d.dataCreditoTexto, "161226");
    // Taken from the sequence number in columns 395–400.
    EXPECT_EQ(d.linha, 2);

    // UBS Pactual: no account number, no discount, the amount as received.
    const auto u = LeDetalhe(layout("ubspactual").detalhe, DetalheItau().linha(), 2026);
    // UBS Pactual reads the identification but not the account number inside it, leaving 0, and
    // never creates VALOR_DESCONTO.
    EXPECT_EQ(u.numeroConta, 0);
    EXPECT_EQ(u.identificacaoEmpresa, "050100234567");
    EXPECT_EQ(u.chaveConta, 4);
    EXPECT_EQ(coluna(u, "VALOR_DESCONTO"), nullptr);
    EXPECT_DOUBLE_EQ(u.valorDespesa, 2.50);
    EXPECT_DOUBLE_EQ(u.valorPago, 97.50);
}

// Traced for itau_jan00: the tariff 2.50 is above zero, so 97.50 + 2.50 = 100.00. A zero, blank or
// negative tariff leaves the amount received alone, while the expense still shows the tariff as
// read, sign included. A blank amount received counts as 0, leaving only the 2.50 tariff. UBS
// Pactual never adds the tariff.
TEST(FamiliaItau, TheTariffGoesBackIntoTheAmountOnlyWhenAboveZero) {
    struct Caso {
        const char* layout;
        const char* tarifa;
        const char* recebido;
        double despesa;
        double pago;
    } casos[] = {
        {"itau_jan00", "0000000000250", "0000000009750", 2.50, 100.00},
        {"voiter", "0000000000250", "0000000009750", 2.50, 100.00},
        {"ubspactual", "0000000000250", "0000000009750", 2.50, 97.50},
        {"itau_jan00", "0000000000000", "0000000009750", 0, 97.50},
        {"itau_jan00", "             ", "0000000009750", 0, 97.50},
        {"itau_jan00", "-000000000250", "0000000009750", -2.50, 97.50},
        {"itau_jan00", "0000000000250", "             ", 2.50, 2.50},
    };
    for (const auto& c : casos) {
        DetalheItau r;
        r.tarifa = c.tarifa;
        r.recebido = c.recebido;
        const auto d = LeDetalhe(layout(c.layout).detalhe, r.linha(), 2026);
        EXPECT_DOUBLE_EQ(d.valorDespesa, c.despesa) << c.layout << " " << c.tarifa;
        EXPECT_DOUBLE_EQ(d.valorPago, c.pago) << c.layout << " " << c.tarifa << " " << c.recebido;
    }
}

TEST(FamiliaItau, AnAmountAddedWhenAboveZeroAlsoOnAColumnReadStraightFromTheFile) {
    // Columns 1–5 are read as an amount into VALOR_ENCARGOS. Columns 6–10 are added both to
    // VALOR_ENCARGOS and to VALOR_BRUTO, which has no earlier value.
    const std::vector<CampoRetorno> tabela = {{1, 5, Conversao::Valor, Coluna{"VALOR_ENCARGOS"}},
                                              {6, 10, Conversao::SomaValorPositivo, Coluna{"VALOR_ENCARGOS"}},
                                              {6, 10, Conversao::SomaValorPositivo, Coluna{"VALOR_BRUTO"}}};
    struct Caso {
        const char* registro;
        double encargos;
        double bruto;
    } casos[] = {{"0100000050", 10.50, 0.50}, {"0100000000", 10.00, 0}, {"01000-0050", 10.00, 0}, {"01000", 10.00, 0}};
    for (const auto& c : casos) {
        // This overload reads a bare field table without a reference year.
        const auto d = LeDetalhe(tabela, c.registro);
        ASSERT_NE(coluna(d, "VALOR_ENCARGOS"), nullptr);
        ASSERT_NE(coluna(d, "VALOR_BRUTO"), nullptr);
        EXPECT_DOUBLE_EQ(coluna(d, "VALOR_ENCARGOS")->toDouble(), c.encargos) << c.registro;
        EXPECT_DOUBLE_EQ(coluna(d, "VALOR_BRUTO")->toDouble(), c.bruto) << c.registro;
    }
}

TEST(FamiliaItau, CreditDate) {
    struct Caso {
        const char* layout;
        const char* ocorrencia;
        const char* credito;
        double caucionada;
        const char* esperado;  // nullptr: no date
    } casos[] = {
        {"itau_jan00", "151226", "161226", 0, "16/12/2026"},
        {"itau_jan00", "151226", "000000", 0, nullptr},
        {"itau_jan00", "151226", "      ", 0, nullptr},
        {"itau_jan00", "151226", "310226", 0, nullptr},
        {"itau_jan00", "151226", "161226", 1, "16/12/2026"},  // the pledge changes nothing here
        {"voiter", "151226", "161226", 1, "16/12/2026"},
        {"ubspactual", "151226", "161226", 0, "16/12/2026"},
        {"ubspactual", "151226", "161226", 1, "15/12/2026"},
        {"ubspactual", "000000", "161226", 1, nullptr},
        {"ubspactual", "151226", "      ", 0, nullptr},
    };
    // Itaú and Voiter take the credit date from columns 296–301 whatever the pledge; a zero, blank
    // or impossible date (31 February) gives no date. UBS Pactual does the same unless the
    // collection is pledged. In that case it uses the occurrence date, and a zero occurrence date
    // gives none.
    for (const auto& c : casos) {
        DetalheItau r;
        r.dataOcorrencia = c.ocorrencia;
        r.dataCredito = c.credito;
        const auto& l = layout(c.layout);
        // The credit-date rule reads the reference year and the pledged-collection value from the
        // import state.
        EstadoImportacao e;
        e.anoReferencia = 2026;
        e.cobrancaCaucionada = c.caucionada;
        const auto data = l.dataCredito(LeDetalhe(l.detalhe, r.linha(), 2026), e);
        if (c.esperado) {
            ASSERT_TRUE(data.has_value()) << c.layout << " " << c.credito;
            EXPECT_EQ(data->toShortDate(), c.esperado) << c.layout << " " << c.credito;
        } else {
            EXPECT_FALSE(data.has_value()) << c.layout << " " << c.credito;
        }
    }
}

// Texts are looked up by whole occurrence number and two-character code, and are compared exactly,
// with trailing and doubled spaces included. An unlisted code, an occurrence with no list, a
// fractional occurrence or a one-character code each give an empty text.
TEST(FamiliaItau, MotiveTextsByOccurrenceAndCode) {
    struct Caso {
        double ocorrencia;
        const char* codigo;
        const char* texto;
    } itau[] = {
        {3, "03", "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {3, "08", "NOME DO SACADO NÃO INFORMADO OU DESLOCADO "},
        {3, "53", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE  - COBRANÇA MENSAGEM"},
        {3, "99", "CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
        {16, "09", "CGC/CPF  DO SACADOR/AVALISTA INVÁLIDO "},
        {16, "21", "TÍTULO NÃO REGISTRADO NO SISTEMA"},
        {16, "27", "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO  "},
        {16, "37", "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA "},
        {17, "02", "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
        {17, "81", "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
        {17, "21", "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO "},
        {3, "01", ""},     // not listed under 3
        {6, "21", ""},     // no list for 6
        {16.5, "21", ""},  // an occurrence is a whole number
        {16, "2", ""},
    };
    for (const auto& c : itau)
        EXPECT_EQ(TextoMotivoItau(c.ocorrencia, c.codigo), c.texto) << c.ocorrencia << " " << c.codigo;

    // Voiter has its own table, and the entries shown are under occurrence 3. Itaú codes such as
    // 08 under 3 or 21 under 16 give nothing there.
    Caso voiter[] = {
        {3, "55", "CEP irregular"},       {3, "62", "Valor do título invalido"},
        {3, "71", "Instrução inválida"},  {3, "08", ""},
        {16, "21", ""},                   {2, "55", ""},
    };
    for (const auto& c : voiter)
        EXPECT_EQ(TextoMotivoVoiter(c.ocorrencia, c.codigo), c.texto) << c.ocorrencia << " " << c.codigo;
}

// The field is read two characters at a time. Once some text has been built, each later code adds
// ", " before its own text, even an unknown 00. So "2100" ends in ", " and "21000000" in three of
// them, while "0021" has no separator because nothing preceded 21. Blank pairs around "0809" add
// neither text nor separator, and occurrence 06 has no list at all.
TEST(FamiliaItau, MotivesJoinWithTheSeparatorBeforeEachCode) {
    struct Caso {
        const char* layout;
        const char* ocorrencia;
        const char* motivos;
        const char* texto;
    } casos[] = {
        {"itau_jan00", "16", "21", "TÍTULO NÃO REGISTRADO NO SISTEMA"},
        {"itau_jan00", "16", "2214", "TÍTULO BAIXADO OU LIQUIDADO, REGISTRO EM DUPLICIDADE"},
        {"itau_jan00", "16", "2100", "TÍTULO NÃO REGISTRADO NO SISTEMA, "},
        {"itau_jan00", "16", "0021", "TÍTULO NÃO REGISTRADO NO SISTEMA"},  // nothing before the first text
        {"itau_jan00", "16", "21000000", "TÍTULO NÃO REGISTRADO NO SISTEMA, , , "},
        {"itau_jan00", "06", "2214", ""},
        {"itau_jan00", "03", "  0809  ", "NOME DO SACADO NÃO INFORMADO OU DESLOCADO , AGÊNCIA/CONTA ENCERRADA "},
        {"itau_jan00", "03", "", ""},
        {"ubspactual", "16", "2214", "TÍTULO BAIXADO OU LIQUIDADO, REGISTRO EM DUPLICIDADE"},
        {"voiter", "03", "5571", "CEP irregular, Instrução inválida"},
        {"voiter", "03", "5599", "CEP irregular, "},
        {"voiter", "16", "21", ""},
    };
    for (const auto& c : casos) {
        DetalheItau r;
        r.ocorrencia = c.ocorrencia;
        r.motivos = c.motivos;
        const auto& l = layout(c.layout);
        // motivoRejeicao works on the parsed detail, so the occurrence and motive codes reach it
        // through the layout's field table.
        EXPECT_EQ(l.motivoRejeicao(LeDetalhe(l.detalhe, r.linha(), 2026)), c.texto)
            << c.layout << " " << c.ocorrencia << " '" << c.motivos << "'";
    }
}

// True only when the occurrence is 16, given as a number or as the text "16", and the motive text
// begins with the unknown-title text. That text appearing later in the list, a shorter text, empty
// or null motives, occurrence 3 or 16.5 all give false.
TEST(FamiliaItau, RejectedInstructionOnAnUnknownTitle) {
    struct Caso {
        Variant ocorrencia;
        Variant motivos;
        bool lista;
    } casos[] = {
        {Variant(16.0), Variant("TÍTULO NÃO REGISTRADO NO SISTEMA"), true},
        {Variant(16.0), Variant("TÍTULO NÃO REGISTRADO NO SISTEMA, "), true},  // only the first 32 characters
        {Variant(16.0), Variant("TÍTULO NÃO REGISTRADO NO SISTEMA, REGISTRO EM DUPLICIDADE"), true},
        {Variant(16.0), Variant("TÍTULO BAIXADO OU LIQUIDADO, TÍTULO NÃO REGISTRADO NO SISTEMA"), false},
        {Variant(16.0), Variant("TÍTULO NÃO REGISTRADO NO SISTEM"), false},
        {Variant(16.0), Variant(""), false},
        {Variant(16.0), Variant::null(), false},
        {Variant(3.0), Variant("TÍTULO NÃO REGISTRADO NO SISTEMA"), false},
        {Variant(16.5), Variant("TÍTULO NÃO REGISTRADO NO SISTEMA"), false},
        {Variant("16"), Variant("TÍTULO NÃO REGISTRADO NO SISTEMA"), true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(InstrucaoRejeitadaTituloDesconhecido(c.ocorrencia, c.motivos), c.lista)
            << c.ocorrencia.toString() << " '" << c.motivos.toString() << "'";
    // The message ends with a space, and the error-list tests compare it exactly.
    EXPECT_STREQ(kMensagemInstrucaoRejeitada,
                 "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, corrija antes "
                 "de Processar! ");
}

}  // namespace

namespace teste {
namespace {

// The screen's error list as an import context reports it.
class ContextoComErros : public ContextoTeste {
public:
    // Keeps its own reference to the connection for querying stored lines; the connection must
    // outlive the context.
    ContextoComErros(db::Connection& c, HeadlessUi& ui) : ContextoTeste(c, ui), c_(c) {}
    // First records whether exactly one ARQUIVO_RETORNO row has this LINHA. It then either throws
    // to simulate a failing error log or stores the line and message. Because the check runs
    // before the throw, gravadaAntes gains an entry on every call, even when falha is set.
    void registraErro(const Variant& linha, const std::string& mensagem) override {
        // The line is stored before its error is reported.
        db::Query q(c_);
        q.setSql("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = :L");
        q.param("L").setVariant(linha);
        q.open();
        gravadaAntes.push_back(q.field(0).toDouble() == 1);
        // The message imitates a missing error-log sequence, and the importer is expected to carry
        // on past it.
        if (falha) throw UserError("Sequence ZELTA_FIN.SQ_LOG_RETORNO_ERRO não existe!");
        erros.emplace_back(linha.toDouble(), mensagem);
    }
    // Set by a test to make every report throw.
    bool falha = false;
    // One (line, message) pair for each report that did not throw, in call order.
    std::vector<std::pair<double, std::string>> erros;
    // One entry for every call, true when the line had already been saved.
    std::vector<bool> gravadaAntes;

private:
    db::Connection& c_;
};

class ImportadorItau : public BaseRetorno {
protected:
    // The base setup runs first. Then ctx_ takes over a ContextoComErros, while contexto_ keeps a
    // plain pointer to the same object for reading its error fields. That pointer is valid only
    // while ctx_ holds the object.
    void SetUp() override {
        BaseRetorno::SetUp();
        auto ctx = std::make_unique<ContextoComErros>(c_, ui_);
        contexto_ = ctx.get();
        ctx_ = std::move(ctx);
    }

    // A file of detail records with these occurrences and motives, numbered 2, 3, ...
    std::vector<std::string> detalhes(const std::vector<std::pair<const char*, const char*>>& casos) {
        std::vector<std::string> linhas;
        int n = 2;
        for (const auto& [ocorrencia, motivos] : casos) {
            DetalheItau r;
            r.ocorrencia = ocorrencia;
            r.motivos = motivos;
            char seq[16];
            // Zero-padded to six digits to fill columns 395–400, so 2 becomes "000002".
            std::snprintf(seq, sizeof seq, "%06d", n++);
            r.sequencial = seq;
            linhas.push_back(r.linha());
        }
        return linhas;
    }

    ContextoComErros* contexto_ = nullptr;
};

const std::vector<std::pair<const char*, const char*>> kRejeicoes = {
    {"16", "21"}, {"16", "2214"}, {"16", "2100"}, {"06", "21"}, {"03", "21"}, {"16", "0021"},
};
// The same text as kMensagemInstrucaoRejeitada, trailing space included.
const char* const kMensagem =
    "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, corrija antes de Processar! ";

TEST_F(ImportadorItau, RejectedInstructionsOnTitlesTheBankDoesNotKnowGoToTheErrorList) {
    // Every detail is stored, rejections included. Only the three unknown-title lines are
    // reported, each after its row was saved, and no message box appears.
    ctx_->retornoAtual = {4, 341};
    importa("itau_jan00", arquivo("IT151226.RET", detalhes(kRejeicoes)));
    EXPECT_EQ(linhas().RecordCount(), 6);
    ASSERT_EQ(contexto_->erros.size(), 3u);
    EXPECT_EQ(contexto_->erros[0], std::make_pair(2.0, std::string(kMensagem)));
    EXPECT_EQ(contexto_->erros[1], std::make_pair(4.0, std::string(kMensagem)));  // "2100": the unknown 00 leaves ", "
    EXPECT_EQ(contexto_->erros[2], std::make_pair(7.0, std::string(kMensagem)));  // "0021": the unknown 00 adds nothing
    EXPECT_EQ(contexto_->gravadaAntes, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(ui_.boxes.empty());
}

// Neither layout has an aposGravar step, so the same six rejections are stored without any error
// report.
TEST_F(ImportadorItau, UbsPactualAndVoiterKeepNoErrorList) {
    ctx_->retornoAtual = {208, 208};
    importa("ubspactual", arquivo("UP151226.RET", detalhes(kRejeicoes)));
    EXPECT_EQ(linhas().RecordCount(), 6);
    // Cleared between imports so the second count covers only the Voiter file.
    exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
    ctx_->retornoAtual = {653, 653};
    importa("voiter", arquivo("VO151226.RET", detalhes(kRejeicoes)));
    EXPECT_EQ(linhas().RecordCount(), 6);
    EXPECT_TRUE(contexto_->erros.empty());
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(ImportadorItau, AnErrorListThatFailsKeepsTheRowAndTheImportGoesOn) {
    contexto_->falha = true;
    ctx_->retornoAtual = {4, 341};
    importa("itau_jan00", arquivo("IT151226.RET", detalhes(kRejeicoes)));
    auto& ds = linhas();
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_TRUE(ds.Locate("LINHA", Variant(2.0)));
    EXPECT_EQ(ds.asString("MOTIVO_REJEICAO"), "TÍTULO NÃO REGISTRADO NO SISTEMA");
    EXPECT_EQ(contexto_->gravadaAntes.size(), 3u);  // every rejected line was reported
    EXPECT_TRUE(contexto_->erros.empty());
    EXPECT_EQ(ctx_->registro.cdsRetorno().ChangeCount(), 0);
    EXPECT_TRUE(ui_.boxes.empty());
}

// "CB151226.RET" fits none of these banks' name patterns. The warning ends with each layout's
// file-message ending, so Voiter's warning names Itaú.
TEST_F(ImportadorItau, FileNameOutsideTheBanksPatternWarnsAndAbortsSilently) {
    struct Caso {
        const char* layout;
        double banco;
        const char* texto;
    } casos[] = {
        {"itau_jan00", 341, "Nome do arquivo fora do padrão para o Banco Itaú.\rVerifique os prefixos e extensões de "
                            "retorno, cadastrados no Banco."},
        {"ubspactual", 208, "Nome do arquivo fora do padrão para o Banco Ubs Pactual.\rVerifique os prefixos e "
                            "extensões de retorno, cadastrados no Banco."},
        {"voiter", 653, "Nome do arquivo fora do padrão para o Banco Itaú.\rVerifique os prefixos e extensões de "
                        "retorno, cadastrados no Banco."},
    };
    const auto caminho = arquivo("CB151226.RET", {DetalheItau().linha()});
    for (const auto& c : casos) {
        ui_.boxes.clear();
        ctx_->retornoAtual = {1, c.banco};  // an account that checks file names
        ctx_->arquivo = caminho;
        // ImportaRetorno is called directly so the Abort can be observed. It follows a single
        // warning box and leaves no rows.
        EXPECT_THROW(ImportaRetorno(layout(c.layout), *ctx_), Abort) << c.layout;
        ASSERT_EQ(ui_.boxes.size(), 1u) << c.layout;
        EXPECT_EQ(ui_.boxes[0].text, c.texto);
        EXPECT_EQ(ui_.boxes[0].caption, ".:: Advertência ::.");
    }
    EXPECT_EQ(linhas().RecordCount(), 0);
}

// Choice 0 is CNAB 240 and is refused with a message ending in the layout's own ending. Choice 1
// stores the record, while choices 2 and 3 store nothing and show nothing. With account 1 the file
// name is checked, and these names pass, since choice 1 stores its record.
TEST_F(ImportadorItau, OnlyTheCnab400ChoiceReads) {
    struct Caso {
        const char* layout;
        const char* arquivo;
        double banco;
        int escolha;
        int linhas;
        const char* mensagem;
    } casos[] = {
        {"itau_jan00", "IT151226.RET", 341, 0, 0, "Layout \"CNAB240\" não disponível para o Itaú."},
        {"ubspactual", "UP151226.RET", 208, 0, 0, "Layout \"CNAB240\" não disponível para o Ubs Pactual."},
        {"voiter", "VO151226.RET", 653, 0, 0, "Layout \"CNAB240\" não disponível para o Voiter."},
        {"itau_jan00", "IT151226.RET", 341, 1, 1, nullptr},
        {"ubspactual", "UP151226.RET", 208, 1, 1, nullptr},
        {"voiter", "VO151226.RET", 653, 1, 1, nullptr},
        {"itau_jan00", "IT151226.RET", 341, 2, 0, nullptr},
        {"ubspactual", "UP151226.RET", 208, 2, 0, nullptr},
        {"voiter", "VO151226.RET", 653, 2, 0, nullptr},
        {"itau_jan00", "IT151226.RET", 341, 3, 0, nullptr},
    };
    for (const auto& c : casos) {
        // Cleared on each pass so every count covers a single import.
        exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        ui_.boxes.clear();
        ctx_->retornoAtual = {1, c.banco};
        ctx_->layout = c.escolha;
        importa(c.layout, arquivo(c.arquivo, {DetalheItau().linha()}));
        EXPECT_EQ(linhas().RecordCount(), c.linhas) << c.layout << " " << c.escolha;
        if (c.mensagem) {
            ASSERT_EQ(ui_.boxes.size(), 1u) << c.layout;
            EXPECT_EQ(ui_.boxes[0].text, c.mensagem);
        } else {
            EXPECT_TRUE(ui_.boxes.empty()) << c.layout << " " << c.escolha;
        }
    }
}

}  // namespace
}  // namespace teste
}  // namespace cob::retorno
