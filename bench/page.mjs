// A season on the page: 1024x768 screenshots (a thousand, or `count`) chosen through its
// file input in headless Chromium, as the game's BMP and as PNG, one season
// after the other. Prints how long the summary takes to be complete, the
// JavaScript heap after it and after a fifth as many files, what the native
// program takes for the same files, and the floor: the same page only
// reading the same parts of each BMP, with nothing read into the season or
// shown:
//   node bench/page.mjs <page> <zaq> <make_example> [count]
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from '../tests/web/browser.mjs';

const [page_file, program, writer, count_text] = process.argv.slice(2);
const count = Number(count_text || 1000);

// One season of the screenshot in this kind, through the page; the times
// and heap it takes.
async function season(browser, kind, count) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-season-'));
  try {
    // One screenshot, and the same bytes under a thousand names.
    execFileSync(writer, [path.join(folder, `game1.${kind}`), '1024', '768']);
    const names = [`game1.${kind}`];
    for (let i = 2; i <= count; ++i) {
      names.push(`game${i}.${kind}`);
      fs.linkSync(path.join(folder, `game1.${kind}`), path.join(folder, `game${i}.${kind}`));
    }
    fs.writeFileSync(path.join(folder, 'config.txt'), './ 1.3 2.5 4');

    // The native program, on the same files.
    const native = [];
    for (let round = 0; round < 5; ++round) {
      const start = performance.now();
      spawnSync(program, ['--csv', '.'], {cwd: folder, stdio: 'ignore'});
      native.push(performance.now() - start);
    }

    const page = await (await browser.newContext()).newPage();
    await page.goto(pathToFileURL(page_file).href);
    await page.waitForSelector('body[data-ready=true]');
    const floor = kind === 'bmp' ? await readOnly(page, names.map((n) => path.join(folder, n))) : NaN;
    const cdp = await page.context().newCDPSession(page);
    // In the page: when the files are chosen, and when the first card shows
    // its results, on the frame after its text is set.
    await page.evaluate(() => {
      window.benchTimes = {};
      document.querySelector('#files').addEventListener('change', () => {
        window.benchTimes.chosen = performance.now();
      }, {capture: true, once: true});
      new MutationObserver((changes, observer) => {
        if (!document.querySelector('article pre.results:not(:empty)')) return;
        observer.disconnect();
        requestAnimationFrame(() => { window.benchTimes.first = performance.now(); });
      }).observe(document.body, {subtree: true, childList: true, characterData: true});
    });
    const start = performance.now();
    await page.setInputFiles('#files', names.map((n) => path.join(folder, n)));
    const taken = performance.now() - start;
    await page.waitForFunction((n) => document.querySelectorAll('article pre.results:not(:empty)').length === n &&
                                      document.querySelector('#reading').hidden, count,
                               {polling: 50, timeout: 180000});
    const took = performance.now() - start;
    const times = await page.evaluate(() => window.benchTimes);
    const first = times.first - times.chosen;
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = (await cdp.send('Runtime.getHeapUsage')).usedSize;
    await page.context().close();
    return {took, taken, first, heap, floor, native: Math.min(...native)};
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// The floor: the files chosen through an input of their own, and of each
// the parts that the page's reading takes (the module says which) read,
// sixteen at a time, as the page's workers do, and nothing more done.
async function readOnly(page, files) {
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    input.id = 'floor-files';
    document.body.append(input);
  });
  const start = performance.now();
  await page.setInputFiles('#floor-files', files);
  await page.evaluate(async () => {
    const chosen = Array.from(document.querySelector('#floor-files').files);
    const head = 4096;
    const first = new Uint8Array(await chosen[0].slice(0, head).arrayBuffer());
    const at = Module._malloc(first.length);
    Module.HEAPU8.set(first, at);
    const ranges = JSON.parse(Module.ccall('zaq_ranges', 'string', ['number', 'number', 'number'],
                                           [at, first.length, chosen[0].size]));
    Module._free(at);
    let next = 0, bytes = 0;
    const one = async () => {
      for (let k = next++; k < chosen.length; k = next++) {
        const file = chosen[k];
        bytes += (await file.slice(0, head).arrayBuffer()).byteLength;
        for (const [from, to] of ranges) bytes += (await file.slice(from, to).arrayBuffer()).byteLength;
      }
    };
    await Promise.all(Array.from({length: 32}, one));
    return bytes;
  });
  const took = performance.now() - start;
  await page.evaluate(() => document.querySelector('#floor-files').remove());
  return took;
}

const browser = await launch();
try {
  const results = {};
  for (const kind of ['bmp', 'png']) results[kind] = await season(browser, kind, count);
  // The heap again after a fifth as many: what each card keeps is the
  // difference.
  const fewer = Math.max(1, Math.round(count / 5));
  const few = await season(browser, 'bmp', fewer);
  console.log(`the first card of ${fewer} BMPs, after choosing them: ${few.first.toFixed(0)} ms ` +
              '(target: at most 150 ms)');
  console.log(`${count} screenshots of 1024x768 through the page's file input:`);
  console.log(`${''.padEnd(28)} ${'BMP'.padStart(9)} ${'PNG'.padStart(9)}`);
  const row = (label, f) => console.log(`${label.padEnd(28)} ${f(results.bmp).padStart(9)} ${f(results.png).padStart(9)}`);
  row('season read after', (r) => `${(r.took / 1000).toFixed(2)} s`);
  row('of which the input took', (r) => `${(r.taken / 1000).toFixed(2)} s`);
  row('first card after choosing', (r) => `${r.first.toFixed(0)} ms`);
  row('JavaScript heap after it', (r) => `${(r.heap / 1048576).toFixed(1)} MiB`);
  row('native zaq --csv, same files', (r) => `${r.native.toFixed(0)} ms`);
  console.log(`JavaScript heap after ${fewer} BMPs: ${(few.heap / 1048576).toFixed(1)} MiB, ` +
              `${((results.bmp.heap - few.heap) / (count - fewer)).toFixed(0)} bytes a card more ` +
              'for each further one (target: flat)');
  console.log(`PNG season / BMP season: ${(results.png.took / results.bmp.took).toFixed(2)} ` +
              '(target: at most 1)');
  console.log(`the BMPs only read, as the page reads them: ${(results.bmp.floor / 1000).toFixed(2)} s; ` +
              `the BMP season ${(results.bmp.took / results.bmp.floor).toFixed(2)}x that ` +
              '(target: at most 1.25x)');
} finally {
  await browser.close();
}
