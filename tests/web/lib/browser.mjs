// Headless Chromium (the system's /usr/bin/chromium, driven by puppeteer-core) with a phone-shaped
// page, and waiting on the game page's test hook, window.catVillage.
//
//   import { launchBrowser, openPhonePage, waitForHook, readHook, describePage } from './lib/browser.mjs';
//   const chrome = await launchBrowser();           // fresh temp profile: IndexedDB starts empty
//   const page = await openPhonePage(chrome.browser);
//   await page.goto(`${server.url}/cat-village.html`);
//   const hook = await waitForHook(page, (h) => h.state === 'running', 30_000, 'the first frame');
//   consoleLines(page)                              // ['[log] …', '[pageerror] …', …] so far
//   await chrome.close();                           // closes Chromium, removes the temp profile
//
// - launchBrowser({ userDataDir }) uses that profile instead and leaves it in place.
//   CAT_VILLAGE_CHROMIUM overrides the browser binary. As root it runs with --no-sandbox.
// - openPhonePage: 390 x 844 CSS px, isMobile, hasTouch, deviceScaleFactor 2; collects console
//   lines, page errors, crashes and failed requests.
// - readHook(page): a plain copy of window.catVillage ({ state, scene, frames, exitCode, error,
//   log, transfers }) or null while the page has none (still loading, or navigating).
// - waitForHook(page, predicate, timeoutMs, what): polls readHook until predicate(hook) is true
//   (predicate runs here in Node and never sees null) and returns that hook. It throws when the
//   time runs out, or at once when the page reached 'error' or 'ended' without the predicate
//   holding (neither changes again); the message names `what` and shows describePage().
// - describePage(page, hook): the hook's fields and the last lines of catVillage.log (or the
//   console when there is no hook), for failure messages.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM_PATH = process.env.CAT_VILLAGE_CHROMIUM || '/usr/bin/chromium';
export const PHONE_VIEWPORT = Object.freeze({
  width: 390,
  height: 844,
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 2,
});

const LOG_TAIL_LINES = 25;
const POLL_MS = 50;
const consoleByPage = new WeakMap();

export async function launchBrowser({ userDataDir } = {}) {
  const ownProfile = !userDataDir;
  const profile = userDataDir ?? fs.mkdtempSync(path.join(os.tmpdir(), 'cat-village-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: CHROMIUM_PATH,
      headless: true,
      userDataDir: profile,
      defaultViewport: PHONE_VIEWPORT,
      args: [
        // Chromium refuses to start as root with its sandbox on (CI runs as root); anyone else
        // keeps the sandbox.
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
        // This machine's network is closed: no background fetches that only fail.
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--disable-quic',
        // Headless has no GPU: WebGL runs on SwiftShader, which Chromium only allows when asked.
        '--enable-unsafe-swiftshader',
        '--use-angle=swiftshader',
        // Containers give /dev/shm a few MB, too little for the renderer.
        '--disable-dev-shm-usage',
        '--mute-audio',
        '--autoplay-policy=no-user-gesture-required',
        '--no-first-run',
        '--no-default-browser-check',
      ],
    });
  } catch (err) {
    if (ownProfile) fs.rmSync(profile, { recursive: true, force: true });
    throw new Error(`could not start ${CHROMIUM_PATH} headless: ${err.message}`);
  }
  return {
    browser,
    userDataDir: profile,
    async close() {
      await browser.close().catch(() => {});
      if (ownProfile) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function openPhonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE_VIEWPORT);
  const lines = [];
  consoleByPage.set(page, lines);
  page.on('console', (msg) => lines.push(`[${msg.type()}] ${msg.text()}`));
  page.on('pageerror', (err) => lines.push(`[pageerror] ${err.message}`));
  page.on('error', (err) => lines.push(`[crash] ${err.message}`));
  page.on('requestfailed', (req) =>
    lines.push(`[requestfailed] ${req.url()}: ${req.failure()?.errorText ?? 'unknown'}`),
  );
  page.on('response', (res) => {
    if (res.status() >= 400 && !res.url().endsWith('/favicon.ico')) lines.push(`[http ${res.status()}] ${res.url()}`);
  });
  return page;
}

export function consoleLines(page) {
  return consoleByPage.get(page) ?? [];
}

export async function readHook(page) {
  try {
    return await page.evaluate(() => {
      const h = window.catVillage;
      if (!h) return null;
      return {
        state: h.state,
        scene: h.scene,
        frames: h.frames,
        exitCode: h.exitCode,
        error: h.error,
        log: Array.from(h.log ?? [], String),
        transfers: Array.from(h.transfers ?? [], (t) => ({ ok: !!t.ok, message: String(t.message) })),
      };
    });
  } catch {
    // The page is navigating (its context went away) or closed: no hook to read right now.
    return null;
  }
}

export function describePage(page, hook) {
  const tail = (lines) => lines.slice(-LOG_TAIL_LINES).map((l) => `    ${l}`).join('\n') || '    (none)';
  if (!hook) {
    return `window.catVillage is missing; last console lines:\n${tail(consoleLines(page))}`;
  }
  const fields = `state=${hook.state} scene=${JSON.stringify(hook.scene)} frames=${hook.frames} ` +
    `exitCode=${hook.exitCode} error=${JSON.stringify(hook.error)}`;
  const pageErrors = consoleLines(page).filter((l) => /^\[(pageerror|crash|requestfailed|http)/.test(l));
  const extra = pageErrors.length ? `\n  page errors:\n${tail(pageErrors)}` : '';
  return `catVillage: ${fields}\n  last lines of catVillage.log:\n${tail(hook.log)}${extra}`;
}

export async function waitForHook(page, predicate, timeoutMs, what = String(predicate)) {
  const deadline = Date.now() + timeoutMs;
  let hook = null;
  for (;;) {
    hook = await readHook(page);
    if (hook && predicate(hook)) return hook;
    if (hook && (hook.state === 'error' || hook.state === 'ended')) {
      throw new Error(`expected ${what}, but the page stopped in state '${hook.state}'\n  ${describePage(page, hook)}`);
    }
    if (Date.now() >= deadline) {
      throw new Error(`expected ${what} within ${(timeoutMs / 1000).toFixed(1)} s, timed out\n  ${describePage(page, hook)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}
