/*
 * Pins down how the host's Variant converts, compares, prints and shares its values. Most of the
 * conversion rules sit in one table, whose rows are built by Ok and Fails and run by a single loop
 * through ConvertTo and then the matching typed accessor. That loop judges results with Variant's
 * own equality, which has a separate test and crosses numeric types, so the type is checked as
 * well. Rounding and number parsing are also tested directly, and a bare Probe object stands in
 * wherever a Variant must hold an object.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/Object.h"
#include "host/runtime/Variant.h"

namespace vitrelle::host {
namespace {

// The smallest concrete Object: a member table with a name and no members. The table is a
// function-local static, built on the first call and shared by all probes. The trace test expects
// its name, "Probe".
class Probe : public Object {
 public:
  const MemberTable& Members() const override {
    static const MemberTable table("Probe");
    return table;
  }
};

// Adopt takes over the reference a new object starts with instead of adding one, so a fresh probe
// has a count of 1. The reference counting test depends on that.
ObjectRef MakeProbe() { return ObjectRef::Adopt(new Probe); }

// Adds the type number because two Variants of different types can print alike: Integer 5 and Long
// 5 both trace as 5.
std::string Describe(const Variant& v) {
  return v.ToTrace() + " (type " + std::to_string(static_cast<int>(v.Type())) + ")";
}

// A conversion and what it must give: a value of the target type, or an error.
struct Conversion {
  const char* label;
  Variant in;
  VarType to;
  std::optional<Variant> want;  // nullopt: expect error
  // Read only when want is empty; Ok leaves it at 0.
  int error = 0;
};

Conversion Ok(const char* label, Variant in, VarType to, Variant want) {
  return {label, std::move(in), to, std::move(want), 0};
}
// The empty want is what sends a row down the error branch of the loop.
Conversion Fails(const char* label, Variant in, VarType to, int error) {
  return {label, std::move(in), to, std::nullopt, error};
}

// Numeric rows round first and check the range afterwards. 32767.5 lies halfway between 32767 and
// 32768, goes to the even 32768 and overflows an Integer, while -32768.5 goes to the even -32768
// and fits. For a Long, 2147483647.5 becomes 2147483648 and overflows in the same way. Text too
// large for a Double is an overflow, but text too small for one, such as 1e-400, reads as zero.
std::vector<Conversion> Conversions() {
  using V = Variant;
  // Short names that keep each row on one line. VarType::kObject is spelled out in the few rows
  // that need it.
  const VarType kInt = VarType::kInteger, kLng = VarType::kLong, kSng = VarType::kSingle,
                kDbl = VarType::kDouble, kStr = VarType::kString, kBool = VarType::kBoolean;
  // Hex text takes its width from its value: &HFFFF fits 16 bits and reads as a signed Integer,
  // 65535 - 65536 = -1, while a trailing & makes it the Long 65535. In 32 bits &H8000000F is
  // 2147483663 - 4294967296 = -2147483633. The words True and False convert to Boolean but not to
  // a number. Numbers print with the fewest digits that read back to the same value, so a third
  // takes 8 digits as a Single and 16 as a Double.
  return {
      // Rounding: to the nearest, halves to even.
      Ok("2.5 -> 2", V::Double(2.5), kInt, V::Integer(2)),
      Ok("3.5 -> 4", V::Double(3.5), kInt, V::Integer(4)),
      Ok("-2.5 -> -2", V::Double(-2.5), kInt, V::Integer(-2)),
      Ok("-3.5 -> -4", V::Double(-3.5), kInt, V::Integer(-4)),
      Ok("0.5 -> 0", V::Double(0.5), kInt, V::Integer(0)),
      Ok("1.5 -> 2", V::Double(1.5), kInt, V::Integer(2)),
      Ok("2.4999 -> 2", V::Double(2.4999), kInt, V::Integer(2)),
      Ok("2.5001 -> 3", V::Double(2.5001), kInt, V::Integer(3)),
      Ok("Single 6.5 -> 6", V::Single(6.5f), kLng, V::Long(6)),
      Ok("Long 1.5e9 + 0.5 even", V::Double(1500000001.5), kLng, V::Long(1500000002)),
      // Integer range.
      Ok("32767 fits", V::Long(32767), kInt, V::Integer(32767)),
      Fails("32768 overflows", V::Long(32768), kInt, kErrOverflow),
      Ok("-32768 fits", V::Long(-32768), kInt, V::Integer(-32768)),
      Fails("-32769 overflows", V::Long(-32769), kInt, kErrOverflow),
      Fails("32767.5 rounds to 32768", V::Double(32767.5), kInt, kErrOverflow),
      Ok("-32768.5 rounds to -32768", V::Double(-32768.5), kInt, V::Integer(-32768)),
      // Long range.
      Ok("2^31-1 fits", V::Double(2147483647.0), kLng, V::Long(2147483647)),
      Fails("2^31 overflows", V::Double(2147483648.0), kLng, kErrOverflow),
      Ok("-2^31 fits", V::Double(-2147483648.0), kLng, V::Long(-2147483647 - 1)),
      Fails("-2^31-1 overflows", V::Double(-2147483649.0), kLng, kErrOverflow),
      Fails("2^31-0.5 rounds up", V::Double(2147483647.5), kLng, kErrOverflow),
      // Single range.
      Ok("3e38 fits a Single", V::Double(3e38), kSng, V::Single(3e38f)),
      Fails("1e39 overflows a Single", V::Double(1e39), kSng, kErrOverflow),
      Fails("-1e39 overflows a Single", V::Double(-1e39), kSng, kErrOverflow),
      Fails("\"1e39\" overflows a Single", V::String("1e39"), kSng, kErrOverflow),
      // Strings to numbers.
      Ok("\"12\"", V::String("12"), kInt, V::Integer(12)),
      Ok("spaces around", V::String("  12 \t"), kInt, V::Integer(12)),
      Ok("sign", V::String("+7"), kLng, V::Long(7)),
      Ok("negative half", V::String("-2.5"), kInt, V::Integer(-2)),
      Ok("exponent", V::String("1.5e2"), kDbl, V::Double(150)),
      Ok("D exponent", V::String("1D2"), kDbl, V::Double(100)),
      Ok("leading point", V::String(".5"), kDbl, V::Double(0.5)),
      Ok("trailing point", V::String("5."), kDbl, V::Double(5)),
      Ok("hex", V::String("&H1F"), kInt, V::Integer(31)),
      Ok("hex lower case", V::String("&hff"), kInt, V::Integer(255)),
      Ok("hex FFFF is Integer -1", V::String("&HFFFF"), kInt, V::Integer(-1)),
      Ok("hex 8000", V::String("&H8000"), kInt, V::Integer(-32768)),
      Ok("hex long", V::String("&H10000"), kLng, V::Long(65536)),
      Fails("hex long to Integer", V::String("&H10000"), kInt, kErrOverflow),
      Ok("hex FFFF& is a Long", V::String("&HFFFF&"), kLng, V::Long(65535)),
      Ok("hex 32-bit", V::String("&H8000000F"), kLng, V::Long(-2147483633)),
      Fails("hex beyond 32 bits", V::String("&H123456789"), kLng, kErrOverflow),
      Ok("octal", V::String("&O17"), kInt, V::Integer(15)),
      Fails("\"abc\"", V::String("abc"), kInt, kErrTypeMismatch),
      Fails("empty string", V::String(""), kInt, kErrTypeMismatch),
      Fails("blank string", V::String("  "), kDbl, kErrTypeMismatch),
      Fails("trailing junk", V::String("12abc"), kInt, kErrTypeMismatch),
      Fails("bad hex digit", V::String("&HZZ"), kInt, kErrTypeMismatch),
      Fails("bare hex prefix", V::String("&H"), kInt, kErrTypeMismatch),
      Fails("exponent without mantissa", V::String("e5"), kDbl, kErrTypeMismatch),
      Fails("exponent without digits", V::String("1e"), kDbl, kErrTypeMismatch),
      Fails("two points", V::String("1.2.3"), kDbl, kErrTypeMismatch),
      Fails("comma decimal", V::String("1,5"), kDbl, kErrTypeMismatch),
      Fails("beyond a Double", V::String("1e400"), kDbl, kErrOverflow),
      Ok("underflow reads zero", V::String("1e-400"), kDbl, V::Double(0)),
      // Booleans.
      Ok("True -> -1", V::Boolean(true), kInt, V::Integer(-1)),
      Ok("True -> Long -1", V::Boolean(true), kLng, V::Long(-1)),
      Ok("False -> 0", V::Boolean(false), kDbl, V::Double(0)),
      Ok("True -> \"True\"", V::Boolean(true), kStr, V::String("True")),
      Ok("False -> \"False\"", V::Boolean(false), kStr, V::String("False")),
      Ok("0 -> False", V::Integer(0), kBool, V::Boolean(false)),
      Ok("0.1 -> True", V::Double(0.1), kBool, V::Boolean(true)),
      Ok("-5 -> True", V::Long(-5), kBool, V::Boolean(true)),
      Ok("\"true\"", V::String("true"), kBool, V::Boolean(true)),
      Ok("\"FALSE\"", V::String("FALSE"), kBool, V::Boolean(false)),
      Ok("\" True \"", V::String(" True "), kBool, V::Boolean(true)),
      Ok("\"1\" -> True", V::String("1"), kBool, V::Boolean(true)),
      Ok("\"0\" -> False", V::String("0"), kBool, V::Boolean(false)),
      Fails("\"yes\"", V::String("yes"), kBool, kErrTypeMismatch),
      Fails("\"True\" is no number", V::String("True"), kInt, kErrTypeMismatch),
      // Numbers to strings: shortest exact form.
      Ok("Single 8.25", V::Single(8.25f), kStr, V::String("8.25")),
      Ok("Single 0.1", V::Single(0.1f), kStr, V::String("0.1")),
      Ok("Single third", V::Single(1.0f / 3), kStr, V::String("0.33333334")),
      Ok("Double 0.1", V::Double(0.1), kStr, V::String("0.1")),
      Ok("Double third", V::Double(1.0 / 3), kStr, V::String("0.3333333333333333")),
      Ok("Double whole", V::Double(100), kStr, V::String("100")),
      Ok("Double -0", V::Double(-0.0), kStr, V::String("0")),
      Ok("Long", V::Long(-2147483647 - 1), kStr, V::String("-2147483648")),
      Ok("Integer", V::Integer(-5), kStr, V::String("-5")),
      // Single from Double keeps float precision.
      Ok("Double 0.1 -> Single", V::Double(0.1), kSng, V::Single(0.1f)),
      Ok("Integer -> Single", V::Integer(5), kSng, V::Single(5)),
      // Empty.
      Ok("Empty -> 0", V(), kInt, V::Integer(0)),
      Ok("Empty -> 0.0", V(), kDbl, V::Double(0)),
      Ok("Empty -> \"\"", V(), kStr, V::String("")),
      Ok("Empty -> False", V(), kBool, V::Boolean(false)),
      Ok("Empty -> Nothing", V(), VarType::kObject, V::Nothing()),
      // Objects.
      Fails("object -> Integer", V::Object(MakeProbe()), kInt, kErrTypeMismatch),
      Fails("object -> String", V::Object(MakeProbe()), kStr, kErrTypeMismatch),
      Fails("object -> Boolean", V::Object(MakeProbe()), kBool, kErrTypeMismatch),
      Fails("Nothing -> Long", V::Nothing(), kLng, kErrTypeMismatch),
      Fails("number -> object", V::Integer(1), VarType::kObject, kErrTypeMismatch),
      Fails("string -> object", V::String("x"), VarType::kObject, kErrTypeMismatch),
  };
}

// Runs each row of the table. Rows that expect an error are checked through ConvertTo alone,
// because the loop moves on before it reaches the typed accessors.
TEST(VariantTest, ConvertsByTheHostsRules) {
  for (const Conversion& c : Conversions()) {
    // Adds the row's label to any failure reported inside this iteration, since the line number is
    // the same for all rows.
    SCOPED_TRACE(c.label);
    if (!c.want) {
      try {
        Variant got = c.in.ConvertTo(c.to);
        ADD_FAILURE() << "expected error " << c.error << ", got " << Describe(got);
      } catch (const HostError& e) {
        // Only HostError is caught; an exception of another type ends the test as a failure.
        EXPECT_EQ(e.Number(), c.error);
      }
      // want is empty here, so the code below must not dereference it.
      continue;
    }
    Variant got = c.in.ConvertTo(c.to);
    // Equality alone would accept a Long 2 where an Integer 2 is wanted.
    EXPECT_EQ(got.Type(), c.to) << Describe(got);
    EXPECT_TRUE(got == *c.want) << Describe(got) << " want " << Describe(*c.want);
    // The typed accessors agree with ConvertTo.
    switch (c.to) {
      case VarType::kInteger:
        EXPECT_EQ(c.in.ToInteger(), c.want->ToInteger());
        break;
      case VarType::kLong:
        EXPECT_EQ(c.in.ToLong(), c.want->ToLong());
        break;
      case VarType::kSingle:
        EXPECT_EQ(c.in.ToSingle(), c.want->ToSingle());
        break;
      case VarType::kDouble:
        EXPECT_EQ(c.in.ToDouble(), c.want->ToDouble());
        break;
      case VarType::kString:
        EXPECT_EQ(c.in.ToString(), c.want->ToString());
        break;
      case VarType::kBoolean:
        EXPECT_EQ(c.in.ToBool(), c.want->ToBool());
        break;
      // The row that turns Empty into Nothing ends here: its target is an object, which this
      // switch has no accessor for.
      default:
        break;
    }
  }
}

// ToVbBool gives the host's number for true, -1, not C++'s 1. 0.25 must count as true, so the
// value is tested against zero without being rounded first, which would make it 0.
TEST(VariantTest, VbBoolIsMinusOneForTrue) {
  EXPECT_EQ(Variant::Boolean(true).ToVbBool(), kTrue);
  EXPECT_EQ(Variant::String("False").ToVbBool(), kFalse);
  EXPECT_EQ(Variant::Double(0.25).ToVbBool(), -1);
}

TEST(VariantTest, RoundsHalvesToEven) {
  struct Case {
    double in, want;
  };
  // 4503599627370495.5 is just below 2^52, where neighbouring doubles are 0.5 apart, so it is the
  // largest double that still has a half; it goes to the even 2^52. 1e300 is already whole and far
  // beyond any 64-bit integer, so an implementation that went through one would fail here.
  const Case cases[] = {{2.5, 2},
                        {3.5, 4},
                        {-2.5, -2},
                        {-3.5, -4},
                        {0.5, 0},
                        {-0.5, 0},
                        {1.4, 1},
                        {1.6, 2},
                        {-1.6, -2},
                        {7, 7},
                        {4503599627370495.5, 4503599627370496},
                        {1e300, 1e300}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.want) << c.in;
}

// Nothing is an object Variant that holds a null pointer, and Empty is a type of its own, although
// ToObject gives null for both. IsNumeric goes by type and not by content: a Boolean counts as
// numeric, the string "1" does not.
TEST(VariantTest, TypesAndPredicates) {
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Nothing().IsObject());
  EXPECT_TRUE(Variant::Nothing().IsNothing());
  EXPECT_FALSE(Variant::Object(MakeProbe()).IsNothing());
  EXPECT_FALSE(Variant().IsNothing());
  EXPECT_EQ(Variant::Object(nullptr).Type(), VarType::kObject);
  EXPECT_TRUE(Variant::Boolean(false).IsNumeric());
  EXPECT_TRUE(Variant::Single(1).IsNumeric());
  EXPECT_FALSE(Variant::String("1").IsNumeric());
  EXPECT_FALSE(Variant().IsNumeric());
  EXPECT_EQ(Variant().ToObject(), nullptr);
  EXPECT_EQ(Variant::Nothing().ToObject(), nullptr);
}

TEST(VariantTest, EqualityFollowsTheHost) {
  ObjectRef a = MakeProbe(), b = MakeProbe();
  struct Case {
    const char* label;
    Variant x, y;
    bool equal;
  };
  // Numbers compare by value across types. A Single 0.1 widens to about 0.1000000015, so it
  // differs from the Double 0.1. A string does not equal a number even when it spells it, and
  // objects are equal only when they are the same object.
  const Case cases[] = {
      {"Integer and Double", Variant::Integer(1), Variant::Double(1.0), true},
      {"Long and Single", Variant::Long(3), Variant::Single(3.0f), true},
      {"True and -1", Variant::Boolean(true), Variant::Integer(-1), true},
      {"False and 0", Variant::Boolean(false), Variant::Long(0), true},
      {"Empty and 0", Variant(), Variant::Integer(0), true},
      {"Empty and \"\"", Variant(), Variant::String(""), true},
      {"Empty and Empty", Variant(), Variant(), true},
      {"different numbers", Variant::Integer(1), Variant::Integer(2), false},
      {"Single 0.1 and Double 0.1", Variant::Single(0.1f), Variant::Double(0.1), false},
      {"strings exact", Variant::String("abc"), Variant::String("abc"), true},
      {"strings by case", Variant::String("abc"), Variant::String("ABC"), false},
      {"string and number", Variant::String("1"), Variant::Integer(1), false},
      {"Empty and \"0\"", Variant(), Variant::String("0"), false},
      {"same object", Variant::Object(a), Variant::Object(a), true},
      {"other object", Variant::Object(a), Variant::Object(b), false},
      {"Nothing and Nothing", Variant::Nothing(), Variant::Nothing(), true},
      {"Nothing and object", Variant::Nothing(), Variant::Object(a), false},
      {"Nothing and Empty", Variant::Nothing(), Variant(), false},
      {"object and 0", Variant::Object(a), Variant::Integer(0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.x == c.y, c.equal) << c.label;
    // Operands of different types could take different paths in each order, so equality is checked
    // both ways round.
    EXPECT_EQ(c.y == c.x, c.equal) << c.label << " (swapped)";
  }
}

// A trace has to tell types apart at a glance, so strings are quoted and a quote inside one is
// doubled: say "hi" prints as "say ""hi""".
TEST(VariantTest, TraceForms) {
  struct Case {
    Variant v;
    const char* want;
  };
  const Case cases[] = {
      {Variant::Integer(5), "5"},
      {Variant::Long(-70000), "-70000"},
      {Variant::Single(8.25f), "8.25"},
      {Variant::Double(0.1), "0.1"},
      {Variant::Boolean(true), "True"},
      {Variant::Boolean(false), "False"},
      {Variant::String("plain"), "\"plain\""},
      {Variant::String("say \"hi\""), "\"say \"\"hi\"\"\""},
      {Variant::String(""), "\"\""},
      {Variant::Object(MakeProbe()), "Probe"},
      {Variant::Nothing(), "Nothing"},
      {Variant(), "Empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.ToTrace(), c.want);
}

TEST(VariantTest, CopiesShareTheObjectAndRelease) {
  ObjectRef probe = MakeProbe();
  {
    Variant v = Variant::Object(probe);
    Variant copy = v;
    // One reference each for probe, v and copy.
    EXPECT_EQ(probe->RefCount(), 3u);
    Variant moved = std::move(copy);
    // The move hands copy's reference to moved, so the count stays at 3.
    EXPECT_EQ(probe->RefCount(), 3u);
    // Overwriting an object with a number must release the object, leaving probe and v.
    moved = Variant::Integer(1);
    EXPECT_EQ(probe->RefCount(), 2u);
  }
  EXPECT_EQ(probe->RefCount(), 1u);
}

// ParseNumber reports text that is no number as nullopt, which a caller can tell from a real 0.
// Spaces around the number are accepted, but not between the sign and the digits.
TEST(VariantTest, ParseNumberNamesNonNumbers) {
  EXPECT_EQ(ParseNumber(" 42 "), 42.0);
  EXPECT_EQ(ParseNumber("-1.25E1"), -12.5);
  EXPECT_EQ(ParseNumber("&H7FFF"), 32767.0);
  EXPECT_EQ(ParseNumber("forty"), std::nullopt);
  EXPECT_EQ(ParseNumber("&X1"), std::nullopt);
  EXPECT_EQ(ParseNumber("- 1"), std::nullopt);
}

}  // namespace
}  // namespace vitrelle::host
