// Form files: loading (run and design mode), saving, the round trip, and the
// files that must be rejected with a message naming where and what.
//
// Sections:
//   the test's own user control (Gauge), picture and good document, fixture
//   loading                     what a good file makes
//   saving and the round trip   byte-identical second save, atomic writes, saving
//                               over files, links and read-only files
//   values                      the JSON form of each saved value
//   bad files                   the table of broken and hostile files and their
//                               messages, files that are not regular
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/controls/IntrinsicControls.h"
#include "host/files/Base64.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileError.h"
#include "host/files/FormFileReader.h"
#include "host/files/FormFileWriter.h"
#include "host/files/ValueCodec.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/PinnedFont.h"
#include "platform/Png.h"
#include "platform/TextRenderer.h"

namespace vitrelle::host {
namespace {

using Json = nlohmann::ordered_json;

// --- the test's own user control, picture and document, fixture ---------------

// A user control for the loader: it says which entry point ran and keeps
// three typed properties in its bag.
class Gauge : public UserControl {
 public:
  // The table is built once, by the lambda run at the first call, and then shared by every Gauge.
  // It lists Caption and Level but not Ratio, so Ratio travels through the bag methods below and
  // not through this table.
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t("Gauge");
      t.Add(Prop<Gauge>("Caption", PropertyDispId(1), TypeRef{VarType::kString, ""},
                        &Gauge::Caption, &Gauge::SetCaption));
      t.Add(Prop<Gauge>("Level", PropertyDispId(2), TypeRef{VarType::kInteger, ""}, &Gauge::Level,
                        &Gauge::SetLevel));
      return t;
    }();
    return table;
  }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  std::int16_t Level() const { return level_; }
  // Both ends count, so 0 and 10 are accepted and 11 raises. The check stands before the
  // assignment, so a refused value leaves level_ as it was.
  void SetLevel(std::int16_t v) {
    if (v < 0 || v > 10) Raise(kErrInvalidPropertyValue);
    level_ = v;
  }
  float Ratio() const { return ratio_; }
  const std::string& HowMade() const { return how_made_; }

  // These values differ both from the field initialisers and from the bag defaults, so a test can
  // tell a control started new from one read from an empty bag. ratio_ is left at 1, which is its
  // bag default, so a saved new Gauge has no Ratio key.
  void InitProperties() override {
    how_made_ = "init";
    caption_ = "fresh";
    level_ = 3;
  }
  // Each default given here must equal the one given in WriteProperties. A value equal to its
  // default is left out of the file, and a different default here would bring it back changed.
  void ReadProperties(PropertyBag& bag) override {
    how_made_ = "read";
    caption_ = bag.ReadProperty("Caption", Variant::String("")).ToString();
    // Going through SetLevel applies the range check to values from a file too. A Level of 11
    // raises from inside this method, which is why the bad file table expects the path of the
    // whole control, form.Controls[3], and not that of a property.
    SetLevel(bag.ReadProperty("Level", Variant::Integer(0)).ToInteger());
    ratio_ = bag.ReadProperty("Ratio", Variant::Single(1)).ToSingle();
  }
  // The keys are written in this order and with this spelling whatever the loaded file had. A bag
  // read with the key "caption" is therefore saved with "Caption", and the round trip test
  // compares the exact text.
  void WriteProperties(PropertyBag& bag) override {
    bag.WriteProperty("Caption", Variant::String(caption_), Variant::String(""));
    bag.WriteProperty("Level", Variant::Integer(level_), Variant::Integer(0));
    bag.WriteProperty("Ratio", Variant::Single(ratio_), Variant::Single(1));
  }

 private:
  std::string caption_;
  std::int16_t level_ = 0;
  // Equal to the default used in the bag methods, so a Gauge whose Ratio was never set writes
  // none.
  float ratio_ = 1;
  std::string how_made_;
};

// A 40 x 30 picture of our own: a gradient with a dark square in it.
platform::Image TestImage() {
  platform::Image img;
  img.width = 40;
  img.height = 30;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // The square covers columns 10 to 19 and rows 5 to 14. Being off centre, it makes a flipped
      // or transposed picture compare unequal.
      bool square = x >= 10 && x < 20 && y >= 5 && y < 15;
      // Over the 40 x 30 area the red value peaks at 200 + 39 = 239 and the green at 100 + 4 * 29
      // = 216. Both stay below 256, so no channel spills into its neighbour when they are packed.
      // A larger picture would need other factors.
      std::uint32_t r = square ? 20 : 200 + x, g = square ? 20 : 100 + 4 * y, b = square ? 90 : 60;
      // Pixels are appended row by row, as opaque alpha, red, green and blue from the high byte
      // down. The first one, with r 200, g 100 and b 60, is 0xFFC8643C.
      img.pixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  return img;
}

// The picture is encoded anew at each call. The round trip test compares the saved Data with a
// later call, so encoding the same pixels twice has to give the same text.
std::string TestPngBase64() { return Base64Encode(platform::EncodePng(TestImage())); }

// A form file with a bit of everything the format has.
Json GoodDocument() {
  // Weight and Bold have to agree, since a weight of 600 or more means bold. The table of bad
  // files changes only the Weight to 400 to break that rule. Size is written as a double so that
  // it prints as 12.0.
  Json font = {{"Name", "Arial"},    {"Size", 12.0},           {"Bold", true}, {"Italic", false},
               {"Underline", false}, {"Strikethrough", false}, {"Weight", 700}};
  // The order of these entries is part of the tests, because messages and assertions address
  // controls by position: 0 is Check1, 1 Text1, 2 Frame1 with the two option buttons inside, 3
  // Gauge1, 4 Gauge2 and 5 Label1. Add new controls at the end, and expect even that to change the
  // control counts and name lists.
  Json controls = Json::array();
  controls.push_back({{"Class", "CheckBox"},
                      {"Name", "Check1"},
                      {"Left", 240},
                      {"Top", 240},
                      {"Width", 1800},
                      {"Height", 285},
                      {"Properties", {{"Caption", "Remember me"}, {"Value", 1}}}});
  // The one control with a TabIndex of its own. Its place in the file would give it 1, so the
  // value 5 shows that the file's number wins.
  controls.push_back({{"Class", "TextBox"},
                      {"Name", "Text1"},
                      {"Left", 240},
                      {"Top", 600},
                      {"Width", 1800},
                      {"Height", 315},
                      {"TabIndex", 5},
                      {"Properties", {{"Text", "hello"}}}});
  Json options = Json::array();
  options.push_back({{"Class", "OptionButton"},
                     {"Name", "Opt"},
                     {"Index", 0},
                     {"Left", 120},
                     {"Top", 300},
                     {"Width", 1800},
                     {"Height", 285},
                     {"Properties", {{"Caption", "One"}, {"Value", true}}}});
  // Has no Value, so it must load as not chosen beside its neighbour, which is true.
  options.push_back({{"Class", "OptionButton"},
                     {"Name", "Opt"},
                     {"Index", 1},
                     {"Left", 120},
                     {"Top", 660},
                     {"Width", 1800},
                     {"Height", 285},
                     {"Properties", {{"Caption", "Two"}}}});
  controls.push_back({{"Class", "Frame"},
                      {"Name", "Frame1"},
                      {"Left", 2280},
                      {"Top", 240},
                      {"Width", 2200},
                      {"Height", 1500},
                      {"Properties", {{"Caption", "Pick"}}},
                      {"Controls", options}});
  // The key "caption" is in lower case on purpose, to show that bag keys are matched without
  // regard to case. 0.1 has no exact binary form, which tests that a Single survives the trip
  // through text.
  controls.push_back({{"Class", "Test.Gauge"},
                      {"Name", "Gauge1"},
                      {"Left", 240},
                      {"Top", 1200},
                      {"Width", 1200},
                      {"Height", 600},
                      {"Visible", false},
                      {"Properties", {{"caption", "Level"}, {"Level", 7}, {"Ratio", 0.1}}}});
  // Without Properties this control takes the InitProperties path, while Gauge1 above takes
  // ReadProperties.
  controls.push_back({{"Class", "Test.Gauge"},
                      {"Name", "Gauge2"},
                      {"Left", 240},
                      {"Top", 2000},
                      {"Width", 1200},
                      {"Height", 600}});
  controls.push_back({{"Class", "Label"}, {"Name", "Label1"}, {"Left", 240}, {"Top", 2800}});
  // The BackColor is 2147483648 + 15, or 0x8000000F, too large for a signed 32-bit number, so it
  // has to be held unsigned here. Picture and Font each repeat their name one level down: the
  // outer key is the property, the inner one tells what kind of value follows.
  Json form = {{"Name", "Form1"},
               {"Caption", "Round trip"},
               {"ClientWidth", 4800},
               {"ClientHeight", 3600},
               {"BackColor", 2147483663u},
               {"Picture", {{"Picture", {{"Format", "png"}, {"Data", TestPngBase64()}}}}},
               {"Font", {{"Font", font}}},
               {"Controls", controls}};
  return {{"format", "vitrelle-form"}, {"version", 1}, {"form", form}};
}

