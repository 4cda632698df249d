// The processing log: the import's log row, the items and the error rows.
#include <gtest/gtest.h>

#include "processamento_fixture.h"

namespace cob::retorno_ui::teste {
namespace {

// Each test starts with a log opened on kRetorno. Every count set the log posts is collected in
// contagensRegistro_.
class LogRetornoTeste : public BaseProcessamento {
protected:
    void SetUp() override {
        BaseProcessamento::SetUp();
        log_ = std::make_unique<LogRetorno>(c_);
        log_->aoGravarLog = [this](const ContagensLog& c) { contagensRegistro_.push_back(c); };
        log_->abrir(kRetorno);
    }

    // The items differ only by discount, so each case isolates the discount rule; 101 is the title
    // key the log item carries.
    LinhaLogItem item(double desconto) {
        LinhaLogItem l;
        l.sequencialTituloReceber = 101.0;
        l.codigoOcorrencia = 6.0;
        l.descricaoOcorrencia = "Liquidação";
        l.dataVencimento = dia(2026, 2, 20);
        l.dataMovimento = dia(2026, 3, 1);
        l.dataCredito = dia(2026, 3, 2);
        l.valorAcrescimo = 1.5;
        l.valorDesconto = desconto;
        l.valorTitulo = 100.0;
        l.valorPago = 98.0;
        l.sequencialContaCorrente = kConta;
        return l;
    }
};

// The two imports overwrite one row, so only the second file name and its 9 records remain. The
// imported, rejected and excluded counts stay 0, and PROCESSADO stays empty.
TEST_F(LogRetornoTeste, ImportCreatesOneRowAndOverwritesIt) {
    log_->registraImportacao("/tmp/a.ret", 7);
    log_->registraImportacao("/tmp/b.ret", 9);

    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO"), 1);
    EXPECT_EQ(valor("SELECT ARQUIVO FROM ZELTA_FIN.LOG_RETORNO").toString(), "/tmp/b.ret");
    EXPECT_EQ(valor("SELECT ESTRUTURA FROM ZELTA_FIN.LOG_RETORNO").toString(), "OK");
    EXPECT_EQ(numero("SELECT REGISTROS FROM ZELTA_FIN.LOG_RETORNO"), 9);
    EXPECT_EQ(numero("SELECT IMPORTADOS FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(numero("SELECT EXCLUIDO FROM ZELTA_FIN.LOG_RETORNO"), 0);
    EXPECT_EQ(numero("SELECT SEQUENCIAL_RETORNO FROM ZELTA_FIN.LOG_RETORNO"), kRetorno);
    EXPECT_EQ(numero("SELECT ID_LOG_RETORNO FROM ZELTA_FIN.LOG_RETORNO"), log_->idLogAtual());
    EXPECT_FALSE(valor("SELECT DATA FROM ZELTA_FIN.LOG_RETORNO").isNullOrEmpty());
    EXPECT_TRUE(valor("SELECT PROCESSADO FROM ZELTA_FIN.LOG_RETORNO").isNullOrEmpty());

    // The post carries the counts to the register row: 0 imported, 0 rejected, 0 total.
    ASSERT_EQ(contagensRegistro_.size(), 2u);
    EXPECT_EQ(contagensRegistro_.back().importados.toDouble(), 0);
    EXPECT_EQ(contagensRegistro_.back().rejeitados.toDouble(), 0);
    EXPECT_EQ(contagensRegistro_.back().total.toDouble(), 0);
    EXPECT_TRUE(contagensRegistro_.back().processado.isNullOrEmpty());
    EXPECT_EQ(log_->arquivo(), "/tmp/b.ret");
}

TEST_F(LogRetornoTeste, ItemDiscountAndSettlementDate) {
    struct Caso {
        const char* tipoDesconto;
        const char* dataBaixaConta;
        double desconto;
        double descontoItem;
        DateTime liquidacao;
    };
    // Under type D a positive discount is kept (2.5 stays 2.5), but a negative one becomes 0.
    // Under P the item's discount is 0. The liquidation date is the movement date unless the
    // account's setting is "C", when it is the credit date.
    const Caso casos[] = {
        {"D", "", 2.5, 2.5, dia(2026, 3, 1)},
        {"P", "", 2.5, 0.0, dia(2026, 3, 1)},
        {"D", "", -3.0, 0.0, dia(2026, 3, 1)},
        {"D", "C", 1.0, 1.0, dia(2026, 3, 2)},
    };
    log_->registraImportacao("a.ret", 1);
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tipoDesconto) + "/" + caso.dataBaixaConta + "/" + std::to_string(caso.desconto));
        db::Query q(c_);
        // The UPDATE has no WHERE, so it sets every account. An empty case string writes NULL
        // rather than an empty text.
        q.setSql("UPDATE ZELTA_FIN.CONTA_CORRENTE SET RETORNO_DATA_BAIXA_TITULO = :R");
        if (*caso.dataBaixaConta)
            q.param("R").setText(caso.dataBaixaConta);
        else
            q.param("R").setNull();
        q.execSql();
        log_->setTipoDescontoCobranca(caso.tipoDesconto);
        log_->cadastrarLogItem(item(caso.desconto));
        auto& ds = log_->cdsLogItem();
        EXPECT_DOUBLE_EQ(ds.value("DESCONTO").toDouble(), caso.descontoItem);
        EXPECT_EQ(ds.value("DATA_LIQUIDACAO").toDateTime(), caso.liquidacao);
        EXPECT_EQ(ds.value("ID_LOG_RETORNO").toDouble(), log_->idLogAtual());
        EXPECT_DOUBLE_EQ(ds.value("ACRESCIMO").toDouble(), 1.5);
        EXPECT_EQ(ds.value("DESCRICAO_OCORRENCIA").toString(), "Liquidação");
        // gravarItem only posts the item in memory; nothing reaches the table until aplicarItens.
        log_->gravarItem();
    }
    // Posted items stay in memory until they are applied.
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ITEM"), 0);
    EXPECT_EQ(log_->itensPendentes(), 4);
    log_->aplicarItens();
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ITEM"), 4);

