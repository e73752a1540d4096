// The Linux front end's Present in a real window (under Xvfb, see
// in_xvfb.sh) when SDL refuses a step of putting the frame on the screen:
// the blit onto the window's surface, or the surface's update. Each refusal
// reaches the game as the error it shows for any frame it cannot show, and
// the next frame SDL takes is shown whole.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/sdl/game_window.h"

namespace {

// SDL cannot be made to refuse the update of a live window's surface (its X11
// driver never does), so the test stands in for that answer. This definition
// comes before libSDL2's for the front end linked into this program; it
// counts the calls and hands each on to SDL's own unless told to refuse.
const char* refuseUpdate = nullptr;
int updates = 0;

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  ++updates;
  if (refuseUpdate) return SDL_SetError("%s", refuseUpdate);
  using TUpdate = int (*)(SDL_Window*);
  static const auto sdlOwn = reinterpret_cast<TUpdate>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  return sdlOwn ? sdlOwn(window) : SDL_SetError("SDL_UpdateWindowSurface not found");
}

namespace {

namespace frontend = platform::frontend;
using platform::EPlatformError;
using platform::TCanvas;
using platform::TColor;

constexpr int FrameWidth = 360, FrameHeight = 396;

// A frame of which every pixel differs from its neighbours and from the
// same pixel of a frame with another `seed`.
void Paint(TCanvas& frame, unsigned seed) {
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      frame.Row(y)[x] = (static_cast<unsigned>(x) * 0x010307u +
                         static_cast<unsigned>(y) * 0x0b0501u + seed * 0x3f1d7bu) &
                        0xffffffu;
    }
  }
}

// What Present threw, or "" where it returned.
std::string PresentError(const TCanvas& frame) {
  try {
    frontend::Present(frame);
  } catch (const EPlatformError& e) {
    return e.what();
  }
  return {};
}

// The frame's 360 by 396 window at `factor`, through SDL's X11 driver: at 1
// the frame's rows are copied onto the window's surface, at 2 SDL scales
// them with a blit.
class PresentTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The desktop's scale decides the factor (in_xvfb.sh sets none).
    if (Factor() > 1) {
      setenv("GDK_SCALE", std::to_string(Factor()).c_str(), 1);
    } else {
      unsetenv("GDK_SCALE");
    }
    frontend::Start("present test");
    platform::TWindowDesc desc;
    desc.Caption = "present test";
    desc.Left = 0;
    desc.Top = 0;
    desc.ClientWidth = FrameWidth;
    desc.ClientHeight = FrameHeight;
    frontend::OpenWindow(desc, platform::TWindowEvents{});
    frontend::ShowWindow();
    ASSERT_NE(frontend::GameWindow(), nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(frontend::GameWindow(), &w, &h);
    ASSERT_EQ(w, FrameWidth * Factor());
    ASSERT_EQ(h, FrameHeight * Factor());
    surface_ = SDL_GetWindowSurface(frontend::GameWindow());
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    ASSERT_EQ(surface_->format->format, SDL_PIXELFORMAT_XRGB8888);
    refuseUpdate = nullptr;
    updates = 0;
  }
  void TearDown() override {
    refuseUpdate = nullptr;
    frontend::Stop();
    unsetenv("GDK_SCALE");
  }

  static int Factor() { return GetParam(); }

  // Whether the window's surface holds `frame` at the factor; the first
  // pixel that differs otherwise.
  ::testing::AssertionResult Shows(const TCanvas& frame) {
    for (int y = 0; y < surface_->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < surface_->w; ++x) {
        const TColor want = frame.Pixel(x / Factor(), y / Factor());
        if ((row[x] & 0xffffffu) != want) {
          return ::testing::AssertionFailure() << "window pixel (" << x << ", " << y << ") is "
                                               << std::hex << row[x] << ", not " << want;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  SDL_Surface* surface_ = nullptr;
};

TEST_P(PresentTest, ShowsEachFrameWholeAndUpdatesTheWindowOnce) {
  TCanvas first(FrameWidth, FrameHeight), second(FrameWidth, FrameHeight);
  Paint(first, 1);
  Paint(second, 2);
  EXPECT_EQ(PresentError(first), "");
  EXPECT_TRUE(Shows(first));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(PresentError(second), "");
  EXPECT_TRUE(Shows(second));
  EXPECT_EQ(updates, 2);
}

TEST_P(PresentTest, RefusedUpdateIsTheGamesErrorAndTheNextFrameShows) {
  TCanvas first(FrameWidth, FrameHeight), second(FrameWidth, FrameHeight);
  Paint(first, 3);
  Paint(second, 4);
  refuseUpdate = "the window system took no pixels";
  EXPECT_EQ(PresentError(first), "cannot show the frame: the window system took no pixels");
  EXPECT_EQ(updates, 1);
  refuseUpdate = nullptr;
  EXPECT_EQ(PresentError(second), "");
  EXPECT_TRUE(Shows(second));
  EXPECT_EQ(updates, 2);
}

INSTANTIATE_TEST_SUITE_P(Factors, PresentTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "factor" + std::to_string(info.param);
                         });

// SDL refuses to blit onto a locked surface; at factor 2 every frame is
// blitted, so a locked window surface stands for any blit SDL refuses.
class PresentBlitTest : public PresentTest {};

TEST_P(PresentBlitTest, RefusedBlitIsTheGamesErrorAndNothingHalfDrawnIsShown) {
  TCanvas first(FrameWidth, FrameHeight), second(FrameWidth, FrameHeight),
      third(FrameWidth, FrameHeight);
  Paint(first, 5);
  Paint(second, 6);
  Paint(third, 7);
  ASSERT_EQ(PresentError(first), "");
  ASSERT_EQ(SDL_LockSurface(surface_), 0) << SDL_GetError();
  const std::string error = PresentError(second);
  SDL_UnlockSurface(surface_);
  EXPECT_EQ(error.rfind("cannot show the frame: ", 0), 0u) << error;
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
  // The refused frame never reached the screen; the window still holds the
  // one before.
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(Shows(first));
  EXPECT_EQ(PresentError(third), "");
  EXPECT_TRUE(Shows(third));
  EXPECT_EQ(updates, 2);
}

INSTANTIATE_TEST_SUITE_P(Blitted, PresentBlitTest, ::testing::Values(2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "factor" + std::to_string(info.param);
                         });

}  // namespace
