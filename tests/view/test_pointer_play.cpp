// The game's window played by pointer through the null front end, as a real
// front end delivers the events: the shared pointer games reach CLEAR, a
// gesture's frame is the frame of its keys, and F1 shows the controls with
// the frame behind unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "controls.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/null/window.h"
#include "platform/text.h"
#include "view/facts.h"
#include "view/texts.h"

namespace {

using platform::TMouseButton;

// One event of pointer.steps.
struct TEvent {
  std::string verb;
  TMouseButton button = TMouseButton::mbLeft;
  int delta = 0, x = 0, y = 0;
};
using TSteps = std::vector<std::pair<std::string, std::vector<TEvent>>>;

std::map<std::string, TSteps> ReadSteps() {
  std::ifstream in(TILVORNADE_POINTER_STEPS);
  EXPECT_TRUE(in) << "cannot read " << TILVORNADE_POINTER_STEPS;
  std::map<std::string, TSteps> sections;
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    std::istringstream words(line);
    std::string label;
    words >> label;
    std::vector<TEvent> events;
    std::string rest, part;
    std::getline(words, rest);
    std::istringstream parts(rest);
    while (std::getline(parts, part, ';')) {
      std::istringstream w(part);
      TEvent e;
      w >> e.verb;
      if (e.verb == "down" || e.verb == "up") {
        std::string button;
        w >> button;
        e.button = button == "right" ? TMouseButton::mbRight : TMouseButton::mbLeft;
      } else if (e.verb == "wheel") {
        w >> e.delta;
      }
      w >> e.x >> e.y;
      EXPECT_TRUE(w &&
                  (e.verb == "down" || e.verb == "up" || e.verb == "move" || e.verb == "wheel"))
          << "a malformed event in " << label << ": " << part;
      events.push_back(e);
    }
    sections[section].emplace_back(label, events);
  }
  return sections;
}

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

  static void Send(const TEvent& e) {
    if (e.verb == "down") Window().MouseDown(e.button, 0, e.x, e.y);
    if (e.verb == "up") Window().MouseUp(e.button, 0, e.x, e.y);
    if (e.verb == "move") Window().MouseMove(0, e.x, e.y);
    if (e.verb == "wheel") Window().MouseWheel(0, e.delta, e.x, e.y);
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
  const std::map<std::string, TSteps> sections = ReadSteps();
  ASSERT_TRUE(sections.count("tap") && sections.count("mouse"));
  for (const auto& [name, steps] : sections) {
    game::ZeroGameState();
    Window().KeyDown(game::Key0, 0);  // the title, wherever the last game ended
    for (const auto& [label, events] : steps) {
      for (const TEvent& e : events) Send(e);
      if (label != steps.back().first) {
        ASSERT_EQ(game::Scene, game::ScenePlay) << name << ": " << label;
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
