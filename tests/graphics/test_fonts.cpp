/*
 * Hands the tests' font set-up straight to the platform layer, adding no fallback.
 */
#include "test_fonts.h"

#include "platform/system_fonts.h"

void UseTestFonts() { platform::UseSystemFonts(); }
