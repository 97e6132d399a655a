// The host's picture object: a late-bound Object over a platform::Picture.
// "No picture" is Nothing (a null reference), not an empty StdPicture; a
// StdPicture may still wrap no platform picture (Type 0, Handle 0, size 0),
// as an empty picture loaded from nothing reads, and such a picture saves
// like Nothing.
//
// Late-bound members (class "Picture", answers IID_IPictureDisp), all
// read-only: Handle (Long, the bitmap handle; the default member), hPal
// (Long), Type (Integer: 0 none, 1 bitmap), Width, Height (Long, HIMETRIC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/runtime/Object.h"
#include "platform/KeptStorage.h"
#include "platform/Picture.h"
#include "platform/Types.h"

namespace vitrelle::host {

class StdPicture : public Object {
 public:
  // Wraps a platform picture (shared, not copied); null gives an empty picture.
  static platform::Ref<StdPicture> Wrap(platform::PictureRef picture);
  // Decodes PNG bytes into a new owned picture on the current desktop; bad
  // data throws std::runtime_error (from the decoder).
  static platform::Ref<StdPicture> FromPng(const std::vector<std::uint8_t>& png);

  const MemberTable& Members() const override;

  const platform::PictureRef& picture() const { return picture_; }
  bool IsEmpty() const { return !picture_; }

  platform::HBITMAP Handle() const;
  platform::HPALETTE hPal() const;
  platform::UINT Type() const;  // PICTYPE_NONE or PICTYPE_BITMAP
  int Width() const;            // HIMETRIC
  int Height() const;           // HIMETRIC
  int WidthPixels() const;
  int HeightPixels() const;

  // Draws at (x, y) on the DC at the picture's own size; false when empty or
  // when drawing failed.
  bool Render(platform::HDC hdc, int x, int y) const;

  // Same size and the same pixels (two empty pictures are the same).
  bool SamePixels(const StdPicture& other) const;

  // One is made per refresh of a transparent control, as its last one goes:
  // their memory is kept for the next (see platform::KeptStorage).
  static void* operator new(std::size_t size) {
    return platform::KeptStorage<StdPicture>::Take(size);
  }
  static void operator delete(void* block, std::size_t size) {
    platform::KeptStorage<StdPicture>::Give(block, size);
  }

 private:
  explicit StdPicture(platform::PictureRef picture);

  platform::PictureRef picture_;
};

using StdPictureRef = platform::Ref<StdPicture>;

}  // namespace vitrelle::host
