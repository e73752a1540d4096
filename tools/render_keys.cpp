// Draws, without a window, the frame the game shows after a sequence of key
// presses and pointer gestures, so that a picture taken from the real window
// can be compared with it. They are fed to the game's own window through the
// null front end, as a real front end delivers them. Keys are Windows
// virtual-key codes in decimal, the codes the window hands to the game.
//   tv_render_keys OUT.png|OUT.rgb [CODE...]
//   tv_render_keys OUT.png|OUT.rgb --keys FILE
// In FILE, # starts a comment; a line of decimal codes (separated by white
// space) is those keys, and a line that starts with a word is one pointer
// event, in frame pixels:
//   down left|right X Y     a button pressed (left: primary)
//   move X Y                the pointer moved
//   up left|right X Y       a button let go
//   wheel DELTA X Y         the wheel turned, 120 a notch away from the player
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

#include "app/main_form.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/frontend.h"
#include "platform/null/window.h"
#include "platform/sdl/png.h"
#include "view/facts.h"
#include "view/renderer.h"
#include "view/texts.h"

namespace {

int ParseInt(const std::string& text, long low, long high, const char* what) {
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
    throw std::invalid_argument(std::string("not a decimal ") + what + ": \"" + text + "\"");
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || value < low || value > high)
    throw std::invalid_argument(std::string(what) + " out of range: " + text);
  return static_cast<int>(value);
}

std::uint16_t ParseCode(const std::string& text) {
  if (!text.empty() && text[0] == '-')
    throw std::invalid_argument("key code out of range: " + text);
  return static_cast<std::uint16_t>(ParseInt(text, 0, 0xFFFF, "key code"));
}

// One key press or pointer event.
struct TEvent {
  enum { Key, Down, Move, Up, Wheel } Kind = Key;
  std::uint16_t Code = 0;
  platform::TMouseButton Button = platform::TMouseButton::mbLeft;
  int Delta = 0, X = 0, Y = 0;
};

// Far outside any frame, and far from overflowing one.
constexpr long MaxCoordinate = 1000000;

TEvent ParsePointer(const std::vector<std::string>& words) {
  TEvent e;
  const std::string& verb = words[0];
  const bool button = verb == "down" || verb == "up";
  const std::size_t want = verb == "move" ? 3 : 4;
  if (!button && verb != "move" && verb != "wheel")
    throw std::invalid_argument("not a key code or a pointer event: \"" + verb + "\"");
  if (words.size() != want)
    throw std::invalid_argument("\"" + verb + "\" takes " + std::to_string(want - 1) + " values");
  std::size_t at = 1;
  if (button) {
    e.Kind = verb == "down" ? TEvent::Down : TEvent::Up;
    if (words[1] == "left") {
      e.Button = platform::TMouseButton::mbLeft;
    } else if (words[1] == "right") {
      e.Button = platform::TMouseButton::mbRight;
    } else {
      throw std::invalid_argument("not a button (left or right): \"" + words[1] + "\"");
    }
    ++at;
  } else if (verb == "wheel") {
    e.Kind = TEvent::Wheel;
    e.Delta = ParseInt(words[at++], -MaxCoordinate, MaxCoordinate, "wheel delta");
  } else {
    e.Kind = TEvent::Move;
  }
  e.X = ParseInt(words[at], -MaxCoordinate, MaxCoordinate, "coordinate");
  e.Y = ParseInt(words[at + 1], -MaxCoordinate, MaxCoordinate, "coordinate");
  return e;
}

std::vector<TEvent> ReadEventFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<TEvent> events;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    try {
      if (words[0].find_first_not_of("0123456789") != std::string::npos) {
        events.push_back(ParsePointer(words));
      } else {
        for (const std::string& word : words)
          events.push_back(TEvent{TEvent::Key, ParseCode(word)});
      }
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return events;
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
    std::vector<TEvent> events;
    if (argc >= 3 && std::string(argv[2]) == "--keys") {
      if (argc != 4) return Usage();
      events = ReadEventFile(argv[3]);
    } else {
      for (int i = 2; i < argc; ++i) events.push_back(TEvent{TEvent::Key, ParseCode(argv[i])});
    }

    // The same steps as the window: a zeroed state, the first frame when the
    // window is made, then each event through the window's own handlers, and
    // the frame shown once the events at hand are handled. The key handler
    // draws after every key, so a frame that wrongly changed the state does
    // not go unnoticed.
    game::ZeroGameState();
    using platform::Application;
    Application->Title = view::GameName;
    Application->Initialize();
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    Application->CreateForm(Form1);
    const platform::TWindowEvents& window = platform::frontend::WindowEvents();
    for (const TEvent& e : events) {
      switch (e.Kind) {
        case TEvent::Key:
          window.KeyDown(e.Code, 0);
          break;
        case TEvent::Down:
          window.MouseDown(e.Button, 0, e.X, e.Y);
          break;
        case TEvent::Move:
          window.MouseMove(0, e.X, e.Y);
          break;
        case TEvent::Up:
          window.MouseUp(e.Button, 0, e.X, e.Y);
          break;
        case TEvent::Wheel:
          window.MouseWheel(0, e.Delta, e.X, e.Y);
          break;
      }
      window.Idle();
    }
    const platform::TCanvas* shown = platform::frontend::ShownFrame();
    if (!shown) throw std::runtime_error("the window showed no frame");
    const platform::TCanvas& frame = *shown;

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
