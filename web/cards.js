// A picture's card: its name, its messages, the result lines as the console
// prints them and the same in plain words, the numbers read, and the
// drawing of its statistics rows when it comes into view. A card keeps its
// place in the order read; its game and its picture's file are looked up by
// it when the card comes into view.
function zaqCards(byId, element, layout, drawing, lookup) {
  'use strict';

  // 1913460 as "1 913 460", with spaces that a line never breaks at.
  const grouped = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
  // The reader's own decimal mark, in every ratio the page writes in its
  // words and tables, as a spreadsheet in their language would: the result
  // lines alone are the console's, as it prints them.
  const decimalMark = (() => {
    try {
      return new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal').value;
    } catch (e) {
      return '.';
    }
  })();
  const decimal = (ratio) => String(ratio).replace('.', decimalMark);

  // The results in plain words, for someone who has never seen the console:
  // the facts of the market, what was sold and what was bought, valued in
  // food. ZAQ cannot know what the player got for what was sold.
  function meaning(v) {
    const gathered = `You gathered ${grouped(v.g)} food's worth.`;
    if (!v.market) {
      // What was bought and sold, unit by unit: with nothing sold, or what
      // was sold worth nothing with a coefficient of 0, there is no ratio.
      const row = (r) => layout.columns.map((c, i) => [v.readings[r * layout.columns.length + i], c])
          .filter(([n]) => n !== 0).map(([n, c]) => `${grouped(n)} ${c}`);
      const and = (items) => (items.length < 2 ? items.join('')
          : `${items.slice(0, -1).join(', ')} and ${items.at(-1)}`);
      const bought = row(1), sold = row(2);
      if (!bought.length && !sold.length) return `${gathered} You neither bought nor sold at the market.`;
      if (!sold.length) {
        return `${gathered} At the market you bought ${and(bought)} and sold nothing, so there is ` +
               'no exchange ratio.';
      }
      return `${gathered} At the market you sold ${and(sold)}, worth 0 food with these ` +
             `coefficients${bought.length ? `, and bought ${and(bought)}` : ''}, so there is no ` +
             'exchange ratio.';
    }
    const balance = v.balance > 0 ? `you sold ${grouped(v.balance)} food's worth more than you bought`
        : v.balance < 0 ? `you bought ${grouped(-v.balance)} food's worth more than you sold`
        : 'you sold as much as you bought, in food';
    return `${gathered} At the market you bought for ${decimal(v.ratio)}% of what you sold: ${balance}.`;
  }

  // A card is a stop of the keyboard's, named by its picture and told by
  // what its results mean, or by its message.
  function make(name, index) {
    const card = element('article');
    card.dataset.picture = name;
    card.dataset.index = String(index);
    card.tabIndex = 0;
    const title = element('h2', '', name);
    title.id = `card-${index}`;
    card.setAttribute('aria-labelledby', title.id);
    card.append(title, element('p', 'message'), element('p', 'unsure'),
                element('p', 'repeat'),
                element('pre', 'results'), element('p', 'meaning'), element('p', 'fix'),
                element('table', 'readings'), element('div', 'drawing'));
    const told = ['message', 'unsure', 'repeat', 'meaning', 'fix'].map((part) => {
      const p = card.querySelector(`.${part}`);
      p.id = `card-${index}-${part}`;
      return p.id;
    });
    card.setAttribute('aria-describedby', told.join(' '));
    for (const part of card.children) part.hidden = part.tagName !== 'H2';
    byId('cards').append(card);
    return card;
  }

  // A cell without a digit was not read: its 0 is no reading. One with ink
  // beside its digits that is no digit of the game's font keeps its number,
  // doubted.
  const shownReading = (game, i) => (!game.digits[i] ? '?'
      : String(game.readings[i]) + (game.doubtful[i] ? '?' : ''));

  function fillTable(table, game) {
    const head = table.createTHead().insertRow();
    head.append(element('th'));
    for (const column of layout.columns) {
      const th = element('th', '', column);
      th.scope = 'col';
      head.append(th);
    }
    const body = table.createTBody();
    layout.rows.forEach((row, r) => {
      const tr = body.insertRow();
      const th = element('th', '', row);
      th.scope = 'row';
      tr.append(th);
      layout.columns.forEach((column, c) => {
        const td = tr.insertCell();
        td.dataset.label = column;
        td.textContent = shownReading(game, r * layout.columns.length + c);
      });
    });
  }

  // Shows what the game's card says now, with the coefficients as they are;
  // `file` is its picture's, if the page has it.
  function show(card, game, valid, file) {
    const [message, unsure, repeat, results, meaningText, fix, table, picture] =
        ['.message', '.unsure', '.repeat', 'pre.results', '.meaning', '.fix', 'table.readings',
         '.drawing'].map((s) => card.querySelector(s));
    card.dataset.seq = String(game.seq);
    repeat.textContent = game.repeats
        ? `The same game as ${game.repeats}: the season counts it once, as that picture.`
        : game.replaces
            ? `Counted instead of ${game.replacedUnsure ? 'the unsure ' : 'its copy '}`
              + `${game.replaces}, the same game.` : '';
    repeat.hidden = !repeat.textContent;
    // A card is the picture's own: its messages without the console's
    // "zaq: " before them.
    message.textContent = game.messages.map((m) => m.replace(/^zaq: /, '')).join('\n');
    message.hidden = !game.messages.length;
    unsure.textContent = game.read && game.unsure
        ? 'Unsure: a number of this screen was not read, or is doubted (?); its results may be '
          + 'off, and the season leaves them out.' : '';
    unsure.hidden = !unsure.textContent;
    const shown = game.read && valid;
    results.textContent = shown ? game.results : '';
    meaningText.textContent = shown ? meaning(game) : '';
    fix.textContent = game.read && !valid
        ? 'The coefficients above must be fixed before this game can be valued.' : '';
    results.hidden = meaningText.hidden = !shown;
    fix.hidden = !(game.read && !valid);
    // A season kept from before has the numbers, not the pictures.
    table.hidden = !game.read;
    picture.hidden = !game.read || !file;
    if (game.read && !picture.dataset.drawn) drawing.observe(card);
  }

  // A card's readings table and drawing are made when it comes into view: of
  // a season's thousand cards, few are ever seen.
  drawing.onSight((card) => {
    const {game, file} = lookup(Number(card.dataset.index));
    if (!game) return;  // a card of a season cleared since
    fillTable(card.querySelector('table.readings'), game);
    drawing.draw(game, file, card.querySelector('.drawing'), shownReading);
  });

  return {make, show, grouped, decimal};
}
