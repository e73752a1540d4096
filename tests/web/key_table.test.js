// The page's key table on its own (keys.js, as the page is built with it:
// TV_WEB_KEYS): KeyboardEvent key and code pairs of several layouts and
// NumLock states against the Windows codes the desktop build gives for the
// same keys, and the keys it keeps from the browser. Which keys the game
// takes the page learns from the game itself: key_events.test.js checks that
// in the browser.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const facts = require('./facts.js')();

if (!process.env.TV_WEB_KEYS) throw new Error('TV_WEB_KEYS is not set (tests/web/CMakeLists.txt)');
const TvKeys = require(process.env.TV_WEB_KEYS);

// [what, key, code, Windows code]
const CASES = [
  ['Enter', 'Enter', 'Enter', 13],
  ['keypad Enter', 'Enter', 'NumpadEnter', 13],
  ['Left', 'ArrowLeft', 'ArrowLeft', 37],
  ['Up', 'ArrowUp', 'ArrowUp', 38],
  ['Right', 'ArrowRight', 'ArrowRight', 39],
  ['Down', 'ArrowDown', 'ArrowDown', 40],
  ['X', 'x', 'KeyX', 88],
  ['X with Shift', 'X', 'KeyX', 88],
  ['Z', 'z', 'KeyZ', 90],
  ['Z with Caps Lock', 'Z', 'KeyZ', 90],
  ['F9', 'F9', 'F9', 120],
  ['F11', 'F11', 'F11', 122],
  ['F1', 'F1', 'F1', 112],
  ['F24', 'F24', 'F24', 135],
  ['0', '0', 'Digit0', 48],
  ['9', '9', 'Digit9', 57],
  // Digits go by position: AZERTY's unshifted digit row.
  ['AZERTY 0 key unshifted', 'à', 'Digit0', 48],
  ['AZERTY 1 key unshifted', '&', 'Digit1', 49],
  ['AZERTY 0 key with Shift', '0', 'Digit0', 48],
  // Keypad: the digit codes with NumLock on, navigation with it off.
  ['keypad 0, NumLock on', '0', 'Numpad0', 96],
  ['keypad 0, NumLock off', 'Insert', 'Numpad0', 45],
  ['keypad 9, NumLock on', '9', 'Numpad9', 105],
  ['keypad 2, NumLock off', 'ArrowDown', 'Numpad2', 40],
  ['keypad 4, NumLock off', 'ArrowLeft', 'Numpad4', 37],
  ['keypad 5, NumLock off', 'Clear', 'Numpad5', 12],
  ['keypad 7, NumLock off', 'Home', 'Numpad7', 36],
  ['keypad point, NumLock on', '.', 'NumpadDecimal', 110],
  ['keypad comma (German), NumLock on', ',', 'NumpadDecimal', 110],
  ['keypad point, NumLock off', 'Delete', 'NumpadDecimal', 46],
  ['keypad plus', '+', 'NumpadAdd', 107],
  ['keypad minus', '-', 'NumpadSubtract', 109],
  ['keypad times', '*', 'NumpadMultiply', 106],
  ['keypad divide', '/', 'NumpadDivide', 111],
  // Letters follow the layout.
  ['German Z (where US has Y)', 'z', 'KeyY', 90],
  ['German Y (where US has Z)', 'y', 'KeyZ', 89],
  ['AZERTY Z (where US has W)', 'z', 'KeyW', 90],
  ['AZERTY A (where US has Q)', 'a', 'KeyQ', 65],
  ['Dvorak X (where US has B)', 'x', 'KeyB', 88],
  // No Latin letter on the key: the US position.
  ['Russian я on the Z key', 'я', 'KeyZ', 90],
  ['Russian ч on the X key', 'ч', 'KeyX', 88],
  ['Greek ζ on the Z key', 'ζ', 'KeyZ', 90],
  ['German ß', 'ß', 'Minus', 189],
  ['German ö on the semicolon key', 'ö', 'Semicolon', 186],
  ['German dead circumflex', 'Dead', 'Backquote', 192],
  ['German 102nd key', '<', 'IntlBackslash', 226],
  ['semicolon', ';', 'Semicolon', 186],
  ['comma', ',', 'Comma', 188],
  ['slash', '/', 'Slash', 191],
  ['apostrophe', "'", 'Quote', 222],
  // Named keys, by name first: a Caps Lock made Escape is Escape.
  ['Escape', 'Escape', 'Escape', 27],
  ['Caps Lock made Escape', 'Escape', 'CapsLock', 27],
  ['Caps Lock', 'CapsLock', 'CapsLock', 20],
  ['Tab', 'Tab', 'Tab', 9],
  ['Backspace', 'Backspace', 'Backspace', 8],
  ['Space', ' ', 'Space', 32],
  ['Insert', 'Insert', 'Insert', 45],
  ['Delete', 'Delete', 'Delete', 46],
  ['Home', 'Home', 'Home', 36],
  ['End', 'End', 'End', 35],
  ['Page Up', 'PageUp', 'PageUp', 33],
  ['Page Down', 'PageDown', 'PageDown', 34],
  ['left Shift', 'Shift', 'ShiftLeft', 16],
  ['right Shift', 'Shift', 'ShiftRight', 16],
  ['Control', 'Control', 'ControlLeft', 17],
  ['Alt', 'Alt', 'AltLeft', 18],
  ['left Windows key', 'Meta', 'MetaLeft', 91],
  ['right Windows key', 'Meta', 'MetaRight', 92],
  ['menu key', 'ContextMenu', 'ContextMenu', 93],
  ['NumLock', 'NumLock', 'NumLock', 144],
  ['Scroll Lock', 'ScrollLock', 'ScrollLock', 145],
  ['Pause', 'Pause', 'Pause', 19],
  ['Print Screen', 'PrintScreen', 'PrintScreen', 44],
  ['変換', 'Convert', 'Convert', 28],
  ['無変換', 'NonConvert', 'NonConvert', 29],
  ['F13 the browser cannot name', 'Unidentified', 'F13', 124],
  ['volume up', 'AudioVolumeUp', 'AudioVolumeUp', 175],
  // Keys with no code of their own.
  ['unknown key', 'Unidentified', 'Unidentified', 0xff],
  ['key with no information', '', '', 0xff],
  ['IME composition', 'Process', '', 0xff],
  ['IME composition on a letter key', 'Process', 'KeyZ', 90],
];

