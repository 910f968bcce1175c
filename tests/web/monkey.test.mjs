// The monkey in the browser: a child's seeded run, written out by the native monkey as a replay
// script, played twice over in one page. The page must throw nothing, reach the same scenes as
// the native run, and its JS heap must not grow from the first run to the second. Faults planted
// in the page (an error thrown, memory kept on every run) show that the check finds them.
//
// QUILLORA_WEB_MONKEY_EVENTS and QUILLORA_WEB_MONKEY_SEED make a longer run by hand (the page's
// replay takes scripts up to 1 MiB: some 6000 of the child's events).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { browserSuite, nativePlayer, openPage, skip } from './browser.mjs';
import { gameEvents } from './compare.mjs';

const events = Number(process.env.QUILLORA_WEB_MONKEY_EVENTS || 1500);
const seed = Number(process.env.QUILLORA_WEB_MONKEY_SEED || 3);
// Growth the JS heap may show between two runs after a collection: the page's own bookkeeping.
const HEAP_SLACK = 1024 * 1024;

const suite = browserSuite('quillora-web-monkey-');

// The native child monkey's run: its replay script and the screens it went through.
function nativeMonkey(name, runSeed, runEvents) {
  const script = path.join(suite.scratch, `${name}.replay`);
  const trace = path.join(suite.scratch, `${name}.jsonl`);
  execFileSync(nativePlayer, ['monkey', '--profile', 'child', '--seed', String(runSeed),
                              '--events', String(runEvents), '--lang', 'en',
                              '--script-out', script, '--trace', trace],
               { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return { script: readFileSync(script, 'utf8'), screens: screensOf(readFileSync(trace, 'utf8')) };
}

const screensOf = (trace) => gameEvents(trace).filter((event) => event.type === 'scene')
  .map((event) => event.screen);

// Plays `script` twice in one replay page, after `plant` (a function run in the page, or null);
// gives the findings, the screens of each run and the JS heap after each (bytes in use after a
// collection).
async function browserMonkey(script, plant) {
  const page = await openPage(suite.chrome.browser, `${suite.server.url}?replay`);
  const cdp = await page.target().createCDPSession();
  if (plant) await page.evaluate(plant);
  const findings = [];
  const screens = [];
  const heap = [];
  for (let run = 1; run <= 2; ++run) {
    const result = await page.evaluate((text) => window.quillora.runReplay(text), script);
    if (result.status !== 0) findings.push(`run ${run}: the replay stopped (${result.error})`);
    screens.push(screensOf(result.trace));
    await cdp.send('HeapProfiler.collectGarbage');
    heap.push((await page.metrics()).JSHeapUsedSize);
  }
  if (heap[1] > heap[0] + HEAP_SLACK) {
    findings.push(`the JS heap grew from ${heap[0]} to ${heap[1]} bytes between the runs`);
  }
  for (const error of page.quilloraErrors) findings.push(`page error: ${error}`);
  await page.close();
  return { findings, screens, heap };
}

test('the child monkey plays in the page as natively, and the page stays clean',
     { skip, timeout: 600000 }, async (t) => {
  const native = nativeMonkey('child', seed, events);
  assert.ok(native.screens.includes('spa_screen_playarea'), 'the run gets into an activity');
  const started = Date.now();
  const browser = await browserMonkey(native.script, null);
  t.diagnostic(`seed ${seed}, ${events} events, ${native.screens.length} scenes; two runs in ` +
               `${((Date.now() - started) / 1000).toFixed(1)} s; JS heap after each: ` +
               browser.heap.map((bytes) => `${(bytes / 1048576).toFixed(2)} MiB`).join(', '));
  assert.deepEqual(browser.findings, []);
  assert.deepEqual(browser.screens[0], native.screens);
  assert.deepEqual(browser.screens[1], native.screens);
});

test('the browser monkey finds a page error and a heap that grows, planted in the page',
     { skip, timeout: 300000 }, async () => {
  const { script } = nativeMonkey('short', 1, 200);
  const thrown = await browserMonkey(script, () => {
    setTimeout(() => { throw new Error('planted fault'); }, 0);
  });
  assert.ok(thrown.findings.some((finding) => finding.startsWith('page error:') &&
                                              finding.includes('planted fault')),
            thrown.findings.join('; '));
  const kept = await browserMonkey(script, () => {
    const keep = [];
    const play = window.quillora.runReplay;
    window.quillora.runReplay = (...args) => {
      keep.push(new Array(1 << 20).fill(0).map((_, i) => ({ i })));
      return play(...args);
    };
  });
  assert.ok(kept.findings.some((finding) => finding.startsWith('the JS heap grew')),
            kept.findings.join('; '));
});
