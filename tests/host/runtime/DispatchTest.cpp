// The dispatch interface over a member table: names to identifiers, Invoke
// with each kind of access and each standard failure, the type test by
// interface identifier, and events by identifier through the connection
// point.
//
// Sections:
//   Widget            a class with a property of each kind, methods and events
//   GetIDsOfNames
//   Invoke            properties, methods, failures
//   QueryInterface
//   ConnectionPoint   sinks, by-reference arguments, Unadvise
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/ConnectionPoint.h"
#include "host/runtime/Dispatch.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/Object.h"

namespace vitrelle::host {
namespace {

using platform::HRESULT;

// The three identifiers differ only in their last byte, so a comparison that stopped short of the
// whole value would take one for another and fail the interface and connection point tests.
constexpr platform::IID kWidgetIid = {
    0x7E57D000, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};
constexpr platform::IID kWidgetEvents = {
    0x7E57D000, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02}};
// Never given to the member table, so QueryInterface has to refuse it.
constexpr platform::IID kOtherIid = {
    0x7E57D000, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x03}};

// ---- Widget ----------------------------------------------------------------------

class Widget : public Object {
 public:
  // The constructor is private, so a Widget can only be made here and is held by a Ref from the
  // start.
  static platform::Ref<Widget> Make() { return platform::Ref<Widget>::Adopt(new Widget); }
  const MemberTable& Members() const override;

  std::int16_t Value() const { return value_; }
  // The check comes before the assignment, so a refused value leaves the old one in place. The
  // run-time error test relies on this when it writes -1 and still reads 0.
  void SetValue(std::int16_t v) {
    if (v < 0) Raise(kErrInvalidPropertyValue);
    value_ = v;
  }
  platform::Ref<Widget> Buddy() const { return buddy_; }
  // An empty Ref is a valid argument: a written Nothing arrives that way and clears the buddy.
  void SetBuddy(const platform::Ref<Widget>& b) { buddy_ = b; }
  std::uint32_t Colour() const { return colour_; }
  void SetColour(std::uint32_t c) { colour_ = c; }
  // Each argument lands in its own decimal place, so the total shows which value reached which
  // parameter: 1, 2, 3 gives 123, while the reverse order would give 321.
  int Sum(int a, int b, int c) { return a * 100 + b * 10 + c; }
  // The sum is computed as int and cast back to sixteen bits. The new value leaves through the
  // reference, which is how the test sees a by-reference argument change.
  void Bump(std::int16_t& x) { x = static_cast<std::int16_t>(x + 1); }
  void Fail() { Raise(kErrInvalidProcedureCall); }

 private:
  Widget() = default;
  std::int16_t value_ = 0;
  platform::Ref<Widget> buddy_;
  std::uint32_t colour_ = 0;
};

// Properties and methods are both counted from 1, so the tests need the two helpers to turn the
// same number into different identifiers: kValue and kSum must not meet.
constexpr DispId kValue = PropertyDispId(1);
constexpr DispId kName = PropertyDispId(2);
constexpr DispId kBuddy = PropertyDispId(3);
constexpr DispId kColour = PropertyDispId(4);
constexpr DispId kSum = MethodDispId(1);
constexpr DispId kBump = MethodDispId(2);
constexpr DispId kFail = MethodDispId(3);

