// The page: the user's files in, the disc at a glance (a contact sheet that fills as the
// workers decode), one picture at full size, the converter's options, and the save, as
// pcd2bmp would write the same files. Every decode and conversion runs in the workers
// (pool.js); this thread only draws.
import { Pool } from './pool.js';
import { classify, entriesOfDrop, entriesOfInput } from './intake.js';
import { saveFiles } from './save.js';

const $ = (id) => document.getElementById(id);
const THUMBNAIL = [192, 128];
const LEVELS = { base16: 0, base4: 1, base: 2, '4base': 3, '16base': 4 };
const HIGHLIGHTS = { keep: 0, clip: 1, full: 2 };
const SPACES = { srgb: 0, 'adobe-rgb': 1, prophoto: 2, linear: 3 };
const WHITES = { d65: 0, d50: 1 };
const MEDIA = ['colour negative', 'colour reversal', 'colour hard copy', 'thermal hard copy',
  'black-and-white negative', 'black-and-white reversal', 'black-and-white hard copy', 'internegative', 'synthetic'];
const LEVEL_NAMES = ['Base/16', 'Base/4', 'Base', '4Base', '16Base'];

// Each worker holds its own module instance, about 25 MB of WebAssembly memory once it has
// converted a 16Base picture, and the browser's own memory beside it: the workers are as
// many as the cores, but no more than four, which keep the tab's memory within reason.
const MEMORY_BUDGET_WORKERS = 4;
const workers = Math.max(1, Math.min(navigator.hardwareConcurrency || 2, MEMORY_BUDGET_WORKERS));

const state = { pool: null, entries: [], sources: [], busy: null, viewing: null, generation: 0 };

// ---- status, progress and cancel
function say(text, fraction = null) {
  $('status-text').textContent = text;
  const bar = $('status-progress');
  bar.hidden = fraction === null;
  if (fraction !== null) bar.value = fraction;
}

// A long step: progress shown, cancel offered, one at a time.
async function longStep(name, work) {
  if (state.busy) state.pool.cancel();
  const step = { name, cancelled: false };
  state.busy = step;
  $('cancel').hidden = false;
  try {
    return await work(step);
  } finally {
    if (state.busy === step) {
      state.busy = null;
      $('cancel').hidden = true;
    }
  }
}

$('cancel').addEventListener('click', () => {
  if (!state.busy) return;
  state.busy.cancelled = true;
  state.pool.cancel();
  say(`${state.busy.name}: cancelled`);
});

// ---- options
function options() {
  const form = $('options').elements;
  return {
    highlights: form.highlights.value, colour: form.colour.value, white: form.white.value,
    exposure: Number(form.exposure.value) || 0, resolution: form.resolution.value, format: form.format.value,
    quality: Math.round(Number(form.quality.value)) || 95, depth: form.depth.value,
  };
}

// The library's settings for a preview of the options.
function settings(chosen = options()) {
  return { highlights: HIGHLIGHTS[chosen.highlights], space: SPACES[chosen.colour], white: WHITES[chosen.white],
    exposure: Math.max(-3, Math.min(3, chosen.exposure)) };
}

// The converter's options, as pcd2bmp is given them.
function converterOptions(chosen = options()) {
  const args = ['-f', chosen.format, '--highlights', chosen.highlights, '--colour', chosen.colour, '--white', chosen.white,
    '--exposure', String(chosen.exposure), '--resolution', chosen.resolution, '--depth', chosen.depth];
  if (chosen.format === 'jpeg') args.push('--quality', String(chosen.quality));
  return args;
}

// ---- sources
function sourceKey(source) { return `${state.generation}:${source.kind}:${source.path}`; }

function message(parent, text, warning = false) {
  const line = document.createElement('div');
  line.className = warning ? 'message warning' : 'message';
  line.textContent = text;
  parent.append(line);
  return line;
}

