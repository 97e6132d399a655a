// Sections: bytes and text (Bytes, Ansi) · the shared tables (GuidTable,
// NameTable, StringTable, TypeDescTable) · checking the model (Check) · the
// writer (Writer: members, types, imports, the file).
#include "typelib/TlbWriter.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

namespace vitrelle::typelib::tlb {

namespace {

constexpr std::int32_t kNone = -1;
constexpr std::uint32_t kSignature = 0x5446534D;  // "MSFT"
constexpr std::uint32_t kFormatVersion = 0x00010002;
constexpr std::size_t kHeaderSize = 0x54;
constexpr std::size_t kTypeRecordSize = 0x64;
constexpr std::size_t kImportedTypeSize = 12;
constexpr std::size_t kGuidEntrySize = 24;
constexpr std::size_t kGuidBuckets = 32;
constexpr std::size_t kNameBuckets = 128;
constexpr std::size_t kFuncRecordSize = 0x34;  // without its parameters
constexpr std::size_t kParamSize = 12;
constexpr std::size_t kVarRecordSize = 0x28;
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxStringBytes = 0x7FFF;
constexpr std::uint8_t kPad = 0x57;  // what pads names and strings to a word
// Set in the system-kind word of every library written by the platform's tools.
constexpr std::uint32_t kSysKindWordBase = 0x40;
constexpr std::uint32_t kImportedByGuid = 0x00010000;
constexpr std::int32_t kGuidOfLibrary = -2;
constexpr std::uint16_t kVarConst = 2;

// The tables of the directory, in its order.
enum Table : std::size_t {
  kTypeTable,
  kImportedTypes,
  kImportedLibraries,
  kImplTypes,
  kGuidHash,
  kGuids,
  kNameHash,
  kNames,
  kStrings,
  kTypeDescs,
  kArrayDescs,
  kCustomData,
  kCustomDataGuids,
  kReserved1,
  kReserved2,
  kTableCount,
};
static_assert(kTableCount == 15);

// ---------------------------------------------------------------- bytes

// A growing run of little-endian bytes.
class Bytes {
 public:
  std::size_t size() const { return b_.size(); }
  const std::string& str() const { return b_; }

  void U8(std::uint8_t v) { b_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Text(std::string_view text) { b_.append(text); }
  void Append(const Bytes& other) { b_.append(other.b_); }
  void PadToWord(std::uint8_t fill) {
    while (b_.size() % 4) U8(fill);
  }
  void SetI32(std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      b_[at + i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
  }
  void Guid(const platform::GUID& g) {
    U32(g.data1);
    U16(g.data2);
    U16(g.data3);
    for (std::uint8_t byte : g.data4) U8(byte);
  }

 private:
  std::string b_;
};

std::int32_t Offset(std::size_t at) { return static_cast<std::int32_t>(at); }

bool IsNull(const platform::GUID& g) { return g == platform::GUID{}; }

// Text in the library's code page: the loader reads names and strings as
// Windows-1252 (the code page of its Western locales), which holds the
// code points up to 0x7F and from 0xA0 to 0xFF as themselves. UTF-8 in,
// one byte a character out; `what` names the text in the error.
std::string Ansi(std::string_view utf8, const std::string& what) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code = c;
    std::size_t len = 1;
    if (c >= 0xC2 && c <= 0xC3 && i + 1 < utf8.size() &&
        (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      len = 2;
    } else if (c >= 0x80) {
      code = 0xFFFFFFFF;
    }
    if (code == 0 || (code >= 0x80 && code < 0xA0) || code > 0xFF) {
      throw std::invalid_argument(
          fmt::format("{}: a character that the library's code page cannot hold", what));
    }
    out.push_back(static_cast<char>(code));
    i += len;
  }
  return out;
}

// ---------------------------------------------------------------- tables

// GUIDs, each once: {GUID, reference, next in its hash bucket}. The bucket
// of a GUID is the exclusive or of its eight 16-bit words, modulo 32.
class GuidTable {
 public:
  GuidTable() { heads_.fill(kNone); }

