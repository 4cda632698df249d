#pragma once
// A host stand-in with the demonstration data, copied fresh for every test,
// and an import context over it: the return record, the lookups and a
// scripted Ui, as the detail screen provides them to an importer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/headless_ui.h"
#include "core/variant.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno/import_frame.h"
#include "retorno/registro_retorno.h"
#include "support/postgres_server.h"

namespace cob::retorno::teste {

// The database every test copies: created once, removed at exit.
struct ModeloBanco {
    std::filesystem::path pasta;
    std::filesystem::path arquivo;
    ModeloBanco() {
        std::string p = (std::filesystem::temp_directory_path() / "cobranca-retorno-XXXXXX").string();
        if (!::mkdtemp(p.data())) throw std::runtime_error("mkdtemp failed");
        pasta = p;
        ::setenv("COBRANCA_CONFIG", (pasta / "cobranca.conf").c_str(), 1);
        hostdb::install();
        arquivo = pasta / "modelo.db";
        hostdb::createHostDatabase(arquivo.string(), true, true, "SENHADOSTESTESDERETORNO012345");
    }
    ~ModeloBanco() {
        std::error_code ec;
        std::filesystem::remove_all(pasta, ec);
    }
};

inline const std::filesystem::path& modeloBanco() {
    static const ModeloBanco modelo;
    return modelo.arquivo;
}

class ContextoTeste : public ContextoImportacao {
public:
    ContextoTeste(db::Connection& c, HeadlessUi& ui)
        : ui_(ui), registro(c), servicos_(c, ui, [this] { return retornoAtual; }) {
        registro.sequencialRetorno = [this] { return sequencialRetorno; };
        registro.empresaRetorno = [this] { return empresa; };
    }
    Ui& ui() override { return ui_; }
    std::string arquivoImportado() override { return arquivo; }
    int layoutEscolhido() override { return layout; }
    double codigoBancoRetorno() override { return retornoAtual.codigoBanco; }
    DestinoRetorno& registroLinhas() override { return registro; }
    ServicosRetorno& servicos() override { return servicos_; }
    void inicioProgresso(int maximo) override {
        ui_.progressSetPosition(0);
        ui_.progressSetMax(maximo);
    }
    void passoProgresso() override { ui_.progressStep(); }
    int anoReferencia() override { return 2026; }
    double seqConta() override { return seqContaTela; }

    std::string arquivo;
    int layout = 1;
    double sequencialRetorno = 1;
    double empresa = 1;
    RetornoAtual retornoAtual{1, 237};
    // The screen's SeqConta: 0 as when the importer was chosen by the bank.
    double seqContaTela = 0;

    HeadlessUi& ui_;
    RegistroRetorno registro;
    ServicosRetorno servicos_;
};

class BaseRetorno : public ::testing::Test {
protected:
    // The backend: the embedded database unless a test suite runs on both.
    virtual testing_support::Engine engine() const { return testing_support::Engine::Sqlite; }

    void SetUp() override {
        std::string pasta = (std::filesystem::temp_directory_path() / "cobranca-ret-XXXXXX").string();
        if (!::mkdtemp(pasta.data())) throw std::runtime_error("mkdtemp failed");
        pasta_ = pasta;
        if (engine() == testing_support::Engine::Postgres) {
            pg_ = std::make_unique<testing_support::PostgresDatabase>();
            if (!pg_->available())
                GTEST_SKIP() << "PostgreSQL is not available: " << testing_support::PostgresServer::unavailableReason();
            modeloBanco();  // the settings of the run
            hostdb::createPostgresHostDatabase(pg_->serverName(), true, true, "SENHADOSTESTESDERETORNO012345");
            c_.setParam("SERVER NAME", pg_->serverName());
        } else {
            std::filesystem::copy_file(modeloBanco(), pasta_ / "host.db");
            c_.setParam("SERVER NAME", "sqlite:" + (pasta_ / "host.db").string());
        }
        c_.open();
        exec("INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, NOME_ARQUIVO, "
             "SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) VALUES (1, 237, 1, SYSDATE, '.', 1, 0)");
        ctx_ = std::make_unique<ContextoTeste>(c_, ui_);
    }
    void TearDown() override {
        ctx_.reset();
        c_.statementHook = nullptr;
        c_.close();
        pg_.reset();
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }

    // The account lookup's last attempt compares the account's numeric bank
    // code with the record's identification as text: a server, as Oracle,
    // refuses a text that is no number (ORA-01722) and the frame drops that
    // line, where the embedded database finds no account. Tests whose files
    // carry such identifications run on the embedded database only.
    bool noServidor() const { return engine() == testing_support::Engine::Postgres; }
    static constexpr const char* kIdentificacaoTexto =
        "identifications that are no number fail the account lookup on a server, as on Oracle (ORA-01722)";

    void exec(const std::string& sql) { c_.execute(sql); }
    Variant valor(const std::string& sql) {
        db::Query q(c_);
        q.setSql(sql);
        q.open();
        return q.eof() ? Variant::null() : q.field(0);
    }

    // Writes a return file (lines end in CR LF) and returns its path.
    std::string arquivo(const std::string& nome, const std::vector<std::string>& linhas) {
        const auto caminho = (pasta_ / nome).string();
        std::ofstream f(caminho, std::ios::binary);
        for (const auto& l : linhas) f << l << "\r\n";
        return caminho;
    }

    // Imports the file with the named layout; the stored rows in file order.
    void importa(const char* layout, const std::string& caminho) {
        ctx_->arquivo = caminho;
        const auto* l = LayoutRetornoPorNome(layout);
        ASSERT_NE(l, nullptr);
        ctx_->registro.abre(ctx_->sequencialRetorno);
        ImportaRetorno(*l, *ctx_);
    }

    // The stored lines of the return, reread from the database.
    db::ClientDataSet& linhas() {
        linhas_ = std::make_unique<db::ClientDataSet>(c_);
        linhas_->setSql("SELECT * FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = 1 ORDER BY ID_ARQUIVO_RETORNO");
        linhas_->Open();
        return *linhas_;
    }

    std::filesystem::path pasta_;
    std::unique_ptr<testing_support::PostgresDatabase> pg_;
    db::Connection c_;
    HeadlessUi ui_;
    std::unique_ptr<ContextoTeste> ctx_;
    std::unique_ptr<db::ClientDataSet> linhas_;
};

}  // namespace cob::retorno::teste
