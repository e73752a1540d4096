// The contract between the portable core and a front end.
//
// The core (game/, view/, app/ and the rest of platform/) draws every frame
// into a TCanvas, a plain 0x00RRGGBB pixel buffer, and never touches a window
// system. A front end is one folder under platform/ (sdl/, win32/, web/,
// null/) that implements the functions below over its own facilities and
// includes nothing of the core beyond this header, platform/graphics.h,
// platform/text.h, platform/virtual_keys.h and platform/window_rules.h; CMake
// links exactly one of them into a build. A front end does only this:
//
//   - connect to the window system (Start);
//   - offer the system's own text source for the game's font where it has
//     one (SystemTextSource); the core holds it, or its built-in table;
//   - open the one window: caption, position, client size, a single border
//     that cannot be resized or maximised, an icon given as pixels
//     (OpenWindow);
//   - deliver every key-down, auto-repeat included, as the Windows
//     virtual-key code (platform/virtual_keys.h), through
//     TWindowEvents::KeyDown;
//   - deliver the pointer (mouse, touch, pen) in frame pixels, through
//     TWindowEvents::MouseDown, MouseMove, MouseUp and MouseWheel;
//   - show the frame's pixels at a whole-factor scale (Present);
//   - show a message box (ShowMessage; the core writes standard error);
//   - show the controls (ShowHelp);
//   - run the loop (RunLoop).
//
// Everything happens on one thread. A front end calls the events only from
// inside RunLoop, or (where the system has no blocking loop, as in a web
// page) from its own callbacks after RunLoop has returned false; the core
// makes no assumption beyond "one event at a time". The events never throw:
// the core shows what its handlers throw and goes on. A front end's own
// callbacks that are no event run under Guard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/graphics.h"

namespace platform {

struct TFontDesc;
class TTextSource;

// Failures of the window system (no display, no window), with a reason a
// player can act on.
struct EPlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by Start where the system runs one copy of the game at a time (as
// Windows does) and another copy runs already: Start has brought that
// copy's window to the front, or waited a moment for one that was still
// starting. Nothing has been opened; the program ends at once with exit
// code 0 and no message, since to the player the game has appeared.
struct EAlreadyRunning : std::exception {
  const char* what() const noexcept override { return "another copy of the game runs already"; }
};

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
  TColor Color = clBlack;               // shown before the first frame
  const std::uint32_t* Icon = nullptr;  // 0xAARRGGBB, IconSize by IconSize
  int IconSize = 0;
  // The keys the game takes: a front end whose system has its own use for
  // some of them (a browser scrolls with the arrows) keeps them from it.
  std::span<const std::uint16_t> GameKeys;
};

// The pointer's buttons: the primary one (a finger, a pen's tip), the
// secondary one (a right click, a pen's barrel button, a press-and-hold).
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Where a front end reports a press that the system took away (capture
// lost, the browser's pointercancel): its MouseUp comes at this point, which
// lies outside the frame and so does nothing.
inline constexpr int LostPointer = -1;

// What a front end reports back to the core.
struct TWindowEvents {
  std::function<void(std::uint16_t key, TShiftState shift)> KeyDown;
  // The pointer, in frame pixels: window pixels divided by the whole factor
  // the frame is shown at (FrameCoordinate in platform/window_rules.h), so
  // (0, 0) is the frame's top-left pixel whatever the factor. While a
  // button is down the front end captures the pointer: moves and the
  // release arrive even outside the window, with coordinates outside
  // 0..width-1 and 0..height-1. Only one pointer counts: a second finger is
  // not reported. Moves with no button down may be reported or not.
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> MouseDown;
  std::function<void(TShiftState shift, int x, int y)> MouseMove;
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> MouseUp;
  // `delta` in Windows' wheel units: 120 a notch, positive away from the
  // player; a smooth wheel or a touchpad reports parts of a notch.
  std::function<void(TShiftState shift, int delta, int x, int y)> MouseWheel;
  // The window's picture was lost (uncovered, restored): show it again.
  std::function<void()> Paint;
  // Every event queued so far is handled: the core shows the new frame, once
  // for a burst of keys.
  std::function<void()> Idle;
};

namespace frontend {

// Connects to the window system. `title` is the program's name, for what
// the front end reports on its own from now on (a lost display). Throws
// EPlatformError with a reason a player can act on (no display, no window
// system), or EAlreadyRunning where this copy is not to run.
void Start(const std::string& title);

// A text source that draws with the system's font for `font`: a text over
// an opaque box of the brush colour (see TTextSource in platform/text.h).
// nullptr where the system has none of the font's families, or no fonts
// of its own to offer; the core then draws from its built-in table. Where
// the system is expected to have such a font and has none, the call, or the
// source's first use (the core's Preload), throws saying what to install.
std::unique_ptr<TTextSource> SystemTextSource(const TFontDesc& font);

// Opens the one window, hidden until ShowWindow. Throws EPlatformError.
void OpenWindow(const TWindowDesc& desc, TWindowEvents events);
void ShowWindow();

// Puts the frame on the screen now, scaled by the window's whole factor.
// Throws EPlatformError where the window system cannot show pixels at all.
// The front end may keep reading `frame` (to show it again, or through a
// surface over its pixels) until the next Present or Stop: the core keeps
// that canvas alive and its size unchanged until then.
void Present(const TCanvas& frame);

// Runs until the window is closed and returns true; a front end without a
// blocking loop returns false at once and keeps delivering events.
bool RunLoop();

// A message box over the window where the system can show one. The core has
// written the message on standard error already.
void ShowMessage(const std::string& title, const std::string& text);

// The game's controls, on F1: an information box (not the error box) over
// the window, titled `title`, that shows every character of `text` (plain
// lines, UTF-8), and returns once the player has closed it. A page shows
// its own controls table instead and returns at once. The frame behind is
// left as it is.
void ShowHelp(const std::string& title, const std::string& text);

// Closes the window and disconnects. Safe to call when Start failed.
void Stop();

}  // namespace frontend

// Provided by the core: runs `handler` and shows what it throws the way a
// failing event is shown.
void Guard(const std::function<void()>& handler) noexcept;

}  // namespace platform
