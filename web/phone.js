// The terminal fitted to the tab, and the page on a touch screen: a bar of keys sending what a
// keyboard's keys send, a tap on the terminal as a mouse click and a swipe as a mouse wheel, and
// a font sized for the map. page.js opens the terminal in window.fitting's font, sized for the
// tab as the page is first laid out, so that the terminal is laid out once; and hands it the
// terminal once open.
'use strict';

(function () {
  var terminal = null;  // page.js's, once attached
  var element = document.getElementById('terminal');
  var bar = document.getElementById('keys');
  var showKeys = document.getElementById('show-keys');
  // A phone or a tablet, or a window too narrow for the map at a readable size.
  var phone = matchMedia('(pointer: coarse), (max-width: 400px)');
  var upright = matchMedia('(orientation: portrait)');

  function send(bytes) {
    terminal.input(bytes, true);
  }

  // An arrow key's bytes, in the form the program asked for.
  function arrow(letter) {
    return function () {
      return '\x1b' + (terminal.modes.applicationCursorKeysMode ? 'O' : '[') + letter;
    };
  }

  // Each key: its label, its bytes, its place in the bar (page.css), and its name when the label
  // is a sign. A label in letters is the key's name, as a screen reader says it and a voice
  // control user says it to press it.
  var keys = [
    ['Esc', '\x1b', 'esc'],
    ['Tab', '\t', 'tab'],
    ['Q', 'q', 'q'],
    ['W', 'w', 'w'],
    ['E', 'e', 'e'],
    ['?', '?', 'help'],
    ['^P', '\x10', 'hist', 'Control P'],
    ['\u2328', null, 'type', 'Keyboard'],
    ['1', '1', 'd1'], ['2', '2', 'd2'], ['3', '3', 'd3'], ['4', '4', 'd4'], ['5', '5', 'd5'],
    ['6', '6', 'd6'], ['7', '7', 'd7'], ['8', '8', 'd8'], ['9', '9', 'd9'], ['0', '0', 'd0'],
    ['<', '<', 'back'],
    ['>', '>', 'on'],
    ['\u232b', '\x7f', 'erase', 'Backspace'],
    ['PgUp', '\x1b[5~', 'pgup'],
    ['\u2191', arrow('A'), 'up', 'Up'],
    ['PgDn', '\x1b[6~', 'pgdn'],
    ['Enter', '\r', 'enter'],
    ['\u2190', arrow('D'), 'left', 'Left'],
    ['\u2193', arrow('B'), 'down', 'Down'],
    ['\u2192', arrow('C'), 'right', 'Right'],
  ];
  keys.forEach(function (key) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = key[0];
    button.style.gridArea = key[2];
    if (key[3]) button.setAttribute('aria-label', key[3]);
    function pressed() {
      if (key[1] === null) {
        // The phone's own keyboard comes up as the terminal takes the focus from a tap, also
        // when it had the focus already.
        element.querySelector('.xterm-helper-textarea').blur();
        terminal.focus();
      } else {
        send(typeof key[1] === 'function' ? key[1]() : key[1]);
      }
    }
    // A tap acts as the finger leaves the key, and never waits for a click: the browser drops
    // the click of a tap that follows a swipe.
    button.addEventListener('touchend', function (event) {
      event.preventDefault();
      var t = event.changedTouches[0];
      if (button.contains(document.elementFromPoint(t.clientX, t.clientY))) pressed();
    });
    // A click leaves the focus where it was, on the terminal or not.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', pressed);
    bar.appendChild(button);
  });

  // The bar shows on a touch screen (page.css, from the first paint), and wherever the player
  // asks for it: the Keys button sets the page's choice over the default.
  function barShown() {
    return getComputedStyle(bar).display !== 'none';
  }
  function showBar() {
    showKeys.setAttribute('aria-pressed', String(barShown()));
  }
  showKeys.addEventListener('click', function () {
    var shown = !barShown();
    document.body.classList.toggle('with-keys', shown);
    document.body.classList.toggle('without-keys', !shown);
    showBar();
  });

  showBar();

  // On a touch screen the map's 47 columns fit the width upright; sideways there is room for
  // the panels beside the map, as on a desktop. The program lays out what fits.
  var Map_Columns = 47;
  var Wide_Columns = 91;  // the map, a gap, and the widest panel line
  var Largest = 16;       // the desktop's size
  var Step = 0.25;
  var fit = null;

  // The room the terminal's cells have across, as the fit add-on reckons it: the terminal's
  // box, less its padding and the scroll bar.
  function roomAcross() {
    var style = getComputedStyle(element);
    var padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    return element.clientWidth - padding - 14;
  }

  var Font_Family = 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace';

  // The font's size for the tab, from the width of a cell for each pixel of the font's size
  // (measured once); the terminal's own measure corrects it once open.
  var widthPerPixel = 0;
  function fontSize() {
    if (!phone.matches) return Largest;
    if (!widthPerPixel) {
      var context = document.createElement('canvas').getContext('2d');
      context.font = '100px ' + Font_Family;
      widthPerPixel = context.measureText('W').width / 100;
    }
    var size = roomAcross() / ((upright.matches ? Map_Columns : Wide_Columns) * widthPerPixel);
    return Math.max(least(), Math.min(Largest, Math.floor(size / Step) * Step));
  }
  function least() {
    return upright.matches ? 10 : 12;
  }

  function columnsAt(size) {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    var proposed = fit.proposeDimensions();
    return proposed ? proposed.cols : 0;
  }

  // A cell's width is rounded to the screen's pixels: a step down now and then.
  function fitFont() {
    var size = fontSize();
    var columns = upright.matches ? Map_Columns : Wide_Columns;
    while (phone.matches && columnsAt(size) < columns && size > least())
      size = Math.max(least(), size - Step);
    columnsAt(size);
  }

  // The window's size in cells follows the tab; the program draws anew on a resize. A resize
  // observed is fitted once in the next frame, and only when the terminal's box has changed.
  var fitted = '';
  var pending = false;
  function refit() {
    pending = false;
    var box = [element.clientWidth, element.clientHeight, phone.matches, upright.matches].join();
    if (box === fitted) return;
    fitted = box;
    fitFont();
    fit.fit();
  }
  function refitSoon() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(refit);
  }

  // The terminal, opened: fitted to the tab from now on, and played by the bar and by touch.
  function attach(opened) {
    terminal = opened;
    fit = new FitAddon.FitAddon();
    terminal.loadAddon(fit);
    refit();
    function layOut() {
      showBar();
      refitSoon();
    }
    phone.addEventListener('change', layOut);
    upright.addEventListener('change', layOut);
    new ResizeObserver(refitSoon).observe(element);
  }

  // A tap on the terminal is a left click where the program asked for clicks; a swipe up or
  // down turns a mouse wheel. Neither scrolls, selects nor zooms the page (page.css).
  var Tap_Slop = 10;  // CSS pixels a finger may wander in a tap
  var gesture = null;

  function cell(touchPoint) {
    var screen = element.querySelector('.xterm-screen').getBoundingClientRect();
    var column = Math.floor((touchPoint.clientX - screen.left) / (screen.width / terminal.cols));
    var row = Math.floor((touchPoint.clientY - screen.top) / (screen.height / terminal.rows));
    return {
      column: Math.min(Math.max(column, 0), terminal.cols - 1) + 1,
      row: Math.min(Math.max(row, 0), terminal.rows - 1) + 1,
      height: screen.height / terminal.rows,
    };
  }

  function clicks() {
    return terminal.modes.mouseTrackingMode !== 'none';
  }

  // As a terminal reports the mouse in the SGR form the program asks for: button, column, row.
  function report(button, at, end) {
    return '\x1b[<' + button + ';' + at.column + ';' + at.row + end;
  }

  element.addEventListener('touchstart', function (event) {
    var t = event.touches[0];
    gesture = event.touches.length === 1 ? {x: t.clientX, y: t.clientY, moved: false} : null;
  }, {passive: true});

  element.addEventListener('touchmove', function (event) {
    if (!gesture || event.touches.length !== 1) return;
    var t = event.touches[0];
    var at = cell(t);
    if (Math.abs(t.clientY - gesture.y) > Tap_Slop || Math.abs(t.clientX - gesture.x) > Tap_Slop)
      gesture.moved = true;
    // A row's height of travel is a turn of the wheel; a finger going up shows what is below,
    // as the wheel turned down does.
    var turns = Math.trunc((t.clientY - gesture.y) / at.height);
    if (turns === 0) return;
    gesture.y += turns * at.height;
    var bytes = '';
    for (var n = 0; n < Math.abs(turns); ++n) {
      if (clicks()) bytes += report(turns < 0 ? 65 : 64, at, 'M');
      else bytes += arrow(turns < 0 ? 'B' : 'A')();
    }
    send(bytes);
  }, {passive: true});

  element.addEventListener('touchend', function (event) {
    var done = gesture;
    gesture = null;
    if (!done || event.changedTouches.length !== 1) return;
    if (done.moved) {
      event.preventDefault();  // no click after a swipe
    } else if (clicks()) {
      // The page's own click would also focus the terminal, bringing up the phone's keyboard.
      event.preventDefault();
      var at = cell(event.changedTouches[0]);
      send(report(0, at, 'M') + report(0, at, 'm'));
    }
  });

  window.fitting = {fontFamily: Font_Family, fontSize: fontSize(), attach: attach};
})();
