// The toolbox pictures: one bitmap resource a control class, 16 x 15 pixels
// at 24 bits, stored as a bitmap resource is, and each a picture of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "typelib/LibraryClasses.h"
#include "typelib/ToolboxBitmaps.h"

namespace vitrelle::typelib {
namespace {

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

TEST(ToolboxBitmapsTest, EachClassNamesAResourceOfTheRightShape) {
  std::set<int> named;
  for (const LibraryClass& c : LibraryClasses()) named.insert(c.toolbox_bitmap);
  EXPECT_EQ(named, (std::set<int>{30000, 30001, 30002, 30003}));
  EXPECT_EQ(std::set<int>(BitmapResourceIds().begin(), BitmapResourceIds().end()), named);
  for (int id : named) {
    SCOPED_TRACE(id);
    const std::span<const std::uint8_t> bytes = BitmapResource(id);
    ASSERT_EQ(bytes.size(), 40u + 16 * 3 * 15);
    EXPECT_EQ(Le(bytes, 0, 4), 40u);            // the header's size
    EXPECT_EQ(Le(bytes, 4, 4), 16u);            // width
    EXPECT_EQ(Le(bytes, 8, 4), 15u);            // height, bottom row first
    EXPECT_EQ(Le(bytes, 12, 2), 1u);            // planes
    EXPECT_EQ(Le(bytes, 14, 2), 24u);           // bits a pixel
    EXPECT_EQ(Le(bytes, 16, 4), 0u);            // not compressed
    EXPECT_EQ(Le(bytes, 20, 4), 16u * 3 * 15);  // the image's bytes
    const DecodedBitmap picture = DecodeBitmapResource(bytes);
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 15);
    // The top-left pixel is the background; the last stored row is the top one.
    EXPECT_EQ(picture.pixels[0], 0xC0C0C0u);
    const std::size_t top_row = 40 + 16 * 3 * 14;
    EXPECT_EQ(bytes[top_row] | (bytes[top_row + 1] << 8) | (bytes[top_row + 2] << 16),
              static_cast<int>(picture.pixels[0]));
    // A drawing: black, white and the shadow grey at least.
    const std::set<std::uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_GE(colours.size(), 4u);
  }
}

TEST(ToolboxBitmapsTest, ThePicturesDifferAndStayTheSame) {
  std::vector<std::vector<std::uint32_t>> pictures;
  for (int id : BitmapResourceIds())
    pictures.push_back(DecodeBitmapResource(BitmapResource(id)).pixels);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]);
  }
  // Read twice, the same bytes at the same place.
  EXPECT_EQ(BitmapResource(30001).data(), BitmapResource(30001).data());
}

TEST(ToolboxBitmapsTest, OtherNumbersAndBadBytesGiveNothing) {
  EXPECT_TRUE(BitmapResource(29999).empty());
  EXPECT_TRUE(BitmapResource(30004).empty());
  std::vector<std::uint8_t> bytes(BitmapResource(30000).begin(), BitmapResource(30000).end());
  EXPECT_EQ(DecodeBitmapResource({bytes.data(), bytes.size() - 1}).width, 0);  // cut short
  bytes[14] = 8;                                                               // an 8-bit bitmap
  EXPECT_EQ(DecodeBitmapResource(bytes).width, 0);
  EXPECT_EQ(DecodeBitmapResource({}).width, 0);
}

}  // namespace
}  // namespace vitrelle::typelib
