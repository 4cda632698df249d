// The record engine, the generation frame and the remittance contract: what
// the golden files do not show (tables tile their records, errors reach the
// user with their own text, nothing half-written is left behind).
#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "core/ui.h"
#include "host/export_table.h"
#include "remessa/frame.h"
#include "remessa/geradores.h"
#include "remessa/linha.h"
#include "core/utf8.h"
#include "core/win1252.h"
#include "remessa/record_engine.h"

namespace fs = std::filesystem;
using namespace cob::remessa;

namespace {

TEST(TabelasDeRegistro, CobremCadaRegistroExatamente) {
    int tabelas = 0;
    for (const Gerador& g : geradores()) {
        for (const TabelaDeRegistro& t : g.tabelas) {
            ++tabelas;
            const auto problema = verificaCobertura(t.tabela, t.largura);
            EXPECT_FALSE(problema.has_value()) << g.nome << ", " << t.nome << ": " << problema.value_or("");
        }
    }
    EXPECT_GE(tabelas, 13 * 3);
}

TEST(TabelasDeRegistro, VerificacaoApontaLacunaSobreposicaoETamanho) {
    struct Caso {
        Tabela tabela;
        const char* problema;
    };
    const Caso casos[] = {
        {{{1, 2, 'X', brancos()}, {4, 5, 'X', brancos()}}, "lacuna de 3 a 3"},
        {{{1, 3, 'X', brancos()}, {3, 5, 'X', brancos()}}, "campo 3-5 sobrepõe a posição 3"},
        {{{1, 4, 'X', brancos()}}, "o registro termina na posição 4, não em 5"},
        {{{1, 5, 'X', literal("ABC")}}, "literal \"ABC\" não tem o tamanho do campo 1-5"},
        {{{1, 5, 'X', quando({textoIgual("T", "S")}, brancos(), literal("AB"))}},
         "literal \"AB\" não tem o tamanho do campo 1-5"},
    };
    for (const auto& c : casos) EXPECT_EQ(verificaCobertura(c.tabela, 5).value_or("ok"), c.problema);
}

TEST(TabelasDeRegistro, DerivarTrocaSoAFaixaPedidaERecusaCampoCruzado) {
    const Tabela base = {{1, 1, '9', literal("1")}, {2, 3, 'X', literal("AB")}, {4, 5, '9', literal("00")}};
    const Tabela t = deriva(base, {{2, 3, 'X', literal("CD")}});
    const std::vector<std::string> esperado = {"1", "CD", "00"};
    ASSERT_EQ(t.size(), 3u);
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].fonte.texto, esperado[i]);
    EXPECT_THROW(deriva(base, {{3, 4, 'X', literal("XY")}}), std::logic_error);
}

// The writer works on the file's bytes where it can; it must give what the
// text routines give on UTF-8, step by step, written as the file has it.
// Characters outside Windows-1252, or whose upper case or fold lies outside
// it, and malformed UTF-8 take the other way.
TEST(TabelasDeRegistro, PassosDoEscritorIguaisAsRotinasDeTexto) {
    const std::vector<std::string> textos = {"",       "  abc d'e\"f  ", "1234567",  "  123 ",    "ção ã",
                                             "x\ty",   "D'Ávila  ",      "ıſ ā ção", "œuvre ÿ µ", "a\xC3 b\xA9",
                                             "€ 1,00", "ÀÉÎõü 'x'",      "Ⅻ 12 ﬁm",  "abcdefgh ijk",
                                             "x'y\"z12345", "12345678", "1234 5678 90", "Rua~Ab{c}|`@"};
    const std::vector<std::vector<Passo>> passos = {
        {N(6)}, {A(5)}, {upper, fold, A(8)}, {upper, A(8), fold}, {apara, A(3)},
        {primeiros(4), upper, S(6), fold}, {Z(9)}, {primeiros(2), Z(2)}, {S(1)}, {}, {apara}, {fold, N(4), upper},
    };
    const ValoresCalculados valores;
    for (const auto& t : textos) {
        TMemQuery q({{{"C", Valor(t)}}});
        const Linha l(q, "q");
        for (const auto& p : passos) {
            // the writer also turns control characters into spaces
            std::string esperado = aplica(t, p);
            for (char& ch : esperado)
                if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
            const Tabela tabela = {{1, static_cast<int>(cob::charCount(esperado)), 'X', coluna("C", p)}};
            esperado = cob::win1252ToUtf8(cob::utf8ToWin1252(esperado));
            EXPECT_EQ(montaRegistro(tabela, Contexto{l, valores, 0}), esperado) << "texto [" << t << "]";
        }
    }
}

