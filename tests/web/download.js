// What a first visit downloads: every file of the build (the service worker
// fetches them all), as a host sends them gzipped at level 9; the PNGs as
// they are.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

function download(folder) {
  const files = {};
  let totalGzip = 0;
  for (const name of fs.readdirSync(folder).sort()) {
    const file = path.join(folder, name);
    if (!fs.statSync(file).isFile()) continue;
    const body = fs.readFileSync(file);
    const gzip = name.endsWith('.png') ? body.length : zlib.gzipSync(body, { level: 9 }).length;
    files[name] = { bytes: body.length, gzip };
    totalGzip += gzip;
  }
  return { files, totalGzip };
}

module.exports = { download };
