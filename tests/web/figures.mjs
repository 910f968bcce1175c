// The browser build's performance figures, to set beside the native window player's
// (bench/first_frame/run.sh and `quillora --verbose`): the page's first frame (median of
// several loads, in ms after navigation started), a main-menu frame's game step and drawing,
// and the size of the script and the wasm; then a first visit on a simulated slow link (4 Mbit/s
// shared, 40 ms per response, in the test server): the first frame and the bytes sent until the
// offline copy is kept, beside the same for another build (--against, e.g. main's build/web) in
// the same run. A measurement, not a test: run it by hand.
//
//   node tests/web/figures.mjs [LOADS] [--against DIR]     (needs build/web and Chromium)
import { statSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, serve, siteDir } from './browser.mjs';

const options = process.argv.slice(2);
const against = options.includes('--against') ? options[options.indexOf('--against') + 1] : null;
const loads = Number(options.find((option) => /^\d+$/.test(option))) || 7;
const LINK = { bitsPerSecond: 4e6, ms: 40 };
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const server = await serve();
const chrome = await launch();
try {
  const firsts = [];
  for (let i = 0; i < loads; ++i) {
    const page = await openPage(chrome.browser, server.url);
    await page.waitForFunction(() => window.Module.quilloraFirstFrameMs !== undefined,
                               { timeout: 30000 });
    firsts.push(Math.round(await page.evaluate(() => window.Module.quilloraFirstFrameMs)));
    await page.close();
  }
  console.log(`page first frame: ${median(firsts)} ms after navigation (${firsts.join(' ')})`);

  const page = await openPage(chrome.browser, server.url);
  await page.waitForFunction(() => window.quillora.screen() === 'HelloWorld', { timeout: 30000 });
  await new Promise((resolve) => setTimeout(resolve, 8000));
  console.log(`main menu frames: ${await page.evaluate(() => window.quillora.frameReport())}`);
  await page.close();

  const size = (file) => statSync(path.join(siteDir, file)).size;
  const script = size('quillora.js') + size('page.js');
  const wasm = size('quillora.wasm');
  console.log(`script ${(script / 1e6).toFixed(2)} MB + wasm ${(wasm / 1e6).toFixed(2)} MB = ` +
              `${((script + wasm) / 1e6).toFixed(2)} MB (assets ${(size('quillora.data') / 1e6).toFixed(2)} MB)`);
} finally {
  await chrome.close();
  server.stop();
}

// One first visit of `folder` over the slow link in a fresh browser: {firstMs, bytes}, the bytes
// counted once no response has come for a second after the offline copy was kept.
async function slowFirstVisit(folder) {
  const linked = await serve(folder, 0, { link: LINK });
  const fresh = await launch();
  try {
    const page = await fresh.browser.newPage();
    await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
    await page.goto(linked.url, { waitUntil: 'load', timeout: 60000 });
    await page.waitForFunction(() => window.Module && window.Module.quilloraFirstFrameMs !== undefined,
                               { timeout: 60000 });
    const firstMs = Math.round(await page.evaluate(() => window.Module.quilloraFirstFrameMs));
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), { timeout: 60000 });
    let count = -1;
    while (count !== linked.served.length) {
      count = linked.served.length;
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    return { firstMs, bytes: linked.served.reduce((sum, response) => sum + response.bytes, 0),
             requests: linked.served.length };
  } finally {
    await fresh.close();
    await linked.stop();
  }
}

const sites = [['this build', siteDir], ...(against ? [['against', against]] : [])];
const visits = new Map(sites.map(([name]) => [name, []]));
for (let i = 0; i < loads; ++i) {
  for (const [name, folder] of sites) visits.get(name).push(await slowFirstVisit(folder));
}
for (const [name, folder] of sites) {
  const runs = visits.get(name);
  console.log(`first visit on ${LINK.bitsPerSecond / 1e6} Mbit/s, ${LINK.ms} ms (${name}, ${folder}): ` +
              `first frame ${median(runs.map((run) => run.firstMs))} ms ` +
              `(${runs.map((run) => run.firstMs).join(' ')}), ` +
              `${Math.round(median(runs.map((run) => run.bytes)) / 1000)} KB sent in ` +
              `${median(runs.map((run) => run.requests))} responses`);
}
