#pragma once
// The Febraban CNAB 240 records as the generic generator writes them, and the
// pieces whose bank-dependent form a bank's own CNAB 240 generator fixes
// (Sicoob writes these records for its own account, whatever bank the rows name).
#include <string>

#include "remessa/linha.h"
#include "remessa/record_engine.h"

namespace cob::remessa::cnab240 {

const Tabela& cabecalhoArquivo();
const Tabela& cabecalhoLote();
const Tabela& segmentoP();
const Tabela& segmentoQ();
const Tabela& segmentoR();
const Tabela& trailerLote();
const Tabela& trailerArquivo();

// The second character of a two-digit inscription type (01 → 1). A value too
// short to have one still fills its position, so the record keeps its width.
Fonte segundoCaractere(std::string coluna);
// Agency, digit, account, digit and `ultimo` ("0" in the file header, " " in
// the batch header and segment P): the index-0 account block.
Fonte blocoContaAgencia(const char* ultimo);
// Segment P 38–57 for Sicoob (756).
std::string nossoNumeroSicoob(const Linha& linha);
// Batch trailer 24–240: the totals as the query delivers them; without the
// four kinds (Itaú) the last two are zeros.
std::string totaisDoLote(const Linha& linha, bool quatroTipos);

}  // namespace cob::remessa::cnab240
