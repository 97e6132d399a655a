// The about box's System Info button: the system-information tool is found
// in the registry and started, or the user is told it is unavailable.
//
// StartSysInfo:
//   1. HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Shared Tools\MSINFO", value
//      "PATH": when it is read, that text is run as a program (the host's
//      Shell, normal window with the focus), its file not checked first;
//   2. else "SOFTWARE\Microsoft\Shared Tools Location", value "MSINFO": when
//      it is read and the regular file MSINFO32.EXE exists in the directory
//      it names (joined with '/', this platform's separator), that file is
//      run the same way;
//   3. else, and whenever a run fails, the message box
//      "System Information Is Unavailable At This Time" (OK only, the
//      application's title).
// The text read is always one program's path: it is never split into a
// program and arguments, nor given to a command interpreter.
//
// GetKeyValue opens the key for reading only (KEY_READ, 0x20019), so that a
// user who may read the machine's keys but not change them still finds the
// tool. It reads at most 1024 bytes. REG_SZ and REG_EXPAND_SZ (not
// expanded) are the text itself, less the one terminating zero it was stored
// with; REG_DWORD is its decimal digits, other types their bytes as pairs of
// hexadecimal digits. The key is closed before it returns, in every case.
#pragma once

#include <string>

#include "platform/Registry.h"

namespace vitrelle::host {
class Application;
}

namespace vitrelle::about {

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";
inline constexpr const char* kSysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoProgram = "MSINFO32.EXE";

// True when the value was read into KeyVal; otherwise KeyVal is "".
bool GetKeyValue(platform::HKEY KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                 std::string& KeyVal);

void StartSysInfo(host::Application& app);

}  // namespace vitrelle::about
