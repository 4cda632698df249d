// The PlugBoleto HTTP client against the fake service: the requests exactly as
// the service expects them, its error answers, malformed and late answers, and
// the addresses the token may travel to.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>

#include "core/settings.h"
#include "plugboleto/cliente_http.h"
#include "plugboleto/plugboleto.h"
#include "plugboleto/servico_falso.h"
#include "support/temp_dir.h"

namespace cob::plugboleto {
namespace {

using teste::kCnpjSh;
using teste::kTokenSh;
using teste::Resposta;
using teste::ServicoFalso;

// The one-second timeout makes the cases delayed by 2500 fail as connection errors.
ConfiguracaoPlugBoleto configuracao(const std::string& url) {
    ConfiguracaoPlugBoleto c;
    c.url = url;
    c.cnpjSh = kCnpjSh;
    c.tokenSh = kTokenSh;
    c.timeoutSegundos = 1;
    return c;
}

// EVP_DecodeBlock counts the padding in its length, giving 3 bytes per 4 characters. For "QUI=" it
// returns 3, and dropping the one "=" leaves 2 bytes, "AB". The buffer is as long as the input,
// which is more than the 3/4 needed.
std::string decodifica(const std::string& base64) {
    std::string saida(base64.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(saida.data()),
                                  reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
    std::size_t enchimento = 0;
    for (auto it = base64.rbegin(); it != base64.rend() && *it == '='; ++it) ++enchimento;
    saida.resize(static_cast<std::size_t>(n) - enchimento);
    return saida;
}

TEST(ClientePlugBoleto, UploadSendsTheFileAsTheServiceExpects) {
    ServicoFalso servico;
    ClienteHttp cliente(configuracao(servico.url()));
    // The byte 0xE3 is not ASCII, and the expectation below shows it replaced by '?' before
    // encoding.
    const std::string arquivo = "02RETORNO01COBRANCA\r\n1 Joa\xE3o\r\n9\r\n";  // one Windows-1252 byte
    EXPECT_EQ(EnviaArquivo(cliente, arquivo), "PROT-0001");

    const auto pedidos = servico.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const auto& p = pedidos[0];
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.caminho, "/api/v1/retornos");
    EXPECT_EQ(p.cabecalhos.at("Content-Type"), "application/json");
    EXPECT_EQ(p.cabecalhos.at("cnpj-sh"), kCnpjSh);
    // The same CNPJ is sent both as software house and as cedente.
    EXPECT_EQ(p.cabecalhos.at("cnpj-cedente"), kCnpjSh);
    EXPECT_EQ(p.cabecalhos.at("token-sh"), kTokenSh);
    const auto corpo = nlohmann::json::parse(p.corpo);
    ASSERT_TRUE(corpo.is_object());
    ASSERT_EQ(corpo.size(), 1u);
    const std::string base64 = corpo.at("Arquivo");
    // The service takes one unbroken Base64 string, with no line wrapping.
    EXPECT_EQ(base64.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(base64, Base64Ascii(arquivo));
    EXPECT_EQ(decodifica(base64), "02RETORNO01COBRANCA\r\n1 Joa?o\r\n9\r\n");
}

// Each case uses a new client. The exception's type and the absence of the token from its text are
// both checked.
TEST(ClientePlugBoleto, ServiceFailuresBecomeMessagesWithoutTheToken) {
    ServicoFalso servico;
    struct Caso {
        const char* nome;
        Resposta resposta;
        std::function<void(const std::exception&)> confere;
    };
    const std::string erro401 = R"({"_status":"erro","_mensagem":"Arquivo inválido"})";
    const Caso casos[] = {
        {"error status", {400, erro401},
         [&](const std::exception& e) {
             // An error status raises ErroServicoPlugBoleto, whose text is "Ocorreu o Erro "
             // followed by the body as received.
             ASSERT_NE(dynamic_cast<const ErroServicoPlugBoleto*>(&e), nullptr);
             EXPECT_EQ(std::string(e.what()), "Ocorreu o Erro " + erro401);
         }},
        {"malformed JSON", {200, R"({"_dados":{"protocolo":"PR)"},
         [](const std::exception& e) { EXPECT_NE(dynamic_cast<const ErroRespostaPlugBoleto*>(&e), nullptr); }},
        {"no protocol", {200, R"({"_dados":{"protocolo":null}})"},
         [](const std::exception& e) { EXPECT_NE(dynamic_cast<const ErroRespostaPlugBoleto*>(&e), nullptr); }},
        {"no _dados", {200, R"([1,2])"},
         [](const std::exception& e) { EXPECT_NE(dynamic_cast<const ErroRespostaPlugBoleto*>(&e), nullptr); }},
        {"late answer", {200, R"({"_dados":{"protocolo":"X"}})", 2500},
         [](const std::exception& e) { EXPECT_NE(dynamic_cast<const ErroConexaoPlugBoleto*>(&e), nullptr); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servico.upload = caso.resposta;
        ClienteHttp cliente(configuracao(servico.url()));
        try {
            EnviaArquivo(cliente, "conteudo");
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            caso.confere(e);
            EXPECT_EQ(std::string(e.what()).find(kTokenSh), std::string::npos);
        }
    }
}

// The service is destroyed at the end of the block, so nothing listens on its address any more.
TEST(ClientePlugBoleto, NoServiceListeningIsAConnectionError) {
    std::string url;
    {
        ServicoFalso servico;
        url = servico.url();
    }
    ClienteHttp cliente(configuracao(url));
    try {
        cliente.get("/api/v1/retornos/X");
        FAIL() << "no error";
    } catch (const ErroConexaoPlugBoleto& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível comunicar com o PlugBoleto"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find(kTokenSh), std::string::npos);
    }
}

// The token travels in a header: plain http only to this machine.
TEST(ClientePlugBoleto, TheTokenGoesOverPlainHttpOnlyToALoopbackAddress) {
    const std::pair<const char*, bool> casos[] = {
        {"https://sandbox.plugboleto.example/api", true},
        {"HTTPS://sandbox.plugboleto.example", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000", true},
        {"http://sandbox.plugboleto.example", false},
        {"http://127.0.0.1.example.com", false},
        {"http://127.0.0.1@example.com", false},
        {"http://10.0.0.5", false},
        {"ftp://127.0.0.1", false},
        {"file:///etc/passwd", false},
        {"sandbox.plugboleto.example", false},
    };
    for (const auto& [url, aceita] : casos) {
        SCOPED_TRACE(url);
        if (aceita)
            EXPECT_NO_THROW(ValidaConfiguracao(configuracao(url)));
        else
            EXPECT_THROW(ValidaConfiguracao(configuracao(url)), UserError);
    }
    auto c = configuracao("https://x.example");
    // A line break in the token would put a second header line into the request, so it is refused.
    c.tokenSh = kTokenSh + "\r\nX-Outro: 1";
    EXPECT_THROW(ValidaConfiguracao(c), UserError);
    c = configuracao("https://x.example");
    c.cnpjSh = "";
    EXPECT_THROW(ValidaConfiguracao(c), UserError);
}

TEST(ClientePlugBoleto, SettingsComeFromTheEnvironmentOrTheSettingsFile) {
    testing_support::TempDir pasta("cobranca-pb-conf");
    ::setenv("COBRANCA_CONFIG", pasta.file("cobranca.conf").c_str(), 1);
    ::unsetenv("COBRANCA_PLUGBOLETO_URL");
    ::unsetenv("COBRANCA_PLUGBOLETO_CNPJ_SH");
    ::setenv("COBRANCA_PLUGBOLETO_TOKEN_SH", kTokenSh.c_str(), 1);
    // With no URL configured, the error names the missing key without showing the token.
    try {
        LeConfiguracao();
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("plugboleto_url"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find(kTokenSh), std::string::npos);
    }
    // Values from the settings file combine with the token taken from the environment.
    storeSetting("plugboleto_url", "https://sandbox.plugboleto.example");
    storeSetting("plugboleto_cnpj_sh", kCnpjSh);
    const auto c = LeConfiguracao();
    EXPECT_EQ(c.url, "https://sandbox.plugboleto.example");
    EXPECT_EQ(c.cnpjSh, kCnpjSh);
    EXPECT_EQ(c.tokenSh, kTokenSh);

    // Zero, 5000 and a non-number are all refused as timeouts, while 5 is accepted.
    for (const char* t : {"0", "5000", "1x"}) {
        ::setenv("COBRANCA_PLUGBOLETO_TIMEOUT", t, 1);
        EXPECT_THROW(LeConfiguracao(), UserError) << t;
    }
    ::setenv("COBRANCA_PLUGBOLETO_TIMEOUT", "5", 1);
    EXPECT_EQ(LeConfiguracao().timeoutSegundos, 5);
    ::unsetenv("COBRANCA_PLUGBOLETO_TIMEOUT");

    ::setenv("COBRANCA_PLUGBOLETO_URL", "http://sandbox.plugboleto.example", 1);
    EXPECT_THROW(LeConfiguracao(), UserError);
    ::unsetenv("COBRANCA_PLUGBOLETO_URL");
    ::unsetenv("COBRANCA_PLUGBOLETO_TOKEN_SH");
    ::unsetenv("COBRANCA_CONFIG");
}

TEST(TextoPlugBoleto, HelpersOfTheAnswers) {
    // Accented letters lose their accents, and other non-ASCII characters such as the dash become
    // '?'.
    EXPECT_EQ(RemoveAcento("Liquidação Ação — ok"), "Liquidacao Acao ? ok");
    // Text encoded as UTF-8 twice is read back once. Plain UTF-8 and ASCII pass through unchanged.
    EXPECT_EQ(ReleComoUtf8("Liquida\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o"), "Liquidação");
    EXPECT_EQ(ReleComoUtf8("Liquidação"), "Liquidação");  // not sent twice-encoded: kept
    EXPECT_EQ(ReleComoUtf8("Entrada"), "Entrada");
    EXPECT_EQ(MontaJsonArquivo("QUJD"), R"({"Arquivo":"QUJD"})");
    EXPECT_EQ(ProtocoloDaResposta(R"({"_dados":{"protocolo":"abc-123"}})"), "abc-123");
    // A numeric protocol comes back as its text.
    EXPECT_EQ(ProtocoloDaResposta(R"({"_dados":{"protocolo":42}})"), "42");
    EXPECT_EQ(Base64Ascii("ABC"), "QUJD");
    // Two bytes produce one "=" of padding.
    EXPECT_EQ(Base64Ascii("AB"), "QUI=");
}

}  // namespace
}  // namespace cob::plugboleto
