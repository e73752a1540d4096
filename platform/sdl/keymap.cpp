#include "platform/sdl/keymap.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// Windows virtual-key codes, named as in the Windows headers.
enum : std::uint16_t {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_KANA = 0x15,  // also VK_HANGUL
  VK_HANJA = 0x19,
  VK_ESCAPE = 0x1B,
  VK_CONVERT = 0x1C,
  VK_NONCONVERT = 0x1D,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_0 = 0x30,
  VK_A = 0x41,
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_VOLUME_MUTE = 0xAD,
  VK_VOLUME_DOWN = 0xAE,
  VK_VOLUME_UP = 0xAF,
  VK_MEDIA_NEXT_TRACK = 0xB0,
  VK_MEDIA_PREV_TRACK = 0xB1,
  VK_MEDIA_STOP = 0xB2,
  VK_MEDIA_PLAY_PAUSE = 0xB3,
  VK_OEM_1 = 0xBA,  // ;:
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,  // /?
  VK_OEM_3 = 0xC0,  // `~
  VK_OEM_4 = 0xDB,  // [{
  VK_OEM_5 = 0xDC,  // \|
  VK_OEM_6 = 0xDD,  // ]}
  VK_OEM_7 = 0xDE,  // '"
  VK_OEM_102 = 0xE2,
};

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
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE},
};

// Keys that mean the same on every layout. Digits are here too: Windows
// gives the main row's digit codes by position, so AZERTY's unshifted
// "&é\"'(-è_çà" row still yields 1..9, 0.
constexpr ScancodeRow FixedKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_1, VK_0 + 1},
    {SDL_SCANCODE_2, VK_0 + 2},
    {SDL_SCANCODE_3, VK_0 + 3},
    {SDL_SCANCODE_4, VK_0 + 4},
    {SDL_SCANCODE_5, VK_0 + 5},
    {SDL_SCANCODE_6, VK_0 + 6},
    {SDL_SCANCODE_7, VK_0 + 7},
    {SDL_SCANCODE_8, VK_0 + 8},
    {SDL_SCANCODE_9, VK_0 + 9},
    {SDL_SCANCODE_0, VK_0},
    {SDL_SCANCODE_F1, VK_F1 + 0},
    {SDL_SCANCODE_F2, VK_F1 + 1},
    {SDL_SCANCODE_F3, VK_F1 + 2},
    {SDL_SCANCODE_F4, VK_F1 + 3},
    {SDL_SCANCODE_F5, VK_F1 + 4},
    {SDL_SCANCODE_F6, VK_F1 + 5},
    {SDL_SCANCODE_F7, VK_F1 + 6},
    {SDL_SCANCODE_F8, VK_F1 + 7},
    {SDL_SCANCODE_F9, VK_F1 + 8},
    {SDL_SCANCODE_F10, VK_F1 + 9},
    {SDL_SCANCODE_F11, VK_F1 + 10},
    {SDL_SCANCODE_F12, VK_F1 + 11},
    {SDL_SCANCODE_F13, VK_F1 + 12},
    {SDL_SCANCODE_F14, VK_F1 + 13},
    {SDL_SCANCODE_F15, VK_F1 + 14},
    {SDL_SCANCODE_F16, VK_F1 + 15},
    {SDL_SCANCODE_F17, VK_F1 + 16},
    {SDL_SCANCODE_F18, VK_F1 + 17},
    {SDL_SCANCODE_F19, VK_F1 + 18},
    {SDL_SCANCODE_F20, VK_F1 + 19},
    {SDL_SCANCODE_F21, VK_F1 + 20},
    {SDL_SCANCODE_F22, VK_F1 + 21},
    {SDL_SCANCODE_F23, VK_F1 + 22},
    {SDL_SCANCODE_F24, VK_F1 + 23},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    // Windows reports one code for both keys of a pair.
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT},     // 変換
    {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT},  // 無変換
    {SDL_SCANCODE_LANG1, VK_KANA},                 // Hangul
    {SDL_SCANCODE_LANG2, VK_HANJA},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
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
    {';', VK_OEM_1},     {'=', VK_OEM_PLUS},   {'+', VK_OEM_PLUS}, {',', VK_OEM_COMMA},
    {'-', VK_OEM_MINUS}, {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},    {'`', VK_OEM_3},
    {'[', VK_OEM_4},     {'\\', VK_OEM_5},     {']', VK_OEM_6},    {'\'', VK_OEM_7},
};

// The OEM keys by position on a US keyboard, for layouts that put something
// else there (German ö, Cyrillic ж, ...).
constexpr ScancodeRow PositionalPunctuation[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

template <typename Row, std::size_t N, typename Key, typename Field>
const Row* Find(const Row (&table)[N], Key key, Field field) {
  const Row* row = std::find_if(std::begin(table), std::end(table),
                                [&](const Row& r) { return r.*field == key; });
  return row == std::end(table) ? nullptr : row;
}

std::uint16_t FixedKey(SDL_Scancode scancode) {
  const ScancodeRow* row = Find(FixedKeys, scancode, &ScancodeRow::scancode);
  return row ? row->vk : UnmappedKey;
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
  if (const std::uint16_t vk = FixedKey(NamedScancode(key.sym)); vk != UnmappedKey) return vk;
  if (const std::uint16_t vk = FixedKey(key.scancode); vk != UnmappedKey) return vk;

  // SDL's keycode is the layout's unshifted character.
  if (key.sym >= 'a' && key.sym <= 'z') return static_cast<std::uint16_t>(key.sym - 'a' + VK_A);
  if (key.sym >= 'A' && key.sym <= 'Z') return static_cast<std::uint16_t>(key.sym - 'A' + VK_A);
  if (const CharRow* row = Find(PunctuationKeys, key.sym, &CharRow::ch)) return row->vk;

  // No Latin letter or known punctuation on this key (Cyrillic, Greek, ...):
  // Windows then names letter keys by their US position.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<std::uint16_t>(key.scancode - SDL_SCANCODE_A + VK_A);
  }
  if (const ScancodeRow* row = Find(PositionalPunctuation, key.scancode, &ScancodeRow::scancode)) {
    return row->vk;
  }
  return UnmappedKey;
}

}  // namespace platform
