// The page's bridge to ZAQ's WebAssembly: each of the module's entries as a
// function of plain values, its memory handled here alone. The module keeps
// the season; whatever the program knows (where the cells lie, which bytes
// of a file reading it takes, the limits, its texts) the page asks here,
// and never writes again.
function zaqBridge(Module) {
  'use strict';

  const text = (name, types, args) => Module.ccall(name, 'string', types, args);
  const json = (name, types, args) => JSON.parse(text(name, types, args));
  const layout = json('zaq_layout', [], []);

  // Numbers copied into the module's memory for one call, and freed after it.
  function withMemory(bytes, use) {
    const at = Module._malloc(Math.max(bytes, 1));
    try {
      return use(at);
    } finally {
      Module._free(at);
    }
  }

  return {
    layout,

    // The parts of a file that reading it takes, from its first bytes.
    ranges(head, size) {
      return withMemory(head.length, (at) => {
        Module.HEAPU8.set(head, at);
        return json('zaq_ranges', ['number', 'number', 'number'], [at, head.length, size]);
      });
    },

    // Reads a picture into the season from the pieces of its file held, each
    // {at, bytes}: {games: its card, if it gets one; season; count}.
    read(name, size, pieces, inFolder) {
      const total = pieces.reduce((n, p) => n + p.bytes.length, 0);
      return withMemory(total, (bytes) => withMemory(pieces.length * 3 * 8, (table) => {
        let next = bytes;
        pieces.forEach((p, i) => {
          Module.HEAPU8.set(p.bytes, next);
          Module.HEAPF64.set([p.at, next, p.bytes.length], table / 8 + 3 * i);
          next += p.bytes.length;
        });
        return json('zaq_read', ['string', 'number', 'number', 'number', 'number'],
                    [name, size, table, pieces.length, inFolder ? 1 : 0]);
      }));
    },
    // A file the page could not read, with why: the same answer as read's.
    enter: (name, message, inFolder) => json('zaq_enter', ['string', 'string', 'number'],
                                              [name, message, inFolder ? 1 : 0]),
    folder: () => Module.ccall('zaq_folder', null, [], []),
    // Every card valued again with the coefficients of a config.txt.
    value: (config) => json('zaq_value', ['string'], [config]),
    // The cards as they stand, and one of them by its place: the page keeps
    // no game's numbers, and asks for them whenever it shows them.
    cards: () => json('zaq_cards', [], []).games,
    card: (index) => json('zaq_card', ['number'], [index]).games[0],
    clear: () => Module.ccall('zaq_clear', null, [], []),
    // The season as text to keep, and again from it.
    saved: () => text('zaq_saved', [], []),
    restore: (kept) => Module.ccall('zaq_restore', 'number', ['string'], [kept]) === 1,
    // The bytes that zaq --csv and zaq --xlsx write for the same pictures.
    csv: () => text('zaq_csv', [], []),
    workbook() {
      const at = Module.ccall('zaq_workbook', 'number', [], []);
      return Module.HEAPU8.slice(at, at + Module.ccall('zaq_workbook_size', 'number', [], []));
    },

    // Why a file of this size is not read; empty when it is, as most are.
    refusal: (name, size) => (size <= layout.largest ? ''
        : text('zaq_refusal', ['string', 'number'], [name, size])),
    coefficientProblem: (typed) => text('zaq_coefficient', ['string'], [typed]),
    config: (contents) => json('zaq_config', ['string'], [contents]),
    before: (a, b) => Module.ccall('zaq_before', 'number', ['string', 'string'], [a, b]) === 1,
  };
}
