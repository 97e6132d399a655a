// A control written on CleraControl states only its own parts and gets the
// rest: Panel, a transparent panel with one caption, declares its caption
// label, its Caption row, its published order and its saved order, and
// from the base it captures on activation, saves and loads its properties,
// binds late by name and by the identifiers its indices give, and forwards
// its caption's events. A forwarded event that either side does not publish
// stops the control being built.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CycleProbe.h"
#include "core/CleraControl.h"
#include "core/PublishedInterface.h"
#include "host/controls/Label.h"
#include "host/runtime/HostError.h"
#include "host/runtime/PropertyBag.h"

namespace vitrelle::core::cycle_test {
namespace {

using host::Variant;

constexpr platform::GUID kIidPanel = {
    0x7E57A000, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};
constexpr platform::GUID kIidPanelEvents = {
    0x7E57A000, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02}};

// A minimal control built on CleraControl. The constructor only stores the event names and hands
// its row to the base; the label appears when CreateConstituents runs. Caption, SetCaption and
// ApplyBackStyle use the label pointer unchecked, so they must not be called before then.
class Panel : public CleraControl {
 public:
  // forwarded: the caption's events the panel raises as its own.
  static platform::Ref<Panel> Make(std::vector<std::string_view> forwarded = {"Click",
                                                                              "MouseDown"}) {
    return platform::Ref<Panel>::Adopt(new Panel(std::move(forwarded)));
  }

  static const host::MemberTable& PublishedMembers() {
    // Built once, on the first call, and shared by all panels. The numbers are the indices that
    // late binding turns into identifiers: 6 is Caption, 1 the window handle, 9 Refresh, so
    // renumbering an entry changes what a caller by identifier reaches. Click and MouseDown are
    // the events the panel publishes, and a forwarded event must be among them.
    static const host::MemberTable table = PublishedInterface(
        "Panel", kIidPanel, kIidPanelEvents, {SharedEvent::kClick, SharedEvent::kMouseDown},
        PropertyAt<6>(Rows().caption), PropertyAt<5>(SharedProperty::kBackStyle),
        PropertyAt<4>(SharedProperty::kBackColor), PropertyAt<3>(SharedProperty::kEnabled),
        PropertyAt<2>(SharedProperty::kMousePointer), PropertyAt<1>(SharedProperty::kHwnd),
        MethodAt<9>(SharedMethod::kRefresh));
    return table;
  }
  const host::MemberTable& Members() const override { return PublishedMembers(); }

  const std::string& Caption() const { return lbl_caption_->Caption(); }
  void SetCaption(const std::string& caption) {
    // The label is written before the notification, so a listener that reads Caption back gets the
    // new text. The old text is not compared, so setting the same caption notifies again.
    lbl_caption_->SetCaption(caption);
    PropertyChanged("Caption");
  }
  host::Label* lblCaption() const { return lbl_caption_; }

  void InitProperties() override {
    // The default caption is the container's display name, the same value the saved row uses as
    // its default, so an untouched caption is not written to the bag.
    SetCaption(Ambient().DisplayName());
    InitSharedProperties();
  }

 protected:
  void CreateConstituents() override {
    // The label comes first because both steps below need its address. The pointer is kept without
    // owning the label.
    lbl_caption_ = &AddConstituent<host::Label>(
        "lblCaption", Placement{.left = 90, .top = 60, .width = 600, .height = 195},
        [](host::Label& label) { label.SetBackStyle(0); });
    UseLook({
        .caption = lbl_caption_,
        .glyph = nullptr,
        .pointer_on = PointerOn::kSurface,
        .surface_enabled = SurfaceEnabled::kAlways,
        .relayout = {},
        .relayout_on = 0,
        .after_enabled = {},
    });
    // Forwarding needs the label, so the names wait in forwarded_ until this point. This is why a
    // bad name shows up when the panel is added to a form and not in Make.
    for (std::string_view event : forwarded_) ForwardEvents(*lbl_caption_, {event});
  }
  // The caption's background follows BackStyle (16 bits, as the label takes it).
  void ApplyBackStyle(BackStyleConstants style) override {
    // The style is widened to 64 bits and then narrowed to the 16 bits the label takes, whose
    // largest value is 32767.
    lbl_caption_->SetBackStyle(host::NarrowToInteger(static_cast<std::int64_t>(style)));
  }
  const SavedOrder& SavedProperties() const override {
    // WriteProperties puts its keys in the bag in this order, which is not the order of the
    // published indices. Changing it changes the layout of what is saved.
    static const SavedOrder order{SharedProperty::kBackStyle, Rows().caption,
                                  SharedProperty::kBackColor, SharedProperty::kEnabled,
                                  SharedProperty::kMousePointer};
    return order;
  }

