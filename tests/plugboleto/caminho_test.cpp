// The PlugBoleto road of the detail screen against the fake service: upload,
// consult, processing, and every failure of the service leaving the database
// as it was.
#include "core/errors.h"
#include "plugboleto/caminho_fixture.h"

namespace cob::plugboleto::teste {
namespace {

TEST_F(CaminhoPlugBoleto, FromUploadToConsultToProcessing) {
    // Upload: the token is kept on the return; the panel can consult.
    envia();
    EXPECT_TRUE(mostrou("Arquivo de Retorno Importado com sucesso."));
    EXPECT_EQ(token(), kProtocolo);
    EXPECT_EQ(registro_->Main_CDS().asString("TOKEN_RETORNO_PLUGBOLETO"), kProtocolo);
    EXPECT_TRUE(painel().B_ConsultaRetornoPlugBoleto.Enabled);
    EXPECT_EQ(painel().quantidade(), 0);

    // Consult: one line per movement of the conciliated title, one for the other.
    painel().B_ConsultaRetornoPlugBoletoClick();
    EXPECT_TRUE(mostrou("Processo de Consulta de títulos no Plug Boleto concluído!"));
    auto& ds = painel().CDS_RetornoPlugBoleto();
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 17);
    EXPECT_EQ(ds.asInteger("CODIGO_OCORRENCIA"), 20);  // PlugBoleto movement 2
    EXPECT_EQ(ds.asString("DESCRICAO_OCORRENCIA"), "Entrada Confirmada");
    EXPECT_EQ(ds.asDateTime("DATA_MOVIMENTO"), DateTime::fromDate(2026, 11, 19));  // no movement date: emission
    EXPECT_TRUE(ds.isNull("COMPLEMENTO"));                                          // fee "0,00"
    EXPECT_EQ(ds.asString("DESC_CONCILIADO"), "");
    EXPECT_EQ(ds.asInteger("EXECUTA_MOV_BANCARIO"), 1);
    EXPECT_EQ(ds.asFloat("CARTEIRA_TITULO"), 101);
    EXPECT_EQ(ds.asString("RAZAO_SOCIAL").empty(), false);
    ds.Next();
    EXPECT_EQ(ds.asInteger("CODIGO_OCORRENCIA"), 22);
    EXPECT_EQ(ds.asString("DESCRICAO_OCORRENCIA"), "Liquidacao");
    EXPECT_EQ(ds.asString("COMPLEMENTO"), "1,50");
    EXPECT_EQ(ds.asDateTime("DATA_OPERACAO"), DateTime::fromDate(2026, 12, 4));
    EXPECT_EQ(ds.asDateTime("DATA_CREDITO"), DateTime::fromDate(2026, 12, 7));
    ds.Next();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 18);
    EXPECT_EQ(ds.asString("DESC_CONCILIADO"), "Não");
    EXPECT_EQ(ds.asString("DESCRICAO_OCORRENCIA"), "Liquidação normal");
    EXPECT_DOUBLE_EQ(ds.asFloat("VALOR_PAGO"), 7430.10);
    EXPECT_DOUBLE_EQ(ds.asFloat("VALOR_DESPESA"), 2.50);
    EXPECT_EQ(ds.asDateTime("DATA_CREDITO"), DateTime::fromDate(2026, 12, 5));  // credit "null": the payment date
    EXPECT_EQ(ds.asString("NUMERO_AGENCIA"), "3456");
    EXPECT_DOUBLE_EQ(numero("SELECT DESPESAS FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 17"), 1.5);
    EXPECT_EQ(numero("SELECT REGISTROS FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = " +
                     std::to_string(static_cast<long>(retorno()))),
              3);
    // The title query went out without the apostrophe of the integration id.
    bool consultouTitulo = false;
    for (const auto& p : servico_.pedidos()) consultouTitulo |= p.caminho == "/api/v1/boletos?IdIntegracao=ID17";
    EXPECT_TRUE(consultouTitulo);

    // Processing: one transaction; the return becomes "Processado".
    ASSERT_TRUE(tela_->B_ProcessarRetorno.Enabled);
    ui_.answers.push_back(AnsYes);
    EXPECT_EQ(processamento().B_ProcessarRetornoClick(), retorno_ui::ResultadoProcessamento::Confirmado)
        << ::testing::PrintToString(ui_.texts());
    EXPECT_EQ(processamento().processados(), 3);
    EXPECT_EQ(painel().situacao, "Processado");
    EXPECT_EQ(valor("SELECT SITUACAO_PLUGBOLETO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " +
                    std::to_string(static_cast<long>(retorno())))
                  .toString(),
              "Processado");
    // Title 17 settled once (its second line finds it settled), title 18 too.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER IN (17, 18)"), 2);
    EXPECT_DOUBLE_EQ(numero("SELECT VALOR_BRUTO FROM ZELTA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 18"),
                     7430.10);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO = 'O'"), 3);

