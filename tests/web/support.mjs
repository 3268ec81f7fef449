// What the web tests share: the built site, the native CLI beside it, a
// PNG reader for the CLI's pictures, and the documents to open.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(url.fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.VARNEL_SITE || path.join(root, 'build-wasm/site');
export const cli = process.env.VARNEL_CLI || path.join(root, 'build/bin/varnel');
export const samples = path.resolve(root, '../shared/samples/documents');

// The documents every test opens: the public samples when present, and the
// committed fixtures that draw something.
export function documents() {
  const list = [];
  if (fs.existsSync(samples)) {
    for (const name of fs.readdirSync(samples).sort()) {
      if (name.endsWith('.ofd')) list.push(path.join(samples, name));
    }
  }
  for (const name of ['examples/document.ofd', 'tests/fixtures/ofd/features.ofd',
                      'tests/fixtures/ofd/a4-page.ofd']) {
    if (fs.existsSync(path.join(root, name))) list.push(path.join(root, name));
  }
  for (const dir of ['tests/fixtures/sign']) {
    const full = path.join(root, dir);
    if (!fs.existsSync(full)) continue;
    for (const name of fs.readdirSync(full).sort()) {
      if (name.endsWith('.ofd')) list.push(path.join(full, name));
    }
  }
  return list;
}

// The native CLI run in the document's folder on its bare name, so that
// its messages name the file as the page does.
export function native(args, file) {
  const result = spawnSync(cli, args.map((a) => (a === '%f' ? path.basename(file) : a)), {
    cwd: path.dirname(file),
    maxBuffer: 1 << 30,
  });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr.toString() };
}

export function nativeVerify(file) {
  return JSON.parse(native(['verify', '%f', '--json'], file).stdout.toString());
}

// Page `index` (from 0) as `varnel page --verify` draws it: RGBA rows.
export function nativePage(file, index, dpi) {
  const out = path.join(fs.mkdtempSync('/tmp/varnel-web-'), 'page.png');
  const result = native(['page', '%f', '--page', String(index + 1), '--dpi', String(dpi),
                         '--verify', '-o', out], file);
  if (result.status !== 0 && !fs.existsSync(out)) return { error: result.stderr.trim() };
  const png = readPng(fs.readFileSync(out));
  fs.rmSync(path.dirname(out), { recursive: true });
  return png;
}

export function nativeSeal(file, args) {
  const out = path.join(fs.mkdtempSync('/tmp/varnel-web-'), 'seal.png');
  execFileSync(cli, ['seal', file, '-o', out, ...args]);
  const png = readPng(fs.readFileSync(out));
  fs.rmSync(path.dirname(out), { recursive: true });
  return png;
}

// 8-bit RGB or RGBA, not interlaced: what the CLI writes.
export function readPng(bytes) {
  let pos = 8;
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      colorType = data[9];
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colorType];
  if (!channels) throw new Error('unsupported PNG colour type ' + colorType);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? cur[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = cur[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    prev = cur;
  }
  return { width, height, data: out };
}

// Pixels that differ at all, between two RGBA pictures of one size.
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] ||
        a.data[i + 2] !== b.data[i + 2] || a.data[i + 3] !== b.data[i + 3]) {
      ++count;
    }
  }
  return count;
}

// The page's verify() against `verify --json`: every field but `file`.
export function withoutFile(verification) {
  const { file, ...rest } = verification;
  return rest;
}
