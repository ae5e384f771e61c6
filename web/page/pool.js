// The page's workers: one module instance each, started once when the page loads (so that
// nothing is fetched afterwards), each doing one request at a time; requests wait their turn
// in order. The user's files are handed to every worker whenever they change. Cancelling
// drops the requests waiting and gives up those in flight: their workers finish the piece in
// hand (one picture), whose answer is thrown away.
export class Pool {
  constructor(wasm, size) {
    this.nextId = 1;
    this.waiting = [];
    this.workers = [];
    for (let i = 0; i < size; ++i) {
      const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
      const slot = { worker, busy: null, queue: [] };
      worker.onmessage = (event) => this.answered(slot, event.data);
      worker.onerror = (event) => this.failed(slot, event.message || 'the worker stopped');
      this.workers.push(slot);
    }
    this.ready = this.everyWorker({ op: 'start', wasm });
  }

  // The same request to every worker, after what each holds; resolves when all answered.
  everyWorker(request) {
    return Promise.all(this.workers.map((slot) => new Promise((resolve, reject) => {
      slot.queue.push({ request, progress: null, resolve, reject });
      this.dispatch();
    })));
  }

  setFiles(files) { return this.everyWorker({ op: 'files', files }); }

  // The reply to the request, from the first worker free; progress(fraction) as it goes.
  run(request, progress = null) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ request, progress, resolve, reject });
      this.dispatch();
    });
  }

  dispatch() {
    for (const slot of this.workers) {
      if (slot.busy) continue;
      const next = slot.queue.length > 0 ? slot.queue.shift() : this.waiting.shift();
      if (!next) continue;
      const id = this.nextId++;
      slot.busy = { ...next, id };
      slot.worker.postMessage({ ...next.request, id });
    }
  }

  answered(slot, message) {
    const busy = slot.busy;
    if (!busy || message.id !== busy.id) return;
    if ('progress' in message) {
      if (busy.progress && !busy.abandoned) busy.progress(message.progress);
      return;
    }
    slot.busy = null;
    if (!busy.abandoned) {
      if (message.error) busy.reject(new Error(message.error));
      else busy.resolve(message.reply);
    }
    this.dispatch();
  }

  failed(slot, reason) {
    const busy = slot.busy;
    slot.busy = null;
    if (busy && !busy.abandoned) busy.reject(new Error(reason));
    this.dispatch();
  }

  // Every request waiting or in flight is rejected as cancelled at once.
  cancel() {
    const cancelled = new Error('cancelled');
    cancelled.cancelled = true;
    for (const waiting of this.waiting.splice(0)) waiting.reject(cancelled);
    for (const slot of this.workers) {
      if (slot.busy && !slot.busy.abandoned && slot.busy.request.op !== 'files') {
        slot.busy.abandoned = true;
        slot.busy.reject(cancelled);
      }
    }
  }
}
