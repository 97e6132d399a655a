/*
 * Saves a live form, loads the text on a second desktop, saves that form too and compares the two
 * texts. The second application lives in an inner block, so it is gone before the texts and the
 * object counts are compared. Each broken step is thrown as a FuzzFault that says which one it
 * was.
 */
#include "fuzz/SaveRoundTrip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "fuzz/FuzzFault.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileError.h"
#include "host/files/FormFileReader.h"
#include "host/files/FormFileWriter.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageText.h"
#include "platform/Desktop.h"

namespace vitrelle::fuzz {
namespace {

constexpr const char* kSavedName = "saved.vform";

// "line N: A / then: B" for the first line where the two texts differ.
std::string FirstDifference(std::string_view a, std::string_view b) {
  // Stops at the end of the shorter text, so a text that is merely longer differs where the other
  // ends.
  std::size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  std::size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string_view::npos ? 0 : start + 1;
  auto line_of = [start](std::string_view s) {
    std::string_view rest = s.substr(std::min(start, s.size()));
    return host::Abbreviate(rest.substr(0, rest.find('\n')));
  };
  int line = 1 + static_cast<int>(std::count(a.begin(), a.begin() + start, '\n'));
  return fmt::format("line {}: {} / then: {}", line, line_of(a), line_of(b));
}

}  // namespace

std::string SaveRoundTrip::Save(host::Form& form, const host::ControlRegistry& registry) {
  return host::FormFileWriter::Format(host::FormFile::Capture(form, registry, kSavedName),
                                      kSavedName);
}

void SaveRoundTrip::Check(host::Form& form, const host::ControlRegistry& registry) {
  std::string first;
  try {
    // The form is still live here and stays with the caller; Check does not unload it.
    first = Save(form, registry);
  } catch (const host::FormFileError& e) {
    throw FuzzFault(fmt::format("the form does not save: {}", e.what()));
  }
  std::string second;
  // Declared outside the block below so that it outlives the application and can still be counted
  // afterwards.
  platform::Desktop desktop;
  const platform::ObjectCounts fresh = desktop.Counts();
  {
    host::Application app(desktop, form.App().mode());
    try {
      host::FormDocument doc = host::FormFileReader::Parse(first, kSavedName);
      host::Form& again = host::FormFile::LoadDocument(app, registry, doc, kSavedName);
      second = Save(again, registry);
      // Unloaded after its text is taken, so that the final count covers a complete load and
      // unload.
      again.Unload();
    } catch (const host::FormFileError& e) {
      throw FuzzFault(fmt::format("what the form saved does not load again: {}", e.what()));
    }
  }
  // Compared before the counts, so when both are wrong the differing text is what gets reported.
  if (first != second) {
    throw FuzzFault(fmt::format("the form loaded from what a form saved saves differently: {}",
                                FirstDifference(first, second)));
  }
  ExpectSameCounts(fresh, desktop.Counts(), "loading and unloading what a form saved");
}

}  // namespace vitrelle::fuzz
