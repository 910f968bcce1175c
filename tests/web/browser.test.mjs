// The web build in headless Chromium: every example replay against the native build's trace
// and screenshots, the store across a reload, and pointer input on the page.
//
// Needs build/web (./scripts/web --build-only) and the native player build/default/desktop/
// quillora (or QUILLORA_NATIVE). Without Chromium every test is skipped with a message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { browserSuite, nativePlayer, openPage, repoRoot, skip, waitForScreen } from './browser.mjs';
import { compareEvents, gameEvents } from './compare.mjs';


const suite = browserSuite('quillora-web-test-');

// The native replay of `script`: its trace text and the folder of its shots.
function nativeReplay(script, name) {
  const shots = path.join(suite.scratch, `${name}-shots`);
  const trace = path.join(suite.scratch, `${name}.jsonl`);
  execFileSync(nativePlayer, ['replay', script, '--trace', trace, '--shots', shots,
                              '--lang', 'en', '--seed', '1'],
               { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return { trace: readFileSync(trace, 'utf8'), shots };
}

// The browser replay of `script`; with QUILLORA_WEB_SHOTS=DIR its shots are also written there
// (DIR/NAME/*.png), to be looked at beside the native ones.
async function browserReplay(script, name) {
  const page = await openPage(suite.chrome.browser, `${suite.server.url}?replay`);
  const result = await page.evaluate((text) => window.quillora.runReplay(text),
                                     readFileSync(script, 'utf8'));
  await page.close();
  if (process.env.QUILLORA_WEB_SHOTS) {
    const folder = path.join(process.env.QUILLORA_WEB_SHOTS, name);
    mkdirSync(folder, { recursive: true });
    for (const [shot, url] of Object.entries(result.shots)) {
      writeFileSync(path.join(folder, shot), Buffer.from(url.split(',')[1], 'base64'));
    }
  }
  return result;
}

// Compares a browser shot (PNG data URL) with a native PNG file in the page: the share of
// pixels whose colour differs by more than `channelTolerance` in any channel, and how many
// distinct colours the browser shot has (a blank picture has one or two).
async function comparePictures(browserShot, nativeFile, channelTolerance) {
  const page = await suite.chrome.browser.newPage();
  await page.goto(suite.server.url + 'index.html?replay');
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
    // Mean colours of BLOCK × BLOCK squares: antialiasing averages out in them, a missing or
    // misplaced picture does not.
    const BLOCK = 16;
    const across = Math.ceil(pa.width / BLOCK);
    const sums = new Float64Array(across * Math.ceil(pa.height / BLOCK) * 6);
    for (let i = 0; i < pa.data.length; i += 4) {
      const d = Math.max(Math.abs(pa.data[i] - pb.data[i]), Math.abs(pa.data[i + 1] - pb.data[i + 1]),
                         Math.abs(pa.data[i + 2] - pb.data[i + 2]));
      if (d > tolerance) ++differing;
      if (colours.size < 1000) colours.add((pa.data[i] << 16) | (pa.data[i + 1] << 8) | pa.data[i + 2]);
      const pixel = i / 4;
      const block = Math.floor((pixel % pa.width) / BLOCK) +
                    across * Math.floor(Math.floor(pixel / pa.width) / BLOCK);
      for (let c = 0; c < 3; ++c) {
        sums[block * 6 + c] += pa.data[i + c];
        sums[block * 6 + 3 + c] += pb.data[i + c];
      }
    }
    const blocks = sums.length / 6;
    let differingBlocks = 0;
    for (let block = 0; block < blocks; ++block) {
      let d = 0;
      for (let c = 0; c < 3; ++c) {
        d = Math.max(d, Math.abs(sums[block * 6 + c] - sums[block * 6 + 3 + c]) / (BLOCK * BLOCK));
      }
      if (d > tolerance / 2) ++differingBlocks;
    }
    return { differing: differing / (pa.width * pa.height), colours: colours.size,
             differingBlocks: differingBlocks / blocks };
  }, browserShot, nativeShot, channelTolerance);
  await page.close();
  return result;
}

// Every example replay (the menu tour and the activities), each run once in each build.
const examples = readdirSync(path.join(repoRoot, 'examples'))
  .filter((file) => file.endsWith('.replay')).map((file) => file.replace(/\.replay$/, '')).sort();
const runs = new Map();

