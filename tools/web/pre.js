// The page's side of the browser build, run before the program (emscripten's --pre-js):
//   1. the URL's parameters as the command line (?seed=7&strict=1), and a failed start's error
//      line on the page
//   2. the data folder on IndexedDB: filled before main, copied back after each save
//   3. the page's visibility as pause and resume; the safe area; audio started by the first touch
//   4. hooks the end-to-end test drives (Module.conveyorTest)

// 1. Options that make sense in a page; flags take 1 (or nothing) to switch on.
(function () {
  var params = new URLSearchParams(window.location.search);
  var args = ['--data-dir', '/data'];
  [['seed', true], ['scene', true], ['strict', false], ['autoplay', false], ['verbose', false]].forEach(function (option) {
    var name = option[0];
    if (!params.has(name)) return;
    var value = params.get(name);
    if (option[1]) args.push('--' + name, value);
    else if (value !== '0' && value !== 'false') args.push('--' + name);
  });
  Module['arguments'] = args;
})();

// A start that failed (a bad URL parameter, a broken asset): the program's last error line
// takes the loading message's place, since a phone shows no console.
(function () {
  var lines = [];
  var printErr = Module['printErr'] || function (text) { console.warn(text); };
  Module['printErr'] = function (text) {
    lines.push(text);
    if (lines.length > 20) lines.shift();
    printErr(text);
  };
  Module['conveyorStopped'] = function (code) {
    var message = lines.length > 0 ? lines[lines.length - 1] : 'conveyor-game: stopped (exit status ' + code + ')';
    Module['conveyorTest'].stopped = message;
    Module['setStatus'] = function () {};  // the runtime's own status updates would clear it
    var status = document.getElementById('status');
    if (status) status.textContent = message;
    console.error(message);
  };
})();

// 2. The data folder. The copy back is asynchronous; a request made while one runs is folded
// into one more copy after it, so the last save always reaches IndexedDB.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['CONVEYOR_ASSETS'] = '/assets';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('conveyor-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('conveyor: the saved game cannot be read from IndexedDB: ' + error);
    removeRunDependency('conveyor-data');
  });
});

Module['conveyorSyncs'] = 0;  // finished copies to IndexedDB
(function () {
  var running = false;
  var again = false;
  Module['conveyorPersist'] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error('conveyor: cannot save to IndexedDB: ' + error);
      else Module['conveyorSyncs']++;
      if (again) {
        again = false;
        Module['conveyorPersist']();
      }
    });
  };
})();

// 3. Hidden is pause (the game saves), shown is resume (the offline earnings count from the
// saved time). pagehide covers a tab closed or navigated away while visible.
(function () {
  function pageHidden(hidden) {
    if (Module['_conveyor_page_hidden']) Module['_conveyor_page_hidden'](hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { pageHidden(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { pageHidden(true); });
  window.addEventListener('pageshow', function (event) { if (event.persisted) pageHidden(false); });

  // env(safe-area-inset-*) reaches the program through the probe element's padding.
  var insets = [0, 0, 0, 0];
  function measureInsets() {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) return;
    var style = window.getComputedStyle(probe);
    insets = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft].map(function (v) {
      var px = parseFloat(v);
      return isFinite(px) ? px : 0;
    });
  }
  measureInsets();
  window.addEventListener('resize', measureInsets);
  window.addEventListener('orientationchange', measureInsets);
  Module['conveyorInset'] = function (side) { return insets[side] || 0; };

  // Web Audio starts only from a gesture: the first touch, click or key resumes OpenAL's contexts.
  function startAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, startAudio, true);
  });
})();

// 4. Test hooks: read the HUD and the store as a player's device holds them, and move time on.
Module['conveyorStarted'] = function () { Module['conveyorTest'].started = true; };
Module['conveyorTest'] = {
  started: false,
  stopped: '',  // the error line of a start that failed
  frames: function () { return Module['_conveyor_frames'](); },
  frameTimes: function () { return JSON.parse(ccall('conveyor_frame_times', 'string', [], [])); },
  safeArea: function () { return JSON.parse(ccall('conveyor_safe_area', 'string', [], [])); },
  screenRect: function (objectName) { return JSON.parse(ccall('conveyor_screen_rect', 'string', ['string'], [objectName])); },
  label: function (objectName) { return ccall('conveyor_label_text', 'string', ['string'], [objectName]); },
  shiftClock: function (seconds) { Module['_conveyor_shift_clock'](seconds); },
  syncs: function () { return Module['conveyorSyncs']; },
  audioState: function () {
    if (typeof AL === 'undefined' || !AL.contexts) return 'none';
    for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) return AL.contexts[id].audioCtx.state;
    return 'none';
  },
  // The page as hidden or shown, through the same listener a real tab switch reaches.
  setHidden: function (hidden) {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  },
  // The value stored under `key`, read from the files IndexedDB holds (not from the program's
  // memory): they are copied aside and opened with a connection of their own.
  storedValue: function (key) {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open('/data');
      request.onerror = function () { reject(request.error); };
      request.onsuccess = function () {
        var db = request.result;
        var names = ['prefs.sqlite3', 'prefs.sqlite3-wal'];
        var files = {};
        var transaction = db.transaction(['FILE_DATA'], 'readonly');
        var store = transaction.objectStore('FILE_DATA');
        names.forEach(function (name) {
          var get = store.get('/data/' + name);
          get.onsuccess = function () { if (get.result && get.result.contents) files[name] = get.result.contents; };
        });
        transaction.onerror = function () { reject(transaction.error); };
        transaction.oncomplete = function () {
          db.close();
          var dir = '/idb-copy';
          try { FS.mkdir(dir); } catch (e) { /* made by an earlier read */ }
          names.concat(['prefs.sqlite3-shm']).forEach(function (name) {
            try { FS.unlink(dir + '/' + name); } catch (e) { /* not there */ }
          });
          if (!files['prefs.sqlite3']) return resolve(null);
          for (var name in files) FS.writeFile(dir + '/' + name, new Uint8Array(files[name]));
          resolve(ccall('conveyor_stored_value', 'string', ['string', 'string'], [dir + '/prefs.sqlite3', key]));
        };
      };
    });
  },
};
