// Texts on Linux: SDL2_ttf's rendering through fontconfig's face, and the
// built-in table made from it, which must give the very same pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/font_lookup.h"
#include "platform/sdl/ttf_text.h"
#include "platform/text.h"
#include "view/texts.h"

namespace {

using platform::TColor;
using platform::TFont;
using platform::TTextImage;

// The face the table is made from.
platform::TFontFile TableFace() {
  platform::TFontDesc desc = view::GameFont;
  desc.Family = view::TableFontFamily;
  // Without fallbacks the lookup cannot settle for another of the game's fonts, whose pixels would
  // not match the table.
  desc.Fallbacks = {};
  const platform::TFontFile choice = platform::FindSystemGameFont(desc);
  // Fontconfig may answer with a substitute when a family is not installed, so the name is
  // checked. A fatal ASSERT cannot be used in a function that returns a value, so the test goes on
  // after a mismatch.
  EXPECT_EQ(choice.Family, view::TableFontFamily);
  return choice;
}

TFont GameFont(TColor color) {
  TFont font;
  font.Name = view::GameFontName;
  font.Size = view::GameFontSize;
  font.Color = color;
  return font;
}

// The first pixel where two pictures differ, or success.
::testing::AssertionResult SamePicture(const TTextImage& a, const TTextImage& b) {
  // The sizes must agree before the loop, which uses the first picture's size to index both.
  if (a.Width != b.Width || a.Height != b.Height)
    return ::testing::AssertionFailure()
           << a.Width << "x" << a.Height << " against " << b.Width << "x" << b.Height;
  for (int i = 0; i < a.Width * a.Height; ++i) {
    // Pixels lie row by row, so in a picture 10 wide index 23 is reported as (3,2).
    if (a.Pixels[i] != b.Pixels[i])
      return ::testing::AssertionFailure()
             << "pixel (" << i % a.Width << "," << i / a.Width << "): " << std::hex << a.Pixels[i]
             << " against " << b.Pixels[i];
  }
  return ::testing::AssertionSuccess();
}

struct Pair {
  const char* name;
  TColor fg, bg;
};
// The first two pairs swap the same colours, so mixing up text and background would show.
constexpr Pair kPairs[] = {{"white on black", platform::clWhite, platform::clBlack},
                           {"black on white", platform::clBlack, platform::clWhite},
                           {"yellow on green", platform::clYellow, platform::clGreen}};

TEST(BuiltInTexts, EqualTheRuntimeRenderingPixelForPixel) {
  const platform::TFontFile face = TableFace();
  // The finder ignores the font asked for and returns the table's face. It holds a reference, so
  // face has to outlive this source.
  platform::TTtfTextSource runtime([&](const TFont&) { return face; });
  platform::TTableTextSource table(view::BuiltInTexts());
  // Equal counts guard against table entries that the loop below, which walks AllTexts, would not
  // reach.
  ASSERT_EQ(view::BuiltInTexts().Entries.size(), std::size(view::AllTexts));
  for (const char* text : view::AllTexts) {
    for (const Pair& pair : kPairs) {
      const TFont font = GameFont(pair.fg);
      EXPECT_TRUE(
          SamePicture(table.Render(font, text, pair.bg), runtime.Render(font, text, pair.bg)))
          << "\"" << text << "\" " << pair.name;
    }
  }
}

TEST(BuiltInTexts, BoxesAreTheTextsOwnNotTheLineHeight) {
  platform::TTableTextSource table(view::BuiltInTexts());
  const TTextImage credit = table.Render(GameFont(platform::clWhite), view::CreditText, 0);
  const TTextImage label = table.Render(GameFont(platform::clBlack), view::Labels[0], 0xFFFFFF);
  EXPECT_GT(credit.Height, label.Height) << "the credit line has parentheses below the line";
  EXPECT_GE(label.Height, view::GameFontPixels);
}

TEST(TtfTextSource, AMissingFontIsAClearError) {
  // The finder's own error has to come out of Render.
  platform::TTtfTextSource none([](const TFont& f) -> platform::TFontFile {
    throw platform::EGraphicsError("no font for " + f.Name);
  });
  EXPECT_THROW(none.Render(GameFont(0), "x", 0), platform::EGraphicsError);

  // Here the finder succeeds but names a file that is not there, so the source itself must raise
  // the error.
  platform::TTtfTextSource missing([](const TFont&) {
    return platform::TFontFile{"", "does-not-exist.ttf", 0};
  });
  // EXPECT_THROW would not show the message, and the message has to name the file.
  try {
    missing.Render(GameFont(0), "x", 0);
    ADD_FAILURE() << "no error for a missing font file";
  } catch (const platform::EGraphicsError& e) {
    EXPECT_NE(std::string(e.what()).find("does-not-exist.ttf"), std::string::npos) << e.what();
  }
}

}  // namespace