async function inBothBuilds(name) {
  if (!runs.has(name)) {
    const script = path.join(repoRoot, 'examples', `${name}.replay`);
    runs.set(name, { browser: await browserReplay(script, name), native: nativeReplay(script, name) });
  }
  return runs.get(name);
}

for (const name of examples) {
  test(`${name}: the same trace in the browser as natively`, { skip, timeout: 300000 }, async () => {
    const { browser, native } = await inBothBuilds(name);
    assert.equal(browser.status, 0, browser.error);
    const browserEvents = gameEvents(browser.trace);
    const nativeEvents = gameEvents(native.trace);
    for (const type of ['scene', 'sound']) {
      assert.ok(nativeEvents.some((event) => event.type === type), `${name} traces ${type} events`);
    }
    assert.deepEqual(compareEvents(browserEvents, nativeEvents), []);
  });

  test(`${name}: every screenshot is not blank and close to the native one`,
       { skip, timeout: 300000 }, async (t) => {
    const { browser, native } = await inBothBuilds(name);
    const shots = readdirSync(native.shots).filter((file) => file.endsWith('.png')).sort();
    assert.ok(shots.length > 0, `${name} takes screenshots`);
    assert.deepEqual(Object.keys(browser.shots).sort(), shots, 'the same shots in both builds');
    for (const shot of shots) {
      const result = await comparePictures(browser.shots[shot], path.join(native.shots, shot), 40);
      assert.equal(result.size, undefined, `${shot}: ${result.size}`);
      t.diagnostic(`${shot}: ${(result.differing * 100).toFixed(2)} % of pixels and ` +
                   `${(result.differingBlocks * 100).toFixed(2)} % of 16-pixel squares differ`);
      assert.ok(result.colours > 20, `${shot} is not blank (${result.colours} colours)`);
      // Shapes, colours and the drawn art must match; text and edges are antialiased
      // differently by the browser and the native rasterisers.
      assert.ok(result.differing < 0.03,
                `${shot}: ${(result.differing * 100).toFixed(2)} % of pixels differ`);
      // In 16-pixel squares the antialiasing averages out: what is left is a picture missing,
      // misplaced or in the wrong colour (a thumbnail covers some forty squares).
      assert.ok(result.differingBlocks < 0.02,
                `${shot}: ${(result.differingBlocks * 100).toFixed(2)} % of 16-pixel squares differ`);
    }
  });
}

async function touchImage(page, image) {
  const at = await page.evaluate((name) => window.quillora.imageCentre(name), image);
  assert.ok(at, `${image} is shown`);
  await page.mouse.click(at.x, at.y);
  return at;
}

test('the dress-up unlock survives a reload and the tile then opens the dress-up', { skip, timeout: 120000 }, async () => {
  const page = await openPage(suite.chrome.browser, suite.server.url);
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
  // The unlocked tile opens the dress-up room three seconds after the tap, as natively.
  await touchImage(page, 'Level-3.png');
  await waitForScreen(page, 'Dressup_playarea', 6000);
  assert.deepEqual(page.quilloraErrors, []);
  await page.close();
});

test('a photo of the makeup room is kept in IndexedDB and the album shows it after a reload',
     { skip, timeout: 120000 }, async () => {
  const page = await openPage(suite.chrome.browser, suite.server.url);
  await waitForScreen(page, 'HelloWorld');
  await touchImage(page, 'Play-Button.png');
  await waitForScreen(page, 'level_screen');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await touchImage(page, 'Level-2.png');
  await waitForScreen(page, 'Makeup_screen_playarea', 6000);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await touchImage(page, 'camera_button.png');
  // The card shows the photo the album now holds.
  await page.waitForFunction(() => window.quillora.imageCentre('photo-0001.png') !== null,
                             { timeout: 5000 });
  // The album's folder reaches IndexedDB after the photo.
  await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open('/album');
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(false); return; }
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { db.close(); resolve(keys.result.some((key) => String(key).endsWith('photo-0001.png'))); };
      keys.onerror = () => { db.close(); resolve(false); };
    };
  }), { timeout: 5000, polling: 250 });

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready);
  await waitForScreen(page, 'HelloWorld');
  await touchImage(page, 'Play-Button.png');
  await waitForScreen(page, 'level_screen');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await touchImage(page, 'album_button.png');
  await waitForScreen(page, 'Album_Screen', 5000);
  await page.waitForFunction(() => window.quillora.imageCentre('photo-0001.png') !== null,
                             { timeout: 5000 });
  assert.deepEqual(page.quilloraErrors, []);
  await page.close();
});

