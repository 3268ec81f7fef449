// The worker that runs the library: one Core, the documents it opened, and
// a message per call ({id, method, args} -> {id, result} | {id, error}).
import createVarnel from './varnel_wasm.js';
import { loadCore } from './varnel-core.js';

const base = new URL('./', import.meta.url);

// Fonts load on first use, synchronously, as the library asks for them in
// the middle of a draw: a worker may make such requests.
function fetchFont(name) {
  const request = new XMLHttpRequest();
  request.open('GET', new URL('fonts/' + name, base).href, false);
  request.responseType = 'arraybuffer';
  request.send();
  return request.status === 200 ? new Uint8Array(request.response) : null;
}

const ready = (async () => {
  let faces = '';
  try {
    const response = await fetch(new URL('fonts/faces.txt', base));
    if (response.ok) faces = await response.text();
  } catch (e) {
    faces = '';
  }
  return loadCore({
    createModule: createVarnel,
    moduleArgs: { locateFile: (file) => new URL(file, base).href },
    faces,
    fetchFont,
  });
})();

const documents = new Map();
let nextId = 0;

function imageOf(p) {
  return { width: p.width, height: p.height, buffer: p.data.buffer, warnings: p.warnings };
}

const calls = {
  open(core, [bytes, name]) {
    const doc = core.open(new Uint8Array(bytes), name);
    const id = ++nextId;
    documents.set(id, doc);
    return { id, pages: doc.pages, warnings: doc.warnings };
  },
  close(core, [id]) {
    const doc = documents.get(id);
    if (doc) doc.close();
    documents.delete(id);
    return null;
  },
  renderPage(core, [id, index, options]) {
    return imageOf(documentOf(id).renderPage(index, options));
  },
  seals(core, [id, index]) {
    return documentOf(id).seals(index);
  },
  text(core, [id, index]) {
    return documentOf(id).text(index);
  },
  verify(core, [id]) {
    return documentOf(id).verify();
  },
  sealPicture(core, [bytes, options]) {
    return imageOf(core.sealPicture(new Uint8Array(bytes), options));
  },
  memory(core) {
    return { bytes: core.module.HEAPU8.length };
  },
};

function documentOf(id) {
  const doc = documents.get(id);
  if (!doc) throw new Error('the document is closed');
  return doc;
}

self.onmessage = async (event) => {
  const { id, method, args } = event.data;
  try {
    const core = await ready;
    if (!Object.prototype.hasOwnProperty.call(calls, method)) throw new Error('no call ' + method);
    const result = calls[method](core, args || []);
    const transfer = result && result.buffer instanceof ArrayBuffer ? [result.buffer] : [];
    self.postMessage({ id, result }, transfer);
  } catch (e) {
    self.postMessage({ id, error: String(e && e.message ? e.message : e) });
  }
};
