/*
 * Helps set up an SDL window: one function opens the first hardware or system renderer that works,
 * the other shifts a framed window onto a given area.
 */
#include "platform/sdl/window_helpers.h"

#include <cstring>

#include "platform/window_rules.h"

namespace platform {

SDL_Renderer* OpenWindowRenderer(SDL_Window* window, std::string& errors) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    // A driver that cannot be described is passed over without a note in `errors`.
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    if (std::strcmp(info.name, "software") == 0) continue;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, i, 0)) return renderer;
    errors += std::string("; ") + info.name + ": " + SDL_GetError();
  }
  return nullptr;
}

bool KeepFramedWindowOnArea(SDL_Window* window, const SDL_Rect& area) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return true;
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return false;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  // SDL's position excludes the frame: a window at (100, 100) with borders left 4 and top 30 has
  // its outer corner at (96, 70).
  const TPoint outer{x - left, y - top};
  const TPoint place = PlaceWindow(outer.X, outer.Y, w + left + right, h + top + bottom, area.x,
                                   area.y, area.w, area.h);
  if (place != outer) SDL_SetWindowPosition(window, place.X + left, place.Y + top);
  return true;
}

}  // namespace platform