// The table is built once, by the lambda on the first call, and shared by every Widget. It is a
// function-local static, so the returned reference stays good after any one object is gone.
const MemberTable& Widget::Members() const {
  static const MemberTable table = [] {
    MemberTable t("Widget", kWidgetIid);
    // This is the identifier FindConnectionPoint answers to; QueryInterface refuses it.
    t.SetEventInterface(kWidgetEvents);
    t.Add(Prop<Widget>("Value", kValue, IntegerType(), &Widget::Value, &Widget::SetValue));
    // With no setter bound, a write to Name fails as if the member did not exist, not as a type or
    // argument error.
    t.Add(ReadOnlyProp<Widget>("Name", kName, StringType(),
                               [](Widget&) { return std::string("w"); }));
    // kFlagByRefPut makes the reference write the only way to set Buddy; a plain property put is
    // answered with DISP_E_MEMBERNOTFOUND.
    t.Add(Prop<Widget>("Buddy", kBuddy, TypeRef{VarType::kObject, "Widget"}, &Widget::Buddy,
                       &Widget::SetBuddy, kFlagByRefPut));
    t.Add(Prop<Widget>("Colour", kColour, OleColorType(), &Widget::Colour, &Widget::SetColour));
    // Built apart because the optional mark and the default are set field by field. The default of
    // 7 shows in the total when c is left out: Sum(1, 2) gives 127.
    Param c{"c", LongType()};
    c.optional = true;
    c.default_value = Variant::Long(7);
    t.Add(Method<Widget>("Sum", kSum, &Widget::Sum, {{"a", LongType()}, {"b", LongType()}, c},
                         LongType()));
    // The true marks x as by reference, so the incremented value is written back into the caller's
    // argument.
    t.Add(Method<Widget>("Bump", kBump, &Widget::Bump, {{"x", IntegerType(), true}}));
    t.Add(Method<Widget>("Fail", kFail, &Widget::Fail));
    // Present in the table but without an identifier, so GetIDsOfNames must treat its name just
    // like one that does not exist.
    t.Add(Prop<Widget>(
        "Unnumbered", DISPID_UNKNOWN, IntegerType(), [](Widget&) { return std::int16_t{1}; },
        [](Widget&, std::int16_t) {}));
    t.AddEvent({"Changed", 1, {{"NewValue", LongType(), false}}});
    // One argument by reference and one by value, so a sink that writes to both shows that only
    // the first is carried back.
    t.AddEvent({"KeyPress", 2, {{"KeyAscii", IntegerType(), true}, {"Repeat", LongType(), false}}});
    // An event without an identifier can still be raised by name, but sinks, which are called by
    // identifier, are not told of it.
    t.AddEvent({"Private", DISPID_UNKNOWN, {}});
    return t;
  }();
  return table;
}

// A property write's arguments: the value named DISPID_PROPERTYPUT.
DispParams PutOf(Variant v) { return {{std::move(v)}, {DISPID_PROPERTYPUT}}; }
// Positional arguments in calling order, laid out last first.
DispParams Args(std::vector<Variant> in_order) {
  // Calling order 1, 2, 3 is stored as 3, 2, 1. The list of names stays empty, so every argument
  // is taken by place.
  return {{in_order.rbegin(), in_order.rend()}, {}};
}

// The test framework builds a new fixture for each test, so every test starts with its own Widget
// whose value and colour are 0 and whose buddy is empty.
class DispatchTest : public ::testing::Test {
 protected:
  // The parameters are moved into a member so that a test can read by-reference results after the
  // call. The exception record and the error index are reset first, so what a test reads comes
  // from this call alone; 99 stands for an index that was not set.
  HRESULT Invoke(DispId id, std::uint16_t flags, DispParams params, Variant* result = nullptr) {
    params_ = std::move(params);
    excep_ = ExcepInfo{};
    arg_err_ = 99;
    return w_->Invoke(id, flags, params_, result, &excep_, &arg_err_);
  }

  platform::Ref<Widget> w_ = Widget::Make();
  DispParams params_;
  ExcepInfo excep_;
  unsigned arg_err_ = 99;
};

// ---- GetIDsOfNames ---------------------------------------------------------------

