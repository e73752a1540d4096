// The controls box's layout: its two columns, the fonts a text is drawn
// with, where the box goes and the size of its text. The box itself is
// played through a real window in tests/e2e.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls.h"
#include "platform/sdl/help_box.h"

namespace {

using platform::THelpLine;
using platform::THelpRun;
using platform::TPoint;

// Tests the layout helpers behind the controls box without opening a window. The text is cut into
// columns, split into runs by font, and the box is then placed and its text size chosen; each step
// is called by itself. Lambdas stand in for the fonts and for the question whether a size fits, so
// the results follow from the inputs written here.
struct ColumnCase {
  const char* what;
  const char* text;
  std::vector<THelpLine> expected;
};

TEST(SplitHelpColumnsTest, LinesUpTheSecondColumn) {
  // Two or more blanks end the first column, and leading blanks give an empty key. A line without
  // columns, even an empty one, has Spans set.
  const ColumnCase cases[] = {
      {"a key and its text", "Enter          title: start\n", {{"Enter", "title: start", false}}},
      {"a continued line",
       "Enter          a\n               b c\n",
       {{"Enter", "a", false}, {"", "b c", false}}},
      {"single spaces stay within a column",
       "0 or keypad 0  back to the title\n",
       {{"0 or keypad 0", "back to the title", false}}},
      {"no columns: the whole line", "Controls\n", {{"", "Controls", true}}},
      {"an empty line stays",
       "a  b\n\nc  d\n",
       {{"a", "b", false}, {"", "", true}, {"c", "d", false}}},
      {"trailing blanks and carriage returns go",
       "Drag   x y  \r\n   z \t\n",
       {{"Drag", "x y", false}, {"", "z", false}}},
      {"the last line needs no newline", "F1  show", {{"F1", "show", false}}},
      {"nothing", "", {}},
  };
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(platform::SplitHelpColumns(c.text), c.expected) << c.what;
  }
}

// Every character but the blanks, in order.
std::string Visible(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') out += c;
  }
  return out;
}

TEST(SplitHelpColumnsTest, TheGamesControlsKeepEveryCharacter) {
  const std::vector<THelpLine> lines = platform::SplitHelpColumns(ControlsText);
  std::string shown;
  std::vector<std::string> keys;
  for (const THelpLine& line : lines) {
    EXPECT_FALSE(line.Spans) << "a line without columns: " << line.Text;
    EXPECT_FALSE(line.Text.empty()) << "a key without text: " << line.Key;
    if (!line.Key.empty()) keys.push_back(line.Key);
    // Key and text are joined in reading order, so the comparison below finds anything lost,
    // doubled or moved, while blanks are free to differ.
    shown += line.Key + line.Text;
  }
  EXPECT_EQ(Visible(shown), Visible(ControlsText));
  // Guards front() here and on lines below, which must not be called on an empty vector.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), "Enter");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "F1"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "0 or keypad 0"), keys.end());
  EXPECT_FALSE(lines.front().Key.empty()) << "the text starts with a continued line";
}

struct RunCase {
  const char* what;
  std::string utf8;
  std::vector<THelpRun> expected;
  // An empty list means the order of questions is not checked for that row.
  std::vector<char32_t> seen;  // what the font choice was asked about
};

