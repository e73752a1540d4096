// SDL's mouse events as the game's pointer events: the mapping to frame
// pixels on X11 and Wayland, the buttons, the wheel, and which events count.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdl/pointer_input.h"
#include "tests/support/event_lines.h"

namespace {

using platform::PointerFactor;
using platform::PointerToFrame;
using platform::TMouseButton;
using platform::TPoint;

// One row of the mapping table. The position is in window pixels on X11 and in window points on
// Wayland, while the result is in frame pixels and may lie outside the frame, since the mapping
// does not clamp.
struct MapCase {
  const char* what;
  bool wayland;
  int scale;
  int x, y;
  TPoint expected;
};

TEST(PointerToFrameTest, MapsWindowPositionsToFramePixels) {
  // The X11 rows ask for division that rounds down, not towards 0 as C++ integer division does. At
  // scale 2, -1 must give -1 and -3 must give -2; plain division would give 0 and -1, and a
  // pointer just left of the window would land on the frame's first column. At scale 3, 1079 gives
  // 359, the last column, and 1080 gives 360, the first one past it.
  const MapCase cases[] = {
      // X11: window pixels, the window `scale` times the frame.
      {"X11 x1: the corner", false, 1, 0, 0, {0, 0}},
      {"X11 x1: the last pixel", false, 1, 359, 395, {359, 395}},
      {"X11 x1: just past the frame", false, 1, 360, 396, {360, 396}},
      {"X11 x1: left of and above the window", false, 1, -1, -1, {-1, -1}},
      {"X11 x1: far outside", false, 1, -500, 2000, {-500, 2000}},
      {"X11 x2: first window pixel", false, 2, 0, 0, {0, 0}},
      {"X11 x2: second window pixel is still frame pixel 0", false, 2, 1, 1, {0, 0}},
      {"X11 x2: last window pixel", false, 2, 719, 791, {359, 395}},
      {"X11 x2: just past the window", false, 2, 720, 792, {360, 396}},
      {"X11 x2: -1 is outside, not 0", false, 2, -1, -2, {-1, -1}},
      {"X11 x2: -3", false, 2, -3, -4, {-2, -2}},
      {"X11 x2: a board edge's first and last pixel", false, 2, 168, 659, {84, 329}},
      {"X11 x3: inside the first frame pixel", false, 3, 2, 2, {0, 0}},
      {"X11 x3: next frame pixel", false, 3, 3, 5, {1, 1}},
      {"X11 x3: last window pixel", false, 3, 1079, 1187, {359, 395}},
      {"X11 x3: just past the window", false, 3, 1080, 1188, {360, 396}},
      {"X11 x3: -1 and -3 are frame pixel -1", false, 3, -1, -3, {-1, -1}},
      {"X11 x3: -4", false, 3, -4, -4, {-2, -2}},
      {"X11: a factor below 1 counts as 1", false, 0, 7, -7, {7, -7}},
      // Wayland: window points, which are frame pixels at any output scale.
      {"Wayland x1: the corner", true, 1, 0, 0, {0, 0}},
      {"Wayland x2: points are frame pixels", true, 2, 359, 395, {359, 395}},
      {"Wayland x2: just past the frame", true, 2, 360, 396, {360, 396}},
      {"Wayland x2: outside", true, 2, -1, -1, {-1, -1}},
      {"Wayland x3: a board edge", true, 3, 84, 329, {84, 329}},
  };
  for (const MapCase& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
    // failed.
    EXPECT_EQ(PointerToFrame(c.x, c.y, c.wayland, c.scale), c.expected) << c.what;
  }
}

TEST(PointerToFrameTest, FactorIsTheScaleOnX11AndOneOnWayland) {
  for (int scale = 1; scale <= 4; ++scale) {
    EXPECT_EQ(PointerFactor(false, scale), scale);
    EXPECT_EQ(PointerFactor(true, scale), 1);
  }
  // Zero and negative scales must come back as 1, the same rule that leaves (7, -7) unchanged for
  // scale 0 in the table above.
  EXPECT_EQ(PointerFactor(false, 0), 1);
  EXPECT_EQ(PointerFactor(false, -3), 1);
}

TEST(ButtonFromSdlTest, OnlyThePrimaryAndSecondaryButtonsCount) {
  EXPECT_EQ(platform::ButtonFromSdl(SDL_BUTTON_LEFT), TMouseButton::mbLeft);
  EXPECT_EQ(platform::ButtonFromSdl(SDL_BUTTON_RIGHT), TMouseButton::mbRight);
  // Besides SDL's middle and side buttons, the list holds 0, 9 and 255, which are none of SDL's
  // named buttons, so an unknown number must give an empty result and not fall through to a real
  // button. The cast to int makes a failure print a number, because a Uint8 would be streamed as a
  // character.
  for (const Uint8 other : {Uint8{0}, Uint8{SDL_BUTTON_MIDDLE}, Uint8{SDL_BUTTON_X1},
                            Uint8{SDL_BUTTON_X2}, Uint8{9}, Uint8{255}}) {
    EXPECT_FALSE(platform::ButtonFromSdl(other).has_value()) << int(other);
  }
}

// The two amounts are separate arguments so that a test can pair y = 0 with a fraction, as a
// smooth wheel does. The window and the pointer position stay zero here; WheelAt fills them in.
SDL_MouseWheelEvent Wheel(int y, float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_MouseWheelEvent w{};
  w.type = SDL_MOUSEWHEEL;
  w.y = y;
  w.preciseY = preciseY;
  w.direction = direction;
  return w;
}

TEST(WheelNotchesTest, PreciseValueAwayFromThePlayer) {
  EXPECT_FLOAT_EQ(platform::WheelNotches(Wheel(1, 1.0f)), 1.0f);
  EXPECT_FLOAT_EQ(platform::WheelNotches(Wheel(-2, -2.0f)), -2.0f);
  // A smooth wheel reports parts of a notch, with y rounded towards 0.
  EXPECT_FLOAT_EQ(platform::WheelNotches(Wheel(0, 0.25f)), 0.25f);
  // With y at 0 the sign and the size can come only from preciseY.
  EXPECT_FLOAT_EQ(platform::WheelNotches(Wheel(0, -0.4f)), -0.4f);
  // Natural scrolling: SDL reports the turn the other way round.
  EXPECT_FLOAT_EQ(platform::WheelNotches(Wheel(-1, -1.0f, SDL_MOUSEWHEEL_FLIPPED)), 1.0f);
  // The flip has to apply to the precise value as well: y is 0 here, so negating y alone would
  // lose the turn.
  EXPECT_FLOAT_EQ(platform::WheelNotches(Wheel(0, 0.5f, SDL_MOUSEWHEEL_FLIPPED)), -0.5f);
}

// The two lists run in step: each entry of notches is one call of Add, and the entry at the same
// place in expected is what that call returns, at 120 units to a notch.
struct WheelCase {
  const char* what;
  std::vector<float> notches;
  std::vector<int> expected;
};

TEST(WheelDeltasTest, PartsOfNotchesAddUp) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Add rounds to the nearest unit and carries the rest. A step of 0.003 notches is 0.36 units:
  // the first call gives 0 and keeps 0.36, the second reaches 0.72 and gives 1, leaving -0.28, and
  // the third comes to 0.08 and gives 0. In the row after it, 0.48 units are cancelled by the
  // first step back, and the next one reaches only -0.48, so no call returns a unit.
  const WheelCase cases[] = {
      {"whole notches", {1, -1, 2, -3}, {120, -120, 240, -360}},
      {"quarters", {0.25f, 0.25f, 0.25f, 0.25f}, {30, 30, 30, 30}},
      {"thirds", {1.0f / 3, 1.0f / 3, 1.0f / 3}, {40, 40, 40}},
      {"steps below one unit wait for the next", {0.003f, 0.003f, 0.003f}, {0, 1, 0}},
      {"the remainder goes both ways", {0.004f, -0.004f, -0.004f}, {0, 0, 0}},
      {"NaN and infinity are no turn and leave the sum alone",
       {0.5f, nan, inf, -inf, 0.5f},
       {60, 0, 0, 0, 60}},
  };
  for (const WheelCase& c : cases) {
    // Each case needs its own object, because a remainder left by one case would shift the results
    // of the next.
    platform::TWheelDeltas deltas;
    std::vector<int> got;
    for (const float n : c.notches) got.push_back(deltas.Add(n));
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(WheelDeltasTest, TheSumNeverDriftsFromTheTurn) {
  platform::TWheelDeltas deltas;
  long sum = 0;
  double turned = 0;
  // A touchpad's uneven small steps, both ways.
  for (int i = 0; i < 5000; ++i) {
    // Each step is at most 0.07 of a notch, or 8.4 units, and the sine changes its sign and size
    // as the loop runs.
    const float n = static_cast<float>(std::sin(i * 0.37) * 0.07);
    sum += deltas.Add(n);
    // The reference sum uses n after its narrowing to float, the very value Add received, so the
    // narrowing does not count as drift.
    turned += static_cast<double>(n) * 120.0;
    // Rounding to the nearest unit may leave the sum at most half a unit from the true turn,
    // however many steps came before; the tiny extra allows for floating-point error. ASSERT stops
    // at the first step that drifts, as the later ones would probably fail too.
    ASSERT_LE(std::fabs(static_cast<double>(sum) - turned), 0.5 + 1e-6) << "after step " << i;
  }
}

// The events a window got, one line each.
struct Recorder {
  std::vector<std::string> got;
  // The handlers hold this object's address, so a Recorder must stay where it was made: the events
  // of a copy would still write to the first one's list. The shift suffix appears only for a state
  // other than 0.
  platform::TWindowEvents events = support::EventLines(
      [this](const std::string& line) { got.push_back(line); }, /*withShift=*/true);
};

// Both ids differ from 0, so an event whose window was left unset matches neither.
constexpr Uint32 Main = 7, Other = 8;

// The state field follows from the type, so the two cannot disagree. A which of 0 stands for an
// ordinary mouse; the finger case passes SDL_TOUCH_MOUSEID instead.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 window = Main, Uint32 which = 0) {
  SDL_Event e{};
  e.button.type = type;
  e.button.windowID = window;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Down(Uint8 b, int x, int y, Uint32 w = Main, Uint32 which = 0) {
  return Button(SDL_MOUSEBUTTONDOWN, b, x, y, w, which);
}
SDL_Event Up(Uint8 b, int x, int y, Uint32 w = Main, Uint32 which = 0) {
  return Button(SDL_MOUSEBUTTONUP, b, x, y, w, which);
}
SDL_Event Motion(int x, int y, Uint32 window = Main, Uint32 which = 0) {
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.windowID = window;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event WheelAt(float preciseY, int x, int y, Uint32 window = Main) {
  SDL_Event e{};
  // This assignment replaces the whole wheel event, so the window and position must be set after
  // it. The integer y is 0 even for whole notches, which makes the tests below depend on preciseY.
  e.wheel = Wheel(0, preciseY);
  e.wheel.windowID = window;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The window is
// Main, so when such an event is turned down it is for its type and not for its window.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 0) {
  SDL_Event e{};
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.windowID = Main;
  return e;
}

// The events go in order to one input object, and expected lists only the lines that reach the
// game, so it may be shorter than events.
struct InputCase {
  const char* what;
  bool wayland;
  int scale;
  std::vector<SDL_Event> events;
  std::vector<std::string> expected;
};

TEST(PointerInputTest, DeliversTheWindowsButtonsMovesAndWheel) {
  // Most rows turn on what is held down. In the drag at factor 2, x = 73 becomes 36 and the
  // release at x = 841 becomes 420, past the right edge, yet it is still delivered because the
  // press began in this window. In the last row the first 0.003 step makes 0.36 units, which
  // rounds to 0 and yields no line; the second brings the sum to 0.72 and yields 1.
  const InputCase cases[] = {
      {"a click",
       false,
       1,
       {Down(SDL_BUTTON_LEFT, 36, 54), Up(SDL_BUTTON_LEFT, 36, 54)},
       {"down left 36 54", "up left 36 54"}},
      {"a drag at factor 2, let go outside the window",
       false,
       2,
       {Down(SDL_BUTTON_LEFT, 73, 235), Motion(289, 397), Motion(841, 469),
        Up(SDL_BUTTON_LEFT, 841, 469)},
       {"down left 36 117", "move 144 198", "move 420 234", "up left 420 234"}},
      {"let go left of the window at factor 3",
       false,
       3,
       {Down(SDL_BUTTON_RIGHT, 0, 0), Up(SDL_BUTTON_RIGHT, -1, -3)},
       {"down right 0 0", "up right -1 -1"}},
      {"Wayland: points are frame pixels",
       true,
       2,
       {Down(SDL_BUTTON_LEFT, 359, 395), Up(SDL_BUTTON_LEFT, 360, 396)},
       {"down left 359 395", "up left 360 396"}},
      {"moves without a button are not needed",
       false,
       1,
       {Motion(10, 10), Motion(20, 20), Down(SDL_BUTTON_LEFT, 20, 20), Motion(30, 30),
        Up(SDL_BUTTON_LEFT, 30, 30), Motion(40, 40)},
       {"down left 20 20", "move 30 30", "up left 30 30"}},
      {"the middle and side buttons do nothing",
       false,
       1,
       {Down(SDL_BUTTON_MIDDLE, 5, 5), Up(SDL_BUTTON_MIDDLE, 5, 5), Down(SDL_BUTTON_X1, 5, 5),
        Motion(9, 9), Up(SDL_BUTTON_X1, 5, 5)},
       {}},
      {"a release with no press before it",
       false,
       1,
       {Up(SDL_BUTTON_LEFT, 5, 5), Up(SDL_BUTTON_RIGHT, 5, 5)},
       {}},
      {"another window's input",
       false,
       1,
       {Down(SDL_BUTTON_LEFT, 5, 5, Other), Motion(6, 6, Other), Up(SDL_BUTTON_LEFT, 5, 5, Other),
        WheelAt(1, 5, 5, Other)},
       {}},
      {"a press elsewhere is not released here",
       false,
       1,
       {Down(SDL_BUTTON_LEFT, 5, 5, Other), Up(SDL_BUTTON_LEFT, 5, 5)},
       {}},
      {"both buttons, let go in another order",
       false,
       1,
       {Down(SDL_BUTTON_LEFT, 1, 2), Down(SDL_BUTTON_RIGHT, 3, 4), Up(SDL_BUTTON_LEFT, 5, 6),
        Motion(7, 8), Up(SDL_BUTTON_RIGHT, 9, 10)},
       {"down left 1 2", "down right 3 4", "up left 5 6", "move 7 8", "up right 9 10"}},
      {"a finger: SDL's mouse events for it count, its finger events do not",
       false,
       1,
       {Finger(SDL_FINGERDOWN, 0.1f, 0.1f), Down(SDL_BUTTON_LEFT, 36, 40, Main, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERMOTION, 0.4f, 0.5f), Motion(144, 198, Main, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, 0.4f, 0.5f), Up(SDL_BUTTON_LEFT, 144, 198, Main, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 1), Finger(SDL_FINGERUP, 0.9f, 0.9f, 1)},
       {"down left 36 40", "move 144 198", "up left 144 198"}},
      {"wheel notches at the pointer",
       false,
       2,
       {WheelAt(1, 360, 400), WheelAt(-2, 0, 1)},
       {"wheel 120 180 200", "wheel -240 0 0"}},
      {"a smooth wheel's steps reach the game as they add up",
       false,
       1,
       {WheelAt(0.25f, 10, 10), WheelAt(0.003f, 10, 10), WheelAt(0.003f, 10, 10)},
       {"wheel 30 10 10", "wheel 1 10 10"}},
  };
  for (const InputCase& c : cases) {
    Recorder r;
    // A new input object for each case, since held buttons and the wheel's remainder carry over
    // from event to event.
    platform::TPointerInput input(Main, c.wayland, c.scale);
    for (const SDL_Event& e : c.events) input.Handle(e, 0, r.events);
    EXPECT_EQ(r.got, c.expected) << c.what;
  }
}

TEST(PointerInputTest, SaysWhichEventsWereTheWindowsPointerInput) {
  Recorder r;
  platform::TPointerInput input(Main, false, 1);
  // True means that the event was this window's pointer input, not that the game was told of it:
  // the middle button and a move with nothing held return true, yet the recorder must stay empty.
  EXPECT_TRUE(input.Handle(Down(SDL_BUTTON_MIDDLE, 1, 1), 0, r.events));
  EXPECT_TRUE(input.Handle(Motion(1, 1), 0, r.events));
  EXPECT_FALSE(input.Handle(Down(SDL_BUTTON_LEFT, 1, 1, Other), 0, r.events));
  EXPECT_FALSE(input.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f), 0, r.events));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // The key event names the right window, so only its type can make Handle return false.
  key.key.windowID = Main;
  EXPECT_FALSE(input.Handle(key, 0, r.events));
  EXPECT_TRUE(r.got.empty());
}

TEST(PointerInputTest, PassesTheModifiersOn) {
  Recorder r;
  platform::TPointerInput input(Main, false, 1);
  input.Handle(Down(SDL_BUTTON_LEFT, 1, 2), platform::ssShift, r.events);
  input.Handle(Motion(3, 4), platform::ssCtrl, r.events);
  // The state changes between press and release to show that each line carries the modifiers of
  // its own call: the release reports 3, Alt and Shift together, not the 1 of the press.
  input.Handle(Up(SDL_BUTTON_LEFT, 3, 4), platform::ssAlt | platform::ssShift, r.events);
  input.Handle(WheelAt(1, 3, 4), platform::ssCtrl, r.events);
  EXPECT_EQ(r.got, (std::vector<std::string>{"down left 1 2 shift=1", "move 3 4 shift=4",
                                             "up left 3 4 shift=3", "wheel 120 3 4 shift=4"}));
}

TEST(PointerInputTest, ALostPressEndsOutsideTheFrameOnce) {
  Recorder r;
  platform::TPointerInput input(Main, false, 2);
  input.Handle(Down(SDL_BUTTON_LEFT, 72, 234), 0, r.events);
  // Two buttons are held so that the loss has to end both of them, each with its own release.
  input.Handle(Down(SDL_BUTTON_RIGHT, 72, 234), 0, r.events);
  EXPECT_TRUE(input.Pressed());
  // The releases are reported at (-1, -1) in frame pixels, outside the frame, and not at the last
  // pointer position, which was over (36, 117).
  input.LosePresses(0, r.events);
  EXPECT_FALSE(input.Pressed());
  // Nothing is down any more: a second loss, and the releases that still
  // come, change nothing.
  input.LosePresses(0, r.events);
  input.Handle(Motion(300, 400), 0, r.events);
  input.Handle(Up(SDL_BUTTON_LEFT, 300, 400), 0, r.events);
  input.Handle(Up(SDL_BUTTON_RIGHT, 300, 400), 0, r.events);
  // A new press counts again.
  input.Handle(Down(SDL_BUTTON_LEFT, 10, 10), 0, r.events);
  input.Handle(Up(SDL_BUTTON_LEFT, 10, 10), 0, r.events);
  EXPECT_EQ(r.got,
            (std::vector<std::string>{"down left 36 117", "down right 36 117", "up left -1 -1",
                                      "up right -1 -1", "down left 5 5", "up left 5 5"}));
}

TEST(PointerInputTest, WindowsWithoutHandlersIgnoreTheEvents) {
  // No handler is set here, so each delivery has to cope with a missing one. The return values
  // stay true, as the events still belong to the window.
  const platform::TWindowEvents none;
  platform::TPointerInput input(Main, false, 1);
  EXPECT_TRUE(input.Handle(Down(SDL_BUTTON_LEFT, 1, 1), 0, none));
  EXPECT_TRUE(input.Handle(Motion(2, 2), 0, none));
  EXPECT_TRUE(input.Handle(WheelAt(1, 2, 2), 0, none));
  // The left press above is still held, so there is a release to report with nobody to receive it;
  // the button must count as up afterwards all the same.
  input.LosePresses(0, none);
  EXPECT_FALSE(input.Pressed());
}

}  // namespace
