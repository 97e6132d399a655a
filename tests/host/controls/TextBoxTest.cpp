// TextBox: typing, Backspace and Delete, caret movement and selection by
// keys and mouse, the selection properties, MaxLength and Locked, Change, and
// what the box shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/controls/TextBox.h"
#include "host/forms/Focus.h"
#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

// Keys reach the box because the constructor gives it the focus. The log is connected before that,
// so it may hold more than a test's own events; the tests that read it therefore filter by event
// name.
class TextBoxTest : public testing::HostTest {
 protected:
  // Text1 at (10, 10), 160 x 21 pixels.
  TextBoxTest() : text_(platform::Ref<TextBox>::Adopt(new TextBox())) {
    text_->SetName("Text1");
    testing::Place(form(), text_, 150, 150, 2400, 315);
    testing::LogEvents(*text_, "Text1", log_);
    text_->SetFocus();
    DoEvents();
  }
  TextBox& text() { return *text_; }

  // Runs key strokes written as words: "type:abc", "Left", "Shift+Home",
  // "Ctrl+Shift+Left", "Back", "Delete", "End".
  void Keys(const std::vector<std::string>& strokes) {
    for (const std::string& stroke : strokes) {
      // True only for a stroke that begins with "type:". The rest is typed as it stands, so a '+'
      // in it is not read as a modifier.
      if (stroke.rfind("type:", 0) == 0) {
        Type(stroke.substr(5));
        continue;
      }
      std::int16_t shift = 0;
      std::string name = stroke;
      // Takes one modifier off the front in each pass: "Ctrl+Shift+Left" becomes "Shift+Left",
      // then "Left", with both masks set. A modifier other than Shift or Ctrl adds nothing and is
      // not reported.
      for (std::size_t plus; (plus = name.find('+')) != std::string::npos;) {
        std::string mod = name.substr(0, plus);
        shift |= mod == "Shift" ? kShiftMask : mod == "Ctrl" ? kCtrlMask : 0;
        name = name.substr(plus + 1);
      }
      if (name == "Back") {
        // Backspace also passes its character, 8; the keys below pass a key code only.
        Key(vk::kBack, shift, 8);
      } else {
        std::int16_t code = name == "Left"     ? vk::kLeft
                            : name == "Right"  ? vk::kRight
                            : name == "Home"   ? vk::kHome
                            : name == "End"    ? vk::kEnd
                            : name == "Delete" ? vk::kDelete
                                               : 0;
        // A failed ASSERT leaves only this helper; the calling test goes on with the strokes that
        // were run.
        ASSERT_NE(code, 0) << stroke;
        Key(code, shift);
      }
    }
  }
  int TextWidth(const std::string& s) {
    // Measures in the default font, which matches the box only as long as a test leaves the box's
    // font alone.
    return desktop().text().Measure(platform::FontDesc{}, s).width;
  }

  platform::Ref<TextBox> text_;
  testing::EventLog log_;
};

