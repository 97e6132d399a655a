// The type library file, read back by the platform's own loader (under
// Wine, through tests/wine/TlbDump.cpp) from a small library built here by
// hand: an enumeration whose member names hold a space and a leading digit
// and whose values need both of the format's ways of holding a constant, a
// dual interface with property reads, writes and reference writes, hidden
// and non-browsable members and a type of its own library, an event
// interface with arguments by reference and by value, and a class that
// implements both. Then the models the writer refuses, without Wine.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/files/AtomicFile.h"
#include "typelib/TlbWriter.h"
#include "wine/WineReader.h"

namespace vitrelle::typelib::tlb {
namespace {

using nlohmann::json;
using platform::GUID;

// The standard OLE Automation library and two of its types. The loader resolves them by these
// values and prints them as stdole.OLE_COLOR and stdole.Font, so a wrong digit would show in the
// expected lines.
constexpr GUID kStdOle = {0x00020430, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID kOleColor = {0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0, 0xAA, 0, 0x30, 0x0C, 0xAB}};
constexpr GUID kFontDisp = {0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0, 0xAA, 0, 0x30, 0x0C, 0xAB}};
// In text form the first two bytes of the array make the fourth group: this one reads
// {5A3E0001-7C41-4B9D-9E10-23456789AB01}.
constexpr GUID kLibId = {
    0x5A3E0001, 0x7C41, 0x4B9D, {0x9E, 0x10, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x01}};
constexpr GUID kBaseId = {
    0x5A3E0002, 0x7C41, 0x4B9D, {0x9E, 0x10, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x02}};

// Distinct identifiers that differ in the first field only: Id(1) begins with 5A3E0101 and Id(3)
// with 5A3E0103, as the expected dumps spell out.
GUID Id(std::uint32_t n) {
  return {0x5A3E0100 + n, 0x7C41, 0x4B9D, {0x9E, 0x10, 1, 2, 3, 4, 5, 6}};
}

// The sample's imported types, by their index in imported_types.
enum Imported : std::size_t { kIDispatch, kOleColorType, kFontType, kSideType };
// Its own types, by index.
enum Local : std::size_t { kShape, kDual, kEvents, kClass };

const ElemType kHresult = ElemType::Of(kVtHresult);

// A function in the vtable form of a dual interface. It returns an HRESULT whatever it yields, so
// a property's value travels through a Retval() parameter. The loader derives the dispatch view
// from this form.
Func Vtable(std::string name, std::int32_t memid, InvokeKind invoke, std::vector<Param> params,
            std::uint16_t flags = 0, std::string help = {}) {
  return {std::move(name), memid,    FuncKind::kPureVirtual, invoke,         CallConv::kStdCall,
          flags,           kHresult, std::move(params),      std::move(help)};
}
// Adds one level of pointer to the value's type: an I2 property gets PTR(I2), and a font, which is
// a pointer already, gets PTR(PTR(...)). The flags read back as 10, out (2) plus retval (8).
Param Retval(ElemType type) { return {"", type.PointerTo(), kParamOut | kParamRetval}; }
Param In(ElemType type, std::string name = {}) { return {std::move(name), type, kParamIn}; }

// An event has no vtable slot and no HRESULT. It is a pure dispatch function returning void, the
// form that the loader shows unchanged.
Func Event(std::string name, std::int32_t memid, std::vector<Param> params) {
  return {std::move(name),
          memid,
          FuncKind::kDispatch,
          InvokeKind::kFunc,
          CallConv::kStdCall,
          0,
          ElemType::Of(kVtVoid),
          std::move(params),
          {}};
}
// An argument the handler may change: a pointer marked both in and out, which the dump prints with
// flags 3.
Param ByRef(std::uint16_t vt, std::string name) {
  return {std::move(name), ElemType::Of(vt).PointerTo(), kParamIn | kParamOut};
}

TypeInfo Type(std::string name, TypeKind kind, GUID guid = {}, std::uint16_t flags = 0) {
  TypeInfo t;
  t.name = std::move(name);
  t.kind = kind;
  t.guid = guid;
  t.flags = flags;
  return t;
}

// A library the sample imports from a file beside it: an enumeration
// without a GUID, which the sample finds by its place.
TypeLibrary Base() {
  TypeLibrary lib;
  lib.name = "SampleBase";
  lib.libid = kBaseId;
  lib.major = 1;
  lib.minor = 2;
  lib.lcid = 0x409;
  // Given no GUID, so the sample's fourth imported type cannot be found by identifier.
  TypeInfo side = Type("Side", TypeKind::kEnum);
  side.vars = {{"Left", 0x40000000, ElemType::Of(kVtI4), 0, 0, "Left"},
               {"Right", 0x40000001, ElemType::Of(kVtI4), 1, 0, "Right"}};
  lib.types.push_back(side);
  return lib;
}

// Builds the valid model that the reading tests write out and the refusal tests spoil. The types
// must be pushed in the order of the Local enumeration, because TypeRef::Local() and the fixture's
// Type() use those values as indexes.
TypeLibrary Sample() {
  TypeLibrary lib;
  lib.name = "Sample";
  lib.help = "A sample library";
  lib.libid = kLibId;
  lib.major = 3;
  lib.minor = 1;
  lib.lcid = 0x409;
  lib.flags = kLibControl;
  // The order matters: the first field of each imported type below is an index into this list, 0
  // for stdole and 1 for SampleBase.
  lib.imports = {{kStdOle, 2, 0, 0, "stdole2.tlb"}, {kBaseId, 1, 2, 0x409, "SampleBase.tlb"}};
  // Has to follow the order of the Imported enumeration, whose values TypeRef::Imported() takes as
  // positions in this list.
  lib.imported_types = {{0, platform::IID_IDispatch, 0, TypeKind::kInterface},
                        {0, kOleColor, 0, TypeKind::kAlias},
                        {0, kFontDisp, 0, TypeKind::kDispatch},
                        {1, {}, 0, TypeKind::kEnum}};

  TypeInfo shape = Type("Shape", TypeKind::kEnum);
  shape.help = "Shapes";
  // The values test the two ways of holding a constant: small ones, a negative one, and 1 << 26,
  // which is 67108864 and one more than 26 bits can hold. "Below" has no help text, so an absent
  // string is covered as well.
  shape.vars = {{"Fixed Single", 0x40000000, ElemType::Of(kVtI4), 0, 0, "Fixed Single"},
                {"3D", 0x40000001, ElemType::Of(kVtI4), 1, 0, "3D"},
                {"Below", 0x40000002, ElemType::Of(kVtI4), -552, 0, ""},
                {"Far", 0x40000003, ElemType::Of(kVtI4), 1 << 26, 0, "Far"}};
  lib.types.push_back(shape);

  const ElemType i2 = ElemType::Of(kVtI2),
                 color = ElemType::Named(TypeRef::Imported(kOleColorType));
  // A font is an object and is passed as an interface pointer, while a colour is a plain value
  // under an alias and needs none.
  const ElemType font = ElemType::Named(TypeRef::Imported(kFontType)).PointerTo();
  const ElemType own = ElemType::Named(TypeRef::Local(kShape));
  TypeInfo dual =
      Type("_Thing", TypeKind::kDispatch, Id(1),
           kTypeHidden | kTypeDual | kTypeNonExtensible | kTypeOleAutomation | kTypeDispatchable);
  dual.impltypes = {{TypeRef::Imported(kIDispatch)}};
  // The slots taken by the inherited functions: three of IUnknown and four of IDispatch. The
  // functions below follow from slot 7 on, in list order.
  dual.vtable_base = 7;
  // Reading and writing a property are two functions under one member identifier, told apart by
  // the invoke kind alone. The refusal tests address entries by position, so inserting one moves
  // BackColor away from index 5.
  dual.funcs = {
      Vtable("Value", 0x68030011, InvokeKind::kPropertyGet, {Retval(i2)}, 0, "The value."),
      Vtable("Value", 0x68030011, InvokeKind::kPropertyPut, {In(i2)}, 0, "The value."),
      Vtable("Font", 0x6803000A, InvokeKind::kPropertyGet, {Retval(font)}),
      Vtable("Font", 0x6803000A, InvokeKind::kPropertyPutRef, {In(font)}),
      Vtable("hwnd", 0x68030013, InvokeKind::kPropertyGet, {Retval(ElemType::Of(kVtI4))},
             kFuncNonBrowsable),
      Vtable("BackColor", 0x6803000C, InvokeKind::kPropertyGet, {Retval(color)}),
      Vtable("Shape", 0x68030008, InvokeKind::kPropertyGet, {Retval(own)}),
      Vtable("Side", 0x68030009, InvokeKind::kPropertyGet,
             {Retval(ElemType::Named(TypeRef::Imported(kSideType)))}),
      Vtable("Move", 0x60030001, InvokeKind::kFunc,
             {In(ElemType::Of(kVtR4), "Left"), In(ElemType::Of(kVtBstr), "Caption")}),
      Vtable("DisplayAboutBox", -552, InvokeKind::kFunc, {}, kFuncHidden, "About it."),
  };
  lib.types.push_back(dual);

  // Not marked dual and given no vtable base: this interface is reached through IDispatch only,
  // and its functions are all of the Event() form.
  TypeInfo events = Type("__Thing", TypeKind::kDispatch, Id(2),
                         kTypeHidden | kTypeNonExtensible | kTypeDispatchable);
  events.impltypes = {{TypeRef::Imported(kIDispatch)}};
  events.funcs = {Event("Click", 1, {}),
                  Event("KeyDown", 2, {ByRef(kVtI2, "KeyCode"), ByRef(kVtI2, "Shift")}),
                  Event("Scroll", 3, {In(ElemType::Of(kVtI4), "SliderValue")})};
  lib.types.push_back(events);

  TypeInfo thing = Type("Thing", TypeKind::kCoclass, Id(3), kTypeCanCreate | kTypeControl);
  thing.help = "A thing";
  // One default interface for callers and one default source for events. The flags read back as 1
  // and as 3, default (1) plus source (2).
  thing.impltypes = {{TypeRef::Local(kDual), kImplDefault},
                     {TypeRef::Local(kEvents), kImplDefault | kImplSource}};
  lib.types.push_back(thing);
  return lib;
}

// A function of the dump on one line: "get Value 0x68030011 () -> I2 0
// "help"", each parameter as "TYPE FLAGS NAME".
std::string Line(const json& f) {
  // The invoke kinds are single bits, so 3 is not a kind. at() throws for a value outside the
  // table, which fails the test instead of printing a blank.
  static const std::map<int, std::string> kInvoke = {
      {1, "call"}, {2, "get"}, {4, "put"}, {8, "putref"}};
  std::string params;
  const json& names = f["names"];
  for (std::size_t i = 0; i < f["params"].size(); ++i) {
    const json& p = f["params"][i];
    // The reader may give fewer names than parameters, as the parameters of property functions
    // have none here. Indexing names past its end must be avoided, so such a parameter is printed
    // as type and flags only.
    params +=
        fmt::format("{}{} {}{}", i ? ", " : "", p["type"].get<std::string>(), p["flags"].get<int>(),
                    i < names.size() ? " " + names[i].get<std::string>() : "");
  }
  // The member identifier is turned into an unsigned number before it is printed in hexadecimal.
  // DisplayAboutBox has -552, which then reads 0xfffffdd8; as a signed number it would come out as
  // -0x228.
  return fmt::format(
      "{} {} {:#x} ({}) -> {} {} \"{}\"", kInvoke.at(f["invkind"].get<int>()),
      f["name"].get<std::string>(), static_cast<std::uint32_t>(f["memid"].get<std::int32_t>()),
      params, f["return"].get<std::string>(), f["flags"].get<int>(), f["help"].get<std::string>());
}

std::vector<std::string> Lines(const json& funcs) {
  std::vector<std::string> lines;
  for (const json& f : funcs) lines.push_back(Line(f));
  return lines;
}

class TlbWriterTest : public ::testing::Test {
 protected:
  // Writes the sample and reads it back through the loader into dump_.
  void Load() {
    // A directory for each test, named after it, so that tests running at the same time do not
    // overwrite each other's files.
    const std::string dir = ::testing::TempDir() + "tlbwriter-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/sample.tlb";
    host::WriteFileAtomically(file, TlbWriter::Write(Sample()));
    // The file name has to be the one in Sample()'s import list, and the file has to lie beside
    // the sample, or the reference to Side could not be followed.
    host::WriteFileAtomically(dir + "/SampleBase.tlb", TlbWriter::Write(Base()));
    const testing::ReaderRun run = testing::RunReader(file, {dir + "/SampleBase.tlb"});
    // The reader's error output is attached to the failure, since a run that went wrong gives no
    // JSON to look at.
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty()) << "the reader printed nothing: " << run.err;
    dump_ = json::parse(run.out);
    // Type() indexes this array without a check of its own, so the count has to be right before a
    // test uses it.
    ASSERT_EQ(dump_["types"].size(), 4u) << run.out;
  }
  // Inside the fixture and its tests this hides the free function Type(), which builds a TypeInfo.
  const json& Type(Local i) const { return dump_["types"][i]; }

