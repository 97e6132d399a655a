// vitrelle render and vitrelle demo, and how the command line fails.
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "app/DemoCommand.h"
#include "platform/Png.h"
#include "platform/Types.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::app::testing {
namespace {

using platform::RGB;

class RenderCommandTest : public CliTest {};

// Renders the same form with different options, overwriting one output file each time, and checks
// the size and a few telling pixels against the source picture.
TEST_F(RenderCommandTest, WritesTheClientAreaShowingTheBackgroundPicture) {
  const platform::Image background = BackgroundImage();
  struct Case {
    std::vector<std::string> extra;
    int width, height;  // of the client area at that resolution
  };
  // The client area is 320 by 240 at the default resolution; 120 dpi scales it by 120/96 = 1.25 to
  // 400 by 300. A screen of 500x400 is larger than the form with its frame, so it changes nothing.
  // The picture has 100 x 80 = 8000 pixels, so a limit of exactly 8000 must still let it through:
  // limits are inclusive.
  const Case cases[] = {
      {{}, 320, 240},
      {{"--wait", "0"}, 320, 240},
      {{"--design"}, 320, 240},
      {{"--dpi", "120"}, 400, 300},
      {{"--screen", "500x400"}, 320, 240},
      {{"--limit", "picture_pixels=8000", "--limit", "json_depth=5"}, 320, 240},  // just enough
  };
  for (const Case& c : cases) {
    std::string args_text;
    // The options go into each failure message, since all cases share the same checks.
    for (const std::string& a : c.extra) args_text += a + " ";
    std::vector<std::string> args{"render", WriteForm(), "-o", Path("out.png")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CliResult r = RunCli(args);
    ASSERT_EQ(r.status, 0) << args_text << r.err;
    EXPECT_EQ(r.err, "") << args_text;
    platform::Image shot = platform::ReadPng(Path("out.png"));
    EXPECT_EQ(shot.width, c.width) << args_text;
    EXPECT_EQ(shot.height, c.height) << args_text;
    // The picture from the top left, where no control covers it (left of and
    // above every control at both resolutions)...
    for (platform::Point p :
         {platform::Point{0, 0}, {5, 5}, {99, 0}, {3, 79}, {15, 45}, {60, 12}}) {
      // One set of points serves both resolutions because the picture is not scaled with the form:
      // at 120 dpi it still ends at column 99 and row 79. The points (99, 0) and (3, 79) sit on
      // those last lines.
      EXPECT_EQ(shot.At(p.x, p.y), background.At(p.x, p.y)) << args_text << p.x << "," << p.y;
    }
    // ...and the back colour beyond it.
    EXPECT_EQ(shot.ColorAt(100, 0), RGB(0, 128, 0)) << args_text;
    // The far corner is the last pixel inside the image, so a picture that was tiled or stretched
    // over the client area would show up here.
    EXPECT_EQ(shot.ColorAt(c.width - 1, c.height - 1), RGB(0, 128, 0)) << args_text;
  }
}

TEST_F(RenderCommandTest, EightBitScreenShowsPaletteColours) {
  CliResult r = RunCli({"render", WriteForm(), "-o", Path("out.png"), "--depth", "8"});
  ASSERT_EQ(r.status, 0) << r.err;
  platform::Image shot = platform::ReadPng(Path("out.png"));
  // A gradient has far more colours than a 256-entry palette: count them.
  std::vector<std::uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
  // std::unique removes only equal neighbours, so the pixels have to be sorted first for the
  // remaining size to be the number of distinct colours.
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  EXPECT_LE(colours.size(), 256u);
  EXPECT_GT(BackgroundImage().pixels.size(), 256u);
}

// The class names the command line knows, as the message lists them.
std::string KnownClasses() {
  // Built from the registry itself, so a new class needs no change here. The order of Names() is
  // the order the message must use.
  std::string list;
  for (const std::string& n : typelib::MakeControlRegistry().Names())
    list += (list.empty() ? "" : ", ") + n;
  return list;
}

// One failing command line with its exact outcome. The message is compared whole, without the
// program's prefix and the closing newline, which the loop adds.
struct Failure {
  std::vector<std::string> args;  // FORM and OUT stand for the test's files
  int status;
  std::string message;  // the one line on the error stream, after "vitrelle: "
};

TEST_F(RenderCommandTest, BadArgumentsAndFilesFailWithOneLineAndNoOutput) {
  std::string form = WriteForm();
  std::string broken = Write("broken.vform", "{\"format\": \"vitrelle-form\",");
  // Each lambda is called on the spot and changes its own TestForm document, so every bad file
  // differs from the good form in one place only.
  std::string unknown = Write("unknown.vform", [] {
    auto doc = TestForm();
    doc["form"]["Controls"][0]["Class"] = "Vitrelle.Nope";
    return doc.dump();
  }());
  // 300000 twips at 15 a pixel make 20000 pixels, and 8 more for the frame give the 20008 in the
  // message, over the 16384 a screen side may have.
  std::string huge = Write("huge.vform", [] {
    auto doc = TestForm();
    doc["form"]["ClientWidth"] = 300000;
    return doc.dump();
  }());
  // A label placed inside a check, a class that cannot contain other controls. The error must name
  // the parent's Controls entry, not the label.
  std::string inside_check = Write("inside.vform", [] {
    auto doc = TestForm();
    doc["form"]["Controls"] = nlohmann::ordered_json::array(
        {{{"Class", "Vitrelle.CleraCheck"},
          {"Name", "Clera1"},
          {"Controls",
           nlohmann::ordered_json::array({{{"Class", "Label"}, {"Name", "Label1"}}})}}});
    return doc.dump();
  }());
  std::string no_width = Write("narrow.vform", [] {
    auto doc = TestForm();
    doc["form"]["ClientWidth"] = 0;
    return doc.dump();
  }());
  // A directory with a form's extension: the name looks right, so the refusal has to come from
  // what the path really is. The /dev/zero case does the same for a device, which would never
  // reach an end if read.
  std::filesystem::create_directory(dir_ / "dir.vform");
  std::string script = Write("ok.play", "click 1 1\n");
  std::string out = Path("out.png");
  // Taken from the file on disk, so the expected message stays right when TestForm changes.
  const std::string form_bytes = std::to_string(std::filesystem::file_size(form));
  // The limits in the order in which the message lists them. A new limit has to be added here at
  // its place.
  const std::string limit_names =
      "form_file_bytes, script_bytes, json_depth, control_nesting, picture_pixels, "
      "form_picture_pixels";
  // Status 2 means the command line itself was wrong; status 1 means it was understood but a file
  // or the form could not be used. Numbers are tried just past their range: 2147483648 for --wait,
  // 1001 for control_nesting, 0 for picture_pixels. When json_depth is given as 1000 and then as
  // 2, the later value counts. The form's 328x266 is its 320x240 client area plus 8 and 26 pixels
  // of frame.
  const Failure cases[] = {
      {{}, 2, "A subcommand is required"},
      {{"paint"},
       2,
       "unknown command 'paint' (expected render, play, run, demo, typelib, register or "
       "unregister)"},
      {{"render"}, 2, "FORM is required"},
      {{"render", form}, 2, "--output is required"},
      {{"render", form, "-o", out, "--dpi", "100"}, 2, "--dpi: 100 not in {96,120,144}"},
      {{"render", form, "-o", out, "--depth", "16"}, 2, "--depth: 16 not in {8,32}"},
      {{"render", form, "-o", out, "--wait", "-1"},
       2,
       "--wait: expected a number of milliseconds (0 to 2147483647), got -1"},
      {{"render", form, "-o", out, "--wait", "abc"},
       2,
       "--wait: expected a number of milliseconds (0 to 2147483647), got abc"},
      {{"render", form, "-o", out, "--wait", "2147483648"},
       2,
       "--wait: expected a number of milliseconds (0 to 2147483647), got 2147483648"},
      {{"render", form, "-o", Path("out.jpg")},
       2,
       "--output: expected a file name ending in .png, got " + Path("out.jpg")},
      {{"demo", "-o", Path("out.jpg")},
       2,
       "--output: expected a file name ending in .png, got " + Path("out.jpg")},
      {{"render", form, "-o", out, "--screen", "800"},
       2,
       "--screen: expected WxH, e.g. 800x600, got 800"},
      {{"render", form, "-o", out, "--screen", "0x10"},
       2,
       "--screen: expected WxH, e.g. 800x600, got 0x10"},
      {{"render", Path("missing.vform"), "-o", out},
       1,
       Path("missing.vform") + ": cannot open the form file: No such file or directory"},
      {{"render", broken, "-o", out},
       1,
       broken + ":1:28: syntax error while parsing object key - unexpected end of input; expected "
                "string literal"},
      {{"render", unknown, "-o", out},
       1,
       unknown + ": form.Controls[0].Class: unknown class \"Vitrelle.Nope\" (expected one of " +
           KnownClasses() + ")"},
      {{"render", form, "-o", out, "--screen", "200x200"},
       1,
       form + ": the form needs 328x266 pixels with its frame; the screen is 200x200"},
      {{"render", huge, "-o", out},
       1,
       huge + ": the form needs a 20008x266 screen; a screen has at most 16384 pixels a side"},
      {{"play", broken, script},
       1,
       broken + ":1:28: syntax error while parsing object key - unexpected end of input; expected "
                "string literal"},
      {{"play", form, Path("missing.play")}, 1, Path("missing.play") + ": cannot open the script"},
      {{"play", form}, 2, "SCRIPT is required"},
      {{"render", Path("dir.vform"), "-o", out},
       1,
       Path("dir.vform") + ": cannot read the form file: it is a directory, not a file"},
      {{"render", "/dev/zero", "-o", out},
       1,
       "/dev/zero: cannot read the form file: it is a character device, not a file"},
      {{"render", inside_check, "-o", out},
       1,
       inside_check + ": form.Controls[0].Controls: a Vitrelle.CleraCheck cannot hold controls"},
      {{"render", no_width, "-o", out},
       1,
       no_width + ": form.ClientWidth: Invalid property value: a ClientWidth of 0 twips makes no "
                  "pixel at 15 twips a pixel (a form's client area needs at least one pixel each "
                  "way) (error 380)"},
      {{"render", form, "-o", out, "--limit", "form_file_bytes=100"},
       1,
       form + ": the form file has " + form_bytes +
           " bytes, more than 100 (the limit form_file_bytes)"},
      {{"render", "--limit", "json_depth=1000", "--limit", "json_depth=2", form, "-o", out},
       1,
       form + ": form.Picture: arrays and objects nested deeper than 2 levels (the limit "
              "json_depth)"},
      {{"play", form, script, "--limit", "picture_pixels=100"},
       1,
       form + ": form.Picture.Picture.Data: a picture of 100 x 80 pixels is larger than one "
              "picture may be (100 pixels, the limit picture_pixels)"},
      {{"render", form, "-o", out, "--limit", "nesting=5"},
       2,
       "--limit: unknown limit 'nesting' (expected one of " + limit_names + ")"},
      {{"render", form, "-o", out, "--limit", "json_depth=deep"},
       2,
       "--limit: json_depth: expected a whole number from 1 to 2147483647, got 'deep'"},
      {{"render", form, "-o", out, "--limit", "control_nesting=1001"},
       2,
       "--limit: control_nesting: expected a whole number from 1 to 1000, got '1001'"},
      {{"render", form, "-o", out, "--limit", "form_file_bytes"},
       2,
       "--limit: expected NAME=VALUE, got 'form_file_bytes'"},
      {{"play", form, script, "--limit", "picture_pixels=0"},
       2,
       "--limit: picture_pixels: expected a whole number from 1 to 9223372036854775807, got '0'"},
      {{"run", form, "--limit", "=1"},
       2,
       "--limit: unknown limit '' (expected one of " + limit_names + ")"},
      {{"render", form, "-o", Path("no/dir/out.png")},
       1,
       "cannot write " + Path("no/dir/out.png") + ": No such file or directory"},
  };
  for (const Failure& c : cases) {
    std::string args_text;
    for (const std::string& a : c.args) args_text += a + " ";
    CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << args_text;
    // The whole error stream is compared, so a second line, a usage text or a missing newline
    // fails the case.
    EXPECT_EQ(r.err, "vitrelle: " + c.message + "\n") << args_text;
    EXPECT_EQ(r.out, "") << args_text;
    // Checked after each case, so the failure names the command that left an output file behind.
    EXPECT_FALSE(Exists("out.png")) << args_text;
  }
  // What remains in the directory is exactly the inputs written above, the directory dir.vform
  // among them. This also covers out.jpg, which the loop does not look for. A new input file must
  // be added to this list.
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"broken.vform", "dir.vform", "form.vform", "huge.vform",
                                      "inside.vform", "narrow.vform", "ok.play", "unknown.vform"}))
      << "no temporary file is left behind";
}

