// Trace and picture comparison for the browser tests.

// The trace lines that must agree between the browser and the native build: everything the
// game does (scenes, sounds, music, volumes, host calls, store writes, input locks, node dumps
// and the game's own log lines); warnings and the backends' own notes (a font file standing in
// for another) are left out, they name backend details.
const BACKEND_TAGS = new Set(['sdl', 'web']);

export function gameEvents(jsonLines) {
  return jsonLines.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line))
    .filter((event) => !(event.type === 'log' &&
                         (event.level === 'warning' || event.level === 'error' ||
                          BACKEND_TAGS.has(event.tag))));
}

// Numbers closer than `tolerance` count as equal: a label's size comes from the browser's text
// measurement, which may differ from the native font library's by a pixel.
function sameValue(a, b, tolerance, where, differences) {
  if (typeof a === 'number' && typeof b === 'number') {
    if (Math.abs(a - b) > tolerance) differences.push(`${where}: ${a} ≠ ${b}`);
    return;
  }
  if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) {
      differences.push(`${where}: ${a.length} items ≠ ${b.length}`);
      return;
    }
    a.forEach((item, i) => sameValue(item, b[i], tolerance, `${where}[${i}]`, differences));
    return;
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const key of keys) sameValue(a[key], b[key], tolerance, `${where}.${key}`, differences);
    return;
  }
  if (a !== b) differences.push(`${where}: ${JSON.stringify(a)} ≠ ${JSON.stringify(b)}`);
}

// The differences between two event lists (empty when they agree). Times must match exactly:
// both builds step the same fixed frames.
export function compareEvents(browser, native, labelTolerance = 2) {
  const differences = [];
  const count = Math.max(browser.length, native.length);
  for (let i = 0; i < count && differences.length < 20; ++i) {
    const b = browser[i];
    const n = native[i];
    if (!b || !n) {
      differences.push(`event ${i}: ${JSON.stringify(b || null)} ≠ ${JSON.stringify(n || null)}`);
      continue;
    }
    if (b.type === 'nodes' && n.type === 'nodes' && b.t === n.t) {
      // Only labels may differ, and only by the tolerance.
      b.nodes.forEach((node, j) => {
        const other = n.nodes[j];
        const tolerance = node.kind === 'label' ? labelTolerance : 0;
        sameValue(node, other, tolerance, `event ${i} (nodes at ${b.t} s) node ${j} ${node.name}`,
                  differences);
      });
      if (b.nodes.length !== n.nodes.length) {
        differences.push(`event ${i}: ${b.nodes.length} nodes ≠ ${n.nodes.length}`);
      }
      continue;
    }
    sameValue(b, n, 0, `event ${i} (${n.type} at ${n.t} s)`, differences);
  }
  return differences;
}
