// The facts about the game that the code, the build, the packaging and the
// test scripts share, each written here once. CMake reads this file
// (cmake/facts.cmake) and scripts ask `tv_render_keys --print-facts`, so each
// fact stays a one-line `inline constexpr` with a literal value. The keys the
// game reacts to are game::GameKeys (game/game.h); what they do is told in
// game/controls.txt.
#pragma once

namespace view {

// The window's caption, the application's title and the title screen's text.
inline constexpr const char* GameName = "Tilvornade";

// The frame, and the window's client area, in pixels.
inline constexpr int FrameWidth = 360;
inline constexpr int FrameHeight = 396;

// Where the window asks to stand on the screen (its outer top-left corner).
inline constexpr int WindowLeft = 268;
inline constexpr int WindowTop = 175;

}  // namespace view
