// Frames drawn headless from game states reached by keys, checked pixel by
// pixel at the frame's geometry. Glyph shapes are never compared, only the
// label boxes and that something was written in them.
#include <gtest/gtest.h>

#include <functional>

#include "game/game.h"
#include "platform/frontend.h"
#include "support/game_support.h"
#include "view/renderer.h"
#include "view/texts.h"
#include "view/tiles.h"

using namespace game;
using platform::TCanvas;
using platform::TColor;
using support::Press;

namespace {

constexpr TColor kBlack = platform::clBlack;
constexpr TColor kYellow = platform::clYellow;
constexpr TColor kGreen = platform::clGreen;
constexpr TColor kWhite = platform::clWhite;

TColor TilePixel(int tile, int x, int y) { return view::TileArgb(tile)[y * 36 + x] & 0xFFFFFF; }
bool TileOpaque(int tile, int x, int y) { return (view::TileArgb(tile)[y * 36 + x] >> 24) != 0; }

int CellX(int x) { return 36 * x + 54; }
int CellY(int y) { return 36 * y; }

}  // namespace

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    ZeroGameState();
  }

  const TCanvas& Draw() {
    view::DrawScreen();
    return frame_.Image2.Canvas();
  }

  // The tile at (x, y), its transparent pixels showing `under(dx, dy)`.
  static ::testing::AssertionResult TileAt(const TCanvas& c, int x, int y, int tile,
                                           const std::function<TColor(int, int)>& under) {
    for (int dy = 0; dy < 36; ++dy) {
      for (int dx = 0; dx < 36; ++dx) {
        const TColor want = TileOpaque(tile, dx, dy) ? TilePixel(tile, dx, dy) : under(dx, dy);
        if (c.Pixel(x + dx, y + dy) != want)
          return ::testing::AssertionFailure()
                 << "tile " << tile << " at (" << x << "," << y << "): pixel +" << dx << ",+" << dy
                 << " is " << std::hex << c.Pixel(x + dx, y + dy) << " not " << want;
      }
    }
    return ::testing::AssertionSuccess();
  }
  static ::testing::AssertionResult TileAt(const TCanvas& c, int x, int y, int tile) {
    return TileAt(c, x, y, tile, [](int, int) { return TColor{0xDEAD}; });
  }
  static std::function<TColor(int, int)> OverTile(int tile) {
    return [tile](int dx, int dy) { return TilePixel(tile, dx, dy); };
  }

  static bool All(const TCanvas& c, platform::TRect r, TColor color) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (c.Pixel(x, y) != color) return false;
    return true;
  }

  // The text exactly where TextOut puts it: every pixel of its box equals the
  // same text drawn alone on a scratch canvas, and the pixels just outside
  // the box (left, above, right) are `around`. The font is whatever the
  // system provides, so no glyph shape is assumed.
  // `text` drawn alone at (0, 0) of `scratch`, over a colour the game never
  // uses, and the box it covered: its advance width by its line height.
  static platform::TRect DrawAlone(TCanvas& scratch, const char* text, TColor ink, TColor paper) {
    constexpr TColor unused = platform::MakeColor(1, 2, 3);
    scratch.Font.Name = view::GameFontName;
    scratch.Font.Size = view::GameFontSize;
    scratch.Font.Color = ink;
    scratch.Brush.Color = unused;
    scratch.FillRect(platform::Rect(0, 0, scratch.Width(), scratch.Height()));
    scratch.Brush.Color = paper;
    scratch.TextOut(0, 0, text);
    int width = 0, height = 0;
    while (width < scratch.Width() && scratch.Pixel(width, 0) != unused) ++width;
    while (height < scratch.Height() && scratch.Pixel(0, height) != unused) ++height;
    return platform::Rect(0, 0, width, height);
  }

  static void ExpectText(const TCanvas& c, int x, int y, const char* text, TColor ink, TColor paper,
                         TColor around) {
    TCanvas scratch(view::FrameWidth, 60);
    const platform::TRect box = DrawAlone(scratch, text, ink, paper);
    ASSERT_GT(box.Width(), 0) << text;
    int inked = 0;
    for (int dy = 0; dy < box.Height(); ++dy) {
      for (int dx = 0; dx < box.Width(); ++dx) {
        ASSERT_EQ(c.Pixel(x + dx, y + dy), scratch.Pixel(dx, dy))
            << text << " at +" << dx << ",+" << dy;
        inked += scratch.Pixel(dx, dy) != paper;
      }
      if (x > 0) {
        ASSERT_EQ(c.Pixel(x - 1, y + dy), around) << text << " left of the box";
      }
      if (x + box.Width() < view::FrameWidth) {
        ASSERT_EQ(c.Pixel(x + box.Width(), y + dy), around) << text << " right of the box";
      }
    }
    for (int dx = 0; dx < box.Width(); ++dx) {
      ASSERT_EQ(c.Pixel(x + dx, y - 1), around) << text << " above the box";
    }
    EXPECT_GT(inked, 50) << text << " has no glyphs";
  }

  // A mode or mirror label: black on white at (x, 360) over the black frame.
  static void ExpectLabel(const TCanvas& c, int x, const char* text) {
    ExpectText(c, x, 360, text, kBlack, kWhite, kBlack);
  }

  view::THeadlessFrame frame_;
};

