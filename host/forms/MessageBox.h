// The message box: a framed window of the desktop centred on the active form
// (the screen when there is none), with an icon (style 16 critical, 32
// question, 48 exclamation, 64 information), the text, and the buttons of
// the style (0 OK; 1 OK Cancel; 2 Abort Retry Ignore; 3 Yes No Cancel; 4 Yes
// No; 5 Retry Cancel). 256 and 512 make the second and third button the
// default. It runs a modal loop and returns the id of the button chosen.
// The form it covers becomes active again when it closes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/ModalLoop.h"
#include "platform/Font.h"
#include "platform/Types.h"

namespace vitrelle::host {

class Application;

enum MsgBoxResult {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

class MessageBox : public ModalSession {
 public:
  // Shows the box and returns the button id. An empty title is the
  // application's title.
  static int Show(Application& app, const std::string& text, int style, const std::string& title);

  // The buttons of a style, in order, and the default one.
  static std::vector<int> ButtonsOf(int style);
  static int DefaultButtonOf(int style);
  // "ok" -> 1, "Cancel" -> 2, ... (case-insensitive); nullopt for others.
  static std::optional<int> ButtonFromAnswer(const std::string& answer);
  static const char* CaptionOf(int button);

  platform::HWND Window() const override { return hwnd_; }
  bool Done() const override { return result_ != 0; }
  void Answer(const std::optional<std::string>& answer) override;
  void HandleMouse(MouseAction action, platform::Point client_px) override;
  void HandleKey(const KeyEvent& e) override;
  int Result() const { return result_; }

  ~MessageBox() override;

 private:
  MessageBox(Application& app, std::string text, int style, std::string title);
  void Layout();
  void Paint(platform::HDC hdc, const platform::Rect& client);
  void PaintIcon(platform::HDC hdc) const;
  int ButtonAt(platform::Point client_px) const;

  Application& app_;
  std::string text_;
  int style_;
  std::string title_;
  std::vector<int> buttons_;
  std::vector<platform::Rect> button_rects_;
  platform::Rect icon_rect_;
  platform::Point text_at_;
  platform::FontRef font_;
  platform::HWND hwnd_ = 0;
  int focused_button_ = 0;  // index into buttons_
  int pressed_button_ = -1;
  int result_ = 0;
};

}  // namespace vitrelle::host
