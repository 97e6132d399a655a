// The registry functions turn their buffers and pointers into the store's
// operations on names (platform/RegistryStore.h).
#include "platform/Registry.h"

#include <cstring>
#include <string>

#include "platform/Desktop.h"
#include "platform/RegistryStore.h"

namespace vitrelle::platform {
namespace {

// Looked up afresh on each call, so the functions follow whichever desktop is current.
RegistryStore& Store() { return Desktop::Current().registry(); }

// A string_view must not be built from a null pointer; a null name and "" reach the store alike.
std::string_view Name(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// Copies a name with its terminating zero into a buffer of *size characters;
// *size comes back as the name's length.
LSTATUS CopyName(const std::string& name, char* buffer, DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  // The zero needs room as well: a name of 8 characters takes a *size of 9 or more. When it does
  // not fit, *size and the buffer stay as they were.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Hands out a value as RegQueryValueExA does.
LSTATUS CopyValue(const RegistryValue& v, DWORD* type, BYTE* data, DWORD* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  // Set before the size is looked at, so the caller learns the type even when the data does not
  // fit.
  if (type) *type = v.type;
  if (!size) return ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(v.data.size());
  // For a 4-byte value and a *size of 2, *size becomes 4 and nothing is copied; with null data the
  // same 4 comes back with ERROR_SUCCESS.
  if (data && needed > *size) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed > 0) std::memcpy(data, v.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      HKEY* phkResult) {
  if (ulOptions != 0) return ERROR_INVALID_PARAMETER;
  return Store().OpenKey(hKey, Name(lpSubKey), samDesired, phkResult);
}

LSTATUS RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD Reserved, char* lpClass,
                        DWORD dwOptions, REGSAM samDesired, const void* lpSecurityAttributes,
                        HKEY* phkResult, DWORD* lpdwDisposition) {
  // Unlike in RegOpenKeyExA, a null lpSubKey is refused here; "" goes on to the store.
  if (Reserved != 0 || dwOptions != REG_OPTION_NON_VOLATILE || !lpSubKey) {
    return ERROR_INVALID_PARAMETER;
  }
  return Store().CreateKey(hKey, lpSubKey, samDesired, phkResult, lpdwDisposition);
}

LSTATUS RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                         BYTE* lpData, DWORD* lpcbData) {
  if (lpReserved) return ERROR_INVALID_PARAMETER;
  const RegistryValue* v = nullptr;
  // The store hands back a pointer rather than a copy, so the bytes are taken out at once, before
  // another call on the store.
  if (LSTATUS s = Store().FindValue(hKey, Name(lpValueName), &v); s != ERROR_SUCCESS) return s;
  return CopyValue(*v, lpType, lpData, lpcbData);
}

LSTATUS RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData) {
  // Null data with a count of 0 is accepted and passed on as an empty span.
  if (Reserved != 0 || (!lpData && cbData > 0)) return ERROR_INVALID_PARAMETER;
  return Store().SetValue(hKey, Name(lpValueName), dwType, std::span<const BYTE>(lpData, cbData));
}

LSTATUS RegDeleteValueA(HKEY hKey, const char* lpValueName) {
  return Store().DeleteValue(hKey, Name(lpValueName));
}

LSTATUS RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
  // Null is refused rather than read as hKey itself; RegDeleteTreeA gives it that meaning.
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return Store().DeleteKey(hKey, lpSubKey, KeyDeletion::kWithoutSubkeys);
}

LSTATUS RegDeleteTreeA(HKEY hKey, const char* lpSubKey) {
  if (!lpSubKey) return Store().ClearKey(hKey);
  return Store().DeleteKey(hKey, lpSubKey, KeyDeletion::kTree);
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                      char* lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime) {
  if (lpReserved) return ERROR_INVALID_PARAMETER;
  std::string name;
  if (LSTATUS s = Store().SubKeyAt(hKey, dwIndex, &name); s != ERROR_SUCCESS) return s;
  // A name that does not fit returns here, leaving the class and time outputs untouched.
  if (LSTATUS s = CopyName(name, lpName, lpcchName); s != ERROR_SUCCESS) return s;
  if (lpClass && lpcchClass && *lpcchClass > 0) {
    lpClass[0] = '\0';
    *lpcchClass = 0;
  }
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                      DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  if (lpReserved) return ERROR_INVALID_PARAMETER;
  const RegistryValue* v = nullptr;
  if (LSTATUS s = Store().ValueAt(hKey, dwIndex, &v); s != ERROR_SUCCESS) return s;
  // The name goes out first. If the data then does not fit, *lpcchValueName already holds the
  // name's length, so a retry must set it to the buffer's size again.
  if (LSTATUS s = CopyName(v->name, lpValueName, lpcchValueName); s != ERROR_SUCCESS) return s;
  return CopyValue(*v, lpType, lpData, lpcbData);
}

LSTATUS RegCloseKey(HKEY hKey) { return Store().CloseKey(hKey); }

LSTATUS RegFlushKey(HKEY hKey) { return Store().CheckKey(hKey); }

}  // namespace vitrelle::platform
