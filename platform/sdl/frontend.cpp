// The Linux front end: SDL2 for the window and keys, SDL2_ttf and fontconfig
// for text. Frames reach the screen through the window's own software
// surface. Only where the window system has no such surface (Wayland, and X
// visuals SDL has no pixel format for, as at 30 and 8 bits) do they go
// through one of SDL's renderers, which loads GL.
#include "platform/frontend.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/child_processes.h"
#include "platform/sdl/display_scale.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/help_box.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/ttf_text.h"
#include "platform/sdl/window_helpers.h"
#include "platform/window_rules.h"

namespace platform::frontend {

namespace {

struct TState {
  bool started = false;
  bool wayland = false;
  // For the lost-display message, which no event carries.
  std::string title;
  SDL_Window* window = nullptr;
  // Set only where the window has no surface.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The last frame as SDL sees it, where it is blitted rather than copied.
  SDL_Surface* frameSurface = nullptr;
  int scale = 1;
  // The usable area the window was placed on; the decorations are known
  // only once the window manager has framed it, so the placement is
  // checked again then.
  SDL_Rect area{};
  bool placed = true;
  TWindowEvents events;
  // The frame last presented, to show again while the controls box is open.
  const TCanvas* lastFrame = nullptr;
  std::optional<TPointerInput> pointer;
  // The controls box took the pointer: a press still down ends once the
  // event that opened the box is handled.
  bool pressTaken = false;
  // The game was asked to close while the controls box was open.
  bool quitAsked = false;
  // The game's font, for the controls box.
  std::optional<TFontDesc> gameFont;
  std::optional<TFontFile> helpFont;
};

TState& State() {
  static TState state;
  return state;
}

std::string Driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

// Xlib's own handler prints its message and exits with 1 behind our back;
// this one says what happened in the game's words, ends what the game
// started, and skips a teardown that would only talk to the dead connection.
int OnLostDisplay(Display* display) {
  const std::string& title = State().title.empty() ? std::string("error") : State().title;
  std::fprintf(stderr,
               "%s: lost the connection to the window system (display %s); the game ends.\n",
               title.c_str(), display ? DisplayString(display) : "?");
  std::fflush(stderr);
  SignalChildren(getpid(), SIGTERM);
  std::_Exit(1);
}

// SDL wakes its own wait for events with a message to the window, sent on a
// second connection; one sent just before the window is destroyed can reach
// the server after it. Xlib's own handler would end the game with exit code 1
// for that BadWindow, found when SDL closes the connection; only that error
// is let go, any other goes on to Xlib's handler. Set before SDL starts, as
// SDL puts back at its end the handler it found.
XErrorHandler xlibErrorHandler = nullptr;
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return xlibErrorHandler ? xlibErrorHandler(display, error) : 0;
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

// One of SDL's renderers for a window without a surface, with a texture of
// the frame's size. Returns what each renderer said where none would do.
std::string OpenRenderer(TState& s, int width, int height) {
  std::string errors;
  s.renderer = OpenWindowRenderer(s.window, errors);
  if (!s.renderer) return errors.empty() ? "; no renderer" : errors;
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
  if (!s.texture) {
    errors = std::string("; texture: ") + SDL_GetError();
    SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    return errors;
  }
  // Whole-factor nearest-neighbour scaling keeps the pixels sharp.
  SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
  return {};
}

void CloseWindow(TState& s) {
  s.lastFrame = nullptr;
  s.pointer.reset();
  if (s.frameSurface) SDL_FreeSurface(s.frameSurface);
  s.frameSurface = nullptr;
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
}

// The window's size in pixels, and how SDL is to make it.
struct TWindowSize {
  int Width = 0, Height = 0;
  Uint32 Flags = SDL_WINDOW_HIDDEN;
};

// A Wayland compositor scales every window by its output's whole factor;
// at that many pixels a point the frame stays sharp. Elsewhere the window
// is that many times the size.
TWindowSize SizeAndScale(TState& s, const TWindowDesc& desc, int display) {
  TWindowSize size{desc.ClientWidth, desc.ClientHeight};
  if (s.wayland) {
    size.Flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  } else {
    s.scale = QueryScaleFactor(display, desc.ClientWidth, desc.ClientHeight);
    size.Width *= s.scale;
    size.Height *= s.scale;
  }
  return size;
}

// Where the whole window would not fit, nearer; the frame is not known
// yet (see CheckPlacement).
TPoint Placement(TState& s, const TWindowDesc& desc, const TWindowSize& size, int display) {
  TPoint place{desc.Left, desc.Top};
  s.placed = true;
  if (!s.wayland && SDL_GetDisplayUsableBounds(display, &s.area) == 0) {
    place = PlaceWindow(desc.Left, desc.Top, size.Width, size.Height, s.area.x, s.area.y, s.area.w,
                        s.area.h);
    s.placed = false;
  }
  return place;
}

// The window's own surface, or, where it has none, nullptr and one of
// SDL's renderers; where nothing can draw into the window, it goes again
// and the player is told what display would do.
SDL_Surface* SurfaceOrRenderer(TState& s, const TWindowDesc& desc) {
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (surface) return surface;
  const std::string why = SDL_GetError();
  const std::string errors = OpenRenderer(s, desc.ClientWidth, desc.ClientHeight);
  if (!errors.empty()) {
    const Uint32 format = SDL_GetWindowPixelFormat(s.window);
    const int bits = format == SDL_PIXELFORMAT_UNKNOWN ? 0 : SDL_BITSPERPIXEL(format);
    CloseWindow(s);
    const std::string depth =
        (bits > 0 ? std::to_string(bits) + "-bit colour" : std::string("colour")) + " format";
    throw EPlatformError("cannot show the game on this display: nothing can draw into its " +
                         depth + " (window surface: " + (why.empty() ? "none" : why) + errors +
                         "). Use a display with 16, 24 or 30-bit colour.");
  }
  // On Wayland the renderer's pixels a point are the compositor's factor.
  if (s.wayland) {
    int points = 0, pixels = 0;
    SDL_GetWindowSize(s.window, &points, nullptr);
    SDL_GetRendererOutputSize(s.renderer, &pixels, nullptr);
    s.scale = points > 0 && pixels >= points ? pixels / points : 1;
  }
  return nullptr;
}

void SetIcon(SDL_Window* window, const TWindowDesc& desc) {
  if (!desc.Icon || desc.IconSize <= 0) return;
  // SDL only reads the pixels; the cast does not let it write them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(desc.Icon), desc.IconSize, desc.IconSize, 32, desc.IconSize * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (icon) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

// Paints the form colour before the first frame so nothing else flashes.
// A fill that fails leaves only that colour out: the first frame follows.
void FirstFill(TState& s, SDL_Surface* surface, TColor color) {
  if (surface) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, RedOf(color), GreenOf(color), BlueOf(color)));
  } else {
    SDL_SetRenderDrawColor(s.renderer, RedOf(color), GreenOf(color), BlueOf(color), 255);
    SDL_RenderClear(s.renderer);
  }
}

