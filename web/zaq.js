// The page's script. It runs inside the script that holds ZAQ's WebAssembly,
// after Module is made: it takes the chosen and dropped files, asks ZAQ's
// own reader and valuation (zaq_read) what the console would print for each
// picture, and shows that on a card of its own. Nothing is sent anywhere.
(() => {
  'use strict';

  const largest = 256 * 1024 * 1024;  // a larger file is refused before it is read
  const names = ['ks', 'ki', 'kg'];
  const defaults = {ks: '1.3', ki: '2.5', kg: '4'};  // the example's config.txt
  const stored = 'zaq.coefficients';
  const screenColumns = ['wood', 'gold', 'stone', 'food', 'iron', 'coal'];
  const screenRows = ['gathered', 'bought', 'sold'];

  const pictures = [];  // {name, bytes, card, image}
  let running = false;
  const waiting = [];

  const byId = (id) => document.getElementById(id);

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

  // The config.txt the fields stand for, as far as the first empty one, as a
  // config.txt ends early. The prefix means nothing here.
  function configText() {
    let text = './';
    for (const n of names) {
      const value = byId(n).value.trim();
      if (!value) break;
      text += ' ' + value;
    }
    return text;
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
  }

  // ---- Cards ------------------------------------------------------------

  function makeCard(name) {
    const card = document.createElement('article');
    card.dataset.picture = name;
    const title = document.createElement('h2');
    title.textContent = name;
    const results = document.createElement('pre');
    results.className = 'results';
    const message = document.createElement('p');
    message.className = 'message';
    const table = document.createElement('table');
    table.className = 'readings';
    table.hidden = true;
    const canvas = document.createElement('canvas');
    canvas.hidden = true;
    card.append(title, results, message, table, canvas);
    byId('cards').append(card);
    return card;
  }

  function read(picture) {
    const size = picture.bytes.length;
    const at = Module._malloc(Math.max(size, 1));
    Module.HEAPU8.set(picture.bytes, at);
    const text = Module.ccall('zaq_read', 'string', ['string', 'number', 'number', 'string'],
                              [picture.name, at, size, configText()]);
    Module._free(at);
    return JSON.parse(text);
  }

  function fillTable(table, result) {
    table.replaceChildren();
    table.hidden = !result.read;
    if (!result.read) return;
    const head = table.createTHead().insertRow();
    head.append(document.createElement('th'));
    for (const column of screenColumns) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = column;
      head.append(th);
    }
    const body = table.createTBody();
    screenRows.forEach((row, r) => {
      const tr = body.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = row;
      tr.append(th);
      for (let c = 0; c < screenColumns.length; ++c) {
        tr.insertCell().textContent = String(result.cells[r * screenColumns.length + c].reading);
      }
    });
  }

  // The statistics panel cut from the picture, each cell outlined with its
  // reading beside it, twice its size.
  async function drawPanel(picture, result) {
    const canvas = picture.card.querySelector('canvas');
    canvas.hidden = true;
    if (!result.read) return;
    let image;
    try {
      picture.image = picture.image || createImageBitmap(new Blob([picture.bytes]));
      image = await picture.image;
    } catch (e) {
      return;  // the browser cannot show it; the card still holds the numbers
    }
    // A cell's storage rows count from the bottom line of a picture stored
    // bottom up, as the game's is.
    const lines = (cell) => result.bottomUp
        ? [result.height - cell.rows[1], result.height - cell.rows[0]]
        : [cell.rows[0], cell.rows[1]];
    const margin = 18, scale = 2;
    let left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
    for (const cell of result.cells) {
      const [t, b] = lines(cell);
      left = Math.min(left, cell.columns[0]);
      right = Math.max(right, cell.columns[1]);
      top = Math.min(top, t);
      bottom = Math.max(bottom, b);
    }
    left = Math.max(0, left - margin);
    top = Math.max(0, top - margin);
    right = Math.min(image.width, right + margin);
    bottom = Math.min(image.height, bottom + margin);
    if (right <= left || bottom <= top) return;
    canvas.width = (right - left) * scale;
    canvas.height = (bottom - top) * scale;
    const g = canvas.getContext('2d');
    g.imageSmoothingEnabled = false;
    g.drawImage(image, left, top, right - left, bottom - top, 0, 0, canvas.width, canvas.height);
    g.font = 'bold 12px ui-monospace, monospace';
    g.textBaseline = 'bottom';
    for (const cell of result.cells) {
      const [t, b] = lines(cell);
      const x = (cell.columns[0] - left) * scale, y = (t - top) * scale;
      g.strokeStyle = '#3fd0ff';
      g.lineWidth = 2;
      g.strokeRect(x, y, (cell.columns[1] - cell.columns[0]) * scale, (b - t) * scale);
      const text = String(cell.reading);
      const width = g.measureText(text).width;
      g.fillStyle = 'rgba(0, 0, 0, 0.75)';
      g.fillRect(x, y - 16, width + 6, 15);
      g.fillStyle = '#3fd0ff';
      g.fillText(text, x + 3, y - 2);
    }
    canvas.hidden = false;
  }

  function show(picture) {
    const result = read(picture);
    const card = picture.card;
    card.querySelector('pre.results').textContent = result.read ? result.results : '';
    card.querySelector('.message').textContent = result.messages.join('\n');
    fillTable(card.querySelector('table.readings'), result);
    byId('config-message').textContent = result.config.join('\n');
    drawPanel(picture, result);
  }

  function refuse(card, text) {
    card.querySelector('.message').textContent = text;
  }

  // ---- Files ------------------------------------------------------------

  async function take(files) {
    const list = Array.from(files);
    const config = list.find((f) => f.name.toLowerCase() === 'config.txt');
    if (config) {
      takeConfig(await config.text());
      pictures.forEach(show);
    }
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
      const picture = {name: file.name, bytes, card, image: null};
      pictures.push(picture);
      show(picture);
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
      whenRunning(() => pictures.forEach(show));
    });
    byId('coefficients').addEventListener('submit', (e) => e.preventDefault());
  }

  function ready() {
    running = true;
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
