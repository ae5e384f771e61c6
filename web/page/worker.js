// One of the page's workers: its own instance of the WebAssembly module, over the user's
// files, which it reads piece by piece. It answers one request at a time: open a source (a
// disc image, a disc's folder, single image pacs), decode one picture, describe a disc as the
// converter's --info does, plan a save and convert one of its files.
import PhotoCdModule from './photocd.js';
import { BlobReader } from './blobreader.js';

const reader = new BlobReader();
let M = null;
let files = [];                  // [{path, file}], by number
const byName = new Map();        // lower-case path -> number
const sources = new Map();       // source key -> {disc, names} or {pacs}
let image = 0;                   // the worker's photocd_image
let asked = null;                // while a disc opens: {used: Set, missing: []}
let outputs = [];                // the current conversion's committed files
let requestId = 0;
let mounted = false;             // the user's files are mounted at /in

const INFO_BYTES = 128, PICTURE_BYTES = 24, LAYOUT_BYTES = 16;

function text(pointer) { return M.UTF8ToString(pointer); }

async function start(wasm) {
  M = await PhotoCdModule({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
    readFile(number, offset, buffer, length) {
      return reader.read(files[number].file, offset, length, M.HEAPU8, buffer) === length ? 0 : 1;
    },
    findFile(name) {
      const number = byName.get(name.toLowerCase());
      if (number === undefined) {
        if (asked) asked.missing.push(name);
        return null;
      }
      if (asked) asked.used.add(number);
      return { file: number, size: files[number].file.size };
    },
    onConversionProgress(fraction) { postMessage({ id: requestId, progress: fraction }); },
    onConversionOutput(name, bytes) { outputs.push({ name, bytes }); },
  });
  M.WORKERFS.stream_ops.read = (stream, buffer, offset, length, position) =>
    reader.read(stream.node.contents, position, length, buffer, offset);
  M.FS.mkdir('/in');
  image = M._photocd_create();
  return { version: text(M._photocd_version()) };
}

// The user's files from now on; the converter reads the same files by path (under /in, the
// current folder), through the same pieces.
function setFiles(list) {
  for (const opened of sources.values()) if (opened.disc) M._photocd_disc_destroy(opened.disc);
  sources.clear();
  M._photocd_close(image);
  files = list;
  byName.clear();
  list.forEach((entry, number) => byName.set(entry.path.toLowerCase(), number));
  M.FS.chdir('/');
  if (mounted) M.FS.unmount('/in');
  mounted = true;
  M.FS.mount(M.WORKERFS, { blobs: list.map((entry) => ({ name: entry.path, data: entry.file })) }, '/in');
  M.FS.chdir('/in');
  return {};
}

function discPictures(disc) {
  const record = M._malloc(PICTURE_BYTES);
  const pictures = [];
  for (let i = 0; i < M._photocd_disc_count(disc); ++i) {
    M._photocd_disc_get_picture(disc, i, record);
    pictures.push({
      name: text(M.getValue(record, 'i32')),
      size: Number(M.getValue(record + 8, 'i64')),
      overview: M.getValue(record + 16, 'i32') !== 0,
    });
  }
  M._free(record);
  return pictures;
}

function openSource(source) {
  if (sources.has(source.key)) return sources.get(source.key).reply;
  let reply;
  if (source.kind === 'pacs') {
    reply = { status: 0, pictures: source.pacs.map((n) => ({ name: files[n].path, size: files[n].file.size, overview: false })) };
    sources.set(source.key, { pacs: source.pacs, reply });
    return reply;
  }
  const disc = M._photocd_disc_create();
  asked = { used: new Set(), missing: [] };
  const status = source.kind === 'folder'
    ? M.ccall('photocd_disc_open_path', 'number', ['number', 'string'], [disc, '/in/' + source.path])
    : M.ccall('web_open_disc', 'number', ['number', 'string', 'number', 'number'],
      [disc, source.path, source.file, files[source.file].file.size]);
  reply = {
    status,
    message: text(M._photocd_disc_message(disc)),
    warning: text(M._photocd_disc_warning(disc)),
    pictures: status === 0 ? discPictures(disc) : [],
    used: [...asked.used],
    missing: asked.missing,
  };
  asked = null;
  sources.set(source.key, { disc, reply });
  return reply;
}

