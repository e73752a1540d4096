/*
 * Turns SDL mouse events of one window into press, move, release and wheel calls in frame pixels.
 * Handle checks the window id, then maps the button and the position, and keeps in down_ one bit
 * per press it has taken. Moves and releases pass only while that mask allows them. LosePresses
 * empties the same mask, so a release that arrives afterwards finds its bit clear and is dropped.
 */
#include "platform/sdl/pointer_input.h"

#include <SDL_mouse.h>
#include <SDL_version.h>

#include <cmath>

namespace platform {

// A scale below 1 counts as 1. With scale 3 the factor is 3 on X11 and 1 on Wayland.
int PointerFactor(bool wayland, int scale) { return wayland || scale < 1 ? 1 : scale; }

TPoint PointerToFrame(int x, int y, bool wayland, int scale) {
  const int factor = PointerFactor(wayland, scale);
  return TPoint{FrameCoordinate(x, factor), FrameCoordinate(y, factor)};
}

std::optional<TMouseButton> ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return TMouseButton::mbLeft;
    case SDL_BUTTON_RIGHT:
      return TMouseButton::mbRight;
    default:
      return std::nullopt;
  }
}

float WheelNotches(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
  float notches = wheel.preciseY;
#else
  float notches = static_cast<float>(wheel.y);
#endif
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  return notches;
}

int TWheelDeltas::Add(float notches) {
  // A broken driver's NaN or infinity is no turn, and must not stick.
  if (!std::isfinite(notches)) return 0;
  // Two turns of 0.004 notches are 0.48 units each: the first returns 0 and keeps 0.48, the second
  // makes 0.96, returns 1 and keeps -0.04.
  const double units = remainder_ + static_cast<double>(notches) * 120.0;
  // Far beyond any real turn; keeps the sum an int.
  constexpr double Limit = 120.0 * 1000000;
  // What the limit cuts off is dropped, not carried into the remainder.
  const double bounded = units > Limit ? Limit : (units < -Limit ? -Limit : units);
  const double whole = std::round(bounded);
  remainder_ = bounded - whole;
  return static_cast<int>(whole);
}

TPointerInput::TPointerInput(Uint32 windowId, bool wayland, int scale)
    : window_(windowId), wayland_(wayland), scale_(scale) {}

bool TPointerInput::Handle(const SDL_Event& event, TShiftState shift, const TWindowEvents& events) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.windowID != window_) return false;
      const std::optional<TMouseButton> button = ButtonFromSdl(b.button);
      // The event still counts as this window's, so the caller gets true although nothing is
      // delivered.
      if (!button) return true;
      const TPoint at = PointerToFrame(b.x, b.y, wayland_, scale_);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // The bit changes before the callback, so a handler that asks Pressed() sees the new
        // state.
        down_ |= Bit(*button);
        if (events.MouseDown) events.MouseDown(*button, shift, at.X, at.Y);
      } else if (down_ & Bit(*button)) {
        down_ &= ~Bit(*button);
        if (events.MouseUp) events.MouseUp(*button, shift, at.X, at.Y);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.windowID != window_) return false;
      if (down_ == 0) return true;
      const TPoint at = PointerToFrame(m.x, m.y, wayland_, scale_);
      if (events.MouseMove) events.MouseMove(shift, at.X, at.Y);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = event.wheel;
      if (w.windowID != window_) return false;
      const int delta = wheel_.Add(WheelNotches(w));
      // The fraction stays in wheel_ and counts towards the next event.
      if (delta == 0) return true;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      const int x = w.mouseX, y = w.mouseY;
#else
      int x = 0, y = 0;
      // Before SDL 2.26 a wheel event carries no position, so the current one is asked for.
      SDL_GetMouseState(&x, &y);
#endif
      const TPoint at = PointerToFrame(x, y, wayland_, scale_);
      if (events.MouseWheel) events.MouseWheel(shift, delta, at.X, at.Y);
      return true;
    }
    default:
      return false;
  }
}

void TPointerInput::LosePresses(TShiftState shift, const TWindowEvents& events) {
  for (const TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight}) {
    if (!(down_ & Bit(button))) continue;
    down_ &= ~Bit(button);
    if (events.MouseUp) events.MouseUp(button, shift, LostPointer, LostPointer);
  }
}

}  // namespace platform
