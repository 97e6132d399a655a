/*
 * Checks the shared, reference-counted font object: its setters, its change listeners and how it
 * is counted on a desktop. A setter first refuses bad input, then stores the value, and only then
 * calls the listeners, in the order they were added; setting an equal value calls nobody. Bold and
 * weight are two views of one property and are kept in step both by the setters and on creation.
 * Listeners may change the list, or drop a reference to the font, while they are being called. A
 * desktop has to exist before a font is made, since the font is counted there until its last
 * reference goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Font.h"

namespace vitrelle::platform {
namespace {

class FontTest : public ::testing::Test {
 protected:
  // Must be declared before font_: members are built in this order and destroyed in reverse, so
  // the desktop is there when the font is made and outlives it.
  Desktop desktop_;
  FontRef font_ = Font::Create();
};

TEST_F(FontTest, DefaultsToTheStandardDialogFont) {
  EXPECT_EQ(font_->Name(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(font_->Size(), 8.25);
  EXPECT_FALSE(font_->Bold());
  EXPECT_EQ(font_->Weight(), 400);
  EXPECT_FALSE(font_->Italic() || font_->Underline() || font_->Strikethrough());
}

// Each setter, a value it changes to, and how to read it back.
struct SetterCase {
  const char* name;
  std::function<void(Font&)> set;
  std::function<bool(const Font&)> took;
};

// Each value has to differ from the default of a new font, or the setter would see no change and
// notify nobody.
const SetterCase kSetters[] = {
    {"name", [](Font& f) { f.SetName("Arial"); },
     [](const Font& f) { return f.Name() == "Arial"; }},
    {"size", [](Font& f) { f.SetSize(12); }, [](const Font& f) { return f.Size() == 12; }},
    {"bold", [](Font& f) { f.SetBold(true); }, [](const Font& f) { return f.Bold(); }},
    {"italic", [](Font& f) { f.SetItalic(true); }, [](const Font& f) { return f.Italic(); }},
    {"underline", [](Font& f) { f.SetUnderline(true); },
     [](const Font& f) { return f.Underline(); }},
    {"strikethrough", [](Font& f) { f.SetStrikethrough(true); },
     [](const Font& f) { return f.Strikethrough(); }},
    {"weight", [](Font& f) { f.SetWeight(300); }, [](const Font& f) { return f.Weight() == 300; }},
    {"charset", [](Font& f) { f.SetCharset(2); }, [](const Font& f) { return f.Charset() == 2; }},
};

TEST_F(FontTest, EveryChangeIsSeenByEveryHolderAndNotifiedOnce) {
  for (const SetterCase& c : kSetters) {
    FontRef font = Font::Create();
    // A second reference to the same font, not a copy, so a change made through one must be
    // readable through the other.
    FontRef other_holder = font;
    int notified = 0;
    bool seen_after_change = false;
    font->AddListener([&] {
      ++notified;
      // Read inside the listener to prove that the new value is already stored when listeners run.
      seen_after_change = c.took(*other_holder);
    });
    c.set(*font);
    EXPECT_TRUE(c.took(*other_holder)) << c.name;
    EXPECT_EQ(notified, 1) << c.name;
    EXPECT_TRUE(seen_after_change) << c.name << ": listeners run after the change";
    c.set(*font);  // the same value again is no change
    EXPECT_EQ(notified, 1) << c.name;
  }
}

struct WeightCase {
  std::function<void(Font&)> act;
  bool bold;
  int weight;
};

// A font is bold exactly when its weight is 600 or more, hence the pair 599 and 600. SetBold(true)
// on a regular font gives 700, and SetBold(false) on a bold one gives 400 whatever the weight was
// before: 900 becomes 400.
TEST_F(FontTest, BoldAndWeightStayConsistent) {
  const WeightCase cases[] = {
      {[](Font& f) { f.SetBold(true); }, true, 700},
      {[](Font& f) {
         f.SetBold(true);
         f.SetBold(false);
       },
       false, 400},
      {[](Font& f) { f.SetWeight(600); }, true, 600},
      {[](Font& f) { f.SetWeight(900); }, true, 900},
      {[](Font& f) { f.SetWeight(599); }, false, 599},
      {[](Font& f) {
         f.SetWeight(800);
         f.SetWeight(100);
       },
       false, 100},
      {[](Font& f) {
         f.SetWeight(900);
         f.SetBold(false);
       },
       false, 400},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    FontRef font = Font::Create();
    cases[i].act(*font);
    EXPECT_EQ(font->Bold(), cases[i].bold) << i;
    EXPECT_EQ(font->Weight(), cases[i].weight) << i;
    EXPECT_EQ(font->desc().bold, font->desc().weight >= 600) << i;
  }
}

// A weight that contradicts the bold flag is replaced by the flag's usual one, 700 or 400. One
// that agrees is kept, as 800 is with bold set.
TEST_F(FontTest, CreateMakesAnInconsistentDescriptionConsistent) {
  FontDesc bold_only;
  bold_only.bold = true;
  EXPECT_EQ(Font::Create(bold_only)->Weight(), 700);
  FontDesc heavy_only;
  heavy_only.weight = 800;
  EXPECT_EQ(Font::Create(heavy_only)->Weight(), 400) << "the bold flag decides";
  FontDesc both;
  both.bold = true;
  both.weight = 800;
  EXPECT_EQ(Font::Create(both)->Weight(), 800);
}

TEST_F(FontTest, RefusesBadNamesAndSizesAndKeepsTheOldValue) {
  EXPECT_THROW(font_->SetName(""), std::invalid_argument);
  EXPECT_THROW(font_->SetSize(-1), std::invalid_argument);
  // NaN compares false with every number, so a check for sizes below zero would not catch it by
  // itself.
  EXPECT_THROW(font_->SetSize(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  EXPECT_EQ(font_->Name(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(font_->Size(), 8.25);
  font_->SetSize(0);  // kept; the renderer draws it at its smallest size
  EXPECT_DOUBLE_EQ(font_->Size(), 0);
  FontDesc nameless;
  nameless.name = "";
  // Creation applies the same rule as SetName, so a font cannot start out without a name either.
  EXPECT_THROW(Font::Create(nameless), std::invalid_argument);
}

TEST_F(FontTest, ListenersRunInRegistrationOrder) {
  std::vector<int> order;
  font_->AddListener([&] { order.push_back(1); });
  font_->AddListener([&] { order.push_back(2); });
  font_->AddListener([&] { order.push_back(3); });
  font_->SetItalic(true);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(FontTest, ListenersMayRemoveThemselvesOrOthersWhileNotified) {
  std::vector<std::string> calls;
  // Both ids are captured by reference, because AddListener returns them only after the lambdas
  // that use them have been made.
  int self = 0;
  int later = 0;
  // Captured by value: it must still be there after the listener removed itself.
  const std::string own_state = "self, still intact after removing itself";
  self = font_->AddListener([&, own_state] {
    font_->RemoveListener(self);
    calls.push_back(own_state);
  });
  font_->AddListener([&] {
    calls.push_back("remover");
    // This runs before the removed listener's turn, so that one must be skipped in the same round
    // while the one after it is still called.
    font_->RemoveListener(later);
  });
  later = font_->AddListener([&] { calls.push_back("later"); });
  font_->AddListener([&] { calls.push_back("last"); });
  font_->SetBold(true);
  EXPECT_EQ(calls, (std::vector<std::string>{own_state, "remover", "last"}));
  calls.clear();
  // The second change shows that the removals last beyond the round in which they were made.
  font_->SetBold(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last"}));
}

TEST_F(FontTest, ListenerAddedDuringNotificationWaitsForTheNextChange) {
  int added_calls = 0;
  bool added = false;
  font_->AddListener([&] {
    // Keeps the outer listener from adding another one at each later change.
    if (added) return;
    added = true;
    font_->AddListener([&] { ++added_calls; });
  });
  font_->SetSize(10);
  // The round covers only the listeners present when it began. Walking on to the end of the
  // growing list would have called the new one already.
  EXPECT_EQ(added_calls, 0);
  font_->SetSize(11);
  EXPECT_EQ(added_calls, 1);
}

TEST_F(FontTest, RemovedListenerIsNotCalled) {
  int calls = 0;
  const int id = font_->AddListener([&] { ++calls; });
  font_->RemoveListener(id);
  font_->RemoveListener(id);  // twice is harmless
  font_->SetUnderline(true);
  EXPECT_EQ(calls, 0);
}

TEST_F(FontTest, ListenerMayReleaseTheLastOtherReference) {
  // Detach hands over the reference without releasing it, so the Release in the first listener
  // drops the last one held outside the font.
  Font* raw = Font::Create().Detach();  // one reference, owned here
  std::vector<int> calls;
  raw->AddListener([&] {
    calls.push_back(1);
    raw->Release();
  });
  raw->AddListener([&] { calls.push_back(2); });
  // The font must hold a reference to itself while it notifies, or it would be destroyed before
  // the second listener's turn. After this call raw points to a destroyed font and must not be
  // used.
  raw->SetItalic(true);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(desktop_.Counts().fonts, 1) << "only font_ is left";
}

TEST_F(FontTest, CloneIsIndependent) {
  font_->SetName("Arial");
  int notified = 0;
  font_->AddListener([&] { ++notified; });
  FontRef copy = font_->Clone();
  EXPECT_EQ(copy->desc(), font_->desc());
  copy->SetSize(20);
  EXPECT_DOUBLE_EQ(font_->Size(), 8.25);
  // Had Clone copied the listeners too, the copy's SetSize would have raised this to 1.
  EXPECT_EQ(notified, 0);
}

TEST_F(FontTest, FontsCountThemselvesOnTheirDesktop) {
  const int before = desktop_.Counts().fonts;
  {
    FontRef a = Font::Create();
    FontRef b = a->Clone();
    // Another reference to a font already counted, so the total rises by 2 and not by 3.
    FontRef shared = a;
    EXPECT_EQ(desktop_.Counts().fonts, before + 2);
  }
  EXPECT_EQ(desktop_.Counts().fonts, before);
}

TEST_F(FontTest, AFontCountsOnTheDesktopItWasMadeOn) {
  FontRef made_here = Font::Create();
  const int here = desktop_.Counts().fonts;
  {
    Desktop other;  // current while it lives
    // The last reference goes while the other desktop is current. The font must still be taken off
    // desktop_, whose count falls from 2 to 1; using the current desktop would take the other's
    // count below zero.
    made_here = nullptr;
    EXPECT_EQ(other.Counts().fonts, 0);
  }
  EXPECT_EQ(desktop_.Counts().fonts, here - 1);
}

}  // namespace
}  // namespace vitrelle::platform
