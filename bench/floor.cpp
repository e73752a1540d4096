// The least program on the game's stack, to measure the game's start-up and
// memory against: an SDL2 window of the game's size, the game's font opened
// through SDL2_ttf, one frame drawn in software and presented the way the
// game presents it (a blit onto the window surface, then its update), then
// idle until the window is closed.
//
//   tv_floor FONT_FILE [FACE_INDEX]   run
//   tv_floor --frame OUT              write the frame it shows (raw 0x00RRGGBB
//                                     words, row by row) and exit
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The game's frame size, from view/facts.h through the build.
constexpr int kWidth = TV_FRAME_WIDTH;
constexpr int kHeight = TV_FRAME_HEIGHT;
constexpr int kFontPixels = 35;

// One fill of the whole drawing surface: what every frame costs at least. The
// colour is not black so that the frame cannot be mistaken for a window the
// program has not drawn into yet.
SDL_Surface* DrawFrame() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!s) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 128, 0));
  return s;
}

int Fail(const char* what) {
  std::fprintf(stderr, "tv_floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

int WriteFrame(const char* path) {
  SDL_Surface* frame = DrawFrame();
  if (!frame) return Fail("cannot make the frame");
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
    for (int x = 0; x < kWidth; ++x) {
      Uint32 p;
      std::memcpy(&p, row + 4 * x, 4);
      const Uint8 bytes[4] = {static_cast<Uint8>(p), static_cast<Uint8>(p >> 8),
                              static_cast<Uint8>(p >> 16), 0};
      std::fwrite(bytes, 1, 4, out);
    }
  }
  SDL_FreeSurface(frame);
  return std::fclose(out) == 0 ? 0 : 1;
}

void Present(SDL_Window* window, SDL_Surface* frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_BlitSurface(frame, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--frame") == 0) return WriteFrame(argv[2]);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tv_floor FONT_FILE [FACE_INDEX] | tv_floor --frame OUT\n");
    return 2;
  }
  // The same software path as the game: no GL, the window's own framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("cannot start SDL's video");
  if (TTF_Init() != 0) return Fail("cannot start SDL_ttf");
  TTF_Font* font =
      TTF_OpenFontIndexDPI(argv[1], kFontPixels, argc == 3 ? std::atol(argv[2]) : 0, 72, 72);
  if (!font) return Fail("cannot open the font");

  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth, kHeight, SDL_WINDOW_HIDDEN);
  if (!window) return Fail("cannot create the window");
  SDL_Surface* frame = DrawFrame();
  if (!frame) return Fail("cannot make the frame");
  SDL_ShowWindow(window);
  Present(window, frame);

  SDL_Event ev;
  while (SDL_WaitEvent(&ev)) {
    if (ev.type == SDL_QUIT) break;
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE) break;
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED)
      Present(window, frame);
  }
  SDL_FreeSurface(frame);
  SDL_DestroyWindow(window);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
