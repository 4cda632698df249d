#pragma once
// A PlugBoleto service of the tests' own on a loopback port: it checks the
// software house headers, answers the upload, the consult and the title query
// from scripted answers, and records every request. An answer can be an error
// status, malformed JSON, or come late.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cob::plugboleto::teste {

inline const std::string kTokenSh = "0123456789abcdef0123456789abcdef";
inline const std::string kCnpjSh = "12345678000195";

struct Resposta {
    int status = 200;
    std::string corpo;
    int atrasoMs = 0;
};

struct Pedido {
    std::string metodo;
    std::string caminho;  // with the query string
    std::map<std::string, std::string> cabecalhos;
    std::string corpo;
};

class ServicoFalso {
public:
    ServicoFalso() {
        servidor_.Post("/api/v1/retornos", [this](const httplib::Request& req, httplib::Response& res) {
            responde(req, res, [this] { return upload; });
        });
        servidor_.Get(R"(/api/v1/retornos/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string protocolo = req.matches[1];
            responde(req, res, [this, protocolo] {
                auto it = consultas.find(protocolo);
                return it != consultas.end() ? it->second
                                             : Resposta{404, R"({"_status":"erro","_mensagem":"Protocolo não encontrado"})"};
            });
        });
        servidor_.Get("/api/v1/boletos", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.get_param_value("IdIntegracao");
            responde(req, res, [this, id] {
                auto it = boletos.find(id);
                return it != boletos.end() ? it->second
                                           : Resposta{404, R"({"_status":"erro","_mensagem":"Boleto não encontrado"})"};
            });
        });
        porta_ = servidor_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { servidor_.listen_after_bind(); });
        // stop() before the thread is in listen would leave it listening for good.
        while (!servidor_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServicoFalso() {
        servidor_.stop();
        if (thread_.joinable()) thread_.join();
    }
    ServicoFalso(const ServicoFalso&) = delete;
    ServicoFalso& operator=(const ServicoFalso&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(porta_); }

    std::vector<Pedido> pedidos() {
        std::lock_guard<std::mutex> l(m_);
        return pedidos_;
    }

    // Scripted answers (set them before the requests).
    Resposta upload{200, R"({"_status":"sucesso","_dados":{"protocolo":"PROT-0001"}})"};
    std::map<std::string, Resposta> consultas;  // by protocol
    std::map<std::string, Resposta> boletos;    // by IdIntegracao

private:
    template <typename Escolhe>
    void responde(const httplib::Request& req, httplib::Response& res, Escolhe escolhe) {
        Pedido p;
        p.metodo = req.method;
        p.caminho = req.path;
        if (!req.params.empty()) {
            std::string q;
            for (const auto& [k, v] : req.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
            p.caminho += q;
        }
        for (const auto& [k, v] : req.headers) p.cabecalhos[k] = v;
        p.corpo = req.body;
        Resposta r;
        {
            std::lock_guard<std::mutex> l(m_);
            pedidos_.push_back(p);
            if (req.get_header_value("token-sh") != kTokenSh || req.get_header_value("cnpj-sh") != kCnpjSh)
                r = Resposta{401, R"({"_status":"erro","_mensagem":"Credenciais inválidas"})"};
            else
                r = escolhe();
        }
        if (r.atrasoMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.atrasoMs));
        res.status = r.status;
        res.set_content(r.corpo, "application/json");
    }

    httplib::Server servidor_;
    std::thread thread_;
    int porta_ = 0;
    std::mutex m_;
    std::vector<Pedido> pedidos_;
};

}  // namespace cob::plugboleto::teste
