/*
 * Builds a fresh host database for each test, either a SQLite file in a temporary folder or a
 * PostgreSQL database of its own when engine() says so. It seeds the database with fixed company,
 * bank, account, instruction, title and return rows. Tests then insert return lines with linha.
 * abrirTela opens the detail screen's datasets and log, and novoProcessamento joins them to a
 * ProcessamentoRetorno through Alvo, which writes the run's button and progress flags back into
 * fixture fields. processar queues the yes or no answer and clicks process; lancamentos, erros and
 * errosNaTela read back what the run left.
 */
#pragma once
// A fresh host stand-in per test with one company, one bank account, a few
// titles and a return whose lines are inserted directly; the run works on
// datasets built here the way the detail screen builds them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/headless_ui.h"
#include "core/variant.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "db/sqlite_backend.h"
#include "hostdb/host_database.h"
#include "retorno_ui/log_retorno.h"
#include "retorno_ui/processamento.h"

#include "support/postgres_server.h"
#include "support/temp_dir.h"

namespace cob::retorno_ui::teste {

using Colunas = std::vector<std::pair<std::string, Variant>>;

// Holds the SQLite host file of one test; arquivo gives the path of a name inside the folder.
class PastaTemporaria : public cob::testing_support::TempDir {
public:
    PastaTemporaria() : TempDir("cobranca-proc") {}
    std::string arquivo(const std::string& nome) const { return file(nome); }
};

// Builds a date with no time part, so rows and lines compare by day.
inline DateTime dia(int a, int m, int d) { return DateTime::fromDate(a, m, d); }

class BaseProcessamento : public ::testing::Test {
protected:
    // Keys shared by the seeded rows, the lines built by linhaLiquidacao and the Alvo accessors.
    // They are doubles because they are bound as numeric Variants and through setFloat.
    static constexpr double kRetorno = 1;
    static constexpr double kConta = 10;
    static constexpr double kEmpresa = 1;
    static constexpr double kBanco = 237;

    // The backend: the embedded database unless a test suite is run on both.
    virtual testing_support::Engine engine() const { return testing_support::Engine::Sqlite; }
    // True only when a subclass overrides engine() to return Postgres; every branch between the
    // two backends tests this.
    bool noServidor() const { return engine() == testing_support::Engine::Postgres; }

    // hostdb::install runs before either create call. SERVER NAME chooses the backend: a
    // PostgreSQL server name, or "sqlite:" followed by the file path.
    void SetUp() override {
        hostdb::install();
        const char* senha = "SENHAPARATESTES0123456789ABCD";
        if (noServidor()) {
            pg_ = std::make_unique<testing_support::PostgresDatabase>();
            // GTEST_SKIP returns from SetUp, so the connection is never opened, no data is seeded
            // and the test body does not run.
            if (!pg_->available())
                GTEST_SKIP() << "PostgreSQL is not available: " << testing_support::PostgresServer::unavailableReason();
            hostdb::createPostgresHostDatabase(pg_->serverName(), false, true, senha);
            c_.setParam("SERVER NAME", pg_->serverName());
        } else {
            banco_ = pasta_.arquivo("host.db");
            hostdb::createHostDatabase(banco_, false, true, senha);
            c_.setParam("SERVER NAME", "sqlite:" + banco_);
        }
        // The connection must be open before dadosBase, which inserts through it.
        c_.open();
        dadosBase();
    }

    // Releases in dependency order: the run refers to alvo_, alvo_ refers to the datasets and the
    // log, and those use c_, so all of them go before close. pg_ goes last, so its database is
    // dropped only after this connection is closed.
    void TearDown() override {
        processamento_.reset();
        alvo_.reset();
        log_.reset();
        cdsRetorno_.reset();
        registro_.reset();
        c_.statementHook = nullptr;
        c_.close();
        pg_.reset();
    }

