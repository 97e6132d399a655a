// Generated forms through the form file and back (RandomForm: every class,
// nesting, control arrays, pictures, fonts, random property values), each
// on a host of its own:
//   - the form as made saves to text G; G loads to a form whose every
//     property (the form's, and each control's that the generator sets,
//     its place, tab order and visibility) reads as on the form as made,
//     and that saves to the same G; what that load saved loads and saves
//     to G again;
//   - the forms loaded from the first and from the second save show the
//     same pixels, in design mode and in run mode (shown, active, its timers
//     run);
//   - every host gives back every object its forms made.
// The form as made is not compared with the form loaded by its pixels: a
// control placed new keeps its designer layout until its properties are
// read back (CleraRadio's caption stands 30 twips further right, its
// label keeps its own font), which the save and load are there to change.
#include <iostream>
#include <string>

#include "RandomForm.h"
#include "StressHost.h"
#include "StressRuns.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::stress {
namespace {

using Mode = host::Application::Mode;

constexpr int kRunMs = 400;  // past every control's Timer1 and Timer2

std::string Describe(const RandomForm& made) {
  std::string text;
  for (const std::string& line : made.Made()) text += "\n  " + line;
  return text;
}

// The value as a message shows it.
std::string Text(const host::Variant& v) {
  if (!v.IsObject() || v.IsNothing()) return v.ToString();
  const host::ObjectRef o = v.ToObject();
  if (auto* f = dynamic_cast<host::StdFont*>(o.get())) {
    return "Font " + f->Name() + " " + std::to_string(f->Size()) + (f->Bold() ? " bold" : "") +
           (f->Italic() ? " italic" : "") + (f->Underline() ? " underline" : "") +
           (f->Strikethrough() ? " strikethrough" : "");
  }
  if (auto* p = dynamic_cast<host::StdPicture*>(o.get())) {
    return "Picture " + std::to_string(p->WidthPixels()) + " x " +
           std::to_string(p->HeightPixels());
  }
  return o->ClassName();
}

// Every property the generator sets, and the entry's own (place, tab order,
// visibility, container), read on the control as made and on the control
// of the same name and index as loaded: fonts by their description,
// pictures by their pixels.
::testing::AssertionResult SameProperties(host::Form& made, host::Form& loaded) {
  std::vector<std::string> differ;
  auto compare = [&](const std::string& what, const host::Variant& a, const host::Variant& b) {
    if (!host::EqualsDefault(a, b)) differ.push_back(what + ": " + Text(a) + " / then " + Text(b));
  };
  for (const char* p : {"Caption", "ClientWidth", "ClientHeight", "BackColor", "Picture", "Font"}) {
    compare(std::string("form.") + p, made.Get(p), loaded.Get(p));
  }
  for (const host::ObjectRef& listed : made.Controls()) {
    host::Control* a = host::Form::ControlOf(listed.get());
    const std::string name =
        a->Name() + (a->Index() ? "(" + std::to_string(*a->Index()) + ")" : "");
    host::Control* b = host::Form::ControlOf(loaded.FindControl(a->Name(), a->Index()));
    if (!b) {
      differ.push_back(name + " is not on the loaded form");
      continue;
    }
    auto entry = [](host::Control& c) {
      return std::vector<std::int64_t>{c.Left(),     c.Top(),     c.Width(),  c.Height(),
                                       c.TabIndex(), c.TabStop(), c.Visible()};
    };
    if (entry(*a) != entry(*b)) differ.push_back(name + ": place, tab order or visibility");
    auto* in_a = dynamic_cast<host::Control*>(a->ContainerOf());
    auto* in_b = dynamic_cast<host::Control*>(b->ContainerOf());
    if ((in_a ? in_a->Name() : "") != (in_b ? in_b->Name() : "")) {
      differ.push_back(name + ": in another container");
    }
    for (const host::Member* m : a->Members().AllMembers()) {
      if (!RandomForm::Randomised(*m)) continue;
      host::Variant va, vb;
      try {
        va = a->Get(m->name);
        vb = b->Get(m->name);
      } catch (const host::HostError& e) {
        differ.push_back(name + "." + m->name + " cannot be read: " + e.what());
        continue;
      }
      compare(name + "." + m->name, va, vb);
    }
  }
  if (differ.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& d : differ) failure << "\n  " << d;
  return failure;
}

// The client area of the form once shown (and, in run mode, activated and
// run through its timers).
platform::Image Shown(StressHost& host, host::Form& form) {
  form.Show();
  host.app().DoEvents();
  if (host.app().mode() == Mode::kRun) {
    host.app().loop().AdvanceBy(kRunMs);
    host.app().DoEvents();
  }
  return platform::SnapshotClient(form.hWnd());
}

TEST(RoundTripTest, GeneratedFormsSaveToTheSameBytesAndShowTheSamePixels) {
  const std::vector<std::uint32_t> seeds = Seeds(1, 60, 4);
  PrintSeeds(seeds);
  std::int64_t controls = 0, writes = 0, refused = 0;
  for (std::uint32_t seed : seeds) {
    RandomForm made(Registry(), seed);
    SCOPED_TRACE(ReplayHint(seed));
    const int w = made.ScreenWidth(), h = made.ScreenHeight();
    std::string saves[3];
    {
      StressHost made_host(w, h, Mode::kDesign);
      host::Form& form = made.Build(made_host.app());
      saves[0] = SaveText(form);
      {
        StressHost host(w, h, Mode::kDesign);
        host::Form& loaded = host.Load(saves[0]);
        EXPECT_TRUE(SameProperties(form, loaded)) << "the form as made against as loaded";
        saves[1] = SaveText(loaded);
        EXPECT_EQ(host.CountsAfterTheApplication(), host.fresh()) << "the first load";
      }
      EXPECT_EQ(made_host.CountsAfterTheApplication(), made_host.fresh()) << "the form as made";
    }
    SCOPED_TRACE("the form:" + Describe(made));
    {
      StressHost host(w, h, Mode::kDesign);
      saves[2] = SaveText(host.Load(saves[1]));
      EXPECT_EQ(host.CountsAfterTheApplication(), host.fresh()) << "the second load";
    }
    platform::Image looks[2][2];  // [design, run][first, second save]
    EXPECT_TRUE(SameText(saves[0], saves[1])) << "the form as made against its first load";
    EXPECT_TRUE(SameText(saves[1], saves[2])) << "the first load against the second";
    for (Mode mode : {Mode::kDesign, Mode::kRun}) {
      const int m = mode == Mode::kRun ? 1 : 0;
      for (int i = 0; i < 2; ++i) {
        StressHost host(w, h, mode);
        looks[m][i] = Shown(host, host.Load(saves[i + 1]));
        EXPECT_EQ(host.CountsAfterTheApplication(), host.fresh()) << "showing save " << i + 1;
      }
      const std::string name = std::string(m ? "run-" : "design-") + std::to_string(seed);
      EXPECT_TRUE(SameImage(looks[m][0], looks[m][1], name))
          << "the two saves in " << (m ? "run" : "design") << " mode";
    }
    controls += static_cast<std::int64_t>(made.Made().size());
    writes += made.Writes();
    refused += made.Refused();
    if (HasFailure()) break;  // one seed's failure at a time
  }
  std::cout << "[ forms    ] " << controls << " controls, " << writes << " property writes, "
            << refused << " of them refused\n";
}

}  // namespace
}  // namespace vitrelle::stress
