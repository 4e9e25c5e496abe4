// The game's page in a phone-shaped headless Chromium: first frame, a new player's first village
// played by a scenario at real speed, a screenshot of the village, a real touch on the HUD, and
// the village kept in IndexedDB across a reload.
//
//   CAT_VILLAGE_WEB_BUILD=DIR  the web build (default build/web); screenshots go to DIR/web-shots/
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './lib/server.mjs';
import { launchBrowser, openPhonePage, waitForHook, readHook, describePage, PHONE_VIEWPORT } from './lib/browser.mjs';
import { decodePng, colourStats } from './lib/png.mjs';

const repo = path.resolve(fileURLToPath(new URL('../..', import.meta.url)));
const buildDir = path.resolve(repo, process.env.CAT_VILLAGE_WEB_BUILD ?? 'build/web');
const scenariosDir = path.join(repo, 'tests', 'scenarios');
const shotsDir = path.join(buildDir, 'web-shots');
const PAGE = 'cat-village.html';

// Real-speed scripts of well under a minute; the limits only stop a stuck run.
const FIRST_FRAME_LIMIT_MS = 30_000;
const SCRIPT_LIMIT_MS = 120_000;
const SAVE_LIMIT_MS = 15_000;

function pageUrl(server, script) {
  return `${server.url}/${PAGE}` + (script ? `?script=/scenarios/${script}` : '');
}

// The game logs each script line as it begins it: "[info] script FILE:LINE: <the line>".
function scriptReached(hook, line) {
  return hook.log.some((l) => l.includes('script ') && l.endsWith(`: ${line}`));
}

