// Late binding through MemberBinding.h rows: conversions on the way in and
// out, the errors the host raises, methods, dispatch identifiers and events.
//
// Sections:
//   Gadget, FancyGadget   test classes and their member tables
//   Properties            conversions, OLE_COLOR, typed sides, errors, dispids
//   Methods               arguments, results, by-reference, object rows
//   Events                by-reference arguments, order, changes while raising
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/Object.h"
#include "host/runtime/Variant.h"

namespace vitrelle::host {
namespace {

// The default interface of Gadget's table. FancyGadget's table is built without one, so
// IdentityAndTypeTests can expect the first class to answer this identifier and the second to
// refuse it.
constexpr platform::IID kGadgetIid = {
    0xA1B2C3D4, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x00}};

enum class Style : int { kFlat = 0, kThreeD = 1 };

// A test object whose accessors use different C++ types and parameter forms, so that the rows in
// Members have to convert between those and Variant. The accessors themselves never see a Variant,
// except for Anything. The constructor is private, so instances come from Make and are held by
// reference count.
class Gadget : public Object {
 public:
  // Adopt takes over the reference that `new` starts with. When `destroyed` is given, the
  // destructor writes through it, so the flag must outlive the object; null means nobody is
  // watching.
  static platform::Ref<Gadget> Make(bool* destroyed = nullptr) {
    auto g = platform::Ref<Gadget>::Adopt(new Gadget);
    g->destroyed_ = destroyed;
    return g;
  }
  ~Gadget() override {
    if (destroyed_) *destroyed_ = true;
  }
  const MemberTable& Members() const override;

