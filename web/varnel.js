// varnel in the browser: the library runs in a Web Worker (varnel-worker.js
// beside this file); every call returns a promise. See varnel.d.ts.

export class VarnelError extends Error {
  constructor(message) {
    super(message);
    this.name = 'VarnelError';
  }
}

function toImage({ width, height, buffer }) {
  return new ImageData(new Uint8ClampedArray(buffer), width, height);
}

function bytesOf(data) {
  if (data instanceof ArrayBuffer) return data.slice(0);
  if (ArrayBuffer.isView(data)) return data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength);
  throw new TypeError('bytes must be an ArrayBuffer or a typed array');
}

export class Varnel {
  // workerUrl: where varnel-worker.js is (default: beside this module).
  constructor({ workerUrl } = {}) {
    this.worker = new Worker(workerUrl || new URL('./varnel-worker.js', import.meta.url), {
      type: 'module',
    });
    this.pending = new Map();
    this.next = 0;
    this.worker.onmessage = ({ data }) => {
      const call = this.pending.get(data.id);
      if (!call) return;
      this.pending.delete(data.id);
      if ('error' in data) call.reject(new VarnelError(data.error));
      else call.resolve(data.result);
    };
    this.worker.onerror = (event) => {
      const error = new VarnelError(event.message || 'the worker failed');
      for (const call of this.pending.values()) call.reject(error);
      this.pending.clear();
    };
  }

  call(method, args = [], transfer = []) {
    const id = ++this.next;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, method, args }, transfer);
    });
  }

  async open(bytes, name = 'document.ofd') {
    const buffer = bytesOf(bytes);
    const opened = await this.call('open', [buffer, name], [buffer]);
    return new VarnelDocument(this, opened, name);
  }

  async sealPicture(bytes, options = {}) {
    const buffer = bytesOf(bytes);
    return toImage(await this.call('sealPicture', [buffer, options], [buffer]));
  }

  // The worker's memory in bytes (its WebAssembly heap).
  async memory() {
    return (await this.call('memory')).bytes;
  }

  terminate() {
    this.worker.terminate();
  }
}

export class VarnelDocument {
  constructor(varnel, opened, name) {
    this.varnel = varnel;
    this.id = opened.id;
    this.name = name;
    this.pages = opened.pages;
    this.warnings = opened.warnings;
  }

  get pageCount() {
    return this.pages.length;
  }

  async renderPage(index, options = {}) {
    return toImage(await this.varnel.call('renderPage', [this.id, index, options]));
  }

  async renderPageBitmap(index, options = {}) {
    return createImageBitmap(await this.renderPage(index, options));
  }

  seals(index) {
    return this.varnel.call('seals', [this.id, index]);
  }

  text(index) {
    return this.varnel.call('text', [this.id, index]);
  }

  verify() {
    return this.varnel.call('verify', [this.id]);
  }

  close() {
    return this.varnel.call('close', [this.id]);
  }
}

let shared = null;
// The one worker of the page, started on first use.
export function defaultVarnel() {
  if (!shared) shared = new Varnel();
  return shared;
}

export function open(bytes, name) {
  return defaultVarnel().open(bytes, name);
}

export function sealPicture(bytes, options) {
  return defaultVarnel().sealPicture(bytes, options);
}
