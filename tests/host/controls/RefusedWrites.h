// A walk over every writable property of a control class, driven by the
// class's member table, that holds each class to one rule: a property write
// that raises changes nothing.
//
// Each property is written, one write at a time, with values a careless or
// hostile caller writes: negative and too-large colours, enumerations and
// ranges just past their ends, numbers that overflow an Integer, a Long or a
// Single, numbers that are not finite, strings and objects where numbers go.
// The control is placed on a shown run-mode form as the designer places it,
// afresh for every property, so that what one property accepted does not
// stand in the way of the next. The walk checks state, not pixels: nothing is
// painted after the writes.
//
// After a write that raises: every readable member of the object the form
// sees (and, for a user control, of each of its constituents) reads what it
// read before; the application saw no change notification, the form is not
// marked changed and the control raised no event; the form saves to the
// same text as before the write. After every write, raising or not, the form
// saves, the saved text loads, and the loaded form saves to the same text.
//
// A layer walks the classes it registers: each test program instantiates
// RefusedWriteTest over ControlSubjects(the function that makes its
// registry), so a class is walked as soon as it is registered and has a
// member table. The host layer adds the form and its font object
// (FormSubjects).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/controls/IntrinsicControl.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileReader.h"
#include "host/files/FormFileWriter.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "host/runtime/Variant.h"
#include "platform/Picture.h"

