#include "platform/sdl/keymap.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

struct ScancodeRow {
  SDL_Scancode scancode;
  std::uint16_t vk;
};

// Keypad keys: SDL reports them as keypad keys whatever the NumLock state,
// while Windows switches the keys with two meanings to their navigation codes
// when NumLock is off.
struct KeypadRow {
  SDL_Scancode scancode;
  std::uint16_t numLockOn;
  std::uint16_t numLockOff;
};

constexpr KeypadRow KeypadKeys[] = {
    {SDL_SCANCODE_KP_0, vk::NumpadDigit(0), vk::Insert},
    {SDL_SCANCODE_KP_1, vk::NumpadDigit(1), vk::End},
    {SDL_SCANCODE_KP_2, vk::NumpadDigit(2), vk::Down},
    {SDL_SCANCODE_KP_3, vk::NumpadDigit(3), vk::Next},
    {SDL_SCANCODE_KP_4, vk::NumpadDigit(4), vk::Left},
    {SDL_SCANCODE_KP_5, vk::NumpadDigit(5), vk::Clear},
    {SDL_SCANCODE_KP_6, vk::NumpadDigit(6), vk::Right},
    {SDL_SCANCODE_KP_7, vk::NumpadDigit(7), vk::Home},
    {SDL_SCANCODE_KP_8, vk::NumpadDigit(8), vk::Up},
    {SDL_SCANCODE_KP_9, vk::NumpadDigit(9), vk::Prior},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal, vk::Delete},
    {SDL_SCANCODE_KP_ENTER, vk::Return, vk::Return},
    {SDL_SCANCODE_KP_PLUS, vk::Add, vk::Add},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract, vk::Subtract},
    {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply, vk::Multiply},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide, vk::Divide},
};

// Keys that mean the same on every layout. Digits are here too: Windows
// gives the main row's digit codes by position, so AZERTY's unshifted
// "&é\"'(-è_çà" row still yields 1..9, 0.
constexpr ScancodeRow FixedKeys[] = {
    {SDL_SCANCODE_RETURN, vk::Return},
    {SDL_SCANCODE_RETURN2, vk::Return},
    {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_BACKSPACE, vk::Back},
    {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_1, vk::Digit(1)},
    {SDL_SCANCODE_2, vk::Digit(2)},
    {SDL_SCANCODE_3, vk::Digit(3)},
    {SDL_SCANCODE_4, vk::Digit(4)},
    {SDL_SCANCODE_5, vk::Digit(5)},
    {SDL_SCANCODE_6, vk::Digit(6)},
    {SDL_SCANCODE_7, vk::Digit(7)},
    {SDL_SCANCODE_8, vk::Digit(8)},
    {SDL_SCANCODE_9, vk::Digit(9)},
    {SDL_SCANCODE_0, vk::Digit(0)},
    {SDL_SCANCODE_F1, vk::Function(1)},
    {SDL_SCANCODE_F2, vk::Function(2)},
    {SDL_SCANCODE_F3, vk::Function(3)},
    {SDL_SCANCODE_F4, vk::Function(4)},
    {SDL_SCANCODE_F5, vk::Function(5)},
    {SDL_SCANCODE_F6, vk::Function(6)},
    {SDL_SCANCODE_F7, vk::Function(7)},
    {SDL_SCANCODE_F8, vk::Function(8)},
    {SDL_SCANCODE_F9, vk::Function(9)},
    {SDL_SCANCODE_F10, vk::Function(10)},
    {SDL_SCANCODE_F11, vk::Function(11)},
    {SDL_SCANCODE_F12, vk::Function(12)},
    {SDL_SCANCODE_F13, vk::Function(13)},
    {SDL_SCANCODE_F14, vk::Function(14)},
    {SDL_SCANCODE_F15, vk::Function(15)},
    {SDL_SCANCODE_F16, vk::Function(16)},
    {SDL_SCANCODE_F17, vk::Function(17)},
    {SDL_SCANCODE_F18, vk::Function(18)},
    {SDL_SCANCODE_F19, vk::Function(19)},
    {SDL_SCANCODE_F20, vk::Function(20)},
    {SDL_SCANCODE_F21, vk::Function(21)},
    {SDL_SCANCODE_F22, vk::Function(22)},
    {SDL_SCANCODE_F23, vk::Function(23)},
    {SDL_SCANCODE_F24, vk::Function(24)},
    {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_INSERT, vk::Insert},
    {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_HOME, vk::Home},
    {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_PAGEUP, vk::Prior},
    {SDL_SCANCODE_PAGEDOWN, vk::Next},
    // Windows reports one code for both keys of a pair.
    {SDL_SCANCODE_LSHIFT, vk::Shift},
    {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},
    {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Menu},
    {SDL_SCANCODE_RALT, vk::Menu},
    {SDL_SCANCODE_LGUI, vk::LWin},
    {SDL_SCANCODE_RGUI, vk::RWin},
    {SDL_SCANCODE_APPLICATION, vk::Apps},
    {SDL_SCANCODE_CAPSLOCK, vk::Capital},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::Scroll},
    {SDL_SCANCODE_PRINTSCREEN, vk::Snapshot},
    {SDL_SCANCODE_PAUSE, vk::Pause},
    {SDL_SCANCODE_INTERNATIONAL4, vk::Convert},     // 変換
    {SDL_SCANCODE_INTERNATIONAL5, vk::NonConvert},  // 無変換
    {SDL_SCANCODE_LANG1, vk::Kana},                 // Hangul
    {SDL_SCANCODE_LANG2, vk::Hanja},
    {SDL_SCANCODE_MUTE, vk::VolumeMute},
    {SDL_SCANCODE_VOLUMEDOWN, vk::VolumeDown},
    {SDL_SCANCODE_VOLUMEUP, vk::VolumeUp},
    {SDL_SCANCODE_AUDIONEXT, vk::MediaNextTrack},
    {SDL_SCANCODE_AUDIOPREV, vk::MediaPrevTrack},
    {SDL_SCANCODE_AUDIOSTOP, vk::MediaStop},
    {SDL_SCANCODE_AUDIOPLAY, vk::MediaPlayPause},
};

