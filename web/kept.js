// The season kept in the browser's own storage: each picture's name,
// readings and messages, and what the folders' count lines counted, never a
// picture's bytes, so that a reload shows the same cards, summary and chart.
function zaqKept() {
  'use strict';

  const key = 'zaq.season';
  const fields = ['name', 'read', 'messages', 'width', 'height', 'bottomUp', 'found', 'repeat',
                  'pasted'];
  const lists = ['readings', 'digits', 'doubtful'];

  // What is kept of an entry, and the entry again from it.
  const kept = (e) => Object.assign(Object.fromEntries(fields.map((f) => [f, e[f]])),
                                    Object.fromEntries(lists.map((l) => [l, Array.from(e[l])])));
  const entry = (k) => Object.assign(Object.fromEntries(fields.map((f) => [f, k[f]])),
                                     Object.fromEntries(lists.map((l) => [l, Int32Array.from(k[l])])));

  return {
    // The season to keep: the entries, and each file the count lines
    // counted, [name, found, in a folder].
    snapshot: (entries, counts, folders, pasted) =>
      ({entries: entries.map(kept), counts: counts.slice(), folders, pasted}),
    save(season) {
      try {
        localStorage.setItem(key, JSON.stringify(season));
      } catch (e) {
        // A page opened from disk may have no storage, or too little: the
        // season still works, and is gone with the page.
      }
    },
    load() {
      try {
        const season = JSON.parse(localStorage.getItem(key) || 'null');
        if (!season || !Array.isArray(season.entries)) return null;
        return Object.assign(season, {entries: season.entries.map(entry)});
      } catch (e) {
        return null;
      }
    },
  };
}
