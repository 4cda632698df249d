// The import frame with the Bradesco family against the stand-in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <algorithm>
#include <random>
#include <set>

#include "base_retorno.h"
#include "core/errors.h"
#include "core/win1252.h"
#include "retorno/conversoes.h"
#include "registro_builder.h"

namespace cob::retorno::teste {
namespace {

// One subfolder per importer name, each holding return files and .json files with the expected
// rows.
const std::string kDados = std::string(COBRANCA_TEST_DATA) + "/retorno";

// Checks one column of the current row. A JSON null expects a null value, a number must match
// within 0.001, and a string is compared either with the dd/mm/yyyy short date, when the column
// holds a date, or with the column's text.
void confere(db::ClientDataSet& ds, const std::string& coluna, const nlohmann::json& esperado, int linha) {
    const Variant v = ds.value(coluna);
    SCOPED_TRACE("linha " + std::to_string(linha) + ", " + coluna);
    if (esperado.is_null()) {
        EXPECT_TRUE(v.isNull()) << v.toString();
    } else if (esperado.is_number()) {
        EXPECT_NEAR(v.toDouble(), esperado.get<double>(), 0.001);
    } else {
        const std::string t = esperado.get<std::string>();
        if (v.isDateTime())
            EXPECT_EQ(v.toDateTime().toShortDate(), t);
        else
            EXPECT_EQ(v.toString(), t);
    }
}

class Importador : public BaseRetorno, public ::testing::WithParamInterface<testing_support::Engine> {
protected:
    testing_support::Engine engine() const override { return GetParam(); }
};
// Instantiates the parameterised tests once for each database engine.
COB_ON_BOTH_BACKENDS(Importador);

// Each .json names a layout and may name account, bank, choice, preparation SQL and columns common
// to all rows. It also lists the expected rows. The return file beside it is imported, its rows
// are compared in order, and no warning may appear.
TEST_P(Importador, FixtureFilesGiveTheExpectedRows) {
    if (noServidor()) GTEST_SKIP() << kIdentificacaoTexto;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(kDados)) {
        const auto caminho = entrada.path();
        if (caminho.extension() != ".json") continue;
        SCOPED_TRACE(caminho.string());
        std::ifstream f(caminho);
        const auto esperado = nlohmann::json::parse(f);
        // The return file beside it: same name, any extension but .json.
        std::filesystem::path arquivoRetorno;
        for (const auto& f : std::filesystem::directory_iterator(caminho.parent_path()))
            if (f.path().stem() == caminho.stem().stem() && f.path().extension() != ".json") arquivoRetorno = f.path();
        ASSERT_FALSE(arquivoRetorno.empty()) << "sem arquivo de retorno para " << caminho;
        exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        // What the case needs besides the demonstration data: the return's bank,
        // account and layout choice, and statements that prepare titles.
        ctx_->retornoAtual = {esperado.value("conta", 1.0), esperado.value("banco", 237.0)};
        // The screen chose the importer through the return's account.
        ctx_->seqContaTela = ctx_->retornoAtual.sequencialContaCorrente;
        ctx_->layout = esperado.value("escolha", 1);
        for (const auto& sql : esperado.value("preparo", std::vector<std::string>{})) exec(sql);
        importa(esperado["layout"].get<std::string>().c_str(), arquivoRetorno.string());
        auto& ds = linhas();
        ASSERT_EQ(ds.RecordCount(), static_cast<int>(esperado["linhas"].size()));
        ds.First();
        int n = 0;
        for (const auto& linha : esperado["linhas"]) {
            // The common columns are checked on every row before the row's own; a column listed in
            // both is checked twice.
            for (const auto& [coluna, valor] : esperado["comum"].items()) confere(ds, coluna, valor, n);
            for (const auto& [coluna, valor] : linha.items()) confere(ds, coluna, valor, n);
            ds.Next();
            ++n;
        }
        EXPECT_TRUE(ui_.boxes.empty());
    }
}

// Every importer comes with at least one fixture of its own: a layout with
// nothing checking its rows could land with a field read from the wrong place.
TEST(ImportadorCobertura, CadaImportadorRegistradoTemSeuExemplo) {
    std::set<std::string> comExemplo;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(kDados)) {
        if (entrada.path().extension() != ".json") continue;
        std::ifstream f(entrada.path());
        comExemplo.insert(nlohmann::json::parse(f)["layout"].get<std::string>());
    }
    // Each registered name must appear as the "layout" of some fixture.
    for (const auto& l : LayoutsRetorno())
        EXPECT_TRUE(comExemplo.count(l.nome)) << "sem exemplo em tests/data/retorno/ para " << l.nome;
}

