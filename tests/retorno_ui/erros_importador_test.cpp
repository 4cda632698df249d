// The error list an importer writes while the detail screen imports: the rows
// land under the return's log, also on the return's first import, and a
// failing error list keeps the imported lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "host/export_table.h"
#include "hostdb/host_database.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/log_retorno.h"

namespace cob::retorno_ui {
namespace {

// The error rows are compared for exact equality, so the trailing space is part of the expected
// text.
const char* const kMensagem =
    "Instrução Rejeitada! Verifique se ela foi registrada no Banco e em caso afirmativo, corrija antes de Processar! ";

// An Itaú detail record: account key 4, title key 12, an occurrence and its motives.
std::string detalheItau(const char* ocorrencia, const char* motivos, int sequencial) {
    // The record is a fixed 400 characters of blanks. poe takes 1-based positions and overwrites
    // exactly t.size() characters, so the length never changes; for example, poe(395, "000002")
    // fills the last six positions.
    std::string r(400, ' ');
    auto poe = [&](int pos, const std::string& t) { r.replace(static_cast<std::size_t>(pos - 1), t.size(), t); };
    poe(1, "1");
    poe(18, "050100234567");
    poe(38, "0000000004000000000000012");
    poe(63, "00012001");
    poe(109, ocorrencia);
    poe(111, "151226");
    poe(117, "10250-1");
    poe(378, motivos);
    char seq[16];
    // %06d pads the number with zeros, so 2 becomes "000002".
    std::snprintf(seq, sizeof seq, "%06d", sequencial);
    poe(395, seq);
    return r;
}

class ErrosImportador : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pasta = (std::filesystem::temp_directory_path() / "cobranca-erros-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the buffer has to be a
        // mutable std::string.
        if (!::mkdtemp(pasta.data())) throw std::runtime_error("mkdtemp failed");
        pasta_ = pasta;
        ::setenv("COBRANCA_CONFIG", (pasta_ / "cobranca.conf").c_str(), 1);
        hostdb::install();
        hostdb::createHostDatabase((pasta_ / "host.db").string(), true, true, "SENHADOSERROSDOIMPORTADOR0123");
        c_.setParam("SERVER NAME", "sqlite:" + (pasta_ / "host.db").string());
        c_.open();
        registro_ = std::make_unique<TF_ArquivoRetorno>(c_, ui_);
        tela_ = std::make_unique<TF_ArquivoRetornoDetalhe>(c_, ui_, *registro_);
        // The screen finds its importer through host::findImporter, so the Itaú file goes through
        // the host's real importer.
        tela_->resolverExport = [](std::string_view nome) { return host::findImporter(nome); };
        tela_->anoReferenciaDatas = 2026;

        arquivo_ = (pasta_ / "IT151226.RET").string();
        // Binary mode writes the "\r\n" line endings exactly as given on every platform.
        std::ofstream f(arquivo_, std::ios::binary);
        // Two records carry occurrence 16 with motives and one carries 06 without. The tests
        // expect error rows only for the two occurrence-16 records, numbered 2 and 4.
        for (const auto& l : {detalheItau("16", "21", 2), detalheItau("06", "", 3), detalheItau("16", "2100", 4)})
            f << l << "\r\n";
    }
    void TearDown() override {
        tela_.reset();
        registro_.reset();
        c_.close();
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }

    // A new Itaú return of Serra Azul, shown and imported.
    void importaRetornoNovo() {
        registro_->empresaSelecionada = 1;
        registro_->nedtCodBanco = 341;
        registro_->DataInicial = registro_->DataFinal = DateTime::today();
        // A failed NovoRetorno leaves only this helper. The test then continues against a return
        // that was never created.
        ASSERT_TRUE(registro_->NovoRetorno());
        registro_->Main_CDS().setValue("NUMERO_CONTA", 23456.0);
        tela_->FormShow();
        ui_.openFiles.push_back(arquivo_);
        tela_->B_ImportarArquivoClick();
    }

    // The value returned is the first column of the first row, read as a double.
    double contar(const std::string& sql) {
        db::Query q(c_);
        q.setSql(sql);
        q.open();
        return q.field(0).toDouble();
    }

    std::filesystem::path pasta_;
    std::string arquivo_;
    db::Connection c_;
    HeadlessUi ui_;
    std::unique_ptr<TF_ArquivoRetorno> registro_;
    std::unique_ptr<TF_ArquivoRetornoDetalhe> tela_;
};

TEST_F(ErrosImportador, TheFirstImportOfAReturnKeepsItsErrorRowsUnderTheImportsLog) {
    importaRetornoNovo();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO"), 3);
    // Even on the return's first import there is exactly one log row, and the error rows hang off
    // its id.
    ASSERT_EQ(contar("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO"), 1);  // one log row: the import's
    EXPECT_EQ(tela_->log().arquivo(), arquivo_);

    auto& erros = tela_->log().cdsErros();
    ASSERT_EQ(erros.RecordCount(), 2);
    erros.First();
    EXPECT_EQ(erros.asFloat("LINHA"), 2);
    EXPECT_EQ(erros.asString("MENSAGEM"), kMensagem);
    EXPECT_EQ(erros.asFloat("ID_LOG_RETORNO"), tela_->log().idLogAtual());
    erros.Next();
    EXPECT_EQ(erros.asFloat("LINHA"), 4);

    // Stored, and found again by the grid's query.
    tela_->log().reabrirErros();
    EXPECT_EQ(tela_->log().cdsErros().RecordCount(), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ERRO E, ZELTA_FIN.LOG_RETORNO L WHERE "
                     "E.ID_LOG_RETORNO = L.ID_LOG_RETORNO AND E.MENSAGEM LIKE 'Instrução Rejeitada!%'"),
              2);
}

TEST_F(ErrosImportador, WithoutTheErrorSequenceTheLinesAreStoredWithoutErrorRows) {
    // With the sequence for error ids gone, the import must still store all three lines and
    // finish. It writes no error rows and shows the user no message mentioning the sequence.
    c_.execute("DELETE FROM COB_SEQUENCE WHERE NAME = 'ZELTA_FIN.SQ_LOG_RETORNO_ERRO'");
    importaRetornoNovo();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO_ERRO"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO"), 1);
    const auto textos = ui_.texts();
    for (const auto& t : textos) EXPECT_EQ(t.find("Sequence"), std::string::npos) << t;
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Processo de Importação de títulos do Arquivo concluído!"),
              textos.end());
}

}  // namespace
}  // namespace cob::retorno_ui