  std::int32_t Add(const platform::GUID& guid, std::int32_t reference) {
    for (const auto& [g, offset] : offsets_) {
      if (g == guid) return offset;
    }
    Bytes key;
    key.Guid(guid);
    std::uint16_t hash = 0;
    for (int i = 0; i < 8; ++i) {
      hash ^= static_cast<std::uint16_t>(static_cast<unsigned char>(key.str()[2 * i]) |
                                         static_cast<unsigned char>(key.str()[2 * i + 1]) << 8);
    }
    const std::size_t bucket = hash % kGuidBuckets;
    const std::int32_t offset = Offset(table_.size());
    table_.Guid(guid);
    table_.I32(reference);
    table_.I32(heads_[bucket]);
    heads_[bucket] = offset;
    offsets_.emplace_back(guid, offset);
    return offset;
  }

  const Bytes& table() const { return table_; }
  Bytes Hash() const {
    Bytes out;
    for (std::int32_t head : heads_) out.I32(head);
    return out;
  }

 private:
  Bytes table_;
  std::array<std::int32_t, kGuidBuckets> heads_;
  std::vector<std::pair<platform::GUID, std::int32_t>> offsets_;
};

// Names, each once: {the type it names or -1, next in its hash bucket,
// length}, then its characters padded to a word.
class NameTable {
 public:
  std::int32_t Add(const std::string& name, const std::string& what,
                   std::int32_t type_reference = kNone) {
    const std::string text = Ansi(name, what);
    if (text.empty() || text.size() > kMaxNameBytes) {
      throw std::invalid_argument(
          fmt::format("{}: a name must have 1 to {} characters", what, kMaxNameBytes));
    }
    auto found = offsets_.find(text);
    if (found != offsets_.end()) {
      if (type_reference != kNone) table_.SetI32(found->second, type_reference);
      return Offset(found->second);
    }
    const std::size_t offset = table_.size();
    table_.I32(type_reference);
    table_.I32(kNone);
    table_.U32(static_cast<std::uint32_t>(text.size()));
    table_.Text(text);
    table_.PadToWord(kPad);
    offsets_.emplace(text, offset);
    chars_ += text.size();
    return Offset(offset);
  }

  const Bytes& table() const { return table_; }
  std::size_t count() const { return offsets_.size(); }
  std::size_t chars() const { return chars_; }

 private:
  Bytes table_;
  std::map<std::string, std::size_t> offsets_;
  std::size_t chars_ = 0;
};

// Strings, each once: a 16-bit length, the characters, padded to a word
// and to 8 bytes at least. An empty string is no string (-1).
class StringTable {
 public:
  std::int32_t Add(const std::string& text_utf8, const std::string& what) {
    if (text_utf8.empty()) return kNone;
    const std::string text = Ansi(text_utf8, what);
    if (text.size() > kMaxStringBytes) {
      throw std::invalid_argument(
          fmt::format("{}: a string must have at most {} characters", what, kMaxStringBytes));
    }
    auto found = offsets_.find(text);
    if (found != offsets_.end()) return Offset(found->second);
    const std::size_t offset = table_.size();
    table_.U16(static_cast<std::uint16_t>(text.size()));
    table_.Text(text);
    table_.PadToWord(kPad);
    while (table_.size() - offset < 8) table_.U8(kPad);
    offsets_.emplace(text, offset);
    return Offset(offset);
  }

  const Bytes& table() const { return table_; }

 private:
  Bytes table_;
  std::map<std::string, std::size_t> offsets_;
};

// Type descriptions that are more than a variant type, each once, 8 bytes:
// {vt, what it leads to, the type pointed to or the reference named}. The
// second 16-bit word is the pointed-to variant type for a pointer to a
// plain type, 0x7FFF for a named type or a pointer that leads to one,
// 0x7FFE for other pointers.
class TypeDescTable {
 public:
  static std::int32_t Plain(std::uint16_t vt) {
    return static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(vt) << 16 | vt);
  }

  std::int32_t Named(std::int32_t reference) { return Entry(kVtUserDefined, 0x7FFF, reference); }

  std::int32_t PointerTo(std::int32_t target) {
    std::uint16_t leads_to;
    if (target < 0) {
      leads_to = static_cast<std::uint16_t>(target & 0xFFFF);
    } else {
      leads_to = leads_to_.at(target) == 0x7FFF ? 0x7FFF : 0x7FFE;
    }
    return Entry(kVtPtr, leads_to, target);
  }

  const Bytes& table() const { return table_; }

