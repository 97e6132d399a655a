/*
 * Checks the Base64 functions in three ways: known pairs in both directions, round trips of long
 * byte runs, and malformed texts whose whole error message is compared. The tests share only
 * constant tables and the Bytes helper, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/files/Base64.h"

namespace vitrelle::host {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct Vector {
  const char* plain;
  const char* encoded;
};

// The standard test vectors: every padding length.
constexpr Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(Base64Encode(Bytes(v.plain)), v.encoded) << v.plain;
    EXPECT_EQ(Base64Decode(v.encoded), Bytes(v.plain)) << v.encoded;
  }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all;
  // Runs downwards from 255, so the high values sit in even the shortest part. Lengths 250, 251
  // and 252 leave remainders 1, 2 and 0 modulo 3, which covers each padding length; only length
  // 256 reaches the byte 0.
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
  for (std::size_t len = 250; len <= all.size(); ++len) {
    std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<long>(len));
    EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << len;
  }
}

struct BadCase {
  const char* text;
  const char* message;
};

// Stray bits, worked: in "Zh==" the h is 33, binary 100001, and one byte uses only its top two
// bits, so the leftover 0001 is refused.
constexpr BadCase kBad[] = {
    {"Zm9", "bad base64 at offset 3: length is not a multiple of 4"},
    {"Zm9v!A==", "bad base64 at offset 4: unexpected character 0x21"},
    {"Zm 9", "bad base64 at offset 2: unexpected character 0x20"},
    {"Z===", "bad base64 at offset 1: padding before the end"},
    {"Zg==Zm9v", "bad base64 at offset 2: padding before the end"},
    {"Zm=v", "bad base64 at offset 3: data after padding"},
    {"Zh==", "bad base64 at offset 1: stray bits before padding"},
    {"Zm9=", "bad base64 at offset 2: stray bits before padding"},
};

TEST(Base64Test, RejectsMalformedTextNamingTheOffset) {
  for (const BadCase& c : kBad) {
    try {
      Base64Decode(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace vitrelle::host