function sectionFor(source) {
  const section = document.createElement('section');
  section.className = 'source';
  const heading = document.createElement('h2');
  heading.textContent = source.title;
  const info = document.createElement('pre');
  info.className = 'info';
  info.hidden = true;
  const notes = document.createElement('div');
  const sheet = document.createElement('div');
  sheet.className = 'sheet';
  section.append(heading, notes, info, sheet);
  $('sources').append(section);
  Object.assign(source, { section, info, notes, sheet });
}

// Opens what the user gave, in the order that lets sheets take the files they name.
async function openAll() {
  state.generation += 1;
  $('sources').replaceChildren();
  state.sources = [];
  closeViewer();
  await state.pool.setFiles(state.entries);
  const { folders, sheets, images, unknown, pacs } = classify(state.entries);
  const taken = new Set();
  const opened = [];
  const tryOpen = async (source, quiet = false) => {
    source.key = sourceKey(source);
    const reply = await state.pool.run({ op: 'openSource', source });
    for (const number of reply.used || []) taken.add(number);
    if (quiet && reply.status !== 0) return reply;
    source.reply = reply;
    opened.push(source);
    return reply;
  };
  for (const path of folders) await tryOpen({ kind: 'folder', path, title: `${path} (a disc's folder)` });
  for (const number of sheets) {
    const path = state.entries[number].path;
    await tryOpen({ kind: 'disc', path, file: number, title: path });
  }
  for (const number of images) {
    if (taken.has(number)) continue;
    const path = state.entries[number].path;
    await tryOpen({ kind: 'disc', path, file: number, title: path });
  }
  // Files of no known kind: a disc image whatever its name, else an image pac.
  const morePacs = [];
  for (const number of unknown) {
    const path = state.entries[number].path;
    const reply = await tryOpen({ kind: 'disc', path, file: number, title: path }, true);
    if (reply.status === 12) morePacs.push(number);  // PHOTOCD_ERROR_NOT_DISC
    else if (reply.status !== 0) opened.push({ kind: 'disc', path, file: number, title: path, reply, key: sourceKey({ kind: 'disc', path }) });
  }
  const allPacs = [...pacs, ...morePacs];
  if (allPacs.length > 0) {
    const source = { kind: 'pacs', path: '', pacs: allPacs, title: allPacs.length === 1 ? state.entries[allPacs[0]].path : `${allPacs.length} pictures` };
    await tryOpen(source);
  }
  state.sources = opened;
  for (const source of opened) showSource(source);
  $('save-all').disabled = !opened.some((source) => source.pictures.length > 0);
  // The discs' descriptions read every sector: one worker at them while the others fill the sheets.
  await Promise.all([describeDiscs(), fillSheets()]);
  document.body.dataset.opened = String(state.generation);
}

function showSource(source) {
  sectionFor(source);
  const reply = source.reply;
  source.pictures = reply.pictures.map((picture, index) => ({ ...picture, index })).filter((picture) => !picture.overview);
  if (reply.status !== 0) {
    message(source.notes, reply.message || `${source.path}: cannot be opened`);
    for (const name of reply.missing || []) askForFile(source, name);
  }
  if (reply.warning) message(source.notes, reply.warning, true);
  source.pictures.forEach((picture, position) => {
    const figure = document.createElement('figure');
    figure.className = 'thumb';
    const frame = document.createElement('div');
    frame.className = 'frame';
    frame.tabIndex = 0;
    frame.setAttribute('role', 'button');
    const caption = document.createElement('figcaption');
    const select = document.createElement('input');
    select.type = 'checkbox';
    select.setAttribute('aria-label', `select ${picture.name}`);
    select.addEventListener('change', updateSaveButtons);
    const number = document.createElement('span');
    number.className = 'number';
    number.textContent = source.kind === 'pacs' ? '' : String(position + 1);
    const name = document.createElement('span');
    name.textContent = picture.name.split('/').pop();
    caption.append(select, number, name);
    figure.append(frame, caption);
    source.sheet.append(figure);
    Object.assign(picture, { figure, frame, select, source, position });
    const open = () => openViewer(source, position);
    frame.addEventListener('click', open);
    frame.addEventListener('keydown', (event) => { if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); open(); } });
  });
}