    log_->cadastrarLogItem(item(0));
    log_->gravarItem();
    // descartarItens drops the pending item without writing it, leaving the table at 4 rows.
    log_->descartarItens();
    EXPECT_EQ(log_->itensPendentes(), 0);
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ITEM"), 4);
}

TEST_F(LogRetornoTeste, ErrorRowsAreSavedAtOnceAndCountsCarryToTheRegister) {
    log_->registraImportacao("a.ret", 3);
    // The 3000-character message must come back whole, so nothing shortens it on the way in.
    const std::string longa(3000, 'x');
    log_->registrarErro(Variant(12.0), "Primeira " + longa);
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ERRO"), 1);
    EXPECT_EQ(valor("SELECT MENSAGEM FROM ZELTA_FIN.LOG_RETORNO_ERRO").toString(), "Primeira " + longa);
    EXPECT_EQ(numero("SELECT LINHA FROM ZELTA_FIN.LOG_RETORNO_ERRO"), 12);
    EXPECT_EQ(log_->cdsErros().RecordCount(), 1);

    // The posted total is 3, not 0+3+0+2 = 5, so the 2 excluded are not counted in it.
    log_->definirContagens(0, 3, 0, 2);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 3);
    EXPECT_EQ(numero("SELECT EXCLUIDO FROM ZELTA_FIN.LOG_RETORNO"), 2);
    EXPECT_EQ(contagensRegistro_.back().rejeitados.toDouble(), 3);
    EXPECT_EQ(contagensRegistro_.back().total.toDouble(), 3);
    EXPECT_EQ(contagensRegistro_.back().processado.toDouble(), 0);

    // Written again after a rollback took them away.
    {
        // Leaving this scope without a commit takes the new row away, as the count of 1 just after
        // it shows.
        db::Transaction t(c_);
        log_->registrarErro(Variant(13.0), "Segunda");
        EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ERRO"), 2);
    }
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ERRO"), 1);
    // errosRegistrados still holds the error the rollback removed from the table, so regravarErros
    // can write it again.
    log_->regravarErros({log_->errosRegistrados().back()});
    EXPECT_EQ(contar("ZELTA_FIN.LOG_RETORNO_ERRO"), 2);
    EXPECT_EQ(valor("SELECT MENSAGEM FROM ZELTA_FIN.LOG_RETORNO_ERRO WHERE LINHA = 13").toString(), "Segunda");
    EXPECT_EQ(log_->cdsErros().RecordCount(), 2);
}

}  // namespace
}  // namespace cob::retorno_ui::teste
