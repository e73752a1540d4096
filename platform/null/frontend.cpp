// The front end without a window: frames are drawn, nothing is shown.
// Tests, tools and benchmarks draw through it on any machine.
#include "platform/frontend.h"

#include "platform/text.h"

namespace platform::frontend {

void Start() {}

// The built-in table: the same pixels on every machine.
std::unique_ptr<TTextSource> SystemTextSource(const TFontDesc&) { return nullptr; }

void OpenWindow(const TWindowDesc&, TWindowEvents) {}
void ShowWindow() {}
void Present(const TCanvas&) {}

// No window to close: the loop is over as soon as it starts.
bool RunLoop() { return true; }

// No box to show: the core has written the message on standard error.
void ShowMessage(const std::string&, const std::string&) {}

void Stop() {}

}  // namespace platform::frontend
