// The front end without a window: frames are drawn, nothing is shown.
// Tests, tools and benchmarks draw through it on any machine, and feed it
// keys and pointer gestures through the events it keeps (window.h).
#include "platform/frontend.h"

#include "platform/null/window.h"
#include "platform/text.h"

namespace platform::frontend {

namespace {
// Kept as Win32 keeps it, so that Stop can read it as a real front end may.
const TCanvas* shown = nullptr;
std::vector<TColor> readAtStop;
TWindowEvents windowEvents;
THelpShown help;
}  // namespace

const std::vector<TColor>& FrameReadAtStop() { return readAtStop; }
const TWindowEvents& WindowEvents() { return windowEvents; }
const TCanvas* ShownFrame() { return shown; }
const THelpShown& HelpShown() { return help; }

void Start(const std::string&) { help = THelpShown{}; }

// The built-in table: the same pixels on every machine.
std::unique_ptr<TTextSource> SystemTextSource(const TFontDesc&) { return nullptr; }

void OpenWindow(const TWindowDesc&, TWindowEvents events) { windowEvents = std::move(events); }
void ShowWindow() {}
void Present(const TCanvas& frame) { shown = &frame; }

// No window to close: the loop is over as soon as it starts.
bool RunLoop() { return true; }

// No box to show: the core has written the message on standard error.
void ShowMessage(const std::string&, const std::string&) {}

void ShowHelp(const std::string& title, const std::string& text) { help = THelpShown{title, text}; }

void Stop() {
  readAtStop.clear();
  if (shown) {
    for (int y = 0; y < shown->Height(); ++y)
      readAtStop.insert(readAtStop.end(), shown->Row(y), shown->Row(y) + shown->Width());
  }
  shown = nullptr;
  windowEvents = TWindowEvents{};
}

}  // namespace platform::frontend
