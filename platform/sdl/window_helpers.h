// What the game's window and the controls box both need of SDL: a renderer
// where a window has no surface of its own, and keeping a framed window on
// the usable area.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <string>

namespace platform {

// One of SDL's renderers for a window without a surface (never SDL's
// software one, which draws into the very surface that is missing), or
// nullptr with what each renderer said added to `errors` ("; name: why").
SDL_Renderer* OpenWindowRenderer(SDL_Window* window, std::string& errors);

// Once the window manager has framed `window`, moves it as little as needed
// for the whole window, frame included, to lie on `area`. Returns false while
// the window is not framed yet (ask again later), true once that is done or
// the window system does not tell.
bool KeepFramedWindowOnArea(SDL_Window* window, const SDL_Rect& area);

}  // namespace platform