TEST_F(DispatchTest, NamesBindToIdentifiersWithoutRegardToCase) {
  struct Case {
    std::vector<std::string_view> names;
    HRESULT hr;
    std::vector<DispId> ids;
  };
  // The first name is the member and the rest are its parameters, numbered from 0 in declared
  // order, so "c" of Sum is 2 and "A" is 0. One unknown name fails the whole call, yet the names
  // around it are still resolved: "zz" gets DISPID_UNKNOWN while "b" gets 1.
  const Case cases[] = {
      {{"value"}, platform::S_OK, {kValue}},
      {{"SUM", "c", "A"}, platform::S_OK, {kSum, 2, 0}},
      {{"Sum", "zz", "b"}, platform::DISP_E_UNKNOWNNAME, {kSum, DISPID_UNKNOWN, 1}},
      {{"Nope"}, platform::DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {{"Unnumbered"}, platform::DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
  };
  for (const Case& c : cases) {
    // Filled with a number no case expects, so an entry the call left unwritten would show.
    std::vector<DispId> ids(c.names.size(), 1234);
    EXPECT_EQ(w_->GetIDsOfNames(c.names, ids), c.hr) << c.names[0];
    EXPECT_EQ(ids, c.ids) << c.names[0];
  }
  std::vector<DispId> one(1);
  EXPECT_EQ(w_->GetIDsOfNames({}, {}), platform::E_INVALIDARG);
  // Two names with room for one identifier: the sizes must agree, or the call is refused.
  const std::vector<std::string_view> two{"Sum", "a"};
  EXPECT_EQ(w_->GetIDsOfNames(two, one), platform::E_INVALIDARG);
}

// ---- Invoke ------------------------------------------------------------------------

TEST_F(DispatchTest, PropertiesReadAndWriteByIdentifier) {
  Variant out;
  // The text is converted to the property's declared type on the way in, so the read below gives
  // an Integer and not a String.
  ASSERT_EQ(Invoke(kValue, kDispatchPropertyPut, PutOf(Variant::String("2"))), platform::S_OK);
  EXPECT_EQ(w_->Value(), 2);
  ASSERT_EQ(Invoke(kValue, kDispatchPropertyGet, {}, &out), platform::S_OK);
  EXPECT_EQ(out.Type(), VarType::kInteger);
  EXPECT_EQ(out.ToInteger(), 2);
  // A host that cannot tell a property from a method asks for both.
  ASSERT_EQ(Invoke(kValue, kDispatchMethod | kDispatchPropertyGet, {}, &out), platform::S_OK);
  EXPECT_EQ(out.ToInteger(), 2);
  // A colour from the high half of the unsigned range keeps its bits.
  ASSERT_EQ(Invoke(kColour, kDispatchPropertyPut, PutOf(Variant::Double(2147483663.0))),
            platform::S_OK);
  // 2147483663 is 2147483648 + 15, which is 0x8000000F. It does not fit a signed 32-bit number, so
  // a plain signed conversion would overflow here.
  EXPECT_EQ(w_->Colour(), 0x8000000Fu);
  // An object property is written by reference; Nothing empties it.
  platform::Ref<Widget> buddy = Widget::Make();
  ASSERT_EQ(Invoke(kBuddy, kDispatchPropertyPutRef, PutOf(Variant::Object(ObjectRef(buddy)))),
            platform::S_OK);
  EXPECT_EQ(w_->Buddy(), buddy);
  ASSERT_EQ(Invoke(kBuddy, kDispatchPropertyPutRef, PutOf(Variant::Nothing())), platform::S_OK);
  EXPECT_FALSE(w_->Buddy());
}

TEST_F(DispatchTest, MethodsTakeArgumentsByPlaceByNameAndByReference) {
  struct Case {
    const char* what;
    DispParams params;
    std::int32_t want;
  };
  // Names pair with the front of the argument list, and what remains is positional, last first. In
  // "named", 5 goes to c, 2 to b and the remaining 1 to a, giving 125. In the last case 4 goes to
  // b, 9 to a and c takes its default: 900 + 40 + 7 = 947. "converted" gives 100 + 20 - 1 = 119.
  const Case cases[] = {
      {"all three", Args({Variant::Long(1), Variant::Long(2), Variant::Long(3)}), 123},
      {"the optional left out", Args({Variant::Long(1), Variant::Long(2)}), 127},
      {"converted", Args({Variant::String("1"), Variant::Double(2.5), Variant::Boolean(true)}),
       119},  // 2.5 rounds to even, True is -1
      // c and b by name (given first, last first), a by place.
      {"named", {{Variant::Long(5), Variant::Long(2), Variant::Long(1)}, {2, 1}}, 125},
      {"named, the optional left out", {{Variant::Long(4), Variant::Long(9)}, {1}}, 947},
  };
  for (const Case& c : cases) {
    Variant out;
    ASSERT_EQ(Invoke(kSum, kDispatchMethod, c.params, &out), platform::S_OK) << c.what;
    EXPECT_EQ(out.ToLong(), c.want) << c.what;
  }
  ASSERT_EQ(Invoke(kBump, kDispatchMethod, Args({Variant::Integer(5)})), platform::S_OK);
  // Bump raised the 5 to 6, and the change came back through the argument array kept in params_.
  EXPECT_EQ(params_.args[0].ToInteger(), 6);
  // The result may be left unasked.
  EXPECT_EQ(Invoke(kSum, kDispatchMethod, Args({Variant::Long(1), Variant::Long(2)})),
            platform::S_OK);
}

TEST_F(DispatchTest, FailuresAreTheStandardCodesAndChangeNothing) {
  struct Case {
    const char* what;
    DispId id;
    std::uint16_t flags;
    DispParams params;
    HRESULT hr;
    unsigned arg_err = 99;  // 99: not set
  };
  // arg_err is an index into the stored layout, not the calling order, and is set only when one
  // argument is to blame; wrong counts and missing members leave it at 99. Giving only c by name
  // fails with DISP_E_PARAMNOTOPTIONAL, whereas a single positional argument fails on the count.
  // In "one parameter twice", 3 fills a and 2 fills b by place, so the 1 named as parameter 0
  // meets an a already taken.
  const Case cases[] = {
      {"no such identifier", 0x12345, kDispatchPropertyGet, {}, platform::DISP_E_MEMBERNOTFOUND},
      {"a property called as a method",
       kValue,
       kDispatchMethod,
       {},
       platform::DISP_E_MEMBERNOTFOUND},
      {"a read with an argument", kValue, kDispatchPropertyGet, Args({Variant::Integer(1)}),
       platform::DISP_E_BADPARAMCOUNT},
      {"a read with a named argument", kValue, kDispatchPropertyGet, PutOf(Variant::Integer(1)),
       platform::DISP_E_NONAMEDARGS},
      {"a write without the value's name", kValue, kDispatchPropertyPut,
       Args({Variant::Integer(1)}), platform::DISP_E_PARAMNOTFOUND},
      {"a write with two values",
       kValue,
       kDispatchPropertyPut,
       {{Variant::Integer(1), Variant::Integer(2)}, {DISPID_PROPERTYPUT}},
       platform::DISP_E_BADPARAMCOUNT},
      {"a write of a read-only property", kName, kDispatchPropertyPut, PutOf(Variant::String("x")),
       platform::DISP_E_MEMBERNOTFOUND},
      {"a reference write of a value property", kValue, kDispatchPropertyPutRef,
       PutOf(Variant::Integer(1)), platform::DISP_E_MEMBERNOTFOUND},
      {"a value write of a reference property", kBuddy, kDispatchPropertyPut,
       PutOf(Variant::Nothing()), platform::DISP_E_MEMBERNOTFOUND},
      {"text for a number", kValue, kDispatchPropertyPut, PutOf(Variant::String("abc")),
       platform::DISP_E_TYPEMISMATCH, 0},
      {"a number for an object", kBuddy, kDispatchPropertyPutRef, PutOf(Variant::Integer(1)),
       platform::DISP_E_TYPEMISMATCH, 0},
      {"out of an Integer's range", kValue, kDispatchPropertyPut, PutOf(Variant::Long(70000)),
       platform::DISP_E_OVERFLOW, 0},
      {"a method read as a property",
       kSum,
       kDispatchPropertyGet,
       {},
       platform::DISP_E_MEMBERNOTFOUND},
      {"too few arguments", kSum, kDispatchMethod, Args({Variant::Long(1)}),
       platform::DISP_E_BADPARAMCOUNT},
      {"too many arguments", kSum, kDispatchMethod,
       Args({Variant::Long(1), Variant::Long(2), Variant::Long(3), Variant::Long(4)}),
       platform::DISP_E_BADPARAMCOUNT},
      {"a required argument left out by name",
       kSum,
       kDispatchMethod,
       {{Variant::Long(1)}, {2}},
       platform::DISP_E_PARAMNOTOPTIONAL},
      {"a name for no parameter",
       kSum,
       kDispatchMethod,
       {{Variant::Long(1), Variant::Long(2), Variant::Long(3)}, {9}},
       platform::DISP_E_PARAMNOTFOUND,
       0},
      {"one parameter twice",
       kSum,
       kDispatchMethod,
       {{Variant::Long(1), Variant::Long(2), Variant::Long(3)}, {0}},
       platform::DISP_E_PARAMNOTFOUND,
       0},
      // "x" is the second argument, so the second from the end of the layout.
      {"an argument that does not convert", kSum, kDispatchMethod,
       Args({Variant::Long(1), Variant::String("x"), Variant::Long(3)}),
       platform::DISP_E_TYPEMISMATCH, 1},
  };
  // Starting from 1 and not the initial 0 makes a stray write visible: text read as zero would
  // leave 0, and 70000 cut to sixteen bits would leave 4464.
  w_->SetValue(1);
  for (const Case& c : cases) {
    // Preloaded so that a failing call which cleared or filled the result would be noticed.
    Variant out = Variant::String("untouched");
    EXPECT_EQ(Invoke(c.id, c.flags, c.params, &out), c.hr) << c.what;
    EXPECT_EQ(arg_err_, c.arg_err) << c.what;
    EXPECT_EQ(out.ToString(), "untouched") << c.what;
    EXPECT_EQ(w_->Value(), 1) << c.what;
  }
}

TEST_F(DispatchTest, ARunTimeErrorIsAnExceptionCarryingItsNumber) {
  // SetValue raises for a negative number; Invoke turns that into DISP_E_EXCEPTION and puts the
  // details in the exception record.
  EXPECT_EQ(Invoke(kValue, kDispatchPropertyPut, PutOf(Variant::Integer(-1))),
            platform::DISP_E_EXCEPTION);
  EXPECT_EQ(ErrorNumberOf(excep_), kErrInvalidPropertyValue);
  // In the HRESULT layout the top bit marks failure, 0x00A is the control facility and the low
  // sixteen bits, 0x017C or 380, hold the error number.
  EXPECT_EQ(excep_.scode, static_cast<HRESULT>(0x800A017Cu));
  EXPECT_EQ(excep_.description, "Invalid property value");
  // The source is the class name given to the member table.
  EXPECT_EQ(excep_.source, "Widget");
  EXPECT_EQ(w_->Value(), 0);
  EXPECT_EQ(Invoke(kFail, kDispatchMethod, {}), platform::DISP_E_EXCEPTION);
  EXPECT_EQ(ErrorNumberOf(excep_), kErrInvalidProcedureCall);
  // Without a place for it, the exception's details are dropped, not the result.
  DispParams put = PutOf(Variant::Integer(-1));
  EXPECT_EQ(w_->Invoke(kValue, kDispatchPropertyPut, put, nullptr, nullptr, nullptr),
            platform::DISP_E_EXCEPTION);
  EXPECT_EQ(ErrorNumberOf(ExcepInfo{}), 0);
}

// ---- QueryInterface ------------------------------------------------------------------

TEST_F(DispatchTest, QueryInterfaceAnswersTheClassInterfacesOnly) {
  for (const platform::IID& iid : {kWidgetIid, platform::IID_IDispatch, platform::IID_IUnknown}) {
    void* out = nullptr;
    // Taken afresh on each pass, so the check below sees exactly the one reference that
    // QueryInterface adds for its caller.
    const std::uint32_t before = w_->RefCount();
    ASSERT_EQ(w_->QueryInterface(iid, &out), platform::S_OK);
    // The cast through Object matters: the pointer handed out is the address of the Object base,
    // and all three identifiers must give the same one.
    EXPECT_EQ(out, static_cast<void*>(static_cast<Object*>(w_.get())));
    EXPECT_EQ(w_->RefCount(), before + 1);
    // Gives back the reference QueryInterface added; without it the Widget would outlive the test.
    static_cast<Object*>(out)->Release();
  }
  // Starts non-null so that the check for null proves a refused request clears the pointer.
  void* out = this;
  EXPECT_EQ(w_->QueryInterface(kOtherIid, &out), platform::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The events interface is one the object calls on its sinks, not one it implements, so asking
  // the object for it fails.
  EXPECT_EQ(w_->QueryInterface(kWidgetEvents, &out), platform::E_NOINTERFACE);
  EXPECT_EQ(w_->QueryInterface(kWidgetIid, nullptr), platform::E_POINTER);
}

// ---- ConnectionPoint --------------------------------------------------------------------

// Records each call; writes KeyAscii and Repeat as told.
class Sink : public Dispatch {
 public:
  static platform::Ref<Sink> Make() { return platform::Ref<Sink>::Adopt(new Sink); }
  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DispId>) override {
    return platform::DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant*, ExcepInfo*,
                 unsigned*) override {
    // The line holds the identifier and then the arguments in stored order, last first. A call
    // with any flag but the method one is marked, so comparing the lines checks the flags too. It
    // is recorded before the writes below and shows what arrived.
    std::string line = std::to_string(id) + (flags == kDispatchMethod ? "" : " (not a method)");
    for (const Variant& a : params.args) line += " " + a.ToTrace();
    calls.push_back(line);
    // Only KeyPress, event 2, carries the two arguments indexed here; Changed has just one.
    if (id == 2 && write) {
      params.args[1] = *write;  // KeyAscii, the first argument
      params.args[0] = *write;  // Repeat, by value
    }
    // Failure is reported after the call is recorded, so a failing sink still counts its calls.
    return fail ? platform::E_FAIL : platform::S_OK;
  }
  std::vector<std::string> calls;
  // Empty means the sink leaves its arguments alone.
  std::optional<Variant> write;
  bool fail = false;
};

class ConnectionPointTest : public DispatchTest {
 protected:
  // EXPECT is used because a fatal ASSERT returns without a value and will not compile in a
  // function that returns one. On failure the Ref comes back empty.
  platform::Ref<ConnectionPoint> Point() {
    platform::Ref<ConnectionPoint> point;
    EXPECT_EQ(w_->FindConnectionPoint(kWidgetEvents, &point), platform::S_OK);
    return point;
  }
};

TEST_F(ConnectionPointTest, OnePointForTheEventInterface) {
  platform::Ref<ConnectionPoint> point = Point();
  ASSERT_TRUE(point);
  // Each request gives the same point, so the tests can call Point() again and still reach the
  // same connections.
  EXPECT_EQ(Point(), point);
  platform::IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), platform::S_OK);
  EXPECT_EQ(iid, kWidgetEvents);
  // Starts as a live point so that the check below proves a failed lookup empties it.
  platform::Ref<ConnectionPoint> none = point;
  EXPECT_EQ(w_->FindConnectionPoint(kWidgetIid, &none), platform::CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(none);
  EXPECT_EQ(w_->FindConnectionPoint(kWidgetEvents, nullptr), platform::E_POINTER);
}

TEST_F(ConnectionPointTest, SinksReceiveEventsByIdentifierWithTheArgumentsLastFirst) {
  platform::Ref<Sink> sink = Sink::Make();
  std::uint32_t cookie = 0;
  // The Ref to the point is dropped at the end of this statement; the connection stays, as the
  // events below still reach the sink.
  ASSERT_EQ(Point()->Advise(sink, &cookie), platform::S_OK);
  EventArgs changed{Variant::Long(42)};
  w_->RaiseEvent("Changed", changed);
  EventArgs key{Variant::Integer(65), Variant::Long(3)};
  // Event names, like member names, match without regard to case.
  w_->RaiseEvent("keypress", key);
  w_->RaiseEvent("Private");  // published without an identifier: not to sinks
  // KeyAscii, 65, was given first and so appears last: "2 3 65".
  EXPECT_EQ(sink->calls, (std::vector<std::string>{"1 42", "2 3 65"}));
}

TEST_F(ConnectionPointTest, ASinkChangesByReferenceArgumentsOnly) {
  platform::Ref<Sink> sink = Sink::Make();
  std::uint32_t cookie = 0;
  ASSERT_EQ(Point()->Advise(sink, &cookie), platform::S_OK);
  // A handler connected after the sink sees what the sink left.
  std::vector<std::string> seen;
  // Handlers run in the order they were connected, so this one must come after Advise to read the
  // sink's value and not the original 65.
  w_->Connect("KeyPress", [&](EventArgs& args) { seen.push_back(args[0].ToTrace()); });
  struct Case {
    Variant write;
    std::int16_t key_ascii_after;
  };
  const Case cases[] = {
      {Variant::Integer(0), 0},
      {Variant::String("7"), 7},       // converted to the argument's type
      {Variant::String("seven"), 65},  // does not convert: left as it was
  };
  for (const Case& c : cases) {
    sink->write = c.write;
    // Built anew on each pass, so every case starts from 65 and not from what the previous sink
    // write left.
    EventArgs key{Variant::Integer(65), Variant::Long(3)};
    w_->RaiseEvent("KeyPress", key);
    // The type holds even when the sink wrote a String: "7" comes back as the Integer 7.
    EXPECT_EQ(key[0].Type(), VarType::kInteger);
    EXPECT_EQ(key[0].ToInteger(), c.key_ascii_after);
    EXPECT_EQ(key[1].ToLong(), 3);  // by value: the sink's write goes nowhere
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "7", "65"}));
}

