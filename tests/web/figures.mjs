// The browser build's performance figures, to set beside the native window player's
// (bench/first_frame/run.sh and `quillora --verbose`): the page's first frame (median of
// several loads, in ms after navigation started), a main-menu frame's game step and drawing,
// and the size of the script and the wasm. A measurement, not a test: run it by hand.
//
//   node tests/web/figures.mjs [LOADS]     (needs build/web and Chromium)
import { statSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, serve, siteDir } from './browser.mjs';

const loads = Number(process.argv[2]) || 7;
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
