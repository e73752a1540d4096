// SDL key events to Windows virtual-key codes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/sdl/keymap.h"

namespace {

// Checks the translation of SDL key events to Windows virtual-key codes from two sides. A table
// gives single keys on several layouts with the code each must produce, first as they are and then
// with further modifiers held. The sweep goes the other way: it runs every scancode through
// VirtualKeyFromSdl and gathers those that yield a code the game uses, so a stray key is found as
// well as a missing one. The modifier bits passed on as shift state have a test of their own.
constexpr auto UnmappedKey = platform::vk::Unmapped;
using platform::VirtualKeyFromSdl;

SDL_Keysym Keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  // Zeroed first, so the field not set below has a fixed value.
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  return key;
}

struct KeyCase {
  const char* what;
  SDL_Scancode scancode;  // where the key sits
  // SDL gives a printable key's symbol as its Unicode code point, which is why the table can write
  // letters outside ASCII as plain numbers such as 0x44F.
  SDL_Keycode sym;        // what the active layout puts on it
  // NumLock matters for the keypad's digits and period only: keypad 8 gives 104 with it and 38,
  // the Up arrow, without. Enter and the operators keep their code.
  Uint16 mod;
  // Letters use the code of their capital, so SDLK_z gives 90, and digits use their ASCII code, so
  // 0 gives 48.
  std::uint16_t expected;
};

// The rows fix which half of the event decides. A Latin letter follows the layout: y on the Z
// position gives 89, not 90. The digit row follows the position, so a-grave on the 0 key still
// gives 48. Known punctuation follows the symbol, as the comma on the M position shows, while
// other symbols, such as Cyrillic letters or an exclamation mark, fall back to the position. A key
// that neither half identifies gives UnmappedKey.
const KeyCase KeyCases[] = {
    // The game's keys on a US layout.
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 13},
    {"keypad Enter with NumLock", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, 13},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 37},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 38},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 39},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 40},
    {"digit 0", SDL_SCANCODE_0, SDLK_0, KMOD_NONE, 48},
    {"Z on QWERTY", SDL_SCANCODE_Z, SDLK_z, KMOD_NONE, 90},
    {"X on QWERTY", SDL_SCANCODE_X, SDLK_x, KMOD_NONE, 88},
    {"F9", SDL_SCANCODE_F9, SDLK_F9, KMOD_NONE, 120},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, 122},

    // QWERTZ swaps Y and Z.
    {"QWERTZ: y on the Z position", SDL_SCANCODE_Z, SDLK_y, KMOD_NONE, 89},
    {"QWERTZ: z on the Y position", SDL_SCANCODE_Y, SDLK_z, KMOD_NONE, 90},
    {"QWERTZ: x", SDL_SCANCODE_X, SDLK_x, KMOD_NONE, 88},
    {"QWERTZ: o-umlaut, not ASCII, by position", SDL_SCANCODE_SEMICOLON, 0xF6, KMOD_NONE, 0xBA},

    // AZERTY: letters move, the digit row carries symbols.
    {"AZERTY: w on the Z position", SDL_SCANCODE_Z, SDLK_w, KMOD_NONE, 87},
    {"AZERTY: z on the W position", SDL_SCANCODE_W, SDLK_z, KMOD_NONE, 90},
    {"AZERTY: x", SDL_SCANCODE_X, SDLK_x, KMOD_NONE, 88},
    {"AZERTY: a on the Q position", SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 65},
    {"AZERTY: m on the semicolon position", SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_NONE, 77},
    {"AZERTY: comma on the M position", SDL_SCANCODE_M, SDLK_COMMA, KMOD_NONE, 0xBC},
    {"AZERTY: a-grave is digit 0", SDL_SCANCODE_0, 0xE0, KMOD_NONE, 48},
    {"AZERTY: ampersand is digit 1", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, 49},
    {"AZERTY: c-cedilla is digit 9", SDL_SCANCODE_9, 0xE7, KMOD_NONE, 57},

    // Dvorak: letters anywhere on the board follow the layout.
    {"Dvorak: z on the slash position", SDL_SCANCODE_SLASH, SDLK_z, KMOD_NONE, 90},
    {"Dvorak: x on the B position", SDL_SCANCODE_B, SDLK_x, KMOD_NONE, 88},
    {"Dvorak: semicolon on the Z position", SDL_SCANCODE_Z, SDLK_SEMICOLON, KMOD_NONE, 0xBA},
    {"Dvorak: apostrophe on the Q position", SDL_SCANCODE_Q, SDLK_QUOTE, KMOD_NONE, 0xDE},

    // Layouts without Latin letters fall back to the position.
    {"Cyrillic ya on the Z position", SDL_SCANCODE_Z, 0x44F, KMOD_NONE, 90},
    {"Cyrillic che on the X position", SDL_SCANCODE_X, 0x447, KMOD_NONE, 88},
    {"Cyrillic zhe on the semicolon position", SDL_SCANCODE_SEMICOLON, 0x436, KMOD_NONE, 0xBA},
    {"Cyrillic layout digit 0", SDL_SCANCODE_0, SDLK_0, KMOD_NONE, 48},
    {"Greek zeta on the Z position", SDL_SCANCODE_Z, 0x3B6, KMOD_NONE, 90},
    {"no symbol at all on the X position", SDL_SCANCODE_X, SDLK_UNKNOWN, KMOD_NONE, 88},

    // Keypad: NumLock decides between digits and navigation.
    {"keypad 0 with NumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 96},
    {"keypad 0 without NumLock is Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, 45},
    {"keypad 9 with NumLock", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, 105},
    {"keypad 8 without NumLock is Up", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 38},
    {"keypad 2 without NumLock is Down", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, 40},
    {"keypad 4 without NumLock is Left", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, 37},
    {"keypad 6 without NumLock is Right", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, 39},
    {"keypad 8 with NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 104},
    {"keypad 7 without NumLock is Home", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, 36},
    {"keypad 1 without NumLock is End", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, 35},
    {"keypad 9 without NumLock is PageUp", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, 33},
    {"keypad 3 without NumLock is PageDown", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, 34},
    {"keypad 5 without NumLock is Clear", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, 12},
    {"keypad period with NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 110},
    {"keypad period without NumLock is Delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE,
     46},
    {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, 107},
    {"keypad divide with NumLock", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NUM, 111},

    // The common others.
    {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 32},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 46},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 112},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 123},
    {"F24", SDL_SCANCODE_F24, SDLK_F24, KMOD_NONE, 135},
    {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 16},
    {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 16},
    {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 17},
    {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 18},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, 144},
    {"slash", SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, 0xBF},
    {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, 0xBD},
    {"ISO key beside left Shift", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, 0xE2},
    {"AZERTY: unlisted punctuation by position", SDL_SCANCODE_SLASH, SDLK_EXCLAIM, KMOD_NONE, 0xBF},

    // A layout that turns Caps Lock into Escape gives Escape.
    {"Caps Lock made Escape", SDL_SCANCODE_CAPSLOCK, SDLK_ESCAPE, KMOD_NONE, 27},

    // Keys without a code.
    {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, UnmappedKey},
    {"unknown key with a non-Latin symbol", SDL_SCANCODE_UNKNOWN, 0x20AC, KMOD_NONE, UnmappedKey},
    {"keypad A", SDL_SCANCODE_KP_A, SDLK_KP_A, KMOD_NUM, UnmappedKey},
    {"media select", SDL_SCANCODE_MEDIASELECT, SDLK_MEDIASELECT, KMOD_NONE, UnmappedKey},
};

