// The shared library as a host meets it: loaded with the dynamic loader,
// its entry points found by name, registration into the registry file of
// the setting, class objects and objects made inside the module, its
// unloading and its bitmap resources.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/ClassIds.h"
#include "platform/RegistryStore.h"
#include "typelib/ClassFactory.h"
#include "typelib/RegistryKeys.h"
#include "typelib/ToolboxBitmaps.h"

namespace vitrelle::typelib {
namespace {

namespace fs = std::filesystem;
using platform::HRESULT;

using GetClassObjectFn = HRESULT (*)(const platform::GUID*, const platform::GUID*, void**);
using NoArgumentsFn = HRESULT (*)();
using GetBitmapFn = HRESULT (*)(std::uint32_t, const std::uint8_t**, std::uint32_t*);

// Gives each test a directory and a registry file of its own and a freshly opened module. The
// setting names the file, the module's entry points work on it, and the test reads the file back
// to see the effect. Everything is undone in TearDown().
class ServerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's registry file.
    dir_ = fs::path(::testing::TempDir()) / ("server-module-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    registry_ = (dir_ / "registry.json").string();
    // Another program's registration, which must stay.
    {
      platform::RegistryStore store;
      ASSERT_EQ(WriteString(store, platform::HKEY_CLASSES_ROOT,
                            "CLSID\\{00000000-1111-2222-3333-444444444444}", "", "Other.Thing"),
                platform::ERROR_SUCCESS);
      // The unnamed stream is closed at the end of the statement, so the file is complete before
      // the module opens it.
      std::ofstream(registry_) << store.Serialize();
    }
    setenv("VITRELLE_REGISTRY", registry_.c_str(), 1);
    // RTLD_NOW makes an unresolved symbol fail here, with its message, and not at a later call.
    // RTLD_LOCAL keeps the module's symbols out of the lookup for other libraries.
    module_ = dlopen(VITRELLE_SERVER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module_) << dlerror();
  }
  void TearDown() override {
    // GoogleTest runs TearDown() even after a fatal failure in SetUp(), so the module may never
    // have been opened.
    if (module_) dlclose(module_);
    unsetenv("VITRELLE_REGISTRY");
    fs::remove_all(dir_);
  }

