// Runs the browser audio and storage in headless chromium against the page
// build.sh makes. Usage: node --test check.mjs (run.sh builds first).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const built = path.join(here, '../../../build/web-check');
const origin = 'http://check.local';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

let browser;
before(async () => { browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] }); });
after(async () => browser?.close());

// Runs `body` on a fresh profile showing the built page, closing it however
// the body ends. `page.warnings` collects console errors and warnings.
async function withPage({ query = '' }, body) {
  const context = await browser.newContext();
  try {
    await context.route(`${origin}/**`, async (route) => {
      const file = path.join(built, new URL(route.request().url()).pathname);
      route.fulfill({ body: await readFile(file), contentType: types[path.extname(file)] });
    });
    const page = await context.newPage();
    page.warnings = [];
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') page.warnings.push(m.text()); });
    page.on('pageerror', (e) => page.warnings.push(String(e)));
    await page.goto(`${origin}/check.html${query}`);
    await page.waitForFunction(() => window.runtimeReady);
    await body(page);
  } finally {
    await context.close();
  }
}

// Waits frame by frame for the page to reach a state.
const until = (page, fn, arg) => page.waitForFunction(fn, arg, { polling: 'raf', timeout: 5000 });
const playing = (page, voice) => page.evaluate((v) => Module._check_playing(v) === 1, voice);

const logCount = (page, text) => page.evaluate((t) => {
  const bytes = new TextEncoder().encode(t + '\0');
  const ptr = Module._malloc(bytes.length);
  HEAPU8.set(bytes, ptr);
  const n = Module._check_log_count(ptr);
  Module._free(ptr);
  return n;
}, text);

// Headless chromium lets pages start audio unasked, so this also shows that
// the output holds sound back itself until Resume().
test('audio: suspended until a gesture, then voices start, change gain, end and stop', () => withPage({}, async (page) => {
  assert.equal(await page.evaluate(() => Module._check_audio_open()), 1);
  const [shortClip, musicClip, emptyClip] = await page.evaluate(() =>
    [Module._check_make_clip(60, 1), Module._check_make_clip(500, 2), Module._check_make_clip(0, 1)]);

  // Before the first gesture: the music waits, an effect is dropped.
  const early = await page.evaluate(([s, m]) => ({ effect: Module._check_start(s, 1, 0), music: Module._check_start(m, 0.5, 1) }),
    [shortClip, musicClip]);
  assert.ok(early.effect >= 0 && early.music > early.effect, 'ids are handed out in order, even for dropped effects');
  assert.equal(await playing(page, early.effect), false);
  assert.equal(await playing(page, early.music), true);
  await until(page, () => Module.halfwayAudio[1].ctx.state === 'suspended');

  await page.click('#tap');
  await until(page, () => Module.halfwayAudio[1].ctx.state === 'running');
  await until(page, () => Module.halfwayAudio[1].ctx.currentTime > 0.05);
  assert.equal(await playing(page, early.music), true, 'the music plays on once resumed');

  const effect = await page.evaluate((s) => Module._check_start(s, 0.8, 0), shortClip);
  assert.equal(await playing(page, effect), true);
  const gainOf = (v) => page.evaluate((id) => Module.halfwayAudio[1].voices.get(id)?.gain.gain.value, v);
  assert.ok(Math.abs((await gainOf(effect)) - 0.8) < 1e-6);
  await page.evaluate((m) => Module._check_set_gain(m, 0.25), early.music);
  await until(page, (m) => Math.abs(Module.halfwayAudio[1].voices.get(m).gain.gain.value - 0.25) < 1e-6, early.music);
  await page.evaluate((m) => Module._check_set_gain(m, 7), early.music);
  await until(page, (m) => Module.halfwayAudio[1].voices.get(m).gain.gain.value === 1, early.music);

  // The effect runs out by itself; its nodes go with it.
  await until(page, (v) => Module._check_playing(v) === 0, effect);
  assert.equal(await page.evaluate((v) => Module.halfwayAudio[1].voices.has(v), effect), false);

  // Stopping is heard at once; stale and unknown ids touch nothing.
  await page.evaluate((m) => Module._check_stop(m), early.music);
  assert.equal(await playing(page, early.music), false);
  await page.evaluate(([m, e]) => {
    Module._check_stop(m); Module._check_set_gain(m, 1); Module._check_stop(-1); Module._check_set_gain(12345, 1);
    Module._check_stop(e);
  }, [early.music, effect]);

  const silent = await page.evaluate((c) => Module._check_start(c, 1, 0), emptyClip);
  assert.ok(silent > effect, 'a clip with no frames still gets a fresh id');
  assert.equal(await playing(page, silent), false);
  assert.deepEqual(page.warnings, []);
}));