 private:
  std::int32_t Entry(std::uint16_t vt, std::uint16_t leads_to, std::int32_t value) {
    const auto key = std::make_tuple(vt, leads_to, value);
    auto found = offsets_.find(key);
    if (found != offsets_.end()) return found->second;
    const std::int32_t offset = Offset(table_.size());
    table_.U16(vt);
    table_.U16(leads_to);
    table_.I32(value);
    offsets_.emplace(key, offset);
    leads_to_.emplace(offset, vt == kVtUserDefined ? 0x7FFF : leads_to);
    return offset;
  }

  Bytes table_;
  std::map<std::tuple<std::uint16_t, std::uint16_t, std::int32_t>, std::int32_t> offsets_;
  std::map<std::int32_t, std::uint16_t> leads_to_;
};

// ---------------------------------------------------------------- checks

void Check(bool ok, const std::string& what, std::string_view problem) {
  if (!ok) throw std::invalid_argument(fmt::format("{}: {}", what, problem));
}

// "type T.Name" for a named part, "type T member 2" for one without a name.
std::string Part(const std::string& whole, const char* kind, const std::string& name,
                 std::size_t index) {
  return name.empty() ? fmt::format("{} {} {}", whole, kind, index)
                      : fmt::format("{}.{}", whole, name);
}

// ---------------------------------------------------------------- writer

class Writer {
 public:
  explicit Writer(const TypeLibrary& lib)
      : lib_(lib), pointer_size_(lib.syskind == SysKind::kWin64 ? 8 : 4) {}

  std::string Write() {
    Check(lib_.types.size() <= 0xFFFF, "library " + lib_.name, "too many types");
    library_guid_ = IsNull(lib_.libid) ? kNone : guids_.Add(lib_.libid, kGuidOfLibrary);
    library_name_ = names_.Add(lib_.name, "library name");
    library_help_ = strings_.Add(lib_.help, "library help string");
    Imports();
    for (std::size_t i = 0; i < lib_.types.size(); ++i) Type(i);
    return File();
  }

 private:
  std::string TypeWhat(std::size_t i) const { return "type " + lib_.types[i].name; }

  // A reference to a type, as the loader resolves it.
  std::int32_t Reference(const TypeRef& ref, const std::string& what) const {
    if (ref.source == TypeRef::Source::kLocal) {
      Check(ref.index < lib_.types.size(), what, "refers to a type that is not in the library");
      return Offset(ref.index * kTypeRecordSize);
    }
    Check(ref.index < lib_.imported_types.size(), what,
          "refers to an imported type that is not listed");
    return Offset(ref.index * kImportedTypeSize + 1);
  }

  std::int32_t Encode(const ElemType& type, const std::string& what) {
    std::int32_t word = type.vt == kVtUserDefined ? typedescs_.Named(Reference(type.ref, what))
                                                  : TypeDescTable::Plain(type.vt);
    Check(type.pointers >= 0 && type.pointers <= 8, what, "too many levels of pointer");
    Check(type.vt != kVtPtr, what, "a pointer is written as a level of pointer");
    for (int i = 0; i < type.pointers; ++i) word = typedescs_.PointerTo(word);
    // The loader reads the target of a pointer as a 16-bit offset.
    Check(typedescs_.table().size() <= 0x10000, what, "too many type descriptions");
    return word;
  }

  // Imported libraries {GUID, locale, version, file name}; imported types
  // {kind << 24 | found by GUID, the library's entry, the GUID's offset or
  // the type's index}.
  void Imports() {
    std::vector<std::int32_t> library_offsets;
    for (const ImportedLibrary& import : lib_.imports) {
      const std::string what = "imported library " + import.file;
      const std::string file = Ansi(import.file, what);
      Check(!file.empty() && file.size() <= 0x3FFF, what,
            "the file name must have 1 to 16383 bytes");
      library_offsets.push_back(Offset(imported_libraries_.size()));
      imported_libraries_.I32(guids_.Add(import.libid, kGuidOfLibrary));
      imported_libraries_.U32(import.lcid);
      imported_libraries_.U16(import.major);
      imported_libraries_.U16(import.minor);
      imported_libraries_.U16(static_cast<std::uint16_t>(file.size() << 2));
      imported_libraries_.Text(file);
      imported_libraries_.PadToWord(kPad);
    }
    for (std::size_t i = 0; i < lib_.imported_types.size(); ++i) {
      const ImportedType& type = lib_.imported_types[i];
      const std::string what = fmt::format("imported type {}", i);
      Check(type.library < lib_.imports.size(), what, "names a library that is not imported");
      const std::int32_t reference = Offset(i * kImportedTypeSize + 1);
      const bool by_guid = !IsNull(type.guid);
      imported_types_.U32(static_cast<std::uint32_t>(type.kind) << 24 |
                          (by_guid ? kImportedByGuid : 0));
      imported_types_.I32(library_offsets[type.library]);
      imported_types_.I32(by_guid ? guids_.Add(type.guid, reference)
                                  : static_cast<std::int32_t>(type.index));
      if (type.guid == platform::IID_IDispatch) dispatch_reference_ = reference;
    }
  }

