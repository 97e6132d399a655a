// Modal windows: a message box or a form shown modally. The modal loop runs
// the message loop until the modal window is done.
//
// Headless (the desktop's clock is virtual, nobody is there to click), a
// responder answers each modal with the next queued answer ("ok", "cancel",
// "yes", "no", "abort", "retry", "ignore", or a command button's caption for a
// modal form), or with the modal's default answer when none is queued: the
// message box's default button, a modal form's OK or Default button. A modal
// still up after an answer (a form's button that opens another box) takes
// the next answer, or the default one. Live, the loop waits for the user.
//
// Every modal shown is recorded, in the order shown.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/Control.h"
#include "platform/Types.h"

namespace vitrelle::host {

class Application;

enum class ModalKind { kMessageBox, kForm };

struct ModalRecord {
  ModalKind kind = ModalKind::kMessageBox;
  std::string text;    // the message; the form's name for a modal form
  int style = 0;       // message box style
  std::string title;   // the title shown
  std::string answer;  // how it was answered: the queued answer, or "" for the default
  int result = 0;      // the button id chosen (message boxes)
};

// One modal window while it is up.
class ModalSession {
 public:
  virtual ~ModalSession() = default;
  virtual platform::HWND Window() const = 0;
  virtual bool Done() const = 0;
  // The responder's answer; nullopt: the default answer. Raises 5 for an
  // answer the modal cannot take.
  virtual void Answer(const std::optional<std::string>& answer) = 0;
  // Live input for the modal window (client pixels of Window()).
  virtual void HandleMouse(MouseAction action, platform::Point client_px) {}
  virtual void HandleKey(const KeyEvent& e) {}
};

class ModalLoop {
 public:
  explicit ModalLoop(Application& app) : app_(app) {}

  // What runs with a modal shown and painted, just before it is answered
  // (the record holds the answer by then): a queued answer's own hook, and
  // the observer of every answer the responder gives.
  using AnswerHook = std::function<void(const ModalRecord& record, platform::HWND window)>;
  void QueueAnswer(std::string answer, AnswerHook before = {}) {
    answers_.push_back({std::move(answer), std::move(before)});
  }
  bool HasQueuedAnswer() const { return !answers_.empty(); }
  void SetAnswerObserver(AnswerHook observer) { answer_observer_ = std::move(observer); }
  const std::vector<ModalRecord>& Records() const { return records_; }

  // Whether the responder answers (virtual clock) rather than the user.
  bool Headless() const;

  // Records the modal, runs the loop until the session is done, and returns
  // the record's index (the session's result can be stored in it with
  // SetResult).
  size_t Run(ModalSession& session, ModalRecord record);
  void SetResult(size_t record, int result) { records_.at(record).result = result; }

  // The modal sessions up now, innermost last.
  const std::vector<ModalSession*>& Sessions() const { return sessions_; }
  ModalSession* Top() const { return sessions_.empty() ? nullptr : sessions_.back(); }

  // Called while a modal window is up and painted, before it is answered
  // (tests look at the screen there).
  using ShownObserver = std::function<void(const ModalRecord& record, platform::HWND window)>;
  void SetShownObserver(ShownObserver observer) { shown_observer_ = std::move(observer); }

 private:
  Application& app_;
  struct QueuedAnswer {
    std::string answer;
    AnswerHook before;
  };
  std::deque<QueuedAnswer> answers_;
  std::vector<ModalRecord> records_;
  std::vector<ModalSession*> sessions_;
  ShownObserver shown_observer_;
  AnswerHook answer_observer_;
};

}  // namespace vitrelle::host
