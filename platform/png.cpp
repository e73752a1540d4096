/*
 * Writes a canvas as a PNG through SDL_image; a nonzero result throws EGraphicsError with the path
 * and SDL's reason.
 */
#include "platform/png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

void SavePng(const TCanvas& canvas, const std::string& path) {
  if (IMG_SavePNG(canvas.Surface(), path.c_str()) != 0) {
    throw EGraphicsError("cannot write " + path + ": " + IMG_GetError());
  }
}

}  // namespace platform
