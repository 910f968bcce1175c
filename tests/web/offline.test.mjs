// The browser build as an installed web app: its manifest, no failed request, the service worker
// taking the page over, a reload with the network cut that still plays, and a new build's
// version replacing the kept copy. Runs on a copy of build/web, served on one port throughout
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
  cpSync(siteDir, site, { recursive: true });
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

test('the service worker keeps every file and controls the page after a reload', { skip, timeout: 60000 }, async () => {
  await page.reload({ waitUntil: 'load' });
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  assert.deepEqual(await keptCaches(), [cacheName()]);
  const kept = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
  }, cacheName());
  const built = readdirSync(site, { recursive: true })
    .filter((file) => file !== 'sw.js' && statSync(path.join(site, file)).isFile())
    .map((file) => '/' + file.split(path.sep).join('/'));
  assert.deepEqual(kept, ['/', ...built].sort(), 'every file of the build is kept');
  for (const file of ['/', '/index.html', '/page.js', '/quillora.js', '/quillora.wasm',
                      '/quillora.data', '/manifest.webmanifest', '/icons/quillora-192.png']) {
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
});
