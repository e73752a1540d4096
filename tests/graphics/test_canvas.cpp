// The drawing layer: fills, text boxes, masked tiles, copies, lazy bitmaps.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "view/texts.h"

using namespace platform;

namespace {

void UseTestFonts() { UseFonts(view::GameFont, view::BuiltInTexts()); }

constexpr TColor kBlue = MakeColor(0, 0, 156);

void Clear(TCanvas& c, TColor color) {
  c.Brush.Color = color;
  c.Brush.Style = TBrushStyle::bsSolid;
  c.FillRect(Rect(0, 0, c.Width(), c.Height()));
}

// Every pixel of the rectangle has this colour.
::testing::AssertionResult AllOf(const TCanvas& c, TRect r, TColor color) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (c.Pixel(x, y) != color)
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << std::hex << c.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Canvas, FillRectLeavesTheRightColumnAndBottomRowOut) {
  TCanvas c(20, 20);
  Clear(c, clBlack);
  c.Brush.Color = clYellow;
  c.FillRect(Rect(5, 6, 9, 8));
  EXPECT_TRUE(AllOf(c, Rect(5, 6, 9, 8), clYellow));
  EXPECT_TRUE(AllOf(c, Rect(9, 6, 10, 8), clBlack));  // right column
  EXPECT_TRUE(AllOf(c, Rect(5, 8, 9, 9), clBlack));   // bottom row
  EXPECT_TRUE(AllOf(c, Rect(4, 5, 9, 6), clBlack));
  // Empty, inverted and off-surface rectangles are harmless.
  c.FillRect(Rect(3, 3, 3, 10));
  c.FillRect(Rect(8, 8, 2, 2));
  c.FillRect(Rect(-50, -50, -40, -40));
  c.FillRect(Rect(15, 15, 100, 100));
  EXPECT_TRUE(AllOf(c, Rect(15, 15, 20, 20), clYellow));
  EXPECT_EQ(c.Pixel(3, 3), clBlack);
}

TEST(Canvas, TextOutFillsExactlyItsBoxWithTheBrush) {
  UseTestFonts();
  TCanvas c(200, 80);
  Clear(c, clRed);
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.Font.Size = 26;
  c.Font.Color = clBlack;
  c.Brush.Color = clWhite;
  c.TextOut(10, 20, "移動");
  // The box: from its corner along its top row and its left column.
  TRect box = Rect(0, 0, 0, 0);
  while (c.Pixel(10 + box.Right, 20) != clRed && box.Right < c.Width()) ++box.Right;
  while (c.Pixel(10, 20 + box.Bottom) != clRed && box.Bottom < c.Height()) ++box.Bottom;
  EXPECT_GE(box.Height(), 35);
  EXPECT_LE(box.Height(), 45);
  EXPECT_GE(box.Width(), 60);  // two full-width characters

  int glyph = 0;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const TColor p = c.Pixel(x, y);
      const bool inside = x >= 10 && x < 10 + box.Width() && y >= 20 && y < 20 + box.Height();
      if (!inside) {
        ASSERT_EQ(p, clRed) << "outside the box at " << x << "," << y;
        continue;
      }
      // Inside, only grey shades between the font colour and the brush.
      ASSERT_TRUE(RedOf(p) == GreenOf(p) && GreenOf(p) == BlueOf(p)) << x << "," << y;
      if (p != clWhite) ++glyph;
    }
  }
  EXPECT_GT(glyph, 100) << "the glyphs were not drawn";
}

TEST(Canvas, TextWithoutASourceOrOutsideTheTableIsAClearError) {
  TCanvas c(10, 10);
  c.Font.Name = view::GameFontName;
  c.Font.Size = view::GameFontSize;
  SetTextSource(nullptr);
  EXPECT_THROW(c.TextOut(0, 0, "x"), EGraphicsError);
  UseTestFonts();
  EXPECT_THROW(c.TextOut(0, 0, "not a game text"), EGraphicsError);
  c.Font.Size = 12;
  EXPECT_THROW(c.TextOut(0, 0, view::ClearText), EGraphicsError);
  c.Font.Size = view::GameFontSize;
  EXPECT_NO_THROW(c.TextOut(0, 0, view::ClearText));
}

