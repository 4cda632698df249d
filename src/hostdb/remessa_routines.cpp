// ZELTA_FIN.PKG_REMESSA: the remittance date as the banks write it and each
// bank's nosso número as printed on the boleto and echoed in its files (the
// stored number zero-filled to the bank's width, followed by its check digit).
#include <string>
#include <vector>

#include "hostdb/routines.h"

namespace cob::hostdb::detail {
namespace {

// The last `width` characters of the digits, zero-filled on the left.
std::string zeroFilled(const std::string& digits, std::size_t width) {
    if (digits.size() >= width) return digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

// Weighted sum with weights 2, 3, ... maxWeight from the rightmost digit, cycling.
int weightedSum(const std::string& digits, int maxWeight) {
    int sum = 0, weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    return sum;
}

// The usual modulus-11 digit: 11 minus the remainder, 0 for 10 and 11.
char modulo11(const std::string& digits, int maxWeight) {
    int d = 11 - weightedSum(digits, maxWeight) % 11;
    return d >= 10 ? '0' : static_cast<char>('0' + d);
}

// Bradesco: remainder 0 gives "0", remainder 1 gives "P".
char modulo11Bradesco(const std::string& digits) {
    int r = weightedSum(digits, 7) % 11;
    if (r == 0) return '0';
    if (r == 1) return 'P';
    return static_cast<char>('0' + (11 - r));
}

// Banco do Brasil: weights 9 down to 2 from the right; the remainder itself, 10 as "X".
char modulo11Brasil(const std::string& digits) {
    int sum = 0, weight = 9;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 2 ? 9 : weight - 1;
    }
    int r = sum % 11;
    return r == 10 ? 'X' : static_cast<char>('0' + r);
}

std::string digitsArg(sqlite3_value* v) { return digitsOf(textArg(v).value_or("")); }

void resultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A stored number without digits (null, "." or blank) has no printed form.
bool missingNumber(sqlite3_context* ctx, const std::string& digits) {
    if (!digits.empty()) return false;
    sqlite3_result_null(ctx);
    return true;
}

void numeroBradesco(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string numero = digitsArg(argv[1]);
    if (missingNumber(ctx, numero)) return;
    std::string n = zeroFilled(numero, 11);
    resultText(ctx, n + modulo11Bradesco(zeroFilled(digitsArg(argv[0]), 2) + n));
}

// The width depends on the length of the company's agreement number.
void numeroBrasil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string numero = digitsArg(argv[0]);
    if (missingNumber(ctx, numero)) return;
    auto tamanho = numberArg(argv[1]).value_or(0);
    if (tamanho >= 7) {
        resultText(ctx, zeroFilled(numero, 10));
        return;
    }
    std::string n = zeroFilled(numero, tamanho == 6 ? 5 : tamanho == 4 ? 7 : 11);
    resultText(ctx, n + modulo11Brasil(n));
}

void numeroCaixa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string numero = digitsArg(argv[1]);
    if (missingNumber(ctx, numero)) return;
    // With the outside boleto component the stored number is already the printed one.
    if (numberArg(argv[2]).value_or(0) == 1) {
        resultText(ctx, numero);
        return;
    }
    resultText(ctx, zeroFilled(digitsArg(argv[0]), 2) + zeroFilled(numero, 15));
}

// Number zero-filled to `width` and a modulus-11 digit over `prefix` + number.
void withDigit(sqlite3_context* ctx, const std::string& prefix, const std::string& numero, std::size_t width,
               int maxWeight) {
    if (missingNumber(ctx, numero)) return;
    std::string n = zeroFilled(numero, width);
    resultText(ctx, n + modulo11(prefix + n, maxWeight));
}

void numeroHsbc(sqlite3_context* ctx, int, sqlite3_value** argv) { withDigit(ctx, "", digitsArg(argv[0]), 10, 7); }
void numeroUnibanco(sqlite3_context* ctx, int, sqlite3_value** argv) { withDigit(ctx, "", digitsArg(argv[0]), 14, 9); }
void numeroSafra(sqlite3_context* ctx, int, sqlite3_value** argv) { withDigit(ctx, "", digitsArg(argv[0]), 8, 9); }
void numeroCitibank(sqlite3_context* ctx, int, sqlite3_value** argv) { withDigit(ctx, "", digitsArg(argv[0]), 11, 9); }
void numeroSantander(sqlite3_context* ctx, int, sqlite3_value** argv) { withDigit(ctx, "", digitsArg(argv[0]), 7, 9); }

void numeroBicbanco(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDigit(ctx, zeroFilled(digitsArg(argv[0]), 4), digitsArg(argv[1]), 10, 9);
}

void numeroRural(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDigit(ctx, digitsArg(argv[0]), digitsArg(argv[1]), 7, 9);
}

// Sicredi: eight digits (year, generator byte, sequence) and a digit over
// agency, post, beneficiary code and the number.
void numeroSicredi(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string prefix = zeroFilled(digitsArg(argv[0]), 4) + zeroFilled(digitsArg(argv[1]), 2) +
                         zeroFilled(digitsArg(argv[2]), 5);
    withDigit(ctx, prefix, digitsArg(argv[3]), 8, 9);
}

// Kobold: only the check digit of the joined agency, account, portfolio and number.
void numeroKobold(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string d = digitsArg(argv[0]);
    if (missingNumber(ctx, d)) return;
    resultText(ctx, std::string(1, modulo11Bradesco(d)));
}

// FORMATA_DATA_REMESSA(date [, bank [, layout]]): DDMMYY, or DDMMYYYY for the
// CNAB 240 layouts (0 and 3); "000000" when there is no date.
void formataDataRemessa(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 3) {
        sqlite3_result_error(ctx, "ORA-06553: PLS-306: wrong number or types of arguments in call to 'FORMATA_DATA_REMESSA'", -1);
        return;
    }
    bool cnab240 = false;
    if (argc == 3) {
        auto layout = numberArg(argv[2]);
        cnab240 = layout && (*layout == 0 || *layout == 3);
    }
    std::string t = textArg(argv[0]).value_or("");
    // 'YYYY-MM-DD[ HH:MM:SS]'
    bool ok = t.size() >= 10 && t[4] == '-' && t[7] == '-';
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (ok && !(t[static_cast<std::size_t>(i)] >= '0' && t[static_cast<std::size_t>(i)] <= '9')) ok = false;
    if (!ok) {
        resultText(ctx, cnab240 ? "00000000" : "000000");
        return;
    }
    std::string out = t.substr(8, 2) + t.substr(5, 2) + (cnab240 ? t.substr(0, 4) : t.substr(2, 2));
    resultText(ctx, out);
}

}  // namespace

void registerRemessaRoutines(sqlite3* db) {
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Entry entries[] = {
        {"ZELTA_FIN__PKG_REMESSA__FORMATA_DATA_REMESSA", -1, formataDataRemessa},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BRADESCO", 2, numeroBradesco},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BRASIL", 2, numeroBrasil},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BANCO_CEF", 3, numeroCaixa},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_HSBC", 1, numeroHsbc},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BICBANCO", 2, numeroBicbanco},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_UNIBANCO", 1, numeroUnibanco},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_SAFRA", 1, numeroSafra},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_RURAL", 2, numeroRural},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_CITIBANK", 1, numeroCitibank},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_SANTANDER", 1, numeroSantander},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_SICREDI", 4, numeroSicredi},
        {"ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_KOBOLD", 1, numeroKobold},
    };
    for (const Entry& e : entries) createFunction(db, e.name, e.args, nullptr, e.fn, nullptr, true);
}

}  // namespace cob::hostdb::detail
