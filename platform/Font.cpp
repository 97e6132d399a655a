// The shared font object.
//
// Core rule: desc_.bold == (desc_.weight >= 600) at all times; a change that
// alters desc_ is followed by one notification of every listener registered
// when the notification starts, in registration order, skipping any that was
// removed meanwhile. A write that leaves the value as it was is not a change.
//
// A font counts itself on the desktop current at its construction and must
// not outlive that desktop.
#include "platform/Font.h"

#include <cmath>
#include <stdexcept>

#include "platform/Desktop.h"

namespace vitrelle::platform {
namespace {

constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
constexpr int kBoldThreshold = 600;

FontDesc Normalised(FontDesc desc) {
  if (desc.name.empty()) throw std::invalid_argument("a font needs a name");
  if (!(desc.size >= 0) || !std::isfinite(desc.size))
    throw std::invalid_argument("a font size must be a finite number of points, 0 or more");
  // The bold flag decides when the two disagree.
  if (desc.bold != (desc.weight >= kBoldThreshold))
    desc.weight = desc.bold ? kBoldWeight : kNormalWeight;
  return desc;
}

}  // namespace

Ref<Font> Font::Create(const FontDesc& desc) { return Ref<Font>::Adopt(new Font(desc)); }

Font::Font(const FontDesc& desc) : desc_(Normalised(desc)), desktop_(Desktop::CurrentOrNull()) {
  if (desktop_) desktop_->CountFont(+1);
}

Font::~Font() {
  if (desktop_) desktop_->CountFont(-1);
}

void Font::SetName(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("a font needs a name");
  if (name == desc_.name) return;
  desc_.name = name;
  Changed();
}

void Font::SetSize(double points) {
  if (!(points >= 0) || !std::isfinite(points))
    throw std::invalid_argument("a font size must be a finite number of points, 0 or more");
  if (points == desc_.size) return;
  desc_.size = points;
  Changed();
}

void Font::SetBold(bool bold) {
  if (bold == desc_.bold) return;
  desc_.bold = bold;
  desc_.weight = bold ? kBoldWeight : kNormalWeight;
  Changed();
}

void Font::SetItalic(bool italic) {
  if (italic == desc_.italic) return;
  desc_.italic = italic;
  Changed();
}

void Font::SetUnderline(bool underline) {
  if (underline == desc_.underline) return;
  desc_.underline = underline;
  Changed();
}

void Font::SetStrikethrough(bool strikethrough) {
  if (strikethrough == desc_.strikethrough) return;
  desc_.strikethrough = strikethrough;
  Changed();
}

void Font::SetWeight(int weight) {
  if (weight == desc_.weight) return;
  desc_.weight = weight;
  desc_.bold = weight >= kBoldThreshold;
  Changed();
}

void Font::SetCharset(int charset) {
  if (charset == desc_.charset) return;
  desc_.charset = charset;
  Changed();
}

Ref<Font> Font::Clone() const { return Create(desc_); }

int Font::AddListener(Listener listener) {
  if (!listener) throw std::invalid_argument("a font listener must be callable");
  const int id = next_listener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Font::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Font::Changed() {
  // A listener may drop the last other reference; keep the font alive until
  // every listener has run.
  Ref<Font> keep(this);
  std::vector<int> ids;
  ids.reserve(listeners_.size());
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (int id : ids) {
    Listener call;
    for (const auto& entry : listeners_) {
      if (entry.first == id) {
        call = entry.second;  // a copy: the listener may remove itself
        break;
      }
    }
    if (call) call();
  }
}

}  // namespace vitrelle::platform
