// The host's Variant: Empty, Integer (16-bit), Long (32-bit), Single, Double,
// Boolean (16-bit, True = -1), String (UTF-8), an object reference, or
// Nothing (an object reference that is null).
//
// Conversions follow the host's rules: numbers become integers by rounding to
// the nearest, halves to even; a value out of the target's range raises
// Overflow (6); a value that cannot convert (a non-numeric string, an object)
// raises Type mismatch (13). Booleans convert to -1 / 0; any non-zero number
// is True; the strings "True" and "False" (any case) and numeric strings
// convert to Boolean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Ole.h"

namespace vitrelle::host {

class Object;
using ObjectRef = platform::Ref<Object>;

enum class VarType {
  kEmpty = 0,
  kInteger = 2,
  kLong = 3,
  kSingle = 4,
  kDouble = 5,
  kString = 8,
  kObject = 9,  // an object reference, possibly Nothing
  kBoolean = 11,
};

using VbBool = std::int16_t;
inline constexpr VbBool kTrue = -1;
inline constexpr VbBool kFalse = 0;
constexpr VbBool ToVbBool(bool b) { return b ? kTrue : kFalse; }

class Variant {
 public:
  Variant();  // Empty
  // Out of line, so that code holding Variants needs only the forward
  // declaration of Object.
  ~Variant();
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;

  static Variant Integer(std::int16_t v);
  static Variant Long(std::int32_t v);
  static Variant Single(float v);
  static Variant Double(double v);
  static Variant Boolean(bool v);
  static Variant String(std::string v);
  static Variant Object(ObjectRef v);  // null gives Nothing
  static Variant Nothing();

  VarType Type() const;
  bool IsEmpty() const { return Type() == VarType::kEmpty; }
  bool IsNumeric() const;  // Integer, Long, Single, Double, Boolean
  bool IsObject() const { return Type() == VarType::kObject; }
  bool IsNothing() const;  // an object reference that is null

  // Conversions (raise 6 or 13 as the header says).
  std::int16_t ToInteger() const;
  std::int32_t ToLong() const;
  float ToSingle() const;
  double ToDouble() const;
  bool ToBool() const;
  VbBool ToVbBool() const { return ::vitrelle::host::ToVbBool(ToBool()); }
  std::string ToString() const;  // numbers in their shortest exact form, "True"/"False"
  ObjectRef ToObject() const;    // Empty and Nothing give null; other types raise 13

  // Converts to the given type (raising as above). kEmpty stands for "any
  // type" (a Variant parameter) and returns the value unchanged; kObject gives
  // the object reference (Empty becomes Nothing).
  Variant ConvertTo(VarType type) const;

  // Host equality: numbers compare by value across types, strings exactly,
  // objects by identity; Empty equals 0 and "".
  friend bool operator==(const Variant& a, const Variant& b);

  // Trace form: numbers shortest exact, Booleans True/False, strings quoted,
  // objects by class name, Nothing, Empty.
  std::string ToTrace() const;

 private:
  struct Empty {
    bool operator==(const Empty&) const = default;
  };
  struct Bool16 {
    VbBool v;
  };
  std::variant<Empty, std::int16_t, std::int32_t, float, double, Bool16, std::string, ObjectRef>
      value_;
};

// The host's rounding: to the nearest whole number, halves to even.
double RoundHalfEven(double v);
// Narrowing with Overflow (6) when the value leaves the range.
std::int16_t NarrowToInteger(std::int64_t v);
std::int16_t NarrowToInteger(double v);
std::int32_t NarrowToLong(double v);

// Parses the host's numeric forms: optional spaces around, an optional sign,
// digits with an optional '.' fraction and an optional exponent (E or D), or
// "&H1F" hex / "&O17" octal (4 hex digits' worth reads as a 16-bit Integer,
// so "&HFFFF" is -1; more, or a trailing '&', as a 32-bit Long). Returns
// nullopt for text that is not a number; raises Overflow (6) for a number
// beyond the range of a Double or a hex/octal literal beyond 32 bits.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace vitrelle::host
