// Key presses and pointer events played through the game's own window on
// the null front end, as a real front end delivers them: what the reference
// frames of the real-window tests are drawn from (tv_render_keys, and the
// Wine suite's tv_wine_frames).
//
// An event file: # starts a comment; a line of decimal codes (separated by
// white space) is those keys, and a line that starts with a word is one
// pointer event, in frame pixels:
//   down left|right X Y     a button pressed (left: primary)
//   move X Y                the pointer moved
//   up left|right X Y       a button let go
//   wheel DELTA X Y         the wheel turned, 120 a notch away from the player
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/graphics.h"

namespace tools {

// One key press or pointer event.
struct TEvent {
  enum TKind { Key, Down, Move, Up, Wheel } Kind = Key;
  std::uint16_t Code = 0;
  platform::TMouseButton Button = platform::TMouseButton::mbLeft;
  int Delta = 0, X = 0, Y = 0;
};

// A decimal key code; throws std::invalid_argument.
std::uint16_t ParseCode(const std::string& text);

// Throws std::invalid_argument naming the line that is not understood, or
// std::runtime_error when the file cannot be read.
std::vector<TEvent> ReadEventFile(const std::string& path);

// From a zeroed game state: opens the game's window on the null front end
// (its first frame drawn with the text source in use), hands it every event
// as a front end does, each followed by the window's idle step, and returns
// the canvas it showed last. The window stays open, its frame readable,
// until platform::Application->Terminate().
const platform::TCanvas& PlayEvents(const std::vector<TEvent>& events);

}  // namespace tools