TEST_F(TextBoxTest, KeysEditAtTheCaretAndMoveTheSelection) {
  struct Case {
    const char* start;
    std::vector<std::string> keys;
    const char* text;
    int sel_start;
    int sel_length;
  };
  // The strokes count on SetText putting the caret at 0, even when the text stays the same: the
  // case that deletes "c" from "abcdef" follows one that left that very text with the caret at 6.
  // SelStart is the lower end of the selection, so two Shift+Left from the end give 4 and 2. In
  // "hello big world" the words start at 0, 6 and 10, which is where the Ctrl moves stop.
  const Case cases[] = {
      {"", {"type:abc"}, "abc", 3, 0},
      {"abc", {"End", "Back"}, "ab", 2, 0},
      {"abc", {"Home", "Back"}, "abc", 0, 0},
      {"abc", {"Delete"}, "bc", 0, 0},
      {"abc", {"End", "Delete"}, "abc", 3, 0},
      {"abcdef", {"Right", "Shift+Right", "Shift+Right", "type:X"}, "aXdef", 2, 0},
      {"abcdef", {"End", "Shift+Left", "Shift+Left"}, "abcdef", 4, 2},
      {"abcdef", {"End", "Shift+Home", "Back"}, "", 0, 0},
      {"abcdef", {"Shift+End", "Left"}, "abcdef", 0, 0},
      {"abcdef", {"Shift+End", "Right"}, "abcdef", 6, 0},
      {"abcdef", {"Right", "Right", "Shift+Right", "Delete"}, "abdef", 2, 0},
      {"hello big world", {"End", "Ctrl+Shift+Left"}, "hello big world", 10, 5},
      {"hello big world", {"Ctrl+Right", "Ctrl+Right"}, "hello big world", 10, 0},
      {"hello big world", {"End", "Ctrl+Left", "Ctrl+Left", "Back"}, "hellobig world", 5, 0},
  };
  for (const Case& c : cases) {
    text().SetText(c.start);
    Keys(c.keys);
    std::ostringstream what;
    for (const std::string& k : c.keys) what << k << " ";
    EXPECT_EQ(text().Text(), c.text) << c.start << ": " << what.str();
    EXPECT_EQ(text().SelStart(), c.sel_start) << c.start << ": " << what.str();
    EXPECT_EQ(text().SelLength(), c.sel_length) << c.start << ": " << what.str();
  }
}

TEST_F(TextBoxTest, ChangeFollowsEveryChangeOfTheText) {
  Type("ab");
  Key(vk::kBack, 0, 8);
  // Backspace has already turned "ab" into "a", so this writes the text the box holds. The four
  // expected events are the two letters, the Backspace and "xyz".
  text().SetText("a");  // no change
  text().SetText("xyz");
  Key(vk::kLeft);  // no change
  EXPECT_EQ(log_.About("Text1.Change"), (std::vector<std::string>{"Text1.Change", "Text1.Change",
                                                                  "Text1.Change", "Text1.Change"}));
  EXPECT_EQ(text().Text(), "xyz");
}

TEST_F(TextBoxTest, KeyPressHandlersCanCancelOrChangeTheCharacter) {
  text().Connect("KeyPress", [](EventArgs& args) {
    std::int16_t ch = args[0].ToInteger();
    // Tested first because 'x' also lies in the range below and would otherwise come out as 'X'. A
    // handler that sets the argument to 0 drops the character; another value replaces it, as 97 -
    // 32 = 65 turns 'a' into 'A'.
    if (ch == 'x')
      args[0] = Variant::Integer(0);
    else if (ch >= 'a' && ch <= 'z')
      args[0] = Variant::Integer(static_cast<std::int16_t>(ch - 32));
  });
  Type("axb");
  EXPECT_EQ(text().Text(), "AB");
}

TEST_F(TextBoxTest, MaxLengthRefusesWhatWouldMakeTheTextLonger) {
  text().SetMaxLength(3);
  Type("abcd");
  EXPECT_EQ(text().Text(), "abc");
  Keys({"Shift+Left", "type:z"});  // replacing a character keeps the length
  EXPECT_EQ(text().Text(), "abz");
  text().SetText("longer than three");  // code is not limited
  EXPECT_EQ(text().Text(), "longer than three");
}

TEST_F(TextBoxTest, LockedKeepsTheTextButMovesTheCaret) {
  text().SetText("abc");
  text().SetLocked(true);
  // "x", Back and Delete do nothing, but the caret still goes to 3, back to 0, and then selects
  // one character.
  Keys({"type:x", "End", "Back", "Home", "Delete", "Shift+Right"});
  EXPECT_EQ(text().Text(), "abc");
  EXPECT_EQ(text().SelStart(), 0);
  EXPECT_EQ(text().SelLength(), 1);
  EXPECT_TRUE(log_.About("Text1.Change").size() == 1);  // the SetText
}