  std::int16_t Value() const { return value_; }
  void SetValue(std::int16_t v) {
    // The range check comes before the assignment, so a refused value such as 3 leaves the old one
    // in place. The raised error passes through the late-bound Set to its caller.
    if (v < 0 || v > 2) Raise(kErrInvalidPropertyValue);
    value_ = v;
  }
  int MousePointer() const { return pointer_; }
  void SetMousePointer(int v) { pointer_ = v; }
  float Ratio() const { return ratio_; }
  void SetRatio(float v) { ratio_ = v; }
  double Scale() const { return scale_; }
  void SetScale(double v) { scale_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  std::uint32_t BackColor() const { return back_color_; }
  void SetBackColor(std::uint32_t v) { back_color_ = v; }
  // Published as Boolean like Enabled, but stored as VbBool, so both C++ forms of a truth value go
  // through the binding.
  VbBool Transparent() const { return transparent_; }
  void SetTransparent(VbBool v) { transparent_ = v; }
  platform::Ref<Gadget> Buddy() const { return buddy_; }
  void SetBuddy(const platform::Ref<Gadget>& v) { buddy_ = v; }
  Style GetStyle() const { return style_; }
  void SetStyle(Style v) { style_ = v; }
  Variant Anything() const { return anything_; }
  void SetAnything(const Variant& v) { anything_ = v; }
  int hWnd() const { return 1234; }
  // Takes its string by value where SetCaption takes a const reference; a row has to accept either
  // form of setter.
  void SetPassword(std::string v) { password_ = std::move(v); }
  const std::string& password() const { return password_; }

  int Sum(int a, int b) { return a + b; }
  // The non-const reference is what makes the binding treat the parameter as by-reference: the
  // caller's 41 comes back as 42.
  void Bump(std::int16_t& x) { x = static_cast<std::int16_t>(x + 1); }
  std::string Greet(const std::string& who) { return "Hello, " + who; }
  void Refresh() { refreshed_ = true; }
  bool refreshed() const { return refreshed_; }

  // Holds half of what the Doubled property shows, in whole numbers. Writing 10 stores 5 and reads
  // back 10, but writing 9 stores 4 and would read back 8.
  int half_count_ = 0;  // bound through callables

 private:
  Gadget() = default;
  std::int16_t value_ = 0;
  int pointer_ = 0;
  float ratio_ = 0;
  double scale_ = 0;
  bool enabled_ = true;
  std::string caption_;
  std::uint32_t back_color_ = 0;
  VbBool transparent_ = kFalse;
  platform::Ref<Gadget> buddy_;
  Style style_ = Style::kFlat;
  Variant anything_;
  std::string password_;
  bool refreshed_ = false;
  // Not owned; null unless Make was given a flag.
  bool* destroyed_ = nullptr;
};

// Published types shared by the rows below. The second field stays empty for plain types; the
// Buddy and Style rows fill it with a class or enumeration name.
const TypeRef kInt{VarType::kInteger, {}};
const TypeRef kLng{VarType::kLong, {}};
const TypeRef kBool{VarType::kBoolean, {}};
const TypeRef kStr{VarType::kString, {}};

// The lambda builds the table on the first call, and every Gadget then shares that one constant
// table. Nothing is added afterwards, so Member pointers found in it stay valid while the tests
// use them.
const MemberTable& Gadget::Members() const {
  static const MemberTable table = [] {
    MemberTable t("Gadget", kGadgetIid);
    t.Add(Prop<Gadget>("Value", PropertyDispId(17), kInt, &Gadget::Value, &Gadget::SetValue,
                       kFlagDefault));
    // The C++ side is an int but the published type is Integer, and the published type sets the
    // range: 70000 raises an overflow although an int could hold it.
    t.Add(Prop<Gadget>("MousePointer", PropertyDispId(2), kInt, &Gadget::MousePointer,
                       &Gadget::SetMousePointer));
    t.Add(Prop<Gadget>("Ratio", PropertyDispId(3), TypeRef{VarType::kSingle, {}}, &Gadget::Ratio,
                       &Gadget::SetRatio));
    t.Add(Prop<Gadget>("Scale", PropertyDispId(4), TypeRef{VarType::kDouble, {}}, &Gadget::Scale,
                       &Gadget::SetScale));
    t.Add(Prop<Gadget>("Enabled", PropertyDispId(5), kBool, &Gadget::Enabled, &Gadget::SetEnabled));
    t.Add(Prop<Gadget>("Caption", PropertyDispId(6), kStr, &Gadget::Caption, &Gadget::SetCaption));
    // The setter takes an unsigned 32-bit colour while late-bound readers get a signed Long, so
    // colours with the top bit set read as negative numbers.
    t.Add(Prop<Gadget>("BackColor", PropertyDispId(7), OleColorType(), &Gadget::BackColor,
                       &Gadget::SetBackColor));
    t.Add(Prop<Gadget>("Transparent", PropertyDispId(8), kBool, &Gadget::Transparent,
                       &Gadget::SetTransparent));
    t.Add(Prop<Gadget>("Buddy", PropertyDispId(9), TypeRef{VarType::kObject, "Gadget"},
                       &Gadget::Buddy, &Gadget::SetBuddy));
    t.Add(Prop<Gadget>("Style", PropertyDispId(10), TypeRef{VarType::kLong, "StyleConstants"},
                       &Gadget::GetStyle, &Gadget::SetStyle));
    // An empty TypeRef leaves the value unconverted: a String stays a String and a Single stays a
    // Single.
    t.Add(Prop<Gadget>("Anything", PropertyDispId(11), TypeRef{}, &Gadget::Anything,
                       &Gadget::SetAnything));
    // Bound through callables that receive the object, in place of member function pointers; the
    // conversions to and from Long are the same.
    t.Add(Prop<Gadget>(
        "Doubled", PropertyDispId(12), kLng, [](Gadget& g) { return g.half_count_ * 2; },
        [](Gadget& g, int v) { g.half_count_ = v / 2; }));
    // This row has no setter and the next has no getter. The wrong direction raises the read-only
    // or write-only error, not the one for an unknown member.
    t.Add(ReadOnlyProp<Gadget>("hWnd", PropertyDispId(13), kLng, &Gadget::hWnd));
    t.Add(WriteOnlyProp<Gadget>("Password", PropertyDispId(14), kStr, &Gadget::SetPassword));
    t.Add(Method<Gadget>("Sum", MethodDispId(1), &Gadget::Sum, {}, kLng));
    // The third field of Param marks it by-reference, in agreement with the reference in Bump's
    // signature.
    t.Add(Method<Gadget>("Bump", MethodDispId(2), &Gadget::Bump, {Param{"x", kInt, true}}));
    Param who{"who", kStr};
    // With its only parameter optional, Greet can be called without arguments and even read like a
    // property; both give "Hello, World".
    who.optional = true;
    who.default_value = Variant::String("World");
    t.Add(Method<Gadget>("Greet", MethodDispId(3), &Gadget::Greet, {who}, kStr));
    // Uses the standard identifier instead of one made by MethodDispId, so CallById has to find a
    // row outside that numbering.
    t.Add(Method<Gadget>("Refresh", DISPID_REFRESH, &Gadget::Refresh));
    t.AddEvent(EventMember{"Click", -600, {}});
    return t;
  }();
  return table;
}

// Another class whose table inherits Gadget's and binds to base members.
class FancyGadget : public Object {
 public:
  static platform::Ref<FancyGadget> Make() {
    return platform::Ref<FancyGadget>::Adopt(new FancyGadget);
  }
  // Declares Level alone and no interface identifier, so this class neither answers kGadgetIid nor
  // fits Gadget's Buddy property.
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t("FancyGadget");
      t.Add(Prop<FancyGadget>("Level", PropertyDispId(1), kInt, &FancyGadget::Level,
                              &FancyGadget::SetLevel));
      return t;
    }();
    return table;
  }
  int Level() const { return level_; }
  void SetLevel(int v) { level_ = v; }

