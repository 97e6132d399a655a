// Variant conversions. Every conversion goes through one of three routes:
// to a double (numbers, Booleans, numeric strings), to a string, or to an
// object reference; integers are the double rounded halves-to-even and
// range-checked.
#include "host/runtime/Variant.h"

#include <fmt/format.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "host/runtime/HostError.h"
#include "host/runtime/Object.h"

namespace vitrelle::host {
namespace {

using HostObject = ::vitrelle::host::Object;

// Returns a view into the caller's text, not a copy, so the result must not outlive that text.
// Text made only of these four characters gives an empty view.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The 99 for a non-digit is above both radixes in use, so the caller's single test against the
// radix rejects it just as it rejects an 8 in an octal literal.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// "&H..." / "&O..." after the '&' and the radix letter.
std::optional<double> ParseRadix(std::string_view digits, int radix) {
  bool force_long = false;
  // The suffix has to come off before the digit loop, which would reject it. It changes the value
  // as well: "&HFFFF&" is 65535 while "&HFFFF" is -1.
  if (!digits.empty() && digits.back() == '&') {
    force_long = true;
    digits.remove_suffix(1);
  }
  // Both "&H" and "&H&" end here as text that is not a number.
  if (digits.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : digits) {
    int d = DigitValue(c);
    if (d >= radix) return std::nullopt;
    v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    // Testing after each digit keeps v within 32 bits before the next multiplication, so the
    // 64-bit product cannot wrap however long the literal is.
    if (v > 0xFFFFFFFFu) Raise(kErrOverflow);
  }
  // The width is chosen by value, not by the count of digits written: "&H8000" and "&H00008000"
  // both give -32768, while "&H10000" is past 16 bits and gives 65536.
  if (!force_long && v <= 0xFFFFu) return static_cast<double>(static_cast<std::int16_t>(v));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// Checks the syntax by hand and rebuilds the text in a form std::from_chars accepts, since that
// takes neither a leading '+' nor a D exponent: "+1.5D3" becomes "1.5e3" and reads as 1500. The
// scan also keeps out "inf" and "nan", which from_chars would take.
std::optional<double> ParseDecimal(std::string_view s) {
  std::string text;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') text += '-';
    ++i;
  }
  int mantissa_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') text += s[i++], ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    text += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') text += s[i++], ++mantissa_digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and a
  // lone sign do not.
  if (mantissa_digits == 0) return std::nullopt;
  bool negative_exponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    text += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      // The sign is remembered because from_chars reports too large and too small with the same
      // error code. It is what later tells "1e-400", which gives 0, from "1e400", which raises
      // Overflow.
      negative_exponent = s[i] == '-';
      text += s[i++];
    }
    int exponent_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') text += s[i++], ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  // Leftover characters make the whole text invalid, so "12abc" is not read as 12.
  if (i != s.size()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range) {
    if (negative_exponent) return 0.0;  // underflow reads as zero
    Raise(kErrOverflow);
  }
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatDouble(double v) {
  if (v == 0) return "0";  // also -0
  return fmt::format("{}", v);
}

// Formats the float itself instead of widening it first: 0.1 held as a Single prints as "0.1",
// where the widened double would print as "0.10000000149011612".
std::string FormatSingle(float v) {
  if (v == 0) return "0";
  return fmt::format("{}", v);
}

// The range is tested before the cast because converting an out-of-range finite double to float is
// undefined in C++. Infinities and NaN are let through unchanged in kind.
float DoubleToSingle(double d) {
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) Raise(kErrOverflow);
  return static_cast<float>(d);
}

// Joins several lambdas into one callable, so std::visit picks the one matching the stored
// alternative. An alternative that no lambda accepts stops the build.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

double RoundHalfEven(double v) {
  // NaN and the infinities come back as they are, and the narrowing functions then reject them
  // with their range tests.
  if (!std::isfinite(v)) return v;
  // Taking the floor keeps diff from 0 up to 1 for negative values too. For -2.5 the floor is -3
  // and diff is 0.5; -3 is odd, so the result is -2. For 2.5 the floor 2 is even and is kept.
  double floor = std::floor(v);
  double diff = v - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int16_t NarrowToInteger(std::int64_t v) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    Raise(kErrOverflow);
  return static_cast<std::int16_t>(v);
}

