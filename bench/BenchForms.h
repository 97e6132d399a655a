// What the benchmarks' forms of many transparent controls share: a picture
// of noise as the form's background (so that every capture copies pixels that
// differ), the property bag each control is read from as a form file would
// give it, and one timed activation of such a form.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Picture.h"

namespace vitrelle::bench {

// Gives `form` a background picture of width x height pixels of noise.
inline void SetNoisePicture(host::Form& form, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  }
  form.SetPicture(host::StdPicture::Wrap(
      platform::Picture::FromPixels(width, height, pixels.data(), width * 4)));
}

// The bag a control is read from: the font of the controls' captions.
inline host::PropertyBag CaptionFontBag() {
  host::PropertyBag bag;
  bag.Put("FontSize", host::Variant::Single(8.25f));
  bag.Put("FontName", host::Variant::String("MS Sans Serif"));
  return bag;
}

// One activation of `form` as if it were shown for the first time (no
// control transparent yet), timed to the end of its delayed captures; the
// set-up is not timed. Returns the nanoseconds; timing runs on afterwards.
template <typename Controls>
double TimedFirstActivation(benchmark::State& state, host::Application& app, host::Form& form,
                            const Controls& controls) {
  state.PauseTiming();
  app.Deactivate(form);
  for (auto* c : controls) c->Cycle().SetTransparent(false);
  app.DoEvents();
  state.ResumeTiming();
  const auto t0 = std::chrono::steady_clock::now();
  app.Activate(form);
  app.loop().AdvanceBy(200);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace vitrelle::bench
