// Runs inside the game's script before the game starts (linked with --pre-js).
// The content and the font are packed at their usual paths; the player's files live in SDL's
// per-user folder under /libsdl, kept in the browser's IndexedDB and loaded before main runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.ELFMAZE_CONTENT_DIR = '/content';
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('elfmaze-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('elfmaze: saved progress could not be read', err);
    removeRunDependency('elfmaze-saves');
  });
});

// One copy to IndexedDB at a time; a change made during a copy starts another after it.
(function () {
  var copying = false, again = false;
  Module.elfmazeFlushSaves = function flush() {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('elfmaze: progress could not be saved', err);
      if (again) { again = false; flush(); }
      else if (Module.onSavesFlushed) Module.onSavesFlushed();
    });
  };
  addEventListener('pagehide', function () { Module.elfmazeFlushSaves(); });
})();

// The browser starts sound only after a gesture; SDL resumes its audio context on the first
// one. A hidden page also suspends the context, so nothing keeps the phone's audio awake.
document.addEventListener('visibilitychange', function () {
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  if (!audio) return;
  if (document.hidden) audio.suspend();
  else if (Module.elfmazeTouched) audio.resume();
});
