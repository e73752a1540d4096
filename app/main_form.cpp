/*
 * Turns window events into game input and shows the result. The constructor sets up the window,
 * loads the tiles and hooks up the handlers; FormCreate then points the renderer at this form's
 * images and draws the first frame. After that a key goes straight to the game, while pointer
 * events pass through pointer_, which presses keys itself. Both paths end with DrawScreen, then a
 * repaint of Image2.
 */
#include "app/main_form.h"

#include "controls.h"
#include "game/game.h"
#include "platform/virtual_keys.h"
#include "view/facts.h"
#include "view/layout.h"
#include "view/renderer.h"
#include "view/tiles.h"

// Null until main passes it to CreateForm.
TForm1* Form1 = nullptr;

// The three pointers are declared before the objects they point to, so only addresses may be taken
// here; the objects are constructed after them.
TForm1::TForm1()
    : Image1(&image1_),
      Image2(&image2_),
      ImageList1(&imageList1_),
      image1_(view::FrameWidth, view::FrameHeight),
      image2_(view::FrameWidth, view::FrameHeight),
      imageList1_() {
  Caption = view::GameName;
  Left = view::WindowLeft;
  Top = view::WindowTop;
  ClientWidth = view::FrameWidth;
  ClientHeight = view::FrameHeight;
  BorderStyle = platform::TBorderStyle::bsSingle;
  Color = platform::clBlack;
  IconSize = view::IconSize;
  IconPixels.assign(view::IconArgb().begin(), view::IconArgb().end());
  // The game's keys and F1, its help.
  GameKeys.assign(std::begin(game::GameKeys), std::end(game::GameKeys));
  // Must follow the assign, which replaces the whole list.
  GameKeys.push_back(platform::vk::Function(1));

  Image1->Visible = false;
  Image2->Visible = true;
  view::LoadTiles(*ImageList1);
  ShowImage(Image2);

  // The handlers capture this, so the form must stay at its address while they are set.
  OnCreate = [this](platform::TObject* s) { FormCreate(s); };
  OnKeyDown = [this](platform::TObject* s, std::uint16_t& k, platform::TShiftState sh) {
    FormKeyDown(s, k, sh);
  };
  OnPaint = [this](platform::TObject* s) { FormPaint(s); };
  OnMouseDown = [this](platform::TObject* s, platform::TMouseButton b, platform::TShiftState sh,
                       int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnMouseMove = [this](platform::TObject* s, platform::TShiftState sh, int x, int y) {
    FormMouseMove(s, sh, x, y);
  };
  OnMouseUp = [this](platform::TObject* s, platform::TMouseButton b, platform::TShiftState sh,
                     int x, int y) { FormMouseUp(s, b, sh, x, y); };
  OnMouseWheel = [this](platform::TObject* s, platform::TShiftState sh, int delta,
                        platform::TPoint at,
                        bool& handled) { FormMouseWheel(s, sh, delta, at, handled); };
  // The labels of play are rendered once the title is showing, so no key
  // press ever waits for a glyph.
  OnShown = [](platform::TObject*) { view::PrepareTexts(); };
}

void TForm1::FormCreate(platform::TObject*) {
  copyDest_ = platform::Rect(0, 0, view::FrameWidth, view::FrameHeight);
  copySource_ = platform::Rect(0, 0, view::FrameWidth, view::FrameHeight);
  // Frame keeps the addresses of both rectangles, so they are members, and it must be set before
  // DrawScreen.
  view::Frame = view::TFrameTargets{Image1, Image2, ImageList1, &copyDest_, &copySource_};
  view::DrawScreen();
}

void TForm1::FormKeyDown(platform::TObject*, std::uint16_t& Key, platform::TShiftState) {
  // Read before HandleKey, which may change Holding: AfterKey needs the earlier value.
  const game::Int holding = game::Holding;
  game::HandleKey(Key);
  // A drag in progress goes on from the state the key left.
  pointer_.AfterKey(holding);
  view::DrawScreen();
  Image2->Repaint();
  // Help, the key every desktop has for it; the game goes on behind.
  if (Key == platform::vk::Function(1)) platform::Application->ShowHelp(ControlsText);
}

void TForm1::ShowGesture(int keys) {
  // No key pressed means nothing new to draw, so moves that press none cost no frame.
  if (keys == 0) return;
  view::DrawScreen();
  Image2->Repaint();
}

void TForm1::FormMouseDown(platform::TObject*, platform::TMouseButton Button, platform::TShiftState,
                           int X, int Y) {
  const game::TSpot spot = view::SpotAt(X, Y);
  if (Button == platform::TMouseButton::mbLeft) {
    ShowGesture(pointer_.PrimaryDown(spot, X, Y));
  } else if (Button == platform::TMouseButton::mbRight) {
    ShowGesture(pointer_.SecondaryDown(spot));
  }
}

void TForm1::FormMouseMove(platform::TObject*, platform::TShiftState, int X, int Y) {
  ShowGesture(pointer_.Move(view::SpotAt(X, Y), X, Y));
}

void TForm1::FormMouseUp(platform::TObject*, platform::TMouseButton Button, platform::TShiftState,
                         int X, int Y) {
  // Only the left button acts on release; the right one has done its work on the press.
  if (Button == platform::TMouseButton::mbLeft) ShowGesture(pointer_.PrimaryUp(view::SpotAt(X, Y)));
}

void TForm1::FormMouseWheel(platform::TObject*, platform::TShiftState, int WheelDelta,
                            platform::TPoint MousePos, bool& Handled) {
  ShowGesture(pointer_.Wheel(view::SpotAt(MousePos.X, MousePos.Y), WheelDelta));
  // Set even when the wheel pressed no key.
  Handled = true;
}

// Shows the frame already drawn; the game state is not read.
void TForm1::FormPaint(platform::TObject*) { Image2->Repaint(); }