    // Shown again, the return has every PlugBoleto action disabled.
    const double r = retorno();
    abreTela(r);
    EXPECT_EQ(painel().situacao, "Processado");
    EXPECT_FALSE(painel().B_ConsultaRetornoPlugBoleto.Enabled);
    EXPECT_FALSE(painel().B_ExcluiTituloPlugBoleto.Enabled);
    EXPECT_FALSE(tela_->B_ProcessarRetorno.Enabled);
    EXPECT_FALSE(tela_->B_ImportarArquivo.Enabled);
}

TEST_F(CaminhoPlugBoleto, AFailedUploadChangesNothing) {
    envia();
    painel().B_ConsultaRetornoPlugBoleto.Enabled = true;
    painel().B_ConsultaRetornoPlugBoletoClick();
    const std::string antes = estado();
    ASSERT_EQ(token(), kProtocolo);

    const std::string recusa = R"({"_status":"erro","_mensagem":"Arquivo fora do padrão"})";
    struct Caso {
        const char* nome;
        Resposta resposta;
        bool mensagem;  // shown as the error box; otherwise raised
    } casos[] = {
        {"error status", {422, recusa}, true},
        {"malformed JSON", {200, "{\"_dados\":"}, false},
        {"late answer", {200, R"({"_dados":{"protocolo":"PROT-2"}})", 2500}, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servico_.upload = caso.resposta;
        ui_.boxes.clear();
        if (caso.mensagem) {
            envia();
            EXPECT_TRUE(mostrou("Ocorreu o Erro " + recusa));
        } else {
            EXPECT_THROW(envia(), UserError);
        }
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(CaminhoPlugBoleto, AFailedConsultChangesNothing) {
    envia();
    painel().B_ConsultaRetornoPlugBoletoClick();
    const std::string antes = estado();
    ASSERT_EQ(painel().quantidade(), 3);

    const std::string semOcorrencia =
        R"({"_dados":{"titulos":[],"titulosNaoConciliados":[{"Ocorrencias":["x"],"CodigoMovimento":"99",
        "TituloNossoNumero":"0001702","PagamentoValorPago":"1,00","PagamentoData":"05/12/2026",
        "PagamentoRealizado":false,"PagamentoDataCredito":null,"TituloNumeroDocumento":"1",
        "PagamentoValorTaxaCobranca":"0,00","TituloIdentificacaoEmpresa":"1"}]}})";
    std::string valorInvalido = kConsulta;
    valorInvalido.replace(valorInvalido.find("7430,10"), 7, "7.430,1x");
    struct Caso {
        const char* nome;
        Resposta consulta;
        const char* mensagem;  // part of the error's text
    } casos[] = {
        {"error status", {500, R"({"_mensagem":"Serviço indisponível"})"}, "Ocorreu o Erro "},
        {"malformed JSON", {200, "<html>Bad gateway</html>"}, "JSON"},
        {"late answer", {200, kConsulta, 2500}, "a tempo"},
        {"unknown movement", {200, semOcorrencia}, "Verifique em Codigo Instrucao Cobranca, a Ocorrencia do Plug Boleto"},
        {"amount", {200, valorInvalido}, "7.430,1x"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servico_.consultas[kProtocolo] = caso.consulta;
        ui_.answers.push_back(AnsYes);  // overwrite the lines already loaded
        try {
            painel().B_ConsultaRetornoPlugBoletoClick();
            ADD_FAILURE() << "no error";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(caso.mensagem), std::string::npos) << e.what();
        }
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(painel().LBL_SituacaoProcessamentoVisivel);
        EXPECT_TRUE(painel().B_ConsultaRetornoPlugBoleto.Enabled);
    }
}

