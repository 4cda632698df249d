// The detail screen's import road, headless, against the stand-in with its
// demonstration data and the library's own export table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include <sqlite3.h>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "db/sqlite_backend.h"
#include "host/export_table.h"
#include "hostdb/host_database.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/log_retorno.h"
#include "support/retorno_grande.h"

namespace cob::retorno_ui {
namespace {

// The sample return file, copied into each test's temporary folder in SetUp.
const std::string kRetornoBradesco = std::string(COBRANCA_TEST_DATA) + "/retorno/bradesco/CB151226.RET";

// The screen with a stand-in for its processing run, which these tests only
// see started.
class TelaSemProcessamento : public TF_ArquivoRetornoDetalhe {
public:
    using TF_ArquivoRetornoDetalhe::TF_ArquivoRetornoDetalhe;
    // Clicks are only counted, so a test can see whether the import's closing question started
    // processing without running it.
    void B_ProcessarRetornoClick() override { ++processamentos; }
    int processamentos = 0;
};

class TelaRetorno : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in the buffer in place. If it fails, an exception is thrown
        // so no test runs on a missing folder.
        std::string pasta = (std::filesystem::temp_directory_path() / "cobranca-tela-XXXXXX").string();
        if (!::mkdtemp(pasta.data())) throw std::runtime_error("mkdtemp failed");
        pasta_ = pasta;
        ::setenv("COBRANCA_CONFIG", (pasta_ / "cobranca.conf").c_str(), 1);
        hostdb::install();
        // The tests rely on the rows this database holds, such as bank 237, account 12345 with
        // sequential 1, and company 1.
        hostdb::createHostDatabase((pasta_ / "host.db").string(), true, true, "SENHADATELADERETORNO012345678");
        // The "sqlite:" prefix of the server name selects the SQLite back end for the connection.
        c_.setParam("SERVER NAME", "sqlite:" + (pasta_ / "host.db").string());
        c_.open();
        registro_ = std::make_unique<TF_ArquivoRetorno>(c_, ui_);
        // The screen holds a reference to the register, so TearDown destroys the screen first.
        tela_ = std::make_unique<TelaSemProcessamento>(c_, ui_, *registro_);
        tela_->resolverExport = [](std::string_view nome) { return host::findImporter(nome); };
        tela_->anoReferenciaDatas = 2026;
        std::filesystem::copy_file(kRetornoBradesco, pasta_ / "CB151226.RET");
        arquivo_ = (pasta_ / "CB151226.RET").string();
    }
    void TearDown() override {
        tela_.reset();
        registro_.reset();
        c_.close();
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(pasta_, ec);
    }

    // Novo in the register, the account typed in the header, the screen shown.
    void novoRetorno(double empresa, double banco, double conta) {
        registro_->empresaSelecionada = empresa;
        registro_->nedtCodBanco = banco;
        registro_->DataInicial = registro_->DataFinal = DateTime::today();
        // NovoRetorno inserts the return row. Without it there is no SEQUENCIAL_RETORNO for the
        // helpers to bind.
        ASSERT_TRUE(registro_->NovoRetorno());
        // A zero account leaves NUMERO_CONTA unset, which is how the import-without-account case
        // is built.
        if (conta != 0) registro_->Main_CDS().setValue("NUMERO_CONTA", conta);
        // FormShow resolves the account from NUMERO_CONTA, which is why a change to bank data
        // needs it called again.
        tela_->FormShow();
    }

    void importa(const std::string& caminho) {
        ui_.openFiles.push_back(caminho);
        tela_->B_ImportarArquivoClick();
    }

