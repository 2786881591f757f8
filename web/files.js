// The files the player gives the page: the bytes of each that its reading
// takes, handed over by workers; and the files of folders chosen or dropped.
function zaqFiles(bridge) {
  'use strict';

  const {head} = bridge.layout;

  // The browser takes half a millisecond of its page's time to hand over a
  // file's bytes, whatever their size, and milliseconds more waiting: two
  // workers ask for sixteen files' at a time each, and hand them on without
  // a copy, so that the page reads, values and shows meanwhile. A worker
  // reads a file's first bytes and asks the page which parts of it reading
  // takes (of the game's BMP, its header and its cells' lines: a quarter of
  // the file), and reads those. The worker's own code uses nothing from
  // outside it.
  function workerCode() {
    const asked = new Map();  // the page's answers awaited, by file
    let next = 0;
    onmessage = async (message) => {
      const m = message.data;
      if (m.ranges) {
        asked.get(m.key)(m.ranges);
        asked.delete(m.key);
        return;
      }
      // Plain reads: Debian's emscripten drops a destructuring here.
      const take = m.take, files = m.files, headSize = m.headSize, from = m.first;
      let i = 0;
      const one = async () => {
        for (let k = i++; k < files.length; k = i++) {
          try {
            const file = files[k];
            const first = new Uint8Array(await file.slice(0, headSize).arrayBuffer());
            const key = next++;
            const ranges = await new Promise((resolve) => {
              asked.set(key, resolve);
              postMessage({key, head: first, size: file.size, name: file.name});
            });
            const pieces = await Promise.all(ranges.map(async ([from, to]) => ({
              at: from,
              bytes: to <= first.length ? first.slice(from, to)
                  : new Uint8Array(await file.slice(from, to).arrayBuffer()),
            })));
            postMessage({take, i: from + k, key, pieces}, pieces.map((p) => p.bytes.buffer));
          } catch (e) {
            postMessage({take, i: from + k, error: String(e.message)});
          }
        }
      };
      await Promise.all(Array.from({length: 16}, one));
    };
  }

  function readingWorker() {
    try {
      const source = `(${workerCode.toString()})();`;
      return new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
    } catch (e) {
      return null;  // no workers here: the page reads the files itself
    }
  }

  // The same, done by the page itself.
  async function piecesOf(file) {
    const first = new Uint8Array(await file.slice(0, head).arrayBuffer());
    return Promise.all(bridge.ranges(first, file.size).map(async ([from, to]) => ({
      at: from,
      bytes: to <= first.length ? first.slice(from, to)
          : new Uint8Array(await file.slice(from, to).arrayBuffer()),
    })));
  }

  const workers = [readingWorker(), readingWorker()].filter((w) => w);
  let takes = 0;
  const arrived = new Map();  // each take's settling, by worker and the file's place in its share
  const refused = new Map();  // why, by the worker and its key for the file
  workers.forEach((worker, k) => {
    worker.onmessage = (m) => {
      const d = m.data;
      if (d.head) {
        // A file too large to read is refused here, by the size the worker
        // found, before any more of it is read.
        const refusal = bridge.refusal(d.name, d.size);
        if (refusal) refused.set(`${k} ${d.key}`, refusal);
        worker.postMessage({key: d.key, ranges: refusal ? [] : bridge.ranges(d.head, d.size)});
        return;
      }
      const why = refused.get(`${k} ${d.key}`);
      if (why) {
        refused.delete(`${k} ${d.key}`);
        const settle = arrived.get(d.take);
        if (settle) settle(k, d.i, {problem: why});
        return;
      }
      const settle = arrived.get(d.take);
      if (settle) settle(k, d.i, d.pieces ? {pieces: d.pieces} : {error: d.error});
    };
  });

  const first_batch = 32, batch = 128;  // files handed to a worker at a time

  // A promise for each file's pieces, or its problem.
  function fetchAll(files) {
    const take = ++takes;
    const resolvers = [];
    const results = files.map(() => new Promise((r) => resolvers.push(r)));
    const settle = (i, got) => resolvers[i](got.pieces || got.problem ? got
        : {problem: `cannot read ${files[i].file.name}: ${got.error}`});
    const asked = files.map((_, i) => i);
    if (workers.length) {
      // The files in turn to each worker, so that both work on the first
      // ones, a few dozen at a time: handing a worker a file takes the page
      // a sixth of a millisecond, and a thousand at once would hold back
      // the first card.
      const shares = workers.map((_, k) => asked.filter((_, j) => j % workers.length === k));
      const handed = workers.map(() => 0);
      const hand = (k) => {
        const from = handed[k], to = Math.min(from + (from ? batch : first_batch), shares[k].length);
        if (from === to) return;
        handed[k] = to;
        workers[k].postMessage({take, files: shares[k].slice(from, to).map((i) => files[i].file),
                                headSize: head, first: from});
      };
      arrived.set(take, (k, i, got) => {
        if (i >= handed[k] - first_batch / 2) hand(k);  // more before the worker runs out
        settle(shares[k][i], got);
      });
      workers.forEach((_, k) => hand(k));
    } else {
      for (const i of asked) {
        const {file} = files[i];
        const refusal = bridge.refusal(file.name, file.size);
        if (refusal) settle(i, {problem: refusal});
        else piecesOf(file).then((pieces) => settle(i, {pieces}), (e) => settle(i, {error: e.message}));
      }
    }
    return {results, done: () => arrived.delete(take)};
  }

  return {fetchAll};
}

// The files of folders, chosen whole or dropped on the page, which need
// nothing of the module.
function zaqFolders() {
  'use strict';

  // A folder chosen whole: the files directly inside it, not those of the
  // folders in it.
  function folderOf(chosen) {
    return chosen.filter((f) => (f.webkitRelativePath || f.name).split('/').length === 2);
  }

  async function readFolder(directory) {
    const reader = directory.createReader();
    const inside = [];
    for (;;) {  // a batch at a time, until none is left
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      inside.push(...batch.filter((e) => e.isFile));
    }
    return Promise.all(inside.map((e) => new Promise((resolve, reject) => e.file(resolve, reject))));
  }

  // The folders and files dropped on the page. Entries last only as long as
  // the event, so they are all taken before anything is read.
  async function dropped(items) {
    const files = [], folders = [];
    const pending = [];
    for (const item of items) {
      const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry && entry.isDirectory) {
        pending.push(readFolder(entry).then((f) => folders.push(f)));
      } else {
        const file = item.getAsFile();
        if (file) files.push(file);
      }
    }
    await Promise.all(pending);
    return {files, folders};
  }

  return {folderOf, dropped};
}