// Once the window manager has framed the window, a window that sticks out
// of the usable area moves as little as needed, frame included.
void CheckPlacement(TState& s) { s.placed = KeepFramedWindowOnArea(s.window, s.area); }

// Puts `frame` on the screen, scaled by the window's whole factor.
void ShowFrame(TState& s, const TCanvas& frame);

TShiftState HeldModifiers() { return ShiftStateFromSdl(static_cast<Uint16>(SDL_GetModState())); }

}  // namespace

void Start(const std::string& title) {
  // The window surface is a plain framebuffer and no GL stack is loaded,
  // except where the window system has no surface (see OpenWindow).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Keys are read as key-down events only; no text input or IME.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // While a button is down the window keeps the pointer, so a drag let go
  // outside it still ends; a touch screen's first finger comes as the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // A click that brings the window forward counts too, as on Windows and in
  // a browser; SDL's X11 driver would otherwise drop any press that comes
  // within 10 ms of the window getting the focus, and with it its release.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
  XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) xlibErrorHandler = previous;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw EPlatformError(std::string("cannot open a window on this display: ") + SDL_GetError());
  }
  const std::string driver = Driver();
  if (!chosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    throw EPlatformError(std::string("cannot open a window: the display could not be reached (") +
                         (display && *display ? display : wayland) + ")");
  }
  TState& s = State();
  s.title = title;
  // SDL's X11 driver opens its connection through the same Xlib.
  if (driver == "x11") XSetIOErrorHandler(OnLostDisplay);
  s.started = true;
  s.wayland = driver == "wayland";
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
  SDL_EventState(SDL_TEXTEDITING, SDL_DISABLE);
}