// Time from navigation start to the first frame the game presented, measured inside the page
// (performance.now() counts from navigation start) so the poll interval does not blur it.
async function watchFirstFrame(page) {
  await page.evaluateOnNewDocument(() => {
    const tick = () => {
      const h = window.catVillage;
      if (h && h.state !== 'loading') window.__cvFirstFrameMs = performance.now();
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

async function canvasRect(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    if (!canvas) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

async function waitForEnd(page, what) {
  const hook = await waitForHook(page, (h) => h.state === 'ended', SCRIPT_LIMIT_MS, `${what} to end`);
  assert.equal(hook.exitCode, 0, `expected ${what} to end with exit code 0 (every line held)\n  ${describePage(page, hook)}`);
  return hook;
}

function pageExists() {
  const file = path.join(buildDir, PAGE);
  if (!fs.existsSync(file)) {
    throw new Error(`no web build: ${file} is missing (build it with scripts/web/build.sh, or point ` +
      'CAT_VILLAGE_WEB_BUILD at a build folder)');
  }
}

let server;

before(async () => {
  pageExists();
  fs.mkdirSync(shotsDir, { recursive: true });
  server = await startServer({
    mounts: [
      { prefix: '/', dir: buildDir },
      { prefix: '/scenarios/', dir: scenariosDir },
    ],
  });
});

after(async () => {
  await server?.close();
});

describe('a new player on a phone, kept across a reload', () => {
  let chrome;
  let page;
  let shot = null;
  let firstRunEnded = false;

  before(async () => {
    chrome = await launchBrowser();
    page = await openPhonePage(chrome.browser);
    await watchFirstFrame(page);
  });

  after(async () => {
    await chrome?.close();
  });

  it('shows its first frame and plays the first village to the end', { timeout: SCRIPT_LIMIT_MS + 60_000 }, async (t) => {
    await page.goto(pageUrl(server, 'web_first_village.scenario'), { waitUntil: 'domcontentloaded' });
    await waitForHook(page, (h) => h.state !== 'loading', FIRST_FRAME_LIMIT_MS, "the first frame (state 'running')");
    const firstFrameMs = await page.evaluate(() => window.__cvFirstFrameMs ?? null);
    t.diagnostic(`first frame ${firstFrameMs === null ? 'not measured' : Math.round(firstFrameMs) + ' ms'} after navigation start`);
    assert.ok(firstFrameMs !== null && firstFrameMs < FIRST_FRAME_LIMIT_MS,
      `expected the first frame within ${FIRST_FRAME_LIMIT_MS} ms, measured ${firstFrameMs}\n  ${describePage(page, await readHook(page))}`);

    // The picture is taken while the script's last line (a short wait) runs: the village is up
    // with every window closed, and the game still draws.
    await waitForHook(page, (h) => scriptReached(h, 'wait 3'), SCRIPT_LIMIT_MS, "the script's last line ('wait 3')");
    shot = await page.screenshot({ path: path.join(shotsDir, 'first_village.png') });
    t.diagnostic(`screenshot ${path.join(shotsDir, 'first_village.png')}`);

    const hook = await waitForEnd(page, 'web_first_village.scenario');
    assert.equal(hook.scene, 'Location', `expected the village screen ("Location") at the end\n  ${describePage(page, hook)}`);
    assert.ok(hook.frames > 0, `expected frames counted, got ${hook.frames}`);
    firstRunEnded = true;
  });

  it('shows the village filling the phone screen in the screenshot', async (t) => {
    if (!shot) return t.skip('no screenshot: the first run did not get to its last line');
    const rect = await canvasRect(page);
    assert.ok(rect, 'expected a canvas on the page');
    for (const key of ['x', 'y']) assert.ok(Math.abs(rect[key]) <= 1, `canvas ${key} is ${rect[key]}, expected 0`);
    assert.ok(Math.abs(rect.width - PHONE_VIEWPORT.width) <= 1 && Math.abs(rect.height - PHONE_VIEWPORT.height) <= 1,
      `expected the canvas to fill the ${PHONE_VIEWPORT.width}x${PHONE_VIEWPORT.height} viewport, it is ${rect.width}x${rect.height}`);

    const image = decodePng(shot);
    const scale = PHONE_VIEWPORT.deviceScaleFactor;
    assert.deepEqual([image.width, image.height], [PHONE_VIEWPORT.width * scale, PHONE_VIEWPORT.height * scale],
      'the screenshot is of the whole phone screen at its pixel density');
    const stats = colourStats(image);
    t.diagnostic(`screenshot colours: ${JSON.stringify(stats)}`);
    const figures = JSON.stringify(stats);
    // A drawn village has hundreds of colours; a blank, black or loading screen has a handful,
    // and the cloud curtain is mostly one white. The village's ground is grass.
    assert.ok(stats.distinctColours >= 500, `expected a drawn scene (>= 500 colours): ${figures}`);
    assert.ok(stats.topColourShare < 0.5, `expected no colour to cover half the screen: ${figures}`);
    assert.ok(stats.darkShare < 0.25, `expected a screen that is not mostly black: ${figures}`);
    assert.ok(stats.greenShare >= 0.2, `expected the village's grass on at least a fifth of the screen: ${figures}`);
  });

  it('keeps the village in the browser across a reload', { timeout: SCRIPT_LIMIT_MS + 60_000 }, async (t) => {
    if (!firstRunEnded) return t.skip('the first run did not end: nothing to reload');
    const saved = await Promise.race([
      // It resolves false when the browser keeps nothing for the page (no IndexedDB).
      page.evaluate(() => window.catVillage.saveNow().then(
        (kept) => (kept === false ? 'resolved false: the browser keeps nothing' : 'saved'),
        (e) => `failed: ${e}`)),
      new Promise((resolve) => setTimeout(() => resolve('timed out'), SAVE_LIMIT_MS)),
    ]);
    assert.equal(saved, 'saved', `expected catVillage.saveNow() to keep the village within ${SAVE_LIMIT_MS} ms\n  ${describePage(page, await readHook(page))}`);

    await page.goto(pageUrl(server, 'web_after_reload.scenario'), { waitUntil: 'domcontentloaded' });
    const hook = await waitForEnd(page, 'web_after_reload.scenario (the first run\'s village after a reload)');
    assert.equal(hook.scene, 'Location', `expected the village screen after the reload\n  ${describePage(page, hook)}`);
  });
});

// The HUD's right-hand column (village/location_hud.cpp): 190 x 176 buttons 28 from the
// bottom-right corner, 18 apart, Shop at the bottom and Workers right above it, in pixels of the
// 1080 x 1920 reference canvas, which the screen scales by min(width / 1080, height / 1920).
function workersButtonCentre(rect) {
  const s = Math.min(rect.width / 1080, rect.height / 1920);
  return {
    x: rect.x + rect.width - s * (28 + 190 / 2),
    y: rect.y + rect.height - s * (28 + 176 + 18 + 176 / 2),
  };
}

describe('a finger on the phone screen', () => {
  let chrome;
  let page;

  before(async () => {
    chrome = await launchBrowser();
    page = await openPhonePage(chrome.browser);
  });

  after(async () => {
    await chrome?.close();
  });

  it("opens the assign window with a tap on the HUD's Workers button", { timeout: SCRIPT_LIMIT_MS + 30_000 }, async (t) => {
    await page.goto(pageUrl(server, 'web_tap_workers.scenario'), { waitUntil: 'domcontentloaded' });
    // The script checks the window is closed, then waits ten seconds for this tap.
    await waitForHook(page, (h) => scriptReached(h, 'wait 10'), SCRIPT_LIMIT_MS, "the script's wait for the tap ('wait 10')");
    const rect = await canvasRect(page);
    assert.ok(rect, 'expected a canvas on the page');
    const at = workersButtonCentre(rect);
    t.diagnostic(`tapping the Workers button at ${at.x.toFixed(1)},${at.y.toFixed(1)} of a ${rect.width}x${rect.height} canvas`);
    await page.touchscreen.tap(at.x, at.y);
    // The picture of the window the tap opened, once its opening has played; the script's own
    // check after its wait is the verdict.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.screenshot({ path: path.join(shotsDir, 'after_tap.png') });

    const hook = await waitForHook(page, (h) => h.state === 'ended', SCRIPT_LIMIT_MS, 'web_tap_workers.scenario to end');
    assert.equal(hook.exitCode, 0,
      `expected the tap at ${at.x.toFixed(1)},${at.y.toFixed(1)} to open the assign window (the script's exit code 0)\n  ${describePage(page, hook)}`);
    // A touch must not scroll or zoom the page under the game.
    const view = await page.evaluate(() => ({ x: window.scrollX, y: window.scrollY, zoom: window.visualViewport?.scale ?? 1 }));
    assert.deepEqual(view, { x: 0, y: 0, zoom: 1 }, 'the page stays where it was after the touch');
  });
});

// A browser without what the game needs says so on the page instead of showing nothing.
describe('a browser that lacks what the game needs', () => {
  let chrome;

  before(async () => {
    chrome = await launchBrowser();
  });

  after(async () => {
    await chrome?.close();
  });

  it('without WebAssembly shows why the game cannot run', async () => {
    const page = await openPhonePage(chrome.browser);
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(pageUrl(server), { waitUntil: 'domcontentloaded' });
    const hook = await waitForHook(page, (h) => h.state === 'error', FIRST_FRAME_LIMIT_MS, "the page's error state");
    assert.match(hook.error, /no WebAssembly/);
    const shown = await page.evaluate(() => ({
      problem: getComputedStyle(document.getElementById('problem')).display !== 'none',
      text: document.getElementById('problem-text').textContent,
    }));
    assert.deepEqual(shown, { problem: true, text: hook.error }, 'the problem cover shows the reason');
    await page.close();
  });

  it('without IndexedDB plays from memory and tells the player nothing will be kept', { timeout: FIRST_FRAME_LIMIT_MS + 10_000 }, async () => {
    const page = await openPhonePage(chrome.browser);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new Error('storage switched off'); } });
    });
    await page.goto(pageUrl(server), { waitUntil: 'domcontentloaded' });
    const hook = await waitForHook(page, (h) => h.state === 'running', FIRST_FRAME_LIMIT_MS, 'the first frame without storage');
    assert.ok(hook.frames > 0);
    const notice = await page.evaluate(() => {
      const el = document.getElementById('notice');
      return { shown: el.classList.contains('shown'), text: document.getElementById('notice-text').textContent };
    });
    assert.ok(notice.shown, 'the notice is shown');
    assert.match(notice.text, /not keeping saved games/);
    // A save still succeeds in memory, and says nothing was kept.
    assert.equal(await page.evaluate(() => window.catVillage.saveNow()), false);
    await page.close();
  });
});

