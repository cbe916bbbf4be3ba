// Shrinks the browser build's scripts in place with Debian's terser (no
// closure compiler), its style sheets with clean-css and its pages' comments
// (for whoever reads the source, not for phones): emscripten's glue
// leaves its names and layout as written. Top-level names are shortened too,
// but for the ones the page and its tests reach from outside (the module
// object and the file system).
// Functions in object literals become methods (`m(){}` for `m: function(){}`),
// which cannot be called with `new`: none of these scripts does so (their
// constructors are assigned, not written in a literal).
//   NODE_PATH=/usr/share/nodejs node cmake/web_minify.js FILE...
'use strict';

const fs = require('node:fs');
const { minify } = require('terser');
const CleanCSS = require('clean-css');

const outside = ['Module', 'FS'];

(async () => {
  for (const file of process.argv.slice(2)) {
    const source = fs.readFileSync(file, 'utf8');
    if (file.endsWith('.html')) {
      fs.writeFileSync(file, source.replace(/[ \t]*<!--[\s\S]*?-->\n?/g, ''));
      continue;
    }
    if (file.endsWith('.css')) {
      // Level 1 only: level 2 drops a font shorthand whose size is a clamp().
      const css = new CleanCSS({ level: 1 }).minify(source);
      const problems = [...css.errors, ...css.warnings];
      if (problems.length) {
        console.error(`${file}: clean-css: ${problems.join('; ')}`);
        process.exit(1);
      }
      fs.writeFileSync(file, css.styles);
      continue;
    }
    let result;
    try {
      result = await minify(source, {
        ecma: 2020,
        toplevel: true,
        compress: { passes: 2, unsafe_methods: true },
        mangle: { reserved: outside },
      });
    } catch (e) {
      console.error(`${file}:${e.line || 0}:${e.col || 0}: terser cannot read it: ${e.message}`);
      process.exit(1);
    }
    fs.writeFileSync(file, result.code);
  }
})();
