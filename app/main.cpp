// Tilvornade: fit ten tetrominoes into a 5 by 8 board.
#include <exception>

#include "app/main_form.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/system_fonts.h"
#include "view/renderer.h"

int main() {
  game::ZeroGameState();
  using platform::Application;
  try {
    Application->Initialize();
    Application->Title = "Tilvornade";
    platform::UseSystemFonts();
    // Find the font before the window appears, so a missing one is reported
    // instead of a window with empty labels.
    platform::PreloadFont(view::GameFontName, view::GameFontSize);
    Application->CreateForm(Form1);
    Application->Run();
    Application->Terminate();
  } catch (const std::exception& e) {
    if (Application->Title.empty()) Application->Title = "Tilvornade";
    Application->ShowException(e);
    Application->Terminate();
    return 1;
  } catch (...) {
    if (Application->Title.empty()) Application->Title = "Tilvornade";
    Application->ShowException(std::string("start-up failed for an unknown reason"));
    Application->Terminate();
    return 1;
  }
  return 0;
}
