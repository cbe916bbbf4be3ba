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
// rectangle), slides 24 CSS pixels the given way and lifts at once, as a
// thumb flicks; `held` are fingers resting elsewhere until then, lifted with
// it. Nothing waits on the game in between: a finger held on a stick walks
// its hand on once a step's time is up, and a busy machine's slow frames
// must not make one flick two steps. A flick quicker than a frame is still
// one step (the stick holds its way for a frame).
async function drag(cdp, from, direction, held = []) {
  const at = from.width !== undefined ? centre(from) : from;
  const [dx, dy] = STEP[direction];
  const finger = (k) => ({ x: at.x + dx * 8 * k, y: at.y + dy * 8 * k, id: 9 });
  if (held.length > 0) await touch(cdp, 'touchStart', held);
  await touch(cdp, 'touchStart', [...held, finger(0)]);
  await touch(cdp, 'touchMove', [...held, finger(3)]);
  await touch(cdp, 'touchEnd', []);
}

function readyToTap(page, timeout = 30000) {
  return page.waitForFunction(() => document.getElementById('start-text').textContent === 'tap to start', null, {
    timeout,
  });
}

// Plays `solution` on the sticks from the level's state on; every step must
// move its hand exactly one cell. `where(stick, hand)` picks the point a
// step's finger lands on (the stick's centre by default); the last step is
// made with a finger resting on the other stick, as two thumbs would. Not
// `exact`, a step that does not move its hand is let pass (the caller's own
// check says whether play went right). `polling` as for waitForState.
async function playByTouch(page, cdp, solution, where = (stick) => centre(stick), { exact = true, polling } = {}) {
  const poll = { polling };
  let state = await waitForState(page, (s) => s.hands !== undefined, undefined, poll);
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
    await drag(cdp, where(stick, step.hand), step.direction, held);
    state = await waitForState(page, moved, exact ? 5000 : 3000, poll).catch(() => state);
    // The lift is in by now; a few frames more show whether the hand walked on.
    state = await waitForState(page, new Function('s', `return s.frames >= ${(state.frames || 0) + 3};`), undefined, poll);
    if (exact && state.hands && state.controlsEnabled) {
      const [cx, cy] = CELL[step.direction];
      assert.deepEqual(state.hands[step.hand].pos, [before[0] + cx, before[1] + cy], `step ${i + 1}: one cell`);
    }
  }
  return state;
}

module.exports = { levelSolution, firstLevelSolution, centre, drag, readyToTap, playByTouch };
