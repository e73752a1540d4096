// The Linux front end's real window (under Xvfb, see in_xvfb.sh) with
// events put into SDL's queue as SDL itself makes them: a touch screen's
// finger events and the mouse events SDL makes of the first finger (Xvfb has
// no touch device), a smooth wheel's parts of notches, presses the window
// loses, and the controls box taking the pointer and the keys while it is
// open. What the game gets is recorded through its window events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/sdl/game_window.h"
#include "platform/text.h"
#include "tests/support/event_lines.h"
#include "view/texts.h"

namespace {

namespace frontend = platform::frontend;

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frontend::Start("window input test");
    // The controls box draws with the game's font, as the game asks for it.
    text_ = frontend::SystemTextSource(view::GameFont);
    platform::TWindowDesc desc;
    desc.Caption = "window input test";
    desc.Left = 268;
    desc.Top = 175;
    desc.ClientWidth = 360;
    desc.ClientHeight = 396;
    frontend::OpenWindow(desc, Events());
    frontend::ShowWindow();
    ASSERT_NE(frontend::GameWindow(), nullptr);
    window_ = SDL_GetWindowID(frontend::GameWindow());
    // Under Xvfb the window may be 2 or more times the frame only with a
    // dense desktop, which in_xvfb.sh does not set.
    int w = 0;
    SDL_GetWindowSize(frontend::GameWindow(), &w, nullptr);
    ASSERT_EQ(w, 360);
  }
  void TearDown() override {
    text_.reset();
    frontend::Stop();
  }

  platform::TWindowEvents Events() {
    platform::TWindowEvents e =
        support::EventLines([this](const std::string& line) { got_.push_back(line); });
    e.KeyDown = [this, key_line = e.KeyDown](std::uint16_t key, platform::TShiftState shift) {
      key_line(key, shift);
      if (key == 112) frontend::ShowHelp("window input test", "F1  show these controls\n");
    };
    return e;
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    e.tfinger.windowID = window_;
    Push(e);
  }
  // A mouse event as SDL makes it, of a finger (SDL_TOUCH_MOUSEID) or the
  // mouse (0).
  void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0, Uint32 window = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.windowID = window ? window : window_;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  void Wheel(float preciseY, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window_;
    e.wheel.y = static_cast<Sint32>(preciseY);
    e.wheel.preciseY = preciseY;
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    Push(e);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.windowID = window_;
    e.window.event = what;
    Push(e);
  }
  void Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.key.type = type;
    e.key.windowID = window_;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    Push(e);
  }
  void Press(SDL_Scancode scancode, SDL_Keycode sym) {
    Key(SDL_KEYDOWN, scancode, sym);
    Key(SDL_KEYUP, scancode, sym);
  }
  // Runs the loop over everything pushed, then a quit request.
  void Run() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(frontend::RunLoop());
  }

  Uint32 window_ = 0;
  std::vector<std::string> got_;

 private:
  std::unique_ptr<platform::TTextSource> text_;
};

TEST_F(WindowInputTest, ATouchReachesTheGameOnceAsTheMouse) {
  // A tap on a stock piece.
  Finger(SDL_FINGERDOWN, 0, 0.1f, 0.136f);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 36, 54, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, 0, 0.1f, 0.136f);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 36, 54, SDL_TOUCH_MOUSEID);
  // A drag onto the board; a second finger meanwhile has no mouse events,
  // and its finger events count for nothing.
  Finger(SDL_FINGERDOWN, 0, 0.1f, 0.295f);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 36, 117, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 0, 0.4f, 0.5f);
  Motion(144, 198, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERMOTION, 1, 0.8f, 0.8f);
  Finger(SDL_FINGERUP, 1, 0.8f, 0.8f);
  Finger(SDL_FINGERUP, 0, 0.4f, 0.5f);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 144, 198, SDL_TOUCH_MOUSEID);
  // Fingers alone, as where SDL makes no mouse events of them.
  Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
  Run();
  EXPECT_EQ(got_, (std::vector<std::string>{"down left 36 54", "up left 36 54", "down left 36 117",
                                            "move 144 198", "up left 144 198"}));
}

TEST_F(WindowInputTest, WheelPartsAddUpAtThePointer) {
  for (int i = 0; i < 4; ++i) Wheel(0.25f, 180, 200);
  Wheel(-1.0f, 20, 30, SDL_MOUSEWHEEL_FLIPPED);
  Wheel(0.004f, 20, 30);
  Wheel(0.004f, 20, 30);
  Run();
  EXPECT_EQ(got_,
            (std::vector<std::string>{"wheel 30 180 200", "wheel 30 180 200", "wheel 30 180 200",
                                      "wheel 30 180 200", "wheel 120 20 30", "wheel 1 20 30"}));
}

TEST_F(WindowInputTest, APressTheWindowLosesEndsOutsideTheFrame) {
  for (const Uint8 what :
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_MINIMIZED}) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 36, 117);
    Motion(144, 198);
    WindowEvent(what);
    // The release that may still come is the lost press's: it does not
    // count.
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 144, 198);
  }
  // Without a press, losing the window is nothing.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Run();
  std::vector<std::string> once{"down left 36 117", "move 144 198", "up left -1 -1"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(got_, expected);
}

TEST_F(WindowInputTest, OtherWindowsAndButtonsAreNotTheGames) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, 0, window_ + 100);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, 0, window_ + 100);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 36, 54);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 36, 54);
  Run();
  EXPECT_EQ(got_, (std::vector<std::string>{"down right 36 54", "up right 36 54"}));
}

TEST_F(WindowInputTest, TheControlsBoxTakesThePressAndTheKeysWhileOpen) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 36, 54);
  Key(SDL_KEYDOWN, SDL_SCANCODE_F1, SDLK_F1);
  // Meanwhile, for the box: the release, a key, then Escape closes it.
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 36, 54);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  // The game's again.
  Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
  Run();
  EXPECT_EQ(got_,
            (std::vector<std::string>{"down left 36 54", "key 112", "up left -1 -1", "key 37"}));
}

TEST_F(WindowInputTest, TheKeyThatOpenedTheBoxDoesNotCloseIt) {
  for (const SDL_Scancode closer : {SDL_SCANCODE_F1, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE}) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_F1, SDLK_F1);
    // F1 let go, and held Enter repeating from before: neither closes it.
    Key(SDL_KEYUP, SDL_SCANCODE_F1, SDLK_F1);
    SDL_Event repeat{};
    repeat.key.type = SDL_KEYDOWN;
    repeat.key.windowID = window_;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_RETURN;
    Push(repeat);
    Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
    Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN);
    Press(closer, SDL_GetKeyFromScancode(closer));
  }
  Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
  Run();
  EXPECT_EQ(got_, (std::vector<std::string>{"key 112", "key 112", "key 112", "key 37"}));
}

TEST_F(WindowInputTest, ClosingTheGameWhileTheBoxIsOpenEndsTheLoop) {
  for (const bool quit : {false, true}) {
    got_.clear();
    Key(SDL_KEYDOWN, SDL_SCANCODE_F1, SDLK_F1);
    if (quit) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      Push(e);
    } else {
      WindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
    // Queued after the request: the loop ends before it.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_TRUE(frontend::RunLoop());
    EXPECT_EQ(got_, (std::vector<std::string>{"key 112"})) << (quit ? "quit" : "close");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

}  // namespace
