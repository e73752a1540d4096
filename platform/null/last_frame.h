// What the null front end read of the last frame it was given, for tests of
// how long the core keeps that frame alive.
#pragma once

#include <vector>

#include "platform/graphics.h"

namespace platform::frontend {

// The pixels, row by row, that Stop found in the canvas last given to
// Present (read there as a real front end may still read it); empty where
// none was given since the last Stop.
const std::vector<TColor>& FrameReadAtStop();

}  // namespace platform::frontend
