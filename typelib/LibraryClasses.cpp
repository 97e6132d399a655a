#include "typelib/LibraryClasses.h"

#include <array>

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

namespace vitrelle::typelib {

namespace {

constexpr std::array<LibraryClass, 4> kClasses{{
    {check::kProgId, &core::kClsidCleraCheck, &check::CleraCheck::PublishedMembers,
     &check::RegisterCleraCheck},
    {frame::kProgId, &core::kClsidCleraFrame, &frame::CleraFrame::PublishedMembers,
     &frame::RegisterCleraFrame},
    {slider::kProgId, &core::kClsidCleraSlider, &slider::CleraSlider::PublishedMembers,
     &slider::RegisterCleraSlider},
    {radio::kProgId, &core::kClsidCleraRadio, &radio::CleraRadio::PublishedMembers,
     &radio::RegisterCleraRadio},
}};

}  // namespace

std::span<const LibraryClass> LibraryClasses() { return kClasses; }

host::ControlRegistry MakeControlRegistry() {
  host::ControlRegistry registry;
  host::RegisterIntrinsicControls(registry);
  for (const LibraryClass& c : kClasses) c.register_in(registry);
  return registry;
}

}  // namespace vitrelle::typelib
