// Draws, without a window, the frame the game shows after a sequence of key
// presses, so that a picture taken from the real window can be compared with
// it. Keys are Windows virtual-key codes in decimal, the codes the window
// hands to the game.
//   tv_render_keys OUT.png|OUT.rgb [CODE...]
//   tv_render_keys OUT.png|OUT.rgb --keys FILE   (codes separated by white
//                                                  space, # starts a comment)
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
#include "view/facts.h"
#include "view/renderer.h"
#include "view/texts.h"

namespace {

std::uint16_t ParseCode(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    throw std::invalid_argument("not a decimal key code: \"" + text + "\"");
  }
  errno = 0;
  const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
  if (errno != 0 || value > 0xFFFF) throw std::invalid_argument("key code out of range: " + text);
  return static_cast<std::uint16_t>(value);
}

std::vector<std::uint16_t> ReadKeyFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::uint16_t> keys;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) keys.push_back(ParseCode(word));
  }
  return keys;
}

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
    std::vector<std::uint16_t> keys;
    if (argc >= 3 && std::string(argv[2]) == "--keys") {
      if (argc != 4) return Usage();
      keys = ReadKeyFile(argv[3]);
    } else {
      for (int i = 2; i < argc; ++i) keys.push_back(ParseCode(argv[i]));
    }

    // The same steps as the window: a zeroed state, the first frame when the
    // window is made, then one key and one whole frame after another. Drawing
    // after every key keeps a frame that wrongly changed the state from
    // going unnoticed.
    game::ZeroGameState();
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    view::THeadlessFrame frame;
    view::DrawScreen();
    for (const std::uint16_t key : keys) {
      game::HandleKey(key);
      view::DrawScreen();
    }

    if (EndsWith(out, ".png")) {
      platform::SavePng(frame.Image2.Canvas(), out);
    } else {
      WriteRgb(frame.Image2.Canvas(), out);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_render_keys: %s\n", e.what());
    return 1;
  }
}