    // The key of the current register row. contar binds it as :R, so every query passed there must
    // use that parameter.
    double retorno() { return registro_->Main_CDS().asFloat("SEQUENCIAL_RETORNO"); }
    double contar(const std::string& sql) {
        db::Query q(c_);
        q.setSql(sql);
        q.param("R").setFloat(retorno());
        q.open();
        return q.field(0).toDouble();
    }
    double linhasGravadas() {
        return contar("SELECT COUNT(*) FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R");
    }
    double logs() { return contar("SELECT COUNT(*) FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R"); }
    double registrosDoLog() {
        return contar("SELECT REGISTROS FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R");
    }
    // The keys of the stored lines, in order.
    std::string chaves() {
        db::Query q(c_);
        q.setSql("SELECT ID_ARQUIVO_RETORNO FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R ORDER BY 1");
        q.param("R").setFloat(retorno());
        q.open();
        std::string r;
        // The keys are joined with a trailing space each, giving one string that compares whole
        // lists at once.
        for (; !q.eof(); q.next()) r += q.field(0).toString() + " ";
        return r;
    }
    bool mostrou(const std::string& texto) {
        const auto t = ui_.texts();
        return std::find(t.begin(), t.end(), texto) != t.end();
    }

    std::filesystem::path pasta_;
    std::string arquivo_;
    db::Connection c_;
    HeadlessUi ui_;
    std::unique_ptr<TF_ArquivoRetorno> registro_;
    std::unique_ptr<TelaSemProcessamento> tela_;
};

TEST_F(TelaRetorno, NewReturnForAnUnknownBankIsRefused) {
    registro_->empresaSelecionada = 1;
    registro_->nedtCodBanco = 999;
    EXPECT_FALSE(registro_->NovoRetorno());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    // An unknown bank is refused with this warning, and the method returns false.
    EXPECT_EQ(ui_.boxes[0].text,
              "O Banco informado (999) não foi localizado !\r\rInforme um Banco válido para processar um novo retorno.");
    EXPECT_EQ(ui_.boxes[0].caption, ".:: Advertência ::.");
}

TEST_F(TelaRetorno, NewReturnIsStoredWithItsAccountAndADotForTheFileName) {
    novoRetorno(1, 237, 12345);
    EXPECT_EQ(tela_->codigo_banco, 237);
    EXPECT_EQ(tela_->SequencialContaCorrente(), 1);
    EXPECT_EQ(tela_->rgLayout.ItemIndex, 1);
    EXPECT_EQ(tela_->nomeContaCorrente, "Bradesco Cobrança Serra Azul");
    db::Query q(c_);
    q.setSql("SELECT CODIGO_BANCO, CODIGO_EMPRESA, NOME_ARQUIVO, SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO "
             "FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R");
    q.param("R").setFloat(retorno());
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("CODIGO_BANCO").toDouble(), 237);
    EXPECT_EQ(q.field("CODIGO_EMPRESA").toDouble(), 1);
    // A new return is stored with "." as its file name until an import sets the real one.
    EXPECT_EQ(q.field("NOME_ARQUIVO").toString(), ".");
    EXPECT_EQ(q.field("SEQUENCIAL_CONTA_CORRENTE").toDouble(), 1);
    EXPECT_EQ(q.field("EXCLUIDO").toDouble(), 0);
}

TEST_F(TelaRetorno, ImportStoresTheLinesWritesTheLogAndOffersProcessing) {
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    // This sample file yields 6 stored lines.
    EXPECT_EQ(linhasGravadas(), 6);
    EXPECT_EQ(tela_->quantidadeLinhas(), 6);
    EXPECT_EQ(tela_->ArquivoImportado, arquivo_);
    EXPECT_EQ(logs(), 1);
    EXPECT_EQ(tela_->log().arquivo(), arquivo_);
    EXPECT_TRUE(mostrou("Processo de Importação de títulos do Arquivo concluído!"));
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_EQ(ui_.boxes.back().text, "Deseja processar o retorno?");
    EXPECT_EQ(tela_->processamentos, 0);  // answered No
    EXPECT_TRUE(tela_->B_ProcessarRetorno.Enabled);
    EXPECT_TRUE(tela_->B_Excluir.Enabled);
    EXPECT_FALSE(tela_->DBEContaCorrente.Enabled);
    // The chosen file's folder becomes the register's return folder.
    EXPECT_EQ(registro_->DiretorioRetorno, pasta_.string());
    EXPECT_EQ(ui_.progressSteps, 8);
    // The progress indicator counted 8 steps and is hidden once the import ends.
    EXPECT_FALSE(ui_.progressVisible);

    // Yes to the closing question clicks "Processar Retorno".
    ui_.answers = {AnsYes, AnsOk, AnsYes};  // overwrite, the closing box, process
    importa(arquivo_);
    EXPECT_EQ(tela_->processamentos, 1);
    EXPECT_EQ(linhasGravadas(), 6);
    // The second import replaces the 6 lines and rewrites the same log row.
    EXPECT_EQ(logs(), 1);  // the log row is rewritten, not added
}

