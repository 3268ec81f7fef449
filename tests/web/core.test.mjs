// The module's calls in node, without a browser: the same WebAssembly build
// the page runs, against the native CLI.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, it, before } from 'node:test';

import {
  differingPixels, documents, native, nativePage, nativeSeal, nativeVerify, root, site, withoutFile,
} from './support.mjs';

// This emscripten's ES module reaches node's require and __dirname as globals.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = site;

let core;
before(async () => {
  const { default: createVarnel } = await import(path.join(site, 'varnel_wasm.js'));
  const { loadCore } = await import(path.join(site, 'varnel-core.js'));
  const fonts = path.join(site, 'fonts');
  core = await loadCore({
    createModule: createVarnel,
    moduleArgs: { wasmBinary: fs.readFileSync(path.join(site, 'varnel_wasm.wasm')) },
    faces: fs.readFileSync(path.join(fonts, 'faces.txt'), 'utf8'),
    fetchFont: (name) => fs.readFileSync(path.join(fonts, name)),
  });
});

describe('documents against the native CLI', () => {
  for (const file of documents()) {
    it(path.relative(root, file), () => {
      const bytes = fs.readFileSync(file);
      const doc = core.open(bytes, path.basename(file));
      try {
        assert.deepEqual(withoutFile(doc.verify()), withoutFile(nativeVerify(file)));
        const text = JSON.parse(native(['text', '%f', '--json'], file).stdout.toString() || '{}');
        for (const [i, page] of (text.pages || []).entries()) {
          assert.deepEqual(doc.text(i), page, `text of page ${i + 1}`);
        }
        for (let i = 0; i < doc.pageCount; ++i) {
          const mine = doc.renderPage(i, { dpi: 48, verify: true });
          const theirs = nativePage(file, i, 48);
          if (theirs.error) continue;
          assert.equal(differingPixels(mine, theirs), 0, `page ${i + 1}`);
        }
      } finally {
        doc.close();
      }
    });
  }
});

describe('refusals', () => {
  const hostile = path.join(root, 'tests/fixtures/hostile');
  const refused = ['tests/fixtures/ofd/not-a-zip.ofd', 'tests/fixtures/ofd/bomb.ofd',
                   'tests/fixtures/hostile/declared-4.5gib.ofd', 'tests/fixtures/hostile/deep-nesting.ofd'];
  for (const name of refused) {
    it(`${name} is refused with the native line`, () => {
      const file = path.join(root, name);
      const line = native(['page', '%f', '-o', '/tmp/varnel-web-refused.png'], file).stderr.trim();
      let message = null;
      try {
        const doc = core.open(fs.readFileSync(file), path.basename(file));
        try {
          doc.renderPage(0, { dpi: 48 });
        } finally {
          doc.close();
        }
      } catch (e) {
        message = e.message;
      }
      if (message === null) {
        assert.doesNotMatch(line, /^varnel page: /, 'native refuses what the module takes');
      } else {
        assert.equal(`varnel page: ${message}`, line);
      }
    });
  }
  it('keeps working after a refusal', () => {
    assert.throws(() => core.open(new Uint8Array([1, 2, 3]), 'x.ofd'));
    const doc = core.open(fs.readFileSync(path.join(root, 'examples/document.ofd')), 'document.ofd');
    assert.ok(doc.pageCount > 0);
    doc.close();
  });
  void hostile;
});

// Every hostile fixture: refused with the native line, or drawn as natively
// with the same lines of what was left out.
describe('hostile fixtures against the native CLI', () => {
  const dir = path.join(root, 'tests/fixtures/hostile');
  for (const name of fs.readdirSync(dir).filter((n) => n.endsWith('.ofd')).sort()) {
    it(name, () => {
      const file = path.join(dir, name);
      const run = native(['page', '%f', '--dpi', '48', '--verify', '-o', '/tmp/varnel-web-hostile.png'], file);
      const lines = run.stderr.split('\n').filter(Boolean).map((l) => l.replace(/^varnel page: /, ''));
      let doc;
      try {
        doc = core.open(fs.readFileSync(file), name);
      } catch (e) {
        assert.notEqual(run.status, 0);
        assert.deepEqual([e.message], lines);
        return;
      }
      try {
        let page;
        try {
          page = doc.renderPage(0, { dpi: 48, verify: true });
        } catch (e) {
          assert.notEqual(run.status, 0);
          assert.equal(e.message, lines[lines.length - 1]);
          return;
        }
        assert.equal(run.status, 0, run.stderr);
        // The CLI names the document's own lines as such.
        const left = [...doc.warnings.map((w) => `document: ${w}`), ...page.warnings];
        assert.deepEqual(left.sort(), [...lines].sort());
        assert.equal(differingPixels(page, nativePage(file, 0, 48)), 0);
      } finally {
        doc.close();
      }
    });
  }
});

describe('closing', () => {
  it('a closed document refuses calls', () => {
    const doc = core.open(fs.readFileSync(path.join(root, 'examples/document.ofd')), 'd.ofd');
    doc.close();
    assert.throws(() => doc.renderPage(0), /closed/);
    doc.close();
  });
  it('opening and closing again does not grow the memory', () => {
    const bytes = fs.readFileSync(path.join(root, 'examples/document.ofd'));
    const cycle = () => {
      const doc = core.open(bytes, 'd.ofd');
      doc.renderPage(0, { dpi: 96 });
      doc.verify();
      doc.close();
    };
    for (let i = 0; i < 3; ++i) cycle();
    const before = core.module.HEAPU8.length;
    for (let i = 0; i < 20; ++i) cycle();
    assert.equal(core.module.HEAPU8.length, before);
  });
});

describe('seal pictures', () => {
  const seal = path.join(root, 'examples/seal.png');
  const cases = [
    { options: {}, args: [] },
    { options: { gray: true }, args: ['--gray'] },
    { options: { crossOut: true, blur: 3 }, args: ['--cross-out', '--blur', '3'] },
    // Stamp text in the substitute fonts the module fetches on first use.
    { options: { text: '合同专用章' }, args: ['--text', '合同专用章'] },
    { options: { text: '合同专用章', layout: 'round', fontSize: 40, font: '黑体', bold: true },
      args: ['--text', '合同专用章', '--layout', 'round', '--font-size', '40', '--font', '黑体', '--bold'] },
    { options: { text: 'Seal', halign: 'left', valign: 'top', angle: 15, color: 0xff0000ff, widthPercent: 50 },
      args: ['--text', 'Seal', '--halign', 'left', '--valign', 'top', '--angle', '15', '--color', '#FF0000FF',
             '--width-percent', '50'] },
  ];
  for (const { options, args } of cases) {
    it(JSON.stringify(options), () => {
      const mine = core.sealPicture(fs.readFileSync(seal), options);
      assert.equal(differingPixels(mine, nativeSeal(seal, args)), 0);
    });
  }
  it('unknown seal data is refused', () => {
    assert.throws(() => core.sealPicture(new Uint8Array([0, 1, 2, 3]), {}));
  });
});
