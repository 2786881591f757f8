// The page's season: the summary of the games read, as the console writes
// it and sorted by any column; a chart of each game's ZAQ and market
// balance, drawn here with nothing fetched; and zaq.csv, the bytes that
// zaq --csv writes for the same pictures. zaq.js makes it with the page's
// helpers and calls it as the games change.
function zaqSeason(byId, element, before) {
  'use strict';

  const svg = 'http://www.w3.org/2000/svg';
  const columns = [
    {label: 'picture', key: (g) => g.name},
    {label: 'gathered total', key: (g) => g.value.g},
    {label: 'ZAQ', key: (g) => (g.value.market ? Number(g.value.ratio) : NaN)},
    {label: 'market balance', key: (g) => (g.value.market ? g.value.balance : NaN)},
  ];
  let sorting = null;  // {column, descending}, or the cards' order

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
        order(table);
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

  // Ties keep the cards' order: the sort is stable.
  function order(table) {
    const body = table.tBodies[0];
    const rows = [...body.rows];
    if (sorting) rows.sort((r, s) => compare(r.game, s.game));
    body.append(...rows);
  }

  // An unsure game's row ends in a mark, as the console's line does.
  function fill(row, game) {
    const line = game.value.line;
    [game.name, line.gathered, line.ratio, line.balance].forEach((text, i) => {
      row.cells[i].textContent = text;
      row.cells[i].dataset.label = columns[i].label;
    });
    const marked = row.cells.length > columns.length;
    if (game.value.unsure && !marked) row.append(element('td', 'unsure', 'unsure'));
    if (!game.value.unsure && marked) row.lastChild.remove();
    row.classList.toggle('unsure', Boolean(game.value.unsure));
  }

  // ---- The chart --------------------------------------------------------

  function node(tag, attributes) {
    const n = document.createElementNS(svg, tag);
    for (const name of Object.keys(attributes)) n.setAttribute(name, attributes[name]);
    return n;
  }

  // ZAQ above, as a tick from 0% up, and the market balance below, as a bar
  // from its zero line; a game without a market has a mark on the line. The
  // chart stretches to the page's width; its labels stand beside it, in the
  // page's own text.
  function chart(games) {
    const picture = byId('chart');
    picture.replaceChildren();
    const width = 1000, step = width / Math.max(games.length, 1);
    const zaqs = games.filter((g) => g.value.market).map((g) => Number(g.value.ratio));
    const top = Math.max(100, ...zaqs);
    const widest = Math.max(1, ...games.filter((g) => g.value.market)
                                       .map((g) => Math.abs(g.value.balance)));
    byId('chart-zaq').textContent = `ZAQ of each game, from 0 to ${top.toFixed(0)}%`;
    byId('chart-balance').textContent =
        `and its market balance, up to ${widest} food either way`;
    picture.append(node('line', {x1: 0, x2: width, y1: 110, y2: 110, class: 'zero'}),
                   node('line', {x1: 0, x2: width, y1: 185, y2: 185, class: 'zero'}));
    games.forEach((game, i) => {
      const v = game.value, x = step * i;
      const mark = node('g', {class: v.market ? 'mark' : 'mark none'});
      mark.dataset.picture = game.name;
      const title = node('title', {});
      title.textContent = v.market
          ? `${game.name}: ZAQ ${v.line.ratio}, market balance ${v.line.balance}`
          : `${game.name}: no market, gathered ${v.line.gathered}`;
      mark.append(title, node('rect', {x, width: step, y: 0, height: 240, class: 'hover'}));
      const bar = {x: x + step * 0.1, width: step * 0.8};
      if (v.market) {
        const zaq = Math.max(0, Number(v.ratio));
        mark.append(node('rect', Object.assign({y: 107 - (zaq / top) * 95, height: 6, class: 'zaq'}, bar)));
        const h = (Math.abs(v.balance) / widest) * 45;
        mark.append(node('rect', Object.assign({height: Math.max(h, 0.5),
                                                y: v.balance >= 0 ? 185 - h : 185,
                                                class: v.balance >= 0 ? 'gain' : 'loss'}, bar)));
      } else {
        mark.append(node('rect', Object.assign({y: 183, height: 4}, bar)));
      }
      picture.append(mark);
    });
  }

  // ---- The season as a whole ------------------------------------------------

  const table = byId('summary');
  header(table);
  table.createTBody();

  // Rows made while a season is read wait here: a table laid out again for
  // each row it gains would take the browser seconds for a thousand.
  let coming = document.createDocumentFragment();

  return {
    // A game read: its row, after the others.
    add(game) {
      const row = element('tr');
      row.game = game;
      columns.forEach(() => row.append(element('td')));
      fill(row, game);
      coming.append(row);
    },
    // The summary and the chart again, the rows refilled when their values
    // changed; while a season is being read, nothing until its end.
    update(games, valid, {values = false, reading = false} = {}) {
      if (reading) return;
      table.tBodies[0].append(coming);
      coming = document.createDocumentFragment();
      if (values) for (const row of table.tBodies[0].rows) fill(row, row.game);
      if (sorting) order(table);
      // One game needs no summary, as on the console.
      const shown = valid && games.length >= 2;
      table.hidden = byId('chart-part').hidden = !shown;
      if (shown) chart(games);
    },
    clear() {
      table.tBodies[0].replaceChildren();
      coming = document.createDocumentFragment();
      sorting = null;
      for (const th of table.tHead.rows[0].cells) th.setAttribute('aria-sort', 'none');
      byId('chart').replaceChildren();
    },
    // zaq.csv, the lines in the cards' order.
    csv(header, entries) {
      return header + entries.map((e) => e.value.csv).join('');
    },
  };
}