TEST(SplitFontRunsTest, SplitsWhereTheFontChanges) {
  // Font 1 for the arrows, 0 for the rest.
  const auto fontFor = [](char32_t c) { return c >= 0x2190 && c <= 0x21FF ? 1 : 0; };
  // In malformed input each byte becomes a U+FFFD of its own and decoding goes on at the next
  // byte: a two-byte fragment gives two marks, and the "b" after a bad byte survives. The runs
  // hold the replaced text, not the original bytes.
  const RunCase cases[] = {
      {"one font", "a 移動 b", {{0, "a 移動 b"}}, {'a', ' ', 0x79FB, 0x52D5, ' ', 'b'}},
      {"arrows from another font",
       "移動 → 出す ↔ x",
       {{0, "移動 "}, {1, "→"}, {0, " 出す "}, {1, "↔"}, {0, " x"}},
       {}},
      {"runs of several", "↔↔a", {{1, "↔↔"}, {0, "a"}}, {0x2194, 0x2194, 'a'}},
      {"nothing", "", {}, {}},
      {"a four-byte character", "\xF0\x9F\x98\x80", {{0, "\xF0\x9F\x98\x80"}}, {0x1F600}},
      {"a byte that starts nothing",
       "a\xFF"
       "b",
       {{0,
         "a\xEF\xBF\xBD"
         "b"}},
       {'a', 0xFFFD, 'b'}},
      {"a cut-off character", "\xE7\xA7", {{0, "\xEF\xBF\xBD\xEF\xBF\xBD"}}, {0xFFFD, 0xFFFD}},
      {"an overlong form", "\xC0\x80", {{0, "\xEF\xBF\xBD\xEF\xBF\xBD"}}, {0xFFFD, 0xFFFD}},
      {"a surrogate",
       "\xED\xA0\x80",
       {{0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
       {0xFFFD, 0xFFFD, 0xFFFD}},
      {"beyond Unicode",
       "\xF4\x90\x80\x80",
       {{0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
       {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const RunCase& c : cases) {
    std::vector<char32_t> seen;
    // The font choice is asked once per character, repeats included, and after replacement.
    const auto runs = platform::SplitFontRuns(c.utf8, [&](char32_t ch) {
      seen.push_back(ch);
      return fontFor(ch);
    });
    EXPECT_EQ(runs, c.expected) << c.what;
    if (!c.seen.empty()) {
      EXPECT_EQ(seen, c.seen) << c.what;
    }
  }
}

struct PlaceCase {
  const char* what;
  SDL_Rect game;
  int width, height, factor;
  // A zero-sized area means none is known, and the box is then centred without limits.
  SDL_Rect area;
  TPoint expected;
};

TEST(PlaceHelpBoxTest, CentredOverTheGameAndWhollyOnTheArea) {
  // The first row centres on the game: 268 + 360 / 2 - 580 / 2 is 158, and 175 + 396 / 2 - 588 / 2
  // is 79. The limits at factor 1 are 8 from the left, right and bottom and 40 from the top, so
  // the third row ends at 1280 - 580 - 8 = 692 and 1024 - 588 - 8 = 428. Where the box is too
  // large, the top left limit wins.
  const PlaceCase cases[] = {
      {"centred where it fits", {268, 175, 360, 396}, 580, 588, 1, {0, 0, 1280, 1024}, {158, 79}},
      {"below the top, title bar included",
       {268, 0, 360, 396},
       580,
       588,
       1,
       {0, 0, 1280, 1024},
       {158, 40}},
      {"in from the bottom right",
       {900, 600, 360, 396},
       580,
       588,
       1,
       {0, 0, 1280, 1024},
       {692, 428}},
      {"below a panel", {268, 30, 360, 396}, 580, 588, 1, {0, 30, 1280, 994}, {158, 70}},
      {"larger than the area: its corner",
       {0, 0, 360, 396},
       580,
       588,
       1,
       {0, 0, 500, 400},
       {8, 40}},
      {"decorations twice as large at factor 2",
       {100, 50, 720, 792},
       1160,
       900,
       2,
       {0, 0, 1280, 1024},
       {16, 80}},
      {"no area known: centred", {0, 0, 360, 396}, 580, 588, 1, {0, 0, 0, 0}, {-110, -96}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(platform::PlaceHelpBox(c.game, c.width, c.height, c.factor, c.area), c.expected)
        << c.what;
  }
}

TEST(ChooseHelpPixelsTest, TheLargestSizeThatFits) {
  const auto always = [](int) { return true; };
  const auto never = [](int) { return false; };
  // The search starts at 15 pixels per factor, with the factor held between 1 and MaxScaleFactor.
  EXPECT_EQ(platform::ChooseHelpPixels(1, always), 15);
  EXPECT_EQ(platform::ChooseHelpPixels(2, always), 30);
  EXPECT_EQ(platform::ChooseHelpPixels(3, always), 45);
  EXPECT_EQ(platform::ChooseHelpPixels(0, always), 15);
  EXPECT_EQ(platform::ChooseHelpPixels(1000, always), 15 * platform::MaxScaleFactor);
  // 9 is the floor, returned even when no size fits.
  EXPECT_EQ(platform::ChooseHelpPixels(1, never), 9);
  EXPECT_EQ(platform::ChooseHelpPixels(3, never), 9);
  // Sizes go down pixel by pixel from 30, not in multiples of 15.
  EXPECT_EQ(platform::ChooseHelpPixels(2, [](int p) { return p <= 23; }), 23);
  EXPECT_EQ(platform::ChooseHelpPixels(1, [](int p) { return p <= 10; }), 10);
  // Asked from the largest down, and no further than it must.
  std::vector<int> asked;
  platform::ChooseHelpPixels(1, [&](int p) {
    asked.push_back(p);
    return p <= 13;
  });
  EXPECT_EQ(asked, (std::vector<int>{15, 14, 13}));
}

}  // namespace
