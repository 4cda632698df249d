// The Caixa message record with a host database behind the library: the
// template kept in the database and the lookups that fill it in per title.
// Each case of tests/data/remessa/caixa/banco/ is the rows (<case>.json), the
// tables to load into a fresh host database (<case>.banco.json, table → rows)
// and the file expected (<case>.rem), derived by deriva_caixa.py. The cases
// of the folder above run without a database: the message lines stay blank.
#include "remessa/golden_com_banco.h"

namespace {

using cob::testing_support::casosComBanco;
using cob::testing_support::geraComBanco;

class CaixaComBanco : public ::testing::TestWithParam<std::string> {};

TEST_P(CaixaComBanco, MensagemPreenchidaPeloBanco) { geraComBanco("caixa", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Remessa, CaixaComBanco, ::testing::ValuesIn(casosComBanco("caixa")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