 private:
  struct OwnRows {
    // One row serves both the member table and the saved order, so name, type, accessors and
    // default are stated once. The default is a function of the control because the display name
    // differs from panel to panel.
    PropertyRow caption = Property<Panel>("Caption", host::StringType(), &Panel::Caption,
                                          &Panel::SetCaption, Saved("Caption", [](CleraControl& c) {
                                            return Variant::String(c.Ambient().DisplayName());
                                          }));
  };
  static const OwnRows& Rows() {
    // A local static exists by its first use, whether PublishedMembers or SavedProperties asks
    // first.
    static const OwnRows rows;
    return rows;
  }

  // Leaving Timer2 out of the row makes Timer2() return null, which the activation test checks.
  explicit Panel(std::vector<std::string_view> forwarded)
      : CleraControl(ControlRow{
            .refresh = {},
            .has_timer2 = false,
            .designed_width = 1500,
            .designed_height = 600,
        }),
        forwarded_(std::move(forwarded)) {}

  // Views do not own their characters, so the names must outlive the panel's use of them; the
  // string literals in these tests do.
  std::vector<std::string_view> forwarded_;
  host::Label* lbl_caption_ = nullptr;
};

class PanelTest : public RunModeTest {
 protected:
  // Placed as a form file places a control with saved properties.
  Panel& Load(const host::PropertyBag& bag, const std::string& name = "Panel1") {
    platform::Ref<Panel> panel = Panel::Make();
    // The order matters: the panel is named and put on the form before it reads its properties,
    // because the caption's default and the parent's Activate both come from its surroundings.
    // Event logging starts last, so the log leaves out whatever loading raised.
    panel->SetName(name);
    host::Object& listed = form().AddControl(panel);
    // ReadProperties takes a bag it may change, while the caller's is const.
    host::PropertyBag copy = bag;
    panel->ReadProperties(copy);
    panel->Move(600, 450, 1500, 600);
    host::testing::LogEvents(listed, name, log());
    return *panel;
  }
  static host::Object& Ext(Panel& panel) { return *panel.Extender(); }
};

TEST_F(PanelTest, CapturesWhatLiesBeneathOnActivationAndFromTimer1) {
  Panel& panel = Load({});
  EXPECT_EQ(panel.Timer2(), nullptr) << "the row leaves Timer2 out";
  form().Show();
  DoEvents();
  EXPECT_TRUE(panel.Cycle().IsTransparent());
  EXPECT_TRUE(ShowsBackground(panel.Picture().get(), panel));
  ASSERT_NE(panel.Timer1(), nullptr);
  EXPECT_TRUE(panel.Timer1()->Enabled());
  // Dropping the first picture proves that the one found after the delay came from Timer1 and not
  // from the activation.
  panel.SetPicture(nullptr);
  Advance(RefreshCycle::kDelayedRefreshMs);
  EXPECT_FALSE(panel.Timer1()->Enabled());
  EXPECT_TRUE(ShowsBackground(panel.Picture().get(), panel));
}

TEST_F(PanelTest, SavesItsOrderWithoutDefaultsAndLoadsItBack) {
  Panel& panel = Load({});
  EXPECT_TRUE(Ext(panel).Get("BackStyle").ToLong() == kTransparent);
  host::PropertyBag defaults;
  panel.WriteProperties(defaults);
  EXPECT_TRUE(defaults.entries().empty()) << "every value equals its default";

  // The five values are set in exactly the reverse of the saved order, so the key order checked
  // below cannot come from the order of the writes.
  Ext(panel).Set("MousePointer", Variant::Long(11));
  Ext(panel).Set("Enabled", Variant::Boolean(false));
  Ext(panel).Set("BackColor", Variant::Long(0x00336699));
  Ext(panel).Set("Caption", Variant::String("Sun"));
  Ext(panel).Set("BackStyle", Variant::Long(kOpaque));
  host::PropertyBag bag;
  panel.WriteProperties(bag);
  std::vector<std::string> keys;
  for (const auto& [key, value] : bag.entries()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"BackStyle", "Caption", "BackColor", "Enabled",
                                            "MousePointer"}));

  Panel& loaded = Load(bag, "Panel2");
  EXPECT_EQ(loaded.BackStyleProperty(), kOpaque);
  EXPECT_EQ(loaded.lblCaption()->Caption(), "Sun");
  EXPECT_EQ(loaded.lblCaption()->BackStyle(), 1) << "the write's side effects ran";
  EXPECT_EQ(Ext(loaded).Get("BackColor").ToLong(), 0x00336699);
  EXPECT_EQ(loaded.BackColor(), 0x00336699u);
  EXPECT_FALSE(Ext(loaded).Get("Enabled").ToBool());
  EXPECT_EQ(loaded.MousePointer(), 11) << "the pointer lives on the surface";
  EXPECT_EQ(loaded.Cycle().MyParent(), &form()) << "attached at the end of loading";
}