// Whatever the host's query delivers, a field keeps its width: a longer value
// keeps its leftmost characters, a shorter one is padded as its kind asks.
TEST(TabelasDeRegistro, CampoGuardaSuaLarguraQualquerQueSejaOValor) {
    const ValoresCalculados valores;
    TMemQuery q({{{"N", Valor("1234567")}, {"T", Valor("São Paulo")}, {"V", Valor("")}}});
    const Linha l(q, "q");
    const Tabela tabela = {
        {1, 3, '9', coluna("N", {Z(3)})},   // never cut by the step: cut by the field
        {4, 7, 'X', coluna("T")},            // "São " (characters, not bytes)
        {8, 10, '9', coluna("V")},           // empty number: zeros
        {11, 12, 'X', coluna("V")},          // empty text: spaces
    };
    EXPECT_EQ(montaRegistro(tabela, Contexto{l, valores, 0}), "123São 000  ");

    // Control characters in a host column never split or shift a record.
    TMemQuery c({{{"T", Valor(std::string("a\r\nb\tc\0d", 8))}}});
    const Linha lc(c, "q");
    EXPECT_EQ(montaRegistro({{1, 8, 'X', coluna("T")}}, Contexto{lc, valores, 0}), "a  b c d");
}

// A field that takes one of two sources by tests of the row: every test must
// hold; the first that fails ends the reading, so a later column is not read.
// Each branch is written as the field's own source, with its own steps.
TEST(TabelasDeRegistro, EscolhaPelasCondicoesDaLinha) {
    const ValoresCalculados valores;
    const Tabela tabela = {
        {1, 1, '9', quando({numeroMaiorQue("N", 0)}, literal("2"), literal("0"))},
        {2, 4, '9', quando({numeroIgual("N", 1.5), numeroIgual("M", 1)}, coluna("N", {N(3)}), zeros())},
        {5, 6, 'X', quando({aparadoIgual("T", {"S", "s"})}, coluna("U", {upper, A(2)}), brancos())},
        {7, 7, 'X', quando({textoIgual("T", "S")}, literal("A"), literal("N"))},
    };
    struct Caso {
        LinhaDados linha;
        const char* registro;
    };
    const Caso casos[] = {
        {{{"N", Valor("1,5")}, {"M", Valor(1.0)}, {"T", Valor("S")}, {"U", Valor("ab")}}, "21,5ABA"},
        {{{"N", Valor(0.0)}, {"M", Valor("abc")}, {"T", Valor(" S ")}, {"U", Valor("é")}}, "0000É N"},
        {{{"N", Valor()}, {"M", Valor()}, {"T", Valor()}, {"U", Valor()}}, "0000  N"},
        {{{"N", Valor("2")}, {"M", Valor()}, {"T", Valor("s")}, {"U", Valor("b")}}, "2000B N"},
    };
    for (const Caso& c : casos) {
        TMemQuery q({c.linha});
        const Linha l(q, "q");
        EXPECT_EQ(montaRegistro(tabela, Contexto{l, valores, 0}), c.registro);
    }

    // A test that reads a number where the row has none, and an amount with
    // letters in a branch, are the same errors as anywhere else.
    struct Erro {
        Tabela tabela;
        LinhaDados linha;
        const char* mensagem;
    };
    const Erro erros[] = {
        {tabela,
         {{"N", Valor("1,5")}, {"M", Valor("abc")}, {"T", Valor()}, {"U", Valor()}},
         "Campo 'M' de q: 'abc' não é um número válido."},
        {{{1, 3, '9', quando({numeroIgual("N", 1)}, coluna("VALOR_D", {N(3)}), zeros())}},
         {{"N", Valor("1")}, {"VALOR_D", Valor("1a")}},
         "Campo 'VALOR_D' de q: '1a' não é um número válido para as posições 1 a 3."},
    };
    for (const Erro& e : erros) {
        TMemQuery q({e.linha});
        const Linha l(q, "q");
        try {
            montaRegistro(e.tabela, Contexto{l, valores, 0});
            ADD_FAILURE() << e.mensagem;
        } catch (const cob::UserError& erro) {
            EXPECT_STREQ(erro.what(), e.mensagem);
        }
    }
}