  // One type: its record in the type table, and its block of members.
  void Type(std::size_t index) {
    const TypeInfo& t = lib_.types[index];
    const std::string what = TypeWhat(index);
    const std::int32_t reference = Offset(index * kTypeRecordSize);
    Check(t.funcs.size() <= 0xFFFF && t.vars.size() <= 0xFFFF, what, "too many members");
    Check(t.impltypes.size() <= 0x7FFF, what, "too many implemented interfaces");
    Check(t.kind == TypeKind::kCoclass || t.impltypes.size() <= 1, what,
          "only a class implements more than one interface");
    const std::int32_t name = names_.Add(t.name, what, reference);
    const std::int32_t guid = IsNull(t.guid) ? kNone : guids_.Add(t.guid, reference);
    const std::int32_t help = strings_.Add(t.help, what + " help string");
    const std::int32_t implemented = ImplTypes(t, what);

    const bool is_enum = t.kind == TypeKind::kEnum;
    const std::uint32_t alignment = is_enum ? 4 : pointer_size_;
    // The vtable's size: an interface's (a dual one's too) holds its bases'
    // slots and its own; a plain dispatch interface's counts its functions
    // alone, which the loader reads as the number it has.
    std::uint32_t vtable_size = 0;
    if (t.kind == TypeKind::kInterface || t.kind == TypeKind::kDispatch) {
      const bool vtable = t.kind == TypeKind::kInterface || (t.flags & kTypeDual);
      vtable_size = ((vtable ? t.vtable_base : 0) + static_cast<std::uint32_t>(t.funcs.size())) *
                    pointer_size_;
    }
    Check(vtable_size <= 0xFFFF, what, "the vtable is too large");

    member_blocks_.push_back(Members(t, what));
    Bytes& r = types_;
    r.U32(static_cast<std::uint32_t>(t.kind) | alignment << 11);
    r.I32(0);                              // where the members are: set when the file is laid out
    for (int i = 0; i < 4; ++i) r.I32(0);  // reserved
    r.U32(static_cast<std::uint32_t>(t.funcs.size()) | static_cast<std::uint32_t>(t.vars.size())
                                                           << 16);
    for (int i = 0; i < 4; ++i) r.I32(0);  // reserved
    r.I32(guid);
    r.U32(t.flags);
    r.I32(name);
    r.U32(t.major | static_cast<std::uint32_t>(t.minor) << 16);
    r.I32(help);
    r.I32(0);      // help string context
    r.I32(0);      // help context
    r.I32(kNone);  // custom data
    r.U16(static_cast<std::uint16_t>(t.impltypes.size()));
    r.U16(static_cast<std::uint16_t>(vtable_size));
    r.U32(is_enum ? 4 : pointer_size_);  // the size of an instance
    r.I32(implemented);
    r.I32(0);      // reserved
    r.I32(0);      // reserved
    r.I32(kNone);  // reserved
  }

  // A class's interfaces as a chain in the table of implemented
  // interfaces {reference, flags, custom data, next}; another type's one
  // base by its reference.
  std::int32_t ImplTypes(const TypeInfo& t, const std::string& what) {
    if (t.kind == TypeKind::kDispatch && !(t.flags & kTypeDual)) {
      // A plain dispatch interface derives from IDispatch, which the loader
      // finds through the header.
      Check(dispatch_reference_ != kNone, what, "needs IDispatch among the imported types");
      Check(t.impltypes.empty() || Reference(t.impltypes[0].ref, what) == dispatch_reference_, what,
            "a dispatch interface that is not dual derives from IDispatch alone");
      return kNone;
    }
    if (t.kind != TypeKind::kCoclass) {
      return t.impltypes.empty() ? kNone : Reference(t.impltypes[0].ref, what);
    }
    if (t.impltypes.empty()) return kNone;
    const std::int32_t first = Offset(impltypes_.size());
    for (std::size_t i = 0; i < t.impltypes.size(); ++i) {
      const bool last = i + 1 == t.impltypes.size();
      impltypes_.I32(Reference(t.impltypes[i].ref, what));
      impltypes_.U32(t.impltypes[i].flags);
      impltypes_.I32(kNone);
      impltypes_.I32(last ? kNone : Offset(impltypes_.size() + 4));
    }
    return first;
  }

