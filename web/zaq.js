// The page's script. It runs inside the script that holds ZAQ's WebAssembly,
// after Module is made: it takes the chosen and dropped files, asks ZAQ's
// own reader and valuation what the console would print for each picture,
// and shows that on a card of its own. Of each picture it keeps the readings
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

  const games = [];  // {name, read, readings, digits, messages, width, height, bottomUp, file, card, value}
  let cellTable = null;  // where the 18 cells lie, the same for every picture
  let running = false;
  const waiting = [];

  const byId = (id) => document.getElementById(id);
  const element = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };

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

  function read(name, bytes) {
    const at = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, at);
    const text = Module.ccall('zaq_read', 'string', ['string', 'number', 'number', 'string'],
                              [name, at, bytes.length, configText()]);
    Module._free(at);
    const result = JSON.parse(text);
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
      value: result,
    };
  }

  // The game's results with the coefficients in the fields.
  function value(game) {
    const at = Module._malloc(2 * 18 * 4);
    Module.HEAP32.set(game.readings, at / 4);
    Module.HEAP32.set(game.digits, at / 4 + 18);
    const text = Module.ccall('zaq_value', 'string',
                              ['string', 'number', 'number', 'number', 'string', 'string'],
                              [game.name, at, at + 18 * 4, game.read ? 1 : 0,
                               game.messages.join('\n'), configText()]);
    Module._free(at);
    game.value = JSON.parse(text);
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

  function fillTable(table, game) {
    table.replaceChildren();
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
        td.textContent = shownReading(game, r * 6 + c);
      });
    });
  }

  // A cell without a digit was not read: its 0 is no reading.
  const shownReading = (game, i) => (game.digits[i] ? String(game.readings[i]) : '?');

  // Shows what the game's card says now, with the coefficients as they are.
  function show(game, valid) {
    const card = game.card;
    const [message, results, meaningText, fix, table, drawing] =
        ['.message', 'pre.results', '.meaning', '.fix', 'table.readings', '.drawing']
            .map((s) => card.querySelector(s));
    message.textContent = game.messages.join('\n');
    message.hidden = !game.messages.length;
    const shown = game.read && valid;
    results.textContent = shown ? game.value.results : '';
    meaningText.textContent = shown ? meaning(game.value) : '';
    fix.textContent = game.read && !valid
        ? 'The coefficients above must be fixed before this game can be valued.' : '';
    results.hidden = meaningText.hidden = !shown;
    fix.hidden = !(game.read && !valid);
    if (game.read && !table.rows.length) fillTable(table, game);
    table.hidden = drawing.hidden = !game.read;
    if (game.read && !drawing.dataset.drawn) panels.observe(drawing);
  }

  function showAll() {
    const valid = checkFields();
    for (const game of games) {
      if (valid) value(game);
      show(game, valid);
    }
  }

  function refuse(card, text) {
    const message = card.querySelector('.message');
    message.textContent = text;
    message.hidden = false;
  }

  // ---- The drawing --------------------------------------------------------

  // Each statistics row cut from the picture, its cells outlined and labelled
  // with their readings below them, drawn when the card comes into view:
  // the picture is decoded again from its file then, and not kept.
  const margin = 14;  // pixels of the picture around the cells
  const panels = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      panels.unobserve(entry.target);
      const game = games.find((g) => g.card.contains(entry.target));
      if (game) drawPanel(game, entry.target);
    }
  }, {rootMargin: '200px'});

  async function drawPanel(game, drawing) {
    drawing.dataset.drawn = 'true';
    let image = null;
    try {
      image = await createImageBitmap(game.file);
    } catch (e) {
      image = null;  // the browser cannot show it; the card still holds the numbers
    }
    const left = Math.min(...cellTable.map((c) => c.columns[0])) - margin;
    const right = Math.max(...cellTable.map((c) => c.columns[1])) + margin;
    const width = right - left;
    // A cell's storage rows count from the bottom line of a picture stored
    // bottom up, as the game's is.
    const lines = (cell) => (game.bottomUp
        ? [game.height - cell.rows[1], game.height - cell.rows[0]] : [cell.rows[0], cell.rows[1]]);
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
        const reading = element('span', 'reading', shownReading(game, r * 6 + c));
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

  async function take(files) {
    const list = Array.from(files);
    const config = list.find((f) => f.name.toLowerCase() === 'config.txt');
    if (config) {
      takeConfig(await config.text());
      showAll();
    }
    const valid = checkFields();
    for (const file of list) {
      if (file === config) continue;
      const card = makeCard(file.name);
      if (file.size > largest) {
        refuse(card, 'zaq: ' + file.name + ' is ' + Math.ceil(file.size / 1048576) +
                     ' MiB, more than the page reads (256 MiB)');
        continue;
      }
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (e) {
        refuse(card, 'zaq: cannot read ' + file.name + ': ' + e.message);
        continue;
      }
      const game = read(file.name, bytes);
      game.file = file;
      game.card = card;
      games.push(game);
      show(game, valid);
    }
  }

  function whenRunning(task) {
    if (running) task();
    else waiting.push(task);
  }

  function start() {
    loadCoefficients();
    const input = byId('files');
    input.addEventListener('change', () => {
      const files = Array.from(input.files);
      input.value = '';  // the same file may be chosen again
      whenRunning(() => take(files));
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
      const files = Array.from(e.dataTransfer.files);
      whenRunning(() => take(files));
    });
    byId('coefficients').addEventListener('input', () => {
      saveCoefficients();
      byId('config-message').textContent = '';
      whenRunning(showAll);
    });
    byId('coefficients').addEventListener('submit', (e) => e.preventDefault());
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