TEST_F(CaminhoPlugBoleto, WhatTheConsultDoesWithTheServicesLists) {
    envia();
    // Both lists empty: the service's message (its \u escapes read), nothing written.
    servico_.consultas[kProtocolo] =
        Resposta{200, R"({"_dados":{"titulos":[],"titulosNaoConciliados":[],"mensagem":"Nenhum t\u00edtulo"}})"};
    painel().B_ConsultaRetornoPlugBoletoClick();
    EXPECT_TRUE(mostrou("Ocorreu um Erro ao Tentar Consultar o Arquivo Nenhum título "));
    EXPECT_EQ(painel().quantidade(), 0);

    // A title the service does not answer for is left out; the rest comes in.
    servico_.consultas[kProtocolo] = Resposta{200, kConsulta};
    servico_.boletos.erase("ID17");
    painel().B_ConsultaRetornoPlugBoletoClick();
    ASSERT_EQ(painel().quantidade(), 1);

    // A second consult replaces the lines (overwrite answered Yes); the title
    // without movements is confirmed with today's date.
    servico_.boletos["ID17"] = Resposta{200, kBoleto17};
    std::string semMovimentos = kBoleto17;
    semMovimentos.replace(semMovimentos.find("\"TituloMovimentos\""), std::string::npos, "\"TituloMovimentos\":[]}]}");
    servico_.boletos["ID17"] = Resposta{200, semMovimentos};
    ui_.answers.push_back(AnsYes);
    painel().B_ConsultaRetornoPlugBoletoClick();
    auto& ds = painel().CDS_RetornoPlugBoleto();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.asInteger("CODIGO_OCORRENCIA"), 20);
    EXPECT_EQ(ds.asString("DESCRICAO_OCORRENCIA"), "Entrada Confirmada");
    EXPECT_EQ(ds.asDateTime("DATA_MOVIMENTO"), DateTime::today());

    // No: nothing changes.
    ui_.answers.push_back(AnsNo);
    painel().B_ConsultaRetornoPlugBoletoClick();
    EXPECT_EQ(painel().quantidade(), 2);
}

TEST_F(CaminhoPlugBoleto, MarkedLinesAreDeleted) {
    envia();
    painel().B_ConsultaRetornoPlugBoletoClick();
    auto& ds = painel().CDS_RetornoPlugBoleto();
    painel().B_MarcarTodosPlugBoletoClick();
    ds.First();
    ds.Edit();
    ds.setValue("SELECIONA_EXCLUI", std::int32_t(0));
    ds.Post();
    painel().B_InverterSelecaoPlugBoletoClick();  // only the first is marked now
    ui_.answers.push_back(AnsYes);
    painel().B_ExcluiTituloPlugBoletoClick();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.asInteger("CODIGO_OCORRENCIA"), 22);
}

// The database failing before the run starts: nothing written, and the
// progress bar the run showed (the panel's) hidden again.
TEST_F(CaminhoPlugBoleto, ADatabaseFailureBeforeTheRunLeavesNoProgressShown) {
    envia();
    painel().B_ConsultaRetornoPlugBoletoClick();
    const std::string antes = estado();
    c_.statementHook = [](const std::string& sql) {
        if (sql.rfind("SELECT", 0) != 0) throw DatabaseFailure("database is locked");
    };
    ui_.answers.push_back(AnsYes);
    EXPECT_THROW(processamento().B_ProcessarRetornoClick(), DatabaseFailure);
    c_.statementHook = nullptr;
    EXPECT_FALSE(painel().progressoVisivel);
    EXPECT_FALSE(ui_.progressVisible);
    EXPECT_EQ(estado(), antes);
}

// A nosso número re-reported replaces the lines of returns not processed yet;
// a processed return keeps the lines its processing relied on.
TEST_F(CaminhoPlugBoleto, ReplacingANossoNumeroKeepsProcessedReturns) {
    envia();
    painel().B_ConsultaRetornoPlugBoletoClick();
    ui_.answers.push_back(AnsYes);
    ASSERT_EQ(processamento().B_ProcessarRetornoClick(), retorno_ui::ResultadoProcessamento::Confirmado);
    const double processado = retorno();

    abreTela();
    servico_.consultas[kProtocolo] = Resposta{200, R"({"_dados":{"titulos":[],"titulosNaoConciliados":)" +
                                                       kConsulta.substr(kConsulta.find("[{\"Ocorrencias"))};
    envia();
    painel().B_ConsultaRetornoPlugBoletoClick();
    EXPECT_EQ(painel().quantidade(), 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE NOSSO_NUMERO = '0001702' AND "
                     "SEQUENCIAL_RETORNO = " +
                     std::to_string(static_cast<long>(processado))),
              1);
}

}  // namespace
}  // namespace cob::plugboleto::teste