// A plan finds a computed value once; the value changed afterwards, or other
// values added around it, is what the next record reads.
TEST(TabelasDeRegistro, ValorCalculadoMudaDeRegistroEmRegistro) {
    TMemQuery q({{{"C", Valor("x")}}});
    const Linha l(q, "q");
    const Tabela tabela = {{1, 3, 'X', valor("V")}};
    const PlanoRegistro plano(tabela, l);
    ValoresCalculados valores;
    valores["V"] = "a";
    std::string registros(2 * plano.tamanho(), '#');
    plano.monta(Contexto{l, valores, 0}, registros.data());
    valores["V"] = "bc";
    for (int i = 0; i < 100; ++i) valores["OUTRO_" + std::to_string(i)] = "z";  // the table grows and rehashes
    plano.monta(Contexto{l, valores, 0}, registros.data() + plano.tamanho());
    EXPECT_EQ(registros, "a  bc ");
}

// A test several fields ask is read once a record, and again for the next row.
TEST(TabelasDeRegistro, UmTesteDeVariosCamposValeParaCadaLinha) {
    TMemQuery q({{{"N", Valor("1")}, {"T", Valor("x")}},
                 {{"N", Valor("0")}, {"T", Valor("y")}},
                 {{"N", Valor("7")}, {"T", Valor("z")}}});
    const Linha l(q, "q");
    const Tabela tabela = {
        {1, 1, 'X', quando({numeroMaiorQue("N", 0)}, literal("S"), literal("N"))},
        {2, 2, 'X', quando({numeroMaiorQue("N", 0), textoIgual("T", "z")}, literal("Z"), coluna("T", {A(1)}))},
        {3, 3, 'X', quando({numeroMaiorQue("N", 0)}, coluna("T", {upper, A(1)}), brancos())},
    };
    const PlanoRegistro plano(tabela, l);
    const ValoresCalculados valores;
    std::string registros;
    for (q.First(); !q.Eof(); q.Next()) {
        std::string r(plano.tamanho(), '#');
        plano.monta(Contexto{l, valores, 0}, r.data());
        registros += r + "|";
    }
    EXPECT_EQ(registros, "SxX|Ny |SZZ|");
}

TEST(Dinheiro, CentavosArredondamParaOMaisProximo) {
    EXPECT_EQ(inteiroEmDigitos(0.29 * 100), "29");  // 28.999999999999996
    EXPECT_EQ(inteiroEmDigitos(1.005 * 1000), "1005");
    EXPECT_EQ(inteiroEmDigitos(150.0 + 25.0), "175");
}

