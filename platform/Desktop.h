// The desktop: one screen, its windows, the compositor that repaints them, the
// GDI object table, the font machinery, the system colours, the clock, and
// the services: the registry store, the shell and the mail client.
//
// A Desktop is an ordinary object; every test makes its own. It starts out
// showing the bare desktop background, with nothing pending. Pictures and
// fonts made on a desktop must be released before it is destroyed. The platform's
// free functions (GetDC, BitBlt, ShowWindow, ...) act on the *current*
// desktop: constructing a Desktop makes it current on this thread, and
// destroying it restores the one that was current before. DesktopScope makes
// another desktop current for a while.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Types.h"

namespace vitrelle::platform {

class Screen;
class WindowSystem;
class Compositor;
class GdiObjects;
class TextRenderer;
class SystemColors;
class Clock;
class RegistryStore;
class ShellService;
class MailService;

enum class ColorDepth { k8 = 8, k32 = 32 };

// The constructor throws std::invalid_argument for a side outside 1..16384 or
// another resolution than the three below.
struct DesktopOptions {
  int width = 1024;
  int height = 768;
  ColorDepth depth = ColorDepth::k32;
  int dpi = 96;  // 96 (15 twips per pixel), 120 (12) or 144 (10)
};

// Live counts of the objects a control could leak.
struct ObjectCounts {
  int windows = 0;
  int dcs = 0;
  int bitmaps = 0;
  int palettes = 0;
  int regions = 0;
  int pictures = 0;
  int fonts = 0;
  int registry_keys = 0;  // key handles open
  friend bool operator==(const ObjectCounts&, const ObjectCounts&) = default;
};

class Desktop {
 public:
  explicit Desktop(const DesktopOptions& options = {});
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // throws std::logic_error when there is none
  static Desktop& Current() {
    if (!current_) [[unlikely]]
      ThrowNoneCurrent();
    return *current_;
  }
  static Desktop* CurrentOrNull() { return current_; }

  // Read inline: every call into the platform asks for one or more of them.
  Screen& screen() { return *parts_.screen; }
  WindowSystem& windows() { return *parts_.windows; }
  Compositor& compositor() { return *parts_.compositor; }
  GdiObjects& gdi() { return *parts_.gdi; }
  TextRenderer& text();
  SystemColors& colors() { return *parts_.colors; }

  // The clock defaults to a virtual one starting at 0; the live backend
  // installs a real clock.
  Clock& clock();
  void SetClock(std::unique_ptr<Clock> clock);

  // The registry store starts out empty and in memory; the command line
  // installs one on a file (RegistryStore::Open). Handles open on the store
  // replaced become invalid.
  RegistryStore& registry();
  void SetRegistry(std::unique_ptr<RegistryStore> registry);
  // The real services unless replaced (tests put recording stand-ins here).
  ShellService& shell();
  void SetShell(std::unique_ptr<ShellService> shell);
  MailService& mail();
  void SetMail(std::unique_ptr<MailService> mail);

  // Repaints all pending damage; returns the number of pixels repainted.
  // Called from a painter it does nothing and returns 0: damage made while
  // painting waits for the next pump.
  std::int64_t Pump();

  ObjectCounts Counts() const;

  // Pictures and fonts count themselves here while alive.
  void CountPicture(int delta);
  void CountFont(int delta);

 private:
  friend class DesktopScope;
  [[noreturn]] static void ThrowNoneCurrent();

  // The current desktop of this thread (read inline: it is asked for on
  // every call into the platform).
  static inline thread_local Desktop* current_ = nullptr;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  // Where the parts in impl_ live, set as soon as they are made.
  struct Parts {
    Screen* screen = nullptr;
    WindowSystem* windows = nullptr;
    Compositor* compositor = nullptr;
    GdiObjects* gdi = nullptr;
    SystemColors* colors = nullptr;
  };
  Parts parts_;
  Desktop* previous_ = nullptr;
};

class DesktopScope {
 public:
  explicit DesktopScope(Desktop& desktop);
  ~DesktopScope();
  DesktopScope(const DesktopScope&) = delete;
  DesktopScope& operator=(const DesktopScope&) = delete;

 private:
  Desktop* previous_;
};

}  // namespace vitrelle::platform
