// The trace of a play run: one line per fact, in the order things happened.
//
//   event NAME.EVENT ARG...      an event raised, arguments in declared order
//   focus NAME                   the focus moved to another control (FORM.NAME
//                                on another form than the session's)
//   msgbox STYLE "TITLE" "TEXT"  a message box shown
//   modal FORM "CAPTION"         a form shown modally (the about box), then
//   modal FORM.PART "TEXT"       one line for each of its parts that has a
//                                caption (labels, buttons), in the form's order
//   answered FORM "ANSWER"       how the responder answered it: the answer
//   answered FORM default        queued, or its default button
//   NAME.PROP = VALUE            the result of a get
//   error N DESCRIPTION: COMMAND (FILE:LINE)
//                                a command failed; the script goes on. The
//                                command as written, cut when long (see
//                                host::Abbreviate), then its place.
//
// Values print as the host prints them in a trace: numbers in their shortest
// exact form, True / False, strings in double quotes (a quote inside
// doubled), an object as its class name, Nothing. In the quoted texts of
// msgbox, modal and answered lines a line break (CR LF, LF or CR) is written
// \n, so that each fact stays on one line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "host/runtime/Object.h"
#include "host/runtime/Variant.h"

namespace vitrelle::app {

class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}

  static std::string EventLine(std::string_view source, std::string_view event,
                               const host::EventArgs& args);
  static std::string FocusLine(std::string_view name);
  static std::string MsgBoxLine(int style, std::string_view title, std::string_view text);
  static std::string ModalLine(std::string_view form, std::string_view caption);
  static std::string ModalPartLine(std::string_view form, std::string_view part,
                                   std::string_view text);
  static std::string AnsweredLine(std::string_view form, std::string_view answer);
  static std::string ValueLine(std::string_view target, const host::Variant& value);
  static std::string ErrorLine(int number, std::string_view description, std::string_view command,
                               std::string_view place);
  static std::string Quote(std::string_view text);

  void Event(std::string_view source, std::string_view event, const host::EventArgs& args) {
    Write(EventLine(source, event, args));
  }
  void Focus(std::string_view name) { Write(FocusLine(name)); }
  void MsgBox(int style, std::string_view title, std::string_view text) {
    Write(MsgBoxLine(style, title, text));
  }
  void Modal(std::string_view form, std::string_view caption) { Write(ModalLine(form, caption)); }
  void ModalPart(std::string_view form, std::string_view part, std::string_view text) {
    Write(ModalPartLine(form, part, text));
  }
  // An empty answer: the default one.
  void Answered(std::string_view form, std::string_view answer) {
    Write(AnsweredLine(form, answer));
  }
  void Value(std::string_view target, const host::Variant& value) {
    Write(ValueLine(target, value));
  }
  void Error(int number, std::string_view description, std::string_view command,
             std::string_view place) {
    Write(ErrorLine(number, description, command, place));
  }

 private:
  void Write(const std::string& line);

  std::ostream& out_;
};

}  // namespace vitrelle::app