test('a pointer drag is one touch, claimed where it began', { skip, timeout: 60000 }, async () => {
  // The activities' drags are not built yet; the main menu shows where a touch began counts:
  // a drag that starts off Play and ends on it is not a tap on Play, one that starts on it is.
  const page = await openPage(suite.chrome.browser, suite.server.url);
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

// The design point (origin bottom-left) in the page's CSS pixels: the canvas is 768 × 1024.
const cssPoint = (x, y) => ({ x, y: 1024 - y });
const frame = () => new Promise((resolve) => setTimeout(resolve, 20));

test('a pointer drag completes the first spa step', { skip, timeout: 90000 }, async () => {
  // The program with the tools: it gives the nodes, the mask's opacity among them.
  const page = await openPage(suite.chrome.browser, `${suite.server.url}?tools`);
  await waitForScreen(page, 'HelloWorld');
  await touchImage(page, 'Play-Button.png');
  await waitForScreen(page, 'level_screen');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await touchImage(page, 'Level-1.png');
  await waitForScreen(page, 'spa_screen_playarea', 5000);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const maskOpacity = () => page.evaluate(() => window.quillora.nodes()
    .find((node) => node.image === 'Face Mask.png').opacity);
  assert.equal(await maskOpacity(), 0, 'the mask starts clear');
  // The cream from its slot, rubbed over the face: each move a frame apart, as a finger does.
  const slot = cssPoint(140.4, 230.4);
  await page.mouse.move(slot.x, slot.y);
  await page.mouse.down();
  for (let i = 0; i < 160 && await maskOpacity() < 255; ++i) {
    const at = cssPoint(380 + (i % 2) * 2, 670);
    await page.mouse.move(at.x, at.y);
    await frame();
  }
  await page.mouse.up();
  assert.equal(await maskOpacity(), 255, 'the cream covers the face');
  assert.deepEqual(page.quilloraErrors, []);
  await page.close();
});

test('the page renders the sounds and hands them to Web Audio', { skip, timeout: 90000 }, async (t) => {
  const page = await suite.chrome.browser.newPage();
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // Every buffer the page makes and every sound it starts, seen from inside Web Audio.
  await page.evaluateOnNewDocument(() => {
    window.audioBuffers = [];
    window.audioStarts = 0;
    // The longest gap between animation frames after the game's first frame, while the music
    // is being rendered.
    window.longestFrame = 0;
    let last = 0;
    let rendering = false;  // at the last frame: drawn, and the music not handed over yet
    const watch = (now) => {
      if (rendering) window.longestFrame = Math.max(window.longestFrame, now - last);
      const drawn = window.Module && window.Module.quilloraFirstFrameMs;
      rendering = Boolean(drawn) && window.audioBuffers.length === 0;
      last = now;
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
    const createBuffer = AudioContext.prototype.createBuffer;
    AudioContext.prototype.createBuffer = function (channels, length, rate) {
      const buffer = createBuffer.call(this, channels, length, rate);
      buffer.madeAt = performance.now();
      window.audioBuffers.push(buffer);
      return buffer;
    };
    // When the music is first heard: its source started in a running context (the first
    // touch lets the context run).
    window.musicHeardAt = 0;
    const heard = (context) => {
      if (!window.musicHeardAt && window.musicSource && context.state === 'running') {
        window.musicHeardAt = performance.now();
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.audioStarts += 1;
      if (this.buffer && this.buffer.duration > 20 && !window.musicSource) {
        window.musicSource = this;
        heard(this.context);
        this.context.addEventListener('statechange', () => heard(this.context));
      }
      return start.apply(this, args);
    };
  });
  await page.goto(suite.server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready, { timeout: 60000 });
  await waitForScreen(page, 'HelloWorld');
  // The first touch, at once, lets sound be heard: the music plays as soon as it is rendered
  // (after the first frame: a piece of 90 s to 3 min at 44.1 kHz).
  await page.mouse.click(20, 20);
  await page.waitForFunction(() => window.musicHeardAt > 0, { timeout: 20000 });
  // The next touch, on Play, plays its effect.
  await touchImage(page, 'Play-Button.png');
  await page.waitForFunction(() => window.audioBuffers.length >= 2, { timeout: 10000 });
  const timing = await page.evaluate(() => ({
    handed: window.audioBuffers[0].madeAt - Module.quilloraFirstFrameMs,
    heard: window.musicHeardAt - Module.quilloraFirstFrameMs,
    longest: window.longestFrame,
  }));
  t.diagnostic(`music handed over ${timing.handed.toFixed(0)} ms and first heard ` +
               `${timing.heard.toFixed(0)} ms after the first frame; longest frame while it ` +
               `renders ${timing.longest.toFixed(0)} ms`);
  // A frame renders only a few milliseconds of it, so the menu moves on smoothly meanwhile
  // (at most 20 ms a frame on a fast machine; the bound leaves room for a loaded one).
  assert.ok(timing.longest < 45, `a frame of ${timing.longest.toFixed(0)} ms while the music renders`);
  const buffers = await page.evaluate(() => window.audioBuffers.map((buffer) => {
    const samples = buffer.getChannelData(0);
    let peak = 0;
    for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    return { length: buffer.length, rate: buffer.sampleRate, peak };
  }));
  const [music, ...effects] = buffers;
  assert.equal(music.rate, 44100);
  assert.ok(music.length >= 90 * 44100 && music.length <= 180 * 44100, `music of ${music.length} samples`);
  assert.ok(effects.some((effect) => effect.length < 0.6 * 44100), 'the Play effect is short');
  for (const buffer of buffers) {
    assert.ok(buffer.peak > 0.05 && buffer.peak < 0.95, `audible, unclipped: peak ${buffer.peak}`);
  }
  assert.ok(await page.evaluate(() => window.audioStarts) >= 2, 'the music and the effect start');
  assert.deepEqual(errors, []);
  await page.close();
});

// The host's table for `language` (assets/lang/LANG.txt): key → text.
function hostWords(language) {
  const words = {};
  const text = readFileSync(path.join(repoRoot, 'assets/lang', `${language}.txt`), 'utf8');
  for (const line of text.split('\n')) {
    const at = line.indexOf('=');
    if (line.startsWith('#') || at < 0) continue;
    words[line.slice(0, at).trim()] = line.slice(at + 1).trim();
  }
  return words;
}

// The grown-ups' question in the chosen language, and a wrong answer keeping the link closed.
// QUILLORA_SHOTS_DIR keeps a picture of each question.
for (const [language, choice] of [['ar', 1], ['ja', 8], ['fr', 4]]) {
  test(`the grown-ups' question asks in ${language} and a wrong answer keeps sharing closed`, { skip, timeout: 90000 }, async () => {
    const words = hostWords(language);
    const page = await openPage(suite.chrome.browser, suite.server.url);
    await page.evaluate((value) => localStorage.setItem('set_language', String(value)), choice);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.quillora && window.quillora.ready);
    await waitForScreen(page, 'HelloWorld');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await touchImage(page, 'Setting-Button.png');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await touchImage(page, 'main_Share-Button.png');
    await page.waitForSelector('#gate', { visible: true, timeout: 5000 });
    const shown = await page.evaluate(() => ({
      lang: document.querySelector('#gate .box').lang,
      dir: document.querySelector('#gate .box').dir,
      title: document.getElementById('gate-title').textContent,
      question: document.getElementById('gate-question').textContent,
      buttons: [...document.querySelectorAll('#gate button span')].map((b) => b.textContent),
      // Where the go-ahead button, the no button and each one's sign and words stand.
      boxes: ['#gate-ok', '#gate-cancel'].map((id) => {
        const button = document.querySelector(id);
        const x = (element) => element.getBoundingClientRect().left;
        return { button: x(button), sign: x(button.querySelector('svg')),
                 words: x(button.querySelector('span')),
                 size: getComputedStyle(button.querySelector('span')).fontSize };
      }),
    }));
    assert.equal(shown.lang, language);
    assert.equal(shown.dir, language === 'ar' ? 'rtl' : 'ltr');
    assert.equal(shown.title, words.gate_title.replace('{action}', words.share));
    const asks = [words.ask_product, words.ask_difference, words.ask_words].map(
      (pattern) => pattern.slice(0, pattern.indexOf('{')));
    assert.ok(asks.some((start) => shown.question.startsWith(start)), shown.question);
    assert.deepEqual(shown.buttons, [words.ok, words.cancel]);
    // Right to left the row and each button are mirrored: OK on the right, each sign on the
    // right of its words; both buttons' words are one size.
    const [ok, cancel] = shown.boxes;
    const mirrored = language === 'ar';
    assert.equal(ok.button > cancel.button, mirrored, JSON.stringify(shown.boxes));
    for (const box of shown.boxes) {
      assert.equal(box.sign > box.words, mirrored, JSON.stringify(box));
    }
    assert.equal(ok.size, cancel.size);
    if (process.env.QUILLORA_SHOTS_DIR) {
      await page.screenshot({ path: path.join(process.env.QUILLORA_SHOTS_DIR,
                                              `grownups_question_${language}_page.png`) });
    }
    await page.type('#gate-answer', '9999');
    await page.click('#gate-ok');
    await page.waitForSelector('#gate', { hidden: true, timeout: 5000 });
    const notes = await page.evaluate(
      () => [...document.querySelectorAll('#notes .note')].map((n) => n.textContent));
    assert.deepEqual(notes, [words.wrong_answer.replace('{action}', words.share)]);
    assert.deepEqual(page.quilloraErrors, []);
    await page.close();
  });
}

// The exit prompt is answered by its buttons alone: a child hitting keys (Enter or Space on a
// focused button, Tab, letters) must not leave; the back key takes the prompt away as "no".
test('the exit prompt is answered by its buttons alone and the back key closes it', { skip, timeout: 90000 }, async () => {
  const page = await openPage(suite.chrome.browser, suite.server.url);
  await waitForScreen(page, 'HelloWorld');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const exitShown = () => page.evaluate(() => document.getElementById('exit').style.display === 'flex');
  const left = () => page.evaluate(() => document.getElementById('game').style.visibility === 'hidden');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#exit', { visible: true, timeout: 5000 });
  await page.focus('#exit-yes');
  for (const key of ['Enter', 'Space', 'NumpadEnter', 'Tab', 'Enter', 'KeyY', 'KeyN', 'Digit1']) {
    await page.keyboard.press(key);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.ok(await exitShown(), 'a key answered the exit prompt');
  assert.ok(!(await left()), 'a key left the game');

  for (const back of ['Backspace', 'Escape']) {
    await page.keyboard.press(back);
    await page.waitForSelector('#exit', { hidden: true, timeout: 5000 });
    // Its release is kept from the game, which would ask again.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.ok(!(await exitShown()), `${back} opened the prompt again`);
    assert.equal(await page.evaluate(() => window.quillora.screen()), 'HelloWorld');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#exit', { visible: true, timeout: 5000 });
  }
  await page.click('#exit-yes');
  await page.waitForFunction(() => document.getElementById('game').style.visibility === 'hidden',
                             { timeout: 5000 });
  assert.deepEqual(page.quilloraErrors, []);
  await page.close();
});

// No frame runs while the page is hidden: the touch held then ends at once, with the spa's own
// handling, so the cream's loop stops instead of waiting for the page to come back.
test('hiding the page mid-drag ends the touch and stops the tool\'s loop', { skip, timeout: 90000 }, async () => {
  const page = await suite.chrome.browser.newPage();
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => {
    // The looping sources playing now, seen from inside Web Audio.
    window.loopsPlaying = new Set();
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      if (this.loop && this.buffer && this.buffer.duration < 20) window.loopsPlaying.add(this);
      return start.apply(this, args);
    };
    const stop = AudioBufferSourceNode.prototype.stop;
    AudioBufferSourceNode.prototype.stop = function (...args) {
      window.loopsPlaying.delete(this);
      return stop.apply(this, args);
    };
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(suite.server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready, { timeout: 60000 });
  await waitForScreen(page, 'HelloWorld');
  await page.mouse.click(20, 20);  // lets sound be heard
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await touchImage(page, 'Play-Button.png');
  await waitForScreen(page, 'level_screen');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await touchImage(page, 'Level-1.png');
  await waitForScreen(page, 'spa_screen_playarea', 5000);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const slot = cssPoint(140.4, 230.4);
  await page.mouse.move(slot.x, slot.y);
  await page.mouse.down();
  for (let i = 0; i < 40; ++i) {
    const at = cssPoint(380 + (i % 2) * 2, 670);
    await page.mouse.move(at.x, at.y);
    await frame();
  }
  await page.waitForFunction(() => window.loopsPlaying.size > 0, { timeout: 5000 });
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await page.evaluate(() => window.loopsPlaying.size), 0,
               'the cream\'s loop plays on while the page is hidden');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.mouse.up();
  assert.deepEqual(errors, []);
  await page.close();
});
