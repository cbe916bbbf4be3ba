// The browser build timed on a phone's processor and network: headless
// Chromium at 844x390 and 3 device pixels, its CPU slowed 4 and 6 times
// (Emulation.setCPUThrottlingRate) while level 0 is played by touch, and
// cold loads (no cache) over 9 Mbit/s and 1.6 Mbit/s with 150 ms round trips
// (Network.emulateNetworkConditions), served gzipped as a real host would.
// Writes the figures to build/web-measurements.json (key "phone") and exits
// non-zero when a budget is missed.
//   HALFWAY_WEB=build/web HALFWAY_BIN=build/halfway node tests/web/measure.js [RUNS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./static_server');
const { PHONE, launch, openPhone, waitForState, tap } = require('./browser');
const { firstLevelSolution, readyToTap, playByTouch } = require('./play');
const { download } = require('./download');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const OUT = path.join(WEB, '..', 'web-measurements.json');
const RUNS = Number(process.argv[2] || 3);
// "load" or "cpu" measures only that half.
const ONLY = process.env.HALFWAY_MEASURE_ONLY;

const BUDGET = {
  frameMedianMs: 8, // at 4x
  frameP95Ms: 16, // at 4x
  longestFrameMs: 100, // after the title, at 4x and 6x
  load9MbitMs: 1500,
  load1600kbitMs: 3500,
  downloadGzipBytes: 450000,
};
const NETWORKS = [
  { name: '9 Mbit/s, 150 ms', key: 'load9MbitMs', bitsPerSecond: 9e6, rttMs: 150 },
  { name: '1.6 Mbit/s, 150 ms', key: 'load1600kbitMs', bitsPerSecond: 1.6e6, rttMs: 150 },
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
const round = (ms) => Math.round(ms * 10) / 10;

// Every frame's start, from the page's first script on: the gaps are what
// a player sees as frames, whatever ran in them.
function recordFrames(page) {
  return page.addInitScript(() => {
    window.halfwayFrameStarts = [];
    const tick = (t) => {
      window.halfwayFrameStarts.push(t);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

// Less the test's own reads of the game's state within each gap: a read
// builds the whole state, tens of milliseconds at 6x, which no player pays.
async function longestGapSince(page, since) {
  return page.evaluate((from) => {
    const t = window.halfwayFrameStarts.filter((x) => x >= from);
    const reads = window.halfwayStateReads || [];
    let worst = 0;
    for (let i = 1; i < t.length; i++) {
      let reading = 0;
      for (const [began, ended] of reads) reading += Math.max(0, Math.min(ended, t[i]) - Math.max(began, t[i - 1]));
      worst = Math.max(worst, t[i] - t[i - 1] - reading);
    }
    return worst;
  }, since);
}

// A cold load over a slow network: when the page shows "tap to start", when
// the title is drawn after a tap at once, and where the time went.
async function coldLoad(browser, url, network) {
  const phone = await openPhone(browser);
  await phone.cdp.send('Network.enable');
  await phone.cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await phone.cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: network.rttMs,
    downloadThroughput: network.bitsPerSecond / 8,
    uploadThroughput: 750e3 / 8,
  });
  await phone.page.goto(url, { waitUntil: 'commit' });
  await readyToTap(phone.page);
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  const title = await waitForState(phone.page, (s) => s.screen === 'title' && s.frames > 0);
  const spent = await phone.page.evaluate(() => {
    const mark = (name) => {
      const m = performance.getEntriesByName(name)[0];
      return m ? m.startTime : null;
    };
    const files = {};
    for (const r of performance.getEntriesByType('resource')) {
      files[new URL(r.name).pathname.slice(1)] = {
        start: r.startTime,
        end: r.responseEnd,
        bytes: r.transferSize,
      };
    }
    const nav = performance.getEntriesByType('navigation')[0];
    files['index.html'] = { start: 0, end: nav.responseEnd, bytes: nav.transferSize };
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return {
      files,
      firstPaint: paint ? paint.startTime : null,
      runtime: mark('halfway-runtime'),
      ready: mark('halfway-ready'),
      tap: mark('halfway-start'),
    };
  });
  await phone.context.close();
  return { titleMs: title.at, ...spent };
}

// Level 0 played by touch with the CPU slowed `rate` times; the game's own
// work per frame from the level's start, and the longest frame after the title.
async function throttledPlay(browser, url, rate) {
  const phone = await openPhone(browser);
  await recordFrames(phone.page);
  await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await phone.page.goto(url);
  await readyToTap(phone.page, 60000);
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  const title = await waitForState(phone.page, (s) => s.screen === 'title' && s.imagesPending === 0 && s.frames > 0, 60000);
  // From the title on the state is read ten times a second, not every frame:
  // the figures are the game's and the browser's, not the test's.
  const poll = { polling: 100 };
  await waitForState(phone.page, (s) => s.screen === 'title' && s.canMoveToNextLevel, 60000, poll);
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  const level = await waitForState(phone.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown, 60000, poll);
  // The figures count, not the solve.
  await playByTouch(phone.page, phone.cdp, firstLevelSolution(), undefined, { exact: false, ...poll });
  await waitForState(phone.page, new Function('s', `return s.frames > ${level.frames + 60};`), 60000, poll);
  const stats = await phone.page.evaluate(
    (since) => JSON.parse(Module.UTF8ToString(Module._halfway_frame_stats(since))),
    level.frames,
  );
  const afterTitle = await phone.page.evaluate(
    (since) => JSON.parse(Module.UTF8ToString(Module._halfway_frame_stats(since))),
    title.frames,
  );
  const longestGap = await longestGapSince(phone.page, title.at);
  // Canvas pixels per CSS pixel at the end: the page lowers it when frames come slowly.
  const density = await phone.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas.width / canvas.clientWidth;
  });
  await phone.context.close();
  return {
    frames: stats.frames,
    medianMs: stats.median,
    p95Ms: stats.p95,
    worstMs: stats.worst,
    worstAfterTitleMs: afterTitle.worst,
    // Which frame: counted from the title's first, and from the level's.
    worstAfterTitleAt: { fromTitle: afterTitle.worstFrame - title.frames, fromLevel: afterTitle.worstFrame - level.frames },
    longestGapAfterTitleMs: longestGap,
    density,
    errors: phone.errors,
  };
}

async function main() {
  const server = await serve(WEB, { gzip: true });
  const browser = await launch();
  const result = { budget: BUDGET, download: download(WEB), load: {}, cpu: {} };
  const misses = [];
  if (result.download.totalGzip > BUDGET.downloadGzipBytes) misses.push(`download ${result.download.totalGzip} B gzip`);

  for (const network of ONLY === 'cpu' ? [] : NETWORKS) {
    const runs = [];
    for (let i = 0; i < RUNS; i++) runs.push(await coldLoad(browser, server.url, network));
    const titles = runs.map((r) => r.titleMs);
    const typical = runs.find((r) => r.titleMs === median(titles));
    const files = {};
    for (const [name, f] of Object.entries(typical.files)) files[name] = { start: round(f.start), end: round(f.end), bytes: f.bytes };
    result.load[network.name] = {
      titleMs: titles.map(round),
      medianTitleMs: round(median(titles)),
      typical: {
        firstPaintMs: round(typical.firstPaint),
        runtimeMs: round(typical.runtime),
        readyMs: round(typical.ready),
        tapToTitleMs: round(typical.titleMs - typical.tap),
        files,
      },
    };
    if (median(titles) > BUDGET[network.key]) misses.push(`load over ${network.name}: ${round(median(titles))} ms`);
    console.log(`load, ${network.name}: title at ${titles.map(round).join(', ')} ms`);
  }

  for (const rate of ONLY === 'load' ? [] : [4, 6]) {
    const runs = [];
    for (let i = 0; i < RUNS; i++) runs.push(await throttledPlay(browser, server.url, rate));
    const pick = (k) => runs.map((r) => round(r[k]));
    result.cpu[`${rate}x`] = {
      frames: runs.map((r) => r.frames),
      medianMs: pick('medianMs'),
      p95Ms: pick('p95Ms'),
      worstMs: pick('worstMs'),
      worstAfterTitleMs: pick('worstAfterTitleMs'),
      worstAfterTitleAt: runs.map((r) => r.worstAfterTitleAt),
      longestGapAfterTitleMs: pick('longestGapAfterTitleMs'),
      density: pick('density'),
    };
    const errors = runs.flatMap((r) => r.errors);
    if (errors.length) misses.push(`console errors at ${rate}x: ${errors.join('; ')}`);
    if (rate === 4) {
      if (median(pick('medianMs')) > BUDGET.frameMedianMs) misses.push(`frame median at 4x: ${median(pick('medianMs'))} ms`);
      if (median(pick('p95Ms')) > BUDGET.frameP95Ms) misses.push(`frame p95 at 4x: ${median(pick('p95Ms'))} ms`);
    }
    if (median(pick('longestGapAfterTitleMs')) > BUDGET.longestFrameMs)
      misses.push(`a frame of ${median(pick('longestGapAfterTitleMs'))} ms after the title at ${rate}x`);
    console.log(`cpu ${rate}x:`, JSON.stringify(result.cpu[`${rate}x`]));
  }
  await browser.close();
  await server.close();

  const all = fs.existsSync(OUT) ? JSON.parse(fs.readFileSync(OUT, 'utf8')) : {};
  all.phone = { measuredAt: new Date().toISOString(), runs: RUNS, ...result, misses };
  fs.writeFileSync(OUT, JSON.stringify(all, null, 2) + '\n');
  console.log(`download: ${result.download.totalGzip} B gzip; written to ${OUT}`);
  if (misses.length) {
    console.error('Over budget: ' + misses.join('; '));
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
