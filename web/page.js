// The page around a program (the game or the guide): a terminal fitted to the tab, the program
// started in it, the buttons that move Save.txt in and out of the browser, and what the page
// offers once the program has ended.
'use strict';

(function () {
  var program = document.body.dataset.program;  // "game" or "guide"
  var create = window['create_' + program];
  var saveName = 'Save.txt';
  var saveLimit = 1 << 20;  // a save is a few kilobytes; the game reads no more than this

  var element = document.getElementById('terminal');
  var status = document.getElementById('status');
  var ended = document.getElementById('ended');

  var terminal = new Terminal({
    convertEol: true,  // the programs end lines with LF, as a terminal's driver takes them
    cursorBlink: true,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
    fontSize: 16,
    scrollback: 1000,
  });
  var fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  terminal.open(element);
  fit.fit();
  // Tests, and players' bug reports, read the screen from here.
  window.terminal = terminal;
  // The window's size in cells follows the tab; the program draws anew on a resize.
  new ResizeObserver(function () { fit.fit(); }).observe(element);

  var compiled = null;  // the program, compiled once for every start
  var running = null;   // the program's instance

  function say(text) {
    status.textContent = text;
  }

  function start() {
    ended.hidden = true;
    say('');
    terminal.reset();
    terminal.focus();
    var instance = {
      terminal: terminal,
      instantiateWasm: function (imports, receive) {
        if (!compiled) {
          compiled = fetch(program + '.wasm')
            .then(function (response) {
              if (!response.ok) throw new Error(program + '.wasm: ' + response.status);
              return response.arrayBuffer();
            })
            .then(function (bytes) { return WebAssembly.compile(bytes); });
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
        document.getElementById('ended-text').textContent =
          program === 'game' ? 'The game has ended.' : 'The guide has ended.';
        ended.hidden = false;
        document.getElementById('again').focus();
      },
    };
    running = instance;
    create(instance).catch(failed);
  }

  function failed(error) {
    say('The ' + program + ' stopped: ' + error);
  }

  document.getElementById('again').addEventListener('click', start);

  if (program === 'game') {
    document.getElementById('saves').hidden = false;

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

  start();
})();
