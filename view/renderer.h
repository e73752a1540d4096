// Composes one whole frame from the game state and shows it.
#pragma once

#include "platform/graphics.h"
#include "view/facts.h"
#include "view/texts.h"
#include "view/tiles.h"

namespace view {

// The image list of the eleven tiles.
using TTileList = platform::TImageList<TileSize>;

// What DrawScreen draws with: the hidden drawing image, the visible image,
// the tiles and the two copy rectangles. The main window owns them and points
// here when it is created.
struct TFrameTargets {
  platform::TImage* Image1 = nullptr;
  platform::TImage* Image2 = nullptr;
  TTileList* ImageList1 = nullptr;
  platform::TRect* CopyDest = nullptr;
  platform::TRect* CopySource = nullptr;
};
extern TFrameTargets Frame;

// Draws the whole frame into Image1 and copies it onto Image2. Does nothing
// until Frame is set.
void DrawScreen();

// Renders every text a frame can show into the text cache, so that no frame
// after it rasterises a glyph. Draws nothing; the window calls it once its
// first frame is on the screen, so start-up does not wait for it.
void PrepareTexts();

// Fills an image list with the eleven tiles.
void LoadTiles(TTileList& list);

// A self-contained owner of everything a frame needs, for drawing without a
// window (tests, screenshots, benchmarks). Points Frame at itself.
class THeadlessFrame {
 public:
  THeadlessFrame();
  ~THeadlessFrame();
  THeadlessFrame(const THeadlessFrame&) = delete;
  THeadlessFrame& operator=(const THeadlessFrame&) = delete;

  platform::TImage Image1{FrameWidth, FrameHeight};
  platform::TImage Image2{FrameWidth, FrameHeight};
  TTileList ImageList1;
  platform::TRect CopyDest{0, 0, FrameWidth, FrameHeight};
  platform::TRect CopySource{0, 0, FrameWidth, FrameHeight};
};

}  // namespace view