test('audio: a buffer is let go once no one holds its clip', () => withPage({}, async (page) => {
  await page.evaluate(() => Module._check_audio_open());
  await page.click('#tap');
  const counts = await page.evaluate(() => {
    const a = Module._check_make_clip(30, 1), b = Module._check_make_clip(30, 2);
    Module._check_start(a, 1, 0); Module._check_start(a, 1, 0); Module._check_start(b, 1, 0);
    const both = Module._check_uploaded();
    Module._check_drop_clip(a);
    Module._check_start(b, 1, 0);
    return { both, after: Module._check_uploaded(), buffers: Module.halfwayAudio[1].buffers.size };
  });
  assert.deepEqual(counts, { both: 2, after: 1, buffers: 1 });
}));

test('audio: without WebAudio every call is harmless and it says so once', () => withPage({ query: '?noaudio' }, async (page) => {
  const result = await page.evaluate(() => {
    const available = Module._check_audio_open();
    const clip = Module._check_make_clip(30, 1);
    const voice = Module._check_start(clip, 1, 1);
    Module._check_set_gain(voice, 0.5); Module._check_stop(voice); Module._check_resume();
    return { available, voice, playing: Module._check_playing(voice) };
  });
  assert.deepEqual(result, { available: 0, voice: -1, playing: 0 });
  assert.equal(await logCount(page, 'No WebAudio in this browser'), 1);
}));

// The JS voices the page plays, by id.
const voiceOf = (page, voice) => page.evaluate((v) => {
  const found = Module.halfwayAudio[1].voices.get(v);
  return found ? { loop: found.source.loop, gain: found.gain.gain.value, frames: found.source.buffer.length } : null;
}, voice);

// Every `step`th sample of a voice's buffer, left channel, as the 16-bit values they came from.
const bufferSamples = (page, voice, step) => page.evaluate(([v, s]) => {
  const data = Module.halfwayAudio[1].voices.get(v).source.buffer.getChannelData(0);
  const out = [];
  for (let i = 0; i < data.length; i += s) out.push(Math.round(data[i] * 32768));
  return out;
}, [voice, step]);

test('audio: a looping clip still to be made waits, is made when allowed and fills its buffer two seconds a pump', () => withPage({}, async (page) => {
  await page.evaluate(() => Module._check_audio_open());
  await page.click('#tap');
  const [music, other, effect] = await page.evaluate(() =>
    [Module._check_make_recipe_clip(5000, 2, 0), Module._check_make_recipe_clip(1500, 1, 0), Module._check_make_recipe_clip(100, 1, 0)]);
  const voice = await page.evaluate((m) => Module._check_start(m, 1, 1), music);
  assert.equal(await playing(page, voice), true, 'a waiting voice counts as playing');
  assert.equal(await voiceOf(page, voice), null);
  await page.evaluate((v) => { Module._check_set_gain(v, 0.3); Module._check_pump(0); }, voice);
  assert.deepEqual(await page.evaluate((m) => [Module._check_waiting(), Module._check_rendered(m)], music), [1, 0],
    'not made here until allowed');

  // Stopped while it waits: it never starts.
  const stopped = await page.evaluate((o) => { const v = Module._check_start(o, 1, 1); Module._check_stop(v); return v; }, other);
  assert.equal(await playing(page, stopped), false);

  // 5 s of sound: three pumps, the voice starting with the last.
  const waiting = [];
  for (let pump = 0; pump < 3; pump++) waiting.push(await page.evaluate(() => { Module._check_pump(1); return Module._check_waiting(); }));
  assert.deepEqual(waiting, [1, 1, 0]);
  assert.deepEqual(await voiceOf(page, voice), { loop: true, gain: Math.fround(0.3), frames: 240000 });
  const heard = await bufferSamples(page, voice, 997);
  const tone = heard.map((_, k) => Math.trunc(2000 * Math.sin(2 * Math.PI * 440 * (k * 997) / 48000)));
  assert.ok(heard.every((x, k) => Math.abs(x - tone[k]) <= 1), 'the buffer holds the clip, end to end');
  assert.equal(await voiceOf(page, stopped), null);

  // A one-shot is made at once, as it always was.
  const shot = await page.evaluate((e) => Module._check_start(e, 1, 0), effect);
  assert.equal(await page.evaluate((e) => Module._check_rendered(e), effect), 1);
  assert.equal((await voiceOf(page, shot)).loop, false);
  assert.deepEqual(page.warnings, []);
}));

