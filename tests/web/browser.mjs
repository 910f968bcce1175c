// Shared by the browser tests: the web build served on 127.0.0.1 and a headless Chromium
// driven by puppeteer-core (the Debian chromium; nothing is downloaded).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.QUILLORA_WEB_DIR || path.join(repoRoot, 'build/web');

export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && existsSync(candidate)) return candidate;
  }
  return null;
}

// Serves the built page; resolves to {url, stop()}.
export function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repoRoot, 'web/serve.py'), siteDir, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/served at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) resolve({ url: found[1], stop: () => server.kill() });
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
