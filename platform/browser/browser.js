// The browser's half of the console (platform/browser/terminal.cpp calls these): the page's terminal, an
// xterm.js Terminal handed to the program as Module.terminal; the keys it sends, queued as the
// bytes a terminal sends; waits on the browser's timers and events; and the save folder, kept in
// the browser's IndexedDB.
//
// The program's code blocks (a key wait, a pause, a save). Asyncify suspends it at the calls
// listed in ASYNCIFY_IMPORTS (web/CMakeLists.txt) and resumes it when the browser's event comes,
// through callUserCallback: when the program's main has returned there, the program exits (its
// exit handlers run, and the page hears of it).

mergeInto(LibraryManager.library, {
  $BrowserTerminal__deps: ['$callUserCallback'],
  $BrowserTerminal: {
    terminal: null,
    listeners: [],
    queue: [],       // bytes typed and not yet taken
    changed: false,  // the window was resized since the program last asked
    waiter: null,    // the program's one suspended wait: {done, bytes, resize, timer}
    encoder: null,

    end: function(outcome) {
      var waiter = BrowserTerminal.waiter;
      if (!waiter) return;
      BrowserTerminal.waiter = null;
      if (waiter.timer !== null) clearTimeout(waiter.timer);
      callUserCallback(function() { waiter.done(outcome); });
    },
    queued: function(bytes) {
      for (var i = 0; i < bytes.length; ++i) BrowserTerminal.queue.push(bytes[i]);
      var waiter = BrowserTerminal.waiter;
      if (waiter && waiter.bytes && bytes.length > 0) BrowserTerminal.end(1);
    },
    typed: function(data) {
      BrowserTerminal.queued(BrowserTerminal.encoder.encode(data));
    },
    // Some keys (a few mouse reports, bytes above 127 in some modes) come as binary strings.
    typedBinary: function(data) {
      var bytes = [];
      for (var i = 0; i < data.length; ++i) bytes.push(data.charCodeAt(i) & 0xff);
      BrowserTerminal.queued(bytes);
    },
    resized: function() {
      BrowserTerminal.changed = true;
      var waiter = BrowserTerminal.waiter;
      if (waiter && waiter.resize) BrowserTerminal.end(2);
    },
    close: function() {
      BrowserTerminal.listeners.forEach(function(listener) { listener.dispose(); });
      BrowserTerminal.listeners = [];
      BrowserTerminal.terminal = null;
    },
  },

  // Once at start: takes the page's terminal. 0 when the page gave none.
  browser_console_open__deps: ['$BrowserTerminal'],
  browser_console_open: function() {
    var terminal = Module['terminal'];
    if (!terminal) return 0;
    BrowserTerminal.terminal = terminal;
    BrowserTerminal.encoder = new TextEncoder();
    BrowserTerminal.listeners = [
      terminal.onData(BrowserTerminal.typed),
      terminal.onBinary(BrowserTerminal.typedBinary),
      terminal.onResize(BrowserTerminal.resized),
    ];
    // The program's end lets the page's keys go.
    addOnExit(BrowserTerminal.close);
    // For the page: the terminal goes as one that hangs up, and the program finds its input
    // ended (the game ends unsaved, as Escape then 2 would).
    Module['closeTerminal'] = function() {
      BrowserTerminal.close();
      BrowserTerminal.queue = [];
      BrowserTerminal.end(0);
    };
    return 1;
  },

  // The background of the terminal's theme as 0xRRGGBB, for the colours to stand out on it:
  // xterm.js's own black where the page set none.
  browser_console_background__deps: ['$BrowserTerminal'],
  browser_console_background: function() {
    var terminal = BrowserTerminal.terminal;
    var theme = terminal && terminal.options.theme;
    var background = theme && theme.background;
    var found = /^#([0-9a-f]{6})$/i.exec(background || '');
    return found ? parseInt(found[1], 16) : 0;
  },

  browser_console_write__deps: ['$BrowserTerminal'],
  browser_console_write: function(data, size) {
    if (!BrowserTerminal.terminal) return 0;
    // A copy: the terminal parses later, and the program's memory changes meanwhile.
    BrowserTerminal.terminal.write(HEAPU8.slice(data, data + size));
    return 1;
  },

  browser_console_size__deps: ['$BrowserTerminal'],
  browser_console_size: function(columns, rows) {
    var terminal = BrowserTerminal.terminal;
    if (!terminal || terminal.cols < 1 || terminal.rows < 1) return 0;
    HEAP32[columns >> 2] = terminal.cols;
    HEAP32[rows >> 2] = terminal.rows;
    return 1;
  },

  browser_console_changed__deps: ['$BrowserTerminal'],
  browser_console_changed: function() {
    var changed = BrowserTerminal.changed;
    BrowserTerminal.changed = false;
    return changed ? 1 : 0;
  },

  browser_console_pending__deps: ['$BrowserTerminal'],
  browser_console_pending: function() {
    return BrowserTerminal.queue.length;
  },

  // Moves at most `capacity` typed bytes into the program's memory; gives how many.
  browser_console_take__deps: ['$BrowserTerminal'],
  browser_console_take: function(into, capacity) {
    var bytes = BrowserTerminal.queue.splice(0, capacity);
    HEAPU8.set(bytes, into);
    return bytes.length;
  },

  // Suspends the program until a key is typed (when `bytes`), the window is resized (when
  // `resize`), or `ms` milliseconds have passed (never when negative): gives 1, 2 or 0.
  browser_console_wait__deps: ['$BrowserTerminal'],
  browser_console_wait: function(ms, bytes, resize) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (bytes && BrowserTerminal.queue.length > 0) return wakeUp(1);
      if (resize && BrowserTerminal.changed) return wakeUp(2);
      if (!BrowserTerminal.terminal) return wakeUp(0);
      BrowserTerminal.waiter = {done: wakeUp, bytes: bytes, resize: resize, timer: null};
      if (ms >= 0) {
        BrowserTerminal.waiter.timer = setTimeout(function() { BrowserTerminal.end(0); }, ms);
      }
    });
  },

  $BrowserFiles__deps: ['$FS', '$IDBFS'],
  $BrowserFiles__postset: 'Module["saveFolder"] = BrowserFiles.page;',
  $BrowserFiles: {
    folder: '/saves',
    // The promise of the first open: true when the browser's copy could be read. Only then is
    // it ever written back.
    opening: null,

    open: function() {
      if (!BrowserFiles.opening) {
        BrowserFiles.opening = new Promise(function(resolve) {
          try {
            FS.mkdir(BrowserFiles.folder);
            FS.mount(IDBFS, {}, BrowserFiles.folder);
          } catch (e) {
            return resolve(false);
          }
          FS.chdir(BrowserFiles.folder);
          // The browser's copy comes first, so a save in another tab or before a reload loads.
          FS.syncfs(true, function(error) { resolve(!error); });
        });
      }
      return BrowserFiles.opening;
    },
    persist: function() {
      return BrowserFiles.open().then(function(readable) {
        // Saves that could not be read are never written over with what this run holds.
        if (!readable) return false;
        return new Promise(function(resolve) {
          try {
            FS.syncfs(false, function(error) { resolve(!error); });
          } catch (e) {
            resolve(false);
          }
        });
      });
    },
    // For the page's buttons: a file of the save folder as bytes (null when there is none), and
    // a file put there, kept as a save is.
    page: {
      read: function(name) {
        return BrowserFiles.open().then(function() {
          try {
            return FS.readFile(BrowserFiles.folder + '/' + name);
          } catch (e) {
            return null;
          }
        });
      },
      write: function(name, bytes) {
        return BrowserFiles.open().then(function(readable) {
          if (!readable) return false;
          var path = BrowserFiles.folder + '/' + name;
          var old = null;
          try { old = FS.readFile(path); } catch (e) {}
          FS.writeFile(path, bytes);
          return BrowserFiles.persist().then(function(kept) {
            try {
              if (!kept && old) FS.writeFile(path, old);
              if (!kept && !old) FS.unlink(path);
            } catch (e) {}
            return kept;
          });
        });
      },
    },
  },

  // Mounts the save folder, reads the browser's copy into it and makes it the working folder:
  // 1 when the saves could be read.
  browser_files_open__deps: ['$BrowserFiles', '$callUserCallback'],
  browser_files_open: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      BrowserFiles.open().then(function(ok) {
        callUserCallback(function() { wakeUp(ok ? 1 : 0); });
      });
    });
  },

  // Writes the save folder back to the browser: 1 once the browser has kept it.
  browser_files_persist__deps: ['$BrowserFiles', '$callUserCallback'],
  browser_files_persist: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      BrowserFiles.persist().then(function(ok) {
        callUserCallback(function() { wakeUp(ok ? 1 : 0); });
      });
    });
  },
});