  // The block of a type's members, its offsets counted from its start.
  Bytes Members(const TypeInfo& t, const std::string& what) {
    Bytes records;
    std::vector<std::int32_t> memids, names, offsets;
    for (std::size_t i = 0; i < t.funcs.size(); ++i) {
      const Func& f = t.funcs[i];
      const std::string fwhat = Part(what, "member", f.name, i);
      offsets.push_back(Offset(records.size()));
      memids.push_back(f.memid);
      names.push_back(names_.Add(f.name, fwhat));
      FuncRecord(t, i, fwhat, records);
    }
    for (std::size_t i = 0; i < t.vars.size(); ++i) {
      const Var& v = t.vars[i];
      const std::string vwhat = Part(what, "member", v.name, t.funcs.size() + i);
      offsets.push_back(Offset(records.size()));
      memids.push_back(v.memid);
      names.push_back(names_.Add(v.name, vwhat));
      VarRecord(v, t.funcs.size() + i, vwhat, records);
    }
    Bytes block;
    if (offsets.empty()) return block;
    block.U32(static_cast<std::uint32_t>(records.size()));
    block.Append(records);
    for (const auto* list : {&memids, &names, &offsets}) {
      for (std::int32_t word : *list) block.I32(word);
    }
    return block;
  }

  // {size | index << 16, result, flags, vtable offset, kinds, parameter
  // counts, help context, help string, entry, two reserved words, help
  // string context, custom data}, then {type, name, flags} a parameter.
  void FuncRecord(const TypeInfo& t, std::size_t index, const std::string& what, Bytes& out) {
    const Func& f = t.funcs[index];
    const std::size_t size = kFuncRecordSize + kParamSize * f.params.size();
    Check(size <= 0xFFFF, what, "too many parameters");
    std::uint16_t optional = 0;
    for (const Param& p : f.params) optional += (p.flags & kParamOpt) ? 1 : 0;
    const std::size_t slot = f.kind == FuncKind::kDispatch ? 0 : t.vtable_base + index;
    Check(slot * pointer_size_ <= 0x7FFF, what, "the vtable is too large");
    out.U32(static_cast<std::uint32_t>(size) | static_cast<std::uint32_t>(index) << 16);
    out.I32(Encode(f.result, what));
    out.U32(f.flags);
    out.U16(static_cast<std::uint16_t>(slot * pointer_size_));
    out.U16(0);
    out.U32(static_cast<std::uint32_t>(f.kind) | static_cast<std::uint32_t>(f.invoke) << 3 |
            static_cast<std::uint32_t>(f.callconv) << 8);
    out.U16(static_cast<std::uint16_t>(f.params.size()));
    out.U16(optional);
    out.I32(0);
    out.I32(strings_.Add(f.help, what + " help string"));
    out.I32(kNone);
    out.I32(kNone);
    out.I32(kNone);
    out.I32(0);
    out.I32(kNone);
    for (std::size_t i = 0; i < f.params.size(); ++i) {
      const Param& p = f.params[i];
      const std::string pwhat = Part(what, "parameter", p.name, i);
      out.I32(Encode(p.type, pwhat));
      out.I32(p.name.empty() ? kNone : names_.Add(p.name, pwhat));
      out.U32(p.flags);
    }
  }

  // {size | index << 16, type, flags, kind, value, help context, help
  // string, reserved, custom data, help string context}. A value from 0 to
  // 2^26 - 1 is held in the record itself (0x80000000 | vt << 26 | value);
  // any other in the custom data table as {vt, value}.
  void VarRecord(const Var& v, std::size_t index, const std::string& what, Bytes& out) {
    out.U32(static_cast<std::uint32_t>(kVarRecordSize) | static_cast<std::uint32_t>(index) << 16);
    out.I32(Encode(v.type, what));
    out.U32(v.flags);
    out.U16(kVarConst);
    out.U16(0);
    if (v.value >= 0 && v.value < (1 << 26)) {
      out.U32(0x80000000u | static_cast<std::uint32_t>(kVtI4) << 26 |
              static_cast<std::uint32_t>(v.value));
    } else {
      out.I32(Offset(custom_data_.size()));
      custom_data_.U16(kVtI4);
      custom_data_.I32(v.value);
      custom_data_.U16(0);
    }
    out.I32(0);
    out.I32(strings_.Add(v.help, what + " help string"));
    out.I32(kNone);
    out.I32(kNone);
    out.I32(0);
  }

