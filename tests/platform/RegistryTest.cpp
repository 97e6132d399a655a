// The registry functions and their store: keys and typed values, handles and
// access rights, deletion, enumeration, the file and where it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace vitrelle::testing {
namespace {

using namespace vitrelle::platform;
namespace fs = std::filesystem;

// A directory of its own for a test's files, removed afterwards.
class Scratch {
 public:
  // mkdtemp writes the unique suffix over the six X's in the buffer it is given, so pattern has to
  // be a writable string and not a temporary. The pointer it returns is into pattern, and dir_
  // takes its own copy before pattern goes away.
  Scratch() {
    std::string pattern = (fs::path(::testing::TempDir()) / "registry-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  // Tests that use a Scratch declare it first, so the desktops and stores opened on its files are
  // destroyed before the directory and everything in it is removed.
  ~Scratch() { fs::remove_all(dir_); }
  // Builds a path and creates nothing. The name may lie in directories that do not exist yet, and
  // an empty name gives the directory itself.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

// Read as binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the text is in the file by the time this returns. It makes no directories.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The size counts the terminating zero, as the registry expects of strings: "old" is stored as 4
// bytes. Tests that want a string without its zero call RegSetValueExA themselves.
LSTATUS SetString(HKEY key, const char* name, const std::string& text, DWORD type = REG_SZ) {
  return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

// The value's bytes as text, read as the about box reads it: through a
// buffer of the given size.
struct Read {
  LSTATUS status;
  DWORD type = 0;
  // Stays empty unless the query succeeded.
  std::string bytes;
  // Goes in as the buffer's capacity and comes back as the size of the data, or as the size needed
  // when the buffer was too small.
  DWORD size = 0;
};
Read Query(HKEY key, const char* name, DWORD buffer_size = 1024) {
  std::vector<BYTE> buffer(buffer_size);
  Read r;
  r.size = buffer_size;
  r.status = RegQueryValueExA(key, name, nullptr, &r.type, buffer.data(), &r.size);
  // Copied on success alone, because after ERROR_MORE_DATA the size is larger than the buffer: 13
  // against 12 bytes in the small-buffer test, which would read past the end.
  if (r.status == ERROR_SUCCESS) r.bytes.assign(buffer.begin(), buffer.begin() + r.size);
  return r;
}

// Opens the key if it is there already, and makes the missing keys along the path otherwise. The
// caller closes the handle. A failure is recorded with EXPECT because ASSERT cannot be used in a
// function that returns a value, so the test goes on with whatever handle it got.
HKEY Create(HKEY root, const char* path, REGSAM sam = KEY_ALL_ACCESS) {
  HKEY key = 0;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS)
      << path;
  return key;
}

class RegistryTest : public ::testing::Test {
 protected:
  // Built anew for each test, so no key outlives the test that made it. The Reg functions take no
  // desktop argument, and the tests rely on the live one to serve them.
  Desktop desktop_{{64, 64}};
  RegistryStore& store() { return desktop_.registry(); }
};

TEST_F(RegistryTest, KeepsTypedValuesUnderKeysWhoseNamesIgnoreCase) {
  DWORD disposition = 0;
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quellmark\\Vitrelle", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetString(key, "Path", "/opt/sysinfo"), ERROR_SUCCESS);
  // Handed over as the four bytes it has in memory. The check below expects 78 56 34 12, the
  // little-endian order, lowest byte first.
  const DWORD n = 0x12345678;
  EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4),
            ERROR_SUCCESS);
  const BYTE raw[] = {0, 1, 2, 0xFF};
  // A null name stands for the key's default value, which is read back further down under the
  // empty name.
  EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, raw, sizeof raw), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Opened again by other spellings of the same names.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\QUELLMARK\\vitrelle", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  Read path = Query(key, "PATH");
  EXPECT_EQ(path.status, ERROR_SUCCESS);
  EXPECT_EQ(path.type, REG_SZ);
  // The length is given because a string built from the literal alone would stop at the zero: 12
  // characters and the terminator make 13.
  EXPECT_EQ(path.bytes, std::string("/opt/sysinfo\0", 13)) << "the zero the writer gave stays";
  Read count = Query(key, "count");
  EXPECT_EQ(count.type, REG_DWORD);
  EXPECT_EQ(count.bytes, std::string("\x78\x56\x34\x12", 4));
  Read def = Query(key, "");
  EXPECT_EQ(def.type, REG_BINARY);
  EXPECT_EQ(def.bytes, std::string("\0\1\2\xFF", 4));
  EXPECT_EQ(Query(key, "Missing").status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Writing an existing name replaces its type and data, keeping its place.
  key = Create(HKEY_LOCAL_MACHINE, "Software\\Quellmark\\Vitrelle");
  EXPECT_EQ(SetString(key, "count", "many", REG_EXPAND_SZ), ERROR_SUCCESS);
  char name[32];
  DWORD name_size = sizeof name;
  DWORD type = 0;
  // Values were set in the order Path, Count, default, so index 1 still being Count shows that the
  // rewrite neither moved the value to the end nor added a second one.
  ASSERT_EQ(RegEnumValueA(key, 1, name, &name_size, nullptr, &type, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(name), "Count") << "the name keeps the case it was created with";
  EXPECT_EQ(type, REG_EXPAND_SZ);
  EXPECT_EQ(RegDeleteValueA(key, "PATH"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "PATH"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Query(key, "Path").status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The key itself is still in the store, so what this counts is open handles. Zero means that
  // every handle the test opened was closed.
  EXPECT_EQ(desktop_.Counts().registry_keys, 0);
}

TEST_F(RegistryTest, QueryHandsOutSizesAndRefusesASmallBuffer) {
  HKEY key = Create(HKEY_CURRENT_USER, "Buffers");
  ASSERT_EQ(SetString(key, "Text", "twelve chars"), ERROR_SUCCESS);
  DWORD size = 0;
  DWORD type = 0;
  // With no buffer the call succeeds and reports the size alone, which lets a caller allocate
  // before reading: 12 characters and a zero give 13.
  EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 13u);
  EXPECT_EQ(type, REG_SZ);
  Read small = Query(key, "Text", 12);
  EXPECT_EQ(small.status, ERROR_MORE_DATA);
  EXPECT_EQ(small.size, 13u) << "the size needed";
  EXPECT_EQ(Query(key, "Text", 13).status, ERROR_SUCCESS);
  BYTE byte = 0;
  // A buffer without a size is refused, since the function could not know how much it may write.
  EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, &byte, nullptr),
            ERROR_INVALID_PARAMETER);
  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Text", &reserved, nullptr, nullptr, &size),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, RefusesBadHandlesPathsAndArguments) {
  HKEY key = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "No\\Such\\Key", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, 0u) << "no handle on failure";
  // One character more than the 255 the registry allows in a key's name.
  const std::string too_long(256, 'k');
  for (const char* bad : {"\\Leading", "Two\\\\Slashes", too_long.c_str()}) {
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, bad, 0, KEY_READ, &key), ERROR_INVALID_PARAMETER)
        << bad;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, bad, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_INVALID_PARAMETER)
        << bad;
  }
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
  // The options argument must be zero, even when the empty path just reopens the root.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "", 1, KEY_READ, &key), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Volatile", 0, nullptr, 1, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_INVALID_PARAMETER);
  // A trailing backslash names the same key.
  HKEY a = Create(HKEY_CURRENT_USER, "Trail\\");
  HKEY b = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Trail", 0, KEY_READ, &b), ERROR_SUCCESS);
  // Null data is refused because the size claims four bytes. Null with size 0 is accepted, as the
  // Empty value in the file test shows.
  EXPECT_EQ(RegSetValueExA(a, "v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  // Handles that are no handles, or no longer.
  EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);
  // The list holds a handle just closed, zero, and two numbers that are neither a root nor an open
  // handle. Since a is still open on the same key as b, the refusal of b shows that the handle is
  // checked and not just the key behind it.
  for (HKEY stale : {b, HKEY{0}, HKEY{0x80000004}, HKEY{0x12345678}}) {
    EXPECT_EQ(Query(stale, "v").status, ERROR_INVALID_HANDLE) << stale;
    EXPECT_EQ(RegOpenKeyExA(stale, "", 0, KEY_READ, &key), ERROR_INVALID_HANDLE) << stale;
    EXPECT_EQ(RegCloseKey(stale), ERROR_INVALID_HANDLE) << stale;
  }
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "a root is never closed";
  RegCloseKey(a);
  // Keys nest 512 levels under their root, no deeper.
  std::string deep = "k";
  // Counting starts at 1 because deep already names one level. It ends with exactly kMaxKeyDepth
  // names, which is accepted, and the one name added below goes past the limit.
  for (int i = 1; i < RegistryStore::kMaxKeyDepth; ++i) deep += "\\k";
  RegCloseKey(Create(HKEY_USERS, deep.c_str()));
  EXPECT_EQ(RegCreateKeyExA(HKEY_USERS, (deep + "\\k").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(desktop_.Counts().registry_keys, 0);
}

TEST_F(RegistryTest, AHandleDoesWhatItWasOpenedFor) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Rights\\Sub"));
  HKEY read = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Rights", 0, KEY_READ, &read), ERROR_SUCCESS);
  EXPECT_EQ(SetString(read, "v", "x"), ERROR_ACCESS_DENIED);
  // No value v exists, yet the answer is access denied and not file not found: the handle's rights
  // are checked before the name is looked up.
  EXPECT_EQ(RegDeleteValueA(read, "v"), ERROR_ACCESS_DENIED);
  HKEY key = 0;
  // The right that counts is the one the parent handle was opened with. Asking for no more than
  // KEY_READ on the new key does not help.
  EXPECT_EQ(RegCreateKeyExA(read, "New", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExA(read, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &key, &disposition),
            ERROR_SUCCESS)
      << "opening a key that exists creates nothing";
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);
  HKEY query_only = 0;
  // KEY_READ includes the right to enumerate subkeys and KEY_QUERY_VALUE alone does not, so the
  // enumeration below is refused.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Rights", 0, KEY_QUERY_VALUE, &query_only),
            ERROR_SUCCESS);
  char name[8];
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(query_only, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(query_only);
  RegCloseKey(read);
}

// The machine's keys for a user who may read them but not change them.
TEST_F(RegistryTest, AReadOnlyRootOpensForReadingOnly) {
  // The key has to be made, filled and closed before the root turns read-only, because afterwards
  // the same calls are refused.
  HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tools");
  ASSERT_EQ(SetString(key, "PATH", "/usr/bin/tool"), ERROR_SUCCESS);
  RegCloseKey(key);
  store().SetRootAccess(HKEY_LOCAL_MACHINE, RootAccess::kReadOnly);

  struct Case {
    REGSAM sam;
    LSTATUS expected;
  };
  for (const Case& c :
       {Case{KEY_READ, ERROR_SUCCESS}, Case{KEY_QUERY_VALUE, ERROR_SUCCESS},
        Case{0x2003F, ERROR_ACCESS_DENIED}, Case{KEY_ALL_ACCESS, ERROR_ACCESS_DENIED},
        Case{KEY_WRITE, ERROR_ACCESS_DENIED}, Case{DELETE, ERROR_ACCESS_DENIED}}) {
    // Cleared each time round, so that the test of key below tells whether this open gave a handle
    // and is not misled by one left from an earlier case.
    key = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tools", 0, c.sam, &key), c.expected)
        << std::hex << c.sam;
    if (key) {
      EXPECT_EQ(Query(key, "PATH").bytes, std::string("/usr/bin/tool\0", 14));
      RegCloseKey(key);
    }
  }
  // The root handle itself reads but does not write.
  EXPECT_EQ(SetString(HKEY_LOCAL_MACHINE, "v", "x"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", 0, nullptr, 0, KEY_READ, nullptr,
                            &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_ACCESS_DENIED);
  // The tree is still there, so the refused deletion above removed nothing.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tools", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // Other roots are not touched.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Mine"));
  // Access is a property of roots, and a number that names no root is answered with an exception
  // where the Reg functions would return a status.
  EXPECT_THROW(store().SetRootAccess(0x80000004, RootAccess::kReadOnly), std::invalid_argument);
}

TEST_F(RegistryTest, DeletingKeysCutsTheirHandlesOff) {
  HKEY parent = Create(HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck");
  HKEY child = Create(parent, "CLSID");
  ASSERT_EQ(SetString(child, nullptr, "{guid}"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck"), ERROR_ACCESS_DENIED)
      << "a key with subkeys is not deleted";
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck\\CLSID"), ERROR_SUCCESS);
  // The handle is still known and gets an answer of its own, ERROR_KEY_DELETED, unlike a closed
  // handle, which gets ERROR_INVALID_HANDLE.
  EXPECT_EQ(Query(child, "").status, ERROR_KEY_DELETED);
  EXPECT_EQ(SetString(child, "v", "x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS) << "a handle on a deleted key is still closed";
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck\\CLSID"), ERROR_FILE_NOT_FOUND);

  // A tree goes with everything under it; a key made again later is new.
  HKEY deep = Create(parent, "A\\B\\C");
  ASSERT_EQ(SetString(parent, "kept", "no"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck"), ERROR_SUCCESS);
  EXPECT_EQ(Query(deep, "").status, ERROR_KEY_DELETED);
  EXPECT_EQ(Query(parent, "kept").status, ERROR_KEY_DELETED);
  RegCloseKey(deep);
  RegCloseKey(parent);
  // The same path gives a key with none of the old values: the query finds the key live and kept
  // missing.
  parent = Create(HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck");
  EXPECT_EQ(Query(parent, "kept").status, ERROR_FILE_NOT_FOUND);
  // With no subkey named, the key stays and loses what it holds.
  RegCloseKey(Create(parent, "X"));
  ASSERT_EQ(SetString(parent, "v", "x"), ERROR_SUCCESS);
  // The handle goes on working after this, so the query below reports a missing value and not a
  // deleted key.
  EXPECT_EQ(RegDeleteTreeA(parent, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(Query(parent, "v").status, ERROR_FILE_NOT_FOUND);
  HKEY key = 0;
  EXPECT_EQ(RegOpenKeyExA(parent, "X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED) << "a root stays";
  RegCloseKey(parent);
  EXPECT_EQ(desktop_.Counts().registry_keys, 0);
}

TEST_F(RegistryTest, EnumeratesSubkeysByNameAndValuesInTheOrderSet) {
  HKEY key = Create(HKEY_CURRENT_USER, "List");
  // Made out of order and in mixed case. Sorted without regard to case they are Alpha, beta,
  // Delta, gamma; a plain byte comparison would put Delta before beta.
  for (const char* n : {"beta", "Alpha", "gamma", "Delta"}) RegCloseKey(Create(key, n));
  for (const char* n : {"z", "a", "m"}) ASSERT_EQ(SetString(key, n, n), ERROR_SUCCESS);
  std::vector<std::string> keys;
  char name[16];
  // The loop has no bound of its own. It ends at ERROR_NO_MORE_ITEMS, and the ASSERT ends the test
  // on any other failure, so it cannot spin on an error.
  for (DWORD i = 0;; ++i) {
    // Set again for every call, because it goes in as the buffer's capacity and comes back as the
    // name's length without its zero. Left alone, it would be 5 after Alpha and 4 after beta, and
    // Delta, which needs 6, would be refused.
    DWORD size = sizeof name;
    LSTATUS s = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (s == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(s, ERROR_SUCCESS);
    EXPECT_EQ(size, std::string(name).size());
    keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
  DWORD size = 5;  // "Alpha" needs six with its zero
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof name;
    LSTATUS s = RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr);
    if (s == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(s, ERROR_SUCCESS);
    values.push_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"z", "a", "m"}));
  RegCloseKey(key);
}

// ---- the file ----

// Every kind of data, written through one store and read through another.
TEST(RegistryFile, KeepsEverythingAcrossStores) {
  Scratch dir;
  const std::string path = dir.Path("sub/dir/registry.json");
  {
    Desktop desktop({16, 16});
    // Comes before the first key is made, so that every change below goes to the file.
    desktop.SetRegistry(RegistryStore::Open(path));
    EXPECT_FALSE(fs::exists(path)) << "a store is written only when it changes";
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    ASSERT_EQ(SetString(key, "PATH", "/usr/bin/sysinfo"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(path)) << "written as it changes, directories made";
    ASSERT_EQ(SetString(key, "Unicode", "caf\xC3\xA9"), ERROR_SUCCESS);
    // A lone E9 byte is not valid UTF-8, which JSON text has to be, yet the value must come back
    // with the same bytes.
    ASSERT_EQ(SetString(key, "Latin1", "caf\xE9"), ERROR_SUCCESS);
    // A string stored without a terminator must come back without one, not with a zero added by
    // the file.
    const BYTE no_zero[] = {'a', 'b'};
    ASSERT_EQ(RegSetValueExA(key, "NoZero", 0, REG_SZ, no_zero, 2), ERROR_SUCCESS);
    // Larger than the greatest signed 32-bit number, 2147483647, so it would come out negative if
    // it were written or read as signed. In hexadecimal it is EE6B2800, hence the bytes 00 28 6B
    // EE expected below.
    const DWORD n = 4000000000u;
    ASSERT_EQ(RegSetValueExA(key, "Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Empty", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);
    // The type is not one of the named ones, and the number must be kept as it is.
    ASSERT_EQ(RegSetValueExA(key, "Odd", 0, 0xABCDEF01u, no_zero, 2), ERROR_SUCCESS);
    RegCloseKey(key);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Empty\\Leaf"));
    // A root that the rest of the test does not write to, so that the Create below is still
    // allowed.
    desktop.registry().SetRootAccess(HKEY_USERS, RootAccess::kReadOnly);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Written"));  // a change writes the root's access too
  }
  const std::string text = ReadText(path);
  EXPECT_NE(text.find("\"String\": \"/usr/bin/sysinfo\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Dword\": 4000000000"), std::string::npos) << text;

  Desktop desktop({16, 16});
  desktop.SetRegistry(RegistryStore::Open(path));
  // Loading and writing again gives the same text to the byte, so order, names and the form chosen
  // for each value all survive the round trip.
  EXPECT_EQ(desktop.registry().Serialize(), text) << "read back as written";
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  const std::map<std::string, std::pair<DWORD, std::string>> expected = {
      {"PATH", {REG_SZ, std::string("/usr/bin/sysinfo\0", 17)}},
      {"Unicode", {REG_SZ, std::string("caf\xC3\xA9\0", 6)}},
      {"Latin1", {REG_SZ, std::string("caf\xE9\0", 5)}},
      {"NoZero", {REG_SZ, "ab"}},
      {"Dword", {REG_DWORD, std::string("\x00\x28\x6B\xEE", 4)}},
      {"Empty", {REG_NONE, ""}},
      {"Odd", {0xABCDEF01u, "ab"}},
  };
  for (const auto& [name, value] : expected) {
    Read r = Query(key, name.c_str());
    EXPECT_EQ(r.status, ERROR_SUCCESS) << name;
    EXPECT_EQ(r.type, value.first) << name;
    EXPECT_EQ(r.bytes, value.second) << name;
  }
  RegCloseKey(key);
  // Neither key on this path holds a value, so keys have to be written for their own sake and not
  // just as places for values.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Empty\\Leaf", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(desktop.registry().GetRootAccess(HKEY_USERS), RootAccess::kReadOnly);
}

// A change whose file cannot be written is refused and undone, and the file
// that was there stays as it was.
TEST(RegistryFile, AChangeThatCannotBeWrittenIsUndone) {
  Scratch dir;
  const std::string path = dir.Path("registry.json");
  Desktop desktop({16, 16});
  desktop.SetRegistry(RegistryStore::Open(path));
  HKEY key = Create(HKEY_CURRENT_USER, "Kept");
  ASSERT_EQ(SetString(key, "v", "old"), ERROR_SUCCESS);
  // Taken while the file can still be written. The file and the store are both compared with it
  // once all the refused changes are done.
  const std::string before = ReadText(path);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  EXPECT_EQ(SetString(key, "v", "new"), ERROR_CANTWRITE);
  EXPECT_NE(desktop.registry().LastSaveError().find("read-only"), std::string::npos)
      << desktop.registry().LastSaveError();
  EXPECT_EQ(SetString(key, "w", "new"), ERROR_CANTWRITE);
  EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_CANTWRITE);
  HKEY other = 0;
  // One call that would make two keys. Undoing it must take away New as well as Deep, which the
  // attempt to open New checks below.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "New\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &other, nullptr),
            ERROR_CANTWRITE);
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Kept"), ERROR_CANTWRITE);
  EXPECT_EQ(RegDeleteTreeA(key, nullptr), ERROR_CANTWRITE);

  // This handle was opened before the refused deletions of its key. It still reads the old value,
  // so undoing a deletion also keeps the key's open handles working.
  EXPECT_EQ(Query(key, "v").bytes, std::string("old\0", 4));
  EXPECT_EQ(Query(key, "w").status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "New", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadText(path), before);
  EXPECT_EQ(desktop.registry().Serialize(), before) << "the store is what the file says";
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(SetString(key, "v", "new"), ERROR_SUCCESS);
  // A change that is written clears the error left by the earlier failures.
  EXPECT_EQ(desktop.registry().LastSaveError(), "");
  RegCloseKey(key);

  // A directory that cannot be made: a file took its name.
  desktop.SetRegistry(RegistryStore::Open(dir.Path("sub/registry.json")));
  WriteText(dir.Path("sub"), "x");
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &other,
                            nullptr),
            ERROR_CANTWRITE);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "K", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
}

struct BadFile {
  const char* name;
  std::string text;
  // Looked for as a part of the message, so a case may give just its beginning or its telling
  // words.
  const char* message;  // what the error says after "FILE: "
};

// GoogleTest finds this by its name and argument type, and so shows a case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class RegistryBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RegistryBadFile, IsRefusedWithThePlaceAndWhatWasExpected) {
  Scratch dir;
  const std::string path = dir.Path("registry.json");
  WriteText(path, GetParam().text);
  try {
    RegistryStore::Open(path);
    // FAIL returns from the test, so a file that opens by mistake is reported once and the checks
    // below are skipped. An exception of another type is not caught here and fails the test too.
    FAIL() << "opened";
  } catch (const std::runtime_error& e) {
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the message begins with the path.
    EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadText(path), GetParam().text) << "the file is left alone";
}

// Ends after a comma inside an open object: each case that uses it adds its own members and the
// closing brace, and so gets past the format and version checks to the fault it is about.
const std::string kHead = R"({"format": "vitrelle-registry", "version": 1, )";

// Places count from zero, so in TwiceNamed the second value, Values[1], is at fault: A equals a
// when case is ignored. In EmptyName the JSON escapes leave two backslashes in a row, with an
// empty name between them. Hex gives three digits, which do not make pairs, and Dword gives
// 4294967296, one more than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryBadFile,
    ::testing::Values(
        BadFile{"Syntax", "{\"format\": ", "parse error"},
        BadFile{"NotObject", "[]", "the document: expected an object"},
        BadFile{"Format", R"({"format": "form", "version": 1, "Keys": []})",
                "format: expected \"vitrelle-registry\""},
        BadFile{"Version", R"({"format": "vitrelle-registry", "version": 2, "Keys": []})",
                "version: expected 1"},
        BadFile{"NoKeys", kHead + R"("ReadOnlyRoots": []})", "expected a member \"Keys\""},
        BadFile{"Root", kHead + R"("Keys": [{"Path": "HKEY_NOWHERE\\A", "Values": []}]})",
                "Keys[0].Path: expected a root's name"},
        BadFile{"EmptyName", kHead + R"("Keys": [{"Path": "HKEY_USERS\\A\\\\B", "Values": []}]})",
                "Keys[0].Path: expected"},
        BadFile{"NoValues", kHead + R"("Keys": [{"Path": "HKEY_USERS\\A"}]})",
                "Keys[0]: expected a member \"Values\""},
        BadFile{
            "Type",
            kHead +
                R"("Keys": [{"Path": "HKEY_USERS", "Values": [{"Name": "a", "Type": -1, "Hex": ""}]}]})",
            "Keys[0].Values[0].Type: expected a whole number"},
        BadFile{
            "TwoForms",
            kHead +
                R"("Keys": [{"Path": "HKEY_USERS", "Values": [{"Name": "a", "Type": 1, "String": "", "Hex": ""}]}]})",
            "Keys[0].Values[0]: expected exactly one of"},
        BadFile{
            "StringOfDword",
            kHead +
                R"("Keys": [{"Path": "HKEY_USERS", "Values": [{"Name": "a", "Type": 4, "String": "x"}]}]})",
            "Keys[0].Values[0].Type: expected 1 or 2"},
        BadFile{
            "Hex",
            kHead +
                R"("Keys": [{"Path": "HKEY_USERS", "Values": [{"Name": "a", "Type": 3, "Hex": "abc"}]}]})",
            "Keys[0].Values[0].Hex: expected a string of hexadecimal digit pairs"},
        BadFile{
            "Dword",
            kHead +
                R"("Keys": [{"Path": "HKEY_USERS", "Values": [{"Name": "a", "Type": 4, "Dword": 4294967296}]}]})",
            "Keys[0].Values[0].Dword: expected a whole number from 0 to 4294967295"},
        BadFile{
            "TwiceNamed",
            kHead +
                R"("Keys": [{"Path": "HKEY_USERS", "Values": [{"Name": "a", "Type": 3, "Hex": ""}, {"Name": "A", "Type": 3, "Hex": ""}]}]})",
            "Keys[0].Values[1].Name: expected a name not given before"},
        BadFile{"ReadOnlyRoot", kHead + R"("ReadOnlyRoots": ["HKLM"], "Keys": []})",
                "ReadOnlyRoots[0]: expected a root's name"},
        BadFile{"Deep", kHead + R"("Keys": [[[[[[[[]]]]]]]]})", "nested deeper than"}));

TEST(RegistryFile, RefusesWhatIsNoRegularFileOrTooLarge) {
  Scratch dir;
  // An empty name makes Path return the scratch directory itself, which exists but is no regular
  // file.
  EXPECT_THROW(RegistryStore::Open(dir.Path("")), std::runtime_error) << "a directory";
  EXPECT_THROW(RegistryStore::Open(""), std::runtime_error);
  // Moving to offset kMaxFileBytes and writing one space makes the file one byte longer than the
  // limit without writing the rest. The stream is closed before the store opens the file, so the
  // full size is there to be seen.
  const std::string big = dir.Path("big.json");
  { std::ofstream(big).seekp(static_cast<std::streamoff>(RegistryStore::kMaxFileBytes)) << ' '; }
  try {
    RegistryStore::Open(big);
    FAIL() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
  }
}

TEST(RegistryFilePathSetting, ComesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string expected;
  };
  // VITRELLE_REGISTRY wins over XDG_CONFIG_HOME, and that over HOME. A variable set to nothing
  // counts as unset, a relative XDG_CONFIG_HOME is passed over in favour of HOME, and with none of
  // them the path is empty.
  const Case cases[] = {
      {{{"VITRELLE_REGISTRY", "/x/r.json"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
       "/x/r.json"},
      {{{"VITRELLE_REGISTRY", ""}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
       "/c/vitrelle/registry.json"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/h"}}, "/h/.config/vitrelle/registry.json"},
      {{{"HOME", "/h"}}, "/h/.config/vitrelle/registry.json"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Answers as getenv does, with null for a name that is not set, so the cases need not change
    // the environment of the test process. The pointers stay good because c refers to the table
    // itself and not to a copy.
    auto get = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(RegistryFilePath(get), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace vitrelle::testing