// A sheet that names a file not given: the file asked for by name.
function askForFile(source, name) {
  const line = message(source.notes, `${source.path} names ${name}, which was not given: add it to open the disc. `);
  const label = document.createElement('label');
  label.className = 'button';
  label.textContent = `Add ${name}…`;
  const input = document.createElement('input');
  input.type = 'file';
  input.hidden = true;
  input.multiple = true;
  input.addEventListener('change', () => {
    const folder = source.path.includes('/') ? source.path.slice(0, source.path.lastIndexOf('/') + 1) : '';
    addEntries([...input.files].map((file) => ({ path: folder + file.name, file })));
  });
  label.append(input);
  line.append(label);
}

// "  PHOTO_CD/IMAGES/IMG0001.PCD: ... bytes at LBA 68, the disc image's sectors: 1 mended, 2 lost"
const DAMAGED = /^\s*PHOTO_CD\/IMAGES\/([^:]+): .*the disc image's sectors: (\d+) mended, (\d+) lost/;

// The converter's --info of each disc, beside its sheet; it checks every sector of a disc
// image, and the pictures it finds damaged are marked.
async function describeDiscs() {
  for (const source of state.sources) {
    if (source.kind === 'pacs' || source.reply.status !== 0) continue;
    const described = await state.pool.run({ op: 'info', args: [source.path] });
    const lines = described.out.split('\n').filter((line) => !/^(decoder|file types):/.test(line));
    source.info.textContent = lines.join('\n').trim();
    source.info.hidden = false;
    for (const line of lines) {
      const damaged = DAMAGED.exec(line);
      const picture = damaged && source.pictures.find((p) => p.name.toLowerCase() === damaged[1].toLowerCase());
      if (picture && !picture.figure.classList.contains('failed'))
        markPicture(picture, { status: 0, damage: { mended: Number(damaged[2]), lost: Number(damaged[3]) } });
    }
  }
}

function drawInto(canvas, reply) {
  canvas.width = reply.info.width;
  canvas.height = reply.info.height;
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(reply.pixels), reply.info.width, reply.info.height), 0, 0);
}

function markPicture(picture, reply) {
  picture.figure.querySelector('.mark')?.remove();
  const mark = document.createElement('span');
  mark.className = 'mark';
  const damage = reply.damage;
  if (reply.status !== 0) {
    mark.classList.add('failed');
    mark.textContent = 'unreadable';
  } else if (damage && damage.lost > 0) {
    mark.classList.add('lost');
    mark.textContent = `${damage.lost} lost`;
    mark.title = `sectors: ${damage.mended} mended, ${damage.lost} lost`;
  } else if (damage && damage.mended > 0) {
    mark.classList.add('mended');
    mark.textContent = `${damage.mended} mended`;
  } else {
    return;
  }
  picture.figure.querySelector('figcaption').append(mark);
}

// Every picture's thumbnail, as the workers finish them, in the disc's order of asking.
async function fillSheets() {
  const pictures = state.sources.flatMap((source) => source.pictures);
  if (pictures.length === 0) {
    say(state.sources.length ? 'Nothing to show.' : 'Ready: drop a disc image, a disc folder or pictures.');
    return;
  }
  const started = performance.now();
  await longStep('Contact sheet', async (step) => {
    let done = 0;
    const chosen = settings();
    say(`Contact sheet: 0 of ${pictures.length}`, 0);
    await Promise.all(pictures.map(async (picture) => {
      const { source } = picture;
      let reply;
      try {
        reply = await state.pool.run({ op: 'decode', source: sourceRequest(source), index: picture.index, cover: THUMBNAIL, settings: chosen });
      } catch (error) {
        if (error.cancelled) return;
        reply = { status: -1, message: String(error.message) };
      }
      picture.frame.replaceChildren();
      if (reply.status === 0) {
        const canvas = document.createElement('canvas');
        drawInto(canvas, reply);
        picture.frame.append(canvas);
        picture.frame.setAttribute('aria-label', `open ${picture.name}`);
      } else {
        picture.figure.classList.add('failed');
        picture.frame.textContent = reply.message;
      }
      if (reply.warning) picture.frame.title = reply.warning;
      if (reply.status !== 0) markPicture(picture, reply);
      done += 1;
      if (!step.cancelled) say(`Contact sheet: ${done} of ${pictures.length}`, done / pictures.length);
    }));
    if (!step.cancelled) {
      const seconds = ((performance.now() - started) / 1000).toFixed(2);
      say(`Contact sheet: ${pictures.length} pictures in ${seconds} s`);
      // From the files given to the last thumbnail drawn, for the benchmark.
      document.body.dataset.sheetMs = String(Math.round(performance.now() - state.given));
    }
  });
}

