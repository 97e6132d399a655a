// Sections: names and paths; the tree and its handles; the operations; the
// file (writing, reading); where the file is.
#include "platform/RegistryStore.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/AtomicFile.h"

namespace vitrelle::platform {
namespace {

using Json = nlohmann::ordered_json;

// ---- names and paths ----

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. Only A to Z fold, so "Path" equals "PATH", while bytes outside ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Orders the children maps without regard to ASCII case. It has to fold letters just as SameName
// does, so that keys and values agree on which names are equal. is_transparent lets find() take a
// string_view without building a std::string.
struct NameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // The casts make bytes from 0x80 up sort after ASCII whether or not char is signed.
      return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    });
  }
};

// Indexed by RootIndex, so the order must be that of the HKEY_ constants. The names are also the
// first part of each path in the file.
constexpr std::array<const char*, 4> kRootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                   "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// Turns a predefined root into its index in kRootNames, roots_ and root_access_, and gives -1 for
// any other handle. The subtraction relies on the four constants being consecutive.
int RootIndex(HKEY h) {
  return (h >= HKEY_CLASSES_ROOT && h <= HKEY_USERS) ? static_cast<int>(h - HKEY_CLASSES_ROOT) : -1;
}

// The names of a key path: no leading backslash, no two in a row, each name
// at most kMaxKeyNameChars; one trailing backslash is ignored.
bool SplitPath(std::string_view path, std::vector<std::string_view>* names) {
  // The views put in names point into the caller's path, which must outlive them. On a false
  // return names may hold the parts found before the bad one.
  names->clear();
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  // An empty path, or a lone backslash, gives no names and succeeds; callers then work on the
  // starting key itself.
  if (path.empty()) return true;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('\\', start);
    std::string_view name =
        path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    // An empty name is how a leading or doubled backslash shows up: "A\\\\B" (two backslashes)
    // splits into "A", "" and "B" and is refused at the second.
    if (name.empty() || name.size() > RegistryStore::kMaxKeyNameChars) return false;
    names->push_back(name);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

// ---- the tree and its handles ----

struct RegistryStore::Key {
  // The same text as the key's entry in its parent's children map. Shared and DeleteKey look the
  // key up by it, so it must not change while the key is in the tree.
  std::string name;
  // Not owning: ownership runs from parent to child through children, so a shared pointer here
  // would make a cycle.
  Key* parent = nullptr;  // null for a root and for a key cut from the tree
  int root = 0;
  int depth = 0;  // 0 for a root
  bool deleted = false;
  std::map<std::string, std::shared_ptr<Key>, NameLess> children;
  std::vector<RegistryValue> values;

  // A linear search, since values keep the order they were set in. The iterator is end() when the
  // name is absent and is good only until values changes.
  std::vector<RegistryValue>::iterator Value(std::string_view n) {
    return std::find_if(values.begin(), values.end(),
                        [&](const RegistryValue& v) { return SameName(v.name, n); });
  }
  // The caller must have checked that no child has this name: emplace keeps an existing entry, and
  // the new key would then be returned without being in the tree.
  std::shared_ptr<Key> AddChild(std::string_view child_name) {
    auto child = std::make_shared<Key>();
    child->name = std::string(child_name);
    child->parent = this;
    child->root = root;
    child->depth = depth + 1;
    children.emplace(child->name, child);
    return child;
  }
  // Marks the whole subtree, because handles may be open on keys below the deleted one. It
  // recurses once per level, so kMaxKeyDepth bounds the stack it takes.
  void MarkDeleted() {
    deleted = true;
    for (auto& [_, child] : children) child->MarkDeleted();
  }
};

// Fills roots_ and root_access_ side by side, one entry for each name, so that one index serves
// both. The roots keep the default null parent and depth 0.
RegistryStore::RegistryStore() {
  for (int i = 0; i < static_cast<int>(kRootNames.size()); ++i) {
    auto root = std::make_shared<Key>();
    root->name = kRootNames[i];
    root->root = i;
    roots_.push_back(std::move(root));
    root_access_.push_back(RootAccess::kReadWrite);
  }
}

RegistryStore::~RegistryStore() = default;

void RegistryStore::SetRootAccess(HKEY root, RootAccess access) {
  int i = RootIndex(root);
  if (i < 0) throw std::invalid_argument(fmt::format("SetRootAccess: 0x{:08X} is no root", root));
  // Handles already open keep the access stored with them. Predefined roots are affected at once,
  // since Resolve works out their access on each call.
  root_access_[i] = access;
}

RootAccess RegistryStore::GetRootAccess(HKEY root) const {
  int i = RootIndex(root);
  if (i < 0) throw std::invalid_argument(fmt::format("GetRootAccess: 0x{:08X} is no root", root));
  return root_access_[i];
}

// Handle serials start above the predefined roots, which share their kind.
HKEY RegistryStore::NewHandle(std::shared_ptr<Key> key, REGSAM access) {
  // next_serial_ starts at 1, so the first handle gets serial 0x100 and the next 0x101. Closing a
  // handle does not give its serial back.
  if (next_serial_ < 0x100) next_serial_ = 0x100;
  HKEY h = MakeHandle(HandleKind::kRegistryKey, next_serial_++);
  handles_.emplace(h, Handle{std::move(key), access});
  return h;
}

// What a handle opened with `sam` on the key may do: a read-only root grants
// no right to write.
REGSAM RegistryStore::Granted(const Key& key, REGSAM sam) const {
  if (root_access_[key.root] == RootAccess::kReadOnly) return sam & ~kKeyWriteRights;
  return sam;
}

// Turns a handle into a key and its access, and is the first step of nearly every operation. It
// tells an unknown handle, a handle on a deleted key and a lack of rights apart by error code.
// With needed 0 the rights test passes for any live handle. The key in target is a plain pointer,
// owned by the tree.
LSTATUS RegistryStore::Resolve(HKEY h, REGSAM needed, Target* target) {
  if (int i = RootIndex(h); i >= 0) {
    target->key = roots_[i].get();
    // A predefined root has no stored access: it gets everything, less the write rights when the
    // root is read-only.
    target->access = Granted(*roots_[i], KEY_ALL_ACCESS);
  } else {
    auto it = handles_.find(h);
    if (it == handles_.end()) return ERROR_INVALID_HANDLE;
    // Tested before the key is used, because a deleted key is kept alive by its handles alone and
    // its parent pointer may no longer lead anywhere.
    if (it->second.key->deleted) return ERROR_KEY_DELETED;
    target->key = it->second.key.get();
    target->access = it->second.access;
  }
  return (target->access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Gets the owning pointer for a plain one by looking the key up in its parent, so that a new
// handle can share it. The key must be in the tree: one that was cut has a null parent and would
// be taken for its root.
std::shared_ptr<RegistryStore::Key> RegistryStore::Shared(Key* key) {
  return key->parent ? key->parent->children.find(key->name)->second : roots_[key->root];
}

// Follows existing keys only and changes nothing. An empty sub_key finds the starting key. A
// malformed path gives ERROR_INVALID_PARAMETER and a missing key ERROR_FILE_NOT_FOUND; found is
// set only on success.
LSTATUS RegistryStore::Walk(Key* from, std::string_view sub_key, Key** found) {
  std::vector<std::string_view> names;
  if (!SplitPath(sub_key, &names)) return ERROR_INVALID_PARAMETER;
  Key* k = from;
  for (std::string_view n : names) {
    auto it = k->children.find(n);
    if (it == k->children.end()) return ERROR_FILE_NOT_FOUND;
    k = it->second.get();
  }
  *found = k;
  return ERROR_SUCCESS;
}

// Callers change the tree first and then call this, since Serialize writes the tree as it stands.
// undo must bring back exactly the state before the change, so that memory and file agree after a
// failed write.
LSTATUS RegistryStore::Commit(const std::function<void()>& undo) {
  // A store in memory has nothing to write, so its changes stand and undo is not run.
  if (path_.empty()) return ERROR_SUCCESS;
  try {
    std::filesystem::path dir = std::filesystem::path(path_).parent_path();
    // The directory may not exist before the first save. A bare file name has an empty parent
    // path, and there is then nothing to create.
    if (!dir.empty()) std::filesystem::create_directories(dir);
    // Serialize also throws when a name is not valid UTF-8, because the JSON library refuses to
    // dump such a string. With a file, setting such a name is therefore undone and ends in
    // ERROR_CANTWRITE.
    WriteFileAtomically(path_, Serialize());
    last_save_error_.clear();
    return ERROR_SUCCESS;
  } catch (const std::exception& e) {  // filesystem_error and the write's runtime_error
    last_save_error_ = e.what();
    undo();
    return ERROR_CANTWRITE;
  }
}

// ---- the operations ----

LSTATUS RegistryStore::OpenKey(HKEY parent, std::string_view sub_key, REGSAM sam, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Target t;
  // No right is asked of the parent handle; what the new handle may do depends on sam and on the
  // root's access.
  if (LSTATUS s = Resolve(parent, 0, &t); s != ERROR_SUCCESS) return s;
  Key* k = nullptr;
  if (LSTATUS s = Walk(t.key, sub_key, &k); s != ERROR_SUCCESS) return s;
  // A request to write under a read-only root fails outright instead of giving a handle with fewer
  // rights.
  if ((sam & kKeyWriteRights) != 0 && root_access_[k->root] == RootAccess::kReadOnly) {
    return ERROR_ACCESS_DENIED;
  }
  *result = NewHandle(Shared(k), sam);
  return ERROR_SUCCESS;
}

// Opens the key if the whole path exists, and otherwise creates each missing key in one change
// with a single write of the file. result and disposition are set only on success.
LSTATUS RegistryStore::CreateKey(HKEY parent, std::string_view sub_key, REGSAM sam, HKEY* result,
                                 DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Target t;
  if (LSTATUS s = Resolve(parent, 0, &t); s != ERROR_SUCCESS) return s;
  std::vector<std::string_view> names;
  if (!SplitPath(sub_key, &names)) return ERROR_INVALID_PARAMETER;
  // Find the part of the path that exists.
  std::shared_ptr<Key> k = Shared(t.key);
  // After the loop, k is the deepest key that exists and names[i] the first missing one; i equals
  // names.size() when nothing is missing.
  std::size_t i = 0;
  for (; i < names.size(); ++i) {
    auto it = k->children.find(names[i]);
    if (it == k->children.end()) break;
    k = it->second;
  }
  const bool creates = i < names.size();
  const bool read_only = root_access_[k->root] == RootAccess::kReadOnly;
  if (read_only && (creates || (sam & kKeyWriteRights) != 0)) return ERROR_ACCESS_DENIED;
  if (creates) {
    // The right to create is needed only when something is created, and it is the starting handle
    // that must have it, not the key that gets the child.
    if ((t.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    // names.size() - i keys will be added below k. With k at depth 510, two more reach 512 and are
    // allowed; three would reach 513 and are refused.
    if (k->depth + static_cast<int>(names.size() - i) > kMaxKeyDepth) {
      return ERROR_INVALID_PARAMETER;
    }
    // Kept before the loop moves k and i on. Erasing this topmost new key drops the whole new
    // chain, so undo needs nothing else.
    Key* top_parent = k.get();
    std::string top_name(names[i]);
    for (; i < names.size(); ++i) k = k->AddChild(names[i]);
    LSTATUS s = Commit([&] { top_parent->children.erase(top_name); });
    if (s != ERROR_SUCCESS) return s;
  }
  *result = NewHandle(std::move(k), sam);
  if (disposition) *disposition = creates ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// Cuts a key and all below it from the tree. An empty sub_key deletes the handle's own key, after
// which that handle gives ERROR_KEY_DELETED. No right is asked of the handle; only the root's
// access and the kind of deletion decide.
LSTATUS RegistryStore::DeleteKey(HKEY parent, std::string_view sub_key, KeyDeletion how) {
  Target t;
  if (LSTATUS s = Resolve(parent, 0, &t); s != ERROR_SUCCESS) return s;
  Key* k = nullptr;
  if (LSTATUS s = Walk(t.key, sub_key, &k); s != ERROR_SUCCESS) return s;
  // A null parent here means a root, which cannot be deleted.
  if (!k->parent || root_access_[k->root] == RootAccess::kReadOnly) return ERROR_ACCESS_DENIED;
  if (how == KeyDeletion::kWithoutSubkeys && !k->children.empty()) return ERROR_ACCESS_DENIED;
  Key* from = k->parent;
  // Extracting keeps the map node whole, so undo can put the same node back, with the same key
  // object that open handles share.
  auto node = from->children.extract(k->name);
  std::shared_ptr<Key> cut = node.mapped();
  cut->parent = nullptr;
  LSTATUS s = Commit([&] {
    cut->parent = from;
    from->children.insert(std::move(node));
  });
  // Marked only once the write has succeeded; after a failed one the key is back in the tree and
  // its handles must go on working.
  if (s == ERROR_SUCCESS) cut->MarkDeleted();
  return s;
}

LSTATUS RegistryStore::ClearKey(HKEY key) {
  Target t;
  if (LSTATUS s = Resolve(key, KEY_SET_VALUE, &t); s != ERROR_SUCCESS) return s;
  Key* k = t.key;
  // A handle opened before the root became read-only still carries KEY_SET_VALUE, so the check in
  // Resolve alone would let it through.
  if (root_access_[k->root] == RootAccess::kReadOnly) return ERROR_ACCESS_DENIED;
  auto children = std::move(k->children);
  auto values = std::move(k->values);
  // A moved-from container is only promised to be in some valid state, so both are emptied
  // explicitly before the tree is written.
  k->children.clear();
  k->values.clear();
  LSTATUS s = Commit([&] {
    k->children = std::move(children);
    k->values = std::move(values);
  });
  if (s == ERROR_SUCCESS) {
    // On success undo did not run, so the local map still holds the old children. They are marked
    // before it goes out of scope, for the sake of handles still open on them.
    for (auto& [_, child] : children) {
      child->parent = nullptr;
      child->MarkDeleted();
    }
  }
  return s;
}

LSTATUS RegistryStore::FindValue(HKEY key, std::string_view name, const RegistryValue** value) {
  Target t;
  if (LSTATUS s = Resolve(key, KEY_QUERY_VALUE, &t); s != ERROR_SUCCESS) return s;
  auto it = t.key->Value(name);
  if (it == t.key->values.end()) return ERROR_FILE_NOT_FOUND;
  *value = &*it;
  return ERROR_SUCCESS;
}

// Index follows the order in which values were first set. A caller counts up from 0 until
// ERROR_NO_MORE_ITEMS; deleting a value moves the later ones down by one.
LSTATUS RegistryStore::ValueAt(HKEY key, DWORD index, const RegistryValue** value) {
  Target t;
  if (LSTATUS s = Resolve(key, KEY_QUERY_VALUE, &t); s != ERROR_SUCCESS) return s;
  if (index >= t.key->values.size()) return ERROR_NO_MORE_ITEMS;
  *value = &t.key->values[index];
  return ERROR_SUCCESS;
}

// Replaces the type and data of an existing value in place, keeping its position and the spelling
// of its name, or appends a new one. Type and data are not checked against each other.
LSTATUS RegistryStore::SetValue(HKEY key, std::string_view name, DWORD type,
                                std::span<const BYTE> data) {
  Target t;
  if (LSTATUS s = Resolve(key, KEY_SET_VALUE, &t); s != ERROR_SUCCESS) return s;
  if (name.size() > kMaxValueNameChars || data.size() > kMaxValueBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  Key* k = t.key;
  auto it = k->Value(name);
  if (it != k->values.end()) {
    // A full copy, taken before the assignment, so that undo can restore the old type and data.
    RegistryValue old = *it;
    const std::size_t index = static_cast<std::size_t>(it - k->values.begin());
    it->type = type;
    it->data.assign(data.begin(), data.end());
    return Commit([&] { k->values[index] = std::move(old); });
  }
  k->values.push_back(RegistryValue{std::string(name), type, {data.begin(), data.end()}});
  return Commit([&] { k->values.pop_back(); });
}

LSTATUS RegistryStore::DeleteValue(HKEY key, std::string_view name) {
  Target t;
  if (LSTATUS s = Resolve(key, KEY_SET_VALUE, &t); s != ERROR_SUCCESS) return s;
  Key* k = t.key;
  auto it = k->Value(name);
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  // Remembered so that undo puts the value back at its old place, since ValueAt and the file both
  // show the order.
  const auto index = it - k->values.begin();
  RegistryValue old = std::move(*it);
  k->values.erase(it);
  return Commit([&] { k->values.insert(k->values.begin() + index, std::move(old)); });
}

// The index follows the case-insensitive order of names, so adding or deleting a subkey can shift
// it between calls. Reaching an entry steps through the map from its start.
LSTATUS RegistryStore::SubKeyAt(HKEY key, DWORD index, std::string* name) {
  Target t;
  if (LSTATUS s = Resolve(key, KEY_ENUMERATE_SUB_KEYS, &t); s != ERROR_SUCCESS) return s;
  if (index >= t.key->children.size()) return ERROR_NO_MORE_ITEMS;
  *name = std::next(t.key->children.begin(), index)->second->name;
  return ERROR_SUCCESS;
}

// Does not go through Resolve, so a handle on a deleted key can still be closed; closing the last
// one frees that key. Closing a predefined root does nothing and succeeds.
LSTATUS RegistryStore::CloseKey(HKEY key) {
  if (RootIndex(key) >= 0) return ERROR_SUCCESS;
  return handles_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegistryStore::CheckKey(HKEY key) {
  Target t;
  return Resolve(key, 0, &t);
}

// ---- the file: writing ----

namespace {

// Decodes each character to check it, refusing stray or missing continuation bytes, overlong
// forms, surrogates and values above 0x10FFFF. For example C3 A9 gives 3 << 6 | 0x29 = 0xE9, which
// is accepted.
bool IsUtf8(std::string_view s) {
  // The least code point that needs 0, 1, 2 or 3 extra bytes. C0 80 decodes to 0 with one extra
  // byte, below 0x80, and so is refused as overlong.
  static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = c;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
      } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
      } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
      } else {
        return false;
      }
    }
    // Catches a sequence cut off by the end of the text before its missing bytes are read.
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// The text of string data when the file can show it as such.
bool AsText(const RegistryValue& v, std::string_view* text) {
  // Text is written without its last zero and ValueData adds one back, so data that lacks it, or
  // has another zero inside, must go out as "Hex" to come back unchanged.
  if ((v.type != REG_SZ && v.type != REG_EXPAND_SZ) || v.data.empty() || v.data.back() != 0) {
    return false;
  }
  std::string_view s(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1);
  if (s.find('\0') != std::string_view::npos || !IsUtf8(s)) return false;
  *text = s;
  return true;
}

// Picks the most readable of three forms that ValueData turns back into the same bytes. A
// REG_DWORD that is not four bytes long falls through to "Hex", and empty data becomes an empty
// "Hex" string.
Json ValueJson(const RegistryValue& v) {
  Json j = Json::object();
  j["Name"] = v.name;
  j["Type"] = v.type;
  std::string_view text;
  if (AsText(v, &text)) {
    j["String"] = std::string(text);
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    // The lowest byte comes first: 10 27 00 00 gives 0x2710, which is 10000.
    j["Dword"] = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                 (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
  } else {
    std::string hex;
    for (BYTE b : v.data) hex += fmt::format("{:02x}", b);
    j["Hex"] = hex;
  }
  return j;
}

// Every key in tree order, as the file lists them.
void ListKeys(const RegistryStore::Key& k, const std::string& path, Json& keys) {
  // A key with subkeys but no values is left out, as loading the paths below it creates it again.
  // A root without values is left out too, since the constructor makes it.
  if (!k.values.empty() || (k.children.empty() && k.parent)) {
    Json entry = Json::object();
    entry["Path"] = path;
    Json values = Json::array();
    for (const RegistryValue& v : k.values) values.push_back(ValueJson(v));
    entry["Values"] = std::move(values);
    keys.push_back(std::move(entry));
  }
  for (const auto& [name, child] : k.children) ListKeys(*child, path + "\\" + name, keys);
}

}  // namespace

std::string RegistryStore::Serialize() const {
  Json doc = Json::object();
  doc["format"] = "vitrelle-registry";
  doc["version"] = 1;
  Json read_only = Json::array();
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (root_access_[i] == RootAccess::kReadOnly) read_only.push_back(kRootNames[i]);
  }
  if (!read_only.empty()) doc["ReadOnlyRoots"] = std::move(read_only);
  Json keys = Json::array();
  for (const auto& root : roots_) ListKeys(*root, root->name, keys);
  doc["Keys"] = std::move(keys);
  return doc.dump(2) + "\n";
}

// ---- the file: reading ----

namespace {

// The deepest a registry file nests: document, Keys, key, Values, value.
constexpr int kMaxJsonDepth = 5;

// Thrown for bad content while loading; Open catches it and puts the file's path in front of the
// message.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Expected(const std::string& where, std::string_view what) {
  throw Bad(fmt::format("{}: expected {}", where, what));
}

const Json& Member(const Json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) Expected(where, fmt::format("a member \"{}\"", name));
  return *it;
}

// The reverse of ValueJson. v must already be known to be an object, and where is the place named
// in error messages.
std::vector<BYTE> ValueData(const Json& v, const std::string& where, DWORD type) {
  const int forms = static_cast<int>(v.contains("String")) + static_cast<int>(v.contains("Dword")) +
                    static_cast<int>(v.contains("Hex"));
  if (forms != 1) Expected(where, "exactly one of \"String\", \"Dword\" and \"Hex\"");
  std::vector<BYTE> data;
  if (auto it = v.find("String"); it != v.end()) {
    if (!it->is_string()) Expected(where + ".String", "a string");
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      Expected(where + ".Type", "1 or 2 for a \"String\"");
    const auto& s = it->get_ref<const std::string&>();
    if (s.find('\0') != std::string::npos) Expected(where + ".String", "text without a zero");
    data.assign(s.begin(), s.end());
    data.push_back(0);
  } else if (auto d = v.find("Dword"); d != v.end()) {
    if (!d->is_number_unsigned() || d->get<std::uint64_t>() > 0xFFFFFFFFu) {
      Expected(where + ".Dword", "a whole number from 0 to 4294967295");
    }
    // Splits the number lowest byte first, whatever the machine's byte order: 10000 becomes 10 27
    // 00 00.
    const auto n = d->get<std::uint32_t>();
    data = {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
            static_cast<BYTE>(n >> 24)};
  } else {
    // The count above leaves "Hex" as the only form present here; operator[] on a const object
    // needs the member to exist.
    const Json& h = v["Hex"];
    if (!h.is_string()) Expected(where + ".Hex", "a string of hexadecimal digit pairs");
    const auto& s = h.get_ref<const std::string&>();
    // Checked before converting because std::stoi is looser: it would take "-1" as a number.
    if (s.size() % 2 != 0 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      Expected(where + ".Hex", "a string of hexadecimal digit pairs");
    }
    for (std::size_t i = 0; i < s.size(); i += 2) {
      data.push_back(static_cast<BYTE>(std::stoi(s.substr(i, 2), nullptr, 16)));
    }
  }
  // Measured on the decoded bytes, so a "String" counts its added zero.
  if (data.size() > RegistryStore::kMaxValueBytes) {
    Expected(where, fmt::format("at most {} bytes of data", RegistryStore::kMaxValueBytes));
  }
  return data;
}

}  // namespace

// Builds the tree directly, without handles, access checks or Commit, so keys under a read-only
// root load like others and nothing is written. It expects a newly made store; when it throws, the
// tree may be partly filled, and Open then drops the store.
void RegistryStore::Load(std::string_view text) {
  Json doc;
  try {
    doc = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      // The parser counts the document as depth 0 and the members of a value as depth 5. Something
      // inside such a member is at depth 6 and stops the parse at once, before deep nesting is
      // built up.
      if (depth > kMaxJsonDepth) {
        throw Bad(
            fmt::format("nested deeper than the {} levels of a registry file", kMaxJsonDepth));
      }
      return true;
    });
  } catch (const Json::parse_error& e) {
    // Without the library's "[json.exception.parse_error.101] " tag.
    std::string_view what = e.what();
    if (std::size_t tag = what.find("] "); what.starts_with("[json.") && tag != what.npos) {
      what.remove_prefix(tag + 2);
    }
    throw Bad(std::string(what));
  }
  if (!doc.is_object()) Expected("the document", "an object");
  const Json& format = Member(doc, "format", "the document");
  if (format != "vitrelle-registry") Expected("format", "\"vitrelle-registry\"");
  const Json& version = Member(doc, "version", "the document");
  if (version != 1) Expected("version", "1");
  if (auto ro = doc.find("ReadOnlyRoots"); ro != doc.end()) {
    if (!ro->is_array()) Expected("ReadOnlyRoots", "an array of root names");
    for (std::size_t i = 0; i < ro->size(); ++i) {
      const Json& name = (*ro)[i];
      auto it = std::find_if(kRootNames.begin(), kRootNames.end(),
                             [&](const char* r) { return name.is_string() && name == r; });
      if (it == kRootNames.end()) Expected(fmt::format("ReadOnlyRoots[{}]", i), "a root's name");
      root_access_[it - kRootNames.begin()] = RootAccess::kReadOnly;
    }
  }
  const Json& keys = Member(doc, "Keys", "the document");
  if (!keys.is_array()) Expected("Keys", "an array");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string where = fmt::format("Keys[{}]", i);
    const Json& entry = keys[i];
    if (!entry.is_object()) Expected(where, "an object");
    const Json& path = Member(entry, "Path", where);
    if (!path.is_string()) Expected(where + ".Path", "a string");
    std::string_view p = path.get_ref<const std::string&>();
    // Without a backslash cut is npos, and substr then gives the whole path as the root's name.
    // Root names must match exactly, unlike key names.
    std::size_t cut = p.find('\\');
    std::string_view root_name = p.substr(0, cut);
    auto root = std::find_if(kRootNames.begin(), kRootNames.end(),
                             [&](const char* r) { return root_name == r; });
    std::vector<std::string_view> names;
    if (root == kRootNames.end() ||
        !SplitPath(cut == p.npos ? std::string_view() : p.substr(cut + 1), &names) ||
        names.size() > static_cast<std::size_t>(kMaxKeyDepth)) {
      Expected(where + ".Path", "a root's name and key names each 1 to 255 characters long");
    }
    Key* k = roots_[root - kRootNames.begin()].get();
    // Creates the keys that are missing on the way, which is how keys that Serialize left out come
    // back. Entries may come in any order, and two with the same path add to the same key.
    for (std::string_view n : names) {
      auto it = k->children.find(n);
      k = it == k->children.end() ? k->AddChild(n).get() : it->second.get();
    }
    const Json& values = Member(entry, "Values", where);
    if (!values.is_array()) Expected(where + ".Values", "an array");
    for (std::size_t j = 0; j < values.size(); ++j) {
      const std::string vwhere = fmt::format("{}.Values[{}]", where, j);
      const Json& v = values[j];
      if (!v.is_object()) Expected(vwhere, "an object");
      const Json& name = Member(v, "Name", vwhere);
      if (!name.is_string() || name.get_ref<const std::string&>().size() > kMaxValueNameChars) {
        Expected(vwhere + ".Name", "a string of at most 16383 characters");
      }
      const Json& type = Member(v, "Type", vwhere);
      if (!type.is_number_unsigned() || type.get<std::uint64_t>() > 0xFFFFFFFFu) {
        Expected(vwhere + ".Type", "a whole number from 0 to 4294967295");
      }
      const auto& n = name.get_ref<const std::string&>();
      // Names are compared without regard to case, so "Path" after "PATH" is refused, also when
      // they come from two entries for the same key.
      if (k->Value(n) != k->values.end()) {
        Expected(vwhere + ".Name",
                 fmt::format("a name not given before in the key, got \"{}\"", n));
      }
      const auto t = type.get<DWORD>();
      k->values.push_back(RegistryValue{n, t, ValueData(v, vwhere, t)});
    }
  }
}

