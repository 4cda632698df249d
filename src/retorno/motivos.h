#pragma once
// The motive tables of the CNAB 400 returns that outros.cpp reads with one
// common record layout (ABC Brasil, Daycoval, Fibra, Citibank, HSBC, Kobold
// and the others): the text of each motive code, by occurrence where the
// bank's manual divides its codes so, and the three ways the texts of one
// record's codes are joined.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cob::retorno {

// The section of a table whose codes hold under every occurrence.
inline constexpr int kQualquerOcorrencia = -1;
// The code that stands for every code of a section with one text for all.
inline constexpr const char* kQualquerCodigo = "*";

struct TabelaMotivos {
    using Secao = std::map<std::string, std::string>;
    // Occurrence → code → text; kQualquerOcorrencia for a table that is not
    // divided by occurrence.
    std::map<int, Secao> secoes;

    // The text of a code under the row's occurrence ("" when the table has none).
    std::string texto(double ocorrencia, const std::string& codigo) const;
};

// How the texts of a record's codes become MOTIVO_REJEICAO.
enum class Juncao {
    // Only the codes with a text count: ", " between texts.
    Adiciona,
    // Before every non-empty code ", " when the text so far is not empty, then
    // the code's text if it has one (an unlisted code after a listed one leaves
    // a trailing ", ").
    SeparaAntes,
    // The field is one code: its text, or empty text.
    CodigoUnico,
};

// The motive text of a record. The trimmed field is cut from the left into
// codes of `tamanhoCodigo` characters, each trimmed, the empty ones skipped
// (CodigoUnico: the trimmed field is the code). `inicio` is the text an
// earlier pass over the same field already built (the rules go on from it).
std::string JuntaMotivos(const TabelaMotivos& tabela, Juncao juncao, double ocorrencia, std::string_view campo,
                         int tamanhoCodigo = 2, std::string inicio = {});

const TabelaMotivos& MotivosAbc();          // abc_brasil, correspondente_autbank
const TabelaMotivos& MotivosSofisa();       // sofisa, sofisa_v2
const TabelaMotivos& MotivosIndustrial();   // industrial_brasil (and banestes)
const TabelaMotivos& MotivosRendimento();
const TabelaMotivos& MotivosDaycoval();     // daycoval, daycoval_102018
const TabelaMotivos& MotivosFibra();
const TabelaMotivos& MotivosFibraV3();      // fibrav3, fibrav4
const TabelaMotivos& MotivosIndusval();
const TabelaMotivos& MotivosCitibank();
const TabelaMotivos& MotivosUnibanco();
const TabelaMotivos& MotivosPine();
const TabelaMotivos& MotivosBic();
const TabelaMotivos& MotivosPaulista();
const TabelaMotivos& MotivosProsper();
const TabelaMotivos& MotivosHsbc();
const TabelaMotivos& MotivosNordeste();
const TabelaMotivos& MotivosKobold();
const TabelaMotivos& MotivosTrendBank();
// Votorantim's two passes over one field: two-character codes, then
// four-character codes (the drawee's claims and the notary's answers).
const TabelaMotivos& MotivosVotorantim();
const TabelaMotivos& MotivosVotorantimQuatro();
const TabelaMotivos& MotivosCreditPartners();

// Banco Rural's flags: for each position of the flag field (1 is the field's
// first character) the texts a "1" there adds, in order.
const std::map<int, std::vector<std::string>>& MotivosRural();

}  // namespace cob::retorno
