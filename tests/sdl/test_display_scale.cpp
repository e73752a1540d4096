// The density the Linux desktop asks for, and the factor read off SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/sdl/display_scale.h"
#include "platform/window_rules.h"

namespace {

using platform::DesktopDpi;
using platform::QueryScaleFactor;

// Covers two steps on the way to the window's scale: DesktopDpi, which weighs the desktop's
// settings and the monitor into one density, and QueryScaleFactor, which asks SDL and the
// environment itself. The first gets its inputs straight from a table and needs no SDL. The second
// runs on SDL's dummy driver, with ScopedEnv holding GDK_SCALE for the length of the call.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct SignalCase {
  const char* what;
  // Null stands for a setting that is absent; an empty string is a setting that is there but
  // unreadable.
  const char* gdkScale;
  const char* xftDpi;
  // 0 means the density is unknown, and an expected 0 means no signal was usable.
  float displayDpi;
  float expected;
};

TEST(DesktopDpiTest, TakesTheStrongestReadableSignal) {
  // A rejected signal falls through to the next one. GDK_SCALE multiplies 96, so both "2" and
  // "2.5" give 192.
  const SignalCase cases[] = {
      {"nothing known", nullptr, nullptr, 0, 0},
      {"only the monitor", nullptr, nullptr, 109.5f, 109.5f},
      {"Xft.dpi over the monitor", nullptr, "192", 96, 192},
      {"fractional Xft.dpi", nullptr, "144.5", 96, 144.5f},
      {"GDK_SCALE over Xft.dpi", "2", "96", 96, 192},
      {"GDK_SCALE counts its whole part", "2.5", nullptr, 0, 192},
      {"GDK_SCALE 1 keeps 1:1 on a dense monitor", "1", nullptr, 288, 96},
      {"GDK_SCALE 0 is ignored", "0", "144", 96, 144},
      {"negative GDK_SCALE is ignored", "-2", nullptr, 120, 120},
      {"unreadable GDK_SCALE is ignored", "big", "192", 96, 192},
      {"empty GDK_SCALE is ignored", "", nullptr, 120, 120},
      {"oversized GDK_SCALE is ignored", "99999999999999999999999", nullptr, 120, 120},
      {"Xft.dpi 0 is ignored", nullptr, "0", 96, 96},
      {"negative Xft.dpi is ignored", nullptr, "-96", 100, 100},
      {"unreadable Xft.dpi is ignored", nullptr, "high", 100, 100},
      {"Xft.dpi nan is ignored", nullptr, "nan", 100, 100},
      {"Xft.dpi inf is ignored", nullptr, "inf", 100, 100},
      {"invalid monitor density", nullptr, nullptr, NaN, 0},
      {"negative monitor density", nullptr, nullptr, -96, 0},
      {"infinite monitor density", nullptr, nullptr, Inf, 0},
  };
  for (const SignalCase& c : cases) {
    EXPECT_FLOAT_EQ(DesktopDpi(c.gdkScale, c.xftDpi, c.displayDpi), c.expected) << c.what;
  }
}

TEST(DesktopDpiTest, AHugeGdkScaleStillGivesAWindowThatFits) {
  EXPECT_EQ(platform::ChooseScaleFactor(DesktopDpi("1000000", nullptr, 0), 3840, 2160, 360, 396),
            4);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before setenv, which may invalidate the pointer. An unset variable leaves old_ empty,
    // so the destructor can tell it from one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object.
  const char* name_;
  std::optional<std::string> old_;
};

// SDL's dummy display has a 1024x768 desktop and no density of its own, so
// a factor of 2 asked for through GDK_SCALE has to give way to what fits.
TEST(QueryScaleFactorTest, KeepsToTheDisplaysUsableArea) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  // The expected factor 1 rests on this: 2 * 396 is 792, already more than a height of 768.
  ASSERT_LT(usable.h, 2 * (396 + platform::DecorationHeight));
  {
    ScopedEnv scale("GDK_SCALE", "2");
    EXPECT_EQ(QueryScaleFactor(0, 360, 396), 1);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