  json dump_;
};

TEST_F(TlbWriterTest, TheLoaderReadsTheLibraryEntry) {
  // Comes before Load(), which needs Wine to run the reader.
  VITRELLE_REQUIRE_WINE();
  Load();
  const json& lib = dump_["library"];
  EXPECT_EQ(lib["name"], "Sample");
  EXPECT_EQ(lib["help"], "A sample library");
  EXPECT_EQ(lib["guid"], "{5A3E0001-7C41-4B9D-9E10-23456789AB01}");
  EXPECT_EQ(lib["lcid"], 0x409);
  EXPECT_EQ(lib["syskind"], 1);  // 32-bit Windows
  EXPECT_EQ(lib["major"], 3);
  EXPECT_EQ(lib["minor"], 1);
  // The loader adds "has a disk image" to the flags written.
  EXPECT_EQ(lib["flags"].get<int>() & ~kLibHasDiskImage, kLibControl);
  // The imported libraries, as the references found them.
  std::vector<std::string> libraries;
  // Reduced to one line of name, identifier and version for each library. The list includes Sample
  // itself, because its members refer to its own types too.
  for (const json& l : dump_["libraries"]) {
    libraries.push_back(fmt::format("{} {} {}.{}", l["name"].get<std::string>(),
                                    l["guid"].get<std::string>(), l["major"].get<int>(),
                                    l["minor"].get<int>()));
  }
  EXPECT_EQ(libraries, (std::vector<std::string>{
                           "Sample {5A3E0001-7C41-4B9D-9E10-23456789AB01} 3.1",
                           "SampleBase {5A3E0002-7C41-4B9D-9E10-23456789AB02} 1.2",
                           "stdole {00020430-0000-0000-C000-000000000046} 2.0",
                       }));
}

