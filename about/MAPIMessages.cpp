/*
 * Publishes a mail message's properties and methods to the host and passes the message to the
 * desktop's mail service. A caller sets the session, calls Compose, fills in recipient and
 * subject, then calls Send.
 */
#include "about/MAPIMessages.h"

#include "about/MAPISession.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::about {

const host::MemberTable& MAPIMessages::Members() const {
  // Built once, on the first call, and shared by all instances: the entries name member functions,
  // not an object.
  static const host::MemberTable table = [] {
    using C = MAPIMessages;
    host::MemberTable t("MAPIMessages");
    t.Add(host::Prop<C>("SessionID", host::DISPID_UNKNOWN, host::LongType(), &C::SessionID,
                        &C::SetSessionID));
    t.Add(host::Method<C>("Compose", host::DISPID_UNKNOWN, [](C& c) { c.Compose(); }));
    t.Add(host::Prop<C>("RecipAddress", host::DISPID_UNKNOWN, host::StringType(), &C::RecipAddress,
                        &C::SetRecipAddress));
    t.Add(host::Prop<C>("MsgSubject", host::DISPID_UNKNOWN, host::StringType(), &C::MsgSubject,
                        &C::SetMsgSubject));
    host::Param dialog{"vDialog", host::BooleanType(), false, true, host::Variant::Boolean(false)};
    t.Add(host::Method<C>("Send", host::DISPID_UNKNOWN, [](C& c, bool show) { c.Send(show); },
                          {dialog}));
    t.Inherit(host::Control::CommonMembers());
    return t;
  }();
  return table;
}

// The session number is left alone, so one sign-on can serve several messages.
void MAPIMessages::Compose() {
  recipient_.clear();
  subject_.clear();
}

void MAPIMessages::Send(bool dialog) {
  if (!dialog) RaiseMailError(kMapiNotSupported);
  // This status is not kSuccess, so the call raises and the service is reached only with a session
  // above 0.
  if (session_ <= 0) CheckMailStatus(platform::MailStatus::kInvalidSession);
  CheckMailStatus(MailServiceOf(*this).Send(static_cast<platform::MailSession>(session_),
                                            {recipient_, subject_}));
}

}  // namespace vitrelle::about
