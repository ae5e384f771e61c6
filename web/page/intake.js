// What the user gives: files dropped (folders among them) or picked, each known by its path
// below what was given ("disc/PHOTO_CD/IMAGES/IMG0001.PCD"), and the sources they make: a
// disc's folder, a disc image or its sheet, single image pacs, and files of no known kind,
// which are tried as disc images and then as image pacs.
const SHEET = /\.(cue|ccd)$/i;
const IMAGE = /\.(iso|bin|img)$/i;
const PAC = /\.pcd$/i;
// Files that go with a sheet and are no disc of their own (CloneCD's subchannel).
const COMPANION = /\.sub$/i;

async function entriesOfDirectory(directory, prefix, out) {
  const reader = directory.createReader();
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) return;
    for (const entry of batch) await entriesOfEntry(entry, prefix, out);
  }
}

async function entriesOfEntry(entry, prefix, out) {
  const path = prefix + entry.name;
  if (entry.isDirectory) return entriesOfDirectory(entry, path + '/', out);
  const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
  out.push({ path, file });
}

// The files of a drop, folders walked.
export async function entriesOfDrop(dataTransfer) {
  const out = [];
  const entries = [...dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length === 0) return [...dataTransfer.files].map((file) => ({ path: file.name, file }));
  for (const entry of entries) await entriesOfEntry(entry, '', out);
  return out;
}

// The files of a file input: a folder's keep their paths below the folder picked.
export function entriesOfInput(input) {
  return [...input.files].map((file) => ({ path: file.webkitRelativePath || file.name, file }));
}

// Where a path lies in a disc's folder: the folder that holds PHOTO_CD ("" at the top), or null.
function discFolderOf(path) {
  const parts = path.split('/');
  const at = parts.findIndex((part) => part.toLowerCase() === 'photo_cd');
  if (at < 0 || !PAC.test(path)) return null;
  return parts.slice(0, at).join('/');
}

// Sources in the order they are opened: folders, sheets (which take the files they name),
// images, files of no known kind, then the image pacs given as themselves, as one source.
export function classify(entries) {
  const folders = new Map();
  const sheets = [], images = [], unknown = [], pacs = [];
  entries.forEach((entry, number) => {
    const folder = discFolderOf(entry.path);
    if (folder !== null) {
      folders.set(folder, folder === '' ? entry.path.split('/').slice(0, 1).join('/') : folder);
    } else if (SHEET.test(entry.path)) {
      sheets.push(number);
    } else if (IMAGE.test(entry.path)) {
      images.push(number);
    } else if (PAC.test(entry.path)) {
      pacs.push(number);
    } else if (!COMPANION.test(entry.path)) {
      unknown.push(number);
    }
  });
  return { folders: [...folders.values()], sheets, images, unknown, pacs };
}
