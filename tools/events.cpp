/*
 * Turns text into a list of events and replays that list through the game's window. ReadEventFile
 * cuts each line into words and passes them to ParseCode for keys or ParsePointer for pointer
 * events, both of which check their numbers with ParseInt. Bad text raises std::invalid_argument,
 * so no partial list is returned. PlayEvents then sends the list, in order, to the handlers of the
 * window it has just opened.
 */
#include "tools/events.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/main_form.h"
#include "game/game.h"
#include "platform/null/window.h"
#include "view/facts.h"

namespace tools {

namespace {

int ParseInt(const std::string& text, long low, long high, const char* what) {
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  // Checked before strtol, which would skip leading blanks, accept a plus sign and stop quietly at
  // trailing junk. An empty text or a lone "-" has no digits and fails here too.
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
    throw std::invalid_argument(std::string("not a decimal ") + what + ": \"" + text + "\"");
  // strtol reports overflow through errno but never clears it, so an old error would otherwise
  // reject a good number.
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || value < low || value > high)
    throw std::invalid_argument(std::string(what) + " out of range: " + text);
  return static_cast<int>(value);
}

// Far outside any frame, and far from overflowing one.
constexpr long MaxCoordinate = 1000000;

TEvent ParsePointer(const std::vector<std::string>& words) {
  TEvent e;
  const std::string& verb = words[0];
  const bool button = verb == "down" || verb == "up";
  // Counts the verb itself: "move X Y" is 3 words, the other verbs have 4.
  const std::size_t want = verb == "move" ? 3 : 4;
  if (!button && verb != "move" && verb != "wheel")
    throw std::invalid_argument("not a key code or a pointer event: \"" + verb + "\"");
  if (words.size() != want)
    throw std::invalid_argument("\"" + verb + "\" takes " + std::to_string(want - 1) + " values");
  // Index of the next unread word. For "down left 10 20" it steps past the button to 2, so X is 10
  // and Y is 20; for "move 10 20" it stays 1.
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

}  // namespace

std::uint16_t ParseCode(const std::string& text) {
  // ParseInt alone would let "-0" through as 0.
  if (!text.empty() && text[0] == '-')
    throw std::invalid_argument("key code out of range: " + text);
  return static_cast<std::uint16_t>(ParseInt(text, 0, 0xFFFF, "key code"));
}

std::vector<TEvent> ReadEventFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<TEvent> events;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    try {
      // The first word alone decides the kind of line: "65 down" is read as keys and fails in
      // ParseCode, while "-5" goes to ParsePointer and is refused as an unknown verb.
      if (words[0].find_first_not_of("0123456789") != std::string::npos) {
        events.push_back(ParsePointer(words));
      } else {
        for (const std::string& word : words)
          events.push_back(TEvent{TEvent::Key, ParseCode(word)});
      }
    } catch (const std::invalid_argument& e) {
      // number also counts blank and comment lines, so it matches what an editor shows.
      throw std::invalid_argument(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return events;
}

const platform::TCanvas& PlayEvents(const std::vector<TEvent>& events) {
  // Must come before CreateForm, since the first frame is drawn from this state.
  game::ZeroGameState();
  using platform::Application;
  Application->Title = view::GameName;
  Application->Initialize();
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
  return *shown;
}

}  // namespace tools
