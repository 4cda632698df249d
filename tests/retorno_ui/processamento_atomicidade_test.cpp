// All lines or none: whichever statement of a run fails, the host tables hold
// either every posting of the run or none of them; only the rejected marks,
// the log counts and the register's file name may change in a failed run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "processamento_fixture.h"

namespace cob::retorno_ui::teste {
namespace {

class ProcessamentoAtomicidade : public BaseProcessamento {
protected:
    void SetUp() override {
        BaseProcessamento::SetUp();
        executar("UPDATE ZELTA_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = 'I'");
        linha(linhaLiquidacao(1, 101, 100.0));
        auto abatimento = linhaLiquidacao(2, 102, 95.0);
        definir(abatimento, "VALOR_DESCONTO", 5.0);
        definir(abatimento, "VALOR_BRUTO", 100.0);
        linha(abatimento);
        auto ignorada = linhaLiquidacao(3, 103, 100.0);
        definir(ignorada, "EXCLUIDO", 1.0);
        linha(ignorada);
        c_.close();
        modelo_ = pasta_.arquivo("modelo.db");
        std::filesystem::copy_file(banco_, modelo_);
    }

    // A fresh copy of the prepared database and of the imported file.
    void reinicia() {
        processamento_.reset();
        log_.reset();
        cdsRetorno_.reset();
        registro_.reset();
        c_.statementHook = nullptr;
        c_.close();
        std::filesystem::copy_file(modelo_, banco_, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(pasta_.arquivo("CB.BAK"));
        std::ofstream(pasta_.arquivo("CB.RET"), std::ios::binary) << "retorno\r\n";
        c_.open();
        ui_ = HeadlessUi{};
        contagensRegistro_.clear();
        abrirTela(pasta_.arquivo("CB.RET"));
        registrarImportacao(pasta_.arquivo("CB.RET"));
    }

    std::string modelo_;
};

TEST_F(ProcessamentoAtomicidade, FailingAnyStatementLeavesAllOrNothing) {
    // A clean run: how many statements it sends and what it posts.
    reinicia();
    const std::string nada = lancamentos();
    int total = 0;
    c_.statementHook = [&](const std::string&) { ++total; };
    ASSERT_EQ(processar(), ResultadoProcessamento::Confirmado);
    c_.statementHook = nullptr;
    const std::string tudo = lancamentos();
    ASSERT_NE(tudo, nada);
    ASSERT_GT(total, 10);

    int desfeitos = 0, confirmados = 0;
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE("statement " + std::to_string(n) + " of " + std::to_string(total));
        reinicia();
        int visto = 0;
        std::string falhou;
        c_.statementHook = [&](const std::string& sql) {
            if (++visto == n) {
                falhou = sql;
                throw DatabaseError("ORA-03113: falha simulada");
            }
        };
        ResultadoProcessamento r = ResultadoProcessamento::Desfeito;
        bool lancou = false;
        try {
            r = processar();
        } catch (const std::exception&) {
            lancou = true;
        }
        c_.statementHook = nullptr;
        SCOPED_TRACE("failed: " + falhou);
        EXPECT_FALSE(c_.inTransaction());
        EXPECT_FALSE(processamento_->emExecucao());

        const std::string agora = lancamentos();
        if (agora == tudo) {
            ++confirmados;
        } else {
            EXPECT_EQ(agora, nada);
            EXPECT_TRUE(lancou || r != ResultadoProcessamento::Confirmado);
            ++desfeitos;
            // Nothing of the lines' postings and no receipt of any line.
            EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 0);
            EXPECT_EQ(contar("ZELTA_FIN.MOVIMENTO_BANCARIO"), 0);
            EXPECT_EQ(contar("ZELTA_FIN.INSTRUCAO_TITULO"), 0);
            EXPECT_EQ(numero("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO WHERE PROCESSADO = 1"), 0);
            EXPECT_TRUE(valor("SELECT ARQUIVO_RETORNO FROM ZELTA_FIN.RETORNO").isNullOrEmpty());
        }
    }
    EXPECT_GT(desfeitos, 0);
    EXPECT_GT(confirmados, 0);
}

TEST_F(ProcessamentoAtomicidade, RejectedRunKeepsMarksAndCountsOnly) {
    reinicia();
    const std::string nada = lancamentos();
    // The second line's receipt fails in the database.
    int recebimentos = 0;
    c_.statementHook = [&](const std::string& sql) {
        if (sql.find("INTO ZELTA_FIN.RECEBIMENTO_TITULO") != std::string::npos && ++recebimentos == 2)
            throw DatabaseError("ORA-00001: unique constraint violated");
    };
    EXPECT_EQ(processar(), ResultadoProcessamento::Desfeito);
    c_.statementHook = nullptr;
    EXPECT_EQ(lancamentos(), nada);
    EXPECT_EQ(valor("SELECT SITUACAO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 2").toString(), "R");
    EXPECT_EQ(numero("SELECT REJEITADO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE LINHA = 2"), 1);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 1);
    EXPECT_EQ(numero("SELECT EXCLUIDO FROM ZELTA_FIN.LOG_RETORNO"), 1);
    EXPECT_EQ(errosNaTela().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(pasta_.arquivo("CB.RET")));

    // Corrected, the same return processes in full.
    EXPECT_EQ(processar(), ResultadoProcessamento::Confirmado);
    EXPECT_EQ(contar("ZELTA_FIN.RECEBIMENTO_TITULO"), 2);
    EXPECT_EQ(numero("SELECT IMPORTADOS FROM ZELTA_FIN.LOG_RETORNO"), 2);
    EXPECT_EQ(numero("SELECT REJEITADOS FROM ZELTA_FIN.LOG_RETORNO"), 0);
}

}  // namespace
}  // namespace cob::retorno_ui::teste
