// The density the desktop asks for, read from SDL and X11, and the whole
// factor the frame is shown at on this display.
#pragma once

namespace platform {

// The density the desktop asks for, from the strongest signal present:
// - gdkScale: the GDK_SCALE environment variable, a whole factor the user or
//   desktop chose for every GTK window (taken as that many times 96 dpi);
// - xftDpi: the Xft.dpi X resource, which GNOME, KDE and Xfce set from their
//   scaling settings and which most X11 toolkits honour;
// - displayDpi: what SDL derives from the monitor's physical size.
// nullptr or an unreadable value skips a signal; 0 means no usable signal.
float DesktopDpi(const char* gdkScale, const char* xftDpi, float displayDpi);

// The factor for a client area of clientWidth by clientHeight on the given
// display, from SDL and the desktop's settings. Needs SDL's video
// subsystem; any failure gives 1.
int QueryScaleFactor(int displayIndex, int clientWidth, int clientHeight);

}  // namespace platform
