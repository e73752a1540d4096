// The page's side of the web front end (frontend.cpp): the canvas, the
// key listener, the focus hint, the favicon and the message line. Linked
// into the game's .js with --js-library; TvKeys comes from keys.js.
mergeInto(LibraryManager.library, {
  $TvWeb: {
    canvas: null,
    context: null,
    image: null, // ImageData over the frame buffer in wasm memory
    idlePending: false,
    alignPending: false,
    listeners: [],
    ratioQuery: null,
    framesShown: 0,

    listen: function (target, type, handler, options) {
      target.addEventListener(type, handler, options);
      TvWeb.listeners.push([target, type, handler, options]);
    },

    element: function (id) { return document.getElementById(id); },

    // Idle once the keys at hand are handled: before the next paint, so a
    // burst of keys within one display frame shows one frame.
    scheduleIdle: function () {
      if (TvWeb.idlePending) return;
      TvWeb.idlePending = true;
      requestAnimationFrame(function () {
        TvWeb.idlePending = false;
        _tv_idle();
      });
    },

    // The one way a key reaches the game, from the keyboard or the keys on
    // the screen.
    deliver: function (vk, shift) {
      // For the key table test and the benchmark: every code the game gets.
      if (Module['onGameKey']) Module['onGameKey'](vk, shift);
      _tv_key(vk, shift);
      TvWeb.scheduleIdle();
    },

    // Keys the browser would take the game away with while the canvas has
    // the focus, though they are no game keys: Space, Page Up and Down,
    // Home and End scroll the page (the board half off a tablet's screen),
    // and Tab moves the focus off the canvas, after which no key plays.
    // The page has nothing else that takes keys (the keys on the screen
    // never take the focus), so Tab stays on the game; the browser's own
    // keys (F6, Ctrl+L) still reach its toolbar, so the keyboard is never
    // caught. By their virtual-key codes (Tab 9, Space 32, Page Up 33,
    // Page Down 34, End 35, Home 36), so keypad 3 with NumLock off is Page
    // Down too, and WebKitGTK's Shift+Tab, whose key it does not name, is
    // Tab.
    pageKeys: [9, 32, 33, 34, 35, 36],

    onKeyDown: function (event) {
      if (TvKeys.browserOwns(event)) return;
      var vk = TvKeys.virtualKey(event.key, event.code);
      if (TvKeys.keptFromBrowser(vk) || TvWeb.pageKeys.indexOf(vk) >= 0) {
        event.preventDefault();
      }
      TvWeb.deliver(vk, event.shiftKey ? 1 : 0);
    },

    scale: [1, 1],

    // The canvas's transform: moved by (x, y) CSS pixels onto whole device
    // pixels, then scaled to its size on the page.
    place: function (x, y) {
      // None at all where there is nothing to do (a ratio of 1 or 2 on a
      // desktop): the canvas is then drawn as the page's plain content.
      var none = x === 0 && y === 0 && TvWeb.scale[0] === 1 && TvWeb.scale[1] === 1;
      TvWeb.canvas.style.transform = none ? '' : 'translate(' + x + 'px, ' + y + 'px) scale(' +
        TvWeb.scale[0] + ', ' + TvWeb.scale[1] + ')';
    },

    // ---- Keys on the screen, for touch play ----
    // A held arrow repeats as a held key does: once at once, then after a
    // delay at a steady rate, until it is let go. The rate is a finger's,
    // not the keyboard's 25 a second: at 7 a second a player lets go on
    // the cell aimed at, where at 25 any hold a little past the delay went
    // to the wall.
    repeatDelay: 500,
    repeatInterval: 140,
    // The title key on the screen acts only once held this long, so that a
    // stray tap throws no game away (the keyboard's 0 acts at once).
    holdTime: 500,
    touchLayout: false,
    held: null, // { button, pointer, timer }

    // Shown where the main pointer is a finger, and on any device from its
    // first touch on.
    useTouchLayout: function () {
      if (TvWeb.touchLayout || !TvWeb.element('pad')) return;
      TvWeb.touchLayout = true;
      document.documentElement.classList.add('touch');
      TvWeb.element('pad').hidden = false;
      if (TvWeb.canvas) _tv_rescale();
    },

    // The code a key on the screen stands for, through the keyboard's own
    // table: the button names its key as a KeyboardEvent would.
    padCode: function (button) {
      return TvKeys.virtualKey(button.getAttribute('data-key'), button.getAttribute('data-code'));
    },

    stopRepeat: function () {
      var held = TvWeb.held;
      if (!held) return;
      TvWeb.held = null;
      clearTimeout(held.timer);
      held.button.classList.remove('down', 'holding');
    },

    onPadDown: function (event) {
      var button = event.target.closest && event.target.closest('button[data-key]');
      // No focus for the button, no text selection, no mouse events after.
      event.preventDefault();
      if (!button || (event.button !== undefined && event.button > 0)) return;
      TvWeb.stopRepeat();
      // A tap on a key gives the keyboard back to the game as well, should
      // the focus have gone elsewhere (the browser's toolbar).
      var canvas = TvWeb.canvas;
      if (canvas && document.activeElement !== canvas) canvas.focus({ preventScroll: true });
      var vk = TvWeb.padCode(button);
      button.classList.add('down');
      var held = TvWeb.held = { button: button, pointer: event.pointerId, timer: 0 };
      // The click that follows this press is not a second press.
      button.pressedByPointer = true;
      if (button.hasAttribute('data-hold')) {
        // Filled while held (the page's style); the key goes only when full.
        button.style.setProperty('--hold', TvWeb.holdTime + 'ms');
        button.classList.add('holding');
        held.timer = setTimeout(function () {
          if (TvWeb.held === held) TvWeb.deliver(vk, 0);
        }, TvWeb.holdTime);
        return;
      }
      TvWeb.deliver(vk, 0);
      if (button.getAttribute('data-repeat') === null) return;
      var next = function () {
        if (TvWeb.held !== held) return;
        TvWeb.deliver(vk, 0);
        held.timer = setTimeout(next, TvWeb.repeatInterval);
      };
      held.timer = setTimeout(next, TvWeb.repeatDelay);
    },

    onPadUp: function (event) {
      if (TvWeb.held && (event.pointerId === undefined || TvWeb.held.pointer === event.pointerId)) {
        TvWeb.stopRepeat();
      }
    },

    // A click that no pointer pressed: a screen reader's or a switch's.
    onPadClick: function (event) {
      var button = event.target.closest && event.target.closest('button[data-key]');
      if (!button) return;
      if (button.pressedByPointer) {
        button.pressedByPointer = false;
        return;
      }
      TvWeb.deliver(TvWeb.padCode(button), 0);
    },

    startPad: function () {
      var pad = TvWeb.element('pad');
      if (!pad) return;
      TvWeb.listen(pad, 'pointerdown', TvWeb.onPadDown);
      TvWeb.listen(window, 'pointerup', TvWeb.onPadUp);
      TvWeb.listen(window, 'pointercancel', TvWeb.onPadUp);
      TvWeb.listen(pad, 'pointerleave', TvWeb.onPadUp);
      TvWeb.listen(pad, 'lostpointercapture', TvWeb.onPadUp);
      TvWeb.listen(pad, 'click', TvWeb.onPadClick);
      TvWeb.listen(pad, 'contextmenu', function (event) { event.preventDefault(); });
      // A hidden page or a lost window gets no pointer-up.
      TvWeb.listen(window, 'blur', TvWeb.stopRepeat);
      TvWeb.listen(document, 'visibilitychange', TvWeb.stopRepeat);
      if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
        TvWeb.useTouchLayout();
      } else {
        TvWeb.listen(window, 'touchstart', TvWeb.useTouchLayout, { passive: true });
      }
    },

    // The largest whole factor at which the frame fits the room the
    // viewport leaves it, each game pixel a whole block of device pixels:
    // on the touch layout beside (landscape) or below (portrait) the keys,
    // on a desktop within the page's margins with the focus hint under it.
    // A zoom changes the CSS pixels, not the device pixels the viewport
    // has, so the frame keeps its size on the screen. 0 where the page has
    // no viewport to measure (a hidden frame): the screen's rule decides.
    roomFactor: function (width, height) {
      var ratio = window.devicePixelRatio || 1;
      var root = document.documentElement;
      var roomWidth = root.clientWidth;
      var roomHeight = root.clientHeight;
      if (!(roomWidth > 0 && roomHeight > 0)) return 0;
      var px = function (style, name) { return parseFloat(style[name]) || 0; };
      // What an element takes, margins included.
      var taken = function (element, across) {
        if (!element) return 0;
        var style = getComputedStyle(element);
        var box = element.getBoundingClientRect();
        return across
          ? box.width + px(style, 'marginLeft') + px(style, 'marginRight')
          : box.height + px(style, 'marginTop') + px(style, 'marginBottom');
      };
      var main = TvWeb.canvas.closest('main');
      if (main) {
        var page = getComputedStyle(main);
        roomWidth -= px(page, 'paddingLeft') + px(page, 'paddingRight');
        roomHeight -= px(page, 'paddingTop') + px(page, 'paddingBottom');
      }
      if (!TvWeb.touchLayout) {
        // The hint keeps its room while hidden.
        roomHeight -= taken(TvWeb.element('focus-hint'), false);
      } else if (window.matchMedia('(orientation: landscape)').matches) {
        // On a wide screen the pad's two halves stand on either side.
        roomWidth -= taken(TvWeb.element('arrows'), true) + taken(TvWeb.element('actions'), true);
      } else {
        roomHeight -= taken(TvWeb.element('pad'), false);
      }
      var factor = Math.floor(Math.min(roomWidth * ratio / width, roomHeight * ratio / height) + 1e-6);
      return Math.max(1, Math.min(16, factor));
    },

    // The hint is shown whenever keys would not reach the game.
    showFocus: function (focused) {
      var hint = TvWeb.element('focus-hint');
      if (hint) hint.hidden = focused;
    },

    // Work that the first frame on the screen need not wait for: done once
    // the display frame after this one has been drawn.
    afterPaint: function (work) {
      requestAnimationFrame(function () { setTimeout(work, 0); });
    },

    // A zoom or a move to another screen changes the ratio; the query for
    // the current one fires once when it stops matching.
    watchRatio: function () {
      if (TvWeb.ratioQuery) TvWeb.ratioQuery.removeEventListener('change', TvWeb.onRatioChange);
      TvWeb.ratioQuery = null;
      if (!window.matchMedia) return;
      TvWeb.ratioQuery = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      TvWeb.ratioQuery.addEventListener('change', TvWeb.onRatioChange);
    },

    onRatioChange: function () {
      TvWeb.watchRatio();
      _tv_rescale();
    },

    // The icon's bytes are copied now; drawing and encoding them waits until
    // the first frame is on the screen.
    setFavicon: function (pixels, size) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, size * size * 4).slice();
      TvWeb.afterPaint(function () {
        var art = document.createElement('canvas');
        art.width = size;
        art.height = size;
        var context = art.getContext('2d');
        if (!context) return;
        context.putImageData(new ImageData(bytes, size, size), 0, 0);
        var link = document.querySelector('link[rel~="icon"]');
        if (!link) {
          link = document.createElement('link');
          link.rel = 'icon';
          document.head.appendChild(link);
        }
        link.type = 'image/png';
        link.href = art.toDataURL('image/png');
      });
    }
  },

  tv_web_start__deps: ['$TvWeb'],
  tv_web_start: function () {
    var canvas = TvWeb.element('screen');
    if (!canvas || !canvas.getContext) return 0;
    var context = canvas.getContext('2d', { alpha: false });
    if (!context) return 0;
    TvWeb.canvas = canvas;
    TvWeb.context = context;
    Module['framesShown'] = 0;
    return 1;
  },

  tv_web_open__deps: ['$TvWeb'],
  tv_web_open: function (caption, width, height, color, icon, iconSize, gameKeys, gameKeyCount) {
    TvKeys.setGameKeys(Array.from(new Uint16Array(HEAPU8.buffer, gameKeys, gameKeyCount)));
    var canvas = TvWeb.canvas;
    document.title = UTF8ToString(caption);
    // A canvas of the right size is left as it is: a new size clears it
    // and makes the browser set up its pixels again. Where the colour is
    // black, an opaque canvas is that colour already.
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.backgroundColor = '#' + (0x1000000 + (color & 0xffffff)).toString(16).slice(1);
    if ((color & 0xffffff) !== 0 || TvWeb.framesShown > 0) {
      TvWeb.context.fillStyle = canvas.style.backgroundColor;
      TvWeb.context.fillRect(0, 0, width, height);
    }
    if (icon && iconSize > 0) TvWeb.setFavicon(icon, iconSize);

    TvWeb.listen(canvas, 'keydown', TvWeb.onKeyDown);
    TvWeb.listen(canvas, 'focus', function () { TvWeb.showFocus(true); });
    TvWeb.listen(canvas, 'blur', function () { TvWeb.showFocus(false); });
    TvWeb.listen(canvas, 'pointerdown', function () { canvas.focus(); });
    // The canvas is the only thing that takes keys: a click anywhere on the
    // page outside a link gives it the focus back.
    TvWeb.listen(document, 'click', function (event) {
      if (!event.target.closest || !event.target.closest('a, button, input, select, textarea')) {
        canvas.focus({ preventScroll: true });
      }
    });
    TvWeb.listen(canvas, 'contextrestored', function () {
      _tv_paint();
      TvWeb.scheduleIdle();
    });
    TvWeb.listen(window, 'resize', function () { _tv_rescale(); });
    TvWeb.watchRatio();
    TvWeb.startPad();
  },

  tv_web_show__deps: ['$TvWeb'],
  tv_web_show: function () {
    var canvas = TvWeb.canvas;
    canvas.hidden = false;
    // Focusing needs the page laid out: done once the first frame is on the
    // screen, so that frame waits for nothing but the page's own layout.
    TvWeb.afterPaint(function () {
      canvas.focus({ preventScroll: true });
      TvWeb.showFocus(document.activeElement === canvas && document.hasFocus());
    });
  },

  tv_web_present__deps: ['$TvWeb'],
  tv_web_present: function (pixels, width, height) {
    var image = TvWeb.image;
    // Memory never grows in this build, so one ImageData over the frame
    // buffer serves every frame; it is made again only if that changes.
    if (!image || image.width !== width || image.height !== height ||
        image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels) {
      image = TvWeb.image = new ImageData(
        new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    }
    var canvas = TvWeb.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    TvWeb.context.putImageData(image, 0, 0);
    Module['framesShown'] = ++TvWeb.framesShown;
  },

  tv_web_pixel_ratio: function () { return window.devicePixelRatio || 1; },

  tv_web_room_factor__deps: ['$TvWeb'],
  tv_web_room_factor: function (width, height) { return TvWeb.roomFactor(width, height); },

  // The screen's usable area in device pixels, as the desktop rule expects.
  tv_web_usable_width: function () {
    return (screen.availWidth || screen.width || 0) * (window.devicePixelRatio || 1);
  },
  tv_web_usable_height: function () {
    return (screen.availHeight || screen.height || 0) * (window.devicePixelRatio || 1);
  },

  tv_web_set_css_size__deps: ['$TvWeb'],
  tv_web_set_css_size: function (width, height) {
    var canvas = TvWeb.canvas;
    var frame = canvas.parentElement;
    // The browser lays out in 64ths of a CSS pixel: at 1.75, 720 device
    // pixels are 411.43 CSS pixels, which no layout size gives, and the
    // canvas would come out 719 or 721 device pixels wide, a column lost or
    // doubled. A transform is not rounded: the canvas keeps its own size in
    // the layout and is scaled to the exact size, and the frame around it
    // holds the room, rounded up so that it covers the whole count; the
    // thousandth taken off first keeps a ratio that is a float's 0.9
    // (0.89999998) at 400.
    var room = function (size) { return Math.ceil((size - 1e-3) * 64) / 64 + 'px'; };
    canvas.style.width = canvas.width + 'px';
    canvas.style.height = canvas.height + 'px';
    frame.style.width = room(width);
    frame.style.height = room(height);
    TvWeb.scale = [width / canvas.width, height / canvas.height];
    TvWeb.place(0, 0);
    // The corner goes on a whole device pixel too, or the browser samples
    // the frame between its pixels (at 110 %, 16 CSS pixels are 17.6 device
    // pixels). That needs the layout, so it waits for the next display
    // frame, which lays the page out anyway: asked for now, the layout
    // would hold up the first frame.
    if (TvWeb.alignPending) return;
    TvWeb.alignPending = true;
    requestAnimationFrame(function () {
      TvWeb.alignPending = false;
      var ratio = window.devicePixelRatio || 1;
      var box = frame.getBoundingClientRect();
      var x = box.left + window.scrollX;
      var y = box.top + window.scrollY;
      // Chromium draws a scaled box from its place in the layout rounded
      // to a whole CSS pixel, and only then transforms it: a frame centred
      // at 250.83 (a phone 667 wide) was drawn from 251 and then moved on
      // by what 250.83 lacked, a device pixel too far, its last column
      // cut. So the canvas goes on a whole CSS pixel in the layout itself
      // (left and top, exact in the layout's 64ths), and the transform
      // only takes it on from there to the next whole device pixel.
      var gap = function (at) { return (Math.ceil(at * ratio - 1e-3) - at * ratio) / ratio; };
      // Of the whole pixels either side of the frame's corner, the one
      // from which the canvas stands out of the frame's room the least (a
      // frame centred 0.29 into a phone's width, drawn from 1, would stand
      // out of the screen on the right).
      var whole = function (at, size, room) {
        var best = 0;
        var least = Infinity;
        [Math.floor(at + 1e-3), Math.ceil(at - 1e-3)].forEach(function (start) {
          var from = start + gap(start);
          var out = Math.max(0, at - from) + Math.max(0, from + size - at - room);
          if (out < least - 1e-6) {
            least = out;
            best = start;
          }
        });
        return best;
      };
      // The size of the latest call: another may have come before this frame.
      var left = whole(x, canvas.width * TvWeb.scale[0], box.width);
      var top = whole(y, canvas.height * TvWeb.scale[1], box.height);
      // Fixed digits: a difference of 1e-13 written as a number is no CSS.
      canvas.style.left = (left - x).toFixed(6) + 'px';
      canvas.style.top = (top - y).toFixed(6) + 'px';
      TvWeb.place(gap(left), gap(top));
    });
  },

  tv_web_message__deps: ['$TvWeb'],
  // The console has it already: the core writes it on standard error.
  tv_web_message: function (text) {
    text = UTF8ToString(text);
    var box = TvWeb.element('message');
    if (box) {
      box.textContent = text;
      box.hidden = false;
    }
  },

  tv_web_stop__deps: ['$TvWeb'],
  tv_web_stop: function () {
    TvWeb.listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    TvWeb.listeners = [];
    TvWeb.stopRepeat();
    if (TvWeb.ratioQuery) TvWeb.ratioQuery.removeEventListener('change', TvWeb.onRatioChange);
    TvWeb.ratioQuery = null;
    TvWeb.image = null;
  }
});
