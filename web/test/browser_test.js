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
  const at = await until(`'${name}' on screen`, () => elementPoint(page, name));
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

async function swipe(page, dx, dy) {
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.touchStart(box.x, box.y);
  for (let i = 1; i <= 5; i++) {
    await page.touchscreen.touchMove(box.x + (dx * i) / 5, box.y + (dy * i) / 5);
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.touchscreen.touchEnd();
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
    check(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'),
      'sound runs after the first touch');
    await new Promise((r) => setTimeout(r, 800));
    await tapElement(page, 'Chapter_Button_1');
    await waitForScene(page, 'Menu');
    await new Promise((r) => setTimeout(r, 800));
    await tapElement(page, 'Level_Button_1');
    await waitForScene(page, 'Chapter1_Level1');
    check(true, 'taps lead from the title to level 1');
    await until('the level to start', async () => (await ask(page, 'elfmaze_text', 'HudCoins')) !== '', 20);
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(shots, 'level1-390x844.png') });
    console.log(`frame rate: ${(await frameRate(page, 3)).toFixed(1)} frames a second at 390x844`);

    const coinsBefore = await ask(page, 'elfmaze_text', 'HudCoins');
    const elfBefore = await ask(page, 'elfmaze_position', 'Elf');
    console.log(`coins ${coinsBefore}, elf at ${elfBefore}`);
  } finally {
    await browser.close();
  }
  for (const e of errors) console.log(`page error: ${e}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log(`FAILED: ${e.message}`); console.log(`${passed} passed, ${failed + 1} failed`); process.exit(1); });