TEST(Linha, LeTextoNumeroInteiroENulo) {
    TMemQuery q({{{"A", Valor("12,5")}, {"B", Valor(7.0)}, {"C", Valor()}, {"D", Valor("abc")}, {"E", Valor(" 42 ")}}});
    const Linha l(q, "qryRemessaCNAB400");
    EXPECT_DOUBLE_EQ(l.numero("A"), 12.5);
    EXPECT_EQ(l.texto("B"), "7");
    EXPECT_EQ(l.texto("C"), "");
    EXPECT_TRUE(l.nulo("C"));
    EXPECT_EQ(l.numero("C"), 0.0);
    EXPECT_EQ(l.inteiro("E"), 42);
    EXPECT_EQ(l.texto("b"), "7");  // names compare case-insensitively
    // A name asked from the same place but changed in between reads its own column.
    std::string nome = "A";
    EXPECT_EQ(l.texto(nome), "12,5");
    nome[0] = 'D';
    EXPECT_EQ(l.texto(nome), "abc");
    try {
        l.numero("D");
        FAIL();
    } catch (const cob::UserError& e) {
        EXPECT_STREQ(e.what(), "Campo 'D' de qryRemessaCNAB400: 'abc' não é um número válido.");
    }
    try {
        l.texto("NOSSO_NUMERO");
        FAIL();
    } catch (const cob::UserError& e) {
        EXPECT_STREQ(e.what(), "Campo 'NOSSO_NUMERO' não encontrado em qryRemessaCNAB400.");
    }
}

// A host dataset that offers its columns by name only.
class SoPorNome : public cob::remessa::TDataSet {
public:
    explicit SoPorNome(TMemQuery& q) : q_(q) {}
    void First() override { q_.First(); }
    void Next() override { q_.Next(); }
    bool Eof() const override { return q_.Eof(); }
    const Valor* FindField(std::string_view nome) const override { return q_.FindField(nome); }

private:
    TMemQuery& q_;
};

// A column looked up once reads, row after row, what the name reads: texts
// long and short, numbers, nulls, and a row that lacks the column.
TEST(Linha, ColunaLidaUmaVezLeOQueONomeLe) {
    TMemQuery q({{{"A", Valor("José da Conceição Comércio Ltda")}, {"B", Valor(1.5)}},
                 {{"A", Valor()}, {"B", Valor("x")}},
                 {{"A", Valor("Zé")}, {"B", Valor("Rua das Acácias, 1000 - fundos")}},
                 {{"B", Valor("só B")}}});
    SoPorNome semPosicoes(q);
    for (const cob::remessa::TDataSet* conjunto : {static_cast<const cob::remessa::TDataSet*>(&q),
                                                   static_cast<const cob::remessa::TDataSet*>(&semPosicoes)}) {
        const Linha l(*conjunto, "q");
        const Linha::Coluna a = l.coluna("a"), b = l.coluna("B");
        q.First();
        auto mesmo = [&](const Linha::Coluna& coluna, const char* nome) {
            const cob::remessa::ValorVisto v = l.visto(coluna);
            const Valor& porNome = l.valor(nome);
            return v.tipo == porNome.tipo() && v.texto == porNome.texto() && v.numero == porNome.numero();
        };
        for (int linha = 0; linha < 3; ++linha, q.Next()) {
            EXPECT_TRUE(mesmo(a, "A")) << linha;
            EXPECT_TRUE(mesmo(b, "b")) << linha;
        }
        EXPECT_EQ(l.visto(b).texto, "só B");
        try {
            l.visto(a);
            FAIL();
        } catch (const cob::UserError& e) {
            EXPECT_STREQ(e.what(), "Campo 'a' não encontrado em q.");
        }
        q.Next();
        EXPECT_EQ(l.visto(a).tipo, Valor::Tipo::Nulo);  // past the last row every column reads blank
    }
}

