// The CobreBemX import road of the detail screen, driven through a double of
// the component (this system has none).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/cobrebemx.h"
#include "retorno_ui/log_retorno.h"
#include "support/temp_dir.h"

namespace cob::retorno_ui {
namespace {

// What the double's component "reads" from the file.
struct Ocorrencia {
    // The tests fill this struct positionally, so its field order is part of the contract: the
    // control number, account, our number, occurrence code, the two dates, paid, fee, other costs,
    // payment flag, motives and the failure flag. Reordering fields silently shifts every
    // initializer below.
    std::string numeroControle, contaCorrente, nossoNumero, codigoOcorrencia;
    // Each date is a Variant so a test can hand the screen either a DateTime or plain text,
    // including text that does not convert, and check both paths.
    Variant dataOcorrencia, dataCredito;
    double valorPago = 0, taxa = 0, outras = 0;
    bool pagamento = false;
    std::vector<std::string> motivos;
    // Only DataOcorrencia throws for an occurrence with this set. Every other getter still
    // answers, so the screen's handling of a read that fails midway is what gets exercised.
    bool falha = false;  // the component fails reading this one
};

// One object plays the account, the return file and the occurrence collection at once, because
// ArquivoRetorno() and OcorrenciasCobranca() both return *this. Every setter and every load or
// clear is written into the shared Registro, so the test can read what the screen asked for.
class DuploCobreBemX : public cobrebemx::TContaCorrente,
                       cobrebemx::TArquivoRetorno,
                       cobrebemx::TOcorrenciasCobranca {
public:
    // The fixture owns this record as componente_, and each double holds a reference to it. limpou
    // and carregou start false, so a test can tell whether Clear or CarregaArquivosRetorno was
    // ever reached.
    struct Registro {
        std::string agencia, conta, diretorio, arquivo, layout;
        bool limpou = false, carregou = false;
    };
    // Each double gets its own copy of the occurrences but shares the Registro by reference, so
    // the record must outlive every double the screen creates.
    DuploCobreBemX(std::vector<Ocorrencia> lidas, Registro& registro) : lidas_(std::move(lidas)), r_(registro) {}

    void SetCodigoAgencia(const std::string& c) override { r_.agencia = c; }
    void SetNumeroContaCorrente(const std::string& n) override { r_.conta = n; }
    cobrebemx::TArquivoRetorno& ArquivoRetorno() override { return *this; }
    cobrebemx::TOcorrenciasCobranca& OcorrenciasCobranca() override { return *this; }
    // The items are rebuilt from lidas_ on each call, so a second load does not duplicate them.
    // This is the only place items are created, so Count() is 0 until a load.
    void CarregaArquivosRetorno() override {
        r_.carregou = true;
        itens_.clear();
        for (const auto& o : lidas_) itens_.push_back(std::make_unique<Lida>(o));
    }
    void SetDiretorio(const std::string& d) override { r_.diretorio = d; }
    void SetArquivo(const std::string& a) override { r_.arquivo = a; }
    void SetLayout(const std::string& l) override { r_.layout = l; }
    // Clear empties the items, so a Clear after a load leaves Count() at 0 until the next load.
    void Clear() override {
        r_.limpou = true;
        itens_.clear();
    }
    int Count() override { return static_cast<int>(itens_.size()); }
    // at() turns an out-of-range index from the screen into std::out_of_range instead of undefined
    // behaviour.
    cobrebemx::TOcorrenciaCobranca& Item(int i) override { return *itens_.at(static_cast<std::size_t>(i)); }

private:
    struct Motivo : cobrebemx::TMotivoOcorrencia {
        std::string d;
        std::string Descricao() override { return d; }
    };
    // A Lida is also its own motive collection, because MotivosOcorrencia returns *this. Its Count
    // and Item therefore walk the motives, not the occurrences.
    struct Lida : cobrebemx::TOcorrenciaCobranca, cobrebemx::TMotivosOcorrencia {
        // The motive texts are copied in order, so Item(0) is the first text given in
        // Ocorrencia::motivos.
        explicit Lida(Ocorrencia o) : o_(std::move(o)) {
            for (const auto& m : o_.motivos) {
                motivos_.emplace_back();
                motivos_.back().d = m;
            }
        }
        std::string NumeroControle() override { return o_.numeroControle; }
        std::string ContaCorrente() override { return o_.contaCorrente; }
        std::string NossoNumero() override { return o_.nossoNumero; }
        std::string CodigoOcorrencia() override { return o_.codigoOcorrencia; }
        // The throw is a std::runtime_error raised before any value is returned. The screen sees
        // an exception, not a null date.
        Variant DataOcorrencia() override {
            if (o_.falha) throw std::runtime_error("Tipo incompatível");
            return o_.dataOcorrencia;
        }
        Variant DataCredito() override { return o_.dataCredito; }
        double ValorPago() override { return o_.valorPago; }
        double ValorTaxaCobranca() override { return o_.taxa; }
        double ValorOutrasDespesas() override { return o_.outras; }
        bool Pagamento() override { return o_.pagamento; }
        cobrebemx::TMotivosOcorrencia& MotivosOcorrencia() override { return *this; }
        int Count() override { return static_cast<int>(motivos_.size()); }
        cobrebemx::TMotivoOcorrencia& Item(int i) override { return motivos_.at(static_cast<std::size_t>(i)); }
        Ocorrencia o_;
        std::vector<Motivo> motivos_;
    };
    std::vector<Ocorrencia> lidas_;
    // Holding each item through unique_ptr keeps its address fixed while the vector grows. The
    // references Item returns therefore stay valid until the next Clear or load.
    std::vector<std::unique_ptr<Lida>> itens_;
    Registro& r_;
};

class ImportaCobreBemX : public ::testing::Test {
protected:
    // The config path is set before hostdb::install and the database creation so both work inside
    // the temporary folder. The UPDATE then flags accounts 1 and 5 for CobreBemX; these are the
    // accounts the tests below expect as SEQUENCIAL_CONTA_CORRENTE.
    void SetUp() override {
        ::setenv("COBRANCA_CONFIG", pasta_.file("cobranca.conf").c_str(), 1);
        hostdb::install();
        hostdb::createHostDatabase(pasta_.file("host.db"), true, true, "SENHADOCOBREBEMX0123456789ABCD");
        c_.setParam("SERVER NAME", "sqlite:" + pasta_.file("host.db"));
        c_.open();
        c_.execute("UPDATE ZELTA_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1 WHERE SEQUENCIAL_CONTA_CORRENTE IN (1, 5)");
    }
    // The detail screen was built on *registro_, so it is reset first. The connection closes only
    // after both screens are gone.
    void TearDown() override {
        tela_.reset();
        registro_.reset();
        c_.close();
    }

