// The browser build on a phone held sideways: it loads cleanly, shows the
// title, starts on a tap, is played with touch drags on its two sticks, keeps
// the saved level across a reload, and is pictured at 844x390. Load and frame
// times are measured on the way and written beside the build.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./static_server');
const { PHONE, launch, openPhone, openWindow, waitForState, tap } = require('./browser');
const { firstLevelSolution, centre, readyToTap, playByTouch } = require('./play');
const { download } = require('./download');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const SHOTS = path.join(WEB, 'screenshots');

describe('the game in a phone browser', () => {
  let server;
  let browser;
  let phone;
  const measured = {};

  before(async () => {
    fs.mkdirSync(SHOTS, { recursive: true });
    server = await serve(WEB);
    browser = await launch();
    phone = await openPhone(browser);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
    // Beside the phone figures of measure.js, which it keeps.
    const file = path.join(WEB, '..', 'web-measurements.json');
    const all = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
    fs.writeFileSync(file, JSON.stringify({ ...all, desktop: measured }, null, 2) + '\n');
  });

  // The budget (measure.js reports against it too). Loading a part apart,
  // the editor say, would not lower this figure: the service worker fetches
  // every file (docs/web.md).
  it('is at most 450 KB gzipped in all, the service worker\'s whole cache included', () => {
    const { files, totalGzip } = download(WEB);
    measured.downloadGzip = totalGzip;
    for (const name of ['halfway.wasm', 'halfway.js', 'sw.js', 'manifest.webmanifest', 'icon-maskable-512.png'])
      assert.ok(files[name], `${name} is part of the build`);
    assert.ok(totalGzip <= 450000, `${totalGzip} bytes gzipped`);
  });

  it('loads without console errors and shows the title after the first tap', async () => {
    await phone.page.goto(server.url);
    assert.equal(await phone.page.title(), 'Meet Halfway');
    await readyToTap(phone.page);
    measured.readyMs = await phone.page.evaluate(() => performance.now());
    // The tap lands on the overlay: it starts the game and is not a tap in it.
    await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
    const drawn = await waitForState(phone.page, (s) => s.screen === 'title' && s.imagesPending === 0 && s.frames > 0);
    measured.titleMs = drawn.at;
    const title = await waitForState(phone.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
    assert.equal(title.currentLevel, 0);
    assert.match(title.texts.titleScreenTitle, /Meet Halfway/);
    // At the screen's own pixels, or at two thirds of them where this
    // machine's frames came too slowly, or half where its processor was
    // found slow (see the slow phone below).
    const density = title.canvas.width / PHONE.width;
    assert.ok([PHONE.deviceScaleFactor, 2, 1.5].includes(density), `drawn at ${density} pixels per CSS pixel`);
    assert.equal(title.canvas.height, PHONE.height * density);
    assert.equal(title.menu.buttons.Quit.shown, false, 'a page cannot quit');
    await phone.page.screenshot({ path: path.join(SHOTS, 'title-844x390.png') });
    assert.deepEqual(phone.errors, []);
  });

  it('starts level 0 on a tap', async () => {
    await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
    const level = await waitForState(
      phone.page,
      (s) => s.screen === 'level' && s.controlsEnabled && s.hands && s.sticks.left.shown && s.sticks.right.shown,
    );
    assert.equal(level.currentLevel, 0);
    await phone.page.screenshot({ path: path.join(SHOTS, 'level0-844x390.png') });
  });

  it('is solved by touch drags on the two sticks', async () => {
    // Each finger lands off the drawn pad, beside it towards the board: the
    // stick takes its whole corner.
    await playByTouch(phone.page, phone.cdp, firstLevelSolution(), (stick, hand) => ({
      x: hand === 'left' ? stick.x + stick.width + 6 : stick.x - 6,
      y: stick.y + stick.height / 2,
    }));
    // Solved: the success screen slides in and the next level is saved.
    const solved = await waitForState(
      phone.page,
      (s) => s.screen === 'success' && s.prefs.currentLevel !== undefined && s.prefs.currentLevel.int === 1,
    );
    await phone.page.screenshot({ path: path.join(SHOTS, 'solved-844x390.png') });
  });

  it('measures the frame time over a few seconds of play', async () => {
    const start = await waitForState(phone.page, () => true);
    await waitForState(phone.page, new Function('s', `return s.frames >= ${start.frames + 300};`));
    const stats = await phone.page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._halfway_frame_stats())));
    const end = await waitForState(phone.page, () => true);
    assert.ok(stats.frames >= 300);
    measured.frameMs = stats;
    measured.framesPerSecond = ((end.frames - start.frames) * 1000) / (end.at - start.at);
  });

  // A phone that paints on its processor, and a slow one: the page finds it
  // slow before the title and draws the canvas at half the density.
  it('draws fewer pixels on a slow phone', async () => {
    const slow = await openPhone(browser);
    try {
      await slow.cdp.send('Emulation.setCPUThrottlingRate', { rate: 8 });
      await slow.page.goto(server.url);
      await readyToTap(slow.page, 60000);
      await tap(slow.cdp, PHONE.width / 2, PHONE.height / 2);
      await slow.page.waitForFunction(() => {
        const canvas = document.getElementById('canvas');
        return canvas.width === Math.round(canvas.clientWidth * 1.5);
      }, null, { timeout: 60000, polling: 500 });
      await slow.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      const title = await waitForState(slow.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
      assert.equal(title.canvas.width, PHONE.width * 1.5);
      assert.equal(title.canvas.height, PHONE.height * 1.5);
      // Touch still lands where the sticks are drawn.
      await tap(slow.cdp, PHONE.width / 2, PHONE.height / 2);
      await waitForState(slow.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown);
      await playByTouch(slow.page, slow.cdp, firstLevelSolution());
      await waitForState(slow.page, (s) => s.screen === 'success');
      assert.deepEqual(slow.errors, []);
    } finally {
      await slow.context.close();
    }
  });

  // The canvas is repainted only where a frame's draws differ from the last
  // one's; painting all of the frame again must then change no pixel: on the
  // title (its shapes drifting), as the level starts, between moves and on
  // the success screen.
  it('paints only what changed, to the picture painting all of it gives', async () => {
    const own = await openPhone(browser);
    const pixelsAWholePaintChanges = () =>
      own.page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const ctx = canvas.getContext('2d');
        const left = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
        Module.halfwayPaintWhole();
        const whole = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
        // Two shades either way: the canvas now and then blends the faintest
        // edges a shade apart from one painting to the next, and on the
        // success screen, among its see-through sparks, a lone pixel has been
        // seen further apart on a loaded machine. A draw left out or left
        // behind differs at hundreds of pixels or more.
        let differ = 0;
        let first = null;
        for (let i = 0; i < left.length; i += 4) {
          for (let c = 0; c < 3; c++) {
            if (Math.abs(left[i + c] - whole[i + c]) > 2) {
              differ++;
              const at = i / 4;
              first = first || `${differ} pixel(s), the first at (${at % canvas.width}, ${Math.floor(at / canvas.width)}): ` +
                `${[...left.slice(i, i + 3)]} painted in part, ${[...whole.slice(i, i + 3)]} whole`;
              break;
            }
          }
        }
        return { differ, first };
      });
    // A few lone pixels are the canvas's own rounding; more is a repaint gone wrong.
    const assertSamePicture = async (where) => {
      const { differ, first } = await pixelsAWholePaintChanges();
      assert.ok(differ <= 4, `${where}: ${first && first.replace(/^\d+/, String(differ))}`);
    };
    const after = (frames) => waitForState(own.page, new Function('s', `return s.frames >= ${frames};`));
    try {
      // Read back every frame, a canvas is painted in memory from the start:
      // otherwise the browser moves it there at the first read, and its
      // blending there differs by a shade from the one before.
      await own.page.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, options) {
          return getContext.call(this, type, type === '2d' ? { ...options, willReadFrequently: true } : options);
        };
      });
      await own.page.goto(server.url);
      await readyToTap(own.page);
      await tap(own.cdp, PHONE.width / 2, PHONE.height / 2);
      const title = await waitForState(own.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
      await after(title.frames + 30);
      await assertSamePicture('the title');
      await tap(own.cdp, PHONE.width / 2, PHONE.height / 2);
      const level = await waitForState(own.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown);
      await assertSamePicture('the level as it starts');
      const solution = firstLevelSolution();
      const moved = await playByTouch(own.page, own.cdp, solution.slice(0, 2));
      await assertSamePicture('after two moves');
      await after(moved.frames + 20);
      await assertSamePicture('after two moves, settled');
      await playByTouch(own.page, own.cdp, solution.slice(2));
      const success = await waitForState(own.page, (s) => s.screen === 'success');
      await after(success.frames + 10);
      await assertSamePicture('the success screen');
      assert.ok(level.frames > title.frames);
      assert.deepEqual(own.errors, []);
    } finally {
      await own.context.close();
    }
  });

  // The first level's art is made while the title waits for its tap, so
  // its board slides in drawn from it: 41 rasters were made in the frames
  // the board moved in before, 5 now.
  it('makes the first level\'s art while the title waits', async () => {
    const own = await openPhone(browser);
    try {
      await own.page.goto(server.url);
      await readyToTap(own.page);
      await tap(own.cdp, PHONE.width / 2, PHONE.height / 2);
      let title = await waitForState(own.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
      // The title waits until it has made all it will: nothing new in half a second.
      for (let made = -1; made !== title.rastersMade; ) {
        made = title.rastersMade;
        await own.page.waitForTimeout(500);
        title = await waitForState(own.page, () => true);
      }
      await tap(own.cdp, PHONE.width / 2, PHONE.height / 2);
      const level = await waitForState(own.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown);
      const made = level.rastersMade - title.rastersMade;
      assert.ok(made <= 12, `${made} rasters made as level 0 came in`);
      assert.deepEqual(own.errors, []);
    } finally {
      await own.context.close();
    }
  });

  // A label painted in two frames is copied from then on from a raster of
  // its own, and a count's punch is drawn scaled from one: drawing a text
  // each time it is painted again, or at each new size, cost a slowed phone
  // half a millisecond to a few milliseconds.
  it('copies texts from rasters: a settled screen\'s, and a count\'s punch', async () => {
    const own = await openPhone(browser);
    try {
      await own.page.goto(server.url);
      await readyToTap(own.page);
      await tap(own.cdp, PHONE.width / 2, PHONE.height / 2);
      await waitForState(own.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
      await tap(own.cdp, PHONE.width / 2, PHONE.height / 2);
      const level = await waitForState(own.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown);
      await waitForState(own.page, new Function('s', `return s.frames >= ${level.frames + 30};`));
      // Painted whole once more: each text has now been painted in enough
      // frames (the slide's) to be copied from its raster.
      await own.page.evaluate(() => Module.halfwayPaintWhole());
      await waitForState(own.page, new Function('s', `return s.frames >= ${level.frames + 33};`));
      const drawn = await own.page.evaluate(() => {
        const counts = { texts: 0, copies: 0 };
        const P = CanvasRenderingContext2D.prototype;
        const { fillText, drawImage } = P;
        P.fillText = function (...a) { counts.texts++; return fillText.apply(this, a); };
        P.drawImage = function (...a) { counts.copies++; return drawImage.apply(this, a); };
        try {
          Module.halfwayPaintWhole();
        } finally {
          Object.assign(P, { fillText, drawImage });
        }
        return counts;
      });
      assert.equal(drawn.texts, 0, `${drawn.texts} texts drawn as text in a whole repaint of the settled level`);
      assert.ok(drawn.copies > 20, `${drawn.copies} copies`);
      // A move punches the hand's count: its sizes come from one raster, so
      // the texts drawn as text while it plays are the new count's first and
      // last sizes and the move count's new words (4 here), not a size a
      // frame (14). A loaded machine may make the raster a frame or two late.
      await own.page.evaluate(() => {
        window.textsDrawn = [];
        const { fillText } = CanvasRenderingContext2D.prototype;
        CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
          if (this.canvas.id === 'canvas') window.textsDrawn.push(`${text} at ${this.font.split('px')[0]} px`);
          return fillText.call(this, text, ...rest);
        };
      });
      const moved = await playByTouch(own.page, own.cdp, firstLevelSolution().slice(0, 1));
      await waitForState(own.page, new Function('s', `return s.frames >= ${moved.frames + 60};`));
      const asText = await own.page.evaluate(() => window.textsDrawn);
      assert.ok(asText.length <= 9, `${asText.length} texts drawn as text as the count punched: ${asText.join(', ')}`);
      assert.deepEqual(own.errors, []);
    } finally {
      await own.context.close();
    }
  });

  it('packs each level as written, less its designers\' notes', () => {
    const root = path.join(__dirname, '../../levels');
    const data = fs.readFileSync(path.join(WEB, 'halfway.data')).toString('utf8');
    for (const name of fs.readdirSync(root)) {
      const lines = fs.readFileSync(path.join(root, name), 'utf8').split('\n');
      const notes = lines.filter((line) => line.startsWith(';'));
      assert.ok(notes.length > 0, `${name} has notes to leave out`);
      assert.ok(data.includes(lines.filter((line) => !line.startsWith(';')).join('\n')), `${name} packed whole`);
      for (const note of notes) assert.ok(!data.includes(note), `${name}: "${note}" packed`);
    }
  });

  it('keeps the saved level across a reload', async () => {
    // The store reaches the browser's storage a moment after it is written:
    // wait until some IndexedDB record holds the saved level.
    await phone.page.waitForFunction(
      () => {
        const look = (window.lookForSavedLevel = window.lookForSavedLevel || { busy: false, found: false });
        const search = async () => {
          for (const { name } of await indexedDB.databases()) {
            const db = await new Promise((ok, fail) => {
              const open = indexedDB.open(name);
              open.onsuccess = () => ok(open.result);
              open.onerror = () => fail(open.error);
            });
            for (const store of db.objectStoreNames) {
              const values = await new Promise((ok) => {
                const all = db.transaction(store).objectStore(store).getAll();
                all.onsuccess = () => ok(all.result);
              });
              for (const v of values) {
                const bytes = v && (v.contents || v);
                const text =
                  typeof bytes === 'string' ? bytes : ArrayBuffer.isView(bytes) ? new TextDecoder().decode(bytes) : '';
                if (/"currentLevel"\s*:\s*\{\s*"int"\s*:\s*1\s*\}/.test(text)) return true;
              }
            }
            db.close();
          }
          return false;
        };
        // One search at a time, each poll starting the next; the poll
        // itself cannot wait for one.
        if (!look.busy && !look.found) {
          look.busy = true;
          search().then((found) => Object.assign(look, { found, busy: false }));
        }
        return look.found;
      },
      null,
      { polling: 100, timeout: 20000 },
    );
    await phone.page.reload();
    await readyToTap(phone.page);
    await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
    const title = await waitForState(phone.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
    assert.equal(title.prefs.currentLevel.int, 1);
    assert.equal(title.ticks[0], true, 'level 0 is still ticked');
    await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
    const level = await waitForState(phone.page, (s) => s.screen === 'level' && s.controlsEnabled);
    assert.equal(level.currentLevel, 1);
    assert.deepEqual(phone.errors, []);
  });
});