 private:
  int level_ = 0;
};

// Adds the type number, so that a failure message still shows the difference when two values are
// equal and only their types differ.
std::string Describe(const Variant& v) {
  return v.ToTrace() + " (type " + std::to_string(static_cast<int>(v.Type())) + ")";
}

// Compares the type as well as the value, so a Long 2 cannot pass where an Integer 2 is wanted,
// whatever operator== makes of the pair.
bool Same(const Variant& a, const Variant& b) { return a.Type() == b.Type() && a == b; }

// ---- Properties ----------------------------------------------------------------

class LateBindingTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no property value or handler carries over
  // from one test to the next.
  platform::Ref<Gadget> g_ = Gadget::Make();
};

TEST_F(LateBindingTest, WritesConvertToThePublishedTypeAndReadsBack) {
  struct Case {
    const char* set;
    Variant value;
    const char* get;
    Variant want;
  };
  // The value read back has the published type, not the type written. Double 1.5 is rounded to
  // Integer 2, not cut to 1, and any non-zero number makes a Boolean true. For colours, 2147483663
  // is 0x8000000F; as a signed Long it is 2147483663 - 4294967296 = -2147483633. The largest
  // 32-bit colour, 4294967295, becomes -1 in the same way.
  const Case cases[] = {
      {"value", Variant::Integer(2), "VALUE", Variant::Integer(2)},
      {"Value", Variant::String("1"), "value", Variant::Integer(1)},
      {"Value", Variant::Boolean(false), "Value", Variant::Integer(0)},
      {"Value", Variant::Double(1.5), "Value", Variant::Integer(2)},
      {"Caption", Variant::Integer(12), "caption", Variant::String("12")},
      {"CAPTION", Variant::Boolean(true), "Caption", Variant::String("True")},
      {"Ratio", Variant::String("0.1"), "ratio", Variant::Single(0.1f)},
      {"Scale", Variant::Single(0.5f), "Scale", Variant::Double(0.5)},
      {"Enabled", Variant::String("false"), "Enabled", Variant::Boolean(false)},
      {"Enabled", Variant::Integer(5), "enabled", Variant::Boolean(true)},
      {"Transparent", Variant::Integer(-1), "Transparent", Variant::Boolean(true)},
      {"MousePointer", Variant::Long(11), "MousePointer", Variant::Integer(11)},
      {"Style", Variant::Integer(1), "Style", Variant::Long(1)},
      {"Doubled", Variant::Long(10), "Doubled", Variant::Long(10)},
      {"Anything", Variant::String("x"), "Anything", Variant::String("x")},
      {"Anything", Variant::Single(2.5f), "Anything", Variant::Single(2.5f)},
      {"BackColor", Variant::Long(-2147483633), "BackColor", Variant::Long(-2147483633)},
      {"BackColor", Variant::Double(2147483663.0), "BackColor", Variant::Long(-2147483633)},
      {"BackColor", Variant::String("&H8000000F"), "BackColor", Variant::Long(-2147483633)},
      {"BackColor", Variant::Long(0xFF), "BackColor", Variant::Long(0xFF)},
      {"BackColor", Variant::Double(4294967295.0), "BackColor", Variant::Long(-1)},
  };
  // All rows run on the same object, so each one must write before it reads. The two names often
  // differ in case, which must not matter in either direction.
  for (const Case& c : cases) {
    g_->Set(c.set, c.value);
    Variant got = g_->Get(c.get);
    EXPECT_TRUE(Same(got, c.want)) << c.set << " = " << Describe(c.value) << ": got "
                                   << Describe(got) << ", want " << Describe(c.want);
  }
}

