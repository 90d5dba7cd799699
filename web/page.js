// The page around a program (the game or the guide): a terminal, the program started in it, the
// buttons that move Save.txt in and out of the browser, what the page offers once the program
// has ended, the game in one tab at a time, reading aloud, and the service worker that keeps the
// pages for playing offline.
'use strict';

(function () {
  var program = document.body.dataset.program;  // "game" or "guide"
  var create = window['create_' + program];
  var wasmName = document.body.dataset.wasm;  // named by its hash, as every file the page loads
  var saveName = 'Save.txt';
  var saveLimit = 1 << 20;  // a save is a few kilobytes; the game reads no more than this

  var element = document.getElementById('terminal');
  var status = document.getElementById('status');
  var ended = document.getElementById('ended');
  var elsewhere = document.getElementById('elsewhere');

  // Opened in the font sized for the tab (phone.js), so that it is laid out once.
  var terminal = new Terminal({
    convertEol: true,  // the programs end lines with LF, as a terminal's driver takes them
    cursorBlink: true,
    fontFamily: window.fitting.fontFamily,
    fontSize: window.fitting.fontSize,
    scrollback: 1000,
  });
  terminal.open(element);
  // Tests, and players' bug reports, read the screen from here.
  window.terminal = terminal;
  var fresh = true;  // nothing written yet

  var compiled = null;  // the program, compiled once for every start
  var running = null;   // the program's instance
  var playing = false;  // from its start to its end
  var release = null;   // called at its end
  var endedBy = '';     // what ended it when the program did not end by itself

  function say(text) {
    status.textContent = text;
  }

  // `done` is called once the program has ended.
  function start(done) {
    ended.hidden = true;
    elsewhere.hidden = true;
    endedBy = '';
    playing = true;
    release = done || null;
    say('');
    if (!fresh) terminal.reset();
    fresh = false;
    // On a touch screen the focus would bring up the phone's keyboard over the game: its key in
    // the bar does when the player wants it.
    if (!matchMedia('(pointer: coarse)').matches) terminal.focus();
    var instance = {
      terminal: terminal,
      instantiateWasm: function (imports, receive) {
        if (!compiled) {
          // Compiled as it arrives where the host sends it as WebAssembly.
          compiled = fetch(wasmName).then(function (response) {
            if (!response.ok) throw new Error(wasmName + ': ' + response.status);
            if (WebAssembly.compileStreaming &&
                /^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) {
              return WebAssembly.compileStreaming(response);
            }
            return response.arrayBuffer().then(function (bytes) {
              return WebAssembly.compile(bytes);
            });
          });
          compiled.then(keepForOffline, function () {});
        }
        compiled
          .then(function (module) {
            return WebAssembly.instantiate(module, imports).then(function (made) {
              receive(made, module);
            });
          })
          .catch(failed);
        return {};
      },
      onExit: function () {
        stopped();
        document.getElementById('ended-text').textContent =
          endedBy || (program === 'game' ? 'The game has ended.' : 'The guide has ended.');
        ended.hidden = false;
        document.getElementById('again').focus();
      },
    };
    running = instance;
    create(instance).catch(failed);
  }

  function stopped() {
    playing = false;
    if (release) release();
    release = null;
  }

  function failed(error) {
    stopped();
    say('The ' + program + ' stopped: ' + error);
  }

  // Ends the program as a terminal that hangs up would; before it has taken the terminal, it
  // finds none.
  function hangUp(why) {
    endedBy = why;
    if (running.closeTerminal) running.closeTerminal();
    else running.terminal = null;
  }

  // One tab plays the game at a time, so that two never write over each other's saves: the
  // tab holds a lock of the browser's while its game runs. Another tab may take it over, and
  // the game here then ends unsaved.
  var lockName = 'ferrowmoor game';

  function hold(lock) {
    if (!lock) {
      elsewhere.hidden = false;
      document.getElementById('here').focus();
      return;
    }
    return new Promise(start);
  }

  // The lock taken by another tab, or never had.
  function lost(error) {
    if (error.name !== 'AbortError') failed(error);
    else if (playing) hangUp('The game has ended unsaved: it is played in another tab now.');
  }

  function play(how) {
    if (program !== 'game' || !navigator.locks) return start();
    navigator.locks.request(lockName, how, hold).catch(lost);
  }

  document.getElementById('again').addEventListener('click', function () {
    play({ifAvailable: true});
  });
  document.getElementById('here').addEventListener('click', function () {
    play({steal: true});
  });

  // Leaving a game in the middle loses what was not saved.
  window.addEventListener('beforeunload', function (event) {
    if (program === 'game' && playing) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // Reading aloud: the terminal's screen reader mode, remembered by the browser.
  var reader = document.getElementById('reader');
  var readerKey = 'ferrowmoor reads aloud';
  function readAloud(on) {
    terminal.options.screenReaderMode = on;
    reader.setAttribute('aria-pressed', String(on));
  }
  try {
    readAloud(localStorage.getItem(readerKey) === 'yes');
  } catch (e) {}  // storage blocked: the choice lasts as long as the page
  reader.addEventListener('click', function () {
    readAloud(!terminal.options.screenReaderMode);
    try {
      localStorage.setItem(readerKey, terminal.options.screenReaderMode ? 'yes' : 'no');
    } catch (e) {}
  });

  // The service worker keeps the pages for playing offline (not on a page that is not on HTTPS
  // or localhost). It comes once the page has loaded what it needs, so that it takes the page's
  // own copies and never slows the start.
  var workerAsked = false;
  function keepForOffline() {
    if (workerAsked || !('serviceWorker' in navigator)) return;
    workerAsked = true;
    function register() {
      navigator.serviceWorker.register('worker.js').catch(function () {});
    }
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }

  if (program === 'game') {
    document.getElementById('download').addEventListener('click', function () {
      var folder = running && running.saveFolder;
      (folder ? folder.read(saveName) : Promise.resolve(null)).then(function (bytes) {
        if (!bytes) {
          say('No save yet: Escape, then 1, saves the game.');
        } else {
          var link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
          link.download = saveName;
          link.click();
          setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
          say('');
        }
        terminal.focus();
      });
    });

    var upload = document.getElementById('upload');
    upload.addEventListener('change', function () {
      var file = upload.files[0];
      upload.value = '';
      var folder = running && running.saveFolder;
      if (!file || !folder) return;
      if (file.size > saveLimit) {
        say(file.name + ' is too large to be a save.');
        return;
      }
      file.arrayBuffer()
        .then(function (bytes) { return folder.write(saveName, new Uint8Array(bytes)); })
        .catch(function () { return false; })
        .then(function (kept) {
          say(kept ? 'Save.txt uploaded and kept by this browser: 2 (Load Game) at the start ' +
                         'menu plays it.'
                   : 'The browser refused to keep Save.txt.');
          terminal.focus();
        });
    });
  }

  // Fitted and started in a task of its own: the page answers a tap between the terminal's
  // opening and the program's start.
  setTimeout(function () {
    window.fitting.attach(terminal);
    play({ifAvailable: true});
  }, 0);
})();