// Each test gets its own desktop, a run mode application on it, a registry that knows the
// intrinsic controls and Gauge, and an empty directory. Tests write a file there, load it into
// app_ and compare the form, the saved text or the error message.
class FormFileTest : public ::testing::Test {
 protected:
  // The process id and the test's name in the directory name keep tests that run at the same time
  // in separate processes out of each other's files.
  FormFileTest()
      : desktop_(std::make_unique<platform::Desktop>()),
        app_(std::make_unique<Application>(*desktop_, Application::Mode::kRun)),
        dir_(std::filesystem::path(::testing::TempDir()) /
             ("formfile-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    desktop_->text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    RegisterIntrinsicControls(registry_);
    // Registered after the intrinsic controls, and the messages about an unknown class list the
    // classes in that order, with Test.Gauge last.
    registry_.Register<Gauge>("Test.Gauge");
    // An earlier process with the same id may have left files behind. Several tests compare the
    // complete listing of the directory, so it has to start empty.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // The application was built on the desktop and so goes first. Resetting it here, rather than
  // leaving it to member destruction, also ends it while registry_ still exists.
  ~FormFileTest() override {
    app_.reset();
    desktop_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps the bytes as given, which the tests with exact line and column numbers or
  // broken UTF-8 need. The stream is a temporary, so it is flushed and closed at the end of its
  // statement, before the path is handed out. A file already there is overwritten.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  // Reads raw bytes so that comparisons are byte for byte. A file that cannot be opened gives an
  // empty string, just as an empty file does. Links are followed.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every call uses the same file, in.vform, which is why directory listings in later tests expect
  // that name beside the saved file. The form stays loaded in app_ after the call.
  Form& LoadText(const std::string& text) {
    return FormFile::Load(*app_, registry_, Write("in.vform", text));
  }
  // An element of a control array, such as Opt, is asked for with its index, other controls
  // without one. A missing control is reported by name. The result refers to the form's own
  // control, so changes made through it are what a later save sees.
  static Control& ControlNamed(Form& form, std::string_view name,
                               std::optional<int> index = std::nullopt) {
    Object* o = form.FindControl(name, index);
    EXPECT_NE(o, nullptr) << name;
    return *Form::ControlOf(o);
  }

  // Declared before app_, because members are initialised in declaration order and the
  // application's initialiser uses *desktop_.
  std::unique_ptr<platform::Desktop> desktop_;
  std::unique_ptr<Application> app_;
  ControlRegistry registry_;
  std::filesystem::path dir_;
};

// --- loading ---------------------------------------------------------------------

TEST_F(FormFileTest, LoadsTheFormAndItsPropertiesAndPicture) {
  Form& form = LoadText(GoodDocument().dump(2));
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Caption(), "Round trip");
  EXPECT_EQ(form.ClientWidth(), 4800);
  EXPECT_EQ(form.ClientHeight(), 3600);
  // The same number as the 2147483663 in the document, here in hexadecimal: the high bit and 15.
  EXPECT_EQ(form.BackColor(), 0x8000000Fu);
  ASSERT_TRUE(form.Picture());
  platform::Image expected = TestImage();
  EXPECT_EQ(form.Picture()->WidthPixels(), expected.width);
  // PNG is lossless, so the decoded pixels must equal the source exactly and no tolerance is
  // needed.
  EXPECT_EQ(form.Picture()->picture()->Pixels(), expected.pixels);
  ASSERT_TRUE(form.Font());
  EXPECT_EQ(form.Font()->Name(), "Arial");
  EXPECT_EQ(form.Font()->Size(), 12.0);
  EXPECT_TRUE(form.Font()->Bold());
  EXPECT_FALSE(form.Loaded()) << "loading a file does not raise Load; Show does";
}

TEST_F(FormFileTest, LoadsControlsInFileOrderInsideTheirContainers) {
  Form& form = LoadText(GoodDocument().dump());
  // The expected order is that of the file read from top to bottom: a container comes before its
  // children, and they come before the container's next sibling. Hence the two option buttons
  // stand between Frame1 and Gauge1.
  std::vector<std::string> names;
  for (const ObjectRef& o : form.Controls()) {
    Control* c = Form::ControlOf(o.get());
    // The condition asks whether there is an index, not whether it is nonzero, so element 0 shows
    // as Opt(0) and not as a plain Opt.
    names.push_back(c->Index() ? c->Name() + "(" + std::to_string(*c->Index()) + ")" : c->Name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Check1", "Text1", "Frame1", "Opt(0)", "Opt(1)",
                                             "Gauge1", "Gauge2", "Label1"}));
  Control& frame = ControlNamed(form, "Frame1");
  Control& opt1 = ControlNamed(form, "Opt", 1);
  EXPECT_EQ(dynamic_cast<Control*>(opt1.ContainerOf()), &frame);
  // The cast turns the form's address into that of its Container part, so both sides are pointers
  // of the same type.
  EXPECT_EQ(ControlNamed(form, "Check1").ContainerOf(), static_cast<Container*>(&form));
  struct Geometry {
    const char* name;
    std::optional<int> index;
    int left, top, width, height, tab_index;
  };
  // The last number is the TabIndex. Controls without one in the file are numbered by their place
  // in it, nested ones included: 0 for Check1, 2 for Frame1, 3 and 4 for the option buttons, 5 for
  // Gauge1. Text1 was given 5 by the file, so two controls may share a number. Positions of nested
  // controls stay relative to their container, as 120 for Opt shows.
  const Geometry geometry[] = {
      {"Check1", {}, 240, 240, 1800, 285, 0},   {"Text1", {}, 240, 600, 1800, 315, 5},
      {"Frame1", {}, 2280, 240, 2200, 1500, 2}, {"Opt", 0, 120, 300, 1800, 285, 3},
      {"Opt", 1, 120, 660, 1800, 285, 4},       {"Gauge1", {}, 240, 1200, 1200, 600, 5},
  };
  for (const Geometry& g : geometry) {
    Control& c = ControlNamed(form, g.name, g.index);
    // Comparing the five numbers as one list makes a failure print them together.
    EXPECT_EQ((std::vector<int>{c.Left(), c.Top(), c.Width(), c.Height(), c.TabIndex()}),
              (std::vector<int>{g.left, g.top, g.width, g.height, g.tab_index}))
        << g.name;
  }
  EXPECT_FALSE(ControlNamed(form, "Gauge1").Visible());
  EXPECT_TRUE(ControlNamed(form, "Gauge2").Visible());
}

TEST_F(FormFileTest, BagsAreReadAndControlsWithoutOneStartNew) {
  Form& form = LoadText(GoodDocument().dump());
  EXPECT_EQ(ControlNamed(form, "Check1").Get("Value").ToInteger(), 1);
  EXPECT_EQ(ControlNamed(form, "Check1").Get("Caption").ToString(), "Remember me");
  EXPECT_EQ(ControlNamed(form, "Text1").Get("Text").ToString(), "hello");
  EXPECT_TRUE(ControlNamed(form, "Opt", 0).Get("Value").ToBool());
  EXPECT_FALSE(ControlNamed(form, "Opt", 1).Get("Value").ToBool());
  // A label placed new takes its name as its caption.
  EXPECT_EQ(ControlNamed(form, "Label1").Get("Caption").ToString(), "Label1");

  auto& g1 = dynamic_cast<Gauge&>(ControlNamed(form, "Gauge1"));
  EXPECT_EQ(g1.HowMade(), "read");
  EXPECT_EQ(g1.Caption(), "Level") << "bag keys are found without regard to case";
  EXPECT_EQ(g1.Level(), 7);
  // The file holds a decimal 0.1 and the property is a Single, so the comparison is with the
  // nearest float, 0.1f, and not with the double.
  EXPECT_EQ(g1.Ratio(), 0.1f);
  auto& g2 = dynamic_cast<Gauge&>(ControlNamed(form, "Gauge2"));
  EXPECT_EQ(g2.HowMade(), "init");
  EXPECT_EQ(g2.Level(), 3);
}

TEST_F(FormFileTest, DesignModeLoadsTheSameFormWithoutRunningIt) {
  // The old application is destroyed before the new one is made. Assignment alone would build the
  // second while the first still stood on the same desktop.
  app_.reset();
  app_ = std::make_unique<Application>(*desktop_, Application::Mode::kDesign);
  Form& form = LoadText(GoodDocument().dump());
  // Six controls on the form itself and the two option buttons inside Frame1.
  EXPECT_EQ(form.Controls().size(), 8u);
  // In design mode Show must neither load the form nor make it the active one. Both are checked
  // next.
  form.Show();
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(app_->ActiveForm(), nullptr);
  EXPECT_EQ(ControlNamed(form, "Text1").Get("Text").ToString(), "hello");
}

// --- saving and the round trip -----------------------------------------------------

TEST_F(FormFileTest, RoundTripIsByteIdenticalOnTheSecondSave) {
  // The first save is not compared with the input, because it puts the file in standard form: key
  // order, indentation, the spelling of bag keys, and bags for controls that had none. What must
  // hold is that loading and saving that result changes nothing more.
  Form& first = LoadText(GoodDocument().dump());
  std::string a_path = Path("a.vform");
  FormFile::Save(first, registry_, a_path);
  first.Unload();
  Form& second = FormFile::Load(*app_, registry_, a_path);
  std::string b_path = Path("b.vform");
  FormFile::Save(second, registry_, b_path);
  std::string a = Slurp(a_path), b = Slurp(b_path);
  EXPECT_EQ(a, b);

  // What the first save wrote: typed values, the OLE_COLOR unsigned, the
  // Single as it prints, every control with its bag.
  Json saved = Json::parse(a);
  const Json& form = saved["form"];
  EXPECT_EQ(form["BackColor"].dump(), "2147483663");
  // The fraction has to stay in the text. Written as a bare 12, the size would read back as an
  // integer.
  EXPECT_NE(a.find("\"Size\": 12.0,"), std::string::npos) << a;
  EXPECT_EQ(form["Controls"][0]["Properties"]["Value"].dump(), "1");
  EXPECT_EQ(form["Controls"][0]["Properties"]["Caption"], "Remember me");
  EXPECT_EQ(form["Controls"][2]["Controls"][0]["Properties"]["Value"].dump(), "true");
  EXPECT_EQ(form["Controls"][2]["Controls"][1]["Index"].dump(), "1");
  // Shows two things at once: the key is spelled as WriteProperties spells it, although the loaded
  // file had "caption", and the Single prints as 0.1 and not with the extra digits of its double
  // value.
  EXPECT_EQ(form["Controls"][3]["Properties"].dump(),
            R"({"Caption":"Level","Level":7,"Ratio":0.1})");
  // Gauge2 had no bag in the input and is saved with the values of InitProperties. On the second
  // load it is therefore read, not started new, and still has to give the same text. Ratio is
  // missing because it is at its default.
  EXPECT_EQ(form["Controls"][4]["Properties"].dump(), R"({"Caption":"fresh","Level":3})");
  EXPECT_FALSE(form["Controls"][3]["Visible"].get<bool>());
  EXPECT_EQ(form["Picture"]["Picture"]["Data"], TestPngBase64());
  // Four characters are the brace, the line break and the two spaces before the first key.
  EXPECT_EQ(a.substr(0, 4), "{\n  ") << "two spaces of indentation";
  EXPECT_EQ(a.back(), '\n');
}

TEST_F(FormFileTest, RunTimeChangesAreSaved) {
  Form& form = LoadText(GoodDocument().dump());
  ControlNamed(form, "Text1").Set("Text", Variant::String("changed"));
  ControlNamed(form, "Check1").Set("Value", Variant::Integer(0));
  ControlNamed(form, "Check1").Move(300, 400, 1000, 285);
  std::string path = Path("changed.vform");
  FormFile::Save(form, registry_, path);
  Json saved = Json::parse(Slurp(path));
  const Json& check = saved["form"]["Controls"][0];
  EXPECT_EQ(check["Left"], 300);
  EXPECT_EQ(check["Width"], 1000);
  // An absent key must mean the default, so setting the value back to 0 removes the key that the
  // loaded file had.
  EXPECT_FALSE(check["Properties"].contains("Value")) << "0 is the default and is left out";
  EXPECT_EQ(saved["form"]["Controls"][1]["Properties"]["Text"], "changed");
}

TEST_F(FormFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  Form& form = LoadText(GoodDocument().dump());
  std::string path = Write("out.vform", "old contents");
  FormFile::Save(form, registry_, path);
  // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
  // when the text begins with this prefix.
  EXPECT_EQ(Slurp(path).rfind("{\n  \"format\": \"vitrelle-form\"", 0), 0u);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    files.push_back(e.path().filename().string());
  }
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared. in.vform is the input written by LoadText. A third name would be a temporary file
  // left behind.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"in.vform", "out.vform"}));
}