// A newcomer imports every example into the demonstration data as it is: an
// account names the importer (itself or through its bank), its number picks
// that importer, and the file passes the name check and gives its lines.
TEST_P(Importador, TheDemoDatabaseImportsEveryExampleThroughAnAccountOfItsImporter) {
    // The Sicredi account this file names sends its titles through PlugBoleto.
    const std::set<std::string> semContaDeArquivo = {"12345F15.CRT"};
    struct Conta {
        double chave, banco, numero;
        int layout;
    };
    for (const auto& l : LayoutsRetorno()) {
        SCOPED_TRACE(l.nome);
        std::vector<Conta> contas;
        {
            db::Query q(c_);
            // The query finds active SM accounts whose own return routine, or their bank's when
            // their own is null or blank, is this importer.
            q.setSql("SELECT C.SEQUENCIAL_CONTA_CORRENTE, A.CODIGO_BANCO, C.NUMERO_CONTA, C.LAYOUT_RETORNO "
                     "FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A, ZELTA_FIN.BANCO B "
                     "WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND B.CODIGO_BANCO = A.CODIGO_BANCO "
                     "AND C.ATIVA = 'S' AND C.TIPO_REMESSA = 'SM' "
                     "AND NVL(TRIM(C.RETORNO_COBRANCA_ELETRONICA), B.RETORNO_COBRANCA_ELETRONICA) = :NOME "
                     "ORDER BY C.SEQUENCIAL_CONTA_CORRENTE");
            q.param("NOME").setText(l.nomeExport);
            for (q.open(); !q.eof(); q.next())
                contas.push_back({q.field(0).toDouble(), q.field(1).toDouble(), q.field(2).toDouble(),
                                  q.field(3).toInt()});
        }
        ASSERT_FALSE(contas.empty());
        for (const auto& c : contas) {
            double chave = 0;
            // The account's number at its bank must lead back to this importer and to this very
            // account; a repeated number would return another key.
            EXPECT_EQ(ctx_->servicos().BuscaRetornoCobrancaConta(c.banco, c.numero, chave), l.nomeExport);
            EXPECT_EQ(chave, c.chave) << "número de conta repetido no banco " << c.banco;
        }
        for (const auto& f : std::filesystem::directory_iterator(kDados + "/" + l.nome)) {
            const auto ext = f.path().extension();
            if (ext == ".json" || ext == ".py") continue;
            const std::string nome = f.path().filename().string();
            bool importado = false;
            for (const auto& c : contas) {
                exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
                ui_.boxes.clear();
                ctx_->retornoAtual = {c.chave, c.banco};
                ctx_->seqContaTela = c.chave;
                ctx_->layout = c.layout;
                // Every matching account is tried in turn. The first import that stores rows
                // without a warning counts, and a thrown exception just moves on to the next
                // account.
                try {
                    importa(l.nome.c_str(), f.path().string());
                } catch (const std::exception&) {
                    continue;  // not this account's file
                }
                if (linhas().RecordCount() > 0 && ui_.boxes.empty()) {
                    importado = true;
                    break;
                }
            }
            EXPECT_TRUE(importado || semContaDeArquivo.count(nome)) << nome << " sem conta que o importe";
        }
    }
}

TEST_P(Importador, ProgressIsSteppedForEveryLine) {
    importa("bradesco", kDados + "/bradesco/CB151226.RET");
    // The fixture has eight lines; the bar's maximum and its step count both equal them.
    EXPECT_EQ(ui_.progressMax, 8);
    EXPECT_EQ(ui_.progressSteps, 8);
}

// Neither an empty file nor one holding only a header and a trailer stores rows or shows a
// message.
TEST_P(Importador, EmptyOrHeaderOnlyFilesGiveNoRowAndNoMessage) {
    importa("bradesco", arquivo("CB000001.RET", {}));
    importa("bradesco", arquivo("CB000002.RET", {cabecalhoBradesco("150324"), trailerBradesco("000002")}));
    EXPECT_EQ(linhas().RecordCount(), 0);
    EXPECT_TRUE(ui_.boxes.empty());
}

