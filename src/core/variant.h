#pragma once
// A value with the type distinctions the library relies on: Null is not Empty,
// and the integer width and signedness are kept (the scratch IN-list chooses its
// column by them, and the database mapping delivers small numbers as integers).
#include <cstdint>
#include <string>
#include <variant>

#include "core/datetime.h"

namespace cob {

enum class VarType {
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

class Variant {
public:
    Variant() = default;  // Empty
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
    VarType type_ = VarType::Empty;
    std::variant<std::monostate, std::int64_t, std::uint64_t, double, Currency, bool, std::string,
                 cob::DateTime>
        v_;
};

}  // namespace cob