TEST_F(LateBindingTest, OleColorRoundTripsThroughALong) {
  g_->SetBackColor(0x8000000Fu);
  Variant read = g_->Get("BackColor");
  EXPECT_EQ(read.Type(), VarType::kLong);
  EXPECT_EQ(read.ToLong(), -2147483633);
  // Clears the colour first, so the check below can pass only if the Long just read turns back
  // into the same 32 bits.
  g_->SetBackColor(0);
  g_->Set("BackColor", read);
  EXPECT_EQ(g_->BackColor(), 0x8000000Fu);
  EXPECT_EQ(ToOleColor(Variant::Double(2147483663.0)), 0x8000000Fu);
  // The sign is extended to 32 bits: Integer -1 becomes 0xFFFFFFFF, not 0x0000FFFF.
  EXPECT_EQ(ToOleColor(Variant::Integer(-1)), 0xFFFFFFFFu);
}

TEST_F(LateBindingTest, TypedSidesSeeTypedValues) {
  // Spaces around a number in a string are ignored by the conversion.
  g_->Set("Value", Variant::String(" 2 "));
  EXPECT_EQ(g_->Value(), 2);
  g_->Set("Transparent", Variant::Boolean(true));
  EXPECT_EQ(g_->Transparent(), kTrue);
  g_->Set("Style", Variant::Long(1));
  EXPECT_EQ(g_->GetStyle(), Style::kThreeD);
  // Password cannot be read late-bound, so the converted text is checked through the C++ accessor.
  g_->Set("Password", Variant::Integer(42));
  EXPECT_EQ(g_->password(), "42");
  // The setter halves in whole numbers, so 9 / 2 stores 4.
  g_->Set("Doubled", Variant::Long(9));
  EXPECT_EQ(g_->half_count_, 4);
}

// One failing operation and the error number it must raise. Only kSet and kCall look at `args`,
// and kSet uses just the first element.
struct ErrorCase {
  const char* label;
  enum Op { kGet, kSet, kCall } op;
  const char* name;
  std::vector<Variant> args;  // the value for kSet
  int error;
};

