// The browser version on a phone: scripts/web --test serves the built page on 127.0.0.1 and runs
// this with Debian's chromium (node browser_test.js URL SCREENSHOT_DIR).
// Taps through the title to level 1, swipes the elf into the first coin, pauses and resumes,
// reloads and finds the progress kept, and measures the frame rate; screenshots in both
// orientations go to SCREENSHOT_DIR.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, shots] = process.argv.slice(2);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LANDSCAPE = { ...PHONE, width: 844, height: 390, isLandscape: true };
let passed = 0, failed = 0;

function check(ok, what) {
  if (ok) { passed++; console.log(`ok: ${what}`); } else { failed++; console.log(`FAILED: ${what}`); }
  return ok;
}

// Asks the game (browser_probe.cpp) between frames.
function ask(page, fn, arg) {
  return page.evaluate((f, a) => {
    if (typeof Module === 'undefined' || !Module.calledRun) return '';
    return a === undefined ? Module.ccall(f, 'string', [], []) : Module.ccall(f, 'string', ['string'], [a]);
  }, fn, arg);
}

async function until(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Where a shown interface element is, in the page's CSS pixels.
async function elementPoint(page, name) {
  const reply = await ask(page, 'elfmaze_element', name);
  if (!reply) return null;
  const [x, y, w, h] = reply.split(' ').map(Number);
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x / w) * box.width, y: box.top + (1 - y / h) * box.height };
}