  // Lays the parts out one after the other and patches where each type's
  // members are.
  std::string File() {
    std::array<Bytes, kTableCount> tables;
    tables[kTypeTable] = types_;
    tables[kImportedTypes] = imported_types_;
    tables[kImportedLibraries] = imported_libraries_;
    tables[kImplTypes] = impltypes_;
    tables[kGuidHash] = guids_.Hash();
    tables[kGuids] = guids_.table();
    for (std::size_t i = 0; i < kNameBuckets; ++i) tables[kNameHash].I32(kNone);
    tables[kNames] = names_.table();
    tables[kStrings] = strings_.table();
    tables[kTypeDescs] = typedescs_.table();
    tables[kCustomData] = custom_data_;

    const std::size_t count = lib_.types.size();
    std::size_t at = kHeaderSize + 4 * count + 16 * kTableCount;
    std::array<std::size_t, kTableCount> table_at{};
    for (std::size_t i = 0; i < kTableCount; ++i) {
      table_at[i] = at;
      at += tables[i].size();
    }
    std::vector<std::size_t> block_at;
    for (const Bytes& block : member_blocks_) {
      block_at.push_back(at);
      at += block.size();
    }
    Check(at <= 0x7FFFFFFF, "library " + lib_.name, "the file would be too large");
    for (std::size_t i = 0; i < count; ++i) {
      // A type without members points past the end of the file.
      const std::size_t members = member_blocks_[i].size() ? block_at[i] : at;
      tables[kTypeTable].SetI32(i * kTypeRecordSize + 4, Offset(members));
    }

    Bytes file;
    Header(file);
    for (std::size_t i = 0; i < count; ++i) file.I32(Offset(i * kTypeRecordSize));
    for (std::size_t i = 0; i < kTableCount; ++i) {
      const bool empty = tables[i].size() == 0;
      file.I32(empty ? kNone : Offset(table_at[i]));
      file.I32(Offset(tables[i].size()));
      file.I32(kNone);
      file.I32(0x0F);
    }
    for (const Bytes& table : tables) file.Append(table);
    for (const Bytes& block : member_blocks_) file.Append(block);
    return file.str();
  }

  void Header(Bytes& h) {
    h.U32(kSignature);
    h.U32(kFormatVersion);
    h.I32(library_guid_);
    h.U32(lib_.lcid);
    h.U32(lib_.lcid);
    h.U32(kSysKindWordBase | static_cast<std::uint32_t>(lib_.syskind));
    h.U32(lib_.major | static_cast<std::uint32_t>(lib_.minor) << 16);
    h.U32(lib_.flags);
    h.U32(static_cast<std::uint32_t>(lib_.types.size()));
    h.I32(library_help_);
    h.I32(0);  // help string context
    h.I32(0);  // help context
    h.U32(static_cast<std::uint32_t>(names_.count()));
    h.U32(static_cast<std::uint32_t>(names_.chars()));
    h.I32(library_name_);
    h.I32(kNone);  // help file
    h.I32(kNone);  // custom data
    h.U32(0x20);   // reserved
    h.U32(0x80);   // reserved
    h.I32(dispatch_reference_);
    h.U32(static_cast<std::uint32_t>(lib_.imported_types.size()));
  }

  const TypeLibrary& lib_;
  const std::uint32_t pointer_size_;
  GuidTable guids_;
  NameTable names_;
  StringTable strings_;
  TypeDescTable typedescs_;
  Bytes types_, imported_types_, imported_libraries_, impltypes_, custom_data_;
  std::vector<Bytes> member_blocks_;
  std::int32_t library_guid_ = kNone, library_name_ = kNone, library_help_ = kNone;
  std::int32_t dispatch_reference_ = kNone;
};

}  // namespace

std::string TlbWriter::Write(const TypeLibrary& library) { return Writer(library).Write(); }

}  // namespace vitrelle::typelib::tlb
