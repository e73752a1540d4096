// SDL's mouse events as the contract's pointer events, in frame pixels. SDL
// turns the first finger on a touch screen into mouse events of its own
// (which == SDL_TOUCH_MOUSEID); those count, its finger events do not, so a
// tap reaches the game once.
#pragma once

#include <SDL_events.h>

#include <optional>

#include "platform/frontend.h"
#include "platform/window_rules.h"

namespace platform {

// The whole factor between the pointer positions SDL reports and frame
// pixels. On X11 they are window pixels, and the window is `scale` times the
// frame; on Wayland they are the window's points, which are frame pixels
// whatever the output's scale.
int PointerFactor(bool wayland, int scale);

// A position SDL reports for the pointer, as a frame pixel (outside the frame
// where the pointer is outside the window).
TPoint PointerToFrame(int x, int y, bool wayland, int scale);

// The contract's button for SDL's: nothing for the middle and side buttons.
std::optional<TMouseButton> ButtonFromSdl(Uint8 button);

// One wheel event's turn away from the player, in notches: SDL's precise
// value where it has one, turned back where the system reports it flipped
// (natural scrolling).
float WheelNotches(const SDL_MouseWheelEvent& wheel);

// Adds up wheel turns in Windows' units, 120 a notch: a smooth wheel's small
// steps are rounded to whole units as they come and the remainder is kept,
// so that their sum reaches the game whole.
class TWheelDeltas {
 public:
  // The units to report for a turn of `notches` (0: nothing yet).
  int Add(float notches);

 private:
  double remainder_ = 0;
};

// Delivers the pointer input of one window to the contract's events. A
// button's release is delivered only after its press was; moves only while
// a button is down (the core has no use for the others).
class TPointerInput {
 public:
  TPointerInput(Uint32 windowId, bool wayland, int scale);

  // Delivers `event` if it is pointer input for the window; anything else
  // (other windows, finger events, other kinds) is left alone. Returns
  // whether it was the window's pointer input.
  bool Handle(const SDL_Event& event, TShiftState shift, const TWindowEvents& events);

  // The system took the press away (focus lost, a box over the window):
  // each button still down is let go at (LostPointer, LostPointer), and its
  // own release, should it still come, is not delivered.
  void LosePresses(TShiftState shift, const TWindowEvents& events);

  bool Pressed() const { return down_ != 0; }

 private:
  static unsigned Bit(TMouseButton button) { return 1u << static_cast<unsigned>(button); }

  Uint32 window_;
  bool wayland_;
  int scale_;
  unsigned down_ = 0;
  TWheelDeltas wheel_;
};

}  // namespace platform