// Each importer names its own institution in the warning. The progress bar never moves before
// Abort is thrown.
TEST_P(Importador, FileNameOutsideThePatternWarnsAndAbortsSilently) {
    const auto caminho = arquivo("XX151226.RET", {DetalheBradesco().linha()});
    ctx_->arquivo = caminho;
    struct Caso {
        const char* layout;
        const char* texto;
    } casos[] = {
        {"bradesco", "Nome do arquivo fora do padrão para o Banco Bradesco.\rVerifique os prefixos e extensões de "
                     "retorno, cadastrados no Banco."},
        {"vale_cred", "Nome do arquivo fora do padrão para o Factoring ValeCred.\rVerifique os prefixos e extensões "
                      "de retorno, cadastrados no Banco."},
    };
    for (const auto& c : casos) {
        ui_.boxes.clear();
        EXPECT_THROW(ImportaRetorno(*LayoutRetornoPorNome(c.layout), *ctx_), Abort);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_EQ(ui_.boxes[0].text, c.texto);
        EXPECT_EQ(ui_.boxes[0].caption, ".:: Advertência ::.");
        EXPECT_EQ(ui_.progressSteps, 0);
    }
    EXPECT_EQ(linhas().RecordCount(), 0);
}

// Choice 0 is refused with a message. Choice 1 is read by Bradesco, while choice 2 stores the
// detail for some importers and nothing, silently, for others. Choices 3 and 7 store nothing.
TEST_P(Importador, LayoutChoice) {
    const auto caminho = arquivo("CB151226.RET", {cabecalhoBradesco(), DetalheBradesco().linha()});
    struct Caso {
        const char* layout;
        int escolha;
        int linhas;
        const char* mensagem;
    } casos[] = {
        {"bradesco", 0, 0, "Layout \"CNAB240\" não disponível para o Bradesco."},
        {"vale_cred", 0, 0, "Layout \"CNAB240\" não disponível para a ValeCred."},
        {"bradesco", 1, 1, nullptr},
        {"bradesco", 2, 1, nullptr},
        {"athena", 2, 1, nullptr},
        {"bocombbm", 2, 1, nullptr},
        {"qi_quata", 2, 1, nullptr},
        {"uy3", 2, 1, nullptr},
        {"sulinvest", 2, 0, nullptr},
        {"vale_cred", 2, 0, nullptr},
        {"RedFactoring", 2, 0, nullptr},
        {"factoring_na", 2, 0, nullptr},
        {"bradesco", 3, 0, nullptr},
        {"bradesco", 7, 0, nullptr},
    };
    // The file-name check is not what is tested here.
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0");
    for (const auto& c : casos) {
        exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        ui_.boxes.clear();
        ctx_->layout = c.escolha;
        importa(c.layout, caminho);
        EXPECT_EQ(linhas().RecordCount(), c.linhas) << c.layout << " " << c.escolha;
        if (c.mensagem) {
            ASSERT_EQ(ui_.boxes.size(), 1u) << c.layout;
            EXPECT_EQ(ui_.boxes[0].text, c.mensagem);
        } else {
            EXPECT_TRUE(ui_.boxes.empty()) << c.layout << " " << c.escolha;
        }
    }
}

TEST_P(Importador, AFailingLineIsDroppedAndTheImportGoesOn) {
    // Company 1 asks for an abatement instruction it does not name: each of its
    // lines warns and is dropped; the line of company 2 is stored.
    exec("UPDATE ZELTA_FIN.PARAMETROS SET TIPO_DESCONTO_COBRANCA = 'I', INSTRUCAO_ABATIMENTO_COBRANCA = NULL "
         "WHERE CODIGO_EMPRESA = 1");
    importa("bradesco", kDados + "/bradesco/CB151226.RET");
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 2);  // the line without a title and the line of company 2
    EXPECT_EQ(ui_.boxes.size(), 4u);  // titles 1, 2, 3 and 4: one warning per line
    ds.First();
    EXPECT_EQ(ds.asFloat("LINHA"), 4);
    ds.Next();
    EXPECT_EQ(ds.asFloat("SEQUENCIAL_TITULO_RECEBER"), 8);
}

