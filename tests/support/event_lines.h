// A window's events written down as the lines of an event file
// (tools/events.h): "down left 36 54", "move 40 60", "up right 0 0",
// "wheel -120 10 20", and "key 13" for a key. The tests of the front ends
// compare what a window got with such lines. Header-only: the Windows probe
// is built by the cross compiler, outside the test libraries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/frontend.h"

namespace support {

inline const char* ButtonName(platform::TMouseButton button) {
  switch (button) {
    case platform::TMouseButton::mbLeft:
      return "left";
    case platform::TMouseButton::mbRight:
      return "right";
    case platform::TMouseButton::mbMiddle:
      break;
  }
  return "middle";
}

// Events that hand `write` one line for each key and pointer event. With
// `withShift`, a shift state other than none follows as " shift=N". A
// caller that also acts on a key wraps KeyDown.
inline platform::TWindowEvents EventLines(std::function<void(const std::string&)> write,
                                          bool withShift = false) {
  using platform::TMouseButton, platform::TShiftState;
  const auto at = [withShift](TShiftState shift, int x, int y) {
    // Appended piece by piece: GCC 12 warns, wrongly, of an overlapping copy
    // in `" " + std::to_string(x)`.
    std::string text(1, ' ');
    text += std::to_string(x);
    text += ' ';
    text += std::to_string(y);
    if (withShift && shift != 0) {
      text += " shift=";
      text += std::to_string(shift);
    }
    return text;
  };
  platform::TWindowEvents events;
  events.KeyDown = [write](std::uint16_t key, TShiftState) { write("key " + std::to_string(key)); };
  events.MouseDown = [write, at](TMouseButton b, TShiftState s, int x, int y) {
    write(std::string("down ") + ButtonName(b) + at(s, x, y));
  };
  events.MouseUp = [write, at](TMouseButton b, TShiftState s, int x, int y) {
    write(std::string("up ") + ButtonName(b) + at(s, x, y));
  };
  events.MouseMove = [write, at](TShiftState s, int x, int y) { write("move" + at(s, x, y)); };
  events.MouseWheel = [write, at](TShiftState s, int delta, int x, int y) {
    write("wheel " + std::to_string(delta) + at(s, x, y));
  };
  return events;
}

}  // namespace support