namespace vitrelle::host::testing {

// A value to write, made afresh for each write (objects belong to the
// desktop of the test that writes them).
struct HostileValue {
  const char* label;
  std::function<Variant()> make;
};

inline platform::Ref<StdPicture> SmallPicture() {
  const std::uint32_t pixels[4] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
  return StdPicture::Wrap(platform::Picture::FromPixels(2, 2, pixels, 2 * 4));
}

inline const std::vector<HostileValue>& HostileValues() {
  auto constant = [](Variant v) { return [v] { return v; }; };
  static const std::vector<HostileValue> values = {
      // Colours: negative, a system colour past the table, bits above the
      // RGB bytes, past 32 bits.
      {"Long -1", constant(Variant::Long(-1))},
      {"Long &H800000FF", constant(Variant::Long(static_cast<std::int32_t>(0x800000FFu)))},
      {"Long &H01000000", constant(Variant::Long(0x01000000))},
      {"Long &H7FFFFFFF", constant(Variant::Long(0x7FFFFFFF))},
      {"Double 4294967296", constant(Variant::Double(4294967296.0))},
      // Enumerations and ranges, just past their ends.
      {"Integer -32768", constant(Variant::Integer(-32768))},
      {"Integer 2", constant(Variant::Integer(2))},
      {"Integer 3", constant(Variant::Integer(3))},
      {"Integer 6", constant(Variant::Integer(6))},
      {"Integer 7", constant(Variant::Integer(7))},
      {"Integer 8", constant(Variant::Integer(8))},
      {"Integer 16", constant(Variant::Integer(16))},
      {"Integer 100", constant(Variant::Integer(100))},
      {"Integer 256", constant(Variant::Integer(256))},
      {"Integer 8193", constant(Variant::Integer(8193))},
      {"Integer 32767", constant(Variant::Integer(32767))},
      {"Long 65536", constant(Variant::Long(65536))},
      // Overflow: past an Integer, a Long, a Single; not finite.
      {"Long 70000", constant(Variant::Long(70000))},
      {"Long -70000", constant(Variant::Long(-70000))},
      {"Double 3e9", constant(Variant::Double(3e9))},
      {"Single 3e38", constant(Variant::Single(3e38f))},
      {"Double 1e300", constant(Variant::Double(1e300))},
      {"Double -1e300", constant(Variant::Double(-1e300))},
      {"Double +Inf", constant(Variant::Double(std::numeric_limits<double>::infinity()))},
      {"Double NaN", constant(Variant::Double(std::nan("")))},
      // Wrong types.
      {"String \"abc\"", constant(Variant::String("abc"))},
      {"String \"\"", constant(Variant::String(""))},
      {"Boolean True", constant(Variant::Boolean(true))},
      {"Empty", constant(Variant())},
      {"Nothing", constant(Variant::Nothing())},
      {"a Font", [] { return Variant::Object(StdFont::Create()); }},
      {"a Picture", [] { return Variant::Object(SmallPicture()); }},
  };
  return values;
}

// One member's reading: its trace, the object's address for an object, or
// the error a read raised.
inline std::string Reading(Object& object, const Member& member) {
  try {
    Variant v = object.Get(member.name);
    if (v.IsObject() && !v.IsNothing()) {
      return v.ToTrace() + " at " +
             std::to_string(reinterpret_cast<std::uintptr_t>(v.ToObject().get()));
    }
    return v.ToTrace();
  } catch (const HostError& e) {
    return "error " + std::to_string(e.Number());
  }
}

// The members the form's code reaches on the object it sees: the
// extender's own, then its control's (an intrinsic control has only its own).
inline std::vector<const Member*> PublishedMembers(Object& listed) {
  std::vector<const Member*> members = listed.Members().AllMembers();
  if (auto* ext = dynamic_cast<Extender*>(&listed)) {
    for (const Member* m : ext->Control().Members().AllMembers()) {
      bool shadowed = false;
      for (const Member* own : members) shadowed = shadowed || NameEquals(own->name, m->name);
      if (!shadowed) members.push_back(m);
    }
  }
  return members;
}

inline bool Writable(const Member& m) {
  return m.kind == MemberKind::kProperty && m.put && !(m.flags & kFlagReadOnly);
}

// "Member: reading" for every readable member of the object and of a user
// control's constituents ("Constituent.Member: reading").
inline std::vector<std::string> Snapshot(Object& target) {
  std::vector<std::string> out;
  auto read_all = [&out](Object& object, const std::vector<const Member*>& members,
                         const std::string& prefix) {
    for (const Member* m : members) {
      if (m->kind != MemberKind::kProperty || !m->get) continue;
      out.push_back(prefix + m->name + ": " + Reading(object, *m));
    }
  };
  read_all(target, PublishedMembers(target), "");
  if (auto* user_control = dynamic_cast<UserControl*>(Form::ControlOf(&target))) {
    for (Control* part : user_control->Constituents()) {
      read_all(*part, part->Members().AllMembers(), part->Name() + ".");
    }
  }
  return out;
}

// The readings that differ, as "was -> now" lines.
inline std::string Differences(const std::vector<std::string>& before,
                               const std::vector<std::string>& after) {
  std::string out;
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const std::string was = i < before.size() ? before[i] : "(none)";
    const std::string now = i < after.size() ? after[i] : "(none)";
    if (was != now) out += "\n  " + was + "  ->  " + now;
  }
  return out;
}

// The registry a layer saves and loads its classes with.
using RegistryMaker = ControlRegistry (*)();

// What the walk writes to: an object the form's code reaches, made afresh
// on the fixture's shown form, and the registry its form saves with.
struct Subject {
  std::string name;
  std::function<Object&(HostFixture&, const ControlRegistry&)> place;
  RegistryMaker registry;
};

inline void PrintTo(const Subject& subject, std::ostream* os) { *os << subject.name; }

// A control of the class placed new on the form, as the designer places it:
// named, listed on the form, initialised, moved. Returns the object the
// form's code sees (a user control's extender).
inline Object& PlaceNew(HostFixture& host, const ControlRegistry& registry,
                        const std::string& class_name) {
  ControlRef control = registry.Create(class_name);
  if (!control) throw std::logic_error("the registry made no " + class_name);
  control->SetName("Ctl1");
  Object& listed = host.form().AddControl(control);
  if (auto* user_control = dynamic_cast<UserControl*>(control.get())) {
    user_control->InitProperties();
  } else if (auto* intrinsic = dynamic_cast<IntrinsicControl*>(control.get())) {
    intrinsic->InitNew();
  }
  control->Move(240, 240, 1680, 480);
  host.DoEvents();
  return listed;
}

