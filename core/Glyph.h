// Glyph: the part of a control that shows its state beside the caption (the
// box of a check box, the option glyph of an option button), as the shared
// appearance writes reach it. Enabled, Appearance, MouseIcon and
// MousePointer are passed on to it after the surface and the caption; a
// glyph that refuses a value raises the host's error.
//
// GlyphOf adapts any constituent that has the four setters (a host check
// box, a private user control) without making it know about this library.
#pragma once

#include <cstdint>

#include "host/runtime/StdPicture.h"

namespace vitrelle::core {

class Glyph {
 public:
  virtual ~Glyph() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetAppearance(std::int16_t appearance) = 0;
  virtual void SetMouseIcon(host::StdPictureRef icon) = 0;
  virtual void SetMousePointer(std::int16_t pointer) = 0;
};

template <typename Part>
class GlyphOf final : public Glyph {
 public:
  explicit GlyphOf(Part& part) : part_(part) {}
  void SetEnabled(bool enabled) override { part_.SetEnabled(enabled); }
  void SetAppearance(std::int16_t appearance) override { part_.SetAppearance(appearance); }
  void SetMouseIcon(host::StdPictureRef icon) override { part_.SetMouseIcon(icon); }
  void SetMousePointer(std::int16_t pointer) override { part_.SetMousePointer(pointer); }

 private:
  Part& part_;
};

}  // namespace vitrelle::core
