// The web front end: the window is a <canvas> on the page, keys come from
// the browser's key-down events, and a frame goes on the canvas with
// putImageData. The browser has no blocking loop, so RunLoop returns at once
// and every event arrives through the callbacks below, which the page's
// listeners (library.js) call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "platform/window_rules.h"

// The page's side, in library.js and (the pointer, the controls on F1)
// pointer.js.
extern "C" {
int tv_web_start();
void tv_web_open(const char* caption, int width, int height, unsigned color,
                 const std::uint32_t* icon, int iconSize, const std::uint16_t* gameKeys,
                 int gameKeyCount);
void tv_web_show();
void tv_web_present(const std::uint32_t* rgba, int width, int height);
double tv_web_pixel_ratio();
int tv_web_room_factor(int width, int height);
double tv_web_usable_width();
double tv_web_usable_height();
void tv_web_set_css_size(double width, double height);
void tv_web_message(const char* text);
void tv_web_pointer_start();
void tv_web_show_controls();
void tv_web_stop();
}

namespace platform {
namespace {

struct TWebWindow {
  bool started = false;
  bool open = false;
  int width = 0, height = 0;
  TWindowEvents events;
  // The frame as canvas bytes (R, G, B, A), kept from frame to frame so a
  // key press allocates nothing. Left uninitialised: every frame fills it.
  std::unique_ptr<std::uint32_t[]> rgba;
  std::size_t rgbaSize = 0;
  // The icon as canvas bytes, alive until the page has drawn it.
  std::vector<std::uint32_t> icon;
};

TWebWindow& Window() {
  static TWebWindow window;
  return window;
}

// 0x00RRGGBB (or 0xAARRGGBB with keepAlpha) into the byte order R, G, B, A
// that ImageData wants; wasm is little-endian, so that is 0xAABBGGRR.
std::uint32_t ToCanvasBytes(std::uint32_t argb, bool keepAlpha) {
  const std::uint32_t alpha = keepAlpha ? (argb & 0xFF000000u) : 0xFF000000u;
  return alpha | ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}

// The largest whole factor of device pixels the page has room for, and the
// CSS size that makes every frame pixel an exact block of that many device
// pixels: in a window 1920 by 1080 device pixels, factor 2, which is 720
// CSS pixels wide at a ratio of 1 and 576 at 1.25.
void Rescale() {
  TWebWindow& w = Window();
  if (!w.open) return;
  double ratio = tv_web_pixel_ratio();
  if (!(ratio > 0.0)) ratio = 1.0;
  // The room beside the keys on the touch layout, within the margins on a
  // desktop. A page with no viewport to measure goes by the screen, as the
  // desktop does.
  int factor = tv_web_room_factor(w.width, w.height);
  if (factor < 1) {
    factor = ChooseScaleFactor(static_cast<float>(BaseDpi * ratio),
                               static_cast<int>(tv_web_usable_width()),
                               static_cast<int>(tv_web_usable_height()), w.width, w.height);
  }
  // Exact, not rounded to what the browser can lay out: the page scales the
  // canvas by this much (library.js).
  tv_web_set_css_size(w.width * factor / ratio, w.height * factor / ratio);
}

// The page's button codes (pointer.js): 0 the primary button, 1 the
// secondary one. Any other code is no button of the game's: false.
bool MouseButton(int code, TMouseButton& button) {
  if (code == 0) {
    button = TMouseButton::mbLeft;
  } else if (code == 1) {
    button = TMouseButton::mbRight;
  } else {
    return false;
  }
  return true;
}

}  // namespace

namespace frontend {

void Start(const std::string&) {
  if (!tv_web_start()) {
    throw EPlatformError("cannot show the game: the page has no drawable <canvas id=\"screen\">");
  }
  Window().started = true;
}

// No font is downloaded: the core draws the texts rendered at build time,
// so the page's frames are the desktop's, pixel for pixel.
std::unique_ptr<TTextSource> SystemTextSource(const TFontDesc&) { return nullptr; }

void OpenWindow(const TWindowDesc& desc, TWindowEvents events) {
  TWebWindow& w = Window();
  if (!w.started) throw EPlatformError("cannot open the window before the page is started");
  w.width = desc.ClientWidth;
  w.height = desc.ClientHeight;
  w.events = std::move(events);
  w.icon.clear();
  if (desc.Icon && desc.IconSize > 0) {
    const std::size_t n = static_cast<std::size_t>(desc.IconSize) * desc.IconSize;
    w.icon.reserve(n);
    for (std::size_t i = 0; i < n; ++i) w.icon.push_back(ToCanvasBytes(desc.Icon[i], true));
  }
  tv_web_open(desc.Caption.c_str(), w.width, w.height, desc.Color,
              w.icon.empty() ? nullptr : w.icon.data(), w.icon.empty() ? 0 : desc.IconSize,
              desc.GameKeys.data(), static_cast<int>(desc.GameKeys.size()));
  w.icon.clear();
  w.icon.shrink_to_fit();
  tv_web_pointer_start();
  w.open = true;
  Rescale();
}

void ShowWindow() {
  if (Window().open) tv_web_show();
}

void Present(const TCanvas& frame) {
  TWebWindow& w = Window();
  if (!w.open) return;
  const std::size_t count =
      static_cast<std::size_t>(frame.Width()) * static_cast<std::size_t>(frame.Height());
  if (w.rgbaSize != count) {
    w.rgba.reset(new std::uint32_t[count]);
    w.rgbaSize = count;
  }
  // Two pixels a step in one 64-bit word: red and blue trade places, alpha
  // is set. This loop is most of a key's cost after the drawing itself.
  const TColor* from = frame.Pixels();
  std::uint32_t* to = w.rgba.get();
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    std::uint64_t two;
    std::memcpy(&two, from + i, sizeof two);
    two = ((two & 0x000000FF000000FFull) << 16) | ((two >> 16) & 0x000000FF000000FFull) |
          (two & 0x0000FF000000FF00ull) | 0xFF000000FF000000ull;
    std::memcpy(to + i, &two, sizeof two);
  }
  for (; i < count; ++i) to[i] = ToCanvasBytes(from[i], false);
  tv_web_present(to, frame.Width(), frame.Height());
}

bool RunLoop() {
  // The page's listeners deliver everything from here on; main returns and
  // the runtime stays alive for them.
  return false;
}

// The core has written the message on standard error, which is the
// console's error log here. The page's box beside the frame has no title
// bar: the text alone.
void ShowMessage(const std::string& /*title*/, const std::string& text) {
  tv_web_message(text.c_str());
}

// The page has the controls table beside the frame already: it is brought
// into view.
void ShowHelp(const std::string& /*title*/, const std::string& /*text*/) { tv_web_show_controls(); }

void Stop() {
  TWebWindow& w = Window();
  if (w.started) tv_web_stop();
  w.open = false;
  w.started = false;
  w.events = TWindowEvents{};
}

}  // namespace frontend
}  // namespace platform

