/*
 * Sets up a fixture that opens the detail screen of a return against a fake PlugBoleto service and
 * a temporary SQLite host database. SetUp first points the settings file into a temporary folder,
 * builds the database, and loads the fake service with one consult answer (keyed by protocol) and
 * one title answer (keyed by integration id). Tests then drive the screen through envia, the
 * panel's buttons and the processing, and read the results back with valor, numero, token and
 * estado. The screen holds a reference to the return record, so it is always destroyed before that
 * record is replaced or freed.
 */
#pragma once
// A demonstration host database, the fake PlugBoleto service and the detail
// screen of a new return of the Santander PlugBoleto account ("PM", company 2,
// bank 33, account 13001234, titles 17 and 18).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/datetime.h"
#include "core/headless_ui.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "plugboleto/servico_falso.h"
#include "plugboleto/tela_plugboleto.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/painel_plugboleto.h"
#include "retorno_ui/processamento.h"
#include "support/temp_dir.h"

namespace cob::plugboleto::teste {

// EnviaArquivo returns this protocol from the fake service's default upload answer, so the consult
// answers are keyed by it.
inline const std::string kProtocolo = "PROT-0001";

// What the service reports for the return: title 17 conciliated (entry and
// settlement movements), title 18 not conciliated (its occurrence text sent
// UTF-8-encoded twice, as the service does).
inline const std::string kConsulta = R"({"_status":"sucesso","_dados":{"mensagem":"Consulta realizada",
  "titulos":[{"idIntegracao":"ID'17"}],
  "titulosNaoConciliados":[{"Ocorrencias":["Liquida\u00c3\u00a7\u00c3\u00a3o normal"],"CodigoMovimento":"6",
    "TituloNossoNumero":"0001702","PagamentoValorPago":"7430,10","PagamentoData":"05/12/2026",
    "PagamentoRealizado":true,"PagamentoDataCredito":null,"TituloNumeroDocumento":"55121-1",
    "PagamentoValorTaxaCobranca":"2,50","TituloIdentificacaoEmpresa":"55121"}]}})";

// This is the title query's answer for ID17. The consult test expects the first movement, which
// has an empty date and a fee of "0,00", to take the emission date 19/11/2026 and a null
// complement. It expects the second movement's fee of 1,50 as its complement and in the title's
// DESPESAS.
inline const std::string kBoleto17 = R"({"_status":"sucesso","_dados":[{"situacao":"LIQUIDADO",
  "PagamentoRealizado":true,"PagamentoValorPago":"560,00","TituloValor":"560,00","TituloValorJuros":"0,00",
  "TituloValorDesconto":"0,00","TituloNossoNumeroImpressao":"000170-1","TituloNossoNumero":"0001701",
  "CedenteConta":"13001234","CedenteContaNumeroDV":"5","CedenteAgencia":"3456","CedenteAgenciaDV":"0",
  "TituloNumeroDocumento":"55120-1","PagamentoData":"04/12/2026 10:22:00","PagamentoDataCredito":"07/12/2026",
  "TituloDataEmissao":"19/11/2026","CedenteCarteira":"101","PagamentoValorOutrasDespesas":"1,50",
  "TituloMovimentos":[{"codigo":"2","mensagem":"Entrada Confirmada","data":"","taxa":"0,00"},
                      {"codigo":"6","mensagem":"Liquidação","data":"04/12/2026","taxa":"1,50"}]}]})";

class CaminhoPlugBoleto : public ::testing::Test {
protected:
    // COBRANCA_CONFIG is set first so that settings are read from and written to a file inside the
    // temporary folder.
    void SetUp() override {
        ::setenv("COBRANCA_CONFIG", pasta_.file("cobranca.conf").c_str(), 1);
        hostdb::install();
        banco_ = pasta_.file("host.db");
        hostdb::createHostDatabase(banco_, true, true, "SENHADOPLUGBOLETO0123456789ABCD");
        // The "sqlite:" prefix makes the connection open the file created just above.
        c_.setParam("SERVER NAME", "sqlite:" + banco_);
        c_.open();
        servico_.consultas[kProtocolo] = Resposta{200, kConsulta};
        // The key has no apostrophe, although kConsulta's id is "ID'17". The consult test checks
        // that the query goes out for ID17.
        servico_.boletos["ID17"] = Resposta{200, kBoleto17};
        arquivo_ = pasta_.file("CB0512A.RET");
        abreTela();
    }
    // The screen refers to *registro_, so it is freed before registro_, and both are freed before
    // the connection closes.
    void TearDown() override {
        tela_.reset();
        registro_.reset();
        c_.close();
    }

    // The one-second timeout makes the answers that the cases delay by 2500 fail as late answers.
    ConfiguracaoPlugBoleto configuracao() const {
        ConfiguracaoPlugBoleto c;
        c.url = servico_.url();
        c.cnpjSh = kCnpjSh;
        c.tokenSh = kTokenSh;
        c.timeoutSegundos = 1;
        return c;
    }

