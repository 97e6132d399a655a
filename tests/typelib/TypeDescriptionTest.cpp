// The published description against the published shape, written out here
// once more as the tables a reader of the library's documentation sees: the
// library entry, the classes, every member of the four default interfaces
// in order with its identifier, type, flags and help string, the events
// with their identifiers and argument passing, and the enumerations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassIds.h"
#include "typelib/TypeDescription.h"

namespace vitrelle::typelib {
namespace {

// ---- Expected shape ------------------------------------------------------------

constexpr const char* kEnabled =
    "Returns/sets a value that determines whether an object can respond to user-generated events.";
constexpr const char* kCaption =
    "Returns/sets the text displayed in an object's title bar or below an object's icon.";
constexpr const char* kBackStyle =
    "Indicates whether an object's background is transparent or opaque.";
constexpr const char* kAppearance =
    "Returns/sets whether or not an object is painted with 3D effects.";
constexpr const char* kAlignment =
    "Returns/sets the alignment of a CleraCheck or CleraRadio object.";
constexpr const char* kBackColor =
    "Returns/sets the background color used to display text and graphics in an object.";
constexpr const char* kForeColor =
    "Returns/sets the foreground color used to display text and graphics in an object.";
constexpr const char* kFont = "Returns/sets a Font object.";
constexpr const char* kMouseIcon = "Sets a custom mouse icon.";
constexpr const char* kMousePointer =
    "Returns/sets the type of mouse pointer displayed when over part of an object.";
constexpr const char* kCaptionAlignment = "Returns/sets the alignment of text at the top.";
constexpr const char* kBorderStyle = "Returns/sets the border style for an object.";
constexpr const char* kAboutBox = "Displays general information about Vitrelle and Quellmark.";
// A row that carries this expects an empty help string, not an unchecked one: the member test
// compares help for each row, so a text added to such a member fails.
constexpr const char* kNone = "";

// A member as published. type: an automation type's name or a named type's
// name; access: "rw" read and write, "rR" read and reference write, "r" read
// only, "m" a method; flags: "nb" non-browsable, "h" hidden.
struct Row {
  const char* name;
  // Signed, since the about box uses -552 while the other members take large positive numbers from
  // P and M.
  DispId id;
  // Compared with what TypeText gives, which prefers a named type's name over the automation type
  // beneath it. BackColor is therefore listed as OLE_COLOR although its underlying type is Long.
  const char* type;
  const char* access;
  const char* flags;
  const char* help;
};

// A property's identifier: the index goes into the low 16 bits, which the base leaves zero, so
// P(17) is 0x68030011. An index above 0xFFFF would run into the base.
constexpr DispId P(int index) { return 0x68030000 | index; }
// The same scheme for methods on another base, so a method and a property may share an index
// without clashing: M(54) is 0x60030036.
constexpr DispId M(int index) { return 0x60030000 | index; }

// Every class ends with the about box, under the standard identifier.
constexpr Row kAboutBoxRow{"DisplayAboutBox", -552, "Void", "m", "h", kAboutBox};

// The font shortcuts and the pointer rows every interface but the slider's ends with.
std::vector<Row> FontAndPointer() {
  // The indexes run down from 10 to 1 and the order counts, because the member test compares
  // position by position. The classes that use this list number their own properties from 11 up.
  return {
      {"Font", P(10), "Font", "rR", "", kFont},
      {"FontUnderline", P(9), "Boolean", "rw", "nb", kNone},
      {"FontTransparent", P(8), "Boolean", "rw", "nb", kNone},
      {"FontStrikethru", P(7), "Boolean", "rw", "nb", kNone},
      {"FontSize", P(6), "Single", "rw", "nb", kNone},
      {"FontName", P(5), "String", "rw", "nb", kNone},
      {"FontItalic", P(4), "Boolean", "rw", "nb", kNone},
      {"FontBold", P(3), "Boolean", "rw", "nb", kNone},
      {"MouseIcon", P(2), "Picture", "rR", "", kMouseIcon},
      {"MousePointer", P(1), "MousePointerConstants", "rw", "", kMousePointer},
  };
}

// Takes the first list by value so that it can grow and be returned while the caller's list stays
// as it was. The order is the rows of a, then those of b.
std::vector<Row> Join(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// _CleraCheck and _CleraRadio differ in Value's type and Refresh's index.
std::vector<Row> CheckOrRadio(const char* value_type, int refresh) {
  // The inner Join puts the class's own nine rows before the ten shared ones, the outer one adds
  // the two methods: 21 rows. The order is not that of the identifiers, as Value with index 17
  // stands before hwnd with 19, so sorting the rows would break the comparison.
  return Join(Join({{"Value", P(17), value_type, "rw", "", kNone},
                    {"hwnd", P(19), "Long", "r", "nb", kNone},
                    {"Enabled", P(18), "Boolean", "rw", "", kEnabled},
                    {"Caption", P(16), "String", "rw", "", kCaption},
                    {"BackStyle", P(15), "BackStyleConstants", "rw", "", kBackStyle},
                    {"Appearance", P(14), "AppearanceConstants", "rw", "", kAppearance},
                    {"Alignment", P(13), "AlignConstants", "rw", "", kAlignment},
                    {"BackColor", P(12), "OLE_COLOR", "rw", "", kBackColor},
                    {"ForeColor", P(11), "OLE_COLOR", "rw", "", kForeColor}},
                   FontAndPointer()),
              {{"Refresh", M(refresh), "Void", "m", "", kNone}, kAboutBoxRow});
}

std::vector<Row> Frame() {
  // Ten own rows, ten shared and two methods make 22. The same property has another index here
  // than in CheckOrRadio, Caption being 12 instead of 16, and hwnd is browsable here, so rows
  // can't be copied from one table to the other unchanged.
  return Join(Join({{"hwnd", P(20), "Long", "r", "", kNone},
                    {"Enabled", P(19), "Boolean", "rw", "", kEnabled},
                    {"Controls", P(18), "Object", "r", "", kNone},
                    {"BackColor", P(17), "OLE_COLOR", "rw", "", kBackColor},
                    {"ForeColor", P(16), "OLE_COLOR", "rw", "", kForeColor},
                    {"BackStyle", P(15), "BackStyleConstants", "rw", "", kBackStyle},
                    {"CaptionAlignment", P(14), "AlignmentConstants", "rw", "", kCaptionAlignment},
                    {"BorderStyle", P(13), "BorderStyles", "rw", "", kBorderStyle},
                    {"Caption", P(12), "String", "rw", "", kCaption},
                    {"Appearance", P(11), "AppearanceConstants", "rw", "", kAppearance}},
                   FontAndPointer()),
              {{"Refresh", M(35), "Void", "m", "", kNone}, kAboutBoxRow});
}

std::vector<Row> Slider() {
  // Written out in full because the slider has no font properties and its own numbering; MouseIcon
  // and MousePointer still have indexes 2 and 1. Enabled has no help string here, unlike in the
  // other three tables. Fifteen properties and two methods make 17 rows.
  return {
      {"Value", P(13), "Long", "rw", "", "Returns/sets the value of an object."},
      {"Max", P(12), "Long", "rw", "", "Returns/sets the maximum value of a control."},
      {"Min", P(11), "Long", "rw", "", "Returns/sets the minimum value of a control."},
      {"SmallChange", P(10), "Long", "rw", "",
       "Returns/sets the increment value when the left or right arrow key is pressed."},
      {"LargeChange", P(9), "Long", "rw", "",
       "Returns/sets the increment value when the PageDown or PageUp key is pressed."},
      {"SliderShape", P(8), "SliderShape", "rw", "",
       "Returns/sets the shape used for the slider bar."},
      {"hwnd", P(15), "Long", "r", "", kNone},
      {"Enabled", P(14), "Boolean", "rw", "", kNone},
      {"BackStyle", P(7), "BackStyleConstants", "rw", "", kBackStyle},
      {"BorderStyle", P(6), "BorderStyles", "rw", "", kBorderStyle},
      {"BackColor", P(5), "OLE_COLOR", "rw", "", kBackColor},
      {"SliderColor", P(4), "OLE_COLOR", "rw", "",
       "Returns/sets the color used for the slider bar."},
      {"Scrolling", P(3), "Boolean", "r", "nb", kNone},
      {"MouseIcon", P(2), "Picture", "rR", "", kMouseIcon},
      {"MousePointer", P(1), "MousePointerConstants", "rw", "", kMousePointer},
      {"Refresh", M(41), "Void", "m", "", kNone},
      kAboutBoxRow,
  };
}

// An event: its name and its arguments, "&" before one passed by reference.
struct Event {
  const char* name;
  // In calling order. The "&" is part of the expected text: the event test puts it before the name
  // of a by-reference parameter and then compares whole strings.
  std::vector<std::string> args;
};

const std::vector<std::string> kKeyArgs{"&KeyCode", "&Shift"};
const std::vector<std::string> kMouseArgs{"&Button", "&Shift", "&X", "&Y"};

// What one control class is expected to publish. Each parameterized test below takes one of these
// and checks a part of it: the members, the events, or the class entry.
struct InterfaceCase {
  // Without underscores. The tests form the interface names from it: "_CleraCheck" is the default
  // interface and "__CleraCheck" the event interface.
  const char* class_name;
  std::vector<Row> members;
  // The position gives the identifier, the first event being 1, so inserting an event renumbers
  // those after it.
  std::vector<Event> events;
  // The number of the class's toolbox picture, one of the four bitmap resources 30000 to 30003,
  // different for each control.
  int toolbox;
  // Compared as one number, so a single differing bit fails the class entry test.
  std::uint32_t misc;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InterfaceCase. Without it a failing case would be printed as raw bytes instead of by its class
// name.
void PrintTo(const InterfaceCase& c, std::ostream* os) { *os << c.class_name; }

std::vector<InterfaceCase> Interfaces() {
  // The events that several classes share with the same arguments. The slider's Click passes
  // SliderValue and is therefore written out in its own list.
  const Event click{"Click", {}}, dbl{"DblClick", {}}, down{"KeyDown", kKeyArgs},
      press{"KeyPress", {"&KeyAscii"}}, up{"KeyUp", kKeyArgs}, mdown{"MouseDown", kMouseArgs},
      mmove{"MouseMove", kMouseArgs}, mup{"MouseUp", kMouseArgs};
  // The event lists differ in more than length. CleraCheck has no DblClick, so its KeyDown is
  // number 2; in CleraRadio it is number 3, and in CleraSlider, after Scroll, Changed, Click and
  // DblClick, it is number 5.
  return {
      {"CleraCheck",
       CheckOrRadio("Integer", 54),
       {click, down, press, up, mdown, mmove, mup},
       30003,
       0x20191},
      {"CleraFrame", Frame(), {click, dbl, mdown, mmove, mup}, 30002, 0x34191},
      {"CleraSlider",
       Slider(),
       {{"Scroll", {"SliderValue"}},
        {"Changed", {"SliderValue"}},
        {"Click", {"SliderValue"}},
        dbl,
        down,
        press,
        up,
        mdown,
        mmove,
        mup},
       30001,
       0x20191},
      {"CleraRadio",
       CheckOrRadio("Boolean", 60),
       {click, dbl, down, press, up, mdown, mmove, mup},
       30000,
       0x20191},
  };
}

// ---- Helpers -------------------------------------------------------------------

std::string TypeText(const TypeDesc& t) { return t.name.empty() ? AutomationName(t.var) : t.name; }

// Turns the accessors into the code used in Row. The letters follow the stored order, so a get
// followed by a reference put gives "rR" and the reverse gives "Rr", which matches no row. No
// table contains "?", so a method with anything but the single function accessor, or a property
// with an unexpected one, fails the comparison.
std::string AccessText(const MemberDesc& m) {
  if (m.kind == MemberKind::kMethod)
    return m.accessors == std::vector{InvokeKind::kFunction} ? "m" : "?";
  std::string s;
  for (InvokeKind k : m.accessors) {
    s += k == InvokeKind::kPropertyGet      ? "r"
         : k == InvokeKind::kPropertyPut    ? "w"
         : k == InvokeKind::kPropertyPutRef ? "R"
                                            : "?";
  }
  return s;
}

// A member with both flags would give "nbh". No row lists that, so such a member fails.
std::string FlagText(const MemberDesc& m) {
  std::string s;
  if (m.non_browsable) s += "nb";
  if (m.hidden) s += "h";
  return s;
}

// ---- Tests ---------------------------------------------------------------------

TEST(TypeDescriptionTest, TheLibraryEntry) {
  const LibraryDesc& lib = PublishedDescription();
  EXPECT_EQ(lib.name, "Vitrelle");
  EXPECT_EQ(lib.help, "Vitrelle");
  EXPECT_EQ(lib.major, 3);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0x409u);
  EXPECT_EQ(lib.id, core::kLibraryId);
  // An assertion that ends the test on failure, because the lines below index the first import.
  ASSERT_EQ(lib.imports.size(), 2u);
  EXPECT_EQ(platform::GuidToString(lib.imports[0].id), "{00020430-0000-0000-C000-000000000046}");
  EXPECT_EQ(lib.imports[0].name, "stdole");
}

TEST(TypeDescriptionTest, FiveClassesWithTheirInterfacesAndOneIdentifierEach) {
  const LibraryDesc& lib = PublishedDescription();
  std::vector<std::string> names;
  // Gathers each identifier met on the way, starting with the library's own, for the comparison in
  // pairs at the end.
  std::vector<GUID> ids{lib.id};
  for (const ClassDesc& c : lib.classes) {
    names.push_back(c.name);
    EXPECT_EQ(c.prog_id, "Vitrelle." + c.name);
    EXPECT_EQ(c.default_interface, "_" + c.name);
    ids.push_back(c.clsid);
    const InterfaceDesc* iface = lib.FindInterface(c.default_interface);
    // Ends the test if the interface is missing, since the pointer is dereferenced from here on.
    ASSERT_TRUE(iface) << c.name;
    EXPECT_EQ(iface->kind, InterfaceKind::kDispatch);
    EXPECT_TRUE(iface->dual && iface->hidden && iface->non_extensible) << c.name;
    ids.push_back(iface->iid);
    // EnumClass is creatable but not a control and skips this block, so it adds two identifiers to
    // the list where a control adds three.
    if (c.kind == ClassKind::kControl) {
      EXPECT_EQ(c.event_interface, "__" + c.name);
      const InterfaceDesc* events = lib.FindInterface(c.event_interface);
      ASSERT_TRUE(events) << c.name;
      EXPECT_EQ(events->kind, InterfaceKind::kEvents);
      EXPECT_TRUE(!events->dual && events->hidden && events->non_extensible) << c.name;
      ids.push_back(events->iid);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"EnumClass", "CleraCheck", "CleraFrame", "CleraSlider",
                                             "CleraRadio"}));
  const ClassDesc& enum_class = lib.classes[0];
  EXPECT_EQ(enum_class.kind, ClassKind::kCreatable);
  EXPECT_TRUE(enum_class.event_interface.empty());
  EXPECT_EQ(enum_class.toolbox_bitmap, 0);
  EXPECT_EQ(enum_class.misc_status, 0u);
  EXPECT_TRUE(lib.FindInterface("_EnumClass")->members.empty());
  // 1 library + 5 classes + 5 default interfaces + 4 event interfaces, all different.
  ASSERT_EQ(ids.size(), 15u);
  // Compares each pair once, which needs no ordering of GUIDs, just equality. Fifteen identifiers
  // make 105 pairs, and a failure prints the two positions in the list.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j)
      EXPECT_FALSE(ids[i] == ids[j]) << i << " " << j;
  }
  // The private glyph control is not published.
  EXPECT_EQ(lib.FindClass("RadioButton"), nullptr);
  EXPECT_EQ(lib.FindInterface("_RadioButton"), nullptr);
}

// Holds no state of its own; it supplies the parameter. Three tests over four classes make twelve
// runs.
class InterfaceTest : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceTest, TheDefaultInterfaceListsThePublishedMembersInOrder) {
  const InterfaceCase& c = GetParam();
  const LibraryDesc& lib = PublishedDescription();
  const InterfaceDesc* iface = lib.FindInterface(std::string("_") + c.class_name);
  ASSERT_TRUE(iface);
  // The loop uses one index for both lists, so unequal lengths must end the test before it starts.
  ASSERT_EQ(iface->members.size(), c.members.size());
  for (std::size_t i = 0; i < c.members.size(); ++i) {
    const Row& want = c.members[i];
    const MemberDesc& got = iface->members[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.dispid, want.id);
    EXPECT_EQ(TypeText(got.type), want.type);
    EXPECT_EQ(AccessText(got), want.access);
    // The flag has to agree with the accessors: true for a property with a get alone, false for
    // "rw", "rR" and methods. The conversion to std::string makes this a comparison of text, not
    // of pointers.
    EXPECT_EQ(got.read_only, std::string(want.access) == "r");
    EXPECT_EQ(FlagText(got), want.flags);
    EXPECT_EQ(got.help, want.help);
    // Holds for the methods too: Refresh and DisplayAboutBox take no arguments.
    EXPECT_TRUE(got.params.empty());
  }
}

