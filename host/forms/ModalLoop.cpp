// The modal loop: records the modal, lets it paint, lets the responder answer
// when headless, and runs the message loop until the modal is done.
#include "host/forms/ModalLoop.h"

#include "host/forms/Application.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

namespace vitrelle::host {

bool ModalLoop::Headless() const { return app_.desktop().clock().IsVirtual(); }

size_t ModalLoop::Run(ModalSession& session, ModalRecord record) {
  size_t index = records_.size();
  records_.push_back(std::move(record));
  sessions_.push_back(&session);
  struct PopOnExit {
    std::vector<ModalSession*>& sessions;
    ~PopOnExit() { sessions.pop_back(); }
  } pop{sessions_};

  app_.loop().DoEvents();  // the modal window paints
  if (shown_observer_) shown_observer_(records_[index], session.Window());
  // An answer that leaves the window up (a button that does something else
  // than close it) is followed by the next queued answer, and by the
  // default one when none is left.
  while (Headless() && !session.Done()) {
    std::optional<std::string> answer;
    AnswerHook before;
    if (!answers_.empty()) {
      answer = std::move(answers_.front().answer);
      before = std::move(answers_.front().before);
      answers_.pop_front();
    }
    records_[index].answer = answer.value_or("");
    const ModalRecord record = records_[index];  // the hooks may show modals of their own
    if (before) before(record, session.Window());
    if (answer_observer_) answer_observer_(record, session.Window());
    session.Answer(answer);
    app_.loop().DoEvents();
    if (!answer) break;  // the default given: the loop below waits for the rest
  }
  app_.loop().RunUntil([&session] { return session.Done(); });
  return index;
}

}  // namespace vitrelle::host
