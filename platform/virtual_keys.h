// The key vocabulary of the game and of every front end: Windows virtual-key
// codes, the codes a Windows program is given. The rules test them, and
// each front end turns its system's keys into them. Standard library only.
//
// Each code is one line `inline constexpr TVirtualKey Name = 0x..;`: the
// web page's key table, keys.js in the build folder, is generated from these
// lines and platform/web/keys.js.in at build time, so keep that form. The
// names are those of the Windows headers without their VK_ prefix, which
// windows.h takes for its macros.
#pragma once

#include <cstdint>

namespace platform::vk {

using TVirtualKey = std::uint16_t;

// Given to every key that has no virtual-key code of its own. 0xFF is
// reserved on Windows and none of the game's commands uses it.
inline constexpr TVirtualKey Unmapped = 0xFF;

inline constexpr TVirtualKey Back = 0x08;
inline constexpr TVirtualKey Tab = 0x09;
inline constexpr TVirtualKey Clear = 0x0C;
inline constexpr TVirtualKey Return = 0x0D;
inline constexpr TVirtualKey Shift = 0x10;
inline constexpr TVirtualKey Control = 0x11;
inline constexpr TVirtualKey Menu = 0x12;  // Alt
inline constexpr TVirtualKey Pause = 0x13;
inline constexpr TVirtualKey Capital = 0x14;  // Caps Lock
inline constexpr TVirtualKey Kana = 0x15;     // also Hangul
inline constexpr TVirtualKey Hanja = 0x19;    // also Kanji
inline constexpr TVirtualKey Escape = 0x1B;
inline constexpr TVirtualKey Convert = 0x1C;
inline constexpr TVirtualKey NonConvert = 0x1D;
inline constexpr TVirtualKey Space = 0x20;
inline constexpr TVirtualKey Prior = 0x21;  // Page Up
inline constexpr TVirtualKey Next = 0x22;   // Page Down
inline constexpr TVirtualKey End = 0x23;
inline constexpr TVirtualKey Home = 0x24;
inline constexpr TVirtualKey Left = 0x25;
inline constexpr TVirtualKey Up = 0x26;
inline constexpr TVirtualKey Right = 0x27;
inline constexpr TVirtualKey Down = 0x28;
inline constexpr TVirtualKey Snapshot = 0x2C;  // Print Screen
inline constexpr TVirtualKey Insert = 0x2D;
inline constexpr TVirtualKey Delete = 0x2E;
inline constexpr TVirtualKey Digit0 = 0x30;   // '0'; the digits follow
inline constexpr TVirtualKey LetterA = 0x41;  // 'A'; the letters follow
inline constexpr TVirtualKey LWin = 0x5B;
inline constexpr TVirtualKey RWin = 0x5C;
inline constexpr TVirtualKey Apps = 0x5D;
inline constexpr TVirtualKey Numpad0 = 0x60;  // the keypad digits follow
inline constexpr TVirtualKey Multiply = 0x6A;
inline constexpr TVirtualKey Add = 0x6B;
inline constexpr TVirtualKey Subtract = 0x6D;
inline constexpr TVirtualKey Decimal = 0x6E;
inline constexpr TVirtualKey Divide = 0x6F;
inline constexpr TVirtualKey F1 = 0x70;  // F2 to F24 follow
inline constexpr TVirtualKey NumLock = 0x90;
inline constexpr TVirtualKey Scroll = 0x91;
inline constexpr TVirtualKey VolumeMute = 0xAD;
inline constexpr TVirtualKey VolumeDown = 0xAE;
inline constexpr TVirtualKey VolumeUp = 0xAF;
inline constexpr TVirtualKey MediaNextTrack = 0xB0;
inline constexpr TVirtualKey MediaPrevTrack = 0xB1;
inline constexpr TVirtualKey MediaStop = 0xB2;
inline constexpr TVirtualKey MediaPlayPause = 0xB3;
inline constexpr TVirtualKey Oem1 = 0xBA;  // ;:
inline constexpr TVirtualKey OemPlus = 0xBB;
inline constexpr TVirtualKey OemComma = 0xBC;
inline constexpr TVirtualKey OemMinus = 0xBD;
inline constexpr TVirtualKey OemPeriod = 0xBE;
inline constexpr TVirtualKey Oem2 = 0xBF;  // /?
inline constexpr TVirtualKey Oem3 = 0xC0;  // `~
inline constexpr TVirtualKey Oem4 = 0xDB;  // [{
inline constexpr TVirtualKey Oem5 = 0xDC;  // \|
inline constexpr TVirtualKey Oem6 = 0xDD;  // ]}
inline constexpr TVirtualKey Oem7 = 0xDE;  // '"
inline constexpr TVirtualKey Oem102 = 0xE2;

// The runs above by their place in them.
constexpr TVirtualKey Digit(int d) { return static_cast<TVirtualKey>(Digit0 + d); }
constexpr TVirtualKey Letter(char upper) {
  return static_cast<TVirtualKey>(LetterA + (upper - 'A'));
}
constexpr TVirtualKey NumpadDigit(int d) { return static_cast<TVirtualKey>(Numpad0 + d); }
constexpr TVirtualKey Function(int n) { return static_cast<TVirtualKey>(F1 + (n - 1)); }  // Fn

}  // namespace platform::vk
