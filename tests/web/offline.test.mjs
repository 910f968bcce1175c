// The browser build as an installed web app: a first visit that downloads each file once, its
// manifest, no failed request, the service worker taking the page over, a reload with the
// network cut that still plays (in Japanese too), and a new build's version replacing the kept
// copy. Runs on a copy of build/web, served on one port throughout
// (the kept copy belongs to the address), which the last test rebuilds.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, repoRoot, serve, siteDir, skip, waitForScreen } from './browser.mjs';


let scratch;
let site;
let server;
let chrome;
let page;
const failed = [];
const errors = [];

// The version in the cache name of the site's sw.js.
function cacheName() {
  return readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];
}

const keptCaches = () => page.evaluate(() => caches.keys());

before(async () => {
  if (skip) return;
  scratch = mkdtempSync(path.join(tmpdir(), 'quillora-offline-test-'));
  site = path.join(scratch, 'web');
  cpSync(siteDir, site, { recursive: true, preserveTimestamps: true });
  server = await serve(site);
  chrome = await launch();
  page = await chrome.browser.newPage();
  // What a tablet's browser grants a visible page; headless Chromium asks for it.
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.grantPermissions',
                 { origin: server.url.replace(/\/$/, ''), permissions: ['wakeLockScreen'] });
  await cdp.detach();
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400) failed.push(`${response.status()} ${response.url()}`);
  });
  page.on('requestfailed', (request) => {
    if (!request.url().startsWith('data:')) failed.push(`failed ${request.url()}`);
  });
});

