// The game's wait for the page: the game's stack is put aside (Asyncify)
// until the person does something on the page, or a few milliseconds have
// passed. Waking at the event itself rather than at the next timer lets the
// game answer a click within the same task of the browser.
mergeInto(LibraryManager.library, {
  WaitForPageEvent__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop'],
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
        // Resumed once the listener that woke it, and everything else the
        // event runs, has returned: never with the program's code on the stack.
        Promise.resolve().then(wakeUp);
      };
      var timer = setTimeout(wake, timeoutMs);
      Module['wakeGame'] = wake;
    });
  },
  // The events that may change what the game polls. Heard after the
  // listeners that take them into the input state (those on the canvas, or on
  // the window while it captures), as these are on the window as it bubbles.
  ListenForGameWakeUps: function() {
    ['mousedown', 'mouseup', 'touchstart', 'touchend', 'touchcancel', 'keydown', 'click'].forEach(function(type) {
      window.addEventListener(type, function() {
        if (Module['wakeGame']) Module['wakeGame']();
      });
    });
  },
});
