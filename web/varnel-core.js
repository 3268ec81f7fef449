// The library's calls over its WebAssembly build, synchronous, for one
// thread: the worker (varnel-worker.js) runs them in the browser, node
// runs them as they are. Failures throw a VarnelError whose message is
// the library's one line.

export class VarnelError extends Error {
  constructor(message) {
    super(message);
    this.name = 'VarnelError';
  }
}

function check(result) {
  if (!result.ok) throw new VarnelError(result.error);
  return result;
}

// The picture of a call, copied out of the module's memory (which the
// next call reuses or grows).
function picture(result) {
  return {
    width: result.width,
    height: result.height,
    data: new Uint8ClampedArray(result.pixels),
    warnings: result.warnings ? [...result.warnings] : [],
  };
}

// options.createModule: the factory of varnel_wasm.js; options.moduleArgs:
// what it is given (wasmBinary, locateFile); options.faces: the text of
// fonts/faces.txt; options.fetchFont(name): the bytes of one font file
// (Uint8Array) or null, synchronously, on first use.
export async function loadCore(options) {
  const module = await options.createModule({ ...(options.moduleArgs || {}) });
  module.FS.mkdirTree('/fonts');
  module.FS.writeFile('/fonts/faces.txt', options.faces || '');
  module.varnelFetchFont = (name) => {
    if (!/^[A-Za-z0-9._-]+$/.test(name) || name.startsWith('.')) return 0;
    let bytes = null;
    try {
      bytes = options.fetchFont ? options.fetchFont(name) : null;
    } catch (e) {
      bytes = null;
    }
    if (!bytes) return 0;
    module.FS.writeFile('/fonts/' + name, bytes);
    return 1;
  };
  return new Core(module);
}

export class Core {
  constructor(module) {
    this.module = module;
  }

  // bytes: Uint8Array of an OFD package; name: what messages call it.
  open(bytes, name = '<bytes>') {
    const result = check(this.module.open(bytes, name));
    return new CoreDocument(this.module, result, name);
  }

  sealPicture(bytes, options = {}) {
    return picture(check(this.module.sealPicture(bytes, options)));
  }
}

export class CoreDocument {
  constructor(module, opened, name) {
    this.module = module;
    this.handle = opened.handle;
    this.name = name;
    this.pages = [...opened.pages].map((p) => ({ widthMm: p.widthMm, heightMm: p.heightMm }));
    this.warnings = [...opened.warnings];
  }

  get pageCount() {
    return this.pages.length;
  }

  #live() {
    if (!this.handle) throw new VarnelError('the document is closed');
  }

  // index from 0; options: dpi (default 96), seals (default true), verify
  // (cross out the seals whose signature is not valid).
  renderPage(index, options = {}) {
    this.#live();
    return picture(check(this.module.renderPage(this.handle, index, options)));
  }

  // Each seal annotation of page `index`: its box in page millimetres and
  // the signature its picture comes from (signatureId null when none).
  seals(index) {
    this.#live();
    const result = check(this.module.pageSeals(this.handle, index));
    return [...result.seals].map((s) => ({ ...s }));
  }

  // Page `index`'s text as it reads, with boxes in page millimetres: what
  // `varnel text --json` prints for the page.
  text(index) {
    this.#live();
    return JSON.parse(check(this.module.pageText(this.handle, index)).json);
  }

  // What `varnel verify --json` prints, `file` being the document's name.
  verify() {
    this.#live();
    return JSON.parse(check(this.module.verify(this.handle)).json);
  }

  // Releases the document's memory in the module.
  close() {
    if (this.handle) this.module.close(this.handle);
    this.handle = 0;
  }
}
