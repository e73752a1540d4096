// The contract between the portable core and a front end.
//
// The core (game/, view/, app/ and the rest of platform/) draws every frame
// into a TCanvas, a plain 0x00RRGGBB pixel buffer, and never touches a window
// system. A front end is one folder under platform/ (sdl/, win32/, web/,
// null/) that implements the functions below over its own facilities; CMake
// links exactly one of them into a build. A front end does only this:
//
//   - open the one window: caption, position, client size, fixed border, an
//     icon given as pixels (OpenWindow);
//   - deliver every key-down, auto-repeat included, as the Windows
//     virtual-key code, through TWindowEvents::KeyDown;
//   - show the frame's pixels at a whole-factor scale (Present);
//   - draw a text over an opaque box of the brush colour (its TTextSource,
//     see platform/text.h, installed by UseFonts);
//   - show a message box (ShowMessage);
//   - run the loop (RunLoop).
//
// Everything happens on one thread. A front end calls the events only from
// inside RunLoop, or (where the system has no blocking loop, as in a web
// page) from its own callbacks after RunLoop has returned false; the core
// makes no assumption beyond "one event at a time". Events may throw; the
// core catches what they throw, so a front end never sees a game exception.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphics.h"

namespace platform {

struct TFontDesc;
struct TTextTable;

// Modifier keys held with a key press.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

// What the window is to look like when it opens.
struct TWindowDesc {
  std::string Caption;
  // Wished-for top-left of the whole window, frame included, as a form's
  // Left and Top; the front end keeps it on the screen (PlaceWindow).
  int Left = 0, Top = 0;
  int ClientWidth = 0, ClientHeight = 0;
  bool Resizable = false;               // false: single border, no maximise
  TColor Color = clBlack;               // shown before the first frame
  const std::uint32_t* Icon = nullptr;  // 0xAARRGGBB, IconSize by IconSize
  int IconSize = 0;
};

// What a front end reports back to the core.
struct TWindowEvents {
  std::function<void(std::uint16_t key, TShiftState shift)> KeyDown;
  // The window's picture was lost (uncovered, restored): show it again.
  std::function<void()> Paint;
  // The user closed the window.
  std::function<void()> Close;
  // Every event queued so far is handled: the core shows the new frame, once
  // for a burst of keys.
  std::function<void()> Idle;
};

namespace frontend {

// The name of this front end ("sdl", "win32", "web", "null"), for messages.
const char* Name();

// Connects to the window system. Throws EPlatformError with a reason a
// player can act on (no display, no window system).
void Start();

// Makes the text source the canvas draws with: the system's font for `font`
// where the front end has one, otherwise the built-in `table`. Throws
// EGraphicsError when neither can draw the game's texts.
void UseFonts(const TFontDesc& font, const TTextTable& table);

// Opens the one window, hidden until ShowWindow. Throws EPlatformError.
void OpenWindow(const TWindowDesc& desc, TWindowEvents events);
void ShowWindow();

// Puts the frame on the screen now, scaled by the window's whole factor.
// Throws EPlatformError where the window system cannot show pixels at all.
void Present(const TCanvas& frame);

// Runs until the window is closed and returns true; a front end without a
// blocking loop returns false at once and keeps delivering events.
bool RunLoop();

// A message box over the window where the system can show one; always also
// on standard error where the system has one.
void ShowMessage(const std::string& title, const std::string& text);

// Closes the window and disconnects. Safe to call when Start failed.
void Stop();

}  // namespace frontend
}  // namespace platform