function readInfo() {
  const record = M._malloc(INFO_BYTES);
  M._photocd_get_info(image, record);
  const i32 = (at) => M.getValue(record + at, 'i32');
  const info = {
    width: i32(0) >>> 0, height: i32(4) >>> 0, level: i32(8), highestLevel: i32(12), storedLevel: i32(16),
    rotation: i32(20), compressionClass: i32(24), medium: i32(28), version: `${i32(32)}.${i32(36)}`,
    created: i32(40) >>> 0, modified: i32(44) >>> 0, productType: text(record + 48),
    scannerVendor: text(record + 69), scannerProduct: text(record + 90), thumbnails: i32(108),
  };
  M._free(record);
  return info;
}

// Opens picture `index` of the source into the worker's image, with the page's settings.
function openPicture(source, index, settings) {
  const opened = sources.get(source.key) ? sources.get(source.key) : (openSource(source), sources.get(source.key));
  const picture = opened.reply.pictures[index];
  let status;
  if (opened.pacs) {
    const number = opened.pacs[index];
    status = M._web_open_pac(image, number, files[number].file.size);
  } else {
    status = M.ccall('photocd_disc_open_picture', 'number', ['number', 'string', 'number'],
      [opened.disc, picture.name, image]);
  }
  // The setters succeed, and would clear the open's failure.
  const message = text(M._photocd_message(image));
  M._photocd_set_highlights(image, settings.highlights);
  M._photocd_set_colour(image, settings.space, settings.white, settings.exposure);
  return { status, message, opened, picture };
}

// The picture's rows as RGBA at the level asked, or at the smallest that covers width x height.
function decode(request) {
  const { source, index, settings } = request;
  const { status, message } = openPicture(source, index, settings);
  if (status !== 0) return { status, message };
  let level = request.level;
  if (request.cover) {
    const out = M._malloc(4);
    M._photocd_level_covering(image, request.cover[0], request.cover[1], out);
    level = M.getValue(out, 'i32');
    M._free(out);
  }
  M._photocd_set_level(image, level);
  const info = readInfo();
  const stride = info.width * 4;
  const pixels = M._malloc(stride * info.height);
  const layout = M._malloc(LAYOUT_BYTES);
  [2, 8, 0, stride].forEach((value, i) => M.setValue(layout + 4 * i, value, 'i32'));
  const read = M._photocd_read_image(image, pixels, layout);
  M._free(layout);
  const reply = {
    status: read, message: text(M._photocd_message(image)), warning: text(M._photocd_warning(image)), info,
  };
  if (read === 0) reply.pixels = M.HEAPU8.slice(pixels, pixels + stride * info.height).buffer;
  M._free(pixels);
  return reply;
}

function lines(args) { return args.join('\n'); }

function convert(args, index) {
  outputs = [];
  const result = JSON.parse(M.ccall('web_converter_convert', 'string', ['string', 'number'], [lines(args), index]));
  result.file = outputs.find((output) => output.name === result.output) || null;
  return result;
}

const operations = {
  start: (r) => start(r.wasm),
  files: (r) => setFiles(r.files),
  openSource: (r) => openSource(r.source),
  decode: (r) => decode(r),
  info: (r) => JSON.parse(M.ccall('web_converter_info', 'string', ['string'], [lines(r.args)])),
  plan: (r) => JSON.parse(M.ccall('web_converter_plan', 'string', ['string'], [lines(r.args)])),
  convert: (r) => convert(r.args, r.index),
};

self.onmessage = async (event) => {
  const request = event.data;
  requestId = request.id;
  try {
    const reply = await operations[request.op](request);
    const transfer = [];
    if (reply && reply.pixels) transfer.push(reply.pixels);
    if (reply && reply.file) transfer.push(reply.file.bytes.buffer);
    postMessage({ id: request.id, reply }, transfer);
  } catch (error) {
    postMessage({ id: request.id, error: String(error && error.stack || error) });
  }
};
