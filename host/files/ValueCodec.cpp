/*
 * Converts a Variant to its JSON value and back. FromJson picks a reader by the JSON type and
 * ToJson a writer by the Variant type, with fonts and pictures wrapped in a one-key object that
 * tells them apart. The JSON does not record which numeric type was saved, so reading chooses one
 * again from the value. Pictures read with the same PixelBudget share its remaining pixels, which
 * shrink after each decode. Faults leave through FailAt with the path of the offending value,
 * extended by the inner key where there is one.
 */
#include "host/files/ValueCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/files/Base64.h"
#include "host/files/JsonPath.h"
#include "host/runtime/MessageText.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::host {
namespace {

using Json = ValueCodec::Json;

// Picks the narrowest type that holds the number: 32767 becomes an Integer, 32768 a Long. A value
// outside both ranges falls out of its branch to the failure at the end.
Variant IntegerFromJson(const Json& j, const std::string& path) {
  if (j.is_number_unsigned()) {
    std::uint64_t u = j.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max())) {
      return Variant::Integer(static_cast<std::int16_t>(u));
    }
    // The cast goes through uint32_t to keep the bit pattern: the colour 0x8000000F, written as
    // 2147483663, becomes the Long -2147483633.
    if (u <= 0xFFFFFFFFull)
      return Variant::Long(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
  } else {
    // The JSON parser stores a number as signed when it has a minus sign, so for parsed text the
    // lower bound is the one to test: -5 gives an Integer, -40000 a Long.
    std::int64_t v = j.get<std::int64_t>();
    if (v >= std::numeric_limits<std::int16_t>::min() &&
        v <= std::numeric_limits<std::int16_t>::max()) {
      return Variant::Integer(static_cast<std::int16_t>(v));
    }
    if (v >= std::numeric_limits<std::int32_t>::min())
      return Variant::Long(static_cast<std::int32_t>(v));
  }
  FailAt(path, fmt::format("expected a 32-bit integer, got {}", Quoted(j)));
}

Variant NumberFromJson(const Json& j) {
  double d = j.get<double>();
  auto f = static_cast<float>(d);
  if (std::isfinite(f) && fmt::format("{}", f) == fmt::format("{}", d)) return Variant::Single(f);
  return Variant::Double(d);
}

// Absence alone gives the fallback; a key present with null is refused like any other value that
// is not a boolean.
bool OptionalBool(const Json& j, const char* key, const std::string& path, bool fallback) {
  if (!j.contains(key)) return fallback;
  const Json& v = j[key];
  if (!v.is_boolean()) {
    FailAt(JoinPath(path, key), fmt::format("expected true or false, got {}", KindOf(v)));
  }
  return v.get<bool>();
}

// The width and height a PNG's header claims, or nullopt when the bytes do
// not start as a PNG does (the decoder then says what is wrong). The header
// (IHDR) is the first chunk, right after the signature.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngHeaderSize(
    const std::vector<std::uint8_t>& png) {
  // The 8 signature bytes, then the first chunk's length (13, big-endian) and its type IHDR. These
  // 16 bytes put the width at offset 16 and the height at 20.
  static constexpr std::uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                            0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Requires 24 bytes in all, so the two reads below stay inside the data.
  if (png.size() < sizeof kStart + 8 ||
      !std::equal(std::begin(kStart), std::end(kStart), png.begin()))
    return std::nullopt;
  auto be32 = [&png](std::size_t at) {
    // Each of the upper bytes is widened to unsigned before its shift, as a byte of 128 or more
    // shifted by 24 would overflow an int.
    return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
           (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
  };
  return std::make_pair(be32(16), be32(20));
}

}  // namespace

