// Figures of the WebAssembly build, side by side with native:
//  - the bundle's size, gzip'd (varnel_wasm.wasm + the JavaScript);
//  - time to the first page drawn in headless Chromium through the viewer;
//  - render time per page beside native at the same dpi, both in process
//    (native: the Python package of build/, which draws through the same
//    host layer and hands back the pixels), interleaved, as a ratio;
//  - the worker's peak memory (its WebAssembly heap only grows).
// Usage: node --no-experimental-fetch bench/web/web_bench.mjs [DOC.ofd ...]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { documents, root, site } from '../../tests/web/support.mjs';

globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = site;
const dpi = Number(process.env.DPI || 150);
const rounds = Number(process.env.ROUNDS || 3);

const bundle = ['varnel_wasm.wasm', 'varnel_wasm.js', 'varnel-core.js', 'varnel-worker.js', 'varnel.js'];
let raw = 0, gz = 0;
for (const name of bundle) {
  const bytes = fs.readFileSync(path.join(site, name));
  raw += bytes.length;
  gz += zlib.gzipSync(bytes, { level: 9 }).length;
}
console.log(`bundle: ${(raw / 1048576).toFixed(2)} MiB, gzip ${(gz / 1048576).toFixed(2)} MiB`);

const { default: createVarnel } = await import(path.join(site, 'varnel_wasm.js'));
const { loadCore } = await import(path.join(site, 'varnel-core.js'));
const fonts = path.join(site, 'fonts');
const core = await loadCore({
  createModule: createVarnel,
  moduleArgs: { wasmBinary: fs.readFileSync(path.join(site, 'varnel_wasm.wasm')) },
  faces: fs.readFileSync(path.join(fonts, 'faces.txt'), 'utf8'),
  fetchFont: (name) => fs.readFileSync(path.join(fonts, name)),
});

// Every page of a document drawn natively, in milliseconds from the open,
// the second time: the first pays the process's font set-up once, as the
// module's first round does.
const nativeRender = `
import sys, time, varnel
data = open(sys.argv[1], 'rb').read()
for _ in range(2):
    start = time.perf_counter()
    doc = varnel.open(data)
    for page in doc:
        page.render(dpi=int(sys.argv[2]))
print((time.perf_counter() - start) * 1000)
`;

const files = process.argv.length > 2 ? process.argv.slice(2) : documents();
console.log(`render per page at ${dpi} dpi, best of ${rounds} (wasm in node / native):`);
let totalWasm = 0, totalNative = 0;
for (const file of files) {
  const bytes = fs.readFileSync(file);
  let wasm = Infinity, nat = Infinity, pages = 0;
  for (let r = 0; r < rounds; ++r) {
    const t = process.hrtime.bigint();
    try {
      const doc = core.open(bytes, path.basename(file));
      pages = doc.pageCount;
      for (let i = 0; i < pages; ++i) doc.renderPage(i, { dpi });
      doc.close();
    } catch (e) {
      pages = 0;
    }
    wasm = Math.min(wasm, Number(process.hrtime.bigint() - t) / 1e6);
    const native = spawnSync('/usr/bin/python3', ['-c', nativeRender, file, String(dpi)], {
      env: { ...process.env, PYTHONPATH: path.join(root, 'build/python') },
    });
    const ms = Number(native.stdout.toString().trim());
    if (native.status === 0 && ms > 0) nat = Math.min(nat, ms);
  }
  if (!pages || !Number.isFinite(nat)) continue;
  totalWasm += wasm;
  totalNative += nat;
  console.log(`  ${path.relative(root, file)}: ${pages} pages, ${(wasm / pages).toFixed(1)} / ` +
              `${(nat / pages).toFixed(1)} ms a page, ratio ${(wasm / nat).toFixed(2)}`);
}
console.log(`all: ratio ${(totalWasm / totalNative).toFixed(2)}`);
console.log(`peak heap of the module: ${(core.module.HEAPU8.length / 1048576).toFixed(1)} MiB`);

// Time to the first page in the viewer: a node of its own, as
// playwright-core needs the fetch that emscripten's output needs off.
spawnSync(process.execPath, [path.join(path.dirname(new URL(import.meta.url).pathname), 'first_page.mjs'),
                             files[0]], { stdio: 'inherit' });
