#include "platform/forms.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>

#include "platform/display_scale.h"
#include "platform/keymap.h"

namespace platform {

// Deliberately never destroyed (see Terminate).
TApplication* Application = new TApplication;

// ---- TForm ----

TForm::~TForm() {
  if (window_) SDL_DestroyWindow(window_);
}

void TForm::ShowImage(TImage* image) {
  shown_ = image;
  if (image) image->OnRepaint = [this] { Invalidate(); };
}

void TForm::Create() {
  const int display = 0;
  scale_ = QueryScaleFactor(display);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (BorderStyle == TBorderStyle::bsSizeable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(Caption.c_str(), Left, Top, ClientWidth * scale_,
                             ClientHeight * scale_, flags);
  if (!window_) throw EPlatformError(std::string("cannot create the window: ") + SDL_GetError());

  if (IconSize > 0 && IconPixels.size() == static_cast<std::size_t>(IconSize * IconSize)) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        IconPixels.data(), IconSize, IconSize, 32, IconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }

  // Paint the form colour before the first frame so nothing else flashes.
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, RedOf(Color), GreenOf(Color), BlueOf(Color)));
  }
  if (OnCreate) OnCreate(this);
  SDL_ShowWindow(window_);
  Present();
  if (OnShown) OnShown(this);
}

void TForm::Present() {
  dirty_ = false;
  if (!window_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  if (shown_ && shown_->Visible && shown_->HasBitmap()) {
    SDL_Surface* frame = shown_->Canvas().Surface();
    SDL_Rect dst{0, 0, shown_->Width() * scale_, shown_->Height() * scale_};
    if (scale_ == 1 && frame->format->format == surface->format->format &&
        frame->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface)) {
      // Plain row copies: SDL's blit uses non-temporal stores, several times
      // slower for a frame this size.
      CopyWholeSurface(frame, surface, 0, 0);
    } else if (scale_ == 1) {
      SDL_BlitSurface(frame, nullptr, surface, &dst);
    } else {
      // Whole-factor nearest-neighbour scaling keeps the pixels sharp.
      SDL_BlitScaled(frame, nullptr, surface, &dst);
    }
  }
  SDL_UpdateWindowSurface(window_);
}

void TForm::DispatchKeyDown(std::uint16_t key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TForm::DispatchPaint() {
  if (OnPaint) {
    OnPaint(this);
  } else {
    Invalidate();
  }
}

// ---- TApplication ----

void TApplication::Initialize() {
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
  started_ = true;
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
  SDL_EventState(SDL_TEXTEDITING, SDL_DISABLE);
}

void TApplication::Run() {
  if (!mainForm_) return;
  const Uint32 mainId = SDL_GetWindowID(mainForm_->Window());
  running_ = true;
  SDL_Event ev;
  for (;;) {
    // Sleep until something happens, then take everything that is queued
    // before showing the frame once.
    if (!SDL_WaitEvent(&ev)) {
      running_ = false;
      throw EPlatformError(std::string("the window system stopped answering: ") + SDL_GetError());
    }
    do {
      try {
        switch (ev.type) {
          case SDL_QUIT:
            running_ = false;
            return;
          case SDL_WINDOWEVENT:
            if (ev.window.windowID != mainId) break;
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
              running_ = false;
              return;
            }
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
              mainForm_->DispatchPaint();
            }
            break;
          case SDL_KEYDOWN: {
            if (ev.key.windowID != mainId) break;
            const SDL_Keymod mod = static_cast<SDL_Keymod>(ev.key.keysym.mod);
            TShiftState shift = 0;
            if (mod & KMOD_SHIFT) shift |= ssShift;
            if (mod & KMOD_ALT) shift |= ssAlt;
            if (mod & KMOD_CTRL) shift |= ssCtrl;
            mainForm_->DispatchKeyDown(VirtualKeyFromSdl(ev.key.keysym), shift);
            break;
          }
          default:
            break;
        }
      } catch (const std::exception& e) {
        ShowException(e);
      } catch (...) {
        ShowException(std::string("an unexpected error occurred"));
      }
    } while (SDL_PollEvent(&ev));
    if (mainForm_->Dirty()) mainForm_->Present();
  }
}

void TApplication::ShowException(const std::exception& e) { ShowException(std::string(e.what())); }

std::string WrapLines(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0, lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      lineStart = out.size() + 1;
      lastSpace = std::string::npos;
    } else if (c == ' ') {
      lastSpace = out.size();
    }
    out += c;
    if (out.size() - lineStart > width && lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

void TApplication::ShowException(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Title.empty() ? "error" : Title.c_str(), message.c_str());
  std::fflush(stderr);
  if (!started_) return;  // no display to put a box on
  if (!running_) {
    // A failed start-up: SDL's handlers would turn Ctrl+C or SIGTERM into a
    // quit event nobody reads while the box waits, so the signals end the
    // program again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  SDL_Window* parent = mainForm_ ? mainForm_->Window() : nullptr;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title.c_str(), WrapLines(message, 60).c_str(),
                           parent);
}

void TApplication::Terminate() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
  forms_.clear();
  mainForm_ = nullptr;
  if (started_) SDL_Quit();
  started_ = false;
}

}  // namespace platform
