// Banco Paulista's message records with a host database behind the library:
// the newest boleto message kept for each title. Each case of
// tests/data/remessa/paulista/banco/ is the rows (<case>.json), the tables to
// load into a fresh stand-in database (<case>.banco.json, table → rows) and
// the file expected (<case>.rem), derived by deriva_paulista_rural.py. The
// cases of the folder above run without a database: no title gets a message
// record and the remittance is still written.
#include "remessa/golden_com_banco.h"

namespace {

using cob::testing_support::casosComBanco;
using cob::testing_support::geraComBanco;

class PaulistaComBanco : public ::testing::TestWithParam<std::string> {};

TEST_P(PaulistaComBanco, MensagemDoBoletoPorTitulo) { geraComBanco("paulista", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Remessa, PaulistaComBanco, ::testing::ValuesIn(casosComBanco("paulista")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
