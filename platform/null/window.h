// What the null front end keeps of its window, for the tests and tools that
// play the game without one: the events it was given, to feed keys and
// pointer gestures in as a real front end does, and what it was asked to
// show.
#pragma once

#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/graphics.h"

namespace platform::frontend {

// The pixels, row by row, that Stop found in the canvas last given to
// Present (read there as a real front end may still read it); empty where
// none was given since the last Stop.
const std::vector<TColor>& FrameReadAtStop();

// The events of the window opened last (empty functions before OpenWindow
// and after Stop).
const TWindowEvents& WindowEvents();

// The canvas last given to Present, while it may still be read (until the
// next Present or Stop); nullptr before the first.
const TCanvas* ShownFrame();

// The title and text of the last ShowHelp since Start; both empty if none.
struct THelpShown {
  std::string Title, Text;
};
const THelpShown& HelpShown();

}  // namespace platform::frontend
