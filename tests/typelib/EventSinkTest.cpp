// Events of the published classes by identifier: a sink connected to a
// control's connection point receives each event under the identifier its
// event interface publishes, from real input as from code, and what it
// writes into a by-reference argument reaches the control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check/CleraCheck.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/forms/InputEvents.h"
#include "host/runtime/ConnectionPoint.h"
#include "typelib/LibraryFixture.h"

namespace vitrelle::typelib {
namespace {

using host::DispId;
using host::DispParams;
using host::Variant;
using platform::HRESULT;

class RecordingSink : public host::Dispatch {
 public:
  static platform::Ref<RecordingSink> Make() {
    return platform::Ref<RecordingSink>::Adopt(new RecordingSink);
  }
  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DispId>) override {
    return platform::DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant*, host::ExcepInfo*,
                 unsigned*) override {
    EXPECT_EQ(flags, host::kDispatchMethod);
    ids.push_back(id);
    counts.push_back(params.args.size());
    if (on_event) on_event(id, params);
    return platform::S_OK;
  }
  std::vector<DispId> ids;
  std::vector<std::size_t> counts;
  std::function<void(DispId, DispParams&)> on_event;
};

class EventSinkTest : public ::testing::Test, public testing::LibraryFixture {
 protected:
  // Connects a sink to the control's connection point for its published
  // event interface.
  platform::Ref<RecordingSink> Connect(host::UserControl& control) {
    const ClassDesc* cls = PublishedDescription().FindClass(control.ClassName());
    const InterfaceDesc* events = PublishedDescription().FindInterface(cls->event_interface);
    platform::Ref<host::ConnectionPoint> point;
    EXPECT_EQ(control.FindConnectionPoint(events->iid, &point), platform::S_OK);
    platform::Ref<host::ConnectionPoint> through_extender;
    EXPECT_EQ(control.Extender()->FindConnectionPoint(events->iid, &through_extender),
              platform::S_OK);
    EXPECT_EQ(through_extender, point);
    platform::Ref<RecordingSink> sink = RecordingSink::Make();
    std::uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(sink, &cookie), platform::S_OK);
    return sink;
  }

  // The published identifier of an event of the class.
  static DispId EventId(const std::string& class_name, std::string_view event) {
    for (const MemberDesc& m : PublishedDescription().FindInterface("__" + class_name)->members) {
      if (m.name == event) return m.dispid;
    }
    ADD_FAILURE() << class_name << " publishes no event " << event;
    return host::DISPID_UNKNOWN;
  }
};

TEST_F(EventSinkTest, EveryPublishedEventReachesTheSinkUnderItsIdentifier) {
  for (const LibraryClass& c : LibraryClasses()) {
    host::UserControl& control = Place(c.prog_id, std::string(c.prog_id.substr(9)) + "1");
    platform::Ref<RecordingSink> sink = Connect(control);
    const InterfaceDesc* events = PublishedDescription().FindInterface("__" + control.ClassName());
    std::vector<DispId> want;
    std::vector<std::size_t> want_counts;
    for (const MemberDesc& e : events->members) {
      host::EventArgs args;
      for (const ParamDesc& p : e.params) args.push_back(Variant::Integer(1).ConvertTo(p.type.var));
      control.RaiseEvent(e.name, args);
      want.push_back(e.dispid);
      want_counts.push_back(e.params.size());
    }
    // Events the class does not publish, such as the extender's, stay away.
    control.RaiseEvent("GotFocus");
    EXPECT_EQ(sink->ids, want) << control.ClassName();
    EXPECT_EQ(sink->counts, want_counts) << control.ClassName();
  }
}

TEST_F(EventSinkTest, AClickOnTheCaptionReachesTheSinkAsTheFormSeesIt) {
  auto& check = dynamic_cast<check::CleraCheck&>(Place("Vitrelle.CleraCheck", "Check1"));
  platform::Ref<RecordingSink> sink = Connect(check);
  DoEvents();
  log().Clear();
  const platform::Rect caption = check.lblCaption()->PixelRect();
  const platform::Rect surface = check.PixelRect();
  Click(surface.left + caption.left + 2, surface.top + caption.top + 2);
  const std::vector<DispId> want{EventId("CleraCheck", "MouseDown"),
                                 EventId("CleraCheck", "MouseUp"), EventId("CleraCheck", "Click")};
  EXPECT_EQ(sink->ids, want);
  // The form's handlers saw the same, and the extender's GotFocus, which
  // the class does not publish and the sink does not get.
  EXPECT_EQ(log().lines(),
            (std::vector<std::string>{"Check1.GotFocus", "Check1.MouseDown 1 0 30 30",
                                      "Check1.MouseUp 1 0 30 30", "Check1.Click"}));
  EXPECT_EQ(check.Value(), 1);
}

TEST_F(EventSinkTest, WhatTheSinkWritesIntoAByReferenceArgumentReachesTheControl) {
  auto& check = dynamic_cast<check::CleraCheck&>(Place("Vitrelle.CleraCheck", "Check1"));
  platform::Ref<RecordingSink> sink = Connect(check);
  const DispId key_down = EventId("CleraCheck", "KeyDown");
  const DispId key_press = EventId("CleraCheck", "KeyPress");
  bool take_key_down = false;
  sink->on_event = [&](DispId id, DispParams& params) {
    // Arguments come last first: KeyDown(KeyCode, Shift) has KeyCode second.
    if (id == key_down && take_key_down) params.args[1] = Variant::Integer(0);
    if (id == key_press) params.args[0] = Variant::Integer(0);
  };
  // The box's own handler, connected after the control's, sees the key as
  // the sink left it.
  std::vector<std::int16_t> box_saw;
  check.Check1()->Connect("KeyPress",
                          [&](host::EventArgs& args) { box_saw.push_back(args[0].ToInteger()); });
  check.Check1()->SetFocus();
  DoEvents();
  Key(host::vk::kSpace, 0, ' ');
  EXPECT_EQ(box_saw, (std::vector<std::int16_t>{0}));
  EXPECT_EQ(check.Value(), 1);  // a KeyAscii of 0 leaves the toggle to the key
  take_key_down = true;
  Key(host::vk::kSpace, 0, ' ');
  EXPECT_EQ(check.Value(), 1);  // a KeyCode of 0: the box never sees the space
}

}  // namespace
}  // namespace vitrelle::typelib
