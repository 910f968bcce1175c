// Shared by the browser tests: the web build served on 127.0.0.1 and a headless Chromium
// driven by puppeteer-core (the Debian chromium; nothing is downloaded).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import puppeteer from 'puppeteer-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.QUILLORA_WEB_DIR || path.join(repoRoot, 'build/web');

// Why a suite is skipped: there is no Chromium to run it in.
export const skip = chromiumPath() ? false
  : 'Chromium is not installed (apt-get install chromium); browser tests skipped';
// The native player the browser is compared with.
export const nativePlayer = process.env.QUILLORA_NATIVE ||
                            path.join(repoRoot, 'build/default/desktop/quillora');

// What a suite of browser tests shares: the web build served, one Chromium and a scratch folder
// named from `prefix`, made before its first test and removed after its last.
export function browserSuite(prefix) {
  const suite = {};
  before(async () => {
    if (skip) return;
    suite.scratch = mkdtempSync(path.join(tmpdir(), prefix));
    suite.server = await serve();
    suite.chrome = await launch();
  });
  after(async () => {
    if (suite.chrome) await suite.chrome.close();
    if (suite.server) suite.server.stop();
    if (suite.scratch) rmSync(suite.scratch, { recursive: true, force: true });
  });
  return suite;
}

export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && existsSync(candidate)) return candidate;
  }
  return null;
}

// Serves `folder` (the built page) on `port` (0: any free one); resolves to {url, port, stop(),
// served}, stop() resolving once the server has gone. `link` ({bitsPerSecond, ms}) simulates a
// slow network; `served` lists every response so far as {path, status, encoding, bytes}.
export function serve(folder = siteDir, port = 0, { link } = {}) {
  return new Promise((resolve, reject) => {
    const args = [path.join(repoRoot, 'web/serve.py'), folder, String(port), '--log'];
    if (link) args.push('--link', `${link.bitsPerSecond},${link.ms}`);
    const server = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    let started = false;
    const served = [];
    const stopped = new Promise((done) => server.on('exit', done));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const lines = out.split('\n');
      out = lines.pop();
      for (const line of lines) {
        const response = line.match(/^served (\S+) (\d+) (\S+) (\d+)$/);
        if (response) {
          served.push({ path: response[1], status: Number(response[2]), encoding: response[3],
                        bytes: Number(response[4]) });
        }
        const found = line.match(/served at (http:\/\/127\.0\.0\.1:(\d+)\/)/);
        if (found && !started) {
          started = true;
          resolve({ url: found[1], port: Number(found[2]), served,
                    stop: () => { server.kill(); return stopped; } });
        }
      }
    });
    server.on('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
  });
}

// A headless Chromium with a fresh profile; close() removes the profile too.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'quillora-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                `--user-data-dir=${profile}`, '--window-size=768,1024'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, defaultViewport: null,
    userDataDir: profile,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens `url` in a new page (768 × 1024 CSS pixels) and waits for the program to be ready.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.quillora && window.quillora.ready, { timeout: 60000 });
  page.quilloraErrors = errors;
  return page;
}

// The player page, waited for until `screen` shows (real time: the loading screen takes 10 s).
export async function waitForScreen(page, screen, timeout = 30000) {
  await page.waitForFunction((name) => window.quillora.screen() === name, { timeout }, screen);
}