TEST_F(FormFileTest, SaveIntoAMissingDirectoryFailsAndWritesNothing) {
  Form& form = LoadText(GoodDocument().dump());
  std::string path = Path("no/such/dir/x.vform");
  try {
    FormFile::Save(form, registry_, path);
    FAIL() << "saved into a missing directory";
  } catch (const FormFileError& e) {
    // The message names the path asked for and not the temporary file, whose creation in the same
    // directory is the step that fails.
    EXPECT_EQ(std::string(e.what()),
              path + ": cannot create a temporary file beside it: No such file or directory");
  }
  // Not even the first missing directory of the path may have been created.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));
}

// Saving over a file that is there: the new bytes replace what the path
// names, as an editor's save does, and only that file changes.
TEST_F(FormFileTest, SavingOverAFileKeepsItsModeOwnerAndLinks) {
  namespace fs = std::filesystem;
  // Giving a file to another user needs privilege, so the ownership part runs just for root. The
  // mode is checked for everyone.
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    // Runs after the directory has been emptied, so it must create everything its case needs. The
    // lambdas capture local variables of the test by reference and are called before it returns.
    std::function<std::string()> setup;  // makes the files, returns the path saved to
    std::function<void()> check;         // after the save
  };
  const std::string real = Path("real.vform");
  auto owner_of = [](const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return std::pair<uid_t, gid_t>(st.st_uid, st.st_gid);
  };
  const Case cases[] = {
      {"a file of mode 0640 (owned by another user and group, where the test may make it so)",
       [&] {
         Write("real.vform", "old");
         // 0640 is not what a newly created file would get under the common umask of 022, which is
         // 0644. A save that put a new file in place without carrying the mode over would show.
         fs::permissions(real, fs::perms(0640));
         if (root) {
           // Numeric ids need no matching account on the machine. They also differ from root's
           // own, so a file that was simply recreated would be noticed.
           EXPECT_EQ(::chown(real.c_str(), 4242, 4343), 0);
         }
         return real;
       },
       [&] {
         EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640));
         if (root) {
           EXPECT_EQ(owner_of(real), (std::pair<uid_t, gid_t>(4242, 4343)));
         }
       }},
      {"a symbolic link, relative, to a file in another directory",
       [&] {
         fs::create_directory(dir_ / "sub");
         Write("sub/real.vform", "old");
         // A relative target is resolved from the directory that holds the link, not from the
         // working directory. A save that read the link and used its text as it stands would look
         // in the wrong place.
         fs::create_symlink("sub/real.vform", dir_ / "link.vform");
         return Path("link.vform");
       },
       [&] {
         EXPECT_TRUE(fs::is_symlink(dir_ / "link.vform"));
         EXPECT_EQ(fs::read_symlink(dir_ / "link.vform"), fs::path("sub/real.vform"));
         EXPECT_EQ(Slurp(Path("sub/real.vform")).rfind("{\n  \"format\"", 0), 0u);
       }},
      {"a chain of links to a file not made yet",
       [&] {
         // The chain mixes an absolute link with a relative one, and its end, real.vform, does not
         // exist. The save must create that file and leave both links as links.
         fs::create_symlink(Path("second.vform"), dir_ / "first.vform");
         fs::create_symlink("real.vform", dir_ / "second.vform");
         return Path("first.vform");
       },
       [&] {
         EXPECT_TRUE(fs::is_symlink(dir_ / "first.vform"));
         EXPECT_TRUE(fs::is_symlink(dir_ / "second.vform"));
         // symlink_status does not follow links, so this shows that the path itself is a regular
         // file and not one more link.
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
         EXPECT_EQ(Slurp(real).rfind("{\n  \"format\"", 0), 0u);
       }},
  };
  // Loaded once, before the loop empties the directory. The cases save from the form in memory, so
  // losing in.vform does not matter.
  Form& form = LoadText(GoodDocument().dump());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string target = c.setup();
    std::vector<std::string> before;
    // Links are listed as entries, but linked directories are not entered. The list is taken after
    // setup and before the save, so any difference comes from the save alone.
    for (const auto& e : fs::recursive_directory_iterator(dir_)) before.push_back(e.path());
    FormFile::Save(form, registry_, target);
    EXPECT_EQ(Slurp(target).rfind("{\n  \"format\": \"vitrelle-form\"", 0), 0u);
    c.check();
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) after.push_back(e.path());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    // Only the chain case takes this branch: two links before, and the two links with real.vform
    // after. The other cases must keep exactly the same set of names.
    if (before.size() < after.size()) {
      // Only the file a dangling link named may be new.
      EXPECT_EQ(after.size(), before.size() + 1);
      EXPECT_TRUE(std::find(after.begin(), after.end(), real) != after.end());
    } else {
      EXPECT_EQ(after, before) << "no temporary file is left";
    }
  }
}