// Rounding comes before the range test, so 32767.4 fits as 32767 while 32767.5 rounds to 32768 and
// raises Overflow. At the other end -32768.5 rounds to the even -32768 and fits.
std::int16_t NarrowToInteger(double v) {
  double r = RoundHalfEven(v);
  if (!(r >= -32768.0 && r <= 32767.0)) Raise(kErrOverflow);  // NaN fails too
  return static_cast<std::int16_t>(r);
}

std::int32_t NarrowToLong(double v) {
  double r = RoundHalfEven(v);
  // A double holds both limits exactly, so the comparison has no rounding error. The negated form
  // makes NaN raise as well, since its comparisons are false.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(kErrOverflow);
  return static_cast<std::int32_t>(r);
}

std::optional<double> ParseNumber(std::string_view text) {
  std::string_view s = Trim(text);
  // The '&' must be the first character after trimming. A signed "-&H10" goes to ParseDecimal,
  // which finds no digits and gives nullopt.
  if (s.size() >= 2 && s[0] == '&') {
    char radix = s[1];
    if (radix == 'h' || radix == 'H') return ParseRadix(s.substr(2), 16);
    if (radix == 'o' || radix == 'O') return ParseRadix(s.substr(2), 8);
    return std::nullopt;
  }
  return ParseDecimal(s);
}

// ---- Construction -------------------------------------------------------

Variant::Variant() = default;
Variant::~Variant() = default;
Variant::Variant(const Variant& other) = default;
Variant::Variant(Variant&& other) noexcept = default;
Variant& Variant::operator=(const Variant& other) = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;

Variant Variant::Integer(std::int16_t v) {
  Variant r;
  r.value_ = v;
  return r;
}
Variant Variant::Long(std::int32_t v) {
  Variant r;
  r.value_ = v;
  return r;
}
Variant Variant::Single(float v) {
  Variant r;
  r.value_ = v;
  return r;
}
Variant Variant::Double(double v) {
  Variant r;
  r.value_ = v;
  return r;
}
Variant Variant::Boolean(bool v) {
  Variant r;
  // The Bool16 wrapper gives Booleans an alternative of their own. A bare VbBool is a std::int16_t
  // and would be stored as an Integer.
  r.value_ = Bool16{::vitrelle::host::ToVbBool(v)};
  return r;
}
Variant Variant::String(std::string v) {
  Variant r;
  r.value_ = std::move(v);
  return r;
}
Variant Variant::Object(ObjectRef v) {
  Variant r;
  r.value_ = std::move(v);
  return r;
}
Variant Variant::Nothing() { return Object(nullptr); }

VarType Variant::Type() const {
  // The case numbers are positions in the declaration of value_, not VarType values, so reordering
  // or inserting alternatives there requires the same change here.
  switch (value_.index()) {
    case 0:
      return VarType::kEmpty;
    case 1:
      return VarType::kInteger;
    case 2:
      return VarType::kLong;
    case 3:
      return VarType::kSingle;
    case 4:
      return VarType::kDouble;
    case 5:
      return VarType::kBoolean;
    case 6:
      return VarType::kString;
    default:
      return VarType::kObject;
  }
}

bool Variant::IsNumeric() const {
  VarType t = Type();
  return t == VarType::kInteger || t == VarType::kLong || t == VarType::kSingle ||
         t == VarType::kDouble || t == VarType::kBoolean;
}

bool Variant::IsNothing() const {
  const ObjectRef* o = std::get_if<ObjectRef>(&value_);
  return o != nullptr && !*o;
}

// ---- Conversions --------------------------------------------------------

double Variant::ToDouble() const {
  // The other numeric conversions fall back on this one, so its rules for strings and objects hold
  // for them as well. Integers of both widths and Singles widen exactly.
  return std::visit(Overloaded{
                        [](const Empty&) { return 0.0; },
                        [](std::int16_t v) { return static_cast<double>(v); },
                        [](std::int32_t v) { return static_cast<double>(v); },
                        [](float v) { return static_cast<double>(v); },
                        [](double v) { return v; },
                        [](const Bool16& b) { return static_cast<double>(b.v); },
                        [](const std::string& s) {
                          std::optional<double> d = ParseNumber(s);
                          if (!d) Raise(kErrTypeMismatch);
                          return *d;
                        },
                        [](const ObjectRef&) -> double { Raise(kErrTypeMismatch); },
                    },
                    value_);
}

