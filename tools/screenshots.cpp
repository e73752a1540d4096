// Draws the README's screenshots without a window: the title, a game in
// progress with a piece in the hand, and the clear screen.
#include <cstdio>
#include <exception>
#include <string>

#include "game/game.h"
#include "platform/png.h"
#include "platform/system_fonts.h"
#include "view/renderer.h"

namespace {

void Press(std::initializer_list<std::uint16_t> keys) {
  for (auto k : keys) game::HandleKey(k);
}

void Shot(view::THeadlessFrame& frame, const std::string& path) {
  view::DrawScreen();
  platform::SavePng(frame.Image2.Canvas(), path);
  std::printf("wrote %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  try {
    platform::UseSystemFonts();
    view::THeadlessFrame frame;
    using namespace game;
    ZeroGameState();
    Shot(frame, dir + "/title.png");

    // A game under way: a few pieces down, an L taken out mirrored and turned.
    Press({KeyEnter});
    Press({KeyZ, KeyEnter, KeyX, KeyLeft, KeyLeft, KeyUp, KeyEnter});  // I, upright, left edge
    Press({KeyZ, KeyEnter, KeyDown, KeyDown, KeyDown, KeyLeft, KeyEnter});  // O, lower left
    Press({KeyZ, KeyDown, KeyDown, KeyEnter, KeyRight, KeyUp, KeyUp, KeyUp, KeyEnter});  // Z
    Press({KeyZ, KeyEnter, KeyX, KeyX, KeyRight});  // L in the hand
    Shot(frame, dir + "/play.png");

    Scene = SceneClear;
    Shot(frame, dir + "/clear.png");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshots: %s\n", e.what());
    return 1;
  }
}
