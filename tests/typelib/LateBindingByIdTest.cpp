// The published classes bound by identifier, as a host that read the type
// description binds them: every published name to its identifier, reads and
// writes by identifier reaching what the same calls by name reach (values,
// events, errors), the standard failures on a real control, the type test
// by interface identifier, and the members a property browser leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/ClassIds.h"
#include "frame/CleraFrame.h"
#include "host/forms/Application.h"
#include "host/forms/ModalLoop.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "typelib/LibraryFixture.h"

namespace vitrelle::typelib {
namespace {

using host::Variant;
using platform::HRESULT;
using testing::LibraryFixture;

// Takes googletest's per-test setup from one base and the form, application, event log and helpers
// such as Place and Published from the other. Each TEST_F gets a fresh instance, so control names
// like Check1 can recur from test to test.
class LateBindingByIdTest : public ::testing::Test, public LibraryFixture {};

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for a negative value, which a
  // plain char above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST_F(LateBindingByIdTest, EveryPublishedNameBindsToItsIdentifierInAnyCase) {
  for (const LibraryClass& c : LibraryClasses()) {
    // substr(9) drops the nine characters of "Vitrelle.", so "Vitrelle.CleraCheck" is placed as
    // "CleraCheck1". A prog_id with another prefix would get a wrong name here.
    host::UserControl& control = Place(c.prog_id, std::string(c.prog_id.substr(9)) + "1");
    const std::string class_name = control.ClassName();
    const InterfaceDesc* iface = PublishedDescription().FindInterface("_" + class_name);
    // Fatal, because the loop below dereferences the interface.
    ASSERT_TRUE(iface);
    for (const MemberDesc& m : iface->members) {
      const std::string lower = Lower(m.name);
      // Holds a view into `lower`, which must therefore outlive both lookups. The identifiers come
      // back in a vector of the same length, one slot for each name.
      const std::vector<std::string_view> names{lower};
      std::vector<host::DispId> ids(1);
      // The control and its extender are asked in turn and must give the same identifier, since a
      // host may hold either one. The casts give the list a single element type.
      for (host::Dispatch* on : {static_cast<host::Dispatch*>(&control),
                                 static_cast<host::Dispatch*>(control.Extender().get())}) {
        ASSERT_EQ(on->GetIDsOfNames(names, ids), platform::S_OK) << class_name << "." << m.name;
        EXPECT_EQ(ids[0], m.dispid) << class_name << "." << m.name;
      }
    }
    // A name no class publishes must fail rather than bind to some other member.
    const std::vector<std::string_view> unknown{"NoSuchMember"};
    std::vector<host::DispId> ids(1);
    EXPECT_EQ(control.GetIDsOfNames(unknown, ids), platform::DISP_E_UNKNOWNNAME);
  }
}

TEST_F(LateBindingByIdTest, ReadsByIdentifierGiveWhatReadsByNameGive) {
  for (const LibraryClass& c : LibraryClasses()) {
    host::UserControl& control = Place(c.prog_id, std::string(c.prog_id.substr(9)) + "1");
    host::Object& ext = *control.Extender();
    // Walks the published description rather than a list kept here, so a newly published property
    // is covered without a change to this test.
    for (const MemberDesc& m :
         PublishedDescription().FindInterface("_" + control.ClassName())->members) {
      // Methods are skipped: invoking one is not a read and could have effects, such as opening a
      // box.
      if (m.kind != MemberKind::kProperty) continue;
      SCOPED_TRACE(control.ClassName() + "." + m.name);
      Variant by_id;
      ASSERT_EQ(GetById(ext, m.dispid, &by_id), platform::S_OK);
      const Variant by_name = ext.Get(m.name);
      // The type is checked apart from the value, so that a failure tells a wrong type from a
      // wrong value.
      EXPECT_EQ(by_id.Type(), by_name.Type());
      EXPECT_TRUE(by_id == by_name) << by_id.ToTrace() << " " << by_name.ToTrace();
    }
  }
}

// ---- Writes: by identifier as by name -------------------------------------------------

struct WriteCase {
  const char* prog_id;
  const char* member;
  Variant value;
  // Cases that leave out both trailing fields, such as the Caption ones, expect a write that
  // raises no error and no event.
  int error = 0;           // the run-time error the write raises, 0 for none
  std::size_t events = 0;  // the events it raises
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriteCase. It makes a failure name the write instead of dumping bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.prog_id << "." << c.member << " = " << c.value.ToTrace();
}

// Makes each write twice, on twin controls of one class: by name on A, by identifier on B. Both
// routes are reduced to a plain error number and a list of events, so that they can be compared
// directly.
class WriteByIdTest : public ::testing::TestWithParam<WriteCase>, public LibraryFixture {
 protected:
  // The error number the write gave, 0 for none.
  static int ByName(host::Object& ext, const WriteCase& c) {
    // Only HostError is turned into a number; an exception of another type escapes and fails the
    // test.
    try {
      ext.Set(c.member, c.value);
    } catch (const host::HostError& e) {
      return e.Number();
    }
    return 0;
  }
  static int ById(host::Object& ext, const WriteCase& c, const MemberDesc& m) {
    host::ExcepInfo excep;
    // An error comes back in one of two ways: overflow and type mismatch as result codes of their
    // own, other run-time errors as DISP_E_EXCEPTION with the number in `excep`. Both are mapped
    // to the number the write by name would throw.
    const HRESULT hr = PutById(ext, m.dispid, c.value, host::kDispatchPropertyPut, &excep);
    if (hr == platform::S_OK) return 0;
    if (hr == platform::DISP_E_OVERFLOW) return host::kErrOverflow;
    if (hr == platform::DISP_E_TYPEMISMATCH) return host::kErrTypeMismatch;
    // Not fatal, as this function returns a value: an unexpected code is reported here and the
    // comparison in the test still runs.
    EXPECT_EQ(hr, platform::DISP_E_EXCEPTION);
    return host::ErrorNumberOf(excep);
  }
  std::vector<std::string> EventsOf(const std::string& name) {
    std::vector<std::string> out;
    // Cuts off the control's name but keeps the dot, so "A.Click" and "B.Click" both become
    // ".Click" and the twins' lists can be equal.
    for (const std::string& line : log().About(name + ".")) out.push_back(line.substr(name.size()));
    return out;
  }
};

TEST_P(WriteByIdTest, AWriteByIdentifierDoesWhatTheWriteByNameDoes) {
  const WriteCase& c = GetParam();
  // Option buttons in one container are one group: give each twin its own.
  host::Container* in_a = nullptr;
  host::Container* in_b = nullptr;
  if (std::string_view(c.prog_id) == "Vitrelle.CleraRadio") {
    in_a = dynamic_cast<host::Container*>(&Place("Vitrelle.CleraFrame", "FrameA"));
    in_b = dynamic_cast<host::Container*>(&Place("Vitrelle.CleraFrame", "FrameB"));
  }
  host::UserControl& a = Place(c.prog_id, "A", in_a);
  host::UserControl& b = Place(c.prog_id, "B", in_b);
  // Looked up once, through A's class; it serves B too, because both come from the same prog_id.
  const MemberDesc& m = Published(a.ClassName(), c.member);
  // Drops what placing the controls may have logged, so that only events of the two writes are
  // counted.
  log().Clear();
  const int by_name = ByName(*a.Extender(), c);
  const int by_id = ById(*b.Extender(), c, m);
  // Runs pending work before the log is read, so that an event raised late counts for both twins.
  DoEvents();
  EXPECT_EQ(by_id, by_name);
  // Read back after failed writes as well: a refused value must leave both twins in the same
  // state.
  EXPECT_EQ(b.Extender()->Get(c.member).ToTrace(), a.Extender()->Get(c.member).ToTrace());
  EXPECT_EQ(EventsOf("B"), EventsOf("A"));
  // Agreement alone would pass if both routes went wrong in the same way, so A is also held to the
  // expected figures; B follows from the equalities above.
  EXPECT_EQ(by_name, c.error);
  EXPECT_EQ(EventsOf("A").size(), c.events);
}

// The third and fourth fields are the error and the event count. A BackStyle of 7 expects error
// 380, a MousePointer of 70000 (beyond a 16-bit Integer) expects 6, and "maybe" for Enabled
// expects 13. Tests are named by position, the first being Case0 and the BackStyle of 7 Case4, so
// a case inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Writes, WriteByIdTest,
    ::testing::Values(WriteCase{"Vitrelle.CleraCheck", "Value", Variant::Integer(1), 0, 1},
                      WriteCase{"Vitrelle.CleraCheck", "Caption", Variant::String("By id")},
                      WriteCase{"Vitrelle.CleraCheck", "Alignment", Variant::Long(1)},
                      WriteCase{"Vitrelle.CleraCheck", "BackStyle", Variant::Long(0)},
                      WriteCase{"Vitrelle.CleraCheck", "BackStyle", Variant::Long(7), 380, 0},
                      WriteCase{"Vitrelle.CleraCheck", "FontSize", Variant::Single(12)},
                      WriteCase{"Vitrelle.CleraCheck", "MousePointer", Variant::Long(70000), 6, 0},
                      WriteCase{"Vitrelle.CleraCheck", "Enabled", Variant::String("maybe"), 13, 0},
                      WriteCase{"Vitrelle.CleraFrame", "Caption", Variant::String("Options")},
                      WriteCase{"Vitrelle.CleraFrame", "CaptionAlignment", Variant::Long(2)},
                      WriteCase{"Vitrelle.CleraFrame", "BorderStyle", Variant::Long(0)},
                      WriteCase{"Vitrelle.CleraFrame", "BackColor", Variant::Long(255)},
                      WriteCase{"Vitrelle.CleraSlider", "Value", Variant::Long(40), 0, 1},
                      WriteCase{"Vitrelle.CleraSlider", "Value", Variant::Long(400), 0, 1},
                      WriteCase{"Vitrelle.CleraSlider", "SmallChange", Variant::Long(3)},
                      WriteCase{"Vitrelle.CleraSlider", "SliderShape", Variant::Long(1)},
                      WriteCase{"Vitrelle.CleraRadio", "Value", Variant::Boolean(true), 0, 1},
                      WriteCase{"Vitrelle.CleraRadio", "Caption", Variant::String("Second")},
                      WriteCase{"Vitrelle.CleraRadio", "Alignment", Variant::Long(1)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- Failures, references, the type test ----------------------------------------------

TEST_F(LateBindingByIdTest, WrongIdentifiersAndArgumentsFailWithTheStandardCodes) {
  host::UserControl& check = Place("Vitrelle.CleraCheck", "Check1");
  host::Object& ext = *check.Extender();
  const host::DispId refresh = Published("CleraCheck", "Refresh").dispid;
  const host::DispId font = Published("CleraCheck", "Font").dispid;
  const host::DispId icon = Published("CleraCheck", "MouseIcon").dispid;
  const host::DispId hwnd = Published("CleraCheck", "hwnd").dispid;
  // One argument for Refresh, which takes none: the same identifier must fail with this and
  // succeed with `none`.
  host::DispParams one_arg{{Variant::Integer(1)}, {}};
  host::DispParams none;
  EXPECT_EQ(ext.Invoke(host::PropertyDispId(99), host::kDispatchPropertyGet, none, nullptr, nullptr,
                       nullptr),
            platform::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ext.Invoke(refresh, host::kDispatchMethod, one_arg, nullptr, nullptr, nullptr),
            platform::DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(ext.Invoke(refresh, host::kDispatchMethod, none, nullptr, nullptr, nullptr),
            platform::S_OK);
  // hwnd can be read but not written, and a put to it answers as if the member did not exist.
  EXPECT_EQ(PutById(ext, hwnd, Variant::Long(1)), platform::DISP_E_MEMBERNOTFOUND);
  // Kept in a reference of its own, so that the last check can compare addresses.
  const host::StdFontRef other = host::StdFont::Create();
  const Variant font_value = Variant::Object(host::ObjectRef(other));
  // Font is written by reference, and a Font is no Picture.
  EXPECT_EQ(PutById(ext, font, font_value), platform::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(PutById(ext, icon, font_value, host::kDispatchPropertyPutRef),
            platform::DISP_E_TYPEMISMATCH);
  // Fatal, since the check below means something only if the write took place.
  ASSERT_EQ(PutById(ext, font, font_value, host::kDispatchPropertyPutRef), platform::S_OK);
  // Compares pointers, not font attributes: writing by reference must store this very object, not
  // a copy.
  EXPECT_EQ(ext.Get("Font").ToObject().get(), other.get());
}

TEST_F(LateBindingByIdTest, TheStandardAboutBoxIdentifierShowsTheAboutBoxOfEveryClass) {
  for (const LibraryClass& c : LibraryClasses()) {
    host::UserControl& control = Place(c.prog_id, std::string(c.prog_id.substr(9)) + "1");
    SCOPED_TRACE(control.ClassName());
    // Upper case on purpose: names bind in any case here too.
    const std::vector<std::string_view> name{"DISPLAYABOUTBOX"};
    std::vector<host::DispId> id(1);
    ASSERT_EQ(control.Extender()->GetIDsOfNames(name, id), platform::S_OK);
    EXPECT_EQ(id[0], host::DISPID_ABOUTBOX);
    // The records pile up over the classes in this loop, so each pass checks for one more than
    // before rather than for a fixed count.
    const std::size_t shown = app().modal().Records().size();
    host::DispParams none;
    // Answered OK by the headless responder, the box closes and Invoke returns.
    ASSERT_EQ(
        control.Extender()->Invoke(-552, host::kDispatchMethod, none, nullptr, nullptr, nullptr),
        platform::S_OK);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_EQ(app().modal().Records().size(), shown + 1);
    EXPECT_EQ(app().modal().Records().back().kind, host::ModalKind::kForm);
    EXPECT_EQ(app().modal().Records().back().text, "frmAbout");
  }
}

TEST_F(LateBindingByIdTest, ScrollingIsLeftOutOfABrowsersListYetReadsByIdentifier) {
  host::UserControl& slider = Place("Vitrelle.CleraSlider", "Slider1");
  std::vector<std::string> browsed;
  for (const MemberDesc& m : PublishedDescription().FindInterface("_CleraSlider")->members) {
    if (m.kind == MemberKind::kProperty && !m.non_browsable && !m.hidden) browsed.push_back(m.name);
  }
  EXPECT_EQ(std::find(browsed.begin(), browsed.end(), "Scrolling"), browsed.end());
  // Guards the check above, which an empty list would also pass: an ordinary property must still
  // be listed.
  EXPECT_NE(std::find(browsed.begin(), browsed.end(), "SliderColor"), browsed.end());
  const host::DispId scrolling = Published("CleraSlider", "Scrolling").dispid;
  // Written out as a number so that a changed identifier fails here; comparing the description
  // with itself would not show it.
  EXPECT_EQ(scrolling, 0x68030003);
  // Starts as a String, so that a read which succeeds without storing anything fails the type
  // check.
  Variant value = Variant::String("unread");
  ASSERT_EQ(GetById(*slider.Extender(), scrolling, &value), platform::S_OK);
  EXPECT_EQ(value.Type(), host::VarType::kBoolean);
  EXPECT_FALSE(value.ToBool());
  EXPECT_EQ(PutById(*slider.Extender(), scrolling, Variant::Boolean(true)),
            platform::DISP_E_MEMBERNOTFOUND);
}

TEST_F(LateBindingByIdTest, EachControlAnswersItsOwnInterfaceOnly) {
  // Every control is placed before the first query, so each is tested against the interfaces of
  // all classes, its own included. They are named by the count so far: Control0, Control1 and so
  // on.
  std::vector<host::UserControl*> controls;
  for (const LibraryClass& c : LibraryClasses())
    controls.push_back(&Place(c.prog_id, "Control" + std::to_string(controls.size())));
  for (host::UserControl* control : controls) {
    for (const LibraryClass& c : LibraryClasses()) {
      const platform::IID& iid = c.members().DefaultInterface();
      // Compares addresses, which relies on all controls of a class sharing one member table.
      const bool own = &control->Members() == &c.members();
      for (host::Object* on : {static_cast<host::Object*>(control),
                               static_cast<host::Object*>(control->Extender().get())}) {
        // Reset for each query, so that a pointer left from an earlier success cannot hide a
        // failure.
        void* out = nullptr;
        EXPECT_EQ(on->QueryInterface(iid, &out), own ? platform::S_OK : platform::E_NOINTERFACE)
            << control->ClassName() << " asked for _" << c.members().ClassName();
        EXPECT_EQ(out != nullptr, own);
        // A successful QueryInterface hands over a reference, which must be given back or the
        // object would outlive the test.
        if (out) static_cast<host::Object*>(out)->Release();
      }
    }
  }
  // The form and the intrinsic frame are no CleraFrame either.
  void* out = nullptr;
  EXPECT_EQ(form().QueryInterface(core::kIidCleraFrame, &out), platform::E_NOINTERFACE);
}

}  // namespace
}  // namespace vitrelle::typelib