// Without a system font (the null front end has none) the core draws from
// the built-in table, and only from one that holds every text in the
// font's family and size; a refused table leaves no source behind.
TEST(UseFonts, TakesTheTableOnlyWhenItHoldsEveryText) {
  const TTextTable& full = view::BuiltInTexts();
  ASSERT_FALSE(full.Entries.empty());
  const TTextTable partial{full.Family, full.Points, full.Entries.first(full.Entries.size() - 1)};
  const TTextTable otherSize{full.Family, full.Points + 1, full.Entries};
  const TTextTable otherFamily{"Another Gothic", full.Points, full.Entries};
  TCanvas c(200, 60);
  c.Font.Name = view::GameFontName;
  c.Font.Size = view::GameFontSize;
  for (const TTextTable* refused : {&partial, &otherSize, &otherFamily}) {
    UseTestFonts();
    try {
      UseFonts(view::GameFont, *refused);
      ADD_FAILURE() << "a table that cannot draw every text was taken";
    } catch (const EGraphicsError& e) {
      EXPECT_NE(std::string(e.what()).find(view::GameFont.LanguageName), std::string::npos)
          << e.what();
      if (refused == &partial) {
        EXPECT_NE(std::string(e.what()).find(full.Entries.back().Text), std::string::npos)
            << e.what();
      }
    }
    EXPECT_THROW(c.TextOut(0, 0, view::ClearText), EGraphicsError);
  }
  UseTestFonts();
  EXPECT_NO_THROW(c.TextOut(0, 0, view::ClearText));
}

// A text source that hands back a picture of the wrong size must not make
// the canvas read past it.
TEST(Canvas, AMalformedTextPictureIsRejected) {
  struct Broken : TTextSource {
    void Preload(const TFont&) override {}
    TTextImage Render(const TFont&, std::string_view, TColor) override {
      return TTextImage{40, 40, std::vector<TColor>(10)};
    }
  } broken;
  SetTextSource(&broken);
  TCanvas c(10, 10);
  EXPECT_THROW(c.TextOut(0, 0, "x"), EGraphicsError);
  UseTestFonts();
}

TEST(Canvas, TextWithAClearBrushIsRefusedNotDrawnWithABox) {
  UseTestFonts();
  TCanvas c(200, 60);
  Clear(c, kBlue);
  c.Font.Name = view::GameFontName;
  c.Font.Size = view::GameFontSize;
  c.Brush.Style = TBrushStyle::bsClear;
  EXPECT_THROW(c.TextOut(0, 0, view::ClearText), EGraphicsError);
  EXPECT_TRUE(AllOf(c, Rect(0, 0, 200, 60), kBlue));
}

TEST(Canvas, RepeatedTextIsRenderedOnce) {
  UseTestFonts();
  TCanvas c(200, 60);
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.Font.Size = 26;
  c.TextOut(0, 0, "格納");
  const auto after = TextRenderings();
  for (int i = 0; i < 10; ++i) c.TextOut(i, 0, "格納");
  EXPECT_EQ(TextRenderings(), after);
  c.Font.Color = clRed;  // a new colour is a new rendering
  c.TextOut(0, 0, "格納");
  EXPECT_EQ(TextRenderings(), after + 1);
}

TEST(Canvas, PointsBecomePixelsAtNinetySixDpi) {
  EXPECT_EQ(PointsToPixels(26), 35);
  EXPECT_EQ(PointsToPixels(12), 16);
  EXPECT_EQ(PointsToPixels(9), 12);
}

TEST(ImageList, OpaquePixelsReplaceAndTransparentOnesKeep) {
  // A 4 by 4 picture: opaque ring, transparent middle.
  std::array<std::uint32_t, 16> px{};
  for (int i = 0; i < 16; ++i) {
    const int x = i % 4, y = i / 4;
    const bool ring = x == 0 || y == 0 || x == 3 || y == 3;
    px[static_cast<std::size_t>(i)] = ring ? 0xFFFF0000u : 0x00000000u;
  }
  TImageList<4> list;
  list.Add(px.data());
  ASSERT_EQ(list.Count(), 1);

  TCanvas c(10, 10);
  Clear(c, kBlue);
  list.Draw(c, 3, 2, 0);
  EXPECT_TRUE(AllOf(c, Rect(3, 2, 7, 3), clRed));
  EXPECT_TRUE(AllOf(c, Rect(4, 3, 6, 5), kBlue));  // the hole shows what was there
  EXPECT_TRUE(AllOf(c, Rect(3, 5, 7, 6), clRed));
  EXPECT_EQ(c.Pixel(7, 2), kBlue);
  EXPECT_EQ(c.Pixel(2, 2), kBlue);

  // Indices outside the list and positions off the surface draw nothing/clip.
  list.Draw(c, 0, 0, 1);
  list.Draw(c, 0, 0, -1);
  EXPECT_EQ(c.Pixel(0, 0), kBlue);
  list.Draw(c, 8, 8, 0);
  EXPECT_EQ(c.Pixel(8, 8), clRed);
  EXPECT_EQ(c.Pixel(9, 9), kBlue);
}

