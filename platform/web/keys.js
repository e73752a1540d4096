// The Windows virtual-key code for a browser key-down, from its
// KeyboardEvent key (what the layout puts on the key, NumLock applied) and
// code (where the key sits). The same rules as the desktop's key map:
// - keypad keys give the digit codes with NumLock on and the navigation
//   codes with NumLock off, which the browser tells us through `key`;
// - a key named by the layout (Enter, arrows, a Caps Lock made Escape) goes
//   by its name, digits on the main row go by position;
// - letters follow the layout, so the key labelled Z is Z wherever it sits;
//   a layout without Latin letters falls back to the US position.
// Loaded into the page with the game and, on its own, by the key table test.
var TvKeys = (function () {
  'use strict';

  var UNMAPPED = 0xff; // reserved on Windows; no command of the game uses it

  // Keys the browser names, whatever the layout.
  var NAMED = {
    Backspace: 8, Tab: 9, Clear: 12, Enter: 13, Shift: 16, Control: 17, Alt: 18,
    Pause: 19, CapsLock: 20, KanaMode: 21, HangulMode: 21, HanjaMode: 25, KanjiMode: 25,
    Escape: 27, Convert: 28, NonConvert: 29, PageUp: 33, PageDown: 34, End: 35,
    Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, PrintScreen: 44,
    Insert: 45, Delete: 46, ContextMenu: 93, NumLock: 144, ScrollLock: 145,
    AudioVolumeMute: 173, AudioVolumeDown: 174, AudioVolumeUp: 175, MediaTrackNext: 176,
    MediaTrackPrevious: 177, MediaStop: 178, MediaPlayPause: 179
  };

  // Keys by position that mean the same on every layout. The Windows key
  // has a code of its own on each side, as on the desktop.
  var FIXED = {
    Enter: 13, NumpadEnter: 13, Escape: 27, Backspace: 8, Tab: 9, Space: 32,
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46,
    Home: 36, End: 35, PageUp: 33, PageDown: 34, ShiftLeft: 16, ShiftRight: 16,
    ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18, MetaLeft: 91,
    MetaRight: 92, OSLeft: 91, OSRight: 92, ContextMenu: 93, CapsLock: 20, NumLock: 144,
    ScrollLock: 145, PrintScreen: 44, Pause: 19, Convert: 28, NonConvert: 29, Lang1: 21,
    Lang2: 25
  };

  // Keypad keys that have a second meaning with NumLock off; the browser's
  // key tells which one is in force.
  var KEYPAD_DIGIT = /^Numpad([0-9])$/;
  var KEYPAD_FIXED = {
    NumpadAdd: 107, NumpadSubtract: 109, NumpadMultiply: 106, NumpadDivide: 111,
    NumpadEnter: 13
  };

  // Punctuation by the character the layout puts on the key, as Windows
  // names its OEM keys.
  var PUNCTUATION = {
    ';': 186, '=': 187, '+': 187, ',': 188, '-': 189, '.': 190, '/': 191, '`': 192,
    '[': 219, '\\': 220, ']': 221, "'": 222
  };
  // The same keys by their US position, for layouts that put something else
  // there (German ö, Cyrillic ж, dead keys).
  var PUNCTUATION_AT = {
    Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
    Backquote: 192, BracketLeft: 219, Backslash: 220, IntlHash: 220, BracketRight: 221,
    Quote: 222, IntlBackslash: 226
  };

  function keypad(key, code) {
    var digit = KEYPAD_DIGIT.exec(code);
    if (digit) {
      if (key === digit[1]) return 96 + Number(digit[1]);
      return Object.prototype.hasOwnProperty.call(NAMED, key) ? NAMED[key] : UNMAPPED;
    }
    if (code === 'NumpadDecimal') {
      if (key === 'Delete') return 46;
      return key === 'Unidentified' ? UNMAPPED : 110;
    }
    return Object.prototype.hasOwnProperty.call(KEYPAD_FIXED, code) ? KEYPAD_FIXED[code] : 0;
  }

  function virtualKey(key, code) {
    key = typeof key === 'string' ? key : '';
    code = typeof code === 'string' ? code : '';
    // From the most to the least specific meaning; the first that knows the
    // key decides.
    if (code.indexOf('Numpad') === 0) {
      var pad = keypad(key, code);
      if (pad) return pad;
    }
    if (key.length > 1 && Object.prototype.hasOwnProperty.call(NAMED, key)) return NAMED[key];
    var fn = /^F([1-9]|1[0-9]|2[0-4])$/.exec(key) || /^F([1-9]|1[0-9]|2[0-4])$/.exec(code);
    if (fn) return 111 + Number(fn[1]);
    var digit = /^Digit([0-9])$/.exec(code);
    if (digit) return 48 + Number(digit[1]);
    if (Object.prototype.hasOwnProperty.call(FIXED, code)) return FIXED[code];
    // Only plain Latin letters: "ß".toUpperCase() is "SS", not a key S.
    if (/^[A-Za-z]$/.test(key)) return key.toUpperCase().charCodeAt(0);
    if (Object.prototype.hasOwnProperty.call(PUNCTUATION, key)) return PUNCTUATION[key];
    var letter = /^Key([A-Z])$/.exec(code);
    if (letter) return letter[1].charCodeAt(0);
    if (Object.prototype.hasOwnProperty.call(PUNCTUATION_AT, code)) return PUNCTUATION_AT[code];
    return UNMAPPED;
  }

  // The codes the game has commands for: the page keeps the browser's own
  // meaning of these keys (scrolling, full screen, ...) away from the player.
  var GAME_KEYS = [13, 37, 38, 39, 40, 48, 96, 88, 90, 120, 122];
  function isGameKey(vk) { return GAME_KEYS.indexOf(vk) >= 0; }

  // Held with Ctrl, Alt or Meta a key is the browser's (Ctrl+0 resets the
  // zoom, Alt+Left goes back), not the game's.
  function browserOwns(event) { return !!(event.ctrlKey || event.altKey || event.metaKey); }

  return {
    UNMAPPED: UNMAPPED, virtualKey: virtualKey, isGameKey: isGameKey, browserOwns: browserOwns
  };
})();
if (typeof module === 'object' && module.exports) module.exports = TvKeys;
