/*
 * Paints one whole frame from the game's global state into the hidden Image1, then copies it onto
 * Image2 in a single step, so the visible image does not receive a half-drawn frame. DrawScreen
 * picks the scene and leaves the board, stock, cursors and labels to DrawPlay, where later drawing
 * covers earlier drawing. Everything goes through the shared Frame pointers, so they must be set
 * first; while Image1 is null, both DrawScreen and PrepareTexts return at once.
 */
#include "view/renderer.h"

#include "game/game.h"
#include "view/layout.h"
#include "view/texts.h"
#include "view/tiles.h"

namespace view {

using namespace platform;

TFrameTargets Frame;

namespace {

// How thick the black bars between placed pieces are.
constexpr int BarWidth = 3;

// The stock holds one piece of each kind per column, one column per set.
constexpr int KindCount = game::PieceCount / 2;

// The turn/mirror labels follow the mode labels: Labels[MirrorLabel + Mirror].
constexpr int MirrorLabel = game::ModeStore + 1;

// Black bars on each side of cell (x, y) whose neighbour in `grid` holds a
// different value.
void Outline(TCanvas& c, const game::Int (&grid)[game::GridW][game::GridH], int x, int y) {
  constexpr int n = TileSize, inner = TileSize - BarWidth;
  const int px = CellLeft(x), py = CellTop(y);
  const game::Int v = grid[x][y];
  // The neighbours are read without a bounds check, so grid needs a border of cells around the
  // playing cells. Where two pieces meet, each cell draws its own bar, and the line between them
  // is 2 * 3 = 6 pixels thick.
  if (grid[x - 1][y] != v) c.FillRect(Rect(px, py, px + BarWidth, py + n));
  if (grid[x + 1][y] != v) c.FillRect(Rect(px + inner, py, px + n, py + n));
  if (grid[x][y - 1] != v) c.FillRect(Rect(px, py, px + n, py + BarWidth));
  if (grid[x][y + 1] != v) c.FillRect(Rect(px, py + inner, px + n, py + n));
}

void DrawPlay(TCanvas& c, const TTileList& tiles) {
  using namespace game;
  c.Brush.Color = clGreen;
  c.FillRect(Rect(BoardLeft, BoardTop, BoardRight, BoardBottom));
  c.Brush.Color = clYellow;
  c.FillRect(Rect(PlayAreaLeft, PlayAreaTop, PlayAreaRight, PlayAreaBottom));
  c.Brush.Color = clBlack;

  for (int y = PlayTop; y <= PlayBottom; ++y) {
    for (int x = PlayLeft; x <= PlayRight; ++x) {
      const int px = CellLeft(x), py = CellTop(y);
      if (Board[x][y] == 0) tiles.Draw(c, px, py, TileEmpty);
      if (Board[x][y] > 0) Outline(c, Board, x, y);
      if (Hand[x][y] > 0) {
        // The solid hand tile hides the board cell and its bars, so the hand's own outline has to
        // come after it.
        tiles.Draw(c, px, py, TileHand);
        Outline(c, Hand, x, y);
      }
    }
  }

  for (int n = 0; n < KindCount; ++n) {
    // Both columns use the same pictures, 1 to KindCount; only the StockOut index is shifted for
    // the second set.
    if (StockOut[n + 1] == 0) tiles.Draw(c, LeftStockX, SlotTop(n), n + 1);
    if (StockOut[n + 1 + KindCount] == 0) tiles.Draw(c, RightStockX, SlotTop(n), n + 1);
  }

  if (Mode == ModeTakeOut) {
    // With five kinds, piece 7 gives 7 % 5 = 2, the second slot of the right column. Pieces 5 and
    // 10 give 0, which stands for the fifth slot.
    int s = Selected % KindCount;
    if (s == 0) s = KindCount;
    tiles.Draw(c, Selected <= KindCount ? LeftStockX : RightStockX, SlotTop(s - 1), TileStockFrame);
  } else {
    const int px = CellLeft(CursorX), py = CellTop(CursorY);
    if (Holding == 0 && Mode == ModeMove) tiles.Draw(c, px, py, TileMoveCursor);
    if (Holding == 0 && Mode == ModeStore) tiles.Draw(c, px, py, TileStoreCursor);
    if (Holding == 1) tiles.Draw(c, px, py, TileHoldCursor);
  }

  c.Brush.Color = clWhite;
  c.Brush.Style = TBrushStyle::bsSolid;
  c.Font.Color = clBlack;
  if (Holding == 1) {
    c.TextOut(0, LabelTop, ReturnText);
  } else if (Mode >= ModeMove && Mode <= ModeStore) {
    c.TextOut(0, LabelTop, Labels[Mode]);
  }
  if (Mirror == 0 || Mirror == 1) c.TextOut(MirrorLabelX, LabelTop, Labels[MirrorLabel + Mirror]);
}

}  // namespace

void DrawScreen() {
  if (!Frame.Image1 || !Frame.Image2 || !Frame.ImageList1 || !Frame.CopyDest || !Frame.CopySource) {
    return;
  }
  TCanvas& c = Frame.Image1->Canvas();
  const TTileList& tiles = *Frame.ImageList1;

  c.Brush.Color = clBlack;
  c.Brush.Style = TBrushStyle::bsSolid;
  c.FillRect(Rect(0, 0, FrameWidth, FrameHeight));
  c.Font.Name = GameFontName;
  c.Font.Color = clWhite;
  c.Font.Size = GameFontSize;

  if (game::Scene == game::SceneTitle) {
    c.TextOut(94, 72, TitleText);
    tiles.Draw(c, 162, 162, TileStockT);
    c.TextOut(123, 288, TitleKeyText);
    c.TextOut(48, 252, CreditText);
  }
  if (game::Scene == game::ScenePlay) DrawPlay(c, tiles);
  if (game::Scene == game::SceneClear) c.TextOut(127, 180, ClearText);

  Frame.Image2->Canvas().CopyRect(*Frame.CopyDest, c, *Frame.CopySource);
}

void PrepareTexts() {
  if (!Frame.Image1) return;
  TCanvas& c = Frame.Image1->Canvas();
  c.Brush.Style = TBrushStyle::bsSolid;
  c.Font.Name = GameFontName;
  c.Font.Size = GameFontSize;
  c.Brush.Color = clBlack;
  c.Font.Color = clWhite;
  for (const char* text : WhiteOnBlackTexts) c.PrepareText(text);
  c.Brush.Color = clWhite;
  c.Font.Color = clBlack;
  for (const char* text : BlackOnWhiteTexts) c.PrepareText(text);
}

void LoadTiles(TTileList& list) {
  // Added in index order, so a tile's place in the list equals its Tile constant.
  for (int i = 0; i < TileCount; ++i) list.Add(TileArgb(i).data());
}

THeadlessFrame::THeadlessFrame() {
  LoadTiles(ImageList1);
  Frame = TFrameTargets{&Image1, &Image2, &ImageList1, &CopyDest, &CopySource};
}

THeadlessFrame::~THeadlessFrame() {
  // Another owner may have pointed Frame at itself since; its pointers must survive this
  // destructor.
  if (Frame.Image1 == &Image1) Frame = TFrameTargets{};
}

}  // namespace view