    // A new return of the account, its screen shown, the component's double installed.
    void abre(double empresa, double banco, double conta, std::vector<Ocorrencia> lidas) {
        // If NovoRetorno fails, ASSERT_TRUE leaves only abre and the calling test keeps running,
        // so a failure here can cascade into later expectations.
        registro_ = std::make_unique<TF_ArquivoRetorno>(c_, ui_);
        registro_->empresaSelecionada = empresa;
        registro_->nedtCodBanco = banco;
        registro_->DataInicial = registro_->DataFinal = DateTime::today();
        ASSERT_TRUE(registro_->NovoRetorno());
        registro_->Main_CDS().setValue("NUMERO_CONTA", conta);
        tela_ = std::make_unique<TF_ArquivoRetornoDetalhe>(c_, ui_, *registro_);
        tela_->FormShow();
        // The species is set per bank after FormShow. RefusalsBeforeTheComponent shows that an
        // empty value or "999" stops the import before the component is reached.
        tela_->especieCobranca = banco == 104 ? "4" : "1";
        // lidas is captured by value, so every double the screen creates starts from the same
        // occurrences. Every double writes to the same componente_, and the requested name is kept
        // for checking.
        tela_->criaObjetoAutomacao = [this, lidas](const std::string& nome) {
            nomeCriado_ = nome;
            return std::make_unique<DuploCobreBemX>(lidas, componente_);
        };
    }

    // The content is irrelevant because the double supplies the occurrences; only the file's name
    // and folder reach the component. The path is queued in ui_.openFiles for the screen to pick
    // up.
    std::string importa(const std::string& nome) {
        const std::string caminho = pasta_.file(nome);
        std::ofstream(caminho) << "arquivo lido pelo componente\r\n";
        ui_.openFiles.push_back(caminho);
        tela_->B_ImportarArquivoClick();
        return caminho;
    }

