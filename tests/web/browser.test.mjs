// The viewer page in headless Chromium (Debian's, driven by playwright-core):
// every document opened through ?file=URL&dpi=N, each page's canvas against
// native `varnel page --verify`, each signature's state against `verify
// --json`, hostile packages refused with the native line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { differingPixels, documents, native, nativePage, nativeVerify, root, site } from './support.mjs';

const nodeCache = process.env.VARNEL_NODE_CACHE || path.join(os.homedir(), '.cache/varnel-node');
const { chromium } = createRequire(path.join(nodeCache, 'package.json'))('playwright-core');
const executable = process.env.CHROMIUM || '/usr/bin/chromium';
const dpi = 48;

// The site at /, the documents at /docs/N/NAME: served on the loopback only.
const served = [];
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                  '.wasm': 'application/wasm', '.txt': 'text/plain' };
  const server = http.createServer((req, res) => {
    const { pathname } = new URL(req.url, 'http://127.0.0.1');
    const doc = /^\/docs\/(\d+)\//.exec(pathname);
    let file = doc ? served[Number(doc[1])] : path.join(site, path.normalize(decodeURIComponent(pathname)));
    if (!file || (!doc && !file.startsWith(site + path.sep))) file = null;
    fs.readFile(file || '', (error, data) => {
      if (error) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, base;
before(async () => {
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: executable,
    // Chromium's sandbox stays on, except for root, under which it cannot start.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  await browser?.close();
  server?.close();
});

function urlOf(file) {
  served.push(file);
  return `/docs/${served.length - 1}/${encodeURIComponent(path.basename(file))}`;
}

async function openInPage(file) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}/index.html?file=${encodeURIComponent(urlOf(file))}&dpi=${dpi}`);
  await page.waitForSelector('body[data-state=ready], body[data-state=error]', { timeout: 120000 });
  return { page, errors };
}

async function canvasPixels(page, number) {
  const holder = page.locator('.page').nth(number - 1);
  await holder.scrollIntoViewIfNeeded();
  await page.waitForSelector(`.page[data-drawn="1"] canvas[data-page="${number}"]`, { timeout: 120000 });
  const { width, height, data } = await page.evaluate((n) => {
    const canvas = document.querySelector(`canvas[data-page="${n}"]`);
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: image.width, height: image.height, data: Array.from(image.data) };
  }, number);
  return { width, height, data: Uint8Array.from(data) };
}

describe('documents in the viewer', () => {
  for (const file of documents()) {
    it(path.relative(root, file), async () => {
      const { page, errors } = await openInPage(file);
      try {
        assert.equal(await page.getAttribute('body', 'data-state'), 'ready',
                     await page.textContent('#error'));
        const expected = nativeVerify(file).signatures;
        const rows = await page.$$eval('#signature-list li[data-signature-id]', (items) =>
          items.map((li) => ({ id: li.dataset.signatureId, state: li.dataset.state, title: li.title })));
        assert.deepEqual(rows.map((r) => [r.id, r.state]), expected.map((s) => [s.id, s.state]));
        assert.deepEqual(rows.map((r) => r.title), expected.map((s) => s.reason || s.state));
        const pages = await page.locator('.page').count();
        for (let n = 1; n <= pages; ++n) {
          const theirs = nativePage(file, n - 1, dpi);
          if (theirs.error) continue;
          const mine = await canvasPixels(page, n);
          assert.equal(differingPixels(mine, theirs), 0, `page ${n}`);
        }
        // Every seal on the drawn pages carries its signature's state.
        const overlays = await page.$$eval('.seal[data-signature-id]', (items) =>
          items.map((o) => [o.dataset.signatureId, o.dataset.state]));
        const states = new Map(expected.map((s) => [s.id, s.state]));
        for (const [id, state] of overlays) assert.equal(state, states.get(id), id);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('zoom', () => {
  it('draws the pages again at the chosen dpi', async () => {
    const file = path.join(root, 'examples/document.ofd');
    const { page } = await openInPage(file);
    try {
      await page.selectOption('#zoom', '72');
      await page.waitForSelector('canvas[data-page="1"][data-dpi="72"]', { timeout: 120000 });
      const mine = await canvasPixels(page, 1);
      assert.equal(differingPixels(mine, nativePage(file, 0, 72)), 0);
    } finally {
      await page.close();
    }
  });
});

describe('printing', () => {
  it('prints every page at 300 dpi, at its size in millimetres', async () => {
    const file = path.join(root, 'examples/document.ofd');
    const { page } = await openInPage(file);
    try {
      await page.evaluate(() => { window.print = () => { document.body.dataset.printed = '1'; }; });
      await page.click('#print');
      await page.waitForSelector('body[data-printed="1"]', { timeout: 120000 });
      const sizes = await page.$$eval('#print-pages img', (items) => Promise.all(items.map((img) =>
        new Promise((resolve) => {
          const done = () => resolve([img.naturalWidth, img.naturalHeight, img.style.width]);
          if (img.complete) done(); else img.onload = done;
        }))));
      const pages = await page.locator('.page').count();
      assert.equal(sizes.length, pages);
      const theirs = nativePage(file, 0, 300);
      assert.deepEqual(sizes[0].slice(0, 2), [theirs.width, theirs.height]);
      assert.match(sizes[0][2], /mm$/);
    } finally {
      await page.close();
    }
  });
});

describe('pages at the work limits', () => {
  for (const name of ['composite-page-fills.ofd', 'composite-tiny-paths.ofd', 'huge-seal-picture.ofd']) {
    it(`${name} is drawn as natively, and the page answers meanwhile`, async () => {
      const file = path.join(root, 'tests/fixtures/hostile', name);
      const { page, errors } = await openInPage(file);
      try {
        assert.equal(await page.getAttribute('body', 'data-state'), 'ready');
        // The library runs in the worker: the page's own thread stays free.
        assert.equal(await page.evaluate(() => 1 + 1), 2);
        const mine = await canvasPixels(page, 1);
        assert.equal(differingPixels(mine, nativePage(file, 0, dpi)), 0);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('hostile packages', () => {
  for (const name of ['tests/fixtures/ofd/not-a-zip.ofd', 'tests/fixtures/ofd/bomb.ofd',
                      'tests/fixtures/hostile/declared-4.5gib.ofd']) {
    it(`${name} is refused with the native line, and the page stays usable`, async () => {
      const file = path.join(root, name);
      const line = native(['page', '%f', '-o', '/tmp/varnel-web-refused.png'], file).stderr.trim();
      const { page } = await openInPage(file);
      try {
        assert.equal(await page.getAttribute('body', 'data-state'), 'error');
        assert.equal(`varnel page: ${await page.getAttribute('#error', 'data-error')}`, line);
        // A good document opens in the same page afterwards.
        await page.setInputFiles('#file', path.join(root, 'examples/document.ofd'));
        await page.waitForSelector('body[data-state=ready]', { timeout: 120000 });
        await page.locator('.page').first().scrollIntoViewIfNeeded();
        await page.waitForSelector('canvas[data-page="1"]', { timeout: 120000 });
      } finally {
        await page.close();
      }
    });
  }
});
