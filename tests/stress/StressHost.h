// What the stress tests of whole forms share: a host of its own (a desktop
// with the text face pinned, an application in a mode, the registry of every
// class), forms saved to text and loaded from it, and comparisons that say
// where two saves or two images differ.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileReader.h"
#include "host/files/FormFileWriter.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "platform/Desktop.h"
#include "platform/PinnedFont.h"
#include "platform/Png.h"
#include "platform/TextRenderer.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::platform {

// "2 windows, 1 DC, ..." in a failure's message.
inline void PrintTo(const ObjectCounts& c, std::ostream* os) {
  *os << c.windows << " windows, " << c.dcs << " DCs, " << c.bitmaps << " bitmaps, " << c.palettes
      << " palettes, " << c.regions << " regions, " << c.pictures << " pictures, " << c.fonts
      << " fonts";
}

}  // namespace vitrelle::platform

namespace vitrelle::stress {

inline const host::ControlRegistry& Registry() {
  static const host::ControlRegistry registry = typelib::MakeControlRegistry();
  return registry;
}

// The form of every class the re-entrancy and soak tests run on (a seed of
// the form fuzzer too): every class, transparent and opaque, nested in
// frames (CleraFrame, Frame, PictureBox), option groups, sliders.
inline constexpr const char* kEveryClassForm = "every-class.vform";
inline std::string EveryClassFormText() {
  std::ifstream in(std::string(VITRELLE_SOURCE_DIR "/fuzz/corpus/form/") + kEveryClassForm,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A desktop and an application on it; the application goes first.
class StressHost {
 public:
  StressHost(int width, int height, host::Application::Mode mode,
             platform::ColorDepth depth = platform::ColorDepth::k32)
      : desktop_(std::make_unique<platform::Desktop>(
            platform::DesktopOptions{width, height, depth, 96})) {
    desktop_->text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    fresh_ = desktop_->Counts();
    app_ = std::make_unique<host::Application>(*desktop_, mode);
  }
  ~StressHost() {
    app_.reset();
    desktop_.reset();
  }
  StressHost(const StressHost&) = delete;
  StressHost& operator=(const StressHost&) = delete;

  platform::Desktop& desktop() { return *desktop_; }
  host::Application& app() { return *app_; }
  // What the desktop held before the application made anything.
  const platform::ObjectCounts& fresh() const { return fresh_; }

  host::Form& Load(const std::string& text, const std::string& name = "generated.vform") {
    host::FormDocument doc = host::FormFileReader::Parse(text, name);
    return host::FormFile::LoadDocument(*app_, Registry(), doc, name);
  }
  // Drops the application, and with it every form: what is left on the
  // desktop then is what the forms leaked.
  platform::ObjectCounts CountsAfterTheApplication() {
    app_.reset();
    return desktop_->Counts();
  }

 private:
  std::unique_ptr<platform::Desktop> desktop_;
  platform::ObjectCounts fresh_;
  std::unique_ptr<host::Application> app_;
};

inline std::string SaveText(host::Form& form, const std::string& name = "generated.vform") {
  return host::FormFileWriter::Format(host::FormFile::Capture(form, Registry(), name), name);
}

// Equal texts, or the first line where they differ.
inline ::testing::AssertionResult SameText(std::string_view a, std::string_view b) {
  if (a == b) return ::testing::AssertionSuccess();
  const std::size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  const std::size_t start = at == 0 ? 0 : a.rfind('\n', at - 1) + 1;
  auto line = [start](std::string_view s) {
    std::string_view rest = s.substr(std::min(start, s.size()));
    return std::string(rest.substr(0, std::min(rest.find('\n'), std::size_t{200})));
  };
  return ::testing::AssertionFailure()
         << "line " << 1 + std::count(a.begin(), a.begin() + start, '\n') << ": " << line(a)
         << "\n  then: " << line(b);
}

// Equal images, or how many pixels differ and the first; a mismatch writes
// both images and their difference (differing pixels white) as PNG files.
inline ::testing::AssertionResult SameImage(const platform::Image& a, const platform::Image& b,
                                            const std::string& name) {
  if (a.width != b.width || a.height != b.height) {
    return ::testing::AssertionFailure()
           << a.width << " x " << a.height << " against " << b.width << " x " << b.height;
  }
  platform::Image diff = a;
  std::int64_t differ = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
      const bool same = a.pixels[i] == b.pixels[i];
      diff.pixels[i] = same ? 0xFF000000u : 0xFFFFFFFFu;
      if (!same && differ++ == 0) first_x = x, first_y = y;
    }
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path dir(::testing::TempDir());
  platform::WritePng((dir / (name + "-a.png")).string(), a);
  platform::WritePng((dir / (name + "-b.png")).string(), b);
  platform::WritePng((dir / (name + "-diff.png")).string(), diff);
  return ::testing::AssertionFailure()
         << differ << " pixels differ, the first at " << first_x << "," << first_y << " ("
         << std::hex << a.At(first_x, first_y) << " against " << b.At(first_x, first_y) << std::dec
         << "); images in " << (dir / (name + "-*.png")).string();
}

}  // namespace vitrelle::stress
