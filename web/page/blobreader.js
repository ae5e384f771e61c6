// Reads of the user's files inside a worker, piece by piece: FileReaderSync over Blob.slice,
// a megabyte at a time, with the last few megabytes kept, so that the decoder's many small
// reads cost few slices and a disc image of any size is never held whole.
const CHUNK = 1 << 20;
const KEPT_CHUNKS = 8;

export class BlobReader {
  constructor() {
    this.reader = new FileReaderSync();
    this.kept = new Map();  // "blob number:chunk" -> Uint8Array, oldest first
    this.numbers = new WeakMap();
    this.next = 0;
  }

  chunk(blob, index) {
    if (!this.numbers.has(blob)) this.numbers.set(blob, this.next++);
    const key = `${this.numbers.get(blob)}:${index}`;
    let bytes = this.kept.get(key);
    if (bytes) {
      this.kept.delete(key);
    } else {
      const start = index * CHUNK;
      bytes = new Uint8Array(this.reader.readAsArrayBuffer(blob.slice(start, Math.min(blob.size, start + CHUNK))));
      if (this.kept.size >= KEPT_CHUNKS) this.kept.delete(this.kept.keys().next().value);
    }
    this.kept.set(key, bytes);
    return bytes;
  }

  // Copies length bytes from offset on into target at at; the bytes copied (fewer at the end).
  read(blob, offset, length, target, at) {
    const end = Math.min(blob.size, offset + length);
    let done = 0;
    for (let position = offset; position < end;) {
      const index = Math.floor(position / CHUNK);
      const bytes = this.chunk(blob, index);
      const from = position - index * CHUNK;
      const count = Math.min(bytes.length - from, end - position);
      if (count <= 0) break;
      target.set(bytes.subarray(from, from + count), at + done);
      done += count;
      position += count;
    }
    return done;
  }
}