TEST_F(FrameTest, NewGame) {
  HandleKey(KeyEnter);
  const TCanvas& c = Draw();
  // Black background, a 6-pixel green frame around the playing area.
  EXPECT_EQ(c.Pixel(0, 0), kBlack);
  EXPECT_EQ(c.Pixel(83, 29), kBlack);
  EXPECT_TRUE(All(c, platform::Rect(84, 30, 276, 36), kGreen));
  EXPECT_TRUE(All(c, platform::Rect(84, 324, 276, 330), kGreen));
  EXPECT_TRUE(All(c, platform::Rect(84, 36, 90, 324), kGreen));
  EXPECT_TRUE(All(c, platform::Rect(270, 36, 276, 324), kGreen));
  EXPECT_TRUE(All(c, platform::Rect(84, 330, 276, 331), kBlack)) << "row below the frame";
  EXPECT_TRUE(All(c, platform::Rect(276, 30, 277, 330), kBlack)) << "column right of the frame";
  EXPECT_TRUE(All(c, platform::Rect(84, 29, 276, 30), kBlack)) << "row above the frame";
  EXPECT_TRUE(All(c, platform::Rect(83, 30, 84, 330), kBlack)) << "column left of the frame";
  // Forty empty cells, the move cursor on (3, 4).
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 5; ++x) {
      if (x != 3 || y != 4) {
        EXPECT_TRUE(TileAt(c, CellX(x), CellY(y), view::TileEmpty)) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(TileAt(c, 162, 144, view::TileMoveCursor, OverTile(view::TileEmpty)));
  // All ten stock pictures.
  for (int n = 0; n < 5; ++n) {
    EXPECT_TRUE(TileAt(c, 18, 63 * n + 36, n + 1));
    EXPECT_TRUE(TileAt(c, 306, 63 * n + 36, n + 1));
    EXPECT_TRUE(All(c, platform::Rect(18, 63 * n + 72, 54, 63 * n + 99), kBlack));
  }
  ExpectLabel(c, 0, "移動");
  ExpectLabel(c, 290, "回転");
}

TEST_F(FrameTest, PieceInTheHand) {
  Press({KeyEnter, KeyZ, KeyEnter});  // the I, row 4, columns 2..5
  const TCanvas& c = Draw();
  const int py = CellY(4);
  for (int x = 2; x <= 5; ++x) {
    const int px = CellX(x);
    // Hand cells are orange; black bars only where the neighbour is not hand.
    auto under = [&](int dx, int dy) -> TColor {
      const bool bar = dy < 3 || dy >= 33 || (x == 2 && dx < 3) || (x == 5 && dx >= 33);
      return bar ? kBlack : TilePixel(view::TileHand, dx, dy);
    };
    if (x == 3) {
      EXPECT_TRUE(TileAt(c, px, py, view::TileHoldCursor, under));
    } else {
      for (int dy = 0; dy < 36; ++dy) {
        for (int dx = 0; dx < 36; ++dx) ASSERT_EQ(c.Pixel(px + dx, py + dy), under(dx, dy));
      }
    }
  }
  EXPECT_TRUE(All(c, platform::Rect(18, 36, 54, 72), kBlack)) << "piece 1's slot must be black";
  EXPECT_TRUE(TileAt(c, 306, 36, view::TileStockI)) << "piece 6 still waits";
  ExpectLabel(c, 0, "戻す");
}

TEST_F(FrameTest, PlacedPiecesAreOutlinedEvenAgainstTheirTwin) {
  // Pieces 1 and 6 (both I) upright side by side in columns 1 and 2.
  Press({KeyEnter, KeyZ, KeyEnter, KeyX, KeyLeft, KeyLeft, KeyEnter});
  Press({KeyZ, KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter, KeyX, KeyLeft, KeyEnter});
  ASSERT_EQ(Board[1][3], 1);
  ASSERT_EQ(Board[2][3], 6);
  const TCanvas& c = Draw();
  const int y = CellY(5);  // row 4 has the cursor on it
  // Column 1 cell (row 5): wall on the left, piece 6 on the right, same piece above and below.
  const int x1 = CellX(1), x2 = CellX(2);
  EXPECT_TRUE(All(c, platform::Rect(x1, y, x1 + 3, y + 36), kBlack));
  EXPECT_TRUE(All(c, platform::Rect(x1 + 33, y, x1 + 36, y + 36), kBlack));
  EXPECT_TRUE(All(c, platform::Rect(x1 + 3, y, x1 + 33, y + 36), kYellow));
  EXPECT_TRUE(All(c, platform::Rect(x2, y, x2 + 3, y + 36), kBlack)) << "bar between the twins";
  // Top of the column: bar along the top edge.
  EXPECT_TRUE(All(c, platform::Rect(x1, CellY(3), x1 + 36, CellY(3) + 3), kBlack));
  EXPECT_TRUE(All(c, platform::Rect(x1 + 3, CellY(3) + 3, x1 + 33, CellY(3) + 36), kYellow));
}

TEST_F(FrameTest, TheHandHidesPlacedPiecesBelowIt) {
  // The O placed at its take-out spot, then the I taken out over it.
  Press({KeyEnter, KeyZ, KeyDown, KeyEnter, KeyEnter, KeyZ, KeyUp, KeyEnter});
  ASSERT_EQ(Board[2][4], 2);
  ASSERT_EQ(Hand[2][4], 1);
  const TCanvas& c = Draw();
  const TColor orange = TilePixel(view::TileHand, 18, 18);
  const int px = CellX(2), py = CellY(4);
  // Only the hand's own outline shows: top, bottom and left bars, no bar on
  // the right where the hand continues (the O's bars are overdrawn).
  EXPECT_TRUE(All(c, platform::Rect(px + 3, py + 3, px + 36, py + 33), orange));
  EXPECT_TRUE(All(c, platform::Rect(px, py, px + 36, py + 3), kBlack));
}

TEST_F(FrameTest, StoreCursorShowsTheCellAroundIt) {
  Press({KeyEnter, KeyZ, KeyZ});
  ASSERT_EQ(Mode, ModeStore);
  const TCanvas& c = Draw();
  EXPECT_TRUE(TileAt(c, 162, 144, view::TileStoreCursor, OverTile(view::TileEmpty)));
  ExpectLabel(c, 0, "格納");
}

TEST_F(FrameTest, TakeOutFrameMarksTheChosenSlot) {
  struct Case {
    int selected;
    int x, y;
  };
  const Case cases[] = {{1, 18, 36}, {5, 18, 288}, {6, 306, 36}, {10, 306, 288}, {8, 306, 162}};
  for (const auto& k : cases) {
    ZeroGameState();
    Press({KeyEnter, KeyZ, KeyX});
    Selected = k.selected;
    const TCanvas& c = Draw();
    const int tile = (k.selected - 1) % 5 + 1;
    EXPECT_TRUE(TileAt(c, k.x, k.y, view::TileStockFrame, OverTile(tile))) << k.selected;
    // No cursor on the board in this mode.
    EXPECT_TRUE(TileAt(c, 162, 144, view::TileEmpty)) << k.selected;
    ExpectLabel(c, 0, "出す");
    ExpectLabel(c, 290, "反転");
  }
  // The frame is drawn even over a slot whose piece is out.
  ZeroGameState();
  Press({KeyEnter, KeyZ});
  StockOut[10] = 1;
  Selected = 10;
  const TCanvas& c = Draw();
  EXPECT_TRUE(TileAt(c, 306, 288, view::TileStockFrame, [](int, int) { return kBlack; }));
}

TEST_F(FrameTest, TitleAndClearScenesDrawNoBoard) {
  const TCanvas& title = Draw();
  EXPECT_TRUE(TileAt(title, 162, 162, view::TileStockT));
  ExpectText(title, 94, 72, view::GameName, kWhite, kBlack, kBlack);
  ExpectText(title, 123, 288, "0=ﾀｲﾄﾙ", kWhite, kBlack, kBlack);
  ExpectText(title, 48, 252, "(C) 2026 the team", kWhite, kBlack, kBlack);
  EXPECT_TRUE(All(title, platform::Rect(84, 30, 160, 70), kBlack));
  EXPECT_TRUE(All(title, platform::Rect(18, 36, 54, 72), kBlack));

  Press({KeyEnter});
  Scene = SceneClear;
  const TCanvas& clear = Draw();
  ExpectText(clear, 127, 180, "CLEAR", kWhite, kBlack, kBlack);
  TCanvas scratch(view::FrameWidth, 60);
  const platform::TRect box = DrawAlone(scratch, "CLEAR", kWhite, kBlack);
  for (int y = 0; y < view::FrameHeight; ++y) {
    for (int x = 0; x < view::FrameWidth; ++x) {
      const bool inText = x >= 127 && x < 127 + box.Width() && y >= 180 && y < 180 + box.Height();
      if (!inText) {
        ASSERT_EQ(clear.Pixel(x, y), kBlack) << x << "," << y;
      }
    }
  }
}

TEST_F(FrameTest, VisibleImageGetsTheWholeFrameAndTextIsCached) {
  Press({KeyEnter, KeyZ, KeyEnter});
  Draw();
  const auto before = platform::TextRenderings();
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(platform::TextRenderings(), before);
  const TCanvas& hidden = frame_.Image1.Canvas();
  const TCanvas& shown = frame_.Image2.Canvas();
  for (int y = 0; y < view::FrameHeight; ++y) {
    for (int x = 0; x < view::FrameWidth; ++x) ASSERT_EQ(shown.Pixel(x, y), hidden.Pixel(x, y));
  }
}
