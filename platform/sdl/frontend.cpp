// The Linux front end: SDL2 for the window and keys, SDL2_ttf and fontconfig
// for text. Frames reach the screen through the window's own software
// surface, never through an accelerated renderer.
#include "platform/frontend.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/forms.h"
#include "platform/sdl/display_scale.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/ttf_text.h"

namespace platform::frontend {

namespace {

struct TState {
  bool started = false;
  bool running = false;
  SDL_Window* window = nullptr;
  int scale = 1;
  TWindowEvents events;
};

TState& State() {
  static TState state;
  return state;
}

// Copies a frame onto a surface of the same 32-bit layout as plain rows:
// SDL's blit uses non-temporal stores, several times slower at this size.
void CopyRows(const TCanvas& frame, SDL_Surface* to) {
  const int w = frame.Width() < to->w ? frame.Width() : to->w;
  const int h = frame.Height() < to->h ? frame.Height() : to->h;
  for (int y = 0; y < h; ++y) {
    std::memcpy(static_cast<Uint8*>(to->pixels) + y * to->pitch, frame.Row(y),
                static_cast<std::size_t>(w) * 4);
  }
}

}  // namespace

const char* Name() { return "sdl"; }

void Start() {
  // Software presentation only: no GL stack is loaded, the window surface is
  // a plain framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Keys are read as key-down events only; no text input or IME.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without a display SDL would quietly fall back to an invisible offscreen
  // window; a player gets a clear message instead. SDL_VIDEODRIVER still
  // picks any driver on purpose (benchmarks use the dummy one).
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = requested && *requested;
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* noDisplay =
      "cannot open a window: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set). "
      "Start the game from a graphical desktop session.";
  if (!chosen && (!display || !*display) && (!wayland || !*wayland))
    throw EPlatformError(noDisplay);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw EPlatformError(std::string("cannot open a window on this display: ") + SDL_GetError());
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    throw EPlatformError(std::string("cannot open a window: the display could not be reached (") +
                         (display && *display ? display : wayland) + ")");
  }
  State().started = true;
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
  SDL_EventState(SDL_TEXTEDITING, SDL_DISABLE);
}

void UseFonts(const TFontSpec& font, const TTextTable&) {
  // Linux draws with the installed font; the built-in table is for systems
  // without one.
  TTtfTextSource& source = SystemTextSource(font);
  SetTextSource(&source);
  TFont wanted;
  wanted.Name = font.Family;
  wanted.Size = font.Points;
  source.Preload(wanted);
}

void OpenWindow(const TWindowSpec& spec, TWindowEvents events) {
  TState& s = State();
  s.events = std::move(events);
  const int display = 0;
  s.scale = QueryScaleFactor(display, spec.ClientWidth, spec.ClientHeight);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (spec.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  s.window = SDL_CreateWindow(spec.Caption.c_str(), spec.Left, spec.Top, spec.ClientWidth * s.scale,
                              spec.ClientHeight * s.scale, flags);
  if (!s.window) throw EPlatformError(std::string("cannot create the window: ") + SDL_GetError());

  if (spec.Icon && spec.IconSize > 0) {
    // SDL only reads the pixels; the cast does not let it write them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(spec.Icon), spec.IconSize, spec.IconSize, 32, spec.IconSize * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
      SDL_SetWindowIcon(s.window, icon);
      SDL_FreeSurface(icon);
    }
  }

  // Paint the form colour before the first frame so nothing else flashes.
  if (SDL_Surface* surface = SDL_GetWindowSurface(s.window)) {
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGB(surface->format, RedOf(spec.Color), GreenOf(spec.Color), BlueOf(spec.Color)));
  }
}

void ShowWindow() {
  if (State().window) SDL_ShowWindow(State().window);
}

void Present(const TCanvas& frame) {
  TState& s = State();
  if (!s.window) return;
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface) return;
  if (s.scale == 1 && surface->format->format == SDL_PIXELFORMAT_XRGB8888 &&
      !SDL_MUSTLOCK(surface)) {
    CopyRows(frame, surface);
  } else {
    // SDL only reads the pixels; the cast does not let it write them.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<TColor*>(frame.Pixels()), frame.Width(), frame.Height(), 32, frame.Width() * 4,
        SDL_PIXELFORMAT_XRGB8888);
    if (!from) throw EPlatformError(std::string("cannot show the frame: ") + SDL_GetError());
    SDL_Rect dst{0, 0, frame.Width() * s.scale, frame.Height() * s.scale};
    // Whole-factor nearest-neighbour scaling keeps the pixels sharp.
    if (s.scale == 1) {
      SDL_BlitSurface(from, nullptr, surface, &dst);
    } else {
      SDL_BlitScaled(from, nullptr, surface, &dst);
    }
    SDL_FreeSurface(from);
  }
  SDL_UpdateWindowSurface(s.window);
}

bool RunLoop() {
  TState& s = State();
  if (!s.window) return true;
  const Uint32 mainId = SDL_GetWindowID(s.window);
  s.running = true;
  SDL_Event ev;
  for (;;) {
    // Sleep until something happens, then take everything that is queued
    // before showing the frame once.
    if (!SDL_WaitEvent(&ev)) {
      s.running = false;
      throw EPlatformError(std::string("the window system stopped answering: ") + SDL_GetError());
    }
    do {
      switch (ev.type) {
        case SDL_QUIT:
          s.running = false;
          if (s.events.Close) s.events.Close();
          return true;
        case SDL_WINDOWEVENT:
          if (ev.window.windowID != mainId) break;
          if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
            s.running = false;
            if (s.events.Close) s.events.Close();
            return true;
          }
          if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
              ev.window.event == SDL_WINDOWEVENT_RESTORED ||
              ev.window.event == SDL_WINDOWEVENT_SHOWN ||
              ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (s.events.Paint) s.events.Paint();
          }
          break;
        case SDL_KEYDOWN: {
          if (ev.key.windowID != mainId) break;
          const SDL_Keymod mod = static_cast<SDL_Keymod>(ev.key.keysym.mod);
          TShiftState shift = 0;
          if (mod & KMOD_SHIFT) shift |= ssShift;
          if (mod & KMOD_ALT) shift |= ssAlt;
          if (mod & KMOD_CTRL) shift |= ssCtrl;
          if (s.events.KeyDown) s.events.KeyDown(VirtualKeyFromSdl(ev.key.keysym), shift);
          break;
        }
        default:
          break;
      }
    } while (SDL_PollEvent(&ev));
    if (s.events.Idle) s.events.Idle();
  }
}

void ShowMessage(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  TState& s = State();
  if (!s.started) return;  // no display to put a box on
  if (!s.running) {
    // A failed start-up: SDL's handlers would turn Ctrl+C or SIGTERM into a
    // quit event nobody reads while the box waits, so the signals end the
    // program again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), WrapLines(text, 60).c_str(),
                           s.window);
}

void Stop() {
  TState& s = State();
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  if (s.started) SDL_Quit();
  s.started = false;
}

}  // namespace platform::frontend
