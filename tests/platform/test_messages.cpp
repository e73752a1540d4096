// Every message reaches standard error once, written by the core, whatever
// box the front end shows; what a guarded handler throws goes the same way
// and no further.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/forms.h"
#include "platform/frontend.h"

namespace {

struct TTitle {
  explicit TTitle(const char* title) : saved(platform::Application->Title) {
    platform::Application->Title = title;
  }
  ~TTitle() { platform::Application->Title = saved; }
  std::string saved;
};

std::string StderrOf(void (*write)()) {
  testing::internal::CaptureStderr();
  write();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(Messages, GoToStandardErrorOnceWithTheTitle) {
  {
    TTitle title("Game");
    EXPECT_EQ(StderrOf([] { platform::Application->ShowException("the display went away"); }),
              "Game: the display went away\n");
  }
  TTitle none("");
  EXPECT_EQ(StderrOf([] { platform::Application->ShowException(std::runtime_error("no font")); }),
            "error: no font\n");
}

TEST(Messages, GuardShowsWhatAHandlerThrowsAndStopsIt) {
  TTitle title("Game");
  EXPECT_EQ(StderrOf([] { platform::Guard([] { throw platform::EPlatformError("lost"); }); }),
            "Game: lost\n");
  EXPECT_EQ(StderrOf([] { platform::Guard([] { throw 42; }); }),
            "Game: an unexpected error occurred\n");
  bool ran = false;
  const std::string quiet = [&] {
    testing::internal::CaptureStderr();
    platform::Guard([&] { ran = true; });
    return testing::internal::GetCapturedStderr();
  }();
  EXPECT_TRUE(ran);
  EXPECT_EQ(quiet, "");
}
