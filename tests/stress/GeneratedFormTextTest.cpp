// Generated forms (RandomForm: every class, nesting, control arrays,
// pictures, fonts, random property values) captured and written: the form
// file writer's text is the JSON library's own dump of the same document
// (test_support::DumpedFormText), byte for byte, for each form and for one
// of ten thousand entries made of the last form's controls over again; the
// text written as the form is captured, as a save writes it, is the same.
#include <string>
#include <vector>

#include "RandomForm.h"
#include "StressHost.h"
#include "StressRuns.h"
#include "host/files/DumpedFormText.h"
#include "host/files/FormSaver.h"

namespace vitrelle::stress {
namespace {

using Mode = host::Application::Mode;

constexpr std::size_t kLargeForm = 10000;

TEST(GeneratedFormTextTest, TheWriterGivesTheLibrarysDumpOfEachForm) {
  const std::vector<std::uint32_t> seeds = Seeds(1, 40, 4);
  PrintSeeds(seeds);
  for (std::uint32_t seed : seeds) {
    RandomForm made(Registry(), seed);
    SCOPED_TRACE(ReplayHint(seed));
    StressHost host(made.ScreenWidth(), made.ScreenHeight(), Mode::kDesign);
    host::Form& form = made.Build(host.app());
    const host::FormDocument doc = host::FormFile::Capture(form, Registry(), "generated.vform");
    const std::string text = host::FormFileWriter::Format(doc, "generated.vform");
    EXPECT_TRUE(SameText(text, host::test_support::DumpedFormText(doc)));
    const host::FormSaver saver(Registry(), "generated.vform");
    EXPECT_TRUE(SameText(
        host::FormFileWriter::Format([&](host::FormEntrySink& sink) { saver.Capture(form, sink); },
                                     "generated.vform"),
        text));
    if (HasFailure()) return;
    // The large form is written on the host of its controls, while their
    // fonts and pictures are alive.
    if (seed != seeds.back()) continue;
    host::FormDocument large = doc;
    ASSERT_FALSE(doc.form.controls.empty());
    while (large.form.controls.size() < kLargeForm) {
      large.form.controls.insert(large.form.controls.end(), doc.form.controls.begin(),
                                 doc.form.controls.end());
    }
    EXPECT_TRUE(SameText(host::FormFileWriter::Format(large, "large.vform"),
                         host::test_support::DumpedFormText(large)));
  }
}

}  // namespace
}  // namespace vitrelle::stress
