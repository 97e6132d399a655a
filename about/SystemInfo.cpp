/*
 * Looks up the system-information tool in two registry places and starts it, or tells the user it
 * is unavailable. StartSysInfo drives the search; GetKeyValue reads one value and AsText turns its
 * bytes into text.
 */
#include "about/SystemInfo.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/forms/Application.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Shell.h"

namespace vitrelle::about {

namespace {

constexpr platform::DWORD kValueBufferBytes = 1024;

// A value's bytes as the about box reads them.
std::string AsText(platform::DWORD type, std::string bytes) {
  if (type == platform::REG_SZ || type == platform::REG_EXPAND_SZ) {
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes;
  }
  // A REG_DWORD of another size falls through to the hexadecimal form.
  if (type == platform::REG_DWORD && bytes.size() == 4) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data(), 4);
    return fmt::format("{}", n);
  }
  std::string hex;
  // The cast makes a byte such as 0xFF a plain number, printed as "ff".
  for (char c : bytes) hex += fmt::format("{:02x}", static_cast<unsigned char>(c));
  return hex;
}

bool IsFile(const std::string& path) {
  // With the error code, a failed lookup returns false and does not throw a filesystem_error,
  // which StartSysInfo's handler would not catch.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool GetKeyValue(platform::HKEY KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                 std::string& KeyVal) {
  KeyVal.clear();
  platform::HKEY hKey = 0;
  if (platform::RegOpenKeyExA(KeyRoot, KeyName.c_str(), 0, platform::KEY_READ, &hKey) !=
      platform::ERROR_SUCCESS) {
    return false;
  }
  // Declared only after the open succeeded, so each later return closes a valid key.
  struct CloseOnExit {
    platform::HKEY key;
    ~CloseOnExit() { platform::RegCloseKey(key); }
  } close{hKey};
  char buffer[kValueBufferBytes];
  // Goes in as the buffer's capacity and comes back as the number of bytes read, which sets the
  // length of the text below.
  platform::DWORD size = kValueBufferBytes;
  platform::DWORD type = platform::REG_NONE;
  if (platform::RegQueryValueExA(hKey, SubKeyRef.c_str(), nullptr, &type,
                                 reinterpret_cast<platform::BYTE*>(buffer),
                                 &size) != platform::ERROR_SUCCESS) {
    return false;
  }
  KeyVal = AsText(type, std::string(buffer, size));
  return true;
}

void StartSysInfo(host::Application& app) {
  try {
    std::string path;
    if (GetKeyValue(platform::HKEY_LOCAL_MACHINE, kSysInfoKey, "PATH", path)) {
      // An error raised here leaves the whole try block, so the second location is not tried and
      // the message box follows.
      host::Shell(path, host::vbNormalFocus);
      return;
    }
    if (GetKeyValue(platform::HKEY_LOCAL_MACHINE, kSysInfoLocationKey, "MSINFO", path)) {
      const std::string program = path + "/" + kSysInfoProgram;
      if (IsFile(program)) {
        host::Shell(program, host::vbNormalFocus);
        return;
      }
    }
  } catch (const host::HostError&) {
    // The tool could not be started: told below.
  }
  app.MsgBox(kSysInfoUnavailable, 0);
}

}  // namespace vitrelle::about
