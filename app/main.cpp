// Tilvornade: fit ten tetrominoes into a 5 by 8 board.
#include <exception>
#include <string>

#include "app/main_form.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/frontend.h"
#include "view/facts.h"
#include "view/texts.h"

namespace {
// A start-up that failed: the reason in a message box, and a failing exit.
int Fail(const std::string& reason) {
  platform::Application->ShowException(reason);
  platform::Application->Terminate();
  return 1;
}
}  // namespace

int main() {
  game::ZeroGameState();
  using platform::Application;
  Application->Title = view::GameName;
  try {
    Application->Initialize();
    // The font is found before the window appears, so a missing one is
    // reported instead of a window with empty labels.
    platform::UseFonts(view::GameFont, view::BuiltInTexts());
    Application->CreateForm(Form1);
    // Where the front end has only callbacks, the game goes on after main.
    if (!Application->Run()) return 0;
    Application->Terminate();
  } catch (const platform::EAlreadyRunning&) {
    // The copy that runs was brought forward: this one has nothing to show.
    Application->Terminate();
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  } catch (...) {
    return Fail("start-up failed for an unknown reason");
  }
  return 0;
}
