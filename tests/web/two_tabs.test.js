// Two tabs of the game on one save: the newest plays with it, the older one
// says its progress is not saved and writes nothing, and its "play here"
// takes the save back, read afresh.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve } = require('./static_server');
const { launch, waitForState } = require('./browser');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const HALFWAY = process.env.HALFWAY_BIN || path.join(__dirname, '../../build/halfway');
const LEVELS = path.join(__dirname, '../../levels');
const SHOTS = path.join(WEB, 'screenshots');
const NOTICE = 'Meet Halfway is already running with this save; progress made here is not saved';

// The first level's shortest solution as keys: W A S D for the left hand, the arrows for the right.
function firstLevelKeys() {
  const list = fs.readFileSync(path.join(LEVELS, 'levels.txt'), 'utf8');
  const first = list.split('\n').map((l) => l.trim()).find((l) => l && !l.startsWith(';'));
  const out = JSON.parse(execFileSync(HALFWAY, ['solve', '--json', path.join(LEVELS, first)], { encoding: 'utf8' }));
  const keys = {
    left: { up: 'KeyW', down: 'KeyS', left: 'KeyA', right: 'KeyD' },
    right: { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' },
  };
  return out.solution.split('\n').map((line) => {
    const [hand, direction] = line.trim().split(/\s+/);
    return { hand, key: keys[hand][direction] };
  });
}

// True once some IndexedDB record holds the saved level `level`.
async function storedLevelIs(page, level) {
  return page.evaluate(async (wanted) => {
    const pattern = new RegExp('"currentLevel"\\s*:\\s*\\{\\s*"int"\\s*:\\s*' + wanted + '\\s*\\}');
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
          if (pattern.test(text)) {
            db.close();
            return true;
          }
        }
      }
      db.close();
    }
    return false;
  }, level);
}

async function untilStored(page, level) {
  for (let i = 0; i < 200; i++) {
    if (await storedLevelIs(page, level)) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`the browser's storage never held level ${level}`);
}

// A tab of the game, started and on the title.
async function openTab(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('start-text').textContent === 'tap to start', null, {
    timeout: 30000,
  });
  await page.keyboard.press('Enter');  // starts the page; not a press in the game
  await waitForState(page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
  return { page, errors };
}

async function solveFirstLevel(page) {
  await page.keyboard.press('Space');
  let state = await waitForState(page, (s) => s.screen === 'level' && s.controlsEnabled);
  for (const step of firstLevelKeys()) {
    const before = state.hands[step.hand].pos;
    await page.keyboard.down(step.key);
    state = await waitForState(
      page,
      new Function(
        's',
        `return !s.controlsEnabled || !s.hands || s.hands.${step.hand}.pos[0] !== ${before[0]} ||` +
          ` s.hands.${step.hand}.pos[1] !== ${before[1]};`,
      ),
    );
    await page.keyboard.up(step.key);
  }
  return waitForState(page, (s) => s.screen === 'success' && s.prefs.currentLevel.int === 1);
}

describe('two tabs on one save', () => {
  let server;
  let browser;
  let context;

  before(async () => {
    server = await serve(WEB);
    browser = await launch();
    context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it('the newest tab plays; the older one writes nothing and can take the save back', async () => {
    const older = await openTab(context, server.url);
    let state = await waitForState(older.page, (s) => s.saveNotice !== undefined);
    assert.equal(state.saveNotice.shown, false, 'alone, a tab saves');

    const newer = await openTab(context, server.url);
    state = await waitForState(older.page, (s) => s.saveNotice.shown);
    assert.equal(state.saveNotice.text, NOTICE);
    assert.equal(state.saveNotice.playHere.shown, true);
    state = await waitForState(newer.page, () => true);
    assert.equal(state.saveNotice.shown, false);
    fs.mkdirSync(SHOTS, { recursive: true });
    await older.page.screenshot({ path: path.join(SHOTS, 'older-tab-notice-1200x800.png') });

    // The newer tab solves level 0: level 1 is saved and reaches the browser's storage.
    await solveFirstLevel(newer.page);
    await untilStored(newer.page, 1);

    // The older tab, which read level 0 at its start, presses Enter: its
    // level 0 slides in and would be saved over level 1.
    await older.page.keyboard.press('Space');
    state = await waitForState(older.page, (s) => s.screen === 'level' && s.levelFullyLoaded);
    assert.equal(state.currentLevel, 0);
    await waitForState(older.page, new Function('s', `return s.frames >= ${state.frames + 30};`));

    // A tab opened now finds level 1 and its tick.
    const third = await openTab(context, server.url);
    state = await waitForState(third.page, () => true);
    assert.equal(state.prefs.currentLevel.int, 1);
    assert.equal(state.ticks[0], true);
    assert.equal(state.saveNotice.shown, false);
    state = await waitForState(newer.page, (s) => s.saveNotice.shown);
    assert.equal(state.saveNotice.text, NOTICE);

    // "play here" in the oldest tab: it reads the save afresh and plays with it.
    state = await waitForState(older.page, () => true);
    const button = state.saveNotice.playHere;
    await older.page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
    state = await waitForState(older.page, (s) => !s.saveNotice.shown && s.screen === 'title' && s.canMoveToNextLevel);
    assert.equal(state.currentLevel, 1);
    assert.equal(state.ticks[0], true);
    await waitForState(third.page, (s) => s.saveNotice.shown);

    assert.deepEqual(older.errors, []);
    assert.deepEqual(newer.errors, []);
    assert.deepEqual(third.errors, []);
  });
});
