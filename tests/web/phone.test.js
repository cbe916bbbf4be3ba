// The browser build as a phone game: installable from its manifest, kept by
// its service worker so that it starts and plays offline, replaced whole by a
// new build, laid out clear of a notch, and paused and saved when the phone
// puts it away. Played in a copy of the build, which the last test changes.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve } = require('./static_server');
const { PHONE, openPhoneProfile, waitForState, tap } = require('./browser');
const { levelSolution, firstLevelSolution, readyToTap, playByTouch } = require('./play');

const WEB = path.resolve(process.env.HALFWAY_WEB || path.join(__dirname, '../../build/web'));
const ROOT = path.join(__dirname, '../..');
const SHOTS = path.join(WEB, 'screenshots');

// The build a file at a time, as the service worker lists it.
function listed(folder) {
  const source = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const build = /const BUILD = '([0-9a-f]+)'/.exec(source)[1];
  const files = {};
  for (const [, name, hash] of source.matchAll(/'([^']+)': '([0-9a-f]{32})'/g)) files[name] = hash;
  return { build, files };
}

// Writes the folder's service worker afresh, as the build does.
function relist(folder) {
  execFileSync('cmake', [`-DTEMPLATE=${path.join(ROOT, 'web/sw.js.in')}`, `-DOUT=${folder}`, '-P',
    path.join(ROOT, 'cmake/web_offline.cmake')]);
}

// The names of the game's caches and, for one of them, each file's text.
function caches(page, name) {
  return page.evaluate(async (wanted) => {
    const keys = (await self.caches.keys()).filter((k) => k.startsWith('halfway-'));
    const files = {};
    if (wanted) {
      const cache = await self.caches.open(wanted);
      for (const request of await cache.keys()) {
        files[new URL(request.url).pathname.slice(1)] = await (await cache.match(request)).text();
      }
    }
    return { keys, files };
  }, name);
}

// The worker that controls the page once it has taken over, with its cache.
async function keptOffline(page) {
  await page.waitForFunction(
    async () => {
      const reg = await navigator.serviceWorker.ready;
      return navigator.serviceWorker.controller !== null && reg.active.state === 'activated';
    },
    null,
    { polling: 100, timeout: 30000 },
  );
}

async function startTitle(phone) {
  await readyToTap(phone.page);
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  return waitForState(phone.page, (s) => s.screen === 'title' && s.canMoveToNextLevel);
}