TEST_F(TelaRetorno, OverwriteQuestionAndCancelledDialogKeepTheLines) {
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    ASSERT_EQ(linhasGravadas(), 6);
    ui_.boxes.clear();
    ui_.answers = {AnsNo};
    tela_->B_ImportarArquivoClick();
    EXPECT_EQ(ui_.boxes[0].text,
              "Deseja realmente sobrepor os registros já carregados?\r\rOBS: TODOS OS REGISTROS DESSE RETORNO SERÃO "
              "APAGADOS!");
    // No to overwriting ends the click after that single question, and the file dialog never
    // opens.
    EXPECT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(linhasGravadas(), 6);

    ui_.boxes.clear();
    ui_.answers = {AnsYes};
    ui_.openFiles.push_back(std::nullopt);  // cancelled
    tela_->B_ImportarArquivoClick();
    EXPECT_EQ(linhasGravadas(), 6);
    // A cancelled dialog keeps the lines, yet the processing question is still asked.
    EXPECT_EQ(ui_.boxes.back().text, "Deseja processar o retorno?");
}

TEST_F(TelaRetorno, AnImporterThatIsNotAnExportKeepsTheLines) {
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    ASSERT_EQ(linhasGravadas(), 6);
    c_.execute("UPDATE ZELTA_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = 'ex_importa_retorno_cobranca_inexistente' "
               "WHERE CODIGO_BANCO = 237");
    // FormShow is run again so the screen reads the changed routine name.
    tela_->FormShow();
    ui_.boxes.clear();
    ui_.answers = {AnsYes};
    importa(arquivo_);
    EXPECT_TRUE(mostrou("Não foi possível Importar os títulos do arquivo retorno!"));
    EXPECT_FALSE(mostrou("Processo de Importação de títulos do Arquivo concluído!"));
    // The routine is resolved before the old lines are deleted, so a refused name leaves them in
    // place.
    EXPECT_EQ(linhasGravadas(), 6);  // kept: nothing could replace them
}

// A routine name comes from the database: only an importer of the export
// table may be called through it, never another export.
TEST_F(TelaRetorno, ARoutineNameThatIsNotAnImporterIsRefused) {
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    ASSERT_EQ(linhasGravadas(), 6);
    // Every name here must be refused by findImporter. Each pass rereads the name through FormShow
    // and keeps the 6 lines.
    for (const char* nome : {"LibExit", "DBSyncXE", "ex_gera_remessa_cobranca_bradesco", "SetEmpresa"}) {
        SCOPED_TRACE(nome);
        c_.execute(std::string("UPDATE ZELTA_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = '") + nome +
                   "' WHERE CODIGO_BANCO = 237");
        tela_->FormShow();
        ui_.boxes.clear();
        ui_.answers = {AnsYes};
        importa(arquivo_);
        EXPECT_TRUE(mostrou("Não foi possível Importar os títulos do arquivo retorno!"));
        EXPECT_EQ(linhasGravadas(), 6);
    }
}

TEST_F(TelaRetorno, AnEmptyRoutineNameIsRefusedBeforeAnythingIsDeleted) {
    c_.execute("UPDATE ZELTA_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = NULL WHERE CODIGO_BANCO = 237");
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    EXPECT_TRUE(mostrou("Não foi possível Importar os títulos do arquivo retorno!"));
    // Nothing was imported before, so 0 lines and no log remain after the refusal.
    EXPECT_EQ(linhasGravadas(), 0);
    EXPECT_EQ(logs(), 0);
}

