// How the fuzzer reads bytes as key presses, and the way back (used to write
// the seed corpus from real key sequences). One byte is one key, so every
// mutation of a byte changes exactly one key and the fuzzer reaches deep game
// states with short inputs:
//
//   0x00..0xDF  the game's main keys, b mod 7:
//               0 Enter, 1 Left, 2 Up, 3 Right, 4 Down, 5 Z, 6 X
//   0xE0..0xEF  the aliases and the title keys, (b - 0xE0) mod 4:
//               0 F11 (as Z), 1 F9 (as X), 2 the 0 key, 3 numeric keypad 0
//   0xF0..0xFF  escape: the next two bytes, low byte first, are sent as an
//               arbitrary 16-bit virtual-key code (an escape with fewer than
//               two bytes after it is dropped)
//
// The canonical encoding of a key is the smallest byte that means it:
// Enter 0x00, Left 0x01, Up 0x02, Right 0x03, Down 0x04, Z 0x05, X 0x06, F11
// 0xE0, F9 0xE1, 0 0xE2, keypad 0 0xE3, anything else 0xF0 lo hi.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/game.h"

namespace fuzzkeys {

inline constexpr std::uint16_t kMainKeys[7] = {game::KeyEnter, game::KeyLeft, game::KeyUp,
                                               game::KeyRight, game::KeyDown, game::KeyZ,
                                               game::KeyX};
inline constexpr std::uint16_t kOtherKeys[4] = {game::KeyF11, game::KeyF9, game::Key0,
                                                game::KeyNumpad0};
inline constexpr std::uint8_t kEscape = 0xF0;

// Calls key(code) for every key the bytes stand for, in order.
template <class OnKey>
void ForEachKey(const std::uint8_t* data, std::size_t size, OnKey&& key) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 0xE0) {
      key(kMainKeys[b % 7]);
    } else if (b < kEscape) {
      key(kOtherKeys[(b - 0xE0) % 4]);
    } else if (i + 2 < size) {
      key(static_cast<std::uint16_t>(data[i + 1] | data[i + 2] << 8));
      i += 2;
    } else {
      break;
    }
  }
}

inline std::vector<std::uint16_t> Decode(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint16_t> keys;
  ForEachKey(bytes.data(), bytes.size(), [&](std::uint16_t k) { keys.push_back(k); });
  return keys;
}

inline std::vector<std::uint8_t> Encode(const std::vector<std::uint16_t>& keys) {
  std::vector<std::uint8_t> bytes;
  for (auto k : keys) {
    bool done = false;
    for (std::uint8_t i = 0; i < 7 && !done; ++i)
      if (kMainKeys[i] == k) bytes.push_back(i), done = true;
    for (std::uint8_t i = 0; i < 4 && !done; ++i)
      if (kOtherKeys[i] == k) bytes.push_back(static_cast<std::uint8_t>(0xE0 + i)), done = true;
    if (!done) {
      bytes.push_back(kEscape);
      bytes.push_back(static_cast<std::uint8_t>(k & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(k >> 8));
    }
  }
  return bytes;
}

}  // namespace fuzzkeys
