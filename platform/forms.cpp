/*
 * Connects the form's handlers to the one window of the linked front end and runs the program from
 * start to shutdown. Each event goes through Application->Guard to a Dispatch method, which calls
 * the handler if one is set, so an exception is shown to the player instead of reaching the front
 * end. Drawing is deferred: a repaint of the shown image only marks the form dirty, and the next
 * Idle presents once for all changes so far.
 */
#include "platform/forms.h"

#include <cstdio>

namespace platform {

// Deliberately never destroyed (see Terminate).
TApplication* Application = new TApplication;

// ---- TForm ----

void TForm::ShowImage(TImage* image) {
  // Only the pointer is kept, so the image must stay alive while it is shown.
  shown_ = image;
  if (image) image->OnRepaint = [this] { Invalidate(); };
}

// The handler order matters: OnCreate runs while the window is still hidden and can prepare the
// first frame, OnShown after that frame is presented. Neither runs under Guard here, so what they
// throw reaches the caller.
void TForm::Create() {
  TWindowDesc desc;
  desc.Caption = Caption;
  desc.Left = Left;
  desc.Top = Top;
  desc.ClientWidth = ClientWidth;
  desc.ClientHeight = ClientHeight;
  desc.Color = Color;
  // A size of 32 needs exactly 1024 pixels; on a mismatch the description keeps its default icon.
  if (IconSize > 0 && IconPixels.size() == static_cast<std::size_t>(IconSize) * IconSize) {
    desc.Icon = IconPixels.data();
    desc.IconSize = IconSize;
  }
  desc.GameKeys = GameKeys;
  TWindowEvents events;
  events.KeyDown = [this](std::uint16_t key, TShiftState shift) {
    Application->Guard([&] { DispatchKeyDown(key, shift); });
  };
  events.Paint = [this] { Application->Guard([&] { DispatchPaint(); }); };
  events.MouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
    Application->Guard([&] { DispatchMouseDown(button, shift, x, y); });
  };
  events.MouseMove = [this](TShiftState shift, int x, int y) {
    Application->Guard([&] { DispatchMouseMove(shift, x, y); });
  };
  events.MouseUp = [this](TMouseButton button, TShiftState shift, int x, int y) {
    Application->Guard([&] { DispatchMouseUp(button, shift, x, y); });
  };
  events.MouseWheel = [this](TShiftState shift, int delta, int x, int y) {
    Application->Guard([&] { DispatchMouseWheel(shift, delta, x, y); });
  };
  events.Idle = [this] {
    Application->Guard([&] {
      if (Dirty()) Present();
    });
  };
  frontend::OpenWindow(desc, std::move(events));

  if (OnCreate) OnCreate(this);
  frontend::ShowWindow();
  Present();
  if (OnShown) OnShown(this);
}

void TForm::Present() {
  // Cleared before drawing, so an Invalidate made meanwhile is kept for the next Idle.
  dirty_ = false;
  if (shown_ && shown_->Visible && shown_->HasBitmap()) frontend::Present(shown_->Canvas());
}

void TForm::DispatchKeyDown(std::uint16_t key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TForm::DispatchPaint() {
  if (OnPaint) {
    OnPaint(this);
  } else {
    // With no handler the last image is simply presented again at the next Idle.
    Invalidate();
  }
}

void TForm::DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TForm::DispatchMouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TForm::DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TForm::DispatchMouseWheel(TShiftState shift, int wheelDelta, int x, int y) {
  bool handled = false;
  // The handler must be given a flag, but its answer goes no further.
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, TPoint{x, y}, handled);
}

// ---- TApplication ----

void TApplication::Initialize() {
  frontend::Start(Title);
  // Set only once Start has returned: if it throws, Terminate will not call Stop.
  started_ = true;
}

bool TApplication::Run() {
  if (!mainForm_) return true;
  return frontend::RunLoop();
}

void TApplication::ShowException(const std::exception& e) { ShowException(std::string(e.what())); }

void TApplication::ShowException(const std::string& message) {
  const std::string title = Title.empty() ? "error" : Title;
  // Standard error first: the box may never come back (a signal ends it).
  std::fputs((title + ": " + message + "\n").c_str(), stderr);
  std::fflush(stderr);
  // Even before Initialize: a front end that can show a box without a
  // connection (Windows) shows it.
  frontend::ShowMessage(title, message);
}

void TApplication::ShowHelp(const std::string& text) { frontend::ShowHelp(Title, text); }

// As Guard is noexcept, an exception from ShowException itself ends the program.
void Guard(const std::function<void()>& handler) noexcept { Application->Guard(handler); }

void TApplication::Terminate() {
  // The window goes first: the front end may read the shown frame, which the
  // form owns, until Stop. The form's destructor calls no front end.
  if (started_) frontend::Stop();
  // Resetting both members makes a second call harmless.
  started_ = false;
  delete mainForm_;
  mainForm_ = nullptr;
}

}  // namespace platform
