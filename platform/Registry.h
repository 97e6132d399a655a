// The registry functions of the platform: keys under the predefined roots,
// typed values, opened and closed by handle.
//
// Every function works on the registry store of the current desktop
// (Desktop::Current().registry(), platform/RegistryStore.h) and returns an
// error code: ERROR_SUCCESS, or the reason it did nothing. Bad arguments
// (a null pointer where one is needed, a stale handle, a name too long) are
// refused with their code, never a crash. Key and value names are compared
// without regard to ASCII case and keep the case they were created with; a
// key path separates its names with backslashes ("SOFTWARE\Vitrelle").
//
// Access: a handle carries the rights it was opened with (KEY_QUERY_VALUE to
// read values, KEY_SET_VALUE to write and delete them, KEY_CREATE_SUB_KEY to
// create keys under it, KEY_ENUMERATE_SUB_KEYS to list them). Asking for a
// right to write (in KEY_WRITE or KEY_ALL_ACCESS) on a root the store holds
// read-only fails with ERROR_ACCESS_DENIED, as it does for a user who may read
// the machine's keys but not change them.
//
// Changes are saved to the store's file as they are made: a call that
// returns ERROR_SUCCESS has been written; one whose save failed returns
// ERROR_CANTWRITE and changes nothing.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace vitrelle::platform {

using HKEY = HANDLE32;
using REGSAM = DWORD;
using LSTATUS = LONG;
using BYTE = std::uint8_t;

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

// The predefined roots.
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Results.
inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_CANTWRITE = 1013;
inline constexpr LSTATUS ERROR_KEY_DELETED = 1018;

// Value types. Any other 32-bit type may be stored too; its data is bytes.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Access rights.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM DELETE = 0x00010000;
inline constexpr REGSAM READ_CONTROL = 0x00020000;
inline constexpr REGSAM WRITE_DAC = 0x00040000;
inline constexpr REGSAM WRITE_OWNER = 0x00080000;
inline constexpr REGSAM GENERIC_ALL = 0x10000000;
inline constexpr REGSAM GENERIC_WRITE = 0x40000000;
inline constexpr REGSAM KEY_READ = 0x00020019;
inline constexpr REGSAM KEY_WRITE = 0x00020006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
// The rights that change a key; a read-only root refuses a handle with any.
inline constexpr REGSAM kKeyWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK |
                                          DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL |
                                          GENERIC_WRITE;
static_assert((KEY_READ & kKeyWriteRights) == 0, "reading asks for no right to write");
static_assert((KEY_ALL_ACCESS & KEY_READ) == KEY_READ && (KEY_ALL_ACCESS & KEY_WRITE) == KEY_WRITE);
static_assert((0x2003Fu & kKeyWriteRights) != 0, "the read-write mask 0x2003F asks to write");

// RegCreateKeyExA: options and dispositions.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens the key lpSubKey under hKey (hKey itself for null or ""). ulOptions
// must be 0. ERROR_FILE_NOT_FOUND when the key does not exist.
LSTATUS RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      HKEY* phkResult);

// Opens the key, creating it and the keys on its path that are missing
// (hKey needs KEY_CREATE_SUB_KEY for that). lpClass and lpSecurityAttributes
// are accepted and not kept; dwOptions must be REG_OPTION_NON_VOLATILE.
LSTATUS RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD Reserved, char* lpClass,
                        DWORD dwOptions, REGSAM samDesired, const void* lpSecurityAttributes,
                        HKEY* phkResult, DWORD* lpdwDisposition);

// Reads the value (the key's default value for null or ""): its type into
// *lpType, its bytes into lpData, their count into *lpcbData (in: the
// buffer's size). A buffer too small gets nothing and ERROR_MORE_DATA, with
// the size needed in *lpcbData; a null lpData asks for the size alone.
// Strings are returned as stored, with the terminating zero their writer gave.
LSTATUS RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                         BYTE* lpData, DWORD* lpcbData);

// Stores cbData bytes of type dwType under the name (a string is given with
// its terminating zero, counted in cbData). At most kMaxValueBytes bytes.
LSTATUS RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData);

LSTATUS RegDeleteValueA(HKEY hKey, const char* lpValueName);

// Deletes the key lpSubKey under hKey, which must have no subkeys
// (ERROR_ACCESS_DENIED otherwise; a root cannot be deleted). Handles still
// open on it then fail with ERROR_KEY_DELETED.
LSTATUS RegDeleteKeyA(HKEY hKey, const char* lpSubKey);

// Deletes the key lpSubKey with all its subkeys and values; with a null
// lpSubKey, the subkeys and values of hKey, which itself stays.
LSTATUS RegDeleteTreeA(HKEY hKey, const char* lpSubKey);

// The name of the subkey number dwIndex (in case-insensitive order of names)
// into lpName; *lpcchName is the buffer's size in characters with room for
// the terminating zero, and comes back as the name's length without it.
// ERROR_NO_MORE_ITEMS past the last subkey. lpClass gets "" and
// lpftLastWriteTime zero: the store keeps neither.
LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved,
                      char* lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime);

// The value number dwIndex (in the order the values were first set): its
// name as RegEnumKeyExA gives names, its type and data as RegQueryValueExA.
LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName,
                      DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);

// Closing a predefined root does nothing and succeeds.
LSTATUS RegCloseKey(HKEY hKey);

// Changes are saved as they are made; this only checks the handle.
LSTATUS RegFlushKey(HKEY hKey);

}  // namespace vitrelle::platform