// Text that is not UTF-8 has no place in a form file: the save names where
// it is, and the file is not written.
TEST_F(FormFileTest, TextThatIsNotUtf8IsNotSaved) {
  struct Case {
    const char* what;
    // Puts the bad text into the loaded form. It cannot come from a file, because loading already
    // refuses text that is not UTF-8.
    std::function<void(Form&)> change;
    std::string message;  // after the path
  };
  // Offsets count from 0 and point at the byte where the bad sequence starts. In the second case
  // 0xC3 opens a two-byte character, but the bracket after it cannot continue one, so the lead
  // byte at 0 is reported and not the bracket at 1.
  const Case cases[] = {
      {"the form's caption", [](Form& f) { f.SetCaption("ab\xFF"); },
       ": form.Caption: cannot save text that is not UTF-8 (byte 2 of 3 is 0xFF)"},
      {"a check box's caption",
       [](Form& f) { ControlNamed(f, "Check1").Set("Caption", Variant::String("\xC3(")); },
       ": form.Controls[0].Properties.Caption: cannot save text that is not UTF-8 (byte 0 of 2 "
       "is 0xC3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh form, as the change spoils the one it is applied to. The form is
    // unloaded at the end of the pass.
    Form& form = LoadText(GoodDocument().dump());
    c.change(form);
    const std::string path = Path("out.vform");
    try {
      FormFile::Save(form, registry_, path);
      ADD_FAILURE() << "saved";
    } catch (const FormFileError& e) {
      EXPECT_EQ(std::string(e.what()), path + c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    form.Unload();
  }
}

// Saving writes the text as it captures the form, but a value without a
// JSON form does not hide an error of the capture met after it: the error
// is the one of capturing the whole form first.
TEST_F(FormFileTest, AnErrorOfTheCaptureComesBeforeOneOfWriting) {
  Form& form = LoadText(GoodDocument().dump());
  ControlNamed(form, "Check1").Set("Caption", Variant::String("\xC3("));
  // The form was loaded with registry_, which knows Gauge, and is saved with a registry that does
  // not. That gives two errors in one form: the bad text in the first control and the unregistered
  // class in the fourth.
  ControlRegistry intrinsic_only;
  RegisterIntrinsicControls(intrinsic_only);
  const std::string path = Path("out.vform");
  std::string captured;
  try {
    // Capture alone supplies the message to compare with. Save must end with the same one,
    // although it meets the bad caption of Check1 earlier.
    FormFile::Capture(form, intrinsic_only, path);
    ADD_FAILURE() << "captured a control of a class not registered";
  } catch (const FormFileError& e) {
    captured = e.what();
  }
  // Makes sure that the reference message is the one about the class, so that the comparison below
  // cannot pass with two equal messages about the caption.
  EXPECT_NE(captured.find("\"Gauge1\""), std::string::npos) << captured;
  try {
    FormFile::Save(form, intrinsic_only, path);
    ADD_FAILURE() << "saved";
  } catch (const FormFileError& e) {
    EXPECT_EQ(std::string(e.what()), captured);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FormFileTest, ARefusedSaveLeavesTheFileAsItWas) {
  namespace fs = std::filesystem;
  Form& form = LoadText(GoodDocument().dump());
  struct Case {
    const char* what;
    fs::perms mode;
    std::string message;  // after the path
  };
  // The refusal goes by the file's mode. There is no exception for root here, whom the system
  // would let write to both files.
  const Case cases[] = {
      {"a read-only file", fs::perms(0444), ": cannot replace it: the file is read-only"},
      {"a file no one may write", fs::perms(0), ": cannot replace it: the file is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write("kept.vform", "old contents");
    fs::permissions(path, c.mode);
    try {
      FormFile::Save(form, registry_, path);
      ADD_FAILURE() << "saved over " << c.what;
    } catch (const FormFileError& e) {
      EXPECT_EQ(std::string(e.what()), path + c.message);
    }
    EXPECT_EQ(Slurp(path), "old contents");
    // The mode must survive as well: a save may not make the file writable for its own use and
    // leave it so.
    EXPECT_EQ(fs::status(path).permissions(), c.mode);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"in.vform", "kept.vform"}));
    fs::permissions(path, fs::perms(0644));
    fs::remove(path);
  }
}

// --- values ------------------------------------------------------------------------

TEST_F(FormFileTest, SavedValuesKeepTheirTypes) {
  struct Case {
    Variant value;
    const char* json;
    VarType read_back;
  };
  // The text alone decides the type read back. -5 fits 16 bits and is an Integer, while 100000 is
  // beyond 32767 and is a Long. A point makes a number floating, so 12.0 stays a Single, and the
  // many digits of 0.1234567890123 call for a Double. Text beyond ASCII is written as UTF-8 and
  // not escaped.
  const Case cases[] = {
      {Variant::Boolean(true), "true", VarType::kBoolean},
      {Variant::Boolean(false), "false", VarType::kBoolean},
      {Variant::Integer(-5), "-5", VarType::kInteger},
      {Variant::Long(100000), "100000", VarType::kLong},
      {Variant::Long(-2147483633), "-2147483633", VarType::kLong},
      {Variant::Single(8.25f), "8.25", VarType::kSingle},
      {Variant::Single(12.0f), "12.0", VarType::kSingle},
      {Variant::Single(0.1f), "0.1", VarType::kSingle},
      {Variant::Double(0.1234567890123), "0.1234567890123", VarType::kDouble},
      {Variant::String("a \"b\" \xC3\xA9"), "\"a \\\"b\\\" \xC3\xA9\"", VarType::kString},
      {Variant::Nothing(), "null", VarType::kObject},
  };
  for (const Case& c : cases) {
    Json j = ValueCodec::ToJson(c.value, "v");
    EXPECT_EQ(j.dump(), c.json) << c.json;
    // Reads the expected text and not the result of ToJson, so an error in writing cannot be
    // cancelled out by a matching one in reading.
    Variant back = ValueCodec::FromJson(Json::parse(c.json), "v");
    EXPECT_EQ(back.Type(), c.read_back) << c.json;
    EXPECT_TRUE(EqualsDefault(back, c.value)) << c.json;
  }
  // Colours written unsigned read as the Long of the same bits.
  EXPECT_EQ(ValueCodec::FromJson(Json::parse("2147483663"), "v").ToLong(), -2147483633);
}

TEST_F(FormFileTest, FontsAndPicturesRoundTripThroughJson) {
  platform::FontDesc desc;
  desc.name = "Courier New";
  desc.size = 9.75;
  desc.italic = true;
  // The font of the good document has no Charset, so this is where that key is covered, in both
  // directions.
  desc.charset = 2;
  Json font = ValueCodec::ToJson(Variant::Object(StdFont::Create(desc)), "f");
  EXPECT_EQ(font.dump(), R"({"Font":{"Name":"Courier New","Size":9.75,"Bold":false,"Italic":true,)"
                         R"("Underline":false,"Strikethrough":false,"Weight":400,"Charset":2}})");
  ObjectRef back = ValueCodec::FromJson(font, "f").ToObject();
  // The cast to a reference throws when the value read is not a font, so a wrong kind of object
  // cannot pass unnoticed.
  EXPECT_EQ(dynamic_cast<StdFont&>(*back).desc(), desc);

  platform::Image img = TestImage();
  auto picture = StdPicture::FromPng(platform::EncodePng(img));
  Json pj = ValueCodec::ToJson(Variant::Object(picture), "p");
  ObjectRef pic = ValueCodec::FromJson(pj, "p").ToObject();
  EXPECT_EQ(dynamic_cast<StdPicture&>(*pic).picture()->Pixels(), img.pixels);
  // A picture object that holds no picture, as opposed to no object at all. Both have to come out
  // as null.
  EXPECT_EQ(ValueCodec::ToJson(Variant::Object(StdPicture::Wrap(nullptr)), "p").dump(), "null")
      << "an empty picture saves like Nothing";
}

// --- bad files -----------------------------------------------------------------------

struct BadFile {
  const char* what;
  // A function and not a string, so a large text, such as the million brackets, is built when its
  // case comes up and not held with the others.
  std::function<std::string()> text;
  // The text starts with a colon because the test puts the path before it. Long values are cut to
  // 80 bytes followed by their full size. Where the opening quote is part of the value it counts,
  // leaving 79 characters: a name of 5001 characters shows 79 of them and is given as 5003 bytes,
  // both quotes included. Keys and class names are cut without quotes and show 80.
  std::string message;  // after "FILE"
  bool prefix = false;  // the end comes from the PNG decoder
  // Left at the defaults except in the cases that lower one bound so that a small document can
  // exceed it.
  InputLimits limits = {};
};

// Starts from a new good document every time, so a case holds exactly one change and cannot affect
// the next.
std::string With(const std::function<void(Json&)>& change) {
  Json doc = GoodDocument();
  change(doc);
  return doc.dump(2);
}

// The good document with the first `from` of its text made `to`: for what
// a JSON value cannot hold (numbers beyond range, bytes that are not UTF-8).
std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = GoodDocument().dump(2);
  return text.replace(text.find(from), from.size(), to);
}

// A PNG that is only a signature and a header claiming width x height.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // PNG stores numbers with the high byte first: 16384, which is 0x4000, becomes 00 00 40 00. The
  // two sizes and the five bytes after them make up the 13 announced as the header's length.
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, ..., a CRC never checked
  return Base64Encode(png);
}

