// What the start-up comparison needs from the game's own code:
//   tv_bench_aux font         the font file the game draws with, then its face
//                             index, one per line (the floor opens the same)
//   tv_bench_aux title OUT    the game's first frame, drawn without a window,
//                             as raw 0x00RRGGBB words row by row
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "game/game.h"
#include "platform/frontend.h"
#include "platform/sdl/font_lookup.h"
#include "view/renderer.h"
#include "view/texts.h"

namespace {

int WriteTitle(const char* path) {
  platform::UseFonts(view::GameFont, view::BuiltInTexts());
  view::THeadlessFrame frame;
  game::ZeroGameState();
  view::DrawScreen();
  const platform::TCanvas& c = frame.Image2.Canvas();
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const std::uint32_t p = c.Pixel(x, y);
      const unsigned char bytes[4] = {static_cast<unsigned char>(p),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p >> 16), 0};
      std::fwrite(bytes, 1, 4, out);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2 && std::strcmp(argv[1], "font") == 0) {
      const platform::TFontFile choice = platform::FindSystemGameFont(view::GameFont);
      std::printf("%s\n%ld\n", choice.Path.c_str(), choice.Index);
      return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "title") == 0) return WriteTitle(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_bench_aux: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: tv_bench_aux font | tv_bench_aux title OUT\n");
  return 2;
}