  template <typename Fn>
  Fn Entry(const char* name) {
    auto fn = reinterpret_cast<Fn>(dlsym(module_, name));
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // hence EXPECT.
    EXPECT_TRUE(fn) << name;
    return fn;
  }
  std::string RegistryText() {
    std::ifstream in(registry_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::string registry_;
  void* module_ = nullptr;
};

TEST_F(ServerModuleTest, TheModuleExportsItsEntryPointsOnly) {
  for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
                           "DllUnregisterServer", "DllGetBitmapResource"}) {
    EXPECT_TRUE(dlsym(module_, name)) << name;
  }
  // The library inside stays inside.
  EXPECT_EQ(dlsym(module_, "_ZN8vitrelle7typelib20PublishedDescriptionEv"), nullptr);
}

TEST_F(ServerModuleTest, RegistersItsOwnFileAndTakesTheRegistrationOutAgain) {
  const std::string before = RegistryText();
  ASSERT_EQ(Entry<NoArgumentsFn>("DllRegisterServer")(), platform::S_OK);
  // Opened only after the entry point has returned, so it reads what the module wrote to the file.
  std::unique_ptr<platform::RegistryStore> store = platform::RegistryStore::Open(registry_);
  const std::string clsid = platform::GuidToString(core::kClsidCleraSlider);
  // The module has to find out its own path, as no caller passes it one. The expected side is made
  // canonical, so the registered path must be absolute and free of symbolic links.
  EXPECT_EQ(
      ReadString(*store, platform::HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", ""),
      fs::canonical(VITRELLE_SERVER_MODULE).string());
  EXPECT_EQ(ReadString(*store, platform::HKEY_CLASSES_ROOT, "Vitrelle.CleraSlider\\CLSID", ""),
            clsid);
  EXPECT_TRUE(ReadString(*store, platform::HKEY_CLASSES_ROOT,
                         "CLSID\\{00000000-1111-2222-3333-444444444444}", ""));
  ASSERT_EQ(Entry<NoArgumentsFn>("DllUnregisterServer")(), platform::S_OK);
  EXPECT_EQ(RegistryText(), before);
}

TEST_F(ServerModuleTest, WithoutARegistryFileRegistrationFailsAndWritesNothing) {
  const std::string bad = (dir_ / "not-a-registry.json").string();
  std::ofstream(bad) << "{ \"format\": \"something else\" }";
  // Changed after the module was loaded, so the entry points have to look at the setting when they
  // are called. The file is valid JSON but not a registry, and both directions must report
  // failure.
  setenv("VITRELLE_REGISTRY", bad.c_str(), 1);
  EXPECT_EQ(Entry<NoArgumentsFn>("DllRegisterServer")(), platform::SELFREG_E_CLASS);
  EXPECT_EQ(Entry<NoArgumentsFn>("DllUnregisterServer")(), platform::SELFREG_E_CLASS);
}

TEST_F(ServerModuleTest, ObjectsMadeInsideKeepTheModuleLoaded) {
  auto get_class_object = Entry<GetClassObjectFn>("DllGetClassObject");
  auto can_unload = Entry<NoArgumentsFn>("DllCanUnloadNow");
  EXPECT_EQ(can_unload(), platform::S_OK);
  void* out = nullptr;
  ASSERT_EQ(get_class_object(&core::kClsidCleraSlider, &platform::IID_IClassFactory, &out),
            platform::S_OK);
  auto* factory = static_cast<ClassFactory*>(out);
  void* made = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, core::kIidCleraSlider, &made), platform::S_OK);
  // With the factory gone, the slider alone has to account for the S_FALSE below.
  factory->Release();
  auto* slider = static_cast<host::Object*>(made);
  // The object answers by its published identifiers, in the module's code.
  const std::vector<std::string_view> names{"max"};
  // One slot for each name asked for; the call fills it by position.
  std::vector<host::DispId> ids(1);
  EXPECT_EQ(slider->GetIDsOfNames(names, ids), platform::S_OK);
  EXPECT_EQ(ids[0], host::PropertyDispId(12));
  EXPECT_EQ(can_unload(), platform::S_FALSE);
  slider->Release();
  // The last release must bring the count back to zero inside the module, whose objects are
  // counted apart from any made by the test program's own copy of the library.
  EXPECT_EQ(can_unload(), platform::S_OK);
  EXPECT_EQ(get_class_object(&core::kIidCleraSlider, &platform::IID_IClassFactory, &out),
            platform::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(get_class_object(nullptr, &platform::IID_IClassFactory, &out), platform::E_POINTER);
}

TEST_F(ServerModuleTest, TheToolboxPicturesAreReadFromTheModule) {
  auto get_bitmap = Entry<GetBitmapFn>("DllGetBitmapResource");
  for (int id : BitmapResourceIds()) {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(get_bitmap(static_cast<std::uint32_t>(id), &data, &size), platform::S_OK);
    const std::span<const std::uint8_t> ours = BitmapResource(id);
    // The form of std::equal with four iterators compares the lengths too, so a size that is too
    // small or too large fails like a wrong byte.
    EXPECT_TRUE(std::equal(ours.begin(), ours.end(), data, data + size)) << id;
    // Equal bytes alone could come from the test program's copy. A different address shows that
    // they lie in the module.
    EXPECT_NE(data, ours.data());  // the module's own copy
  }
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  EXPECT_EQ(get_bitmap(1, &data, &size), platform::E_INVALIDARG);
  // 30000 is a picture the library has, the one registered for CleraRadio, so only the null data
  // pointer can be the reason for the refusal.
  EXPECT_EQ(get_bitmap(30000, nullptr, &size), platform::E_POINTER);
}

}  // namespace
}  // namespace vitrelle::typelib