TEST_F(TlbWriterTest, EnumerationMembersKeepTheirNamesValuesAndHelp) {
  VITRELLE_REQUIRE_WINE();
  Load();
  const json& shape = Type(kShape);
  EXPECT_EQ(shape["name"], "Shape");
  EXPECT_EQ(shape["kind"], "enum");
  EXPECT_EQ(shape["help"], "Shapes");
  std::vector<std::string> members;
  // In the lines below, the number after the type name is the variant type of the stored constant,
  // 3 for a 32-bit integer, and the one after it is the value.
  for (const json& v : shape["vars"]) {
    members.push_back(fmt::format("{} {:#x} {} {} {} \"{}\"", v["name"].get<std::string>(),
                                  v["memid"].get<std::int32_t>(), v["type"].get<std::string>(),
                                  v["value"]["vt"].get<int>(), v["value"]["value"].dump(),
                                  v["help"].get<std::string>()));
  }
  EXPECT_EQ(members, (std::vector<std::string>{
                         "Fixed Single 0x40000000 I4 3 0 \"Fixed Single\"",
                         "3D 0x40000001 I4 3 1 \"3D\"",
                         "Below 0x40000002 I4 3 -552 \"\"",
                         "Far 0x40000003 I4 3 67108864 \"Far\"",
                     }));
}

