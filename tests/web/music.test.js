// The music in a phone browser: it is made in a Web Worker while the game
// runs on, starts once its samples are in, and comes out as the main thread
// would make it; without a worker it is made on the main thread once the
// title is on screen. The time from the tap to the music and the longest
// frame after the tap are measured and written beside the build.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./static_server');
const { PHONE, launch, openPhone, waitForState, tap } = require('./browser');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const WORKER_MODULE = '**/halfway_sounds.wasm';

// Notes, in the page, when the first tap came and how far apart animation
// frames were, to measure the longest stall however it came about.
function recordTapAndFrames() {
  window.frameGaps = [];
  let last = 0;
  const frame = (t) => {
    if (last) window.frameGaps.push({ at: t, gap: t - last });
    last = t;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  // Before the page's own listeners, which start the game at once.
  for (const name of ['pointerdown', 'touchstart']) {
    window.addEventListener(name, () => { window.tapAt = window.tapAt || performance.now(); }, { capture: true });
  }
}

// True once the page plays a looping voice: the music, in the buffer made for it.
function musicPlays() {
  const all = window.Module && Module.halfwayAudio;
  if (!all) return false;
  return Object.values(all).some((a) => a.voices && [...a.voices.values()].some((v) => v.source.loop && v.source.buffer));
}

const frameStats = (page, since) =>
  page.evaluate((from) => JSON.parse(Module.UTF8ToString(Module._halfway_frame_stats(from))), since);

const clipHashes = (page, name) =>
  page.evaluate((n) => {
    const size = Module.lengthBytesUTF8(n) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(n, at, size);
    const hashes = Module._halfway_clip_hashes(at);
    Module._free(at);
    return hashes ? JSON.parse(Module.UTF8ToString(hashes)) : null;
  }, name);

async function startPhone(browser, server, setUp = async () => {}) {
  const phone = await openPhone(browser);
  phone.logs = [];
  phone.page.on('console', (m) => phone.logs.push(m.text()));
  await phone.page.addInitScript(recordTapAndFrames);
  await setUp(phone);
  await phone.page.goto(server.url);
  await phone.page.waitForFunction(() => document.getElementById('start-text').textContent === 'tap to start', null, {
    timeout: 30000,
  });
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  return phone;
}

// The title drawn whole, with the music still to come.
const titleOnScreen = (s) => s.screen === 'title' && s.frames > 2 && s.imagesPending === 0;

describe('the music in a phone browser', () => {
  let server;
  let browser;
  const measured = {};

  before(async () => {
    server = await serve(WEB);
    browser = await launch();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
    fs.writeFileSync(path.join(WEB, '..', 'web-music-measurements.json'), JSON.stringify(measured, null, 2) + '\n');
  });

  it('is made in the worker and starts once in, with no long frame on the way', async () => {
    // The worker's module is held back until the title is on screen, so the
    // music's arrival falls within the frames looked at.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const phone = await startPhone(browser, server, ({ context }) =>
      context.route(WORKER_MODULE, async (route) => { await held; await route.continue(); }));
    const { page } = phone;
    const title = await waitForState(page, titleOnScreen);
    assert.equal(title.sound.workerRunning, true);
    assert.equal(title.sound.waitingVoices, 1, 'the music waits for its samples');
    assert.equal(await page.evaluate(musicPlays), false);

    release();
    await page.waitForFunction(musicPlays, null, { polling: 'raf', timeout: 20000 });
    const started = await waitForState(page, (s) => s.sound.waitingVoices === 0);
    assert.ok(started.sound.fromWorker >= 1, 'the music came from the worker (the effects follow it)');
    assert.equal(started.sound.musicReady, true);
    await waitForState(page, new Function('s', `return s.frames >= ${started.frames + 30};`));
    const stats = await frameStats(page, title.frames);
    // Made here, the music holds one frame for 300 ms or more even on this
    // machine; the bound leaves room for a slow, busy test machine.
    assert.ok(stats.worst < 200, `a frame took ${stats.worst} ms while the music came in`);

    const hashes = await clipHashes(page, 'music');
    assert.equal(hashes.held, hashes.here, 'the worker\'s music is the main thread\'s, sample for sample');
    // The effects come after it, made there too, the same to the sample.
    await waitForState(page, (s) => s.sound.fromWorker >= 14);
    const woosh = await clipHashes(page, 'woosh');
    assert.equal(woosh.held, woosh.here);
    // And each is copied into the browser's buffer on the title, before any
    // level plays it: the music and the 13 effects are in buffers.
    const prepared = await waitForState(page, (s) => s.sound.preparingClips === 0);
    assert.ok(prepared.sound.clipsInBuffers >= 14, `${prepared.sound.clipsInBuffers} clips in buffers, not the music and 13 effects`);
    assert.equal(prepared.screen, 'title');
    assert.deepEqual(phone.errors, []);
    await phone.context.close();
  });

  it('measures the time from the tap to the music and the longest frame after the tap', async () => {
    const phone = await startPhone(browser, server);
    const { page } = phone;
    await page.waitForFunction(musicPlays, null, { polling: 'raf', timeout: 20000 });
    const musicAt = await page.evaluate(() => performance.now() - window.tapAt);
    await page.waitForFunction(() => performance.now() - window.tapAt > 2000, null, { polling: 'raf' });
    const { worst } = await frameStats(page, 0);
    const longestGap = await page.evaluate(() =>
      Math.max(...window.frameGaps.filter((f) => f.at > window.tapAt && f.at < window.tapAt + 2000).map((f) => f.gap)));
    measured.worker = { musicStartMs: musicAt, longestFrameMs: worst, longestGapBetweenFramesMs: longestGap };
    assert.ok((await waitForState(page, () => true)).sound.fromWorker >= 1);
    assert.deepEqual(phone.errors, []);
    await phone.context.close();
  });

  const fallbacks = [
    {
      name: 'a browser without Worker',
      setUp: ({ page }) => page.addInitScript(() => { delete window.Worker; }),
      line: 'Long sounds are made on the page\'s main thread: this browser has no Web Worker.',
    },
    {
      name: 'a worker whose module does not load',
      setUp: ({ context }) => context.route(WORKER_MODULE, (route) => route.abort()),
      line: 'Long sounds are made on the page\'s main thread: the sound worker stopped.',
    },
  ];
  for (const fallback of fallbacks) {
    it(`is made on the main thread after the title is drawn in ${fallback.name}`, async () => {
      const phone = await startPhone(browser, server, fallback.setUp);
      const { page } = phone;
      const title = await waitForState(page, (s) => s.screen === 'title' && s.frames > 0 && s.imagesPending === 0);
      assert.equal(title.sound.waitingVoices, 1, 'the title is drawn before the music is made');
      await page.waitForFunction(musicPlays, null, { polling: 'raf', timeout: 20000 });
      const playing = await waitForState(page, () => true);
      assert.equal(playing.sound.workerRunning, false);
      assert.equal(playing.sound.fromWorker, 0);
      assert.deepEqual(phone.logs.filter((l) => l.startsWith('Long sounds')), [fallback.line]);
      assert.deepEqual(phone.errors, []);
      measured[fallback.name] = { longestFrameMs: (await frameStats(page, 0)).worst };
      await phone.context.close();
    });
  }
});