// Controls nested `levels` deep, each the only control of the one before,
// as text (a document that deep is more than the JSON library's own
// recursion could build).
std::string NestedControls(int levels) {
  // Each level adds two to the JSON depth, an array and an object, and the first control is
  // already at depth 4. With 10,000 levels, 126 further controls reach 4 + 252 = 256 and the next
  // Controls array is one too deep. With 65 levels the depth is far below 256, so the bound of 64
  // on nested controls is the one that stops it.
  std::string text =
      R"({"format": "vitrelle-form", "version": 1, "form": {"Name": "F", "Controls": )";
  for (int i = 0; i < levels; ++i)
    text += R"([{"Class": "Frame", "Name": "F)" + std::to_string(i) + R"(", "Controls": )";
  // The innermost frame gets an empty array. After it each level closes its object and its array,
  // and the last two braces close the form and the document.
  text += "[]";
  for (int i = 0; i < levels; ++i) text += "}]";
  return text + "}}";
}

// Builds deep texts and the matching paths. For arrays in a bag the value itself sits at depth 6,
// below the document, form, Controls, control and Properties, so 251 steps of [0] lead to depth
// 257, the first beyond 256. For bare arrays the first is at depth 1, so it takes 256 steps.
std::string Repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// Lowers this one bound and leaves the others at their defaults, so no other limit can be the
// cause of the refusal.
InputLimits FormPixels(std::uint64_t pixels) {
  InputLimits limits;
  limits.form_picture_pixels = pixels;
  return limits;
}