TEST_F(LateBindingTest, RaisesTheHostsErrors) {
  platform::Ref<FancyGadget> fancy = FancyGadget::Make();
  // The errors come from different stages. A missing name, a wrong direction or a wrong argument
  // count fails on the row itself; "abc" or an object given for Value fails in the conversion;
  // Integer 3 converts well and is then refused by SetValue. The colour 4294967296 is the first
  // whole number that no longer fits in 32 bits.
  const ErrorCase cases[] = {
      {"unknown get", ErrorCase::kGet, "Nope", {}, kErrObjectDoesntSupport},
      {"unknown set", ErrorCase::kSet, "Nope", {Variant::Integer(1)}, kErrObjectDoesntSupport},
      {"unknown call", ErrorCase::kCall, "Nope", {}, kErrObjectDoesntSupport},
      {"read-only", ErrorCase::kSet, "hwnd", {Variant::Long(1)}, kErrPropertyIsReadOnly},
      {"write-only", ErrorCase::kGet, "Password", {}, kErrPropertyIsWriteOnly},
      {"assign to a method",
       ErrorCase::kSet,
       "Sum",
       {Variant::Long(1)},
       kErrWrongNumberOfArguments},
      {"property with arguments",
       ErrorCase::kCall,
       "Caption",
       {Variant::Long(1)},
       kErrWrongNumberOfArguments},
      {"too few arguments",
       ErrorCase::kCall,
       "Sum",
       {Variant::Long(1)},
       kErrWrongNumberOfArguments},
      {"too many arguments",
       ErrorCase::kCall,
       "Sum",
       {Variant::Long(1), Variant::Long(2), Variant::Long(3)},
       kErrWrongNumberOfArguments},
      {"arguments to a parameterless method",
       ErrorCase::kCall,
       "Refresh",
       {Variant::Long(1)},
       kErrWrongNumberOfArguments},
      {"reading a method that needs arguments",
       ErrorCase::kGet,
       "Sum",
       {},
       kErrWrongNumberOfArguments},
      {"Integer overflow", ErrorCase::kSet, "MousePointer", {Variant::Long(70000)}, kErrOverflow},
      {"not a number", ErrorCase::kSet, "Value", {Variant::String("abc")}, kErrTypeMismatch},
      {"setter validation",
       ErrorCase::kSet,
       "Value",
       {Variant::Integer(3)},
       kErrInvalidPropertyValue},
      {"colour beyond 32 bits",
       ErrorCase::kSet,
       "BackColor",
       {Variant::Double(4294967296.0)},
       kErrOverflow},
      {"number for an object", ErrorCase::kSet, "Buddy", {Variant::Integer(1)}, kErrTypeMismatch},
      {"object of another class",
       ErrorCase::kSet,
       "Buddy",
       {Variant::Object(fancy)},
       kErrTypeMismatch},
      {"object for a number", ErrorCase::kSet, "Value", {Variant::Object(fancy)}, kErrTypeMismatch},
      {"bad argument",
       ErrorCase::kCall,
       "Sum",
       {Variant::String("x"), Variant::Long(1)},
       kErrTypeMismatch},
  };
  for (const ErrorCase& c : cases) {
    try {
      switch (c.op) {
        case ErrorCase::kGet:
          g_->Get(c.name);
          break;
        case ErrorCase::kSet:
          // at() throws on a kSet row that was written without a value, where operator[] would
          // read past the end.
          g_->Set(c.name, c.args.at(0));
          break;
        case ErrorCase::kCall:
          g_->Call(c.name, c.args);
          break;
      }
      // Reached only if the operation returned. An exception of another type is not caught here
      // and fails the whole test.
      ADD_FAILURE() << c.label << ": no error";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), c.error) << c.label;
    }
  }
  // A failed write leaves the old value.
  g_->SetValue(1);
  // The setter refuses 3 after a direct write of 1, so the stored value must still be 1.
  EXPECT_THROW(g_->Set("Value", Variant::Integer(3)), HostError);
  EXPECT_EQ(g_->Value(), 1);
}