async function tapElement(page, name) {
  await until('the curtain to lift', async () => (await ask(page, 'elfmaze_position', 'LevelTransition')) === '', 60);
  const at = await until(`'${name}' on screen`, () => elementPoint(page, name));
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

async function swipe(page, dx, dy) {
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  // Each step in a frame of its own, however slowly the page draws: a finger that lands and
  // moves within one frame is seen only where it is at the end of it.
  await page.touchscreen.touchStart(box.x, box.y);
  await frames(page, 2);
  for (let i = 1; i <= 4; i++) {
    await page.touchscreen.touchMove(box.x + (dx * i) / 4, box.y + (dy * i) / 4);
    await frames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await frames(page, 2);
}

// Until the elf has stood still for ten frames (it stopped at a wall).
async function elfStops(page) {
  let last = '', since = 0;
  await until('the elf to stop', async () => {
    const [at, frame] = await page.evaluate(() => [
      Module.ccall('elfmaze_position', 'string', ['string'], ['Elf']), Module.ccall('elfmaze_frames', 'number', [], [])]);
    if (at !== last) { last = at; since = frame; }
    return frame - since >= 10;
  }, 60);
}

// What a phone does when its player switches app or locks the screen.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function frames(page, n) {
  const count = () => page.evaluate(() => Module.ccall('elfmaze_frames', 'number', [], []));
  const end = (await count()) + n;
  await until(`${n} frames`, async () => (await count()) >= end, 30);
}

// Level 1 opens with a cutscene whose lines the dialogue's button moves on; play begins when the
// elf and the interface bar are there.
async function playThroughOpening(page) {
  await until('the curtain to lift', async () => (await ask(page, 'elfmaze_position', 'LevelTransition')) === '', 60);
  const inPlay = async () => (await ask(page, 'elfmaze_position', 'Elf')) !== '' &&
    (await ask(page, 'elfmaze_text', 'HudCoins')) !== '';
  const end = Date.now() + 180 * 1000;
  while (!(await inPlay())) {
    if (Date.now() > end) throw new Error('the opening did not hand over to play');
    const next = await elementPoint(page, 'DialogueNext');
    if (next) await page.touchscreen.tap(next.x, next.y);
    await frames(page, 30);
  }
  await frames(page, 10);
}

async function scene(page) { return ask(page, 'elfmaze_scene'); }
async function waitForScene(page, name, seconds = 30) {
  await until(`scene ${name}`, async () => (await scene(page)) === name, seconds);
}
async function savedFiles(page) {
  return page.evaluate(() => {
    const out = {};
    const walk = (dir) => {
      for (const n of Module.FS.readdir(dir)) {
        if (n === '.' || n === '..') continue;
        const p = `${dir}/${n}`;
        if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
        else out[p] = Module.FS.readFile(p, { encoding: 'utf8' });
      }
    };
    walk('/libsdl');
    return out;
  });
}
// Frames the page drew in `seconds`, counted by the browser.
async function frameRate(page, seconds) {
  return page.evaluate((s) => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      frames++;
      if (performance.now() - start < s * 1000) requestAnimationFrame(count);
      else done(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(count);
  }), seconds);
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
    userDataDir: fs.mkdtempSync(path.join(require('os').tmpdir(), 'elfmaze-browser-')),
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
    await page.goto(url, { waitUntil: 'load' });
    await waitForScene(page, 'StartUp', 60);
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(shots, 'title-390x844.png') });
    check(await page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight), 'the page does not scroll');
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 780 && canvas[1] === 1688, `the canvas fills the phone at its pixel density (${canvas})`);

    // The first touch unlocks the sound.
    await tapElement(page, 'Play');
    await waitForScene(page, 'ChapterSelection');
    check(await page.evaluate(() => document.fullscreenElement !== null), 'the first tap asks for fullscreen');
    check(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'),
      'sound runs after the first touch');
    await new Promise((r) => setTimeout(r, 800));
    await tapElement(page, 'Chapter_Button_1');
    await waitForScene(page, 'Menu');
    await new Promise((r) => setTimeout(r, 800));
    await tapElement(page, 'Level_Button_1');
    await waitForScene(page, 'Chapter1_Level1');
    check(true, 'taps lead from the title to level 1');
    await playThroughOpening(page);
    await page.screenshot({ path: path.join(shots, 'level1-390x844.png') });
    console.log(`frame rate: ${(await frameRate(page, 3)).toFixed(1)} frames a second at 390x844`);

    // The meadow's coins on a route of wall stops, whatever the frame rate: right to the hedge,
    // down to the next, right to the hedge by the checkpoint, up the corridor and left along the
    // top row into its coin.
    check(await ask(page, 'elfmaze_text', 'HudCoins') === '0/10', 'the level starts with no coin');
    for (const [dx, dy] of [[120, 0], [0, 120], [120, 0], [0, -120], [-120, 0]]) {
      await swipe(page, dx, dy);
      await elfStops(page);
      console.log(`  swiped ${dx},${dy}: the elf stopped at ${await ask(page, 'elfmaze_position', 'Elf')}`);
    }
    await page.screenshot({ path: path.join(shots, 'first-coin-390x844.png') });
    const coins = await ask(page, 'elfmaze_text', 'HudCoins');
    check(parseInt(coins, 10) >= 1 && await ask(page, 'elfmaze_text', 'HudDeaths') === '0',
      `swipes steer the elf into the coins without a death (${coins})`);

    // The pause button stops the level's clock (the interface bar hides meanwhile); Continue
    // starts it again.
    const seconds = async () => {
      const [m, sec] = (await ask(page, 'elfmaze_text', 'HudTimer')).split(':').map(Number);
      return m * 60 + sec;
    };
    const pausedAt = await seconds();
    await tapElement(page, 'PauseButton');
    await until('the pause screen', () => elementPoint(page, 'Continue'));
    await new Promise((r) => setTimeout(r, 3000));
    await tapElement(page, 'Continue');
    await until('play again', async () => (await ask(page, 'elfmaze_text', 'HudTimer')) !== '');
    const resumedAt = await seconds();
    check(resumedAt - pausedAt <= 1, `the clock stood still while paused (${pausedAt} s, then ${resumedAt} s)`);
    // In game time: a loaded machine draws few frames, and each one plays at most a third of a second.
    check(await until('the clock to run again', async () => (await seconds()) > resumedAt, 60).catch(() => false),
      'the clock runs again after Continue');

    // A hidden page draws no frames; shown again, the game waits on its pause screen.
    const frameCount = () => page.evaluate(() => Module.ccall('elfmaze_frames', 'number', [], []));
    await setHidden(page, true);
    const hiddenAt = await frameCount();
    await new Promise((r) => setTimeout(r, 2200));
    check(await frameCount() === hiddenAt, 'no frame runs while the page is hidden');
    check(await page.evaluate(() => Module.SDL2.audioContext.state) === 'suspended', 'no sound plays while the page is hidden');
    await setHidden(page, false);
    await until('the pause screen after the page was hidden', () => elementPoint(page, 'Continue'));
    check(true, 'the game is paused when the page comes back');

    // Everything saved so far is in the browser's storage: a reload finds it.
    await until('the saves to reach IndexedDB', () => page.evaluate(() => Module.elfmazeFlushSaves && true));
    await page.evaluate(() => new Promise((done) => { Module.onSavesFlushed = done; Module.elfmazeFlushSaves(); }));
    // The log is the game's diary, not progress: it grows with every start.
    const progress = (files) => Object.fromEntries(Object.entries(files).filter(([f]) => !f.includes('/logs/')));
    const kept = progress(await savedFiles(page));
    check(Object.keys(kept).length > 0, `the game wrote its files (${Object.keys(kept).join(', ')})`);
    await page.reload({ waitUntil: 'load' });
    await waitForScene(page, 'StartUp', 60);
    const after = progress(await savedFiles(page));
    const same = Object.keys(kept).filter((f) => after[f] !== undefined && (f.endsWith('.jsonl') ? after[f].startsWith(kept[f]) : after[f] === kept[f]));
    check(same.length === Object.keys(kept).length, `after a reload every saved file is there as it was (${same.length} of ${Object.keys(kept).length})`);
    check(/Start_Chapter1_Level1/.test(Object.values(after).join('\n')), 'the level start is still on record');
    check(await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null),
      'the service worker serves the page');
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitForScene(page, 'StartUp', 60);
    check(true, 'with no network the page loads again from the service worker\'s cache');
    await page.setOfflineMode(false);

    // Held sideways.
    await page.emulate({ viewport: LANDSCAPE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
    await new Promise((r) => setTimeout(r, 1500));
    const wide = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(wide[0] === 1688 && wide[1] === 780, `the canvas follows the turn to landscape (${wide})`);
    await page.screenshot({ path: path.join(shots, 'title-844x390.png') });
    await tapElement(page, 'Play');
    await waitForScene(page, 'ChapterSelection');
    await new Promise((r) => setTimeout(r, 800));
    await tapElement(page, 'Chapter_Button_1');
    await waitForScene(page, 'Menu');
    await new Promise((r) => setTimeout(r, 800));
    await tapElement(page, 'Level_Button_1');
    await waitForScene(page, 'Chapter1_Level1');
    await frames(page, 60);
    await page.screenshot({ path: path.join(shots, 'opening-844x390.png') });
    await playThroughOpening(page);
    await frames(page, 30);
    await page.screenshot({ path: path.join(shots, 'level1-844x390.png') });
    console.log(`frame rate: ${(await frameRate(page, 3)).toFixed(1)} frames a second at 844x390`);
  } finally {
    await browser.close();
  }
  for (const e of errors) console.log(`page error: ${e}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log(`FAILED: ${e.message}`); console.log(`${passed} passed, ${failed + 1} failed`); process.exit(1); });