InputLimits FileBytes(std::uint64_t bytes) {
  InputLimits limits;
  limits.form_file_bytes = bytes;
  return limits;
}

// Each entry pairs one broken document with the full message expected, so any change to the
// wording or to a path shows up here. Errors in the text itself give line and column, counted from
// 1. Errors in the content give the path of keys and positions, counted from 0.
std::vector<BadFile> BadFiles() {
  return {
      {"a syntax error",
       [] { return std::string("{\n  \"format\": \"vitrelle-form\",\n  \"version\" 1\n}"); },
       ":3:13: syntax error while parsing object separator - unexpected number literal; expected "
       "':'"},
      {"a truncated file", [] { return std::string("{\n  \"format\": \"vitrelle-form\",\n"); },
       ":3:1: syntax error while parsing object key - unexpected end of input; expected string "
       "literal"},
      {"not JSON at all", [] { return std::string("hello"); },
       ":1:1: syntax error while parsing value - invalid literal; last read: 'h'"},
      {"text that is not UTF-8",
       [] {
         // The column counts the bytes before the bad one: 48 characters, up to and including the
         // quote that opens the last string, put 0xFF at 49.
         return std::string("{\"format\": \"vitrelle-form\", \"version\": 1, \"x\": \"\xFF\"}");
       },
       ":1:49: invalid UTF-8 (byte 0xFF): a form file is UTF-8 text"},
      {"a key that is not UTF-8", [] { return Replaced("\"Caption\"", "\"Capt\xC3ion\""); },
       ":6:10: invalid UTF-8 (byte 0xC3): a form file is UTF-8 text"},
      {"a surrogate escaped in a string", [] { return Replaced("\"Round trip\"", "\"\\ud800\""); },
       ":6:23: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be "
       "followed by U+DC00..U+DFFF; last read: '\"\\ud800\"'"},
      {"a long token in a syntax error",
       [] { return "{\"format\": \"" + std::string(100000, 'a') + "\x01\"}"; },
       ":1:100013: syntax error while parsing value - invalid string: control character U+0001 "
       "(SOH) must be escaped to \\u0001; last read: '\"" +
           std::string(79, 'a') + "... (100009 bytes)'"},
      {"a number beyond a Double",
       [] {
         return std::string(
             R"({"format": "vitrelle-form", "version": 1, "form": {"Name": "F", "BackColor": 1e400}})");
       },
       ":1:78: number out of range: 1e400 (beyond a Double)"},
      {"an integer beyond 64 bits", [] { return Replaced("2147483663", "99999999999999999999"); },
       ": form.BackColor: integer out of range: 99999999999999999999 (beyond 64 bits)"},
      {"a negative integer beyond 64 bits in a bag",
       [] { return Replaced("\"Value\": 1", "\"Value\": -99999999999999999999"); },
       ": form.Controls[0].Properties.Value: integer out of range: -99999999999999999999 (beyond "
       "64 bits)"},
      {"arrays nested past the depth bound in a bag",
       [] { return Replaced("\"Value\": 1", "\"Value\": " + Repeated("[", 100000)); },
       ": form.Controls[0].Properties.Value" + Repeated("[0]", 251) +
           ": arrays and objects nested deeper than 256 levels (the limit json_depth)"},
      {"a document that is only deep arrays, not even closed",
       [] { return std::string(1000000, '['); },
       ": " + Repeated("[0]", 256) +
           ": arrays and objects nested deeper than 256 levels (the limit "
           "json_depth)"},
      {"controls nested 10,000 deep: the JSON depth bound comes first",
       [] { return NestedControls(10000); },
       ": form.Controls[0]" + Repeated(".Controls[0]", 126) +
           ".Controls: arrays and objects nested deeper than 256 levels (the limit json_depth)"},
      {"controls nested past the nesting bound", [] { return NestedControls(65); },
       ": form.Controls[0]" + Repeated(".Controls[0]", 64) +
           ": controls nested deeper than 64 levels (the limit control_nesting)"},
      {"more controls than TabIndex can number",
       [] {
         return With([](Json& d) {
           Json& controls = d["form"]["Controls"];
           // Stops at 32769 controls directly on the form. The bound is met earlier because the
           // two option buttons inside Frame1 count too: from position 3 on, the control at
           // position i is number i + 3, so the 32769th is at 32766.
           for (int i = 0; controls.size() <= 32768; ++i) {
             controls.push_back({{"Class", "Label"}, {"Name", "L" + std::to_string(i)}});
           }
         });
       },
       ": form.Controls[32766]: more than 32768 controls on one form (TabIndex runs from 0 to "
       "32767)"},
      {"a file larger than the size bound", [] { return std::string(200, ' '); },
       ": the form file has 200 bytes, more than 100 (the limit form_file_bytes)", false,
       FileBytes(100)},
      {"a long unknown key",
       [] { return With([](Json& d) { d["form"][std::string(100000, 'k')] = 1; }); },
       ": form." + std::string(80, 'k') +
           "... (100000 bytes): unknown key (expected one of Name, Caption, ClientWidth, "
           "ClientHeight, BackColor, Picture, Font, Controls)"},
      {"a long bad name",
       [] { return With([](Json& d) { d["form"]["Name"] = std::string(5000, 'n') + "!"; }); },
       ": form.Name: expected a name (a letter, then letters, digits or _), got \"" +
           std::string(79, 'n') + "... (5003 bytes)"},
      {"a long unknown class",
       [] {
         return With([](Json& d) { d["form"]["Controls"][0]["Class"] = std::string(5000, 'c'); });
       },
       ": form.Controls[0].Class: unknown class \"" + std::string(80, 'c') +
           "... (5000 bytes)\" (expected one of OptionButton, CheckBox, TextBox, Label, "
           "CommandButton, Frame, PictureBox, Test.Gauge)"},
      {"a client area too narrow for a pixel",
       [] { return With([](Json& d) { d["form"]["ClientWidth"] = 0; }); },
       ": form.ClientWidth: Invalid property value: a ClientWidth of 0 twips makes no pixel at 15 "
       "twips a pixel (a form's client area needs at least one pixel each way) (error 380)"},
      {"a client area too low for a pixel",
       [] { return With([](Json& d) { d["form"]["ClientHeight"] = 7; }); },
       ": form.ClientHeight: Invalid property value: a ClientHeight of 7 twips makes no pixel at "
       "15 "
       "twips a pixel (a form's client area needs at least one pixel each way) (error 380)"},
      {"an array at the top", [] { return std::string("[1, 2]"); },
       ": expected a JSON object at the top, got an array"},
      {"a missing format", [] { return With([](Json& d) { d.erase("format"); }); },
       ": format: missing (expected \"vitrelle-form\")"},
      {"another format", [] { return With([](Json& d) { d["format"] = "vitrelle-frm"; }); },
       ": format: expected \"vitrelle-form\", got \"vitrelle-frm\""},
      {"a wrong version", [] { return With([](Json& d) { d["version"] = 2; }); },
       ": version: unsupported version 2 (expected 1)"},
      {"a version as a string", [] { return With([](Json& d) { d["version"] = "1"; }); },
       ": version: unsupported version \"1\" (expected 1)"},
      {"an unknown key at the top", [] { return With([](Json& d) { d["extra"] = 1; }); },
       ": extra: unknown key (expected one of format, version, form)"},
      {"a form without a name", [] { return With([](Json& d) { d["form"].erase("Name"); }); },
       ": form.Name: missing (expected the form's name)"},
      {"a form with a bad BackColor",
       [] { return With([](Json& d) { d["form"]["BackColor"] = 4294967296; }); },
       ": form.BackColor: expected an integer from -2147483648 to 4294967295, got 4294967296"},
      {"an unknown form key", [] { return With([](Json& d) { d["form"]["Colour"] = 1; }); },
       ": form.Colour: unknown key (expected one of Name, Caption, ClientWidth, ClientHeight, "
       "BackColor, Picture, Font, Controls)"},
      {"an unknown class",
       [] { return With([](Json& d) { d["form"]["Controls"][1]["Class"] = "Vitrelle.Nope"; }); },
       ": form.Controls[1].Class: unknown class \"Vitrelle.Nope\" (expected one of OptionButton, "
       "CheckBox, TextBox, Label, CommandButton, Frame, PictureBox, Test.Gauge)"},
      {"an unknown class inside a container",
       [] {
         return With([](Json& d) { d["form"]["Controls"][2]["Controls"][1]["Class"] = "Opt"; });
       },
       ": form.Controls[2].Controls[1].Class: unknown class \"Opt\" (expected one of OptionButton, "
       "CheckBox, TextBox, Label, CommandButton, Frame, PictureBox, Test.Gauge)"},
      {"a control without a class",
       [] { return With([](Json& d) { d["form"]["Controls"][0].erase("Class"); }); },
       ": form.Controls[0].Class: missing (expected a class name)"},
      {"a Left of the wrong type",
       [] { return With([](Json& d) { d["form"]["Controls"][2]["Left"] = "240"; }); },
       ": form.Controls[2].Left: expected an integer, got a string"},
      {"a Top with a fraction",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Top"] = 1.5; }); },
       ": form.Controls[0].Top: expected an integer, got a number with a fraction"},
      {"a negative Width",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Width"] = -1; }); },
       ": form.Controls[0].Width: expected an integer from 0 to 2147483647, got -1"},
      {"a Visible that is not a Boolean",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Visible"] = 1; }); },
       ": form.Controls[0].Visible: expected true or false, got an integer"},
      {"a bad control name",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Name"] = "Check 1"; }); },
       ": form.Controls[0].Name: expected a name (a letter, then letters, digits or _), got "
       "\"Check 1\""},
      {"an unknown control key",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Caption"] = "x"; }); },
       ": form.Controls[0].Caption: unknown key (expected one of Class, Name, Index, Left, Top, "
       "Width, Height, TabIndex, TabStop, Visible, Properties, Controls)"},
      {"a duplicate name without Index",
       [] { return With([](Json& d) { d["form"]["Controls"][1]["Name"] = "check1"; }); },
       ": form.Controls[1].Name: duplicate name \"check1\" (elements of a control array each need "
       "an Index)"},
      {"a control array element without Index",
       [] { return With([](Json& d) { d["form"]["Controls"][2]["Controls"][1].erase("Index"); }); },
       ": form.Controls[2].Controls[1].Name: duplicate name \"Opt\" (elements of a control array "
       "each need an Index)"},
      {"a duplicate Index",
       [] { return With([](Json& d) { d["form"]["Controls"][2]["Controls"][1]["Index"] = 0; }); },
       ": form.Controls[2].Controls[1].Index: duplicate index 0 in control array \"Opt\""},
      {"a duplicate key",
       [] {
         std::string t = GoodDocument().dump(2);
         // The 16 characters replaced are the whole of "Name": "Check1". The text is edited
         // because a JSON value holds a key just once and could not carry the duplicate.
         return t.replace(t.find("\"Name\": \"Check1\""), 16,
                          "\"Name\": \"Check1\", \"Name\": \"X\"");
       },
       ": form.Controls[0].Name: duplicate key"},
      {"bag keys that differ only in case",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Properties"]["value"] = 0; }); },
       ": form.Controls[0].Properties.value: duplicate key (keys are compared without regard to "
       "case)"},
      {"an array in a bag",
       [] {
         return With(
             [](Json& d) { d["form"]["Controls"][0]["Properties"]["Tag"] = Json::array(); });
       },
       ": form.Controls[0].Properties.Tag: expected true, false, a number, a string, null, a font "
       "or "
       "a picture, got an array"},
      {"bad base64",
       [] { return With([](Json& d) { d["form"]["Picture"]["Picture"]["Data"] = "iVBO!w0K"; }); },
       ": form.Picture.Picture.Data: bad base64 at offset 4: unexpected character 0x21 (of 8 "
       "characters)"},
      {"base64 that is not PNG data",
       [] {
         return With([](Json& d) { d["form"]["Picture"]["Picture"]["Data"] = "aGVsbG8gd29ybGQ="; });
       },
       ": form.Picture.Picture.Data: bad PNG data (11 bytes): ", true},
      {"a truncated PNG",
       [] {
         return With([](Json& d) {
           std::vector<std::uint8_t> png = platform::EncodePng(TestImage());
           // Half of the file keeps the signature, so the data is still taken for a PNG and the
           // decoder is what refuses it. The expected message halves the size in the same way,
           // rounding down.
           png.resize(png.size() / 2);
           d["form"]["Picture"]["Picture"]["Data"] = Base64Encode(png);
         });
       },
       ": form.Picture.Picture.Data: bad PNG data (" +
           std::to_string(platform::EncodePng(TestImage()).size() / 2) + " bytes): ",
       true},
      {"a picture of another format",
       [] { return With([](Json& d) { d["form"]["Picture"]["Picture"]["Format"] = "gif"; }); },
       ": form.Picture.Picture.Format: expected \"png\", got \"gif\""},
      {"base64 where the picture's format goes",
       [] {
         return With([](Json& d) { d["form"]["Picture"]["Picture"]["Format"] = TestPngBase64(); });
       },
       ": form.Picture.Picture.Format: expected \"png\", got \"" + TestPngBase64().substr(0, 79) +
           "... (" + std::to_string(TestPngBase64().size() + 2) + " bytes)"},
      {"a picture whose header claims more pixels than one picture may have",
       [] {
         return With([](Json& d) {
           // 16384 x 16384 is 268435456 pixels, eight times the bound. As the data holds nothing
           // beyond the header, this message can appear only if the size is judged from the
           // header, before the pixels are decoded.
           d["form"]["Picture"]["Picture"]["Data"] = PngHeaderOnly(16384, 16384);
         });
       },
       ": form.Picture.Picture.Data: a picture of 16384 x 16384 pixels is larger than one picture "
       "may be (33554432 pixels, the limit picture_pixels)"},
      {"pictures past the bound on all pictures of the form",
       [] {
         return With([](Json& d) {
           // The same picture a second time. One has 40 x 30 = 1200 pixels and fits the bound of
           // 2000, two make 2400, so the refusal names the second place. The bound counts pictures
           // in bags along with the form's own.
           d["form"]["Controls"][3]["Properties"]["Extra"] = d["form"]["Picture"];
         });
       },
       ": form.Controls[3].Properties.Extra.Picture.Data: a picture of 40 x 30 pixels takes the "
       "form's pictures past 2000 pixels (the limit form_picture_pixels)",
       false, FormPixels(2000)},
      {"a font as a picture",
       [] { return With([](Json& d) { d["form"]["Picture"] = d["form"]["Font"]; }); },
       ": form.Picture: expected {\"Picture\": {...}} or null, got an object"},
      {"a font without a name",
       [] { return With([](Json& d) { d["form"]["Font"]["Font"].erase("Name"); }); },
       ": form.Font.Font.Name: missing (expected the font's name)"},
      {"a font whose weight and bold disagree",
       [] { return With([](Json& d) { d["form"]["Font"]["Font"]["Weight"] = 400; }); },
       ": form.Font.Font.Weight: weight 400 does not agree with Bold true (bold is a weight of 600 "
       "or more)"},
      {"controls inside a user control that holds none",
       [] {
         return With([](Json& d) {
           // Moves Label1 into the gauge: copied first, then removed from the form. Left in both
           // places it would also be a duplicate name, and the case is meant to have one error
           // only.
           d["form"]["Controls"][3]["Controls"] = Json::array({d["form"]["Controls"][5]});
           d["form"]["Controls"].erase(5);
         });
       },
       ": form.Controls[3].Controls: a Test.Gauge cannot hold controls"},
      {"controls inside a check box",
       [] {
         return With([](Json& d) {
           // The same move as in the case before, with an intrinsic control as the one that cannot
           // hold others.
           d["form"]["Controls"][0]["Controls"] = Json::array({d["form"]["Controls"][5]});
           d["form"]["Controls"].erase(5);
         });
       },
       ": form.Controls[0].Controls: a CheckBox cannot hold controls"},
      {"a value the control refuses",
       [] { return With([](Json& d) { d["form"]["Controls"][0]["Properties"]["Value"] = 7; }); },
       ": form.Controls[0].Properties.Value: Invalid property value (error 380)"},
      {"a property the control does not have",
       [] { return With([](Json& d) { d["form"]["Controls"][1]["Properties"]["Colour"] = 1; }); },
       ": form.Controls[1].Properties.Colour: Object doesn't support this property or method "
       "(error 438)"},
      {"a bag a user control refuses",
       [] { return With([](Json& d) { d["form"]["Controls"][3]["Properties"]["Level"] = 11; }); },
       ": form.Controls[3]: Invalid property value (error 380)"},
  };
}