TEST_F(LateBindingTest, ByDispatchIdentifier) {
  g_->SetById(PropertyDispId(17), Variant::Integer(2));
  EXPECT_EQ(g_->Value(), 2);
  EXPECT_TRUE(Same(g_->GetById(PropertyDispId(17)), Variant::Integer(2)));
  // Arguments are converted by identifier just as by name: two Integers go in, and 3 + 4 comes
  // back as Long 7.
  EXPECT_TRUE(Same(g_->CallById(MethodDispId(1), {Variant::Integer(3), Variant::Integer(4)}),
                   Variant::Long(7)));
  g_->CallById(DISPID_REFRESH);
  EXPECT_TRUE(g_->refreshed());
  // An unused property number, an unused method number and DISPID_UNKNOWN itself must all end in
  // the error an unknown name gives.
  const DispId unknown[] = {PropertyDispId(99), MethodDispId(99), DISPID_UNKNOWN};
  for (DispId id : unknown) {
    try {
      g_->GetById(id);
      ADD_FAILURE() << id;
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), kErrObjectDoesntSupport);
    }
  }
  try {
    // The read-only rule belongs to the row, so going by identifier does not get past it.
    g_->SetById(PropertyDispId(13), Variant::Long(1));
    ADD_FAILURE() << "hWnd by id was writable";
  } catch (const HostError& e) {
    EXPECT_EQ(e.Number(), kErrPropertyIsReadOnly);
  }
}

// ---- Methods ---------------------------------------------------------------------

TEST_F(LateBindingTest, MethodsConvertArgumentsAndResults) {
  // The name, both arguments and the result all go through the row: Integer 2 and String "3" reach
  // Sum as ints, and 5 comes back as Long.
  EXPECT_TRUE(Same(g_->Call("sum", {Variant::Integer(2), Variant::String("3")}), Variant::Long(5)));
  EXPECT_TRUE(Same(g_->Call("Greet"), Variant::String("Hello, World")));
  EXPECT_TRUE(Same(g_->Call("GREET", {Variant::String("Bob")}), Variant::String("Hello, Bob")));
  // A method that returns void gives an Empty variant, so the caller still gets a value.
  EXPECT_TRUE(Same(g_->Call("Refresh"), Variant()));
  EXPECT_TRUE(g_->refreshed());
  // Reading a method without required arguments calls it.
  EXPECT_TRUE(Same(g_->Get("greet"), Variant::String("Hello, World")));
  // Calling a property without arguments reads it.
  g_->SetCaption("cap");
  // Without arguments this counts as a read; with one argument the same call raises the
  // wrong-number-of-arguments error.
  EXPECT_TRUE(Same(g_->Call("Caption"), Variant::String("cap")));
}

TEST_F(LateBindingTest, ByReferenceArgumentsComeBack) {
  const Member* bump = g_->Members().Find("Bump");
  // Stops the test here if the row is missing, because the next line dereferences the pointer.
  ASSERT_NE(bump, nullptr);
  EXPECT_TRUE(bump->params.at(0).by_ref);
  std::vector<Variant> args{Variant::Integer(41)};
  // The arguments sit in a named vector because InvokeCall writes by-reference results back into
  // it, where the test can look at them.
  g_->InvokeCall(*bump, args);
  EXPECT_TRUE(Same(args[0], Variant::Integer(42)));
  // A by-value parameter is left alone.
  const Member* sum = g_->Members().Find("Sum");
  // String "1" is converted for Sum's int parameter, but the caller's element must keep both its
  // type and its value.
  std::vector<Variant> sum_args{Variant::String("1"), Variant::Integer(2)};
  g_->InvokeCall(*sum, sum_args);
  EXPECT_TRUE(Same(sum_args[0], Variant::String("1")));
}

TEST_F(LateBindingTest, MethodParametersDefaultFromTheCppSignature) {
  // Without a parameter list the row derives one from the member function: names are numbered from
  // Arg1, int becomes Long, and a reference to a 16-bit integer becomes a by-reference Integer.
  Member m = Method<Gadget>("Sum", MethodDispId(1), &Gadget::Sum);
  ASSERT_EQ(m.params.size(), 2u);
  EXPECT_EQ(m.params[0].name, "Arg1");
  EXPECT_EQ(m.params[1].type.var, VarType::kLong);
  EXPECT_FALSE(m.params[0].by_ref);
  Member bump = Method<Gadget>("Bump", MethodDispId(2), &Gadget::Bump);
  EXPECT_TRUE(bump.params.at(0).by_ref);
  EXPECT_EQ(bump.params.at(0).type.var, VarType::kInteger);
  // One Param for a function of two arguments is refused while the row is being built, so the
  // mismatch shows before anything is called.
  EXPECT_THROW(Method<Gadget>("Sum", MethodDispId(1), &Gadget::Sum, {Param{"a", kLng}}),
               std::logic_error);
}