TEST(ImageList, ColoursSurviveExactly) {
  // Colours near the internal transparency marker must not be lost.
  const std::uint32_t colours[] = {0xFF000000u, 0xFF010203u, 0xFF0000FFu, 0xFF848484u, 0xFFFFFFFFu};
  TImageList<1> list;
  for (auto c : colours) list.Add(&c);
  TCanvas canvas(5, 1);
  Clear(canvas, clGreen);
  for (int i = 0; i < 5; ++i) list.Draw(canvas, i, 0, i);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(canvas.Pixel(i, 0), colours[i] & 0xFFFFFFu) << i;
}

TEST(Image, BitmapIsMadeAtTheControlSizeOnFirstUse) {
  TImage image(36, 20);
  EXPECT_FALSE(image.HasBitmap());
  TCanvas& c = image.Canvas();
  EXPECT_TRUE(image.HasBitmap());
  EXPECT_EQ(c.Width(), 36);
  EXPECT_EQ(c.Height(), 20);
  EXPECT_EQ(&image.Canvas(), &c);
  int repaints = 0;
  image.OnRepaint = [&] { ++repaints; };
  image.Repaint();
  EXPECT_EQ(repaints, 1);
}

TEST(Canvas, CopyRectCopiesOnlyTheRectangle) {
  TCanvas src(8, 8), dst(8, 8);
  Clear(src, clYellow);
  src.Brush.Color = clRed;
  src.FillRect(Rect(2, 2, 4, 4));
  Clear(dst, clBlack);
  dst.CopyRect(Rect(1, 1, 5, 5), src, Rect(1, 1, 5, 5));
  EXPECT_EQ(dst.Pixel(0, 0), clBlack);
  EXPECT_EQ(dst.Pixel(1, 1), clYellow);
  EXPECT_EQ(dst.Pixel(2, 2), clRed);
  EXPECT_EQ(dst.Pixel(4, 4), clYellow);
  EXPECT_EQ(dst.Pixel(5, 5), clBlack);
}

// The frame's copy is one size to the same size; anything else is a mistake
// the copy must not hide by drawing something.
TEST(Canvas, CopyRectRefusesRectanglesOfTwoSizes) {
  TCanvas src(4, 4), dst(6, 6);
  Clear(src, clRed);
  Clear(dst, clBlack);
  EXPECT_THROW(dst.CopyRect(Rect(0, 0, 6, 6), src, Rect(0, 0, 4, 4)), platform::EGraphicsError);
  EXPECT_THROW(dst.CopyRect(Rect(0, 0, 4, 3), src, Rect(0, 0, 4, 4)), platform::EGraphicsError);
  EXPECT_EQ(dst.Pixel(0, 0), clBlack);
  // Partly outside the source: what lies inside keeps its place.
  dst.CopyRect(Rect(1, 1, 5, 5), src, Rect(-2, -2, 2, 2));
  EXPECT_EQ(dst.Pixel(2, 2), clBlack);
  EXPECT_EQ(dst.Pixel(3, 3), clRed);
  EXPECT_EQ(dst.Pixel(4, 4), clRed);
  EXPECT_EQ(dst.Pixel(5, 5), clBlack);
}

TEST(Canvas, BlitClipsOnEverySide) {
  const TColor block[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  TCanvas c(4, 4);
  Clear(c, clBlack);
  c.Blit(-1, -1, block, 3, 3, 3);  // only 5 6 / 8 9 land
  c.Blit(3, 3, block, 3, 3, 3);    // only 1 lands
  EXPECT_EQ(c.Pixel(0, 0), 5u);
  EXPECT_EQ(c.Pixel(1, 0), 6u);
  EXPECT_EQ(c.Pixel(0, 1), 8u);
  EXPECT_EQ(c.Pixel(1, 1), 9u);
  EXPECT_EQ(c.Pixel(2, 0), clBlack);
  EXPECT_EQ(c.Pixel(3, 3), 1u);
  EXPECT_EQ(c.Pixel(2, 3), clBlack);
}