// A whole Bradesco row; tests change what they need.
LinhaDados linhaBradesco() {
    LinhaDados l;
    for (const char* c : {"CODIGO_EMPRESA_BANCO", "NOME_EMPRESA", "DATA_REMESSA", "NUMERO_REMESSA", "CARTEIRA_IMPRESSAO",
                          "PREFIXO_AGENCIA", "CONTA_CORRENTE", "DIGITO_CONTA_CORRENTE", "SEU_NUMERO", "NOSSO_NUMERO",
                          "CODIGO_INSTRUCAO_COBRANCA", "NUMERO_TITULO", "DATA_VENCIMENTO", "VALOR", "ESPECIE_BOLETO",
                          "ACEITE_COBRANCA", "DATA_EMISSAO", "INSTRUCAO_1", "INSTRUCAO_2", "VALOR_MORA_DIARIA",
                          "DATA_DESCONTO", "TIPO_INSCRICAO_CLIENTE", "CPF_CNPJ_CLIENTE", "RAZAO_SOCIAL_CLIENTE",
                          "ENDERECO_CLIENTE", "CIDADE_CLIENTE", "UF_CLIENTE", "CEP_CLIENTE", "SACADOR_AVALISTA",
                          "SEQUENCIAL_LINHA", "TOTAL_LINHAS", "CHAVE_ACESSO_NFE"})
        l[c] = Valor("1");
    for (const char* c : {"PORCENTAGEM_MULTA_CHAR", "IMPRIME_BOLETO", "VALOR_DESCONTO", "VALOR_ABATIMENTO",
                          "POSSUE_APENAS_INST_ABATIMENTO", "TIPO_COBRANCA", "IMPRIME_SACADOR_AVALISTA", "LAYOUT_REMESSA"})
        l[c] = Valor("0");
    return l;
}

struct Execucao {
    cob::HeadlessUi ui;
    std::string arquivo;
    std::string bytes;
};

