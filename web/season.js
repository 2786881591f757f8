// The page's season: the summary of the games read, as the console writes
// it, its numbers grouped by thousands and sorted by any column, ending in
// the season's line; a chart of each game's ZAQ and market balance in the
// summary's order, drawn here with nothing fetched; and the summary as
// tab-separated text to copy. page.js makes it with the page's helpers and
// calls it as the games change. The games are the module's: each {index,
// name, value}, its index its card's place, asked of `source` (games(), all
// that the season counts, and game(index)) whenever they are shown, and
// not kept here.
function zaqSeason(byId, element, before, grouped, decimal, source) {
  'use strict';

  const svg = 'http://www.w3.org/2000/svg';
  const balanceOf = (g) => (g.value.market ? g.value.balance : NaN);
  // Each column, with the shorter name a phone's list gives its numbers.
  const columns = [
    {label: 'picture', short: 'picture', key: (g) => g.name, text: (g) => g.name},
    {label: 'gathered total', short: 'gathered', key: (g) => g.value.g,
     text: (g) => grouped(g.value.g)},
    {label: 'ZAQ', short: 'ZAQ', key: (g) => (g.value.market ? Number(g.value.ratio) : NaN),
     text: (g) => decimal(g.value.line.ratio)},
    {label: 'market balance', short: 'balance', key: balanceOf,
     text: (g) => (g.value.market ? grouped(g.value.balance) : '-')},
  ];
  let sorting = null;  // {column, descending}, or the order read
  let shown = [];      // the games' indices, in the table's order
  const printed_width = 700;
  let season = null;   // the season's line, from the module

  // ---- The summary ------------------------------------------------------

  function header(table) {
    const row = table.createTHead().insertRow();
    columns.forEach((column, i) => {
      const th = element('th');
      th.append(element('span', 'long', column.label), element('span', 'short', column.short));
      th.scope = 'col';
      th.setAttribute('aria-sort', 'none');
      th.tabIndex = 0;
      const sort = () => {
        const descending = sorting && sorting.column === i && !sorting.descending;
        sorting = {column: i, descending};
        for (const other of row.cells) other.setAttribute('aria-sort', 'none');
        th.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
        draw(order(table, source.games()));
      };
      th.addEventListener('click', sort);
      th.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' || e.key === ' ') sort();
      });
      row.append(th);
    });
  }

  // Numbers by value, games without a market last either way; names in
  // Explorer's order.
  function compare(a, b) {
    const key = columns[sorting.column].key;
    const x = key(a), y = key(b);
    if (Number.isNaN(x) || Number.isNaN(y)) return Number.isNaN(x) - Number.isNaN(y);
    const ascending = sorting.column === 0 ? (before(x, y) ? -1 : before(y, x) ? 1 : 0) : x - y;
    return sorting.descending ? -ascending : ascending;
  }

  const byIndex = (games) => new Map(games.map((g) => [g.index, g]));
  const rowIndex = (row) => Number(row.dataset.index);

  // The rows in order, and their games. Ties keep the order read: the sort
  // is stable.
  function order(table, games) {
    const body = table.tBodies[0];
    const of = byIndex(games);
    const rows = [...body.rows];
    if (sorting) rows.sort((r, s) => compare(of.get(rowIndex(r)), of.get(rowIndex(s))));
    body.append(...rows);
    shown = rows.map(rowIndex);
    return shown.map((i) => of.get(i));
  }

  // The games in the table's order, as the module has them now.
  function shownGames() {
    const of = byIndex(source.games());
    return shown.map((i) => of.get(i)).filter((g) => g);
  }

  // A row's cells, and the mark after them: "unsure", as the console writes.
  function fillRow(row, texts, mark, labels) {
    texts.forEach((text, i) => {
      row.cells[i].textContent = text;
      row.cells[i].dataset.label = labels[i];
    });
    const marked = row.cells.length > texts.length;
    if (mark && !marked) row.append(element('td', 'mark'));
    if (!mark && marked) row.lastChild.remove();
    if (mark) row.lastChild.textContent = mark;
    row.classList.toggle('unsure', mark === 'unsure');
  }

  function fill(row, game) {
    fillRow(row, columns.map((c) => c.text(game)), game.value.line.mark,
            columns.map((c) => c.short));
  }

  // The season's line, in the table's foot: its totals and what it counts.
  function fillSeason(table) {
    const foot = table.tFoot || table.createTFoot();
    foot.replaceChildren();
    if (!season) return;
    const row = foot.insertRow();
    row.className = 'season';
    const l = season.line;
    const texts = [l.picture, l.gathered === '-' ? '-' : grouped(l.gathered), decimal(l.ratio),
                   l.balance === '-' ? '-' : grouped(l.balance)];
    texts.forEach(() => row.append(element('td')));
    fillRow(row, texts, l.mark, columns.map((c) => c.short));
  }


  // The summary as the console writes it, a tab between fields, which
  // pastes into a spreadsheet or a chat as a table: whole numbers, the ratio
  // with its "%" and the reader's decimal mark, the mark last.
  function tsv() {
    const line = (fields) => fields.filter((f, i) => i < 4 || f).join('\t');
    const fields = (name, l) => [name, l.gathered, decimal(l.ratio), l.balance,
                                 l.mark];
    const rows = [line(columns.map((c) => c.label))];
    for (const g of shownGames()) rows.push(line(fields(g.name, g.value.line)));
    if (season) rows.push(line(fields(season.line.picture, season.line)));
    return rows.join('\n') + '\n';
  }

  // ---- The chart --------------------------------------------------------

  function node(tag, attributes, text) {
    const n = document.createElementNS(svg, tag);
    for (const name of Object.keys(attributes)) n.setAttribute(name, attributes[name]);
    if (text !== undefined) n.textContent = text;
    return n;
  }

  // The balances on a log scale of their size, up for a game that sold
  // more than it bought and down for one that bought more: from the power
  // of ten below the smallest to the one above the largest, so that one
  // game a hundred times the others does not flatten them, as the ZAQ's
  // log scale keeps its bars. A balance of 0 has no bar.
  function balanceScale(values) {
    const sizes = values.filter((v) => Number.isFinite(v) && v !== 0).map(Math.abs);
    if (!sizes.length) return {low: 1, high: 10};
    const low = 10 ** Math.floor(Math.log10(Math.min(...sizes)));
    let high = 10 ** Math.ceil(Math.log10(Math.max(...sizes)));
    if (high <= low) high = low * 10;
    return {low, high};
  }

  // The ratios on a log scale of 1, 2, 5 times the powers of ten, from 10%
  // to 500% at least and as far as the games reach: the usual 20% to 300%
  // take most of its height, and a game fifty times above the rest still
  // stands within it.
  const roundSteps = (n) => [1, 2, 5].map((m) => m * 10 ** n);
  function logScale(values) {
    const positive = values.filter((v) => Number.isFinite(v) && v > 0);
    let low = 10, high = 500;
    const steps = [];
    for (let n = -6; n <= 12; ++n) steps.push(...roundSteps(n));
    for (const v of positive) {
      low = Math.min(low, steps.filter((s) => s <= v).at(-1) ?? steps[0]);
      high = Math.max(high, steps.find((s) => s >= v) ?? steps.at(-1));
    }
    return {low, high, steps: steps.filter((s) => s >= low && s <= high)};
  }

  // What the foot calls each game: its name without its extension, where
  // it is too long for the room shortened in its middle, as the console
  // shortens names; an unsure game's with a "?" after it, as its doubtful
  // numbers have.
  function footName(game, room) {
    const name = game.name.replace(/\.(bmp|png)$/i, '');
    const mark = game.value.unsure ? '?' : '';
    const most = Math.max(1, Math.floor(room / 7) - mark.length);
    const letters = [...name];
    if (letters.length <= most) return name + mark;
    // In little room the end of a name, where its number stands, tells it
    // from the others best: "…12", and never less than its number.
    const number = (name.match(/\d+$/) || [''])[0].length;
    if (most <= 6) return '\u2026' + letters.slice(-Math.max(most - 1, number, 1)).join('') + mark;
    let head = Math.ceil((most - 1) / 2), tail = most - 1 - head;
    if (tail < number) [head, tail] = [Math.max(most - 1 - number, 0), number];
    return letters.slice(0, head).join('') + '\u2026' + (tail ? letters.slice(-tail).join('') : '') +
           mark;
  }

  // About how wide the chart's 12 px text is.
  const textWidth = (text) => 7 * [...text].length;

  // What a game's results say in words, for its tip.
  function tip(game) {
    const v = game.value;
    if (!v.market) return `${game.name}: no market; gathered ${grouped(v.g)} food's worth`;
    const balance = v.balance > 0 ? `sold ${grouped(v.balance)} food's worth more than bought`
        : v.balance < 0 ? `bought ${grouped(-v.balance)} food's worth more than sold`
        : 'sold as much as bought';
    return `${game.name}: ZAQ ${decimal(v.ratio)}%, ${balance}; gathered ${grouped(v.g)} food's worth` +
           (v.unsure ? ' (unsure)' : '');
  }

  // ZAQ above, a bar for each game on a log scale from the 100% line, up
  // for a game that bought more than it sold and down for one that bought
  // less, with the season's ZAQ across it; the market balance below, on a
  // log scale of its size, a bar up for a game that sold more than it
  // bought and down for one that bought more; a game without a market a
  // grey mark, an unsure one outlined. The games stand in the summary's
  // order, named along the foot where their words do not meet. No word
  // stands over a bar or a line: the legend says what the lines are. Drawn
  // to the chart's own width, so that its text keeps its size. Each game is
  // a stop of the keyboard's, one for the whole chart, the arrow keys going
  // from game to game.
  // `across`: the width to draw for, the chart's own on the screen's page.
  function draw(games = null, across = 0) {
    const picture = byId('chart');
    picture.replaceChildren();
    if (!shown.length || byId('chart-part').hidden) return;
    if (!games) games = shownGames();
    if (!games.length) return;
    const width = across || Math.max(picture.clientWidth || 0, 300);
    const right = 8;
    const zaqTop = 10, zaqHeight = 140, balanceTop = 170, balanceHeight = 76, foot = 270;
    const height = 294;
    picture.setAttribute('viewBox', `0 0 ${width} ${height}`);
    picture.setAttribute('height', String(height));
    const ratios = games.map((g) => (g.value.market ? Number(g.value.ratio) : NaN));
    const scale = logScale(ratios.concat(season && season.zaq ? [Number(season.zaq)] : []));
    const balances = balanceScale(games.map(balanceOf));
    // The axes' labels stand left of the bars, as wide as the widest.
    const ticks = [`${scale.high}%`, `${scale.low}%`, `+${grouped(balances.high)}`,
                   `−${grouped(balances.high)}`];
    const left = 10 + Math.max(...ticks.map(textWidth));
    const step = (width - left - right) / games.length;
    const decades = Math.log10(scale.high / scale.low);
    const y = (zaq) => zaqTop + zaqHeight -
        (Math.log10(Math.max(zaq, scale.low) / scale.low) / decades) * zaqHeight;
    const zero = balanceTop + balanceHeight / 2, half = balanceHeight / 2;
    const balanceDecades = Math.log10(balances.high / balances.low);
    // A balance's bar, from the zero line: its size's place on the scale,
    // a pixel at least.
    const reach = (b) => (b === 0 ? 0 : Math.max(1, (Math.log10(Math.abs(b) / balances.low) + 0.5) /
                                                    (balanceDecades + 0.5) * half));

    // The axes, their values 16 px apart at least, and the lines across.
    const axis = node('g', {class: 'axis', 'aria-hidden': 'true'});
    const chosen = [];
    const fits = (t) => chosen.every((c) => Math.abs(y(c) - y(t)) >= 16);
    const power = (t) => Math.abs(Math.log10(t) - Math.round(Math.log10(t))) < 1e-9;
    for (const t of [...scale.steps.filter(power), ...scale.steps]) {
      if (!chosen.includes(t) && fits(t)) chosen.push(t);
    }
    for (const t of chosen) {
      axis.append(node('line', {x1: left, x2: width - right, y1: y(t), y2: y(t), class: 'grid'}),
                  node('text', {x: left - 4, y: y(t) + 4, class: 'tick'}, `${t}%`));
    }
    axis.append(node('line', {x1: left, x2: width - right, y1: zero, y2: zero, class: 'zero'}),
                node('text', {x: left - 4, y: zero + 4, class: 'tick'}, '0'),
                node('text', {x: left - 4, y: balanceTop + 8, class: 'tick'}, ticks[2]),
                node('text', {x: left - 4, y: balanceTop + balanceHeight + 4, class: 'tick'},
                     ticks[3]));
    picture.append(axis);
    picture.append(node('line', {x1: left, x2: width - right, y1: y(100), y2: y(100),
                                 class: 'hundred', 'aria-hidden': 'true'}));
    if (season && season.zaq) {
      const s = Number(season.zaq);
      picture.append(node('line', {x1: left, x2: width - right, y1: y(s), y2: y(s),
                                   class: 'season-zaq', 'aria-hidden': 'true'}));
    }
    byId('chart-season').textContent = season && season.zaq ? `${season.zaq}%` : 'no market';

    // The games, each with its name along the foot where there is room.
    const current = Math.min(Math.max(focused, 0), games.length - 1);
    let free = left;  // where the foot has room for the next word
    games.forEach((game, i) => {
      const v = game.value, x = left + step * i, w = Math.max(step * 0.7, 1), bx = x + step * 0.15;
      const kind = !v.market ? 'mark none' : 'mark';
      const mark = node('g', {class: v.unsure ? `${kind} unsure` : kind, role: 'img',
                              'aria-label': tip(game), tabindex: i === current ? '0' : '-1'});
      mark.dataset.picture = game.name;
      mark.dataset.index = String(i);
      mark.append(node('title', {}, tip(game)));
      mark.append(node('rect', {x, width: step, y: zaqTop, height: foot - zaqTop, class: 'hover'}));
      if (v.market) {
        const zaq = Math.max(0, Number(v.ratio)), at = y(zaq), hundred = y(100);
        const top = Math.min(at, hundred), h = Math.max(Math.abs(at - hundred), 1);
        mark.append(node('rect', {x: bx, width: w, y: top, height: h,
                                  class: zaq >= 100 ? 'zaq above' : 'zaq'}));
        const b = v.balance, r = reach(b);
        mark.append(node('rect', {x: bx, width: w, y: b >= 0 ? zero - r : zero, height: r,
                                  class: b >= 0 ? 'sold-more' : 'bought-more'}));
      } else {
        mark.append(node('rect', {x: bx, width: w, y: y(100) - 1.5, height: 3,
                                  class: 'no-market'}));
      }
      if (v.unsure) {
        mark.append(node('rect', {x: bx - 1, width: w + 2, y: zaqTop, height: foot - zaqTop - 4,
                                  class: 'unsure-outline'}));
      }
      const text = footName(game, Math.max(step - 4, 0)), middle = x + step / 2;
      const halfText = textWidth(text) / 2;
      if (middle - halfText >= free && middle + halfText <= width) {
        mark.append(node('text', {x: middle, y: foot + 16, class: 'place', 'aria-hidden': 'true'},
                         text));
        free = middle + halfText + 6;
      }
      picture.append(mark);
    });
  }

  // A game's tip, on hover, on a tap, which keeps it shown, and where the
  // keyboard stands.
  let pinned = -1, focused = 0;
  function showTip(index) {
    const tipBox = byId('chart-tip');
    const game = index >= 0 && index < shown.length ? source.game(shown[index]) : null;
    tipBox.hidden = !game;
    if (!game) return;
    tipBox.textContent = tip(game);
    const chart = byId('chart');
    const mark = chart.querySelector(`[data-index="${index}"] .hover`);
    if (!mark) return;
    const box = mark.getBoundingClientRect(), outer = chart.parentElement.getBoundingClientRect();
    const x = box.left - outer.left + box.width / 2;
    tipBox.style.left = `${Math.max(0, Math.min(x - tipBox.offsetWidth / 2,
                                                outer.width - tipBox.offsetWidth))}px`;
    for (const m of chart.querySelectorAll('.mark')) m.classList.toggle('chosen', m === mark.parentNode);
  }
  const markAt = (e) => e.target.closest && e.target.closest('[data-index]');
  byId('chart').addEventListener('pointermove', (e) => {
    const m = markAt(e);
    if (m && pinned < 0) showTip(Number(m.dataset.index));
  });
  byId('chart').addEventListener('pointerleave', () => {
    if (pinned < 0 && !byId('chart').contains(document.activeElement)) showTip(-1);
  });
  byId('chart').addEventListener('click', (e) => {
    const m = markAt(e);
    const index = m ? Number(m.dataset.index) : -1;
    pinned = index === pinned ? -1 : index;
    showTip(pinned >= 0 ? pinned : -1);
  });
  byId('chart').addEventListener('focusin', (e) => {
    const m = markAt(e);
    if (!m) return;
    focused = Number(m.dataset.index);
    showTip(focused);
  });
  byId('chart').addEventListener('focusout', (e) => {
    if (!byId('chart').contains(e.relatedTarget) && pinned < 0) showTip(-1);
  });
  byId('chart').addEventListener('keydown', (e) => {
    const m = markAt(e);
    if (!m) return;
    const marks = byId('chart').querySelectorAll('.mark');
    const i = Number(m.dataset.index);
    const to = {ArrowRight: i + 1, ArrowDown: i + 1, ArrowLeft: i - 1, ArrowUp: i - 1, Home: 0,
                End: marks.length - 1}[e.key];
    if (to === undefined) return;
    e.preventDefault();
    const next = marks[Math.max(0, Math.min(to, marks.length - 1))];
    m.setAttribute('tabindex', '-1');
    next.setAttribute('tabindex', '0');
    next.focus();
  });
  new ResizeObserver(() => draw()).observe(byId('chart-part'));

  function legend() {
    const keys = [['zaq', 'ZAQ: what was bought, as a share of what was sold, from 100%'],
                  ['hundred', '100%: bought as much as sold'],
                  ['season-zaq', "the season's ZAQ: ", 'chart-season'],
                  ['sold-more', 'market balance: sold more than bought'],
                  ['bought-more', 'bought more than sold'],
                  ['no-market', 'no market'],
                  ['unsure', 'unsure: a number doubted, left out of the season']];
    byId('chart-legend').replaceChildren(...keys.map(([kind, text, id]) => {
      const key = element('span', 'key');
      key.append(element('span', `swatch ${kind}`), document.createTextNode(text));
      if (id) {
        const value = element('span');
        value.id = id;
        key.append(value);
      }
      return key;
    }));
  }

  // ---- The season as a whole ------------------------------------------------

  const table = byId('summary');
  header(table);
  table.createTBody();
  table.createTFoot();
  legend();

  // On paper the chart is drawn for the page's width, about 700 px of an A4
  // or a letter page, so that its words print at their size, 9 pt, and not
  // shrunk to a screen's width; and again for the screen after.
  window.addEventListener('beforeprint', () => draw(null, printed_width));
  window.addEventListener('afterprint', () => draw());

  // Rows made while a season is read wait here: a table laid out again for
  // each row it gains would take the browser seconds for a thousand.
  let coming = document.createDocumentFragment();

  return {
    // A game read: its row, after the others.
    add(game) {
      const row = element('tr');
      row.dataset.index = String(game.index);
      columns.forEach(() => row.append(element('td')));
      fill(row, game);
      coming.append(row);
    },
    // A game now counted as a later picture of it: its row goes.
    remove(index) {
      const row = coming.querySelector(`tr[data-index="${index}"]`) ||
          table.tBodies[0].querySelector(`tr[data-index="${index}"]`);
      if (row) row.remove();
    },
    // The summary, its season line and the chart again, the rows refilled
    // when their values changed; while a season is being read, nothing
    // until its end.
    update(games, valid, seasonLine, {values = false, reading = false} = {}) {
      if (reading) return;
      table.tBodies[0].append(coming);
      coming = document.createDocumentFragment();
      const of = byIndex(games);
      if (values) for (const row of table.tBodies[0].rows) fill(row, of.get(rowIndex(row)));
      const ordered = order(table, games);
      season = seasonLine;
      // One game needs no summary, as on the console.
      const visible = valid && games.length >= 2;
      table.hidden = byId('chart-part').hidden = !visible;
      fillSeason(table);
      pinned = -1;
      showTip(-1);
      if (visible) draw(ordered);
    },
    clear() {
      table.tBodies[0].replaceChildren();
      table.tFoot.replaceChildren();
      coming = document.createDocumentFragment();
      sorting = null;
      shown = [];
      season = null;
      for (const th of table.tHead.rows[0].cells) th.setAttribute('aria-sort', 'none');
      byId('chart').replaceChildren();
    },
    tsv,
  };
}
