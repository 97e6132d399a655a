// The published members of CleraCheck (its default interface _CleraCheck and
// its event interface __CleraCheck), in published order.
#include "check/CleraCheck.h"
#include "core/ClassIds.h"
#include "core/SharedMembers.h"

namespace vitrelle::check {

using core::BooleanType;
using core::EnumType;
using core::IntegerType;
using core::LongType;
using core::SharedMember;
using core::StringType;
using host::EventMember;
using host::Param;
using host::PropertyDispId;

namespace {

std::vector<Param> KeyCodeShift() {
  return {{"KeyCode", IntegerType(), true}, {"Shift", IntegerType(), true}};
}
std::vector<Param> MouseArgs() {
  return {{"Button", IntegerType(), true},
          {"Shift", IntegerType(), true},
          {"X", core::SingleType(), true},
          {"Y", core::SingleType(), true}};
}

host::MemberTable BuildMembers() {
  host::MemberTable t("CleraCheck", core::kIidCleraCheck);
  t.Add(host::Prop<CleraCheck>("Value", PropertyDispId(17), IntegerType(), &CleraCheck::Value,
                               &CleraCheck::SetValue));
  t.Add(host::ReadOnlyProp<CleraCheck>("hwnd", PropertyDispId(19), LongType(), &CleraCheck::hwnd,
                                       host::kFlagNonBrowsable));
  t.Add(SharedMember<CleraCheck>("Enabled", 18));
  t.Add(host::Prop<CleraCheck>("Caption", PropertyDispId(16), StringType(), &CleraCheck::Caption,
                               &CleraCheck::SetCaption, host::kFlagNone, core::help::kCaption));
  t.Add(host::Prop<CleraCheck>("BackStyle", PropertyDispId(15), EnumType("BackStyleConstants"),
                               &CleraCheck::BackStyle, &CleraCheck::SetBackStyle, host::kFlagNone,
                               core::help::kBackStyle));
  t.Add(SharedMember<CleraCheck>("Appearance", 14));
  t.Add(host::Prop<CleraCheck>("Alignment", PropertyDispId(13), EnumType("AlignConstants"),
                               &CleraCheck::Alignment, &CleraCheck::SetAlignment, host::kFlagNone,
                               core::help::kAlignment));
  t.Add(SharedMember<CleraCheck>("BackColor", 12));
  t.Add(SharedMember<CleraCheck>("ForeColor", 11));
  t.Add(SharedMember<CleraCheck>("Font", 10));
  t.Add(SharedMember<CleraCheck>("FontUnderline", 9));
  t.Add(SharedMember<CleraCheck>("FontTransparent", 8));
  t.Add(SharedMember<CleraCheck>("FontStrikethru", 7));
  t.Add(SharedMember<CleraCheck>("FontSize", 6));
  t.Add(SharedMember<CleraCheck>("FontName", 5));
  t.Add(SharedMember<CleraCheck>("FontItalic", 4));
  t.Add(SharedMember<CleraCheck>("FontBold", 3));
  t.Add(SharedMember<CleraCheck>("MouseIcon", 2));
  t.Add(SharedMember<CleraCheck>("MousePointer", 1));
  t.Add(host::Method<CleraCheck>("Refresh", host::MethodDispId(54), &CleraCheck::Refresh));

  t.AddEvent(EventMember{"Click", 1, {}});
  t.AddEvent(EventMember{"KeyDown", 2, KeyCodeShift()});
  t.AddEvent(EventMember{"KeyPress", 3, {{"KeyAscii", IntegerType(), true}}});
  t.AddEvent(EventMember{"KeyUp", 4, KeyCodeShift()});
  t.AddEvent(EventMember{"MouseDown", 5, MouseArgs()});
  t.AddEvent(EventMember{"MouseMove", 6, MouseArgs()});
  t.AddEvent(EventMember{"MouseUp", 7, MouseArgs()});
  return t;
}

}  // namespace

const host::MemberTable& CleraCheck::Members() const {
  static const host::MemberTable members = BuildMembers();
  return members;
}

}  // namespace vitrelle::check
