// The viewer page: a document opened from the picker, a drop or
// ?file=URL&dpi=N; pages drawn as they scroll into view, each a
// <canvas data-page="N"> (N from 1) at the zoom's dpi, each seal's state on
// an overlay and in the signatures panel (data-signature-id, data-state).
import { defaultVarnel } from './varnel.js';

const varnel = defaultVarnel();
const $ = (id) => document.getElementById(id);
const pagesBox = $('pages');
const list = $('signature-list');
const zoom = $('zoom');
let current = null; // { doc, dpi, observer, reports }
let generation = 0;

function setState(state) {
  document.body.dataset.state = state;
}

function showError(message) {
  $('error').textContent = message;
  $('error').dataset.error = message;
}

function px(mm, dpi) {
  return (mm / 25.4) * dpi;
}

function selectSignature(id) {
  for (const el of document.querySelectorAll('.selected')) el.classList.remove('selected');
  for (const el of document.querySelectorAll(`[data-signature-id="${CSS.escape(id)}"]`)) {
    el.classList.add('selected');
  }
}

function signatureRow(report) {
  const li = document.createElement('li');
  li.dataset.signatureId = report.id;
  li.dataset.state = report.state;
  const title = document.createElement('div');
  title.textContent = `${report.id}: ${report.state}` + (report.seal ? ` (${report.seal.name})` : '');
  li.append(title);
  const facts = [];
  if (report.reason) facts.push(report.reason);
  if (report.signer) facts.push('signer: ' + report.signer.subject);
  if (report.signedAt) facts.push('signed at ' + report.signedAt);
  for (const fact of facts) {
    const div = document.createElement('div');
    div.className = 'reason';
    div.textContent = fact;
    li.append(div);
  }
  li.title = report.reason || report.state;
  li.addEventListener('click', () => selectSignature(report.id));
  return li;
}

async function drawPage(holder, index, state) {
  const { doc, dpi } = state;
  const image = await doc.renderPage(index, { dpi, verify: true });
  if (state.generation !== generation) return;
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.dataset.page = String(index + 1);
  canvas.dataset.dpi = String(dpi);
  canvas.getContext('2d').putImageData(image, 0, 0);
  holder.style.width = image.width + 'px';
  holder.style.height = image.height + 'px';
  holder.prepend(canvas);
  for (const seal of await doc.seals(index)) {
    if (state.generation !== generation) return;
    const overlay = document.createElement('div');
    overlay.className = 'seal';
    Object.assign(overlay.style, {
      left: px(seal.x, dpi) + 'px',
      top: px(seal.y, dpi) + 'px',
      width: px(seal.width, dpi) + 'px',
      height: px(seal.height, dpi) + 'px',
    });
    const badge = document.createElement('span');
    badge.className = 'badge';
    if (seal.signatureId !== null) {
      overlay.dataset.signatureId = seal.signatureId;
      overlay.dataset.state = seal.state;
      overlay.title = seal.reason ? `${seal.state}: ${seal.reason}` : seal.state;
      badge.textContent = overlay.title;
      overlay.addEventListener('click', () => selectSignature(seal.signatureId));
    } else {
      overlay.title = 'a seal that no signature lists';
      badge.textContent = overlay.title;
    }
    overlay.append(badge);
    holder.append(overlay);
  }
  holder.dataset.drawn = '1';
}

function layOut(state) {
  pagesBox.replaceChildren();
  state.observer?.disconnect();
  const observer = new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        const holder = entry.target;
        observer.unobserve(holder);
        drawPage(holder, Number(holder.dataset.index), state).catch((e) => {
          holder.dataset.error = e.message;
          holder.textContent = e.message;
        });
      }
    },
    { rootMargin: '300px' },
  );
  state.observer = observer;
  state.doc.pages.forEach((page, index) => {
    const holder = document.createElement('div');
    holder.className = 'page';
    holder.dataset.index = String(index);
    holder.style.width = Math.round(px(page.widthMm, state.dpi)) + 'px';
    holder.style.height = Math.round(px(page.heightMm, state.dpi)) + 'px';
    pagesBox.append(holder);
    observer.observe(holder);
  });
}

async function openBytes(bytes, name, dpi) {
  const mine = ++generation;
  setState('loading');
  showError('');
  delete $('error').dataset.error;
  let doc;
  try {
    doc = await varnel.open(bytes, name);
  } catch (e) {
    if (mine !== generation) return;
    showError(e.message);
    setState(current ? 'ready' : 'error');
    if (current) current.generation = generation;
    return;
  }
  if (mine !== generation) return void doc.close();
  if (current) {
    current.observer?.disconnect();
    current.doc.close();
  }
  current = { doc, dpi, generation: mine, observer: null };
  $('name').textContent = name;
  $('print').disabled = false;
  const verification = await doc.verify();
  list.replaceChildren(...verification.signatures.map(signatureRow));
  if (verification.signatures.length === 0) list.textContent = 'no signatures';
  layOut(current);
  setState('ready');
}

function setZoom(dpi) {
  if (![...zoom.options].some((o) => Number(o.value) === dpi)) {
    zoom.append(new Option(`${dpi} dpi`, String(dpi)));
  }
  zoom.value = String(dpi);
}

zoom.addEventListener('change', () => {
  if (!current) return;
  current.dpi = Number(zoom.value);
  current.generation = ++generation;
  layOut(current);
});

$('file').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (file) await openBytes(await file.arrayBuffer(), file.name, Number(zoom.value));
  event.target.value = '';
});

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const file = event.dataTransfer.files[0];
  if (file) await openBytes(await file.arrayBuffer(), file.name, Number(zoom.value));
});

// Printing: every page at 300 dpi, placed at its size in millimetres.
$('print').addEventListener('click', async () => {
  if (!current) return;
  const box = $('print-pages');
  box.replaceChildren();
  for (let i = 0; i < current.doc.pageCount; ++i) {
    const image = await current.doc.renderPage(i, { dpi: 300, verify: true });
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.getContext('2d').putImageData(image, 0, 0);
    const img = document.createElement('img');
    img.src = canvas.toDataURL('image/png');
    img.style.width = current.doc.pages[i].widthMm + 'mm';
    img.style.height = current.doc.pages[i].heightMm + 'mm';
    box.append(img);
  }
  window.print();
});

// ?file=URL&dpi=N. The URL is fetched as the browser allows (same origin,
// or a server that permits it by CORS); nothing here widens that.
const params = new URLSearchParams(location.search);
const dpiParam = Number(params.get('dpi'));
if (Number.isInteger(dpiParam) && dpiParam >= 1 && dpiParam <= 2400) setZoom(dpiParam);
const fileParam = params.get('file');
if (fileParam) {
  (async () => {
    let url;
    try {
      url = new URL(fileParam, location.href);
      const response = await fetch(url, { credentials: 'same-origin' });
      if (!response.ok) throw new Error(`${fileParam}: HTTP ${response.status}`);
      const name = decodeURIComponent(url.pathname.split('/').pop() || 'document.ofd');
      await openBytes(await response.arrayBuffer(), name, Number(zoom.value));
    } catch (e) {
      showError(e.message);
      setState('error');
    }
  })();
}
