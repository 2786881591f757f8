// The season kept in the browser's own storage: the module's own text of
// it (each picture's name, readings and messages, never its bytes) and how
// many screenshots were pasted, so that a reload shows the same cards,
// summary and chart.
function zaqKept() {
  'use strict';

  const key = 'zaq.season';

  return {
    save(season) {
      try {
        localStorage.setItem(key, JSON.stringify(season));
      } catch (e) {
        // A page opened from disk may have no storage, or too little: the
        // season still works, and is gone with the page.
      }
    },
    // {season, pasted}, or null when nothing is kept; a season kept by an
    // earlier page, in another form, is not taken.
    load() {
      try {
        const kept = JSON.parse(localStorage.getItem(key) || 'null');
        return kept && typeof kept.season === 'string' ? kept : null;
      } catch (e) {
        return null;
      }
    },
  };
}
