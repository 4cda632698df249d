/*
 * Gives each bank code its profile of the properties set out in perfil_banco.h, from one table
 * built once. A bank's entry names only the fields where it differs; every other field keeps the
 * default from the header. Several banks share one printed-number expression through the constants
 * below, and some entries build theirs by joining those constants into a larger expression.
 * PerfilDoBanco turns a numeric code into a profile reference and falls back to one shared default
 * profile for any code that is not in the table.
 */
#include "retorno/perfil_banco.h"

#include <map>

namespace cob::retorno {

namespace sql {
// NVL turns a null number into '.', and DECODE then maps '.' to '0'. A stored value of exactly '.'
// therefore also comes out as '0'.
const char* const NossoNumeroGuardado = "DECODE(NVL(T.NUMERO_TITULO_BANCO,'.'),'.','0',T.NUMERO_TITULO_BANCO)";
}  // namespace sql

namespace {

// The portfolio is CARTEIRA_REMESSA unless it is null after TRIM, in which case it is
// CARTEIRA_IMPRESSAO. Entries 224 and 653 wrap this same expression inside their own.
const std::string kBradescoRemessa =
    "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(NVL(TRIM(CA.CARTEIRA_REMESSA),CA.CARTEIRA_IMPRESSAO), "
    "T.NUMERO_TITULO_BANCO)";
const std::string kSantander = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_SANTANDER(NVL(T.NUMERO_TITULO_BANCO,'0'))";

std::map<int, PerfilBanco> tabela() {
    // Designated initializers must follow the declaration order of PerfilBanco's fields, which is
    // why entry 341 lists its flags before cnab240.
    const std::vector<PerfilBanco> perfis = {
        {.codigo = 1,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRASIL(NVL(T.NUMERO_TITULO_BANCO,'0'),"
                                "LENGTH(TRIM(TO_CHAR(CC.CODIGO_EMPRESA_BANCO))))"},
        {.codigo = 4, .nossoNumeroImpresso = kSantander},
        {.codigo = 33, .nossoNumeroImpresso = kSantander},
        {.codigo = 104,
         .nossoNumeroImpresso =
             "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BANCO_CEF(NVL(TRIM(CA.CARTEIRA_REMESSA),CA.CARTEIRA_IMPRESSAO),"
             "NVL(T.NUMERO_TITULO_BANCO,'0'),CC.UTILIZA_COBREBEMX)",
         .layoutCobreBemX240 = "SIGCB240",
         .cobreBemXControleSoTitulo = true},
        {.codigo = 224,
         .nossoNumeroImpresso = "DECODE(T.CODIGO_BANCO,237," + kBradescoRemessa + "," + sql::NossoNumeroGuardado + ")"},
        {.codigo = 229, .nossoNumeroImpresso = kBradescoRemessa},
        {.codigo = 237, .nossoNumeroImpresso = kBradescoRemessa},
        {.codigo = 246,
         .nossoNumeroImpresso = "DECODE(T.CODIGO_BANCO,237,ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO("
                                "CA.CARTEIRA_IMPRESSAO, T.NUMERO_TITULO_BANCO),NULL)"},
        {.codigo = 320,
         .nossoNumeroImpresso =
             "'0'||ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BICBANCO(AG.CODIGO_AGENCIA, T.NUMERO_TITULO_BANCO)"},
        {.codigo = 341,
         .corrigeTituloNaoRegistrado = true,
         .reabreErrosAoProcessar = true,
         .cnab240 = {.conta = {31, 35},
                     .nossoNumero = {41, 49},
                     .liquidacaoSegmentoT = {6, 8, 9, 10, 17, 25, 32}}},
        {.codigo = 348,
         .nossoNumeroImpresso =
             "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(CA.CARTEIRA_IMPRESSAO, T.NUMERO_TITULO_BANCO)"},
        {.codigo = 353, .nossoNumeroImpresso = kSantander},
        {.codigo = 399, .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_HSBC(T.NUMERO_TITULO_BANCO)"},
        {.codigo = 409,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_UNIBANCO(NVL(T.NUMERO_TITULO_BANCO,'0'))"},
        {.codigo = 422,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_SAFRA(NVL(T.NUMERO_TITULO_BANCO,'0'))"},
        {.codigo = 453,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_RURAL(CC.IDENTIFICACAO_EMPRESA_COBRANCA, "
                                "NVL(SUBSTR(T.NUMERO_TITULO_BANCO, LENGTH(T.NUMERO_TITULO_BANCO) - 6, 7),'0'))"},
        {.codigo = 633, .nossoNumeroImpresso = kBradescoRemessa},
        {.codigo = 637,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_HSBC(NVL(T.NUMERO_TITULO_BANCO,'0'))"},
        {.codigo = 653, .nossoNumeroImpresso = "NVL(LPAD(" + kBradescoRemessa + ",12,' '),' ')"},
        {.codigo = 707,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(CA.VARIACAO, T.NUMERO_TITULO_BANCO)"},
        {.codigo = 745,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_CITIBANK(NVL(T.NUMERO_TITULO_BANCO,'0'))"},
        {.codigo = 748,
         .nossoNumeroImpresso = "ZELTA_FIN.PKG_REMESSA.NUMERO_TITULO_SICREDI(AG.CODIGO_AGENCIA,CC.POSTO_AGENCIA,"
                                "NVL(CC.CODIGO_CEDENTE, CC.NUMERO_CONTA),T.NUMERO_TITULO_BANCO)",
         .contaPorCodigoCedente = true,
         .plugBoletoNumeroGuardado = true},
    };
    // emplace leaves an existing key alone, so if a code were listed twice the first entry would
    // win.
    std::map<int, PerfilBanco> t;
    for (const auto& p : perfis)
        t.emplace(p.codigo, p);
    return t;
}

}  // namespace

// Both statics are built on the first call and live for the whole run, so callers may keep the
// returned reference. For example, 341.0 finds its entry, 341.5 fails the whole-number check, and
// NaN fails both comparisons; those last two get padrao.
const PerfilBanco& PerfilDoBanco(double codigoBanco) {
    static const std::map<int, PerfilBanco> perfis = tabela();
    // padrao has code 0, an empty printed-number expression, the "FEBRABAN240" layout and all
    // flags false.
    static const PerfilBanco padrao;
    // A code that is no whole number (or out of range) is no bank of the table.
    if (!(codigoBanco >= 0 && codigoBanco <= 99999) || static_cast<int>(codigoBanco) != codigoBanco) return padrao;
    const auto it = perfis.find(static_cast<int>(codigoBanco));
    return it == perfis.end() ? padrao : it->second;
}

}  // namespace cob::retorno