TEST_F(TlbWriterTest, ADualInterfaceReadsInBothItsViews) {
  VITRELLE_REQUIRE_WINE();
  Load();
  const json& dual = Type(kDual);
  // Asked for a dual interface, the loader hands out the dispatch view first. The vtable view
  // hangs off it and is checked further down.
  EXPECT_EQ(dual["kind"], "dispatch");
  EXPECT_EQ(dual["guid"], "{5A3E0101-7C41-4B9D-9E10-010203040506}");
  // The dispatch view is not an automation interface itself: the loader
  // reports that flag on the vtable view only.
  EXPECT_EQ(dual["flags"], kTypeHidden | kTypeDual | kTypeNonExtensible | kTypeDispatchable);
  EXPECT_EQ(dual["impltypes"], json::parse(R"([{"type": "stdole.IDispatch", "flags": 0}])"));
  // The dispatch view lists IUnknown's and IDispatch's seven functions
  // first; the reader counts them and leaves them out.
  EXPECT_EQ(dual["inherited"], 7);
  // The loader has rewritten the functions for callers through Invoke: the HRESULT is gone and a
  // retval parameter has become the return type. The getter of Value, stored with one parameter
  // PTR(I2) 10, reads "() -> I2". Functions without a retval return VOID.
  EXPECT_EQ(Lines(dual["funcs"]),
            (std::vector<std::string>{
                "get Value 0x68030011 () -> I2 0 \"The value.\"",
                "put Value 0x68030011 (I2 1) -> VOID 0 \"The value.\"",
                "get Font 0x6803000a () -> PTR(USERDEFINED(stdole.Font)) 0 \"\"",
                "putref Font 0x6803000a (PTR(USERDEFINED(stdole.Font)) 1) -> VOID 0 \"\"",
                "get hwnd 0x68030013 () -> I4 1024 \"\"",
                "get BackColor 0x6803000c () -> USERDEFINED(stdole.OLE_COLOR) 0 \"\"",
                "get Shape 0x68030008 () -> USERDEFINED(Sample.Shape) 0 \"\"",
                "get Side 0x68030009 () -> USERDEFINED(SampleBase.Side) 0 \"\"",
                "call Move 0x60030001 (R4 1 Left, BSTR 1 Caption) -> VOID 0 \"\"",
                "call DisplayAboutBox 0xfffffdd8 () -> VOID 64 \"About it.\"",
            }));
  for (const json& f : dual["funcs"]) EXPECT_EQ(f["funckind"], 4) << Line(f);  // dispatch

  const json& vtable = dual["vtable"];
  EXPECT_EQ(vtable["kind"], "interface");
  EXPECT_EQ(vtable["flags"],
            kTypeHidden | kTypeDual | kTypeNonExtensible | kTypeOleAutomation | kTypeDispatchable);
  // Both views are one type in the file, so they must share the identifier.
  EXPECT_EQ(vtable["guid"], dual["guid"]);
  // The same ten functions as they were stored: HRESULT everywhere, and each getter's value as its
  // last parameter with one more pointer level. The flags 1024 and 64, non-browsable and hidden,
  // are the same in both views.
  EXPECT_EQ(
      Lines(vtable["funcs"]),
      (std::vector<std::string>{
          "get Value 0x68030011 (PTR(I2) 10) -> HRESULT 0 \"The value.\"",
          "put Value 0x68030011 (I2 1) -> HRESULT 0 \"The value.\"",
          "get Font 0x6803000a (PTR(PTR(USERDEFINED(stdole.Font))) 10) -> HRESULT 0 \"\"",
          "putref Font 0x6803000a (PTR(USERDEFINED(stdole.Font)) 1) -> HRESULT 0 \"\"",
          "get hwnd 0x68030013 (PTR(I4) 10) -> HRESULT 1024 \"\"",
          "get BackColor 0x6803000c (PTR(USERDEFINED(stdole.OLE_COLOR)) 10) -> HRESULT 0 \"\"",
          "get Shape 0x68030008 (PTR(USERDEFINED(Sample.Shape)) 10) -> HRESULT 0 \"\"",
          "get Side 0x68030009 (PTR(USERDEFINED(SampleBase.Side)) 10) -> HRESULT 0 \"\"",
          "call Move 0x60030001 (R4 1 Left, BSTR 1 Caption) -> HRESULT 0 \"\"",
          "call DisplayAboutBox 0xfffffdd8 () -> HRESULT 64 \"About it.\"",
      }));
  // Each function has its own vtable slot after the seven inherited ones.
  for (std::size_t i = 0; i < vtable["funcs"].size(); ++i) {
    // The offset is in bytes, at eight to a slot. Value's getter is at 7 * 8 = 56, its setter at
    // 64, and the tenth function, DisplayAboutBox, at 16 * 8 = 128.
    EXPECT_EQ(vtable["funcs"][i]["vft"], (7 + i) * 8) << Line(vtable["funcs"][i]);
  }
}

