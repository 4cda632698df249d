#pragma once
// The HTTP side of the PlugBoleto service: its address and credentials (the
// library's settings, never the code) and a small client on libcurl that sends
// the service's headers and hands back the status and the body. Nothing is
// kept between calls: each call makes its own connection.
#include <string>

#include "core/errors.h"

namespace cob::plugboleto {

struct ConfiguracaoPlugBoleto {
    std::string url;      // base address, e.g. https://sandbox.example/plugboleto
    std::string cnpjSh;   // software house CNPJ: headers "cnpj-sh" and "cnpj-cedente"
    std::string tokenSh;  // software house token: header "token-sh" (a secret)
    long timeoutConexaoSegundos = 10;
    long timeoutSegundos = 60;  // the whole exchange
};

// The settings plugboleto_url, plugboleto_cnpj_sh and plugboleto_token_sh
// (and the optional plugboleto_timeout, in seconds), from the environment
// (COBRANCA_PLUGBOLETO_URL, ...) or the settings file. A missing or unusable
// one is a UserError that names the setting, never its value.
ConfiguracaoPlugBoleto LeConfiguracao();

// Refuses a configuration under which the token could leak: an address that
// is not http(s), plain http to anything but this machine (the tests' fake
// service listens on a loopback address), values that would break the header
// lines. Throws UserError.
void ValidaConfiguracao(const ConfiguracaoPlugBoleto& config);

// The service could not be reached or did not answer in time (no HTTP status).
class ErroConexaoPlugBoleto : public UserError {
public:
    using UserError::UserError;
};

struct RespostaHttp {
    long status = 0;
    std::string corpo;
    bool sucesso() const { return status >= 200 && status < 300; }
};

class ClienteHttp {
public:
    // Validates the configuration first.
    explicit ClienteHttp(ConfiguracaoPlugBoleto config);
    ~ClienteHttp();
    ClienteHttp(const ClienteHttp&) = delete;
    ClienteHttp& operator=(const ClienteHttp&) = delete;

    // `caminho` is appended to the base address ("/api/v1/retornos").
    RespostaHttp get(const std::string& caminho);
    RespostaHttp post(const std::string& caminho, const std::string& corpo);

    // A query value as it may travel in an address.
    static std::string codificaParametro(const std::string& valor);

private:
    RespostaHttp executa(const std::string& caminho, const std::string* corpo);

    ConfiguracaoPlugBoleto config_;
};

}  // namespace cob::plugboleto