after(async () => {
  if (chrome) await chrome.close();
  if (server) await server.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The faces of the languages not in use, kept only once a visit has used them.
const laterFaces = ['/fonts/arabic.woff2', '/fonts/cjk-jp.woff2', '/fonts/cjk-kr.woff2',
                    '/fonts/cjk-sc.woff2'];
// The faces the page has loaded, by family.
const loadedFaces = () => page.evaluate(() => [...document.fonts]
  .filter((face) => face.status === 'loaded').map((face) => face.family.replace(/"/g, '')).sort());

test('the first visit fetches each file once and draws its first frame in the faces it needs', { skip, timeout: 60000 }, async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready, { timeout: 60000 });
  assert.deepEqual(await loadedFaces(),
                   ['Quillora Arabic Names', 'Quillora CJK JP Names', 'Quillora CJK KR Names',
                    'Quillora CJK SC Names', 'Quillora Round'],
                   'an English visit loads the rounded face and the language names alone');
  await page.waitForFunction(() => window.Module.quilloraFirstFrameMs !== undefined, { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const sent = new Map();
  for (const response of server.served) {
    if (response.status === 200) sent.set(response.path, [...(sent.get(response.path) || []), response]);
    else assert.equal(response.status, 304, `${response.path} is sent whole or confirmed`);
  }
  for (const file of laterFaces) assert.ok(!sent.has(file), `${file} waits until it is needed`);
  const twice = [...sent].filter(([, responses]) => responses.length > 1).map(([file]) => file);
  assert.deepEqual(twice, [], 'no file is downloaded twice (the offline copy revalidates)');
  for (const file of ['/', '/quillora.js', '/quillora.wasm', '/quillora.data', '/page.js']) {
    assert.equal(sent.get(file)?.[0].encoding, 'br', `${file} is sent compressed ` +
                 JSON.stringify(server.served.filter((response) => response.path === file)));
  }
  const kept = await page.evaluate(async () => (await caches.keys()).length);
  assert.equal(kept, 1, 'the offline copy is kept');
});

test('the page loads with no failed request and its manifest makes it installable', { skip, timeout: 60000 }, async () => {
  await page.goto(server.url, { waitUntil: 'networkidle0' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.deepEqual(failed, [], 'no request fails (the favicon and the icons included)');
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  assert.match(manifest.url, /manifest\.webmanifest$/);
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'Quillora');
  assert.equal(data.display, 'fullscreen');
  assert.equal(data.orientation, 'portrait');
  assert.deepEqual(data.icons.map((icon) => icon.sizes), ['192x192', '512x512', 'any']);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await cdp.detach();
});

const keptFiles = () => page.evaluate(async (name) => {
  const cache = await caches.open(name);
  return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
}, cacheName());

test('the service worker keeps every file and controls the page after a reload', { skip, timeout: 60000 }, async () => {
  await page.reload({ waitUntil: 'load' });
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  assert.deepEqual(await keptCaches(), [cacheName()]);
  const kept = await keptFiles();
  const built = readdirSync(site, { recursive: true })
    .filter((file) => file !== 'sw.js' && !/\.(br|gz)$/.test(file) &&
                      statSync(path.join(site, file)).isFile())
    .map((file) => '/' + file.split(path.sep).join('/'))
    .filter((file) => !laterFaces.includes(file) && !file.startsWith('/quillora-replay.'));
  assert.deepEqual(kept, ['/', ...built].sort(),
                   'every file of the build is kept but the faces of languages not used yet ' +
                   'and the replay program');
  for (const file of ['/', '/index.html', '/page.js', '/quillora.js', '/quillora.wasm',
                      '/quillora.data', '/manifest.webmanifest', '/icons/quillora-192.png',
                      '/fonts/rounded.woff2', '/fonts/names-cjk-jp.woff2']) {
    assert.ok(kept.includes(file), `${file} is kept`);
  }
});

test('with the network cut a reload reaches the main menu and Play opens the hub', { skip, timeout: 90000 }, async () => {
  await page.setOfflineMode(true);
  await server.stop();
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready, { timeout: 60000 });
  await waitForScreen(page, 'HelloWorld');
  await page.waitForFunction(() => window.quillora.screenKeptOn(), { timeout: 5000 });
  const play = await page.evaluate(() => window.quillora.imageCentre('Play-Button.png'));
  assert.ok(play, 'the main menu shows Play');
  await page.touchscreen.tap(play.x, play.y);
  await waitForScreen(page, 'level_screen', 10000);
  assert.ok(await page.evaluate(() => document.fullscreenElement !== null),
            'the first touch asks for full screen');
  assert.deepEqual(errors, []);
});

// Taps the picture `image` of the running screen once it shows.
async function tap(image) {
  await page.waitForFunction((name) => window.quillora.imageCentre(name) !== null,
                             { timeout: 10000 }, image);
  const at = await page.evaluate((name) => window.quillora.imageCentre(name), image);
  await page.touchscreen.tap(at.x, at.y);
}

test('offline, after a Japanese visit, a switch to Japanese draws in the Japanese face', { skip, timeout: 120000 }, async () => {
  const warnings = [];
  const listen = (message) => { if (message.type() === 'warn') warnings.push(message.text()); };
  page.on('console', listen);
  // A Japanese visit with the network: the stored choice 8 is Japanese.
  server = await serve(site, server.port);
  await page.setOfflineMode(false);
  await page.evaluate(() => window.localStorage.setItem('set_language', '8'));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready, { timeout: 60000 });
  assert.ok((await loadedFaces()).includes('Quillora CJK JP'), 'a Japanese start loads its face first');
  const keptAfterVisit = await keptFiles();
  assert.ok(keptAfterVisit.includes('/fonts/cjk-jp.woff2'), 'the Japanese face is kept once used');
  assert.ok(!keptAfterVisit.includes('/fonts/cjk-kr.woff2'), 'the Korean one is not');
  // Without the network, back to English; then the child picks Japanese in the language popup.
  await page.setOfflineMode(true);
  await server.stop();
  await page.evaluate(() => window.localStorage.setItem('set_language', '3'));
  await page.reload({ waitUntil: 'load' });
  await waitForScreen(page, 'HelloWorld');
  assert.ok(!(await loadedFaces()).includes('Quillora CJK JP'), 'an English start does not');
  await tap('Multi_Button_moonpetal.png');
  await tap('Language_8_moonpetal.png');
  await page.waitForFunction(() => window.localStorage.getItem('set_language') === '8',
                             { timeout: 10000 });
  // The popup's title is written in the language in use.
  await waitForScreen(page, 'HelloWorld');
  await tap('Multi_Button_moonpetal.png');
  await page.waitForFunction(() => [...document.fonts].some((face) =>
    face.family.replace(/"/g, '') === 'Quillora CJK JP' && face.status === 'loaded'), { timeout: 10000 });
  await page.waitForFunction(() => window.Module.ccall('qw_pictures_pending', 'number', [], []) === 0,
                             { timeout: 10000 });
  page.off('console', listen);
  assert.deepEqual(warnings.filter((text) => /did not load/.test(text)), []);
  assert.deepEqual(errors, []);
});

test("a new build's version replaces the old cache", { skip, timeout: 180000 }, async () => {
  const old = cacheName();
  appendFileSync(path.join(site, 'page.js'), '\nwindow.quilloraRebuilt = true;\n');
  execFileSync('cmake', [`-DSITE_DIR=${site}`, '-P', path.join(repoRoot, 'web/service_worker.cmake')]);
  const renewed = cacheName();
  assert.notEqual(renewed, old, 'a changed file gives a new version');
  server = await serve(site, server.port);
  await page.setOfflineMode(false);
  // Chromium fetches sw.js again no sooner than a minute after it last did.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
    .then((r) => r.waiting !== null), { timeout: 90000, polling: 200 });
  const served = await page.evaluate(() => fetch('page.js').then((r) => r.text()));
  assert.doesNotMatch(served, /quilloraRebuilt/, 'the open page keeps its build');
  assert.deepEqual((await keptCaches()).sort(), [old, renewed].sort());
  // The next start, before a touch, lets the new version take over and loads again from it.
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.quilloraRebuilt === true, { timeout: 60000 });
  assert.deepEqual(await keptCaches(), [renewed], 'the old copy is dropped');
  assert.ok((await keptFiles()).includes('/fonts/cjk-jp.woff2'),
            'the new copy keeps the face the old one had kept');
});
