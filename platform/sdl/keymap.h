// Turns SDL key-down events into the Windows virtual-key codes the game rules
// test, so the rules never see SDL types.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace platform {

// Given to every key that has no virtual-key code of its own. 0xFF is
// reserved on Windows and none of the game's commands uses it.
inline constexpr std::uint16_t UnmappedKey = 0xFF;

// The virtual-key code Windows would deliver for this key-down event:
// - letters follow the active layout (a layout without Latin letters falls
//   back to the key's position), digits on the main row go by position;
// - keypad keys give the digit codes with NumLock on and the navigation
//   codes with NumLock off (keypad Enter is Enter either way);
// - Shift, Ctrl and Alt held at the same time do not change the code.
std::uint16_t VirtualKeyFromSdl(const SDL_Keysym& key);

}  // namespace platform
