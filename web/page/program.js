'use strict';
// The program on the page: its code fetched and compiled early, and the
// runtime's hooks (Module), through which its output, its result in plain
// words and its end reach the page. A load that fails ends in words and Try
// again, after the site's kept files are forgotten; opened as a file, the
// page loads nothing. The New game button loads the page anew.

const Program = (() => {
  const words = PageWords.words;
  // Opened as a file, the page cannot fetch its program.
  const openedAsFile = location.protocol === 'file:';

  // The program's code, compiled while the page's scripts and the runtime's
  // are still being read and run, rather than after them
  // (Module.instantiateWasm). Served with another type than
  // application/wasm, it is compiled from its bytes instead, as the runtime
  // itself would.
  const ProgramFile = 'fiveinarow.wasm';
  const compiled = (() => {
    if (openedAsFile) return new Promise(() => {});
    const fetchProgram = () => fetch(ProgramFile, {credentials: 'same-origin'});
    const fromBytes = (response) => {
      if (!response.ok) throw new Error(`${ProgramFile}: ${response.status} ${response.statusText}`);
      return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    };
    if (!WebAssembly.compileStreaming) return fetchProgram().then(fromBytes);
    return WebAssembly.compileStreaming(fetchProgram()).catch(() => fetchProgram().then(fromBytes));
  })();

  // Forgets what the site's worker kept, and the worker, so that a file that
  // failed is never served from there again: the next load comes whole from
  // the server.
  function forgetKeptSite() {
    const worker = 'serviceWorker' in navigator
      ? navigator.serviceWorker.getRegistration().then((registration) => registration && registration.unregister())
      : null;
    const kept = window.caches
      ? caches.keys().then((names) => Promise.all(names.filter((name) => name.startsWith('fiveinarow-'))
        .map((name) => caches.delete(name))))
      : null;
    return Promise.all([worker, kept]).catch(() => {});
  }

  let failed = false;
  function failedWith(text) {
    if (failed || openedAsFile) return;
    failed = true;
    forgetKeptSite().then(() => PageStatus.ended(text, words.tryAgain));
  }

  // The program's script that did not come, or would not run, while the page
  // loads; an error once the program runs is no failure to load.
  let started = false;
  addEventListener('error', (event) => {
    const target = event.target;
    const file = target && target.src ? target.src : event.filename;
    if (!started && file && /\/fiveinarow\.js(\?|$)/.test(file)) failedWith(words.notLoaded('fiveinarow.js'));
  }, true);

  // A new game is a new load. After a failed one, the program's files are
  // fetched anew first, so that no cache of the browser's gives back what
  // failed.
  document.getElementById('new-game').addEventListener('click', () => {
    const anew = failed ? ['fiveinarow.js', ProgramFile].map((file) => fetch(file, {cache: 'reload'}).catch(() => null)) : [];
    Promise.all(anew).then(() => location.reload());
  });

  // The runtime's hooks, which fiveinarow.js finds as Module.
  const hooks = {
    print(text) {
      console.log(text);
      const line = PageStatus.show(text + '\n');
      const outcome = GameOutcome.of(text);
      if (outcome) {
        line.lang = PageWords.ProgramLanguage;
        PageStatus.set(words.keyCloses, outcome);
        PageStatus.hideButton('key-esc');
        PageLayout.fit();
      }
    },
    printErr(text) {
      console.error(text);
      PageStatus.show(text + '\n');
    },
    instantiateWasm(imports, receiveInstance) {
      compiled.then((program) => WebAssembly.instantiate(program, imports)
        .then((instance) => receiveInstance(instance, program)))
        .catch((error) => failedWith(words.notLoaded(`${error}`)));
      return {};  // the program's exports come later, through receiveInstance
    },
    onRuntimeInitialized() {
      started = true;
      PageStatus.set(words.playing);
    },
    onExit(code) { PageStatus.ended(words.ended(code)); },
    onAbort(what) { failedWith(words.failed(what)); },
  };

  return {openedAsFile, hooks};
})();

var Module = Program.hooks;
