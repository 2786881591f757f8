// A card's drawing: each statistics row cut from the picture, its cells
// outlined and labelled with the numbers read below them. The picture is
// decoded again from its file when the card comes into view, and not kept.
function zaqDrawing(byId, element, layout) {
  'use strict';

  const margin = 14;  // pixels of the picture around the cells
  const outline = '#3fd0ff';
  const columns = layout.columns.length;
  let seen = () => {};

  // Cards watched until they are seen; the page finds a card's game by its
  // place, so that nothing of a card waits here but the card.
  const panels = new IntersectionObserver((sights) => {
    for (const sight of sights) {
      if (!sight.isIntersecting) continue;
      panels.unobserve(sight.target);
      seen(sight.target);
    }
  }, {rootMargin: '400px'});

  // The game's card drawn from its picture's file, when there is one.
  async function draw(game, file, drawing, shownReading) {
    drawing.dataset.drawn = 'true';
    if (!file) return;
    let image = null;
    try {
      image = await createImageBitmap(file);
    } catch (e) {
      image = null;  // the browser cannot show it; the card still holds the numbers
    }
    const cells = layout.cells;
    const left = Math.min(...cells.map((c) => c.columns[0])) - margin;
    const right = Math.max(...cells.map((c) => c.columns[1])) + margin;
    const width = right - left;
    const stride = cells[1].columns[0] - cells[0].columns[0];  // from one cell of a row to the next
    // A cell's storage rows count from the bottom line of a picture stored
    // bottom up, as the game's is.
    const lines = (cell) => (game.bottomUp
        ? [game.height - cell.rows[1], game.height - cell.rows[0]] : [cell.rows[0], cell.rows[1]]);
    drawing.replaceChildren();
    // A tap shows the rows at two screen pixels to each of the picture's,
    // wider than a phone, to be scrolled; another, as wide as the card.
    const toggle = () => {
      const enlarged = drawing.classList.toggle('enlarged');
      drawing.setAttribute('aria-expanded', String(enlarged));
      fit(drawing);
    };
    drawing.onclick = toggle;
    drawing.onkeydown = (e) => {
      if (e.key !== 'Enter' && e.key !== ' ') return;
      e.preventDefault();
      toggle();
    };
    drawing.tabIndex = 0;
    drawing.setAttribute('role', 'button');
    drawing.setAttribute('aria-expanded', 'false');
    drawing.setAttribute('aria-label', 'The statistics rows of the picture, the numbers read ' +
                                       'under their cells: enlarge');
    drawing.title = 'Tap or click to enlarge the picture, and again to fit it to the card';
    layout.rows.forEach((row, r) => {
      const strip = element('div', 'strip');
      const canvas = element('canvas');
      const [top, bottom] = lines(cells[r * columns]);
      const y0 = top - margin / 2, height = bottom - top + margin;
      const scale = 2;
      canvas.width = width * scale;
      canvas.height = height * scale;
      const g = canvas.getContext('2d');
      g.imageSmoothingEnabled = false;
      if (image) g.drawImage(image, left, y0, width, height, 0, 0, canvas.width, canvas.height);
      const band = element('div', 'band');
      band.dataset.stride = String(stride / width);  // of the cells, as a share of the width
      for (let c = 0; c < columns; ++c) {
        const cell = cells[r * columns + c];
        // The outline stands outside the cell, so that it hides none of
        // its pixels: a first digit 1 stays a 1.
        g.strokeStyle = outline;
        g.lineWidth = 2;
        g.strokeRect((cell.columns[0] - left) * scale - 1, (top - y0) * scale - 1,
                     (cell.columns[1] - cell.columns[0]) * scale + 2, (bottom - top) * scale + 2);
        const reading = element('span', 'reading', shownReading(game, r * columns + c));
        reading.style.left = `${((cell.columns[0] - left) / width) * 100}%`;
        band.append(reading);
      }
      strip.append(element('span', 'row-label', row), canvas, band);
      drawing.append(strip);
    });
    if (image) image.close();
    fit(drawing);
  }

  // Readings too long for the space of their cell are set smaller, down to
  // 9 px, all of a band alike; only those that still do not fit take turns
  // on two lines. An enlarged drawing wider than its card says that it
  // scrolls.
  function fit(drawing) {
    for (const band of drawing.querySelectorAll('.band')) {
      band.classList.remove('two');
      band.style.fontSize = '';
      const room = band.clientWidth * Number(band.dataset.stride) - 4;
      const widest = Math.max(...[...band.children].map((s) => s.offsetWidth));
      if (widest <= room) continue;
      const size = Math.floor(12 * room / widest);
      if (size >= 9) band.style.fontSize = `${size}px`;
      else band.classList.add('two');
    }
    drawing.classList.toggle('scrolls', drawing.classList.contains('enlarged') &&
                                        drawing.scrollWidth > drawing.clientWidth + 1);
  }
  new ResizeObserver(() => document.querySelectorAll('.drawing[data-drawn]').forEach(fit))
      .observe(byId('cards'));

  return {
    draw,
    observe(card) {
      panels.observe(card);
    },
    forgetAll() {
      panels.disconnect();
    },
    onSight(use) {
      seen = use;
    },
  };
}