TEST_F(FormFileTest, BadFilesAreRejectedWithTheirPlaceAndWhatWasExpected) {
  // All cases share one application and one file name, so a form left behind by one case would
  // show in the check at the end of its pass.
  for (const BadFile& bad : BadFiles()) {
    std::string path = Write("bad.vform", bad.text());
    try {
      FormFile::Load(*app_, registry_, path, bad.limits);
      ADD_FAILURE() << "loaded " << bad.what;
    } catch (const FormFileError& e) {
      std::string expected = path + bad.message;
      std::string got = e.what();
      if (bad.prefix) {
        EXPECT_EQ(got.substr(0, expected.size()), expected) << bad.what;
        // The rest of the message is the decoder's own wording, so it is only required that there
        // is some.
        EXPECT_GT(got.size(), expected.size()) << bad.what << ": the decoder says why";
      } else {
        EXPECT_EQ(got, expected) << bad.what;
      }
    }
    EXPECT_TRUE(app_->Forms().empty()) << bad.what << ": nothing of the form stays loaded";
  }
}

TEST_F(FormFileTest, AFailedLoadLeaksNothing) {
  // The last control fails, after the picture, the fonts and every other
  // control's window were made.
  std::string path =
      Write("bad.vform", With([](Json& d) {
              // Label1 is the last control of the file, so everything before it exists by the time
              // it fails. The number given as Caption is accepted and BackColor is what stops the
              // load, so the failure comes in the middle of a bag.
              d["form"]["Controls"][5]["Properties"] = {{"Caption", 5}, {"BackColor", "x"}};
            }));
  try {
    FormFile::Load(*app_, registry_, path);
    FAIL() << "loaded a bad file";
  } catch (const FormFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              path + ": form.Controls[5].Properties.BackColor: Type mismatch (error 13)");
  }
  // The application goes first, so that what it holds for itself is not counted. The desktop has
  // to stay, since it is asked for the counts, which must all be back to nothing.
  app_.reset();
  EXPECT_EQ(desktop_->Counts(), platform::ObjectCounts{});
}

