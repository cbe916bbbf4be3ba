// What a whole repaint of the settled level 0 costs the canvas, in headless
// Chromium at 844x390 and 3 device pixels with the CPU slowed RATE times:
// the board's opaque rasters copied as they are, and copied from copies of
// them with alpha, taken in turns in one run, so the ratio holds on a
// machine whose speed drifts. Each painting is forced with a one-pixel read,
// so its time is the canvas's own.
//   HALFWAY_WEB=build/web node tests/web/repaint.js [RATE] [ROUNDS]
'use strict';

const path = require('node:path');
const { serve } = require('./static_server');
const { PHONE, launch, openPhone, waitForState, tap } = require('./browser');
const { readyToTap } = require('./play');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const RATE = Number(process.argv[2] || 4);
const ROUNDS = Number(process.argv[3] || 15);

async function main() {
  const server = await serve(WEB, { gzip: true });
  const browser = await launch();
  const phone = await openPhone(browser);
  // With `benchAlpha` set, a copy onto the game's canvas from a canvas made
  // without alpha is made from a copy of it with alpha instead.
  await phone.page.addInitScript(() => {
    const proto = CanvasRenderingContext2D.prototype;
    const drawImage = proto.drawImage;
    const withAlpha = new WeakMap();
    proto.drawImage = function (source, ...rest) {
      if (window.benchAlpha && this.canvas.id === 'canvas' && source instanceof HTMLCanvasElement &&
          !source.getContext('2d').getContextAttributes().alpha) {
        let copy = withAlpha.get(source);
        if (!copy) {
          copy = document.createElement('canvas');
          copy.width = source.width;
          copy.height = source.height;
          drawImage.call(copy.getContext('2d'), source, 0, 0);
          copy.getContext('2d').getImageData(0, 0, 1, 1);  // as the game's rasters are made
          withAlpha.set(source, copy);
        }
        source = copy;
      }
      return drawImage.call(this, source, ...rest);
    };
  });
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: RATE });
  await phone.page.goto(server.url);
  await readyToTap(phone.page, 60000);
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  await waitForState(phone.page, (s) => s.screen === 'title' && s.canMoveToNextLevel && s.imagesPending === 0, 60000,
    { polling: 200 });
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  await waitForState(phone.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown, 60000,
    { polling: 200 });
  await phone.page.waitForTimeout(3000);
  const result = await phone.page.evaluate(async (rounds) => {
    const ctx = document.getElementById('canvas').getContext('2d');
    const ms = { opaque: [], alpha: [] };
    const paint = async (alpha) => {
      window.benchAlpha = alpha;
      await new Promise((r) => requestAnimationFrame(r));
      const began = performance.now();
      Module.halfwayPaintWhole();
      ctx.getImageData(0, 0, 1, 1);
      ms[alpha ? 'alpha' : 'opaque'].push(performance.now() - began);
      window.benchAlpha = false;
    };
    await paint(true);  // makes the copies with alpha, not timed below
    ms.alpha = [];
    for (let i = 0; i < rounds; i++) {
      await paint(i % 2 === 0);
      await paint(i % 2 !== 0);
    }
    const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const canvas = document.getElementById('canvas');
    return { density: canvas.width / canvas.clientWidth, opaque: median(ms.opaque), alpha: median(ms.alpha) };
  }, ROUNDS);
  await browser.close();
  await server.close();
  console.log(`whole repaint at ${RATE}x, density ${result.density}: opaque rasters ${result.opaque.toFixed(1)} ms, ` +
    `with alpha ${result.alpha.toFixed(1)} ms (median of ${ROUNDS}); ratio ${(result.alpha / result.opaque).toFixed(2)}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
