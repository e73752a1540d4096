// The games played by pointer alone (pointer.steps), read for the tests and
// benchmarks that play them without a window.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace support {

struct TPointerEvent {
  enum TKind { Down, Up, Move, Wheel } Kind = Move;
  bool Secondary = false;  // Down and Up: the right button
  int Delta = 0;           // Wheel
  int X = 0, Y = 0;        // frame pixels
};

struct TPointerStep {
  std::string Label;
  std::vector<TPointerEvent> Events;
};

// Every [SECTION] of pointer.steps with its steps in order. Throws
// std::runtime_error naming the line that is not understood.
std::map<std::string, std::vector<TPointerStep>> ReadPointerSteps(
    const std::string& path = TILVORNADE_POINTER_STEPS);

}  // namespace support