std::unique_ptr<RegistryStore> RegistryStore::Open(const std::string& path) {
  if (path.empty()) throw std::runtime_error("the registry file's path is empty");
  auto store = std::make_unique<RegistryStore>();
  // Set before the early return below, so that a store without a file yet still creates it on its
  // first change.
  store->path_ = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Only a missing file means an empty store. Other errors must stop here, or the next change
    // would write over a registry that could not be read.
    if (errno == ENOENT) return store;
    throw std::runtime_error(fmt::format("{}: cannot read it: {}", path, std::strerror(errno)));
  }
  // Reading a pipe or a device might block or never end.
  if (!S_ISREG(st.st_mode)) {
    throw std::runtime_error(fmt::format("{}: cannot read it: it is not a regular file", path));
  }
  // Checked before reading, so that an oversized file is not taken into memory.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    throw std::runtime_error(
        fmt::format("{}: the registry file is larger than {} bytes", path, kMaxFileBytes));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error(fmt::format("{}: cannot read it: {}", path, std::strerror(errno)));
  std::ostringstream text;
  text << in.rdbuf();
  try {
    store->Load(text.str());
  } catch (const Bad& e) {
    throw std::runtime_error(fmt::format("{}: {}", path, e.what()));
  }
  return store;
}

// ---- where the file is ----

std::string RegistryFilePath(const GetEnv& get_env) {
  // Returns a copy, as a later change to the environment may invalidate the pointer from getenv.
  // Unset and empty variables look the same to the code below.
  auto env = [&](const char* name) -> std::string {
    const char* v = get_env ? get_env(name) : std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  if (std::string p = env("VITRELLE_REGISTRY"); !p.empty()) return p;
  // A relative XDG_CONFIG_HOME is passed over and HOME is tried next. VITRELLE_REGISTRY above is
  // taken as it is, relative or not.
  if (std::string x = env("XDG_CONFIG_HOME"); !x.empty() && x.front() == '/') {
    return x + "/vitrelle/registry.json";
  }
  if (std::string h = env("HOME"); !h.empty()) return h + "/.config/vitrelle/registry.json";
  // Open throws on an empty path, so the caller has to handle this case first.
  return {};
}

}  // namespace vitrelle::platform
