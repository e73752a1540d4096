// Draws, without a window, the frame the game shows after a sequence of key
// presses and pointer gestures, so that a picture taken from the real window
// can be compared with it. They are fed to the game's own window through the
// null front end, as a real front end delivers them. Keys are Windows
// virtual-key codes in decimal, the codes the window hands to the game.
//   tv_render_keys OUT.png|OUT.rgb [CODE...]
//   tv_render_keys OUT.png|OUT.rgb --keys FILE
// FILE holds keys and pointer events as tools/events.h describes.
// .rgb is the bare 8-bit R, G, B bytes of every pixel, row by row from the
// top left, with no header: the form in which ImageMagick's `rgb:` writes a
// window capture.
//   tv_render_keys --print-facts
// prints the game's facts for scripts, one NAME=VALUE a line: name,
// frame_width, frame_height, window_left, window_top, and keys (the key codes
// the game reacts to, separated by spaces).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/frontend.h"
#include "platform/sdl/png.h"
#include "tools/events.h"
#include "view/facts.h"
#include "view/renderer.h"
#include "view/texts.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void WriteRgb(const platform::TCanvas& canvas, const std::string& path) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height() * 3);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const platform::TColor c = canvas.Pixel(x, y);
      bytes.push_back(platform::RedOf(c));
      bytes.push_back(platform::GreenOf(c));
      bytes.push_back(platform::BlueOf(c));
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

int Usage() {
  std::fprintf(stderr,
               "usage: tv_render_keys OUT.png|OUT.rgb [CODE...]\n"
               "       tv_render_keys OUT.png|OUT.rgb --keys FILE\n"
               "       tv_render_keys --print-facts\n");
  return 2;
}

int PrintFacts() {
  std::printf("name=%s\nframe_width=%d\nframe_height=%d\nwindow_left=%d\nwindow_top=%d\nkeys=",
              view::GameName, view::FrameWidth, view::FrameHeight, view::WindowLeft,
              view::WindowTop);
  const char* separator = "";
  for (const std::uint16_t key : game::GameKeys) {
    std::printf("%s%u", separator, static_cast<unsigned>(key));
    separator = " ";
  }
  std::printf("\n");
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::string(argv[1]) == "--print-facts") return argc == 2 ? PrintFacts() : Usage();
  const std::string out = argv[1];
  if (!EndsWith(out, ".png") && !EndsWith(out, ".rgb")) return Usage();
  try {
    std::vector<tools::TEvent> events;
    if (argc >= 3 && std::string(argv[2]) == "--keys") {
      if (argc != 4) return Usage();
      events = tools::ReadEventFile(argv[3]);
    } else {
      for (int i = 2; i < argc; ++i)
        events.push_back({tools::TEvent::Key, tools::ParseCode(argv[i])});
    }

    // The same steps as the window: a zeroed state, the first frame when the
    // window is made, then each event through the window's own handlers, and
    // the frame shown once the events at hand are handled. The key handler
    // draws after every key, so a frame that wrongly changed the state does
    // not go unnoticed.
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    const platform::TCanvas& frame = tools::PlayEvents(events);

    if (EndsWith(out, ".png")) {
      platform::SavePng(frame, out);
    } else {
      WriteRgb(frame, out);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_render_keys: %s\n", e.what());
    return 1;
  }
}