TEST_F(TlbWriterTest, AnEventInterfacePassesArgumentsByReferenceAndByValue) {
  VITRELLE_REQUIRE_WINE();
  Load();
  const json& events = Type(kEvents);
  EXPECT_EQ(events["kind"], "dispatch");
  EXPECT_EQ(events["flags"], kTypeHidden | kTypeNonExtensible | kTypeDispatchable);
  EXPECT_EQ(events["impltypes"], json::parse(R"([{"type": "stdole.IDispatch", "flags": 0}])"));
  // Unlike the dual interface, whose dispatch view counts seven, a plain dispatch interface lists
  // its own functions only.
  EXPECT_EQ(events["inherited"], 0);
  // The parameter flags tell the two ways of passing apart: 3 with a pointer type for arguments by
  // reference, 1 with the plain type for the one by value.
  EXPECT_EQ(Lines(events["funcs"]),
            (std::vector<std::string>{
                "call Click 0x1 () -> VOID 0 \"\"",
                "call KeyDown 0x2 (PTR(I2) 3 KeyCode, PTR(I2) 3 Shift) -> VOID 0 \"\"",
                "call Scroll 0x3 (I4 1 SliderValue) -> VOID 0 \"\"",
            }));
}

TEST_F(TlbWriterTest, AClassNamesItsDefaultAndSourceInterfaces) {
  VITRELLE_REQUIRE_WINE();
  Load();
  const json& thing = Type(kClass);
  EXPECT_EQ(thing["name"], "Thing");
  EXPECT_EQ(thing["kind"], "coclass");
  EXPECT_EQ(thing["help"], "A thing");
  // The identifier of Id(3): only the last digit of the first group differs from that of the dual
  // interface.
  EXPECT_EQ(thing["guid"], "{5A3E0103-7C41-4B9D-9E10-010203040506}");
  EXPECT_EQ(thing["flags"], kTypeCanCreate | kTypeControl);
  EXPECT_EQ(thing["impltypes"], json::parse(R"([{"type": "Sample._Thing", "flags": 1},
                                                {"type": "Sample.__Thing", "flags": 3}])"));
}

