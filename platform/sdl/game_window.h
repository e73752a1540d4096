// The game's own SDL window, for the front end's tests that put events in
// its queue as SDL would (a touch screen, which Xvfb cannot be).
#pragma once

#include <SDL_video.h>

namespace platform::frontend {

// nullptr before OpenWindow and after Stop.
SDL_Window* GameWindow();

}  // namespace platform::frontend
