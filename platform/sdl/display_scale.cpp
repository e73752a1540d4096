#include "platform/sdl/display_scale.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/window_rules.h"

namespace platform {

namespace {

bool IsUsableDpi(double dpi) { return std::isfinite(dpi) && dpi > 0.0; }

}  // namespace

float DesktopDpi(const char* gdkScale, const char* xftDpi, float displayDpi) {
  if (gdkScale) {
    // The leading whole number counts, as in GTK, so "2" and "2.5" both
    // mean 2; anything below 1 is no choice at all.
    long scale = 0;
    const char* end = gdkScale + std::strlen(gdkScale);
    const auto [ptr, ec] = std::from_chars(gdkScale, end, scale);
    if (ec == std::errc() && ptr != gdkScale && scale >= 1) {
      return BaseDpi * static_cast<float>(scale < MaxScaleFactor ? scale : MaxScaleFactor);
    }
  }
  if (xftDpi) {
    double dpi = 0.0;
    const char* end = xftDpi + std::strlen(xftDpi);
    const auto [ptr, ec] = std::from_chars(xftDpi, end, dpi);
    // The leading number counts; trailing text is ignored.
    if (ec == std::errc() && ptr != xftDpi && IsUsableDpi(dpi)) return static_cast<float>(dpi);
  }
  if (IsUsableDpi(displayDpi)) return displayDpi;
  return 0.0f;
}

namespace {

// Xft.dpi as the X server's resource database holds it, or "" when this is
// not X11 or the desktop did not set it. SDL offers no way to read it, so a
// short-lived connection of our own asks, the way Xft itself does.
std::string ReadXftDpi() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return {};
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  const char* value = XGetDefault(display, "Xft", "dpi");
  std::string result = value ? value : "";
  XCloseDisplay(display);
  return result;
}

}  // namespace

int QueryScaleFactor(int displayIndex, int clientWidth, int clientHeight) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) return 1;
  // Fails where the monitor's size is unknown (Xvfb reports 0 mm), which
  // simply leaves that signal out.
  float displayDpi = 0.0f;
  if (SDL_GetDisplayDPI(displayIndex, &displayDpi, nullptr, nullptr) != 0) displayDpi = 0.0f;
  const std::string xftDpi = ReadXftDpi();
  const float dpi =
      DesktopDpi(SDL_getenv("GDK_SCALE"), xftDpi.empty() ? nullptr : xftDpi.c_str(), displayDpi);
  return ChooseScaleFactor(dpi, usable.w, usable.h, clientWidth, clientHeight);
}

}  // namespace platform
