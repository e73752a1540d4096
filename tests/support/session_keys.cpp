#include "support/session_keys.h"

#include <stdexcept>
#include <string>

#include "game/game.h"

namespace perf {

namespace {

// One solution of the board, piece by piece (Z E takes the next piece out).
constexpr std::string_view kPlaythrough =
    "E"
    "ZELUUXLE"
    "ZELDE"
    "ZXEUUXXXE"
    "ZEUURXRE"
    "ZERXRE"
    "ZELUUXE"
    "ZELDDDE"
    "ZEDDDXXXE"
    "ZXERDXE"
    "ZERDDDXRE";

// A first game the way people try things out before they settle.
constexpr std::string_view kWandering =
    "E"
    "RRDLLLUUR"                        // the bare cursor
    "ZDDUUXXDE"                        // take-out mode: choose, mirror and back, take out
    "LUXRRXXDDE"                       // shift and turn the piece, put it down
    "ZEE"                              // the next piece out, a refused put-down over the first
    "DDDLE"                            // moved clear and put down
    "ZXEUXXRZ"                         // a mirrored take-out sent back to the stock
    "ZZULE"                            // store mode: a placed piece back to its column
    "ZZZRRRRRDDDDDDDDDLLLLLUUUUUUUUU"  // against every wall
    "ZUUUUUDDDDDDXE"                   // round the stock both ways, mirrored, out
    "XXXXLLLLRRRRE"
    "0";

}  // namespace

Keys KeysFromLetters(std::string_view letters) {
  Keys keys;
  keys.reserve(letters.size());
  for (const char c : letters) {
    switch (c) {
      case 'E':
        keys.push_back(game::KeyEnter);
        break;
      case 'L':
        keys.push_back(game::KeyLeft);
        break;
      case 'U':
        keys.push_back(game::KeyUp);
        break;
      case 'R':
        keys.push_back(game::KeyRight);
        break;
      case 'D':
        keys.push_back(game::KeyDown);
        break;
      case 'Z':
        keys.push_back(game::KeyZ);
        break;
      case 'X':
        keys.push_back(game::KeyX);
        break;
      case '0':
        keys.push_back(game::Key0);
        break;
      default:
        throw std::invalid_argument(std::string("no key for the letter ") + c);
    }
  }
  return keys;
}

const Keys& PlaythroughKeys() {
  static const Keys keys = KeysFromLetters(kPlaythrough);
  return keys;
}

const Keys& SessionKeys() {
  static const Keys keys = [] {
    Keys k = KeysFromLetters(kWandering);
    const Keys& play = PlaythroughKeys();
    k.insert(k.end(), play.begin(), play.end());
    k.push_back(game::KeyEnter);
    return k;
  }();
  return keys;
}

}  // namespace perf
