// Terminate closes the window before the form, and with it the frame the
// window shows, goes: a front end may read the canvas given to Present until
// Stop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/forms.h"
#include "platform/null/window.h"

namespace {

constexpr platform::TColor Shown = platform::MakeColor(12, 34, 56);

class TPaintedForm : public platform::TForm {
 public:
  TPaintedForm() {
    ClientWidth = image_.Width();
    ClientHeight = image_.Height();
    Paint(Shown);
    ShowImage(&image_);
  }
  // Paints over its frame as it goes, so that a Stop after it sees other
  // pixels even where the freed memory keeps its bytes.
  ~TPaintedForm() override { Paint(platform::clRed); }

 private:
  void Paint(platform::TColor color) {
    image_.Canvas().Brush.Color = color;
    image_.Canvas().FillRect(platform::Rect(0, 0, image_.Width(), image_.Height()));
  }
  platform::TImage image_{4, 3};
};

}  // namespace

TEST(Terminate, StopsTheFrontEndWhileTheShownFrameLives) {
  platform::Application->Initialize();
  TPaintedForm* form = nullptr;
  platform::Application->CreateForm(form);  // presents the first frame
  platform::Application->Terminate();
  EXPECT_EQ(platform::frontend::FrameReadAtStop(), std::vector<platform::TColor>(4 * 3, Shown));
}
