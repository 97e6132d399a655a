// `vitrelle typelib --tlb FILE` read back by the platform's own loader
// (under Wine, through tests/wine/TlbDump.cpp): what the loader finds in
// the file equals what `vitrelle typelib --json` says, field by field, for
// the library entry, the imported libraries, every class, interface,
// member and enumeration member. The JSON is turned into what the loader
// must report (each property's accessors as functions, the dispatch and
// the vtable view of a dual interface, types as the loader spells them)
// and compared with the reader's dump; nothing in the dump may be left
// over. The registration names that file as the classes' type library.
// Then the command's own errors, without Wine.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "platform/RegistryStore.h"
#include "typelib/RegistryKeys.h"
#include "wine/WineReader.h"

namespace vitrelle::app::testing {
namespace {

using nlohmann::json;

// The loader's numbers the comparison needs.
constexpr int kTypeControl = 0x20, kTypeCanCreate = 0x2, kTypeHidden = 0x10, kTypeDual = 0x40,
              kTypeNonExtensible = 0x80, kTypeOleAutomation = 0x100, kTypeDispatchable = 0x1000;
constexpr int kFuncHidden = 0x40, kFuncNonBrowsable = 0x400;
// Bits that are combined: a result handed back through a pointer is out and retval, 2 | 8 = 10.
constexpr int kParamIn = 1, kParamOut = 2, kParamRetval = 8, kParamOpt = 0x10;
constexpr int kImplDefault = 1, kImplSource = 2;
// Kinds, not bits: a function has one or the other, depending on the view it is seen through.
constexpr int kFuncPureVirtual = 1, kFuncDispatch = 4;
constexpr int kVarConst = 2, kVtI4 = 3;

// A type of the JSON as the reader prints what the loader reports.
std::string LoaderType(const json& t) {
  // A named type is spelled with its library, as USERDEFINED(library.name). An interface is only
  // ever handled through a pointer, so it gets PTR around it; other named types stand as they are.
  if (t.contains("name")) {
    const std::string named = fmt::format("USERDEFINED({}.{})", t["library"].get<std::string>(),
                                          t["name"].get<std::string>());
    return t["named"] == "interface" ? "PTR(" + named + ")" : named;
  }
  // Looked up with at(), which throws for a number not listed here, so a type the table does not
  // know stops the test instead of being compared as something else.
  static const std::map<int, std::string> kPlain = {{0, "VOID"},     {2, "I2"},   {3, "I4"},
                                                    {4, "R4"},       {5, "R8"},   {8, "BSTR"},
                                                    {9, "DISPATCH"}, {11, "BOOL"}};
  return kPlain.at(t["vt"].get<int>());
}

bool Has(const json& list, const char* flag) {
  for (const json& f : list) {
    if (f == flag) return true;
  }
  return false;
}

// What the loader must report for one function, in the reader's words.
struct Expected {
  std::string name;
  // The dispatch id of the JSON member. The accessors of one property share it, and invkind tells
  // them apart.
  std::int32_t memid = 0;
  int funckind = 0;
  int invkind = 0;
  int flags = 0;
  std::string help;
  std::string result;
  std::vector<std::pair<std::string, int>> params;  // type, flags
  std::vector<std::string> names;                   // of the parameters, where they have one
};

void ExpectFunc(const json& got, const Expected& want, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(got["name"], want.name);
  EXPECT_EQ(got["memid"], want.memid);
  EXPECT_EQ(got["funckind"], want.funckind);
  EXPECT_EQ(got["invkind"], want.invkind);
  EXPECT_EQ(got["callconv"], 4);  // stdcall
  EXPECT_EQ(got["flags"], want.flags);
  EXPECT_EQ(got["help"], want.help);
  EXPECT_EQ(got["return"], want.result);
  // Must hold before the loop indexes the reader's list. ASSERT leaves only this function, so the
  // caller goes on with the next one.
  ASSERT_EQ(got["params"].size(), want.params.size());
  for (std::size_t i = 0; i < want.params.size(); ++i) {
    EXPECT_EQ(got["params"][i]["type"], want.params[i].first) << "parameter " << i;
    EXPECT_EQ(got["params"][i]["flags"], want.params[i].second) << "parameter " << i;
  }
  // Names are compared for methods only (invkind 1), because Functions collects none for property
  // accessors.
  if (want.invkind == 1) {
    EXPECT_EQ(got["names"], json(want.names));
  }
}

// The functions a JSON member is published as: in dispatch form (the
// dispatch view of any interface), or in vtable form (a dual interface's
// vtable view).
std::vector<Expected> Functions(const json& m, bool vtable) {
  // Every accessor becomes a function of its own: a property with get and put gives two entries
  // with the same name and dispatch id, with invkind 2 and 4.
  static const std::map<std::string, int> kInvoke = {
      {"call", 1}, {"get", 2}, {"put", 4}, {"putref", 8}};
  std::vector<Expected> out;
  const std::string type = LoaderType(m["type"]);
  int flags = 0;
  if (m.contains("flags")) {
    flags = (Has(m["flags"], "hidden") ? kFuncHidden : 0) |
            (Has(m["flags"], "nonbrowsable") ? kFuncNonBrowsable : 0);
  }
  for (const json& accessor : m["accessors"]) {
    Expected e;
    e.name = m["name"];
    e.memid = m["dispid"];
    e.funckind = vtable ? kFuncPureVirtual : kFuncDispatch;
    e.invkind = kInvoke.at(accessor.get<std::string>());
    e.flags = flags;
    e.help = m.value("help", "");
    // In the vtable view the return value is the status of the call, so a real result has to
    // travel through an extra last parameter. The dispatch view returns the result directly.
    e.result = vtable ? "HRESULT" : "VOID";
    if (accessor == "get") {
      // A property of type I4 therefore reads as a function without parameters returning I4 in the
      // dispatch view, and as one returning HRESULT with a single PTR(I4) parameter, flags 10, in
      // the vtable view.
      if (vtable) {
        e.params = {{"PTR(" + type + ")", kParamOut | kParamRetval}};
      } else {
        e.result = type;
      }
    } else if (accessor == "put" || accessor == "putref") {
      // The new value goes in the same way in both views; only the return type set above differs.
      e.params = {{type, kParamIn}};
    } else {
      for (const json& p : m.value("params", json::array())) {
        const std::string ptype = LoaderType(p["type"]);
        const int opt = p.value("optional", false) ? kParamOpt : 0;
        // A by-reference parameter is a pointer that carries data both ways: flags 1 | 2 = 3, or
        // 19 when optional. By value it is 1, or 17 when optional.
        e.params.push_back(p["byRef"].get<bool>()
                               ? std::pair{"PTR(" + ptype + ")", kParamIn | kParamOut | opt}
                               : std::pair{ptype, kParamIn | opt});
        e.names.push_back(p["name"]);
      }
      // A method with a result hands it back as a property's get does. The extra vtable parameter
      // comes last and adds nothing to names, so there names is one shorter than params.
      if (type != "VOID") {
        if (vtable) {
          e.params.push_back({"PTR(" + type + ")", kParamOut | kParamRetval});
        } else {
          e.result = type;
        }
      }
    }
    // Kept in the order of the JSON's accessors, since the comparison goes by position.
    out.push_back(std::move(e));
  }
  return out;
}

class TypelibTlbTest : public CliTest {
 protected:
  // Binary mode keeps each byte as it is, which the comparison of two library files depends on.
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The JSON rendering, and the reader's dump of the file the command wrote.
  void Load() {
    // The ASSERTs here end only Load, not the test that called it, so the caller has to ask
    // HasFatalFailure before using the members.
    const CliResult j = RunCli({"typelib", "--json"});
    ASSERT_EQ(j.status, 0) << j.err;
    json_ = json::parse(j.out);
    const std::string file = (dir_ / "Vitrelle.tlb").string();
    const CliResult w = RunCli({"typelib", "--tlb", file});
    ASSERT_EQ(w.status, 0) << w.err;
    // The command writes the runtime's library beside the requested file. The reader is given it
    // as well, so that references into it can be resolved.
    const vitrelle::testing::ReaderRun run =
        vitrelle::testing::RunReader(file, {(dir_ / "VitrelleRuntime.tlb").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty()) << "the reader printed nothing: " << run.err;
    dump_ = json::parse(run.out);
    // The map holds pointers into dump_, so dump_ must not be assigned or changed once they are
    // taken.
    for (const json& t : dump_["types"]) types_[t["name"]] = &t;
  }

  const json& DumpType(const json& name) {
    // Static because the function returns a reference, which has to outlive the call.
    static const json kMissing = json::object();
    auto found = types_.find(name.get<std::string>());
    if (found == types_.end()) {
      ADD_FAILURE() << "the loader finds no type " << name;
      return kMissing;
    }
    return *found->second;
  }

  // What the command says and what the loader reports, both filled by Load. The types of the dump
  // are found by name through types_.
  json json_, dump_;
  std::map<std::string, const json*> types_;
};

TEST_F(TypelibTlbTest, TheLoaderFindsWhatTheJsonSays) {
  VITRELLE_REQUIRE_WINE();
  Load();
  // Without this the test would go on with empty documents after Load had failed.
  if (HasFatalFailure()) return;
  const json& lib = json_["library"];
  const json& got = dump_["library"];
  EXPECT_EQ(got["name"], lib["name"]);
  EXPECT_EQ(got["help"], lib["help"]);
  EXPECT_EQ(got["guid"], lib["id"]);
  // The JSON holds the version as one string, the reader as two numbers, so they are joined before
  // comparing.
  EXPECT_EQ(fmt::format("{}.{}", got["major"].get<int>(), got["minor"].get<int>()), lib["version"]);
  EXPECT_EQ(got["lcid"], lib["lcid"]);

  // Each imported library, as the references into it found it.
  std::map<std::string, json> reached;
  for (const json& l : dump_["libraries"]) reached[l["name"]] = l;
  for (const json& import : lib["imports"]) {
    SCOPED_TRACE("import " + import["name"].get<std::string>());
    // Has to come before the lookup below, because operator[] on the map would quietly insert an
    // empty entry for a library that was not reached.
    ASSERT_TRUE(reached.count(import["name"])) << "no reference reaches it";
    const json& l = reached[import["name"]];
    EXPECT_EQ(l["guid"], import["id"]);
    EXPECT_EQ(fmt::format("{}.{}", l["major"].get<int>(), l["minor"].get<int>()),
              import["version"]);
  }

  // Counts each type looked up in the three loops below, to be set against the size of the dump at
  // the end.
  std::size_t types = 0;
  for (const json& c : json_["classes"]) {
    SCOPED_TRACE("class " + c["name"].get<std::string>());
    const json& t = DumpType(c["name"]);
    ++types;
    EXPECT_EQ(t["kind"], "coclass");
    EXPECT_EQ(t["guid"], c["clsid"]);
    // 0x2 for a plain class, 0x22 for a control.
    EXPECT_EQ(t["flags"], kTypeCanCreate | (c["kind"] == "control" ? kTypeControl : 0));
    // The order matters, since arrays are compared element by element: the default interface comes
    // first with flags 1, then the event interface, if there is one, with 1 | 2 = 3.
    json impl = json::array({{{"type", "Vitrelle." + c["defaultInterface"].get<std::string>()},
                              {"flags", kImplDefault}}});
    if (c.contains("eventInterface")) {
      impl.push_back({{"type", "Vitrelle." + c["eventInterface"].get<std::string>()},
                      {"flags", kImplDefault | kImplSource}});
    }
    EXPECT_EQ(t["impltypes"], impl);
  }

  // The one base that each interface must name, in the dispatch view and in the vtable view alike.
  const json dispatch = json::parse(R"([{"type": "stdole.IDispatch", "flags": 0}])");
  for (const json& i : json_["interfaces"]) {
    const std::string name = i["name"];
    SCOPED_TRACE("interface " + name);
    const json& t = DumpType(i["name"]);
    ++types;
    const bool dual = Has(i["flags"], "dual");
    const int flags = kTypeDispatchable | (Has(i["flags"], "hidden") ? kTypeHidden : 0) |
                      (dual ? kTypeDual : 0) |
                      (Has(i["flags"], "nonextensible") ? kTypeNonExtensible : 0);
    EXPECT_EQ(t["kind"], "dispatch");
    EXPECT_EQ(t["guid"], i["iid"]);
    EXPECT_EQ(t["flags"], flags);
    EXPECT_EQ(t["impltypes"], dispatch);
    // Holds both ways: an interface of kind dispatch must be dual, and one of another kind must
    // not be.
    EXPECT_EQ(i["kind"] == "dispatch", dual) << "a class's default interface is the dual one";
    // The dispatch view; a dual interface's vtable view too.
    std::vector<std::pair<const json*, bool>> views = {{&t["funcs"], false}};
    // A dual interface is one entry in the dump with its second view nested inside, so it adds a
    // view to compare but not to the count of types.
    if (dual) {
      const json& vtable = t["vtable"];
      EXPECT_EQ(vtable["kind"], "interface");
      EXPECT_EQ(vtable["guid"], i["iid"]);
      // The same flags as the dispatch view plus the one for OLE Automation.
      EXPECT_EQ(vtable["flags"], flags | kTypeOleAutomation);
      EXPECT_EQ(vtable["impltypes"], dispatch);
      views.push_back({&vtable["funcs"], true});
    }
    for (const auto& [funcs, vtable] : views) {
      std::vector<Expected> expected;
      for (const json& m : i["members"]) {
        for (Expected& e : Functions(m, vtable)) expected.push_back(std::move(e));
      }
      // Equal sizes are needed before comparing by position, and they also show that the view has
      // no function beyond those in the JSON.
      ASSERT_EQ(funcs->size(), expected.size()) << (vtable ? "vtable view" : "dispatch view");
      for (std::size_t f = 0; f < expected.size(); ++f) {
        // Compared index by index, so the functions must stand in the file in the order of the
        // JSON's members and, within a member, of its accessors.
        ExpectFunc((*funcs)[f], expected[f],
                   fmt::format("{} view, function {} ({})", vtable ? "vtable" : "dispatch", f,
                               expected[f].name));
      }
    }
  }

  for (const json& e : json_["enums"]) {
    SCOPED_TRACE("enumeration " + e["name"].get<std::string>());
    const json& t = DumpType(e["name"]);
    ++types;
    EXPECT_EQ(t["kind"], "enum");
    // Stops the test before the loop could index past the shorter list.
    ASSERT_EQ(t["vars"].size(), e["members"].size());
    for (std::size_t m = 0; m < e["members"].size(); ++m) {
      const json& want = e["members"][m];
      const json& var = t["vars"][m];
      SCOPED_TRACE("member " + want["name"].get<std::string>());
      EXPECT_EQ(var["name"], want["name"]);
      EXPECT_EQ(var["varkind"], kVarConst);
      EXPECT_EQ(var["type"], "I4");
      // Compares the constant's variant type together with its number, so the right number stored
      // under another type fails too.
      EXPECT_EQ(var["value"], json({{"vt", kVtI4}, {"value", want["value"]}}));
      EXPECT_EQ(var["help"], want["help"]);
    }
  }
  // Nothing more in the file than the JSON lists.
  EXPECT_EQ(dump_["types"].size(), types);
}

// Registration names, as the type library of the five classes, the file
// the build put beside the shared library: the one --tlb writes, which the
// loader reads with the runtime's library the registration names too.
TEST_F(TypelibTlbTest, RegistrationNamesTheFilesBesideTheSharedLibrary) {
  VITRELLE_REQUIRE_WINE();
  const CliResult j = RunCli({"typelib", "--json"});
  ASSERT_EQ(j.status, 0) << j.err;
  const json lib = json::parse(j.out);
  const std::string registry = (dir_ / "registry.json").string();
  const CliResult r = RunCli({"register", "--registry", registry});
  ASSERT_EQ(r.status, 0) << r.err;
  std::unique_ptr<platform::RegistryStore> store = platform::RegistryStore::Open(registry);
  ASSERT_TRUE(store);
  // The empty value name stands for the default value of the key. A missing value becomes an empty
  // string, which is why the paths read below are first checked for being non-empty.
  auto read = [&](const std::string& key) {
    return typelib::ReadString(*store, platform::HKEY_CLASSES_ROOT, key, "").value_or("");
  };
  const std::string id = lib["library"]["id"];
  for (const json& c : lib["classes"]) {
    EXPECT_EQ(read("CLSID\\" + c["clsid"].get<std::string>() + "\\TypeLib"), id) << c["name"];
  }
  // The path runs through the library's id, its version, the locale and the platform. The version
  // 3.0 is written out, so a new library version needs a change here.
  const std::string file = read("TypeLib\\" + id + "\\3.0\\0\\win32");
  ASSERT_FALSE(file.empty());
  std::string runtime;
  for (const json& import : lib["library"]["imports"]) {
    if (import["name"] == "VitrelleRuntime") {
      // The runtime's id and version come from the import list, so this key follows the JSON by
      // itself.
      runtime = read("TypeLib\\" + import["id"].get<std::string>() + "\\" +
                     import["version"].get<std::string>() + "\\0\\win32");
    }
  }
  ASSERT_FALSE(runtime.empty());
  EXPECT_EQ(std::filesystem::path(runtime).parent_path(),
            std::filesystem::path(file).parent_path());

  const std::string fresh = (dir_ / "Vitrelle.tlb").string();
  ASSERT_EQ(RunCli({"typelib", "--tlb", fresh}).status, 0);
  // The files are compared byte for byte, so this also needs the command to write the same bytes
  // on each run.
  EXPECT_EQ(Text(file), Text(fresh)) << file << " is not what --tlb writes";
  EXPECT_EQ(Text(runtime), Text((dir_ / "VitrelleRuntime.tlb").string()));

  // Reads the two files at the registered paths, not the fresh copies, to show that what the
  // registry names can be loaded as it stands.
  const vitrelle::testing::ReaderRun run = vitrelle::testing::RunReader(file, {runtime});
  ASSERT_EQ(run.status, 0) << run.err;
  const json dump = json::parse(run.out);
  EXPECT_EQ(dump["library"]["guid"], id);
  std::vector<std::string> reached;
  for (const json& l : dump["libraries"]) reached.push_back(l["name"]);
  // The exact list in the reader's order: the library itself counts as reached, along with the two
  // it refers to.
  EXPECT_EQ(reached, (std::vector<std::string>{"Vitrelle", "VitrelleRuntime", "stdole"}));
}

TEST_F(TypelibTlbTest, TheRuntimesLibraryGoesBesideTheFile) {
  const std::string file = (dir_ / "Vitrelle.tlb").string();
  const CliResult w = RunCli({"typelib", "--tlb", file});
  ASSERT_EQ(w.status, 0) << w.err;
  EXPECT_EQ(w.out, "");
  for (const char* name : {"Vitrelle.tlb", "VitrelleRuntime.tlb"}) {
    std::ifstream in(dir_ / name, std::ios::binary);
    // Starts as four zero bytes, so a file that is empty or too short leaves a string that cannot
    // match.
    std::string magic(4, '\0');
    in.read(magic.data(), 4);
    EXPECT_EQ(magic, "MSFT") << name;
  }
}

TEST_F(TypelibTlbTest, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
  struct Case {
    std::string path;
    std::string message;
  };
  const std::filesystem::path missing = dir_ / "no" / "such";
  // The second case asks for the very path the runtime's library would take, so the two files
  // would land on each other; the command must refuse before writing either.
  const std::string runtime = (dir_ / "VitrelleRuntime.tlb").string();
  for (const Case& c : {Case{(missing / "Vitrelle.tlb").string(), missing.string()},
                        Case{runtime, runtime + ": the runtime's library"}}) {
    SCOPED_TRACE(c.path);
    const CliResult r = RunCli({"typelib", "--tlb", c.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The test puts no file of its own into dir_, so anything found here was left by the command,
    // a half-written file included.
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "something was written";
  }
}

}  // namespace
}  // namespace vitrelle::app::testing
