// The hicolor icons kept in packaging/artwork: each multiple of 32 must be the
// built-in 32 by 32 icon blown up by its whole factor, every source pixel a
// sharp square of the same colour and transparency; each smaller size the
// built-in icon's own drawing at that size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "view/tiles.h"

namespace {

std::string IconPath(int size) {
  return std::string(TILVORNADE_ARTWORK_DIR) + "/icon-" + std::to_string(size) + ".png";
}

// Loads a PNG as 0xAARRGGBB pixels; empty on failure.
struct Argb {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

Argb Load(const std::string& path) {
  Argb result;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return result;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return result;
  result.width = argb->w;
  result.height = argb->h;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * argb->pitch);
    result.pixels.insert(result.pixels.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return result;
}

class IconFile : public ::testing::TestWithParam<int> {};

TEST_P(IconFile, IsTheBuiltInIconScaledByAWholeFactor) {
  const int size = GetParam();
  const Argb png = Load(IconPath(size));
  ASSERT_EQ(png.width, size) << IconPath(size) << ": " << IMG_GetError();
  ASSERT_EQ(png.height, size);

  const int factor = size % view::IconSize == 0 ? size / view::IconSize : 0;
  const view::IconPixels& icon = view::IconArgb();
  const std::vector<std::uint32_t> small =
      factor == 0 ? view::IconArgbAt(size) : std::vector<std::uint32_t>();
  int wrong = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t want = factor == 0 ? small[static_cast<std::size_t>(y) * size + x]
                                             : icon[(y / factor) * view::IconSize + x / factor];
      const std::uint32_t got = png.pixels[static_cast<std::size_t>(y) * size + x];
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << std::hex << got << ", not "
                      << want;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the built-in icon";
}

INSTANTIATE_TEST_SUITE_P(Hicolor, IconFile, ::testing::Values(16, 24, 32, 48, 64, 128, 256),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Size" + std::to_string(info.param);
                         });

}  // namespace
