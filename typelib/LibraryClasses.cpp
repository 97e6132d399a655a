/*
 * Holds the table of control classes and builds two kinds of registry from it. MakeControlRegistry
 * adds the intrinsic controls and routes each listed name through CreateByProgId, so a
 * registration in the store can decide which class is made. BuiltInClasses sets no routes. The
 * class factories create from it, and that ends the path: name, route, registered identifier,
 * factory, built-in class.
 */
#include "typelib/LibraryClasses.h"

#include <array>
#include <string>

#include "check/CleraCheck.h"
#include "check/Registration.h"
#include "core/ClassIds.h"
#include "frame/CleraFrame.h"
#include "frame/Registration.h"
#include "host/controls/IntrinsicControls.h"
#include "radio/CleraRadio.h"
#include "radio/Registration.h"
#include "slider/CleraSlider.h"
#include "slider/Registration.h"
#include "typelib/Activation.h"
#include "typelib/ToolboxBitmaps.h"

namespace vitrelle::typelib {

namespace {

using namespace platform;  // the OLEMISC bits

// Recompose on resize, no link inside, inside-out, active when visible, the
// client site set first: every control.
constexpr std::uint32_t kControlMisc = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE |
                                       OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
                                       OLEMISC_SETCLIENTSITEFIRST;
// The frame hosts child controls and never takes the focus.
constexpr std::uint32_t kFrameMisc = kControlMisc | OLEMISC_SIMPLEFRAME | OLEMISC_NOUIACTIVATE;
// The frame's two extra bits are 0x10000 and 0x4000: 0x20191 + 0x14000 = 0x34191.
static_assert(kControlMisc == 0x20191 && kFrameMisc == 0x34191);

constexpr std::array<LibraryClass, 4> kClasses{{
    {check::kProgId, &core::kClsidCleraCheck, &check::CleraCheck::PublishedMembers,
     &check::RegisterCleraCheck, kToolboxCheck, kControlMisc},
    {frame::kProgId, &core::kClsidCleraFrame, &frame::CleraFrame::PublishedMembers,
     &frame::RegisterCleraFrame, kToolboxFrame, kFrameMisc},
    {slider::kProgId, &core::kClsidCleraSlider, &slider::CleraSlider::PublishedMembers,
     &slider::RegisterCleraSlider, kToolboxSlider, kControlMisc},
    {radio::kProgId, &core::kClsidCleraRadio, &radio::CleraRadio::PublishedMembers,
     &radio::RegisterCleraRadio, kToolboxRadio, kControlMisc},
}};

}  // namespace

std::span<const LibraryClass> LibraryClasses() { return kClasses; }

host::ControlRegistry MakeControlRegistry() {
  host::ControlRegistry registry;
  host::RegisterIntrinsicControls(registry);
  for (const LibraryClass& c : kClasses) {
    c.register_in(registry);
    // The route owns a copy of the name and receives the class's own factory, to fall back on when
    // the store does not register the name.
    registry.SetRoute(
        c.prog_id, [prog_id = std::string(c.prog_id)](const host::ControlRegistry::Factory& own) {
          return CreateByProgId(prog_id, own);
        });
  }
  return registry;
}

const host::ControlRegistry& BuiltInClasses() {
  static const host::ControlRegistry registry = [] {
    host::ControlRegistry r;
    // No SetRoute here: with one, a registered name would go from CreateByProgId to the class
    // factory and back again without end.
    for (const LibraryClass& c : kClasses) c.register_in(r);
    return r;
  }();
  return registry;
}

}  // namespace vitrelle::typelib
