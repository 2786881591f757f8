// The page's bridge to ZAQ's WebAssembly: each of the module's entries as a
// function of plain values, its memory handled here alone. Whatever the
// program knows (where the cells lie, which bytes of a file reading it
// takes, the limits, its texts) the page asks here, and never writes again.
function zaqBridge(Module) {
  'use strict';

  const text = (name, types, args) => Module.ccall(name, 'string', types, args);
  const json = (name, types, args) => JSON.parse(text(name, types, args));
  const layout = json('zaq_layout', [], []);
  const readings = layout.cells.length;

  // Numbers copied into the module's memory for one call, and freed after it.
  function withMemory(bytes, use) {
    const at = Module._malloc(Math.max(bytes, 1));
    try {
      return use(at);
    } finally {
      Module._free(at);
    }
  }

  // An entry's readings, their digits and their doubts, one after the other.
  function withCells(entry, use) {
    return withMemory(3 * readings * 4, (at) => {
      Module.HEAP32.set(entry.readings, at / 4);
      Module.HEAP32.set(entry.digits, at / 4 + readings);
      Module.HEAP32.set(entry.doubtful, at / 4 + 2 * readings);
      return use(at);
    });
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

    // Reads a picture from the pieces of its file held, each {at, bytes}.
    read(name, size, pieces, config) {
      const total = pieces.reduce((n, p) => n + p.bytes.length, 0);
      return withMemory(total, (bytes) => withMemory(pieces.length * 3 * 8, (table) => {
        let next = bytes;
        pieces.forEach((p, i) => {
          Module.HEAPU8.set(p.bytes, next);
          Module.HEAPF64.set([p.at, next, p.bytes.length], table / 8 + 3 * i);
          next += p.bytes.length;
        });
        return json('zaq_read', ['string', 'number', 'number', 'number', 'string'],
                    [name, size, table, pieces.length, config]);
      }));
    },

    // Values again an entry's readings with other coefficients.
    value(entry, config) {
      return withCells(entry, (at) => json(
          'zaq_value', ['string', 'number', 'number', 'string', 'string'],
          [entry.name, at, entry.read ? 1 : 0, entry.messages.join('\n'), config]));
    },

    // The season's pictures, in the order read, for its line and workbook.
    games(entries, config) {
      Module.ccall('zaq_games_clear', null, [], []);
      for (const entry of entries) {
        withCells(entry, (at) => Module.ccall(
            'zaq_games_add', null, ['string', 'number', 'number', 'string', 'string'],
            [entry.name, at, entry.read ? 1 : 0, entry.messages.join('\n'), config]));
      }
    },
    season: () => json('zaq_season', [], []),
    // The bytes that zaq --xlsx writes for the same pictures.
    workbook() {
      const at = Module.ccall('zaq_workbook', 'number', [], []);
      return Module.HEAPU8.slice(at, at + Module.ccall('zaq_workbook_size', 'number', [], []));
    },

    refusal: (name, size) => text('zaq_refusal', ['string', 'number'], [name, size]),
    coefficientProblem: (typed) => text('zaq_coefficient', ['string'], [typed]),
    config: (contents) => json('zaq_config', ['string'], [contents]),
    before: (a, b) => Module.ccall('zaq_before', 'number', ['string', 'string'], [a, b]) === 1,
    csvHeader: () => text('zaq_csv_header', [], []),
    // The season's count, as the console keeps it: each picture counted as it
    // is read, true when it gets a card; and the lines under the summary.
    tallyClear: () => Module.ccall('zaq_tally_clear', null, [], []),
    tallyFolder: () => Module.ccall('zaq_tally_folder', null, [], []),
    tally: (name, found, inFolder) => Module.ccall('zaq_tally', 'number', ['string', 'number', 'number'],
                                                   [name, found, inFolder ? 1 : 0]) === 1,
    countLines: () => json('zaq_count_lines', [], []),
  };
}
