// The export table. One line per entry; an entry whose procedure is built
// names its entry point, the others carry nullptr until they are.
#include "host/export_table.h"

#include <cstring>

#include "cobranca.h"
#if __has_include("cobranca_remessa.h")
#include "cobranca_remessa.h"
#endif
#if __has_include("cobranca_retorno.h")
#include "cobranca_retorno.h"
#endif

namespace cob::host {
namespace {

template <class F>
void* entry(F* function) {
    return reinterpret_cast<void*>(function);
}

// Ordinals 1 to 3 belong to run-time entries outside this interface.
// ex_importa_retorno_cobranca_fibrav4 is exported twice (10 and 47): hosts bound
// to either ordinal reach the same procedure.
const ExportEntry kTable[] = {
    {"Ex_F_ArquivoRetorno", 4, ExportKind::Sessao, nullptr},
    {"ex_importa_retorno_cobranca_uy3", 5, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_uy3)},
    {"ex_importa_retorno_cobranca_creditpartners", 6, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_voiter", 7, ExportKind::Retorno, nullptr},
    {"ex_gera_remessa_cobranca_fibra_v5", 8, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_fibra_v4", 9, ExportKind::Remessa, nullptr},
    {"ex_importa_retorno_cobranca_fibrav4", 10, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_paulista", 11, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_banestes", 12, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_sofisa_v2", 13, ExportKind::Retorno, nullptr},
    {"ex_gera_remessa_cobranca_sofisav3_sacador", 14, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sofisav2_sacador", 15, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_daycoval_102018", 16, ExportKind::Remessa, nullptr},
    {"ex_importa_retorno_cobranca_qi_quata", 17, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_qi_quata)},
    {"ex_importa_retorno_cobranca_daycoval_102018", 18, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_cnab240", 19, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_caixav2", 20, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_caixa", 21, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_RedFactoring", 22, ExportKind::Retorno, entry(&ex_importa_retorno_RedFactoring)},
    {"ex_importa_retorno_cobranca_factoring_na", 23, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_factoring_na)},
    {"ex_importa_retorno_cobranca_sicoob", 24, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_sicredi", 25, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_correspondente_autbank", 26, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_indusval", 27, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_trend_bank", 28, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_vale_cred", 29, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_vale_cred)},
    {"ex_importa_retorno_cobranca_sulinvest", 30, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_sulinvest)},
    {"ex_importa_retorno_cobranca_kobold", 31, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_rendimento", 32, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_banconordeste", 33, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_bic", 34, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_bocombbm", 35, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_bocombbm)},
    {"ex_importa_retorno_cobranca_santander", 36, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_daycoval", 37, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_ubspactual", 38, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_itau_jan00", 39, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_pine", 40, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_sofisa", 41, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_cruzeirodosul", 42, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_athena", 43, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_athena)},
    {"ex_importa_retorno_cobranca_bradesco", 44, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_bradesco)},
    {"ex_importa_retorno_cobranca_hsbc", 45, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_banespa", 46, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_fibrav4", 47, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_fibrav3", 48, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_fibra", 49, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_rural", 50, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_safrav1", 51, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_safra", 52, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_unibanco", 53, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_industrial_brasil", 54, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_fidcs_exodus", 55, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_brasil", 56, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_votorantim", 57, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_prosper", 58, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_citibank", 59, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_abc_brasil", 60, ExportKind::Retorno, nullptr},
    {"ex_importa_retorno_cobranca_sifra_opiniao", 61, ExportKind::Retorno, entry(&ex_importa_retorno_cobranca_sifra_opiniao)},
    {"ex_gera_remessa_cobranca_uy3", 62, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_uy3)},
    {"ex_gera_remessa_cobranca_qi_quata", 63, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_qi_quata)},
    {"ex_gera_remessa_cobranca_abc_brasilv2", 64, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_creditpartners", 65, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_voiter", 66, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_fibra_v3", 67, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_cnab240", 68, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_cnab240)},
    {"ex_gera_remessa_cobranca_brasil_cbr641_7pos", 69, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sicrediv1", 70, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_daycovalv2", 71, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_daycovalv1", 72, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_caixav2", 73, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_caixa", 74, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_safrav3", 75, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_safrav2", 76, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_safrav1", 77, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_factoring_na", 78, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sicoob", 79, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sicredi", 80, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_correspondente_autbank", 81, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_indusval", 82, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_trend_bank", 83, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_vale_cred", 84, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_vale_cred)},
    {"ex_gera_remessa_cobranca_sulinvest", 85, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_sulinvest)},
    {"ex_gera_remessa_cobranca_rendimento_v2", 86, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_rendimento", 87, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_kobold", 88, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_banconordeste", 89, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_bic", 90, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_bocombbm", 91, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_bocombbm)},
    {"ex_gera_remessa_cobranca_santanderV2_0", 92, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_santander", 93, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_ubspactual", 94, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_itau_jan00", 95, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_pine", 96, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_cruzeirodosul", 97, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sofisav2", 98, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sofisa", 99, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_fibra", 100, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_daycoval", 101, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_rural", 102, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_safra", 103, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_unibanco", 104, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_votorantim", 105, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_prosper", 106, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_citibank", 107, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_abc_brasil", 108, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_itau", 109, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_banespa", 110, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_real", 111, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_hsbc", 112, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_paulista", 113, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_banestes", 114, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_industrial_brasilv3", 115, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_industrial_brasilv2", 116, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_industrial_brasil", 117, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_fidcs_exodus", 118, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_brasil", 119, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_zfac", 120, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_intercap", 121, ExportKind::Remessa, nullptr},
    {"ex_gera_remessa_cobranca_sifra_opiniao", 122, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_sifra_opiniao)},
    {"ex_gera_remessa_cobranca_bradesco_sacador_registro7", 123, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_bradesco_sacador_registro7)},
    {"ex_gera_remessa_cobranca_bradesco_sacador", 124, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_bradesco_sacador)},
    {"ex_gera_remessa_cobranca_bradesco_factoring", 125, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_bradesco_factoring)},
    {"ex_gera_remessa_cobranca_sifra_bradesco", 126, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_sifra_bradesco)},
    {"ex_gera_remessa_cobranca_bradesco", 127, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_bradesco)},
    {"ex_gera_remessa_cobranca_athena", 128, ExportKind::Remessa, entry(ex_gera_remessa_cobranca_athena)},
    {"SetEmpresa", 129, ExportKind::Sessao, entry(&::SetEmpresa)},
    {"DBSyncXE", 130, ExportKind::Sessao, entry(&::DBSyncXE)},
    {"LibExit", 131, ExportKind::Sessao, entry(&::LibExit)},
};

}  // namespace

std::span<const ExportEntry> exportTable() { return kTable; }

void* findExport(std::string_view name) {
    for (const ExportEntry& e : kTable)
        if (name == e.name) return e.address;
    return nullptr;
}

const char* exportKindName(ExportKind kind) {
    switch (kind) {
        case ExportKind::Sessao: return "sessao";
        case ExportKind::Remessa: return "remessa";
        case ExportKind::Retorno: return "retorno";
    }
    return "";
}

}  // namespace cob::host
