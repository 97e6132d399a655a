// Self-registration into a registry store of its own (in memory), the class
// factories and the server's unloading, and controls made by programmatic
// name through the registration.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ClassIds.h"
#include "core/LibraryObjects.h"
#include "host/files/ControlRegistry.h"
#include "host/forms/HostFixture.h"
#include "platform/Desktop.h"
#include "platform/RegistryStore.h"
#include "typelib/Activation.h"
#include "typelib/ClassFactory.h"
#include "typelib/LibraryClasses.h"
#include "typelib/RegistryKeys.h"
#include "typelib/SelfRegistration.h"
#include "typelib/Server.h"
#include "typelib/TypeDescription.h"

namespace vitrelle::typelib {
namespace {

using platform::HKEY_CLASSES_ROOT;
using platform::HKEY_CURRENT_USER;
using platform::RegistryStore;

// Passed to RegisterServer as text. The expected type library paths and HELPDIR below are this
// path with its last component replaced or cut, so changing it means changing those literals too.
constexpr const char* kModule = "/opt/vitrelle/lib/libvitrelle.so";

// An absent value becomes the text "<missing>", so a failed comparison shows what was not there
// instead of reading an empty optional.
std::string Read(RegistryStore& store, const std::string& key, const std::string& name = "") {
  return ReadString(store, HKEY_CLASSES_ROOT, key, name).value_or("<missing>");
}

std::string ClassKey(const GUID& clsid) { return "CLSID\\" + platform::GuidToString(clsid); }

// A store that already holds another server's class, a file type and a
// user's setting.
std::unique_ptr<RegistryStore> OccupiedStore() {
  // The three entries cover the ways unregistering could go too far. One sits under CLSID, which
  // the library's own classes share, one is an unrelated key of the same root, and one lies under
  // another root. Taking away a shared parent key or a foreign entry would change the serialized
  // text that the tests compare.
  auto store = std::make_unique<RegistryStore>();
  EXPECT_EQ(WriteString(*store, HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}",
                        "", "Other.Thing"),
            platform::ERROR_SUCCESS);
  EXPECT_EQ(WriteString(*store, HKEY_CLASSES_ROOT, ".txt", "", "txtfile"), platform::ERROR_SUCCESS);
  EXPECT_EQ(WriteString(*store, HKEY_CURRENT_USER, "Software\\Someone", "Colour", "blue"),
            platform::ERROR_SUCCESS);
  return store;
}

TEST(SelfRegistrationTest, RegisteringWritesEachClassItsLibraryAndItsInterfaces) {
  RegistryStore store;
  ASSERT_EQ(RegisterServer(store, kModule), platform::S_OK);
  const LibraryDesc& lib = PublishedDescription();
  // One row of expectations per published class. The last two fields are read only when control is
  // true, so EnumClass leaves them blank.
  struct Want {
    const char* prog_id;
    bool control;
    const char* misc;  // in decimal
    // The suffix behind the module path: for CleraCheck the whole value reads
    // "/opt/vitrelle/lib/libvitrelle.so, 30003".
    const char* toolbox;
  };
  const std::map<std::string, Want> want{
      {"EnumClass", {"Vitrelle.EnumClass", false, "", ""}},
      {"CleraCheck", {"Vitrelle.CleraCheck", true, "131473", ", 30003"}},
      {"CleraFrame", {"Vitrelle.CleraFrame", true, "213393", ", 30002"}},
      {"CleraSlider", {"Vitrelle.CleraSlider", true, "131473", ", 30001"}},
      {"CleraRadio", {"Vitrelle.CleraRadio", true, "131473", ", 30000"}},
  };
  // The equal count catches a class added to the description without a row here, and want.at()
  // below throws for a class whose name has no row.
  ASSERT_EQ(lib.classes.size(), want.size());
  for (const ClassDesc& c : lib.classes) {
    SCOPED_TRACE(c.name);
    const Want& w = want.at(c.name);
    const std::string key = ClassKey(c.clsid);
    EXPECT_EQ(Read(store, w.prog_id), w.prog_id);
    EXPECT_EQ(Read(store, std::string(w.prog_id) + "\\CLSID"), platform::GuidToString(c.clsid));
    EXPECT_EQ(Read(store, key + "\\ProgID"), w.prog_id);
    EXPECT_EQ(Read(store, key + "\\InprocServer32"), kModule);
    EXPECT_EQ(Read(store, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(Read(store, key + "\\TypeLib"), platform::GuidToString(core::kLibraryId));
    // Compared with the flag in both directions: a control must have the Control key, and
    // EnumClass must not.
    EXPECT_EQ(KeyExists(store, HKEY_CLASSES_ROOT, key + "\\Control"), w.control);
    if (w.control) {
      EXPECT_EQ(Read(store, key + "\\MiscStatus\\1"), w.misc);
      EXPECT_EQ(Read(store, key + "\\ToolboxBitmap32"), kModule + std::string(w.toolbox));
    } else {
      // The parent key is tested rather than MiscStatus\1, so a leftover of any status under it
      // would fail as well.
      EXPECT_FALSE(KeyExists(store, HKEY_CLASSES_ROOT, key + "\\MiscStatus"));
      EXPECT_FALSE(KeyExists(store, HKEY_CLASSES_ROOT, key + "\\ToolboxBitmap32"));
    }
  }
  // The version is part of the key path. The same text must stand in each interface's TypeLib
  // Version value, checked further down, or an interface would point at a library version that is
  // not registered.
  const std::string typelib = "TypeLib\\" + platform::GuidToString(core::kLibraryId) + "\\3.0";
  EXPECT_EQ(Read(store, typelib), "Vitrelle");
  // The type library files lie beside the module: the library's own, and
  // the runtime's that it imports.
  EXPECT_EQ(Read(store, typelib + "\\0\\win32"), "/opt/vitrelle/lib/Vitrelle.tlb");
  EXPECT_EQ(Read(store, typelib + "\\HELPDIR"), "/opt/vitrelle/lib");
  const std::string runtime =
      "TypeLib\\" + platform::GuidToString(core::kRuntimeLibraryId) + "\\1.0";
  EXPECT_EQ(Read(store, runtime), "VitrelleRuntime");
  EXPECT_EQ(Read(store, runtime + "\\0\\win32"), "/opt/vitrelle/lib/VitrelleRuntime.tlb");
  EXPECT_EQ(Read(store, runtime + "\\HELPDIR"), "/opt/vitrelle/lib");
  for (const InterfaceDesc& i : lib.interfaces) {
    const std::string key = "Interface\\" + platform::GuidToString(i.iid);
    EXPECT_EQ(Read(store, key), i.name);
    EXPECT_EQ(Read(store, key + "\\TypeLib", "Version"), "3.0");
  }
  // Every entry of the layout, and nothing else.
  RegistryStore fresh;
  // Replays the layout by hand into a second store. Entries marked key_only create a key and carry
  // no value, so they need WriteKey; the others write their data under value_name.
  for (const RegistryEntry& e : RegistrationEntries(kModule)) {
    if (e.key_only) {
      ASSERT_EQ(WriteKey(fresh, HKEY_CLASSES_ROOT, e.key), platform::ERROR_SUCCESS);
    } else {
      ASSERT_EQ(WriteString(fresh, HKEY_CLASSES_ROOT, e.key, e.value_name, e.data),
                platform::ERROR_SUCCESS);
    }
  }
  // Single reads cannot see a key that should not be there. Comparing the whole text of both
  // stores does: an extra or a lacking entry on either side makes them differ.
  EXPECT_EQ(store.Serialize(), fresh.Serialize());
}

TEST(SelfRegistrationTest, UnregisteringLeavesTheStoreAsItWas) {
  std::unique_ptr<RegistryStore> store = OccupiedStore();
  // The snapshots are whole serialized stores, so the test needs no list of the keys that
  // registering touches.
  const std::string before = store->Serialize();
  ASSERT_EQ(RegisterServer(*store, kModule), platform::S_OK);
  const std::string registered = store->Serialize();
  // Registering again, from another place, rewrites the same keys.
  ASSERT_EQ(RegisterServer(*store, "/elsewhere/libvitrelle.so"), platform::S_OK);
  // The detour through /elsewhere must leave no trace. If a registration added keys instead of
  // overwriting the values of the earlier one, the text would no longer equal the first
  // registration's.
  ASSERT_EQ(RegisterServer(*store, kModule), platform::S_OK);
  EXPECT_EQ(store->Serialize(), registered);
  ASSERT_EQ(UnregisterServer(*store), platform::S_OK);
  EXPECT_EQ(store->Serialize(), before);
  // Nothing registered: nothing to do, and no failure.
  EXPECT_EQ(UnregisterServer(*store), platform::S_OK);
  EXPECT_EQ(store->Serialize(), before);
  // From an empty store, back to an empty store: the shared keys go too.
  RegistryStore empty;
  // The expected text comes from an untouched store, not from a literal, so the test does not
  // depend on how an empty store is written out.
  const std::string nothing = empty.Serialize();
  ASSERT_EQ(RegisterServer(empty, kModule), platform::S_OK);
  ASSERT_EQ(UnregisterServer(empty), platform::S_OK);
  EXPECT_EQ(empty.Serialize(), nothing);
  // Key handles opened while registering and unregistering must all be closed again, not only the
  // keys deleted.
  EXPECT_EQ(empty.OpenHandles(), 0);
}

TEST(SelfRegistrationTest, AProgrammaticNameTakenOverByAnotherServerIsLeftToIt) {
  RegistryStore store;
  ASSERT_EQ(RegisterServer(store, kModule), platform::S_OK);
  // Simulates a later installation that points the name at its own class. Unregistering therefore
  // has to look at the CLSID a name holds before it deletes the name.
  ASSERT_EQ(WriteString(store, HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck\\CLSID", "",
                        "{00000000-1111-2222-3333-444444444444}"),
            platform::ERROR_SUCCESS);
  ASSERT_EQ(UnregisterServer(store), platform::S_OK);
  EXPECT_EQ(Read(store, "Vitrelle.CleraCheck\\CLSID"), "{00000000-1111-2222-3333-444444444444}");
  EXPECT_FALSE(KeyExists(store, HKEY_CLASSES_ROOT, "Vitrelle.CleraFrame"));
  // The class key is found by the library's own CLSID, so it goes even though the name that used
  // to lead to it stays.
  EXPECT_FALSE(KeyExists(store, HKEY_CLASSES_ROOT, ClassKey(core::kClsidCleraCheck)));
}

TEST(SelfRegistrationTest, AStoreThatRefusesAWriteKeepsNothingOfTheRegistration) {
  std::unique_ptr<RegistryStore> store = OccupiedStore();
  const std::string before = store->Serialize();
  // A module path longer than a value may be: the first class key is
  // written, its server's value is refused.
  const std::string too_long(RegistryStore::kMaxValueBytes + 1, 'x');
  EXPECT_EQ(RegisterServer(*store, too_long), platform::SELFREG_E_CLASS);
  // Equality with the first snapshot shows the rollback: the class key written before the refused
  // value is gone again, and the other server's entries are untouched.
  EXPECT_EQ(store->Serialize(), before);
  // A root this user may only read.
  store->SetRootAccess(HKEY_CLASSES_ROOT, platform::RootAccess::kReadOnly);
  EXPECT_EQ(RegisterServer(*store, kModule), platform::SELFREG_E_CLASS);
  // OccupiedStore() writes nothing containing this word, so a match could only come from the
  // registration. The open handle count below covers the failing paths of both attempts.
  EXPECT_EQ(store->Serialize().find("Vitrelle"), std::string::npos);
  EXPECT_EQ(store->OpenHandles(), 0);
}

// ---- Class factories and unloading ---------------------------------------------------

class ServerTest : public ::testing::Test {
 protected:
  // The tests below judge CanUnloadNow() by the objects alive. An object left over from an earlier
  // test would spoil them, so it is caught here, before the body runs.
  void SetUp() override { ASSERT_EQ(core::LibraryObject::Alive(), 0); }
};

TEST_F(ServerTest, EachClassHasAFactoryThatMakesItByItsInterfaces) {
  for (const ClassDesc& c : PublishedDescription().classes) {
    SCOPED_TRACE(c.name);
    void* out = nullptr;
    ASSERT_EQ(GetClassObject(c.clsid, platform::IID_IClassFactory, &out), platform::S_OK);
    // The void pointer comes with a reference that the caller owns. Adopt() takes that reference
    // over without adding another, and releases it at the end of the iteration.
    platform::Ref<ClassFactory> factory =
        platform::Ref<ClassFactory>::Adopt(static_cast<ClassFactory*>(out));
    const InterfaceDesc* iface = PublishedDescription().FindInterface(c.default_interface);
    // Each class must answer for its own default interface, for IDispatch and for IUnknown, and
    // each request makes a new object.
    for (const platform::IID& iid : {iface->iid, platform::IID_IDispatch, platform::IID_IUnknown}) {
      void* made = nullptr;
      ASSERT_EQ(factory->CreateInstance(nullptr, iid, &made), platform::S_OK);
      platform::Ref<host::Object> object =
          platform::Ref<host::Object>::Adopt(static_cast<host::Object*>(made));
      EXPECT_EQ(object->ClassName(), c.name);
      // Exactly one reference, the one just adopted. A factory that kept its own reference while
      // querying the interface would show 2 here and leak the object.
      EXPECT_EQ(object->RefCount(), 1u);
    }
    // Starts as a non-null pointer so that the null check after the refused call proves the
    // factory cleared it.
    void* made = this;
    // Asks for an interface of some other class. CleraFrame is asked for CleraCheck's and each
    // other class for CleraFrame's, so the identifier is a real one and yet never the object's
    // own.
    EXPECT_EQ(factory->CreateInstance(
                  nullptr,
                  core::kIidCleraFrame == iface->iid ? core::kIidCleraCheck : core::kIidCleraFrame,
                  &made),
              platform::E_NOINTERFACE);
    EXPECT_EQ(made, nullptr);
    // A non-null outer object asks for aggregation. The fixture merely supplies such a pointer,
    // because the request is refused.
    EXPECT_EQ(factory->CreateInstance(this, platform::IID_IUnknown, &made),
              platform::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, platform::IID_IUnknown, nullptr),
              platform::E_POINTER);
  }
  void* out = this;
  // An interface identifier in place of a class identifier: known to the library, but not a class
  // it can make.
  EXPECT_EQ(GetClassObject(core::kIidCleraCheck, platform::IID_IClassFactory, &out),
            platform::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  // Here the class exists and the interface is the problem, which has an error code of its own. A
  // class object is no dispatch object.
  EXPECT_EQ(GetClassObject(core::kClsidCleraCheck, platform::IID_IDispatch, &out),
            platform::E_NOINTERFACE);
  EXPECT_EQ(GetClassObject(core::kClsidCleraCheck, platform::IID_IUnknown, nullptr),
            platform::E_POINTER);
}

TEST_F(ServerTest, TheServerMayUnloadOnlyWithNoObjectAndNoLockAlive) {
  EXPECT_EQ(CanUnloadNow(), platform::S_OK);
  void* out = nullptr;
  ASSERT_EQ(GetClassObject(core::kClsidCleraRadio, platform::IID_IClassFactory, &out),
            platform::S_OK);
  // Kept as a raw pointer because the test has to release at exact points between the
  // CanUnloadNow() checks.
  auto* factory = static_cast<ClassFactory*>(out);
  EXPECT_EQ(CanUnloadNow(), platform::S_FALSE);  // the factory itself
  void* made = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, platform::IID_IUnknown, &made), platform::S_OK);
  // The lock is taken through this factory but must outlive it: the factory is released on the
  // next line, and the lock still counts.
  EXPECT_EQ(factory->LockServer(1), platform::S_OK);
  factory->Release();
  EXPECT_EQ(CanUnloadNow(), platform::S_FALSE);  // the radio and the lock
  static_cast<host::Object*>(made)->Release();
  EXPECT_EQ(CanUnloadNow(), platform::S_FALSE);  // the lock
  // The lock is undone through the factory of another class, which works only because the count
  // belongs to the server and not to the factory that raised it.
  ASSERT_EQ(GetClassObject(core::kClsidEnumClass, platform::IID_IUnknown, &out), platform::S_OK);
  factory = static_cast<ClassFactory*>(out);
  EXPECT_EQ(factory->LockServer(0), platform::S_OK);
  EXPECT_EQ(factory->LockServer(0), platform::E_UNEXPECTED);  // no lock left to undo
  factory->Release();
  // Also shows that the refused LockServer(0) left the count at zero. Had it gone to -1, the
  // server would not be balanced here.
  EXPECT_EQ(CanUnloadNow(), platform::S_OK);
}

// ---- Controls by programmatic name -----------------------------------------------------

class ActivationTest : public ::testing::Test, public host::testing::HostFixture {
 protected:
  RegistryStore& store() { return desktop().registry(); }
  // Builds a new control registry for each call and returns the class name of what it makes, or
  // "nothing" if Create() gives an empty reference.
  std::string MadeBy(const char* prog_id) {
    host::ControlRef control = MakeControlRegistry().Create(prog_id);
    return control ? control->ClassName() : "nothing";
  }
};

TEST_F(ActivationTest, ANameIsMadeThroughTheRegistrationWhenThereIsOne) {
  // Not registered: the built-in classes.
  EXPECT_EQ(MadeBy("Vitrelle.CleraCheck"), "CleraCheck");
  ASSERT_EQ(RegisterServer(store(), kModule), platform::S_OK);
  for (const LibraryClass& c : LibraryClasses()) {
    EXPECT_EQ(RegisteredClass(store(), c.prog_id), *c.clsid) << c.prog_id;
    // prog_id is copied into a std::string because a string_view need not end in a null character.
    // The temporary lives until the whole expression is done.
    EXPECT_EQ(MadeBy(std::string(c.prog_id).c_str()), c.members().ClassName());
  }
  // The registry decides which class a name makes.
  ASSERT_EQ(WriteString(store(), HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck\\CLSID", "",
                        platform::GuidToString(core::kClsidCleraFrame)),
            platform::ERROR_SUCCESS);
  // The result is CleraFrame because the CLSID under the name now says so. The lower-case spelling
  // shows that the name is found regardless of case.
  EXPECT_EQ(MadeBy("vitrelle.cleracheck"), "CleraFrame");
  // A class registered with a server that this library does not serve
  // makes nothing; a class without a server is not registered.
  const std::string other = "{00000000-1111-2222-3333-444444444444}";
  ASSERT_EQ(WriteString(store(), HKEY_CLASSES_ROOT, "CLSID\\" + other + "\\InprocServer32", "",
                        "/elsewhere/other.so"),
            platform::ERROR_SUCCESS);
  ASSERT_EQ(WriteString(store(), HKEY_CLASSES_ROOT, "Vitrelle.CleraCheck\\CLSID", "", other),
            platform::ERROR_SUCCESS);
  // A name registered to a foreign server does not fall back to the built-in class of the same
  // name.
  EXPECT_EQ(MadeBy("Vitrelle.CleraCheck"), "nothing");
  ASSERT_EQ(DeleteTree(store(), HKEY_CLASSES_ROOT,
                       ClassKey(core::kClsidCleraSlider) + "\\InprocServer32"),
            platform::ERROR_SUCCESS);
  // In contrast to the foreign server above, a class key without InprocServer32 counts as no
  // registration at all, so the built-in class is used.
  EXPECT_EQ(RegisteredClass(store(), "Vitrelle.CleraSlider"), std::nullopt);
  EXPECT_EQ(MadeBy("Vitrelle.CleraSlider"), "CleraSlider");
  // Unregistered again: the built-in classes, but for the name the other
  // server holds now.
  ASSERT_EQ(UnregisterServer(store()), platform::S_OK);
  EXPECT_EQ(RegisteredClass(store(), "Vitrelle.CleraFrame"), std::nullopt);
  EXPECT_EQ(MadeBy("Vitrelle.CleraFrame"), "CleraFrame");
  // CleraCheck still holds the foreign CLSID, so unregistering left the name alone and it still
  // makes nothing.
  EXPECT_EQ(MadeBy("Vitrelle.CleraCheck"), "nothing");
  // The intrinsic controls never look.
  EXPECT_EQ(MadeBy("CheckBox"), "CheckBox");
}

}  // namespace
}  // namespace vitrelle::typelib