TEST_F(ConnectionPointTest, UnadviseEndsTheConnectionAndLetsTheSinkGo) {
  platform::Ref<Sink> first = Sink::Make(), second = Sink::Make();
  first->fail = true;  // a failing sink does not stop the next
  std::uint32_t a = 0, b = 0;
  platform::Ref<ConnectionPoint> point = Point();
  ASSERT_EQ(point->Advise(first, &a), platform::S_OK);
  ASSERT_EQ(point->Advise(second, &b), platform::S_OK);
  EXPECT_NE(a, b);
  EXPECT_EQ(point->Connections(), (std::vector<std::uint32_t>{a, b}));
  // Counted while the connection holds its reference, so that Unadvise must bring the count down
  // by exactly one.
  const std::uint32_t held = first->RefCount();
  EventArgs once{Variant::Long(1)};
  w_->RaiseEvent("Changed", once);
  EXPECT_EQ(second->calls.size(), 1u);
  EXPECT_EQ(point->Unadvise(a), platform::S_OK);
  EXPECT_EQ(first->RefCount(), held - 1);
  // A cookie is spent once used; a second Unadvise finds nothing.
  EXPECT_EQ(point->Unadvise(a), platform::CONNECT_E_NOCONNECTION);
  // A handler's own connection is no cookie of the point.
  const int handler = w_->Connect("Changed", [](EventArgs&) {});
  EXPECT_EQ(point->Unadvise(static_cast<std::uint32_t>(handler)), platform::CONNECT_E_NOCONNECTION);
  EventArgs args{Variant::Long(2)};
  w_->RaiseEvent("Changed", args);
  // The first sink saw only the event raised before its Unadvise, while the second saw both.
  EXPECT_EQ(first->calls.size(), 1u);
  EXPECT_EQ(second->calls.size(), 2u);
  EXPECT_EQ(point->Advise(nullptr, &a), platform::E_POINTER);
  EXPECT_EQ(point->Advise(first, nullptr), platform::E_POINTER);
}

TEST_F(ConnectionPointTest, APointThatOutlivesItsObjectRefusesSinks) {
  platform::Ref<Sink> sink = Sink::Make();
  platform::Ref<ConnectionPoint> point = Point();
  std::uint32_t cookie = 0;
  ASSERT_EQ(point->Advise(sink, &cookie), platform::S_OK);
  const std::uint32_t held = sink->RefCount();
  // The fixture's Ref is the only one to the Widget, so this destroys it; the point held above
  // does not keep it alive.
  w_ = nullptr;
  EXPECT_EQ(sink->RefCount(), held - 1);  // the object's connection let it go
  EXPECT_EQ(point->Advise(sink, &cookie), platform::E_UNEXPECTED);
  // The cookie was valid until the object went; its connections ended with it, so there is nothing
  // left to remove.
  EXPECT_EQ(point->Unadvise(cookie), platform::CONNECT_E_NOCONNECTION);
}

}  // namespace
}  // namespace vitrelle::host
