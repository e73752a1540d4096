// Runs first in the game's script (--pre-js). The wasm travels inside the
// script; left to itself the runtime would fetch() that data: URL, and the
// fetch's answer waits behind the page's first layout. Compiled here, at
// once (the module is far below the size a browser lets a page compile on
// its main thread), the game draws its first frame while the script runs.
if (typeof tryParseAsDataURI === 'function') {
  Module['instantiateWasm'] = function (imports, receiveInstance) {
    // The browser's own base64 decoder where it has one, ten times quicker
    // than the runtime's loop.
    var bytes = typeof Uint8Array.fromBase64 === 'function' && isDataURI(wasmBinaryFile)
      ? Uint8Array.fromBase64(wasmBinaryFile.slice(dataURIPrefix.length))
      : tryParseAsDataURI(wasmBinaryFile);
    if (!bytes) return false;
    var instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
    receiveInstance(instance);
    return instance.exports;
  };
}
