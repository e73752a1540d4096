// The game's one window: two images (hidden drawing surface, visible frame)
// and the tile list, with the game wired to its events.
#pragma once

#include "game/pointer.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "view/renderer.h"

class TForm1 : public platform::TForm {
 public:
  TForm1();

  // Components, made with the form in this order.
  platform::TImage* Image1;
  platform::TImage* Image2;
  view::TTileList* ImageList1;

  void FormCreate(platform::TObject* Sender);
  void FormKeyDown(platform::TObject* Sender, std::uint16_t& Key, platform::TShiftState Shift);
  void FormPaint(platform::TObject* Sender);
  // The pointer: each gesture becomes key presses, then one frame.
  void FormMouseDown(platform::TObject* Sender, platform::TMouseButton Button,
                     platform::TShiftState Shift, int X, int Y);
  void FormMouseMove(platform::TObject* Sender, platform::TShiftState Shift, int X, int Y);
  void FormMouseUp(platform::TObject* Sender, platform::TMouseButton Button,
                   platform::TShiftState Shift, int X, int Y);
  void FormMouseWheel(platform::TObject* Sender, platform::TShiftState Shift, int WheelDelta,
                      platform::TPoint MousePos, bool& Handled);

 private:
  platform::TImage image1_;
  platform::TImage image2_;
  view::TTileList imageList1_;
  // Destination on Image2 and source on Image1 of the frame copy.
  platform::TRect copyDest_;
  platform::TRect copySource_;
  game::TPointer pointer_{game::HandleKey};
  // Draws the frame after a gesture that pressed `keys` keys.
  void ShowGesture(int keys);
};

extern TForm1* Form1;
