// The page's Web Audio side on its own, in Node: the library's qw_* functions run against a
// stand-in AudioContext that records every source, the gains it plays through and its start and
// stop. The heroine's voice has a gain of its own and plays one line at a time; a stop fades.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const librarySource = readFileSync(path.join(repoRoot, 'engine/web/src/browser_library.js'), 'utf8');

// A fresh library in a sandbox of its own, with a running stand-in audio context.
function library() {
  const sources = [];
  class Param {
    constructor() { this.value = 1; this.ramps = []; }
    setValueAtTime(value) { this.value = value; }
    linearRampToValueAtTime(value, time) { this.ramps.push({ value, time }); }
  }
  class Gain {
    constructor() { this.gain = new Param(); this.target = null; }
    connect(target) { this.target = target; }
  }
  class Source {
    constructor() { this.started = false; this.stopped = false; this.gain = null; }
    connect(gain) { this.gain = gain; }
    start() { this.started = true; }
    stop() { this.stopped = true; }
    end() { if (this.onended) this.onended(); }
  }
  class Context {
    constructor() { this.state = 'running'; this.destination = {}; this.currentTime = 0; }
    createGain() { return new Gain(); }
    createBufferSource() { const s = new Source(); sources.push(s); return s; }
    createBuffer(channels, length) { return { length, getChannelData: () => new Float32Array(length) }; }
  }
  const lib = {};
  const sandbox = {
    LibraryManager: { library: lib },
    mergeInto: (into, functions) => Object.assign(into, functions),
    window: { AudioContext: Context, addEventListener() {} },
    HEAP16: new Int16Array(16),
  };
  vm.runInNewContext(librarySource, sandbox);
  sandbox.QW = lib.$QW;
  sandbox.QWAudio = lib.$QWAudio;
  const call = (name, ...args) => vm.runInNewContext(`(${lib[name].toString()})`, sandbox)(...args);
  // Two sounds made in the page, ids 1 and 2.
  const one = call('qw_sound_pcm', 0, 8, 44100);
  const two = call('qw_sound_pcm', 0, 8, 44100);
  const audio = sandbox.QW.audio;
  return { call, sources, audio, one, two };
}

test('the voice plays through its own gain, at the volume it is given beside the effects', () => {
  const { call, sources, audio, one, two } = library();
  call('qw_volumes', 0.8, 0.5, 0.3);
  assert.equal(audio.effectsGain.gain.value, 0.5);
  assert.equal(audio.voiceGain.gain.value, 0.3);
  assert.notEqual(audio.voiceGain, audio.effectsGain);
  call('qw_effect_play', one, 0);
  call('qw_voice_play', two);
  assert.equal(sources.length, 2);
  // Each through a gain of its own (a stop fades it), on to its channel's.
  assert.equal(sources[0].gain.target, audio.effectsGain);
  assert.equal(sources[1].gain.target, audio.voiceGain);
  assert.ok(sources[1].started);
});

test('one voice line at a time: a line asked for while another plays is dropped', () => {
  const { call, sources, one, two } = library();
  call('qw_voice_play', one);
  call('qw_voice_play', two);
  assert.equal(sources.filter((s) => s.started).length, 1, 'a second line over the first');
  // Effects may sound over the voice; they do not hold it back.
  call('qw_effect_play', two, 0);
  assert.equal(sources.filter((s) => s.started).length, 2);
  // When the line is over, the next one plays.
  sources[0].end();
  call('qw_voice_play', two);
  assert.equal(sources.filter((s) => s.started).length, 3);
});

test('stopping the effects fades the voice out too, and the next line plays', () => {
  const { call, sources, one } = library();
  call('qw_voice_play', one);
  call('qw_effects_stop', 0.03);
  assert.ok(sources[0].stopped);
  assert.deepEqual(sources[0].gain.gain.ramps, [{ value: 0, time: 0.03 }]);
  call('qw_voice_play', one);
  assert.equal(sources.filter((s) => s.started).length, 2);
  // The stopped line ending late does not free the channel under the new one.
  sources[0].end();
  call('qw_voice_play', one);
  assert.equal(sources.filter((s) => s.started).length, 2);
});
