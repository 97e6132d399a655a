// A form made at random from a seed, as a designer would make one in code:
// controls of every class the registry knows (the intrinsic controls and the
// library's), some inside containers (Frame, PictureBox, CleraFrame) nested
// up to three deep, some in control arrays; a form with a caption, a colour,
// a font and sometimes a picture; every control moved to a random place and
// given random values for its read-write properties, each within the
// property's type (a Boolean, an Integer, a Long, an OLE_COLOR, an
// enumeration, a number, a string, a font or a picture). A write the control
// refuses (a run-time error) is left out, as a designer's refused entry is.
//
// The same seed makes the same form; Describe() says what was made, for the
// message of a failure.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/runtime/MemberTable.h"
#include "host/runtime/Variant.h"

namespace vitrelle::host {
class Application;
class Container;
class Control;
class ControlRegistry;
class Form;
}  // namespace vitrelle::host

namespace vitrelle::stress {

class RandomForm {
 public:
  static constexpr int kMaxDepth = 3;

  RandomForm(const host::ControlRegistry& registry, std::uint32_t seed);

  // Makes the form on the application (in its mode) and returns it.
  host::Form& Build(host::Application& app);
  // The screen a form of this seed needs, in pixels (96 dpi).
  int ScreenWidth() const { return client_width_px_ + 20; }
  int ScreenHeight() const { return client_height_px_ + 40; }

  // Whether Build gives the member random values: the control's own
  // read-write properties of a type it can make, not what the form file's
  // entry carries (name, place, tab order, visibility) nor what only a run
  // has (a text box's selection, the window handle).
  static bool Randomised(const host::Member& m);

  // One line a control: class, name, container.
  const std::vector<std::string>& Made() const { return made_; }
  // The property writes made, and how many of them were refused.
  int Writes() const { return writes_; }
  int Refused() const { return refused_; }

 private:
  struct Site {
    host::Container* container;
    int width_twips;
    int height_twips;
    int depth;
  };

  void AddControl(host::Form& form, const std::string& class_name);
  void Randomise(host::Control& control);
  bool RandomValue(const std::string& name, const host::TypeRef& type, host::Variant& out);
  std::string RandomText(int max_length);
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  const host::ControlRegistry& registry_;
  std::mt19937 random_;
  int client_width_px_;
  int client_height_px_;
  std::vector<Site> sites_;
  // Names used so far with their class and the next index of their array
  // (-1: not an array).
  struct Named {
    std::string name;
    std::string class_name;
    int next_index;
  };
  std::vector<Named> names_;
  std::vector<std::string> made_;
  int writes_ = 0;
  int refused_ = 0;
};

}  // namespace vitrelle::stress
