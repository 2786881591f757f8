// The page's season: the summary of the games read, as the console writes
// it, its numbers grouped by thousands and sorted by any column, ending in
// the season's line; a chart of each game's ZAQ and market balance in the
// summary's order, drawn here with nothing fetched; and the summary as
// tab-separated text to copy. page.js makes it with the page's helpers and
// calls it as the games change. The games are the module's: each {index,
// name, value}, its index its card's place, asked of `source` (games(), all
// that the season counts, and game(index)) whenever they are shown, and
// not kept here.
function zaqSeason(byId, element, before, grouped, source) {
  'use strict';

  const svg = 'http://www.w3.org/2000/svg';
  const balanceOf = (g) => (g.value.market ? g.value.balance : NaN);
  const columns = [
    {label: 'picture', key: (g) => g.name, text: (g) => g.name},
    {label: 'gathered total', key: (g) => g.value.g, text: (g) => grouped(g.value.g)},
    {label: 'ZAQ', key: (g) => (g.value.market ? Number(g.value.ratio) : NaN),
     text: (g) => g.value.line.ratio},
    {label: 'market balance', key: balanceOf,
     text: (g) => (g.value.market ? grouped(g.value.balance) : '-')},
  ];
  let sorting = null;  // {column, descending}, or the order read
  let shown = [];      // the games' indices, in the table's order
  let season = null;   // the season's line, from the module

  // ---- The summary ------------------------------------------------------

  function header(table) {
    const row = table.createTHead().insertRow();
    columns.forEach((column, i) => {
      const th = element('th', '', column.label);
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
            columns.map((c) => c.label));
  }

  // The season's line, in the table's foot: its totals and what it counts.
  function fillSeason(table) {
    const foot = table.tFoot || table.createTFoot();
    foot.replaceChildren();
    if (!season) return;
    const row = foot.insertRow();
    row.className = 'season';
    const l = season.line;
    const texts = [l.picture, l.gathered === '-' ? '-' : grouped(l.gathered), l.ratio,
                   l.balance === '-' ? '-' : grouped(l.balance)];
    texts.forEach(() => row.append(element('td')));
    fillRow(row, texts, l.mark, columns.map((c) => c.label));
  }

  // The reader's own decimal mark, so that a spreadsheet in their language
  // takes the ratios pasted for numbers.
  const decimalMark = (() => {
    try {
      return new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal').value;
    } catch (e) {
      return '.';
    }
  })();

  // The summary as the console writes it, a tab between fields, which
  // pastes into a spreadsheet or a chat as a table: whole numbers, the ratio
  // with its "%" and the reader's decimal mark, the mark last.
  function tsv() {
    const line = (fields) => fields.filter((f, i) => i < 4 || f).join('\t');
    const fields = (name, l) => [name, l.gathered, l.ratio.replace('.', decimalMark), l.balance,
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

  // Round steps for an axis from 0 to top: about four of them.
  function axisStep(top) {
    const rough = top / 4, power = 10 ** Math.floor(Math.log10(rough));
    return [1, 2, 2.5, 5, 10].map((m) => m * power).find((s) => s >= rough);
  }

  // The top of a linear scale for these values, a round number: a game far
  // above the rest, more than twice the next, does not set it, and is drawn
  // cut at the top, so that the others keep their height.
  function scaleTop(values, least) {
    const v = values.filter((x) => Number.isFinite(x)).map(Math.abs).sort((a, b) => b - a);
    const top = !v.length ? least
        : Math.max(least, v.length > 1 && v[0] > 2 * Math.max(v[1], least) ? v[1] * 1.2 : v[0]);
    const step = axisStep(top);
    return Math.ceil(top / step - 1e-9) * step;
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

  // What the foot calls each game: the number in its name where every name
  // has a different one ("12" for game12.bmp), its name where all the names
  // fit, and otherwise its place.
  function places(games, room) {
    const numbers = games.map((g) => (g.name.match(/\d+(?=\D*$)/) || [null])[0]);
    if (numbers.every((n) => n !== null) && new Set(numbers).size === numbers.length) {
      return {texts: numbers, numbered: true};
    }
    const names = games.map((g) => g.name);
    if (names.every((n) => textWidth(n) + 8 <= room)) return {texts: names, numbered: false};
    return {texts: games.map((_, i) => String(i + 1)), numbered: true};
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
    return `${game.name}: ZAQ ${v.ratio}%, ${balance}; gathered ${grouped(v.g)} food's worth` +
           (v.unsure ? ' (unsure)' : '');
  }

  // ZAQ above, a bar for each game on a log scale, with the 100% line and
  // the season's ZAQ across it; the market balance below, a bar up for a
  // game that sold more than it bought and down for one that bought more, a
  // bar beyond its scale cut; a game without a market a grey mark. The
  // games stand in the summary's order, named or numbered along the foot
  // where their words do not meet. No word stands over a bar or a line: the
  // legend says what the lines are. Drawn to the chart's own width, so that
  // its text keeps its size.
  function draw(games = null) {
    const picture = byId('chart');
    picture.replaceChildren();
    if (!shown.length || byId('chart-part').hidden) return;
    if (!games) games = shownGames();
    if (!games.length) return;
    const width = Math.max(picture.clientWidth || 0, 300);
    const right = 8;
    const zaqTop = 10, zaqHeight = 140, balanceTop = 170, balanceHeight = 76, foot = 270;
    const height = 294;
    picture.setAttribute('viewBox', `0 0 ${width} ${height}`);
    picture.setAttribute('height', String(height));
    const ratios = games.map((g) => (g.value.market ? Number(g.value.ratio) : NaN));
    const scale = logScale(ratios.concat(season && season.zaq ? [Number(season.zaq)] : []));
    const balances = games.map(balanceOf);
    const balanceMax = scaleTop(balances, 1);
    // The axes' labels stand left of the bars, as wide as the widest.
    const ticks = [`${scale.high}%`, `${scale.low}%`, `+${grouped(balanceMax)}`,
                   `−${grouped(balanceMax)}`, 'game'];
    const left = 10 + Math.max(...ticks.map(textWidth));
    const step = (width - left - right) / games.length;
    const decades = Math.log10(scale.high / scale.low);
    const y = (zaq) => zaqTop + zaqHeight -
        (Math.log10(Math.max(zaq, scale.low) / scale.low) / decades) * zaqHeight;
    const zero = balanceTop + balanceHeight / 2;
    const by = (b) => zero - (Math.max(-balanceMax, Math.min(b, balanceMax)) / balanceMax) *
                             (balanceHeight / 2);

    // The axes, their values 16 px apart at least, and the lines across.
    const axis = node('g', {class: 'axis'});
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
                                 class: 'hundred'}));
    if (season && season.zaq) {
      const s = Number(season.zaq);
      picture.append(node('line', {x1: left, x2: width - right, y1: y(s), y2: y(s),
                                   class: 'season-zaq'}));
    }
    byId('chart-season').textContent = season && season.zaq ? `${season.zaq}%` : 'no market';

    // The games, each with its place along the foot where there is room.
    const {texts, numbered} = places(games, step);
    let free = left;  // where the foot has room for the next word
    games.forEach((game, i) => {
      const v = game.value, x = left + step * i, w = Math.max(step * 0.7, 1), bx = x + step * 0.15;
      const mark = node('g', {class: v.market ? 'mark' : 'mark none'});
      mark.dataset.picture = game.name;
      mark.dataset.index = String(i);
      mark.append(node('title', {}, tip(game)));
      mark.append(node('rect', {x, width: step, y: zaqTop, height: foot - zaqTop, class: 'hover'}));
      if (v.market) {
        const zaq = Math.max(0, Number(v.ratio));
        const top = Math.min(y(zaq), zaqTop + zaqHeight - 1);
        mark.append(node('rect', {x: bx, width: w, y: top, height: zaqTop + zaqHeight - top,
                                  class: 'zaq'}));
        const b = v.balance, from = Math.min(by(b), zero), h = Math.max(Math.abs(by(b) - zero), 1);
        mark.append(node('rect', {x: bx, width: w, y: from, height: h,
                                  class: b >= 0 ? 'sold-more' : 'bought-more'}));
        if (Math.abs(b) > balanceMax) {  // cut: a gap across the bar near its end
          const at = b > 0 ? balanceTop + 6 : balanceTop + balanceHeight - 6;
          mark.append(node('line', {x1: bx - 1, x2: bx + w + 1, y1: at + 2, y2: at - 2,
                                    class: 'cut'}));
        }
      } else {
        mark.append(node('rect', {x: bx, width: w, y: zaqTop + zaqHeight - 3, height: 3,
                                  class: 'no-market'}));
      }
      const text = texts[i], half = textWidth(text) / 2, middle = x + step / 2;
      if (middle - half >= free && middle + half <= width) {
        mark.append(node('text', {x: middle, y: foot + 16, class: 'place'}, text));
        free = middle + half + 6;
      }
      picture.append(mark);
    });
    if (numbered) {
      picture.append(node('text', {x: left - 4, y: foot + 16, class: 'tick'}, 'game'));
    }
  }

  // A game's tip, on hover and on a tap, which keeps it shown.
  let pinned = -1;
  function showTip(index) {
    const tipBox = byId('chart-tip');
    const game = index >= 0 && index < shown.length ? source.game(shown[index]) : null;
    tipBox.hidden = !game;
    if (!game) return;
    tipBox.textContent = tip(game);
    const chart = byId('chart');
    const mark = chart.querySelector(`[data-index="${index}"] .hover`);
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
    if (pinned < 0) showTip(-1);
  });
  byId('chart').addEventListener('click', (e) => {
    const m = markAt(e);
    const index = m ? Number(m.dataset.index) : -1;
    pinned = index === pinned ? -1 : index;
    showTip(pinned >= 0 ? pinned : -1);
  });
  new ResizeObserver(() => draw()).observe(byId('chart-part'));

  function legend() {
    const keys = [['zaq', 'ZAQ: what was bought, as a share of what was sold'],
                  ['hundred', '100%: bought as much as sold'],
                  ['season-zaq', "the season's ZAQ: ", 'chart-season'],
                  ['sold-more', 'market balance: sold more than bought'],
                  ['bought-more', 'bought more than sold'],
                  ['no-market', 'no market'],
                  ['cut', 'a balance beyond the scale, cut']];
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
