// Playing the game's first level by touch, as the phone tests do more than once.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { waitForState, touch } = require('./browser');

const HALFWAY = process.env.HALFWAY_BIN || path.join(__dirname, '../../build/halfway');
const LEVELS = path.join(__dirname, '../../levels');

// The shortest solution of the game's `index`th level (from 0), one
// { hand, direction } a step.
function levelSolution(index) {
  const list = fs.readFileSync(path.join(LEVELS, 'levels.txt'), 'utf8');
  const level = list.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith(';'))[index];
  const out = JSON.parse(execFileSync(HALFWAY, ['solve', '--json', path.join(LEVELS, level)], { encoding: 'utf8' }));
  assert.ok(out.solvable, `${level} has no solution`);
  return out.solution.split('\n').map((line) => {
    const [hand, direction] = line.trim().split(/\s+/);
    return { hand, direction };
  });
}

function firstLevelSolution() {
  return levelSolution(0);
}

const STEP = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] };  // CSS y grows down
const CELL = { up: [0, 1], down: [0, -1], left: [-1, 0], right: [1, 0] };  // board y grows up

function centre(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

// A finger goes down at `from` (a point, or the centre of a stick's
// rectangle) and slides a little the given way; `held` are fingers resting
// elsewhere. `lift` lifts them all.
async function press(cdp, from, direction, held = []) {
  const at = from.width !== undefined ? centre(from) : from;
  const [dx, dy] = STEP[direction];
  const finger = (k) => ({ x: at.x + dx * 8 * k, y: at.y + dy * 8 * k, id: 9 });
  if (held.length > 0) await touch(cdp, 'touchStart', held);
  await touch(cdp, 'touchStart', [...held, finger(0)]);
  for (let k = 1; k <= 3; k++) await touch(cdp, 'touchMove', [...held, finger(k)]);
}

async function lift(cdp) {
  await touch(cdp, 'touchEnd', []);
}

async function drag(cdp, from, direction, held = []) {
  await press(cdp, from, direction, held);
  await lift(cdp);
}

function readyToTap(page, timeout = 30000) {
  return page.waitForFunction(() => document.getElementById('start-text').textContent === 'tap to start', null, {
    timeout,
  });
}

// Plays `solution` on the sticks from the level's state on; every step must
// move its hand one cell. `where(stick, hand)` picks the point a step's
// finger lands on (the stick's centre by default); the last step is made with
// a finger resting on the other stick, as two thumbs would. Not `exact`, a
// step may move its hand further.
async function playByTouch(page, cdp, solution, where = (stick) => centre(stick), { exact = true } = {}) {
  let state = await waitForState(page, (s) => s.hands !== undefined);
  for (const [i, step] of solution.entries()) {
    const stick = state.sticks[step.hand];
    const before = state.hands[step.hand].pos;
    const other = state.sticks[step.hand === 'left' ? 'right' : 'left'];
    const held = i === solution.length - 1 ? [{ ...centre(other), id: 1 }] : [];
    const moved = new Function(
      's',
      `return !s.controlsEnabled || !s.hands || s.hands.${step.hand}.pos[0] !== ${before[0]} ||` +
        ` s.hands.${step.hand}.pos[1] !== ${before[1]};`,
    );
    // A thumb held on a stick walks on once a step's time is up, so the
    // finger lifts as soon as the hand has moved: a slow page (a busy
    // machine's software canvas) must not turn one step into two.
    await press(cdp, where(stick, step.hand), step.direction, held);
    // A step walked on earlier may leave this one with nowhere to go; the
    // caller's own check (the level solved) says whether play went right.
    state = await waitForState(page, moved, exact ? 5000 : 3000).catch(() => state);
    await lift(cdp);
    if (exact && state.hands && state.controlsEnabled) {
      // The way the finger slid, at least one cell; a page slower than a
      // step's time may have walked it on, as a resting thumb does.
      const [cx, cy] = CELL[step.direction];
      const [x, y] = state.hands[step.hand].pos;
      const along = (x - before[0]) * cx + (y - before[1]) * cy;
      const across = (x - before[0]) * cy + (y - before[1]) * cx;
      assert.ok(along >= 1 && across === 0, `step ${i + 1}: ${JSON.stringify(before)} to ${JSON.stringify([x, y])}`);
    }
  }
  return state;
}

module.exports = { levelSolution, firstLevelSolution, centre, drag, press, lift, readyToTap, playByTouch };
