// Draws the README's screenshots without a window: the title, a game in
// progress with a piece in the hand, and the clear screen.
#include <cstdio>
#include <exception>
#include <string>

#include "game/game.h"
#include "platform/frontend.h"
#include "platform/sdl/png.h"
#include "view/renderer.h"
#include "view/texts.h"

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
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    view::THeadlessFrame frame;
    using namespace game;
    ZeroGameState();
    Shot(frame, dir + "/title.png");

    // A game under way: five pieces down, an L in the hand.
    Press({KeyEnter});
    Press({KeyZ, KeyEnter, KeyX, KeyLeft, KeyLeft, KeyUp, KeyUp, KeyEnter});
    Press({KeyZ, KeyEnter, KeyDown, KeyLeft, KeyEnter});
    Press({KeyZ, KeyDown, KeyDown, KeyDown, KeyEnter, KeyX, KeyLeft, KeyUp, KeyUp, KeyEnter});
    Press(
        {KeyZ, KeyDown, KeyDown, KeyDown, KeyEnter, KeyLeft, KeyDown, KeyDown, KeyDown, KeyEnter});
    Press({KeyZ, KeyEnter, KeyX, KeyRight, KeyUp});
    Shot(frame, dir + "/play.png");

    // The clear screen shows nothing but its word, however it was reached.
    Scene = SceneClear;
    Shot(frame, dir + "/clear.png");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshots: %s\n", e.what());
    return 1;
  }
}
