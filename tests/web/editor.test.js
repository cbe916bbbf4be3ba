// The level editor in a phone browser, by touch: a small level is drawn,
// proven, play-tested to the meeting, shared as a link, and the link opened
// in a fresh browser context plays that level.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./static_server');
const { PHONE, launch, openPhone, waitForState, touch, tap } = require('./browser');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const SHOTS = path.join(WEB, 'screenshots');

function centre(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

// A tap, then a few frames for the game to take it, so that quick taps are
// not run together.
async function tapAt(phone, x, y) {
  const before = await waitForState(phone.page, () => true);
  await tap(phone.cdp, x, y);
  await waitForState(phone.page, new Function('s', `return s.frames >= ${before.frames + 3};`));
}

async function tapRect(phone, rect) {
  const c = centre(rect);
  await tapAt(phone, c.x, c.y);
}

// The centre of board cell (x, y) in CSS pixels; board y grows up.
function cellAt(state, x, y) {
  const c = state.editor.cells;
  return { x: c.x + (x + 0.5) * c.size, y: c.y - (y + 0.5) * c.size };
}

// A finger on the left stick slides right and lifts: one step right.
async function stepRight(cdp, stick) {
  const from = centre(stick);
  await touch(cdp, 'touchStart', [{ ...from, id: 9 }]);
  for (let k = 1; k <= 3; k++) await touch(cdp, 'touchMove', [{ x: from.x + 8 * k, y: from.y, id: 9 }]);
  await touch(cdp, 'touchEnd', []);
}

// The state once the scene has laid itself out (a few frames after it was built).
async function settled(page, predicate) {
  const first = await waitForState(page, predicate);
  await waitForState(page, new Function('s', `return s.frames >= ${first.frames + 5};`));
  return waitForState(page, predicate);
}

async function startPage(phone, url) {
  await phone.page.goto(url);
  await phone.page.waitForFunction(() => document.getElementById('start-text').textContent === 'tap to start', null, {
    timeout: 30000,
  });
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
}

describe('the level editor in a phone browser', () => {
  let server;
  let browser;
  let link;

  before(async () => {
    fs.mkdirSync(SHOTS, { recursive: true });
    server = await serve(WEB);
    browser = await launch();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it('draws a level by touch, proves it, plays it to the meeting and shares it as a link', async () => {
    const phone = await openPhone(browser);
    await startPage(phone, server.url);
    let s = await settled(phone.page, (st) => st.controls && st.controls.EditorButton);
    await tapRect(phone, s.controls.EditorButton);
    s = await settled(phone.page, (st) => st.editor && st.editor.cells && st.controls['Tool left-base']);

    // The bases three cells apart on an empty board, the hands turned to face each other.
    await tapRect(phone, s.controls['Tool left-base']);
    let at = cellAt(s, 3, 5);
    await tapAt(phone, at.x, at.y);
    await tapRect(phone, s.controls['Tool right-base']);
    at = cellAt(s, 6, 5);
    await tapAt(phone, at.x, at.y);
    await tapRect(phone, s.controls.LeftTurn);  // up -> right
    for (let i = 0; i < 3; i++) await tapRect(phone, s.controls.RightTurn);  // -> right, down, left
    // The proof of the finished drawing: one of a half-turned one may still
    // be showing while the last taps are on their way.
    s = await waitForState(phone.page, (st) => st.editor && st.editor.proven && st.editor.proof.includes('1 step'));
    assert.match(s.editor.proof, /^solvable in 1 step \(\d+ boards searched\)$/);
    await phone.page.screenshot({ path: path.join(SHOTS, 'editor-844x390.png') });

    // Play: one step of the left hand meets the right.
    await tapRect(phone, s.controls['Action Play']);
    s = await settled(phone.page, (st) => st.hands && st.controls.LeftStick && !st.editor);
    await stepRight(phone.cdp, s.controls.LeftStick);
    s = await settled(phone.page, (st) => st.controls.Solved);
    await tapRect(phone, s.controls.BackToEditor);
    s = await settled(phone.page, (st) => st.editor && st.editor.proven);

    // Share: the message says what went to the clipboard.
    await tapRect(phone, s.controls['Action Copy']);
    s = await waitForState(phone.page, (st) => st.editor && st.editor.message.startsWith('copied '));
    link = s.editor.message.slice('copied '.length);
    assert.match(link, /#level=MH1\.[A-Za-z0-9_-]+$/);
    assert.deepEqual(phone.errors, []);
    await phone.context.close();
  });

  it('opens the shared link in a fresh context and plays that level', async () => {
    assert.ok(link, 'the first test made a link');
    const phone = await openPhone(browser);
    await startPage(phone, link);
    let s = await settled(phone.page, (st) => st.hands && st.controls.LeftStick && st.controls.EditACopy);
    assert.deepEqual(s.hands.left.pos, [4, 5]);
    assert.deepEqual(s.hands.right.pos, [5, 5]);
    await stepRight(phone.cdp, s.controls.LeftStick);
    s = await settled(phone.page, (st) => st.controls.Solved);
    await phone.page.screenshot({ path: path.join(SHOTS, 'shared-level-844x390.png') });
    // "edit a copy" opens the editor on it.
    await tapRect(phone, s.controls.EditACopy);
    s = await waitForState(phone.page, (st) => st.editor && st.editor.proven);
    assert.match(s.editor.proof, /^solvable in 1 step/);
    assert.deepEqual(phone.errors, []);
    await phone.context.close();
  });
});
