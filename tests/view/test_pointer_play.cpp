// The game's window played by pointer through the null front end, as a real
// front end delivers the events: the shared pointer games reach CLEAR, a
// gesture's frame is the frame of its keys, and F1 shows the controls with
// the frame behind unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_form.h"
#include "controls.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/null/window.h"
#include "platform/text.h"
#include "support/pointer_steps.h"
#include "view/facts.h"
#include "view/texts.h"

namespace {

using platform::TMouseButton;

class PointerPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ZeroGameState();
    platform::Application->Title = view::GameName;
    platform::Application->Initialize();
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    platform::Application->CreateForm(Form1);
  }
  void TearDown() override { platform::Application->Terminate(); }

  static const platform::TWindowEvents& Window() { return platform::frontend::WindowEvents(); }

  // As a front end hands an event over: through the window's events.
  static void Send(const support::TPointerEvent& e) {
    const auto button = e.Secondary ? TMouseButton::mbRight : TMouseButton::mbLeft;
    switch (e.Kind) {
      case support::TPointerEvent::Down:
        Window().MouseDown(button, 0, e.X, e.Y);
        break;
      case support::TPointerEvent::Up:
        Window().MouseUp(button, 0, e.X, e.Y);
        break;
      case support::TPointerEvent::Move:
        Window().MouseMove(0, e.X, e.Y);
        break;
      case support::TPointerEvent::Wheel:
        Window().MouseWheel(0, e.Delta, e.X, e.Y);
        break;
    }
    Window().Idle();
  }

  static std::vector<platform::TColor> Shown() {
    const platform::TCanvas* frame = platform::frontend::ShownFrame();
    if (!frame) return {};
    return std::vector<platform::TColor>(frame->Pixels(),
                                         frame->Pixels() + frame->Width() * frame->Height());
  }
};

TEST_F(PointerPlayTest, EachSharedGameReachesClear) {
  const auto games = support::ReadPointerSteps();
  ASSERT_TRUE(games.count("tap") && games.count("mouse"));
  for (const auto& [name, steps] : games) {
    game::ZeroGameState();
    Window().KeyDown(game::Key0, 0);  // the title, wherever the last game ended
    for (const support::TPointerStep& step : steps) {
      for (const support::TPointerEvent& e : step.Events) Send(e);
      if (&step != &steps.back()) {
        ASSERT_EQ(game::Scene, game::ScenePlay) << name << ": " << step.Label;
      }
    }
    EXPECT_EQ(game::Scene, game::SceneClear) << "[" << name << "] does not end in CLEAR";
  }
}

// The frame after a gesture is the frame its keys draw, and a gesture that
// presses no key leaves the frame alone.
TEST_F(PointerPlayTest, AGestureShowsTheFrameOfItsKeys) {
  Window().MouseDown(TMouseButton::mbLeft, 0, 180, 200);
  Window().Idle();
  Window().MouseUp(TMouseButton::mbLeft, 0, 180, 200);
  Window().Idle();
  ASSERT_EQ(game::Scene, game::ScenePlay);
  // A right click on the stock L: it comes out mirrored.
  Window().MouseDown(TMouseButton::mbRight, 0, 36, 180);
  Window().Idle();
  const std::vector<platform::TColor> byPointer = Shown();
  ASSERT_EQ(game::Holding, 1);

  game::ZeroGameState();
  for (std::uint16_t key :
       {game::KeyEnter, game::KeyZ, game::KeyDown, game::KeyDown, game::KeyX, game::KeyEnter}) {
    Window().KeyDown(key, 0);
  }
  Window().Idle();
  EXPECT_EQ(Shown(), byPointer);

  // Hover and a press beside the board change nothing, not even the frame's
  // pixels.
  const std::vector<platform::TColor> before = Shown();
  Window().MouseMove(0, 70, 100);
  Window().MouseDown(TMouseButton::mbLeft, 0, 70, 100);
  Window().MouseUp(TMouseButton::mbLeft, 0, 70, 100);
  Window().MouseWheel(0, 60, -5, 200);
  Window().Idle();
  EXPECT_EQ(Shown(), before);
}

TEST_F(PointerPlayTest, F1ShowsTheControlsAndLeavesTheGameAsItWas) {
  Window().KeyDown(game::KeyEnter, 0);
  Window().KeyDown(game::KeyZ, 0);
  Window().Idle();
  const std::vector<platform::TColor> before = Shown();
  const game::Int mode = game::Mode;
  Window().KeyDown(platform::vk::Function(1), 0);
  Window().Idle();
  EXPECT_EQ(platform::frontend::HelpShown().Title, view::GameName);
  EXPECT_EQ(platform::frontend::HelpShown().Text, ControlsText);
  EXPECT_NE(std::string(ControlsText).find("F1"), std::string::npos);
  EXPECT_NE(std::string(ControlsText).find("移動"), std::string::npos);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(game::Mode, mode);
}

}  // namespace