// Runs an export the way a host does, with the rows and index given.
// `anterior`: the file's content before the run (none: no file).
Execucao executa(const std::string& layout, TMemQuery& linhas, int indice = 1, std::string arquivo = {},
                 const std::optional<std::string>& anterior = std::nullopt) {
    Execucao e;
    e.arquivo = arquivo.empty() ? (cob::testing_support::processTempDir() / ("frame_" + layout + ".rem")).string() : arquivo;
    fs::remove(e.arquivo);
    if (anterior) std::ofstream(e.arquivo, std::ios::binary) << *anterior;
    TF_ArquivoRemessaDetalhe tela;
    tela.NomeArquivoRemessa = e.arquivo;
    tela.rgLayout.ItemIndex = indice;
    tela.qryRemessaCNAB400 = &linhas;
    TF_ArquivoRemessaDetalhe* variavel = &tela;
    using Export = void (*)(TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Export>(cob::host::findExport("ex_gera_remessa_cobranca_" + layout));
    EXPECT_NE(gera, nullptr);
    {
        cob::ScopedUi escopo(e.ui);
        if (gera) gera(&variavel);
    }
    std::ifstream in(e.arquivo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    e.bytes = s.str();
    return e;
}

// A generation that stops halfway leaves the previous file as it was: never a
// cut file under the name the host will send to the bank.
TEST(Frame, ColunaAusenteMostraONomeEDeixaOArquivoAnterior) {
    LinhaDados incompleta = linhaBradesco();
    incompleta.erase("NOSSO_NUMERO");
    TMemQuery q({linhaBradesco(), incompleta});
    const Execucao e = executa("bradesco", q, 1, {}, std::string("arquivo de ontem\r\n"));
    EXPECT_EQ(e.ui.texts(), std::vector<std::string>{"Campo 'NOSSO_NUMERO' não encontrado em qryRemessaCNAB400."});
    EXPECT_EQ(e.ui.count(cob::MsgIcon::Error), 1);
    EXPECT_EQ(e.bytes, "arquivo de ontem\r\n");
    // and no temporary file stays behind
    int arquivos = 0;
    for (const auto& f : fs::directory_iterator(fs::path(e.arquivo).parent_path()))
        arquivos += f.path().filename().string().rfind("frame_bradesco.rem", 0) == 0;
    EXPECT_EQ(arquivos, 1);
}

// Letters in an amount the query delivers never reach the bank's numeric field.
TEST(Frame, LetrasNumValorSaoUmErroQueNomeiaAColuna) {
    // Short and long values, the letter anywhere in them.
    for (const std::string valor : {"12,3abc", "1234567890z1", "Z", "12É4", "x2345678"}) {
        LinhaDados l = linhaBradesco();
        l["VALOR"] = Valor(valor);
        TMemQuery q({l});
        const Execucao e = executa("bradesco", q);
        ASSERT_EQ(e.ui.texts().size(), 1u) << valor;
        EXPECT_NE(e.ui.texts()[0].find("Campo 'VALOR' de qryRemessaCNAB400: '" + valor + "'"), std::string::npos)
            << e.ui.texts()[0];
        EXPECT_FALSE(fs::exists(e.arquivo));
    }
}

TEST(Frame, TextoQueNaoENumeroOndeOLayoutLeNumeroEUmErro) {
    LinhaDados l = linhaBradesco();
    l["PORCENTAGEM_MULTA_CHAR"] = Valor("2%");
    TMemQuery q({l});
    const Execucao e = executa("bradesco", q);
    EXPECT_EQ(e.ui.texts(),
              std::vector<std::string>{"Campo 'PORCENTAGEM_MULTA_CHAR' de qryRemessaCNAB400: '2%' não é um número válido."});
    EXPECT_FALSE(fs::exists(e.arquivo));  // nothing was there, nothing is presented
}

TEST(Frame, ArquivoQueNaoPodeSerCriadoChegaAoUsuarioSemQuebrar) {
    TMemQuery q({linhaBradesco()});
    const std::string caminho = (cob::testing_support::processTempDir() / "nao_existe" / "sub" / "x.rem").string();
    const Execucao e = executa("bradesco", q, 1, caminho);
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    EXPECT_EQ(e.ui.boxes[0].icon, cob::MsgIcon::Error);
    EXPECT_FALSE(fs::exists(caminho));
}

TEST(Frame, IndiceNaoSuportadoSobrescreveArquivoAnteriorComArquivoVazio) {
    TMemQuery q({linhaBradesco()});
    const std::string caminho = (cob::testing_support::processTempDir() / "frame_sobrescreve.rem").string();
    std::ofstream(caminho) << "conteudo antigo";
    TF_ArquivoRemessaDetalhe tela;
    tela.NomeArquivoRemessa = caminho;
    tela.rgLayout.ItemIndex = 3;
    tela.qryRemessaCNAB400 = &q;
    cob::HeadlessUi ui;
    geraRemessaPorNome("bradesco", std::vector<TF_ArquivoRemessaDetalhe*>{&tela}.data(), ui);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Layout não disponível para o Banco Bradesco."});
    EXPECT_EQ(fs::file_size(caminho), 0u);
}

TEST(Frame, TelaAusenteOuSemConsultaEUmErroMostrado) {
    using Export = void (*)(TF_ArquivoRemessaDetalhe**);
    auto gera = reinterpret_cast<Export>(cob::host::findExport("ex_gera_remessa_cobranca_cnab240"));
    ASSERT_NE(gera, nullptr);
    cob::HeadlessUi ui;
    cob::ScopedUi escopo(ui);
    gera(nullptr);
    TF_ArquivoRemessaDetalhe* vazia = nullptr;
    gera(&vazia);
    TF_ArquivoRemessaDetalhe semConsulta;
    semConsulta.NomeArquivoRemessa = (cob::testing_support::processTempDir() / "frame_sem_consulta.rem").string();
    fs::remove(semConsulta.NomeArquivoRemessa);
    TF_ArquivoRemessaDetalhe* variavel = &semConsulta;
    gera(&variavel);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Tela de remessa não informada.", "Tela de remessa não informada.",
                                                    "A tela de remessa não informou qryRemessaCNAB400."}));
    EXPECT_FALSE(fs::exists(semConsulta.NomeArquivoRemessa));
}

TEST(Frame, Tipo7SemConsultaDoAvalistaEUmErroClaro) {
    TMemQuery q({linhaBradesco()});
    const Execucao e = executa("bradesco_sacador_registro7", q);
    EXPECT_EQ(e.ui.texts(), std::vector<std::string>{"A tela de remessa não informou Q_BradescoRegistro7."});
}

TEST(Frame, CadaLayoutTemSeuExport) {
    for (const Gerador& g : geradores())
        EXPECT_NE(cob::host::findExport("ex_gera_remessa_cobranca_" + g.nome), nullptr) << g.nome;
}

}  // namespace