std::int16_t Variant::ToInteger() const {
  if (const auto* i = std::get_if<std::int16_t>(&value_)) return *i;
  // Widening to 64 bits selects the integer overload. A plain std::int32_t would convert equally
  // well to either overload, and the call would be ambiguous.
  if (const auto* l = std::get_if<std::int32_t>(&value_)) return NarrowToInteger(std::int64_t{*l});
  return NarrowToInteger(ToDouble());
}

std::int32_t Variant::ToLong() const {
  if (const auto* i = std::get_if<std::int16_t>(&value_)) return *i;
  if (const auto* l = std::get_if<std::int32_t>(&value_)) return *l;
  return NarrowToLong(ToDouble());
}

float Variant::ToSingle() const {
  // A stored Single is returned untouched, so an infinity or NaN in it never meets a range test.
  if (const auto* f = std::get_if<float>(&value_)) return *f;
  return DoubleToSingle(ToDouble());
}

bool Variant::ToBool() const {
  if (const auto* s = std::get_if<std::string>(&value_)) {
    std::string_view t = Trim(*s);
    if (NameEquals(t, "True")) return true;
    if (NameEquals(t, "False")) return false;
  }
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  return std::visit(Overloaded{
                        [](const Empty&) { return std::string(); },
                        [](std::int16_t v) { return std::to_string(v); },
                        [](std::int32_t v) { return std::to_string(v); },
                        [](float v) { return FormatSingle(v); },
                        [](double v) { return FormatDouble(v); },
                        [](const Bool16& b) { return std::string(b.v ? "True" : "False"); },
                        [](const std::string& s) { return s; },
                        [](const ObjectRef&) -> std::string { Raise(kErrTypeMismatch); },
                    },
                    value_);
}

ObjectRef Variant::ToObject() const {
  if (const auto* o = std::get_if<ObjectRef>(&value_)) return *o;
  // IsEmpty is about the Variant type, not a null reference; Nothing has already been returned by
  // the line above.
  if (IsEmpty()) return nullptr;
  Raise(kErrTypeMismatch);
}

Variant Variant::ConvertTo(VarType type) const {
  // A value already of the wanted type is copied as it is, without a trip through the conversions.
  if (type == Type()) return *this;
  switch (type) {
    case VarType::kEmpty:
      return *this;
    case VarType::kInteger:
      return Integer(ToInteger());
    case VarType::kLong:
      return Long(ToLong());
    case VarType::kSingle:
      return Single(ToSingle());
    case VarType::kDouble:
      return Double(ToDouble());
    case VarType::kString:
      return String(ToString());
    case VarType::kObject:
      return Object(ToObject());
    case VarType::kBoolean:
      return Boolean(ToBool());
  }
  // The switch covers each enumerator, so only a VarType value outside the enumeration gets here.
  Raise(kErrTypeMismatch);
}

// ---- Equality and trace --------------------------------------------------

bool operator==(const Variant& a, const Variant& b) {
  const auto* ao = std::get_if<ObjectRef>(&a.value_);
  const auto* bo = std::get_if<ObjectRef>(&b.value_);
  if (ao || bo) return ao && bo && ao->get() == bo->get();
  const auto* as = std::get_if<std::string>(&a.value_);
  const auto* bs = std::get_if<std::string>(&b.value_);
  if (as && bs) return *as == *bs;
  // A string is not parsed to compare it with a number: "5" and 5 are unequal, and "abc" against a
  // number gives false instead of raising.
  if (as) return b.IsEmpty() && as->empty();
  if (bs) return a.IsEmpty() && bs->empty();
  // Values are compared as doubles, so True equals -1 and not 1, and a Single 0.1 differs from a
  // Double 0.1 because widening keeps the float's rounding.
  return a.ToDouble() == b.ToDouble();  // numbers, Booleans and Empty (0)
}

std::string Variant::ToTrace() const {
  // Tested first because ToString gives an empty text for Empty, which would leave nothing visible
  // in the trace.
  if (IsEmpty()) return "Empty";
  if (const auto* s = std::get_if<std::string>(&value_)) {
    std::string out = "\"";
    for (char c : *s) {
      // An inner quote is doubled, so the text a"b is traced as "a""b" and the end of the string
      // stays clear.
      if (c == '"') out += '"';
      out += c;
    }
    return out + "\"";
  }
  if (const auto* o = std::get_if<ObjectRef>(&value_)) {
    return *o ? (*o)->ClassName() : std::string("Nothing");
  }
  return ToString();
}

}  // namespace vitrelle::host