// What is not a regular file is refused before anything is read from it,
// a FIFO without waiting for a writer.
TEST_F(FormFileTest, OnlyRegularFilesAreRead) {
  const std::string fifo = Path("fifo.vform");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ / "dir.vform");
  // A loader that simply opened and read these would wait on the FIFO for ever and never reach the
  // end of /dev/zero, so such a mistake would show as a test that hangs.
  const std::pair<std::string, std::string> cases[] = {
      {Path("dir.vform"), "a directory"},
      {fifo, "a FIFO"},
      {"/dev/zero", "a character device"},
  };
  for (const auto& [path, kind] : cases) {
    try {
      FormFile::Load(*app_, registry_, path);
      ADD_FAILURE() << "read " << path;
    } catch (const FormFileError& e) {
      EXPECT_EQ(std::string(e.what()),
                path + ": cannot read the form file: it is " + kind + ", not a file");
    }
  }
  EXPECT_TRUE(app_->Forms().empty());
}

TEST_F(FormFileTest, AMissingFileIsNamed) {
  std::string path = Path("missing.vform");
  try {
    FormFile::Load(*app_, registry_, path);
    FAIL();
  } catch (const FormFileError& e) {
    // The reason at the end is the system's own text for a missing file, which tells this case
    // apart from a path that exists but is not a regular file.
    EXPECT_EQ(std::string(e.what()),
              path + ": cannot open the form file: No such file or directory");
  }
}

}  // namespace
}  // namespace vitrelle::host
