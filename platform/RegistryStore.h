// The registry store behind the registry functions (platform/Registry.h):
// a tree of keys under four roots, each key holding subkeys and typed values,
// and the handles opened on its keys.
//
// The tree: every key owns its subkeys, kept in case-insensitive order of
// their names, and its values, kept in the order they were first set. A key
// is shared by the handles open on it; deleting it cuts it from the tree and
// marks it deleted, so that those handles fail with ERROR_KEY_DELETED until
// they are closed. Keys nest at most kMaxKeyDepth levels under their root.
//
// The file: a store opened on a file loads it (a missing file is an empty
// store) and writes it again, atomically (platform/AtomicFile.h), after each
// change; a change whose write fails is undone. The file is JSON:
//
//   { "format": "vitrelle-registry", "version": 1,
//     "ReadOnlyRoots": [ "HKEY_LOCAL_MACHINE" ],
//     "Keys": [
//       { "Path": "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
//         "Values": [ { "Name": "PATH", "Type": 1, "String": "/usr/bin/sysinfo" } ] } ] }
//
// A key is listed when it has values or no subkeys (the keys on its path
// exist through it). A value's data is "String" (REG_SZ and REG_EXPAND_SZ
// data that is UTF-8 ending in its one zero, which the file leaves out),
// "Dword" (four bytes of REG_DWORD) or "Hex" (any bytes). "ReadOnlyRoots"
// lists the roots this user may read but not change; it is optional.
//
// Where the file is: RegistryFilePath() below (VITRELLE_REGISTRY, then the
// user's configuration directory); the command line's --registry overrides
// both. A store made without a file keeps everything in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Registry.h"

namespace vitrelle::platform {

struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

enum class RootAccess { kReadWrite, kReadOnly };
enum class KeyDeletion { kWithoutSubkeys, kTree };

class RegistryStore {
 public:
  static constexpr int kMaxKeyDepth = 512;
  static constexpr std::size_t kMaxKeyNameChars = 255;
  static constexpr std::size_t kMaxValueNameChars = 16383;
  static constexpr std::size_t kMaxValueBytes = std::size_t{1} << 20;
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

  RegistryStore();  // in memory
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Loads the file, or starts empty when there is none. Throws
  // std::runtime_error naming the file and, for bad content, the place in it
  // ("Keys[2].Values[0].Type") and what was expected.
  static std::unique_ptr<RegistryStore> Open(const std::string& path);

  const std::string& path() const { return path_; }  // "" in memory
  // Why the last write of the file failed (for ERROR_CANTWRITE).
  const std::string& LastSaveError() const { return last_save_error_; }

  // Throws std::invalid_argument for a handle that is no root. A root made
  // read-only refuses handles that ask to write, from then on.
  void SetRootAccess(HKEY root, RootAccess access);
  RootAccess GetRootAccess(HKEY root) const;

  // The operations of the registry functions, on names rather than buffers.
  LSTATUS OpenKey(HKEY parent, std::string_view sub_key, REGSAM sam, HKEY* result);
  LSTATUS CreateKey(HKEY parent, std::string_view sub_key, REGSAM sam, HKEY* result,
                    DWORD* disposition);
  LSTATUS DeleteKey(HKEY parent, std::string_view sub_key, KeyDeletion how);
  LSTATUS ClearKey(HKEY key);  // its subkeys and values
  // *value stays valid until the next change of the store.
  LSTATUS FindValue(HKEY key, std::string_view name, const RegistryValue** value);
  LSTATUS ValueAt(HKEY key, DWORD index, const RegistryValue** value);
  LSTATUS SetValue(HKEY key, std::string_view name, DWORD type, std::span<const BYTE> data);
  LSTATUS DeleteValue(HKEY key, std::string_view name);
  LSTATUS SubKeyAt(HKEY key, DWORD index, std::string* name);
  LSTATUS CloseKey(HKEY key);
  LSTATUS CheckKey(HKEY key);

  // Handles open now (closing each one is the caller's duty).
  int OpenHandles() const { return static_cast<int>(handles_.size()); }

  // The file's text for the tree as it is.
  std::string Serialize() const;

  struct Key;

 private:
  struct Target {
    Key* key = nullptr;
    REGSAM access = 0;
  };
  LSTATUS Resolve(HKEY h, REGSAM needed, Target* target);
  std::shared_ptr<Key> Shared(Key* key);  // a key in the tree
  LSTATUS Walk(Key* from, std::string_view sub_key, Key** found);
  HKEY NewHandle(std::shared_ptr<Key> key, REGSAM access);
  REGSAM Granted(const Key& key, REGSAM sam) const;
  // Writes the file after a change; on failure runs undo and returns
  // ERROR_CANTWRITE.
  LSTATUS Commit(const std::function<void()>& undo);
  void Load(std::string_view text);

  std::string path_;
  std::string last_save_error_;
  std::vector<std::shared_ptr<Key>> roots_;
  std::vector<RootAccess> root_access_;
  struct Handle {
    std::shared_ptr<Key> key;
    REGSAM access;
  };
  std::unordered_map<HKEY, Handle> handles_;
  std::uint32_t next_serial_ = 1;
};

// Where the registry file is: $VITRELLE_REGISTRY when set and not empty,
// else $XDG_CONFIG_HOME/vitrelle/registry.json (when that is an absolute
// path), else $HOME/.config/vitrelle/registry.json; "" when none of them is
// set. get_env is getenv unless a test gives its own.
using GetEnv = std::function<const char*(const char*)>;
std::string RegistryFilePath(const GetEnv& get_env = {});

}  // namespace vitrelle::platform