TEST_F(TextBoxTest, SelectionPropertiesByCode) {
  text().SetText("abcd");
  text().Set("SelStart", Variant::Long(1));
  text().Set("SelLength", Variant::Long(2));
  EXPECT_EQ(text().Get("SelText").ToString(), "bc");
  // Replaces the selected "bc" and leaves the caret behind the new text, at 1 + 3 = 4.
  text().Set("SelText", Variant::String("XYZ"));
  EXPECT_EQ(text().Text(), "aXYZd");
  EXPECT_EQ(text().SelStart(), 4);
  EXPECT_EQ(text().SelLength(), 0);
  text().SetSelStart(99);  // beyond the end: clamps
  EXPECT_EQ(text().SelStart(), 5);
  text().SetSelStart(2);
  // The length is cut to what follows the start: 5 - 2 = 3. Too large a value is clamped, while a
  // negative one raises 380, as the loop below checks.
  text().SetSelLength(99);
  EXPECT_EQ(text().SelLength(), 3);
  for (const char* property : {"SelStart", "SelLength", "MaxLength"}) {
    try {
      text().Set(property, Variant::Long(-1));
      ADD_FAILURE() << property << " accepted -1";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << property;
    }
  }
}

TEST_F(TextBoxTest, TheMousePlacesTheCaretAndDragsASelection) {
  text().SetText("abcdef");
  // The text starts 3 pixels inside the box (2 of edge, 1 of margin).
  int x0 = 10 + 3;
  // One pixel past the boundary after "abc", so the nearest caret position is 3.
  Click(x0 + TextWidth("abc") + 1, 20);
  EXPECT_EQ(text().SelStart(), 3);
  // Lets time pass so that the press below is not taken as the second half of a double click.
  Advance(1000);
  Press(x0 + TextWidth("a"), 20);
  MoveTo(x0 + TextWidth("abcde"), 20);
  Release(x0 + TextWidth("abcde"), 20);
  // The drag runs from the boundary after "a" to the one after "abcde", positions 1 to 5.
  EXPECT_EQ(text().SelStart(), 1);
  EXPECT_EQ(text().SelLength(), 4);
  Advance(1000);
  Click(150, 20);  // right of the text
  EXPECT_EQ(text().SelStart(), 6);
}

TEST_F(TextBoxTest, ADoubleClickSelectsAWord) {
  text().SetText("one two three");
  int x0 = 10 + 3;
  // The point falls inside "two"; the selection must stop at the word and leave out the space
  // after it.
  DblClick(x0 + TextWidth("one tw"), 20);
  EXPECT_EQ(text().SelText(), "two");
}

TEST_F(TextBoxTest, TheBoxShowsTextInASunkenWell) {
  using platform::GetSysColor;
  const platform::COLORREF white = GetSysColor(platform::COLOR_WINDOW);
  text().SetText("");
  // The fixture focused the box, and a caret drawn at x 13 would break the scan for a plain white
  // row.
  app().focus().Clear(form());
  DoEvents();
  EXPECT_EQ(Pixel(10, 10), GetSysColor(platform::COLOR_BTNSHADOW));
  EXPECT_EQ(Pixel(11, 11), GetSysColor(platform::COLOR_3DDKSHADOW));
  // The box's last pixel: 10 + 160 - 1 and 10 + 21 - 1.
  EXPECT_EQ(Pixel(169, 30), GetSysColor(platform::COLOR_BTNHIGHLIGHT));
  for (int x = 13; x < 167; ++x) ASSERT_EQ(Pixel(x, 18), white) << x;

  text().SetFocus();
  Type("WW");
  int ink = 0;
  // Stops before the caret's column, so only the letters count as ink.
  for (int x = 13; x < 13 + TextWidth("WW"); ++x)
    for (int y = 13; y < 26; ++y) ink += Pixel(x, y) != white;
  EXPECT_GT(ink, 10);
  // The caret: an inverted column right after the text.
  EXPECT_EQ(Pixel(13 + TextWidth("WW"), 18), platform::RGB(0, 0, 0));
}

}  // namespace
}  // namespace vitrelle::host
