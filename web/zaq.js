// The page's script. It runs inside the script that holds ZAQ's WebAssembly,
// after Module is made: it takes the chosen, dropped and pasted files and
// folders, asks ZAQ's own reader and valuation what the console would print
// for each picture, and shows that on a card of its own, with the season's
// summary, chart and CSV (season.js). Of each picture it keeps the readings
// and the file's handle for its drawing, never its bytes; a changed
// coefficient values the readings again. Nothing is sent anywhere.
(() => {
  'use strict';

  const largest = 256 * 1024 * 1024;  // a larger file is refused before it is read
  const names = ['ks', 'ki', 'kg'];
  const defaults = {ks: '1.3', ki: '2.5', kg: '4'};  // the example's config.txt
  const stored = 'zaq.coefficients';
  const screenColumns = ['wood', 'gold', 'stone', 'food', 'iron', 'coal'];
  const screenRows = ['gathered', 'bought', 'sold'];
  const fieldProblems = ['', 'write a number with a point, like 1.3',
                         'write a number between 2.2e-308 and 1.8e308'];

  // Every card's picture, in the cards' order: {name, read, readings, digits,
  // messages, width, height, bottomUp, file, card, value}.
  const entries = [];
  const counted = {passed: 0, folders: 0};  // for the folders' count line
  let pasted = 0;
  let cellTable = null;  // where the 18 cells lie, the same for every picture
  let running = false, taking = Promise.resolve();
  const waiting = [];

  const byId = (id) => document.getElementById(id);
  const element = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const before = (a, b) => Module.ccall('zaq_before', 'number', ['string', 'string'], [a, b]) === 1;
  const season = zaqSeason(byId, element, before);
  const games = () => entries.filter((e) => e.read);

  // ---- The coefficients -------------------------------------------------

  function loadCoefficients() {
    let saved = {};
    try {
      saved = JSON.parse(localStorage.getItem(stored) || '{}') || {};
    } catch (e) {
      saved = {};
    }
    for (const n of names) byId(n).value = typeof saved[n] === 'string' ? saved[n] : defaults[n];
  }

  function saveCoefficients() {
    const values = {};
    for (const n of names) values[n] = byId(n).value;
    try {
      localStorage.setItem(stored, JSON.stringify(values));
    } catch (e) {
      // A page opened from disk may have no storage; the fields still work.
    }
  }

  // Marks each field that holds no coefficient ZAQ takes; true when all do.
  function checkFields() {
    let valid = true;
    for (const n of names) {
      const field = byId(n);
      const problem = Module.ccall('zaq_coefficient', 'number', ['string'], [field.value.trim()]);
      field.setAttribute('aria-invalid', problem ? 'true' : 'false');
      byId(n + '-problem').textContent = fieldProblems[problem];
      valid = valid && problem === 0;
    }
    return valid;
  }

  // The config.txt the fields stand for. The prefix means nothing here.
  function configText() {
    return './ ' + names.map((n) => byId(n).value.trim()).join(' ');
  }

  // A dropped config.txt: its second, third and fourth words, as ZAQ reads
  // them, after a byte-order mark and before a Ctrl-Z.
  function takeConfig(text) {
    const content = text.replace(/^\uFEFF/, '').split('\x1a')[0];
    const words = content.split(/[ \t\n\v\f\r]+/).filter((w) => w !== '');
    names.forEach((n, i) => {
      byId(n).value = words[i + 1] || '';
    });
    saveCoefficients();
    const warnings = JSON.parse(Module.ccall('zaq_config', 'string', ['string'], [text]));
    byId('config-message').textContent = warnings.length ? warnings.join('\n')
        : 'coefficients from config.txt: ' + names.map((n) => n + ' ' + byId(n).value).join(', ');
  }

  // ---- Reading and valuing ----------------------------------------------

  // The picture's bytes in the module's memory, one at a time: zeros but
  // where the pieces of the last one were written.
  let buffer = 0, bufferSize = 0, written = [];

  // Reads the picture from its bytes: pieces of the file, each where it
  // stands in it, the rest never read.
  function read(name, size, pieces) {
    if (size > bufferSize) {
      Module._free(buffer);
      bufferSize = Math.max(size, 1 << 20);
      buffer = Module._malloc(bufferSize);
      Module.HEAPU8.fill(0, buffer, buffer + bufferSize);
      written = [];
    }
    for (const range of written) Module.HEAPU8.fill(0, buffer + range[0], buffer + range[1]);
    written = pieces.map((p) => [p.at, p.at + p.bytes.length]);
    for (const piece of pieces) Module.HEAPU8.set(piece.bytes, buffer + piece.at);
    const result = JSON.parse(Module.ccall('zaq_read', 'string',
                                           ['string', 'number', 'number', 'string'],
                                           [name, buffer, size, configText()]));
    cellTable = cellTable || result.cells.map((c) => ({rows: c.rows, columns: c.columns}));
    return {
      name,
      read: result.read,
      readings: Int32Array.from(result.cells, (c) => c.reading),
      digits: Int32Array.from(result.cells, (c) => c.digits),
      messages: result.messages,
      width: result.width,
      height: result.height,
      bottomUp: result.bottomUp,
      value: valuation(result),
    };
  }

  // What a game's card, summary line and CSV line show of its valuation.
  const valuation = (v) => ({results: v.results, g: v.g, market: v.market, ratio: v.ratio,
                           balance: v.balance, csv: v.csv, line: v.line});

  // The entry's results with the coefficients in the fields.
  function value(entry) {
    const at = Module._malloc(2 * 18 * 4);
    Module.HEAP32.set(entry.readings, at / 4);
    Module.HEAP32.set(entry.digits, at / 4 + 18);
    entry.value = valuation(JSON.parse(Module.ccall(
        'zaq_value', 'string', ['string', 'number', 'number', 'number', 'string', 'string'],
        [entry.name, at, at + 18 * 4, entry.read ? 1 : 0, entry.messages.join('\n'), configText()])));
    Module._free(at);
  }

  // ---- Cards ------------------------------------------------------------

  // 1913460 as "1 913 460".
  const grouped = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');

  // The results in plain words, for someone who has never seen the console.
  function meaning(v) {
    const gathered = `You gathered ${grouped(v.g)} food's worth.`;
    if (!v.market) return gathered + ' You sold nothing at the market.';
    const balance = v.balance > 0 ? `the market gained you ${grouped(v.balance)} food`
        : v.balance < 0 ? `the market cost you ${grouped(-v.balance)} food`
        : 'the market neither gained nor cost you food';
    return `${gathered} At the market you bought for ${v.ratio}% of what you sold, and ${balance}.`;
  }

  function makeCard(name) {
    const card = element('article');
    card.dataset.picture = name;
    card.append(element('h2', '', name), element('p', 'message'), element('pre', 'results'),
                element('p', 'meaning'), element('p', 'fix'), element('table', 'readings'),
                element('div', 'drawing'));
    for (const part of card.children) part.hidden = part.tagName !== 'H2';
    byId('cards').append(card);
    return card;
  }

  // A cell without a digit was not read: its 0 is no reading.
  const shownReading = (entry, i) => (entry.digits[i] ? String(entry.readings[i]) : '?');

  function fillTable(table, entry) {
    const head = table.createTHead().insertRow();
    head.append(element('th'));
    for (const column of screenColumns) {
      const th = element('th', '', column);
      th.scope = 'col';
      head.append(th);
    }
    const body = table.createTBody();
    screenRows.forEach((row, r) => {
      const tr = body.insertRow();
      const th = element('th', '', row);
      th.scope = 'row';
      tr.append(th);
      screenColumns.forEach((column, c) => {
        const td = tr.insertCell();
        td.dataset.label = column;
        td.textContent = shownReading(entry, r * 6 + c);
      });
    });
  }

  // Shows what the entry's card says now, with the coefficients as they are.
  function show(entry, valid) {
    const card = entry.card;
    const [message, results, meaningText, fix, table, drawing] =
        ['.message', 'pre.results', '.meaning', '.fix', 'table.readings', '.drawing']
            .map((s) => card.querySelector(s));
    message.textContent = entry.messages.join('\n');
    message.hidden = !entry.messages.length;
    const shown = entry.read && valid;
    results.textContent = shown ? entry.value.results : '';
    meaningText.textContent = shown ? meaning(entry.value) : '';
    fix.textContent = entry.read && !valid
        ? 'The coefficients above must be fixed before this game can be valued.' : '';
    results.hidden = meaningText.hidden = !shown;
    fix.hidden = !(entry.read && !valid);
    table.hidden = drawing.hidden = !entry.read;
    if (entry.read && !drawing.dataset.drawn) panels.observe(card);
  }

  // The season's parts: the summary, the chart, the count and the buttons.
  // As on the console, the count line counts every statistics screen read.
  function showSeason(valid, changes) {
    const read = games();
    season.update(read, valid, changes);
    byId('season').hidden = !entries.length;
    byId('count').textContent = counted.folders
        ? `${read.length} statistics screen${read.length === 1 ? '' : 's'} read, ` +
          `${counted.passed} other file${counted.passed === 1 ? '' : 's'} passed over` : '';
  }

  function showAll() {
    const valid = checkFields();
    for (const entry of entries) {
      if (valid) value(entry);
      show(entry, valid);
    }
    showSeason(valid, {values: true});
  }

  function clear() {
    for (const entry of entries) panels.unobserve(entry.card);
    entries.length = 0;
    Object.assign(counted, {passed: 0, folders: 0});
    pasted = 0;
    byId('cards').replaceChildren();
    season.clear();
    showSeason(checkFields());
  }

  function download() {
    const header = Module.ccall('zaq_csv_header', 'string', [], []);
    const blob = new Blob([season.csv(header, entries)], {type: 'text/csv'});
    const link = element('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'zaq.csv';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // ---- The drawing --------------------------------------------------------

  // A card's readings table and drawing are made when it comes into view: of
  // a season's thousand cards, few are ever seen.
  const panels = new IntersectionObserver((seen) => {
    for (const sight of seen) {
      if (!sight.isIntersecting) continue;
      panels.unobserve(sight.target);
      const entry = entries.find((e) => e.card === sight.target);
      if (!entry) continue;
      fillTable(entry.card.querySelector('table.readings'), entry);
      drawPanel(entry, entry.card.querySelector('.drawing'));
    }
  }, {rootMargin: '400px'});

  // Each statistics row cut from the picture, its cells outlined and labelled
  // with their readings below them: the picture is decoded again from its
  // file, and not kept.
  const margin = 14;  // pixels of the picture around the cells

  async function drawPanel(entry, drawing) {
    drawing.dataset.drawn = 'true';
    let image = null;
    try {
      image = await createImageBitmap(entry.file);
    } catch (e) {
      image = null;  // the browser cannot show it; the card still holds the numbers
    }
    const left = Math.min(...cellTable.map((c) => c.columns[0])) - margin;
    const right = Math.max(...cellTable.map((c) => c.columns[1])) + margin;
    const width = right - left;
    // A cell's storage rows count from the bottom line of a picture stored
    // bottom up, as the game's is.
    const lines = (cell) => (entry.bottomUp
        ? [entry.height - cell.rows[1], entry.height - cell.rows[0]] : [cell.rows[0], cell.rows[1]]);
    drawing.replaceChildren();
    screenRows.forEach((row, r) => {
      const strip = element('div', 'strip');
      const canvas = element('canvas');
      const [top, bottom] = lines(cellTable[r * 6]);
      const y0 = top - margin / 2, height = bottom - top + margin;
      const scale = 2;
      canvas.width = width * scale;
      canvas.height = height * scale;
      const g = canvas.getContext('2d');
      g.imageSmoothingEnabled = false;
      if (image) g.drawImage(image, left, y0, width, height, 0, 0, canvas.width, canvas.height);
      const band = element('div', 'band');
      band.dataset.stride = String(80 / width);  // of the cells, as a share of the width
      for (let c = 0; c < 6; ++c) {
        const cell = cellTable[r * 6 + c];
        g.strokeStyle = '#3fd0ff';
        g.lineWidth = 2;
        g.strokeRect((cell.columns[0] - left) * scale, (top - y0) * scale,
                     (cell.columns[1] - cell.columns[0]) * scale, (bottom - top) * scale);
        const reading = element('span', 'reading', shownReading(entry, r * 6 + c));
        reading.style.left = `${((cell.columns[0] - left) / width) * 100}%`;
        band.append(reading);
      }
      strip.append(element('span', 'row-label', row), canvas, band);
      drawing.append(strip);
    });
    if (image) image.close();
    fitReadings(drawing);
  }

  // Readings too long for the space of their cell take turns on two lines.
  function fitReadings(drawing) {
    for (const band of drawing.querySelectorAll('.band')) {
      band.classList.remove('two');
      const room = band.clientWidth * Number(band.dataset.stride);
      band.classList.toggle('two', [...band.children].some((s) => s.offsetWidth > room - 4));
    }
  }
  new ResizeObserver(() => document.querySelectorAll('.drawing[data-drawn]').forEach(fitReadings))
      .observe(byId('cards'));

  // ---- Files ------------------------------------------------------------

  // Gives the browser back its events between steps of work.
  const pause = () => (window.scheduler && scheduler.yield ? scheduler.yield()
      : new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(0);
      }));

  function progress(done, total) {
    const bar = byId('progress');
    bar.max = total;
    bar.value = done;
    byId('progress-text').textContent = `read ${done} of ${total}`;
    byId('reading').hidden = done === total;
  }

  // ---- Handing over the files' bytes --------------------------------------

  // The bytes of a file that reading it takes. Of the game's own BMP, 8-bit,
  // stored bottom up and uncompressed, that is its header and the lines its
  // cells stand in, from the first cell's column on, 512 bytes of each as the
  // reader reads them: a quarter of the file. Of any other file, all of it.
  // Each piece stands where it stands in the file. The function is also the
  // reading worker's own code, so it uses nothing from outside it.
  async function piecesOf(file) {
    const cellRows = [488, 681], cellColumn = 532, lineRead = 512;
    const head = new Uint8Array(await file.slice(0, 54).arrayBuffer());
    const field = (at, n) => head.slice(at, at + n).reduceRight((v, b) => v * 256 + b, 0);
    const game = head.length === 54 && head[0] === 0x42 && head[1] === 0x4d && field(28, 2) === 8 &&
                 field(14, 4) >= 40 && field(30, 4) === 0 && field(22, 4) > 0 &&
                 field(22, 4) < 0x80000000;
    if (game) {
      const stride = Math.ceil(field(18, 4) / 4) * 4;
      const from = field(10, 4) + cellRows[0] * stride + cellColumn;
      const to = Math.min(file.size, field(10, 4) + (cellRows[1] - 1) * stride + cellColumn + lineRead);
      if (from >= 54 && from < to) {
        const lines = new Uint8Array(await file.slice(from, to).arrayBuffer());
        return [{at: 0, bytes: head}, {at: from, bytes: lines}];
      }
    }
    return [{at: 0, bytes: new Uint8Array(await file.arrayBuffer())}];
  }

  // The browser takes half a millisecond of its page's time to hand over a
  // file's bytes, whatever their size, and milliseconds more waiting: two
  // workers ask for sixteen files' at a time each, and hand them on without
  // a copy, so that the page reads, values and shows meanwhile. A second
  // worker takes a third off a thousand files' time; more take nothing off.
  function readingWorker() {
    const source = `const piecesOf = ${piecesOf.toString()};
      onmessage = async (message) => {
        const {take, files} = message.data;
        let next = 0;
        const one = async () => {
          for (let i = next++; i < files.length; i = next++) {
            try {
              const pieces = await piecesOf(files[i]);
              postMessage({take, i, pieces}, pieces.map((p) => p.bytes.buffer));
            } catch (e) {
              postMessage({take, i, error: String(e.message)});
            }
          }
        };
        await Promise.all(Array.from({length: 16}, one));
      };`;
    try {
      return new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
    } catch (e) {
      return null;  // no workers here: the page reads the files itself
    }
  }
  const workers = [readingWorker(), readingWorker()].filter((w) => w);
  let takes = 0;
  const arrived = new Map();  // each take's settling, by worker and the file's place in its share
  workers.forEach((worker, k) => {
    worker.onmessage = (m) => {
      const settle = arrived.get(m.data.take);
      if (settle) settle(k, m.data.i, m.data.pieces ? {pieces: m.data.pieces} : {error: m.data.error});
    };
  });

  // A promise for each file's pieces, or its problem.
  function fetchAll(files) {
    const take = ++takes;
    const resolvers = [];
    const results = files.map(() => new Promise((r) => resolvers.push(r)));
    const settle = (i, got) => resolvers[i](got.pieces ? got
        : {problem: `zaq: cannot read ${files[i].file.name}: ${got.error}`});
    const asked = [];
    files.forEach(({file}, i) => {
      if (file.size > largest) {
        resolvers[i]({problem: `zaq: ${file.name} is ${Math.ceil(file.size / 1048576)} MiB, ` +
                               'more than the page reads (256 MiB)'});
      } else {
        asked.push(i);
      }
    });
    if (workers.length) {
      // The files in turn to each worker, so that both work on the first ones.
      const shares = workers.map((_, k) => asked.filter((_, j) => j % workers.length === k));
      arrived.set(take, (k, i, got) => settle(shares[k][i], got));
      workers.forEach((worker, k) => {
        worker.postMessage({take, files: shares[k].map((i) => files[i].file)});
      });
    } else {
      for (const i of asked) {
        piecesOf(files[i].file).then((pieces) => settle(i, {pieces}),
                                     (e) => settle(i, {error: e.message}));
      }
    }
    return {take, results};
  }

  // ---- Reading a season -------------------------------------------------

  // Reads the files in turn, in steps that keep the page responsive. A file
  // from a folder that is no statistics screen is passed over; one chosen on
  // its own gets a card whatever it is.
  async function readAll(files) {
    const valid = checkFields();
    const {take, results} = fetchAll(files);
    let step = performance.now();
    for (let i = 0; i < files.length; ++i) {
      const {file, name, folder} = files[i];
      const got = await results[i];
      results[i] = null;  // its bytes go once it is read
      let entry;
      if (got.problem) {
        entry = {name, read: false, readings: new Int32Array(18), digits: new Int32Array(18),
                 messages: [got.problem]};
        value(entry);
      } else {
        entry = read(name, file.size, got.pieces);
      }
      if (folder && !entry.read) {
        ++counted.passed;
        progress(i + 1, files.length);
        continue;
      }
      entry.file = file;
      entry.card = makeCard(name);
      entries.push(entry);
      if (entry.read) season.add(entry);
      show(entry, valid);
      progress(i + 1, files.length);
      if (performance.now() - step > 30) {
        showSeason(valid, {reading: true});
        await pause();
        step = performance.now();
      }
    }
    arrived.delete(take);
    showSeason(valid);
  }

  // Files chosen, dropped or pasted, a config.txt among them perhaps; and
  // the files of folders, in Explorer's order.
  async function take(files, folders) {
    const config = files.find((f) => f.name.toLowerCase() === 'config.txt');
    if (config) {
      takeConfig(await config.text());
      showAll();
    }
    const list = files.filter((f) => f !== config).map((file) => ({file, name: file.name}));
    for (const folder of folders) {
      ++counted.folders;
      folder.sort((a, b) => (before(a.name, b.name) ? -1 : before(b.name, a.name) ? 1 : 0));
      list.push(...folder.map((file) => ({file, name: file.name, folder: true})));
    }
    progress(0, list.length);
    await readAll(list);
  }

  // One at a time, in the order they came.
  function whenRunning(files, folders = []) {
    const task = () => {
      taking = taking.then(() => take(files, folders));
    };
    if (running) task();
    else waiting.push(task);
  }

  // A folder chosen whole: the files directly inside it, not those of the
  // folders in it.
  function folderOf(chosen) {
    return chosen.filter((f) => (f.webkitRelativePath || f.name).split('/').length === 2);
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

  function start() {
    loadCoefficients();
    const input = byId('files');
    input.addEventListener('change', () => {
      const files = Array.from(input.files);
      input.value = '';  // the same file may be chosen again
      whenRunning(files);
    });
    const folder = byId('folder');
    folder.addEventListener('change', () => {
      const files = folderOf(Array.from(folder.files));
      folder.value = '';
      whenRunning([], [files]);
    });
    const drop = byId('drop');
    for (const type of ['dragenter', 'dragover']) {
      window.addEventListener(type, (e) => {
        e.preventDefault();
        drop.classList.add('over');
      });
    }
    for (const type of ['dragleave', 'drop']) {
      window.addEventListener(type, () => drop.classList.remove('over'));
    }
    window.addEventListener('drop', (e) => {
      e.preventDefault();  // the browser would open the file instead
      dropped(Array.from(e.dataTransfer.items)).then((got) => whenRunning(got.files, got.folders));
    });
    // A screenshot on the clipboard, as the game's key or the system's put it.
    window.addEventListener('paste', (e) => {
      const files = Array.from(e.clipboardData ? e.clipboardData.items : [])
          .filter((item) => item.kind === 'file' && item.type.startsWith('image/'))
          .map((item) => item.getAsFile())
          .filter((file) => file)
          .map((file) => new File([file], `pasted ${++pasted}`, {type: file.type}));
      if (!files.length) return;
      e.preventDefault();
      whenRunning(files);
    });
    byId('coefficients').addEventListener('input', () => {
      saveCoefficients();
      byId('config-message').textContent = '';
      if (running) showAll();
    });
    byId('coefficients').addEventListener('submit', (e) => e.preventDefault());
    byId('download-csv').addEventListener('click', download);
    byId('clear').addEventListener('click', () => {
      taking = taking.then(clear);
    });
  }

  function ready() {
    running = true;
    checkFields();
    document.body.dataset.ready = 'true';
    waiting.splice(0).forEach((task) => task());
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
  // The WebAssembly is compiled as the script runs, from the text it is
  // embedded in, so the program may be running already.
  if (Module.calledRun) ready();
  else Module.onRuntimeInitialized = ready;
})();
