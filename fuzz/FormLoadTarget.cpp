/*
 * Loads form bytes on a fresh desktop, shows the form, runs it for a while, checks that it
 * survives saving, and unloads it. Run owns the desktop and compares its object counts before and
 * after; LoadAndShow owns the application, so that is already destroyed when the counts are
 * compared. Refused files and run-time errors come back as outcomes and go through the same count
 * check.
 */
#include "fuzz/FormLoadTarget.h"

#include <algorithm>
#include <optional>

#include "fuzz/FuzzFault.h"
#include "fuzz/SaveRoundTrip.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileError.h"
#include "host/files/FormFileReader.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Desktop.h"
#include "platform/Png.h"
#include "platform/Window.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::fuzz {
namespace {

constexpr const char* kFileName = "fuzz.vform";

// The screen `render` would make for the form (96 dpi: 15 twips a pixel),
// each side kept within 1..kMaxScreenSide.
platform::DesktopOptions ScreenFor(std::string_view bytes) {
  platform::DesktopOptions options;
  if (std::optional<host::FormFileReader::ClientSize> client =
          host::FormFileReader::PeekClientSize(bytes)) {
    auto side = [](int twips, int frame) {
      // 30000 twips are 2000 pixels and are cut to 1280; a negative size ends at 1 or more.
      // Without the limits the input could ask for a screen of any size.
      return std::clamp(twips / 15 + frame, 1, FormLoadTarget::kMaxScreenSide);
    };
    options.width = side(client->width, 2 * platform::kFrameBorder);
    options.height = side(client->height, platform::kCaptionHeight + 2 * platform::kFrameBorder);
  }
  // If no client size can be read from the bytes, the default desktop options stand.
  return options;
}

FormLoadTarget::Outcome LoadAndShow(std::string_view bytes, platform::Desktop& desktop,
                                    const host::ControlRegistry& registry) {
  host::Application app(desktop, host::Application::Mode::kRun);
  host::FormDocument doc;
  host::Form* form = nullptr;
  try {
    doc = host::FormFileReader::Parse(bytes, kFileName);
    form = &host::FormFile::LoadDocument(app, registry, doc, kFileName);
  } catch (const host::FormFileError&) {
    return FormLoadTarget::Outcome::kRefused;
  }
  // A HostError counts as an outcome from here on; one thrown while loading is not caught by this
  // handler.
  try {
    form->Show();
    app.DoEvents();
    app.loop().AdvanceBy(FormLoadTarget::kRunMs);
    app.DoEvents();
    platform::EncodePng(platform::SnapshotClient(form->hWnd()));
  } catch (const host::HostError&) {
    return FormLoadTarget::Outcome::kRunTimeError;
  }
  // Stands outside the try block so that a failure in the round trip or in Unload reaches the
  // caller and is not taken for a run-time error of the form.
  SaveRoundTrip::Check(*form, registry);
  form->Unload();
  return FormLoadTarget::Outcome::kShown;
}

}  // namespace

FormLoadTarget::Outcome FormLoadTarget::Run(std::string_view bytes) {
  // Made once and shared by all inputs of the process.
  static const host::ControlRegistry registry = typelib::MakeControlRegistry();
  platform::Desktop desktop(ScreenFor(bytes));
  // Taken after the desktop is built, so whatever it makes for itself is in both counts.
  const platform::ObjectCounts fresh = desktop.Counts();
  Outcome outcome = LoadAndShow(bytes, desktop, registry);
  ExpectSameCounts(fresh, desktop.Counts(), "loading, showing and unloading the form");
  return outcome;
}

}  // namespace vitrelle::fuzz
