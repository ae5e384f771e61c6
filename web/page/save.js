// Saving: the converter plans the run as pcd2bmp would plan it for the same inputs and
// options (each output's name, the discs' contact sheets), the workers convert the files
// asked for, each as it comes, and the files go into the folder the user picked or into one
// ZIP, made as they arrive and streamed to the file the user names where the browser can.
import { downloadZip } from './client-zip.js';

const OUTPUT_FOLDER = '/out/';

// The inputs of a source as the converter is given them.
function inputsOf(source, entries) {
  return source.kind === 'pacs' ? source.pacs.map((number) => entries(number)) : [source.path];
}

function lastName(path) { return path.slice(path.lastIndexOf('/') + 1).toLowerCase(); }

// The jobs of the plan that save the pictures asked for (all when null), and the contact
// sheet of each disc they come from.
function jobsFor(plan, sources, pictures) {
  const jobs = plan.jobs.map((job, index) => ({ ...job, index }));
  if (pictures === null) return jobs;
  const wanted = new Set();
  for (const picture of pictures) {
    const source = picture.source;
    const inputs = source.kind === 'pacs' ? [picture.name] : [source.path];
    for (const job of jobs) {
      const ofSource = source.kind === 'pacs' ? inputs.includes(job.input) : job.input.startsWith(`${source.path}/`);
      if (!ofSource) continue;
      if (lastName(job.input) === lastName(picture.name) || (source.kind !== 'pacs' && lastName(job.input) === 'overview.pcd'))
        wanted.add(job.index);
    }
  }
  return jobs.filter((job) => wanted.has(job.index));
}

// Files as they arrive, for the ZIP's generator.
// A failed or cancelled save ends the ZIP with an error, so that no partial one is saved.
class Arrivals {
  constructor() { this.files = []; this.wake = null; this.ended = false; this.error = null; }
  add(file) { this.files.push(file); this.poke(); }
  end() { this.ended = true; this.poke(); }
  fail(error) { this.error = error; this.poke(); }
  poke() { if (this.wake) { this.wake(); this.wake = null; } }
  async *[Symbol.asyncIterator]() {
    for (;;) {
      if (this.error) throw this.error;
      if (this.files.length > 0) yield this.files.shift();
      else if (this.ended) return;
      else await new Promise((resolve) => { this.wake = resolve; });
    }
  }
}

async function writeInto(folder, name, bytes) {
  const parts = name.split('/');
  let directory = folder;
  for (const part of parts.slice(0, -1)) directory = await directory.getDirectoryHandle(part, { create: true });
  const handle = await directory.getFileHandle(parts[parts.length - 1], { create: true });
  const writable = await handle.createWritable();
  await writable.write(bytes);
  await writable.close();
}

// The ZIP's bytes as they are made, into the file the user names, else one download.
async function deliverZip(arrivals, zipName) {
  const response = downloadZip(arrivals);
  if ('showSaveFilePicker' in window) {
    const handle = await window.showSaveFilePicker({ suggestedName: zipName, types: [{ description: 'ZIP', accept: { 'application/zip': ['.zip'] } }] });
    await response.body.pipeTo(await handle.createWritable());
    return;
  }
  const blob = await response.blob();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = zipName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

export async function saveFiles({ pool, sources, entries, pictures, options, folder, step, say }) {
  const started = performance.now();
  const inputs = sources.filter((source) => source.reply.status === 0).flatMap((source) => inputsOf(source, entries));
  const args = [...options, '-o', OUTPUT_FOLDER.slice(0, -1), ...inputs];
  say('Saving: planning', 0);
  const plan = await pool.run({ op: 'plan', args });
  if (plan.status !== -1) {
    say(`Saving: ${plan.messages.trim() || 'nothing to save'}`);
    return;
  }
  const jobs = jobsFor(plan, sources, pictures);
  const zipName = `${sources.length === 1 && sources[0].kind !== 'pacs' ? sources[0].path.split('/').pop().replace(/\.[^.]*$/, '') : 'photo-cd'}.zip`;
  const arrivals = new Arrivals();
  const delivered = folder ? null : deliverZip(arrivals, zipName);
  const fractions = new Map();
  const failures = [];
  let saved = 0;
  const show = () => {
    const done = [...fractions.values()].reduce((sum, value) => sum + value, 0);
    say(`Saving: ${saved} of ${jobs.length} files`, done / Math.max(1, jobs.length));
  };
  await Promise.all(jobs.map(async (job) => {
    let result;
    try {
      result = await pool.run({ op: 'convert', args, index: job.index }, (fraction) => { fractions.set(job.index, fraction); show(); });
    } catch (error) {
      if (!error.cancelled) failures.push(`${job.input}: ${error.message}`);
      return;
    }
    fractions.set(job.index, 1);
    if (result.lines) failures.push(result.lines.trim());
    if (result.converted && result.file) {
      const name = result.file.name.startsWith(OUTPUT_FOLDER) ? result.file.name.slice(OUTPUT_FOLDER.length) : result.file.name;
      if (folder) await writeInto(folder, name, result.file.bytes);
      else arrivals.add({ name, input: result.file.bytes, lastModified: new Date() });
      saved += 1;
    }
    show();
  }));
  if (step.cancelled) {
    arrivals.fail(new Error('cancelled'));
    await delivered?.catch(() => {});
    return;
  }
  arrivals.end();
  if (delivered) await delivered;
  const seconds = ((performance.now() - started) / 1000).toFixed(2);
  say(`Saved ${saved} of ${jobs.length} files in ${seconds} s${failures.length ? `; ${failures.join('; ')}` : ''}`);
  document.body.dataset.saved = String(saved);
  document.body.dataset.saveMs = String(Math.round(performance.now() - started));
}