// Headless Chromium keeps every page visible, minimised or behind another
// tab: the page is hidden here as a phone's browser hides it, the document
// reading "hidden" and the event fired.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Offline is the server gone: every request fails.
describe('the game installed on a phone', () => {
  let folder;
  let profile;
  let server;
  let phone;

  before(async () => {
    fs.mkdirSync(SHOTS, { recursive: true });
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'halfway-web-'));
    for (const name of fs.readdirSync(WEB)) {
      if (fs.statSync(path.join(WEB, name)).isFile()) fs.copyFileSync(path.join(WEB, name), path.join(folder, name));
    }
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'halfway-profile-'));
    server = await serve(folder);
    phone = await openPhoneProfile(profile);
  });

  after(async () => {
    if (phone) await phone.context.close();
    if (server) await server.close();
    for (const dir of [folder, profile]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  it('has a valid manifest and can be installed', async () => {
    await phone.page.goto(server.url);
    await readyToTap(phone.page);
    await keptOffline(phone.page);
    const { url, errors, data } = await phone.cdp.send('Page.getAppManifest');
    assert.match(url, /manifest\.webmanifest$/);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Meet Halfway');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.equal(manifest.theme_color, '#2b2d42');
    assert.equal(manifest.background_color, '#2b2d42');
    // Each icon is a PNG of the size it claims, at the sizes browsers ask for.
    const sizes = [];
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(folder, icon.src));
      assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
      sizes.push(`${icon.sizes} ${icon.purpose}`);
    }
    assert.deepEqual(sizes.sort(), ['192x192 any', '512x512 any maskable']);
    const { installabilityErrors } = await phone.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  });

  it('keeps the whole build, so an offline reload reaches the title and plays level 0 by touch', async () => {
    const { build, files } = listed(folder);
    const kept = await caches(phone.page, `halfway-${build}`);
    assert.deepEqual(kept.keys, [`halfway-${build}`]);
    assert.deepEqual(Object.keys(kept.files).sort(), Object.keys(files).sort(), 'every file of the build');

    server.setOffline(true);
    await phone.page.reload();
    const title = await startTitle(phone);
    assert.equal(title.currentLevel, 0);
    await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
    await waitForState(phone.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown);
    await playByTouch(phone.page, phone.cdp, firstLevelSolution());
    await waitForState(phone.page, (s) => s.screen === 'success' && s.prefs.currentLevel && s.prefs.currentLevel.int === 1);
    server.setOffline(false);
    assert.deepEqual(phone.errors, []);
  });

  it('moves the sticks clear of the display\'s safe-area insets', async () => {
    await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
    const plain = await waitForState(phone.page, (s) => s.screen === 'level' && s.controlsEnabled && s.sticks.left.shown);
    // A phone held sideways with its notch on the left and a home bar below.
    const insets = { left: 47, right: 30, top: 0, bottom: 21 };
    await phone.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    const frames = plain.frames;
    // The page reads the safe area twice a second.
    const inset = await waitForState(phone.page, new Function('s', `return s.frames > ${frames + 32};`));
    const [l0, r0, l1, r1] = [plain.sticks.left, plain.sticks.right, inset.sticks.left, inset.sticks.right];
    assert.ok(l1.x >= insets.left, `left stick at x ${l1.x}, clear of the notch`);
    assert.ok(Math.abs(l1.x - l0.x - insets.left) < 1, `moved right by the inset (${l0.x} to ${l1.x})`);
    assert.ok(r1.x + r1.width <= PHONE.width - insets.right, 'the right stick clear of the right edge');
    assert.ok(r1.x + r1.width < r0.x + r0.width, 'and moved in');
    for (const s of [l1, r1]) assert.ok(s.y + s.height <= PHONE.height - insets.bottom, 'above the home bar');
    await phone.page.screenshot({ path: path.join(SHOTS, 'safe-area-844x390.png') });
    // Played with the thumbs where the sticks now are.
    await playByTouch(phone.page, phone.cdp, levelSolution(1).slice(0, 2));
    await phone.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 0, right: 0, top: 0, bottom: 0 } });
  });

  it('pauses and saves when the page is hidden, and comes back to the menu in silence until then', async () => {
    const playing = await waitForState(phone.page, (s) => s.screen === 'level' && s.controlsEnabled);
    assert.equal(playing.menu.open, false);
    await setHidden(phone.page, true);
    const hidden = await waitForState(phone.page, (s) => s.menu.open);
    assert.equal(hidden.menu.menuIsOpen, true, 'the hands are held');
    // The sound is stopped, not just quiet.
    await phone.page.waitForFunction(() => {
      const all = Module.halfwayAudio;
      const a = all && all[all.next - 1];
      return a && a.hidden && a.ctx.state === 'suspended';
    });
    // What the game holds is what the browser's storage holds.
    const saved = await phone.page.evaluate(async () => {
      const file = new TextDecoder().decode(FS.readFile('/prefs/prefs.json'));
      const stored = await new Promise((resolve) => {
        const open = indexedDB.open('/prefs');
        open.onsuccess = () => {
          const db = open.result;
          const store = db.transaction(db.objectStoreNames[0]).objectStore(db.objectStoreNames[0]);
          const get = store.get('/prefs/prefs.json');
          get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
        };
      });
      return { file, stored };
    });
    assert.equal(saved.stored, saved.file);
    assert.match(saved.stored, /"currentLevel"\s*:\s*\{\s*"int"\s*:\s*1\s*\}/);

    await setHidden(phone.page, false);
    const back = await waitForState(phone.page, new Function('s', `return s.frames > ${hidden.frames + 3};`));
    assert.equal(back.menu.open, true, 'the menu, not a running level');
    assert.equal(back.screen, 'level');
    await phone.page.waitForFunction(() => Module.halfwayAudio[Module.halfwayAudio.next - 1].ctx.state === 'running');
    assert.deepEqual(phone.errors, []);
  });

  it('replaces the kept build with a new one whole, never a mix of two', async () => {
    const old = listed(folder);
    const css = path.join(folder, 'page.css');
    const oldCss = fs.readFileSync(css, 'utf8');
    const newCss = oldCss + '\n/* the next build */\n';
    const update = () =>
      phone.page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update().catch(() => {});
        // Until the new worker has installed, or failed to.
        while (reg.installing) await new Promise((r) => setTimeout(r, 50));
      });

    // A server caught halfway through an upload: the new list, an old file.
    fs.writeFileSync(css, newCss);
    relist(folder);
    const next = listed(folder);
    assert.notEqual(next.build, old.build);
    fs.writeFileSync(css, oldCss);
    // The player comes back another day (a browser that has run a while can
    // hold a worker's update back for most of a minute).
    await phone.context.close();
    phone = await openPhoneProfile(profile);
    await phone.page.goto(server.url);
    await readyToTap(phone.page);
    await update();
    assert.deepEqual((await caches(phone.page)).keys, [`halfway-${old.build}`], 'the old build stays, whole');

    // The upload done: the new build takes over and the old cache goes.
    fs.writeFileSync(css, newCss);
    await update();
    await phone.page.waitForFunction(
      async (name) => (await caches.keys()).filter((k) => k.startsWith('halfway-')).join() === name,
      `halfway-${next.build}`,
      { polling: 100, timeout: 20000 },
    );
    const kept = await caches(phone.page, `halfway-${next.build}`);
    for (const name of Object.keys(next.files)) {
      if (/\.(js|css|html|webmanifest)$/.test(name))
        assert.equal(kept.files[name], fs.readFileSync(path.join(folder, name), 'utf8'), name);
    }
    assert.equal(kept.files['page.css'], newCss);

    // Offline, the next start is the new build.
    server.setOffline(true);
    await phone.page.reload();
    await startTitle(phone);
    const served = await phone.page.evaluate(async () => (await fetch('page.css')).text());
    assert.equal(served, newCss);
    server.setOffline(false);
    assert.deepEqual(phone.errors, []);
  });
});