TEST_F(LateBindingTest, ObjectProperties) {
  platform::Ref<Gadget> other = Gadget::Make();
  g_->Set("Buddy", Variant::Object(other));
  EXPECT_EQ(g_->Buddy(), other);
  Variant read = g_->Get("Buddy");
  // Compares addresses: the property must hand back the same object, not an equal one.
  EXPECT_EQ(read.ToObject().get(), other.get());
  g_->Set("Buddy", Variant::Nothing());
  EXPECT_TRUE(g_->Get("Buddy").IsNothing());
  g_->Set("Buddy", Variant::Object(other));
  g_->Set("Buddy", Variant());  // Empty clears too
  EXPECT_EQ(g_->Buddy(), nullptr);
}

TEST_F(LateBindingTest, RowsRefuseAnObjectOfAnotherClass) {
  platform::Ref<FancyGadget> fancy = FancyGadget::Make();
  const Member* value = g_->Members().Find("Value");
  try {
    // The row's getter is tied to Gadget, so the binding must check the object's class before it
    // calls. Without that check Gadget::Value would run on memory laid out as another class.
    fancy->InvokeGet(*value);
    ADD_FAILURE() << "a Gadget row read a FancyGadget";
  } catch (const HostError& e) {
    EXPECT_EQ(e.Number(), kErrObjectDoesntSupport);
  }
}

TEST_F(LateBindingTest, IdentityAndTypeTests) {
  EXPECT_EQ(g_->ClassName(), "Gadget");
  EXPECT_TRUE(g_->IsA("gadget"));
  EXPECT_FALSE(g_->IsA("FancyGadget"));
  EXPECT_TRUE(g_->Answers(kGadgetIid));
  // Gadget's table names only its own interface; IDispatch is answered without being listed.
  EXPECT_TRUE(g_->Answers(platform::IID_IDispatch));
  EXPECT_FALSE(FancyGadget::Make()->Answers(kGadgetIid));
  EXPECT_EQ(Variant::Object(g_).ToTrace(), "Gadget");
}

// ---- Events ---------------------------------------------------------------------

TEST_F(LateBindingTest, HandlersChangeByReferenceArguments) {
  // KeyPress is not declared in Gadget's table. Connecting and raising go by the name alone, so
  // undeclared events work too.
  g_->Connect("KeyPress", [](EventArgs& a) {
    // The handler writes into the vector the raiser passed, which is how an event argument is
    // changed: 'a' comes back as 0, while 'b' is left as it was.
    if (a.at(0).ToInteger() == 'a') a[0] = Variant::Integer(0);
  });
  struct Case {
    std::int16_t key, want;
  };
  const Case cases[] = {{'a', 0}, {'b', 'b'}};
  for (const Case& c : cases) {
    EventArgs args{Variant::Integer(c.key)};
    g_->RaiseEvent("keypress", args);  // names match without regard to case
    EXPECT_EQ(args[0].ToInteger(), c.want) << c.key;
  }
}

TEST_F(LateBindingTest, HandlersRunInOrderBeforeTheRaiseReturns) {
  std::vector<std::string> log;
  g_->Connect("Click", [&](EventArgs&) { log.push_back("first"); });
  // A sink hears events of any name and takes its place in the same order as the named handlers,
  // here between "first" and "second".
  g_->ConnectSink([&](std::string_view event, EventArgs& args) {
    log.push_back("sink " + std::string(event) + " " + std::to_string(args.size()));
  });
  g_->Connect("DblClick", [&](EventArgs&) { log.push_back("dbl"); });
  g_->Connect("CLICK", [&](EventArgs&) { log.push_back("second"); });
  g_->RaiseEvent("Click");
  EXPECT_EQ(log, (std::vector<std::string>{"first", "sink Click 0", "second"}));
  log.clear();
  EventArgs two{Variant::Integer(1), Variant::Integer(2)};
  // No handler is connected to MouseDown, so the sink alone runs and sees both arguments.
  g_->RaiseEvent("MouseDown", two);
  EXPECT_EQ(log, (std::vector<std::string>{"sink MouseDown 2"}));
}

