// Reading a form file, in three phases: the JSON syntax (JsonReader: UTF-8,
// depth, duplicate keys), the walk over the document that types every entry
// (with the nesting and number of controls and the pictures' pixels), and
// the check of names and control arrays across the whole form.
#include "host/files/FormFileReader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/files/FormFileError.h"
#include "host/files/JsonPath.h"
#include "host/files/JsonReader.h"
#include "host/files/ValueCodec.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::host {
namespace {

using Json = nlohmann::ordered_json;

// --- phase 2: typed entries --------------------------------------------------

const Json& Object(const Json& j, const std::string& path) {
  if (!j.is_object()) FailAt(path, fmt::format("expected an object, got {}", KindOf(j)));
  return j;
}

// Requires min <= 0 <= max, as the calls here have it, because the unsigned branch compares with
// max alone. The JSON library keeps non-negative numbers as unsigned; testing them as such matters
// for 18446744073709551615, which would read as -1 once converted to a signed value.
std::int64_t Integer(const Json& j, const std::string& path, std::int64_t min, std::int64_t max) {
  if (!j.is_number_integer()) FailAt(path, fmt::format("expected an integer, got {}", KindOf(j)));
  bool in_range = j.is_number_unsigned()
                      ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                      : j.get<std::int64_t>() >= min && j.get<std::int64_t>() <= max;
  if (!in_range)
    FailAt(path, fmt::format("expected an integer from {} to {}, got {}", min, max, Quoted(j)));
  return j.get<std::int64_t>();
}

bool Boolean(const Json& j, const std::string& path) {
  if (!j.is_boolean()) FailAt(path, fmt::format("expected true or false, got {}", KindOf(j)));
  return j.get<bool>();
}

std::string String(const Json& j, const std::string& path) {
  if (!j.is_string()) FailAt(path, fmt::format("expected a string, got {}", KindOf(j)));
  return j.get<std::string>();
}

bool IsName(std::string_view s) {
  // The cast is needed because passing a negative char to the character functions is undefined,
  // and bytes of UTF-8 text above 0x7F can be negative.
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string Name(const Json& j, const std::string& path) {
  std::string name = String(j, path);
  if (!IsName(name)) {
    FailAt(path,
           fmt::format("expected a name (a letter, then letters, digits or _), got {}", Quoted(j)));
  }
  return name;
}

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIndexMax = 32767;
// TabIndex runs from 0 to kIndexMax, one for each control of a form.
constexpr std::int64_t kMaxControls = kIndexMax + 1;

// Makes the key under which names that differ only in case meet, "Text1" and "TEXT1" both becoming
// "text1". It works byte by byte and serves for comparison only; messages and entries keep the
// spelling of the file.
std::string Folded(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char ch : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

// The typed walk over the document, with what it counts against the limits:
// the controls (their nesting and their number) and the pixels of the
// pictures decoded so far. The walk recurses into containers only below the
// nesting limit, so its depth is bounded by the limit, not by the input.
class DocumentWalk {
 public:
  // The limits are held by reference and must outlive the walk. One walk serves one document,
  // since its counters are never reset.
  explicit DocumentWalk(const InputLimits& limits) : limits_(limits), pixels_(limits) {}
  FormDocument Document(const Json& j);

 private:
  PropertyBag Bag(const Json& j, const std::string& path);
  // The level is 1 for the form's own controls and grows by one with each container around them.
  std::vector<ControlEntry> Controls(const Json& j, const std::string& path, int level);
  ControlEntry Control(const Json& j, const std::string& path, int level);
  Variant WrappedObject(const Json& j, const std::string& path, const char* kind);
  FormEntry Form(const Json& j, const std::string& path);

  const InputLimits& limits_;
  // One budget for the whole document: the form's picture and the pictures in every bag draw on it
  // together, so many small pictures count like one large one.
  ValueCodec::PixelBudget pixels_;
  // Counts across all containers, because the controls of a form share one range of TabIndex.
  std::int64_t controls_ = 0;
};

PropertyBag DocumentWalk::Bag(const Json& j, const std::string& path) {
  Object(j, path);
  PropertyBag bag;
  std::set<std::string> folded;
  for (const auto& [key, value] : j.items()) {
    std::string key_path = JoinPath(path, key);
    if (key.empty()) FailAt(key_path, "expected a property name, got an empty key");
    // Catches keys such as "Caption" and "caption", which are different keys to JSON but the same
    // property name here.
    if (!folded.insert(Folded(key)).second)
      FailAt(key_path, "duplicate key (keys are compared without regard to case)");
    // Appended in the order of the file, which the ordered JSON type preserves.
    bag.Append(key, ValueCodec::FromJson(value, key_path, pixels_));
  }
  return bag;
}

ControlEntry DocumentWalk::Control(const Json& j, const std::string& path, int level) {
  // Tested before anything of the entry is read, so the recursion stops here. With a limit of 2,
  // form.Controls[0].Controls[0] is accepted and an entry inside it, at level 3, is refused; an
  // empty Controls array at level 3 has no entry to refuse.
  if (level > limits_.control_nesting) {
    FailAt(path, fmt::format("controls nested deeper than {} levels (the limit control_nesting)",
                             limits_.control_nesting));
  }
  // The count includes this entry: number 32768 is still accepted, number 32769 fails.
  if (++controls_ > kMaxControls) {
    FailAt(path, fmt::format("more than {} controls on one form (TabIndex runs from 0 to {})",
                             kMaxControls, kIndexMax));
  }
  Object(j, path);
  CheckKeys(j, path,
            {"Class", "Name", "Index", "Left", "Top", "Width", "Height", "TabIndex", "TabStop",
             "Visible", "Properties", "Controls"});
  ControlEntry c;
  c.path = path;
  // Reading a missing key through the library's const operator[] is undefined, so each key is
  // looked for with contains first, here and in the optional entries below.
  if (!j.contains("Class")) FailAt(JoinPath(path, "Class"), "missing (expected a class name)");
  c.class_name = String(j["Class"], JoinPath(path, "Class"));
  if (c.class_name.empty()) FailAt(JoinPath(path, "Class"), "expected a class name, got \"\"");
  if (!j.contains("Name")) FailAt(JoinPath(path, "Name"), "missing (expected the control's name)");
  c.name = Name(j["Name"], JoinPath(path, "Name"));
  // Gives nullopt for a missing key, which later code can tell from a written 0. The cast loses
  // nothing as long as the range passed in lies within int, as all the ranges below do.
  auto optional_int = [&](const char* key, std::int64_t min,
                          std::int64_t max) -> std::optional<int> {
    if (!j.contains(key)) return std::nullopt;
    return static_cast<int>(Integer(j[key], JoinPath(path, key), min, max));
  };
  c.index = optional_int("Index", 0, kIndexMax);
  c.left = optional_int("Left", kIntMin, kIntMax);
  c.top = optional_int("Top", kIntMin, kIntMax);
  // Sizes start at 0, while Left and Top may be negative: a control can lie partly outside its
  // container.
  c.width = optional_int("Width", 0, kIntMax);
  c.height = optional_int("Height", 0, kIntMax);
  c.tab_index = optional_int("TabIndex", 0, kIndexMax);
  if (j.contains("TabStop")) c.tab_stop = Boolean(j["TabStop"], JoinPath(path, "TabStop"));
  if (j.contains("Visible")) c.visible = Boolean(j["Visible"], JoinPath(path, "Visible"));
  // An empty object still gives a bag, and so a control loaded from it; only a missing key leaves
  // the entry without one, which means a control placed new.
  if (j.contains("Properties")) c.properties = Bag(j["Properties"], JoinPath(path, "Properties"));
  if (j.contains("Controls")) {
    c.controls = Controls(j["Controls"], JoinPath(path, "Controls"), level + 1);
  }
  return c;
}

std::vector<ControlEntry> DocumentWalk::Controls(const Json& j, const std::string& path,
                                                 int level) {
  if (!j.is_array()) FailAt(path, fmt::format("expected an array of controls, got {}", KindOf(j)));
  std::vector<ControlEntry> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Siblings share a level; only Control raises it, when it goes into a container. The element's
    // index becomes part of the path in messages.
    out.push_back(Control(j[i], ElementPath(path, i), level));
  }
  return out;
}

// A form-level object property: null, or the one wrapped kind it must be.
Variant DocumentWalk::WrappedObject(const Json& j, const std::string& path, const char* kind) {
  if (j.is_null()) return Variant::Nothing();
  // Exactly one key is allowed, so a font cannot stand where a picture belongs, nor can further
  // keys hide beside the right one.
  if (!j.is_object() || j.size() != 1 || !j.contains(kind)) {
    FailAt(path, fmt::format("expected {{\"{}\": {{...}}}} or null, got {}", kind, KindOf(j)));
  }
  // The codec is given the wrapper, not the object within, as it is for a value in a bag.
  return ValueCodec::FromJson(j, path, pixels_);
}

FormEntry DocumentWalk::Form(const Json& j, const std::string& path) {
  Object(j, path);
  CheckKeys(j, path,
            {"Name", "Caption", "ClientWidth", "ClientHeight", "BackColor", "Picture", "Font",
             "Controls"});
  FormEntry f;
  if (!j.contains("Name")) FailAt(JoinPath(path, "Name"), "missing (expected the form's name)");
  f.name = Name(j["Name"], JoinPath(path, "Name"));
  if (j.contains("Caption")) f.caption = String(j["Caption"], JoinPath(path, "Caption"));
  if (j.contains("ClientWidth")) {
    f.client_width =
        static_cast<int>(Integer(j["ClientWidth"], JoinPath(path, "ClientWidth"), 0, kIntMax));
  }
  if (j.contains("ClientHeight")) {
    f.client_height =
        static_cast<int>(Integer(j["ClientHeight"], JoinPath(path, "ClientHeight"), 0, kIntMax));
  }
  if (j.contains("BackColor")) {
    // An OLE_COLOR: written unsigned, also read as the signed Long of its bits.
    std::int64_t c = Integer(j["BackColor"], JoinPath(path, "BackColor"), kIntMin, 0xFFFFFFFFll);
    // Keeps the low 32 bits, so -2147483643 and 2147483653 both become 0x80000005.
    f.back_color = static_cast<std::uint32_t>(c);
  }
  if (j.contains("Picture"))
    f.picture = WrappedObject(j["Picture"], JoinPath(path, "Picture"), "Picture");
  if (j.contains("Font")) f.font = WrappedObject(j["Font"], JoinPath(path, "Font"), "Font");
  if (j.contains("Controls")) f.controls = Controls(j["Controls"], JoinPath(path, "Controls"), 1);
  return f;
}

FormDocument DocumentWalk::Document(const Json& j) {
  if (!j.is_object())
    FailAt("", fmt::format("expected a JSON object at the top, got {}", KindOf(j)));
  CheckKeys(j, "", {"format", "version", "form"});
  if (!j.contains("format"))
    FailAt("format", fmt::format("missing (expected \"{}\")", FormDocument::kFormat));
  const Json& format = j["format"];
  // The format is compared before the version and the form are looked at, so a document of another
  // kind is reported as that and not by some entry it lacks.
  if (!format.is_string() || format.get<std::string>() != FormDocument::kFormat) {
    FailAt("format", fmt::format("expected \"{}\", got {}", FormDocument::kFormat, Quoted(format)));
  }
  if (!j.contains("version"))
    FailAt("version", fmt::format("missing (expected {})", FormDocument::kVersion));
  const Json& version = j["version"];
  // The type is tested first: 1.0 and "1" are refused although they look like the right version.
  if (!version.is_number_integer() || version.get<std::int64_t>() != FormDocument::kVersion) {
    FailAt("version", fmt::format("unsupported version {} (expected {})", Quoted(version),
                                  FormDocument::kVersion));
  }
  if (!j.contains("form")) FailAt("form", "missing (expected the form object)");
  FormDocument doc;
  doc.form = Form(j["form"], "form");
  return doc;
}

// --- phase 3: names and control arrays ----------------------------------------

// Names are unique on a form, compared without regard to case, except that the
// elements of a control array share one and each has its own Index.
class NameCheck {
 public:
  // Visits each control before its contents, in file order, so the later of two clashing entries
  // is the one reported. All levels share one map: a control inside a frame clashes with one
  // directly on the form.
  void Walk(const std::vector<ControlEntry>& entries) {
    for (const ControlEntry& c : entries) {
      Check(c);
      Walk(c.controls);
    }
  }

 private:
  struct Seen {
    std::string name;
    // Set by the first entry with the name: whether it had an Index and so began a control array.
    bool array;
    std::set<int> indices;
  };
  void Check(const ControlEntry& c) {
    // If the name is already known, try_emplace leaves the stored entry as it is, and the
    // comparison below is with the first holder of the name.
    auto [it, fresh] = seen_.try_emplace(Folded(c.name), Seen{c.name, c.index.has_value(), {}});
    Seen& s = it->second;
    // Both the first holder and this entry need an Index. "Opt" with Index 0 and "opt" with Index
    // 1 form an array; if either lacks the Index, the second one fails, whichever way round they
    // stand.
    if (!fresh && (!s.array || !c.index)) {
      FailAt(JoinPath(c.path, "Name"),
             fmt::format("duplicate name \"{}\" (elements of a control array each need an Index)",
                         Abbreviate(c.name)));
    }
    // Runs for the first element too, so its index is on record when the next one arrives. Gaps
    // and any order are accepted.
    if (c.index && !s.indices.insert(*c.index).second) {
      FailAt(JoinPath(c.path, "Index"), fmt::format("duplicate index {} in control array \"{}\"",
                                                    *c.index, Abbreviate(c.name)));
    }
  }
  std::map<std::string, Seen> seen_;
};

}  // namespace

FormDocument FormFileReader::Parse(std::string_view text, const std::string& file_name,
                                   const InputLimits& limits) {
  // Syntax errors already carry the file name and leave as they are; path errors get it here.
  try {
    Json json = JsonReader::Parse(text, file_name, limits.json_depth);
    FormDocument doc = DocumentWalk(limits).Document(json);
    // Needs the finished document, since a clash may lie between controls in different containers.
    NameCheck().Walk(doc.form.controls);
    return doc;
  } catch (const JsonPathError& e) {
    throw FormFileError(file_name, e.path, e.what);
  } catch (const std::bad_alloc&) {
    // By now the unwinding has released the JSON tree and the partly built document, which leaves
    // room for making the message.
    throw FormFileError(file_name, "", "out of memory while reading the form");
  }
}

std::string FormFileReader::ReadText(const std::string& path, const InputLimits& limits) {
  // Not blocking: a FIFO is refused at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    throw FormFileError(path, "",
                        fmt::format("cannot open the form file: {}", std::strerror(errno)));
  }
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  auto fail = [&path](int error) {
    throw FormFileError(path, "",
                        fmt::format("cannot read the form file: {}", std::strerror(error)));
  };
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds for the file that is read
  // even if the path is given to another file meanwhile.
  if (::fstat(fd, &st) != 0) fail(errno);
  // Only a regular file has a size that can be held against the limit before reading; a device
  // could go on delivering bytes without end.
  if (!S_ISREG(st.st_mode)) {
    const char* kind = S_ISDIR(st.st_mode)    ? "a directory"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a special file";
    throw FormFileError(path, "",
                        fmt::format("cannot read the form file: it is {}, not a file", kind));
  }
  const std::uint64_t limit = limits.form_file_bytes;
  auto too_large = [&](std::uint64_t size) {
    throw FormFileError(path, "",
                        fmt::format("the form file has {} bytes, more than {} (the limit "
                                    "form_file_bytes)",
                                    size, limit));
  };
  // Comes before the reserve, so the memory set aside never exceeds the limit. A file of exactly
  // the limit is accepted.
  if (static_cast<std::uint64_t>(st.st_size) > limit) too_large(st.st_size);
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  // Reads until the end and not up to the size from fstat, since the file may grow or shrink
  // meanwhile. A read interrupted by a signal is repeated.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    // Tested before appending, so the text never passes the limit. The size reported is what has
    // been read so far, not that of the whole file.
    if (text.size() + static_cast<std::size_t>(n) > limit) too_large(text.size() + n);  // grown
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