TEST_P(Importador, ADatabaseErrorOnOneRowKeepsTheOthers) {
    int inserts = 0;
    c_.statementHook = [&](const std::string& sql) {
        if (sql.find("INSERT INTO ZELTA_FIN") != std::string::npos && ++inserts == 2)
            throw DatabaseError("falha simulada");
    };
    importa("bradesco", kDados + "/bradesco/CB151226.RET");
    // Removed so that later statements run without the simulated failure.
    c_.statementHook = nullptr;
    auto& ds = linhas();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_FALSE(ds.Locate("LINHA", Variant(3.0)));
    EXPECT_EQ(ctx_->registro.cdsRetorno().ChangeCount(), 0);  // nothing left pending
}

// A header's credit date fills details whose credit field is blank, until the next header replaces
// it. A header without a date leaves later blank fields null.
TEST_P(Importador, HeaderCreditDateFillsBlankCreditDates) {
    DetalheBradesco branco;
    branco.dataCredito = "";
    DetalheBradesco zeros;
    zeros.dataCredito = "000000";
    importa("bradesco", arquivo("CB150324.RET", {cabecalhoBradesco("150324"), branco.linha(), zeros.linha(),
                                                 cabecalhoBradesco(""), branco.linha()}));
    auto& ds = linhas();
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.asDateTime("DATA_CREDITO").toShortDate(), "15/03/2024");
    ds.Next();
    EXPECT_TRUE(ds.isNull("DATA_CREDITO"));  // "000000" is not blank
    ds.Next();
    EXPECT_TRUE(ds.isNull("DATA_CREDITO"));  // the next header has none
}

// Two identical lines still give two rows. EXECUTA_MOV_BANCARIO follows each layout's own
// occurrence list: 06 settles for Bradesco but not for factoring_na. DATA_OPERACAO is filled only
// where copiaDataOperacao is set.
TEST_P(Importador, DuplicateLinesGiveTwoRowsAndFixedListsDecideSettlement) {
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0");
    auto linhaCom = [](const char* ocorrencia) {
        DetalheBradesco d;
        d.ocorrencia = ocorrencia;
        return d.linha();
    };
    struct Caso {
        const char* layout;
        const char* ocorrencia;
        int movimento;
    } casos[] = {
        {"bradesco", "06", 1}, {"bradesco", "02", 0}, {"bradesco", "17", 1},   {"athena", "06", 1},
        {"athena", "02", 0},   {"athena", "15", 1},   {"sulinvest", "92", 1}, {"sulinvest", "09", 0},
        {"factoring_na", "05", 1}, {"factoring_na", "06", 0}, {"vale_cred", "17", 1},
    };
    for (const auto& c : casos) {
        exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
        importa(c.layout, arquivo("R.RET", {linhaCom(c.ocorrencia), linhaCom(c.ocorrencia)}));
        auto& ds = linhas();
        ASSERT_EQ(ds.RecordCount(), 2) << c.layout;
        EXPECT_EQ(ds.asInteger("EXECUTA_MOV_BANCARIO"), c.movimento) << c.layout << " " << c.ocorrencia;
        EXPECT_EQ(ds.isNull("DATA_OPERACAO"), !LayoutRetornoPorNome(c.layout)->copiaDataOperacao) << c.layout;
    }
}