test('every key maps to the desktop code', () => {
  const wrong = [];
  for (const [what, key, code, expected] of CASES) {
    const got = TvKeys.virtualKey(key, code);
    if (got !== expected) wrong.push(`${what} (key ${JSON.stringify(key)}, code ${code}): ${got}, not ${expected}`);
  }
  assert.deepEqual(wrong, []);
});

test('missing fields give the unmapped code, never an exception', () => {
  assert.equal(TvKeys.virtualKey(undefined, undefined), TvKeys.UNMAPPED);
  assert.equal(TvKeys.virtualKey(null, 'KeyZ'), 90);
  assert.equal(TvKeys.virtualKey('z', undefined), 90);
  assert.equal(TvKeys.UNMAPPED, 0xff);
});

test('the page keeps from the browser exactly the keys the game hands it, and F1', () => {
  assert.ok(facts.keys.length > 0);
  assert.equal(TvKeys.isGameKey(13), false, 'no game keys before the game hands them over');
  TvKeys.setGameKeys([...facts.keys, 112]);
  const wrong = [];
  for (let vk = 0; vk <= 0xffff; vk++) {
    if (TvKeys.keptFromBrowser(vk) !== (facts.keys.includes(vk) || vk === 112)) wrong.push(vk);
  }
  assert.deepEqual(wrong, [], 'codes kept from the browser that the game does not take, or the other way');
});

test('keys held with Ctrl, Alt or Meta are the browser\'s', () => {
  const cases = [
    [{}, false],
    [{ shiftKey: true }, false],
    [{ ctrlKey: true }, true],
    [{ altKey: true }, true],
    [{ metaKey: true }, true],
    [{ ctrlKey: true, altKey: true }, true],
    [{ shiftKey: true, metaKey: true }, true],
  ];
  for (const [event, owned] of cases) {
    assert.equal(TvKeys.browserOwns(event), owned, JSON.stringify(event));
  }
});