function sourceRequest(source) {
  return { key: source.key, kind: source.kind, path: source.path, file: source.file, pacs: source.pacs };
}

// ---- one picture
function pictureList() { return state.sources.flatMap((source) => source.pictures); }

async function openViewer(source, position) {
  const picture = source.pictures[position];
  const list = pictureList();
  state.viewing = { at: list.indexOf(picture) };
  const dialog = $('viewer');
  if (!dialog.open) dialog.showModal();
  $('viewer-frame').focus();
  await showViewing();
}

async function showViewing() {
  const list = pictureList();
  const viewing = state.viewing;
  if (!viewing) return;
  const picture = list[viewing.at];
  $('viewer-title').textContent = `${picture.source.kind === 'pacs' ? '' : picture.position + 1 + ': '}${picture.name}`;
  const started = performance.now();
  const chosen = options();
  const reply = await state.pool.run({ op: 'decode', source: sourceRequest(picture.source), index: picture.index, level: LEVELS[chosen.resolution], settings: settings(chosen) });
  if (state.viewing !== viewing) return;
  const canvas = $('viewer-canvas');
  if (reply.status === 0) {
    drawInto(canvas, reply);
    await new Promise(requestAnimationFrame);
    const ms = Math.round(performance.now() - started);
    document.body.dataset.viewed = `${picture.name} ${reply.info.width}x${reply.info.height} ${ms}`;
    say(`${picture.name}: ${reply.info.width} × ${reply.info.height} on screen in ${ms} ms`);
  } else {
    canvas.width = 0;
    say(`${picture.name}: ${reply.message}`);
  }
  showMetadata(picture, reply);
}

function showMetadata(picture, reply) {
  const list = $('viewer-meta');
  list.replaceChildren();
  const add = (term, value) => {
    if (value === '' || value === undefined || value === null) return;
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = value;
    list.append(dt, dd);
  };
  const info = reply.info;
  if (!info) {
    add('Failure', reply.message);
    return;
  }
  const date = (seconds) => (seconds ? new Date(seconds * 1000).toISOString().replace('T', ' ').replace('.000Z', ' UTC') : '');
  add('File', picture.name);
  add('Size', `${info.width} × ${info.height} (${LEVEL_NAMES[info.level]}; the file's highest: ${LEVEL_NAMES[info.highestLevel]})`);
  add('Medium', MEDIA[info.medium]);
  add('Scanner', [info.scannerVendor, info.scannerProduct].filter(Boolean).join(' '));
  add('Product', info.productType);
  add('Format version', info.version);
  add('Scanned', date(info.created));
  add('Modified', date(info.modified));
  add('Warning', reply.warning);
}

function step(by) {
  const list = pictureList();
  if (!state.viewing || list.length === 0) return;
  state.viewing = { at: (state.viewing.at + by + list.length) % list.length };
  showViewing();
}

function closeViewer() {
  state.viewing = null;
  if ($('viewer').open) $('viewer').close();
}

function toggleZoom() {
  const frame = $('viewer-frame');
  frame.classList.toggle('fit');
  $('zoom').textContent = frame.classList.contains('fit') ? '100 %' : 'Fit';
}

