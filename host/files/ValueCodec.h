// Saved values in a form file: the JSON form of each Variant a property bag
// can hold, both ways.
//
//   Boolean            true / false
//   Integer, Long      an integer; reading gives an Integer when it fits in 16
//                      bits, else a Long; an unsigned 32-bit integer (colours
//                      are written that way) reads as the Long of the same bits
//   Single, Double     a number with a fraction (12.0 stays 12.0); reading
//                      gives a Single when the number's shortest form is the
//                      same as a Single's, else a Double
//   String             a string
//   Nothing, Empty     null
//   a font             { "Font": { "Name": ..., "Size": 8.25, "Bold": false, "Italic": false,
//                        "Underline": false, "Strikethrough": false, "Weight": 400 } }
//                      ("Charset" follows when it is not 0)
//   a picture          { "Picture": { "Format": "png", "Data": "<base64>" } }
//
// Errors throw JsonPathError naming the path given and what was expected.
// Reading pictures needs the current desktop (it makes the bitmap), and
// takes their pixels from a PixelBudget: a picture larger than one picture
// may be, or than what is left for the pictures of the form, is refused
// from its header's size before it is decoded.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "host/runtime/InputLimits.h"
#include "host/runtime/Variant.h"

namespace vitrelle::host {

class StdFont;
class StdPicture;

class ValueCodec {
 public:
  using Json = nlohmann::ordered_json;

  // The pixels that reading may still decode: the bound on one picture and
  // what is left of the bound on all pictures of one form.
  struct PixelBudget {
    explicit PixelBudget(const InputLimits& limits = {})
        : per_picture(limits.picture_pixels),
          form_total(limits.form_picture_pixels),
          left(limits.form_picture_pixels) {}
    std::uint64_t per_picture;
    std::uint64_t form_total;
    std::uint64_t left;
  };

  // Without a budget: one of the default limits, for this value alone.
  static Variant FromJson(const Json& json, const std::string& path);
  static Variant FromJson(const Json& json, const std::string& path, PixelBudget& budget);
  static Json ToJson(const Variant& value, const std::string& path);

  // The inner objects, without the {"Font": ...} / {"Picture": ...} wrapper.
  static Variant FontFromJson(const Json& json, const std::string& path);
  static Json FontToJson(const StdFont& font);
  static Variant PictureFromJson(const Json& json, const std::string& path, PixelBudget& budget);
  static Json PictureToJson(const StdPicture& picture);

  // The text as saved: UTF-8, or a JsonPathError at path.
  static const std::string& SavedText(const std::string& text, const std::string& path);

  // A Single as the number it prints as (0.1f is 0.1, not 0.100000001...).
  static double SingleToJsonNumber(float value);
};

}  // namespace vitrelle::host