// Called by the page's listeners (library.js), one event at a time.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tv_key(int key, int shift) {
  const auto& events = platform::Window().events;
  if (!platform::Window().open || !events.KeyDown) return;
  events.KeyDown(static_cast<std::uint16_t>(key), static_cast<platform::TShiftState>(shift));
}

// Every key so far is handled: the page calls this once before its next
// paint, so a burst of keys shows one frame.
EMSCRIPTEN_KEEPALIVE void tv_idle() {
  const auto& events = platform::Window().events;
  if (!platform::Window().open || !events.Idle) return;
  events.Idle();
}

// The canvas lost its pixels (the browser dropped its backing store).
EMSCRIPTEN_KEEPALIVE void tv_paint() {
  const auto& events = platform::Window().events;
  if (!platform::Window().open || !events.Paint) return;
  events.Paint();
}

// The device pixel ratio or the screen changed (zoom, another monitor). No
// event covers this, and nothing may unwind into JavaScript.
EMSCRIPTEN_KEEPALIVE void tv_rescale() {
  platform::Guard([] { platform::Rescale(); });
}

// The pointer, in frame pixels (pointer.js), without modifiers.
EMSCRIPTEN_KEEPALIVE void tv_mouse_down(int code, int x, int y) {
  const auto& events = platform::Window().events;
  platform::TMouseButton button;
  if (!platform::Window().open || !events.MouseDown || !platform::MouseButton(code, button)) return;
  events.MouseDown(button, 0, x, y);
}

EMSCRIPTEN_KEEPALIVE void tv_mouse_move(int x, int y) {
  const auto& events = platform::Window().events;
  if (!platform::Window().open || !events.MouseMove) return;
  events.MouseMove(0, x, y);
}

EMSCRIPTEN_KEEPALIVE void tv_mouse_up(int code, int x, int y) {
  const auto& events = platform::Window().events;
  platform::TMouseButton button;
  if (!platform::Window().open || !events.MouseUp || !platform::MouseButton(code, button)) return;
  events.MouseUp(button, 0, x, y);
}

// `delta` in Windows' units, 120 a notch away from the player.
EMSCRIPTEN_KEEPALIVE void tv_mouse_wheel(int delta, int x, int y) {
  const auto& events = platform::Window().events;
  if (!platform::Window().open || !events.MouseWheel) return;
  events.MouseWheel(0, delta, x, y);
}
}