// Help that was asked for is a success: status 0 with the text on standard output and nothing on
// the error stream, unlike a bad command line, which gives status 2.
TEST_F(RenderCommandTest, HelpGoesToStandardOutput) {
  CliResult r = RunCli({"render", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--wait"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(default 500)"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  // The exit statuses, where a user of play looks for them.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"play", "--help"}}) {
    // The program's own help and the help of play must both carry the line on status 3.
    CliResult help = RunCli(args);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("3  a play script ran, but some of its commands failed"),
              std::string::npos)
        << help.out;
  }
}

TEST_F(RenderCommandTest, AnUpperCasePngExtensionIsAPngToo) {
  // The extension is compared without regard to case; another extension, such as .jpg, is refused
  // with status 2.
  CliResult r = RunCli({"render", WriteForm(), "-o", Path("out.PNG")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(platform::ReadPng(Path("out.PNG")).width, 320);
}

TEST_F(RenderCommandTest, DemoRendersTheBundledForm) {
  CliResult r = RunCli({"demo", "-o", Path("demo.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole output is this one line, so demo must report the path just as it was given.
  EXPECT_EQ(r.out, "demo: wrote " + Path("demo.png") + "\n");
  platform::Image shot = platform::ReadPng(Path("demo.png"));
  EXPECT_EQ(shot.width, 400);
  EXPECT_EQ(shot.height, 416);
  // The sky of the demo's own picture in the top right corner, the meadow at
  // the bottom left: blue above, green below.
  platform::COLORREF sky = shot.ColorAt(395, 2), meadow = shot.ColorAt(2, 400);
  // Bounds on the channels instead of exact colours: the sky needs blue above 200 and red below
  // 120, and the meadow needs green more than 40 above both red and blue.
  EXPECT_GT(platform::GetBValue(sky), 200);
  EXPECT_LT(platform::GetRValue(sky), 120);
  EXPECT_GT(platform::GetGValue(meadow), platform::GetRValue(meadow) + 40);
  EXPECT_GT(platform::GetGValue(meadow), platform::GetBValue(meadow) + 40);
}

}  // namespace
}  // namespace vitrelle::app::testing
