/*
 * Turns the frame's look and size into settings for ten border lines, without touching any window.
 * A caller first gets the step t from PixelStep, then the caption's left edge and the height of
 * the top edge, and passes these in a BorderBox to Lines. Lines decides visibility, lets one of
 * two helpers fill in colours and end points, and last closes the caption gap if there is no
 * caption.
 */
#include "frame/FrameBorder.h"

#include <cstdint>

#include "host/runtime/Variant.h"

namespace vitrelle::frame {

namespace {

constexpr std::int32_t kCentred = 2;
constexpr std::int32_t kRight = 4;
constexpr int kCaptionMarginPixels = 9;

// This set and kEtchedSet share no line and together cover all ten, so the two loops in Lines
// settle the visibility of each one.
constexpr std::array<BorderLine, 5> kSingleSet = {kTopL1, kTopR1, kBottom1, kLeft0, kRight0};
constexpr std::array<BorderLine, 5> kEtchedSet = {kTopL0, kTopR0, kBottom0, kLeft1, kRight1};

// The etched border: the shadow lines on the rectangle (0, y)-(W - 2t, H - 2t),
// the highlight lines one pixel further right and down.
void SetEtched(BorderLines& lines, const BorderBox& b) {
  const float w = b.width, h = b.height, t = b.t, y = static_cast<float>(b.y);
  const float gap_start = b.caption_left, gap_end = b.caption_left + b.caption_width;
  struct Row {
    BorderLine line;
    platform::OLE_COLOR color;
    LineEnds ends;
  };
  // Each row names its line, so the order of rows is free. With W 3000 and t 15 the right edge has
  // its shadow at 2970 and its highlight at 2985.
  const Row rows[] = {
      {kTopL0, kShadow, {0, y, gap_start, y}},
      {kTopL1, kHighlight, {0, y + t, gap_start, y + t}},
      {kTopR0, kShadow, {gap_end, y, w - t, y}},
      {kTopR1, kHighlight, {gap_end, y + t, w - 2 * t, y + t}},
      {kLeft0, kShadow, {0, y, 0, h - t}},
      {kLeft1, kHighlight, {t, y + t, t, h}},
      {kBottom0, kHighlight, {0, h - t, w, h - t}},
      {kBottom1, kShadow, {0, h - 2 * t, w - t, h - 2 * t}},
      {kRight0, kHighlight, {w - t, y + t, w - t, h - t}},
      {kRight1, kShadow, {w - 2 * t, y, w - 2 * t, h}},
  };
  for (const Row& row : rows) {
    lines[row.line].color = row.color;
    lines[row.line].ends = row.ends;
  }
}

// The single-line border, in one colour.
void SetSingle(BorderLines& lines, const BorderBox& b, platform::OLE_COLOR color) {
  const float w = b.width, h = b.height, t = b.t, y = static_cast<float>(b.y);
  lines[kTopL1].ends = LineEnds{0, y, b.caption_left, y};
  lines[kTopR1].ends = LineEnds{b.caption_left + b.caption_width, y, w, y};
  lines[kLeft0].ends = LineEnds{0, y, 0, h};
  lines[kBottom1].ends = LineEnds{0, h - t, w, h - t};
  lines[kRight0].ends = LineEnds{w - t, y, w - t, h};
  for (BorderLine line : kSingleSet) lines[line].color = color;
}

}  // namespace

std::int16_t FrameBorder::PixelStep(int twips_per_pixel) {
  return host::NarrowToInteger(static_cast<std::int64_t>(twips_per_pixel));
}

std::int16_t FrameBorder::CaptionMargin(std::int16_t t) {
  // With t 15 the margin is 135. The product is formed in 64 bits and then narrowed, so the
  // largest t that fits is 3640 (32760).
  return host::NarrowToInteger(static_cast<std::int64_t>(kCaptionMarginPixels) * t);
}

float FrameBorder::CaptionLeft(std::int32_t alignment, float width, float label_width,
                               std::int16_t t) {
  const std::int16_t m = CaptionMargin(t);
  switch (alignment) {
    case kCentred:
      return (width - label_width) / 2;
    case kRight:
      // With width 3000, label 600 and t 15 this is 3000 - 600 - 135 - 15 = 2250, so the label
      // ends at 2850, 150 twips from the edge.
      return width - label_width - m - t;
    default:
      return m;
  }
}

std::int32_t FrameBorder::TopLine(double label_height) {
  // A height of 195 gives 97; 195.5 is first rounded to 196 and gives 98.
  return host::NarrowToLong(label_height) / 2;
}

bool FrameBorder::Etched(const BorderLook& look) { return look.enabled && look.appearance == 1; }

BorderLines FrameBorder::Lines(const BorderLook& look, const BorderBox& box) {
  BorderLines lines{};
  if (look.border_style != 1) return lines;
  for (BorderLine line : kSingleSet) lines[line].visible = true;
  const bool etched = Etched(look);
  for (BorderLine line : kEtchedSet) lines[line].visible = etched;

  if (etched) {
    SetEtched(lines, box);
  } else {
    // A disabled frame comes here even with Appearance 1, because Etched also asks for enabled.
    SetSingle(lines, box, look.enabled ? kBlack : kGrey);
  }
  // Has to follow the helpers, since it dereferences the end points they set. SetSingle leaves
  // kTopL0 and kTopR0 without any, hence the test of etched before those two are touched.
  if (look.caption_empty) {
    // The gap closes: the left part of the top edge runs on to where the
    // right part begins.
    if (etched) lines[kTopL0].ends->x2 = lines[kTopR0].ends->x1;
    lines[kTopL1].ends->x2 = lines[kTopR1].ends->x1;
  }
  return lines;
}

}  // namespace vitrelle::frame