test('audio: the clip worker\'s samples are what plays; a clip it does not know, or a worker that fails, is made here', () => withPage({}, async (page) => {
  await page.evaluate(() => Module._check_audio_open());
  await page.click('#tap');
  assert.equal(await page.evaluate(() => Module._check_worker_open()), 1);
  // 3 s of stereo: more samples than the worker's answer is taken in at a time.
  const [known, unknown] = await page.evaluate(() => [Module._check_make_recipe_clip(3000, 2, 0), Module._check_make_recipe_clip(500, 1, 1)]);
  const [fromWorker, madeHere] = await page.evaluate(([k, u]) => [Module._check_start(k, 1, 1), Module._check_start(u, 1, 1)], [known, unknown]);
  // Never allowed to make them here: only the worker's samples can start the first.
  await until(page, (v) => { Module._check_worker_pump(); Module._check_pump(0); return Module.halfwayAudio[1].voices.has(v); }, fromWorker);
  assert.equal(await page.evaluate(() => Module._check_worker_finished()), 1);
  const heard = await bufferSamples(page, fromWorker, 1009);
  assert.deepEqual(heard, heard.map((_, k) => ((k * 1009 * 2 * 37) % 20000) - 10000));
  assert.equal(await page.evaluate((u) => Module._check_rendered(u), unknown), 0, 'the unknown one still waits to be made here');
  await page.evaluate(() => Module._check_pump(1));
  assert.notEqual(await voiceOf(page, madeHere), null);
  assert.equal(await logCount(page, 'Long sounds are made'), 0, 'an unknown clip does not stop the worker');

  const crash = await page.evaluate(() => Module._check_make_recipe_clip(500, 1, 2));
  const afterCrash = await page.evaluate((c) => Module._check_start(c, 1, 1), crash);
  await until(page, () => { Module._check_worker_pump(); return Module._check_worker_running() === 0; });
  assert.equal(await logCount(page, 'Long sounds are made on the page\'s main thread: the sound worker stopped.'), 1);
  await page.evaluate(() => Module._check_pump(1));
  assert.notEqual(await voiceOf(page, afterCrash), null, 'its clip is made here instead');
  const later = await page.evaluate(() => { const c = Module._check_make_recipe_clip(500, 1, 0); Module._check_start(c, 1, 1); Module._check_pump(1); return c; });
  assert.equal(await page.evaluate((c) => Module._check_rendered(c), later), 1, 'a stopped worker takes no more clips');
  assert.equal(await logCount(page, 'Long sounds are made'), 1);
}));

async function mount(page) {
  await page.evaluate(() => Module._check_mount());
  await until(page, () => Module.storageReady === 1);
}

// What IndexedDB holds for a slot's file, or null.
const stored = (page, slot) => page.evaluate((n) => new Promise((resolve) => {
  const open = indexedDB.open('/persist/saves');
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/persist/saves/slot${n}.txt`);
    get.onsuccess = () => { open.result.close(); resolve(get.result ? new TextDecoder().decode(get.result.contents) : null); };
    get.onerror = () => resolve(null);
  };
  open.onerror = () => resolve(null);
}), slot);

test('storage: what is written under the folder survives a reload, the latest write winning', () => withPage({}, async (page) => {
  await mount(page);
  assert.equal(await page.evaluate(() => Module._check_read(0)), -1, 'a new profile starts empty');
  // Every write after the first comes while that one is still running: they
  // must follow it, not overlap it or be lost.
  await page.evaluate(() => { Module._check_write(0, 1); Module._check_write(1, 2); Module._check_write(0, 3); });
  for (let frame = 0; (await stored(page, 0)) !== '3' || (await stored(page, 1)) !== '2'; ++frame) {
    assert.ok(frame < 300, `IndexedDB holds ${await stored(page, 0)} and ${await stored(page, 1)}`);
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  assert.deepEqual(page.warnings, [], 'no two syncs ran at once');

  // Nothing has changed since: flushing again writes nothing.
  const syncs = await page.evaluate(async () => {
    let calls = 0;
    const real = FS.syncfs;
    FS.syncfs = (...args) => { ++calls; return real.apply(FS, args); };
    Module._check_flush();
    await new Promise(requestAnimationFrame);
    Module._check_flush();
    await new Promise(requestAnimationFrame);
    FS.syncfs = real;
    return calls;
  });
  assert.equal(syncs, 0);

  await page.reload();
  await page.waitForFunction(() => window.runtimeReady);
  // A flush asked for while the folder is still loading must not write the empty folder back.
  await page.evaluate(() => { Module._check_mount(); Module._check_flush(); });
  await until(page, () => Module.storageReady === 1);
  assert.deepEqual(await page.evaluate(() => [Module._check_read(0), Module._check_read(1)]), [3, 2]);
  assert.deepEqual(page.warnings, []);
  assert.equal(await page.evaluate(() => Module.halfwayStorage.synced.includes('.tmp')), false);
}));

test('storage: without IndexedDB the game still starts, keeps files in memory and says why once', () =>
  withPage({ query: '?noidb' }, async (page) => {
    await mount(page);
    const value = await page.evaluate(() => { Module._check_write(0, 5); Module._check_flush(); return Module._check_read(0); });
    assert.equal(value, 5);
    assert.equal(await logCount(page, 'Progress cannot be kept in this browser: this browser offers no IndexedDB.'), 1);
  }));

test('storage: a second mount is refused but its caller still gets going', () => withPage({}, async (page) => {
  await page.evaluate(() => { Module._check_mount(); Module._check_mount(); });
  await until(page, () => Module.storageReady === 2);
  assert.equal(await logCount(page, 'was not mounted: one is mounted already'), 1);
}));