TEST_F(TelaRetorno, TheAccountsRoutineWinsOverTheBanks) {
    // The bank's routine is made unusable, so a successful import can only come from the account's
    // routine.
    c_.execute("UPDATE ZELTA_FIN.BANCO SET RETORNO_COBRANCA_ELETRONICA = 'nao_existe' WHERE CODIGO_BANCO = 237");
    c_.execute("UPDATE ZELTA_FIN.CONTA_CORRENTE SET RETORNO_COBRANCA_ELETRONICA = 'ex_importa_retorno_cobranca_athena' "
               "WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    EXPECT_EQ(linhasGravadas(), 6);
    EXPECT_EQ(tela_->SeqConta, 1);
}

TEST_F(TelaRetorno, FileNameOutsideThePatternImportsNothingSilently) {
    novoRetorno(1, 237, 12345);
    const auto errado = (pasta_ / "XX151226.RET").string();
    std::filesystem::copy_file(arquivo_, errado);
    ui_.openFiles.push_back(errado);
    // The screen shows one box and then throws Abort, so its caller adds nothing more.
    EXPECT_THROW(tela_->B_ImportarArquivoClick(), Abort);  // silent: the view shows nothing for it
    EXPECT_EQ(linhasGravadas(), 0);
    EXPECT_EQ(logs(), 0);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    // rfind with position 0 checks that the box text starts with the message.
    EXPECT_EQ(ui_.boxes[0].text.rfind("Nome do arquivo fora do padrão para o Banco Bradesco.", 0), 0u);
}

TEST_F(TelaRetorno, ImportWithoutAnAccountIsRefused) {
    novoRetorno(1, 237, 0);
    EXPECT_THROW(tela_->B_ImportarArquivoClick(), Abort);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, "Cota Corrente não informada! Por favor, verifique! ");
    // The account check happens before the file dialog, which is never opened.
    EXPECT_TRUE(ui_.dialogs.empty());
}

TEST_F(TelaRetorno, UnknownAccountNumberIsRefused) {
    registro_->empresaSelecionada = 1;
    registro_->nedtCodBanco = 237;
    registro_->DataInicial = registro_->DataFinal = DateTime::today();
    ASSERT_TRUE(registro_->NovoRetorno());
    registro_->Main_CDS().setValue("NUMERO_CONTA", 77777.0);
    // FormShow shows the box and then throws Abort when no account has that number.
    EXPECT_THROW(tela_->FormShow(), Abort);
    EXPECT_EQ(ui_.boxes.back().text, "Não existe uma conta com esse número, por favor, verifique!");
}

TEST_F(TelaRetorno, TheExportCalledDirectlyShowsItsOwnErrors) {
    novoRetorno(1, 237, 12345);
    // For this scope ui_ is the library's current Ui, where the export shows its errors.
    ScopedUi atual(ui_);  // the boundary shows errors on the library's current Ui
    tela_->ArquivoImportado = (pasta_ / "CB999999.RET").string();  // no such file
    // The export receives the address of a pointer to the screen, not the screen's own address.
    TF_ArquivoRetornoDetalhe* variavel = tela_.get();
    auto* importador = reinterpret_cast<void (*)(void*)>(host::findExport("ex_importa_retorno_cobranca_bradesco"));
    ASSERT_NE(importador, nullptr);
    // A missing file gives one error box and no exception.
    importador(&variavel);  // nothing escapes the export
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Error);
    // A null argument adds a second box and is caught inside the export as well.
    importador(nullptr);
    EXPECT_EQ(ui_.boxes.size(), 2u);
}

