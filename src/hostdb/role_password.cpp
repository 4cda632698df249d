// The role password of the host stand-in: generation, hashing and checking.
// The database keeps only "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/errors.h"
#include "hostdb/host_database.h"

namespace cob::hostdb {
namespace {

// The count is written into each stored hash and verifyRolePassword reads it back from there, so
// changing it affects only hashes made afterwards.
constexpr int Iterations = 20000;
constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 32;
constexpr const char* Scheme = "pbkdf2-sha256";

// RAND_bytes reports success only with 1; any other result throws, so no salt or password is built
// from bytes that were not filled.
void randomBytes(unsigned char* out, std::size_t n) {
    if (RAND_bytes(out, static_cast<int>(n)) != 1) throw DatabaseError("no secure random source for the role password");
}

// Each byte becomes two lowercase digits, high nibble first, for example 0xA7 gives "a7".
std::string toHex(const unsigned char* p, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Accepts either letter case; an odd length or any non-hex character gives false, and callers then
// ignore whatever was pushed into out.
bool fromHex(const std::string& s, std::vector<unsigned char>& out) {
    if (s.size() % 2) return false;
    out.clear();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// PBKDF2-HMAC-SHA256 with a 32-byte output; a failing call throws rather than returning an
// unfilled vector.
std::vector<unsigned char> derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> out(HashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(out.size()),
                          out.data()) != 1)
        throw DatabaseError("cannot hash the role password");
    return out;
}

}  // namespace

std::string generateRolePassword() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr unsigned symbols = sizeof alphabet - 1;       // 36
    // 256 % 36 is 4, so limit is 252: bytes 252 to 255 are skipped, byte 251 maps to 251 % 36 =
    // 35, which is '9', and bytes 0 and 36 both map to 'A'.
    constexpr unsigned limit = 256 - 256 % symbols;         // reject above it: no bias
    std::string password;
    // Draws 64 bytes at a time until 29 symbols are accepted; with 4 of 256 byte values rejected,
    // one buffer nearly always suffices.
    while (password.size() < 29) {
        unsigned char buffer[64];
        randomBytes(buffer, sizeof buffer);
        for (unsigned char b : buffer) {
            if (b >= limit) continue;
            password += alphabet[b % symbols];
            if (password.size() == 29) break;
        }
    }
    return password;
}

// A new random salt on each call makes two hashes of the same password differ, for example
// "pbkdf2-sha256$20000$" followed by 32 hex digits of salt, a '$', and 64 hex digits of hash.
std::string hashRolePassword(const std::string& password) {
    std::vector<unsigned char> salt(SaltBytes);
    randomBytes(salt.data(), salt.size());
    auto hash = derive(password, salt, Iterations);
    return std::string(Scheme) + "$" + std::to_string(Iterations) + "$" + toHex(salt.data(), salt.size()) + "$" +
           toHex(hash.data(), hash.size());
}

bool verifyRolePassword(const std::string& password, const std::string& storedHash) {
    // scheme$iterations$salt$hash
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at every '$': "a$b$c$d" gives four parts, a trailing '$' adds an empty fifth part,
    // and an empty string gives one part, so both of those fail the check below.
    for (;;) {
        std::size_t p = storedHash.find('$', start);
        parts.push_back(storedHash.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    if (parts.size() != 4 || parts[0] != Scheme) return false;
    char* end = nullptr;
    // An empty field leaves end at its start with value 0, which fails the lower bound; "20000x"
    // fails the *end test; the upper bound limits the work of a single check.
    long iterations = std::strtol(parts[1].c_str(), &end, 10);
    if (*end != '\0' || iterations < 1 || iterations > 10000000) return false;
    std::vector<unsigned char> salt, expected;
    // The expected hash must be exactly 32 bytes, so the comparison below reads only within both
    // vectors.
    if (!fromHex(parts[2], salt) || !fromHex(parts[3], expected) || expected.size() != HashBytes) return false;
    auto actual = derive(password, salt, static_cast<int>(iterations));
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual.data(), expected.data(), HashBytes) == 0;
}

void setRolePassword(sqlite3* db, const std::string& password) {
    std::string hash = hashRolePassword(password);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "UPDATE COB_ROLE SET PASSWORD_HASH = ?1 WHERE ROLE_NAME = 'ZELTA_USER'", -1, &st,
                           nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
    sqlite3_bind_text(st, 1, hash.c_str(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    // Read before finalizing: it counts the rows changed by this UPDATE.
    int changed = sqlite3_changes(db);
    // The statement is finalized on every path before either throw below.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw DatabaseError(sqlite3_errmsg(db));
    // Zero changed rows means the table has no row for that role name.
    if (changed != 1) throw DatabaseError("the database has no role ZELTA_USER");
}

}  // namespace cob::hostdb
