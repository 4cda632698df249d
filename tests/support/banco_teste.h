/*
 * Gives one test its own SQLite host database file in a temporary folder, with COBRANCA_CONFIG
 * pointing at a file in that folder. The connection is opened with company 1 made current.
 */
#pragma once
// A host database stand-in with the demonstration data, of one test's own,
// connected with company 1 made current.
#include <stdlib.h>

#include <memory>
#include <string>

#include "db/connection.h"
#include "hostdb/host_database.h"
#include "support/temp_dir.h"

namespace cob::testes {

class BancoTeste {
public:
    BancoTeste() : pasta_("cobranca-telas") {
        ::setenv("COBRANCA_CONFIG", pasta_.file("cobranca.conf").c_str(), 1);
        hostdb::install();
        hostdb::createHostDatabase(pasta_.file("host.db"), true, true, "SENHADASTELASDERETORNO0123456");
        conexao.setParam("SERVER NAME", "sqlite:" + pasta_.file("host.db"));
        conexao.open();
        conexao.execute("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(1); END;");
    }
    ~BancoTeste() { conexao.close(); }

    db::Connection conexao;
    const testing_support::TempDir& pasta() const { return pasta_; }

    double numero(const std::string& sql) {
        db::Query q(conexao);
        q.setSql(sql);
        q.open();
        // Returns 0 when there is no row or the first column is null.
        return q.eof() || q.field(0).isNull() ? 0 : q.field(0).toDouble();
    }

private:
    testing_support::TempDir pasta_;
};

}  // namespace cob::testes
