// The controls box F1 opens: a small window of its own over the game's that
// draws the text with SDL2_ttf in the game's font (SDL's own X11 message box
// cannot draw Japanese and may open partly off the screen).
#pragma once

#include <SDL_video.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/font_lookup.h"
#include "platform/window_rules.h"

namespace platform {

// One line of the text as the box lays it out. The text lines its second
// column up with spaces, which a proportional font does not keep: a line
// that starts with spaces continues the second column, and one that has a
// run of two or more spaces after its first words puts those words in the
// first column and the rest in the second.
struct THelpLine {
  std::string Key;     // the first column ("" on a continued line)
  std::string Text;    // the second column, or the whole line
  bool Spans = false;  // no columns: Text from the left margin
  bool operator==(const THelpLine&) const = default;
};
std::vector<THelpLine> SplitHelpColumns(std::string_view text);

// Pieces of UTF-8 text, each drawn with one font.
struct THelpRun {
  int Font = 0;
  std::string Utf8;
  bool operator==(const THelpRun&) const = default;
};
// Splits `utf8` where fontFor (a character's font) changes; a byte that is
// no UTF-8 becomes U+FFFD.
std::vector<THelpRun> SplitFontRuns(std::string_view utf8,
                                    const std::function<int(char32_t)>& fontFor);

// Where the box's client area goes: centred over the game window's client
// area `game`, then, with room for the decorations the desktop draws around
// it at `factor`, moved as little as needed to lie wholly on `area`.
TPoint PlaceHelpBox(const SDL_Rect& game, int width, int height, int factor, const SDL_Rect& area);

// The em height the text is drawn at: 15 pixels at factor 1, that many
// times more on a dense screen. `fits(pixels)` says whether the box fits the
// screen at that size; the largest size that fits down to 9 pixels is
// taken, and 9 where none does.
int ChooseHelpPixels(int factor, const std::function<bool(int pixels)>& fits);

// What the box needs of the game's window while it is open.
struct THelpHost {
  SDL_Window* Window = nullptr;
  bool Wayland = false;
  int Scale = 1;  // the whole factor the game's frame is shown at
  // Shows the game's last frame again, where its window was uncovered.
  std::function<void()> Repaint;
};

enum class THelpResult {
  NotShown,  // the box could not be made (the font, SDL): show the text another way
  Closed,    // the player closed it
  Quit,      // the player asked to close the game, or to quit, meanwhile
};

// Shows `text` under `title` until the player closes the box (its close
// button, Escape, Enter, F1 or a click), then gives the keyboard back to the
// game's window. Input to the game's window meanwhile is dropped. Where the
// box cannot be made, shows nothing and says why in `why`. Throws
// EPlatformError where the window system stops answering.
THelpResult RunHelpBox(const THelpHost& host, const TFontFile& font, const std::string& title,
                       const std::string& text, std::string& why);

}  // namespace platform
