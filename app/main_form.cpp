#include "app/main_form.h"

#include "game/game.h"
#include "view/facts.h"
#include "view/renderer.h"
#include "view/tiles.h"

TForm1* Form1 = nullptr;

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

  Image1->Visible = false;
  Image2->Visible = true;
  view::LoadTiles(*ImageList1);
  ShowImage(Image2);

  OnCreate = [this](platform::TObject* s) { FormCreate(s); };
  OnKeyDown = [this](platform::TObject* s, std::uint16_t& k, platform::TShiftState sh) {
    FormKeyDown(s, k, sh);
  };
  OnPaint = [this](platform::TObject* s) { FormPaint(s); };
  // The labels of play are rendered once the title is showing, so no key
  // press ever waits for a glyph.
  OnShown = [](platform::TObject*) { view::PrepareTexts(); };
}

void TForm1::FormCreate(platform::TObject*) {
  copyDest_ = platform::Rect(0, 0, view::FrameWidth, view::FrameHeight);
  copySource_ = platform::Rect(0, 0, view::FrameWidth, view::FrameHeight);
  view::Frame = view::TFrameTargets{Image1, Image2, ImageList1, &copyDest_, &copySource_};
  view::DrawScreen();
}

void TForm1::FormKeyDown(platform::TObject*, std::uint16_t& Key, platform::TShiftState) {
  game::HandleKey(Key);
  view::DrawScreen();
  Image2->Repaint();
}

void TForm1::FormPaint(platform::TObject*) { Image2->Repaint(); }
