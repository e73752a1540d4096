// Runs first in the game's script (--pre-js): the game's wasm is base64
// inside the page (index.html.in), never fetched. Left to itself the
// runtime would fetch() it, and the answer would wait behind the page's
// first layout. Compiled here, at once (the module is far below the size a
// browser lets a page compile on its main thread), the game draws its first
// frame while the page is parsed.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  var box = document.getElementById('game-wasm');
  var text = box ? box.textContent.trim() : '';
  // The browser's own base64 decoder where it has one, ten times quicker
  // than a loop.
  var bytes;
  if (typeof Uint8Array.fromBase64 === 'function') {
    bytes = Uint8Array.fromBase64(text);
  } else {
    var chars = atob(text);
    bytes = new Uint8Array(chars.length);
    for (var i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
  }
  var instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
  receiveInstance(instance);
  return instance.exports;
};

// main returns and the runtime stays for the page's events; the runtime
// still ends main by throwing its exit status and catching it again, a
// throw that costs the first frame more than a millisecond. That status
// is dropped here; anything else thrown goes on as before.
Module['quit'] = function (status, toThrow) {
  if (!(toThrow instanceof ExitStatus)) throw toThrow;
};