describe('the game in a desktop browser', () => {
  let server;
  let browser;
  let desk;

  before(async () => {
    server = await serve(WEB);
    browser = await launch();
    desk = await openWindow(browser);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it('is played with the keys and a mouse drag on a stick', async () => {
    const { page } = desk;
    await page.goto(server.url);
    await readyToTap(page);
    await page.keyboard.press('Enter');  // starts the page; not a press in the game
    await waitForState(page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
    await page.keyboard.down('Space');
    await waitForState(page, (s) => s.screen !== 'title');
    await page.keyboard.up('Space');
    let state = await waitForState(page, (s) => s.screen === 'level' && s.controlsEnabled);
    const [lx, ly] = state.hands.left.pos;
    // D is the left hand's right, by its place on the keyboard.
    await page.keyboard.down('KeyD');
    state = await waitForState(page, new Function('s', `return s.hands.left.pos[0] !== ${lx};`));
    await page.keyboard.up('KeyD');
    assert.deepEqual(state.hands.left.pos, [lx + 1, ly]);

    const [rx, ry] = state.hands.right.pos;
    const stick = state.sticks.right;
    const from = centre(stick);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x, from.y - 12, { steps: 3 });  // up the screen
    state = await waitForState(page, new Function('s', `return s.hands.right.pos[1] !== ${ry};`));
    await page.mouse.up();
    assert.deepEqual(state.hands.right.pos, [rx, ry + 1]);
    assert.deepEqual(desk.errors, []);
  });

  // With no pad the page is asked for pads only now and then; one plugged in
  // while the game runs is announced and read from then on. The page's pads
  // are a stand-in here: headless Chromium has none.
  it('is played with a gamepad plugged in while it runs', async () => {
    const { page } = desk;
    let state = await waitForState(page, (s) => s.screen === 'level' && s.controlsEnabled);
    const [lx, ly] = state.hands.left.pos;
    await page.evaluate(() => {
      const pad = {
        id: 'Stand-in pad',
        index: 0,
        connected: true,
        mapping: 'standard',
        timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
      };
      window.standInPad = pad;
      Object.defineProperty(navigator, 'getGamepads', { value: () => [pad], configurable: true });
      window.dispatchEvent(Object.assign(new Event('gamepadconnected'), { gamepad: pad }));
    });
    const tilt = (x) => page.evaluate((x) => {
      window.standInPad.axes[0] = x;
      window.standInPad.timestamp++;
    }, x);
    await tilt(1);
    state = await waitForState(page, new Function('s', `return s.hands.left.pos[0] !== ${lx};`));
    await tilt(0);
    assert.deepEqual(state.hands.left.pos, [lx + 1, ly]);
    assert.deepEqual(desk.errors, []);
  });
});
