// Draws one hicolor icon at build time: the built-in 32 by 32 icon scaled by
// a whole factor, each source pixel becoming a sharp square, written as PNG.
//   tv_make_icon SIZE OUT.png     (SIZE a multiple of 32)
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "view/tiles.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tv_make_icon: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: tv_make_icon SIZE OUT.png");
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || size < view::IconSize || size % view::IconSize != 0 || size > 4096)
    return Fail(std::string("size must be a whole multiple of 32: ") + argv[1]);
  const int side = static_cast<int>(size);
  const int factor = side / view::IconSize;

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return Fail(std::string("cannot make a surface: ") + SDL_GetError());
  const view::IconPixels& icon = view::IconArgb();
  auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < side; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < side; ++x) row[x] = icon[(y / factor) * view::IconSize + x / factor];
  }
  const int saved = IMG_SavePNG(surface, argv[2]);
  SDL_FreeSurface(surface);
  if (saved != 0) return Fail(std::string("cannot write ") + argv[2] + ": " + IMG_GetError());
  return 0;
}
