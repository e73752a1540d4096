/*
 * Reads a text script of pointer steps into a map from section name to the steps listed under it.
 * ReadPointerSteps takes the input line by line: a bracketed line sets the section for the lines
 * after it, and a step line is split at its first space into a label and events separated by
 * semicolons. ParseEvent turns each of those events into a value. Its errors are caught per line
 * and thrown again with the path and line number in front.
 */
#include "support/pointer_steps.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace {

TPointerEvent ParseEvent(const std::string& text) {
  std::istringstream words(text);
  std::string verb, button;
  TPointerEvent e;
  words >> verb;
  if (verb == "down" || verb == "up") {
    e.Kind = verb == "down" ? TPointerEvent::Down : TPointerEvent::Up;
    words >> button;
    if (button != "left" && button != "right") throw std::runtime_error("no button: " + text);
    e.Secondary = button == "right";
  } else if (verb == "wheel") {
    e.Kind = TPointerEvent::Wheel;
    words >> e.Delta;
  } else if (verb != "move") {
    throw std::runtime_error("not a pointer event: " + text);
  }
  words >> e.X >> e.Y;
  std::string extra;
  // A missing or malformed number leaves the stream failed, and a word after Y is refused too, so
  // "move 3 4 5" throws.
  if (!words || words >> extra) throw std::runtime_error("not a pointer event: " + text);
  return e;
}

}  // namespace

std::map<std::string, std::vector<TPointerStep>> ReadPointerSteps(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::string, std::vector<TPointerStep>> games;
  std::string line, section;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t space = line.find(' ');
    try {
      if (section.empty() || space == std::string::npos)
        throw std::runtime_error("a step outside a section, or without events");
      TPointerStep step{line.substr(0, space), {}};
      std::istringstream events(line.substr(space + 1));
      for (std::string event; std::getline(events, event, ';');) {
        step.Events.push_back(ParseEvent(event));
      }
      // Reached only when every event of the line has parsed. A section header that comes again
      // adds to the same list, and one without steps gets no entry.
      games[section].push_back(step);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return games;
}

}  // namespace support
