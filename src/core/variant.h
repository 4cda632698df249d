#pragma once
// A value with the type distinctions the library relies on: Null is not Empty,
// and the integer width and signedness are kept (the scratch IN-list chooses its
// column by them, and the database mapping delivers small numbers as integers).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/datetime.h"

namespace cob {

enum class VarType : std::uint8_t {
    Empty, Null,
    Int8, Int16, Int32, Int64,
    UInt8, UInt16, UInt32, UInt64,
    Single, Double, Currency, Boolean,
    String, DateTime,
};

// Currency: fixed point with four decimals, as the host platform keeps money.
struct Currency {
    std::int64_t scaled = 0;  // value × 10 000
    static Currency fromDouble(double v);
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency, Currency) = default;
};

// Sixteen bytes: a number, a date or a text of up to fourteen bytes is kept in
// the value itself, a longer text in one shared, immutable buffer. A return's
// lines hold tens of these each, and a month of returns has a hundred thousand
// lines.
class Variant {
public:
    Variant() = default;  // Empty
    ~Variant();
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    static Variant null();
    Variant(std::int8_t v);
    Variant(std::int16_t v);
    Variant(std::int32_t v);
    Variant(std::int64_t v);
    Variant(std::uint8_t v);
    Variant(std::uint16_t v);
    Variant(std::uint32_t v);
    Variant(std::uint64_t v);
    Variant(float v);
    Variant(double v);
    Variant(Currency v);
    Variant(bool v);
    Variant(std::string v);
    Variant(const char* v);
    Variant(cob::DateTime v);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isNumeric() const;  // any integer, single, double, currency
    bool isInteger() const;
    bool isString() const { return type_ == VarType::String; }
    bool isDateTime() const { return type_ == VarType::DateTime; }

    // Conversions in the library's format settings (decimal ","). Null and
    // Empty read as 0, "" and the zero date. A text that is not a number throws
    // UserError with the platform's message ("'abc' is not a valid floating point value").
    double toDouble() const;
    std::int64_t toInt64() const;
    std::int32_t toInt() const;
    bool toBool() const;
    std::string toString() const;
    cob::DateTime toDateTime() const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct TextoLongo;
    static constexpr std::uint8_t kLongo = 0xFF;

    std::int64_t i64() const;
    std::uint64_t u64() const;
    double dbl() const;
    bool boolean() const;
    std::string_view text() const;
    void setText(std::string_view t);
    template <class T>
    void setBits(T v);
    void release();

    alignas(8) unsigned char dados_[14] = {};
    std::uint8_t curto_ = 0;  // bytes of a short text in dados_; kLongo: dados_ holds a TextoLongo*
    VarType type_ = VarType::Empty;
};
static_assert(sizeof(Variant) == 16);

}  // namespace cob