    testing_support::TempDir pasta_{"cobranca-cobrebemx"};
    db::Connection c_;
    HeadlessUi ui_;
    std::unique_ptr<TF_ArquivoRetorno> registro_;
    std::unique_ptr<TF_ArquivoRetornoDetalhe> tela_;
    DuploCobreBemX::Registro componente_;
    std::string nomeCriado_;
};

TEST_F(ImportaCobreBemX, CaixaFileIntoLinesThroughTheComponent) {
    std::vector<Ocorrencia> lidas(3);
    // Title 15 of the Caixa: its stored number has fewer digits than the file's.
    lidas[0] = {"00000000000", "1234", "0000001501-7", "6", Variant(DateTime::fromDate(2026, 12, 1)),
                Variant("03/12/2026"), 870, 1.5, 0.25, true, {"Pago em dinheiro", "Agência 4321"}};
    // This occurrence has falha set, so reading its date throws and it is dropped. LINHA then
    // reads 1 and 3, keeping the component's position rather than counting stored rows.
    lidas[1] = {"16", "1234", "X", "2", Variant("02/12/2026"), Variant(""), 0, 0, 0, false, {}, true};
    // A text date that does not convert still yields a line, with both dates left null.
    lidas[2] = {"16", "1234", "X", "2", Variant("data errada"), Variant(""), 0, 0, 0, false, {}};
    abre(3, 104, 1234, lidas);
    importa("CX0212A.RET");

    EXPECT_EQ(nomeCriado_, "CobreBemX.ContaCorrente");
    EXPECT_TRUE(componente_.limpou);
    EXPECT_TRUE(componente_.carregou);
    // The test passed only 1234 as the account number, so "4321-" and "1234-5" are what the screen
    // itself hands to the component before loading.
    EXPECT_EQ(componente_.agencia, "4321-");
    EXPECT_EQ(componente_.conta, "1234-5");
    // The chosen path reaches the component split in two: the bare file name here and its folder
    // in diretorio.
    EXPECT_EQ(componente_.arquivo, "CX0212A.RET");
    EXPECT_EQ(componente_.diretorio, pasta_.path().string());

    // The occurrence the component failed on is left out; the others are lines.
    auto& ds = tela_->cdsRetorno();
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.asInteger("LINHA"), 1);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 15);  // found by its first 10 digits
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 5);   // the header's account for the Caixa
    EXPECT_EQ(ds.asString("SEU_NUMERO"), "00000000000");
    // The motive descriptions are joined in order with ", ".
    EXPECT_EQ(ds.asString("MOTIVO_REJEICAO"), "Pago em dinheiro, Agência 4321");
    // VALOR_DESPESA is the fee plus the other costs: 1.5 + 0.25 = 1.75.
    EXPECT_DOUBLE_EQ(ds.asFloat("VALOR_DESPESA"), 1.75);
    EXPECT_DOUBLE_EQ(ds.asFloat("VALOR_PAGO"), 870);
    EXPECT_EQ(ds.asDateTime("DATA_MOVIMENTO"), DateTime::fromDate(2026, 12, 1));
    // The credit date arrived as text in the Variant and is stored here converted to a DateTime.
    EXPECT_EQ(ds.asDateTime("DATA_CREDITO"), DateTime::fromDate(2026, 12, 3));
    // This is 1 for the first line, whose occurrence has pagamento set and 870 paid. It is 0 for
    // the third, which has pagamento false and nothing paid.
    EXPECT_EQ(ds.asInteger("EXECUTA_MOV_BANCARIO"), 1);
    EXPECT_EQ(ds.asInteger("EXECUTA_RET_INSTRUCAO"), 1);
    ds.Next();
    EXPECT_EQ(ds.asInteger("LINHA"), 3);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 16);  // the title key of the control number
    EXPECT_TRUE(ds.isNull("DATA_MOVIMENTO"));                // a date that does not convert
    EXPECT_TRUE(ds.isNull("DATA_CREDITO"));
    EXPECT_EQ(ds.asInteger("EXECUTA_MOV_BANCARIO"), 0);

    EXPECT_EQ(tela_->log().arquivo(), pasta_.file("CX0212A.RET"));
    const auto textos = ui_.texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Processo de Importação de títulos do Arquivo concluído!"),
              textos.end());
    // A successful import leaves processing enabled and records the full path of the imported file
    // in the log.
    EXPECT_TRUE(tela_->B_ProcessarRetorno.Enabled);
}