std::unique_ptr<TTextSource> SystemTextSource(const TFontDesc& font) {
  // Linux draws with an installed font; where none can draw the texts the
  // player is told what to install, and the built-in table is not used.
  // Whatever name is asked for resolves to the one best face, looked up
  // once, when the source first opens a font.
  State().gameFont = font;
  return std::make_unique<TTtfTextSource>(
      [font, choice = std::optional<TFontFile>()](const TFont&) mutable {
        if (!choice) choice = FindSystemGameFont(font);
        return *choice;
      });
}

void OpenWindow(const TWindowDesc& desc, TWindowEvents events) {
  TState& s = State();
  s.events = std::move(events);
  const int display = 0;
  const TWindowSize size = SizeAndScale(s, desc, display);
  const TPoint place = Placement(s, desc, size, display);
  s.window =
      SDL_CreateWindow(desc.Caption.c_str(), place.X, place.Y, size.Width, size.Height, size.Flags);
  if (!s.window) throw EPlatformError(std::string("cannot create the window: ") + SDL_GetError());
  SDL_Surface* surface = SurfaceOrRenderer(s, desc);
  // Set once the window is final: SDL's GL renderer makes the window anew.
  SetIcon(s.window, desc);
  s.pointer.emplace(SDL_GetWindowID(s.window), s.wayland, s.scale);
  FirstFill(s, surface, desc.Color);
}

SDL_Window* GameWindow() { return State().window; }

void ShowWindow() {
  if (State().window) SDL_ShowWindow(State().window);
}

void Present(const TCanvas& frame) {
  TState& s = State();
  if (!s.window) return;
  s.lastFrame = &frame;
  ShowFrame(s, frame);
}

namespace {

// Every step of showing a frame that SDL refuses ends the same way: the
// game is told it cannot show its frames (see Present).
[[noreturn]] void CannotShowFrame() {
  throw EPlatformError(std::string("cannot show the frame: ") + SDL_GetError());
}

void ShowFrame(TState& s, const TCanvas& frame) {
  if (s.renderer) {
    if (SDL_UpdateTexture(s.texture, nullptr, frame.Pixels(), frame.Width() * 4) != 0 ||
        SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr) != 0) {
      CannotShowFrame();
    }
    SDL_RenderPresent(s.renderer);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface) CannotShowFrame();
  if (s.scale == 1 && surface->format->format == SDL_PIXELFORMAT_XRGB8888 &&
      !SDL_MUSTLOCK(surface)) {
    CopyRows(frame, surface);
  } else {
    // A surface over the frame's pixels, kept while the frame is the same:
    // made anew for every frame, SDL would also rebuild its blit mapping,
    // allocating each time.
    if (!s.frameSurface || s.frameSurface->pixels != frame.Pixels() ||
        s.frameSurface->w != frame.Width() || s.frameSurface->h != frame.Height()) {
      if (s.frameSurface) SDL_FreeSurface(s.frameSurface);
      // SDL only reads the pixels; the cast does not let it write them.
      s.frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<TColor*>(frame.Pixels()), frame.Width(), frame.Height(), 32, frame.Width() * 4,
          SDL_PIXELFORMAT_XRGB8888);
      if (!s.frameSurface) CannotShowFrame();
    }
    SDL_Rect dst{0, 0, frame.Width() * s.scale, frame.Height() * s.scale};
    // Whole-factor nearest-neighbour scaling keeps the pixels sharp. A blit
    // SDL refuses (a surface locked, a pair of formats it cannot convert)
    // would leave the window showing an older frame than the game's.
    const int blitted = s.scale == 1 ? SDL_BlitSurface(s.frameSurface, nullptr, surface, &dst)
                                     : SDL_BlitScaled(s.frameSurface, nullptr, surface, &dst);
    if (blitted != 0) CannotShowFrame();
  }
  // SDL 2.26 refuses the update only for a surface gone stale since it was
  // taken just above (a resize, which cannot come in between: no event is
  // read meanwhile) or where its driver cannot put the pixels on the
  // screen; a minimised or hidden window takes the update as any other. So
  // a refusal does not pass by itself and is reported like the others.
  if (SDL_UpdateWindowSurface(s.window) != 0) CannotShowFrame();
}

}  // namespace