// One way of spoiling the valid sample. The function is a plain pointer, so the lambdas in the
// list below cannot capture anything and work on the library they are given.
struct BadModel {
  const char* what;
  void (*spoil)(TypeLibrary&);
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadModel. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadModel& c, std::ostream* os) { *os << c.what; }

class TlbWriterRefusesTest : public ::testing::TestWithParam<BadModel> {};

TEST_P(TlbWriterRefusesTest, WithAMessageThatNamesThePlace) {
  // Each case starts from a fresh valid sample and changes one thing, so the message can only be
  // about that change.
  TypeLibrary lib = Sample();
  GetParam().spoil(lib);
  try {
    TlbWriter::Write(lib);
    // Reached only if Write() returned normally. An exception of another type is not caught here
    // and fails the test too.
    FAIL() << "written";
  } catch (const std::invalid_argument& e) {
    // The whole text is compared, because the place named in it is what leads a maintainer to the
    // bad entry in a large model.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The positions in the messages count from zero: vars[1] is "member 1" and params[0] is "parameter
// 0". The sizes lie just past the limits, 256 characters for a name that may have 255 and 32768
// for a string that may have 32767.
INSTANTIATE_TEST_SUITE_P(
    Models, TlbWriterRefusesTest,
    ::testing::Values(
        BadModel{"an empty name", [](TypeLibrary& l) { l.types[kShape].vars[1].name.clear(); },
                 "type Shape member 1: a name must have 1 to 255 characters"},
        BadModel{"a name of 256 characters", [](TypeLibrary& l) { l.name = std::string(256, 'x'); },
                 "library name: a name must have 1 to 255 characters"},
        BadModel{"a character outside the code page",
                 [](TypeLibrary& l) { l.types[kClass].help = "Thing \xE2\x82\xAC"; },
                 "type Thing help string: a character that the library's code page cannot hold"},
        BadModel{"a reference past the types",
                 [](TypeLibrary& l) { l.types[kClass].impltypes[1].ref = TypeRef::Local(9); },
                 "type Thing: refers to a type that is not in the library"},
        BadModel{
            "an imported type not listed",
            [](TypeLibrary& l) {
              // Index 5 is BackColor, after two functions each for Value and Font and one for
              // hwnd. Imported(4) is one past the four imported types, and it sits under a
              // pointer, so the writer has to follow the pointer to find the bad reference.
              l.types[kDual].funcs[5].params[0].type =
                  ElemType::Named(TypeRef::Imported(4)).PointerTo();
            },
            "type _Thing.BackColor parameter 0: refers to an imported type that is not listed"},
        BadModel{"an imported type of no library",
                 [](TypeLibrary& l) { l.imported_types[1].library = 2; },
                 "imported type 1: names a library that is not imported"},
        BadModel{"an event interface without IDispatch",
                 [](TypeLibrary& l) { l.imported_types[kIDispatch].guid = Id(99); },
                 "type __Thing: needs IDispatch among the imported types"},
        BadModel{"an event interface derived from another",
                 [](TypeLibrary& l) { l.types[kEvents].impltypes[0].ref = TypeRef::Local(kDual); },
                 "type __Thing: a dispatch interface that is not dual derives from IDispatch "
                 "alone"},
        BadModel{"a string of 32768 characters",
                 [](TypeLibrary& l) { l.help = std::string(32768, 'h'); },
                 "library help string: a string must have at most 32767 characters"},
        BadModel{
            "two bases of an interface",
            [](TypeLibrary& l) { l.types[kDual].impltypes.push_back(l.types[kDual].impltypes[0]); },
            "type _Thing: only a class implements more than one interface"}));

}  // namespace
}  // namespace vitrelle::typelib::tlb
