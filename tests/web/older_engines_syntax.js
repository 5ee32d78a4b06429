// The page's own scripts must run in the oldest engines that the emscripten
// runtime supports (Edge 44, Safari 12, Firefox 65, Chrome 75): written in
// nothing newer than ECMAScript 2017, which all of them understand.
// Usage: node older_engines_syntax.js FILE... (with Debian's acorn on NODE_PATH)
'use strict';
const acorn = require('acorn');
const fs = require('fs');

let failed = false;
for (const path of process.argv.slice(2)) {
  try {
    acorn.parse(fs.readFileSync(path, 'utf8'), {ecmaVersion: 2017, sourceType: 'script'});
  } catch (error) {
    console.error(`${path}: ${error.message}: newer than ECMAScript 2017`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
