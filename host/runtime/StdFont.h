// The host's font object: a late-bound Object over a platform::Font. Holders
// share one StdFont by reference, so every holder sees a change made through
// any of them; holders that repaint on a change register a listener (which is
// a listener on the platform font, so changes made directly on the wrapped
// platform::Font reach them too).
//
// Late-bound members (class "Font", answers IID_IFontDisp): Name (String),
// Size (Double, points), Bold, Italic, Underline, Strikethrough (Boolean),
// Weight, Charset (Integer). Bold and Weight stay consistent (bold is 700).
// An empty name, a size that is negative or not finite, a weight outside
// 0..kMaxWeight or a charset outside 0..255 raises 380 and changes nothing.
#pragma once

#include <functional>
#include <string>

#include "host/runtime/Object.h"
#include "platform/Font.h"

namespace vitrelle::host {

class StdFont : public Object {
 public:
  // The heaviest weight (a form file holds no heavier one).
  static constexpr int kMaxWeight = 1000;

  // A new font (on the current desktop) with the description; the default is
  // MS Sans Serif 8.25.
  static platform::Ref<StdFont> Create(const platform::FontDesc& desc = {});
  // Wraps an existing platform font (shared, not copied). font must not be null.
  static platform::Ref<StdFont> Wrap(platform::FontRef font);

  const MemberTable& Members() const override;

  const platform::FontRef& font() const { return font_; }
  const platform::FontDesc& desc() const { return font_->desc(); }

  const std::string& Name() const { return font_->Name(); }
  double Size() const { return font_->Size(); }
  bool Bold() const { return font_->Bold(); }
  bool Italic() const { return font_->Italic(); }
  bool Underline() const { return font_->Underline(); }
  bool Strikethrough() const { return font_->Strikethrough(); }
  int Weight() const { return font_->Weight(); }
  int Charset() const { return font_->Charset(); }

  // Setters tell the listeners; invalid values raise 380.
  void SetName(const std::string& name);
  void SetSize(double points);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetUnderline(bool underline);
  void SetStrikethrough(bool strikethrough);
  void SetWeight(int weight);
  void SetCharset(int charset);

  // A new, independent font with the same description.
  platform::Ref<StdFont> Clone() const;

  // Called after each change. Returns an id for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);

 private:
  explicit StdFont(platform::FontRef font);

  platform::FontRef font_;
};

using StdFontRef = platform::Ref<StdFont>;

}  // namespace vitrelle::host
