// The whole factor by which the 360 by 396 frame is shown on screen: 1 at
// 96 pixels per inch, more on denser screens, so the game keeps its size
// while every pixel stays sharp.
#pragma once

namespace platform {

// The density every coordinate of the game is drawn for.
inline constexpr float BaseDpi = 96.0f;

// The client area shown at factor 1.
inline constexpr int FrameWidth = 360;
inline constexpr int FrameHeight = 396;

// Room left for the window frame and title bar around the client area, in
// pixels at factor 1; the desktop draws its decorations at the same scale.
inline constexpr int DecorationWidth = 16;
inline constexpr int DecorationHeight = 48;

// The density the desktop asks for, from the strongest signal present:
// - gdkScale: the GDK_SCALE environment variable, a whole factor the user or
//   desktop chose for every GTK window (taken as that many times 96 dpi);
// - xftDpi: the Xft.dpi X resource, which GNOME, KDE and Xfce set from their
//   scaling settings and which most X11 toolkits honour;
// - displayDpi: what SDL derives from the monitor's physical size.
// nullptr or an unreadable value skips a signal; 0 means no usable signal.
float DesktopDpi(const char* gdkScale, const char* xftDpi, float displayDpi);

// The factor for `dpi` that still fits the usable area. A factor f is taken
// once the density is within a quarter of f times 96 dpi, so 144 dpi (150 %)
// stays at 1 and 168 dpi (175 %) becomes 2. An unknown or invalid dpi (0,
// NaN, negative, infinite) or an unknown usable area gives 1; the result is
// never below 1, however small the screen.
int ChooseScaleFactor(float dpi, int usableWidth, int usableHeight);

// The factor for the given display, from SDL and the desktop's settings.
// Needs SDL's video subsystem; any failure gives 1.
int QueryScaleFactor(int displayIndex);

}  // namespace platform
