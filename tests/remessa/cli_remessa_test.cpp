// `cobranca remessa` end to end: the command loads libcobranca.so and calls the
// generator export like a host. Skipped when the command has not been built.
#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "remessa/entrada_remessa.h"

namespace fs = std::filesystem;

namespace {

// Both folders come from the build's COBRANCA_BINARY_DIR and COBRANCA_TEST_DATA definitions.
const fs::path kCobranca = fs::path(COBRANCA_BINARY_DIR) / "cobranca";
const fs::path kDados = fs::path(COBRANCA_TEST_DATA) / "remessa";

// Reads the whole file as raw bytes, so CR LF endings are compared as written; a file that cannot
// be opened reads as an empty string.
std::string le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// status is the command's exit code, or -1 when it did not exit normally; erro is everything it
// wrote to stderr.
struct Resultado {
    int status;
    std::string erro;
};

// The paths come from the test itself; each argument is quoted for the shell.
Resultado roda(const std::vector<std::string>& args) {
    const fs::path erro = cob::testing_support::processTempDir() / "cli_remessa_stderr.txt";
    // Standard output is discarded and stderr goes to a file in the temporary folder, so the tests
    // can search the command's message.
    std::string cmd = "'" + kCobranca.string() + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " >/dev/null 2>'" + erro.string() + "'";
    const int r = std::system(cmd.c_str());
    // system() returns a wait status; for example, a command ending with exit code 1 gives
    // WEXITSTATUS 1.
    return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, le(erro)};
}

class CliRemessa : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kCobranca)) GTEST_SKIP() << "cobranca não construído";
        // The command inherits this process's environment, so COBRANCA_UI_REGISTRO is removed
        // before each run.
        unsetenv("COBRANCA_UI_REGISTRO");
    }
    fs::path saida = cob::testing_support::processTempDir() / "cli_remessa.rem";
};

TEST_F(CliRemessa, GeraOArquivoPeloExportDaBiblioteca) {
    // A file left by an earlier run could otherwise match the golden file without this run writing
    // it.
    fs::remove(saida);
    const auto r = roda({"remessa", "bradesco", "--linhas", (kDados / "bradesco" / "tres_linhas.json").string(),
                         "--saida", saida.string()});
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(le(saida), le(kDados / "bradesco" / "tres_linhas.rem"));
}

TEST_F(CliRemessa, IndiceNaoSuportadoMostraAMensagemESaiComErro) {
    const auto r = roda({"remessa", "bradesco", "--linhas", (kDados / "bradesco" / "tres_linhas.json").string(),
                         "--saida", saida.string(), "--layout-arquivo", "3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.erro.find("Layout não disponível para o Banco Bradesco."), std::string::npos) << r.erro;
    // With an unsupported index the output is still created but left empty; file_size would throw
    // if it were missing.
    EXPECT_EQ(fs::file_size(saida), 0u);
}

TEST_F(CliRemessa, LinhaSemColunaDaUmErroComONomeDaColuna) {
    const fs::path linhas = cob::testing_support::processTempDir() / "cli_sem_coluna.json";
    // The row lacks most required columns, and the error must name the missing one.
    std::ofstream(linhas) << R"([{"NOME_EMPRESA": "X", "CARTEIRA_IMPRESSAO": "9"}])";
    const auto r = roda({"remessa", "cnab240", "--linhas", linhas.string(), "--saida", saida.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.erro.find("Campo '"), std::string::npos) << r.erro;
    EXPECT_NE(r.erro.find("não encontrado em qryRemessaCNAB400."), std::string::npos) << r.erro;
}

TEST_F(CliRemessa, AceitaCsvComPontoEVirgula) {
    // The golden rows of the lead layout, written as CSV (all text; an empty cell is a null).
    const auto json = nlohmann::json::parse(le(kDados / "bradesco" / "tres_linhas.json"));
    std::vector<std::string> colunas;
    for (auto it = json[0].begin(); it != json[0].end(); ++it) colunas.push_back(it.key());
    std::ostringstream csv;
    for (std::size_t i = 0; i < colunas.size(); ++i) csv << (i ? ";" : "") << colunas[i];
    csv << "\r\n";
    for (const auto& linha : json) {
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const auto& v = linha[colunas[i]];
            // get<std::string> throws on any non-null value that is not a JSON string, so every
            // golden value must be text.
            std::string t = v.is_null() ? "" : v.get<std::string>();
            std::string q = "\"";
            // Embedded quotes are doubled, so a"b becomes "a""b"; a null is written as an empty,
            // unquoted cell.
            for (char c : t) q += (c == '"') ? std::string("\"\"") : std::string(1, c);
            csv << (i ? ";" : "") << (v.is_null() ? "" : q + "\"");
        }
        csv << "\r\n";
    }
    const fs::path linhas = cob::testing_support::processTempDir() / "cli_linhas.csv";
    // Binary mode keeps the CR LF row ends exactly as built.
    std::ofstream(linhas, std::ios::binary) << csv.str();
    fs::remove(saida);
    const auto r = roda({"remessa", "bradesco", "--linhas", linhas.string(), "--saida", saida.string()});
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(le(saida), le(kDados / "bradesco" / "tres_linhas.rem"));
}

TEST_F(CliRemessa, LayoutDesconhecidoOuEntradaInvalida) {
    // An unknown layout exits with 2, while the truncated JSON below exits with 1, so the two
    // failures can be told apart.
    EXPECT_EQ(roda({"remessa", "nao_existe", "--linhas", (kDados / "bradesco" / "vazio.json").string(), "--saida",
                    saida.string()}).status, 2);
    const fs::path ruim = cob::testing_support::processTempDir() / "cli_ruim.json";
    std::ofstream(ruim) << "[{\"A\": ";
    EXPECT_EQ(roda({"remessa", "bradesco", "--linhas", ruim.string(), "--saida", saida.string()}).status, 1);
}

}  // namespace
