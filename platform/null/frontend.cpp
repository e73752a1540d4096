// The front end without a window: frames are drawn, nothing is shown.
// Tests, tools and benchmarks draw through it on any machine.
#include "platform/frontend.h"

#include <cstdio>

#include "platform/text.h"

namespace platform::frontend {

const char* Name() { return "null"; }

void Start() {}

void UseFonts(const TFontDesc&, const TTextTable& table) {
  // Kept for the whole run: canvases may draw texts until the program ends.
  static TTableTextSource source(table);
  SetTextSource(&source);
}

void OpenWindow(const TWindowDesc&, TWindowEvents) {}
void ShowWindow() {}
void Present(const TCanvas&) {}

// No window to close: the loop is over as soon as it starts.
bool RunLoop() { return true; }

void ShowMessage(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void Stop() {}

}  // namespace platform::frontend
