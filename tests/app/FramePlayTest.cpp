// CleraFrame from the command line: a form file that nests controls in a
// frame, `add` by the programmatic name and into a frame, the frame's events
// in the trace, and the same form played in design mode, where the frame is
// drawn but captures nothing.
#include <gtest/gtest.h>

#include "CliFixture.h"

namespace vitrelle::app::testing {
namespace {

// The test form with Frame1 at pixels (160, 16), 144 x 120, over the form's
// green, holding Inner, a check box.
class FramePlayTest : public CliTest {
 protected:
  std::string FrameForm() {
    auto doc = TestForm();
    nlohmann::ordered_json inner = {{"Class", "Vitrelle.CleraCheck"},
                                    {"Name", "Inner"},
                                    {"Left", 240},
                                    {"Top", 480},
                                    {"Width", 1680},
                                    {"Height", 255},
                                    {"Properties", {{"Caption", "Inner"}}}};
    doc["form"]["Controls"].push_back({{"Class", "Vitrelle.CleraFrame"},
                                       {"Name", "Frame1"},
                                       {"Left", 2400},
                                       {"Top", 240},
                                       {"Width", 2160},
                                       {"Height", 1800},
                                       {"Properties", {{"Caption", "Options"}}},
                                       {"Controls", {inner}}});
    return Write("frame.vform", doc.dump(2));
  }
};

TEST_F(FramePlayTest, FramesLoadNestAddAndRaiseTheirEvents) {
  CliResult r = RunCli({"play", FrameForm(),
                        Write("frame.play",
                              "get Inner.Container.Name\n"
                              "add Vitrelle.CleraFrame Frame2 in Frame1 240 960 1800 600\n"
                              "get Frame2.Caption\n"
                              "get Frame2.Container.Name\n"
                              "get Frame1.Controls.Count\n"
                              "add Label Label9 in Inner 0 0 600 285\n"
                              "click 290 120\n")});
  // The refused add is a run-time failure: the script goes on, the status says so.
  ASSERT_EQ(r.status, 3) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()),
            (std::vector<std::string>{
                "Inner.Container.Name = \"Frame1\"",
                "Frame2.Caption = \"Frame2\"",
                "Frame2.Container.Name = \"Frame1\"",
                "Frame1.Controls.Count = 2",
                "error 5 Inner cannot hold controls: add Label Label9 in Inner 0 0 600 285 (" +
                    Path("frame.play") + ":6)",
                // (290, 120) is 130 x 104 pixels into the frame.
                "event Frame1.MouseDown 1 0 1950 1560",
                "event Frame1.MouseUp 1 0 1950 1560",
                "event Frame1.Click",
            }))
      << "the frame took the focus (a focus line) or the click went elsewhere";
}

TEST_F(FramePlayTest, InDesignModeTheFrameDrawsItsBorderAndCapturesNothing) {
  const std::string form = FrameForm();
  const std::string script =
      "set Frame1.Enabled false\n"
      "get Frame1.Enabled\n"
      "snapshot " +
      Path("shot.png") + "\n";
  CliResult design = RunCli({"play", form, Write("design.play", script), "--design"});
  ASSERT_EQ(design.status, 0) << design.err;
  EXPECT_EQ(Lines(design.out), std::vector<std::string>{"Frame1.Enabled = False"})
      << "no Load, no Activate, no focus";
  const platform::Image drawn = platform::ReadPng(Path("shot.png"));

  CliResult run = RunCli({"play", form, Write("run.play", script)});
  ASSERT_EQ(run.status, 0) << run.err;
  const platform::Image ran = platform::ReadPng(Path("shot.png"));

  const platform::COLORREF green = platform::RGB(0, 128, 0);
  const platform::COLORREF grey = platform::RGB(128, 128, 128);
  for (const platform::Image* shot : {&drawn, &ran}) {
    SCOPED_TRACE(shot == &drawn ? "design" : "run");
    // One grey line, no highlight inside it.
    EXPECT_EQ(shot->ColorAt(160, 80), grey);
    EXPECT_NE(shot->ColorAt(161, 80), platform::RGB(255, 255, 255));
  }
  // Inside: the form's green through the capture at run time, the plain
  // surface at design time.
  EXPECT_EQ(ran.ColorAt(230, 120), green);
  EXPECT_NE(drawn.ColorAt(230, 120), green);
}

}  // namespace
}  // namespace vitrelle::app::testing