FormDocument FormFileReader::ReadFile(const std::string& path, const InputLimits& limits) {
  return Parse(ReadText(path, limits), path, limits);
}

// Finds the size without typing the document or decoding its pictures. A result does not mean that
// the form will load: format, version and controls are not looked at.
std::optional<FormFileReader::ClientSize> FormFileReader::PeekClientSize(
    std::string_view text, const InputLimits& limits) {
  Json j;
  try {
    j = JsonReader::Parse(text, "", limits.json_depth);
  } catch (const FormFileError&) {
    return std::nullopt;  // the real read reports what is wrong
  }
  if (!j.is_object() || !j.contains("form") || !j["form"].is_object()) return std::nullopt;
  const Json& form = j["form"];
  auto side = [&form](const char* key) -> std::optional<int> {
    if (!form.contains(key) || !form[key].is_number_integer()) return std::nullopt;
    std::int64_t v = form[key].get<std::int64_t>();
    // An unsigned number too large for the signed type turns negative in the conversion above and
    // is refused here with the true negatives.
    if (v < 0 || v > kIntMax) return std::nullopt;
    return static_cast<int>(v);
  };
  std::optional<int> w = side("ClientWidth");
  std::optional<int> h = side("ClientHeight");
  // Both sides or nothing: a form that gives only its width has no size here.
  if (!w || !h) return std::nullopt;
  return ClientSize{*w, *h};
}

}  // namespace vitrelle::host
