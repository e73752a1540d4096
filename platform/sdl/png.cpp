#include "platform/sdl/png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

void SavePng(const TCanvas& canvas, const std::string& path) {
  // SDL only reads the pixels; the cast does not let it write them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TColor*>(canvas.Pixels()), canvas.Width(), canvas.Height(), 32, canvas.Width() * 4,
      SDL_PIXELFORMAT_XRGB8888);
  if (!surface) throw EGraphicsError("cannot write " + path + ": " + SDL_GetError());
  const int failed = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (failed != 0) throw EGraphicsError("cannot write " + path + ": " + IMG_GetError());
}

}  // namespace platform
