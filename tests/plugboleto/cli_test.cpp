// `cobranca retorno enviar`, `consultar` and `processar` on a PlugBoleto
// return, run as a user runs them, against the fake service; the software
// house token never appears in anything they print or store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "data_module/stand_in.h"
#include "db/connection.h"
#include "plugboleto/caminho_fixture.h"
#include "plugboleto/servico_falso.h"

namespace cob::plugboleto::teste {
namespace {

using testing_support::StandIn;

// status stays -1 when popen fails or the command did not exit normally.
struct Saida {
    int status = -1;
    std::string out, err;
};

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string conteudo(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CobrancaPlugBoleto : public ::testing::Test {
protected:
    // The three variables give the command its service address and credentials. The inserted
    // return 900 is for bank 33, company 2 and account sequence 6.
    void SetUp() override {
        ::setenv("COBRANCA_PLUGBOLETO_URL", servico_.url().c_str(), 1);
        ::setenv("COBRANCA_PLUGBOLETO_CNPJ_SH", kCnpjSh.c_str(), 1);
        ::setenv("COBRANCA_PLUGBOLETO_TOKEN_SH", kTokenSh.c_str(), 1);
        servico_.consultas[kProtocolo] = Resposta{200, kConsulta};
        servico_.boletos["ID17"] = Resposta{200, kBoleto17};
        db::Connection c;
        c.setParam("SERVER NAME", db_.serverName());
        c.open();
        c.execute("INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, "
                  "SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) VALUES (900, 33, 2, SYSDATE, 6, 0)");
        // This connection closes before any command runs, so the commands open the database on
        // their own.
        c.close();
        arquivo_ = db_.file("CB0512A.RET");
        // A minimal bank file: a header line and a trailer line "9", with CRLF line ends.
        std::ofstream(arquivo_, std::ios::binary) << "02RETORNO01COBRANCA\r\n9\r\n";
    }
    void TearDown() override {
        // Each test may change these variables, so all three are removed after it.
        for (const char* v : {"COBRANCA_PLUGBOLETO_URL", "COBRANCA_PLUGBOLETO_CNPJ_SH", "COBRANCA_PLUGBOLETO_TOKEN_SH"})
            ::unsetenv(v);
    }

    // Runs the built binary through the shell with the database appended and stderr redirected to
    // a file. Stdin comes from /dev/null, so no prompt can get an answer from input.
    Saida cobranca(const std::string& args) {
        const std::string erros = db_.file("stderr.txt");
        const std::string cmd = std::string(COBRANCA_BINARY_DIR) + "/cobranca " + args + " --banco-dados " +
                                db_.serverName() + " 2>" + erros + " </dev/null";
        Saida s;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return s;
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.out.append(buf, n);
        const int st = pclose(p);
        s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        s.err = conteudo(erros);
        // Every output is kept, so the token check at the end covers all commands of the test.
        saidas_ += s.out + s.err;
        return s;
    }

    ServicoFalso servico_;
    StandIn db_{true};
    std::string arquivo_;
    std::string saidas_;  // everything the commands printed
};

TEST_F(CobrancaPlugBoleto, UploadConsultAndProcessFromTheCommands) {
    // The upload prints the protocol and no lines yet.
    Saida s = cobranca("retorno enviar --retorno 900 --arquivo " + arquivo_ + " --json");
    ASSERT_EQ(s.status, 0) << s.out << s.err;
    auto j = nlohmann::json::parse(s.out);
    EXPECT_EQ(j["protocolo"], kProtocolo);
    EXPECT_EQ(j["linhas"].size(), 0u);

    s = cobranca("retorno consultar --retorno 900 --json");
    ASSERT_EQ(s.status, 0) << s.out << s.err;
    j = nlohmann::json::parse(s.out);
    // Three lines come back: two movements of title 17, then title 18, the one not conciliated, at
    // index 2.
    ASSERT_EQ(j["linhas"].size(), 3u);
    EXPECT_EQ(j["linhas"][2]["DESC_CONCILIADO"], "Não");
    EXPECT_EQ(j["linhas"][2]["SEQUENCIAL_TITULO_RECEBER"], 18);

    // Lines already loaded: without --sim the overwrite question is answered No.
    s = cobranca("retorno consultar --retorno 900");
    // Lines are already loaded, so the command refuses to overwrite them and names the --sim
    // option.
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("--sim"), std::string::npos);

    s = cobranca("retorno processar --retorno 900 --sim");
    ASSERT_EQ(s.status, 0) << s.out << s.err;
    EXPECT_NE(s.out.find("Foram processadas 3 linhas."), std::string::npos) << s.out;

    // After processing, even --sim does not let the consult run again.
    s = cobranca("retorno consultar --retorno 900 --sim");
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("já foi processado"), std::string::npos) << s.err;

