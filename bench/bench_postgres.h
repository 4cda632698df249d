#pragma once
// A scratch database on the PostgreSQL server named by COBRANCA_BENCH_POSTGRES
// (a server name, postgresql://user@host:port/database, whose user may create
// databases): made for the run and dropped at its end. Without the variable
// the PostgreSQL cases are not registered.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "db/connection.h"
#include "db/postgres_backend.h"

namespace cob::bench {

inline std::string servidorPostgres() {
    const char* v = std::getenv("COBRANCA_BENCH_POSTGRES");
    return v && *v ? v : "";
}

class BancoPostgres {
public:
    explicit BancoPostgres(const std::string& nome) {
        nome_ = nome + "_" + std::to_string(::getpid());
        admin_.setParam("SERVER NAME", servidorPostgres());
        admin_.open();
        db::postgres::runScript(admin_, "DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)");
        db::postgres::runScript(admin_, "CREATE DATABASE " + nome_ + " TEMPLATE template0");
        const std::string base = servidorPostgres();
        const std::size_t barra = base.rfind('/');
        const std::size_t consulta = base.find('?', barra);
        url_ = base.substr(0, barra + 1) + nome_ + (consulta == std::string::npos ? "" : base.substr(consulta));
    }
    ~BancoPostgres() {
        try {
            db::postgres::runScript(admin_, "DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    BancoPostgres(const BancoPostgres&) = delete;
    BancoPostgres& operator=(const BancoPostgres&) = delete;

    const std::string& servidor() const { return url_; }

private:
    db::Connection admin_;
    std::string nome_, url_;
};

}  // namespace cob::bench
