// Connects the drawing layer to the fonts installed on this system.
#pragma once

namespace platform {

// Makes every font name resolve to the game's Japanese font found through
// fontconfig. A failure to find one surfaces as EGraphicsError when the font
// is first used.
void UseSystemFonts();

}  // namespace platform