// Returns a reference to its own argument, so that text must outlive the use of the result. The
// byte number in the message counts from 0: for a bad third byte it says byte 2.
const std::string& ValueCodec::SavedText(const std::string& text, const std::string& path) {
  if (const std::size_t valid = ValidUtf8Prefix(text); valid < text.size()) {
    FailAt(path, fmt::format("cannot save text that is not UTF-8 (byte {} of {} is 0x{:02X})",
                             valid, text.size(), static_cast<unsigned char>(text[valid])));
  }
  return text;
}

Variant ValueCodec::FromJson(const Json& j, const std::string& path) {
  PixelBudget budget;
  return FromJson(j, path, budget);
}

Variant ValueCodec::FromJson(const Json& j, const std::string& path, PixelBudget& budget) {
  switch (j.type()) {
    case Json::value_t::null:
      return Variant::Nothing();
    case Json::value_t::boolean:
      return Variant::Boolean(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return IntegerFromJson(j, path);
    case Json::value_t::number_float:
      return NumberFromJson(j);
    case Json::value_t::string:
      return Variant::String(j.get<std::string>());
    case Json::value_t::object:
      // The size test makes the wrapper exact: an object holding both Font and Picture, or one of
      // them beside another key, fails below instead of losing part of its content.
      if (j.size() == 1 && j.contains("Font"))
        return FontFromJson(j["Font"], JoinPath(path, "Font"));
      if (j.size() == 1 && j.contains("Picture")) {
        return PictureFromJson(j["Picture"], JoinPath(path, "Picture"), budget);
      }
      FailAt(path, "expected {\"Font\": {...}} or {\"Picture\": {...}} for an object");
    default:
      FailAt(
          path,
          fmt::format("expected true, false, a number, a string, null, a font or a picture, got {}",
                      KindOf(j)));
  }
}

// Goes through the shortest text because widening 0.1f directly gives 0.10000000149011612, which
// NumberFromJson would read as a Double. Parsed from "0.1", it is read back as the same Single.
double ValueCodec::SingleToJsonNumber(float value) { return std::stod(fmt::format("{}", value)); }

Json ValueCodec::ToJson(const Variant& v, const std::string& path) {
  switch (v.Type()) {
    // Empty shares null with Nothing, and FromJson reads null as Nothing, so the difference is not
    // kept.
    case VarType::kEmpty:
      return nullptr;
    case VarType::kBoolean:
      return v.ToBool();
    case VarType::kInteger:
    case VarType::kLong:
      return v.ToLong();
    case VarType::kSingle:
    case VarType::kDouble: {
      double d = v.Type() == VarType::kSingle ? SingleToJsonNumber(v.ToSingle()) : v.ToDouble();
      // JSON has no notation for infinity or NaN. Testing after the conversion covers both widths,
      // since an infinite Single converts to an infinite Double.
      if (!std::isfinite(d)) FailAt(path, "cannot save a number that is not finite");
      return d;
    }
    case VarType::kString:
      return SavedText(v.ToString(), path);
    case VarType::kObject: {
      ObjectRef object = v.ToObject();
      if (!object) return nullptr;
      if (auto* font = dynamic_cast<StdFont*>(object.get())) {
        // The name is checked here because FontToJson has no path to report with. The JSON library
        // by default throws its own error when it writes out a string that is not UTF-8.
        SavedText(font->desc().name, JoinPath(JoinPath(path, "Font"), "Name"));
        Json j = Json::object();
        j["Font"] = FontToJson(*font);
        return j;
      }
      if (auto* picture = dynamic_cast<StdPicture*>(object.get())) {
        // An empty picture is saved as null and so reads back as Nothing, not as a picture object.
        if (picture->IsEmpty()) return nullptr;
        Json j = Json::object();
        j["Picture"] = PictureToJson(*picture);
        return j;
      }
      FailAt(path, fmt::format("cannot save an object of class {}", object->ClassName()));
    }
  }
  FailAt(path, "cannot save a value of this type");
}

// --- fonts -------------------------------------------------------------------

Variant ValueCodec::FontFromJson(const Json& j, const std::string& path) {
  if (!j.is_object()) FailAt(path, fmt::format("expected an object, got {}", KindOf(j)));
  // Runs before the values are read, so a misspelled optional key is reported rather than silently
  // replaced by its default.
  CheckKeys(j, path,
            {"Name", "Size", "Bold", "Italic", "Underline", "Strikethrough", "Weight", "Charset"});
  platform::FontDesc desc;
  // The test must precede the lookup: indexing a const JSON object with a key it lacks is
  // undefined behaviour.
  if (!j.contains("Name")) FailAt(JoinPath(path, "Name"), "missing (expected the font's name)");
  if (!j["Name"].is_string() || j["Name"].get<std::string>().empty()) {
    FailAt(JoinPath(path, "Name"), fmt::format("expected a font name, got {}", Quoted(j["Name"])));
  }
  desc.name = j["Name"].get<std::string>();
  if (!j.contains("Size")) FailAt(JoinPath(path, "Size"), "missing (expected the size in points)");
  const Json& size = j["Size"];
  // Accepts an integer as well as a fraction, and 0. The type test comes first because get<double>
  // throws the library's own exception on a string.
  if (!size.is_number() || size.get<double>() < 0 || !std::isfinite(size.get<double>())) {
    FailAt(JoinPath(path, "Size"),
           fmt::format("expected a size in points (0 or more), got {}", Quoted(size)));
  }
  desc.size = size.get<double>();
  // Remembered because an absent Bold follows Weight, while a given one has to agree with it.
  bool bold_given = j.contains("Bold");
  desc.bold = OptionalBool(j, "Bold", path, false);
  desc.italic = OptionalBool(j, "Italic", path, false);
  desc.underline = OptionalBool(j, "Underline", path, false);
  desc.strikethrough = OptionalBool(j, "Strikethrough", path, false);
  // The weight when none is given: 700 with Bold true, else 400.
  desc.weight = desc.bold ? 700 : 400;
  if (j.contains("Weight")) {
    const Json& w = j["Weight"];
    // An unsigned number beyond the int64 range turns negative in get, so the lower bound refuses
    // it too.
    if (!w.is_number_integer() || w.get<std::int64_t>() < 0 ||
        w.get<std::int64_t>() > StdFont::kMaxWeight) {
      FailAt(JoinPath(path, "Weight"), fmt::format("expected an integer from 0 to {}, got {}",
                                                   StdFont::kMaxWeight, Quoted(w)));
    }
    desc.weight = static_cast<int>(w.get<std::int64_t>());
    // Weight 650 alone makes the font bold. Weight 500 with Bold true, or 700 with Bold false,
    // fails the test below.
    if (!bold_given) desc.bold = desc.weight >= 600;
    if ((desc.weight >= 600) != desc.bold) {
      FailAt(JoinPath(path, "Weight"),
             fmt::format("weight {} does not agree with Bold {} (bold is a weight of 600 or more)",
                         desc.weight, desc.bold));
    }
  }
  if (j.contains("Charset")) {
    const Json& c = j["Charset"];
    if (!c.is_number_integer() || c.get<std::int64_t>() < 0 || c.get<std::int64_t>() > 255) {
      FailAt(JoinPath(path, "Charset"),
             fmt::format("expected an integer from 0 to 255, got {}", Quoted(c)));
    }
    desc.charset = static_cast<int>(c.get<std::int64_t>());
  }
  return Variant::Object(ObjectRef(StdFont::Create(desc)));
}

Json ValueCodec::FontToJson(const StdFont& font) {
  const platform::FontDesc& d = font.desc();
  Json j = Json::object();
  j["Name"] = d.name;
  j["Size"] = d.size;  // points, with a fraction: 8.25, and 12 as 12.0
  j["Bold"] = d.bold;
  j["Italic"] = d.italic;
  j["Underline"] = d.underline;
  j["Strikethrough"] = d.strikethrough;
  // Weight is written beside Bold so that values such as 300 are kept. FontFromJson refuses a pair
  // that disagrees, so the description must be bold exactly when its weight is 600 or more.
  j["Weight"] = d.weight;
  if (d.charset != 0) j["Charset"] = d.charset;
  return j;
}

// --- pictures ----------------------------------------------------------------

Variant ValueCodec::PictureFromJson(const Json& j, const std::string& path, PixelBudget& budget) {
  if (!j.is_object()) FailAt(path, fmt::format("expected an object, got {}", KindOf(j)));
  CheckKeys(j, path, {"Format", "Data"});
  if (!j.contains("Format")) FailAt(JoinPath(path, "Format"), "missing (expected \"png\")");
  // The comparison is also false for a value that is not a string, so no separate type test is
  // needed. It is case-sensitive: "PNG" is refused.
  if (j["Format"] != "png")
    FailAt(JoinPath(path, "Format"), fmt::format("expected \"png\", got {}", Quoted(j["Format"])));
  const std::string data_path = JoinPath(path, "Data");
  if (!j.contains("Data")) FailAt(data_path, "missing (expected the PNG data in base64)");
  if (!j["Data"].is_string())
    FailAt(data_path, fmt::format("expected a base64 string, got {}", KindOf(j["Data"])));
  // A reference, so that the base64 text, which can be long, is not copied before decoding.
  const std::string& data = j["Data"].get_ref<const std::string&>();
  std::vector<std::uint8_t> png;
  try {
    png = Base64Decode(data);
  } catch (const std::invalid_argument& e) {
    // Gives the length of the text instead of quoting it, which keeps the message short.
    FailAt(data_path, fmt::format("{} (of {} characters)", e.what(), data.size()));
  }
  // The bounds are checked on the size the header claims, before the decoder
  // allocates for it; what is left of the form's bound then shrinks by the
  // pixels actually decoded.
  if (auto size = PngHeaderSize(png)) {
    const auto [width, height] = *size;
    // Multiplied in 64 bits: 100000 x 100000 is 10000000000, which would wrap to 1410065408 in 32
    // bits and could slip under the bound.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels > budget.per_picture) {
      FailAt(data_path, fmt::format("a picture of {} x {} pixels is larger than one picture may be "
                                    "({} pixels, the limit picture_pixels)",
                                    width, height, budget.per_picture));
    }
    // A picture that takes exactly what is left is accepted: with 30 pixels left, 6 x 5 passes and
    // leaves 0. The message names the whole form's bound, not the remainder.
    if (pixels > budget.left) {
      FailAt(data_path, fmt::format("a picture of {} x {} pixels takes the form's pictures past {} "
                                    "pixels (the limit form_picture_pixels)",
                                    width, height, budget.form_total));
    }
  }
  StdPictureRef picture;
  // Both exception types become a path error, so the reader's message still tells which picture
  // was bad.
  try {
    picture = StdPicture::FromPng(png);
  } catch (const std::runtime_error& e) {
    FailAt(data_path, fmt::format("bad PNG data ({} bytes): {}", png.size(), e.what()));
  } catch (const std::invalid_argument& e) {
    FailAt(data_path, fmt::format("bad PNG data ({} bytes): {}", png.size(), e.what()));
  }
  const std::uint64_t decoded =
      std::uint64_t(picture->WidthPixels()) * std::uint64_t(picture->HeightPixels());
  // Taking at most what is left stops the unsigned count at 0; a plain subtraction could wrap to a
  // huge allowance for later pictures.
  budget.left -= std::min(decoded, budget.left);
  return Variant::Object(ObjectRef(picture));
}

// Writes the two keys that PictureFromJson requires. ToJson saves an empty picture as null before
// reaching this call.
Json ValueCodec::PictureToJson(const StdPicture& picture) {
  Json j = Json::object();
  j["Format"] = "png";
  j["Data"] = Base64Encode(picture.picture()->ToPng());
  return j;
}

}  // namespace vitrelle::host