// An import is one unit: a failure of the database itself (busy, full, an
// I/O error, a key already in use) on any line undoes it as a whole, earlier
// lines of the return included, and says so; it is no line's fault, so no
// line is dropped for it.
TEST_F(TelaRetorno, ADatabaseFailureUndoesTheWholeImport) {
    const std::string longo = (pasta_ / "CB151227.RET").string();
    // This writes a 300-line return, so a failure can strike after many lines have already been
    // inserted.
    testing_support::retornoBradescoLongo(longo, 300);
    struct Falha {
        const char* nome;
        std::function<void()> arma;
        const char* mensagem;
    };
    int insercoes = 0;
    // Each failure has a label, an arming step run just before the import, and a fragment its
    // message must contain.
    const std::vector<Falha> falhas = {
        {"write error on the 120th line",
         [&] {
             // The counter restarts with each arming, so the throw comes on the 120th line insert
             // of this import. DatabaseFailure, unlike the DatabaseError of the next test, is
             // meant to undo the whole import.
             insercoes = 0;
             c_.statementHook = [&](const std::string& sql) {
                 if (sql.rfind("INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO", 0) == 0 && ++insercoes == 120)
                     throw DatabaseFailure("disk I/O error");
             };
         },
         "disk I/O error"},
        {"a key the sequence hands out already in use",
         [&] {
             // As a sequence that went back would leave it: a line of another
             // return holds a key still to come.
             c_.execute("INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO) SELECT "
                        "LAST_VALUE + 10, 0 FROM COB_SEQUENCE WHERE NAME = 'ZELTA_FIN.SQ_ARQUIVO_RETORNO'");
         },
         "ORA-00001"},
        {"disk full",
         [&] {
             // The file may not grow past its present size.
             sqlite3_exec(db::sqliteHandle(c_), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
         },
         "database or disk is full"},
    };
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    ASSERT_EQ(linhasGravadas(), 6);
    // The keys of the 6 lines already stored, which every failure must leave unchanged.
    const std::string antes = chaves();
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.nome);
        f.arma();
        ui_.boxes.clear();
        ui_.answers = {AnsYes};  // overwrite the lines
        try {
            importa(longo);
            // If the import returns normally, this reports it as a failure of the test.
            ADD_FAILURE() << "the import did not fail";
        } catch (const DatabaseFailure& e) {
            const std::string texto = e.what();
            // The message must begin with the undo notice and name the cause.
            EXPECT_EQ(texto.rfind("A importação foi desfeita: nenhuma linha do arquivo foi gravada", 0), 0u) << texto;
            EXPECT_NE(texto.find(f.mensagem), std::string::npos) << texto;
        }
        // All three failures are disarmed after each case: the hook is removed, the page limit is
        // set back to its maximum, and the planted row is deleted. This keeps one case from
        // breaking the next or the final import.
        c_.statementHook = nullptr;
        sqlite3_exec(db::sqliteHandle(c_), "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr);
        c_.execute("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = 0");
        EXPECT_FALSE(mostrou("Processo de Importação de títulos do Arquivo concluído!"));
        EXPECT_EQ(chaves(), antes);  // the earlier lines, untouched
        EXPECT_EQ(tela_->quantidadeLinhas(), 6);
        EXPECT_EQ(registrosDoLog(), 6);
        EXPECT_EQ(tela_->log().arquivo(), arquivo_);
        // The screen still names the file of the last import that actually took place.
        EXPECT_EQ(tela_->ArquivoImportado, arquivo_);  // the file of the import that took place
    }
    // Nothing was left half done: the same import now goes through.
    ui_.answers = {AnsYes};
    importa(longo);
    // Nothing was left half done, so the 300 lines replace the 6 and the log counts them.
    EXPECT_EQ(linhasGravadas(), 300);
    EXPECT_EQ(registrosDoLog(), 300);
}

// A line whose own data the table refuses is dropped, as before; the others
// are stored and the counts are those of the stored lines.
TEST_F(TelaRetorno, ALineTheTableRefusesIsDroppedAlone) {
    novoRetorno(1, 237, 12345);
    int insercoes = 0;
    c_.statementHook = [&](const std::string& sql) {
        if (sql.rfind("INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO", 0) == 0 && ++insercoes == 2)
            throw DatabaseError("ORA-12899: value too large for column");
    };
    importa(arquivo_);
    c_.statementHook = nullptr;
    EXPECT_EQ(linhasGravadas(), 5);
    EXPECT_EQ(tela_->quantidadeLinhas(), 5);
    // Counts and the log's REGISTROS follow the 5 stored lines, not the 6 read.
    EXPECT_EQ(registrosDoLog(), 5);
    EXPECT_TRUE(mostrou("Processo de Importação de títulos do Arquivo concluído!"));
}