TEST_F(PanelTest, BindsByNameAndByTheIdentifiersItsIndicesGive) {
  Panel& panel = Load({});
  form().Show();
  DoEvents();
  host::Object& ext = Ext(panel);
  // Identifier 6 is Caption's index in PublishedMembers. Reading it back as "caption" also shows
  // that names are matched without regard to case.
  ext.SetById(host::PropertyDispId(6), Variant::String("By id"));
  EXPECT_EQ(ext.Get("caption").ToString(), "By id");
  EXPECT_EQ(panel.PropertyChanges().back(), "Caption");
  EXPECT_EQ(ext.GetById(host::PropertyDispId(1)).ToLong(), static_cast<int>(panel.hWnd()));
  EXPECT_EQ(panel.Members().Find("Refresh")->dispid, host::MethodDispId(9));

  // With no picture left, the background can only be there again if Refresh captures it.
  panel.SetPicture(nullptr);
  ext.CallById(host::MethodDispId(9));
  EXPECT_TRUE(ShowsBackground(panel.Picture().get(), panel)) << "Refresh runs the cycle";

  // A refused write changes nothing and notifies nothing.
  panel.ClearPropertyChanges();
  try {
    // 70000 is beyond the 16-bit maximum of 32767.
    ext.Set("BackStyle", Variant::Long(70000));
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrOverflow);
  }
  EXPECT_EQ(panel.BackStyleProperty(), kTransparent);
  EXPECT_TRUE(panel.PropertyChanges().empty());
}

TEST_F(PanelTest, ForwardsItsCaptionsEvents) {
  Panel& panel = Load({});
  form().Show();
  DoEvents();
  const platform::Rect r = panel.PixelRect();
  // At 96 dpi a pixel is 15 twips, so the label covers x from 6 to 46 and y from 4 to 17 inside
  // the panel; the point (10, 6) falls on it.
  Click(r.left + 10, r.top + 6);  // on the caption
  EXPECT_EQ(log().About("Panel1.Click"), std::vector<std::string>{"Panel1.Click"});
  EXPECT_EQ(log().About("Panel1.MouseDown").size(), 1u);
}

// Something still holds the panel after it has left its form: the form's
// Activate reaches it no more (its cycle would start a Timer1 that went with
// its constituents), and nothing captures.
TEST_F(PanelTest, APanelTakenOffItsFormWhileHeldHearsTheFormNoMore) {
  Panel& panel = Load({});
  form().Show();
  DoEvents();
  const platform::Ref<Panel> held(&panel);
  // Holding the picture keeps its address from being reused, so the pointer comparison at the end
  // is reliable.
  const host::StdPictureRef picture = panel.Picture();
  form().RemoveControl(panel);
  EXPECT_EQ(panel.Cycle().MyParent(), nullptr);
  EXPECT_EQ(panel.Cycle().Timer1(), nullptr);
  // Deactivating first makes the next call a fresh activation, and the wait of twice the delay
  // leaves room for a Timer1 to fire.
  app().Deactivate(form());
  app().Activate(form());
  Advance(RefreshCycle::kDelayedRefreshMs * 2);
  EXPECT_EQ(panel.Picture().get(), picture.get());
}

TEST_F(PanelTest, AForwardedEventEitherSideLacksStopsTheBuild) {
  for (const std::vector<std::string_view>& bad :
       {std::vector<std::string_view>{"Click", "Clik"},  // not an event of the label
        std::vector<std::string_view>{"Change"}}) {      // the label's, not the panel's
    // The offending name is the last in both lists, so the trace tells which case failed.
    SCOPED_TRACE(std::string(bad.back()));
    // Make stays outside the expectation: building the object must succeed, and the error must
    // come from AddControl.
    platform::Ref<Panel> panel = Panel::Make(bad);
    panel->SetName("Bad");
    EXPECT_THROW(form().AddControl(panel), std::logic_error);
  }
}

}  // namespace
}  // namespace vitrelle::core::cycle_test
