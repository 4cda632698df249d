/*
 * Implements a tagged value: type_ names the kind, dados_ holds the raw bits, and curto_ holds
 * either the length of a short text or the kLongo mark. Integers are widened to 64 bits and floats
 * to double when stored, so one reader per family serves every width. Texts that fit in dados_ are
 * stored inline; longer ones go to a heap block that copies share by reference count and the last
 * release frees. The to* methods convert between kinds and throw UserError where the text or the
 * range does not allow it; operator== compares across numeric kinds.
 */
#include "core/variant.h"

#include <atomic>
#include <charconv>
#include <cstring>
#include <new>
#include <stdexcept>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"

namespace cob {

Currency Currency::fromDouble(double v) {
    // Scales to four decimals and rounds to nearest, ties to even in the default rounding mode, so
    // 1.23456 gives 12346. The bound stays below the int64 limit, and NaN fails the comparison, so
    // NaN throws as well.
    const double scaled = std::nearbyint(v * 10000.0);
    if (!(std::fabs(scaled) < 9.2e18)) throw UserError("Floating point overflow");
    return Currency{static_cast<std::int64_t>(scaled)};
}

// A long text: shared by the copies of a value, never changed.
struct Variant::TextoLongo {
    // Count of the Variants sharing this block. It is atomic so that copies held on different
    // threads can release the block.
    std::atomic<std::uint32_t> refs;
    std::uint32_t size;
    // The text bytes sit right after the header, in the same allocation that setText makes, with
    // no terminating zero.
    char* chars() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

template <class T>
T bitsOf(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

template <class T>
void Variant::setBits(T v) {
    static_assert(sizeof(T) <= 8);
    std::memcpy(dados_, &v, sizeof v);
}

std::int64_t Variant::i64() const { return bitsOf<std::int64_t>(dados_); }
std::uint64_t Variant::u64() const { return bitsOf<std::uint64_t>(dados_); }
double Variant::dbl() const { return bitsOf<double>(dados_); }
bool Variant::boolean() const { return dados_[0] != 0; }

std::string_view Variant::text() const {
    // A short text is a view into dados_ itself, valid only while this Variant lives and is not
    // reassigned.
    if (curto_ != kLongo) return {reinterpret_cast<const char*>(dados_), curto_};
    auto* t = bitsOf<TextoLongo*>(dados_);
    return {t->chars(), t->size};
}

void Variant::setText(std::string_view t) {
    if (t.size() <= sizeof dados_) {
        std::memcpy(dados_, t.data(), t.size());
        curto_ = static_cast<std::uint8_t>(t.size());
        return;
    }
    // The block records the size in 32 bits, hence the limit. A new block starts with one
    // reference, held by this Variant.
    if (t.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long");
    void* p = ::operator new(sizeof(TextoLongo) + t.size());
    auto* longo = new (p) TextoLongo{{1}, static_cast<std::uint32_t>(t.size())};
    std::memcpy(longo->chars(), t.data(), t.size());
    setBits(longo);
    curto_ = kLongo;
}

void Variant::release() {
    if (type_ == VarType::String && curto_ == kLongo) {
        auto* t = bitsOf<TextoLongo*>(dados_);
        // The last owner destroys the header and frees the raw allocation; acq_rel orders the
        // other owners' earlier accesses before the free.
        if (t->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            t->~TextoLongo();
            ::operator delete(t);
        }
    }
    // Only curto_ is reset here; type_ is left as it was.
    curto_ = 0;
}

Variant::~Variant() { release(); }

Variant::Variant(const Variant& other) : curto_(other.curto_), type_(other.type_) {
    std::memcpy(dados_, other.dados_, sizeof dados_);
    // A copy shares a long block by taking one more reference. relaxed suffices because the source
    // already holds a reference.
    if (type_ == VarType::String && curto_ == kLongo)
        bitsOf<TextoLongo*>(dados_)->refs.fetch_add(1, std::memory_order_relaxed);
}

Variant::Variant(Variant&& other) noexcept : curto_(other.curto_), type_(other.type_) {
    std::memcpy(dados_, other.dados_, sizeof dados_);
    // The source is left Empty with curto_ 0, so its destructor frees nothing and the block keeps
    // one owner.
    other.curto_ = 0;
    other.type_ = VarType::Empty;
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copy first, then move: the copy takes its reference before the move releases the old
        // value, so assigning from a Variant that shares the same block never frees it early.
        Variant copia(other);
        *this = std::move(copia);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        // The old long text is released before its bytes are overwritten; otherwise its reference
        // would be lost.
        release();
        std::memcpy(dados_, other.dados_, sizeof dados_);
        curto_ = other.curto_;
        type_ = other.type_;
        other.curto_ = 0;
        other.type_ = VarType::Empty;
    }
    return *this;
}

Variant Variant::null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

// Signed kinds are stored as int64 and unsigned ones as uint64, so i64() and u64() read any width;
// a float is widened to double so dbl() can read it.
Variant::Variant(std::int8_t v) : type_(VarType::Int8) { setBits(std::int64_t{v}); }
Variant::Variant(std::int16_t v) : type_(VarType::Int16) { setBits(std::int64_t{v}); }
Variant::Variant(std::int32_t v) : type_(VarType::Int32) { setBits(std::int64_t{v}); }
Variant::Variant(std::int64_t v) : type_(VarType::Int64) { setBits(v); }
Variant::Variant(std::uint8_t v) : type_(VarType::UInt8) { setBits(std::uint64_t{v}); }
Variant::Variant(std::uint16_t v) : type_(VarType::UInt16) { setBits(std::uint64_t{v}); }
Variant::Variant(std::uint32_t v) : type_(VarType::UInt32) { setBits(std::uint64_t{v}); }
Variant::Variant(std::uint64_t v) : type_(VarType::UInt64) { setBits(v); }
Variant::Variant(float v) : type_(VarType::Single) { setBits(static_cast<double>(v)); }
Variant::Variant(double v) : type_(VarType::Double) { setBits(v); }
Variant::Variant(Currency v) : type_(VarType::Currency) { setBits(v.scaled); }
Variant::Variant(bool v) : type_(VarType::Boolean) { dados_[0] = v ? 1 : 0; }
Variant::Variant(std::string v) : type_(VarType::String) { setText(v); }
// A null pointer gives an empty text.
Variant::Variant(const char* v) : type_(VarType::String) { setText(v ? std::string_view(v) : std::string_view()); }
Variant::Variant(cob::DateTime v) : type_(VarType::DateTime) { setBits(v.days()); }

bool Variant::isInteger() const {
    switch (type_) {
        case VarType::Int8: case VarType::Int16: case VarType::Int32: case VarType::Int64:
        case VarType::UInt8: case VarType::UInt16: case VarType::UInt32: case VarType::UInt64:
            return true;
        default:
            return false;
    }
}

bool Variant::isNumeric() const {
    return isInteger() || type_ == VarType::Single || type_ == VarType::Double ||
           type_ == VarType::Currency;
}

namespace {

[[noreturn]] void notAFloat(const std::string& s) {
    throw UserError("'" + s + "' is not a valid floating point value");
}

[[noreturn]] void cannotConvert(const char* from, const char* to) {
    throw UserError(std::string("Could not convert variant of type (") + from + ") into type (" + to + ")");
}

const char* typeName(VarType t) {
    switch (t) {
        case VarType::Empty: return "Empty";
        case VarType::Null: return "Null";
        case VarType::Int8: return "ShortInt";
        case VarType::Int16: return "SmallInt";
        case VarType::Int32: return "Integer";
        case VarType::Int64: return "Int64";
        case VarType::UInt8: return "Byte";
        case VarType::UInt16: return "Word";
        case VarType::UInt32: return "Cardinal";
        case VarType::UInt64: return "UInt64";
        case VarType::Single: return "Single";
        case VarType::Double: return "Double";
        case VarType::Currency: return "Currency";
        case VarType::Boolean: return "Boolean";
        case VarType::String: return "UnicodeString";
        case VarType::DateTime: return "Date";
    }
    return "Unknown";
}

std::int64_t roundToInt64(double d, VarType from) {
    const double r = std::nearbyint(d);  // ties to even, as the platform converts
    // Accepts [-2^63, 2^63). NaN and infinities fail the test and throw.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) cannotConvert(typeName(from), "Int64");
    return static_cast<std::int64_t>(r);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters fold, which is enough for "true" and "false".
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

}  // namespace

double Variant::toDouble() const {
    switch (type_) {
        case VarType::Empty: case VarType::Null: return 0.0;
        case VarType::Int8: case VarType::Int16: case VarType::Int32: case VarType::Int64:
            return static_cast<double>(i64());
        case VarType::UInt8: case VarType::UInt16: case VarType::UInt32: case VarType::UInt64:
            return static_cast<double>(u64());
        case VarType::Single: case VarType::Double: return dbl();
        case VarType::Currency: return (static_cast<double>(i64()) / 10000.0);
        case VarType::Boolean: return boolean() ? -1.0 : 0.0;  // the platform's True
        case VarType::DateTime: return dbl();
        case VarType::String: {
            const std::string s(text());
            if (auto d = parseNumber(s)) return *d;
            // Text that parseNumber rejects throws UserError instead of giving 0.
            notAFloat(s);
        }
    }
    return 0.0;
}

std::int64_t Variant::toInt64() const {
    switch (type_) {
        case VarType::Empty: case VarType::Null: return 0;
        case VarType::Int8: case VarType::Int16: case VarType::Int32: case VarType::Int64:
            return i64();
        case VarType::UInt8: case VarType::UInt16: case VarType::UInt32: case VarType::UInt64: {
            const auto u = u64();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                cannotConvert("UInt64", "Int64");
            return static_cast<std::int64_t>(u);
        }
        case VarType::Currency: {
            // Whole part rounded half to even on the four decimals.
            const std::int64_t s = i64();
            // Division truncates toward zero, so r carries the sign of s and each sign needs its
            // own test. Examples: 25000 gives q 2, r 5000 and stays 2; 35000 gives 4; -35000 gives
            // q -3, r -5000 and becomes -4.
            std::int64_t q = s / 10000, r = s % 10000;
            if (r > 5000 || (r == 5000 && (q & 1))) ++q;
            if (r < -5000 || (r == -5000 && (q & 1))) --q;
            return q;
        }
        case VarType::Boolean: return boolean() ? -1 : 0;
        case VarType::String: {
            const std::string s(text());
            // Exact for long integers that a double could not hold.
            std::int64_t whole = 0;
            const std::string_view t = trimView(s);
            const char* b = t.data();
            const char* e = t.data() + t.size();
            // from_chars rejects a leading '+', so one is skipped here. Example:
            // "9007199254740993" converts exactly, where a double would round it.
            if (b < e && *b == '+') ++b;
            const auto r = std::from_chars(b, e, whole);
            if (r.ec == std::errc() && r.ptr == e && b < e) return whole;
            // Anything else, such as a decimal, goes through parseNumber and is rounded with ties
            // to even.
            if (auto d = parseNumber(s)) return roundToInt64(*d, type_);
            notAFloat(s);
        }
        // Single, Double and DateTime round their double value; a value out of range or NaN
        // throws.
        default: return roundToInt64(toDouble(), type_);
    }
}

std::int32_t Variant::toInt() const {
    const std::int64_t v = toInt64();
    // The range is checked on the 64-bit result, so the error names the Variant's own type.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        cannotConvert(typeName(type_), "Integer");
    return static_cast<std::int32_t>(v);
}

bool Variant::toBool() const {
    switch (type_) {
        case VarType::Empty: case VarType::Null: return false;
        case VarType::Boolean: return boolean();
        case VarType::String: {
            const std::string s(text());
            // The words are matched first, ignoring case; after that any number is accepted, where
            // only 0 is false.
            if (equalsIgnoreCase(s, "true")) return true;
            if (equalsIgnoreCase(s, "false")) return false;
            if (auto d = parseNumber(s)) return *d != 0.0;
            cannotConvert("UnicodeString", "Boolean");
        }
        default: return toDouble() != 0.0;
    }
}

std::string Variant::toString() const {
    switch (type_) {
        case VarType::Empty: case VarType::Null: return {};
        case VarType::Int8: case VarType::Int16: case VarType::Int32: case VarType::Int64:
            return std::to_string(i64());
        case VarType::UInt8: case VarType::UInt16: case VarType::UInt32: case VarType::UInt64:
            return std::to_string(u64());
        case VarType::Single: {
            // A single carries about 7 significant digits: write the shortest text
            // of the float itself, not the noise of its double widening.
            char buf[32];
            // to_chars on the float writes the shortest digits that read back as that float.
            // Reading them as a double drops the widening noise, so 0.1f prints as 0.1.
            const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(dbl()));
            double shortest = 0;
            std::from_chars(buf, r.ptr, shortest);
            return formatNumber(shortest);
        }
        case VarType::Double: return formatNumber(dbl());
        case VarType::Currency: {
            const std::int64_t s = i64();
            std::string out = formatFixed(static_cast<double>(s) / 10000.0, 4);
            // Currency has at most four decimals: drop trailing zeros.
            if (out.find(formatSettings().decimalSeparator) != std::string::npos) {
                while (!out.empty() && out.back() == '0') out.pop_back();
                if (!out.empty() && out.back() == formatSettings().decimalSeparator) out.pop_back();
            }
            return out == "-0" ? "0" : out;
        }
        case VarType::Boolean: return boolean() ? "True" : "False";
        case VarType::String: return std::string(text());
        case VarType::DateTime: {
            const cob::DateTime d(dbl());
            // A value with a fractional day prints date and time; a whole day prints the short
            // date only.
            const bool hasTime = d.days() != d.dateOnly().days();
            return hasTime ? d.format("dd/mm/yyyy hh:nn:ss") : d.toShortDate();
        }
    }
    return {};
}

cob::DateTime Variant::toDateTime() const {
    switch (type_) {
        case VarType::Empty: case VarType::Null: return cob::DateTime();
        case VarType::DateTime: return cob::DateTime(dbl());
        case VarType::String: {
            const std::string s(text());
            if (auto d = cob::DateTime::parseShortDate(s)) return *d;
            throw UserError("'" + s + "' is not a valid date");
        }
        default: return cob::DateTime(toDouble());
    }
}

bool operator==(const Variant& a, const Variant& b) {
    // Null and Empty equal only a value of the same kind: Null equals Null, but Null differs from
    // Empty and from 0.
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) return a.type_ == b.type_;
    auto isUnsigned = [](VarType t) {
        return t == VarType::UInt8 || t == VarType::UInt16 || t == VarType::UInt32 || t == VarType::UInt64;
    };
    if (a.isInteger() && b.isInteger()) {
        const bool au = isUnsigned(a.type_);
        const bool bu = isUnsigned(b.type_);
        if (au == bu) return au ? a.u64() == b.u64() : a.i64() == b.i64();
        // Mixed signedness is compared without casting: a negative signed value never equals an
        // unsigned one, so Int8 -1 differs from the largest UInt64.
        const std::int64_t s = au ? b.i64() : a.i64();
        const std::uint64_t u = au ? a.u64() : b.u64();
        return s >= 0 && static_cast<std::uint64_t>(s) == u;
    }
    // Other numeric pairs compare as doubles, so Int32 1 equals Currency 1.
    if (a.isNumeric() && b.isNumeric()) return a.toDouble() == b.toDouble();
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        // Texts compare byte for byte, so the comparison is case-sensitive.
        case VarType::String: return a.text() == b.text();
        case VarType::Boolean: return a.boolean() == b.boolean();
        case VarType::DateTime: return a.dbl() == b.dbl();
        default: return a.i64() == b.i64();
    }
}

}  // namespace cob