    // --- data ----------------------------------------------------------------
    void inserir(const std::string& tabela, const Colunas& colunas) {
        // Each column is bound as a named parameter of the same name. For example,
        // {{"A",1},{"B","x"}} on table T gives "INSERT INTO T (A, B) VALUES (:A, :B)".
        std::string nomes, valores;
        for (const auto& [nome, valor] : colunas) {
            if (!nomes.empty()) {
                nomes += ", ";
                valores += ", ";
            }
            nomes += nome;
            valores += ":" + nome;
        }
        db::Query q(c_);
        q.setSql("INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ")");
        for (const auto& [nome, valor] : colunas) {
            // Values for which isNullOrEmpty holds are bound as NULL, not as their typed value.
            if (valor.isNullOrEmpty())
                q.param(nome).setNull();
            else
                q.param(nome).setVariant(valor);
        }
        q.execSql();
    }

    void executar(const std::string& sql) { c_.execute(sql); }
    // Stand-in objects the host dialect has no words for (test triggers), in
    // each backend's own SQL.
    void executarNativo(const std::string& sqlite, const std::string& postgres) {
        // PostgreSQL gets its own script through the backend. SQLite gets the text straight on the
        // connection's raw handle, where sqlite3_exec may run several statements.
        if (noServidor()) {
            db::postgres::runScript(c_, postgres);
            return;
        }
        const std::string& sql = sqlite;
        char* erro = nullptr;
        if (sqlite3_exec(db::sqliteHandle(c_), sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases SQLite's buffer, then thrown as
            // runtime_error.
            std::string m = erro ? erro : "sqlite error";
            sqlite3_free(erro);
            throw std::runtime_error(m);
        }
    }

    // Reads the first column of the first row, or null when the query returns no rows.
    Variant valor(const std::string& sql) {
        db::Query q(c_);
        q.setSql(sql);
        q.open();
        if (q.eof()) return Variant::null();
        return q.field(0);
    }
    double numero(const std::string& sql) {
        Variant v = valor(sql);
        // A null result, such as a SUM over no rows, reads as 0.0.
        return v.isNullOrEmpty() ? 0.0 : v.toDouble();
    }
    int contar(const std::string& tabela) {
        return static_cast<int>(numero("SELECT COUNT(*) FROM " + tabela));
    }

    // Seeds the rows every test relies on. Account kConta lies under agency 1 of bank kBanco, with
    // TIPO_REMESSA "SM" to match tipoRemessa_. Bank 341 gets no agency, account or instructions.
    void dadosBase() {
        inserir("ZELTA_FIS.EMPRESA", {{"CODIGO_EMPRESA", kEmpresa}, {"RAZAO_SOCIAL", "Empresa Teste"}});
        inserir("ZELTA_FIN.BANCO", {{"CODIGO_BANCO", kBanco}, {"NOME", "Bradesco"}});
        inserir("ZELTA_FIN.BANCO", {{"CODIGO_BANCO", 341.0}, {"NOME", "Itau"}});
        inserir("ZELTA_FIN.AGENCIA", {{"SEQUENCIAL_AGENCIA", 1.0}, {"CODIGO_BANCO", kBanco}, {"CODIGO_AGENCIA", "1234"}});
        inserir("ZELTA_FIN.CONTA_CORRENTE", {{"SEQUENCIAL_CONTA_CORRENTE", kConta},
                                             {"SEQUENCIAL_AGENCIA", 1.0},
                                             {"CODIGO_EMPRESA", kEmpresa},
                                             {"NUMERO_CONTA", 55555.0},
                                             {"NOME", "Conta Cobranca"},
                                             {"TIPO_REMESSA", "SM"}});
        // PARAMETROS names instruction 9 as the abatement instruction; that instruction is
        // inserted below.
        inserir("ZELTA_FIN.PARAMETROS", {{"ID_PARAMETRO", 1.0},
                                         {"CODIGO_EMPRESA", kEmpresa},
                                         {"TIPO_DESCONTO_COBRANCA", "D"},
                                         {"TIPO_ACRESCIMO_COBRANCA", "A"},
                                         {"INSTRUCAO_ABATIMENTO_COBRANCA", 9.0}});
        inserir("ZELTA_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 1.0}, {"DESCRICAO", "Normal"}, {"TIPO", "B"}});
        inserir("ZELTA_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", 2.0}, {"DESCRICAO", "Fatura"}, {"TIPO", "N"}});
        // Return occurrences of bank 237: 2 entry confirmed, 6 settled, 30 due date changed.
        instrucao(2, "Entrada Confirmada", 2, 0, "");
        // Occurrence 6 is the only one mapped with LIQUIDA_TITULO 1, so it is the only settling
        // occurrence.
        instrucao(6, "Liquidação", 6, 1, "");
        instrucao(30, "Alteração de Vencimento", 30, 0, "D");
        // Occurrence 30 carries complement type D and occurrence 31 carries N; 2 and 6 carry none.
        instrucao(31, "Alteração de Valor", 31, 0, "N");
        // Instruction 9 is the only one with GERA_REMESSA 1, and it has no mapping for bank
        // kBanco.
        inserir("ZELTA_FIN.INSTRUCAO_COBRANCA",
                {{"CODIGO_INSTRUCAO_COBRANCA", 9.0}, {"DESCRICAO", "Abatimento"}, {"GERA_REMESSA", 1.0}});
        // Ten titles, keys 101 to 110, each worth 100.0, which matches the default valorTitulo of
        // linhaLiquidacao.
        for (int t = 101; t <= 110; ++t) titulo(t, 100.0);
        inserir("ZELTA_FIN.RETORNO", {{"SEQUENCIAL_RETORNO", kRetorno},
                                      {"CODIGO_BANCO", kBanco},
                                      {"CODIGO_EMPRESA", kEmpresa},
                                      {"DATA", dia(2026, 3, 2)},
                                      {"SEQUENCIAL_CONTA_CORRENTE", kConta}});
    }