TEST_P(InterfaceTest, TheEventInterfaceNumbersItsEventsFromOne) {
  const InterfaceCase& c = GetParam();
  const LibraryDesc& lib = PublishedDescription();
  const InterfaceDesc* events = lib.FindInterface(std::string("__") + c.class_name);
  ASSERT_TRUE(events);
  ASSERT_EQ(events->members.size(), c.events.size());
  for (std::size_t i = 0; i < c.events.size(); ++i) {
    const MemberDesc& got = events->members[i];
    SCOPED_TRACE(c.events[i].name);
    EXPECT_EQ(got.name, c.events[i].name);
    // Identifiers start at 1 and follow the list without gaps.
    EXPECT_EQ(got.dispid, static_cast<DispId>(i + 1));
    EXPECT_TRUE(got.type.IsVoid());
    std::vector<std::string> args;
    for (const ParamDesc& p : got.params) {
      // Rebuilds the notation of the expected table, so a by-reference KeyCode becomes "&KeyCode".
      // Comparing the finished lists after the loop then checks number, order, names and passing
      // together.
      args.push_back((p.by_ref ? "&" : "") + p.name);
      // KeyCode, Shift, KeyAscii, Button: Integer; X, Y: Single; SliderValue: Long.
      const VarType want = p.name == "X" || p.name == "Y" ? VarType::kSingle
                           : p.name == "SliderValue"      ? VarType::kLong
                                                          : VarType::kInteger;
      EXPECT_EQ(p.type.var, want) << p.name;
    }
    EXPECT_EQ(args, c.events[i].args);
  }
}