TEST(KeymapTest, MapsEachKeyAsWindowsDoes) {
  for (const KeyCase& c : KeyCases) {
    EXPECT_EQ(VirtualKeyFromSdl(Keysym(c.scancode, c.sym, c.mod)), c.expected) << c.what;
  }
}

TEST(KeymapTest, ShiftCtrlAltAndCapsLockDoNotChangeTheCode) {
  // NumLock is left out on purpose, since it does change the keypad's codes. The last entry holds
  // both sides of Shift, Ctrl and Alt at once.
  const Uint16 extras[] = {KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_RALT,
                           KMOD_CAPS,   KMOD_MODE,   KMOD_LGUI,  KMOD_SHIFT | KMOD_CTRL | KMOD_ALT};
  for (const KeyCase& c : KeyCases) {
    for (const Uint16 extra : extras) {
      // The extra bits are added to the row's own modifiers, so rows that need NumLock keep it.
      EXPECT_EQ(VirtualKeyFromSdl(Keysym(c.scancode, c.sym, c.mod | extra)), c.expected)
          << c.what << " with modifiers 0x" << std::hex << extra;
    }
  }
}

// Sweeps every scancode SDL knows, with NumLock on and off, and with three
// kinds of layout: SDL's own US keymap, a layout that puts no symbol
// anywhere, and one that puts a Cyrillic letter everywhere. Each of the
// game's codes must come from exactly its own keys and nowhere else.
class KeymapSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the init call, which picks the driver. The dummy driver lets the test run
    // without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Starting video also fills SDL's keymap, which SDL_GetKeyFromScancode reads in the sweep. A
    // failure here keeps the test body from running.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(KeymapSweepTest, GameCodesComeOnlyFromTheirOwnKeys) {
  using Key = std::pair<SDL_Scancode, bool>;  // scancode, NumLock on
  // For keys that NumLock leaves alone: the same scancode is expected in both states.
  auto both = [](SDL_Scancode sc) { return std::set<Key>{{sc, false}, {sc, true}}; };
  // Keypad keys appear in one state only. Keypad 4 is Left without NumLock, but with it gives a
  // digit code the game doesn't use; keypad 0 is the reverse, counting as KeyNumpad0 only with
  // NumLock. The main 0 key and keypad 0 stay apart as two codes.
  const std::map<std::uint16_t, std::set<Key>> expected = {
      {game::KeyEnter,
       {{SDL_SCANCODE_RETURN, false},
        {SDL_SCANCODE_RETURN, true},
        {SDL_SCANCODE_RETURN2, false},
        {SDL_SCANCODE_RETURN2, true},
        {SDL_SCANCODE_KP_ENTER, false},
        {SDL_SCANCODE_KP_ENTER, true}}},
      {game::KeyLeft,
       {{SDL_SCANCODE_LEFT, false}, {SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_KP_4, false}}},
      {game::KeyUp,
       {{SDL_SCANCODE_UP, false}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_KP_8, false}}},
      {game::KeyRight,
       {{SDL_SCANCODE_RIGHT, false}, {SDL_SCANCODE_RIGHT, true}, {SDL_SCANCODE_KP_6, false}}},
      {game::KeyDown,
       {{SDL_SCANCODE_DOWN, false}, {SDL_SCANCODE_DOWN, true}, {SDL_SCANCODE_KP_2, false}}},
      {game::Key0, both(SDL_SCANCODE_0)},
      {game::KeyX, both(SDL_SCANCODE_X)},
      {game::KeyZ, both(SDL_SCANCODE_Z)},
      {game::KeyNumpad0, {{SDL_SCANCODE_KP_0, true}}},
      {game::KeyF9, both(SDL_SCANCODE_F9)},
      {game::KeyF11, both(SDL_SCANCODE_F11)},
  };

  struct Layout {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    SDL_Keycode (*symAt)(SDL_Scancode);
  };
  // One expected map serves all three layouts. On the US keymap Z and X are found by their
  // symbols; on the other two no Latin letter is to be had, so the same keys must be found by
  // position.
  const Layout layouts[] = {
      {"SDL's US keymap", [](SDL_Scancode sc) { return SDL_GetKeyFromScancode(sc); }},
      {"no symbols", [](SDL_Scancode) -> SDL_Keycode { return SDLK_UNKNOWN; }},
      {"Cyrillic everywhere", [](SDL_Scancode) -> SDL_Keycode { return 0x436; }},
  };
  // The sweep must see real symbols, or it proves nothing about them.
  ASSERT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_Z), SDLK_z);

  for (const Layout& layout : layouts) {
    // Starts empty for each layout, so keys found under one can't hide a gap in the next.
    std::map<std::uint16_t, std::set<Key>> found;
    // Goes through the whole numeric range, including scancodes that have no named key; those must
    // not yield a game code either.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
      const auto scancode = static_cast<SDL_Scancode>(sc);
      for (const bool numLock : {false, true}) {
        const std::uint16_t vk = VirtualKeyFromSdl(
            Keysym(scancode, layout.symAt(scancode), numLock ? KMOD_NUM : KMOD_NONE));
        // Codes the game doesn't use are dropped here, so the sweep says nothing about them; the
        // table above covers a selection.
        if (expected.count(vk)) found[vk].insert({scancode, numLock});
      }
    }
    for (const auto& [vk, keys] : expected) {
      // If no key gave this code, found[vk] creates an empty set, and the comparison reports the
      // missing keys. Comparing whole sets also reveals extra ones.
      EXPECT_EQ(found[vk], keys) << layout.name << ": code " << vk;
    }
  }
}

TEST(ShiftStateFromSdlTest, EitherSideOfShiftCtrlAndAltOnly) {
  // The game's shift state doesn't tell left from right, so both sides give the same bit, and
  // different modifiers combine by OR. The last row mixes NumLock with right Shift: the lock must
  // be masked out without losing the Shift beside it.
  struct {
    Uint16 mod;
    platform::TShiftState expected;
  } const cases[] = {
      {KMOD_NONE, 0},
      {KMOD_LSHIFT, platform::ssShift},
      {KMOD_RSHIFT, platform::ssShift},
      {KMOD_LCTRL, platform::ssCtrl},
      {KMOD_RCTRL, platform::ssCtrl},
      {KMOD_LALT, platform::ssAlt},
      {KMOD_RALT, platform::ssAlt},
      {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT,
       platform::ssShift | platform::ssCtrl | platform::ssAlt},
      // Locks, the logo keys and AltGr's mode are no modifiers to the game.
      {KMOD_NUM | KMOD_CAPS | KMOD_SCROLL | KMOD_GUI | KMOD_MODE, 0},
      {KMOD_NUM | KMOD_RSHIFT, platform::ssShift},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ShiftStateFromSdl(c.mod), c.expected) << std::hex << c.mod;
  }
}

}  // namespace
