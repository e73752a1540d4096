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

    onKeyDown: function (event) {
      if (TvKeys.browserOwns(event)) return;
      var vk = TvKeys.virtualKey(event.key, event.code);
      if (TvKeys.isGameKey(vk)) event.preventDefault();
      var shift = event.shiftKey ? 1 : 0;
      // For the key table test and the benchmark: every code the game gets.
      if (Module['onGameKey']) Module['onGameKey'](vk, shift);
      _tv_key(vk, shift);
      TvWeb.scheduleIdle();
    },

    // The hint is shown whenever keys would not reach the game.
    showFocus: function (focused) {
      var hint = TvWeb.element('focus-hint');
      if (hint) hint.hidden = focused;
      document.documentElement.classList.toggle('playing', focused);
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

    // The icon's bytes are copied now; drawing and encoding them waits for
    // the display frame after the first one, which nothing else needs.
    setFavicon: function (pixels, size) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, size * size * 4).slice();
      requestAnimationFrame(function () {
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
  tv_web_open: function (caption, width, height, color, icon, iconSize) {
    var canvas = TvWeb.canvas;
    document.title = UTF8ToString(caption);
    canvas.width = width;
    canvas.height = height;
    canvas.style.backgroundColor = '#' + (0x1000000 + (color & 0xffffff)).toString(16).slice(1);
    TvWeb.context.fillStyle = canvas.style.backgroundColor;
    TvWeb.context.fillRect(0, 0, width, height);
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
  },

  tv_web_show__deps: ['$TvWeb'],
  tv_web_show: function () {
    var canvas = TvWeb.canvas;
    canvas.hidden = false;
    document.documentElement.classList.add('running');
    // Focusing needs the page laid out: done with the next display frame,
    // so the first frame goes on the canvas without waiting for the layout.
    requestAnimationFrame(function () {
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
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    // The corner goes on a whole device pixel too, or the browser samples
    // the frame between its pixels (at 90 %, 16 CSS pixels are 14.4). That
    // needs the layout, so it waits for the next display frame, which lays
    // the page out anyway: asked for now, the layout would hold up the first
    // frame.
    if (TvWeb.alignPending) return;
    TvWeb.alignPending = true;
    requestAnimationFrame(function () {
      TvWeb.alignPending = false;
      var ratio = window.devicePixelRatio || 1;
      var pixel = 1 / ratio;
      var box = canvas.getBoundingClientRect();
      // How far right (down) to the next whole device pixel; a whole pixel
      // more or less changes nothing, so the margin stays below one.
      var margin = function (current, at) {
        var gap = (Math.ceil(at * ratio - 1e-3) - at * ratio) / ratio;
        return gap < 1e-6 ? current : (current + gap) % pixel;
      };
      var left = parseFloat(canvas.style.marginLeft) || 0;
      var top = parseFloat(canvas.style.marginTop) || 0;
      var newLeft = margin(left, box.left + window.scrollX);
      var newTop = margin(top, box.top + window.scrollY);
      // Usually the corner is in place already, and the page is not laid
      // out again.
      if (newLeft !== left) canvas.style.marginLeft = newLeft + 'px';
      if (newTop !== top) canvas.style.marginTop = newTop + 'px';
    });
  },

  tv_web_message__deps: ['$TvWeb'],
  // The console has it already: the core writes it on standard error.
  tv_web_message: function (title, text) {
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
    if (TvWeb.ratioQuery) TvWeb.ratioQuery.removeEventListener('change', TvWeb.onRatioChange);
    TvWeb.ratioQuery = null;
    TvWeb.image = null;
  }
});
