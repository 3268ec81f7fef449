// Time to the first page drawn in headless Chromium through the viewer,
// and the worker's memory after it. Usage: node first_page.mjs DOC.ofd
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { root, site } from '../../tests/web/support.mjs';

const doc = process.argv[2];
const nodeCache = process.env.VARNEL_NODE_CACHE || path.join(os.homedir(), '.cache/varnel-node');
let chromium;
try {
  ({ chromium } = createRequire(path.join(nodeCache, 'package.json'))('playwright-core'));
} catch (e) {
  console.log('first page: skipped (no playwright-core)');
  process.exit(0);
}
const types = { '.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname).slice(1);
  const file = name === 'doc.ofd' ? doc : path.join(site, path.normalize(name));
  fs.readFile(file, (e, data) => {
    res.writeHead(e ? 404 : 200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(e ? undefined : data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update'],
});
const page = await browser.newPage();
const start = Date.now();
await page.goto(`http://127.0.0.1:${server.address().port}/index.html?file=/doc.ofd&dpi=96`);
await page.waitForSelector('canvas[data-page="1"]', { timeout: 120000 });
console.log(`first page in the viewer (${path.relative(root, doc)}, 96 dpi, cold): ${Date.now() - start} ms`);
const memory = await page.evaluate(async () => {
  const { defaultVarnel } = await import('./varnel.js');
  return defaultVarnel().memory();
});
console.log(`worker memory after it (its peak): ${(memory / 1048576).toFixed(1)} MiB`);
await browser.close();
server.close();