// Keycodes of the keys above that SDL spells as an ASCII control character
// instead of a scancode with SDLK_SCANCODE_MASK.
struct NamedRow {
  SDL_Keycode sym;
  SDL_Scancode scancode;
};

constexpr NamedRow AsciiNamedKeys[] = {
    {SDLK_RETURN, SDL_SCANCODE_RETURN},       {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE}, {SDLK_TAB, SDL_SCANCODE_TAB},
    {SDLK_SPACE, SDL_SCANCODE_SPACE},         {SDLK_DELETE, SDL_SCANCODE_DELETE},
};

// Punctuation by the character the layout puts on the key, as Windows names
// its OEM keys ("the ',' key for any country").
struct CharRow {
  SDL_Keycode ch;
  std::uint16_t vk;
};

constexpr CharRow PunctuationKeys[] = {
    {';', vk::Oem1},     {'=', vk::OemPlus},   {'+', vk::OemPlus}, {',', vk::OemComma},
    {'-', vk::OemMinus}, {'.', vk::OemPeriod}, {'/', vk::Oem2},    {'`', vk::Oem3},
    {'[', vk::Oem4},     {'\\', vk::Oem5},     {']', vk::Oem6},    {'\'', vk::Oem7},
};

// The OEM keys by position on a US keyboard, for layouts that put something
// else there (German ö, Cyrillic ж, ...).
constexpr ScancodeRow PositionalPunctuation[] = {
    {SDL_SCANCODE_SEMICOLON, vk::Oem1},
    {SDL_SCANCODE_EQUALS, vk::OemPlus},
    {SDL_SCANCODE_COMMA, vk::OemComma},
    {SDL_SCANCODE_MINUS, vk::OemMinus},
    {SDL_SCANCODE_PERIOD, vk::OemPeriod},
    {SDL_SCANCODE_SLASH, vk::Oem2},
    {SDL_SCANCODE_GRAVE, vk::Oem3},
    {SDL_SCANCODE_LEFTBRACKET, vk::Oem4},
    {SDL_SCANCODE_BACKSLASH, vk::Oem5},
    {SDL_SCANCODE_NONUSHASH, vk::Oem5},
    {SDL_SCANCODE_RIGHTBRACKET, vk::Oem6},
    {SDL_SCANCODE_APOSTROPHE, vk::Oem7},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::Oem102},
};

template <typename Row, std::size_t N, typename Key, typename Field>
const Row* Find(const Row (&table)[N], Key key, Field field) {
  const Row* row = std::find_if(std::begin(table), std::end(table),
                                [&](const Row& r) { return r.*field == key; });
  return row == std::end(table) ? nullptr : row;
}

std::uint16_t FixedKey(SDL_Scancode scancode) {
  const ScancodeRow* row = Find(FixedKeys, scancode, &ScancodeRow::scancode);
  return row ? row->vk : vk::Unmapped;
}

// The key the layout names by `sym`, for keys that are not characters:
// honours remappings such as Caps Lock made into Escape.
SDL_Scancode NamedScancode(SDL_Keycode sym) {
  if (sym & SDLK_SCANCODE_MASK) {
    const SDL_Keycode code = sym & ~SDLK_SCANCODE_MASK;
    return code < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(code) : SDL_SCANCODE_UNKNOWN;
  }
  const NamedRow* row = Find(AsciiNamedKeys, sym, &NamedRow::sym);
  return row ? row->scancode : SDL_SCANCODE_UNKNOWN;
}

}  // namespace

std::uint16_t VirtualKeyFromSdl(const SDL_Keysym& key) {
  // The stages go from the most to the least specific meaning of the key;
  // the first one that knows it decides.
  if (const KeypadRow* row = Find(KeypadKeys, key.scancode, &KeypadRow::scancode)) {
    return (key.mod & KMOD_NUM) ? row->numLockOn : row->numLockOff;
  }
  if (const std::uint16_t vk = FixedKey(NamedScancode(key.sym)); vk != vk::Unmapped) return vk;
  if (const std::uint16_t vk = FixedKey(key.scancode); vk != vk::Unmapped) return vk;

  // SDL's keycode is the layout's unshifted character.
  if (key.sym >= 'a' && key.sym <= 'z')
    return static_cast<std::uint16_t>(key.sym - 'a' + vk::LetterA);
  if (key.sym >= 'A' && key.sym <= 'Z')
    return static_cast<std::uint16_t>(key.sym - 'A' + vk::LetterA);
  if (const CharRow* row = Find(PunctuationKeys, key.sym, &CharRow::ch)) return row->vk;

  // No Latin letter or known punctuation on this key (Cyrillic, Greek, ...):
  // Windows then names letter keys by their US position.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<std::uint16_t>(key.scancode - SDL_SCANCODE_A + vk::LetterA);
  }
  if (const ScancodeRow* row = Find(PositionalPunctuation, key.scancode, &ScancodeRow::scancode)) {
    return row->vk;
  }
  return vk::Unmapped;
}

TShiftState ShiftStateFromSdl(Uint16 mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

}  // namespace platform