// The close event comes after the dialog closed, perhaps after it opened again on another picture.
$('viewer').addEventListener('close', () => { if (!$('viewer').open) state.viewing = null; });
$('viewer').addEventListener('keydown', (event) => {
  if (event.key === 'ArrowRight') step(1);
  else if (event.key === 'ArrowLeft') step(-1);
  else if (event.key === 'z' || event.key === '0') toggleZoom();
  else return;
  event.preventDefault();
});
$('viewer').querySelector('.viewer-bar').addEventListener('click', (event) => {
  const act = event.target.dataset.act;
  if (act === 'previous') step(-1);
  if (act === 'next') step(1);
  if (act === 'zoom') toggleZoom();
  if (act === 'close') closeViewer();
});
// Panning the picture at 100 % by dragging it; a click on the fitted picture zooms.
{
  const frame = $('viewer-frame');
  let drag = null;
  frame.addEventListener('pointerdown', (event) => {
    if (frame.classList.contains('fit')) return;
    drag = { x: event.clientX, y: event.clientY, left: frame.scrollLeft, top: frame.scrollTop };
    frame.setPointerCapture(event.pointerId);
  });
  frame.addEventListener('pointermove', (event) => {
    if (!drag) return;
    frame.scrollLeft = drag.left - (event.clientX - drag.x);
    frame.scrollTop = drag.top - (event.clientY - drag.y);
  });
  frame.addEventListener('pointerup', () => { drag = null; });
  frame.addEventListener('click', () => { if (frame.classList.contains('fit')) toggleZoom(); });
}

// ---- options follow
$('options').addEventListener('change', (event) => {
  const name = event.target.name;
  if (['format', 'quality', 'depth'].includes(name)) return;
  if (state.viewing) showViewing();
  if (name !== 'resolution') fillSheets();
});

// ---- save
function selectedPictures() { return pictureList().filter((picture) => picture.select.checked); }

function updateSaveButtons() { $('save-selected').disabled = selectedPictures().length === 0; }

async function save(pictures) {
  const chosen = options();
  if (chosen.depth === '16' && (chosen.format === 'jpeg' || chosen.format === 'bmp')) {
    say(`16 bits a channel need PNG or TIFF: ${chosen.format.toUpperCase()} holds 8`);
    return;
  }
  const toFolder = $('to-folder').checked && 'showDirectoryPicker' in window;
  const folder = toFolder ? await window.showDirectoryPicker({ mode: 'readwrite' }) : null;
  const entries = (number) => state.entries[number].path;
  await longStep('Saving', (step) => saveFiles({ pool: state.pool, sources: state.sources, entries, pictures, options: converterOptions(chosen), folder, step, say }));
}

$('save-all').addEventListener('click', () => save(null));
$('save-selected').addEventListener('click', () => save(selectedPictures()));

// ---- files in
async function addEntries(entries) {
  state.given = performance.now();
  const known = new Set(state.entries.map((entry) => entry.path.toLowerCase()));
  for (const entry of entries) if (!known.has(entry.path.toLowerCase())) state.entries.push(entry);
  try {
    await openAll();
  } catch (error) {
    if (!error.cancelled) say(`Opening failed: ${error.message}`);
  }
}

// Each pick adds its files; the input is emptied, so that the same file may be picked again.
for (const input of [$('pick-files'), $('pick-folder')]) {
  input.addEventListener('change', () => {
    const entries = entriesOfInput(input);
    input.value = '';
    addEntries(entries);
  });
}
$('clear').addEventListener('click', () => {
  state.entries = [];
  addEntries([]);
});
document.addEventListener('dragover', (event) => { event.preventDefault(); $('drop-target').hidden = false; });
document.addEventListener('dragleave', (event) => { if (!event.relatedTarget) $('drop-target').hidden = true; });
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  $('drop-target').hidden = true;
  addEntries(await entriesOfDrop(event.dataTransfer));
});

// ---- start: the module compiled once, every worker started, before the page says it is ready.
async function boot() {
  const response = await fetch(new URL('photocd.wasm', import.meta.url));
  const wasm = await WebAssembly.compile(await response.arrayBuffer());
  state.pool = new Pool(wasm, workers);
  const started = await state.pool.ready;
  say(`Ready (library ${started[0].version}, ${workers} workers): drop a disc image, a disc folder or pictures.`);
  document.body.dataset.ready = 'yes';
}
boot().catch((error) => say(`The page cannot start: ${error.message}`));