// The village as a file: the page exports the save as the desktop's --export-save does, and an
// imported file replaces the village at the next start; a refused file changes nothing.
describe('the village as a file', () => {
  let chrome;
  let page;

  before(async () => {
    chrome = await launchBrowser();
    page = await openPhonePage(chrome.browser);
  });

  after(async () => {
    await chrome?.close();
  });

  async function reloadedBy(action) {
    const navigation = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: SAVE_LIMIT_MS });
    await action();
    await navigation;
    return waitForHook(page, (h) => h.state === 'running' && h.transfers.length > 0, FIRST_FRAME_LIMIT_MS,
      'the start after the reload, with the import reported');
  }

  it('exports the save, imports a changed one, refuses a file that is not a save', { timeout: SCRIPT_LIMIT_MS + 60_000 }, async () => {
    await page.goto(pageUrl(server), { waitUntil: 'domcontentloaded' });
    await waitForHook(page, (h) => h.state === 'running' && h.scene === 'Location', FIRST_FRAME_LIMIT_MS, 'the village');

    // The sheet opens from its button over the game.
    await page.click('#files-button');
    assert.ok(await page.$eval('#files', (el) => el.classList.contains('shown')), 'the file sheet opens');
    await page.click('#files-close');

    const exported = JSON.parse(await page.evaluate(() => window.catVillage.exportSave()));
    assert.equal(exported.format, 'cat-village-save');
    assert.equal(exported.version, 1);
    assert.equal(exported.player.CurrentLocationId, 'village_1');
    const items = exported.player.Wallet.resources.items;
    const gem = items.find((i) => i.Type.toLowerCase() === 'gem');
    if (gem) gem.Value = 42; else items.push({ Type: 'gem', Value: 42, StringValue: '' });

    let hook = await reloadedBy(() => page.evaluate((text) => window.catVillage.importSave(text), JSON.stringify(exported)));
    assert.equal(hook.transfers.length, 1);
    assert.ok(hook.transfers[0].ok, `expected the import to be taken: ${hook.transfers[0].message}`);

    hook = await reloadedBy(() => page.evaluate(() => window.catVillage.importSave('{"format":"a shopping list"}')));
    assert.ok(!hook.transfers[0].ok, 'a file that is not a save is refused');
    const notice = await page.$eval('#notice-text', (el) => el.textContent);
    assert.match(notice, /could not be moved/, 'the player is told why');

    await page.goto(pageUrl(server, 'web_after_import.scenario'), { waitUntil: 'domcontentloaded' });
    hook = await waitForEnd(page, 'web_after_import.scenario (the imported village, after a refused one)');
    assert.equal(hook.scene, 'Location');
  });
});
