// The window half of our platform layer over SDL2: an application object
// that runs the message loop, and a form (one top-level window) with create,
// key-down and paint events. Frames reach the screen through the window's own
// software surface, never through an accelerated renderer.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"

struct SDL_Window;

namespace platform {

class TObject {
 public:
  virtual ~TObject() = default;
};

// Modifier keys held with a key press.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

// Failures of the window system (no display, no window).
struct EPlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class TBorderStyle { bsSingle, bsSizeable };

class TForm : public TObject {
 public:
  TForm() = default;
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Design-time properties, read when the window is made.
  std::string Caption;
  int Left = 0, Top = 0;
  int ClientWidth = 320, ClientHeight = 240;
  // A single border is not resizable, which also leaves no maximise button.
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  TColor Color = clBlack;
  std::vector<std::uint32_t> IconPixels;  // 0xAARRGGBB, IconSize by IconSize
  int IconSize = 0;

  // Events. A key handler may set the key to 0 to swallow it.
  std::function<void(TObject* sender)> OnCreate;
  std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)> OnKeyDown;
  std::function<void(TObject* sender)> OnPaint;
  // Right after the first frame is on the screen: work that can wait.
  std::function<void(TObject* sender)> OnShown;

  // The image shown in the client area (the form's one visible control).
  void ShowImage(TImage* image);

  // Makes the window and runs OnCreate. Throws EPlatformError.
  void Create();
  SDL_Window* Window() const { return window_; }
  int ScaleFactor() const { return scale_; }

  // Puts the shown image on the screen now.
  void Present();
  // Asks for Present at the next quiet moment of the message loop.
  void Invalidate() { dirty_ = true; }
  bool Dirty() const { return dirty_; }

  // Called by the message loop.
  void DispatchKeyDown(std::uint16_t key, TShiftState shift);
  void DispatchPaint();

 private:
  SDL_Window* window_ = nullptr;
  TImage* shown_ = nullptr;
  int scale_ = 1;
  bool dirty_ = false;
};

class TApplication {
 public:
  std::string Title;

  // Starts SDL's video. Throws EPlatformError with a readable reason.
  void Initialize();
  // Builds the form (its constructor makes its components), makes its window
  // and runs its OnCreate. The first form made is the main form.
  template <class T>
  void CreateForm(T*& ref) {
    auto* form = new T();
    forms_.push_back(form);
    if (!mainForm_) mainForm_ = form;
    ref = form;
    form->Create();
  }
  // Runs until the main window is closed. Exceptions thrown by event
  // handlers are shown and the loop goes on; losing the window system throws
  // EPlatformError.
  void Run();
  // Shows the message in a message box where one can be shown, and always on
  // standard error.
  void ShowException(const std::exception& e);
  void ShowException(const std::string& message);

  // Closes every form and stops SDL. Called once the loop has returned; the
  // object itself is never destroyed, so an exit forced by a lost display
  // cannot run the teardown against a dead connection.
  void Terminate();

 private:
  bool started_ = false;
  bool running_ = false;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
};

extern TApplication* Application;

// Breaks text into lines of at most `width` characters at spaces (a longer
// word stays whole). The message box does not wrap, and a long message would
// run off the screen.
std::string WrapLines(const std::string& text, std::size_t width);

}  // namespace platform
