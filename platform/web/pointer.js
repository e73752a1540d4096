// The page's pointer (frontend.cpp's tv_mouse_*): Pointer Events on the
// canvas in frame pixels, one pointer at a time, and the wheel in Windows'
// units; also the controls table the page shows on F1 (ShowHelp). Linked
// into the game's .js with --js-library beside library.js, whose TvWeb
// (the canvas, its listeners, the idle call) it uses.
mergeInto(LibraryManager.library, {
  $TvPointer__deps: ['$TvWeb'],
  $TvPointer: {
    // Where a release that never came is reported: outside the frame, so
    // it does nothing (platform::LostPointer).
    LOST: -1,
    // Far points (a captured pointer on another screen) stay well within
    // what an int holds.
    LIMIT: 1 << 20,
    // Pointer Events' buttons as the game's (0 primary: a mouse's left
    // button, a finger, a pen's tip; 1 secondary: the right button, a pen's
    // barrel button), and their bits in `buttons`. The middle button and a
    // pen's eraser take no part.
    GAME_BUTTON: { 0: 0, 2: 1 },
    BIT: [1, 2],
    NAME: ['left', 'right'],
    // The press that counts: the pointer that began it, the game's buttons
    // reported down and the canvas's box when it began ({ id, down, box }),
    // or null. Every other pointer is ignored, and one that came down
    // during this press stays ignored until it lifts, since only a
    // pointerdown begins a press.
    press: null,
    // The part of a wheel unit not yet sent: small deltas add up.
    wheelRest: 0,
    highlight: null,

    // The frame pixel under an event's point. The canvas's box includes its
    // transform, and the frame's size is the canvas's own; offsetX would
    // do neither, and WebKit rounds it. During a press the box is the one
    // it began with: the page moving the canvas under a finger (the first
    // touch brings in the touch layout) must not turn a tap into a drag.
    point: function (event) {
      var canvas = TvWeb.canvas;
      var box = TvPointer.press ? TvPointer.press.box : canvas.getBoundingClientRect();
      var one = function (client, start, size, pixels) {
        var at = Math.floor((client - start) * pixels / size);
        // NaN where the canvas has no size.
        if (at !== at) return TvPointer.LOST;
        return Math.max(-TvPointer.LIMIT, Math.min(TvPointer.LIMIT, at));
      };
      return [one(event.clientX, box.left, box.width, canvas.width),
              one(event.clientY, box.top, box.height, canvas.height)];
    },

    // The one way a pointer event reaches the game; the frame follows
    // before the next paint, once however many events came.
    send: function (kind, button, at, delta) {
      // For the tests and the benchmark: each event as tv_render_keys reads it.
      var watch = Module['onPointerEvent'];
      if (kind === 'down') {
        if (watch) watch('down ' + TvPointer.NAME[button] + ' ' + at[0] + ' ' + at[1]);
        _tv_mouse_down(button, at[0], at[1]);
      } else if (kind === 'up') {
        if (watch) watch('up ' + TvPointer.NAME[button] + ' ' + at[0] + ' ' + at[1]);
        _tv_mouse_up(button, at[0], at[1]);
      } else if (kind === 'move') {
        if (watch) watch('move ' + at[0] + ' ' + at[1]);
        _tv_mouse_move(at[0], at[1]);
      } else {
        if (watch) watch('wheel ' + delta + ' ' + at[0] + ' ' + at[1]);
        _tv_mouse_wheel(delta, at[0], at[1]);
      }
      TvWeb.scheduleIdle();
    },

    // The press's buttons brought in line with `buttons` (the event's). A
    // button the event itself let go is released where it was let go; one
    // found up without its own event (its release was lost) at LOST. True
    // when a button changed.
    sync: function (event, at, buttons) {
      var press = TvPointer.press;
      var changed = false;
      for (var button = 0; button < 2; button++) {
        var bit = TvPointer.BIT[button];
        var down = (buttons & bit) !== 0;
        if (down && !(press.down & bit)) {
          press.down |= bit;
          changed = true;
          TvPointer.send('down', button, at);
        } else if (!down && press.down & bit) {
          press.down &= ~bit;
          changed = true;
          var own = TvPointer.GAME_BUTTON[event.button] === button;
          TvPointer.send('up', button, own ? at : [TvPointer.LOST, TvPointer.LOST]);
        }
      }
      if (!press.down) TvPointer.press = null;
      return changed;
    },

    // Every button of the press let go at LOST: the system took the
    // pointer away (pointercancel, a lost capture), or its release was lost.
    lose: function () {
      var press = TvPointer.press;
      if (!press) return;
      for (var button = 0; button < 2; button++) {
        if (press.down & TvPointer.BIT[button]) {
          press.down &= ~TvPointer.BIT[button];
          TvPointer.send('up', button, [TvPointer.LOST, TvPointer.LOST]);
        }
      }
      TvPointer.press = null;
    },

    counts: function (event) {
      return TvPointer.press !== null && TvPointer.press.id === event.pointerId;
    },

    onDown: function (event) {
      var button = TvPointer.GAME_BUTTON[event.button];
      if (button === undefined) return;
      // Another pointer is ignored while the press goes on; a press whose
      // pointer the canvas no longer holds ended unseen.
      var press = TvPointer.press;
      if (press && !TvPointer.counts(event) && TvWeb.canvas.hasPointerCapture(press.id)) return;
      // No text selection or native drag from the canvas.
      event.preventDefault();
      // A pointerdown is the pointer's first button: buttons still held
      // from before, by it or by a pointer gone, were let go unseen.
      TvPointer.lose();
      TvPointer.press = { id: event.pointerId, down: 0, box: TvWeb.canvas.getBoundingClientRect() };
      try {
        TvWeb.canvas.setPointerCapture(event.pointerId);
      } catch (e) {
        // Not capturable (the pointer is gone already): its events come
        // without capture, or its loss shows at the next press.
      }
      // The button pressed counts as down whatever `buttons` says.
      TvPointer.sync(event, TvPointer.point(event), event.buttons | TvPointer.BIT[button]);
    },

    // Moves, and a second button pressed or let go during the press (a
    // chord, which Pointer Events report as a move, and which is no move).
    // Each position the browser merged into a move goes to the game, so a
    // fast drag passes the cells it crossed.
    onMove: function (event) {
      if (!TvPointer.counts(event)) return;
      if (TvPointer.sync(event, TvPointer.point(event), event.buttons)) return;
      if (!(TvPointer.press.down & TvPointer.BIT[0])) return;
      var all = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
      if (!all.length) all = [event];
      for (var i = 0; i < all.length; i++) TvPointer.send('move', 0, TvPointer.point(all[i]));
    },

    // The button let go counts as up whatever `buttons` says.
    onUp: function (event) {
      if (!TvPointer.counts(event)) return;
      var button = TvPointer.GAME_BUTTON[event.button];
      var up = button === undefined ? 0 : TvPointer.BIT[button];
      TvPointer.sync(event, TvPointer.point(event), event.buttons & ~up);
    },

    onCancel: function (event) {
      if (TvPointer.counts(event)) TvPointer.lose();
    },

    // Windows' units: 120 a notch, positive away from the player. A notch
    // is what one gives on Windows: 100 pixels (Chromium), 3 lines
    // (Firefox), or a page.
    onWheel: function (event) {
      // With Ctrl or Meta the wheel zooms the page (and a touchpad's pinch
      // comes as a wheel with Ctrl): the browser's, as with a key.
      if (event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      var per = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
      // Multiplied first, so that pixel deltas such as 0.625 stay exact.
      var units = -event.deltaY * 120 / per;
      if (!isFinite(units)) return;
      units = Math.max(-TvPointer.LIMIT, Math.min(TvPointer.LIMIT, units));
      // Kept to a millionth, so that parts such as 33 pixels' 39.6 units
      // add up to whole units exactly.
      var rest = Math.round((TvPointer.wheelRest + units) * 1e6) / 1e6;
      var whole = Math.trunc(rest);
      TvPointer.wheelRest = rest - whole;
      if (whole === 0) return;
      TvPointer.send('wheel', 0, TvPointer.point(event), whole);
    },

    start: function () {
      var canvas = TvWeb.canvas;
      TvPointer.press = null;
      TvPointer.wheelRest = 0;
      TvWeb.listen(canvas, 'pointerdown', TvPointer.onDown);
      // Captured, the press's events come to the canvas and on to the
      // window; where capture fails they still reach the window.
      TvWeb.listen(window, 'pointermove', TvPointer.onMove);
      TvWeb.listen(window, 'pointerup', TvPointer.onUp);
      TvWeb.listen(window, 'pointercancel', TvPointer.onCancel);
      // Taken away without a pointerup; after one the press is over already.
      TvWeb.listen(canvas, 'lostpointercapture', TvPointer.onCancel);
      // A touch on the canvas is the game's alone: no mouse events and no
      // click after it. The first touch brings in the keys on the screen,
      // and its click would press the one that appeared under the finger.
      TvWeb.listen(canvas, 'touchend', function (event) {
        if (event.cancelable) event.preventDefault();
      }, { passive: false });
      // A right click or a long press opens no menu over the game.
      TvWeb.listen(canvas, 'contextmenu', function (event) { event.preventDefault(); });
      TvWeb.listen(document, 'selectstart', function (event) {
        if (TvPointer.press) event.preventDefault();
      });
      TvWeb.listen(canvas, 'wheel', TvPointer.onWheel, { passive: false });
    }
  },

  tv_web_pointer_start__deps: ['$TvPointer'],
  tv_web_pointer_start: function () { TvPointer.start(); },

  // F1: the controls table beside the frame brought into view and lit up
  // for a moment. The keys stay with the canvas, and the frame as it is.
  tv_web_show_controls__deps: ['$TvPointer', '$TvWeb'],
  tv_web_show_controls: function () {
    var table = TvWeb.element('controls');
    if (!table) return;
    table.scrollIntoView({ block: 'nearest' });
    if (TvPointer.highlight) TvPointer.highlight.cancel();
    TvPointer.highlight = table.animate ? table.animate(
      [{ backgroundColor: 'rgba(255, 212, 0, 0.35)' }, { backgroundColor: 'rgba(255, 212, 0, 0)' }],
      { duration: 1000, easing: 'ease-in' }) : null;
    var canvas = TvWeb.canvas;
    if (canvas && document.activeElement !== canvas) canvas.focus({ preventScroll: true });
  }
});