// Bytes in, rows out, for every importer and every choice it reads: nothing
// crashes, and each title record gives exactly one row with what the record
// test and the conversions say (further records only complete their title's).
TEST_P(Importador, GarbageNeverCrashesAndRowsFollowTheRecordTest) {
    if (noServidor()) GTEST_SKIP() << kIdentificacaoTexto;
    exec("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0");
    // A fixed seed makes the garbage the same on every run.
    std::mt19937 aleatorio(20261215);
    std::vector<std::string> registros;
    const std::string digitos = "0123456789";
    for (int i = 0; i < 200; ++i) {
        std::string r;
        // The first 60 records grow by 7 bytes each, from 0 to 413; the rest take random lengths
        // below 460.
        const int tamanho = i < 60 ? i * 7 : static_cast<int>(aleatorio() % 460);
        for (int k = 0; k < tamanho; ++k) {
            const unsigned escolha = aleatorio() % 4;
            char ch = escolha == 0   ? static_cast<char>(1 + aleatorio() % 255)  // any byte but NUL, LF, CR
                      : escolha == 1 ? digitos[aleatorio() % 10]
                      : escolha == 2 ? ' '
                                     : static_cast<char>('A' + aleatorio() % 26);
            // LF or CR would split the record, so either one becomes 'x'.
            if (ch == '\n' || ch == '\r') ch = 'x';
            r += ch;
        }
        // Many records that pass the usual record tests: CNAB 400 details, and
        // CNAB 240 segments T and U.
        if (i % 3 == 0 && !r.empty()) r[0] = "17"[i % 2];
        // Indexes 7 and 13 are columns 8 and 14.
        if (i % 5 == 1 && r.size() >= 14) r[7] = '3', r[13] = 'T';
        if (i % 5 == 2 && r.size() >= 14) r[7] = '3', r[13] = "UY"[i % 2];
        registros.push_back(r);
    }
    const auto caminho = (pasta_ / "LIXO.RET").string();
    {
        std::ofstream f(caminho, std::ios::binary);
        // Records end in LF when their count is odd and in CRLF when it is even; with 200 records
        // every line ends in CRLF.
        for (const auto& r : registros) f << r << (registros.size() % 2 ? "\n" : "\r\n");
    }
    for (const auto& registrado : LayoutsRetorno()) {
        for (int escolha : {0, 1, 2}) {
            // Importers marked bancoDoRetorno run as bank 341; the others run as their file's
            // bank.
            const double banco = registrado.bancoDoRetorno ? 341 : registrado.bancos.arquivo;
            const LayoutRetorno layout = LayoutEfetivo(registrado, banco, escolha);
            // Choices the effective layout does not read are skipped, because there would be no
            // rows to predict.
            if (!LeEscolha(layout, escolha)) continue;
            SCOPED_TRACE(registrado.nome + ", escolha " + std::to_string(escolha));
            exec("DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO");
            ctx_->retornoAtual.codigoBanco = banco;
            ctx_->layout = escolha;
            importa(registrado.nome.c_str(), caminho);

            // Reads the file back as the frame does (Windows-1252) and predicts the rows.
            std::vector<DetalheRetorno> previstos;
            const auto tipos = TiposRegistro(layout);
            // When no record type is a complement, each row comes from one record. Line, expense
            // and movement date can then be predicted too; otherwise only the shared fields are
            // compared.
            const bool umRegistroPorTitulo = std::none_of(tipos.begin(), tipos.end(), [](const TipoRegistro& t) {
                return t.papel == PapelRegistro::Complemento;
            });
            {
                Win1252Reader leitor(caminho);
                while (auto l = leitor.readLine()) {
                    // Only lines recognised as title records add a predicted row, read with
                    // reference year 2026.
                    const TipoRegistro* tipo = TipoDoRegistro(tipos, *l);
                    if (tipo && tipo->papel == PapelRegistro::Titulo)
                        previstos.push_back(LeDetalhe(tipo->campos, *l, 2026));
                }
            }
            auto& ds = linhas();
            ASSERT_EQ(ds.RecordCount(), static_cast<int>(previstos.size()));
            ds.First();
            for (const auto& d : previstos) {
                EXPECT_EQ(ds.asString("NOSSO_NUMERO"), d.nossoNumero);
                EXPECT_EQ(ds.asString("SEU_NUMERO"), d.seuNumero);
                EXPECT_EQ(ds.asFloat("CODIGO_OCORRENCIA"), d.ocorrencia);
                if (umRegistroPorTitulo) {
                    // LINHA is compared only when linhaContada is false.
                    if (!layout.linhaContada) {
                        EXPECT_EQ(ds.asFloat("LINHA"), d.linha);
                    }
                    EXPECT_NEAR(ds.asFloat("VALOR_DESPESA"), d.valorDespesa, 0.001);
                    EXPECT_EQ(ds.isNull("DATA_MOVIMENTO"), !d.dataMovimento.has_value());
                }
                ds.Next();
            }
        }
    }
}

}  // namespace
}  // namespace cob::retorno::teste