TEST_F(ImportaCobreBemX, OtherBanksTakeTheKeysFromTheControlNumber) {
    std::vector<Ocorrencia> lidas(1);
    // The account and title keys both come from the 25-character control number, so the test
    // expects SEQUENCIAL_CONTA_CORRENTE 1 and SEQUENCIAL_TITULO_RECEBER 1 rather than the header's
    // account.
    lidas[0] = {"0000000001000000000000001", "12345", "00000000001", "6", Variant("01/12/2026"), Variant(""),
                100, 0, 0, true, {}};
    abre(1, 237, 12345, lidas);
    importa("CB0112A.RET");
    auto& ds = tela_->cdsRetorno();
    ASSERT_EQ(ds.RecordCount(), 1);
    ds.First();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_CONTA_CORRENTE"), 1);
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 1);
}

// Index 0 gives a different text for bank 104 than for bank 237. Index 1 gives CNAB400 for both,
// and indices 2 and 3 give an empty text, yet the component is still loaded in every case.
TEST_F(ImportaCobreBemX, LayoutTextByBankAndIndex) {
    const struct {
        double empresa, banco, conta;
        int indice;
        const char* layout;
    } casos[] = {
        {3, 104, 1234, 0, "SIGCB240"}, {1, 237, 12345, 0, "FEBRABAN240"}, {3, 104, 1234, 1, "CNAB400"},
        {1, 237, 12345, 1, "CNAB400"}, {1, 237, 12345, 2, ""},          {1, 237, 12345, 3, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.banco) + "/" + std::to_string(caso.indice));
        // Resetting the record each round keeps a layout left over from the previous case from
        // passing. abre then replaces both screens.
        componente_ = {};
        abre(caso.empresa, caso.banco, caso.conta, {});
        tela_->rgLayout.ItemIndex = caso.indice;
        // The file name skips the dialog, and the file does not have to exist on disk. The CX and
        // CB prefixes are chosen per bank so that the name check shown in
        // RefusalsBeforeTheComponent lets them through.
        tela_->ArquivoImportado = pasta_.file(caso.banco == 104 ? "CX.RET" : "CB.RET");
        tela_->ImportaArquivoCobreBemX();
        EXPECT_EQ(componente_.layout, caso.layout);
        EXPECT_TRUE(componente_.carregou);
    }
}

// Three refusals are checked in this order: a name outside the bank's pattern, an empty species,
// then an unknown species. Each one leaves a message box and stops the import.
TEST_F(ImportaCobreBemX, RefusalsBeforeTheComponent) {
    abre(1, 237, 12345, {});
    tela_->ArquivoImportado = pasta_.file("XX0112A.TXT");  // not the bank's pattern
    tela_->ImportaArquivoCobreBemX();
    EXPECT_EQ(ui_.boxes.back().text, "Nome do arquivo fora do padrão para o " + registro_->lblBanco +
                                         ".\rVerifique os prefixos e extensões de retorno, cadastrados no Banco.");
    tela_->ArquivoImportado = pasta_.file("CB0112A.RET");
    tela_->especieCobranca = "";
    tela_->ImportaArquivoCobreBemX();
    EXPECT_EQ(ui_.boxes.back().text, "É necessário informar a Espécie de Cobrança!");
    tela_->especieCobranca = "999";
    tela_->ImportaArquivoCobreBemX();
    EXPECT_EQ(ui_.boxes.back().text, "Espécie de Cobrança inválida!");
    // carregou staying false shows that none of the three refusals reached the component.
    EXPECT_FALSE(componente_.carregou);
}

// Without the component the user is told so through the import's error.
TEST_F(ImportaCobreBemX, WithoutTheComponentTheUserGetsAClearMessage) {
    abre(1, 237, 12345, {});
    // With no factory, the import must fail with a UserError that names CobreBemX and says it is
    // unavailable, not with a raw error.
    tela_->criaObjetoAutomacao = nullptr;
    try {
        importa("CB0112A.RET");
        // This line is reached only if importa returned without throwing.
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("CobreBemX"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("não está disponível"), std::string::npos);
    }
    // The progress indicator must be hidden again even though the import ended in an exception.
    EXPECT_FALSE(ui_.progressVisible);
}

}  // namespace
}  // namespace cob::retorno_ui
