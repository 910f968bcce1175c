// The web build in headless Chromium: the tour replay against the native build's trace and
// screenshots, the store across a reload, and pointer input on the page.
//
// Needs build/web (./scripts/web --build-only) and the native player build/default/desktop/
// quillora (or QUILLORA_NATIVE). Without Chromium every test is skipped with a message.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromiumPath, launch, openPage, repoRoot, serve } from './browser.mjs';
import { compareEvents, gameEvents } from './compare.mjs';

const chromium = chromiumPath();
const skip = chromium ? false : 'Chromium is not installed (apt-get install chromium); browser tests skipped';
const nativePlayer = process.env.QUILLORA_NATIVE ||
                     path.join(repoRoot, 'build/default/desktop/quillora');

let server;
let chrome;
let scratch;

before(async () => {
  if (skip) return;
  scratch = mkdtempSync(path.join(tmpdir(), 'quillora-web-test-'));
  server = await serve();
  chrome = await launch();
});

after(async () => {
  if (chrome) await chrome.close();
  if (server) server.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The native replay of `script`: its trace text and the folder of its shots.
function nativeReplay(script, name) {
  const shots = path.join(scratch, `${name}-shots`);
  const trace = path.join(scratch, `${name}.jsonl`);
  execFileSync(nativePlayer, ['replay', script, '--trace', trace, '--shots', shots,
                              '--lang', 'en', '--seed', '1'],
               { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return { trace: readFileSync(trace, 'utf8'), shots };
}

async function browserReplay(script) {
  const page = await openPage(chrome.browser, `${server.url}?replay`);
  const result = await page.evaluate((text) => window.quillora.runReplay(text),
                                     readFileSync(script, 'utf8'));
  await page.close();
  return result;
}

// Compares a browser shot (PNG data URL) with a native PNG file in the page: the share of
// pixels whose colour differs by more than `channelTolerance` in any channel, and how many
// distinct colours the browser shot has (a blank picture has one or two).
async function comparePictures(browserShot, nativeFile, channelTolerance) {
  const page = await chrome.browser.newPage();
  await page.goto(server.url + 'index.html?replay');
  const nativeShot = 'data:image/png;base64,' + readFileSync(nativeFile).toString('base64');
  const result = await page.evaluate(async (a, b, tolerance) => {
    async function pixels(url) {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const ctx = canvas.getContext('2d');
      ctx.drawImage(image, 0, 0);
      return ctx.getImageData(0, 0, image.width, image.height);
    }
    const pa = await pixels(a);
    const pb = await pixels(b);
    if (pa.width !== pb.width || pa.height !== pb.height) {
      return { size: `${pa.width}x${pa.height} vs ${pb.width}x${pb.height}` };
    }
    let differing = 0;
    const colours = new Set();
    for (let i = 0; i < pa.data.length; i += 4) {
      const d = Math.max(Math.abs(pa.data[i] - pb.data[i]), Math.abs(pa.data[i + 1] - pb.data[i + 1]),
                         Math.abs(pa.data[i + 2] - pb.data[i + 2]));
      if (d > tolerance) ++differing;
      if (colours.size < 1000) colours.add((pa.data[i] << 16) | (pa.data[i + 1] << 8) | pa.data[i + 2]);
    }
    return { differing: differing / (pa.width * pa.height), colours: colours.size };
  }, browserShot, nativeShot, channelTolerance);
  await page.close();
  return result;
}

const tour = path.join(repoRoot, 'examples/tour.replay');
let tourRuns;

async function tourInBothBuilds() {
  if (!tourRuns) tourRuns = { browser: await browserReplay(tour), native: nativeReplay(tour, 'tour') };
  return tourRuns;
}

test('the tour gives the same trace in the browser as natively', { skip }, async () => {
  const { browser, native } = await tourInBothBuilds();
  assert.equal(browser.status, 0, browser.error);
  const browserEvents = gameEvents(browser.trace);
  const nativeEvents = gameEvents(native.trace);
  for (const type of ['scene', 'host', 'nodes']) {
    assert.ok(nativeEvents.some((event) => event.type === type), `the tour traces ${type} events`);
  }
  assert.deepEqual(compareEvents(browserEvents, nativeEvents), []);
});

test('screenshots in the browser are not blank and close to the native ones', { skip }, async () => {
  const { browser, native } = await tourInBothBuilds();
  for (const shot of ['loading_screen', 'main_menu', 'hub']) {
    const picture = browser.shots[`${shot}.png`];
    assert.ok(picture, `the browser replay took ${shot}`);
    const result = await comparePictures(picture, path.join(native.shots, `${shot}.png`), 40);
    assert.equal(result.size, undefined, `${shot}: ${result.size}`);
    assert.ok(result.colours > 20, `${shot} is not blank (${result.colours} colours)`);
    // Placeholder shapes and colours must match; text and edges are antialiased differently.
    assert.ok(result.differing < 0.03, `${shot}: ${(result.differing * 100).toFixed(2)} % of pixels differ`);
  }
});

// The player page, waited for until `screen` shows (real time: the loading screen takes 10 s).
async function waitForScreen(page, screen, timeout = 30000) {
  await page.waitForFunction((name) => window.quillora.screen() === name, { timeout }, screen);
}

async function touchImage(page, image) {
  const at = await page.evaluate((name) => window.quillora.imageCentre(name), image);
  assert.ok(at, `${image} is shown`);
  await page.mouse.click(at.x, at.y);
  return at;
}

test('the dress-up unlock survives a reload', { skip, timeout: 120000 }, async () => {
  const page = await openPage(chrome.browser, server.url);
  await waitForScreen(page, 'HelloWorld');
  await touchImage(page, 'Play-Button.png');
  await waitForScreen(page, 'level_screen');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.equal(await page.evaluate(() => localStorage.getItem('chack_lock_level')), null);
  assert.ok(await page.evaluate(() => window.quillora.imageCentre('Level_lock.png')),
            'a fresh store shows the dress-up tile locked');
  await touchImage(page, 'Level-3.png');
  await page.waitForFunction(() => window.quillora.imageCentre('rateus_button.png') !== null,
                             { timeout: 10000 }).catch(() => {});
  const rate = await page.evaluate(() => window.quillora.imageCentre('rateus_button.png'));
  assert.ok(rate, 'the rate-us popup shows its rate button');
  await new Promise((resolve) => setTimeout(resolve, 2500));
  await page.mouse.click(rate.x, rate.y);
  // Rating takes the player out of the game: the grown-ups' gate asks first.
  await page.waitForSelector('#gate', { visible: true, timeout: 5000 });
  await page.click('#gate-cancel');
  await page.waitForFunction(() => localStorage.getItem('chack_lock_level') === '2',
                             { timeout: 5000 });

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready);
  await waitForScreen(page, 'HelloWorld');
  await touchImage(page, 'Play-Button.png');
  await waitForScreen(page, 'level_screen');
  await page.waitForFunction(() => window.quillora.imageCentre('Level_lock.png') === null,
                             { timeout: 5000 });
  assert.deepEqual(page.quilloraErrors, []);
  await page.close();
});

test('a pointer drag is one touch, claimed where it began', { skip, timeout: 60000 }, async () => {
  // The activities' drags are not built yet; the main menu shows where a touch began counts:
  // a drag that starts off Play and ends on it is not a tap on Play, one that starts on it is.
  const page = await openPage(chrome.browser, server.url);
  await waitForScreen(page, 'HelloWorld');
  const play = await page.evaluate(() => window.quillora.imageCentre('Play-Button.png'));
  await page.mouse.move(play.x - 300, play.y - 200);
  await page.mouse.down();
  await page.mouse.move(play.x, play.y, { steps: 12 });
  await page.mouse.up();
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.equal(await page.evaluate(() => window.quillora.screen()), 'HelloWorld');

  await page.mouse.move(play.x, play.y);
  await page.mouse.down();
  await page.mouse.move(play.x - 300, play.y - 200, { steps: 12 });
  await page.mouse.up();
  await waitForScreen(page, 'level_screen', 5000);
  assert.deepEqual(page.quilloraErrors, []);
  await page.close();
});
