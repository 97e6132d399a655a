// The OLE-style font object: name, size in points, bold, italic, underline,
// strikethrough, weight and charset. Fonts are shared by reference: every
// holder of one Font sees its changes, and holders that registered a listener
// are told after each change so that they can relayout and repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ole.h"

namespace vitrelle::platform {

class Desktop;

struct FontDesc {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  int weight = 400;
  int charset = 0;
  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// A font counts itself (Desktop::CountFont) on the desktop current when it was
// made, and must not outlive that desktop. Create() makes bold and weight agree,
// the bold flag deciding: {bold, 400} becomes weight 700, {not bold, 800} 400.
class Font : public RefCounted {
 public:
  static Ref<Font> Create(const FontDesc& desc = {});

  const FontDesc& desc() const { return desc_; }
  const std::string& Name() const { return desc_.name; }
  double Size() const { return desc_.size; }
  bool Bold() const { return desc_.bold; }
  bool Italic() const { return desc_.italic; }
  bool Underline() const { return desc_.underline; }
  bool Strikethrough() const { return desc_.strikethrough; }
  int Weight() const { return desc_.weight; }
  int Charset() const { return desc_.charset; }

  // Setters notify listeners. Bold and Weight stay consistent: bold is weight
  // 700, not bold 400; a weight of 600 or more reads as bold.
  // SetSize refuses a negative size and SetName an empty name
  // (std::invalid_argument); a size of 0 is kept and rendered at the
  // default height (8.25 points), as the font mapper does for a zero height.
  void SetName(const std::string& name);
  void SetSize(double points);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetUnderline(bool underline);
  void SetStrikethrough(bool strikethrough);
  void SetWeight(int weight);
  void SetCharset(int charset);

  Ref<Font> Clone() const;

  using Listener = std::function<void()>;
  // Listeners run after each change (a write of the value already held is no
  // change), in registration order. A listener may remove itself or others
  // while notified; one added while notified first runs at the next change.
  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);

 protected:
  explicit Font(const FontDesc& desc);
  ~Font() override;

 private:
  void Changed();

  FontDesc desc_;
  Desktop* desktop_;
  std::vector<std::pair<int, Listener>> listeners_;
  int next_listener_ = 1;
};

using FontRef = Ref<Font>;

}  // namespace vitrelle::platform
