// The floor page's script, in place of the game's loader on a copy of the
// game's own index.html: the same page, the same canvas, and the least a
// page can do to show a frame there, one ready frame put on the canvas with
// nothing computed. The benchmark times the game against it.
(function () {
  'use strict';
  // The canvas has the frame's size: the build writes it into the page
  // from the game's facts.
  var canvas = document.getElementById('screen');
  var frame = new ImageData(canvas.width, canvas.height);
  new Uint32Array(frame.data.buffer).fill(0xff000000);
  var context = canvas.getContext('2d', { alpha: false });
  context.putImageData(frame, 0, 0);
  window.floor = { frame: frame, context: context };
})();
