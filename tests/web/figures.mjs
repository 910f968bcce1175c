// The browser build's performance figures, to set beside the native window player's
// (bench/first_frame/run.sh and `quillora --verbose`): the page's first frame (median of
// several loads, in ms after navigation started), a main-menu frame's game step and drawing,
// and the size of the script and the wasm; then a first visit on a simulated slow link (4 Mbit/s
// shared, 40 ms per response, in the test server): the first frame and the bytes sent until the
// offline copy is kept, beside the same for another build (--against, e.g. main's build/web) in
// the same run; and the CPU time of the idle main menu (all of Chromium's processes, and the
// page's main thread) beside a bare canvas page drawing one canvas-sized picture at every
// animation frame, and beside the other build's main menu, in turns. A measurement, not a test:
// run it by hand.
//
//   node tests/web/figures.mjs [LOADS] [--against DIR]     (needs build/web and Chromium)
import { readdirSync, readFileSync, statSync } from 'node:fs';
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

// CPU seconds used so far by the process `pid` and all its descendants.
function treeCpuSeconds(pid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // Gone meanwhile.
    }
  }
  let total = 0;
  for (const [process, ticksUsed] of ticks) {
    for (let p = process; p > 1; p = parents.get(p) || 0) {
      if (p === pid) {
        total += ticksUsed;
        break;
      }
    }
  }
  return total / 100;  // USER_HZ
}

// A page as bare as a game can be: one canvas of the game's size, one picture of its size drawn
// on it at every animation frame.
const BARE_PAGE = `<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="c" width="768" height="1024" style="width:768px;height:1024px"></canvas><script>
const canvas = document.getElementById('c');
const ctx = canvas.getContext('2d');
const picture = document.createElement('canvas');
picture.width = 768; picture.height = 1024;
const p = picture.getContext('2d');
p.fillStyle = '#5aa0dc'; p.fillRect(0, 0, 768, 1024);
p.fillStyle = '#ffffff'; p.fillRect(100, 100, 200, 200);
function frame() { ctx.drawImage(picture, 0, 0); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;
const IDLE_SECONDS = 8;

// Chromium's CPU seconds per second, and its page's main thread's, on `page` as it is now.
async function idleCpu(browserPid, page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const cpu0 = treeCpuSeconds(browserPid);
  const main0 = await taskSeconds();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const cpu = (treeCpuSeconds(browserPid) - cpu0) / IDLE_SECONDS;
  const main = (await taskSeconds() - main0) / IDLE_SECONDS;
  await session.detach();
  return { cpu, main };
}

// The idle figures of the bare page and of each site's main menu, `runs` turns of each.
async function idleFigures(chrome, urls, runs) {
  const pid = chrome.browser.process().pid;
  const figures = new Map([['bare canvas page', []], ...urls.map(([name]) => [name, []])]);
  for (let i = 0; i < runs; ++i) {
    const bare = await chrome.browser.newPage();
    await bare.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
    await bare.setContent(BARE_PAGE);
    figures.get('bare canvas page').push(await idleCpu(pid, bare));
    await bare.close();
    for (const [name, url] of urls) {
      const page = await openPage(chrome.browser, url);
      await page.waitForFunction(() => window.quillora.screen() === 'HelloWorld', { timeout: 30000 });
      figures.get(name).push(await idleCpu(pid, page));
      await page.close();
    }
  }
  const bare = figures.get('bare canvas page');
  const bareCpu = median(bare.map((run) => run.cpu));
  const bareMain = median(bare.map((run) => run.main));
  for (const [name, values] of figures) {
    const cpu = median(values.map((run) => run.cpu));
    const main = median(values.map((run) => run.main));
    console.log(`idle ${name}: ${cpu.toFixed(3)} CPU-s/s (${(cpu / bareCpu).toFixed(2)}x the bare page; ` +
                `${values.map((run) => run.cpu.toFixed(3)).join(' ')}), main thread ` +
                `${main.toFixed(3)} s/s (${(main / bareMain).toFixed(2)}x)`);
  }
}

const server = await serve();
const chrome = await launch();
const againstServer = against ? await serve(against) : null;
try {
  // A blank page kept open for the whole run: the browser stays up between the pages measured.
  await chrome.browser.newPage();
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

  await idleFigures(chrome, [['main menu, this build', server.url],
                             ...(againstServer ? [['main menu, against', againstServer.url]] : [])],
                    Math.max(3, Math.min(loads, 5)));

  const size = (file) => statSync(path.join(siteDir, file)).size;
  const script = size('quillora.js') + size('page.js');
  const wasm = size('quillora.wasm');
  console.log(`script ${(script / 1e6).toFixed(2)} MB + wasm ${(wasm / 1e6).toFixed(2)} MB = ` +
              `${((script + wasm) / 1e6).toFixed(2)} MB (assets ${(size('quillora.data') / 1e6).toFixed(2)} MB)`);
} finally {
  await chrome.close();
  server.stop();
  if (againstServer) againstServer.stop();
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