    EXPECT_EQ(saidas_.find(kTokenSh), std::string::npos);
    // The raw database file is searched too, not only the rows.
    EXPECT_EQ(conteudo(db_.database()).find(kTokenSh), std::string::npos);
}

TEST_F(CobrancaPlugBoleto, FailuresOfTheServiceEndInAMessageAndAFailureStatus) {
    servico_.upload = Resposta{400, R"({"_status":"erro","_mensagem":"Arquivo inv\u00e1lido"})"};
    Saida s = cobranca("retorno enviar --retorno 900 --arquivo " + arquivo_);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("Ocorreu o Erro "), std::string::npos) << s.err;

    servico_.upload = Resposta{200, "not json"};
    s = cobranca("retorno enviar --retorno 900 --arquivo " + arquivo_);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("JSON"), std::string::npos) << s.err;

    s = cobranca("retorno consultar --retorno 900");
    // No upload ever succeeded, so the consult only warns and still exits with 0.
    EXPECT_EQ(s.status, 0);  // nothing uploaded: the warning, nothing else
    EXPECT_NE(s.err.find("Arquivo de Retorno não foi Importado, Verifique!"), std::string::npos) << s.err;

    // A service address over plain http elsewhere than this machine: refused
    // before anything is sent.
    ::setenv("COBRANCA_PLUGBOLETO_URL", "http://plugboleto.example", 1);
    s = cobranca("retorno enviar --retorno 900 --arquivo " + arquivo_);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("plugboleto_url"), std::string::npos) << s.err;

    // A return of an account that is not PlugBoleto.
    ::setenv("COBRANCA_PLUGBOLETO_URL", servico_.url().c_str(), 1);
    s = cobranca("retorno consultar --retorno 1");
    EXPECT_EQ(s.status, 1);

    EXPECT_EQ(saidas_.find(kTokenSh), std::string::npos);
    EXPECT_EQ(conteudo(db_.database()).find(kTokenSh), std::string::npos);
}

// Everything the screen shows along the road, and what it stores, is free of
// the token, failures included.
TEST_F(CaminhoPlugBoleto, TheTokenNeverShows) {
    std::string mostrado;
    // Collects the text of any exception, so the run goes on and every failure's message is
    // searched for the token.
    auto tenta = [&](auto acao) {
        try {
            acao();
        } catch (const std::exception& e) {
            mostrado += e.what();
        }
    };
    // A 401 upload followed by a good one, then a malformed consult followed by a good one, so
    // that both failures and successes are covered.
    servico_.upload = Resposta{401, "{}"};
    tenta([&] { envia(); });
    servico_.upload = Resposta{200, R"({"_dados":{"protocolo":"PROT-0001"}})"};
    tenta([&] { envia(); });
    servico_.consultas[kProtocolo] = Resposta{200, "{"};
    tenta([&] { painel().B_ConsultaRetornoPlugBoletoClick(); });
    servico_.consultas[kProtocolo] = Resposta{200, kConsulta};
    tenta([&] { painel().B_ConsultaRetornoPlugBoletoClick(); });
    ui_.answers.push_back(AnsYes);
    tenta([&] { processamento().B_ProcessarRetornoClick(); });
    // Message boxes are searched as well as exceptions.
    for (const auto& b : ui_.boxes) mostrado += b.caption + b.text;
    EXPECT_EQ(mostrado.find(kTokenSh), std::string::npos);
    EXPECT_EQ(estado().find(kTokenSh), std::string::npos);
    // The raw bytes of the database file are checked along with the rows.
    EXPECT_EQ(conteudo(banco_).find(kTokenSh), std::string::npos);
    EXPECT_EQ(valor("SELECT SITUACAO_PLUGBOLETO FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = " +
                    std::to_string(static_cast<long>(retorno())))
                  .toString(),
              "Processado");
}

}  // namespace
}  // namespace cob::plugboleto::teste