    // Inserts the instruction and its mapping for bank kBanco together. Each call in dadosBase
    // passes the same number as codigo and codigoBanco.
    void instrucao(int codigo, const std::string& descricao, int codigoBanco, int liquida,
                   const std::string& tipoComplemento) {
        inserir("ZELTA_FIN.INSTRUCAO_COBRANCA", {{"CODIGO_INSTRUCAO_COBRANCA", static_cast<double>(codigo)},
                                                 {"DESCRICAO", descricao},
                                                 {"GERA_REMESSA", 0.0},
                                                 {"TIPO_COMPLEMENTO", tipoComplemento}});
        inserir("ZELTA_FIN.INSTRUCAO_BANCO", {{"CODIGO_BANCO", kBanco},
                                              {"CODIGO_INSTRUCAO_COBRANCA", static_cast<double>(codigo)},
                                              {"CODIGO_INSTRUCAO", static_cast<double>(codigoBanco)},
                                              {"LIQUIDA_TITULO", static_cast<double>(liquida)}});
    }

    // NUMERO_TITULO is "NF" followed by the key, so title 103 is "NF103", the same text
    // linhaLiquidacao puts on a line for it. The title gets no NUMERO_TITULO_BANCO, DATA_BAIXA or
    // DATA_RETORNO_CARTEIRA, so those lancamentos counts start at 0.
    void titulo(int chave, double valorTitulo) {
        inserir("ZELTA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", static_cast<double>(chave)},
                                             {"NUMERO_TITULO", "NF" + std::to_string(chave)},
                                             {"CODIGO_EMPRESA", kEmpresa},
                                             {"CODIGO_BANCO", kBanco},
                                             {"SEQUENCIAL_CONTA_CORRENTE", kConta},
                                             {"VALOR", valorTitulo},
                                             {"DATA_VENCIMENTO", dia(2026, 2, 20)}});
    }

    // A settling line (occurrence 6) of `valorPago` on the title, with the
    // lookups' columns filled as an import would.
    Colunas linhaLiquidacao(int linha, int chaveTitulo, double valorPago, double valorTitulo = 100.0) {
        return {{"ID_ARQUIVO_RETORNO", static_cast<double>(1000 + linha)},
                {"SEQUENCIAL_RETORNO", kRetorno},
                {"CODIGO_EMPRESA", kEmpresa},
                {"LINHA", static_cast<double>(linha)},
                {"NOSSO_NUMERO", "NN" + std::to_string(chaveTitulo)},
                {"SEQUENCIAL_TITULO_RECEBER", static_cast<double>(chaveTitulo)},
                {"SEQUENCIAL_CONTA_CORRENTE", kConta},
                {"SEQUENCIAL_CONTA_ORIGINAL", kConta},
                {"CODIGO_OCORRENCIA", 6.0},
                {"DESCRICAO_OCORRENCIA", "Liquidação"},
                {"DATA_MOVIMENTO", dia(2026, 3, 1)},
                {"DATA_CREDITO", dia(2026, 3, 2)},
                {"VALOR_PAGO", valorPago},
                {"VALOR_DESCONTO", 0.0},
                {"VALOR_ACRESCIMO", 0.0},
                {"VALOR_BRUTO", valorPago},
                {"VALOR_TITULO", valorTitulo},
                {"NUMERO_TITULO", "NF" + std::to_string(chaveTitulo)},
                {"DATA_VENCIMENTO", dia(2026, 2, 20)},
                {"VENCIDO", 0.0},
                {"ATUALIZA_NOSSO_NUMERO", 1.0},
                {"CODIGO_TIPO_BAIXA", 1.0},
                {"CODIGO_HISTORICO", 50.0},
                {"CODIGO_ESPECIE_MOVIMENTO", "CR"},
                {"CONTA_ACRESCIMO1", 700.0},
                {"CONTA_DESCONTO1", 800.0},
                {"OBS_IMPORTACAO", ""},
                {"EXECUTA_RET_INSTRUCAO", 1.0},
                {"EXECUTA_MOV_BANCARIO", 1.0},
                {"PROCESSADO", 0.0},
                {"REJEITADO", 0.0},
                {"SELECIONA", 0.0},
                {"EXCLUIDO", 0.0},
                {"CONCILIADO", "S"},
                {"COMPLEMENTO", ""}};
    }

    // Overwrites the value of a column already in the list; an unknown name is appended and so
    // becomes one more column of the INSERT.
    static void definir(Colunas& colunas, const std::string& nome, const Variant& v) {
        for (auto& [n, valor] : colunas)
            if (n == nome) {
                valor = v;
                return;
            }
        colunas.emplace_back(nome, v);
    }

    // Writes straight to ARQUIVO_RETORNO; cdsRetorno_ reads the lines when abrirTela opens it.
    void linha(const Colunas& colunas) { inserir("ZELTA_FIN.ARQUIVO_RETORNO", colunas); }

    // --- the screen's datasets ---------------------------------------------------
    void abrirTela(const std::string& arquivoImportado = "") {
        // The order matters: the datasets and the log must exist before novoProcessamento, because
        // Alvo dereferences them on every call.
        arquivoImportado_ = arquivoImportado;
        registro_ = std::make_unique<db::ClientDataSet>(c_, "Main_CDS");
        registro_->setSql("SELECT * FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO");
        registro_->afterOpen = [](db::ClientDataSet& ds) { db::SetFlagKey(ds, {"SEQUENCIAL_RETORNO"}); };
        registro_->param("SEQUENCIAL_RETORNO").setFloat(kRetorno);
        registro_->Open();

        cdsRetorno_ = std::make_unique<db::ClientDataSet>(c_, "cdsRetorno");
        cdsRetorno_->setSql(sqlLinhas_);
        cdsRetorno_->setUpdateTableName("ZELTA_FIN.ARQUIVO_RETORNO");
        // Sets the line id as key. The display columns the query really returned, found with
        // findField, are passed together to SetFlagField with 0.
        cdsRetorno_->afterOpen = [](db::ClientDataSet& ds) {
            db::SetFlagKey(ds, {"ID_ARQUIVO_RETORNO"});
            std::vector<std::string> fora;
            for (const char* f : {"NOME", "DESC_SITUACAO", "SITUACAO", "REJEITADO", "LAYOUT_REMESSA",
                                  "LAYOUT_RETORNO", "DATA_BAIXA"})
                if (ds.findField(f)) fora.push_back(f);
            db::SetFlagField(ds, fora, 0);
        };
        // Each post is applied to ARQUIVO_RETORNO at once instead of waiting for a later
        // ApplyUpdates.
        cdsRetorno_->afterPost = [](db::ClientDataSet& ds) { ds.ApplyUpdates(-1); };
        // The lower-case name matches :sequencial_retorno in sqlLinhas_.
        cdsRetorno_->param("sequencial_retorno").setFloat(kRetorno);
        cdsRetorno_->Open();

        log_ = std::make_unique<LogRetorno>(c_);
        // Keeps every count set the log records, in order, so a test can check both how many were
        // written and what they held.
        log_->aoGravarLog = [this](const ContagensLog& contagens) { contagensRegistro_.push_back(contagens); };
        log_->abrir(kRetorno);

        novoProcessamento(ui_);
    }

    // What the screen hands the run: its datasets, state and button flags
    // (no PlugBoleto panel).
    class Alvo : public AlvoProcessamento {
    public:
        // Keeps references to the fixture and a UI, so neither may be destroyed before it. Its
        // accessors dereference the fixture's pointers, so they may be called only after
        // abrirTela.
        Alvo(BaseProcessamento& f, Ui& ui) : f_(f), ui_(ui) {}
        db::Connection& conexao() override { return f_.c_; }
        Ui& ui() override { return ui_; }
        db::ClientDataSet& linhasRetorno() override { return *f_.cdsRetorno_; }
        LogRetorno& log() override { return *f_.log_; }
        db::ClientDataSet* registro() override { return f_.registro_.get(); }
        double sequencialRetorno() override { return kRetorno; }
        double codigoEmpresa() override { return kEmpresa; }
        double codigoBanco() override { return kBanco; }
        std::string tipoRemessaConta() override { return f_.tipoRemessa_; }
        std::string arquivoImportado() override { return f_.arquivoImportado_; }
        void marcaProcessou() override { f_.processou_ = 1; }
        // Records visibility only for the screen's own progress bar; calls for the PlugBoleto
        // panel are ignored.
        void mostraProgresso(bool plugBoleto, bool visivel) override {
            if (!plugBoleto) f_.progressoVisivel_ = visivel;
        }
        // Each flag starts true; the run can only clear it, and nothing here sets it back.
        void desabilita(BotaoProcessamento botao) override {
            switch (botao) {
                case BotaoProcessamento::Importar: f_.importar_ = false; break;
                case BotaoProcessamento::Processar: f_.processar_ = false; break;
                case BotaoProcessamento::Excluir: f_.excluir_ = false; break;
                case BotaoProcessamento::Grava: f_.grava_ = false; break;
            }
        }

    private:
        BaseProcessamento& f_;
        Ui& ui_;
    };

    // A run on the screen's datasets that talks to the user through `ui`.
    void novoProcessamento(Ui& ui) {
        // The old run is released before alvo_ is replaced, because it holds a reference to the
        // old Alvo.
        processamento_.reset();
        alvo_ = std::make_unique<Alvo>(*this, ui);
        processamento_ = std::make_unique<ProcessamentoRetorno>(*alvo_);
    }

    // The import's log entry, as the screen writes it after an import.
    void registrarImportacao(const std::string& arquivo) {
        // The count is the number of records in cdsRetorno_ at the time of the call.
        log_->registraImportacao(arquivo, cdsRetorno_->RecordCount());
    }

    ResultadoProcessamento processar(bool sim = true) {
        // The answer is queued on the headless UI before the click, so it is there when the run
        // asks.
        ui_.answers.push_back(sim ? AnsYes : AnsNo);
        return processamento_->B_ProcessarRetornoClick();
    }

    // --- state of the host tables ---------------------------------------------------
    // Everything a run may post for the lines, as text, table by table.
    std::string lancamentos() {
        std::string s;
        // Returns ten "count/total;" pieces in this fixed order, so a test can compare the whole
        // string before and after a run. The total is 0 where only the count matters.
        const char* consultas[] = {
            "SELECT COUNT(*), NVL(SUM(VALOR),0) FROM ZELTA_FIN.MOVIMENTO_BANCARIO",
            "SELECT COUNT(*), NVL(SUM(VALOR_BRUTO),0) FROM ZELTA_FIN.RECEBIMENTO_TITULO",
            "SELECT COUNT(*), NVL(SUM(VALOR_BRUTO),0) FROM ZELTA_FIN.RECEBIMENTO_FATURA",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.INSTRUCAO_TITULO",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.RELAC_ABATIMENTO_COBRANCA",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NOT NULL",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO_BANCO IS NOT NULL",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.TITULO_RECEBER WHERE DATA_RETORNO_CARTEIRA IS NOT NULL",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.ARQUIVO_RETORNO WHERE SITUACAO = 'O'",
            "SELECT COUNT(*), 0 FROM ZELTA_FIN.LOG_RETORNO_ITEM",
        };
        for (const char* sql : consultas) {
            db::Query q(c_);
            q.setSql(sql);
            q.open();
            s += q.field(0).toString() + "/" + q.field(1).toString() + ";";
        }
        return s;
    }

    // The error grid of the screen (the rows of a rolled-back run stay there
    // until it is read again).
    std::vector<std::string> errosNaTela() {
        std::vector<std::string> r;
        // Walks the log's error dataset from first to last, which leaves its cursor at the end.
        auto& ds = log_->cdsErros();
        for (ds.First(); !ds.Eof(); ds.Next()) r.push_back(ds.asString("MENSAGEM"));
        return r;
    }

    std::vector<std::string> erros() {
        std::vector<std::string> r;
        db::Query q(c_);
        // Reads the saved errors, ordered by line and then by id, so the order is the same on both
        // backends.
        q.setSql("SELECT MENSAGEM FROM ZELTA_FIN.LOG_RETORNO_ERRO ORDER BY LINHA, ID_LOG_RETORNO_ERRO");
        q.open();
        for (; !q.eof(); q.next()) r.push_back(q.field(0).toString());
        return r;
    }

    // Members are destroyed in reverse order, so the run goes before its Alvo, the datasets and
    // the log go before c_, pg_ drops its database after c_, and the folder is removed last.
    PastaTemporaria pasta_;
    std::string banco_;
    std::unique_ptr<testing_support::PostgresDatabase> pg_;
    db::Connection c_;
    HeadlessUi ui_;
    std::unique_ptr<db::ClientDataSet> registro_;
    std::unique_ptr<db::ClientDataSet> cdsRetorno_;
    std::unique_ptr<LogRetorno> log_;
    std::unique_ptr<Alvo> alvo_;
    std::unique_ptr<ProcessamentoRetorno> processamento_;
    // One entry for each time the log called aoGravarLog.
    std::vector<ContagensLog> contagensRegistro_;
    // Matches the seeded account's TIPO_REMESSA; Alvo reports this value to the run.
    std::string tipoRemessa_ = "SM";
    // The detail screen's line query.
    std::string sqlLinhas_ =
        "select a.*, c.nome, decode(a.situacao, 'O', 'OK', 'R', 'Rejeitado', '') desc_situacao, "
        "c.LAYOUT_REMESSA, c.LAYOUT_RETORNO, t.data_baixa from zelta_fin.arquivo_retorno a, "
        "zelta_fin.conta_corrente c, zelta_fin.titulo_receber t where a.sequencial_retorno = "
        ":sequencial_retorno and a.sequencial_conta_corrente = c.sequencial_conta_corrente (+) and "
        "a.sequencial_titulo_receber = t.sequencial_titulo_receber (+)";
    std::string arquivoImportado_;
    // Alvo sets processou_ to 1 and clears the button flags; tests read these to see what the run
    // asked of the screen.
    int processou_ = 0;
    bool progressoVisivel_ = false;
    bool importar_ = true, processar_ = true, excluir_ = true, grava_ = true;
};

}  // namespace cob::retorno_ui::teste
