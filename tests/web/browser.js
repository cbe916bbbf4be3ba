// Headless Chromium as a phone held sideways, driven over CDP, with the
// game's own state read back through the page.
'use strict';

const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

// A phone in landscape: 844x390 CSS pixels at three device pixels each.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3 };

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this one
    }
  }
  return null;
}

function launchOptions() {
  const executablePath = chromiumOnPath();
  if (!executablePath) throw new Error('no chromium on PATH');
  const args = [];
  // Chromium's sandbox will not start as root (CI runs as root).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath, args, headless: true };
}

async function launch() {
  return chromium.launch(launchOptions());
}

const PHONE_CONTEXT = {
  viewport: { width: PHONE.width, height: PHONE.height },
  deviceScaleFactor: PHONE.deviceScaleFactor,
  isMobile: true,
  hasTouch: true,
};

// A phone with a profile on disk in `profileDir`, as a player's browser is:
// a fresh context of `launch` is a private window, where a page cannot be
// installed. Answers { context, page, cdp, errors }.
async function openPhoneProfile(profileDir) {
  const context = await chromium.launchPersistentContext(profileDir, { ...launchOptions(), ...PHONE_CONTEXT });
  const page = context.pages()[0] || (await context.newPage());
  return { context, ...(await watch(context, page)) };
}

async function watch(context, page) {
  const errors = [];
  page.on('console', (msg) => {
    if (msg.type() === 'error') errors.push(msg.text());
  });
  page.on('pageerror', (err) => errors.push(String(err)));
  const cdp = await context.newCDPSession(page);
  return { page, cdp, errors };
}

// A fresh page: no cache, no storage. Console errors and page errors are
// collected in `errors`.
async function openPage(browser, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  return { context, ...(await watch(context, page)) };
}

function openPhone(browser) {
  return openPage(browser, PHONE_CONTEXT);
}

// A desktop window with a mouse and keyboard, at the game's own size.
function openWindow(browser) {
  return openPage(browser, { viewport: { width: 1200, height: 800 } });
}

// Waits, frame by frame in the page, until `predicate(state)` holds for the
// game's state (see halfway_state) and answers that state, with `at`: the
// page's clock then, in ms since navigation. The predicate's source is sent
// to the page, so it may use only its argument. `polling` is 'raf' (every
// frame) or a period in ms: reading the state takes a few ms of the page's
// main thread at 4x throttling, which a timing run must not put in every frame.
async function waitForState(page, predicate, timeout = 20000, { polling = 'raf' } = {}) {
  const handle = await page.waitForFunction(
    (source) => {
      if (!window.Module || !Module._halfway_state || !Module.UTF8ToString) return false;
      // Each read's time is kept, so timings can leave the test's own work out.
      const began = performance.now();
      const state = JSON.parse(Module.UTF8ToString(Module._halfway_state()));
      const tests = (window.halfwayStateTests = window.halfwayStateTests || new Map());
      if (!tests.has(source)) tests.set(source, new Function('state', 'return (' + source + ')(state);'));
      const met = tests.get(source)(state);
      (window.halfwayStateReads = window.halfwayStateReads || []).push([began, performance.now()]);
      if (!met) return false;
      state.at = performance.now();
      return state;
    },
    predicate.toString(),
    { polling, timeout },
  );
  return handle.jsonValue();
}

// Real touch events, as a finger makes them; points are CSS pixels.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(cdp, x, y) {
  await touch(cdp, 'touchStart', [{ x, y, id: 1 }]);
  await touch(cdp, 'touchEnd', []);
}

module.exports = { PHONE, chromiumOnPath, launch, openPhone, openPhoneProfile, openWindow, waitForState, touch, tap };