    // The screen of a new return of the account, or of the return `retorno`.
    void abreTela(double retorno = 0) {
        // The old screen still refers to the old registro_, so it must go before registro_ is
        // reassigned.
        tela_.reset();
        registro_ = std::make_unique<retorno_ui::TF_ArquivoRetorno>(c_, ui_);
        // A positive value reopens a stored return. Otherwise a new return is built for company 2,
        // bank 33 and today's date range, and the account 13001234 is set on its main dataset.
        if (retorno > 0) {
            ASSERT_TRUE(registro_->AbreRetorno(retorno));
        } else {
            registro_->empresaSelecionada = 2;
            registro_->nedtCodBanco = 33;
            registro_->DataInicial = registro_->DataFinal = DateTime::today();
            ASSERT_TRUE(registro_->NovoRetorno());
            registro_->Main_CDS().setValue("NUMERO_CONTA", 13001234.0);
        }
        tela_ = std::make_unique<retorno_ui::TF_ArquivoRetornoDetalhe>(c_, ui_, *registro_);
        // The screen receives a callable rather than a value, and each call rebuilds the
        // configuration from the fake service's address.
        instalaPlugBoleto(*tela_, [this] { return configuracao(); });
        tela_->FormShow();
    }

    retorno_ui::PainelPlugBoleto& painel() { return tela_->painelPlugBoleto(); }
    retorno_ui::ProcessamentoRetorno& processamento() { return tela_->processamento(); }
    // The sequence is read as a double, and the SQL helpers cast it to long before putting it into
    // a query.
    double retorno() { return registro_->Main_CDS().asFloat("SEQUENCIAL_RETORNO"); }

    // The bank's file (a processed run renames it to .BAK).
    void envia() {
        // Binary mode keeps the CRLF line ends exact. The file is rewritten on every call, so a
        // later upload still finds it after a processed run has renamed it.
        std::ofstream(arquivo_, std::ios::binary) << "02RETORNO01COBRANCA       SANTANDER\r\n9\r\n";
        // The headless UI hands this path to the import as the chosen file.
        ui_.openFiles.push_back(arquivo_);
        tela_->B_ImportarArquivoClick();
    }

    // Returns the first column of the first row, or null when the query returns no row.
    Variant valor(const std::string& sql) {
        db::Query q(c_);
        q.setSql(sql);
        q.open();
        return q.eof() ? Variant::null() : q.field(0);
    }
    double numero(const std::string& sql) {
        const Variant v = valor(sql);
        // Null or empty maps to 0, so a missing row and an empty column read the same.
        return v.isNullOrEmpty() ? 0.0 : v.toDouble();
    }
    std::string token() {
        const Variant v = valor("SELECT TOKEN_RETORNO_PLUGBOLETO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " +
                                std::to_string(static_cast<long>(retorno())));
        // A null token comes back as an empty string.
        return v.isNullOrEmpty() ? std::string() : v.toString();
    }

    // Everything the road may write, as text.
    std::string estado() {
        std::string s;
        // Each row becomes its fields joined by "|", one row per line. Comparing two snapshots
        // therefore shows any write to these tables.
        for (const char* sql :
             {"SELECT ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, NOSSO_NUMERO, CODIGO_OCORRENCIA, VALOR_PAGO, SITUACAO "
              "FROM ZELTA_FIN.ARQUIVO_RETORNO ORDER BY ID_ARQUIVO_RETORNO",
              "SELECT SEQUENCIAL_RETORNO, TOKEN_RETORNO_PLUGBOLETO, SITUACAO_PLUGBOLETO FROM ZELTA_FIN.RETORNO ORDER BY 1",
              "SELECT SEQUENCIAL_TITULO_RECEBER, DESPESAS, DATA_BAIXA FROM ZELTA_FIN.TITULO_RECEBER ORDER BY 1",
              "SELECT ID_LOG_RETORNO, ARQUIVO, REGISTROS, PROCESSADO FROM ZELTA_FIN.LOG_RETORNO ORDER BY 1",
              "SELECT COUNT(*) FROM ZELTA_FIN.RECEBIMENTO_TITULO", "SELECT COUNT(*) FROM ZELTA_FIN.INSTRUCAO_TITULO"}) {
            db::Query q(c_);
            q.setSql(sql);
            q.open();
            for (; !q.eof(); q.next()) {
                for (std::size_t i = 0; i < q.fields().size(); ++i) s += q.field(static_cast<int>(i)).toString() + "|";
                s += "\n";
            }
        }
        return s;
    }

    bool mostrou(const std::string& texto) {
        const auto t = ui_.texts();
        // The match is on the whole text, not a substring.
        return std::find(t.begin(), t.end(), texto) != t.end();
    }

    // pasta_ is declared first, so the folder exists before the members that use its files are
    // built.
    testing_support::TempDir pasta_{"cobranca-plugboleto"};
    std::string banco_;
    std::string arquivo_;
    db::Connection c_;
    HeadlessUi ui_;
    ServicoFalso servico_;
    std::unique_ptr<retorno_ui::TF_ArquivoRetorno> registro_;
    std::unique_ptr<retorno_ui::TF_ArquivoRetornoDetalhe> tela_;
};

}  // namespace cob::plugboleto::teste
