/*
 * Pins down the text of the trace, where each event, focus change, message box, value and error
 * becomes one line. The static line functions are checked first, since they only build strings;
 * then a Trace writing to a string stream shows that its methods put out the same kinds of lines,
 * each ended by a newline, in the order of the calls.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Trace.h"

namespace vitrelle::app {
namespace {

using host::Variant;

TEST(TraceTest, LinesReadAsTheTraceFormatSays) {
  struct Case {
    std::string line;
    const char* expected;
  };
  // Strings are put in quotes and a quote inside is doubled, so say "hi" becomes "say ""hi""".
  // Numbers appear in their shortest form: the Single 120 has no decimal point and 0.1f reads 0.1.
  // Booleans are True or False.
  const Case cases[] = {
      {Trace::EventLine("Check1", "Click", {}), "event Check1.Click"},
      {Trace::EventLine(
           "Check1", "MouseDown",
           {Variant::Integer(1), Variant::Integer(0), Variant::Single(120), Variant::Single(60)}),
       "event Check1.MouseDown 1 0 120 60"},
      {Trace::EventLine("Slider1", "Changed", {Variant::Long(100)}), "event Slider1.Changed 100"},
      {Trace::EventLine("Text1", "KeyPress", {Variant::Integer(97)}), "event Text1.KeyPress 97"},
      {Trace::EventLine("Radio1(2)", "Scroll", {Variant::Single(0.1f), Variant::Boolean(true)}),
       "event Radio1(2).Scroll 0.1 True"},
      {Trace::EventLine("Form1", "Note", {Variant::String("say \"hi\""), Variant::Nothing()}),
       "event Form1.Note \"say \"\"hi\"\"\" Nothing"},
      {Trace::FocusLine("Radio2"), "focus Radio2"},
      {Trace::MsgBoxLine(16, " CleraSlider",
                         "The Max property cannot be less than the Min property"),
       "msgbox 16 \" CleraSlider\" \"The Max property cannot be less than the Min property\""},
      {Trace::MsgBoxLine(0, "", "a \"quoted\" word"), "msgbox 0 \"\" \"a \"\"quoted\"\" word\""},
      {Trace::ValueLine("Slider1.Value", Variant::Integer(100)), "Slider1.Value = 100"},
      {Trace::ValueLine("Check1.Caption", Variant::String("On")), "Check1.Caption = \"On\""},
      {Trace::ValueLine("Check1.Enabled", Variant::Boolean(false)), "Check1.Enabled = False"},
      {Trace::ValueLine("Label1.FontSize", Variant::Single(8.25f)), "Label1.FontSize = 8.25"},
      {Trace::ErrorLine(6, "Overflow", "set Check1.MousePointer 70000", "demo.play:12"),
       "error 6 Overflow: set Check1.MousePointer 70000 (demo.play:12)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST(TraceTest, AnErrorLineCutsALongCommandAndKeepsItsPlace) {
  // The command has 16 + 200 + 1 = 217 bytes. The line keeps the first 80, which are the 16 up to
  // the opening quote and 64 of the x's, then gives the full length; the place after it is never
  // cut.
  const std::string command = "set Text1.Text \"" + std::string(200, 'x') + "\"";
  EXPECT_EQ(Trace::ErrorLine(13, "Type mismatch", command, "s.play:3"),
            "error 13 Type mismatch: set Text1.Text \"" + std::string(64, 'x') +
                "... (217 bytes) (s.play:3)");
}

TEST(TraceTest, WritesOneLinePerFactInOrder) {
  std::ostringstream out;
  Trace trace(out);
  trace.Event("Form1", "Load", {});
  trace.Focus("Check1");
  trace.Value("Check1.Value", Variant::Integer(1));
  trace.Error(438, "Object doesn't support this property or method", "get Check1.Nope", "t.play:4");
  EXPECT_EQ(out.str(),
            "event Form1.Load\n"
            "focus Check1\n"
            "Check1.Value = 1\n"
            "error 438 Object doesn't support this property or method: get Check1.Nope "
            "(t.play:4)\n");
}

}  // namespace
}  // namespace vitrelle::app
