// The application object and the form (one top-level window) with create,
// key-down and paint events, over whichever front end this build links
// (platform/frontend.h).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/window_rules.h"

namespace platform {

class TObject {
 public:
  virtual ~TObject() = default;
};

// The one border the game's window has: single, not resizable.
enum class TBorderStyle { bsSingle };

class TForm : public TObject {
 public:
  TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Design-time properties, read when the window is made.
  std::string Caption;
  int Left = 0, Top = 0;
  int ClientWidth = 320, ClientHeight = 240;
  // Not resizable, which also leaves no maximise button.
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  TColor Color = clBlack;
  std::vector<std::uint32_t> IconPixels;  // 0xAARRGGBB, IconSize by IconSize
  int IconSize = 0;
  // The keys the game takes (TWindowDesc::GameKeys).
  std::vector<std::uint16_t> GameKeys;

  // Events.
  std::function<void(TObject* sender)> OnCreate;
  std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)> OnKeyDown;
  std::function<void(TObject* sender)> OnPaint;
  // The pointer, in frame pixels (see TWindowEvents).
  std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>
      OnMouseDown;
  std::function<void(TObject* sender, TShiftState shift, int x, int y)> OnMouseMove;
  std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>
      OnMouseUp;
  // `wheelDelta` in 120ths of a notch, positive away from the player.
  std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos,
                     bool& handled)>
      OnMouseWheel;
  // Right after the first frame is on the screen: work that can wait.
  std::function<void(TObject* sender)> OnShown;

  // The image shown in the client area (the form's one visible control).
  void ShowImage(TImage* image);

  // Makes the window, runs OnCreate, shows the window with the first frame.
  // Throws EPlatformError.
  void Create();

  // Puts the shown image on the screen now.
  void Present();
  // Asks for Present once the events at hand are handled.
  void Invalidate() { dirty_ = true; }
  bool Dirty() const { return dirty_; }

  // Called for the front end's events.
  void DispatchKeyDown(std::uint16_t key, TShiftState shift);
  void DispatchPaint();
  void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DispatchMouseMove(TShiftState shift, int x, int y);
  void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DispatchMouseWheel(TShiftState shift, int wheelDelta, int x, int y);

 private:
  TImage* shown_ = nullptr;
  bool dirty_ = false;
};

class TApplication {
 public:
  std::string Title;

  // Connects to the window system. Throws EPlatformError with a readable
  // reason.
  void Initialize();
  // Builds the form (its constructor makes its components), makes its window
  // and runs its OnCreate. There is one form, the main form.
  template <class T>
  void CreateForm(T*& ref) {
    auto* form = new T();
    mainForm_ = form;
    ref = form;
    form->Create();
  }
  // Runs until the main window is closed and returns true; where the front
  // end has only callbacks it returns false at once and the game goes on.
  // Exceptions thrown by event handlers are shown and the game goes on.
  bool Run();
  // Writes the message on standard error, and shows it in a message box
  // where one can be shown.
  void ShowException(const std::exception& e);
  void ShowException(const std::string& message);
  // Shows `text` in an information box titled after the program, or the
  // page's own controls (frontend::ShowHelp).
  void ShowHelp(const std::string& text);

  // Closes the window and disconnects. The object itself is never
  // destroyed, so an exit forced by a lost display cannot run a teardown
  // against a dead connection.
  void Terminate();

  // For the front end's events: runs `handler` and shows what it throws.
  template <class F>
  void Guard(F&& handler) noexcept {
    try {
      handler();
    } catch (const std::exception& e) {
      ShowException(e);
    } catch (...) {
      ShowException(std::string("an unexpected error occurred"));
    }
  }

 private:
  bool started_ = false;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

}  // namespace platform