bool RunLoop() {
  TState& s = State();
  if (!s.window) return true;
  const Uint32 mainId = SDL_GetWindowID(s.window);
  SDL_Event ev;
  for (;;) {
    // Sleep until something happens, then take everything that is queued
    // before showing the frame once.
    if (!SDL_WaitEvent(&ev)) {
      throw EPlatformError(std::string("the window system stopped answering: ") + SDL_GetError());
    }
    do {
      switch (ev.type) {
        case SDL_QUIT:
          return true;
        case SDL_WINDOWEVENT:
          if (ev.window.windowID != mainId) break;
          if (ev.window.event == SDL_WINDOWEVENT_CLOSE) return true;
          // Without the focus, or hidden, the window no longer gets the
          // pointer: SDL lets go of its capture (and has none without the
          // focus, where the pointer leaving mid-press is all it reports),
          // and the release may never come.
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
              ev.window.event == SDL_WINDOWEVENT_LEAVE ||
              ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
              ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            if (s.pointer) s.pointer->LosePresses(HeldModifiers(), s.events);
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
          const TShiftState shift = ShiftStateFromSdl(ev.key.keysym.mod);
          if (s.events.KeyDown) s.events.KeyDown(VirtualKeyFromSdl(ev.key.keysym), shift);
          break;
        }
        default:
          // Finger events are left alone: SDL sends the first finger as
          // the mouse too.
          if (s.pointer) s.pointer->Handle(ev, HeldModifiers(), s.events);
          break;
      }
      if (s.pressTaken) {
        s.pressTaken = false;
        if (s.pointer) s.pointer->LosePresses(HeldModifiers(), s.events);
      }
      if (s.quitAsked) {
        s.quitAsked = false;
        return true;
      }
    } while (SDL_PollEvent(&ev));
    if (!s.placed) CheckPlacement(s);
    if (s.events.Idle) s.events.Idle();
  }
}

void ShowMessage(const std::string& title, const std::string& text) {
  TState& s = State();
  if (!s.started) return;  // no display to put a box on
  // SDL shows the box from a process of its own (or zenity) and waits for
  // it; its handlers would turn Ctrl+C or SIGTERM into a quit event nobody
  // reads meanwhile. A signal ends the box and then the game.
  TEndChildrenOnSignal endBoxToo;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), WrapLines(text, 60).c_str(),
                           s.window);
}

void ShowHelp(const std::string& title, const std::string& text) {
  TState& s = State();
  if (!s.started) return;
  // Whatever the box, it takes the pointer from the game's window.
  s.pressTaken = true;
  std::string why = "the game's font is not known";
  if (s.window && s.gameFont) {
    try {
      if (!s.helpFont) s.helpFont = FindSystemGameFont(*s.gameFont);
      THelpHost host{s.window, s.wayland, s.scale, [&s] {
                       if (s.lastFrame) ShowFrame(s, *s.lastFrame);
                     }};
      const THelpResult result = RunHelpBox(host, *s.helpFont, title, text, why);
      if (result == THelpResult::Quit) s.quitAsked = true;
      if (result != THelpResult::NotShown) return;
    } catch (const FontNotFound& e) {
      why = e.what();
    }
  }
  std::fprintf(stderr, "%s: the controls are shown in a plain message box: %s\n", s.title.c_str(),
               why.c_str());
  TEndChildrenOnSignal endBoxToo;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), s.window);
}

void Stop() {
  TState& s = State();
  CloseWindow(s);
  if (s.started) SDL_Quit();
  s.started = false;
}

}  // namespace platform::frontend
