/*
 * Wraps the registry store's handle calls into operations that take a root and a key path. Reading
 * and looking go through OpenKey, which closes the handle on each way out; the writing functions
 * close theirs by hand once CreateKey has succeeded. WriteString and ReadString are a pair: one
 * adds the terminating zero, the other removes it.
 */
#include "typelib/RegistryKeys.h"

#include <span>

namespace vitrelle::typelib {

using namespace platform;  // the registry's codes and types

namespace {

// An open key, closed when it goes.
class OpenKey {
 public:
  OpenKey(RegistryStore& store, HKEY root, const std::string& key, REGSAM sam) : store_(store) {
    status_ = store.OpenKey(root, key, sam, &handle_);
  }
  ~OpenKey() {
    // Only a successful open gave a handle to close.
    if (status_ == ERROR_SUCCESS) store_.CloseKey(handle_);
  }
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  bool ok() const { return status_ == ERROR_SUCCESS; }
  HKEY handle() const { return handle_; }

 private:
  RegistryStore& store_;
  LSTATUS status_ = ERROR_FILE_NOT_FOUND;
  HKEY handle_ = 0;
};

}  // namespace

std::optional<std::string> ReadString(RegistryStore& store, HKEY root, const std::string& key,
                                      const std::string& name) {
  OpenKey k(store, root, key, KEY_QUERY_VALUE);
  const RegistryValue* value = nullptr;
  if (!k.ok() || store.FindValue(k.handle(), name, &value) != ERROR_SUCCESS) return std::nullopt;
  if (value->type != REG_SZ) return std::nullopt;
  std::string text(value->data.begin(), value->data.end());
  // At most one zero is removed: the four bytes of "abc" with its zero give "abc", and data stored
  // without a zero is taken whole.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

bool KeyExists(RegistryStore& store, HKEY root, const std::string& key) {
  return OpenKey(store, root, key, KEY_QUERY_VALUE).ok();
}

LSTATUS WriteKey(RegistryStore& store, HKEY root, const std::string& key) {
  HKEY h = 0;
  DWORD disposition = 0;
  const LSTATUS s = store.CreateKey(root, key, KEY_WRITE, &h, &disposition);
  if (s == ERROR_SUCCESS) store.CloseKey(h);
  return s;
}

LSTATUS WriteString(RegistryStore& store, HKEY root, const std::string& key,
                    const std::string& name, const std::string& data) {
  HKEY h = 0;
  DWORD disposition = 0;
  LSTATUS s = store.CreateKey(root, key, KEY_WRITE, &h, &disposition);
  if (s != ERROR_SUCCESS) return s;
  const std::string bytes = data + '\0';
  s = store.SetValue(
      h, name, REG_SZ,
      std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  store.CloseKey(h);
  return s;
}

LSTATUS DeleteTree(RegistryStore& store, HKEY root, const std::string& key) {
  const LSTATUS s = store.DeleteKey(root, key, KeyDeletion::kTree);
  // A missing key counts as deleted, so taking out a layout that is not there succeeds.
  return s == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : s;
}

LSTATUS DeleteIfEmpty(RegistryStore& store, HKEY root, const std::string& key) {
  {
    // The inner block closes this handle before DeleteKey runs on the same key.
    OpenKey k(store, root, key, KEY_READ);
    if (!k.ok()) return ERROR_SUCCESS;
    std::string first;
    const RegistryValue* value = nullptr;
    // ERROR_NO_MORE_ITEMS at index 0 means there is none; any other answer, an error too, keeps
    // the key.
    if (store.SubKeyAt(k.handle(), 0, &first) != ERROR_NO_MORE_ITEMS ||
        store.ValueAt(k.handle(), 0, &value) != ERROR_NO_MORE_ITEMS)
      return ERROR_SUCCESS;
  }
  return store.DeleteKey(root, key, KeyDeletion::kWithoutSubkeys);
}

}  // namespace vitrelle::typelib
