// The page's script. It runs inside the script that holds ZAQ's WebAssembly,
// after Module is made and after the parts it joins: the module's bridge
// (bridge.js), the files (files.js), the cards (cards.js) and their drawing
// (drawing.js), the season's summary and chart (season.js), and the season
// kept in the browser (kept.js). The module keeps the season: each picture's
// bytes go in once, and its card, the season's line, the count lines and
// the files to download come out. Of each picture the page keeps the file's
// handle for its drawing, never its bytes, and none of its numbers: a card,
// the summary and the chart ask the module for them when they are shown,
// so that a season of thousands costs the page's memory no more than a few.
// Nothing is sent anywhere.
(() => {
  'use strict';

  const names = ['ks', 'ki', 'kg'];
  // As on the console without a config.txt: nothing but food is valued
  // until the player gives the coefficients.
  const defaults = {ks: '', ki: '', kg: ''};
  const stored = 'zaq.coefficients';

  const byId = (id) => document.getElementById(id);
  const element = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // Made once the module runs: the page's parts, which ask it.
  let bridge, files, cards, drawing, season;
  const folders = zaqFolders();
  const kept = zaqKept();

  // Each card's file, in the order read; null for a card kept from before,
  // or of a file the page could not read. A card is found by this place.
  const pictures = [];
  let foldersRead = false;
  let pasted = 0;
  let undo = null;      // the season as it was before Clear
  let latest = null;    // the season's line and count lines, as last given
  let running = false, taking = Promise.resolve();
  const waiting = [];
  // A card as the module gives it, with its place, as the summary takes it;
  // and of the cards, the season's games: each once, a repeat left out.
  const gameOf = (card, index) => ({index, name: card.name, value: card});
  const gamesOf = (list) => list.map(gameOf).filter((g) => g.value.read && !g.value.repeats);
  const cardAt = (index) => byId('cards').children[index];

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
      const typed = field.value.trim();
      const problem = typed === '' ? '' : bridge.coefficientProblem(typed);
      field.setAttribute('aria-invalid', problem ? 'true' : 'false');
      byId(n + '-problem').textContent = problem;
      valid = valid && !problem;
    }
    showOnlyFood();
    return valid;
  }

  // The config.txt the fields stand for. The prefix means nothing here.
  function configText() {
    return './ ' + names.map((n) => byId(n).value.trim() || '0').join(' ');
  }

  // Whether every coefficient is 0, given or not: then only food is valued,
  // which the page says as the console does.
  const onlyFood = () => names.every((n) => Number(byId(n).value.trim() || '0') === 0);
  function showOnlyFood() {
    byId('only-food').hidden = !onlyFood();
  }

  // A dropped config.txt: the fields show the coefficients as ZAQ reads them.
  function takeConfig(text) {
    const config = bridge.config(text);
    for (const n of names) byId(n).value = config[n];
    saveCoefficients();
    byId('config-message').textContent = config.warnings.length ? config.warnings.join('\n')
        : 'coefficients from config.txt: ' + names.map((n) => n + ' ' + config[n]).join(', ');
    byId('config-message').dataset.from = 'config.txt';
  }

  // ---- Reading and valuing ----------------------------------------------

  // The cards the module gave, and the season and count lines it gave with
  // them.
  function took(answer) {
    latest = {season: answer.season, count: answer.count};
    return answer.games;
  }

  // Every card valued again with the coefficients in the fields.
  const valueAll = () => took(bridge.value(configText()));

  // A card made for the module's answer, and shown.
  function addCard(card, file, valid) {
    const index = pictures.length;
    pictures.push(file);
    const shown = cards.make(card.name, index);
    if (card.read && !card.repeats) season.add(gameOf(card, index));
    cards.show(shown, card, valid, file);
    // Counted in an earlier picture's place: that card is a copy's now.
    if (card.replacedSeq >= 0) {
      const earlier = byId('cards').querySelector(`article[data-seq="${card.replacedSeq}"]`);
      if (earlier) {
        const at = Number(earlier.dataset.index);
        season.remove(at);
        cards.show(earlier, bridge.card(at), valid, pictures[at]);
      }
    }
  }

  // ---- The season -------------------------------------------------------

  // The season's parts: the summary, the chart, the count and the buttons.
  // As on the console, the count line counts every statistics screen read,
  // and the line after it names the files passed over.
  // `list` holds the cards, when they were just given.
  function showSeason(valid, changes = {}, list = null) {
    const line = !changes.reading && valid && latest ? latest.season : null;
    const games = changes.reading ? [] : gamesOf(list || bridge.cards());
    season.update(games, valid, line, changes);
    const any = Boolean(pictures.length || foldersRead);
    byId('season').hidden = byId('season-actions').hidden = !any;
    showAnswer(line);
    const lines = latest ? latest.count : {count: '', passed: ''};
    byId('count').textContent = lines.count;
    byId('passed').textContent = lines.passed;
    byId('valued-with').textContent = valid ? valuedWith() : '';
  }

  // The coefficients the season is valued with, named as config.txt's are.
  function valuedWith() {
    if (onlyFood()) return 'ks, ki and kg are 0, so only food was valued: type them above.';
    const values = names.map((n) => `${n} ${byId(n).value.trim() || '0'}`);
    return `Valued with ${values.join(', ')}` +
           (byId('config-message').dataset.from ? ', from config.txt.' : ', as typed above.');
  }

  // The season's answer in words, beside the actions: what was gathered,
  // and what the market says, for the games it counts.
  function showAnswer(line) {
    const answer = byId('answer');
    const l = line && line.line;
    answer.hidden = !l || l.gathered === '-';
    if (answer.hidden) return;
    const grouped = cards.grouped;
    const balance = Number(l.balance);
    // The ratio and the balance are of the games with a market alone.
    const n = line.withMarket;
    const they = n === 1 ? 'the 1 game with a market' : `the ${n} games with a market`;
    const market = l.ratio === 'no market' ? 'no market'
        : `ZAQ ${cards.decimal(l.ratio)} over ${they}, which ` +
          (balance > 0 ? `sold ${grouped(balance)} more than ${n === 1 ? 'it' : 'they'} bought`
              : balance < 0 ? `bought ${grouped(-balance)} more than ${n === 1 ? 'it' : 'they'} sold`
              : 'sold as much as bought');
    const food = onlyFood() ? ' Only food was valued: ks, ki and kg are 0.' : '';
    answer.replaceChildren(element('strong', '', `Season of ${l.mark}:`),
                           document.createTextNode(` gathered ${grouped(l.gathered)}; ${market}.${food}`));
  }

  function showAll() {
    const valid = checkFields();
    const list = valid ? valueAll() : bridge.cards();
    list.forEach((card, i) => cards.show(cardAt(i), card, valid, pictures[i]));
    showSeason(valid, {values: true}, list);
  }

  function keep() {
    kept.save({season: bridge.saved(), pasted});
  }

  // The cards of a season, as kept, made again.
  function restore(saved) {
    const valid = checkFields();
    if (!bridge.restore(saved.season)) return;
    const list = valueAll();
    // A season cleared and brought back keeps its pictures' files.
    list.forEach((card, i) => addCard(card, saved.files ? saved.files[i] : null, valid));
    foldersRead = Boolean(latest.count.count);
    pasted = saved.pasted || 0;
    byId('kept-note').hidden = !list.some((card, i) => card.read && !pictures[i]);
    showSeason(valid, {values: true}, list);
  }

  function empty() {
    drawing.forgetAll();
    pictures.length = 0;
    foldersRead = false;
    pasted = 0;
    latest = null;
    bridge.clear();
    byId('cards').replaceChildren();
    byId('kept-note').hidden = true;
    season.clear();
  }

  // Clear empties the page at once, and can be undone until more is read.
  function clear() {
    const n = pictures.length;
    if (!n && !foldersRead) return;
    undo = {season: bridge.saved(), pasted, files: pictures.slice()};
    empty();
    keep();
    showSeason(checkFields());
    byId('cleared-text').textContent =
        `The season is cleared: ${n} picture${n === 1 ? '' : 's'} taken off the page.`;
    byId('cleared').hidden = false;
  }

  function undoClear() {
    if (!undo) return;
    empty();
    restore(undo);
    undo = null;
    keep();
    byId('cleared').hidden = true;
  }

  function save(bytes, name, type) {
    const link = element('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // The downloads are named after the season's day, so that a season's
  // files do not take the last one's name: zaq-season-2027-01-03.xlsx.
  function seasonName(extension) {
    const d = new Date(), two = (n) => String(n).padStart(2, '0');
    return `zaq-season-${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}.${extension}`;
  }
  const downloadCsv = () => save(bridge.csv(), seasonName('csv'), 'text/csv');
  const downloadXlsx = () => save(bridge.workbook(), seasonName('xlsx'),
                                  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');

  // The summary as tab-separated text, which pastes into a spreadsheet or a
  // chat as a table.
  async function copySummary() {
    const text = season.tsv();
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      const area = element('textarea');
      area.value = text;
      document.body.append(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
    byId('copied').textContent = 'The summary is copied.';
  }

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

  // Reads the files in turn, in steps that keep the page responsive. A file
  // from a folder that is no statistics screen is passed over; one chosen on
  // its own gets a card whatever it is.
  async function readAll(list) {
    const valid = checkFields();
    const {results, done} = files.fetchAll(list);
    undo = null;
    byId('cleared').hidden = true;
    let step = performance.now();
    for (let i = 0; i < list.length; ++i) {
      const {file, name, folder} = list[i];
      const got = await results[i];
      results[i] = null;  // its bytes go once it is read
      const answer = got.problem ? bridge.enter(name, got.problem, folder)
          : bridge.read(name, file.size, got.pieces, folder);
      const card = took(answer);
      if (!card.length) {  // a folder's file passed over
        progress(i + 1, list.length);
        continue;
      }
      addCard(card[0], file, valid);
      progress(i + 1, list.length);
      if (performance.now() - step > 30) {
        showSeason(valid, {reading: true});
        await pause();
        step = performance.now();
      }
    }
    done();
    showSeason(valid);
    keep();
  }

  // A file as the page knows it: its name, where it was in a folder, its size
  // and when it was last changed.
  const fileKey = (f) => `${f.webkitRelativePath || f.name}\u0000${f.size}\u0000${f.lastModified}`;

  // Files chosen, dropped or pasted, a config.txt among them perhaps; and
  // the files of folders, in Explorer's order. A file already on the page
  // is not added again, and the bar says so.
  async function take(chosen, chosenFolders) {
    const config = chosen.find((f) => f.name.toLowerCase() === 'config.txt');
    if (config) {
      takeConfig(await config.text());
      showAll();
    }
    const present = new Set(pictures.filter((p) => p).map(fileKey));
    let again = 0;
    const fresh = (f) => {
      const key = fileKey(f);
      if (present.has(key)) return ++again, false;
      present.add(key);
      return true;
    };
    // In the names' order, game2 before game10, whatever order they came in.
    const byName = (a, b) => (bridge.before(a.name, b.name) ? -1
        : bridge.before(b.name, a.name) ? 1 : 0);
    const list = chosen.filter((f) => f !== config).filter(fresh).sort(byName)
        .map((file) => ({file, name: file.name}));
    for (const folder of chosenFolders) {
      foldersRead = true;
      bridge.folder();
      folder.sort(byName);
      list.push(...folder.filter(fresh).map((file) => ({file, name: file.name, folder: true})));
    }
    const files = (n) => (n === 1 ? '1 file' : `${n} files`);
    byId('chosen').textContent = (list.length || !again ? `${files(list.length)} added` : '') +
        (again ? `${list.length ? '; ' : ''}${files(again)} already on the page, not added again`
               : '');
    progress(0, list.length);
    await readAll(list);
  }

  // One at a time, in the order they came; those that come before the
  // module runs wait for it.
  function whenRunning(chosen, chosenFolders = []) {
    const task = () => {
      taking = taking.then(() => take(chosen, chosenFolders));
    };
    if (running) task();
    else waiting.push(task);
  }

  // A paste from the keyboard is offered only where there is one: a fine
  // pointer goes with a keyboard, a phone's finger does not.
  function pasteHint() {
    if (!window.matchMedia || !matchMedia('(any-pointer: fine)').matches) return;
    if (/Mac|iPhone|iPad/.test(navigator.platform || '')) byId('paste-key').textContent = 'Cmd+V';
    byId('paste-hint').hidden = false;
  }

  function start() {
    loadCoefficients();
    pasteHint();
    // A card the keyboard comes to is scrolled clear of the bar that stays
    // at the top, however tall the bar is on a narrow screen.
    const bar = byId('bar');
    const clearOfBar = () => {
      document.documentElement.style.scrollPaddingTop = `${bar.offsetHeight + 8}px`;
    };
    if (window.ResizeObserver) new ResizeObserver(clearOfBar).observe(bar);
    clearOfBar();
    byId('add-files').addEventListener('click', () => byId('files').click());
    byId('add-folder').addEventListener('click', () => byId('folder').click());
    const input = byId('files');
    input.addEventListener('change', () => {
      const chosen = Array.from(input.files);
      input.value = '';  // the same file may be chosen again
      whenRunning(chosen);
    });
    const folder = byId('folder');
    folder.addEventListener('change', () => {
      const chosen = Array.from(folder.files);
      folder.value = '';
      whenRunning([], [folders.folderOf(chosen)]);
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
      folders.dropped(Array.from(e.dataTransfer.items)).then((got) => whenRunning(got.files, got.folders));
    });
    // A screenshot on the clipboard, as the game's key or the system's put it.
    window.addEventListener('paste', (e) => {
      const shots = Array.from(e.clipboardData ? e.clipboardData.items : [])
          .filter((item) => item.kind === 'file' && item.type.startsWith('image/'))
          .map((item) => item.getAsFile())
          .filter((file) => file)
          .map((file) => new File([file], `pasted ${++pasted}`, {type: file.type}));
      if (!shots.length) return;
      e.preventDefault();
      whenRunning(shots);
    });
    byId('coefficients').addEventListener('input', () => {
      saveCoefficients();
      byId('config-message').textContent = '';
      delete byId('config-message').dataset.from;
      if (running) showAll();
    });
    byId('coefficients').addEventListener('submit', (e) => e.preventDefault());
    byId('download-csv').addEventListener('click', downloadCsv);
    byId('download-xlsx').addEventListener('click', downloadXlsx);
    byId('copy-summary').addEventListener('click', copySummary);
    byId('clear').addEventListener('click', () => {
      taking = taking.then(clear);
    });
    byId('undo-clear').addEventListener('click', () => {
      taking = taking.then(undoClear);
    });
  }

  function ready() {
    bridge = zaqBridge(Module);
    files = zaqFiles(bridge);
    drawing = zaqDrawing(byId, element, bridge.layout);
    cards = zaqCards(byId, element, bridge.layout, drawing,
                     (index) => ({game: bridge.card(index), file: pictures[index]}));
    season = zaqSeason(byId, element, bridge.before, cards.grouped, cards.decimal, {
      games: () => gamesOf(bridge.cards()),
      game: (index) => {
        const card = bridge.card(index);
        return card ? gameOf(card, index) : null;
      },
    });
    running = true;
    checkFields();
    const before = kept.load();
    if (before) restore(before);
    else took(bridge.value(configText()));
    document.body.dataset.ready = 'true';
    waiting.splice(0).forEach((task) => task());
  }

  // Made ready once both the page and the module are.
  let parts = 0;
  const onePart = () => {
    if (++parts === 2) ready();
  };
  const onPage = () => {
    start();
    onePart();
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', onPage);
  else onPage();
  // The WebAssembly is compiled as the script runs, from the text it is
  // embedded in, so the program may be running already.
  if (Module.calledRun) onePart();
  else Module.onRuntimeInitialized = onePart;
})();
