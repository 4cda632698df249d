/*
 * Sends GET and POST requests to the configured PlugBoleto service through libcurl and returns the
 * HTTP status and body. LeConfiguracao reads the address, the two credentials and an optional
 * timeout from the settings, and ValidaConfiguracao checks them. The ClienteHttp constructor
 * checks the configuration again, trims trailing slashes and initializes libcurl once per process.
 * Both get and post go through executa, which builds a new easy handle and header list for each
 * request, appends the path to the base address, caps the body at 64 MiB through recebe, and turns
 * transfer failures into ErroConexaoPlugBoleto.
 */
#include "plugboleto/cliente_http.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "core/settings.h"
#include "core/utf8.h"

namespace cob::plugboleto {

namespace {

// An answer bigger than this is no answer of the service.
constexpr std::size_t kMaximoResposta = 64u * 1024u * 1024u;

// Lowercases byte by byte; used for case-insensitive comparison of the scheme and the host.
std::string minusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A missing or blank setting throws, naming both the setting and its environment variable:
// "plugboleto_url" is reported as COBRANCA_PLUGBOLETO_URL. The value returned is trimmed.
std::string obrigatoria(const char* nome) {
    auto v = setting(nome);
    if (!v || trim(*v).empty()) {
        std::string env = "COBRANCA_";
        for (const char* p = nome; *p; ++p) env += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        throw UserError(std::string("Configuração do PlugBoleto ausente: ") + nome + " (variável " + env +
                        " ou arquivo de configurações).");
    }
    return trim(*v);
}

// The host of an address "scheme://[user@]host[:port]/...".
std::string hostDoEndereco(const std::string& url) {
    const auto inicio = url.find("://");
    if (inicio == std::string::npos) return {};
    std::string autoridade = url.substr(inicio + 3);
    autoridade = autoridade.substr(0, autoridade.find_first_of("/?#"));
    if (const auto arroba = autoridade.rfind('@'); arroba != std::string::npos) autoridade.erase(0, arroba + 1);
    // A bracketed IPv6 host ends at ']'; without one the host is empty.
    if (!autoridade.empty() && autoridade[0] == '[') {
        const auto fecha = autoridade.find(']');
        return fecha == std::string::npos ? std::string() : autoridade.substr(1, fecha - 1);
    }
    // Otherwise the port is dropped at the first ':'.
    return autoridade.substr(0, autoridade.find(':'));
}

bool enderecoLocal(const std::string& host) {
    const std::string h = minusculas(host);
    if (h == "localhost" || h == "::1") return true;
    // 127.0.0.0/8, written as four decimal numbers.
    if (h.rfind("127.", 0) != 0) return false;
    int partes = 2;  // "127" and what follows its dot
    for (std::size_t i = 4; i < h.size(); ++i) {
        if (h[i] == '.')
            ++partes;
        else if (!std::isdigit(static_cast<unsigned char>(h[i])))
            return false;
    }
    return partes == 4 && h.back() != '.';
}

// Bytes below 0x20 or DEL; the values checked go into the address or into header lines, where CR
// or LF would break the request.
bool temControle(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

void inicializaCurl() {
    static std::once_flag once;
    // curl_global_init must run once before any handle is used; call_once keeps it to a single run
    // even when clients are built on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t recebe(char* dados, std::size_t tamanho, std::size_t n, void* destino) {
    auto* corpo = static_cast<std::string*>(destino);
    const std::size_t bytes = tamanho * n;
    // The check comes before the append, so the body never grows past the limit.
    if (corpo->size() + bytes > kMaximoResposta) return 0;  // libcurl then fails the transfer
    corpo->append(dados, bytes);
    return bytes;
}

// Deleters for unique_ptr, so the handle and the header list are freed on every exit from executa,
// throws included.
struct LiberaCurl {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

ConfiguracaoPlugBoleto LeConfiguracao() {
    ConfiguracaoPlugBoleto c;
    c.url = obrigatoria("plugboleto_url");
    c.cnpjSh = obrigatoria("plugboleto_cnpj_sh");
    c.tokenSh = obrigatoria("plugboleto_token_sh");
    if (auto t = setting("plugboleto_timeout"); t && !trim(*t).empty()) {
        const std::string s = trim(*t);
        long v = 0;
        // Digits only; the loop stops once v passes 3600, so it cannot overflow. "90" gives 90;
        // "3601" reaches 3601 and fails the bound below; "99999" stops at 9999 with -1; "0", signs
        // and inner spaces are rejected. When the setting is absent, the structure's default
        // stays.
        for (char ch : s) {
            if (!std::isdigit(static_cast<unsigned char>(ch)) || v > 3600) {
                v = -1;
                break;
            }
            v = v * 10 + (ch - '0');
        }
        if (v <= 0 || v > 3600) throw UserError("Configuração do PlugBoleto inválida: plugboleto_timeout (segundos, de 1 a 3600).");
        c.timeoutSegundos = v;
    }
    ValidaConfiguracao(c);
    return c;
}

void ValidaConfiguracao(const ConfiguracaoPlugBoleto& config) {
    const std::string url = minusculas(config.url);
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    // The scheme test ignores case; spaces, control characters and an empty host are refused as
    // well.
    if ((!https && !http) || temControle(config.url) || config.url.find(' ') != std::string::npos ||
        hostDoEndereco(config.url).empty())
        throw UserError("Configuração do PlugBoleto inválida: plugboleto_url deve ser um endereço https://.");
    // The token travels in a header: in the clear only to this machine.
    if (http && !enderecoLocal(hostDoEndereco(config.url)))
        throw UserError("Configuração do PlugBoleto recusada: plugboleto_url usa http sem criptografia; o token "
                        "só é enviado por https (ou por http a um endereço local de testes).");
    // Both credentials go into header lines, so control characters are refused here.
    if (config.cnpjSh.empty() || temControle(config.cnpjSh))
        throw UserError("Configuração do PlugBoleto inválida: plugboleto_cnpj_sh.");
    if (config.tokenSh.empty() || temControle(config.tokenSh))
        throw UserError("Configuração do PlugBoleto inválida: plugboleto_token_sh.");
}

ClienteHttp::ClienteHttp(ConfiguracaoPlugBoleto config) : config_(std::move(config)) {
    ValidaConfiguracao(config_);
    while (!config_.url.empty() && config_.url.back() == '/') config_.url.pop_back();
    inicializaCurl();
}

ClienteHttp::~ClienteHttp() = default;

RespostaHttp ClienteHttp::get(const std::string& caminho) { return executa(caminho, nullptr); }

// The body is passed by address and read by libcurl without a copy during executa, which finishes
// the transfer before returning.
RespostaHttp ClienteHttp::post(const std::string& caminho, const std::string& corpo) {
    return executa(caminho, &corpo);
}

// Percent-encodes every byte except letters, digits and "-_.~", using uppercase hex: "a b/ç" in
// UTF-8 gives "a%20b%2F%C3%A7".
std::string ClienteHttp::codificaParametro(const std::string& valor) {
    static const char* const hex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : valor) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

RespostaHttp ClienteHttp::executa(const std::string& caminho, const std::string* corpo) {
    // A new handle for each request: nothing is kept between calls apart from the global
    // initialization.
    std::unique_ptr<CURL, LiberaCurl> h(curl_easy_init());
    if (!h) throw ErroConexaoPlugBoleto("Não foi possível iniciar a comunicação com o PlugBoleto.");

    // The header lines carry the credentials; libcurl copies nothing of them
    // anywhere else (no verbose output, no redirects to follow).
    curl_slist* lista = nullptr;
    // "Expect:" with an empty value stops libcurl from sending "Expect: 100-continue" and waiting
    // before a POST body.
    for (const std::string& linha :
         {std::string("Content-Type: application/json"), "cnpj-sh: " + config_.cnpjSh, "token-sh: " + config_.tokenSh,
          "cnpj-cedente: " + config_.cnpjSh, std::string("Expect:")}) {
        curl_slist* nova = curl_slist_append(lista, linha.c_str());
        // curl_slist_append returns null without freeing the list it was given, so the list built
        // so far is freed here.
        if (!nova) {
            curl_slist_free_all(lista);
            throw ErroConexaoPlugBoleto("Não foi possível iniciar a comunicação com o PlugBoleto.");
        }
        lista = nova;
    }
    // CURLOPT_HTTPHEADER keeps only the pointer, so the list must live until curl_easy_perform
    // returns; the unique_ptr frees it when executa ends.
    std::unique_ptr<curl_slist, LiberaLista> cabecalhos(lista);

    // The path is appended as given; codificaParametro encodes values that are placed in it.
    const std::string url = config_.url + caminho;
    RespostaHttp resposta;
    // Zeroed, so an empty buffer after a failure can be recognized and the generic text used
    // instead.
    char erro[CURL_ERROR_SIZE] = {0};
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // No redirects, so the credential headers never reach another address.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Timeouts work without signals, which is required when requests run on several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, config_.timeoutConexaoSegundos);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, config_.timeoutSegundos);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &recebe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &resposta.corpo);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    if (corpo) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // POSTFIELDS does not copy; with an explicit size, bytes after an embedded NUL are still
        // sent.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo->size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        std::string detalhe = erro[0] ? std::string(erro) : std::string(curl_easy_strerror(rc));
        if (rc == CURLE_OPERATION_TIMEDOUT)
            throw ErroConexaoPlugBoleto("O PlugBoleto não respondeu a tempo (" + detalhe + ").");
        throw ErroConexaoPlugBoleto("Não foi possível comunicar com o PlugBoleto (" + detalhe + ").");
    }
    // Statuses such as 404 or 500 are returned here, not thrown; only transfer failures throw
    // above.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta.status);
    return resposta;
}

}  // namespace cob::plugboleto
