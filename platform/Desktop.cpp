#include "platform/Desktop.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/Clock.h"
#include "platform/Compositor.h"
#include "platform/GdiObjects.h"
#include "platform/Mail.h"
#include "platform/RegistryStore.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/SystemColors.h"
#include "platform/TextRenderer.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

// The desktops alive on this thread (so that a desktop destroyed out of order
// is never made current again).
thread_local std::vector<Desktop*> g_alive;

// What becomes current when `previous` was current before: itself if it is
// still alive, else the most recent desktop alive.
Desktop* Restore(Desktop* previous) {
  if (!previous) return nullptr;
  if (std::find(g_alive.begin(), g_alive.end(), previous) != g_alive.end()) return previous;
  return g_alive.empty() ? nullptr : g_alive.back();
}

}  // namespace

// Members are destroyed in reverse order: windows (which hand their regions
// back to the GDI table) before the table, the table before the screen.
struct Desktop::Impl {
  Impl(Desktop& desktop, const DesktopOptions& o)
      : screen(o.width, o.height, o.depth, o.dpi),
        gdi(desktop, screen),
        windows(desktop),
        compositor(desktop),
        clock(std::make_unique<VirtualClock>()),
        registry(std::make_unique<RegistryStore>()),
        shell(std::make_unique<DesktopShell>()),
        mail(std::make_unique<DesktopMail>()) {}

  Screen screen;
  SystemColors colors;
  std::unique_ptr<TextRenderer> text;  // made on first use
  GdiObjects gdi;
  WindowSystem windows;
  Compositor compositor;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<RegistryStore> registry;
  std::unique_ptr<ShellService> shell;
  std::unique_ptr<MailService> mail;
  int pictures = 0;
  int fonts = 0;
};

Desktop::Desktop(const DesktopOptions& options) {
  impl_ = std::make_unique<Impl>(*this, options);
  parts_ = {&impl_->screen, &impl_->windows, &impl_->compositor, &impl_->gdi, &impl_->colors};
  previous_ = current_;
  current_ = this;
  g_alive.push_back(this);
  // The screen starts out showing the bare desktop.
  impl_->compositor.Repaint(Region(impl_->screen.Bounds()));
}

Desktop::~Desktop() {
  g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
  if (current_ == this) current_ = Restore(previous_);
}

void Desktop::ThrowNoneCurrent() { throw std::logic_error("no desktop is current on this thread"); }

TextRenderer& Desktop::text() {
  if (!impl_->text) impl_->text = std::make_unique<TextRenderer>(impl_->screen.Dpi());
  return *impl_->text;
}

Clock& Desktop::clock() { return *impl_->clock; }

void Desktop::SetClock(std::unique_ptr<Clock> clock) {
  if (!clock) throw std::invalid_argument("SetClock: null clock");
  impl_->clock = std::move(clock);
}

RegistryStore& Desktop::registry() { return *impl_->registry; }

void Desktop::SetRegistry(std::unique_ptr<RegistryStore> registry) {
  if (!registry) throw std::invalid_argument("SetRegistry: null store");
  impl_->registry = std::move(registry);
}

ShellService& Desktop::shell() { return *impl_->shell; }

void Desktop::SetShell(std::unique_ptr<ShellService> shell) {
  if (!shell) throw std::invalid_argument("SetShell: null service");
  impl_->shell = std::move(shell);
}

MailService& Desktop::mail() { return *impl_->mail; }

void Desktop::SetMail(std::unique_ptr<MailService> mail) {
  if (!mail) throw std::invalid_argument("SetMail: null service");
  impl_->mail = std::move(mail);
}

std::int64_t Desktop::Pump() { return impl_->compositor.Pump(); }

ObjectCounts Desktop::Counts() const {
  ObjectCounts c;
  c.windows = impl_->windows.Count();
  c.dcs = impl_->gdi.DcCount();
  c.bitmaps = impl_->gdi.BitmapCount();
  c.palettes = impl_->gdi.PaletteCount();
  c.regions = impl_->gdi.RegionCount();
  c.pictures = impl_->pictures;
  c.fonts = impl_->fonts;
  c.registry_keys = impl_->registry->OpenHandles();
  return c;
}

void Desktop::CountPicture(int delta) { impl_->pictures += delta; }
void Desktop::CountFont(int delta) { impl_->fonts += delta; }

DesktopScope::DesktopScope(Desktop& desktop) : previous_(Desktop::CurrentOrNull()) {
  Desktop::current_ = &desktop;
}

DesktopScope::~DesktopScope() {
  // A scope on the desktop current already (a paint's) leaves it current: a
  // desktop is never current once destroyed, so there is nothing to check.
  if (Desktop::current_ == previous_) return;
  Desktop::current_ = Restore(previous_);
}

}  // namespace vitrelle::platform