// Changes to the handler list made while an event is being raised.
TEST_F(LateBindingTest, HandlersMayConnectAndDisconnectWhileRunning) {
  // `first_raise` is the log of the raise during which the list changes; `second_raise` is the log
  // of the one after it.
  struct Case {
    const char* label;
    std::vector<std::string> first_raise;
    std::vector<std::string> second_raise;
  };
  // In every case handler "a" runs first and changes the list; "b" and "c"
  // come after it.
  enum Change { kDropSelf, kDropB, kAddD, kDropUnknown };
  // A raise skips a handler disconnected before its turn, as with b, but leaves a newly connected
  // one for the next raise, as with d. When a drops itself, b must not be skipped because the list
  // moved up.
  const std::pair<Change, Case> cases[] = {
      {kDropSelf, {"a disconnects itself", {"a", "b", "c"}, {"b", "c"}}},
      {kDropB, {"a disconnects b", {"a", "c"}, {"a", "c"}}},
      {kAddD, {"a connects d", {"a", "b", "c"}, {"a", "b", "c", "d"}}},
      {kDropUnknown, {"a disconnects an unknown id", {"a", "b", "c"}, {"a", "b", "c"}}},
  };
  for (const auto& [change, c] : cases) {
    platform::Ref<Gadget> g = Gadget::Make();
    std::vector<std::string> log;
    // Declared ahead of the handler and captured by reference, because Connect returns an
    // identifier only after the handler has been made. Both are set before the first raise.
    int a = 0, b = 0;
    bool added = false;
    // The init capture copies `change`, since a structured binding cannot be captured by reference
    // before C++20.
    a = g->Connect("Click", [&, change = change](EventArgs&) {
      log.push_back("a");
      // The handler goes on to read its captures after this line, so the running callable must
      // survive its own disconnection.
      if (change == kDropSelf) g->Disconnect(a);
      if (change == kDropB) g->Disconnect(b);
      if (change == kDropUnknown) g->Disconnect(9999);
      // The second raise runs a again; the flag keeps it from connecting another d.
      if (change == kAddD && !added) {
        added = true;
        g->Connect("Click", [&](EventArgs&) { log.push_back("d"); });
      }
    });
    b = g->Connect("Click", [&](EventArgs&) { log.push_back("b"); });
    g->Connect("Click", [&](EventArgs&) { log.push_back("c"); });
    g->RaiseEvent("Click");
    EXPECT_EQ(log, c.first_raise) << c.label;
    log.clear();
    g->RaiseEvent("Click");
    EXPECT_EQ(log, c.second_raise) << c.label;
  }
}

TEST_F(LateBindingTest, ObjectOutlivesAHandlerDroppingTheLastReference) {
  // Declared before `g`, so that it still exists whenever the destructor writes to it.
  bool destroyed = false;
  platform::Ref<Gadget> g = Gadget::Make(&destroyed);
  bool alive_in_second = false;
  // Drops the only counted reference in the middle of the raise. The lambda captures `g` by
  // reference and so does not keep the object alive itself.
  g->Connect("Click", [&](EventArgs&) { g = nullptr; });
  g->Connect("Click", [&](EventArgs&) { alive_in_second = !destroyed; });
  Gadget* raw = g.get();
  // Raises through a plain pointer because `g` is null after the first handler. RaiseEvent must
  // hold the object itself until the last handler is done, and let it go by the time it returns;
  // the two checks below test each half of that.
  raw->RaiseEvent("Click");
  EXPECT_TRUE(alive_in_second);
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace vitrelle::host
