// Turns SDL key-down events into the Windows virtual-key codes the game rules
// test, so the rules never see SDL types.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "platform/frontend.h"
#include "platform/virtual_keys.h"

namespace platform {

// The virtual-key code Windows would deliver for this key-down event
// (vk::Unmapped where it has none):
// - letters follow the active layout (a layout without Latin letters falls
//   back to the key's position), digits on the main row go by position;
// - keypad keys give the digit codes with NumLock on and the navigation
//   codes with NumLock off (keypad Enter is Enter either way);
// - Shift, Ctrl and Alt held at the same time do not change the code.
std::uint16_t VirtualKeyFromSdl(const SDL_Keysym& key);

// The modifiers held (SDL's KMOD_ bits) as the game sees them with a key or
// a pointer event: Shift, Ctrl and Alt, either side.
TShiftState ShiftStateFromSdl(Uint16 mod);

}  // namespace platform
