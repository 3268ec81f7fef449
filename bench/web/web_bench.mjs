// Figures of the WebAssembly build, side by side with native:
//  - the bundle's size, gzip'd (varnel_wasm.wasm + the JavaScript);
//  - time to the first page drawn in headless Chromium through the viewer;
//  - render time per page beside native `varnel page --pages all` at the
//    same dpi, interleaved, as a ratio;
//  - the worker's peak memory (its WebAssembly heap only grows).
// Usage: node --no-experimental-fetch bench/web/web_bench.mjs [DOC.ofd ...]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { cli, documents, root, site } from '../../tests/web/support.mjs';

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

const files = process.argv.length > 2 ? process.argv.slice(2) : documents();
console.log(`render per page at ${dpi} dpi, best of ${rounds} (wasm in node / native CLI):`);
let totalWasm = 0, totalNative = 0;
for (const file of files) {
  const bytes = fs.readFileSync(file);
  let wasm = Infinity, nat = Infinity, pages = 0;
  for (let r = 0; r < rounds; ++r) {
    let t = process.hrtime.bigint();
    try {
      const doc = core.open(bytes, path.basename(file));
      pages = doc.pageCount;
      for (let i = 0; i < pages; ++i) doc.renderPage(i, { dpi });
      doc.close();
    } catch (e) {
      pages = 0;
    }
    wasm = Math.min(wasm, Number(process.hrtime.bigint() - t) / 1e6);
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'varnel-bench-'));
    t = process.hrtime.bigint();
    spawnSync(cli, ['page', file, '--pages', 'all', '--jobs', '1', '--dpi', String(dpi), '-o', out]);
    nat = Math.min(nat, Number(process.hrtime.bigint() - t) / 1e6);
    fs.rmSync(out, { recursive: true });
  }
  if (!pages) continue;
  totalWasm += wasm;
  totalNative += nat;
  console.log(`  ${path.relative(root, file)}: ${pages} pages, ${(wasm / pages).toFixed(1)} / ` +
              `${(nat / pages).toFixed(1)} ms a page, ratio ${(wasm / nat).toFixed(2)}`);
}
console.log(`all: ratio ${(totalWasm / totalNative).toFixed(2)} (native includes its process start)`);
console.log(`peak heap of the module: ${(core.module.HEAPU8.length / 1048576).toFixed(1)} MiB`);

// Time to the first page in the viewer, when playwright-core is there.
const nodeCache = process.env.VARNEL_NODE_CACHE || path.join(os.homedir(), '.cache/varnel-node');
let chromium = null;
try {
  ({ chromium } = createRequire(path.join(nodeCache, 'package.json'))('playwright-core'));
} catch (e) {
  console.log('first page: skipped (no playwright-core)');
}
if (chromium) {
  const http = await import('node:http');
  const doc = files[0];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1);
    const file = name === 'doc.ofd' ? doc : path.join(site, path.normalize(name));
    fs.readFile(file, (e, data) => {
      res.writeHead(e ? 404 : 200, name.endsWith('.wasm') ? { 'content-type': 'application/wasm' }
        : name.endsWith('.js') ? { 'content-type': 'text/javascript' } : {});
      res.end(e ? undefined : data);
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update'] });
  const page = await browser.newPage();
  const t = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?file=/doc.ofd&dpi=96`);
  await page.waitForSelector('canvas[data-page="1"]', { timeout: 120000 });
  console.log(`first page in the viewer (${path.relative(root, doc)}, 96 dpi): ${Date.now() - t} ms`);
  const memory = await page.evaluate(async () => {
    const { defaultVarnel } = await import('./varnel.js');
    return defaultVarnel().memory();
  });
  console.log(`worker peak memory after it: ${(memory / 1048576).toFixed(1)} MiB`);
  await browser.close();
  server.close();
}
