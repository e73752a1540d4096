// Heap allocations and glyph rasterisations per frame, counted over a whole
// session of key presses (every scene, mode, label and hand state). Drawing a
// frame once the first one is out must need neither: a frame that allocates
// can stall on the allocator, and one that rasterises text takes many times
// longer than the frame itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/main_form.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/frontend.h"
#include "platform/graphics.h"
#include "support/alloc_count.h"
#include "support/pointer_dispatch.h"
#include "support/session_keys.h"
#include "view/renderer.h"
#include "view/texts.h"

using namespace game;

namespace {

// Allocations and rasterisations made while `work` ran.
struct TCost {
  std::uint64_t allocations = 0;
  std::uint64_t glyphs = 0;
};
template <class F>
TCost CostOf(F&& work) {
  const std::uint64_t a = perf::HeapAllocations();
  const std::uint64_t g = platform::TextRenderings();
  work();
  return {perf::HeapAllocations() - a, platform::TextRenderings() - g};
}

std::string Where(std::size_t key) {
  return "the frame after key " + std::to_string(key) + " of the session (scene " +
         std::to_string(Scene) + ", mode " + std::to_string(Mode) + ", holding " +
         std::to_string(Holding) + ", mirror " + std::to_string(Mirror) + ")";
}

// Runs the session, step(key) pressing one key and bringing its frame out,
// and reports the first step that allocated or rasterised.
template <class Step>
::testing::AssertionResult SessionFramesAreFree(Step&& step) {
  const perf::Keys& keys = perf::SessionKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const TCost cost = CostOf([&] { step(keys[i]); });
    if (cost.allocations != 0 || cost.glyphs != 0)
      return ::testing::AssertionFailure() << Where(i) << ": " << cost.allocations
                                           << " allocations, " << cost.glyphs << " rasterisations";
  }
  return ::testing::AssertionSuccess();
}

void KeyAndDraw(std::uint16_t key) {
  HandleKey(key);
  view::DrawScreen();
}

class FrameAllocations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::UseFonts(view::GameFont, view::BuiltInTexts()); }
  void SetUp() override {
    ASSERT_TRUE(perf::HeapCounting()) << "built without the counting allocator";
    ZeroGameState();
  }
};

}  // namespace

// The count is only worth something if it sees allocations from every kind of
// caller: C++, the C library, SDL.
TEST_F(FrameAllocations, TheCounterSeesEveryAllocator) {
  // Stored through a volatile pointer so that the compiler cannot leave the
  // new and delete out.
  static int* volatile sink = nullptr;
  const TCost fromNew = CostOf([] {
    sink = new int(7);
    delete sink;
  });
  EXPECT_GE(fromNew.allocations, 1u);
  void* (*volatile cMalloc)(std::size_t) = std::malloc;
  const TCost fromMalloc = CostOf([&] { std::free(cMalloc(100)); });
  EXPECT_GE(fromMalloc.allocations, 1u);
  const TCost fromSdl = CostOf([] {
    SDL_FreeSurface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_XRGB8888));
  });
  EXPECT_GE(fromSdl.allocations, 1u);
  const TCost nothing = CostOf([] {});
  EXPECT_EQ(nothing.allocations, 0u);
}

// The session must go through everything a frame can show, or a clean count
// would prove little.
TEST_F(FrameAllocations, TheSessionShowsEveryScreen) {
  bool clear = false, takeOut = false, store = false, held = false, mirrored = false;
  for (const std::uint16_t key : perf::SessionKeys()) {
    HandleKey(key);
    clear = clear || Scene == SceneClear;
    takeOut = takeOut || (Scene == ScenePlay && Mode == ModeTakeOut);
    store = store || (Scene == ScenePlay && Mode == ModeStore);
    held = held || (Scene == ScenePlay && Holding == 1);
    mirrored = mirrored || (Scene == ScenePlay && Mirror == 1);
  }
  EXPECT_TRUE(clear && takeOut && store && held && mirrored)
      << clear << takeOut << store << held << mirrored;
  EXPECT_EQ(Scene, SceneTitle) << "the session should end on the title";
}

TEST_F(FrameAllocations, HandleKeyNeverAllocates) {
  const perf::Keys& keys = perf::SessionKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const TCost cost = CostOf([&] { HandleKey(keys[i]); });
    ASSERT_EQ(cost.allocations, 0u) << "at key " << i;
  }
}

// Once each screen has been drawn once, redrawing allocates nothing.
TEST_F(FrameAllocations, NoneOnceEveryScreenWasDrawn) {
  view::THeadlessFrame frame;
  for (const std::uint16_t key : perf::SessionKeys()) KeyAndDraw(key);
  ASSERT_EQ(Scene, SceneTitle);
  EXPECT_TRUE(SessionFramesAreFree(KeyAndDraw));
}

// The budget itself, through the game's own window on SDL's dummy video
// driver: once the first frame is shown, no key press allocates or rasterises
// on its way to the window surface (the form's key handler with HandleKey and
// DrawScreen, then the message loop's present), not even the first frame of a
// scene or label not seen before.
TEST_F(FrameAllocations, NoneFromKeyToPresentedFrame) {
  // Whatever this process drew before, the texts start unrendered, as at
  // start-up: choosing the fonts empties the text cache.
  platform::UseFonts(view::GameFont, view::BuiltInTexts());
  const std::uint64_t before = platform::TextRenderings();
  if (!Form1) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::Application->Initialize();
    platform::Application->CreateForm(Form1);  // draws and shows the first frame
    ASSERT_NE(Form1, nullptr);
  } else {
    // The window of an earlier run in this process (--gtest_repeat): its
    // first frame again, in the order the form's creation shows it.
    Form1->OnCreate(Form1);
    Form1->Present();
    Form1->OnShown(Form1);
  }
  // The window rendered its texts itself, so the count below is not helped
  // by an earlier test.
  ASSERT_GT(platform::TextRenderings(), before);
  EXPECT_TRUE(SessionFramesAreFree([](std::uint16_t key) {
    Form1->DispatchKeyDown(key, 0);
    if (Form1->Dirty()) Form1->Present();
  }));
}

// The same through the pointer: every event of the pointer games, each
// gesture's keys and its one frame, shown, without an allocation or a
// rasterisation.
TEST_F(FrameAllocations, NoneFromGestureToPresentedFrame) {
  if (!Form1) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::Application->Initialize();
    platform::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
  }
  // Every screen once, as in play before the gestures.
  for (const std::uint16_t key : perf::SessionKeys()) Form1->DispatchKeyDown(key, 0);
  Form1->Present();
  ASSERT_EQ(Scene, SceneTitle);
  for (const auto& [name, steps] : support::ReadPointerSteps()) {
    for (const support::TPointerStep& step : steps) {
      for (const support::TPointerEvent& e : step.Events) {
        const TCost cost = CostOf([&] {
          support::Dispatch(*Form1, e);
          if (Form1->Dirty()) Form1->Present();
        });
        ASSERT_EQ(cost.allocations, 0u) << name << ": " << step.Label;
        ASSERT_EQ(cost.glyphs, 0u) << name << ": " << step.Label;
      }
    }
    EXPECT_EQ(Scene, SceneClear) << name;
    Form1->DispatchKeyDown(KeyEnter, 0);
  }
}