TEST_P(InterfaceTest, TheClassEntry) {
  const InterfaceCase& c = GetParam();
  const ClassDesc* cls = PublishedDescription().FindClass(c.class_name);
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->kind, ClassKind::kControl);
  EXPECT_EQ(cls->toolbox_bitmap, c.toolbox);
  EXPECT_EQ(cls->misc_status, c.misc);
}

// The third argument names each run after its class instead of a bare index. GoogleTest requires
// these names to be unique and made of letters, digits and underscores, which a new class name
// must respect.
INSTANTIATE_TEST_SUITE_P(Classes, InterfaceTest, ::testing::ValuesIn(Interfaces()),
                         [](const auto& info) { return std::string(info.param.class_name); });

TEST(TypeDescriptionTest, NamedTypesSayWhichLibraryDeclaresThem) {
  const InterfaceDesc* check = PublishedDescription().FindInterface("_CleraCheck");
  const InterfaceDesc* frame = PublishedDescription().FindInterface("_CleraFrame");
  ASSERT_TRUE(check && frame);
  // A missing member gives a default-built description instead of ending the test, so the
  // remaining cases still run.
  auto type_of = [](const InterfaceDesc& i, const char* name) {
    for (const MemberDesc& m : i.members)
      if (m.name == name) return m.type;
    return TypeDesc{};
  };
  struct Case {
    const InterfaceDesc* in;
    const char* member;
    TypeDesc want;
  };
  // One example or more of each sort: an alias and interfaces from stdole, enumerations from
  // VitrelleRuntime and from this library, and plain automation types, which have neither name nor
  // library. A named type still carries its underlying type, Long for OLE_COLOR and the
  // enumerations.
  const Case cases[] = {
      {check, "BackColor", {VarType::kLong, "OLE_COLOR", NamedKind::kAlias, "stdole"}},
      {check, "Font", {VarType::kObject, "Font", NamedKind::kInterface, "stdole"}},
      {check, "MouseIcon", {VarType::kObject, "Picture", NamedKind::kInterface, "stdole"}},
      {check,
       "MousePointer",
       {VarType::kLong, "MousePointerConstants", NamedKind::kEnumeration, "VitrelleRuntime"}},
      {frame,
       "CaptionAlignment",
       {VarType::kLong, "AlignmentConstants", NamedKind::kEnumeration, "VitrelleRuntime"}},
      {check,
       "BackStyle",
       {VarType::kLong, "BackStyleConstants", NamedKind::kEnumeration, "Vitrelle"}},
      {frame, "Controls", {VarType::kObject, "", NamedKind::kNone, ""}},
      {check, "Caption", {VarType::kString, "", NamedKind::kNone, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(type_of(*c.in, c.member), c.want) << c.member;
  // Every library a type names is this one or an import.
  for (const InterfaceDesc& i : PublishedDescription().interfaces) {
    for (const MemberDesc& m : i.members) {
      // An empty library marks a type with no declaring library, and the library's own types need
      // no import. What remains, such as stdole and VitrelleRuntime, must be found by name among
      // the imports.
      if (m.type.library.empty() || m.type.library == "Vitrelle") continue;
      bool imported = false;
      for (const ImportedLibrary& lib : PublishedDescription().imports)
        imported = imported || lib.name == m.type.library;
      EXPECT_TRUE(imported) << m.name << " " << m.type.library;
    }
  }
}

TEST(TypeDescriptionTest, AnUnknownNamedTypeIsRefused) {
  // A name that can't be resolved raises an exception instead of passing as a plain Long, so a
  // misspelt enumeration is noticed.
  EXPECT_THROW(DescribeType(host::EnumType("NoSuchConstants")), std::logic_error);
}

TEST(TypeDescriptionTest, TheEnumerationsWithTheirNamesAsPublished) {
  struct Want {
    const char* name;
    std::vector<std::pair<std::string, int>> members;
  };
  // The enumerations this library declares itself, in published order. MousePointerConstants and
  // AlignmentConstants are absent because they belong to VitrelleRuntime. Member names are free
  // text: "3D" and "Fixed Single" could not be C++ identifiers.
  const std::vector<Want> want{
      {"BackStyleConstants", {{"Transparent", 0}, {"Opaque", 1}}},
      {"AppearanceConstants", {{"Flat", 0}, {"3D", 1}}},
      {"BorderStyles", {{"None", 0}, {"Fixed Single", 1}}},
      {"AlignConstants", {{"Left Justify", 0}, {"Right Justify", 1}}},
      {"SliderShape", {{"Rectangle", 0}, {"Oval", 1}}},
  };
  const std::vector<EnumDesc>& enums = PublishedDescription().enums;
  ASSERT_EQ(enums.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(enums[i].name, want[i].name);
    ASSERT_EQ(enums[i].members.size(), want[i].members.size());
    for (std::size_t j = 0; j < want[i].members.size(); ++j) {
      EXPECT_EQ(enums[i].members[j].name, want[i].members[j].first);
      EXPECT_EQ(enums[i].members[j].value, want[i].members[j].second);
      // The help string repeats the member's name, so the expected name serves for both checks.
      EXPECT_EQ(enums[i].members[j].help, want[i].members[j].first);
    }
  }
}

}  // namespace
}  // namespace vitrelle::typelib
