/*
 * Builds the registration layout as a list of entries from PublishedDescription, writes it, and
 * takes it out again. RegisterServer calls TakeOut, then writes what RegistrationEntries gives in
 * order, and calls TakeOut again at the first write that fails. TakeOut does not use that list: it
 * deletes whole trees by name and identifier from the same description, so a new kind of top-level
 * key has to be added in both places.
 */
#include "typelib/SelfRegistration.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "host/runtime/MemberTable.h"
#include "typelib/RegistryKeys.h"
#include "typelib/TypeDescription.h"
#include "typelib/TypeLibraryFile.h"

namespace vitrelle::typelib {

using platform::ERROR_SUCCESS;
using platform::HKEY_CLASSES_ROOT;
using platform::HRESULT;
using platform::LSTATUS;

namespace {

std::string Id(const GUID& g) { return platform::GuidToString(g); }

std::string Version(const LibraryDesc& lib) { return fmt::format("{}.{}", lib.major, lib.minor); }

void ClassEntries(const LibraryDesc& lib, const ClassDesc& c, const std::string& module,
                  std::vector<RegistryEntry>& out) {
  const std::string key = "CLSID\\" + Id(c.clsid);
  out.push_back({c.prog_id, "", c.prog_id});
  // RegisteredClass follows this value to the class key, and OwnProgId reads it to tell whose name
  // it is.
  out.push_back({c.prog_id + "\\CLSID", "", Id(c.clsid)});
  out.push_back({key, "", c.prog_id});
  out.push_back({key + "\\ProgID", "", c.prog_id});
  // Without this key RegisteredClass does not count the name as registered.
  out.push_back({key + "\\InprocServer32", "", module});
  out.push_back({key + "\\InprocServer32", "ThreadingModel", "Apartment"});
  out.push_back({key + "\\TypeLib", "", Id(lib.id)});
  out.push_back({key + "\\Version", "", Version(lib)});
  if (c.kind != ClassKind::kControl) return;
  // The last field is key_only: the key's presence is the mark, so Write makes it without a value.
  out.push_back({key + "\\Control", "", "", true});
  out.push_back({key + "\\MiscStatus", "", "0"});
  // In decimal: 0x20191 is written as "131473".
  out.push_back({key + "\\MiscStatus\\1", "", std::to_string(c.misc_status)});
  if (c.toolbox_bitmap != 0)
    out.push_back({key + "\\ToolboxBitmap32", "", fmt::format("{}, {}", module, c.toolbox_bitmap)});
}

// A type library's keys: its name, its file (for any locale), its flags and
// its help folder, the module's.
void LibraryKeys(const GUID& id, const std::string& version, const std::string& name,
                 const std::filesystem::path& file, std::vector<RegistryEntry>& out) {
  const std::string key = "TypeLib\\" + Id(id) + "\\" + version;
  out.push_back({key, "", name});
  out.push_back({key + "\\0\\win32", "", file.string()});
  out.push_back({key + "\\FLAGS", "", "0"});
  out.push_back({key + "\\HELPDIR", "", file.parent_path().string()});
}

// The library's type library file and the imported ones that come with it
// lie beside the module (TypeLibraryFile.h).
void TypeLibraryEntries(const LibraryDesc& lib, const std::string& module,
                        std::vector<RegistryEntry>& out) {
  // A module path without a folder gives an empty one here, and HELPDIR is then empty too.
  const std::filesystem::path folder = std::filesystem::path(module).parent_path();
  LibraryKeys(lib.id, Version(lib), lib.name, folder / TypeLibraryFileName(lib), out);
  for (const ImportedLibrary& i : lib.imports) {
    // TakeOut makes the same test; the two have to agree, or keys would be left behind or another
    // library's deleted.
    if (!WrittenBeside(i)) continue;
    LibraryKeys(i.id, fmt::format("{}.{}", i.major, i.minor), i.name, folder / ImportFileName(i),
                out);
  }
  for (const InterfaceDesc& i : lib.interfaces) {
    const std::string iface = "Interface\\" + Id(i.iid);
    out.push_back({iface, "", i.name});
    out.push_back({iface + "\\TypeLib", "", Id(lib.id)});
    out.push_back({iface + "\\TypeLib", "Version", Version(lib)});
  }
}

LSTATUS Write(platform::RegistryStore& store, const RegistryEntry& e) {
  if (e.key_only) return WriteKey(store, HKEY_CLASSES_ROOT, e.key);
  return WriteString(store, HKEY_CLASSES_ROOT, e.key, e.value_name, e.data);
}

// Whether the name's key is this library's: it names the class's identifier.
bool OwnProgId(platform::RegistryStore& store, const ClassDesc& c) {
  // A missing or unreadable identifier counts as not ours, and TakeOut leaves the name's key
  // alone.
  const std::optional<std::string> clsid =
      ReadString(store, HKEY_CLASSES_ROOT, c.prog_id + "\\CLSID", "");
  GUID g{};
  return clsid && platform::GuidFromString(*clsid, &g) && g == c.clsid;
}

// What TakeOut does with the keys CLSID, Interface and TypeLib themselves, which other libraries
// may use too. Registering keeps them, since it writes under them right away.
enum class SharedKeys { kKeep, kDeleteWhenEmpty };

// Takes out the trees of the layout; false when the store refused a change.
bool TakeOut(platform::RegistryStore& store, SharedKeys shared) {
  const LibraryDesc& lib = PublishedDescription();
  bool ok = true;
  auto del = [&](const std::string& key) {
    // DeleteTree stands before ok, so a deletion still runs after an earlier one failed.
    ok = DeleteTree(store, HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS && ok;
  };
  for (const ClassDesc& c : lib.classes) {
    if (OwnProgId(store, c)) del(c.prog_id);
    del("CLSID\\" + Id(c.clsid));
  }
  for (const InterfaceDesc& i : lib.interfaces) del("Interface\\" + Id(i.iid));
  // The tree goes by identifier alone, with every version under it, while LibraryKeys writes a
  // single version.
  del("TypeLib\\" + Id(lib.id));
  for (const ImportedLibrary& i : lib.imports) {
    if (WrittenBeside(i)) del("TypeLib\\" + Id(i.id));
  }
  if (shared == SharedKeys::kDeleteWhenEmpty) {
    // Last, because the trees above have to be gone before these can be empty.
    for (const char* key : {"CLSID", "Interface", "TypeLib"})
      ok = DeleteIfEmpty(store, HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS && ok;
  }
  return ok;
}

}  // namespace

std::vector<RegistryEntry> RegistrationEntries(const std::string& module_path) {
  const LibraryDesc& lib = PublishedDescription();
  std::vector<RegistryEntry> out;
  for (const ClassDesc& c : lib.classes) ClassEntries(lib, c, module_path, out);
  TypeLibraryEntries(lib, module_path, out);
  return out;
}

HRESULT RegisterServer(platform::RegistryStore& store, const std::string& module_path) {
  if (!TakeOut(store, SharedKeys::kKeep)) return platform::SELFREG_E_CLASS;
  const std::vector<RegistryEntry> entries = RegistrationEntries(module_path);
  for (const RegistryEntry& e : entries) {
    if (Write(store, e) == ERROR_SUCCESS) continue;
    // Undoes the entries already written; its result is dropped, since the failed write decides
    // the code returned.
    TakeOut(store, SharedKeys::kDeleteWhenEmpty);
    // With position 0, rfind tests only the start of the key: CLSID\{...}\TypeLib has the word
    // further on and so counts as a class key.
    const bool class_key = e.key.rfind("TypeLib\\", 0) != 0 && e.key.rfind("Interface\\", 0) != 0;
    return class_key ? platform::SELFREG_E_CLASS : platform::SELFREG_E_TYPELIB;
  }
  return platform::S_OK;
}

HRESULT UnregisterServer(platform::RegistryStore& store) {
  return TakeOut(store, SharedKeys::kDeleteWhenEmpty) ? platform::S_OK : platform::SELFREG_E_CLASS;
}

}  // namespace vitrelle::typelib
