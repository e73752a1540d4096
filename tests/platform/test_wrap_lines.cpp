// Message texts are wrapped before they go into a message box.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/window_rules.h"

TEST(WrapLines, BreaksAtSpacesWithinTheWidth) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* wrapped;
  };
  // The width is inclusive: "aaa bbb" is exactly 7 long and stays whole, while "its own lines" is
  // 13 and breaks at 12. A word longer than the width gets a line to itself, uncut.
  const Case cases[] = {
      {"short", 60, "short"},
      {"aaa bbb ccc ddd", 7, "aaa bbb\nccc ddd"},
      {"aaa bbb ccc ddd", 8, "aaa bbb\nccc ddd"},
      {"a verylongwordthatdoesnotfit here", 10, "a\nverylongwordthatdoesnotfit\nhere"},
      {"keeps\nits own lines and wraps them", 12, "keeps\nits own\nlines and\nwraps them"},
      {"", 10, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::WrapLines(c.text, c.width), c.wrapped) << c.text;
}

TEST(WrapLines, KeepsEveryWordOfALongMessage) {
  const std::string message =
      "no installed font can draw the game's Japanese labels; install one with: sudo apt-get "
      "install fonts-ipafont-gothic (or any proportional Japanese Gothic)";
  const std::string wrapped = platform::WrapLines(message, 60);
  std::string rejoined = wrapped;
  // The message has no newline of its own, so the texts match only if each break replaced exactly
  // one space.
  for (char& c : rejoined) c = c == '\n' ? ' ' : c;
  EXPECT_EQ(rejoined, message);
  std::istringstream lines(wrapped);
  // No word here is longer than 60, so the limit can hold for every line.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 60u) << line;
}