// Another session processed the return after this screen was shown: its
// lines and marks are not imported over.
TEST_F(TelaRetorno, AReturnProcessedMeanwhileIsNotImportedOver) {
    novoRetorno(1, 237, 12345);
    importa(arquivo_);
    const std::string antes = chaves();
    // The direct update stands for processing done by another session after the screen was shown.
    c_.execute("UPDATE ZELTA_FIN.LOG_RETORNO SET PROCESSADO = 1");
    ui_.boxes.clear();
    ui_.answers = {AnsYes};
    // The import throws Abort after the message, and the keys stay as they were.
    EXPECT_THROW(importa(arquivo_), Abort);
    EXPECT_TRUE(mostrou("Este retorno já foi processado: a importação não foi feita e nada foi alterado."));
    EXPECT_EQ(chaves(), antes);
}

}  // namespace
}  // namespace cob::retorno_ui

namespace cob::retorno_ui {
namespace {

// The line grid's colours and the Itaú correction, decided by the screen.
TEST_F(TelaRetorno, ItauLinesColourAndCorrectOnlyTheUnregisteredTitle) {
    novoRetorno(1, 341, 23456);
    struct Linha {
        int linha, ocorrencia, excluido;
        const char* motivo;
    };
    const Linha linhas[] = {{2, 16, 0, "TÍTULO NÃO REGISTRADO NO SISTEMA - 12"}, {3, 16, 1, ""}, {4, 6, 0, ""}};
    for (const Linha& l : linhas) {
        db::Query q(c_);
        q.setSql("INSERT INTO ZELTA_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, LINHA, "
                 "CODIGO_OCORRENCIA, DESCRICAO_OCORRENCIA, EXCLUIDO, SELECIONA, MOTIVO_REJEICAO) VALUES (:ID, :R, :L, "
                 ":O, 'Entrada rejeitada', :E, 0, :M)");
        q.param("ID").setInteger(900 + l.linha);
        q.param("R").setFloat(retorno());
        q.param("L").setInteger(l.linha);
        q.param("O").setInteger(l.ocorrencia);
        q.param("E").setInteger(l.excluido);
        q.param("M").setText(l.motivo);
        q.execSql();
    }
    // FormShow loads the written lines into the screen's dataset.
    tela_->FormShow();
    auto& ds = tela_->cdsRetorno();
    ASSERT_EQ(ds.RecordCount(), 3);
    struct Caso {
        int linha;
        bool selecionada;
        CorTextoLinha cor;
        bool corrige;
    };
    const Caso casos[] = {
        {2, false, CorTextoLinha::Vermelho, true}, {3, true, CorTextoLinha::Cinza, false},
        {4, false, CorTextoLinha::Preto, false},   {4, true, CorTextoLinha::Branco, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        ASSERT_TRUE(ds.Locate("LINHA", Variant(c.linha)));
        EXPECT_EQ(tela_->corLinha(*ds.currentRow(), c.selecionada).texto, c.cor);
        // B_Corrige follows the current line, which Locate has just moved.
        EXPECT_EQ(tela_->B_Corrige.Enabled, c.corrige);
    }
    ASSERT_TRUE(ds.Locate("LINHA", Variant(2)));
    tela_->B_CorrigeClick();
    EXPECT_EQ(contar("SELECT CODIGO_OCORRENCIA FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R AND "
                     "LINHA = 2"),
              12);
    EXPECT_NE(ds.asString("DESCRICAO_OCORRENCIA"), "Entrada rejeitada");
    EXPECT_FALSE(tela_->B_Corrige.Enabled);
    // Once processing started, the Itaú occurrence 16 is no longer red.
    ASSERT_TRUE(ds.Locate("LINHA", Variant(3)));
    tela_->processou = 1;
    EXPECT_EQ(tela_->corLinha(*ds.currentRow(), false).texto, CorTextoLinha::Cinza);
}

}  // namespace
}  // namespace cob::retorno_ui
