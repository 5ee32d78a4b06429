// The game's wait for the page: the game's stack is put aside (Asyncify)
// until the input state changes, or the safety timer runs out. Waking at the
// change itself rather than at the next timer lets the game answer a click
// within the same task of the browser.
mergeInto(LibraryManager.library, {
  WaitForPageEvent__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop', '$callUserCallback'],
  WaitForPageEvent: function(timeoutMs) {
    Asyncify.handleSleep(function(wakeUp) {
      runtimeKeepalivePush();  // the program has not ended while it waits
      var done = false;
      var wake = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        Module['wakeGame'] = null;
        runtimeKeepalivePop();
        // Resumed once the listener that woke it has returned: never with the
        // program's code on the stack. As a callback of the runtime's own, so
        // that the program's exit, which unwinds the stack by throwing, ends
        // here quietly instead of as an uncaught error in the page.
        Promise.resolve().then(function() { callUserCallback(wakeUp); });
      };
      var timer = setTimeout(wake, timeoutMs);
      Module['wakeGame'] = wake;
    });
  },
  // Called by the page's input listeners whenever they changed what the game
  // polls; nothing else wakes the game before its timer.
  WakeGameFromPage: function() {
    if (Module['wakeGame']) Module['wakeGame']();
  },
});