// Every class the registry names.
inline std::vector<Subject> ControlSubjects(RegistryMaker registry) {
  std::vector<Subject> out;
  for (const std::string& name : registry().Names()) {
    out.push_back({name,
                   [name](HostFixture& host, const ControlRegistry& r) -> Object& {
                     return PlaceNew(host, r, name);
                   },
                   registry});
  }
  return out;
}

// The form itself, and its font object (saved with the form).
inline std::vector<Subject> FormSubjects(RegistryMaker registry) {
  return {
      {"Form", [](HostFixture& host, const ControlRegistry&) -> Object& { return host.form(); },
       registry},
      {"FormFont",
       [](HostFixture& host, const ControlRegistry&) -> Object& { return *host.form().Font(); },
       registry},
  };
}

class RefusedWriteTest : public ::testing::TestWithParam<Subject> {
 protected:
  void WalkEveryProperty() {
    const Subject& subject = GetParam();
    registry_ = subject.registry();
    std::vector<std::string> properties;
    {
      HostFixture host;
      for (const Member* m : PublishedMembers(subject.place(host, registry_))) {
        if (Writable(*m)) properties.push_back(m->name);
      }
    }
    ASSERT_FALSE(properties.empty()) << subject.name << " has no writable property";
    for (const std::string& property : properties) {
      HostFixture host;
      Object& target = subject.place(host, registry_);
      for (const HostileValue& value : HostileValues()) {
        SCOPED_TRACE(subject.name + "." + property + " = " + value.label);
        WriteOnce(host, target, property, value.make());
      }
    }
  }

 private:
  static constexpr const char* kFile = "walk.vform";

  // The form as saved text; empty (with a failure) when it does not save.
  std::string SavedText(Form& form) {
    try {
      return FormFileWriter::Format(FormFile::Capture(form, registry_, kFile), kFile);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the form does not save: " << e.what();
      return {};
    }
  }

  void ExpectSavesAndLoads(HostFixture& host, const std::string& text) {
    if (text.empty()) return;
    try {
      Form& loaded =
          FormFile::LoadDocument(host.app(), registry_, FormFileReader::Parse(text, kFile), kFile);
      const std::string again = SavedText(loaded);
      loaded.Unload();
      EXPECT_EQ(again, text) << "the loaded form saves differently";
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the saved form does not load: " << e.what();
    }
  }

  void WriteOnce(HostFixture& host, Object& target, const std::string& property,
                 const Variant& value) {
    const std::vector<std::string> before = Snapshot(target);
    const std::string saved_before = SavedText(host.form());
    std::vector<std::string> heard;
    host.app().SetChangeObserver([&heard](const std::string& control, const std::string& name) {
      heard.push_back(control + "." + name);
    });
    EventLog events;
    const int sink = LogEvents(target, "target", events);
    host.form().SetChanged(false);

    int error = 0;
    try {
      target.Set(property, value);
    } catch (const HostError& e) {
      error = e.Number();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the write threw what is not the host's error: " << e.what();
      error = -1;
    }

    host.app().SetChangeObserver(nullptr);
    target.Disconnect(sink);
    if (error != 0) {
      SCOPED_TRACE("raised error " + std::to_string(error));
      EXPECT_EQ(Differences(before, Snapshot(target)), "") << "members changed";
      EXPECT_EQ(heard, std::vector<std::string>{}) << "change notifications were sent";
      EXPECT_FALSE(host.form().Changed()) << "the form was marked changed";
      EXPECT_EQ(events.lines(), std::vector<std::string>{}) << "events were raised";
      EXPECT_EQ(SavedText(host.form()), saved_before) << "the saved form changed";
    }
    ExpectSavesAndLoads(host, SavedText(host.form()));
  }

  ControlRegistry registry_;
};

// The test's name for a subject ("Vitrelle.CleraCheck" -> "Vitrelle_CleraCheck").
inline std::string SubjectTestName(const ::testing::TestParamInfo<Subject>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace vitrelle::host::testing
