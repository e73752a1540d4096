#include "platform/system_fonts.h"

#include <optional>

#include "platform/font_lookup.h"
#include "platform/graphics.h"

namespace platform {

void UseSystemFonts() {
  // The game draws with one font; whatever name is asked for resolves to the
  // best installed face that covers the game's texts. The lookup runs once.
  SetFontResolver([choice = std::optional<FontChoice>()](const std::string&) mutable {
    if (!choice) choice = FindSystemGameFont();
    return TFontFile{choice->file, choice->index};
  });
}

}  // namespace platform
